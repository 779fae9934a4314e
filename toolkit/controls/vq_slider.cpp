// The numeric slider: geometry, value and pixel mapping, dragging and drawing.

#include "toolkit/controls/vq_slider.h"

#include <algorithm>
#include <cmath>

#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/window/vq_loops.h"

bool vqRealtimeSliders = true;

namespace {

vqColor grey(int level) {
    return vqColor(uint16_t(level * 257), uint16_t(level * 257), uint16_t(level * 257),
                   vqColor::kRGB);
}

void hline(vqDevice& device, const vqColor& color, int x0, int x1, int y) {
    vqPen pen(1, &color);
    pen.selectInto(&device);
    device.moveTo(x0, y);
    device.lineTo(x1, y);
    pen.deselect();
}

}  // namespace

vqSlider::vqSlider(const char* name, const vqRect& rect, vqWindow* parent, int id, double minimum,
                   double maximum, double value)
    : vqControl(rect, parent, name ? name : "", id),
      minimum_(minimum),
      maximum_(maximum),
      value_(value) {
    create();
}

vqSlider::~vqSlider() = default;

// ---- Values ----

void vqSlider::setValueRaw(double value) {
    value_ = value;
    redraw();
}

void vqSlider::setMinimum(double x) {
    minimum_ = x;
    value_ = std::max(value_, x);
    redraw();
}

void vqSlider::setMaximum(double x) {
    maximum_ = x;
    value_ = std::min(value_, x);
    redraw();
}

void vqSlider::setSnapValue(int value) {
    snap_ = true;
    snapValue_ = value;
}

void vqSlider::setShowScale(bool on) {
    showScale_ = on;
    redraw();
}

// ---- Geometry ----

bool vqSlider::low() {
    vqRect c;
    getClientRect(c);
    return c.height() <= 7;
}

int vqSlider::labelWidth() {
    if (labelWidth_ < 0) {
        if (getName()[0] == '\0') {
            labelWidth_ = 6;
        } else {
            vqOffscreenDevice measure(this);
            vqFont font(0);
            font.selectInto(&measure);
            labelWidth_ = measure.getTextWidth(getName()) + 10;
            font.deselect();
        }
    }
    return labelWidth_;
}

int vqSlider::getTrackLeft() {
    return low() ? 6 : labelWidth();
}

int vqSlider::getTrackRight() {
    vqRect c;
    getClientRect(c);
    return c.width() - (low() ? 6 : 10);
}

int vqSlider::getTrackY() {
    vqRect c;
    getClientRect(c);
    return c.height() - 8;
}

int vqSlider::positionFromValue() {
    double range = maximum_ - minimum_;
    double x = getTrackLeft();
    // An empty range keeps the handle at the left end.
    if (range != 0) x += (value_ - minimum_) * getTrackLength() / range;
    x = std::max(std::min(x, double(getTrackRight())), double(getTrackLeft()));
    return int(x);
}

double vqSlider::valueAt(int x) {
    int length = getTrackLength();
    double v = length > 0 ? minimum_ + (maximum_ - minimum_) * (x - getTrackLeft()) / length
                          : minimum_;
    if (snap_ && std::fabs(v - snapValue_) < 3.0) v = snapValue_;
    return v;
}

// ---- The mouse ----

bool vqSlider::onMouseDown(vqEvent& event) {
    if (isDisabled()) return false;
    std::shared_ptr<const bool> alive = lifeToken();
    notifyParent(kNotifyBeforeChange, kControlNotification);
    if (!*alive) return false;
    pressX_ = event.point.x;
    int p = positionFromValue();
    // A press on the handle grabs it where it was taken; a press beside it jumps it there.
    if (getHandleLeft() < event.point.x && event.point.x < getHandleRight()) {
        moving_ = false;
        grabOffset_ = p - event.point.x;
    } else {
        moving_ = true;
        grabOffset_ = 0;
    }
    vqControl::onMouseDown(event);
    dragging_ = true;
    onMouseMove(event);
    return false;
}

bool vqSlider::onMouseMove(vqEvent& event) {
    if (isDisabled()) return false;
    vqControl::onMouseMove(event);
    if (!isMouseDown() || !dragging_) return false;
    if (!moving_) {
        if (event.point.x == pressX_) return false;
        moving_ = true;
    }
    double before = value_;
    value_ = std::clamp(valueAt(event.point.x + grabOffset_), std::min(minimum_, maximum_),
                        std::max(minimum_, maximum_));
    if (value_ != before) {
        redraw();
        if (vqRealtimeSliders != vqIsShiftKeyDown()) notifyParent(0, kControlNotification);
    }
    return false;
}

bool vqSlider::onMouseUp(vqEvent& event) {
    if (isDisabled()) return false;
    dragging_ = false;
    bool suppressed = suppressClick_;
    suppressClick_ = true;
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseUp(event);
    if (!*alive) return false;
    suppressClick_ = suppressed;
    if (vqRealtimeSliders == event.shiftDown) notifyParent(0, kControlNotification);
    return false;
}

// ---- Drawing ----

void vqSlider::drawHandle(vqDevice& device) {
    int pos = positionFromValue();
    int left = getHandleLeft(), right = getHandleRight();
    int top = getHandleTop(), ty = getTrackY();
    // A triangle pointing up at the track, row by row, then its black frame.
    vqColor fill = grey(dragging_ && isMouseDown() ? 196 : 228);
    vqColor black = grey(0);
    for (int y = ty + 1; y <= top; ++y) {
        int half = (y - ty) * (right - left + 2) / 2 / std::max(1, top + 1 - ty);
        hline(device, fill, pos - half, pos + half + 1, y);
        hline(device, black, pos - half, pos - half + 1, y);
        hline(device, black, pos + half, pos + half + 1, y);
    }
    hline(device, black, left - 1, right + 2, top + 1);
    hline(device, grey(160), left + 1, right + 1, top + 1);
}

void vqSlider::drawScale(vqDevice& device) {
    int ty = getTrackY();
    vqColor black = grey(0);
    vqPen pen(1, &black);
    pen.selectInto(&device);
    for (int x : {getTrackLeft(), (getTrackLeft() + getTrackRight()) / 2, getTrackRight()}) {
        device.moveTo(x, ty - 3);
        device.lineTo(x, ty);
    }
    pen.deselect();
}

bool vqSlider::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    vqRect client;
    getClientRect(client);
    client.moveToOrigin();
    vqColor background = grey(140);
    buffer.setBackgroundColor(background);
    buffer.fillRect(client, vqBrush(background));
    drawBackground(buffer);
    if (!low() && getName()[0] != '\0') {
        buffer.setTextBrush(isDisabled() ? platform::Rgb{100, 100, 100} : platform::Rgb{0, 0, 0});
        vqRect label(0, 0, labelWidth(), client.height());
        vqFont font(0);
        font.selectInto(&buffer);
        buffer.drawTextTransparent(getName(), label, kTextVerticalCenter, true);
        font.deselect();
    }
    hline(buffer, grey(0), getTrackLeft(), getTrackRight() + 1, getTrackY());
    if (showScale_) drawScale(buffer);
    if (!isDisabled()) drawHandle(buffer);
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return true;
}
