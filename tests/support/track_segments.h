#pragma once
// Building an object track by hand in tests: a pose (capturing the elements' placements as they
// are) or a transition appended over a span of frames.

#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "core/ptr_array.h"

namespace tracktest {

inline void appendSegment(AnimTrack& track, bool transition, int start, int length,
                          const PtrArray<DAGNode*>& elements) {
    if (transition) {
        track.appendTransition();
    } else {
        track.appendPose();
    }
    AnimTrackSegment* s = track.getSegment(track.getSegmentCount() - 1);
    s->setFrameStart(start);
    s->setDuration(length);
    s->setNeedsUpdate(true);
    s->setObjectElements(elements);
    if (auto* pose = dynamic_cast<AnimPose*>(s)) pose->captureStart();
}

}  // namespace tracktest
