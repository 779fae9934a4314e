// The timeline's commands in frames: selection, drags of runs and edges, adding a pose and
// deleting segments, each with its undo state.

#include "managers/timeline_controller.h"

#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/undo_snapshots.h"
#include "managers/timeline_edits.h"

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

bool TimelineController::beginDrag(DragTarget target, int row, int index) {
    Drag next;
    next.target = target;
    next.row = row;
    next.index = index;
    int from = index, to = index;
    if (target == DragTarget::selectedRun) {
        from = model_.firstSelected(row);
        to = model_.lastSelected(row);
        next.range = model_.moveRange(row);
    } else {
        next.range = target == DragTarget::start ? model_.startRange(row, index)
                                                 : model_.endRange(row, index);
    }
    if (from < 0 || !model_.segmentAt(row, from).segment) return false;
    for (int i = from; i <= to; ++i) {
        AnimTrackSegment* segment = model_.segmentAt(row, i).segment;
        next.held.push_back({segment, segment->getFrameStart(), segment->getDuration()});
    }
    next.active = true;
    drag_ = std::move(next);
    return true;
}

int TimelineController::applyDrag(int offset) const {
    const int applied = drag_.range.clamp(offset);
    for (const Held& h : drag_.held) {
        switch (drag_.target) {
            case DragTarget::selectedRun:
                h.segment->setFrameStart(h.first + applied);
                break;
            case DragTarget::start:
                h.segment->setFrameStart(h.first + applied);
                h.segment->setDuration(h.duration - applied);
                break;
            case DragTarget::end:
                h.segment->setDuration(h.duration + applied);
                break;
        }
        h.segment->setNeedsUpdate(true);
    }
    return applied;
}

int TimelineController::drag(DragTarget target, int row, int index, int offset,
                             vqChangePhase phase) {
    const bool starts = phase == vqChangePhase::begins || phase == vqChangePhase::single;
    if (starts && !drag_.active && !beginDrag(target, row, index)) return 0;
    if (!drag_.active || drag_.target != target || drag_.row != row ||
        (target != DragTarget::selectedRun && drag_.index != index))
        return 0;
    AnimTrack* track = model_.trackOfRow(row);
    if (!track) {
        drag_ = {};
        return 0;
    }
    const bool single = phase == vqChangePhase::single;
    recordUndo(dragAction(target), single ? UndoMergeKey() : mergeKey());
    const int applied = applyDrag(offset);
    if (SceneX* scene = sceneOf(*track)) scene->announce(ChangeKind::tracks, track);
    if (phase == vqChangePhase::ends || single) {
        drag_ = {};
        if (SceneX* scene = sceneOf(*track)) endUndoMerge(*scene, mergeKey());
        finishEdit(*track);
    }
    return applied;
}

// ------------------------------------------------------------------------ edits

int TimelineController::addPose(int row, int first, int last) {
    AnimTrack* track = model_.trackOfRow(row);
    if (!track || !canPlaceTimelinePose(*track, first, last)) return -1;
    recordUndo(undoactions::kAddPose, {});
    const int index = placeTimelinePose(*track, first, last);
    if (index < 0) return -1;
    model_.clearSelection();
    model_.setSelected(row, index, true);
    model_.setCurrent(row, index);
    announceSelection();
    finishEdit(*track);
    return index;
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
