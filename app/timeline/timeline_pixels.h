#pragma once
// TimelinePixels: where the timeline panel draws the model's frames and what its pointer means in
// frames. The rows are width() pixels wide over the visible frames; a frame takes the pixels from
// its left edge to the next frame's, and a segment's bar goes from its first frame's left edge to
// the edge after its last frame. The mapping reads the model (TimelineModel) for the segments'
// frames and keeps nothing of them, so it is right after every rebuild of the rows.
//
// A drag is measured in pixels from where it began; the timeline's controller takes it in frames
// (managers/timeline_drag_rules.h): dragArgs turns the pointer into the frames the grabbed edge
// moved, the frames within the marker's catching distance of the pointer, and the frames within
// which an edge snaps.

#include "managers/timeline_drag_rules.h"

class TimelineModel;

class TimelinePixels {
  public:
    // The pointer within this many pixels of the time marker drops an edge on the current frame.
    static constexpr int kMarkerCatchPixels = 5;
    // An edge snaps to a frame within a fiftieth of the rows' width.
    static constexpr int kSnapWidthDivisor = 50;

    explicit TimelinePixels(const TimelineModel& model) : model_(model) {}

    // The rows' width (at least one pixel) and the frames it shows, first to last.
    int width() const { return width_; }
    void setWidth(int pixels) { width_ = pixels > 0 ? pixels : 1; }
    int visibleStart() const { return visibleStart_; }
    int visibleEnd() const { return visibleEnd_; }
    void setVisibleFrames(int first, int last);

    // The left edge of the frame (frames before or after the visible ones lie outside the row).
    int xOfFrame(long long frame) const;
    // The frame under the pixel: pixels left of the row are in the frames before the visible ones.
    int frameAtX(int x) const;

    // A segment's bar: left edge, and the edge after its last frame.
    struct Span {
        int left = 0;
        int right = 0;
        bool operator==(const Span&) const = default;
    };
    // The bar of the model's segment; an empty span outside the rows.
    Span segmentSpan(int row, int index) const;

    // A drag step of a press at pressX on a segment whose grabbed edge is on edgeFrame (a bar's
    // first frame, or the frame after its last for its right edge), the pointer now at x (row
    // pixels): the frames the pointer crossed since the press, which the edge moves by, and the
    // marker's catching range around the pointer, in frames from where the edge then stands.
    struct DragStep {
        int offset = 0;
        TimelineDragChoices choices;  // the pixels' part: the marker's reach and the snap distance
    };
    DragStep dragArgs(int edgeFrame, int pressX, int x) const;
    // The snapping distance in frames: the frames a fiftieth of the width shows, rounded down
    // (none while fewer than kSnapWidthDivisor frames are visible).
    int snapTolerance() const;

  private:
    const TimelineModel& model_;
    int width_ = 1000;
    int visibleStart_ = 0;
    int visibleEnd_ = 99;
};
