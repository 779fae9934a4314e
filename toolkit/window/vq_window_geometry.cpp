// vqWindow: hosting, rectangles and placement, conversions between windows, showing and hiding,
// parents, hit testing, mouse capture and keyboard focus.

#include <vector>

#include "platform/ui/paint.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/graphics/vq_layer_rect.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_window.h"

// ---- Host and native handle ----

vqWindow* vqWindow::getWindowedHost() {
    if (windowless_) return parent_ ? parent_->getWindowedHost() : this;
    // The topmost windowed ancestor below the multiple-document client: the panel, dialog,
    // document or top-level window the window belongs to.
    platform::Win* mdiClient = vqGetMDIClientWindow();
    vqWindow* w = this;
    while (w->parent_ && w->parent_->nativeHandle_ != mdiClient)
        w = w->parent_;
    return w;
}

platform::Win* vqWindow::getNativeHandle() {
    if (windowless_) {
        vqWindow* host = getWindowedHost();
        if (host != this) return host->getNativeHandle();
    }
    return nativeHandle_;
}

void vqWindow::setHandleAndOrigin(platform::Win* handle, int x, int y) {
    nativeHandle_ = handle;
    originX_ = x;
    originY_ = y;
}

void vqWindow::accumulateParentOffsets(vqRect& r) {
    // Up to the host, whose client area the result is in; the host's own place in its parent
    // does not move what is drawn inside it.
    vqWindow* host = getWindowedHost();
    for (vqWindow* p = parent_; p && p != host; p = p->parent_)
        r.offset(p->rect_.left(), p->rect_.top());
}

void vqWindow::rectInHost(vqRect& out, bool withOrigin) {
    vqWindow* host = getWindowedHost();
    if (windowless_) {
        vqRect r = rect_;
        accumulateParentOffsets(r);
        if (withOrigin) r.offset(host->originX_, host->originY_);
        out = r;
        return;
    }
    vqRect client;
    getClientRect(client);
    out = fromLayerRect(
        platform::mapRect(nativeHandle_, host->getNativeHandle(), toLayerRect(client)));
}

// ---- Rectangles and placement ----

void vqWindow::setRect(const vqRect& rect) {
    rect_ = rect;
    if (!windowless_ && parent_ && nativeHandle_)
        platform::setRect(nativeHandle_, toLayerRect(rect));
}

void vqWindow::setRectAndParent(const vqRect& rect, vqWindow* parent) {
    parent_ = parent;
    rect_ = rect;
    platform::setRect(nativeHandle_, toLayerRect(rect));
}

void vqWindow::getClientRect(vqRect& out) {
    if (windowless_) {
        out.set(0, 0, rect_.width(), rect_.height());
        return;
    }
    out = fromLayerRect(platform::clientRect(nativeHandle_));
}

void vqWindow::getScreenRect(vqRect& out) {
    if (windowless_) {
        // Its place in the host, on the screen.
        vqRect inHost;
        rectInHost(inHost, true);
        out = fromLayerRect(platform::mapRect(getNativeHandle(), nullptr, toLayerRect(inHost)));
        return;
    }
    out = fromLayerRect(platform::windowRect(nativeHandle_));
}

void vqWindow::getScreenPosition(int* x, int* y) {
    platform::Rect r = platform::windowRect(getNativeHandle());
    if (x) *x = r.left;
    if (y) *y = r.top;
}

void vqWindow::getScreenSize(int* w, int* h) {
    platform::Rect r = platform::windowRect(getNativeHandle());
    if (w) *w = r.width();
    if (h) *h = r.height();
}

void vqWindow::moveTo(int x, int y) {
    rect_.setXYWH(x, y, rect_.width(), rect_.height());
    // A windowless window's native handle is its host's, which stays where it is.
    if (windowless_) return;
    platform::moveWin(nativeHandle_, {x, y});
}

void vqWindow::setClientSize(int w, int h) {
    if (windowless_) {
        rect_.setXYWH(rect_.left(), rect_.top(), w, h);
        return;
    }
    platform::Win* win = nativeHandle_;
    if (!platform::isWin(win)) return;
    // The frame around the client area is kept: the window grows by it.
    int nw = 0;
    int nh = 0;
    if (getWindowStyle() & kStyleCaption) {
        platform::Rect frame = platform::windowRect(win);
        platform::Rect client = platform::clientRect(win);
        nw = frame.width() - client.width();
        nh = frame.height() - client.height();
    }
    platform::Rect where = platform::winRect(win);
    platform::setRect(win, platform::Rect::fromXYWH(where.left, where.top, w + nw, h + nh));
}

void vqWindow::centerOnScreen() {
    int16_t x = int16_t((vqGetScreenWidth() - rect_.width()) / 2);
    int16_t y = int16_t((vqGetScreenHeight() - rect_.height()) / 2);
    platform::moveWin(nativeHandle_, {x, y});
}

void vqWindow::centerOnScreenLow() {
    int16_t x = int16_t((vqGetScreenWidth() - rect_.width()) / 2);
    int16_t free = int16_t(vqGetScreenHeight() - rect_.height());
    int16_t y = int16_t(free - free / 6);
    platform::moveWin(nativeHandle_, {x, y});
}

void vqWindow::moveToOnScreen(int x, int y) {
    vqWindow* host = getWindowedHost();
    int bottomLimit = vqGetScreenHeight() - rect_.height();
    platform::moveWin(host->getNativeHandle(), {x, y < bottomLimit ? y : bottomLimit});
}

// ---- Conversions between windows ----

void vqWindow::getOffsetTo(vqPoint& out, vqWindow* other) {
    vqRect mine;
    vqRect theirs;
    getScreenRect(mine);
    if (other) other->getScreenRect(theirs);
    out.set(mine.left() - theirs.left(), mine.top() - theirs.top());
    if (!other || !other->getParent()) out.y -= 20;
}

void vqWindow::rectToWindow(vqRect& r, vqWindow* other) {
    vqPoint d;
    getOffsetTo(d, other);
    r.offset(d.x, d.y);
}

void vqWindow::pointToWindow(vqPoint& p, vqWindow* other) {
    vqPoint d;
    getOffsetTo(d, other);
    p.offset(d.x, d.y);
}

// ---- Showing and hiding ----

void vqWindow::show() {
    setShown(true);
}

void vqWindow::hide() {
    setShown(false);
}

void vqWindow::setShown(bool shown) {
    if (windowless_) {
        hidden_ = !shown;
        return;
    }
    if (!nativeHandle_) return;
    platform::showWin(nativeHandle_, shown);
    platform::invalidate(nativeHandle_, nullptr, false);
}

bool vqWindow::isHidden() {
    if (windowless_) return hidden_;
    return !platform::isVisible(nativeHandle_);
}

// ---- Parents ----

vqWindow* vqWindow::setParent(vqWindow* parent) {
    vqWindow* previous = parent_;
    if (parent_) parent_->removeChild(this);
    parent_ = parent;
    if (parent) {
        parent->addChild(this);
        setNativeParent(parent->getNativeHandle());
    } else {
        setNativeParent(nullptr);
    }
    return previous;
}

platform::Win* vqWindow::setNativeParent(platform::Win* parent) {
    if (windowless_ || !platform::isWin(nativeHandle_)) return nullptr;
    return platform::setParent(nativeHandle_, parent);
}

// ---- Hit testing ----

vqWindow* vqWindow::windowlessChildAt(int x, int y) {
    std::vector<vqWindow*> kids(children_.begin(), children_.end());
    for (vqWindow* child : kids) {
        if (!child->windowless_) continue;
        if (child->hasChildren()) {
            if (vqWindow* inner = child->childAtPoint(x, y)) return inner;
        }
        if (child->isHidden()) continue;
        vqRect r;
        child->rectInHost(r, true);
        if (x >= r.left() && x < r.right() && y >= r.top() && y < r.bottom()) return child;
    }
    return nullptr;
}

vqWindow* vqWindow::childAtPoint(int x, int y) {
    if (windowless_) return hidden_ ? nullptr : windowlessChildAt(x, y);

    platform::Win* own = nativeHandle_;
    if (!own) return nullptr;
    platform::Win* hostWin = getWindowedHost()->getNativeHandle();
    platform::Point pt{x, y};
    platform::Win* found = own;
    for (;;) {
        platform::Win* next = found;
        for (platform::Win* w : platform::descendants(found)) {
            if (!platform::isVisible(w)) continue;
            platform::Rect r = platform::mapRect(w, hostWin, platform::clientRect(w));
            if (r.contains(pt)) {
                next = w;
                break;
            }
        }
        if (next == found) break;
        found = next;
    }
    if (found == own) return nullptr;
    return vqWindowFromNative(found);
}

vqWindow* vqWindow::deepestChildAt(int x, int y) {
    vqWindow* at = childAtPoint(x, y);
    for (int guard = 0; at && guard < 1000; ++guard) {
        vqWindow* next = at->childAtPoint(x, y);
        if (!next || next == at) break;
        at = next;
    }
    return at;
}

// ---- Capture and focus ----

void vqWindow::captureMouse() {
    if (windowless_) return;
    mouseCaptured_ = true;
    platform::setCapture(nativeHandle_);
}

void vqWindow::releaseMouse() {
    if (windowless_) return;
    mouseCaptured_ = false;
    platform::releaseCapture();
}

void vqWindow::setKeyboardFocus(vqWindow* w) {
    vqWindow* target = w ? w : this;
    vqWindow* current = vqGetFocusWindow();
    std::shared_ptr<const bool> alive = target->lifeToken();
    if (current && current != target) current->onFocusLost();
    if (!*alive) return;
    platform::setFocus(target->getNativeHandle());
    if (*alive) target->onFocusGained();
}

vqWindow* vqGetFocusWindow() {
    return vqWindowFromNative(platform::focusWin());
}

vqWindow* vqGetFocusHost() {
    vqWindow* focus = vqGetFocusWindow();
    return focus ? focus->getWindowedHost() : nullptr;
}

// ---- Tree walks ----

void vqWindow::idleTree() {
    std::shared_ptr<const bool> alive = lifeToken();
    std::vector<vqWindow*> kids(children_.begin(), children_.end());
    for (vqWindow* child : kids) {
        if (!*alive) return;
        if (children_.indexOf(child) >= 0) child->idleTree();
    }
    if (*alive) onIdle();
}

void vqWindow::reapplyRects(bool recurse) {
    if (recurse) {
        std::vector<vqWindow*> kids(children_.begin(), children_.end());
        for (vqWindow* child : kids)
            child->reapplyRects(true);
    }
    vqRect r;
    getRect(r);
    setRect(r);
}
