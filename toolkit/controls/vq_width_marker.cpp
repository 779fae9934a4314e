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

}  // namespace

vqWidthMarker::vqWidthMarker(const vqRect& rect, vqWindow* parent, int id,
                             const vqWidthMarkerOptions& options)
    : vqControl(rect, parent, "", id) {
    vqWidthMarker::initialize();
    lowerBound_ = options.lowerBound;
    upperBound_ = options.upperBound;
    position_ = options.position;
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
    std::shared_ptr<const bool> alive = lifeToken();
    // The drag begins with the position as it was; then the marker jumps to the pointer.
    notifyDragBegins(position_);
    if (!*alive) return false;
    position_ = double(event.point.x) + offset_;
    pressX_ = event.point.x;
    dragging_ = true;
    vqControl::onMouseDown(event);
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
    notifyDragContinues(position_);
    return false;
}

bool vqWidthMarker::onMouseUp(vqEvent& event) {
    if (isDisabled()) {
        notifyDragEnds(position_);
        return true;
    }
    dragging_ = false;
    // The position is what the parent hears: the release ends the press without a click.
    suppressClick_ = true;
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseUp(event);
    if (!*alive) return false;
    suppressClick_ = false;
    notifyDragEnds(position_);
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
