// The picture slider: value and pixel mapping along the top edge, dragging the thumb, the
// chooser's commands, and drawing.

#include "toolkit/controls/vq_picture_slider.h"

#include <algorithm>
#include <memory>

#include "toolkit/controls/vq_picture_chooser.h"
#include "toolkit/window/vq_shell_services.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_offscreen_device.h"
#include "toolkit/window/vq_loops.h"

namespace {

constexpr const char* kChooserPrompt = "Image or Movie Selected: ";

}  // namespace

vqPictureSlider::vqPictureSlider(const vqRect& rect, vqWindow* parent, int id,
                                 const vqPictureSliderOptions& options)
    : vqPictureButton(rect, parent, id,
                      {.offsetX = kInset,
                       .offsetY = kInset,
                       .areaWidth = rect.width() - 2 * kInset,
                       .areaHeight = rect.height() - kInset}) {
    vqPictureSlider::initialize();
    if (options.withChooser) {
        // Below the thumb's strip, inset at the sides, down to the control's own bottom edge.
        vqRect area(kInset, kInset, rect.width() - kInset, rect.height());
        chooser_ = new vqPictureChooser(area, this, id, {.prompt = kChooserPrompt});
    }
    minimum_ = options.minimum;
    maximum_ = options.maximum;
    value_ = options.value;
    dragging_ = 0;
}

vqPictureSlider::~vqPictureSlider() {
    delete chooser_;
}

void vqPictureSlider::initialize() {
    minimum_ = maximum_ = value_ = 0;
    dragging_ = 0;
}

void vqPictureSlider::setToolTip(const char* text, bool force) {
    vqWindow::setToolTip(text, force);
    if (chooser_) chooser_->setToolTip(text, force);
}

void vqPictureSlider::setValue(double value) {
    value_ = value;
    redraw();
}

void vqPictureSlider::setMinimum(double x) {
    minimum_ = x;
    if (value_ < x) value_ = x;
    redraw();
}

void vqPictureSlider::setMaximum(double x) {
    maximum_ = x;
    if (value_ > x) value_ = x;
    redraw();
}

// ---- Geometry ----

int vqPictureSlider::getTrackLeft() {
    vqRect client;
    getClientRect(client);
    return client.left() + kInset;
}

int vqPictureSlider::getTrackRight() {
    vqRect client;
    getClientRect(client);
    return client.right() - kInset;
}

int vqPictureSlider::getTrackLength() {
    vqRect client;
    getClientRect(client);
    return client.width() - 2 * kInset - 1;
}

int vqPictureSlider::positionFromValue() {
    double range = maximum_ - minimum_;
    // An empty range (or a track with no length) has one place for every value: the left end.
    double x = kInset;
    if (range != 0) x = (value_ - minimum_) * getTrackLength() / range + kInset;
    if (x > getTrackRight()) x = getTrackRight();
    if (x < getTrackLeft()) x = getTrackLeft();
    return int(x);
}

double vqPictureSlider::valueFromPosition() {
    int length = getTrackLength();
    // A track without length maps every position to the minimum.
    if (length <= 0) return minimum_;
    return (maximum_ - minimum_) * (thumbPosition_ - getTrackLeft()) / length + minimum_;
}

// ---- The mouse ----

bool vqPictureSlider::onMouseDown(vqEvent& event) {
    if (isDisabled()) return true;
    std::shared_ptr<const bool> alive = lifeToken();
    notifyDragBegins(value_);
    if (!*alive) return false;
    pressX_ = lastX_ = event.point.x;
    int x = event.point.x;
    // A press on the thumb takes it where it was caught; beside it, the thumb jumps there.
    if (getThumbLeft() < x && x < getThumbRight()) {
        moving_ = false;
        grabOffset_ = positionFromValue() - x;
    } else {
        moving_ = true;
        grabOffset_ = 0;
    }
    vqControl::onMouseDown(event);
    dragging_ = 1;
    onMouseMove(event);
    if (!*alive) return false;
    redraw();
    if (chooser_) chooser_->redraw();
    return false;
}

bool vqPictureSlider::onMouseMove(vqEvent& event) {
    if (isDisabled()) return true;
    std::shared_ptr<const bool> alive = lifeToken();
    vqControl::onMouseMove(event);
    if (!*alive || !isMouseDown()) return false;
    int x = event.point.x;
    if (!moving_ && x != pressX_) moving_ = true;
    if (moving_ && dragging_ == 1) {
        double before = value_;
        thumbPosition_ = x + grabOffset_;
        value_ = std::clamp(valueFromPosition(), std::min(minimum_, maximum_),
                            std::max(minimum_, maximum_));
        lastX_ = x;
        if (value_ != before) {
            redraw();
            if (vqShell().realtimeSliders() != vqIsShiftKeyDown()) notifyDragContinues(value_);
            if (!*alive) return false;
        }
    }
    if (chooser_) chooser_->redraw();
    return false;
}

bool vqPictureSlider::onMouseUp(vqEvent& event) {
    if (isDisabled()) {
        notifyDragEnds(value_);
        return true;
    }
    dragging_ = 0;
    std::shared_ptr<const bool> alive = lifeToken();
    bool suppressed = suppressClick_;
    suppressClick_ = true;
    vqControl::onMouseUp(event);
    if (!*alive) return false;
    suppressClick_ = suppressed;
    notifyDragEnds(value_);
    if (!*alive) return false;
    if (chooser_) chooser_->redraw();
    return false;
}

bool vqPictureSlider::onControlChange(vqControl& control, const vqControlChange& change) {
    if (&control != chooser_) return vqPictureButton::onControlChange(control, change);
    redraw();
    forwardChange(change, kChooserPart);
    return true;
}

// ---- Drawing ----

void vqPictureSlider::drawSlider(vqDevice& device) {
    int pos = positionFromValue();
    int tip = getTrackY();
    vqPoint corners[3] = {vqPoint(pos, tip), vqPoint(pos + kInset, 0), vqPoint(pos - kInset, 0)};
    vqRegion thumb(corners, 3);
    uint16_t level = dragging_ == 1 ? 0xC4C4 : 0xE4E4;
    device.fillRegion(thumb, vqBrush(vqColor(level, level, level, vqColor::kRGB)));
    device.frameRegion(thumb, vqBrush(vqColor(6)));
}

bool vqPictureSlider::draw(vqEvent&) {
    vqOffscreenDevice buffer(this);
    drawBackground(buffer);
    if (chooser_)
        chooser_->markForRedraw();  // it draws itself
    else
        drawPicture(buffer);
    if (!isDisabled()) drawSlider(buffer);
    vqPaintDevice device(this);
    buffer.copyToDevice(device);
    return false;
}
