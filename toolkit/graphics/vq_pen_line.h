#pragma once
// The strokes the drawn controls make their edges and ticks of: a line in one colour with a
// 1-pixel pen (the pen put back afterwards; the end point is not drawn), and the grey of an
// 8-bit level.

#include <cstdint>

#include "toolkit/graphics/vq_device.h"

inline void vqDrawPenLine(vqDevice& device, const vqColor& color, int x0, int y0, int x1, int y1) {
    vqPen pen(1, &color);
    pen.selectInto(&device);
    device.moveTo(x0, y0);
    device.lineTo(x1, y1);
    pen.deselect();
}

inline vqColor vqGreyLevel(int level) {
    const auto channel = uint16_t(level * 257);
    return vqColor(channel, channel, channel, vqColor::kRGB);
}
