#include "animation/anim_pose.h"

#include <cstring>

#include "animation/anim_scene_lookup.h"
#include "animation/animation_services.h"
#include "core/command_io.h"
#include "core/keyword_fields.h"
#include "core/dag_node.h"
#include "core/scene.h"
#include "objects/base/object.h"
#include "text/text_block.h"

namespace {

constexpr int kClassNameSize = 65;

}  // namespace

AnimPose::AnimPose(Scene* scene, int trackType) : AnimTrackSegment(scene, trackType) {
    resetCaptureBlocks();
    pathAction_.resetToDefaults();
    static const bool registered = (registerKeywords(classCommandTable<AnimPose>()), true);
    (void)registered;
}

// After the shared lines and blocks: the start centre and bounds, which a pose that carries a
// warp leaves out (its warp block stands in their place).
void AnimPose::registerKeywords(CommandTable* table) {
    registerSharedKeywords(table, &readBegin);
    registerCommand(table, "animateTextBy", &readAnimateTextBy);
    registerCommand(
        table, "startCenter", &readStartCenter,
        +[](CommandIO& io, AnimPose& pose, const char* keyword) {
            return pose.warp_ ? 0 : writeField(io, keyword, pose.startCenter_);
        });
    registerCommand(table, "startBounds", &readStartBounds, &writeStartBounds);
}

AnimPose::~AnimPose() = default;

void AnimPose::resetCaptureBlocks() {
    vis_.reset();
    poseSettings_.reset();
}

void AnimPose::ensureWarp(const WarpInstance& warp) {
    if (!warp_) warp_ = std::make_unique<WarpInstance>();
    *warp_ = warp;
}

bool AnimPose::hasTweaks() const {
    for (const AnimElementCache* cache : elementCaches_) {
        if (!cache->getTweakTransform().getMatrix().isIdentity()) return true;
    }
    return false;
}

// ---------------------------------------------------------------- copies

void AnimPose::deleteLists() {
    for (int i = groups_.count() - 1; i >= 0; --i)
        delete groups_[i];
    groups_.clear();
    for (int i = elementCaches_.count() - 1; i >= 0; --i)
        delete elementCaches_[i];
    elementCaches_.clear();
}

void AnimPose::copyListsFrom(const AnimPose& other, bool acrossScenes) {
    if (&other == this) return;
    deleteLists();
    for (const AnimGroup* source : other.groups_) {
        const DAGNode* node = source->getGroupNode();
        AnimGroup* group =
            addGroup(acrossScenes ? (node ? node->getName() : source->getGroupName().getName())
                                  : nullptr);
        group->assignFrom(*source);
    }
    for (const AnimElementCache* source : other.elementCaches_) {
        AnimElementCache* cache = addElementCache();
        if (acrossScenes) {
            cache->assignFrom(*source);
        } else {
            *cache = *source;
        }
    }
}

int AnimPose::setupFrom(int mode, const AnimPose& source) {
    if (mode == 1 || mode == 3) {
        copyFrom(source);
    } else {
        copyFromScene(source);
    }
    needsUpdate_ = true;
    return 0;
}

int AnimPose::rebuildElementCaches(const AnimPose& source) {
    copyPoseSettings(source);
    selected_ = false;
    current_ = false;
    copyListsFrom(source, false);
    needsUpdate_ = true;
    return 0;
}

void AnimPose::copyPoseSettings(const AnimPose& other) {
    if (&other == this) return;
    setDescription(other.description_);
    selected_ = other.selected_;
    current_ = other.current_;
    startCenter_ = other.startCenter_;
    startBounds_ = other.startBounds_;
    poseSettings_ = other.poseSettings_;
    pathAction_ = other.pathAction_;
    vis_ = other.vis_;
    // The parent is entered anew by name, so the copy works across scenes.
    copyParentFrom(other);
    fragmentationParams_ = other.fragmentationParams_;
    if (other.warp_) ensureWarp(*other.warp_);
}

void AnimPose::pasteFrom(const AnimPose& other) {
    if (&other == this) return;
    setDescription(other.description_);
    poseSettings_ = other.poseSettings_;
    pathAction_ = other.pathAction_;
    vis_ = other.vis_;
    fragmentationParams_ = other.fragmentationParams_;
    if (other.warp_ && warp_) setWarpSettings(*other.warp_, false);
    // The arrangement names nodes: it only carries over onto the same nodes.
    if (movesSameNodesAs(other)) {
        startCenter_ = other.startCenter_;
        startBounds_ = other.startBounds_;
        copyElementStatesFrom(other);
    }
    needsUpdate_ = true;
}

void AnimPose::copyFrom(const AnimPose& other) {
    if (&other == this) return;
    setDescription(other.description_);
    needsUpdate_ = other.needsUpdate_;
    frameStart_ = other.frameStart_;
    duration_ = other.duration_;
    copyPoseSettings(other);
    copyListsFrom(other, false);
}

void AnimPose::copyFromScene(const AnimPose& other) {
    if (&other == this) return;
    setDescription(other.description_);
    needsUpdate_ = other.needsUpdate_;
    frameStart_ = other.frameStart_;
    duration_ = other.duration_;
    copyPoseSettings(other);
    copyListsFrom(other, true);
}

void AnimPose::copyElementStructure(const AnimTrackSegment& other) {
    copyElementLists(other.getElementCaches(), other.getGroups(), elementCaches_, groups_);
}

void AnimPose::setWarpSettings(const WarpInstance& source, bool keepShared) {
    if (!warp_) warp_ = std::make_unique<WarpInstance>();
    WarpInstance& w = *warp_;
    if (!keepShared) {
        w.style = source.style;
        w.axis = source.axis;
        w.globLoc = source.globLoc;
        w.whatToWarp = source.whatToWarp;
        w.useRippleControls = source.useRippleControls;
        w.numWaves = source.numWaves;
        w.fadeWaves = source.fadeWaves;
        w.spherifyCustomWidth = source.spherifyCustomWidth;
        w.spherifyCustomHeight = source.spherifyCustomHeight;
    }
    w.extentLeft = source.extentLeft;
    w.extentRight = source.extentRight;
    w.extentTop = source.extentTop;
    w.extentBottom = source.extentBottom;
}

void AnimPose::resetLayoutBlocks() {
    resetCaptureBlocks();
    if (warp_) warp_->setDefaults();
}

// ---------------------------------------------------------------- capturing the scene

void AnimPose::captureStart() {
    applyElementParents(elementCaches_);
    PtrArray<DAGNode*> objects;
    for (AnimElementCache* cache : elementCaches_) {
        cache->setStartTransform(cache->getNodeTransform());
        if (DAGNode* camera = cache->getCamera()) {
            CameraView view;
            if (animationServices().getCameraView(camera, view)) cache->setCameraCache(view);
        }
        if (DAGNode* object = cache->getObject()) objects.append(object);
    }
    startCenter_ = computeCenter(scene_, objects, nullptr, nullptr);
    resetLayoutBlocks();
}

void AnimPose::captureStartResetText() {
    applyElementParents(elementCaches_);
    PtrArray<DAGNode*> objects;
    for (AnimElementCache* cache : elementCaches_) {
        DAGNode* object = cache->getObject();
        if (object && object->isTextBlockNull()) {
            cache->setStartTransform(Transform());
        } else {
            cache->setStartTransform(cache->getNodeTransform());
        }
        cache->appendPoseTransform(cache->getStartTransform());
        if (object) objects.append(object);
    }
    startCenter_ = computeCenter(scene_, objects, nullptr, nullptr);
    resetLayoutBlocks();
}

void AnimPose::resetToNeutral() {
    for (AnimElementCache* cache : elementCaches_) {
        if (cache->getElementNode()) cache->getNodeTransform() = Transform();
    }
    for (AnimElementCache* cache : elementCaches_) {
        if (cache->getCamera()) cache->setTweakCameraCacheUsed(false);
        Transform start = Transform();
        if (Object* object = animlookup::asObject(cache->getObject())) {
            Bounds3D box;
            object->computeLocalSubtreeBounds(box, kQualityPreview, false, nullptr);
            if (!box.isEmpty()) start.setOrigin(boxCenter(box));
        }
        cache->setStartTransform(start);
    }
}

void AnimPose::moveTextStartsToTweaks() {
    for (AnimElementCache* cache : elementCaches_) {
        if (!isTextObject(cache->getObject())) continue;
        cache->setTweakTransform(cache->getStartTransform());
        cache->setStartTransform(Transform());
    }
}

void AnimPose::setElementTransform(DAGNode* node, const Transform& t, bool asStart,
                                   bool placeGroup, bool asTweak, bool resetTweak) {
    applyElementParents(elementCaches_);
    if (AnimElementCache* cache = findCacheByObject(elementCaches_, node)) {
        if (cache->getCamera()) cache->setTweakCameraCacheUsed(false);
        if (asTweak) {
            cache->setTweakTransform(t);
        } else if (asStart) {
            cache->setStartTransform(t);
            if (resetTweak) cache->setTweakTransform(Transform());
        }
    }
    if (placeGroup) {
        if (AnimGroup* group = findGroupContaining(groups_, node)) group->placeGroupNode(false);
    }
}

// ---------------------------------------------------------------- keywords

int AnimPose::writeCommands(CommandIO& io) {
    int r = AnimTrackSegment::writeCommands(io);
    auto keep = [&r](int result) {
        if (r == 0 && result < 0) r = -1;
    };
    if (warp_) {
        keep(writeBlock(warp_.get(), io));
        return r;
    }
    keep(writeBlock(&poseSettings_, io));
    keep(writeBlock(&pathAction_, io));
    keep(writeBlock(&vis_, io));
    return r;
}

int AnimPose::writeStartBounds(CommandIO& io, AnimPose& pose, const char* keyword) {
    if (pose.warp_) return 0;
    const Bounds3D& b = pose.startBounds_;
    io.formatLine("%s ", keyword);
    appendNumbers(io, {b.minX, b.minY, b.minZ});
    io.appendLine("  ");
    appendNumbers(io, {b.maxX, b.maxY, b.maxZ});
    io.appendLine("\n");
    return io.writeLine();
}

int AnimPose::readBegin(CommandIO& io, AnimPose& pose) {
    char name[kClassNameSize];
    if (io.readToken(name, sizeof name) < 0) return -1;
    const int shared = pose.readSharedChildBlock(io, name);
    if (shared != 1) return shared;
    CommandEnabler* child = nullptr;
    if (std::strcmp(name, "WarpInstance") == 0) {
        if (!pose.warp_) pose.warp_ = std::make_unique<WarpInstance>();
        child = pose.warp_.get();
    } else if (std::strcmp(name, AnimPoseSettings::kClassName) == 0) {
        child = &pose.poseSettings_;
    } else if (std::strcmp(name, AnimPathAction::kClassName) == 0) {
        child = &pose.pathAction_;
    } else if (std::strcmp(name, AnimVis::kClassName) == 0) {
        child = &pose.vis_;
    } else {
        io.recordError("A pose holds no \"%s\" block.", name);
        return -1;
    }
    pose.needsUpdate_ = true;
    return io.pushTarget(child);
}

int AnimPose::readAnimateTextBy(CommandIO& io, AnimPose& pose) {
    int ignored = 0;
    io.readOnOff(ignored);
    pose.needsUpdate_ = true;
    return 0;
}

int AnimPose::readStartCenter(CommandIO& io, AnimPose& pose) {
    Vector3 c;
    for (int i = 0; i < 3; ++i) {
        if (io.readDouble(c[i]) != 0) return 0;  // a short line leaves the centre as it was
    }
    pose.startCenter_ = c;
    return 0;
}

int AnimPose::readStartBounds(CommandIO& io, AnimPose& pose) {
    double v[6];
    for (double& value : v) {
        if (io.readDouble(value) != 0) return 0;
    }
    Bounds3D& b = pose.startBounds_;
    b.minX = v[0];
    b.minY = v[1];
    b.minZ = v[2];
    b.maxX = v[3];
    b.maxY = v[4];
    b.maxZ = v[5];
    return 0;
}
