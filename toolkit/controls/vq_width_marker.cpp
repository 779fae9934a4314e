// The width marker: dragging it between its bounds, what the parent hears, and its look.

#include "toolkit/controls/vq_width_marker.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"

namespace {

constexpr uint16_t kMarkerGrey = 0xDDDD;
constexpr uint16_t kMarkerHeldGrey = 0xBBBB;
constexpr int kMarkerFrameColor = 9;
// What a press tells before its first drag step.
constexpr int kMarkerNotifyPress = 1;

}  // namespace

vqWidthMarker::vqWidthMarker(const vqRect& rect, vqWindow* parent, int id, double lowerBound,
                             double upperBound, double position)
    : vqControl(rect, parent, "", id) {
    vqWidthMarker::initialize();
    lowerBound_ = lowerBound;
    upperBound_ = upperBound;
    position_ = position;
    offset_ = 0;
    create();
}

vqWidthMarker::~vqWidthMarker() = default;

void vqWidthMarker::initialize() {
    lowerBound_ = upperBound_ = position_ = 0;
    dragging_ = false;
}

void vqWidthMarker::setPosition(double position) {
    if (std::isnan(position)) return;
    position_ = position;
    redraw();
}

void vqWidthMarker::setLowerBound(double x) {
    if (std::isnan(x)) return;
    lowerBound_ = x;
    if (position_ < x) position_ = x;
    redraw();
}

void vqWidthMarker::setUpperBound(double x) {
    if (std::isnan(x)) return;
    upperBound_ = x;
    if (position_ > x) position_ = x;
    redraw();
}

int vqWidthMarker::getPixelPosition() {
    // In doubles, so that neither a huge position nor the offset can overflow the integer.
    double pixel = std::trunc(position_) - offset_;
    return int(std::clamp(pixel, double(-kPixelLimit), double(kPixelLimit)));
}

int vqWidthMarker::getClientHeight() {
    vqRect client;
    getClientRect(client);
    return client.bottom() - client.top();
}

// ---- The mouse ----

bool vqWidthMarker::onMouseDown(vqEvent& event) {
    if (isDisabled()) return true;
    // The marker jumps to the pointer.
    position_ = double(event.point.x) + offset_;
    pressX_ = event.point.x;
    dragging_ = true;
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseDown(event);
    notifyParent(kMarkerNotifyPress, kControlNotification);
    if (*alive) onMouseMove(event);
    return false;
}

bool vqWidthMarker::onMouseMove(vqEvent& event) {
    if (isDisabled()) return true;
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseMove(event);
    if (!*alive || !isMouseDown()) return false;
    if (event.point.x != pressX_) dragging_ = true;
    if (!dragging_) return false;
    position_ = double(event.point.x) + offset_;
    if (position_ < lowerBound_) position_ = lowerBound_;
    if (upperBound_ <= position_) position_ = upperBound_;
    redraw();
    notifyParent(kNotifyClicked, kControlNotification);
    return false;
}

bool vqWidthMarker::onMouseUp(vqEvent& event) {
    if (isDisabled()) return true;
    // A Shift-drag sets the width without the click that would commit it.
    bool quiet = dragging_ && event.shiftDown;
    dragging_ = false;
    bool suppressed = suppressClick_;
    if (quiet) suppressClick_ = true;
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseUp(event);
    if (*alive) suppressClick_ = suppressed;
    return false;
}

// ---- Drawing ----

void vqWidthMarker::drawMarker(vqDevice& device, int) {
    const int x = getPixelPosition();
    vqPoint corners[3] = {vqPoint(x, kTipY), vqPoint(getMarkerLeft() - 2, kBaseY),
                          vqPoint(getMarkerRight() + 2, kBaseY)};
    vqRegion marker(corners, 3);
    const uint16_t grey = dragging_ ? kMarkerHeldGrey : kMarkerGrey;
    device.fillRegion(marker, vqBrush(vqColor(grey, grey, grey, vqColor::kRGB)));
    device.frameRegion(marker, vqBrush(vqColor(kMarkerFrameColor)));
}

bool vqWidthMarker::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    drawBackground(buffer);
    if (!isDisabled()) drawMarker(buffer, getClientHeight());
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return false;
}
