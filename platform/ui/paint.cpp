#include "platform/ui/paint.h"

#include "platform/ui/ui_state.h"
#include "platform/ui/window_geometry.h"

namespace platform {

using detail::hold;
using detail::rec;
using detail::state;
using detail::WinRec;

namespace {
BackgroundPainter& painterSlot() {
    static BackgroundPainter painter = nullptr;
    return painter;
}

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
    if (!r->update.isEmpty()) return win;
    for (Win* kid : r->children) {
        if (Win* found = firstToPaint(kid)) return found;
    }
    return nullptr;
}
}  // namespace

namespace detail {

void clipUpdateRegions(Win* win) {
    WinRec* r = rec(win);
    if (!r) return;
    r->update.intersect(visibleArea(win));
    if (r->update.isEmpty()) r->eraseNeeded = false;
    for (Win* kid : r->children)
        clipUpdateRegions(kid);
}

void clearUpdateRegions(Win* win) {
    WinRec* r = rec(win);
    if (!r) return;
    r->update.clear();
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
    std::shared_ptr<WinRec> r = hold(win);
    if (!r) return 0;
    uint64_t sessions = r->paintSessions;
    Msg m{.kind = MsgKind::Paint};
    intptr_t result = sendTo(win, m);
    if (rec(win) && r->paintSessions == sessions) validate(win);
    return result;
}

}  // namespace detail

bool invalidate(Win* win, const Rect* area, bool erase) {
    WinRec* r = rec(win);
    if (!r) return false;
    if (!isVisible(win)) return true;
    Rect shown = visibleArea(win);
    Rect a = area ? area->intersected(shown) : shown;
    if (a.isEmpty()) return true;
    r->update.add(a);
    if (erase) r->eraseNeeded = true;
    return true;
}

bool validate(Win* win, const Rect* area) {
    WinRec* r = rec(win);
    if (!r) return false;
    if (area) {
        r->update.subtract(*area);
    } else {
        r->update.clear();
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

bool updateNow(Win* win) {
    WinRec* r = rec(win);
    if (!r || r->update.isEmpty() || !isVisible(win)) return false;
    detail::deliverPaint(win);
    return true;
}

PaintSession beginPaint(Win* win) {
    PaintSession session;
    std::shared_ptr<WinRec> r = hold(win);
    if (!r) return session;
    ++r->paintSessions;
    session.win = win;
    r->update.intersect(visibleArea(win));  // the window may have moved since
    session.rects = r->update.rects();
    session.bounds = r->update.bounds();
    r->update.clear();
    // The handler of EraseBkgnd sees the area it is to erase.
    if (std::exchange(r->eraseNeeded, false)) {
        Msg m{.kind = MsgKind::EraseBkgnd, .data = &session};
        session.erased = detail::sendTo(win, m) != 0;
    }
    return session;
}

void endPaint(PaintSession& session) {
    Win* win = std::exchange(session.win, nullptr);
    detail::UiState* s = state();
    if (!s || !rec(win) || session.bounds.isEmpty()) return;
    Win* top = topLevelOf(win);
    Point topOrigin = windowRect(top).topLeft();
    Rect area = session.bounds.offset(clientOrigin(win) - topOrigin);
    s->backend->damage(top, area);
}

BackgroundPainter setBackgroundPainter(BackgroundPainter painter) {
    return std::exchange(painterSlot(), painter);
}

namespace detail {
bool paintBackground(Win* win, PaintSession& session) {
    WinRec* r = rec(win);
    BackgroundPainter painter = painterSlot();
    if (!r || !painter || !r->cls->spec.background) return false;
    return painter(session, *r->cls->spec.background);
}
}  // namespace detail

}  // namespace platform
