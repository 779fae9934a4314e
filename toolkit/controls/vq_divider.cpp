// The two-tone divider: its tones and its drawing.

#include "toolkit/controls/vq_divider.h"

#include <cstdint>
#include <cstring>

#include "toolkit/graphics/vq_device.h"

namespace {

// A channel scaled by the factor, truncated, kept to its low 16 bits.
uint16_t scaledDividerChannel(uint16_t channel, double factor) {
    return static_cast<uint16_t>(static_cast<int64_t>(channel * factor) & 0xFFFF);
}

}  // namespace

vqDivider::vqDivider(const vqRect& rect, vqWindow* parent, const vqDividerOptions& options)
    : vqControl(rect, parent, "", 0) {
    vqDivider::initialize();
    darker_ = options.darker;
    create();
    setColor(options.color);
}

vqDivider::~vqDivider() {
    releaseColors();
}

void vqDivider::initialize() {
    color_ = secondColor_ = nullptr;
    darker_ = false;
}

void vqDivider::getTypeName(char* out) const {
    std::strcpy(out, "vqDivider");
}

void vqDivider::releaseColors() {
    delete color_;
    delete secondColor_;
    color_ = secondColor_ = nullptr;
}

vqColor vqDivider::secondToneOf(const vqColor& color, bool darker) {
    const double factor = darker ? 0.666667 : 1.5;
    return vqColor(scaledDividerChannel(color.getRed(), factor),
                   scaledDividerChannel(color.getGreen(), factor),
                   scaledDividerChannel(color.getBlue(), factor), vqColor::kRGB);
}

void vqDivider::setColor(const vqColor& color) {
    releaseColors();
    color_ = new vqColor(color);
    secondColor_ = new vqColor(secondToneOf(color, darker_));
    redraw();
}

bool vqDivider::isVertical() {
    vqRect client;
    getClientRect(client);
    return client.width() < client.height();
}

bool vqDivider::draw(vqEvent&) {
    vqPaintDevice device(this);
    drawBackground(device);
    if (!color_ || !secondColor_) return false;
    vqRect client;
    getClientRect(client);
    client.moveToOrigin();
    // The first tone takes the floor of half the thickness, the second tone the rest.
    vqRect first = client;
    vqRect second = client;
    if (isVertical()) {
        first.setRight(client.left() + client.width() / 2);
        second.setLeft(first.right());
    } else {
        first.setBottom(client.top() + client.height() / 2);
        second.setTop(first.bottom());
    }
    device.fillRect(first, vqBrush(*color_));
    device.fillRect(second, vqBrush(*secondColor_));
    return false;
}
