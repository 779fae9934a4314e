#include "objects/groups/object_c.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/matrix_ops.h"
#include "core/output_port.h"
#include "core/scene_x.h"
#include "core/transform.h"
#include "core/user_messages.h"
#include "objects/base/keyword_readers.h"
#include "objects/extrusion/object_x.h"

namespace {

constexpr int kObjectBeginTokenSize = 64;

// Marks a cluster as being walked by one kind of walk for the life of the guard; a walk that
// reaches a cluster it marked already has gone round a ring of members. Each kind has its own
// bit, since one walk starts others (the bounds ask the members' staleness).
class VisitGuard {
  public:
    VisitGuard(uint8_t& walks, uint8_t kind) : walks_(walks), kind_(kind) {
        entered_ = (walks_ & kind_) == 0;
        walks_ |= kind_;
    }
    ~VisitGuard() {
        if (entered_) walks_ &= uint8_t(~kind_);
    }
    VisitGuard(const VisitGuard&) = delete;
    VisitGuard& operator=(const VisitGuard&) = delete;
    // False when the cluster was being walked by this kind already.
    bool entered() const { return entered_; }

  private:
    uint8_t& walks_;
    uint8_t kind_;
    bool entered_ = false;
};

constexpr uint8_t kWalkBounds = 0x1;
constexpr uint8_t kWalkStale = 0x2;
constexpr uint8_t kWalkMarks = 0x4;
constexpr uint8_t kWalkMaterials = 0x8;

// Two stack arrays are equivalent when, index by index, stacks present on both sides are equal
// and a stack present on one side only holds the default material first.
bool stackArraysEquivalent(const MaterialStackArray& a, const MaterialStackArray& b) {
    const int n = std::max(a.count(), b.count());
    for (int i = 0; i < n; ++i) {
        const bool inA = i < a.count();
        const bool inB = i < b.count();
        if (inA && inB) {
            if (!(a[i] == b[i])) return false;
        } else if (!(inA ? a[i] : b[i]).firstIsDefaultMaterial()) {
            return false;
        }
    }
    return true;
}

void appendDefaultStack(MaterialStackArray& stacks, const NameRef& material) {
    stacks.append(Object::makeDefaultMaterialStack(material));
}

// The name as setName (and so the reader) keeps it: a cluster made under any other text would
// come back from its file under another name, and its members' links with it.
std::string cleanedName(const char* name) {
    std::string clean = name ? name : "";
    ObjectC::cleanClusterName(clean.data());
    return clean;
}

}  // namespace

// ------------------------------------------------------------------------------ construction

ObjectC::ObjectC(Scene* scene, const char* name)
    : Object(scene, name ? cleanedName(name).c_str() : nullptr) {
    objectKind_ = kKindCluster;
    clusterType_ = kClusterNone;
    registerOncePerClass(this, &ObjectC::registerCommands);
    setHardShadingAngle(-1.0, false);
    updateFlags_ = kUpdateMembers | kUpdateBounds;
    changeStamp_ = 1;
    initStacks();
    getTransform().setTransformOrder("trs");
}

ObjectC::ObjectC(Scene* scene, const char* name, const ObjectC& source)
    : Object(scene, name ? cleanedName(name).c_str() : nullptr, source) {
    objectKind_ = kKindCluster;
    clusterType_ = kClusterNone;
    registerOncePerClass(this, &ObjectC::registerCommands);
    setHardShadingAngle(source.getHardShadingAngle(), false);
    updateFlags_ = source.updateFlags_ | kUpdateBounds;
    changeStamp_ = 1;
    frontStacks_ = source.frontStacks_;
    backStacks_ = source.backStacks_;
    styleFrontStacks_ = source.styleFrontStacks_;
    styleBackStacks_ = source.styleBackStacks_;
    getTransform().setTransformOrder("trs");
}

ObjectC::ObjectC(Scene* target, const ObjectC& source, int copyMode)
    : Object(target, source, copyMode) {
    objectKind_ = kKindCluster;
    clusterType_ = kClusterNone;
    registerOncePerClass(this, &ObjectC::registerCommands);
    setHardShadingAngle(source.getHardShadingAngle(), false);
    updateFlags_ = source.updateFlags_ | kUpdateMembers | kUpdateBounds;
    changeStamp_ = 1;
    copyStacksToScene(frontStacks_, source.frontStacks_, target, copyMode);
    copyStacksToScene(backStacks_, source.backStacks_, target, copyMode);
    copyStacksToScene(styleFrontStacks_, source.styleFrontStacks_, target, copyMode);
    copyStacksToScene(styleBackStacks_, source.styleBackStacks_, target, copyMode);
    getTransform().setTransformOrder("trs");
}

void ObjectC::initStacks() {
    Scene* scene = getScene();
    const NameRef material(scene ? scene->getNameTable() : nullptr, kDefaultMaterialName);
    appendDefaultStack(frontStacks_, material);
    appendDefaultStack(styleFrontStacks_, material);
}

ObjectC::~ObjectC() {
    destroying_ = true;
    // A cluster destroyed along with the cluster that holds it: that one destroyed its members.
    if (membersTaken_) {
        members_.clear();
        return;
    }
    Scene* scene = getScene();
    const bool tearingDown = scene && scene->isTearingDown();
    DAGNode* root = scene ? scene->getRoot() : nullptr;
    // Every object below, members before the clusters that hold them, destroyed from here without
    // the nested clusters' own destructors going down again (a chain of thousands of clusters
    // would otherwise nest as many destructors). Handles, not pointers: each is looked up again
    // when its turn comes, in case an earlier destruction took it along.
    for (const NameRef& ref : doomedMembers()) {
        Object* member = memberObject(ref);
        if (!member || member == this) continue;
        // While the scene goes, its links are gone and every member is deleted in turn. A plain
        // link: the member goes at once, so its world placement need not be kept, and keeping it
        // would compute the matrices of the whole chain above each member of a nested chain.
        if (root && !tearingDown) member->linkParent(root);
        deleteSceneMember(member);
    }
    members_.clear();
}

NameRefArray ObjectC::doomedMembers() {
    NameRefArray doomed(0, 10);
    std::unordered_set<const Object*> seen{this};
    struct Frame {
        ObjectC* cluster;
        int next;
    };
    std::vector<Frame> stack{{this, 0}};
    while (!stack.empty()) {
        const int top = int(stack.size()) - 1;
        ObjectC* cluster = stack[size_t(top)].cluster;
        if (stack[size_t(top)].next == cluster->members_.count()) {
            if (cluster != this) doomed.append(cluster->getNameRef());
            stack.pop_back();
            continue;
        }
        const NameRef& ref = cluster->members_[stack[size_t(top)].next++];
        Object* member = memberObject(ref);
        if (!member || !seen.insert(member).second) continue;
        auto* nested = dynamic_cast<ObjectC*>(member);
        // A cluster among the members that is being destroyed already (a ring) goes its own way.
        if (nested && nested->destroying_) continue;
        if (nested) {
            nested->destroying_ = true;
            nested->membersTaken_ = true;
            stack.push_back({nested, 0});
        } else {
            doomed.append(ref);
        }
    }
    return doomed;
}

ObjectC* ObjectC::fromMember(SceneMember* member) {
    return dynamic_cast<ObjectC*>(member);
}

// ------------------------------------------------------------------------------ names

const char* ObjectC::clusterTypeName(int32_t type) {
    return type == kClusterFlag ? "Flag" : "None";
}

bool ObjectC::isFlagTypeName(const char* text) {
    return text && std::strcmp(text, "Flag") == 0;
}

int ObjectC::findLastNameSeparator(const char* text) {
    if (!text) return -1;
    const char* last = std::strrchr(text, kNameSeparator);
    return last ? int(last - text) : -1;
}

void ObjectC::cleanClusterName(char* name) {
    if (!name) return;
    for (unsigned char* p = reinterpret_cast<unsigned char*>(name); *p; ++p) {
        if (*p < 32 || *p > 126 || *p == '\\' || *p == '"') *p = '_';
    }
}

void ObjectC::setName(const char* name) {
    char current[kNameBufferSize];
    std::snprintf(current, sizeof current, "%s", getName());
    const size_t length = std::strlen(current);
    char clean[kNameBufferSize];
    std::snprintf(clean, sizeof clean, "%s", name ? name : "");
    cleanClusterName(clean);
    if (std::strcmp(clean, current) == 0) return;

    Scene* scene = getScene();
    for (int i = 0; i < members_.count(); ++i) {
        const char* memberName = members_[i].getName();
        SceneMember* found = scene ? scene->findMember(kMemberTypeObject, memberName) : nullptr;
        if (!found) continue;
        if (std::strncmp(found->getName(), current, length) != 0) {
            char message[3 * kNameBufferSize];
            std::snprintf(message, sizeof message,
                          "\rSerious error during object rename:\r\rCurr: '%s'\rNew Prefix: '%s'",
                          found->getName(), clean);
            showMessage(message);
            continue;
        }
        // Names are at most 255 bytes: a long prefix cuts the member's suffix.
        char renamed[kNameBufferSize];
        std::snprintf(renamed, sizeof renamed, "%s%s", clean, found->getName() + length);
        // The member's own entry is renamed (not the member's rename): a nested cluster's
        // members keep their names, as its own rename would otherwise take them along.
        found->SceneMember::setName(renamed);
    }
    SceneMember::setName(clean);
}

// ------------------------------------------------------------------------------ members

Object* ObjectC::memberObject(const NameRef& member) const {
    return Object::fromMember(static_cast<SceneMember*>(member.getValue()));
}

void ObjectC::addMember(const char* name) {
    noteStalenessChange();
    Scene* scene = getScene();
    members_.append(NameRef(scene ? scene->getNameTable() : nullptr, name ? name : ""));
}

void ObjectC::setMembersLike(const ObjectC& other) {
    if (&other == this) return;
    members_.setCount(0);
    for (const NameRef& member : other.members_)
        addMember(member.getName());
}

void ObjectC::getMemberObjects(PtrArray<Object*>& out) const {
    out.setCount(0);
    for (const NameRef& member : members_)
        out.append(memberObject(member));
}

std::vector<ObjectC*> ObjectC::clustersBelow(const std::function<bool(ObjectC&)>& enters) {
    std::vector<ObjectC*> order;
    std::unordered_set<const ObjectC*> seen{this};
    struct Frame {
        ObjectC* cluster;
        int next;
    };
    std::vector<Frame> stack{{this, 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.cluster->members_.count()) {
            order.push_back(frame.cluster);
            stack.pop_back();
            continue;
        }
        auto* nested = dynamic_cast<ObjectC*>(memberObject(frame.cluster->members_[frame.next++]));
        if (!nested || (enters && !enters(*nested))) continue;
        if (seen.insert(nested).second) stack.push_back({nested, 0});
    }
    return order;
}

void ObjectC::pushMaterialsToMembers() {
    VisitGuard guard(walks_, kWalkMaterials);
    if (!guard.entered()) return;
    // Holders before their members, so that a cluster held by two others passes on the stacks
    // the last of them gave it, as it would if each pushed down in turn.
    const std::vector<ObjectC*> below = clustersBelow({});
    for (auto it = below.rbegin(); it != below.rend(); ++it)
        (*it)->pushMaterialsToOwnMembers();
}

void ObjectC::pushMaterialsToOwnMembers() {
    for (const NameRef& ref : members_) {
        Object* member = memberObject(ref);
        if (!member || member == this) continue;
        MaterialStackArray* memberStacks = member->getMaterialStacks(kFront);
        if (!memberStacks) continue;
        const int parts = std::min(memberStacks->count(), int(kPartCount));
        for (int part = 0; part < parts; ++part) {
            const MaterialStack* stack =
                getMaterialStack(getMemberPartIndex(member, part), kFront);
            if (stack) member->setMaterialStack(part, stack, kFront);
        }
        // A nested cluster's own members take its stacks when its turn in the walk comes.
        if (dynamic_cast<ObjectC*>(member)) {
            member->Object::syncMaterialStacks();
        } else {
            member->syncMaterialStacks();
        }
    }
}

void ObjectC::markInUse() {
    VisitGuard guard(walks_, kWalkMarks);
    if (!guard.entered()) return;
    // A marking round starts with every mark cleared, so a nested cluster marked already has had
    // its own walk (or is in this one): marking every object of a chain of clusters then walks
    // each cluster once in all.
    for (ObjectC* cluster : clustersBelow([](ObjectC& nested) { return !nested.isInUse(); })) {
        cluster->setInUse(true);
        for (const MaterialStackArray* stacks :
             {&cluster->frontStacks_, &cluster->backStacks_, &cluster->styleFrontStacks_,
              &cluster->styleBackStacks_}) {
            for (const MaterialStack& stack : *stacks)
                stack.markInUse();
        }
        for (const NameRef& ref : cluster->members_) {
            Object* member = memberObject(ref);
            if (member && !dynamic_cast<ObjectC*>(member)) member->markInUse();
        }
    }
}

// ------------------------------------------------------------------------------ geometry

void ObjectC::advanceChangeStamp() {
    changeStamp_ = changeStamp_ == UINT32_MAX ? 1 : changeStamp_ + 1;
}

bool ObjectC::ownGeometryStale(int quality) {
    return hasUpdateFlag(kUpdateMembers) || isBuiltForOtherQuality(quality, getUpdateFlags());
}

// Nested clusters stale by their own state, or kept as up to date, answer at once; those found in
// this walk answer from the map (members come first in a walk from the bottom up). A nested
// cluster answered by neither closes a ring back to one being asked: it is not followed, and the
// answer is not complete.
ObjectC::StalenessFound ObjectC::findStaleness(ObjectC& cluster, int quality,
                                               const StalenessMap& nested) {
    StalenessFound found;
    if (cluster.ownGeometryStale(quality)) return {true, true};
    for (const NameRef& ref : cluster.getMembers()) {
        Object* member = Object::fromMember(static_cast<SceneMember*>(ref.getValue()));
        if (!member) return {true, true};
        auto* inner = dynamic_cast<ObjectC*>(member);
        if (!inner) {
            if (member->isDynamicGeometryStale(quality)) return {true, true};
            continue;
        }
        if (inner->ownGeometryStale(quality)) return {true, true};
        if (inner->isKnownUpToDate(quality)) continue;
        const auto answer = nested.find(inner);
        if (answer == nested.end()) {
            found.complete = false;
        } else if (answer->second.stale) {
            return {true, true};
        } else {
            found.complete = found.complete && answer->second.complete;
        }
    }
    return found;
}

bool ObjectC::isDynamicGeometryStale(int quality) {
    if (ownGeometryStale(quality)) return true;
    if (isKnownUpToDate(quality)) return false;
    VisitGuard guard(walks_, kWalkStale);
    if (!guard.entered()) return false;
    // A nested cluster stale by its own state, or kept as up to date by an earlier walk, answers
    // without its members being walked again: each cluster of a chain asked in turn then costs
    // only its own members.
    const std::vector<ObjectC*> below = clustersBelow([quality](ObjectC& nested) {
        return !nested.ownGeometryStale(quality) && !nested.isKnownUpToDate(quality);
    });
    return findStalenessOf(below, quality).at(this).stale;
}

ObjectC::StalenessMap ObjectC::findStalenessOf(const std::vector<ObjectC*>& below, int quality) {
    const uint64_t epoch = stalenessEpoch();
    // Members first, so that each cluster reads its nested clusters' answers.
    StalenessMap found;
    for (ObjectC* cluster : below) {
        const StalenessFound answer = findStaleness(*cluster, quality, found);
        found[cluster] = answer;
        if (!answer.stale && answer.complete) cluster->keepUpToDate(quality, epoch);
    }
    return found;
}

bool ObjectC::isKnownUpToDate(int quality) const {
    // Frozen ports all count as up to date: an answer found then is not the ports' own.
    return quality >= 0 && quality < kKeptQualities && upToDateAt_[quality] == stalenessEpoch() &&
           !arePortsFrozen();
}

void ObjectC::keepUpToDate(int quality, uint64_t epoch) {
    if (quality >= 0 && quality < kKeptQualities && !arePortsFrozen())
        upToDateAt_[quality] = epoch;
}

void ObjectC::setUpdateFlag(uint32_t mask) {
    // The bits the staleness questions read: raising one makes answers kept before wrong. The
    // box's and the rebuild's own marks change no answer.
    if (mask & ~getUpdateFlags() & ~(kUpdateBounds | kUpdateRebuilt)) noteStalenessChange();
    Object::setUpdateFlag(mask);
}

void ObjectC::clearUpdateFlag(uint32_t mask) {
    // Built for Preview again: the other quality is stale now.
    if (mask & getUpdateFlags() & kUpdateOtherQuality) noteStalenessChange();
    Object::clearUpdateFlag(mask);
}

int ObjectC::rebuildGeometry(int quality) {
    clearUpdateFlag(kUpdateMembers);
    setUpdateFlag(kUpdateBounds | kUpdateRebuilt);
    if (quality != kQualityPreview) {
        setUpdateFlag(kUpdateOtherQuality);
    } else {
        clearUpdateFlag(kUpdateOtherQuality);
    }
    advanceChangeStamp();
    return 0;
}

int ObjectC::chooseReadyQuality(int quality) {
    if (!isDynamicGeometryStale(quality)) return quality;
    const int other = quality != kQualityRender ? kQualityRender : kQualityPreview;
    if (!isDynamicGeometryStale(other)) return other;
    return kQualityPreview;
}

PackedObjDB* ObjectC::getDynamicGeometry(int quality, uint64_t* outStamp) {
    if (isDynamicGeometryStale(quality) && rebuildGeometry(quality) != 0) return nullptr;
    if (outStamp) *outStamp = changeStamp_;
    return nullptr;
}

int ObjectC::computeClusterBounds(int quality) {
    VisitGuard guard(walks_, kWalkBounds);
    if (!guard.entered()) return 0;
    // Only the nested clusters whose box may have to change are walked: one whose box was
    // gathered at this quality and these placements, and that is up to date, gives that box.
    const std::vector<ObjectC*> below = clustersBelow([quality](ObjectC& nested) {
        return !nested.hasCurrentBox(quality) || nested.ownGeometryStale(quality) ||
               !nested.isKnownUpToDate(quality);
    });
    // Whether each cluster is stale, asked of every one before any is rebuilt.
    StalenessMap found = findStalenessOf(below, quality);
    // Rebuilt from the top down; a nested cluster whose rebuild fails keeps its cached box.
    if (found[this].stale) {
        if (const int result = rebuildGeometry(quality); result != 0) return result;
    }
    std::unordered_set<const ObjectC*> failed;
    for (auto it = below.rbegin() + 1; it != below.rend(); ++it) {
        if (found[*it].stale && (*it)->rebuildGeometry(quality) != 0) failed.insert(*it);
    }
    // The boxes from the bottom up: each nested cluster's box is ready before its holder's.
    for (ObjectC* cluster : below) {
        if (!failed.count(cluster)) cluster->gatherMemberBounds(quality);
    }
    return 0;
}

bool ObjectC::hasCurrentBox(int quality) const {
    return !hasUpdateFlag(kUpdateBounds) && boxQuality_ == quality &&
           boxPlacements_ == Transform::changeEpoch();
}

void ObjectC::gatherMemberBounds(int quality) {
    Bounds3D box;
    for (const NameRef& ref : members_) {
        Object* member = memberObject(ref);
        if (!member || member == this) continue;
        Bounds3D own;
        if (auto* nested = dynamic_cast<ObjectC*>(member)) {
            // Ready, or (closing a ring, or after a failed rebuild) the box it had.
            own = nested->clusterBounds_;
        } else {
            member->computeBounds(own, quality);
        }
        // A member without geometry adds nothing (its empty box has no corners to carry).
        if (own.isEmpty()) continue;
        const Matrix4& m = member->getTransform().getMatrix();
        for (const Vector3& corner : getBoxCorners(own))
            box.extend(transformPoint(m, corner));
    }
    clusterBounds_ = box;
    boxQuality_ = quality;
    boxPlacements_ = Transform::changeEpoch();
    clearUpdateFlag(kUpdateBounds);
}

void ObjectC::computeBounds(Bounds3D& out, int quality) {
    if (hasUpdateFlag(kUpdateBounds)) (void)computeClusterBounds(quality);
    out = clusterBounds_;
}

// ------------------------------------------------------------------------------ materials

MaterialStackArray* ObjectC::getStyleMaterialStacks(int side) {
    return side == kFront ? &styleFrontStacks_ : &styleBackStacks_;
}

MaterialStackArray* ObjectC::getMaterialStacks(int side) {
    return side == kFront ? &frontStacks_ : &backStacks_;
}

NameRefArray ObjectC::collectReferencedMembers(int side) {
    NameRefArray refs(0, 10);
    for (const MaterialStack& stack : *getMaterialStacks(side))
        stack.collectMaterialRefs(refs);
    return refs;
}

bool ObjectC::isEquivalentTo(int aspect, Object& other) {
    if (aspect != 1 || other.getObjectKind() != kKindCluster) return false;
    const MaterialStackArray* front = other.getMaterialStacks(kFront);
    const MaterialStackArray* back = other.getMaterialStacks(kBack);
    if (!front || !back) return false;
    return stackArraysEquivalent(frontStacks_, *front) && stackArraysEquivalent(backStacks_, *back);
}

void ObjectC::resetMaterials() {
    for (int i = 0; i < frontStacks_.count(); ++i)
        setPartMaterial(i, kDefaultMaterialName, kFront);
    for (int i = 0; i < backStacks_.count(); ++i)
        setPartMaterial(i, kDefaultMaterialName, kBack);
}

void ObjectC::setPartMaterial(int part, const char* materialName, int side) {
    Scene* scene = getScene();
    if (!scene || !materialName || part < 0 || part >= kPartCount) return;
    if (!scene->findMember(kMemberTypeMaterial, materialName)) return;
    const MaterialStack stack =
        makeDefaultMaterialStack(NameRef(scene->getNameTable(), materialName));
    setMaterialStack(part, &stack, side);
}

void ObjectC::syncMaterialStacks() {
    Object::syncMaterialStacks();
    pushMaterialsToMembers();
}

void ObjectC::assign(const ObjectC& other) {
    if (&other == this) return;
    copyObjectSettings(other);
    clusterType_ = other.clusterType_;
    updateFlags_ = other.updateFlags_ | kUpdateBounds;
    noteStalenessChange();
    Scene* scene = getScene();
    // The source's arrays are copied first: a stack of this cluster may be what they name.
    const ObjectC& source = other;
    copyStacksToScene(frontStacks_, source.frontStacks_, scene, 0);
    copyStacksToScene(backStacks_, source.backStacks_, scene, 0);
    copyStacksToScene(styleFrontStacks_, source.styleFrontStacks_, scene, 0);
    copyStacksToScene(styleBackStacks_, source.styleBackStacks_, scene, 0);
    advanceChangeStamp();
}

// ------------------------------------------------------------------------------ keywords

CommandTable* ObjectC::getCommandTable() {
    return classCommandTable<ObjectC>();
}

int ObjectC::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

void ObjectC::registerCommands() {
    Object::registerCommands();
    registerKindKeywords();
    registerSmoothnessKeywords();
    registerMemberKeywords();
}

// The cluster's kind, its selection and the older lines of its shading, fragments and material.
void ObjectC::registerKindKeywords() {
    using C = ObjectC;
    registerCommand(
        this, "clusterType",
        +[](CommandIO& io, C& c) {
            char token[CommandIO::kKeywordSize];
            if (io.readToken(token, sizeof token) >= 0)
                c.clusterType_ = isFlagTypeName(token) ? kClusterFlag : kClusterNone;
            return 0;
        },
        +[](CommandIO& io, C& c, const char* keyword) {
            return writeField(io, keyword, clusterTypeName(c.clusterType_));
        });
    registerCommand(
        this, "hardShadingAngle", +[](CommandIO& io, C& c) {
            double degrees = 0.0;
            if (io.readDouble(degrees) == 0) c.setHardShadingAngle(degrees, false);
            return 0;
        });
    // The older spellings of the fragment lines; a value that cannot be read changes nothing.
    registerCommand(
        this, "hasFragments", +[](CommandIO& io, C& c) {
            (void)readHasFragments(io, c);
            return 0;
        });
    registerCommand(
        this, "isFragment", +[](CommandIO& io, C& c) {
            (void)readIsFragment(io, c);
            return 0;
        });
    registerCommand(
        this, "animateFragments", +[](CommandIO& io, C& c) {
            (void)readAnimateFragments(io, c);
            return 0;
        });
    registerCommand(
        this, "selected",
        +[](CommandIO& io, C& c) {
            int on = 0;
            if (io.readOnOff(on) == 0 && on != 0 && c.getScene())
                c.getScene()->addToSelection(&c, 1, true, true);
            return 0;
        },
        +[](CommandIO& io, C& c, const char* keyword) {
            return writeField(io, keyword, c.isSelected() ? 1 : 0);
        });
    registerCommand(
        this, "material", +[](CommandIO& io, C& c) {
            int part = 0;
            char name[CommandIO::kKeywordSize];
            if (io.readOnOff(part) != 0 || io.readToken(name, sizeof name) < 0) return 0;
            cleanClusterName(name);
            c.setPartMaterial(part, name, kFront);
            return 0;
        });
}

// The smoothness of the preview and of the render, older files' flatness among them.
void ObjectC::registerSmoothnessKeywords() {
    using C = ObjectC;
    registerCommand(
        this, "flatPreview", +[](CommandIO& io, C& c) {
            double f = 0.0;
            if (io.readDouble(f) == 0)
                c.setSmoothnessPreview(ObjectX::smoothnessFromFlatness(f, 20.0));
            return 0;
        });
    registerCommand(
        this, "flatRender", +[](CommandIO& io, C& c) {
            double f = 0.0;
            if (io.readDouble(f) == 0)
                c.setSmoothnessRender(ObjectX::smoothnessFromFlatness(f, 50.0));
            return 0;
        });
    registerCommand(
        this, "smoothnessPreview",
        +[](CommandIO& io, C& c) {
            double s = 0.0;
            if (io.readDouble(s) == 0) c.setSmoothnessPreview(s);
            return 0;
        },
        +[](CommandIO& io, C& c, const char* keyword) {
            return writeField(io, keyword, c.getSmoothnessPreview());
        });
    registerCommand(
        this, "smoothnessRender",
        +[](CommandIO& io, C& c) {
            double s = 0.0;
            if (io.readDouble(s) == 0) c.setSmoothnessRender(s);
            return 0;
        },
        +[](CommandIO& io, C& c, const char* keyword) {
            return writeField(io, keyword, c.getSmoothnessRender());
        });
}

// The dropped texture's placement, the saved front stacks and the members.
void ObjectC::registerMemberKeywords() {
    using C = ObjectC;
    registerDroppedTexturePlacement(this);
    // The saved front stacks, then the members.
    registerCommand(this, "begin", &readBegin, +[](CommandIO& io, C& c, const char*) {
        return writeIndexedStacks(io, c.frontStacks_);
    });
    registerCommand(
        this, "object",
        +[](CommandIO& io, C& c) {
            char name[CommandIO::kKeywordSize];
            if (io.readToken(name, sizeof name) >= 0) c.addMember(name);
            return 0;
        },
        +[](CommandIO& io, C& c, const char* keyword) {
            for (const NameRef& member : c.members_) {
                if (int result = writeField(io, keyword, member.getName()); result != 0)
                    return result;
            }
            return 0;
        });
    registerCommand(this, "end", &readEnd);
}

int ObjectC::readBegin(CommandIO& io, ObjectC& cluster) {
    char name[kObjectBeginTokenSize];
    if (io.readToken(name, sizeof name) < 0) return -1;
    return readIndexedStackBegin(io, name, cluster.frontStacks_, kPartCount,
                                 cluster.getClassName());
}

int ObjectC::readEnd(CommandIO& io, ObjectC& cluster) {
    if (const int result = readBlockEnd(io, cluster); result != 0) return result;
    cluster.setUpdateFlag(kUpdateMembers | kUpdateBounds);
    resolvePendingNames(cluster.frontStacks_, cluster.getScene());
    // The working stacks follow the saved ones read; the members keep the stacks they were
    // saved with (they may not have been read yet).
    cluster.styleFrontStacks_ = cluster.frontStacks_;
    cluster.styleBackStacks_ = cluster.backStacks_;
    return 0;
}

// ------------------------------------------------------------------------------ factory

void registerObjectCClass() {
    registerMemberClass(ObjectC::kClassName, [](SceneX& scene, const char*) -> SceneMember* {
        return new ObjectC(&scene, nullptr);
    });
}
