#include "core/scene_x.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/command_io.h"
#include "core/dag_node.h"
#include "core/scene_member.h"
#include "core/undo_history.h"

namespace {

// ------------------------------------------------------------------------- member factories

struct FactoryRegistry {
    std::mutex lock;
    std::vector<std::pair<std::string, MemberFactory>> exact;
    std::vector<std::pair<MemberClassMatcher, MemberFactory>> matchers;
};

FactoryRegistry& factories() {
    static FactoryRegistry registry;
    return registry;
}

// The kinds in the order the scene writes them: a member comes before the members that name it.
constexpr int kWriteOrder[] = {
    kMemberTypeAnimGlobals, kMemberTypeCamera,    kMemberTypeImageFile,    kMemberTypeImageMap,
    kMemberTypeMaterial,    kMemberTypeTextBlock, kMemberTypeObjectXStyle, kMemberTypeGroup,
    kMemberTypeObject,      kMemberTypeLight,     kMemberTypeProfile,      kMemberTypeTrack,
};

// The kinds of writeMembers, in its order.
constexpr int kMemberFileOrder[] = {
    kMemberTypeImageFile,    kMemberTypeImageMap, kMemberTypeMaterial, kMemberTypeTextBlock,
    kMemberTypeObjectXStyle, kMemberTypeObject,   kMemberTypeProfile,
};

// The kinds a purge may delete.
constexpr int kPurgeableKinds[] = {
    kMemberTypeObject,   kMemberTypeObjectXStyle, kMemberTypeImageMap, kMemberTypeImageFile,
    kMemberTypeMaterial, kMemberTypeProfile,      kMemberTypeTrack,
};

constexpr const char* kDefaultMemberNames[] = {"defaultMtl", "defaultObjXStyle",
                                               "defaultBGImageMap"};

}  // namespace

void registerMemberClass(const char* className, MemberFactory factory) {
    if (!className || !factory) return;
    FactoryRegistry& registry = factories();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (auto& entry : registry.exact) {
        if (entry.first == className) {
            entry.second = factory;
            return;
        }
    }
    registry.exact.emplace_back(className, factory);
}

void registerMemberClassMatcher(MemberClassMatcher matches, MemberFactory factory) {
    if (!matches || !factory) return;
    FactoryRegistry& registry = factories();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.matchers.emplace_back(matches, factory);
}

MemberFactory findMemberFactory(const char* className) {
    if (!className) return nullptr;
    FactoryRegistry& registry = factories();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (const auto& entry : registry.exact) {
        if (entry.first == className) return entry.second;
    }
    for (const auto& entry : registry.matchers) {
        if (entry.first(className)) return entry.second;
    }
    return nullptr;
}

// ------------------------------------------------------------------------------- construction

SceneX::SceneX() : Scene(nullptr) {
    construct();
}

SceneX::SceneX(const char* sceneName) : Scene(sceneName) {
    construct();
}

SceneX::SceneX(const char* sceneName, int nameBuckets) : Scene(sceneName, nameBuckets) {
    construct();
}

void SceneX::construct() {
    static const bool registered = [this] {
        registerCommand(this, "begin", &SceneX::readBegin);
        registerCommand(this, "end", &SceneX::readEnd);
        return true;
    }();
    (void)registered;
    rootNode_ = new Root(this);
    rootNode_->setPermanent(true);
    root_ = rootNode_;
    if (SceneMember* globals = createMember(kAnimGlobalsClass)) {
        if (globals->getName()[0] == '\0') globals->setName(kAnimGlobalsName);
        globals->setPermanent(true);
    }
}

SceneX::~SceneX() {
    setTearingDown();
    selection_.setCount(0);
    closeRemovalGaps();
    // Unlinked nodes have no hierarchy to mend as they go.
    for (auto& array : members_) {
        for (SceneMember* member : array) {
            if (DAGNode* node = DAGNode::fromMember(member)) {
                node->parent_ = nullptr;
                node->clearChildren();
            }
        }
    }
    // Members leave their arrays as they are deleted, and a member may delete others with it
    // (companions), so each round takes whatever is last now; the root goes last.
    for (int pass = 0; pass < 2; ++pass) {
        for (int type = kMemberTypeCount - 1; type >= 0; --type) {
            if ((type == kMemberTypeRoot) != (pass == 1)) continue;
            PtrArray<SceneMember*>& array = members_[type];
            for (closeRemovalGaps(); array.count() > 0; closeRemovalGaps()) {
                SceneMember* member = *array.fromEnd(0);
                int before = array.count();
                delete member;
                if (array.count() == before && *array.fromEnd(0) == member) {
                    array.setCount(before - 1);
                    memberSet_.erase(member);
                }
            }
        }
    }
    root_ = nullptr;
    rootNode_ = nullptr;
    delete undo_;
}

CommandTable* SceneX::getCommandTable() {
    return classCommandTable<SceneX>();
}

SceneMember* SceneX::getAnimGlobals() const {
    return getMember(kMemberTypeAnimGlobals, 0);
}

SceneMember* SceneX::createMember(const char* className) {
    MemberFactory factory = findMemberFactory(className);
    return factory ? factory(*this, className) : nullptr;
}

// ------------------------------------------------------------------------------------ reading

int SceneX::readBegin(CommandIO& io, SceneX& scene) {
    char className[256];
    int n = io.readToken(className, sizeof className);
    if (n < 0) return n;
    // The members the factory adds beside the one it returns are its companions: they are
    // appended to the ends of their arrays.
    int counts[kMemberTypeCount];
    scene.closeRemovalGaps();
    for (int type = 0; type < kMemberTypeCount; ++type)
        counts[type] = scene.members_[type].count();
    SceneMember* member = scene.createMember(className);
    scene.closeRemovalGaps();
    for (int type = 0; type < kMemberTypeCount; ++type) {
        const PtrArray<SceneMember*>& array = scene.members_[type];
        for (int i = counts[type]; i < array.count(); ++i) {
            if (array[i] != member) scene.loadCompanions_.insert(array[i]);
        }
    }
    if (!member) {
        recordCommandError(
            "Scene error: unknown member class <<%s>> for class <<SceneX>> at byte %lld; its "
            "block is skipped.",
            className, static_cast<long long>(io.tokenPosition()));
        return skipBlock(io, className) == -3 ? -3 : 0;
    }
    if (io.inputSerial() != scene.lastInput_) {
        scene.lastInput_ = io.inputSerial();
        scene.readFromLastInput_.clear();
    }
    scene.readFromLastInput_.insert(member);
    scene.loading_.insert(member);
    scene.loadOrder_.push_back(member);
    return io.pushTarget(member);
}

bool SceneX::claimsBlock(const char* className) {
    return findMemberFactory(className) != nullptr;
}

int SceneX::finishLoading() {
    int placed = relinkNodes();
    // In the order read, so that what the members make (companions) is named the same each time.
    std::vector<SceneMember*> read;
    read.swap(loadOrder_);
    for (SceneMember* member : read) {
        if (loading_.contains(member)) member->finishLoad();
    }
    loading_.clear();
    loadCompanions_.clear();
    return placed;
}

bool SceneX::isLoadCompanion(const SceneMember* member) const {
    return loadCompanions_.contains(member);
}

bool SceneX::isBeingLoaded(const SceneMember* member) const {
    return loading_.contains(member) || readFromLastInput_.contains(member);
}

bool SceneX::removeMember(SceneMember* member, int type) {
    if (!Scene::removeMember(member, type)) return false;
    loading_.erase(member);
    readFromLastInput_.erase(member);
    loadCompanions_.erase(member);
    return true;
}

int SceneX::readEnd(CommandIO& io, SceneX& scene) {
    char name[256];
    if (io.peekToken(name, sizeof name) >= 0 && std::strcmp(name, scene.getClassName()) != 0) {
        // The end of a block that is not open (its "begin" line was lost, or the line was
        // written twice): nothing to close, and the members after it still belong to the scene.
        io.readToken(name, sizeof name);
        recordCommandError("Scene error: <<end %s>> closes no open block at byte %lld; passed over.",
                           name, static_cast<long long>(io.tokenPosition()));
        return 0;
    }
    int result = readBlockEnd(io, scene);
    if (result == 0) scene.finishLoading();
    return result;
}

int SceneX::relinkNodes() {
    int placed = 0;
    std::vector<DAGNode*> nodes;
    closeRemovalGaps();
    for (int type = 0; type < kMemberTypeCount; ++type) {
        if (type == kMemberTypeRoot) continue;
        for (SceneMember* member : members_[type]) {
            if (DAGNode* node = DAGNode::fromMember(member)) nodes.push_back(node);
        }
    }

    // Link each node to the node its parent name names now.
    for (DAGNode* node : nodes) {
        if (node->parentName_.isEmpty()) continue;
        DAGNode* target =
            DAGNode::fromMember(static_cast<SceneMember*>(node->parentName_.getValue()));
        if (target && target == node->parent_) continue;
        const char* problem = nullptr;
        if (!target || target == node || target->getScene() != this) {
            problem = "is missing";
        } else if (node->hasChildren() && target->isDescendantOf(node)) {
            // (A node without children is nobody's ancestor: no walk up the target's chain.)
            problem = "would close a cycle";
        }
        if (problem) {
            recordCommandError(
                "Scene error: parent <<%s>> of <<%s>> %s; the node is placed under the root.",
                node->parentName_.getName(), node->getName(), problem);
            target = rootNode_;
            ++placed;
        }
        // Plain links: the transforms read are the nodes' own.
        node->unlinkFromParent();
        node->parent_ = target;
        node->parentName_ = target->getNameRef();
        target->appendChild(node);
        Transform::noteChange();
        DAGNode::noteLinkChange();
    }

    // No hierarchy deeper than the limit: the world matrix is computed through every level.
    for (;;) {
        std::vector<DAGNode*> tooDeep;
        std::vector<std::pair<DAGNode*, int>> pending;
        pending.emplace_back(rootNode_, 0);
        for (DAGNode* node : nodes) {
            if (!node->parent_) pending.emplace_back(node, 0);
        }
        while (!pending.empty()) {
            auto [node, level] = pending.back();
            pending.pop_back();
            for (DAGNode* child : node->children()) {
                if (level + 1 > DAGNode::kMaxDepth) {
                    tooDeep.push_back(child);
                } else {
                    pending.emplace_back(child, level + 1);
                }
            }
        }
        if (tooDeep.empty()) break;
        for (DAGNode* node : tooDeep) {
            recordCommandError(
                "Scene error: node <<%s>> lies more than %d levels deep; it is placed under the "
                "root.",
                node->getName(), DAGNode::kMaxDepth);
            node->unlinkFromParent();
            node->parent_ = rootNode_;
            node->parentName_ = rootNode_->getNameRef();
            rootNode_->appendChild(node);
            Transform::noteChange();
            DAGNode::noteLinkChange();
            ++placed;
        }
    }

    // The children's order as written; children without a position keep theirs, after the rest.
    nodes.push_back(rootNode_);
    for (DAGNode* node : nodes) {
        bool positioned = false;
        for (DAGNode* child : node->children())
            positioned = positioned || child->loadChildIndex_ >= 0;
        if (positioned) {
            node->sortChildren([](DAGNode* a, DAGNode* b) {
                unsigned ka = static_cast<unsigned>(a->loadChildIndex_);
                unsigned kb = static_cast<unsigned>(b->loadChildIndex_);
                return ka < kb;  // -1 becomes the largest key
            });
        }
    }
    for (DAGNode* node : nodes)
        node->loadChildIndex_ = -1;
    return placed;
}

// ------------------------------------------------------------------------------------ writing

EveryMemberWritten::EveryMemberWritten(SceneX& scene)
    : scene_(scene), wroteAll_(scene.getWriteAllMembers()) {
    scene_.setWriteAllMembers(false);
    for (int type = 0; type < kMemberTypeCount; ++type) {
        for (int i = 0; i < scene_.getMemberCount(type); ++i) {
            SceneMember* member = scene_.getMember(type, i);
            if (member->isInUse()) continue;
            member->setInUse(true);
            marked_.push_back(member);
        }
    }
}

EveryMemberWritten::~EveryMemberWritten() {
    for (SceneMember* member : marked_)
        member->setInUse(false);
    scene_.setWriteAllMembers(wroteAll_);
}

bool SceneX::shouldWrite(SceneMember* member) const {
    if (!member->isSavable() || !member->hasContentToWrite()) return false;
    if (writeAllMembers_) return std::strncmp(member->getName(), "__", 2) != 0;
    return member->isInUse();
}

int SceneX::writeCommands(CommandIO& io) {
    int first = 0;
    bool done[kMemberTypeCount] = {};
    done[kMemberTypeRoot] = true;
    auto writeKind = [&](int type) {
        done[type] = true;
        closeRemovalGaps();
        const PtrArray<SceneMember*>& array = members_[type];
        for (int i = 0; i < array.count(); ++i) {
            if (!shouldWrite(array[i])) continue;
            int result = writeBlock(array[i], io);
            if (result != 0 && first == 0) first = result;
        }
    };
    for (int type : kWriteOrder)
        writeKind(type);
    for (int type = 0; type < kMemberTypeCount; ++type) {
        if (!done[type]) writeKind(type);
    }
    return first;
}

int SceneX::writeMembers(CommandIO& io) {
    int first = 0;
    for (int type : kMemberFileOrder) {
        closeRemovalGaps();
        const PtrArray<SceneMember*>& array = members_[type];
        for (int i = 0; i < array.count(); ++i) {
            if (!array[i]->isSavable()) continue;
            int result = writeBlock(array[i], io);
            if (result != 0 && first == 0) first = result;
        }
    }
    return first;
}

// ---------------------------------------------------------------------------------- use marks

void SceneX::clearMarks(bool clearOther) {
    closeRemovalGaps();
    for (auto& array : members_) {
        for (SceneMember* member : array) {
            member->setInUse(false);
            if (clearOther) member->clearOtherMarks();
        }
    }
}

void SceneX::markKind(int type) {
    // A copy: marking must not be disturbed by a kind that rearranges its array.
    closeRemovalGaps();
    PtrArray<SceneMember*> members = members_[type];
    for (SceneMember* member : members)
        member->markInUse();
}

void SceneX::markDefaults() {
    for (const char* name : kDefaultMemberNames) {
        if (SceneMember* member = findMemberByName(name)) member->markInUse();
    }
}

void SceneX::updateMemberLinks(int kindBits, bool clearOther) {
    clearMarks(clearOther);
    if (kindBits & 1) {
        markKind(kMemberTypeObject);
        markKind(kMemberTypeProfile);
        markKind(kMemberTypeTrack);
        markKind(kMemberTypeTextBlock);
    }
    markKind(kMemberTypeGroup);
    markKind(kMemberTypeCamera);
    markKind(kMemberTypeLight);
    markDefaults();
}

void SceneX::purgeUnusedMembers(int kindBits, bool clearOther,
                                const std::function<bool(const SceneMember&)>& mayGo) {
    clearMarks(clearOther);
    if (kindBits & 1) {
        markKind(kMemberTypeObject);
        markKind(kMemberTypeTrack);
    }
    if (kindBits & 2) markKind(kMemberTypeObjectXStyle);
    if (kindBits & 4) markKind(kMemberTypeMaterial);
    // Never deleted themselves, these still keep what they use (a camera's background map).
    markKind(kMemberTypeGroup);
    markKind(kMemberTypeCamera);
    markKind(kMemberTypeLight);
    markDefaults();
    // A permanent member stays, and so must what it uses (a library swatch's image maps).
    closeRemovalGaps();
    for (int type : kPurgeableKinds) {
        PtrArray<SceneMember*> members = members_[type];
        for (SceneMember* member : members)
            if (member->isPermanent()) member->markInUse();
    }

    std::vector<SceneMember*> unused;
    closeRemovalGaps();
    for (int type : kPurgeableKinds) {
        for (SceneMember* member : members_[type]) {
            if (!member->isInUse() && member->getName()[0] != '|' && (!mayGo || mayGo(*member)))
                unused.push_back(member);
        }
    }
    // A member's destructor may take others with it: each one is looked for before it goes.
    // From the last: a member leaves its array from where it stands, and the arrays are searched
    // and closed up from their ends, so a purge of many members stays linear.
    for (auto member = unused.rbegin(); member != unused.rend(); ++member) {
        if (containsMember(*member)) delete *member;
    }
}

bool SceneX::isMemberInUse(SceneMember* member) {
    if (!member) return false;
    updateMemberLinks(1, false);
    return member->isInUse();
}

void SceneX::setMembersSavable(int type, bool on) {
    if (!isValidMemberType(type)) return;
    closeRemovalGaps();
    for (SceneMember* member : members_[type]) {
        member->setSavable(on);
        member->setInUse(on);
    }
}

void SceneX::connectAllPorts() {
    closeRemovalGaps();
    for (auto& array : members_) {
        PtrArray<SceneMember*> members = array;
        for (SceneMember* member : members)
            member->connectPorts();
    }
}

UndoHistory* SceneX::getUndoHistory() {
    if (!undo_) undo_ = new UndoHistory(UndoHistory::kDefaultDepth);
    return undo_;
}
