// vqWindow: the redraw marks and the update pass, the base drawing operations, the background
// painting, and the buffered host.

#include <vector>

#include "platform/bitmap.h"
#include "platform/draw/canvas.h"
#include "platform/ui/paint.h"
#include "platform/ui/window.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/graphics/vq_device.h"
#include "toolkit/graphics/vq_layer_rect.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_window.h"

namespace {

// The interface grey that windows without a colour of their own are filled with.
constexpr int kDefaultBackgroundSystemColor = 1;

vqColor fillColorOf(const vqColor* own) {
    return own ? *own : vqColor(kDefaultBackgroundSystemColor);
}

// Draws a windowless window's subtree into its host: children first, so that, with each device
// cutting its window out of the host's clip afterwards, no window paints over those drawn
// before it.
void paintWindowlessSubtree(vqWindow* w) {
    std::shared_ptr<const bool> alive = w->lifeToken();
    std::vector<vqWindow*> kids;
    for (int i = 0; i < w->childCount(); ++i)
        kids.push_back(w->childAt(i));
    for (vqWindow* child : kids) {
        if (!*alive) return;
        if (child->isWindowless() && !child->isHidden()) paintWindowlessSubtree(child);
    }
    if (!*alive) return;
    vqEvent event;
    event.window = w;
    w->draw(event);
}

}  // namespace

// ---- The update pass ----

void vqWindow::redrawMarked(bool force) {
    std::shared_ptr<const bool> alive = lifeToken();
    // Windowless windows draw here without a Paint: what they show catches up first too.
    platform::runBeforePaint();
    if (!*alive) return;
    bool marked = force || needsRedraw_;
    bool hidden = isHidden();
    if (marked && buffered_ && !hidden && windowless_) {
        vqEvent event;
        event.window = this;
        draw(event);
        if (!*alive) return;
    }
    if (!hidden) {
        std::vector<vqWindow*> kids(children_.begin(), children_.end());
        for (vqWindow* child : kids) {
            if (!*alive) return;
            if (children_.indexOf(child) >= 0) child->redrawMarked(marked);
        }
    }
    if (marked && !buffered_ && !hidden) {
        if (windowless_) {
            vqEvent event;
            event.window = this;
            draw(event);
        } else {
            // Painted now, through the layer's Paint message.
            platform::invalidate(nativeHandle_, nullptr, false);
            platform::updateNow(nativeHandle_);
        }
        if (!*alive) return;
    }
    needsRedraw_ = false;
}

void vqWindow::clearRedrawMarks() {
    needsRedraw_ = false;
    for (vqWindow* child : children_)
        child->clearRedrawMarks();
}

void vqWindow::markTreeForRedraw() {
    needsRedraw_ = true;
    for (vqWindow* child : children_)
        child->markTreeForRedraw();
}

void vqWindow::invalidateNative() {
    if (!nativeHandle_) return;
    if (!windowless_) {
        platform::invalidate(nativeHandle_, nullptr, false);
        return;
    }
    vqWindow* host = getWindowedHost();
    platform::Win* hostWin = host->getNativeHandle();
    if (!hostWin) return;
    vqRect r;
    rectInHost(r, true);
    platform::Rect area = toLayerRect(r);
    platform::invalidate(hostWin, &area, false);
}

// ---- Drawing ----

bool vqWindow::draw(vqEvent&) {
    vqPaintDevice device(this);
    drawPictureOrBackground(device, true);
    return false;
}

bool vqWindow::drawOnDevice(vqEvent& event) {
    const vqDrawData* target = event.get<vqDrawData>();
    if (!target || !target->device) return false;
    drawPictureOrBackground(*target->device, false);
    return false;
}

void vqWindow::drawPictureOrBackground(vqDevice& device, bool greyWithoutColor) {
    if (!backgroundPicture_) {
        drawBackground(device);
        return;
    }
    if (backgroundColor_ || greyWithoutColor) {
        vqRect client;
        getClientRect(client);
        vqBrush fill(fillColorOf(backgroundColor_));
        device.fillRect(client, fill);
    }
    backgroundPicture_->draw(device, -backgroundOffsetX_, -backgroundOffsetY_, 0);
}

bool vqWindow::drawBackground(vqDevice& device) {
    vqWindow* host = getWindowedHost();
    if (host != this) {
        // The picture of the nearest ancestor that has one continues across this window.
        vqWindow* withPicture = nullptr;
        for (vqWindow* a = parent_; a; a = a->parent_) {
            if (a->backgroundPicture_) {
                withPicture = a;
                break;
            }
            if (a == host) break;
        }
        if (withPicture) {
            vqRect theirs;
            vqRect mine;
            withPicture->rectInHost(theirs, true);
            rectInHost(mine, true);
            withPicture->backgroundPicture_->draw(device, theirs.left() - mine.left(),
                                                  theirs.top() - mine.top(), 0);
            return true;
        }
    }
    vqRect client;
    getClientRect(client);
    vqBrush fill(fillColorOf(backgroundColor_));
    device.fillRect(client, fill);
    if (backgroundPicture_) {
        // Anchored to the bottom-left corner.
        backgroundPicture_->draw(
            device, backgroundOffsetX_,
            backgroundOffsetY_ + client.height() - backgroundPicture_->getHeight(), 0);
    }
    return false;
}

void vqWindow::paintWindowlessChildren() {
    if (windowless_ || !platform::isWin(nativeHandle_) || isHidden() || drawingContext_) return;
    bool any = false;
    for (vqWindow* child : children_)
        any = any || (child->isWindowless() && !child->isHidden());
    if (!any) return;

    platform::WindowCanvas canvas(nativeHandle_);
    // Each window's device cuts its rectangle out of this clip when done.
    platform::Region all(platform::clientRect(nativeHandle_));
    canvas.canvas().selectClip(&all);
    std::shared_ptr<const bool> alive = lifeToken();
    attachDrawingContext(&canvas.canvas(), false);
    std::vector<vqWindow*> kids(children_.begin(), children_.end());
    for (vqWindow* child : kids) {
        if (!*alive) return;
        if (children_.indexOf(child) >= 0 && child->isWindowless() && !child->isHidden()) {
            paintWindowlessSubtree(child);
        }
    }
    if (*alive) attachDrawingContext(nullptr, false);
}

// ---- Buffered host ----

void vqWindow::attachDrawingContext(platform::Canvas* canvas, bool owned) {
    vqWindow* host = getWindowedHost();
    if (host != this) {
        host->attachDrawingContext(canvas, owned);
        return;
    }
    if (ownsDrawingContext_ && drawingContext_ != canvas) delete drawingContext_;
    drawingContext_ = canvas;
    ownsDrawingContext_ = owned;
    backBufferCanvas_.reset();
    backBuffer_.reset();
    if (buffered_ && canvas) {
        // The back buffer takes what is drawn through the host: 24-bit rows, bottom row first.
        vqRect client;
        getClientRect(client);
        backBuffer_ =
            std::make_unique<platform::Bitmap>(client.width(), client.height(), 24, false);
        backBufferCanvas_ = std::make_unique<platform::Canvas>(*backBuffer_);
        if (ownsDrawingContext_) delete drawingContext_;
        drawingContext_ = backBufferCanvas_.get();
        ownsDrawingContext_ = false;
    }
}

uint8_t* vqWindow::getPixelBuffer(int w, int h) {
    if (w < 0 || h < 0) return nullptr;
    if (w != pixelBufferWidth_ || h != pixelBufferHeight_ || pixelBuffer_.empty()) {
        pixelBuffer_.assign(size_t(w) * size_t(h) * 4, 0);
        pixelBufferWidth_ = w;
        pixelBufferHeight_ = h;
    }
    return pixelBuffer_.data();
}

uint8_t* vqWindow::readBackBufferRGBA() {
    if (!backBuffer_) return nullptr;
    vqRect client;
    getClientRect(client);
    int w = std::min(client.width(), backBuffer_->width());
    int h = std::min(client.height(), backBuffer_->height());
    uint8_t* out = getPixelBuffer(client.width(), client.height());
    if (!out) return nullptr;
    for (int y = 0; y < h; ++y) {
        const uint8_t* row = backBuffer_->rowAddress(y);
        uint8_t* dst = out + size_t(y) * size_t(client.width()) * 4;
        for (int x = 0; x < w; ++x) {
            dst[4 * x + 0] = row[3 * x + 0];
            dst[4 * x + 1] = row[3 * x + 1];
            dst[4 * x + 2] = row[3 * x + 2];
            dst[4 * x + 3] = 255;
        }
    }
    return out;
}
