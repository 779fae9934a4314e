// Scene evaluation at a frame (scene_evaluation.h): the time, the tracks parents first, the warp
// passes, the simulations and the flag forces, on the scene given.

#include "animation/scene_evaluation.h"

#include <cmath>
#include <unordered_map>

#include "animation/anim_globals.h"
#include "animation/anim_scene_lookup.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/segment_parent_lookup.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "objects/flags/flag_unit.h"
#include "objects/warps/warp_instance.h"
#include "profiles/animated_profile_frame.h"

namespace {

bool isObjectTrack(const AnimTrack* track) {
    return track->getTrackType() == AnimTrack::kObjectTrack;
}

bool isVisibleNode(const DAGNode* node) {
    return node && node->isVisible(true);
}

// The first track of each node over all times, gathered at the first question of a call: the
// simulation step and the parent order ask it for every object, where asking every track each
// time would cost the elements of all tracks per object; a frame that asks nothing (no parents,
// no warps, nothing to simulate) never lists the elements. It answers what
// OrvikTrackManager::findTrackOfNode answers.
class NodeTracks {
  public:
    explicit NodeTracks(const PtrArray<AnimTrack*>& tracks) : tracks_(tracks) {}

    AnimTrack* find(DAGNode* node) const {
        const DAGNode* root = node ? findSimulationRoot(node) : nullptr;
        if (!root || root->getMemberType() != kMemberTypeObject) return nullptr;
        if (!gathered_) gather();
        const auto it = first_.find(root);
        return it == first_.end() ? nullptr : it->second;
    }

  private:
    void gather() const {
        gathered_ = true;
        PtrArray<DAGNode*> elements;
        for (AnimTrack* track : tracks_) {
            if (DAGNode* node = track->getTrackNode()) first_.try_emplace(node, track);
            for (DAGNode* element : track->collectElements(elements, -1.0)) {
                if (element) first_.try_emplace(element, track);
            }
        }
    }

    const PtrArray<AnimTrack*>& tracks_;
    mutable bool gathered_ = false;
    mutable std::unordered_map<const DAGNode*, AnimTrack*> first_;
};

// The warp's extents from the bounds of the warped object: left and right along x, top and bottom
// along y, or along z for the z axis when the object is deeper than tall (Spherify always y).
void setWarpExtents(WarpInstance& warp, const Bounds3D& b) {
    warp.extentLeft = -b.minX;
    warp.extentRight = b.maxX;
    const bool alongZ = warp.axis == kWarpAxisZ && warp.style != kWarpSpherify &&
                        (b.maxY - b.minY) < (b.maxZ - b.minZ);
    warp.extentTop = alongZ ? b.maxZ : b.maxY;
    warp.extentBottom = alongZ ? -b.minZ : -b.minY;
}

// The record's entry for the time: the time lowered to the last entry, truncated; -1 outside.
template <typename Array>
int recordIndex(const Array& record, double time) {
    const int n = record.count();
    if (n == 0 || std::isnan(time)) return -1;
    const double at = std::trunc(std::fmin(time, double(n - 1)));
    return at >= 0.0 ? int(at) : -1;
}

PtrArray<AnimTrack*> sceneTracks(const SceneX& scene) {
    PtrArray<AnimTrack*> tracks;
    for (int i = 0; i < getTrackCount(&scene); ++i) {
        if (AnimTrack* track = getTrack(&scene, i)) tracks.append(track);
    }
    return tracks;
}

bool anyTrackSoloed(const PtrArray<AnimTrack*>& tracks, bool& ghosted) {
    ghosted = false;
    bool any = false;
    for (const AnimTrack* track : tracks) {
        const int state = track->getSoloState();
        if (state == AnimTrack::kStateOn || state == AnimTrack::kStateGhost) any = true;
        if (state == AnimTrack::kStateGhost) ghosted = true;
    }
    return any;
}

// orderTracksByParent with the tracks of the nodes already gathered.
void orderByParent(const NodeTracks& nodeTracks, int frame, PtrArray<AnimTrack*>& remaining,
                   PtrArray<AnimTrack*>& ordered, PtrArray<AnimTrack*>& placedBefore) {
    // Each level places the tracks whose parent track the level before placed; the first level
    // (placedBefore holding null) the camera tracks and the tracks without a parent.
    while (!placedBefore.isEmpty() && !remaining.isEmpty()) {
        PtrArray<AnimTrack*> level;
        for (int i = remaining.count() - 1; i >= 0 && i < remaining.count(); --i) {
            AnimTrack* track = remaining[i];
            const int type = track->getTrackType();
            if (type == AnimTrack::kLightTrack || type == AnimTrack::kWarpTrack) continue;
            AnimTrack* parentTrack = nullptr;
            if (type == AnimTrack::kObjectTrack) {
                if (DAGNode* parent = animlookup::parentNodeOf(track->findSegmentAtFrame(frame, true))) {
                    parentTrack = nodeTracks.find(parent);
                    // A parent without a track is never placed, nor is its child.
                    if (!parentTrack) continue;
                }
            }
            if (placedBefore.indexOf(parentTrack) < 0) continue;
            level.append(track);
            ordered.append(track);
            remaining.remove(i);
            // Camera, light and warp tracks right behind it go with it.
            while (i < remaining.count() && !isObjectTrack(remaining[i])) {
                ordered.append(remaining[i]);
                remaining.remove(i);
            }
        }
        placedBefore = level;
    }
}

// One evaluation of one scene at a time it is to be taken to: the tracks gathered once, then the
// steps in order.
class SceneEvaluator {
  public:
    SceneEvaluator(SceneX& scene, const SceneEvaluationOptions& options)
        : scene_(scene), options_(options), tracks_(sceneTracks(scene)), nodeTracks_(tracks_) {}

    // The time the scene was taken to.
    double run(AnimGlobals& globals, double time);

  private:
    // The time asked for, as the scene takes it (current frame, clamp), stored in currFrame.
    double takeTime(AnimGlobals& globals, double time) const;
    void takeOffWarps();
    void applyWarpPrePass(double time, int frame, const PtrArray<AnimTrack*>& working);
    void evaluateTracks(double time, const PtrArray<AnimTrack*>& working);
    void evaluateParentsAndWarps(double time, const PtrArray<AnimTrack*>& working);
    void simulateObjects(double time);
    static void copyFlagForces(double time);

    SceneX& scene_;
    const SceneEvaluationOptions& options_;
    PtrArray<AnimTrack*> tracks_;
    NodeTracks nodeTracks_;
    // The objects with something to advance (clusters and objects with an attached simulation),
    // noted by the one walk over every object that takes the warps off: the track steps between
    // create and delete no members.
    PtrArray<Object*> simulated_;
};

double SceneEvaluator::takeTime(AnimGlobals& globals, double time) const {
    // -1 (and a time that is no number, which would reach every node as a NaN transform) is the
    // current frame.
    if (time == -1.0 || std::isnan(time)) time = globals.getCurrFrame();
    if (options_.frameClamp) {
        if (double(globals.getFrameStart()) > time) time = globals.getFrameStart();
        if (double(globals.getFrameEnd()) < time) time = globals.getFrameEnd();
    }
    globals.setCurrFrame(time);
    return time;
}

double SceneEvaluator::run(AnimGlobals& globals, double time) {
    // 1. Time.
    time = takeTime(globals, time);
    const int frame = truncateToInt32(time);

    // 2. Profiles; 3. the main camera orbits.
    setAnimatedProfileFrame(&scene_, frame);
    if (auto* camera = dynamic_cast<Camera*>(scene_.getMember(kMemberTypeCamera, 0)))
        camera->setMode(0);

    // 4. Warps of the last frame off every object.
    takeOffWarps();

    // 5. The tracks, parents first when some segment in force has a parent.
    bool warps = false, parents = false;
    for (AnimTrack* track : tracks_) {
        if (track->getTrackType() == AnimTrack::kWarpTrack) warps = true;
        if (isObjectTrack(track) && animlookup::parentNodeOf(track->findSegmentAtFrame(frame, true)))
            parents = true;
    }
    PtrArray<AnimTrack*> working;
    if (parents) {
        PtrArray<AnimTrack*> remaining = tracks_, placedBefore;
        placedBefore.append(nullptr);
        orderByParent(nodeTracks_, frame, remaining, working, placedBefore);
    } else {
        working = tracks_;
    }

    // 6. to 8. Warps measured, tracks evaluated, then parents and warps laid on.
    const bool warpPasses = options_.applyWarps && warps;
    if (warpPasses) applyWarpPrePass(time, frame, working);
    evaluateTracks(time, working);
    if (parents || warpPasses) evaluateParentsAndWarps(time, working);
    // 9. What the preview lays over the placed scene.
    if (options_.afterTracks) options_.afterTracks(time);

    // 10. and 11. Cloth and flag forces.
    simulateObjects(time);
    copyFlagForces(time);

    return time;
}

// An object that carried no warp keeps the port settings it has, so only the warped ones are
// brought up to date (a title of a thousand characters would otherwise refresh every port of
// every character on every frame). The same walk notes the objects the simulation step advances.
void SceneEvaluator::takeOffWarps() {
    const int n = scene_.getMemberCount(kMemberTypeObject);
    for (int i = 0; i < n; ++i) {
        auto* object = Object::fromMember(scene_.getMember(kMemberTypeObject, i));
        if (!object) continue;
        if (object->getObjectKind() == Object::kKindCluster || object->getSpringSystem())
            simulated_.append(object);
        if (object->getWarpInstances().isEmpty()) continue;
        object->clearWarpInstances();
        object->updateAfterWarps();
    }
}

void SceneEvaluator::evaluateTracks(double time, const PtrArray<AnimTrack*>& tracks) {
    const bool cameraHeld = animationServices().isCameraHeld();
    for (AnimTrack* track : tracks) {
        if (track->getTrackType() == AnimTrack::kCameraTrack) {
            if (!cameraHeld) track->evaluateAtTime(time, false, false, false);
        } else if (isObjectTrack(track)) {
            track->evaluateAtTime(time, options_.startOnly, false, false);
        }
    }
}

void SceneEvaluator::applyWarpPrePass(double time, int frame, const PtrArray<AnimTrack*>& tracks) {
    const int quality =
        animationServices().isRenderingFinalOutput() ? kQualityRender : kQualityPreview;
    AnimTrack* objectTrack = nullptr;
    PtrArray<DAGNode*> elements;
    for (AnimTrack* warpTrack : tracks) {
        if (isObjectTrack(warpTrack)) objectTrack = warpTrack;
        if (warpTrack->getTrackType() != AnimTrack::kWarpTrack || !objectTrack) continue;
        DAGNode* objectNode = objectTrack->getTrackNode();
        if (!isVisibleNode(objectNode) || !isVisibleNode(warpTrack->getTrackNode())) continue;

        // The warp at the time, the object at the warp's target frame.
        warpTrack->evaluateAtTime(time, false, false, false);
        WarpInstance* warp = warpTrack->getWarpInstance();
        if (!warp) continue;
        objectTrack->evaluateAtTime(warp->targetFrame, false, false, false);

        // The frame the warp rides in: the object's parent's motion.
        Matrix4 frameMatrix;
        if (DAGNode* parent = animlookup::parentNodeOf(objectTrack->findSegmentAtFrame(frame, true))) {
            if (AnimTrack* parentTrack = nodeTracks_.find(parent)) {
                parentTrack->evaluateAtTime(time, false, false, false);
                objectTrack->evaluateAtTime(time, false, false, false);
                objectTrack->evaluateAtTime(time, false, false, true);
                frameMatrix = objectNode->getWorldMatrix();
            } else {
                frameMatrix = parent->getWorldMatrix();
            }
            warpTrack->evaluateAtTime(time, false, false, false);
            objectTrack->evaluateAtTime(warp->targetFrame, false, false, false);
        }

        // One matrix per element, from where it stands at the target frame into the warp.
        Matrix4Array& matrices = warpTrack->getElementWarpMatrices();
        matrices.setCount(0);
        for (DAGNode* element : objectTrack->collectElements(elements, time)) {
            Matrix4 world;
            if (element) {
                world = element->getWorldMatrix();
                if (element->isNullObject()) {
                    const Vector3 o = element->getTransform().getOrigin();
                    world[12] += o[0];
                    world[13] += o[1];
                    world[14] += o[2];
                }
            }
            matrices.append(multiplyMatrices(
                multiplyMatrices(invertMatrix(world), warp->targetMatrix), frameMatrix));
        }

        // The extents come from the object's bounds, local or world.
        Bounds3D bounds;
        if (auto* object = Object::fromNode(objectNode)) {
            if (warp->globLoc == kWarpLocal) {
                object->computeLocalSubtreeBounds(bounds, quality, false,
                                                  warp->hasTarget ? &warp->getTargetInverse()
                                                                  : nullptr);
            } else {
                object->computeSubtreeBounds(bounds, quality, false);
            }
        }
        setWarpExtents(*warp, bounds);
        warpTrack->getWarpBounds() = bounds;
        warpTrack->applyWarpInstance(*warp, true);
    }
}

void SceneEvaluator::evaluateParentsAndWarps(double time, const PtrArray<AnimTrack*>& tracks) {
    AnimTrack* objectTrack = nullptr;
    PtrArray<DAGNode*> elements;
    for (AnimTrack* track : tracks) {
        if (isObjectTrack(track)) {
            track->evaluateAtTime(time, options_.startOnly, false, true);
            objectTrack = track;
            continue;
        }
        if (track->getTrackType() != AnimTrack::kWarpTrack || !options_.applyWarps || !objectTrack)
            continue;
        DAGNode* objectNode = objectTrack->getTrackNode();
        if (objectNode) track->getWarpObjectTransform() = objectNode->getTransform();
        if (!isVisibleNode(objectNode) || !isVisibleNode(track->getTrackNode())) continue;
        track->evaluateAtTime(time, false, false, false);
        objectTrack->collectElements(elements, time);
        const WarpInstance* warp = track->getWarpInstance();
        if (!warp) continue;
        const Matrix4Array& matrices = track->getElementWarpMatrices();
        for (int i = 0; i < elements.count() && i < matrices.count(); ++i) {
            auto* object = Object::fromNode(elements[i]);
            if (!object || !object->isVisible(true)) continue;
            object->setWarpMatrix(multiplyMatrices(matrices[i], object->getWorldMatrix()));
            object->addWarpInstance(*warp);
            object->updateAfterWarps();
        }
    }
}

void SceneEvaluator::simulateObjects(double time) {
    bool ghosted = false;
    const bool soloed = anyTrackSoloed(tracks_, ghosted);
    // Only clusters (a flag's cloth) and objects with an attached simulation have anything to
    // advance; asking every other object too would refresh the ports of every character of a
    // title on every frame for nothing.
    for (Object* object : simulated_) {
        DAGNode* root = findSimulationRoot(object);
        if (!root->isVisible(true)) continue;
        const AnimTrack* track = nodeTracks_.find(root);
        if (track && track->getVisState() == AnimTrack::kStateOff) continue;
        if (soloed && !ghosted && (!track || track->getSoloState() == AnimTrack::kStateOff))
            continue;
        object->simulateToTime(time, options_.simulationOn);
    }
}

void SceneEvaluator::copyFlagForces(double time) {
    AnimationServices& services = animationServices();
    const FlagUnit* unit = services.currentFlagUnit();
    if (!unit) return;
    const int value = recordIndex(unit->frameExtraValues, time);
    if (value >= 0) services.setRendererFlagScalar(unit->frameExtraValues[value]);
    const int vector = recordIndex(unit->frameExtraVectors, time);
    if (vector >= 0) services.setRendererFlagVector(unit->frameExtraVectors[vector]);
}

}  // namespace

SceneEvaluation evaluateSceneAt(SceneX& scene, double frame, const SceneEvaluationOptions& options) {
    SceneEvaluation result;
    AnimGlobals* globals = getAnimGlobals(&scene);
    if (!globals) return result;
    const double current = globals->getCurrFrame();
    result.moved = !(frame == current);
    // An unchanged time returns before the tracks are gathered: gathering reaches the elements of
    // every track, which a title's many characters make costly on every unchanged redraw.
    if (!options.force && options.applyWarps && frame == current) return result;
    result.time = SceneEvaluator(scene, options).run(*globals, frame);
    result.evaluated = true;
    // Told, when the time changed, once everything stands at it.
    if (result.moved) scene.announce(ChangeKind::currentFrame);
    return result;
}

// ------------------------------------------------------------------------ parent-first order

void orderTracksByParent(const SceneX& scene, double time, PtrArray<AnimTrack*>& remaining,
                         PtrArray<AnimTrack*>& ordered, PtrArray<AnimTrack*>& placedBefore) {
    const PtrArray<AnimTrack*> tracks = sceneTracks(scene);
    orderByParent(NodeTracks(tracks), truncateToInt32(time), remaining, ordered, placedBefore);
}
