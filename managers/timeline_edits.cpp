// The timeline's shared record edits: placing a pose and settling a track after an edit.

#include "managers/timeline_edits.h"

#include <cmath>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene_x.h"

bool canPlaceTimelinePose(const AnimTrack& track, int first, int last) {
    if (first < 0 || last < first) return false;
    const AnimTrackSegment* covering = track.getSegmentCovering(first);
    if (covering)
        return covering->isTransition() && covering->getFrameStart() <= first &&
               covering->getFrameEnd() >= last;
    return !track.getSegmentCovering(last);
}

int placeTimelinePose(AnimTrack& track, int first, int last) {
    if (!canPlaceTimelinePose(track, first, last)) return -1;
    PtrArray<DAGNode*> elements{0, 10}, cameras{0, 10};
    track.collectElements(elements, getSceneCurrentFrame());
    Scene* scene = track.getScene();
    if (track.getTrackType() == AnimTrack::kCameraTrack && scene)
        if (DAGNode* camera = DAGNode::fromMember(scene->getMember(kMemberTypeCamera, 0)))
            cameras.append(camera);
    const int index = track.insertSegment(elements, cameras, AnimTrack::kPoseKind, first, last);
    AnimTrackSegment* pose = track.getSegment(index);
    if (!pose) return -1;
    // A warp track's poses carry its warp; the pose shares the groups of the segments before it.
    if (const WarpInstance* warp = track.getWarpInstance()) pose->ensureWarp(*warp);
    track.inheritGroupsAfter(index - 1);
    return index;
}

int timelinePoseLastFrame(const AnimTrack& track, int frame, double framesPerSecond) {
    if (track.getTrackType() == AnimTrack::kCameraTrack) return frame;
    // Half a frame less, truncated: 30 frames from the frame at 30 (and at 29.97) per second.
    return int(std::trunc(frame + framesPerSecond - 0.5));
}

void settleTimelineTrack(AnimTrack& track, OrvikTrackManager* tracks) {
    for (AnimTrackSegment* segment : track.getSegments())
        segment->setNeedsUpdate(true);
    track.updateSegments(-1);
    if (!tracks) return;
    tracks->recomputeParentMatrices(&track, -1);
    tracks->goToTime(getSceneCurrentFrame(), true, false, true);
}
