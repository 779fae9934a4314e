#pragma once
// TimelineTrackRow: one row of the multi-track timeline, the model's row (animation/
// timeline_controls.h) with bars that paint (TimelineSegmentBar). It lays its bars out from
// their segments' frames at the ruler's pixels, paints its face and bars into the timeline's
// buffer and tells which bar, and which part of it, lies under a point. The timeline control
// places and scrolls the rows and turns the pointer into the timeline's commands.

#include "animation/timeline_controls.h"
#include "app/timeline/timeline_bar_geometry.h"

class TimelineMultiTrack;
class TimelineSegmentBar;
class vqDevice;

class TimelineTrackRow : public OrvikTrackControl {
  public:
    static constexpr int kRowHeight = 20;

    TimelineTrackRow(AnimTrack* track, TimelineMultiTrack& owner);

    TimelineSegmentBar* getBar(int index) const;
    // Every bar placed for its segment's frames at the timeline's pixels.
    void layoutBars(const TimelinePixels& pixels);
    // The labels and marks are read from the segments as the row paints.
    void redraw() override;

    // The face and the bars at row (device coordinates); barsLeft is the device x of the
    // ruler's left edge.
    void paint(vqDevice& device, const vqRect& row, int barsLeft) const;

    // The bar under x (bar coordinates) and the part of it: the last painted (topmost) bar that
    // holds x; -1 and none when there is none.
    struct Hit {
        int index = -1;
        TimelineBarPart part = TimelineBarPart::none;
        bool operator==(const Hit&) const = default;
    };
    Hit hitTest(int x) const;

  protected:
    std::unique_ptr<OrvikTrackSegmentControl> makeSegmentControl(AnimTrackSegment* segment) override;

  private:
    TimelineMultiTrack& owner_;
};
