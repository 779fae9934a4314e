// The colour swatch: its colour, the chooser on release, and its drawing.

#include "toolkit/controls/vq_color_control.h"

#include <memory>
#include <optional>

#include "platform/ui/color_chooser.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_drawing_helpers.h"

namespace {

constexpr int kDisabledSwatchGrey = 140;
constexpr int kDisabledOutlineGrey = 128;

// The 16-bit channel of a chooser byte: the byte in the high half, the low half zero.
uint16_t swatchChannelOf(uint8_t chosen) {
    return static_cast<uint16_t>(chosen * 256);
}

}  // namespace

std::array<platform::Rgb, kSwatchCustomColorCount>& vqSwatchCustomColors() {
    static std::array<platform::Rgb, kSwatchCustomColorCount> colors{};
    return colors;
}

vqColorControl::vqColorControl(const vqRect& rect, vqWindow* parent, const char* name, int id,
                               vqColor color)
    : vqControl(rect, parent, name ? name : "", id) {
    color_.setRGB(0, 0, 0);
    setRGB(color);
    create();
}

vqColorControl::~vqColorControl() = default;

void vqColorControl::setColor(const vqColor& color) {
    color_ = color;
    redraw();
}

void vqColorControl::setRGB(vqColor color) {
    color_.setRGB(color.getRed(), color.getGreen(), color.getBlue());
}

platform::Rgb vqColorControl::chooserStartColor() const {
    return {static_cast<uint8_t>(color_.getRed() >> 8),
            static_cast<uint8_t>(color_.getGreen() >> 8),
            static_cast<uint8_t>(color_.getBlue() >> 8)};
}

bool vqColorControl::onDoubleClick(vqEvent&) {
    return false;
}

bool vqColorControl::onMouseUp(vqEvent& event) {
    // A disabled swatch only ends the press (it notifies nothing), so that the capture taken at
    // the press does not outlive it.
    if (isDisabled()) {
        vqControl::onMouseUp(event);
        return false;
    }
    // A release without a press of this swatch (the second click of a double click) opens
    // nothing.
    if (!isMouseDown()) return false;
    platform::ColorRequest request;
    vqWindow* host = getWindowedHost();
    request.owner = host ? host->getNativeHandle() : nullptr;
    request.initial = chooserStartColor();
    request.custom = vqSwatchCustomColors().data();
    request.fullOpen = true;
    if (isMouseCaptured()) releaseMouse();

    std::shared_ptr<const bool> alive = lifeToken();
    std::optional<platform::Rgb> chosen = platform::chooseColor(request);
    if (!*alive) return false;
    if (chosen) {
        color_.setRGB(swatchChannelOf(chosen->r), swatchChannelOf(chosen->g),
                      swatchChannelOf(chosen->b));
        notifyChange(color_);
        if (!*alive) return false;
    }
    redraw();
    // The colour is what the swatch reports: the release ends the press without a click.
    suppressClick_ = true;
    vqControl::onMouseUp(event);
    suppressClick_ = false;
    return false;
}

bool vqColorControl::draw(vqEvent&) {
    vqPaintDevice device(this);
    vqRect client;
    getClientRect(client);
    client.moveToOrigin();
    vqRect inside = client;
    inside.inset(1, 1);
    const bool disabled = isDisabled();
    vqBrush fill(disabled ? vqGreyColor(kDisabledSwatchGrey) : color_);
    device.fillRect(inside, fill);
    const vqColor outline = disabled ? vqGreyColor(kDisabledOutlineGrey) : vqGreyColor(0);
    vqPen pen(1, &outline);
    pen.selectInto(&device);
    device.drawRect(client);
    pen.deselect();
    return true;
}
