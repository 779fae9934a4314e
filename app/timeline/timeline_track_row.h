#pragma once
// TimelineTrackRow: one row of the multi-track timeline, the drawing of one track: a bar for
// each of the track's segments in order (TimelineSegmentBar). It lays its bars out from their
// segments' frames at the ruler's pixels, paints its face and bars into the timeline's
// buffer and tells which bar, and which part of it, lies under a point. The timeline control
// places and scrolls the rows and turns the pointer into the timeline's commands.

#include <cstdint>
#include <vector>

#include "app/timeline/timeline_bar_geometry.h"
#include "app/timeline/timeline_segment_bar.h"

class AnimTrack;
class vqDevice;

class TimelineTrackRow {
  public:
    static constexpr int kRowHeight = 20;

    // A row for the track with a bar for each of its segments.
    explicit TimelineTrackRow(AnimTrack* track);

    AnimTrack* getTrack() const { return track_; }
    // True when the row was made for this live track (the same address and serial; see
    // TimelineSegmentBar::showsSegment).
    bool showsTrack(const AnimTrack* track) const;
    int getBarCount() const { return int(bars_.size()); }
    // Null outside the bars.
    const TimelineSegmentBar* getBar(int index) const;
    // Every bar placed for its segment's frames at the timeline's pixels.
    void layoutBars(const TimelinePixels& pixels);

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

  private:
    AnimTrack* track_;
    uint64_t trackSerial_;
    std::vector<TimelineSegmentBar> bars_;
};
