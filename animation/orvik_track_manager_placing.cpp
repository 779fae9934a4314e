// Placing a new pose or transition on a timeline row (the track's segment, the bars of the new
// segment and of a segment it split, the track evaluated again), and every segment's frames
// scaled for a new frame rate.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/anim_transition.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_change_notices.h"
#include "animation/track_pose_placing.h"
#include "animation/track_rows.h"
#include "core/dag_node.h"

namespace {

// A scaled frame as an int, truncated toward zero; far values stop inside the range.
int truncated(double value) {
    return int(std::clamp(value, double(INT32_MIN / 2), double(INT32_MAX / 2)));
}

// A transition over start..end (insertTrackSegment), smoothed through its poses on a camera or
// warp track. Its index, -1 when the track refused it.
int insertTransition(AnimTrack& track, int start, int end) {
    const int index = insertTrackSegment(track, AnimTrack::kTransitionKind, start, end);
    AnimTrackSegment* added = track.getSegment(index);
    if (!added) return -1;
    const int type = track.getTrackType();
    if (type == AnimTrack::kCameraTrack || type == AnimTrack::kWarpTrack)
        static_cast<AnimTransition*>(added)->setDoAutoSmooth(true);
    return index;
}

}  // namespace

PtrArray<DAGNode*>& OrvikTrackManager::getRowTrackCameras(const AnimTrack* row,
                                                          PtrArray<DAGNode*>& out) const {
    out.removeAll();
    if (row) row->getCameras(out);
    return out;
}

int OrvikTrackManager::insertSegmentInRow(AnimTrack* row, int kind, int start, int end,
                                          AnimTrackSegment* source, bool select,
                                          bool keepDescription,
                                          const AnimTrackSegment* parentSource) {
    AnimTrack* track = row;
    if (!track) return -1;
    // 2-10. A pose is placed as every pose is (placePose: only into free frames or into a
    // transition that covers it whole, with the track's warp and the groups before it); a
    // transition is inserted with the nodes of the row's track and smoothed on camera and warp
    // tracks.
    const bool pose = kind == AnimTrack::kPoseKind;
    const int index = pose ? placePose(*track, start, end)
                     : kind == AnimTrack::kTransitionKind ? insertTransition(*track, start, end)
                                                          : -1;
    AnimTrackSegment* added = track->getSegment(index);
    if (!added) return -1;
    if (parentSource) added->copyParentFrom(*parentSource);
    const int type = track->getTrackType();

    // 11. A copy of the source's segment (a camera track's poses are its own views).
    if (source && type != AnimTrack::kCameraTrack &&
        source->isTransition() == added->isTransition()) {
        copySegmentKeepingPlace(*added, type, *source);
        added->setNeedsUpdate(true);
        if (!keepDescription) added->setDescription("");
        track->updateSegments(-1);
        track->evaluateAtTime(start, false, false, false);
        // The copied pose records where the copy put the scene.
        if (pose && !keepDescription) recordTweaks(true, true, true, nullptr, nullptr, false);
    }

    // 12-14.
    track->updateSegments(-1);
    track->evaluateAtTime(start, false, false, false);
    announceAnimationChange(ChangeKind::tracks, track);
    if (select) selectSegment(added, true, false, true);
    return 0;
}

int OrvikTrackManager::insertPoseInRow(AnimTrack* row, int start, int end, int sourceIndex,
                                       bool select) {
    AnimTrackSegment* source = row && sourceIndex >= 0 ? row->getSegment(sourceIndex) : nullptr;
    return insertSegmentInRow(row, AnimTrack::kPoseKind, start, end, source, select, false,
                              nullptr);
}

int OrvikTrackManager::insertTransitionInRow(AnimTrack* row, int start, int end,
                                             const AnimTrackSegment* parentSource) {
    return insertSegmentInRow(row, AnimTrack::kTransitionKind, start, end, nullptr, false, false,
                              parentSource);
}

// ------------------------------------------------------------------------ frame rate

int OrvikTrackManager::scaleSegmentTimes(double factor) {
    // A factor that is no number of frames per frame would give frames that are no numbers.
    if (!std::isfinite(factor) || factor <= 0.0) return 0;
    auto scaled = [factor](int frame) { return truncated(factor * frame + 0.5); };
    // The scene's tracks, not the rows: a new frame rate must keep the animation's timing also
    // while no timeline shows the tracks.
    PtrArray<AnimTrack*> tracks;
    for (AnimTrack* track : collectSceneTracks(tracks)) {
        for (int i = 0; i < track->getSegmentCount(); ++i) {
            AnimTrackSegment* segment = track->getSegment(i);
            if (!segment) continue;
            const int first = scaled(segment->getFrameStart());
            const int last = scaled(segment->getFrameEnd());
            segment->setFrameStart(first);
            // An empty transition stays empty rather than turning negative.
            segment->setDuration(std::max(0, last - first + 1));
        }
        announceAnimationChange(ChangeKind::tracks, track);
    }
    return 0;
}
