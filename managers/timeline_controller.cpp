// The timeline's commands in frames: selection, drags of runs and edges, adding a pose and
// deleting segments, each with its undo state.

#include "managers/timeline_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/undo_snapshots.h"
#include "managers/timeline_edits.h"
#include "managers/timeline_pose_commands.h"

namespace {

// The action a drag of the target records.
const UndoAction& dragAction(TimelineController::DragTarget target) {
    return target == TimelineController::DragTarget::selectedRun ? undoactions::kMoveSegments
                                                                 : undoactions::kResizeSegment;
}

// The document scene a track belongs to (the records hold it mutable).
SceneX* sceneOf(AnimTrack& track) {
    return dynamic_cast<SceneX*>(track.getScene());
}

}  // namespace

// ------------------------------------------------------------------------ selection

bool TimelineController::selectSegment(int row, int index, bool extend) {
    if (!model_.segmentAt(row, index).segment) return false;
    const int first = model_.firstSelected(row);
    if (!extend) {
        model_.clearSelection();
        model_.setSelected(row, index, true);
    } else if (first < 0) {
        // The other rows keep theirs: an extended click adds to the selection.
        model_.setSelected(row, index, true);
    } else {
        const int from = index < first ? index : first;
        const int to = index < first ? model_.lastSelected(row) : index;
        for (int i = 0; i < model_.segmentCount(row); ++i)
            model_.setSelected(row, i, i >= from && i <= to);
    }
    // The last bar clicked is the one the Animation Controls edit.
    model_.setCurrent(row, index);
    announceSelection();
    return true;
}

void TimelineController::clearSelection() {
    model_.clearSelection();
    announceSelection();
}

void TimelineController::announceSelection() const {
    const SceneX* scene = model_.scene();
    if (ChangeAnnouncer* announcer = scene ? scene->getAnnouncer() : nullptr)
        announcer->announce(ChangeKind::timelineSelection, nullptr, scene);
}

// ------------------------------------------------------------------------ drags

namespace {

// The scene's frames a drag keeps to, read when it begins.
TimelineDragScene dragScene(const SceneX* scene, bool clamp) {
    TimelineDragScene out;
    out.clamp = clamp;
    if (const AnimGlobals* g = getAnimGlobals(scene)) {
        out.frameStart = g->getFrameStart();
        out.frameEnd = g->getFrameEnd();
        const double current = g->getCurrFrame();
        out.current = std::isfinite(current) ? int(std::clamp(current, -1e9, 1e9)) : 0;
    }
    return out;
}

}  // namespace

bool TimelineController::beginDrag(DragTarget target, int row, int index,
                                   const TimelineDragChoices& choices) {
    const TimelineSegment grabbed = model_.segmentAt(row, index);
    if (!grabbed.segment) return false;
    Drag next;
    next.target = target;
    next.row = row;
    next.index = index;
    next.copy = choices.copy && target == DragTarget::selectedRun;
    next.multiRow = target == DragTarget::selectedRun || choices.multiRow;
    next.scene = dragScene(model_.scene(), tracks_.isFrameClampOn());
    next.scene.snapFrames =
        timelineSnapFrames(model_, next.scene.current, true, grabbed.selected, grabbed.segment);
    next.rows.push_back({std::make_unique<TimelineRowDrag>(*model_.trackOfRow(row)), index});
    // The other rows go along with a selected segment only: their first selected one is dragged
    // the same way.
    for (int r = 0; next.multiRow && grabbed.selected && r < model_.rowCount(); ++r) {
        const int first = model_.firstSelected(r);
        if (r == row || first < 0) continue;
        next.rows.push_back({std::make_unique<TimelineRowDrag>(*model_.trackOfRow(r)), first});
    }
    next.active = true;
    drag_ = std::move(next);
    return true;
}

int TimelineController::applyRow(DragRow& row, int offset, const TimelineDragChoices& choices,
                                 int* value) {
    switch (drag_.target) {
        case DragTarget::selectedRun:
            return row.held->moveRun(row.index, offset, choices, drag_.scene, value);
        case DragTarget::start:
            return row.held->moveStart(row.index, offset, choices, drag_.scene, value);
        case DragTarget::end:
            return row.held->moveEnd(row.index, offset, choices, drag_.scene, value);
    }
    return 0;
}

int TimelineController::applyDrag(int offset, const TimelineDragChoices& choices) {
    for (DragRow& row : drag_.rows)
        row.held->restore();
    // Moves and scaled runs agree across rows: each row reports what it would apply, the one
    // nearest to zero suits every row. A lone edge goes its own way.
    const bool agree = drag_.rows.size() > 1 &&
                       (drag_.target == DragTarget::selectedRun || choices.scaleRun);
    if (!agree) {
        int applied = 0;
        for (size_t i = 0; i < drag_.rows.size(); ++i) {
            const int moved = applyRow(drag_.rows[i], offset, choices, nullptr);
            if (i == 0) applied = moved;
        }
        return applied;
    }
    bool reported = false;
    int agreed = 0;
    for (DragRow& row : drag_.rows) {
        int value = TimelineRowDrag::kNoValue;
        applyRow(row, offset, choices, &value);
        if (value == TimelineRowDrag::kNoValue) continue;
        if (!reported || std::abs(value) < std::abs(agreed)) agreed = value;
        reported = true;
    }
    int applied = 0;
    for (size_t i = 0; i < drag_.rows.size(); ++i) {
        int value = reported ? agreed : 0;
        const int moved = applyRow(drag_.rows[i], offset, choices, &value);
        if (i == 0) applied = moved;
    }
    return applied;
}

bool TimelineController::dragOverlaps() const {
    for (const DragRow& row : drag_.rows)
        if (row.held->overlaps()) return true;
    return false;
}

int TimelineController::drag(DragTarget target, int row, int index, int offset,
                             vqChangePhase phase, const TimelineDragChoices& choices) {
    const bool starts = phase == vqChangePhase::begins || phase == vqChangePhase::single;
    if (starts && !drag_.active && !beginDrag(target, row, index, choices)) return 0;
    if (!drag_.active || drag_.target != target || drag_.row != row ||
        (target != DragTarget::selectedRun && drag_.index != index))
        return 0;
    int applied = applyDrag(offset, choices);
    if (!drag_.recorded && anyRowChanged()) {
        // The gesture's one undo state holds the frames from before the drag: taken at the first
        // step that changes a frame, so that a drag that changes nothing records nothing.
        for (DragRow& r : drag_.rows)
            r.held->restore();
        recordUndo(dragAction(target), {});
        drag_.recorded = true;
        applied = applyDrag(offset, choices);
    }
    for (DragRow& r : drag_.rows) {
        // A row is told of while it differs from its frames at the drag's start, and once more
        // when it comes back to them.
        const bool changed = r.held->changed();
        if (changed || r.shownChanged)
            if (SceneX* scene = sceneOf(r.held->track()))
                scene->announce(ChangeKind::tracks, &r.held->track());
        r.shownChanged = changed;
    }
    if (phase == vqChangePhase::ends || phase == vqChangePhase::single) finishDrag();
    return applied;
}

bool TimelineController::anyRowChanged() const {
    for (const DragRow& r : drag_.rows)
        if (r.held->changed()) return true;
    return false;
}

void TimelineController::finishDrag() {
    // A drop may change the rows by itself (a copy, an end transition placed): its undo state,
    // when no step recorded one, is the drag's start, where the rows still stand.
    const bool move = drag_.target == DragTarget::selectedRun;
    if (!drag_.recorded && move &&
        (drag_.copy || drag_.rows.front().held->hasSelectedEndTransition())) {
        recordUndo(dragAction(drag_.target), {});
        drag_.recorded = true;
    }
    std::vector<AnimTrack*> changed;
    for (size_t i = 0; i < drag_.rows.size(); ++i) {
        TimelineRowDrag& held = *drag_.rows[i].held;
        if (drag_.copy) held.leaveCopies(held.runOf(drag_.rows[i].index), true);
        held.sortByFrames();
        if (i == 0 && move) held.relocateEndTransitions();
        if (held.changed()) changed.push_back(&held.track());
    }
    drag_ = {};
    for (AnimTrack* track : changed) {
        if (SceneX* scene = sceneOf(*track)) scene->announce(ChangeKind::tracks, track);
        finishEdit(*track);
    }
}

int TimelineController::setSegmentEdge(int row, int index, int frame, bool start) {
    AnimTrack* track = model_.trackOfRow(row);
    if (!track || !model_.segmentAt(row, index).segment || drag_.active) return -1;
    recordUndo(undoactions::kResizeSegment, {});
    TimelineRowDrag held(*track);
    const int took = start ? held.setStart(index, frame) : held.setEnd(index, frame);
    if (SceneX* scene = sceneOf(*track)) scene->announce(ChangeKind::tracks, track);
    finishEdit(*track);
    return took;
}

int TimelineController::setSegmentStart(int row, int index, int frame) {
    return setSegmentEdge(row, index, frame, true);
}

int TimelineController::setSegmentEnd(int row, int index, int frame) {
    return setSegmentEdge(row, index, frame, false);
}

// ------------------------------------------------------------------------ edits

int TimelineController::addPose(int row, int frame) {
    AnimTrack* track = model_.trackOfRow(row);
    const AnimGlobals* globals = getAnimGlobals(model_.scene());
    const double rate = globals ? globals->getFramesPerSecond() : 30.0;
    int first = 0, last = -1;
    if (!track || !timelinePoseRange(*track, frame, rate, first, last)) return -1;
    recordUndo(undoactions::kAddPose, {});
    return addTimelinePoseAt(*track, frame, rate, true, &tracks_);
}

int TimelineController::deleteSelected() {
    int deleted = 0;
    bool recorded = false;
    for (int r = 0; r < model_.rowCount(); ++r) {
        AnimTrack* track = model_.trackOfRow(r);
        if (!track || model_.firstSelected(r) < 0) continue;
        if (!recorded) recordUndo(undoactions::kDeleteSegments, {});
        recorded = true;
        for (int i = model_.segmentCount(r) - 1; i >= 0; --i) {
            if (!model_.isSelected(r, i)) continue;
            track->removeSegmentAt(i);
            ++deleted;
        }
        finishEdit(*track);
    }
    if (deleted > 0) announceSelection();
    return deleted;
}

void TimelineController::recordUndo(const UndoAction& action, const UndoMergeKey& merge) const {
    // The scene of the first row: every row's track is the document's.
    AnimTrack* track = model_.trackOfRow(0);
    if (SceneX* scene = track ? sceneOf(*track) : nullptr)
        recordSceneUndo(*scene, true, action, merge);
}

void TimelineController::finishEdit(AnimTrack& track) const {
    settleTimelineTrack(track, &tracks_);
}
