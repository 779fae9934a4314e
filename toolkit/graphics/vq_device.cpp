// Drawing devices over the window layer's canvases, and the pens and brushes selected into them.

#include "toolkit/graphics/vq_device.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/bitmap.h"
#include "platform/utf8.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/graphics/vq_layer_rect.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_window.h"

namespace {

// What smooth drawing takes of a text: at most kMaxSmoothText UTF-16 units, carriage returns
// turned into line breaks.
std::string smoothText(const char* text) {
    std::string_view all(text);
    size_t units = 0;
    size_t pos = 0;
    while (pos < all.size()) {
        char32_t c;
        size_t len = platform::utf8Decode(all, pos, c);
        size_t need = c > 0xFFFF ? 2 : 1;
        if (units + need > vqDevice::kMaxSmoothText) break;
        units += need;
        pos += len;
    }
    std::string s = platform::toValidUtf8(all.substr(0, pos));
    std::replace(s.begin(), s.end(), '\r', '\n');
    return s;
}

}  // namespace

platform::Rgb vqDrawingColor(const vqColor& color) {
    return {uint8_t(color.getRed() >> 8), uint8_t(color.getGreen() >> 8),
            uint8_t(color.getBlue() >> 8)};
}

void vqDrawLine(vqDevice& device, const vqColor& color, int x0, int y0, int x1, int y1) {
    vqPen pen(1, &color);
    pen.selectInto(&device);
    device.moveTo(x0, y0);
    device.lineTo(x1, y1);
    pen.deselect();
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
    textFont_.reset();
    textBrush_ = {0, 0, 0};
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

void vqDevice::drawSelectionFrame(const vqRect& r) {
    vqBrush red(0xFFFF, 0, 0);
    vqBrush white(0xFFFF, 0xFFFF, 0xFFFF);
    drawMarquee(r, red, white);
}

void vqDevice::drawMarquee(const vqRect& r, const vqBrush& background, const vqBrush& hatch) {
    if (!dc_) return;
    int saved = dc_->save();
    dc_->setBackgroundColor({background.red, background.green, background.blue});
    dc_->setBackgroundMode(platform::BackgroundMode::Opaque);
    dc_->frameRect(toLayerRect(r), platform::Brush::hatched(platform::Hatch::ForwardDiagonal,
                                                            {hatch.red, hatch.green, hatch.blue}));
    dc_->restore(saved);
}

void vqDevice::fillRegion(const vqRegion& region, const vqBrush& brush) {
    if (dc_) dc_->fillRegion(region.region(), brush.brush());
}

void vqDevice::frameRegion(const vqRegion& region, const vqBrush& brush) {
    if (dc_) dc_->frameRegion(region.region(), brush.brush(), 1, 1);
}

void vqDevice::drawText(const char* text, const vqRect& r, int flags) {
    drawTextWith(text, r, flags, false, true);
}

void vqDevice::drawTextTransparent(const char* text, const vqRect& r, int flags, bool wordBreak) {
    drawTextWith(text, r, flags, true, wordBreak);
}

void vqDevice::drawTextWith(const char* text, const vqRect& r, int flags, bool transparent,
                            bool wordBreak) {
    if (!dc_ || !text) return;
    // Vertical centring is asked for with bit 1, but the multi-line layout starts at the top.
    unsigned format = (flags & kTextCentered) ? unsigned(platform::TextFormat::Center) : 0u;
    int saved = dc_->save();
    if (textFont_) {
        // Smooth text: carriage returns break lines, and only so much text fits the conversion.
        std::string s = smoothText(text);
        dc_->setFont(*textFont_);
        dc_->setTextColor(textBrush_);
        dc_->setBackgroundMode(platform::BackgroundMode::Transparent);
        dc_->drawText(s, toLayerRect(r), format | platform::TextFormat::WordBreak);
    } else {
        if (transparent) dc_->setBackgroundMode(platform::BackgroundMode::Transparent);
        if (wordBreak) format |= platform::TextFormat::WordBreak;
        dc_->drawText(text, toLayerRect(r), format);
    }
    dc_->restore(saved);
}

int vqDevice::getTextWidth(const char* text) {
    if (!textFont_ || !text) return 0;
    std::string s = smoothText(text);
    return platform::measureText(*textFont_, s, 32767, platform::TextFormat::WordBreak).width;
}

int vqDevice::getTextHeight(const char* text) {
    if (!dc_ || !text) return 0;
    // Tabs count as the spaces they open up to, eight columns apart.
    std::string expanded;
    for (const char* c = text; *c; ++c) {
        if (*c == '\t') {
            do {
                expanded += ' ';
            } while (expanded.size() % 8 != 0);
        } else {
            expanded += *c;
        }
    }
    return dc_->textExtent(expanded).height;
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

void vqBrush::selectInto(vqDevice* device) {
    vqDrawingItem::selectInto(device);
    if (device) device->setTextBrush({red, green, blue});
}

// ---- Fonts ----

vqFont::vqFont(int style) {
    bool large = style == 2 || style == 3;
    bool bold = style == 1 || style == 3;
    make("Arial", large ? 14 : 11, bold, false);
    std::strcpy(faceName_, "Arial");
}

vqFont::vqFont(const char* face, int height, bool bold, bool italic) {
    make(face, height, bold, italic);
}

vqFont::vqFont(int, int, int height, const char* face) {
    make(face, height, false, false);
}

vqFont::~vqFont() {
    deselect();
}

void vqFont::make(const char* face, int height, bool bold, bool italic) {
    height_ = height;
    bold_ = bold;
    font_.face = face ? face : "";
    font_.px = height;
    font_.heightIsCell = true;
    font_.weight = bold ? 700 : 400;
    font_.italic = italic;
    font_.smooth = false;
}

void vqFont::selectInto(vqDevice* device) {
    vqDrawingItem::selectInto(device);
    if (!device) return;
    if (!faceName_[0]) {
        device->setTextFont(std::nullopt);
        return;
    }
    // The smooth typeface is sized by its em, as the anti-aliased text asked for it.
    platform::Font smooth = font_;
    smooth.face = faceName_;
    smooth.heightIsCell = false;
    smooth.italic = false;
    smooth.smooth = true;
    device->setTextFont(smooth);
}

// ---- Regions ----

vqRegion::vqRegion(const vqPoint* points, int count) {
    if (!points || count < 3) return;
    std::vector<platform::Point> corners;
    corners.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        corners.push_back({points[i].x, points[i].y});
    region_ = platform::Region::polygon(corners, platform::FillMode::Alternate);
}

vqRegion::~vqRegion() = default;

void vqRegion::detachHandle() {
    region_ = platform::Region();
}
