// The scroll bar: range and value, thumb layout, presses, auto-repeat, thumb drags and drawing.

#include "toolkit/controls/vq_scroll_bar.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/clock.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_drawing_helpers.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/window/vq_loops.h"

namespace {

// The tick of the last press or auto-repeat step; one for every bar, as only one is pressed.
uint32_t lastStepTick = 0;

constexpr int kArrowLength = 16;
constexpr int kShortBar = 32;

int toInt(double v) {
    if (std::isnan(v)) return 0;
    return int(std::clamp(v, double(INT_MIN), double(INT_MAX)));
}

// The light top-left and dark bottom-right edges of arrow boxes and the thumb.
void drawEdges(vqDevice& device, const vqRect& r) {
    vqColor light(16), dark(17);
    vqPen lightPen(1, &light);
    lightPen.selectInto(&device);
    device.moveTo(r.right() - 1, r.top());
    device.lineTo(r.left(), r.top());
    device.lineTo(r.left(), r.bottom());
    lightPen.deselect();
    vqPen darkPen(1, &dark);
    darkPen.selectInto(&device);
    device.moveTo(r.right() - 1, r.top());
    device.lineTo(r.right() - 1, r.bottom() - 1);
    device.lineTo(r.left(), r.bottom() - 1);
    darkPen.deselect();
}

}  // namespace

vqScrollbar::vqScrollbar(const vqRect& rect, vqWindow* parent, int id,
                         const vqScrollbarOptions& options)
    : vqControl(rect, parent, "", id),
      vertical_(options.vertical),
      minimum_(options.minimum),
      maximum_(options.maximum),
      value_(options.value),
      pageSize_(1) {
    create();
    scrollBarMarker_ = true;
    clampValue();
}

vqScrollbar::~vqScrollbar() = default;

void vqScrollbar::initialize() {
    vqControl::initialize();
    vertical_ = true;
    tooShort_ = false;
    minimum_ = maximum_ = value_ = 0;
    pageSize_ = 100;
}

// ---- Range and value ----

void vqScrollbar::setMinimum(int minimum) {
    minimum_ = minimum;
    clampValue();
}

void vqScrollbar::setMaximum(int maximum) {
    maximum_ = maximum;
    clampValue();
}

void vqScrollbar::setValue(int value) {
    value_ = value;
    clampValue();
}

void vqScrollbar::setClamped(int64_t value) {
    value_ = int(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
    clampValue();
}

void vqScrollbar::pageBy(int pages) {
    setClamped(int64_t(value_) + int64_t(pages) * pageSize_);
}

void vqScrollbar::lineBy(int lines) {
    setClamped(int64_t(value_) + lines);
}

void vqScrollbar::setRange(int minimum, int maximum) {
    minimum_ = minimum;
    maximum_ = maximum;
    clampValue();
}

void vqScrollbar::setRangeAndValue(int minimum, int maximum, int value) {
    minimum_ = minimum;
    maximum_ = maximum;
    value_ = value;
    clampValue();
}

bool vqScrollbar::applyStep(const vqScrollStep& step) {
    switch (step.action) {
        case vqScrollAction::lineForward:
            lineBy(1);
            return true;
        case vqScrollAction::lineBack:
            lineBy(-1);
            return true;
        case vqScrollAction::pageForward:
            pageBy(1);
            return true;
        case vqScrollAction::pageBack:
            pageBy(-1);
            return true;
        case vqScrollAction::position:
            setValue(step.position);
            return true;
        case vqScrollAction::jump:
            return false;
    }
    return false;
}

void vqScrollbar::notifyValue() {
    notifyChange(vqScrollStep{vqScrollAction::position, value_});
}

void vqScrollbar::clampValue() {
    if (value_ > maximum_) value_ = maximum_;
    if (value_ < minimum_) value_ = minimum_;
}

vqScrollAction vqScrollbar::scrollActionForPart(int part) {
    switch (part) {
        case kPartTrackBefore:
            return vqScrollAction::pageBack;
        case kPartTrackAfter:
            return vqScrollAction::pageForward;
        case kPartFirstArrow:
            return vqScrollAction::lineBack;
        case kPartSecondArrow:
            return vqScrollAction::lineForward;
        default:
            return vqScrollAction::position;
    }
}

// ---- Geometry ----

int vqScrollbar::length() {
    vqRect c;
    getClientRect(c);
    return vertical_ ? c.height() : c.width();
}

vqScrollbar::ThumbLayout vqScrollbar::computeThumbLayout() {
    ThumbLayout t;
    if (maximum_ == minimum_) return t;
    int l = length();
    tooShort_ = l < kShortBar;
    double units = double(maximum_) - double(minimum_);
    double u = (l - kShortBar) / (units + 1);
    if (u >= 16) {
        t.scale = u;
        t.size = toInt(u);
    } else {
        t.scale = (l - 48) / units;
        t.size = 16;
    }
    t.offset = std::min(toInt((double(value_) - minimum_) * t.scale), l - t.size - kArrowLength);
    return t;
}

int vqScrollbar::valueFromPoint(int p) {
    int n = length() - kShortBar;
    if (n <= 0) return value_;
    return toInt(minimum_ + double(p - kArrowLength) / n * (double(maximum_) - minimum_));
}

// ---- The mouse ----

bool vqScrollbar::onMouseDown(vqEvent& event) {
    lastStepTick = platform::tickCount();
    pressedPart_ = kPartNone;
    if (isHidden()) return false;
    ThumbLayout t = computeThumbLayout();
    int l = length();
    int p = vertical_ ? event.point.y : event.point.x;
    // The thumb's position as the drag reads it back: from the value itself.
    int thumb = toInt(value_ * t.scale + 16.0);
    int grab = p - thumb;
    if (double(maximum_) - minimum_ + 1 > 1) {
        if (tooShort_) {
            pressedPart_ = p >= l / 2 ? kPartSecondArrow : kPartFirstArrow;
        } else if (p <= kArrowLength) {
            pressedPart_ = kPartFirstArrow;
        } else if (p >= l - kArrowLength) {
            pressedPart_ = kPartSecondArrow;
        } else if (t.offset + 16 <= p && p <= t.offset + t.size + 16) {
            pressedPart_ = kPartThumb;
            grabOffset_ = grab;
        } else {
            pressedPart_ = p >= t.offset + 16 ? kPartTrackAfter : kPartTrackBefore;
        }
    }
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseDown(event);
    if (!*alive) return true;
    if (pressedPart_ == kPartNone) return true;
    if (pressedPart_ == kPartThumb && !event.altDown) {
        notifyDragBegins(vqScrollStep{vqScrollAction::position, value_});
        return true;
    }
    // The press reports the step; the parent answers it, the idle path repeats it.
    clampValue();
    vqScrollAction action = scrollActionForPart(pressedPart_);
    if (event.altDown) {
        value_ = std::clamp(valueFromPoint(p), std::min(minimum_, maximum_),
                            std::max(minimum_, maximum_));
        action =
            action == vqScrollAction::position ? vqScrollAction::jump : vqScrollAction::position;
    }
    notifyChange(vqScrollStep{action, value_});
    if (*alive) redraw();
    return true;
}

void vqScrollbar::onIdle() {
    if (pressedPart_ == kPartNone) return;
    uint32_t now = platform::tickCount();
    uint32_t since = now - lastStepTick;
    // The loop sleeps while nothing happens: a held arrow or track asks for its next step.
    if (since <= kRepeatMilliseconds) {
        vqRequestIdlePass(kRepeatMilliseconds + 1 - since);
        return;
    }
    vqRequestIdlePass(kRepeatMilliseconds + 1);
    lastStepTick = now;
    switch (pressedPart_) {
        case kPartTrackBefore: setClamped(int64_t(value_) - pageSize_); break;
        case kPartTrackAfter: setClamped(int64_t(value_) + pageSize_); break;
        case kPartFirstArrow: setClamped(int64_t(value_) - 1); break;
        case kPartSecondArrow: setClamped(int64_t(value_) + 1); break;
        default: break;
    }
    clampValue();
    std::shared_ptr<const bool> alive = lifeToken();
    notifyChange(vqScrollStep{scrollActionForPart(pressedPart_), value_});
    if (*alive) redraw();
}

bool vqScrollbar::onMouseMove(vqEvent& event) {
    if (pressedPart_ != kPartThumb) return false;
    ThumbLayout t = computeThumbLayout();
    // A bar too short for its units has no scale to read a thumb position with.
    if (!(t.scale > 0)) return false;
    int p = vertical_ ? event.point.y : event.point.x;
    int value = toInt(std::trunc((p - grabOffset_ - 16) / t.scale + 0.5));
    if (value == value_) return false;
    value_ = value;
    clampValue();
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseMove(event);
    if (!*alive) return false;
    notifyDragContinues(vqScrollStep{vqScrollAction::position, value_});
    if (*alive) redraw();
    return false;
}

bool vqScrollbar::onMouseUp(vqEvent& event) {
    pressedPart_ = kPartNone;
    // A bar reports where to scroll, never a click.
    suppressClick_ = true;
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseUp(event);
    if (!*alive) return false;
    suppressClick_ = false;
    notifyDragEnds(vqScrollStep{vqScrollAction::position, value_});
    return false;
}

// ---- Drawing ----

void vqScrollbar::drawTrack(vqDevice& device, bool, bool, const vqRect& r) {
    device.fillRect(r, vqBrush(vqColor(24)));
}

void vqScrollbar::drawArrowBox(vqDevice& device, bool upOrLeft, bool vertical, bool pressed,
                               const vqRect& r) {
    device.fillRect(r, vqBrush(vqColor(pressed ? 23 : 15)));
    int cx = r.left() + r.width() / 2, cy = r.top() + r.height() / 2;
    int s = std::min(((vertical ? r.height() : r.width()) - 4) / 2, 5);
    int h = s / 2;
    if (s > 0) {
        vqPoint c[3];
        if (vertical && upOrLeft) {
            c[0] = {cx, cy - h - 1}, c[1] = {cx + s, cy + s - h}, c[2] = {cx - s, cy + s - h};
        } else if (vertical) {
            c[0] = {cx, cy + h}, c[1] = {cx + s, cy + h - s}, c[2] = {cx - s + 1, cy + h - s};
        } else if (upOrLeft) {
            c[0] = {cx - h, cy}, c[1] = {cx + s - h, cy - s - 1}, c[2] = {cx + s - h, cy + s};
        } else {
            c[0] = {cx + h, cy}, c[1] = {cx + h - s, cy - s}, c[2] = {cx + h - s, cy + s};
        }
        vqRegion arrow(c, 3);
        device.fillRegion(arrow, vqBrush(vqColor(19)));
    }
    drawEdges(device, r);
}

void vqScrollbar::drawThumb(vqDevice& device, bool vertical, bool, const vqRect& r) {
    device.fillRect(r, vqBrush(vqColor(15)));
    int cx = r.left() + r.width() / 2, cy = r.top() + r.height() / 2;
    if ((vertical ? r.height() : r.width()) >= 16) {
        vqColor light(16), dark(17);
        for (int d : {-1, -4, 2}) {
            if (vertical) {
                vqDrawLine(device, light, r.left() + 3, cy + d, r.right() - 4, cy + d);
            } else {
                vqDrawLine(device, light, cx + d, r.top() + 3, cx + d, r.bottom() - 5);
            }
        }
        for (int d : {0, -3, 3}) {
            if (vertical) {
                vqDrawLine(device, dark, r.left() + 4, cy + d, r.right() - 3, cy + d);
            } else {
                vqDrawLine(device, dark, cx + d, r.top() + 4, cx + d, r.bottom() - 4);
            }
        }
    }
    drawEdges(device, r);
}

bool vqScrollbar::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    drawBackground(buffer);
    vqRect c;
    getClientRect(c);
    c.moveToOrigin();
    ThumbLayout t = computeThumbLayout();
    int l = length();
    // A span along the bar, full breadth across it.
    auto along = [&](int from, int to) {
        return vertical_ ? vqRect(0, from, c.width(), to) : vqRect(from, 0, to, c.height());
    };
    if (double(maximum_) - minimum_ + 1 <= 1) {
        drawTrack(buffer, vertical_, false, c);
    } else if (tooShort_) {
        int half = l / 2;
        drawArrowBox(buffer, true, vertical_, pressedPart_ == kPartFirstArrow, along(0, half));
        drawArrowBox(buffer, false, vertical_, pressedPart_ == kPartSecondArrow, along(half, l));
    } else {
        drawTrack(buffer, vertical_, false, along(kArrowLength, l - kArrowLength));
        int start = kArrowLength + std::max(t.offset, 0);
        int size = std::min(t.size, l - 2 * kArrowLength);
        drawThumb(buffer, vertical_, pressedPart_ == kPartThumb, along(start, start + size));
        drawArrowBox(buffer, true, vertical_, pressedPart_ == kPartFirstArrow,
                     along(0, kArrowLength));
        drawArrowBox(buffer, false, vertical_, pressedPart_ == kPartSecondArrow,
                     along(l - kArrowLength, l));
    }
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return false;
}
