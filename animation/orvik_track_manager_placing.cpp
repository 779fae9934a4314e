// Placing a new pose or transition on a timeline row (the track's segment, the bars of the new
// segment and of a segment it split, the track evaluated again), leaving a copy behind a
// dragged bar, and the end of a drag over one or several rows.

#include <algorithm>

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
    control->redraw();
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
                                             int /*unused*/, const AnimTrackSegment* parentSource) {
    return insertSegmentInRow(row, AnimTrack::kTransitionKind, start, end, nullptr, false, false,
                              parentSource);
}

int OrvikTrackManager::commitSegmentCopy(OrvikTrackControl* row, OrvikTrackSegmentControl* control,
                                         bool keepDescription) {
    AnimTrackSegment* segment = control ? control->getSegment() : nullptr;
    if (!segment) return 0;
    // The dragged segment goes where its bar shows it; the copy takes the frames it left.
    OrvikTrackSegmentControl::DragState& drag = control->drag();
    drag.copy = false;
    segment->setFrameStart(drag.shownFirst);
    segment->setDuration(std::max(0, drag.shownLast - drag.shownFirst + 1));
    if (row) row->sortSegmentControls();
    insertSegmentInRow(row,
                       segment->isTransition() ? AnimTrack::kTransitionKind : AnimTrack::kPoseKind,
                       drag.start, drag.end, control, false, keepDescription, nullptr);
    return 0;
}

bool OrvikTrackManager::releaseBar(OrvikTrackControl& row, OrvikTrackSegmentControl& control) {
    const bool changed = control.drag().changed;
    if (control.drag().copy) commitSegmentCopy(&row, &control, true);
    return changed;
}

int OrvikTrackManager::finishSegmentDrag(OrvikTrackSegmentControl* control, bool multiRow) {
    OrvikTrackControl* home = timeline_ && control ? findRowOfSegment(control, nullptr) : nullptr;
    bool changed = false;
    auto releaseBars = [&](OrvikTrackControl& row) {
        // The bars of the row as the drag left them: a copy placed into the row is not released
        // again, and a bar replaced meanwhile is passed over.
        PtrArray<OrvikTrackSegmentControl*> bars;
        for (int i = 0; i < row.getSegmentControlCount(); ++i)
            bars.append(row.getSegmentControlAt(i));
        for (OrvikTrackSegmentControl* c : bars) {
            if (row.indexOfSegmentControl(c) < 0) continue;
            changed = releaseBar(row, *c) || changed;
        }
    };
    if (!isMultiRowDrag(multiRow)) {
        // 1. One row: the dragged bar alone.
        if (control) changed = home ? releaseBar(*home, *control) : control->drag().changed;
    } else if (timeline_) {
        // 2. Every row with a selected bar, the dragged one first of all in its order.
        for (int r = 0; r < timeline_->getRowCount(); ++r) {
            OrvikTrackControl* row = timeline_->getRow(r);
            if (row == home) {
                row->relocateEndTransitions();
                if (multiRow) {
                    for (int i = 0; i < row->getSegmentControlCount(); ++i) {
                        OrvikTrackSegmentControl* c = row->getSegmentControlAt(i);
                        AnimTrackSegment* segment = c->getSegment();
                        if (!c->drag().copy || !segment) continue;
                        // The copy will take the frames the segment has now.
                        c->drag().start = segment->getFrameStart();
                        c->drag().end = segment->getFrameEnd();
                        segment->setFrameStart(c->drag().shownFirst);
                        segment->setDuration(
                            std::max(0, c->drag().shownLast - c->drag().shownFirst + 1));
                    }
                }
            } else if (row->findFirstSelected() < 0) {
                continue;
            }
            releaseBars(*row);
            row->sortSegmentControls();
        }
    }

    // 6. The changed tracks recomputed and the scene evaluated again.
    if (changed) {
        const int first = getFirstActiveRowIndex(false);
        const int last = getLastActiveRowIndex(false);
        if (first < 0) {
            recomputeTracks(home);
        } else {
            for (int r = first; r <= last; ++r)
                recomputeTracks(getTrackControl(r));
        }
        goToTime(currentFrame(), true, false, true);
    }
    // 7. The rows' bars moved even when no frame changed.
    announceAnimationChange(ChangeKind::tracks);
    return 0;
}
