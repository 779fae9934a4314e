// The timeline's shared record edits: a pose's frames and settling a track after an edit.

#include "managers/timeline_edits.h"

#include <cmath>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene_x.h"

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
