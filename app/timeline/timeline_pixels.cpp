// The timeline's frames in the panel's pixels and its pointer in frames.

#include "app/timeline/timeline_pixels.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "managers/timeline_model.h"

namespace {

// Far frames and pixels stop well inside the int range, so that sums of them stay ints.
constexpr int64_t kPixelLimit = int64_t(1) << 29;

}  // namespace

void TimelinePixels::setVisibleFrames(int first, int last) {
    visibleStart_ = first;
    visibleEnd_ = std::max(first, last);
}

int TimelinePixels::xOfFrame(long long frame) const {
    const int64_t span = int64_t(visibleEnd_) - visibleStart_ + 1;
    const int64_t frames = std::clamp<int64_t>(frame - visibleStart_, -kPixelLimit, kPixelLimit);
    return int(std::clamp<int64_t>(frames * width_ / span, -kPixelLimit, kPixelLimit));
}

int TimelinePixels::frameAtX(int x) const {
    const int64_t span = int64_t(visibleEnd_) - visibleStart_ + 1;
    const int64_t scaled = int64_t(x) * span;
    // Floor division: a pixel left of the row is in a frame before the visible ones.
    int64_t frames = scaled / width_;
    if (scaled % width_ != 0 && scaled < 0) --frames;
    return int(std::clamp<int64_t>(visibleStart_ + frames, INT_MIN / 2, INT_MAX / 2));
}

TimelinePixels::Span TimelinePixels::segmentSpan(int row, int index) const {
    const TimelineSegment segment = model_.segmentAt(row, index);
    if (!segment.segment) return {};
    return {xOfFrame(segment.first), xOfFrame(int64_t(segment.last) + 1)};
}

int TimelinePixels::snapTolerance() const {
    return int((int64_t(visibleEnd_) - visibleStart_ + 1) / kSnapWidthDivisor);
}

TimelinePixels::DragStep TimelinePixels::dragArgs(int edgeFrame, int pressX, int x) const {
    const int under = frameAtX(x);
    DragStep step;
    step.offset = under - frameAtX(pressX);
    const int64_t pointer = int64_t(edgeFrame) + step.offset;
    step.choices.snapTolerance = snapTolerance();
    step.choices.markerBefore = int(frameAtX(x - kMarkerCatchPixels) - pointer);
    step.choices.markerAfter = int(frameAtX(x + kMarkerCatchPixels) - pointer);
    return step;
}
