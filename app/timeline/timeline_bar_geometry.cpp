// The rows' bars at the ruler's pixels, and the parts of a bar a press takes hold of.

#include "app/timeline/timeline_bar_geometry.h"

#include <algorithm>

#include "toolkit/controls/vq_timeline.h"

namespace {

constexpr int kTimelineBarEdgeZone = 5;
// Narrower than this, a bar's edge zones are a third of it each.
constexpr int kTimelineNarrowBarWidth = 15;

}  // namespace

void alignTimelinePixels(TimelinePixels& pixels, vqTimeline& ruler) {
    vqRect rulerRect;
    ruler.getRulerRect(rulerRect);
    pixels.setWidth(rulerRect.width());
    // The ruler spans end - start frames over its width; the pixels span last - first + 1.
    const int start = ruler.getVisibleStart();
    pixels.setVisibleFrames(start, std::max(start, ruler.getVisibleEnd() - 1));
}

vqRect timelineBarRect(const TimelinePixels& pixels, int first, int last, int rowHeight) {
    const int left = pixels.xOfFrame(first);
    const int right = std::max(left, pixels.xOfFrame(static_cast<long long>(last) + 1));
    return vqRect(left, 1, right, rowHeight - 1);
}

int timelineBarEdgeZone(int width) {
    return width < kTimelineNarrowBarWidth ? width / 3 : kTimelineBarEdgeZone;
}

TimelineBarPart timelineBarPartAt(const vqRect& bar, int x) {
    if (x < bar.left() || x >= bar.right()) return TimelineBarPart::none;
    const int zone = timelineBarEdgeZone(bar.width());
    if (x - bar.left() < zone) return TimelineBarPart::startEdge;
    if (x < bar.right() - zone) return TimelineBarPart::body;
    return TimelineBarPart::endEdge;
}
