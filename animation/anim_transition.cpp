// The transition as a record: its keyword block, copies and the settings the panels change. Its
// preparation is anim_transition_preparation.cpp with launch_sequencing.cpp, its evaluation at a
// frame anim_transition_evaluation.cpp, its smoothing paths anim_transition_smoothing.cpp.

#include "animation/anim_transition.h"

#include <cstring>

#include "core/command_io.h"
#include "core/dag_node.h"
#include "core/keyword_fields.h"

namespace {

constexpr int kClassNameSize = 65;

}  // namespace

AnimTransition::AnimTransition(Scene* scene, int trackType) : AnimTrackSegment(scene, trackType) {
    static const bool registered = (registerKeywords(classCommandTable<AnimTransition>()), true);
    (void)registered;
}

AnimTransition::~AnimTransition() = default;

void AnimTransition::registerKeywords(CommandTable* table) {
    // The path block is written with the shared child blocks, before the launch order.
    registerSharedKeywords(table, &readBegin, &writeLeadingBlocks);
    registerCommand(table, "animateTextBy", &readAnimateTextBy);
    registerCommand(table, "launchOrder", &readLaunchOrder, &writeLaunchOrder);
    registerCommand(
        table, "doAutoSmooth", &readDoAutoSmooth,
        +[](CommandIO& io, AnimTransition& transition, const char* keyword) {
            return writeField(io, keyword, transition.doAutoSmooth_ ? 1 : 0);
        });
}

// ---------------------------------------------------------------- keywords

int AnimTransition::writeLeadingBlocks(CommandIO& io, AnimTransition& transition, const char*) {
    const int shared = transition.writeChildBlocks(io);
    const int path = writeBlock(&transition.path_, io);
    return shared < 0 ? shared : path;
}

int AnimTransition::writeCommands(CommandIO& io) {
    int r = AnimTrackSegment::writeCommands(io);
    auto keep = [&r](int result) {
        if (r == 0 && result < 0) r = -1;
    };
    keep(writeBlock(&smoothing_, io));
    keep(writeBlock(&sequencing_, io));
    // A prepared transition of a warp track carries the warp instead.
    if (!currentWarp_) {
        keep(writeBlock(&pathAction_, io));
        keep(writeBlock(&vis_, io));
    }
    return r;
}

int AnimTransition::writeLaunchOrder(CommandIO& io, AnimTransition& transition,
                                     const char* keyword) {
    int r = 0;
    for (int32_t index : transition.launchOrder_) {
        if (writeField(io, keyword, index) < 0) r = -1;
    }
    return r;
}

int AnimTransition::readBegin(CommandIO& io, AnimTransition& transition) {
    char name[kClassNameSize];
    if (io.readToken(name, sizeof name) < 0) return -1;
    const int shared = transition.readSharedChildBlock(io, name);
    if (shared != 1) return shared;
    CommandEnabler* child = nullptr;
    if (std::strcmp(name, AnimPath::kClassName) == 0) {
        child = &transition.path_;
    } else if (std::strcmp(name, AnimSequenceParams::kClassName) == 0) {
        child = &transition.sequencing_;
    } else if (std::strcmp(name, AnimSmoothingParams::kClassName) == 0) {
        child = &transition.smoothing_;
    } else if (std::strcmp(name, AnimPathAction::kClassName) == 0) {
        child = &transition.pathAction_;
    } else if (std::strcmp(name, AnimVis::kClassName) == 0) {
        child = &transition.vis_;
    } else {
        io.recordError("A transition holds no \"%s\" block.", name);
        return -1;
    }
    transition.needsUpdate_ = true;
    return io.pushTarget(child);
}

int AnimTransition::readAnimateTextBy(CommandIO& io, AnimTransition& transition) {
    int ignored = 0;
    io.readOnOff(ignored);
    transition.needsUpdate_ = true;
    return 0;
}

int AnimTransition::readLaunchOrder(CommandIO& io, AnimTransition& transition) {
    int32_t index = 0;
    if (readField(io, index) != 0) return -1;
    transition.launchOrder_.append(index);
    transition.needsUpdate_ = true;
    return 0;
}

int AnimTransition::readDoAutoSmooth(CommandIO& io, AnimTransition& transition) {
    int on = 0;
    if (io.readOnOff(on) != 0) return -1;
    transition.doAutoSmooth_ = on != 0;
    transition.needsUpdate_ = true;
    return 0;
}

// ---------------------------------------------------------------- copies

void AnimTransition::deleteLists() {
    for (int i = groups_.count() - 1; i >= 0; --i)
        delete groups_[i];
    groups_.clear();
    for (int i = elementCaches_.count() - 1; i >= 0; --i)
        delete elementCaches_[i];
    elementCaches_.clear();
}

void AnimTransition::copyListsFrom(const AnimTransition& other) {
    if (&other == this) return;
    deleteLists();
    for (const AnimGroup* group : other.groups_)
        addGroup()->assignFrom(*group);
    for (const AnimElementCache* cache : other.elementCaches_)
        addElementCache()->assignFrom(*cache);
}

AnimTransition& AnimTransition::copyFrom(const AnimTransition& other) {
    if (&other == this) return *this;
    setDescription(other.description_);
    needsUpdate_ = other.needsUpdate_;
    frameStart_ = other.frameStart_;
    duration_ = other.duration_;
    copyListsFrom(other);
    copyMotionSettings(other);
    return *this;
}

void AnimTransition::pasteFrom(const AnimTransition& other) {
    if (&other == this) return;
    const bool selected = selected_, current = current_;
    const NameRef parent = parentNode_;
    const Matrix4 parentMatrix = parentMatrix_;
    const bool parentFlag = parentFlag_;
    if (movesSameNodesAs(other)) copyElementStatesFrom(other);
    copyMotionSettings(other);
    selected_ = selected;
    current_ = current;
    setParent(&parent, parentMatrix, parentFlag);
    needsUpdate_ = true;
}

void AnimTransition::copyMotionSettings(const AnimTransition& other) {
    if (&other == this) return;
    setDescription(other.description_);
    selected_ = other.selected_;
    current_ = other.current_;
    doAutoSmooth_ = other.doAutoSmooth_;
    smoothing_ = other.smoothing_;
    path_ = other.path_;
    sequencing_ = other.sequencing_;
    pathAction_ = other.pathAction_;
    vis_ = other.vis_;

    // The other's order fitted to these elements: its entries that name one of them, in its
    // order, each once, then the elements beyond the other's own, in element order. An element
    // the other has but leaves out of its order (one that does not launch by itself, such as an
    // object under the track's node) stays out, so that a copy of a transition, an undo state's
    // among them, gives back the order it was made from.
    const int n = elementCaches_.count();
    PtrArray<uint8_t> taken(0, 10);
    taken.setCount(n);
    std::fill(taken.begin(), taken.end(), uint8_t(0));
    PtrArray<int32_t> order(0, 10);
    for (int32_t index : other.launchOrder_) {
        if (index < 0 || index >= n || taken[index]) continue;
        taken[index] = 1;
        order.append(index);
    }
    for (int k = other.elementCaches_.count(); k < n; ++k) {
        if (!taken[k]) order.append(k);
    }
    launchOrder_ = order;

    copyParentFrom(other);
    fragmentationParams_ = other.fragmentationParams_;
    setDescription(other.description_);
}

int AnimTransition::setupFrom(int, const AnimTrackSegment& source) {
    const auto* other = dynamic_cast<const AnimTransition*>(&source);
    if (!other) return -1;
    copyFrom(*other);
    needsUpdate_ = true;
    return 0;
}

int AnimTransition::rebuildElementCaches(const AnimTrackSegment& source) {
    const auto* other = dynamic_cast<const AnimTransition*>(&source);
    if (!other) return -1;
    copyListsFrom(*other);
    copyMotionSettings(*other);
    selected_ = false;
    needsUpdate_ = true;
    return 0;
}

// ---------------------------------------------------------------- settings

void AnimTransition::resetMotionSettings() {
    smoothing_.resetToDefaults();
    path_.resetToDefaults();
    sequencing_.resetToDefaults();
    pathAction_.resetToDefaults();
    vis_.reset();
    smoothingPaths_.setCount(0);
    launchOrder_.setCount(0);
    for (AnimElementCache* cache : elementCaches_)
        cache->setReverseArch(false);
}

void AnimTransition::clearLaunchOrder() {
    launchOrder_.clear();
}

void AnimTransition::reverseLaunchOrder() {
    launchOrder_.reverse();
}

bool AnimTransition::toggleReverseArch(const PtrArray<SceneMember*>& members) {
    bool flipped = false;
    for (AnimElementCache* cache : elementCaches_) {
        const DAGNode* object = cache->getObject();
        if (!object) continue;
        for (const SceneMember* member : members) {
            if (member == object) {
                cache->setReverseArch(!cache->getReverseArch());
                flipped = true;
                break;
            }
        }
    }
    return flipped;
}
