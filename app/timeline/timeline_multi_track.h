#pragma once
// TimelineMultiTrack: the working area of the Animation Timeline panel under its ruler. A name
// column on the left (the layer list of the timeline's kind, set with setNameColumn), one row
// per track of the scene to its right (TimelineTrackRow, each painting its bars), a vertical
// scroll bar over the rows, and along the bottom the zoom buttons and the horizontal scroll bar
// of the time axis.
//
// It draws the scene's tracks and listens: made, it switches the track manager's rows on (the
// scene's tracks in order) and off again when deleted; its rows follow the scene's tracks as the
// document announces changes, and are made again before a paint or a press when an edit
// replaced the tracks before its announcement came.
//
// Time: the rows take the panel's ruler's visible range and width (alignTimelinePixels), so that
// every frame is drawn under its ruler pixel. Scrolling and zooming change the ruler's visible
// range and the scene's with it.
//
// The pointer: a press on a row between its bars selects the row (the track manager's row
// selection), below the rows it lets go of every selection; a press on a bar selects it (Shift
// extends the row's run); dragging its body moves the row's selected run (with the selected
// segments of the other rows), dragging an end stretches that segment. The pointer's pixels
// become frames here (TimelinePixels): the frames crossed since the press, the time marker's
// reach of 5 pixels and the snapping distance; Shift asks for snapping. Every edit goes through
// TimelineController, whose drag rules keep the segments apart (no overlap, no frame below 0, a
// pose keeps one frame), snap the edge and drop it on the time marker, and make each drag one
// undo step; a drag that never moves a frame records nothing. Delete removes the selected
// segments.
//
// UI thread only.

#include <functional>
#include <memory>
#include <vector>

#include "core/change_notices.h"
#include "managers/timeline_controller.h"
#include "app/timeline/timeline_pixels.h"
#include "app/timeline/timeline_view_range.h"
#include "toolkit/controls/vq_control.h"

class ObjectScrap;
class OrvikTrackManager;
class TimelineModel;
class TimelineTrackRow;
class vqPictureButton;
class vqScrollbar;
class vqTimeline;
class UndoMergeKey;

class TimelineMultiTrack : public vqControl, public ChangeListener {
  public:
    static constexpr int kControlId = 10017;
    static constexpr int kZoomInId = 10013, kZoomOutId = 10014, kFitId = 10015,
                         kHorizontalScrollBarId = 10018, kVerticalScrollBarId = 10019;
    static constexpr int kScrollBarSize = 16;
    // The zoom buttons' size and where the first one starts.
    static constexpr int kZoomButtonWidth = 25, kZoomButtonsLeft = 200;

    // ruler: the panel's ruler whose time mapping the rows take; announcer: the document's, whose
    // changes the rows follow (null: none).
    TimelineMultiTrack(const vqRect& rect, vqWindow* parent, vqTimeline& ruler,
                       TimelineModel& model, OrvikTrackManager& tracks,
                       ChangeAnnouncer* announcer);
    ~TimelineMultiTrack() override;

    void getTypeName(char* out) const override;

    // ---------------------------------------------------------------- the name column
    // The window shown left of the rows, placed over the rows' height and told the first row
    // shown (scrollTo) whenever the rows scroll, so that its rows stay level with the tracks'.
    // Not owned: its owner deletes it (null first when the timeline stays).
    void setNameColumn(vqWindow* column, std::function<void(int firstRow)> scrollTo);
    vqWindow* getNameColumn() const { return nameColumn_; }

    // ---------------------------------------------------------------- layout and scrolling
    // Places the children and the rows for the client size.
    void layoutControls();
    // Rows that fit, wholly or partly, above the bottom bar.
    int countVisibleRows() const;
    // Shows the rows from first on (limited to the last page).
    void scrollToRow(int first);
    int getFirstVisibleRow() const { return firstRow_; }
    int getRowScrollRange() const;
    // Both scroll bars from the rows and the scene's frames: the time axis reaches two seconds
    // past the last frame in use (the scene's end or the last segment's).
    void updateScrollBars();
    // The time axis: the visible range moved to start at the frame (the wheel's scrolling).
    void scrollToFrame(int start);
    // The scroll bar's steps (app/timeline/timeline_view_range.h) within 0 and scrollLimit;
    // every row laid out again, also when nothing moved. thumb: the thumb kind's frame; phase:
    // a drag of the thumb is one undo step.
    void scrollFrames(TimelineScrollKind kind, int thumb, vqChangePhase phase);
    int scrollLimit() const;
    // Halved or doubled around the current frame (the ruler keeps at least 11 frames), or the
    // frames the segments cover (wholeRange, or no segment: the whole frame range). Each is one
    // undo step of the scene's animation settings; one that changed nothing leaves none.
    void zoomIn();
    void zoomOut();
    void zoomToFit(bool wholeRange);

    // ---------------------------------------------------------------- geometry
    // The client x of the ruler's left edge: where frame mappings start.
    int barsLeft() const;
    const TimelinePixels& pixels() const { return pixels_; }
    // Row i's rectangle in client coordinates; empty when the row is not shown.
    vqRect rowRect(int row) const;
    // Bar index of row in client coordinates; empty when either is not shown.
    vqRect barRect(int row, int index) const;
    int getRowCount() const { return int(rows_.size()); }
    // Null outside the rows.
    TimelineTrackRow* getTrackRow(int index) const;
    TimelineController& controller() { return controller_; }
    vqScrollbar* getVerticalScrollBar() const { return verticalBar_.get(); }
    vqScrollbar* getHorizontalScrollBar() const { return horizontalBar_.get(); }

    // ---------------------------------------------------------------- rows
    // The rows made again when they no longer show the scene's tracks (force: always), then laid
    // out and painted.
    void resyncRows(bool force);
    // The selected segments deleted through the controller (the rows brought in step with the
    // tracks first), the rows following: what Delete in the timeline runs.
    void deleteSelectedSegments();
    // Whether every row shows the scene's track at its index with a bar for each of the track's
    // segments in order. Only the live tracks and segments are read, against the address and
    // serial each row and bar keeps, so that rows left pointing at tracks an undo deleted are
    // told apart without being read, also when a new track took a deleted one's address.
    bool rowsInStep() const;
    // Every row's bars placed at the ruler's pixels.
    void layoutRows();
    void onChanges(const ChangeSet& changes) override;

    // ---------------------------------------------------------------- the Edit menu
    // While the timeline has the focus, Copy and Cut copy the selected segments into the
    // program's clipboard (Cut removes nothing) and Paste gives its segments to the selected
    // ones (managers/timeline_segment_clipboard.h), one undo step. Paste with nothing selected
    // beeps and declines, so that the workspace window pastes instead; Duplicate is declined.
    bool handlesEditCommands() override { return true; }
    bool canCopy() override;
    bool canPaste() override;
    bool copy() override;
    bool cut() override { return copy(); }
    bool paste(bool asDuplicate, bool onNewLayer) override;

    // ---------------------------------------------------------------- events
    bool draw(vqEvent& event) override;
    bool onMouseDown(vqEvent& event) override;
    bool onMouseMove(vqEvent& event) override;
    bool onMouseUp(vqEvent& event) override;
    bool onMouseWheel(float dx, float dy) override;
    bool onKeyDown(vqEvent& event) override;
    bool onControlChange(vqControl& control, const vqControlChange& change) override;
    bool onResize(vqEvent& event) override;

  private:
    // A press on a bar, until the release.
    struct Press {
        bool active = false;
        int row = -1;         // the model's row, which the timeline's rows follow
        int index = -1;       // the segment's index in its track
        TimelineController::DragTarget target = TimelineController::DragTarget::selectedRun;
        int pressX = 0;
        int edgeFrame = 0;    // the frame at the grabbed edge when the press came
        bool shift = false;
        bool dragging = false;
        int offset = 0;
    };
    // Before the rows or the model are read: both made again when an edit (an undo, a deletion)
    // replaced the scene's tracks and its announcement has not come yet. False while the model
    // is still bound to a scene that was replaced (the timeline's commands then wait).
    bool bringRowsInStep();
    // Set while the rows are made again.
    bool resyncing_ = false;
    // The row under client y, -1 when none.
    int rowAtY(int y) const;
    // The frames the pointer at client x has moved the pressed edge, with the choices the
    // pointer's pixels and Shift (snapping) make.
    TimelinePixels::DragStep dragStepAt(int x, bool snap) const;
    void dragStep(int x, bool snap, vqChangePhase phase);
    // The ruler's visible range taken, the scene given it, the rows laid out again.
    void takeVisibleRange(int start, int end);
    // The program's clipboard, of the context of the window the timeline is in.
    ObjectScrap* clipboard() const;
    template <typename Change>
    void changeViewRecorded(const UndoMergeKey& merge, Change&& change);

    vqTimeline& ruler_;
    TimelineModel& model_;
    OrvikTrackManager& tracks_;
    ChangeAnnouncer* announcer_;
    TimelineController controller_;
    TimelinePixels pixels_;
    vqWindow* nameColumn_ = nullptr;
    std::function<void(int)> nameColumnScroll_;
    std::unique_ptr<vqScrollbar> verticalBar_, horizontalBar_;
    std::unique_ptr<vqPictureButton> zoomOutButton_, zoomInButton_, fitButton_;
    std::vector<std::unique_ptr<TimelineTrackRow>> rows_;
    int firstRow_ = 0;
    Press press_;
};
