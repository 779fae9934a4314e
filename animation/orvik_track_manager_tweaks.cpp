// Recording hand edits into poses: when the user moves objects or the camera by hand, the pose
// under the time marker of every affected track keeps the new placements (as tweaks over its own
// arrangement), or the next evaluation would put everything back. Hand edits are possible at
// poses only; off a pose the user is told once.

#include <algorithm>

#include "animation/anim_globals.h"
#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_change_notices.h"
#include "core/dag_node.h"
#include "core/scene_x.h"
#include "core/timeline_playback.h"
#include "core/user_messages.h"

namespace {

// The scene's selected members that are nodes, in selection order.
PtrArray<DAGNode*> selectedNodes(const SceneX& scene) {
    PtrArray<DAGNode*> nodes;
    for (int i = 0; i < scene.getSelectionCount(); ++i) {
        if (DAGNode* node = DAGNode::fromMember(scene.getSelected(i))) nodes.append(node);
    }
    return nodes;
}

PtrArray<DAGNode*> sceneCameras(const SceneX& scene) {
    PtrArray<DAGNode*> cameras;
    for (int i = 0; i < scene.getMemberCount(kMemberTypeCamera); ++i) {
        if (DAGNode* camera = DAGNode::fromMember(scene.getMember(kMemberTypeCamera, i)))
            cameras.append(camera);
    }
    return cameras;
}

}  // namespace

AnimTrackSegment* OrvikTrackManager::poseUnderMarker(const AnimTrack& track, int frame) {
    AnimTrackSegment* segment = track.getSegmentCovering(frame);
    const int n = track.getSegmentCount();
    if (!segment && n > 0) {
        // Off the segments the nearest one counts: the frame is first brought within them.
        const int first = track.getSegment(0)->getFrameStart();
        const int last = std::max(first, track.getSegment(n - 1)->getFrameEnd());
        segment = track.findSegmentAtFrame(std::clamp(frame, first, last), true);
        if (!segment) segment = track.findSegmentAtFrame(frame, true);
    }
    return segment && !segment->isTransition() ? segment : nullptr;
}

bool OrvikTrackManager::isTrackConcerned(const AnimTrack& track, bool cameraEdits,
                                         bool objectEdits, bool allElements,
                                         const PtrArray<DAGNode*>* nodes) const {
    switch (track.getTrackType()) {
        case AnimTrack::kCameraTrack:
            return cameraEdits;
        case AnimTrack::kLightTrack:
            return true;
        case AnimTrack::kObjectTrack:
            break;
        default:
            return false;
    }
    if (!objectEdits) return false;
    if (nodes) {
        return std::any_of(nodes->begin(), nodes->end(),
                           [&](const DAGNode* node) { return findTrackOfNode(node) == &track; });
    }
    if (allElements) return true;
    const SceneX* scene = getScene();
    for (int i = 0; scene && i < scene->getSelectionCount(); ++i) {
        SceneMember* member = scene->getSelected(i);
        if (member->getMemberType() == kMemberTypeGroup) return true;
        if (findTrackOfNode(DAGNode::fromMember(member)) == &track) return true;
    }
    return false;
}

int OrvikTrackManager::recordTweaks(bool cameraEdits, bool objectEdits, bool allElements,
                                    const PtrArray<DAGNode*>* nodes,
                                    const TransformArray* transforms, bool alertOffPose) {
    AnimationServices& services = animationServices();
    SceneX* scene = getScene();
    if (!scene || (cameraEdits && services.isCameraHeld())) return 0;
    const double now = getSceneCurrentFrame();
    const int frame = truncateToInt32(now);
    PtrArray<AnimTrack*> tracks, noted;
    PtrArray<int> notedPoses;
    bool alerted = false;
    for (AnimTrack* track : collectSceneTracks(tracks)) {
        if (!isTrackConcerned(*track, cameraEdits, objectEdits, allElements, nodes)) continue;
        AnimTrackSegment* pose = poseUnderMarker(*track, frame);
        if (pose) {
            const bool camera = track->getTrackType() == AnimTrack::kCameraTrack;
            if (!camera && scene->getSelectionCount() == 0) continue;
            PtrArray<DAGNode*> recorded;
            if (nodes) {
                recorded = *nodes;
            } else if (!allElements) {
                recorded = selectedNodes(*scene);
            } else if (camera) {
                recorded = sceneCameras(*scene);
            } else {
                track->collectElements(recorded, now);
            }
            pose->recordTransforms(frame, recorded, transforms, true);
            PtrArray<DAGNode*> fragmented;
            rebuildFragmentCachesOfList(pose->collectFragmentAnimatedObjects(fragmented), true);
            noted.append(track);
            notedPoses.append(track->indexOfSegment(pose));
            continue;
        }
        if (!alertOffPose || alerted || track->getSegmentCount() == 0) continue;
        alerted = true;
        timelinePlayback().stop();
        if (cameraEdits && !objectEdits) {
            showMessage(kCameraOffPoseAlert);
            break;
        }
        showMessage(kObjectOffPoseAlert);
    }
    for (int i = 0; i < noted.count(); ++i)
        recomputeParentMatrices(noted[i], notedPoses[i]);
    goToTime(getSceneCurrentFrame(), true, false, true);
    return 0;
}

int OrvikTrackManager::reparentNodeInPoses(DAGNode* newParent, DAGNode* node) {
    AnimTrack* track = findTrackOfNode(node);
    if (!track) return -1;
    SceneX* scene = getScene();
    DAGNode* parent = newParent ? newParent : (scene ? scene->getRoot() : nullptr);
    for (int i = 0; i < track->getSegmentCount(); ++i) {
        AnimTrackSegment* pose = track->getSegment(i);
        if (pose->isTransition()) continue;
        goToTime(pose->getFrameStart(), false, false, true);
        if (parent && node->getParent() != parent) node->setParent(parent->getNameRef());
        // The pose records the new parent too: every evaluation puts an element back under its
        // recorded parent, which would carry the placement recorded below into the old frame.
        int element = -1;
        if (AnimTrackSegment::findCacheByObject(pose->getElementCaches(), node, &element))
            pose->setElementParent(element, parent && !parent->isRoot() ? parent : nullptr);
        PtrArray<DAGNode*> list;
        list.append(node);
        NameRefArray descendants;
        collectDescendantNodes(node, descendants);
        for (const NameRef& name : descendants) {
            if (DAGNode* below = DAGNode::fromMember(name.getValueAs<SceneMember>()))
                list.append(below);
        }
        recordTweaks(false, true, false, &list, nullptr, false);
    }
    return 0;
}
