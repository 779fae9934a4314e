#pragma once
// A one-pixel line in a colour, the controls' most common stroke: a pen of its own is selected
// for the line and deselected after it.

#include "core/vq_color.h"
#include "toolkit/graphics/vq_device.h"

inline void vqDrawLine(vqDevice& device, const vqColor& color, int x0, int y0, int x1, int y1) {
    vqPen pen(1, &color);
    pen.selectInto(&device);
    device.moveTo(x0, y0);
    device.lineTo(x1, y1);
    pen.deselect();
}
