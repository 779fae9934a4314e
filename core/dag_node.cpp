#include "core/dag_node.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "core/change_notices.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/matrix_ops.h"
#include "core/scene.h"

// ------------------------------------------------------------------------------ construction

DAGNode::DAGNode(Scene* scene, int memberType, const char* name)
    : SceneMember(scene, memberType, name), transform_("trs", "xyz") {}

DAGNode::DAGNode(Scene* scene, const char* name, const DAGNode& source)
    : SceneMember(scene, name, source), transform_(source.transform_) {
    copyFrom(source);
}

DAGNode::DAGNode(Scene* target, const DAGNode& source, int copyMode)
    : SceneMember(target, source, copyMode), transform_(source.transform_) {
    copyFrom(source);
}

void DAGNode::copyFrom(const DAGNode& source) {
    flags_ = source.flags_;
    passTransforms_ = source.passTransforms_;
    Scene* scene = getScene();
    NameHashTable* table = scene ? scene->getNameTable() : nullptr;
    const char* parentName = source.getParentName();
    if (!table || parentName[0] == '\0') return;
    parentName_.set(table, parentName);
    // A copy that its scene did not take in (its name was held) stays out of the hierarchy too.
    if (!scene->containsMember(this)) return;
    DAGNode* parent = fromMember(static_cast<SceneMember*>(parentName_.getValue()));
    if (parent) linkParent(parent);
}

DAGNode::~DAGNode() {
    // A scene that deletes all its members unlinks them first; here only a node deleted on its
    // own has links to mend.
    DAGNode* parent = parent_;
    unlinkFromParent();
    Transform::noteChange();
    for (DAGNode* child : children()) {
        child->parent_ = parent;
        if (parent) {
            parent->appendChild(child);
            child->parentName_ = parent->getNameRef();
        } else {
            child->parentName_.clear();
        }
    }
    if (hasChildren()) noteLinkChange();
    clearChildren();
}

// ------------------------------------------------------------------------------- children

namespace {
// Closing holes is rare and short: one lock for every node serves.
std::mutex childHolesLock;
}  // namespace

const PtrArray<DAGNode*>& DAGNode::children() const {
    if (childHoles_.load(std::memory_order_acquire) == 0) return children_;
    std::lock_guard<std::mutex> guard(childHolesLock);
    if (childHoles_.load(std::memory_order_relaxed) != 0) {
        int kept = 0;
        for (DAGNode* child : children_) {
            if (child) children_[kept++] = child;
        }
        children_.setCount(kept);
        numberChildren(0);
        childHoles_.store(0, std::memory_order_release);
    }
    return children_;
}

bool DAGNode::hasChildren() const {
    return children_.count() > childHoles_.load(std::memory_order_acquire);
}

void DAGNode::numberChildren(int from) const {
    for (int i = from; i < children_.count(); ++i)
        children_[i]->childSlot_ = i;
}

void DAGNode::appendChild(DAGNode* child) {
    // Holes stay where they are: the slots of the children before them do not move.
    child->childSlot_ = children_.count();
    children_.append(child);
}

void DAGNode::insertChild(DAGNode* child, int index) {
    if (index < 0 || index >= children().count()) {
        appendChild(child);
        return;
    }
    children_.insertAfter(child, index - 1);
    numberChildren(index);
}

void DAGNode::removeChild(DAGNode* child) {
    const int slot = child->childSlot_;
    if (slot >= 0 && slot < children_.count() && children_[slot] == child) {
        children_[slot] = nullptr;
        childHoles_.fetch_add(1, std::memory_order_acq_rel);
    } else {
        // Not where it was numbered: not a child of this node after all.
        const int at = children().indexOf(child);
        if (at >= 0) {
            children_.remove(at);
            numberChildren(at);
        }
    }
    child->childSlot_ = -1;
}

void DAGNode::clearChildren() {
    children_.clear();
    childHoles_.store(0, std::memory_order_release);
}

// ------------------------------------------------------------------------- virtual operations

void DAGNode::copyNodeState(const DAGNode& source) {
    flags_ = source.flags_;
    transform_ = source.transform_;
}

Transform& DAGNode::getTransform() {
    return transform_;
}

Transform& DAGNode::getWorldTransform(Transform& out) {
    out = transform_;
    out.setMatrix(getWorldMatrix());
    return out;
}

const Matrix4& DAGNode::getWorldMatrix() {
    const uint64_t epoch = Transform::changeEpoch();
    if (worldEpoch_ == epoch) return worldMatrix_;
    const bool underRoot = !parent_ || parent_->isRoot();
    if (!underRoot) {
        // The stale ancestors are brought up to date from the highest one down, each finding its
        // parent's matrix cached: no recursion through hierarchies thousands of levels deep.
        std::vector<DAGNode*> stale;
        for (DAGNode* at = parent_; at && !at->isRoot() && at->worldEpoch_ != epoch;
             at = at->parent_)
            stale.push_back(at);
        for (auto at = stale.rbegin(); at != stale.rend(); ++at)
            (*at)->getWorldMatrix();
    }
    const Matrix4& local = transform_.getMatrix();
    worldMatrix_ = underRoot ? local : multiplyMatrices(local, parent_->getWorldMatrix());
    worldEpoch_ = epoch;
    return worldMatrix_;
}

bool DAGNode::hitTestRay(const Vector3& /*start*/, const Vector3& /*end*/, double& /*inOutT*/) {
    return false;
}

Bounds3D DAGNode::getBounds(int quality) {
    Bounds3D box;
    computeBounds(box, quality);
    return box;
}

void DAGNode::computeBounds(Bounds3D& out, int /*quality*/) {
    out = Bounds3D();
}

void DAGNode::getWorldBounds(Bounds3D& out) {
    Bounds3D local;
    computeBounds(local, kQualityPreview);
    out = Bounds3D();
    if (local.isEmpty()) return;
    const Matrix4& world = getWorldMatrix();
    for (const Vector3& corner : getBoxCorners(local))
        out.extend(transformPoint(world, corner));
}

void DAGNode::registerCommands() {
    SceneMember::registerCommands();
    // A node without a parent name has neither line.
    registerCommand(
        this, "parent", &DAGNode::readParent,
        +[](CommandIO& io, DAGNode& node, const char* keyword) {
            const char* parentName = node.getParentName();
            return parentName[0] != '\0' ? writeField(io, keyword, parentName) : 0;
        });
    registerCommand(
        this, "childIndex", &DAGNode::readChildIndex,
        +[](CommandIO& io, DAGNode& node, const char* keyword) {
            if (node.getParentName()[0] == '\0' || !node.parent_ || !io.writesChildPlaces())
                return 0;
            return writeField(io, keyword, node.parent_->indexOfChild(&node));
        });
    registerCommand(
        this, "nodeFlags", &DAGNode::readNodeFlags,
        +[](CommandIO& io, DAGNode& node, const char* keyword) {
            return writeField(io, keyword, static_cast<int>(node.flags_ & ~kTransientFlags));
        });
    registerCommand(
        this, "transformOrder", &DAGNode::readTransformOrder,
        +[](CommandIO& io, DAGNode& node, const char* keyword) {
            return writeField(io, keyword, node.transform_.getTransformOrder());
        });
    registerCommand(
        this, "rotateOrder", &DAGNode::readRotateOrder,
        +[](CommandIO& io, DAGNode& node, const char* keyword) {
            return writeField(io, keyword, node.transform_.getRotateOrder());
        });
    registerCommand(this, "origin", &DAGNode::readTransformVector<&Transform::setOrigin>,
                    &DAGNode::writeTransformVector<&Transform::getOrigin>);
    registerCommand(this, "translate", &DAGNode::readTransformVector<&Transform::setTranslate>,
                    &DAGNode::writeTransformVector<&Transform::getTranslate>);
    registerCommand(this, "rotate", &DAGNode::readTransformVector<&Transform::setRotate>,
                    &DAGNode::writeTransformVector<&Transform::getRotate>);
    registerCommand(this, "scale", &DAGNode::readTransformVector<&Transform::setScale>,
                    &DAGNode::writeTransformVector<&Transform::getScale>);
}

// ------------------------------------------------------------------------------------ keywords

int DAGNode::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

int DAGNode::readParent(CommandIO& io, DAGNode& node) {
    char name[SceneMember::kNameBufferSize];
    int n = io.readToken(name, sizeof name);
    if (n < 0) return n;
    SceneMember::cleanName(name);
    Scene* scene = node.getScene();
    node.unlinkFromParent();
    node.loadChildIndex_ = -1;
    if (!scene || name[0] == '\0') {
        node.parentName_.clear();
        return 0;
    }
    node.parentName_.set(scene->getNameTable(), name);
    // A parent read earlier is linked at once; the others when the scene finishes loading.
    DAGNode* parent = fromMember(static_cast<SceneMember*>(node.parentName_.getValue()));
    // A node without children cannot be its parent's ancestor: the usual node read in order
    // needs no walk up the parent's ancestors.
    if (parent && parent != &node && parent->getScene() == scene &&
        (!node.hasChildren() || !parent->isDescendantOf(&node))) {
        node.parent_ = parent;
        parent->appendChild(&node);
        Transform::noteChange();
        noteLinkChange();
    }
    return 0;
}

int DAGNode::readChildIndex(CommandIO& io, DAGNode& node) {
    int index = -1;
    if (io.readOnOff(index) != 0) return -1;
    node.loadChildIndex_ = index < 0 ? -1 : index;
    return 0;
}

int DAGNode::readNodeFlags(CommandIO& io, DAGNode& node) {
    int flags = 0;
    if (io.readOnOff(flags) != 0) return -1;
    node.flags_ =
        (static_cast<unsigned>(flags) & ~kTransientFlags) | (node.flags_ & kTransientFlags);
    return 0;
}

namespace {

// Reads an order text (at most three letters are meaningful; a few more are tolerated and cut).
int readOrder(CommandIO& io, char (&order)[8]) {
    int n = io.readToken(order, sizeof order);
    return n < 0 ? n : 0;
}

}  // namespace

int DAGNode::readTransformOrder(CommandIO& io, DAGNode& node) {
    char order[8];
    int result = readOrder(io, order);
    if (result == 0) node.transform_.setTransformOrder(order);
    return result;
}

int DAGNode::readRotateOrder(CommandIO& io, DAGNode& node) {
    char order[8];
    int result = readOrder(io, order);
    if (result == 0) node.transform_.setRotateOrder(order);
    return result;
}

template <void (Transform::*Set)(const Vector3&)>
int DAGNode::readTransformVector(CommandIO& io, DAGNode& node) {
    Vector3 v{};
    if (io.readVector3(v) != 0) return -1;
    (node.transform_.*Set)(v);
    return 0;
}

template <Vector3 (Transform::*Get)() const>
int DAGNode::writeTransformVector(CommandIO& io, DAGNode& node, const char* keyword) {
    // Seventeen digits give every double back exactly.
    return writeField(io, keyword, (node.transform_.*Get)());
}

// ----------------------------------------------------------------------------------- hierarchy

const char* DAGNode::getParentName() const {
    return parent_ ? parent_->getName() : parentName_.getName();
}

DAGNode* DAGNode::getChild(int index) const {
    const PtrArray<DAGNode*>& list = children();
    return index >= 0 && index < list.count() ? list[index] : nullptr;
}

int DAGNode::countChildren(bool recursive) const {
    if (!recursive) return children().count();
    int count = 0;
    std::vector<const DAGNode*> pending{this};
    while (!pending.empty()) {
        const DAGNode* node = pending.back();
        pending.pop_back();
        count += node->children().count();
        for (const DAGNode* child : node->children())
            pending.push_back(child);
    }
    return count;
}

int DAGNode::indexOfChild(const DAGNode* child) const {
    if (!child || child->parent_ != this) return -1;
    children();
    return child->childSlot_;
}

bool DAGNode::isDescendantOf(const DAGNode* node) const {
    // A node without children is nobody's ancestor: a new level nested under a long chain asks
    // this of itself, and needs no walk up the chain.
    if (!node || !node->hasChildren()) return false;
    for (const DAGNode* at = parent_; at; at = at->parent_) {
        if (at == node) return true;
    }
    return false;
}

int DAGNode::depth() const {
    // Up to the first node whose kept depth holds (none: past the top of the hierarchy), then
    // each node walked through keeps its own.
    const uint64_t epoch = linkEpoch_.load(std::memory_order_relaxed);
    int walked = 0;
    const DAGNode* at = this;
    for (; at && at->keptDepthEpoch_ != epoch; at = at->parent_)
        ++walked;
    const int result = at ? at->keptDepth_ + walked : walked - 1;
    int level = result;
    for (const DAGNode* node = this; node != at; node = node->parent_)
        node->keepDepth(level--);
    return result;
}

int DAGNode::subtreeHeight() const {
    int height = 0;
    std::vector<std::pair<const DAGNode*, int>> pending{{this, 0}};
    while (!pending.empty()) {
        auto [node, level] = pending.back();
        pending.pop_back();
        if (level > height) height = level;
        for (const DAGNode* child : node->children())
            pending.emplace_back(child, level + 1);
    }
    return height;
}

void DAGNode::unlinkFromParent() {
    if (!parent_) return;
    parent_->removeChild(this);
    parent_ = nullptr;
    Transform::noteChange();
    noteLinkChange();
}

bool DAGNode::linkParent(DAGNode* parent, int childIndex) {
    int parentDepth = -1;
    if (parent) {
        if (parent == this || parent->isDescendantOf(this) || parent->getScene() != getScene()) {
            return false;
        }
        parentDepth = parent->depth();
        if (parent != parent_ && parentDepth + 1 + subtreeHeight() > kMaxDepth) return false;
    }
    unlinkFromParent();
    parent_ = parent;
    Transform::noteChange();
    noteLinkChange();
    if (!parent) {
        parentName_.clear();
        return true;
    }
    parentName_ = parent->getNameRef();
    parent->insertChild(this, childIndex);
    // Only this node's subtree moved: the parent, which is not in it, keeps the depth just found,
    // and the node takes the one below it, so that the next level nested under this one starts
    // its walk here.
    parent->keepDepth(parentDepth);
    keepDepth(parentDepth + 1);
    return true;
}

void DAGNode::setParent(const NameRef& parent) {
    DAGNode* target = fromMember(static_cast<SceneMember*>(parent.getValue()));
    if (!target || target == this || target == parent_) return;
    if (target->getScene() != getScene() || target->isDescendantOf(this)) return;
    // The local matrix that keeps the world placement under the new parent.
    Matrix4 world = getWorldMatrix();
    Matrix4 local = world;
    if (!target->isRoot()) {
        int singular = 0;
        Matrix4 inverse = invertMatrix(target->getWorldMatrix(), &singular);
        local = singular == 0 ? multiplyMatrices(world, inverse) : transform_.getMatrix();
    }
    const uint64_t computedAt = Transform::changeEpoch();
    DAGNode* left = parent_;
    if (!linkParent(target)) return;
    // The node's place changed, and the children of the parents it left and joined. (A link
    // alone, as a load, a copy or a passing regrouping makes it, tells nobody.)
    announceChange(ChangeKind::hierarchy);
    if (left) left->announceChange(ChangeKind::hierarchy);
    target->announceChange(ChangeKind::hierarchy);
    if (local != transform_.getMatrix()) {
        transform_.setMatrix(local);
        announceChange(ChangeKind::transform);
    }
    // Only this node's subtree can have moved: the new parent's matrix, computed just above,
    // holds under the epoch the change moved to, and what is computed below it starts there.
    // Without this a chain linked one level at a time would recompute the whole chain above each
    // new level. (Parent links change on the editing thread alone, so nothing else moved the
    // epoch in between.)
    if (target->worldEpoch_ == computedAt) target->worldEpoch_ = Transform::changeEpoch();
}

void DAGNode::setParentByName(const char* name) {
    Scene* scene = getScene();
    if (!scene || !name) return;
    NameRef handle(scene->getNameTable(), name);
    setParent(handle);
}

// --------------------------------------------------------------------------------------- flags

void DAGNode::setFlag(unsigned bits, bool on) {
    const unsigned before = flags_;
    if (on) {
        flags_ |= bits;
    } else {
        flags_ &= ~bits;
    }
    // The written flags are what the views and the lists show; the hiding a solo gives is worked
    // out again from the tracks by whoever shows it.
    if ((before ^ flags_) & ~kTransientFlags) announceChange(ChangeKind::visibility);
}

bool DAGNode::allHave(unsigned bits, bool withAncestors) const {
    if ((flags_ & bits) != bits) return false;
    if (!withAncestors) return true;
    for (const DAGNode* at = parent_; at && !at->isRoot(); at = at->parent_) {
        if ((at->flags_ & bits) != bits) return false;
    }
    return true;
}

bool DAGNode::anyHas(unsigned bits, bool withAncestors) const {
    if (flags_ & bits) return true;
    if (!withAncestors) return false;
    for (const DAGNode* at = parent_; at && !at->isRoot(); at = at->parent_) {
        if (at->flags_ & bits) return true;
    }
    return false;
}

DAGNode* DAGNode::getLinkedSelectionRoot() {
    return parent_ && !parent_->isRoot() && parent_->hasFlag(kLinkChildren) ? parent_ : nullptr;
}

// ---------------------------------------------------------------------------------------- Root

Root::Root(Scene* scene) : DAGNode(scene, kMemberTypeRoot, kName) {
    static const bool registered = [this] {
        registerCommands();
        registerCommand(this, "end", &readBlockEnd);
        return true;
    }();
    (void)registered;
}

Root::~Root() = default;

CommandTable* Root::getCommandTable() {
    return classCommandTable<Root>();
}

// ------------------------------------------------------------------------------- descendants

void collectDescendantNodes(const DAGNode* node, NameRefArray& out, bool childrenFirst) {
    if (!node) return;
    struct Frame {
        const DAGNode* node;
        int next;
    };
    std::vector<Frame> stack{{node, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next < top.node->countChildren(false)) {
            const DAGNode* child = top.node->getChild(top.next++);
            if (!childrenFirst) out.append(child->getNameRef());
            stack.push_back({child, 0});  // top is not used after this
        } else {
            const DAGNode* done = top.node;
            stack.pop_back();
            if (childrenFirst && done != node) out.append(done->getNameRef());
        }
    }
}
