// Drawing devices over the window layer's canvases, and the pens and brushes selected into them.

#include "toolkit/graphics/vq_device.h"

#include "platform/bitmap.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/graphics/vq_layer_rect.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_window.h"

platform::Rgb vqDrawingColor(const vqColor& color) {
    return {uint8_t(color.getRed() >> 8), uint8_t(color.getGreen() >> 8),
            uint8_t(color.getBlue() >> 8)};
}

// ---- vqDevice ----

vqDevice::vqDevice(vqWindow* window, bool acquireNow) {
    initialize();
    window_ = window;
    if (acquireNow) acquireDC();
}

vqDevice::vqDevice(vqPicture& picture) {
    initialize();
    if (platform::Bitmap* pixels = picture.bitmap()) {
        ownCanvas_ = std::make_unique<platform::Canvas>(*pixels);
        dc_ = ownCanvas_.get();
        ownsDC_ = true;
    }
}

vqDevice::vqDevice(platform::Canvas* canvas) {
    initialize();
    dc_ = canvas;
    releaseOnDestroy_ = false;
}

vqDevice::~vqDevice() {
    if (ownsDC_) {
        dc_ = nullptr;
        ownCanvas_.reset();
    } else if (releaseOnDestroy_) {
        releaseDC();
    }
}

void vqDevice::initialize() {
    window_ = nullptr;
    savedOrigin_ = {};
    dc_ = nullptr;
    ownsDC_ = false;
    acquired_ = false;
    releaseOnDestroy_ = true;
}

platform::Canvas* vqDevice::hostCanvasFor(vqWindow* window) {
    vqWindow* host = window->getWindowedHost();
    if (host == window) return nullptr;
    if (platform::Canvas* attached = host->getDrawingContext()) return attached;
    // Outside its host's paint a windowless window draws on the host's window at once.
    hostCanvas_ = std::make_unique<platform::WindowCanvas>(host->getNativeHandle());
    if (!hostCanvas_->isOpen()) {
        hostCanvas_.reset();
        return nullptr;
    }
    return &hostCanvas_->canvas();
}

void vqDevice::acquireDC() {
    acquired_ = true;
    if (!window_) {
        // The screen's pixels belong to the display, which the layer does not draw on.
        dc_ = nullptr;
        return;
    }
    if (!window_->isWindowless()) {
        hostCanvas_ = std::make_unique<platform::WindowCanvas>(window_->getNativeHandle());
        dc_ = hostCanvas_->isOpen() ? &hostCanvas_->canvas() : nullptr;
        return;
    }
    dc_ = hostCanvasFor(window_);
    if (!dc_) return;
    vqRect inHost;
    window_->rectInHost(inHost, true);
    savedOrigin_ = dc_->windowOrigin();
    dc_->setWindowOrigin(savedOrigin_ - platform::Point{inHost.left(), inHost.top()});
}

void vqDevice::releaseDC() {
    if (!acquired_) return;
    acquired_ = false;
    if (dc_ && window_ && window_->isWindowless()) dc_->setWindowOrigin(savedOrigin_);
    dc_ = nullptr;
    hostCanvas_.reset();
}

void vqDevice::moveTo(int x, int y) {
    if (dc_) dc_->moveTo(x, y);
}

void vqDevice::lineTo(int x, int y) {
    if (dc_) dc_->lineTo(x, y);
}

void vqDevice::drawRect(const vqRect& r) {
    if (!dc_) return;
    const platform::Point outline[5] = {{r.left(), r.top()},
                                        {r.left(), r.bottom() - 1},
                                        {r.right() - 1, r.bottom() - 1},
                                        {r.right() - 1, r.top()},
                                        {r.left(), r.top()}};
    dc_->polyline(outline);
}

void vqDevice::frameRect(const vqRect& r, const vqBrush& brush) {
    if (dc_) dc_->frameRect(toLayerRect(r), brush.brush());
}

void vqDevice::fillRect(const vqRect& r, const vqBrush& brush) {
    if (dc_) dc_->fillRect(toLayerRect(r), brush.brush());
}

void vqDevice::invertRect(const vqRect& r) {
    if (dc_) dc_->invertRect(toLayerRect(r));
}

void vqDevice::drawCircle(const vqRect& r) {
    if (!dc_) return;
    int cx = (r.left() + r.right()) / 2;
    int cy = (r.top() + r.bottom()) / 2;
    dc_->moveTo(r.right() - 1, cy);
    dc_->arc(cx, cy, r.width() / 2, 0.0, 360.0);
}

void vqDevice::drawFocusRect(const vqRect& r) {
    if (dc_) dc_->focusRect(toLayerRect(r));
}

void vqDevice::setBackgroundColor(const vqColor& color) {
    if (dc_) dc_->setBackgroundColor(vqDrawingColor(color));
}

void vqDevice::getClientRect(vqRect& out) {
    if (window_) window_->getClientRect(out);
}

// ---- vqPaintDevice ----

vqPaintDevice::vqPaintDevice(vqWindow* window) : vqDevice(window, false) {
    initialize();
    window_ = window;
    beginPaint();
}

vqPaintDevice::~vqPaintDevice() {
    endPaint();
}

void vqPaintDevice::initialize() {
    vqDevice::initialize();
    painting_ = false;
    contextAttached_ = false;
    savedClip_.reset();
}

void vqPaintDevice::beginPaint() {
    if (painting_ || !window_) return;
    painting_ = true;
    windowless_ = window_->isWindowless();
    windowAlive_ = window_->lifeToken();
    if (!windowless_) {
        session_ = platform::beginPaint(window_->getNativeHandle());
        dc_ = session_.isOpen() ? &session_.canvas : nullptr;
        // Windows drawn through this one draw into the paint while it is open.
        if (dc_ && !window_->getDrawingContext()) {
            window_->attachDrawingContext(dc_, false);
            contextAttached_ = true;
        }
        return;
    }
    dc_ = hostCanvasFor(window_);
    if (!dc_) return;
    savedOrigin_ = dc_->windowOrigin();
    window_->rectInHost(hostRect_, true);
    platform::Region mine(toLayerRect(hostRect_));
    platform::Region clip;
    if (dc_->getClip(clip)) {
        savedClip_ = clip;
        clip.intersect(mine);
        dc_->selectClip(&clip);
    } else {
        dc_->selectClip(&mine);
    }
    dc_->setWindowOrigin(savedOrigin_ - platform::Point{hostRect_.left(), hostRect_.top()});
}

void vqPaintDevice::endPaint() {
    if (!painting_) return;
    painting_ = false;
    bool windowAlive = windowAlive_ && *windowAlive_;
    if (!windowless_) {
        if (contextAttached_ && windowAlive && window_->getDrawingContext() == dc_) {
            window_->attachDrawingContext(nullptr, false);
        }
        contextAttached_ = false;
        dc_ = nullptr;
        platform::endPaint(session_);
        return;
    }
    if (dc_) {
        dc_->setWindowOrigin(savedOrigin_);
        if (savedClip_) {
            // What is painted into the host later leaves this window alone.
            platform::Region back = *savedClip_;
            back.subtract(platform::Region(toLayerRect(hostRect_)));
            dc_->selectClip(&back);
        } else {
            dc_->selectClip(nullptr);
        }
    }
    savedClip_.reset();
    dc_ = nullptr;
    hostCanvas_.reset();
}

vqRect vqPaintDevice::getPaintRect() const {
    return fromLayerRect(session_.bounds);
}

// ---- Drawing items ----

vqDrawingItem::~vqDrawingItem() = default;

void vqDrawingItem::selectInto(vqDevice* device) {
    deselect();
    if (!device || !device->getDC()) return;
    device_ = device;
    applyTo(*device->getDC());
}

void vqDrawingItem::deselect() {
    if (device_ && device_->getDC()) restoreTo(*device_->getDC());
    device_ = nullptr;
}

void vqDrawingItem::detachHandles() {
    device_ = nullptr;
}

vqPen::vqPen(int width, const vqColor* color) {
    pen_ = platform::Pen::solid(width, color ? vqDrawingColor(*color) : platform::Rgb{0, 0, 0});
}

vqPen::~vqPen() {
    deselect();
}

vqBrush::vqBrush(const vqColor& color) {
    platform::Rgb c = vqDrawingColor(color);
    red = c.r;
    green = c.g;
    blue = c.b;
}

vqBrush::vqBrush(int r, int g, int b)
    : red(uint8_t((r >> 8) & 0xFF)),
      green(uint8_t((g >> 8) & 0xFF)),
      blue(uint8_t((b >> 8) & 0xFF)) {}

vqBrush::~vqBrush() {
    deselect();
}
