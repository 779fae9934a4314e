// The colour patch.

#include "toolkit/controls/vq_fill.h"

#include <cstring>

#include "toolkit/graphics/vq_device.h"

vqFill::vqFill(const vqRect& rect, vqWindow* parent, const vqFillOptions& options)
    : vqControl(rect, parent, "", 0) {
    create();
    setColor(options.color);
    outline_ = options.outline;
}

vqFill::~vqFill() = default;

void vqFill::initialize() {
    vqControl::initialize();
    color_.reset();
    outline_ = false;
}

void vqFill::getTypeName(char* out) const {
    std::strcpy(out, "vqFill");
}

void vqFill::setColor(const vqColor& color) {
    color_ = std::make_unique<vqColor>(color);
    markForRedraw();
}

bool vqFill::draw(vqEvent&) {
    vqPaintDevice device(this);
    drawBackground(device);
    if (!color_) return true;
    vqRect client;
    getClientRect(client);
    vqBrush brush(*color_);
    if (outline_)
        device.frameRect(client, brush);
    else
        device.fillRect(client, brush);
    return true;
}
