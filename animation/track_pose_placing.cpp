#include "animation/track_pose_placing.h"

#include <algorithm>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene.h"

bool canPlacePose(const AnimTrack& track, int first, int last) {
    if (first < 0 || last < first) return false;
    const AnimTrackSegment* covering = track.getSegmentCovering(first);
    return !covering || (covering->isTransition() && covering->getFrameStart() <= first &&
                         covering->getFrameEnd() >= last);
}

int placePose(AnimTrack& track, int first, int last) {
    if (!canPlacePose(track, first, last)) return -1;
    const int index = insertTrackSegment(track, AnimTrack::kPoseKind, first, last);
    AnimTrackSegment* pose = track.getSegment(index);
    if (!pose) return -1;
    // A warp track's poses carry its warp.
    if (const WarpInstance* warp = track.getWarpInstance()) pose->ensureWarp(*warp);
    return index;
}

int insertTrackSegment(AnimTrack& track, int kind, int first, int last) {
    PtrArray<DAGNode*> elements{0, 10}, cameras{0, 10};
    track.collectElements(elements, getSceneCurrentFrame());
    track.getCameras(cameras);
    Scene* scene = track.getScene();
    if (track.getTrackType() == AnimTrack::kCameraTrack && cameras.count() == 0 && scene)
        if (DAGNode* camera = DAGNode::fromMember(scene->getMember(kMemberTypeCamera, 0)))
            cameras.append(camera);
    AnimTrackSegment* split = nullptr;
    int splitIndex = -1;
    const int index =
        track.insertSegment(elements, cameras, kind, first, last, &split, &splitIndex);
    AnimTrackSegment* added = track.getSegment(index);
    if (!added) return -1;
    if (!split && splitIndex >= 0 && track.getSegment(index + 1)) {
        // The frames were exactly a segment's: the track put the new one, without frames, in
        // front of it; the new one takes the frames and the old one goes.
        added->setFrameStart(first);
        added->setDuration(std::max(0, last - first + 1));
        track.removeSegmentAt(index + 1);
    }
    track.inheritGroupsAfter(index - 1);
    return index;
}
