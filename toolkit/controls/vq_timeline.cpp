// The time ruler: its frame ranges and their setters, zooming, the frame-to-pixel conversions,
// timecode, scrubbing and dragging the work area, and its drawing.

#include "toolkit/controls/vq_timeline.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include "toolkit/window/vq_shell_services.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_drawing_helpers.h"
#include "toolkit/graphics/vq_offscreen_device.h"

namespace {

// Frames are computed in 64 bits and brought back into the 32-bit range they are kept in, so
// that a range near the ends of the integer cannot wrap around.
int32_t timelineFrame(int64_t frame) {
    return int32_t(std::clamp<int64_t>(frame, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// A double truncated toward zero into an int64 that stays well inside the 32-bit range's
// reach after the arithmetic it feeds (not a number: 0).
int64_t timelineTruncate(double value) {
    if (std::isnan(value)) return 0;
    constexpr double kLimit = 4.0e18;
    return int64_t(std::clamp(value, -kLimit, kLimit));
}

// The label steps of frame-number labels: the first step whose bound is at least q.
struct TimelineStepBound {
    int64_t upTo;
    int64_t step;
};
constexpr TimelineStepBound kTimelineFrameSteps[] = {
    {0, 1},     {2, 2},     {5, 5},     {10, 10},    {25, 25},     {50, 50},
    {100, 100}, {199, 200}, {499, 500}, {999, 1000}, {4999, 5000},
};
constexpr int64_t kTimelineCoarsestFrameStep = 10000;
// Timecode labels below 11 frames per label step like frame numbers; above, by whole seconds.
constexpr int64_t kTimelineSecondSteps[] = {1,   2,    5,    10,   30,    60,    120,   300,
                                            600, 1800, 3600, 7200, 18000, 36000, 108000};

constexpr int kTimelineTopInset = 3;
constexpr int kTimelineRightInset = 7;
constexpr int kTimelineBottomInset = 2;
// Markers this close to an edge of the work area's ends are taken by a press.
constexpr int kTimelineCurrentGrabLeft = 5;
constexpr int kTimelineCurrentGrabRight = 7;
constexpr int kTimelineWorkStartGrab = 7;
constexpr int kTimelineWorkEndGrabLeft = 6;
constexpr int kTimelineWorkEndGrabRight = 2;
// A view that jumps to the current frame may end this far past the end frame before it is
// pulled back to end there.
constexpr int64_t kTimelineJumpSlack = 5;
// A view narrower than this after the end frame moved is widened to it.
constexpr int64_t kTimelineNarrowestView = 5;
// Zooming in stops at a view this wide; the range a zoom falls back to shows this many frames.
constexpr int64_t kTimelineNarrowestZoom = 10;
// How far an unconstrained scrub reaches past the content, in seconds.
constexpr double kTimelineScrubReachSeconds = 2.0;
constexpr double kTimelineLabelSpacing = 1.1;
constexpr int kTimelineLabelHeight = 15;

vqColor timelineRgb(int r, int g, int b) {
    return vqColor(vqColor::from8Bit(uint8_t(r)), vqColor::from8Bit(uint8_t(g)),
                   vqColor::from8Bit(uint8_t(b)), vqColor::kRGB);
}

// A filled polygon with a black frame.
void timelineDrawMarkerShape(vqDevice& device, const vqPoint* points, int count,
                             const vqColor& fill) {
    vqRegion shape(points, count);
    device.fillRegion(shape, vqBrush(fill));
    device.frameRegion(shape, vqBrush(vqGreyColor(0)));
}

// The marker's shadow: a grey line through three points.
void timelineDrawShadow(vqDevice& device, vqPoint a, vqPoint b, vqPoint c) {
    vqColor shadow = vqGreyColor(102);
    vqPen pen(1, &shadow);
    pen.selectInto(&device);
    device.moveTo(a.x, a.y);
    device.lineTo(b.x, b.y);
    device.lineTo(c.x, c.y);
    pen.deselect();
}

}  // namespace

vqTimeline::vqTimeline(const vqRect& rect, vqWindow* parent, int id, const vqTimelineOptions& o)
    : vqControl(rect, parent, o.label ? o.label : "", id) {
    vqTimeline::initialize();
    currentFrame_ = o.currentFrame;
    startFrame_ = o.startFrame;
    endFrame_ = o.endFrame;
    workStart_ = o.workStart;
    workEnd_ = o.workEnd;
    visibleStart_ = o.visibleStart;
    visibleEnd_ = o.visibleEnd;
    showFrameNumbers_ = o.showFrameNumbers;
    if (std::isfinite(o.frameRate) && o.frameRate > 0) frameRate_ = o.frameRate;
    constrain_ = o.constrain;
    dragPart_ = kDragNothing;
    grabOffset_ = 0;
    contentEnd_ = 0;
    create();
}

vqTimeline::~vqTimeline() {
    // A ruler deleted while held must not leave the timeline believing it is still scrubbed.
    endScrubbing();
}

void vqTimeline::initialize() {
    frameRate_ = 30.0;
    currentFrame_ = 0;
    startFrame_ = 0;
    endFrame_ = 150;
    workStart_ = 0;
    workEnd_ = 150;
    visibleStart_ = 0;
    visibleEnd_ = 150;
    showFrameNumbers_ = false;
    dragPart_ = kDragNothing;
    grabOffset_ = 0;
}

void vqTimeline::endScrubbing() {
    if (!scrubbing_) return;
    scrubbing_ = false;
    vqShell().setTimelineScrubbing(false);
}

// ---- Ranges ----

void vqTimeline::setCurrentFrame(int32_t frame) {
    if (!constrain_) {
        currentFrame_ = frame;
    } else {
        currentFrame_ = std::max(startFrame_, std::min(frame, endFrame_));
        if (!isFrameVisible(currentFrame_)) {
            const int64_t width = int64_t(visibleEnd_) - visibleStart_;
            const int64_t end = int64_t(currentFrame_) + width;
            if (end > endFrame_ + kTimelineJumpSlack) {
                visibleEnd_ = endFrame_;
                visibleStart_ = timelineFrame(std::max<int64_t>(startFrame_, endFrame_ - width));
            } else {
                visibleStart_ = currentFrame_;
                visibleEnd_ = timelineFrame(std::min<int64_t>(end, endFrame_));
            }
        }
    }
    redraw();
}

void vqTimeline::setShowFrameNumbers(bool on) {
    showFrameNumbers_ = on;
    redraw();
}

void vqTimeline::setFrameRate(double rate) {
    // Timecode and the scrub reach divide and multiply by the rate: only a real rate is taken.
    if (!std::isfinite(rate) || rate <= 0) return;
    frameRate_ = rate;
    redraw();
}

void vqTimeline::setStartFrame(int32_t frame) {
    startFrame_ = frame;
    workStart_ = std::max(workStart_, frame);
    workEnd_ = std::max(workEnd_, workStart_);
    currentFrame_ = std::max(currentFrame_, frame);
    if (visibleStart_ < frame) {
        const int64_t width = int64_t(visibleEnd_) - visibleStart_;
        visibleStart_ = frame;
        visibleEnd_ = timelineFrame(int64_t(frame) + width);
    }
    visibleEnd_ = std::min(visibleEnd_, endFrame_);
    redraw();
}

void vqTimeline::setEndFrame(int32_t frame) {
    endFrame_ = frame;
    workEnd_ = std::min(workEnd_, frame);
    workStart_ = std::min(workStart_, workEnd_);
    currentFrame_ = std::min(currentFrame_, frame);
    visibleEnd_ = std::min(visibleEnd_, frame);
    if (int64_t(visibleEnd_) - visibleStart_ < kTimelineNarrowestView)
        visibleEnd_ =
            timelineFrame(std::min<int64_t>(visibleStart_ + kTimelineNarrowestView, frame));
    redraw();
}

void vqTimeline::setWorkStart(int32_t frame) {
    workStart_ = std::max(frame, startFrame_);
    redraw();
}

void vqTimeline::setWorkEnd(int32_t frame) {
    workEnd_ = std::min(frame, endFrame_);
    redraw();
}

void vqTimeline::setVisibleStart(int32_t frame) {
    visibleStart_ = frame;
    redraw();
}

void vqTimeline::setVisibleEnd(int32_t frame) {
    visibleEnd_ = frame;
    redraw();
}

void vqTimeline::setVisibleRange(int32_t start, int32_t end) {
    if (start == -1) {
        visibleStart_ = startFrame_;
        visibleEnd_ = endFrame_;
    } else {
        visibleStart_ = start;
        visibleEnd_ = end;
    }
    currentFrame_ = std::max(currentFrame_, visibleStart_);
    currentFrame_ = std::min(currentFrame_, visibleEnd_);
    redraw();
}

bool vqTimeline::isFrameVisible(int64_t frame) const {
    return visibleStart_ <= frame && frame <= visibleEnd_;
}

void vqTimeline::shiftVisible(int64_t delta) {
    visibleStart_ = timelineFrame(visibleStart_ + delta);
    visibleEnd_ = timelineFrame(visibleEnd_ + delta);
}

void vqTimeline::clampVisibleToRange() {
    if (constrain_) {
        visibleStart_ = std::max(visibleStart_, startFrame_);
        visibleEnd_ = std::min(visibleEnd_, endFrame_);
    } else {
        visibleStart_ = std::max(visibleStart_, 0);
    }
}

void vqTimeline::takeZoomedRange(int64_t start, int64_t end) {
    if (end < 0) {
        visibleStart_ = startFrame_;
        visibleEnd_ = timelineFrame(std::min<int64_t>(endFrame_, kTimelineNarrowestZoom));
    } else {
        visibleStart_ = timelineFrame(start);
        visibleEnd_ = timelineFrame(end);
    }
}

// ---- Zoom ----

void vqTimeline::zoomIn(int32_t frame) {
    const int64_t anchor = frame == -1 ? currentFrame_ : frame;
    const int64_t width = int64_t(visibleEnd_) - visibleStart_;
    if (width <= kTimelineNarrowestZoom) return;
    // A visible anchor keeps its place on the ruler; another one is centred.
    const int64_t start =
        isFrameVisible(anchor) ? anchor - (anchor - visibleStart_) / 2 : anchor - width / 4;
    takeZoomedRange(start, start + width / 2);
    clampVisibleToRange();
    redraw();
}

void vqTimeline::zoomOut(int32_t frame) {
    const int64_t anchor = frame == -1 ? currentFrame_ : frame;
    const int64_t width = int64_t(visibleEnd_) - visibleStart_;
    const int64_t target = 2 * width;
    const int64_t start =
        isFrameVisible(anchor) ? anchor - 2 * (anchor - visibleStart_) : anchor - width;
    takeZoomedRange(start, start + target);
    if (constrain_) clampVisibleToRange();
    // A view cut short at one end of the range grows at the other.
    if (int64_t(visibleEnd_) - visibleStart_ < target) {
        if (visibleStart_ > startFrame_)
            visibleStart_ = timelineFrame(visibleEnd_ - target);
        else if (visibleEnd_ < endFrame_)
            visibleEnd_ = timelineFrame(visibleStart_ + target);
    }
    clampVisibleToRange();
    redraw();
}

// ---- Conversions ----

void vqTimeline::getRulerRect(vqRect& out) {
    vqRect client;
    getClientRect(client);
    out.set(client.left() + kRulerLeftInset, client.top() + kTimelineTopInset,
            client.right() - kTimelineRightInset, client.bottom() - kTimelineBottomInset);
}

int64_t vqTimeline::visibleWidthForConversion() const {
    const int64_t width = int64_t(visibleEnd_) - visibleStart_;
    return width > 0 ? width : 1;
}

int vqTimeline::frameToOffset(int32_t frame) {
    vqRect ruler;
    getRulerRect(ruler);
    const double pixelsPerFrame = double(ruler.width()) / double(visibleWidthForConversion());
    const int64_t offset =
        timelineTruncate(double(int64_t(frame) - visibleStart_) * pixelsPerFrame);
    return int(std::clamp<int64_t>(offset, -kOffsetLimit, kOffsetLimit));
}

int32_t vqTimeline::frameAtX(int x) {
    vqRect ruler;
    getRulerRect(ruler);
    if (ruler.width() <= 0) return visibleStart_;
    const double frames = double(int64_t(x) - ruler.left()) * double(visibleWidthForConversion()) /
                          double(ruler.width());
    return timelineFrame(timelineTruncate(double(visibleStart_) + frames + 0.5));
}

void vqTimeline::formatTimecode(int32_t frame, char* text, bool full) {
    const double rate = frameRate_;
    const int64_t hours = timelineTruncate(double(frame / 60 / 60) / rate);
    const double rest = double(frame) - double(hours) * 3600.0 * rate;
    const int64_t minutes = timelineTruncate(rest / 60.0 / rate);
    const double rest2 = rest - double(minutes) * 60.0 * rate;
    const int64_t seconds = timelineTruncate(rest2 / rate);
    const int64_t frames = timelineTruncate(rest2 - double(seconds) * rate);
    // The parts of any 32-bit frame at a rate of 1 or more fit an int; printed as 64-bit all the
    // same, so that no rate can make them wrap.
    const auto h = static_cast<long long>(hours);
    const auto m = static_cast<long long>(minutes);
    const auto s = static_cast<long long>(seconds);
    const auto f = static_cast<long long>(frames);
    if (full || hours != 0) {
        std::snprintf(text, kTimecodeTextSize, "%lld:%02lld:%02lld:%02lld", h, m, s, f);
    } else if (minutes != 0) {
        std::snprintf(text, kTimecodeTextSize, "%02lld:%02lld:%02lld", m, s, f);
    } else {
        std::snprintf(text, kTimecodeTextSize, "%02lld:%02lld", s, f);
    }
}

// ---- Labels ----

std::string vqTimeline::labelText(int32_t frame) {
    char text[kTimecodeTextSize];
    if (showFrameNumbers_) {
        std::snprintf(text, sizeof text, "%d", frame);
    } else {
        formatTimecode(frame, text, false);
    }
    return text;
}

int64_t vqTimeline::labelStep(int64_t framesPerLabel) {
    const int64_t q = framesPerLabel;
    if (showFrameNumbers_ || q <= kTimelineFrameSteps[3].upTo) {
        for (const TimelineStepBound& bound : kTimelineFrameSteps) {
            if (q <= bound.upTo) return bound.step;
        }
        return kTimelineCoarsestFrameStep;
    }
    int64_t seconds = kTimelineSecondSteps[std::size(kTimelineSecondSteps) - 1];
    for (int64_t k : kTimelineSecondSteps) {
        if (double(q) < double(k) * frameRate_ + 1) {
            seconds = k;
            break;
        }
    }
    // A step of no frames would never leave the visible start.
    return std::max<int64_t>(1, timelineTruncate(double(seconds) * frameRate_ + 0.5));
}

int vqTimeline::measureLabelWidth(vqDevice& device) {
    vqFont font(0);
    font.selectInto(&device);
    const int width = device.getTextWidth(labelText(visibleEnd_).c_str());
    font.deselect();
    return width;
}

std::vector<int32_t> vqTimeline::tickFrames(int labelWidth) {
    std::vector<int32_t> frames;
    vqRect ruler;
    getRulerRect(ruler);
    if (labelWidth <= 0 || ruler.width() <= 0) return frames;
    // Narrower than one label: no labels (and no ticks, which stand at the labels).
    const int64_t fit = timelineTruncate(ruler.width() / (kTimelineLabelSpacing * labelWidth));
    if (fit <= 0) return frames;
    const int64_t step = labelStep((int64_t(visibleEnd_) - visibleStart_) / fit);
    // More ticks than pixels would only paint the ruler black: a bound for steps that do not grow
    // with the view (timecode past its coarsest step).
    const int64_t most = int64_t(ruler.width()) + 1;
    for (int64_t f = (visibleStart_ / step + 1) * step;
         f < visibleEnd_ && int64_t(frames.size()) < most; f += step) {
        frames.push_back(int32_t(f));
    }
    return frames;
}

// ---- The mouse ----

int vqTimeline::hitTestPress() {
    vqRect ruler;
    getRulerRect(ruler);
    const int d = lastPoint_.x - ruler.left();
    grabOffset_ = 0;
    if (isFrameVisible(currentFrame_)) {
        const int at = frameToOffset(currentFrame_);
        if (d >= at - kTimelineCurrentGrabLeft && d <= at + kTimelineCurrentGrabRight) {
            grabOffset_ = d - at;
            return kDragCurrentFrame;
        }
    }
    // An empty work area at an edge of the view opens inward: a press on its stacked markers
    // takes the end that can move. A press anywhere else on the ruler still moves the time, or a
    // new document (whose work area is empty at frame 0) would turn every click into a work-area
    // drag.
    if (workStart_ == workEnd_ && (workStart_ == visibleStart_ || workStart_ == visibleEnd_)) {
        const int at = frameToOffset(workStart_);
        if (d >= at - kTimelineWorkEndGrabLeft && d <= at + kTimelineWorkStartGrab) {
            grabOffset_ = d - at;
            return workStart_ == visibleStart_ ? kDragWorkEnd : kDragWorkStart;
        }
    }
    if (isFrameVisible(workStart_)) {
        const int at = frameToOffset(workStart_);
        if (d >= at && d <= at + kTimelineWorkStartGrab) {
            grabOffset_ = d - at;
            return kDragWorkStart;
        }
    }
    if (isFrameVisible(workEnd_)) {
        const int at = frameToOffset(workEnd_);
        if (d >= at - kTimelineWorkEndGrabLeft && d <= at + kTimelineWorkEndGrabRight) {
            grabOffset_ = d - at;
            return kDragWorkEnd;
        }
    }
    // Away from the markers the current frame jumps to the pointer; the drag step clamps it.
    currentFrame_ = frameAtX(lastPoint_.x);
    return kDragCurrentFrame;
}

bool vqTimeline::dragTo(int32_t frame) {
    const int32_t oldStart = visibleStart_;
    const int32_t oldEnd = visibleEnd_;
    // A work-area end follows the pointer; the view moves along by as much when the end leaves it.
    auto followWith = [this](int32_t& end, int32_t value) {
        const int64_t delta = int64_t(value) - end;
        end = value;
        if (end < visibleStart_) shiftVisible(delta);
        if (end > visibleEnd_) shiftVisible(delta);
    };
    if (dragPart_ == kDragWorkEnd) {
        followWith(workEnd_, std::min(endFrame_, std::max(frame, workStart_)));
    } else if (dragPart_ == kDragWorkStart) {
        followWith(workStart_, std::min(workEnd_, std::max(frame, startFrame_)));
    } else {
        const int32_t old = currentFrame_;
        // Unconstrained, the view may be pushed on until it shows two seconds past the content.
        const int64_t reach =
            timelineTruncate(kTimelineScrubReachSeconds * frameRate_ + contentEnd_ + 0.5);
        if (constrain_) {
            currentFrame_ = std::min(endFrame_, std::max(frame, startFrame_));
        } else {
            currentFrame_ = std::max(frame, 0);
            if (visibleEnd_ >= reach) currentFrame_ = std::min(currentFrame_, visibleEnd_);
        }
        const int64_t delta = int64_t(currentFrame_) - old;
        const int64_t shift =
            constrain_
                ? std::max<int64_t>(int64_t(startFrame_) - visibleStart_,
                                    std::min<int64_t>(delta, int64_t(endFrame_) - visibleEnd_))
                : std::max<int64_t>(delta, -int64_t(visibleStart_));
        if (currentFrame_ < visibleStart_) shiftVisible(shift);
        if (currentFrame_ > visibleEnd_ && visibleEnd_ <= reach) shiftVisible(shift);
    }
    return visibleStart_ != oldStart || visibleEnd_ != oldEnd;
}

bool vqTimeline::onMouseDown(vqEvent& event) {
    if (isDisabled()) return true;
    pressPoint_ = event.point;
    lastPoint_ = event.point;
    dragPart_ = hitTestPress();
    dragging_ = true;
    scrubbing_ = true;
    vqShell().setTimelineScrubbing(true);
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseDown(event);
    if (!*alive) return false;
    if (dragPart_ >= kDragCurrentFrame && dragPart_ <= kDragWorkEnd)
        notifyDragBegins(partFrame(dragPart_), dragPart_);
    if (*alive) onMouseMove(event);
    return false;
}

int32_t vqTimeline::partFrame(int part) const {
    switch (part) {
        case kDragWorkStart:
            return workStart_;
        case kDragWorkEnd:
            return workEnd_;
        default:
            return currentFrame_;
    }
}

bool vqTimeline::onMouseMove(vqEvent& event) {
    if (isDisabled()) return true;
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseMove(event);
    if (!*alive || !isMouseDown()) return false;
    if (event.point.x != pressPoint_.x || event.point.y != pressPoint_.y) dragging_ = true;
    lastPoint_ = event.point;
    if (dragPart_ < kDragCurrentFrame || dragPart_ > kDragWorkEnd) return false;
    const bool scrolled = dragTo(frameAtX(lastPoint_.x - grabOffset_));
    notifyDragContinues(partFrame(dragPart_), dragPart_);
    if (*alive && scrolled)
        notifyChange(Vector2{double(visibleStart_), double(visibleEnd_)}, kVisibleRangePart);
    if (*alive) redraw();
    return false;
}

bool vqTimeline::onMouseUp(vqEvent& event) {
    std::shared_ptr<const bool> alive = lifeToken();
    // The frames are what the parent hears: the release ends the press without a click.
    suppressClick_ = true;
    vqControl::onMouseUp(event);
    // A ruler its parent deleted on the release cleared the flag as it went.
    if (!*alive) return false;
    suppressClick_ = false;
    // The flag is cleared even for a ruler disabled while it was held, or it would stay set.
    endScrubbing();
    notifyDragEnds(partFrame(dragPart_), dragPart_);
    if (!*alive) return false;
    if (isDisabled()) return true;
    dragPart_ = kDragNothing;
    grabOffset_ = 0;
    dragging_ = false;
    return false;
}

bool vqTimeline::onCommand(vqEvent& event) {
    if (event.commandValue() == 1) {
        redraw();
        notifyChange(currentFrame_, kDragCurrentFrame);
    }
    return false;
}

// ---- Drawing ----

void vqTimeline::drawRangeTint(vqDevice& device, const vqRect& ruler) {
    const vqBrush inside(timelineRgb(221, 221, 221));
    if (constrain_) {
        device.fillRect(ruler, inside);
        return;
    }
    const int left = ruler.left();
    const int start = std::max(0, frameToOffset(startFrame_));
    const int end = frameToOffset(endFrame_);
    const vqBrush outside(timelineRgb(128, 100, 100));
    if (left + start > left)
        device.fillRect(vqRect(left, ruler.top(), left + start, ruler.bottom()), outside);
    if (left + end < ruler.right())
        device.fillRect(vqRect(left + end, ruler.top(), ruler.right(), ruler.bottom()), outside);
    device.fillRect(vqRect(std::max(left, left + start), ruler.top(),
                           std::min(ruler.right(), left + end), ruler.bottom()),
                    inside);
}

void vqTimeline::drawWorkArea(vqDevice& device, const vqRect& ruler) {
    const int start = std::max(0, frameToOffset(workStart_));
    const int end = std::min(frameToOffset(workEnd_), ruler.width());
    if (start == end) return;
    const int left = ruler.left() + start;
    const int right = ruler.left() + end;
    // Wholly left or right of the ruler: nothing to shade.
    if (std::max(left, right) < ruler.left() || std::min(left, right) > ruler.right()) return;
    device.fillRect(vqRect(left, ruler.top(), right, ruler.bottom()),
                    vqBrush(timelineRgb(200, 200, 200)));
}

void vqTimeline::drawTicksAndLabels(vqDevice& device, const vqRect& ruler) {
    const platform::Rgb previousText = device.getTextBrush();
    device.setTextBrush({0, 0, 0});
    vqFont font(0);
    font.selectInto(&device);
    const int labelWidth = device.getTextWidth(labelText(visibleEnd_).c_str());
    vqColor black = vqGreyColor(0);
    vqPen pen(1, &black);
    pen.selectInto(&device);
    for (int32_t frame : tickFrames(labelWidth)) {
        const int x = frameToOffset(frame) + kRulerLeftInset;
        device.moveTo(x, ruler.top());
        device.lineTo(x, ruler.top() + 3);
        const std::string text = labelText(frame);
        const int width = device.getTextWidth(text.c_str());
        const vqRect box(x - width / 2 + 1, ruler.top() + 5, x - width / 2 + 1 + width,
                         ruler.top() + 5 + kTimelineLabelHeight);
        // A label cut by an end of the ruler is left out.
        if (box.left() > ruler.left() && box.right() < ruler.right())
            device.drawTextTransparent(text.c_str(), box, 0, true);
    }
    pen.deselect();
    font.deselect();
    device.setTextBrush(previousText);
}

void vqTimeline::drawWorkEndMarker(vqDevice& device, const vqRect& ruler) {
    if (!isFrameVisible(workEnd_)) return;
    const int l = ruler.left() + frameToOffset(workEnd_) - 6;
    const int t = ruler.top() - 1;
    const int r = l + 7;
    const int b = ruler.top() + 8;
    const vqPoint shape[] = {{r, t}, {r, b}, {r - 3, b}, {l, t + 4}, {r - 3, t}, {r, t}};
    timelineDrawMarkerShape(device, shape, int(std::size(shape)),
                            vqColor(65535, 0, 0, vqColor::kRGB));
    timelineDrawShadow(device, {r, t + 1}, {r, b}, {r - 3, b});
}

void vqTimeline::drawWorkStartMarker(vqDevice& device, const vqRect& ruler) {
    if (!isFrameVisible(workStart_)) return;
    const int l = ruler.left() + frameToOffset(workStart_);
    const int t = ruler.top() - 1;
    const int r = l + 7;
    const int b = ruler.top() + 8;
    const vqPoint shape[] = {{l, t}, {l, b}, {l + 2, b}, {r, t + 4}, {l + 3, t}, {l, t}};
    timelineDrawMarkerShape(device, shape, int(std::size(shape)),
                            vqColor(0, 21845, 0, vqColor::kRGB));
    timelineDrawShadow(device, {r - 1, t + 5}, {l + 2, b}, {l, b});
}

void vqTimeline::drawCurrentFrameMarker(vqDevice& device, const vqRect& ruler) {
    if (!isFrameVisible(currentFrame_)) return;
    const int l = ruler.left() + frameToOffset(currentFrame_) - 5;
    const int t = ruler.top() - 3;
    const int r = l + 11;
    const int b = ruler.top() + 12;
    timelineDrawShadow(device, {r, t + 3}, {r, t + 5}, {l + 5, b});
    // The point (l + 5, b) marks the frame.
    const vqPoint shape[] = {{l, t + 2}, {l + 2, t}, {l + 9, t}, {r, t + 3},
                             {r, t + 4}, {l + 5, b}, {l, t + 5}, {l, t + 2}};
    timelineDrawMarkerShape(device, shape, int(std::size(shape)),
                            vqColor(65535, 65535, 0, vqColor::kRGB));
}

bool vqTimeline::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    drawBackground(buffer);
    vqRect client;
    getClientRect(client);
    const vqRect frame(client.left() + kRulerLeftInset, client.top() + kTimelineTopInset,
                       client.right() - 5, client.bottom());
    buffer.frameRect(frame, vqBrush(timelineRgb(136, 136, 136)));
    vqRect shadow = frame;
    shadow.offset(-1, -1);
    buffer.frameRect(shadow, vqBrush(vqGreyColor(0)));
    vqRect ruler;
    getRulerRect(ruler);
    drawRangeTint(buffer, ruler);
    // The paint is taken either way; a disabled ruler leaves what the screen shows alone.
    vqPaintDevice device(this);
    if (isDisabled()) return false;
    drawWorkArea(buffer, ruler);
    drawTicksAndLabels(buffer, ruler);
    drawWorkEndMarker(buffer, ruler);
    drawWorkStartMarker(buffer, ruler);
    drawCurrentFrameMarker(buffer, ruler);
    buffer.copyToDevice(device);
    return false;
}
