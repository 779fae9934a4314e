// The end of a drag of segment bars: the copies the dragged bars leave behind placed, the rows
// sorted, the changed tracks recomputed and the scene shown again at the current frame.

#include "managers/timeline_segment_drags.h"

#include <algorithm>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/timeline_controls.h"
#include "animation/track_change_notices.h"

namespace {

double currentFrame() {
    const AnimGlobals* g = getSceneAnimGlobals();
    return g ? g->getCurrFrame() : 0.0;
}

}  // namespace

int TimelineSegmentDrags::commitSegmentCopy(OrvikTrackControl* row,
                                            OrvikTrackSegmentControl* control,
                                            bool keepDescription) {
    AnimTrackSegment* segment = control ? control->getSegment() : nullptr;
    if (!segment) return 0;
    // The dragged segment goes where its bar shows it; the copy takes the frames it left.
    OrvikTrackSegmentControl::DragState& drag = control->drag();
    drag.copy = false;
    segment->setFrameStart(drag.shownFirst);
    segment->setDuration(std::max(0, drag.shownLast - drag.shownFirst + 1));
    if (row) row->sortSegmentControls();
    tracks_.insertSegmentInRow(
        row, segment->isTransition() ? AnimTrack::kTransitionKind : AnimTrack::kPoseKind,
        drag.start, drag.end, control, false, keepDescription, nullptr);
    return 0;
}

bool TimelineSegmentDrags::releaseBar(OrvikTrackControl& row, OrvikTrackSegmentControl& control) {
    const bool changed = control.drag().changed;
    if (control.drag().copy) commitSegmentCopy(&row, &control, true);
    return changed;
}

int TimelineSegmentDrags::finishSegmentDrag(OrvikTrackSegmentControl* control, bool multiRow) {
    OrvikMultiTrackControl* rows = timeline();
    OrvikTrackControl* home = rows && control ? tracks_.findRowOfSegment(control, nullptr) : nullptr;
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
        // One row: the dragged bar alone.
        if (control) changed = home ? releaseBar(*home, *control) : control->drag().changed;
    } else if (rows) {
        // Every row with a selected bar, the dragged one first of all in its order.
        for (int r = 0; r < rows->getRowCount(); ++r) {
            OrvikTrackControl* row = rows->getRow(r);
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

    // The changed tracks recomputed and the scene evaluated again.
    if (changed) {
        const int first = tracks_.getFirstActiveRowIndex(false);
        const int last = tracks_.getLastActiveRowIndex(false);
        if (first < 0) {
            tracks_.recomputeTracks(home);
        } else {
            for (int r = first; r <= last; ++r)
                tracks_.recomputeTracks(tracks_.getTrackControl(r));
        }
        tracks_.goToTime(currentFrame(), true, false, true);
    }
    // The rows' bars moved even when no frame changed.
    announceAnimationChange(ChangeKind::tracks);
    dragMode_ = kNoDrag;
    return 0;
}
