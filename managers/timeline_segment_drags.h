#pragma once
// TimelineSegmentDrags: the timeline's drags of segment bars, in frames. The panel presses on a
// bar (beginSegmentDrag with the drag's kind), turns each pointer step into frames
// (TimelinePixels::dragArgs) and hands them on (dragSegments), and lets go (finishSegmentDrag).
// The drag's state is here: its kind and the frames an edge snaps to. The bars keep the frames
// they had when the drag began (their drag range) and what they show meanwhile, and the track
// manager keeps the records: this class changes the segments' frames through the bars, and at the
// end asks the track manager to recompute the changed tracks and show the scene again.
//
// Every operation works from the frames the bars had when the drag began, never from where the
// last step left them, so that a drag is the same whatever the pointer passed through. A bar whose
// copy flag is set only shows its new frames while it is dragged: its segment stays where it was
// until the end of the drag leaves the copy there.

#include "core/ptr_array.h"

class OrvikTrackControl;
class OrvikTrackManager;
class OrvikMultiTrackControl;
class OrvikTrackSegmentControl;

class TimelineSegmentDrags {
  public:
    // What a drag step hands the edge and move operations, in frames: how far the dragged edge
    // has moved since the drag began, or an explicit frame instead (the rows' start and end
    // setters); snapping, and the frames within which an edge snaps (TimelinePixels::
    // snapTolerance: a fiftieth of the rows' width); the frames around the one under the pointer
    // within which the time marker catches the edge (from markerBefore to markerAfter; none when
    // after < before); whether the neighbour on each side is linked (follows the edge or run it
    // touched when the drag began) or pushed (follows wherever it is reached); whether an edge
    // drag scales the selected run (dragSegments); and the slot through which rows agree on one
    // offset or scale: holding kNoValue it receives what the operation would apply and nothing
    // changes, holding another value that is applied.
    struct Args {
        static constexpr int kNoValue = -10000;
        int offset = 0;
        bool hasFrame = false;
        int frame = 0;
        bool snap = false;
        int snapTolerance = 0;
        int markerBefore = 0;
        int markerAfter = -1;
        bool linkPrevious = false;
        bool linkNext = false;
        bool push = false;
        bool scaleRun = false;
        int* value = nullptr;
    };
    // The unit of a scale handed between rows: scale × kScaleUnit.
    static constexpr int kScaleUnit = 100000;
    // The kinds of drag a press begins.
    static constexpr int kNoDrag = 0;
    static constexpr int kStartEdge = 1;
    static constexpr int kEndEdge = 2;
    static constexpr int kMove = 3;

    explicit TimelineSegmentDrags(OrvikTrackManager& tracks) : tracks_(tracks) {}
    TimelineSegmentDrags(const TimelineSegmentDrags&) = delete;
    TimelineSegmentDrags& operator=(const TimelineSegmentDrags&) = delete;

    // ---- snapping
    // The frames a drag snaps to: the current frame (withFrame) or the work area, the scene's
    // range, and every segment's first frame and every row's end, leaving out the excluded bar
    // and, with skipSelected, the selected ones (and the bars right after them).
    void buildSnapFrames(int frame, bool withFrame, bool skipSelected,
                         const OrvikTrackSegmentControl* excluded);
    const PtrArray<int>& getSnapFrames() const { return snapFrames_; }
    // The nearest snap frame closer than tolerance frames, else the frame.
    int snapFrame(int frame, int tolerance) const;

    // ---- the drag
    // Every bar's label editor is closed into its segment's description.
    void prepareSegmentDrag();
    // A drag begins on a bar with its kind: every bar remembers its frames, and with several rows
    // each selected row's first selected bar takes the kind too. 0.
    int beginSegmentDrag(OrvikTrackSegmentControl* control, int kind, bool multiRow);
    // A step of the drag: each moving bar's operation of its kind; with several rows they agree
    // on the one offset (or scale) every row allows first. 0.
    int dragSegments(OrvikTrackSegmentControl* control, const Args& args, bool multiRow);
    // The left (right) edge of the bar's segment, or of the selected run it stands at the end of,
    // dragged or set. startFrame / endFrame: the segment's frames when the drag began. scaleRun
    // scales the selected run. 0; -1 when the bar is on no row.
    int moveSegmentStart(OrvikTrackSegmentControl* control, int startFrame, int endFrame,
                         const Args& args, bool scaleRun);
    int moveSegmentEnd(OrvikTrackSegmentControl* control, int startFrame, int endFrame,
                       const Args& args, bool scaleRun);
    // The run of selected segments of the bar's row dragged by the bar. 0; -1 on no row.
    int moveSegments(OrvikTrackSegmentControl* control, const Args& args);
    // The end of a drag: copies left behind the dragged bars, rows sorted, changed tracks
    // recomputed and the scene evaluated again. 0.
    int finishSegmentDrag(OrvikTrackSegmentControl* control, bool multiRow);
    // A dragged bar's segment takes its shown frames and a copy takes the frames it left. 0.
    int commitSegmentCopy(OrvikTrackControl* row, OrvikTrackSegmentControl* control,
                          bool keepDescription);
    int getDragMode() const { return dragMode_; }

  private:
    OrvikMultiTrackControl* timeline() const;
    bool isMultiRowDrag(bool multiRow) const {
        return dragMode_ == kMove || (dragMode_ != kNoDrag && multiRow);
    }
    int scaleRunStart(OrvikTrackControl& row, OrvikTrackSegmentControl& control,
                      const Args& args);
    int scaleRunEnd(OrvikTrackControl& row, OrvikTrackSegmentControl& control, const Args& args);
    // The operation of the bar's drag kind, with the value slot when rows agree.
    void applyDragStep(OrvikTrackSegmentControl& control, Args args, int* value);
    // The bar's part in the end of a drag: a copy it leaves behind placed. The changed mark.
    bool releaseBar(OrvikTrackControl& row, OrvikTrackSegmentControl& control);

    OrvikTrackManager& tracks_;
    int dragMode_ = kNoDrag;
    PtrArray<int> snapFrames_{0, 10};
};
