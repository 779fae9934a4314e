#include "platform/ui/paint.h"

#include <cairo.h>

#include <cstring>

#include "platform/ui/ui_state.h"
#include "platform/ui/window_geometry.h"

namespace platform {

using detail::hold;
using detail::rec;
using detail::state;
using detail::WinRec;

namespace {

// Kept outside the layer's state: its owner (the program's change delivery) may be made before the
// layer starts and outlive a test's shutdown.
std::function<void()>& beforePaint() {
    static std::function<void()> call;
    return call;
}
bool inBeforePaint = false;

// The part of win's client area that its ancestors' client areas leave visible, in win's client
// coordinates: a child reaching past its parent is cut off by it.
Rect visibleArea(Win* win) {
    WinRec* r = rec(win);
    if (!r) return {};
    Rect area = r->clientSize();
    Point origin = clientOrigin(win);
    for (WinRec* a = r; a->kind == WinKind::Child;) {
        WinRec* p = rec(a->parent);
        if (!p) break;
        Rect parentArea = p->clientSize().offset(clientOrigin(a->parent) - origin);
        area = area.intersected(parentArea);
        a = p;
    }
    return area;
}

Win* firstToPaint(Win* win) {
    WinRec* r = rec(win);
    if (!r || !r->visible) return nullptr;
    if (!r->update.isEmpty() || r->frameDirty) return win;
    for (Win* kid : r->children) {
        if (Win* found = firstToPaint(kid)) return found;
    }
    return nullptr;
}

// Where win's client origin lies on its top-level window's surface.
Point surfaceOrigin(Win* win, Win* top) {
    return clientOrigin(win) - windowRect(top).topLeft();
}

cairo_surface_t* surfaceFor(Win* top) {
    WinRec* t = rec(top);
    if (!t || t->kind == WinKind::Child) return nullptr;
    return t->surface.ensure(t->rect.size());
}

// Tells the display that `area` (client coordinates of win) shows something new.
void damageClient(Win* win, const Rect& area) {
    detail::UiState* s = state();
    if (!s || !rec(win) || area.isEmpty()) return;
    Win* top = topLevelOf(win);
    s->backend->damage(top, area.offset(surfaceOrigin(win, top)));
}

}  // namespace

namespace detail {

void clipUpdateRegions(Win* win) {
    WinRec* r = rec(win);
    if (!r) return;
    r->update.intersect(Region(visibleArea(win)));
    if (r->update.isEmpty()) r->eraseNeeded = false;
    for (Win* kid : r->children)
        clipUpdateRegions(kid);
}

void clearUpdateRegions(Win* win) {
    WinRec* r = rec(win);
    if (!r) return;
    r->update = Region();
    r->eraseNeeded = false;
    for (Win* kid : r->children)
        clearUpdateRegions(kid);
}

Win* windowToPaint() {
    UiState* s = state();
    if (!s) return nullptr;
    for (Win* top : s->topLevels) {
        if (Win* found = firstToPaint(top)) return found;
    }
    return nullptr;
}

intptr_t deliverPaint(Win* win) {
    runBeforePaint();
    std::shared_ptr<WinRec> r = hold(win);
    if (!r) return 0;
    // The frame the layer draws needs no message; the window hears only of its client area.
    paintFrameIfDue(win);
    if (r->update.isEmpty() || !rec(win)) return 0;
    uint64_t sessions = r->paintSessions;
    Msg m{.kind = MsgKind::Paint};
    intptr_t result = sendTo(win, m);
    if (rec(win) && r->paintSessions == sessions) validate(win);
    return result;
}

bool paintBackground(Win* win, PaintSession& session) {
    WinRec* r = rec(win);
    if (!r || !r->cls->spec.background) return false;
    session.canvas.fillRect(r->clientSize(), Brush::solid(*r->cls->spec.background));
    return true;
}

}  // namespace detail

std::function<void()> setBeforePaint(std::function<void()> call) {
    std::function<void()> replaced = std::move(beforePaint());
    beforePaint() = std::move(call);
    return replaced;
}

void runBeforePaint() {
    if (!beforePaint() || inBeforePaint) return;
    inBeforePaint = true;
    // A copy: the call may replace itself.
    const std::function<void()> call = beforePaint();
    call();
    inBeforePaint = false;
}

bool invalidate(Win* win, const Rect* area, bool erase) {
    WinRec* r = rec(win);
    if (!r) return false;
    if (!isVisible(win)) return true;
    Rect shown = visibleArea(win);
    Rect a = area ? area->intersected(shown) : shown;
    if (a.isEmpty()) return true;
    r->update.unite(Region(a));
    if (erase) r->eraseNeeded = true;
    return true;
}

bool validate(Win* win, const Rect* area) {
    WinRec* r = rec(win);
    if (!r) return false;
    if (area) {
        r->update.subtract(Region(*area));
    } else {
        r->update = Region();
    }
    if (r->update.isEmpty()) r->eraseNeeded = false;
    return true;
}

bool updateRect(Win* win, Rect* out) {
    WinRec* r = rec(win);
    Rect bounds = r ? r->update.bounds() : Rect{};
    if (out) *out = bounds;
    return !bounds.isEmpty();
}

Region updateRegion(Win* win) {
    WinRec* r = rec(win);
    return r ? r->update : Region();
}

bool updateNow(Win* win) {
    WinRec* r = rec(win);
    if (!r || r->update.isEmpty() || !isVisible(win)) return false;
    detail::deliverPaint(win);
    return true;
}

namespace {

// Cuts `shown` (coordinates whose origin lies at `origin` on the screen) by each of r's
// ancestors' client areas, and by the siblings above r and above each ancestor.
void clipByAncestors(WinRec* r, Point origin, Region& shown) {
    for (WinRec* a = r; a->kind == WinKind::Child;) {
        WinRec* p = rec(a->parent);
        if (!p) break;
        Point d = clientOrigin(a->parent) - origin;
        shown.intersect(Region(p->clientSize().offset(d)));
        for (Win* sibling : p->children) {
            if (sibling == a->handle) break;
            WinRec* sib = rec(sibling);
            if (sib && sib->visible) shown.subtract(Region(sib->rect.offset(d)));
        }
        a = p;
    }
}

// What can be seen of a child's frame (its rectangle less its client area), in window
// coordinates.
Region visibleFrame(WinRec& r) {
    if (r.kind != WinKind::Child || !isVisible(r.handle)) return {};
    Region shown(r.rect);
    shown.subtract(Region(r.clientSize().offset(r.rect.left + r.insets.left,
                                                r.rect.top + r.insets.top)));
    clipByAncestors(&r, clientOrigin(r.parent), shown);
    shown.offset(-r.rect.left, -r.rect.top);
    return shown;
}

}  // namespace

Region visibleRegion(Win* win) {
    WinRec* r = rec(win);
    if (!r || !isVisible(win)) return {};
    Region shown(r->clientSize());
    // Shown children keep their part for themselves.
    for (Win* kid : r->children) {
        WinRec* k = rec(kid);
        if (k && k->visible) shown.subtract(Region(k->rect));
    }
    // Each ancestor's client area, and the siblings above each step of the way.
    clipByAncestors(r, clientOrigin(win), shown);
    return shown;
}

namespace detail {

void invalidateFrame(Win* win) {
    WinRec* r = rec(win);
    if (r && r->framePainter && isVisible(win)) r->frameDirty = true;
}

void paintFrameIfDue(Win* win) {
    WinRec* r = rec(win);
    if (!r || !std::exchange(r->frameDirty, false) || !r->framePainter) return;
    Region drawable = visibleFrame(*r);
    if (drawable.isEmpty()) return;
    Win* top = topLevelOf(win);
    Point at = windowRect(win).topLeft() - windowRect(top).topLeft();
    {
        Canvas canvas(surfaceFor(top), at, &drawable);
        r->framePainter(win, canvas);
    }
    if (UiState* s = state()) s->backend->damage(top, drawable.bounds().offset(at));
}

}  // namespace detail

PaintSession beginPaint(Win* win) {
    PaintSession session;
    std::shared_ptr<WinRec> r = hold(win);
    if (!r) return session;
    ++r->paintSessions;
    session.win = win;
    r->update.intersect(Region(visibleArea(win)));  // the window may have moved since
    session.area = r->update;
    session.bounds = r->update.bounds();
    r->update = Region();

    Win* top = topLevelOf(win);
    Region drawable = visibleRegion(win);
    drawable.intersect(session.area);
    session.canvas = Canvas(surfaceFor(top), surfaceOrigin(win, top), &drawable);

    // The handler of EraseBkgnd sees the area it is to erase and the canvas to erase it with.
    if (std::exchange(r->eraseNeeded, false)) {
        Msg m{.kind = MsgKind::EraseBkgnd, .data = &session};
        session.erased = detail::sendTo(win, m) != 0;
    }
    return session;
}

void endPaint(PaintSession& session) {
    Win* win = std::exchange(session.win, nullptr);
    session.canvas = Canvas();
    if (!rec(win)) return;
    Region changed = visibleRegion(win);
    changed.intersect(session.area);
    damageClient(win, changed.bounds());
}

WindowCanvas::WindowCanvas(Win* win) {
    if (!rec(win)) return;
    win_ = win;
    Win* top = topLevelOf(win);
    Region drawable = visibleRegion(win);
    shown_ = drawable.bounds();
    canvas_ = Canvas(surfaceFor(top), surfaceOrigin(win, top), &drawable);
}

WindowCanvas::~WindowCanvas() {
    close();
}

WindowCanvas::WindowCanvas(WindowCanvas&& other) noexcept
    : win_(std::exchange(other.win_, nullptr)),
      canvas_(std::move(other.canvas_)),
      shown_(other.shown_) {}

WindowCanvas& WindowCanvas::operator=(WindowCanvas&& other) noexcept {
    if (this != &other) {
        close();
        win_ = std::exchange(other.win_, nullptr);
        canvas_ = std::move(other.canvas_);
        shown_ = other.shown_;
    }
    return *this;
}

void WindowCanvas::close() {
    Win* win = std::exchange(win_, nullptr);
    canvas_ = Canvas();
    // Only what could be drawn on can have changed.
    damageClient(win, shown_);
}

cairo_surface_t* topLevelSurface(Win* topLevel) {
    return surfaceFor(topLevel);
}

std::optional<Rgb> windowPixel(Win* win, Point clientPt) {
    if (!rec(win)) return std::nullopt;
    Win* top = topLevelOf(win);
    cairo_surface_t* surface = surfaceFor(top);
    if (!surface) return std::nullopt;
    Point p = clientPt + surfaceOrigin(win, top);
    int w = cairo_image_surface_get_width(surface);
    int h = cairo_image_surface_get_height(surface);
    if (p.x < 0 || p.y < 0 || p.x >= w || p.y >= h) return std::nullopt;
    cairo_surface_flush(surface);
    const uint8_t* px = cairo_image_surface_get_data(surface) +
                        static_cast<size_t>(p.y) * cairo_image_surface_get_stride(surface) +
                        static_cast<size_t>(p.x) * 4;
    // ARGB32 in native order: blue, green, red, alpha on little-endian machines.
    uint32_t v;
    std::memcpy(&v, px, 4);
    return Rgb{uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
}

}  // namespace platform
