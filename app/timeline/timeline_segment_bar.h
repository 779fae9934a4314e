#pragma once
// TimelineSegmentBar: the bar of one pose or transition in a timeline row: the segment it shows,
// its place in the row and a painter. The segment's frames, kind, label and marks are read from
// the segment as the row paints. It is not a window of its own: a timeline of a hundred tracks of
// ten segments would otherwise make a thousand native windows, and the row paints its bars in one
// pass into its buffer.
//
// The bar's rectangle is in the row's bar coordinates (x from the ruler's left edge, y from the
// row's top), set by the row's layout from the segment's frames (timeline_bar_geometry.h).

#include <cstdint>
#include <string>

#include "core/vq_rect.h"

class AnimTrackSegment;
class vqDevice;

class TimelineSegmentBar {
  public:
    explicit TimelineSegmentBar(AnimTrackSegment* segment);

    AnimTrackSegment* getSegment() const { return segment_; }
    // True when the bar was made for this live segment: the same address and the same serial,
    // so that a segment made where the bar's deleted one stood is not taken for it.
    bool showsSegment(const AnimTrackSegment* segment) const;
    const vqRect& rect() const { return rect_; }
    void setRect(const vqRect& rect) { rect_ = rect; }

    // Paints the bar at r (device coordinates) in the colours of the track type: fill, raised
    // edges, the selection frame (red for the current bar, green otherwise) and the label cut
    // to fit with "...".
    static void paint(vqDevice& device, const vqRect& r, int trackType, bool isPose,
                      bool selected, bool current, const char* label);
    // The label as it fits in width pixels: the text, or as much of it as fits with "..."
    // after it, or "..." alone, or nothing.
    static std::string fitLabel(vqDevice& device, const char* text, int width);

  private:
    AnimTrackSegment* segment_;
    uint64_t segmentSerial_;
    vqRect rect_;
};
