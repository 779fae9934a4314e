// Go-to-time: the whole scene moved to one time. Every drawn or rendered frame goes through it:
// the time set, the tracks evaluated parents first, warp tracks applied to the object track
// before them, the cloth of the visible objects advanced and the flag forces handed on. Also the
// parent-first order, the parent matrices of a track's segments and the transform snapshot of
// the multipass renderer.

#include <cmath>
#include <unordered_map>

#include "animation/anim_globals.h"
#include "animation/anim_scene_lookup.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/anim_transition.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_change_notices.h"
#include "core/dag_node.h"
#include "core/matrix_ops.h"
#include "core/parallel_chunks.h"
#include "core/scene_x.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "objects/flags/flag_cluster.h"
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

// The first track of each node over all times, built once per call: the simulation step and the
// parent order ask it for every object, where asking every track each time would cost the
// elements of all tracks per object. It answers what OrvikTrackManager::findTrackOfNode answers.
class NodeTracks {
  public:
    explicit NodeTracks(const PtrArray<AnimTrack*>& tracks) {
        PtrArray<DAGNode*> elements;
        for (AnimTrack* track : tracks) {
            if (DAGNode* node = track->getTrackNode()) first_.try_emplace(node, track);
            for (DAGNode* element : track->collectElements(elements, -1.0)) {
                if (element) first_.try_emplace(element, track);
            }
        }
    }

    AnimTrack* find(DAGNode* node) const {
        const DAGNode* root = node ? findSimulationRoot(node) : nullptr;
        if (!root || root->getMemberType() != kMemberTypeObject) return nullptr;
        const auto it = first_.find(root);
        return it == first_.end() ? nullptr : it->second;
    }

  private:
    std::unordered_map<const DAGNode*, AnimTrack*> first_;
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

}  // namespace

// ------------------------------------------------------------------------ go to time

double OrvikTrackManager::takeTime(double time) {
    AnimGlobals* globals = getSceneAnimGlobals();
    // -1 (and a time that is no number, which would reach every node as a NaN transform) is the
    // current frame.
    if (time == -1.0 || std::isnan(time)) time = globals->getCurrFrame();
    if (frameClamp_) {
        if (double(globals->getFrameStart()) > time) time = globals->getFrameStart();
        if (double(globals->getFrameEnd()) < time) time = globals->getFrameEnd();
    }
    globals->setCurrFrame(time);
    return time;
}

int OrvikTrackManager::goToTime(double time, bool force, bool startOnly, bool applyWarps) {
    SceneX* scene = getScene();
    AnimGlobals* globals = getAnimGlobals(scene);
    if (!globals) return 0;

    // 1. Time.
    const double current = globals->getCurrFrame();
    const bool changed = !(time == current);
    if (!force && applyWarps && time == current) return 0;
    time = takeTime(time);
    const int frame = truncateToInt32(time);

    // 2. Profiles and seconds; 3. the main camera orbits.
    setAnimatedProfileFrame(scene, frame);
    sceneTimeSeconds_ = time / globals->conversionRate();
    if (auto* camera = dynamic_cast<Camera*>(scene->getMember(kMemberTypeCamera, 0)))
        camera->setMode(0);

    // 4. Warps of the last frame off every object. An object that carried none keeps the port
    // settings it has, so only the warped ones are brought up to date (a title of a thousand
    // characters would otherwise refresh every port of every character on every frame).
    for (int i = 0; i < scene->getMemberCount(kMemberTypeObject); ++i) {
        auto* object = dynamic_cast<Object*>(scene->getMember(kMemberTypeObject, i));
        if (!object || object->getWarpInstances().isEmpty()) continue;
        object->clearWarpInstances();
        object->updateAfterWarps();
    }

    // 5. The tracks, parents first when some segment in force has a parent.
    PtrArray<AnimTrack*> tracks;
    collectSceneTracks(tracks);
    bool warps = false, parents = false;
    for (AnimTrack* track : tracks) {
        if (track->getTrackType() == AnimTrack::kWarpTrack) warps = true;
        if (isObjectTrack(track) && animlookup::parentNodeOf(track->findSegmentAtFrame(frame, true)))
            parents = true;
    }
    PtrArray<AnimTrack*> working;
    if (parents) {
        PtrArray<AnimTrack*> remaining = tracks, placedBefore;
        placedBefore.append(nullptr);
        orderTracksByParent(time, remaining, working, placedBefore);
    } else {
        working = tracks;
    }

    // 6. to 8. Warps measured, tracks evaluated, then parents and warps laid on.
    if (applyWarps && warps) applyWarpPrePass(time, frame, working);
    evaluateTracks(time, startOnly, working);
    if (parents || (applyWarps && warps))
        evaluateParentsAndWarps(time, startOnly, applyWarps, working);
    // 9. The warp guides of the preview.
    buildWarpGuides(time);

    // 10. and 11. Cloth and flag forces.
    simulateObjects(time, tracks);
    copyFlagForces(time);

    // 12. Told, when the time changed.
    if (changed) announceAnimationChange(ChangeKind::currentFrame);
    return 0;
}

void OrvikTrackManager::evaluateTracks(double time, bool startOnly,
                                       const PtrArray<AnimTrack*>& tracks) {
    const bool cameraHeld = animationServices().isCameraHeld();
    for (AnimTrack* track : tracks) {
        if (track->getTrackType() == AnimTrack::kCameraTrack) {
            if (!cameraHeld) track->evaluateAtTime(time, false, false, false);
        } else if (isObjectTrack(track)) {
            track->evaluateAtTime(time, startOnly, false, false);
        }
    }
}

void OrvikTrackManager::applyWarpPrePass(double time, int frame,
                                         const PtrArray<AnimTrack*>& tracks) {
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
            if (AnimTrack* parentTrack = findTrackOfNode(parent)) {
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
        if (auto* object = dynamic_cast<Object*>(objectNode)) {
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

void OrvikTrackManager::evaluateParentsAndWarps(double time, bool startOnly, bool applyWarps,
                                                const PtrArray<AnimTrack*>& tracks) {
    AnimTrack* objectTrack = nullptr;
    PtrArray<DAGNode*> elements;
    for (AnimTrack* track : tracks) {
        if (isObjectTrack(track)) {
            track->evaluateAtTime(time, startOnly, false, true);
            objectTrack = track;
            continue;
        }
        if (track->getTrackType() != AnimTrack::kWarpTrack || !applyWarps || !objectTrack)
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
            auto* object = dynamic_cast<Object*>(elements[i]);
            if (!object || !object->isVisible(true)) continue;
            object->setWarpMatrix(multiplyMatrices(matrices[i], object->getWorldMatrix()));
            object->addWarpInstance(*warp);
            object->updateAfterWarps();
        }
    }
}

void OrvikTrackManager::simulateObjects(double time, const PtrArray<AnimTrack*>& tracks) {
    SceneX* scene = getScene();
    bool ghosted = false;
    const bool soloed = anyTrackSoloed(&ghosted);
    const NodeTracks nodeTracks(tracks);
    for (int i = 0; i < scene->getMemberCount(kMemberTypeObject); ++i) {
        auto* object = dynamic_cast<Object*>(scene->getMember(kMemberTypeObject, i));
        // Only clusters (a flag's cloth) and objects with an attached simulation have anything
        // to advance; asking every other object too would refresh the ports of every character
        // of a title on every frame for nothing.
        if (!object ||
            (object->getObjectKind() != Object::kKindCluster && !object->getSpringSystem()))
            continue;
        DAGNode* root = findSimulationRoot(object);
        if (!root->isVisible(true)) continue;
        const AnimTrack* track = nodeTracks.find(root);
        if (track && track->getVisState() == AnimTrack::kStateOff) continue;
        if (soloed && !ghosted && (!track || track->getSoloState() == AnimTrack::kStateOff))
            continue;
        object->simulateToTime(time, simulationOn_);
    }
}

void OrvikTrackManager::copyFlagForces(double time) const {
    AnimationServices& services = animationServices();
    const FlagUnit* unit = services.currentFlagUnit();
    if (!unit) return;
    const int value = recordIndex(unit->frameExtraValues, time);
    if (value >= 0) services.setRendererFlagScalar(unit->frameExtraValues[value]);
    const int vector = recordIndex(unit->frameExtraVectors, time);
    if (vector >= 0) services.setRendererFlagVector(unit->frameExtraVectors[vector]);
}

// ------------------------------------------------------------------------ parent-first order

void OrvikTrackManager::orderTracksByParent(double time, PtrArray<AnimTrack*>& remaining,
                                            PtrArray<AnimTrack*>& ordered,
                                            PtrArray<AnimTrack*>& placedBefore) {
    const int frame = truncateToInt32(time);
    PtrArray<AnimTrack*> all;
    const NodeTracks nodeTracks(collectSceneTracks(all));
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

// ------------------------------------------------------------------------ parent matrices

int OrvikTrackManager::recomputeParentMatrices(AnimTrack* track, int changedIndex) {
    if (!track) return -1;
    // A track that depends on itself, or a ring of tracks, is recomputed once per ring.
    if (recomputing_.indexOf(track) >= 0) return 0;
    recomputing_.append(track);
    // Recomputed because its segments changed: the timeline and the preview show it again.
    announceAnimationChange(ChangeKind::tracks, track);

    PtrArray<AnimTrack*> tracks, dependents;
    for (AnimTrack* other : collectSceneTracks(tracks)) {
        if (other != track && other->dependsOnTrack(*track)) dependents.append(other);
    }
    const double remembered = getSceneCurrentFrame();

    const PtrArray<AnimTrackSegment*>& segments = track->getSegments();
    Matrix4 M;
    for (int i = 0; i < segments.count(); ++i) {
        AnimTrackSegment* S = segments[i];
        if (i == 0) M = S->getParentMatrix();
        DAGNode* parent = animlookup::parentNodeOf(S);
        // A zero matrix was never set: it starts from where the parent stands now.
        if (M[0] == 0.0) {
            if (parent) {
                if (AnimTrack* parentTrack = findTrackOfNode(parent)) {
                    parentTrack->updateSegments(-1);
                    parentTrack->evaluateAtTime(segments[0]->getFrameStart(), false, false, false);
                }
                M = parent->getWorldMatrix();
            } else {
                M = Matrix4();
            }
        }
        const AnimTrackSegment* previous = i > 0 ? segments[i - 1] : nullptr;
        DAGNode* previousParent = animlookup::parentNodeOf(previous);
        if (previous && parent != previousParent) {
            // The parent changes here: the motion the node made under the previous parent is
            // carried over to the new one.
            Matrix4 A, B;
            if (parent) {
                if (previousParent) {
                    goToTime(previous->getFrameEnd(), true, false, true);
                    A = multiplyMatrices(invertMatrix(previousParent->getWorldMatrix()),
                                         previous->getParentMatrix());
                }
                goToTime(S->getFrameStart(), true, false, true);
                B = multiplyMatrices(parent->getWorldMatrix(), A);
            }
            M = B;
        }
        S->setParent(&S->getParentNode(), M, S->getParentFlag());
        const auto* transition = dynamic_cast<const AnimTransition*>(S);
        if (i == changedIndex || (transition && transition->getDoAutoSmooth()))
            S->setNeedsUpdate(true);
    }

    if (simulationOn_) track->markElementsDirty();
    if (AnimTrackSegment* changed = track->getSegment(changedIndex)) changed->setNeedsUpdate(true);
    track->updateSegments(-1);
    for (AnimTrack* dependent : dependents)
        recomputeParentMatrices(dependent, -1);
    goToTime(remembered, true, false, true);
    recomputing_.removeElement(track);
    return 0;
}

// ------------------------------------------------------------------------ transform snapshot

void OrvikTrackManager::resetSnapshot() {
    snapshot_.setCount(0);
    snapshotChanged_ = true;
}

void OrvikTrackManager::snapshotSceneTransforms() {
    SceneX* scene = getScene();
    if (!scene) return;
    const int objects = scene->getMemberCount(kMemberTypeObject);
    DAGNode* camera = DAGNode::fromMember(scene->getMember(kMemberTypeCamera, 0));
    auto transformAt = [&](int i) -> Transform {
        if (i == 0) return camera ? camera->getTransform() : Transform("trs", "xyz");
        const DAGNode* node = DAGNode::fromMember(scene->getMember(kMemberTypeObject, i - 1));
        return node ? const_cast<DAGNode*>(node)->getTransform() : Transform("trs", "xyz");
    };

    // Warped objects and flags change without their transforms changing.
    bool still = snapshot_.count() > 0 && snapshot_.count() == objects + 1;
    for (int i = 0; still && i < objects; ++i) {
        auto* object = dynamic_cast<Object*>(scene->getMember(kMemberTypeObject, i));
        if (object && (!object->getWarpInstances().isEmpty() || dynamic_cast<FlagCluster*>(object)))
            still = false;
    }
    for (int i = 0; still && i <= objects; ++i) {
        if (!transformAt(i).isNear(snapshot_[i], true, 0.1)) still = false;
    }
    snapshotChanged_ = !still;

    snapshot_.setCount(objects + 1);
    // Each entry is written by its own iteration and the scene is only read.
    forEachChunk(objects + 1, ChunkPlan{64, 255, 0}, [&](int64_t first, int64_t last) {
        for (int i = int(first); i < last; ++i)
            snapshot_[i] = transformAt(i);
    });
    snapshotFrame_ = getSceneCurrentFrame();
}
