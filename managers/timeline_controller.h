#pragma once
// TimelineController: the timeline's commands on the document's tracks, in frames. The panel
// turns clicks and drags into these calls (a row, a segment index, an offset in frames from
// where the drag began, and the drag's phase); each command changes the records, records its
// undo state and lets the scene announce what changed (the model and the panel rebuild or
// redraw from those announcements, never from the controller).
//
// Undo: a command records one whole-scene state before it changes anything. A drag records one
// at its first step that changes a frame (the rows put back at the drag's start for it), none
// when no step changes anything: undoing a drag takes back the whole drag at once.

#include "core/undo_history.h"
#include "managers/timeline_drag_rules.h"
#include "managers/timeline_model.h"
#include "toolkit/controls/vq_control_change.h"

#include <memory>
#include <vector>

class OrvikTrackManager;

class TimelineController {
  public:
    // What a drag takes hold of: the selected run of a row, or one edge of a segment.
    enum class DragTarget { selectedRun, start, end };

    TimelineController(TimelineModel& model, OrvikTrackManager& tracks)
        : model_(model), tracks_(tracks) {}
    TimelineController(const TimelineController&) = delete;
    TimelineController& operator=(const TimelineController&) = delete;

    // ---- selection (announced as the timeline's selection)
    // Without extend the segment alone ends selected; with extend the row's selection becomes
    // the run from its first selected segment (or, for one before it, its last) to this one, or
    // the segment alone in a row without a selection, other rows keeping theirs. false for a
    // segment outside the rows.
    bool selectSegment(int row, int index, bool extend);
    void clearSelection();

    // ---- drags. offset: frames the grabbed edge moved from where the drag began (the panel's
    // pointer turned into frames). The rules are those of managers/timeline_drag_rules.h: an
    // edge stops at its neighbours unless they are linked or pushed, snaps and is caught by the
    // time marker as the choices say, and scales the selected run with choices.scaleRun; a run
    // moves within its neighbours or jumps into free space. A move, and an edge drag with
    // choices.multiRow, takes along the first selected segment of every other row with a
    // selection (when the dragged one is selected), every row by the one offset or scale all of
    // them allow. The choices are read at every step; multiRow and copy when the drag begins.
    // The drag's end (or a single change) sorts the rows, leaves the copies of a copying move,
    // puts a selected transition left at a row's end of a move between two poses, recomputes
    // the changed tracks and evaluates the scene at the current frame. The frames the grabbed
    // edge moved; 0 when the target does not exist or a drag of another target is under way.
    int drag(DragTarget target, int row, int index, int offset, vqChangePhase phase,
             const TimelineDragChoices& choices = {});
    bool isDragging() const { return drag_.active; }
    // Whether a free move's run now overlaps another segment (shown so, not stopped).
    bool dragOverlaps() const;

    // The segment's first (last) frame set to the frame, pushing and linking the neighbours: the
    // Animation Controls' frame fields. One undo step; the frame the segment took, -1 for no
    // such segment.
    int setSegmentStart(int row, int index, int frame);
    int setSegmentEnd(int row, int index, int frame);

    // ---- edits
    // Add Pose on the row at the frame (managers/timeline_pose_commands.h, as the panel's
    // command places it): one second of frames, or the frame alone on a camera track, ended
    // before the next segment or splitting the transition it falls in, holding the track's
    // elements at the current frame, the gaps it leaves joined by transitions; selected alone.
    // One undo step. The new segment's index; -1 on a pose, below 0, or without such a row.
    int addPose(int row, int frame);
    // The selected segments of every row deleted. The number deleted.
    int deleteSelected();

  private:
    // One row's part in a drag: its segments held, and the segment it drags (-1: none).
    struct DragRow {
        std::unique_ptr<TimelineRowDrag> held;
        int index = -1;
        bool shownChanged = false;  // told of as changed at the last step
    };
    struct Drag {
        bool active = false;
        DragTarget target = DragTarget::selectedRun;
        int row = -1;
        int index = -1;
        bool multiRow = false;
        bool copy = false;
        bool recorded = false;  // the gesture's undo state taken
        TimelineDragScene scene;
        std::vector<DragRow> rows;  // the dragged row first
    };

    bool beginDrag(DragTarget target, int row, int index, const TimelineDragChoices& choices);
    int applyDrag(int offset, const TimelineDragChoices& choices);
    int applyRow(DragRow& row, int offset, const TimelineDragChoices& choices, int* value);
    bool anyRowChanged() const;
    void finishDrag();
    int setSegmentEdge(int row, int index, int frame, bool start);
    void recordUndo(const UndoAction& action, const UndoMergeKey& merge) const;
    void finishEdit(AnimTrack& track) const;
    void announceSelection() const;

    TimelineModel& model_;
    OrvikTrackManager& tracks_;
    Drag drag_;
};
