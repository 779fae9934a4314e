#pragma once
// The rules of the timeline's drags on one row, in frames: an edge of one segment against its
// neighbours, a selected run scaled by either edge, a run moved (bounded by its neighbours,
// squeezing linked ones, jumping into free space), and the frames an edge snaps to.
//
// A TimelineRowDrag holds the frames every segment of a track had when the drag began. Each
// step starts again from those frames, never from where the last step left them, so that a drag
// ends the same whatever the pointer passed through; the step then writes the frames it gives
// into the track's segments. The controller (managers/timeline_controller.h) keeps one per row
// of a drag and makes the rows agree.

#include <vector>

class AnimTrack;
class AnimTrackSegment;
class TimelineModel;

// What a drag step asks besides its offset, as the panel reads it from the modifier keys and its
// pixels: snapping (and the frames within which an edge snaps); the frames around the one under
// the pointer within which the time marker catches the edge (markerBefore to markerAfter, none
// when after < before); the neighbour on each side linked (follows the edge or run it touched
// when the drag began) or pushed (follows wherever it is reached); an edge drag scaling the
// selected run; a copy left where the dragged segments were; a move that may overlap (marked
// instead of stopped); and whether the selected segments of other rows go along.
struct TimelineDragChoices {
    bool snap = false;
    int snapTolerance = 0;
    int markerBefore = 0;
    int markerAfter = -1;
    bool linkPrevious = false;
    bool linkNext = false;
    bool push = false;
    bool scaleRun = false;
    bool copy = false;
    bool freeMove = false;
    bool multiRow = false;
};

// The scene's frames a drag keeps to, and the frames it snaps to.
struct TimelineDragScene {
    int frameStart = 0;
    int frameEnd = 100;
    int current = 0;
    bool clamp = false;  // the frame clamp: nothing before frameStart nor from frameEnd on
    std::vector<int> snapFrames;

    // The nearest snap frame closer than tolerance frames (the first of equals), else the frame.
    int snapFrame(int frame, int tolerance) const;
};

// The frames a drag snaps to: the current frame (withFrame) or else the work area, the scene's
// range, and every segment's first frame and every row's end, each unless it repeats the value
// before it; leaving out the excluded segment and, with skipSelected, the selected ones and
// those right after them.
std::vector<int> timelineSnapFrames(const TimelineModel& model, int frame, bool withFrame,
                                    bool skipSelected, const AnimTrackSegment* excluded);

class TimelineRowDrag {
  public:
    // With a value slot, rows agree on one offset or scale: a slot holding kNoValue receives
    // what the step would apply and nothing changes; another value is applied (kept within
    // what this row allows). A scale goes as scale × kScaleUnit, truncated.
    static constexpr int kNoValue = -10000;
    static constexpr int kScaleUnit = 100000;

    explicit TimelineRowDrag(AnimTrack& track);

    AnimTrack& track() const { return track_; }
    // Every segment back at the frames it had when the drag began.
    void restore();
    // Whether the track differs from the drag's start: a segment's frames, or their order.
    bool changed() const;
    // A free move's run overlaps another segment.
    bool overlaps() const { return overlap_; }
    // The frames the segment had when the drag began; false for one not held.
    bool heldFrames(const AnimTrackSegment* segment, int& first, int& last) const;

    // ---- the steps. index: the dragged segment's; offset: the frames the dragged edge moved.
    // Each returns how far the dragged edge (the run's leading edge) moved; a step that only
    // answered its value slot returns 0.
    int moveStart(int index, int offset, const TimelineDragChoices& choices,
                  const TimelineDragScene& scene, int* value = nullptr);
    int moveEnd(int index, int offset, const TimelineDragChoices& choices,
                const TimelineDragScene& scene, int* value = nullptr);
    int moveRun(int index, int offset, const TimelineDragChoices& choices,
                const TimelineDragScene& scene, int* value = nullptr);
    // The segment's first (last) frame set to the frame, the neighbours linked and pushed: the
    // Animation Controls' start and end fields. The frame it took.
    int setStart(int index, int frame);
    int setEnd(int index, int frame);

    // The indices of the run a drag of the segment works on: the row's first to last selected,
    // or the segment alone when it is not selected.
    std::vector<int> runOf(int index) const;

    // ---- the drop
    // Whether the track's first or last segment is a selected transition (which
    // relocateEndTransitions places).
    bool hasSelectedEndTransition() const;
    // The track's segments sorted by first frame (stable).
    void sortByFrames();
    // A selected transition standing first or last in the row goes between the first two
    // touching-order poses, from the one's last frame to the other's first.
    void relocateEndTransitions();
    // Copies of the dragged segments left at the frames they had when the drag began (the
    // segments stay where the drag put them). The copies made.
    int leaveCopies(const std::vector<int>& indices, bool keepDescription);

  private:
    struct Held {
        AnimTrackSegment* segment;
        int first;
        int last;
    };
    int scaleRunStart(int index, int offset, const TimelineDragChoices& choices,
                      const TimelineDragScene& scene, int* value);
    int scaleRunEnd(int index, int offset, const TimelineDragChoices& choices,
                    const TimelineDragScene& scene, int* value);
    // The run fi..li scaled about the fixed frame; the first and last frame it takes now.
    void scaleRun(int fi, int li, int fixed, double scale, int& newFirst, int& newLast);
    // The edge at the wanted frame, against the neighbour on its side; how far it moved.
    int edgeStart(int index, long long wanted, bool linkPrevious, bool push);
    int edgeEnd(int index, long long wanted, bool linkNext, bool push);
    void findRun(int index, int& first, int& last) const;
    bool isPose(int index) const;
    bool selected(int index) const;
    // Whether first..last meets no held segment outside skipFrom..skipTo, those in linked at
    // their held frames and the others where they stand now.
    bool rangeFree(int first, int last, int skipFrom, int skipTo,
                   const std::vector<int>& linked) const;
    void place(int index, int first, int last);
    int count() const { return int(held_.size()); }

    AnimTrack& track_;
    std::vector<Held> held_;
    bool overlap_ = false;
};
