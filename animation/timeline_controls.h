#pragma once
// The timeline as the track manager drives it: the multi-track control of the Animation Timeline
// panel, one row per track of the scene in the scene's track order, and in each row one segment
// control per segment of the track in segment order. These classes hold what the manager reads
// and changes (the rows, their tracks, the segment controls and their selected and current
// states); the panel's widgets derive from them and draw (the redraw, layout and command hooks,
// which do nothing here). Until the panel exists the manager has no timeline and every row
// operation answers its neutral value.
//
// Pixels and the mouse are the panel's (app/timeline/timeline_pixels.h), the drags the timeline's
// controller's (managers/timeline_controller.h): these classes work in frames.
//
// A segment control's selected and current states live in its segment (AnimTrackSegment's
// selected and current bytes), so they survive a rebuild of the controls. A row is selected when
// its track's selected flag is set or any of its segment controls is selected.

#include <cstdint>
#include <memory>

#include "core/ptr_array.h"

class AnimTrack;
class AnimTrackSegment;
class DAGNode;
class OrvikTrackManager;

class OrvikTrackSegmentControl {
  public:
    explicit OrvikTrackSegmentControl(AnimTrackSegment* segment);
    virtual ~OrvikTrackSegmentControl() = default;
    OrvikTrackSegmentControl(const OrvikTrackSegmentControl&) = delete;
    OrvikTrackSegmentControl& operator=(const OrvikTrackSegmentControl&) = delete;

    AnimTrackSegment* getSegment() const { return segment_; }
    // True when the bar was made for this live segment: the same address and the same serial,
    // so that a segment made where the bar's deleted one stood is not taken for it.
    bool showsSegment(const AnimTrackSegment* segment) const;
    bool isSelected() const;
    bool isCurrent() const;
    // Each stores the state in the segment, then redraws the bar.
    void setSelected(bool on);
    void setCurrent(bool on);

    // The bar draws itself again: the panel's bars; nothing here.
    virtual void redraw() {}

    // ---- placing (timeline_controls_drag.cpp)
    bool isPose() const { return isPose_; }
    void setPose(bool on) { isPose_ = on; }
    // The segment's description and the bar's label.
    void setDescription(const char* text);
    // Takes the source bar's pose flag and sets the segment up from the source's segment
    // (setupFrom with the track type), keeping its own frames.
    void copySegmentFrom(int trackType, const OrvikTrackSegmentControl& source);

  private:
    AnimTrackSegment* segment_;
    uint64_t segmentSerial_;
    bool isPose_ = true;
};

class OrvikTrackControl {
  public:
    // A row for the track; its segment controls are made by rebuildSegmentControls (which the
    // timeline calls when it adds the row).
    explicit OrvikTrackControl(AnimTrack* track);
    virtual ~OrvikTrackControl();
    OrvikTrackControl(const OrvikTrackControl&) = delete;
    OrvikTrackControl& operator=(const OrvikTrackControl&) = delete;

    AnimTrack* getTrack() const { return track_; }
    // True when the row was made for this live track (the same address and serial; see
    // showsSegment).
    bool showsTrack(const AnimTrack* track) const;
    // The row lets go of its track (the track stays in the scene).
    void detachTrack() { track_ = nullptr; }

    // ---------------------------------------------------------------- segment controls
    int getSegmentControlCount() const { return controls_.count(); }
    // Null outside the list.
    OrvikTrackSegmentControl* getSegmentControlAt(int index) const;
    OrvikTrackSegmentControl* getFirstSegmentControl() const { return getSegmentControlAt(0); }
    // -1 when the control is not the row's.
    int indexOfSegmentControl(const OrvikTrackSegmentControl* control) const;
    // The first / last selected control's index, -1 when none.
    int findFirstSelected() const;
    int findLastSelected() const;
    // The first control that is both selected and current, or null.
    OrvikTrackSegmentControl* findFirstCurrent() const;
    // Appends the selected controls to out.
    void collectSelected(PtrArray<OrvikTrackSegmentControl*>& out) const;
    // Makes the controls again, one per segment of the track in order.
    void rebuildSegmentControls();

    // ---------------------------------------------------------------- selection
    bool isSelected() const;
    // Sets the track's selected flag; clearing also clears the controls' selection.
    void setSelected(bool on);
    // A click on a control of the row: without extend only that control ends selected (when
    // select is on); with extend the selection becomes the run from the first selected control
    // (or, for a control before it, from the last) to this one. select off deselects the control.
    void clearSegmentSelection(OrvikTrackSegmentControl* control, bool select, bool extend);

    // ---------------------------------------------------------------- edits
    // Removes the track's segment at the index with its control.
    void removeSegmentAt(int index);
    // Removes every control, with its segment, whose segment overlaps the frames.
    void removeSegmentsInRange(int first, int last);
    // The nodes leave the track (AnimTrack::removeNodes).
    void removeNodes(const PtrArray<DAGNode*>& nodes);

    // ---------------------------------------------------------------- drawing hooks
    // Redraws the row: the panel's rows; nothing here.
    virtual void redraw() {}

    // ---- placing (timeline_controls_drag.cpp)
    // A bar for the segment inserted directly after afterIndex (-1: first); the new bar.
    OrvikTrackSegmentControl* insertSegmentControl(AnimTrackSegment* segment, bool isPose,
                                                   int afterIndex);

  protected:
    // The control for a segment: the panel's bar.
    virtual std::unique_ptr<OrvikTrackSegmentControl> makeSegmentControl(AnimTrackSegment* segment);

  private:
    void deleteControlAt(int index);

    AnimTrack* track_;
    uint64_t trackSerial_;
    PtrArray<OrvikTrackSegmentControl*> controls_{0, 10};
};

class OrvikMultiTrackControl {
  public:
    // A timeline without rows. Its making switches the manager's frame clamp off for good.
    explicit OrvikMultiTrackControl(OrvikTrackManager& manager);
    // The manager forgets the control when it is its timeline.
    virtual ~OrvikMultiTrackControl();
    OrvikMultiTrackControl(const OrvikMultiTrackControl&) = delete;
    OrvikMultiTrackControl& operator=(const OrvikMultiTrackControl&) = delete;

    int getRowCount() const { return rows_.count(); }
    // Null outside the list.
    OrvikTrackControl* getRow(int index) const;
    // A row for the track: a camera track's row first, a warp track's right after row position
    // (when position is 0 or more), any other at the end. The new row.
    OrvikTrackControl* addTrackRow(AnimTrack* track, int position, bool relayout);
    // Moves row from, and its track in the scene's track list, to right after row to (before it
    // without after); nothing when from is to, or from is to - 1 without after.
    void moveTrackRow(int from, int to, bool after, bool recordUndo);
    // Deletes every row; with deleteTracks each row's track is deleted with the node it
    // animates, otherwise the tracks stay in the scene.
    void removeAllRows(bool deleteTracks);
    // ---- deleting one track (the track manager's deleteTracks)
    // Deletes the row with its track and the node the track animates (the node's children move
    // up to its parent); nothing for a row that is not the timeline's.
    void deleteRow(OrvikTrackControl* row);


    // Drawing: the panel's control; nothing here.
    virtual void redrawRows() {}
    virtual void layoutRows() {}
    // Before the manager reads the rows for someone else (the track names drawn or pressed):
    // rows left pointing at tracks an edit replaced, before its announcement came, are made
    // again. The panel's control; nothing here.
    virtual void catchUpWithTracks() {}

  protected:
    // The row for a track: the panel's row.
    virtual std::unique_ptr<OrvikTrackControl> makeRow(AnimTrack* track);

  private:
    OrvikTrackManager& manager_;
    PtrArray<OrvikTrackControl*> rows_{0, 10};
};
