// The off-screen back buffer of a window's paint.

#include "toolkit/graphics/vq_offscreen_device.h"

#include <algorithm>

#include "toolkit/graphics/vq_layer_rect.h"
#include "toolkit/window/vq_window.h"

vqOffscreenDevice::vqOffscreenDevice(vqWindow* window) : vqDevice(window, false) {
    vqRect client;
    if (window) window->getClientRect(client);
    width_ = std::max(0, client.width());
    height_ = std::max(0, client.height());
    bitmap_ = std::make_unique<platform::Bitmap>(width_, height_, 24, false);
    header_ = bitmap_->header();
    if (!bitmap_->isEmpty()) {
        ownCanvas_ = std::make_unique<platform::Canvas>(*bitmap_);
        dc_ = ownCanvas_.get();
        ownsDC_ = true;
    }
}

vqOffscreenDevice::~vqOffscreenDevice() {
    dc_ = nullptr;
    ownCanvas_.reset();
}

void vqOffscreenDevice::copyToDevice(vqDevice* destination) {
    if (!destination || !destination->getDC() || bitmap_->isEmpty()) return;
    vqRect r;
    destination->getClientRect(r);
    destination->getDC()->setDIBits(r.left(), r.top(), r.width(), r.height(), 0, 0, 0, height_,
                                    bitmap_->view());
}

void vqOffscreenDevice::blitToAt(vqDevice* destination, const vqRect& source,
                                 const vqRect& target) {
    if (!destination || !destination->getDC() || bitmap_->isEmpty()) return;
    destination->getDC()->setDIBits(target.left(), target.top(), target.width(), target.height(),
                                    source.left(), source.top(), 0, height_, bitmap_->view());
}
