// Placing a new pose or transition on a timeline row (the track's segment, the bars of the new
// segment and of a segment it split, the track evaluated again), and every segment's frames
// scaled for a new frame rate.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/anim_transition.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/timeline_controls.h"
#include "animation/track_change_notices.h"
#include "core/dag_node.h"

namespace {

double currentFrame() {
    const AnimGlobals* g = getSceneAnimGlobals();
    return g ? g->getCurrFrame() : 0.0;
}

// A scaled frame as an int, truncated toward zero; far values stop inside the range.
int truncated(double value) {
    return int(std::clamp(value, double(INT32_MIN / 2), double(INT32_MAX / 2)));
}

// A range that is exactly an existing segment's frames: the track placed the new segment, with
// no frames, in front of it at newIndex. The new segment takes the frames and the old one goes
// with its bar, so that no bar is left on a deleted segment.
void replaceExactSegment(OrvikTrackControl& row, AnimTrack& track, int newIndex, int start,
                         int end) {
    AnimTrackSegment* added = track.getSegment(newIndex);
    AnimTrackSegment* replaced = track.getSegment(newIndex + 1);
    if (!added || !replaced) return;
    added->setFrameStart(start);
    added->setDuration(std::max(0, end - start + 1));
    for (int i = 0; i < row.getSegmentControlCount(); ++i) {
        if (row.getSegmentControlAt(i)->getSegment() == replaced) {
            row.removeSegmentAt(i);
            return;
        }
    }
    track.removeSegmentAt(newIndex + 1);
}

}  // namespace

PtrArray<DAGNode*>& OrvikTrackManager::getRowTrackCameras(const OrvikTrackControl* row,
                                                          PtrArray<DAGNode*>& out) const {
    out.removeAll();
    if (row && row->getTrack()) row->getTrack()->getCameras(out);
    return out;
}

int OrvikTrackManager::insertSegmentInRow(OrvikTrackControl* row, int kind, int start, int end,
                                          OrvikTrackSegmentControl* source, bool select,
                                          bool keepDescription,
                                          const AnimTrackSegment* parentSource) {
    // 1-2. A pose goes only into free frames or into a transition that covers it whole; a pose
    // without a frame is no pose.
    AnimTrack* track = row ? row->getTrack() : nullptr;
    if (!track) return -1;
    const bool pose = kind == AnimTrack::kPoseKind;
    if (pose) {
        if (end < start) return -1;
        const AnimTrackSegment* covering = track->getSegmentCovering(start);
        if (covering && !(covering->isTransition() && covering->getFrameStart() <= start &&
                          covering->getFrameEnd() >= end))
            return -1;
    }

    // 3-4. The segment itself, with the nodes of the row's track.
    PtrArray<DAGNode*> elements, cameras;
    getRowTrackElements(row, elements, currentFrame());
    getRowTrackCameras(row, cameras);
    AnimTrackSegment* split = nullptr;
    int splitIndex = -1;
    const int index =
        track->insertSegment(elements, cameras, kind, start, end, &split, &splitIndex);
    if (index < 0) return -1;
    if (!split && splitIndex >= 0) replaceExactSegment(*row, *track, index, start, end);
    AnimTrackSegment* added = track->getSegment(index);

    // 5-7. Its warp, parent and smoothing.
    if (pose && track->getWarpInstance()) added->ensureWarp(*track->getWarpInstance());
    if (parentSource) added->copyParentFrom(*parentSource);
    const int type = track->getTrackType();
    if (!pose && (type == AnimTrack::kCameraTrack || type == AnimTrack::kWarpTrack))
        static_cast<AnimTransition*>(added)->setDoAutoSmooth(true);

    // 8-10. The bars: the split segment's rest first, then the new segment's before it.
    if (split) row->insertSegmentControl(split, !split->isTransition(), splitIndex - 1);
    OrvikTrackSegmentControl* control = row->insertSegmentControl(added, pose, index - 1);
    track->inheritGroupsAfter(index - 1);

    // 11. A copy of the source's segment (a camera track's poses are its own views).
    if (source && source->getSegment() && type != AnimTrack::kCameraTrack &&
        source->getSegment()->isTransition() == added->isTransition()) {
        control->copySegmentFrom(type, *source);
        added->setNeedsUpdate(true);
        if (!keepDescription) control->setDescription("");
        track->updateSegments(-1);
        track->evaluateAtTime(start, false, false, false);
        // The copied pose records where the copy put the scene.
        if (pose && !keepDescription) recordTweaks(true, true, true, nullptr, nullptr, false);
    }

    // 12-14.
    track->updateSegments(-1);
    track->evaluateAtTime(start, false, false, false);
    announceAnimationChange(ChangeKind::tracks, track);
    if (select) selectSegment(control, true, false, true);
    return 0;
}

int OrvikTrackManager::insertPoseInRow(OrvikTrackControl* row, int start, int end, int sourceIndex,
                                       bool select) {
    OrvikTrackSegmentControl* source =
        row && sourceIndex >= 0 ? row->getSegmentControlAt(sourceIndex) : nullptr;
    return insertSegmentInRow(row, AnimTrack::kPoseKind, start, end, source, select, false,
                              nullptr);
}

int OrvikTrackManager::insertTransitionInRow(OrvikTrackControl* row, int start, int end,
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
