#pragma once
// TimelineSegmentBar: the bar of one pose or transition in a timeline row. It is the model's
// segment control (animation/timeline_controls.h) with a place in its row and a painter; it is
// not a window of its own: a timeline of a hundred tracks of ten segments would otherwise make a
// thousand native windows, and the row paints its bars in one pass into its buffer.
//
// The bar's rectangle is in the row's bar coordinates (x from the ruler's left edge, y from the
// row's top), set by the row's layout from the segment's frames (timeline_bar_geometry.h).

#include "animation/timeline_controls.h"
#include <string>

#include "core/vq_rect.h"

class TimelineTrackRow;
class vqDevice;

class TimelineSegmentBar : public OrvikTrackSegmentControl {
  public:
    TimelineSegmentBar(AnimTrackSegment* segment, TimelineTrackRow& row);

    const vqRect& rect() const { return rect_; }
    void setRect(const vqRect& rect) { rect_ = rect; }
    // The row paints again (the selected and current marks live in the segment).
    void redraw() override;

    // Paints the bar at r (device coordinates) in the colours of the track type: fill, raised
    // edges, the selection frame (red for the current bar, green otherwise) and the label cut
    // to fit with "...".
    static void paint(vqDevice& device, const vqRect& r, int trackType, bool isPose,
                      bool selected, bool current, const char* label);
    // The label as it fits in width pixels: the text, or as much of it as fits with "..."
    // after it, or "..." alone, or nothing.
    static std::string fitLabel(vqDevice& device, const char* text, int width);

  private:
    TimelineTrackRow& row_;
    vqRect rect_;
};
