// The segment editing commands of the track manager: deleting the selected segments, repairing
// the rows into clean pose / transition sequences, and marking nodes animated.
//
// The repair works on the row's controls (and through them on the track's segments), so the
// timeline and the track never disagree about what a row holds. It changes frames directly: a
// transition that joins two poses starts on the frame after the first pose's last frame and ends
// on the second pose's first frame.

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/fragmentation_params.h"
#include "animation/orvik_track_manager.h"
#include "animation/timeline_controls.h"
#include "animation/track_change_notices.h"
#include "core/keyboard_state.h"
#include "core/user_messages.h"

namespace {

AnimTrackSegment* segmentAt(const OrvikTrackControl& row, int index) {
    const OrvikTrackSegmentControl* control = row.getSegmentControlAt(index);
    return control ? control->getSegment() : nullptr;
}

bool isPose(const AnimTrackSegment* segment) { return segment && !segment->isTransition(); }

bool isTransition(const AnimTrackSegment* segment) { return segment && segment->isTransition(); }

// The segment's last frame, widened so that damaged frames cannot overflow.
int64_t lastFrame(const AnimTrackSegment& segment) {
    return int64_t(segment.getFrameStart()) + segment.getDuration() - 1;
}

// Whether the second segment starts on the frame after the first one's last frame.
bool adjacent(const AnimTrackSegment& first, const AnimTrackSegment& second) {
    return int64_t(second.getFrameStart()) == lastFrame(first) + 1;
}

int clampFrame(int64_t frame) {
    return int(frame < INT32_MIN ? INT32_MIN : frame > INT32_MAX ? INT32_MAX : frame);
}

// The segment's first frame moves, its last frame stays (a segment never gets fewer than zero
// frames).
void setSegmentStart(AnimTrackSegment& segment, int64_t frame) {
    const int64_t last = lastFrame(segment);
    segment.setFrameStart(clampFrame(frame));
    const int64_t duration = last - segment.getFrameStart() + 1;
    segment.setDuration(duration < 0 ? 0 : clampFrame(duration));
    segment.setNeedsUpdate(true);
}

// The segment's last frame moves, its first frame stays.
void setSegmentEnd(AnimTrackSegment& segment, int64_t frame) {
    const int64_t duration = frame - segment.getFrameStart() + 1;
    segment.setDuration(duration < 0 ? 0 : clampFrame(duration));
    segment.setNeedsUpdate(true);
}

// Every selected control of the row goes with its segment.
void removeSelectedControls(OrvikTrackControl& row) {
    for (int i = row.getSegmentControlCount() - 1; i >= 0; --i) {
        if (row.getSegmentControlAt(i)->isSelected()) row.removeSegmentAt(i);
    }
}

}  // namespace

// A transition joins the pose to the pose after it: it starts on the frame after the pose and
// ends on the next pose's first frame, as the repair leaves every joining transition.
void OrvikTrackManager::fillGapAfter(OrvikTrackControl& row, int poseIndex) {
    const AnimTrackSegment* pose = segmentAt(row, poseIndex);
    const AnimTrackSegment* next = segmentAt(row, poseIndex + 1);
    if (!pose || !next) return;
    insertTransitionInRow(&row, clampFrame(lastFrame(*pose) + 1), next->getFrameStart(),
                          nullptr);
}

bool OrvikTrackManager::fillPoseGaps(OrvikTrackControl& row) {
    bool changed = false;
    for (int i = 0; i + 1 < row.getSegmentControlCount(); ++i) {
        const AnimTrackSegment* first = segmentAt(row, i);
        const AnimTrackSegment* second = segmentAt(row, i + 1);
        if (!isPose(first) || !isPose(second) || adjacent(*first, *second)) continue;
        fillGapAfter(row, i);
        changed = true;
    }
    return changed;
}

bool OrvikTrackManager::repairRowSequence(OrvikTrackControl& row) {
    bool changed = false;
    bool poseSeen = false;
    // Each turn either moves on or removes a control, so the walk ends.
    for (int i = 0; i < row.getSegmentControlCount(); ++i) {
        AnimTrackSegment* current = segmentAt(row, i);
        AnimTrackSegment* next = segmentAt(row, i + 1);
        if (!current) continue;
        if (isPose(current)) {
            poseSeen = true;
            if (isPose(next)) {
                if (!adjacent(*current, *next)) {
                    fillGapAfter(row, i);
                    changed = true;
                }
            } else if (next) {
                // A second transition in a row is folded into the first: the first reaches to
                // where the second ended. Only the second transition goes (the pose it led to
                // shares its last frame and must stay).
                if (AnimTrackSegment* extra = segmentAt(row, i + 2); isTransition(extra)) {
                    const int64_t end = lastFrame(*extra);
                    row.removeSegmentAt(i + 2);
                    setSegmentEnd(*next, end);
                    changed = true;
                }
                if (!adjacent(*current, *next)) setSegmentStart(*next, lastFrame(*current) + 1);
            }
            continue;
        }
        if (poseSeen && next && current->getDuration() >= 1) {
            setSegmentEnd(*current, next->getFrameStart());
            continue;
        }
        // A transition before any pose, at the end of the row, or without frames.
        row.removeSegmentAt(i);
        --i;
        changed = true;
    }
    return changed;
}

bool OrvikTrackManager::removeTrailingTransitions(OrvikTrackControl& row) {
    bool changed = false;
    while (isTransition(segmentAt(row, row.getSegmentControlCount() - 1))) {
        row.removeSegmentAt(row.getSegmentControlCount() - 1);
        changed = true;
    }
    return changed;
}

bool OrvikTrackManager::normalizeTimelineRows() {
    if (!timeline_) return false;
    const double remembered = std::trunc(getSceneCurrentFrame());
    bool changed = false;
    for (int r = 0; r < timeline_->getRowCount(); ++r) {
        OrvikTrackControl* row = timeline_->getRow(r);
        if (!row || !row->getTrack()) continue;
        changed = fillPoseGaps(*row) || changed;
        changed = repairRowSequence(*row) || changed;
        changed = removeTrailingTransitions(*row) || changed;
        AnimTrack& track = *row->getTrack();
        if (track.getSegmentCount() > 0) {
            // A copy: the first segment's block is written over by the loop.
            const FragmentationParams first = track.getSegment(0)->getFragmentationParams();
            track.setFragmentationParams(first);
        }
    }
    setSceneCurrentFrame(remembered);
    if (changed) announceAnimationChange(ChangeKind::tracks);
    return changed;
}

int OrvikTrackManager::deleteSelectedSegments() {
    if (!timeline_) return 0;
    for (int r = 0; r < timeline_->getRowCount(); ++r) {
        const OrvikTrackControl* row = timeline_->getRow(r);
        const int first = row->findFirstSelected();
        if (first < 0 || first != row->findLastSelected() || !isTransition(segmentAt(*row, first)))
            continue;
        const AnimTrack* track = row->getTrack();
        char text[512];
        std::snprintf(text, sizeof text, kTransitionOnlyDeletionAlert,
                      track ? track->getDisplayName() : "");
        showMessage(text);
        return 0;
    }
    for (int r = 0; r < timeline_->getRowCount(); ++r) {
        OrvikTrackControl* row = timeline_->getRow(r);
        const int first = row->findFirstSelected();
        if (first < 0) continue;
        // The pose that follows the deleted frames shows itself, so that the objects stand where
        // the animation will have them once the segments are gone.
        showFirstPoseOfRow(row, segmentAt(*row, first)->getFrameStart());
        removeSelectedControls(*row);
    }
    normalizeTimelineRows();
    // The transitions that now join other poses are prepared again and the scene shown at the
    // current frame: the marker's notification alone would evaluate the old preparation.
    recomputeTracks(nullptr);
    goToTime(getSceneCurrentFrame(), true, false, true);
    // A row left without segments is selected with its nodes; the timeline hears that its track
    // was emptied and places a first pose on it again.
    for (int r = 0; r < timeline_->getRowCount(); ++r) {
        OrvikTrackControl* row = timeline_->getRow(r);
        if (row->getSegmentControlCount() > 0) continue;
        selectTimelineRow(row, false, true);
        announceAnimationChange(ChangeKind::trackEmptied, row->getTrack());
    }
    announceAnimationChange(ChangeKind::tracks);
    announceAnimationChange(ChangeKind::timelineSelection);
    return 0;
}

int OrvikTrackManager::recomputeRowParentMatrices(OrvikTrackControl* row, int segmentIndex) {
    if (!row) return -1;
    return recomputeParentMatrices(row->getTrack(), segmentIndex);
}

void OrvikTrackManager::setNodeAnimated(DAGNode* node, bool animated, bool recompute) {
    OrvikTrackControl* row = findTrackControlForNode(node, nullptr);
    AnimTrack* track = row ? row->getTrack() : nullptr;
    if (!track) return;
    if (keyboardState().shiftDown()) {
        for (AnimTrackSegment* segment : track->getSegments())
            segment->setElementAnimated(node, animated);
    } else {
        track->setElementAnimatedAtTime(node, getSceneCurrentFrame(), animated);
    }
    if (recompute) recomputeParentMatrices(track, -1);
}
