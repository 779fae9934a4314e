#pragma once
// Small drawing helpers the controls share: the interface greys as colours, and a one-pixel line
// in a colour.

#include "core/vq_color.h"
#include "toolkit/graphics/vq_device.h"

// Level 0..255 in every channel, each 8-bit level v held as the 16-bit channel v × 257 so that
// it draws as exactly v.
inline vqColor vqGreyColor(int level) {
    const auto channel = vqColor::from8Bit(static_cast<uint8_t>(level));
    return vqColor(channel, channel, channel, vqColor::kRGB);
}

// A one-pixel line in the colour from (x0, y0) to (x1, y1), the end point excluded; the device's
// pen is put back afterwards.
inline void vqDrawLine(vqDevice& device, const vqColor& color, int x0, int y0, int x1, int y1) {
    vqPen pen(1, &color);
    pen.selectInto(&device);
    device.moveTo(x0, y0);
    device.lineTo(x1, y1);
    pen.deselect();
}
