#pragma once
// TimelineController: the timeline's commands on the document's tracks, in frames. The panel
// turns clicks and drags into these calls (a row, a segment index, an offset in frames from
// where the drag began, and the drag's phase); each command changes the records, records its
// undo state and lets the scene announce what changed (the model and the panel rebuild or
// redraw from those announcements, never from the controller).
//
// Undo: a command records one whole-scene state before it changes anything. A drag records
// under the controller's merge key at each step, so that the history keeps the state from before
// the drag began, and closes the merge when the drag ends: undoing a drag takes back the whole
// drag at once.

#include "core/undo_history.h"
#include "managers/timeline_model.h"
#include "toolkit/controls/vq_control_change.h"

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

    // ---- drags. offset: frames from where the drag began (the panel's pointer turned into
    // frames); clamped to the target's range as it stood when the drag began. The frames change
    // at each step; the drag's end (or a single change) recomputes the track and evaluates the
    // scene at the current frame. The offset applied; 0 when the target does not exist or a
    // drag of another target is under way.
    int drag(DragTarget target, int row, int index, int offset, vqChangePhase phase);
    bool isDragging() const { return drag_.active; }

    // ---- edits
    // A pose over first..last on the row, holding the track's elements at the current frame: in
    // free frames or inside a transition that covers it whole (which it splits). The new
    // segment's index, selected alone; -1 when the frames are taken or there is no such row.
    int addPose(int row, int first, int last);
    // The selected segments of every row deleted. The number deleted.
    int deleteSelected();

    // The merge key of the controller's drags.
    UndoMergeKey mergeKey() const { return UndoMergeKey(this); }

  private:
    struct Held {
        AnimTrackSegment* segment;
        int first;
        int duration;
    };
    struct Drag {
        bool active = false;
        DragTarget target = DragTarget::selectedRun;
        int row = -1;
        int index = -1;
        TimelineFrameRange range;
        std::vector<Held> held;
    };

    bool beginDrag(DragTarget target, int row, int index);
    int applyDrag(int offset) const;
    void recordUndo(const UndoAction& action, const UndoMergeKey& merge) const;
    void finishEdit(AnimTrack& track) const;
    void announceSelection() const;

    TimelineModel& model_;
    OrvikTrackManager& tracks_;
    Drag drag_;
};
