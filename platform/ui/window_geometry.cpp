#include "platform/ui/window_geometry.h"

#include <algorithm>

#include "platform/ui/mdi_state.h"
#include "platform/ui/paint.h"
#include "platform/ui/ui_state.h"
#include "platform/ui/window_focus.h"

namespace platform {

using detail::rec;
using detail::state;
using detail::UiState;
using detail::WinRec;

namespace {

Point clientOriginOf(const WinRec& r) {
    Point base{};
    if (r.kind == WinKind::Child) {
        if (WinRec* p = rec(r.parent)) base = clientOriginOf(*p);
    }
    return {base.x + r.rect.left + r.insets.left, base.y + r.rect.top + r.insets.top};
}

// Moves win to `front` or the back of its sibling list; top-level windows keep TopMost ones first.
void restack(UiState& s, WinRec& r, bool front) {
    std::vector<Win*>* list = detail::siblingList(s, r);
    if (!list) return;
    auto it = std::find(list->begin(), list->end(), r.handle);
    if (it == list->end()) return;
    list->erase(it);
    if (r.kind == WinKind::Child) {
        list->insert(front ? list->begin() : list->end(), r.handle);
        return;
    }
    // Top-level windows: TopMost ones form the front group.
    auto groupEnd = list->begin();
    while (groupEnd != list->end() && rec(*groupEnd) && rec(*groupEnd)->topMost)
        ++groupEnd;
    if (r.topMost) {
        list->insert(front ? list->begin() : groupEnd, r.handle);
    } else {
        list->insert(front ? groupEnd : list->end(), r.handle);
    }
}

// After the client area moved or changed size: Move when its origin changed, then Size when its
// size did. Either handler may destroy the window.
void sendMoveAndSize(Win* win, Point oldOrigin, Size oldClientSize) {
    WinRec* r = rec(win);
    if (r && clientOriginOf(*r) != oldOrigin) {
        Msg m{.kind = MsgKind::Move, .pt = detail::movePoint(*r)};
        detail::sendTo(win, m);
        r = rec(win);
    }
    if (r && r->clientSize().size() != oldClientSize) {
        const Rect client = r->clientSize();
        Msg m{.kind = MsgKind::Size, .pt = {client.width(), client.height()}};
        detail::sendTo(win, m);
    }
}

}  // namespace

namespace detail {

Point movePoint(const WinRec& r) {
    if (r.kind != WinKind::Child) return clientOriginOf(r);
    return {r.rect.left + r.insets.left, r.rect.top + r.insets.top};
}

void exposeArea(Win* win, const Rect& area) {
    WinRec* r = rec(win);
    if (!r || !isVisible(win) || area.isEmpty()) return;
    invalidate(win, &area, true);
    // Children lie in this window's client coordinates; each gets its share in its own.
    std::vector<Win*> kids = r->children;
    for (Win* kid : kids) {
        WinRec* k = rec(kid);
        if (!k || !k->visible) continue;
        Rect share = area.intersected(k->rect);
        if (share.isEmpty()) continue;
        Rect kidClient = k->clientSize().offset(k->rect.left + k->insets.left,
                                                k->rect.top + k->insets.top);
        if (share.intersected(kidClient) != share) invalidateFrame(kid);
        exposeArea(kid,
                   share.offset(-(k->rect.left + k->insets.left), -(k->rect.top + k->insets.top)));
    }
}

void exposeWindowArea(WinRec& r) {
    // A top-level window's surroundings belong to the display, which repaints them itself.
    if (r.kind == WinKind::Child) exposeArea(r.parent, r.rect);
}

Win* deepestAt(Win* topLevel, Point screenPt) {
    Win* at = topLevel;
    for (;;) {
        WinRec* r = rec(at);
        if (!r) return nullptr;
        Point local = screenPt - clientOriginOf(*r);
        Win* next = nullptr;
        for (Win* kid : r->children) {
            WinRec* k = rec(kid);
            if (k && k->visible && k->enabled && k->rect.contains(local)) {
                next = kid;
                break;
            }
        }
        if (!next) return at;
        at = next;
    }
}

}  // namespace detail

Rect winRect(Win* win) {
    WinRec* r = rec(win);
    return r ? r->rect : Rect{};
}

bool setRect(Win* win, const Rect& rect) {
    UiState* s = state();
    WinRec* r = rec(win);
    if (!s || !r) return false;
    if (r->rect == rect) return true;
    Point oldOrigin = clientOriginOf(*r);
    Size oldClient = r->clientSize().size();
    bool shown = isVisible(win);
    if (shown) detail::exposeWindowArea(*r);
    r->rect = rect;
    detail::clipUpdateRegions(win);
    Rect client = r->clientSize();
    // A child is drawn into its top-level window's surface, so it paints again wherever it went;
    // a top-level window keeps its surface and paints again only when it changed size.
    if (shown && (r->kind == WinKind::Child || client.size() != oldClient)) {
        detail::exposeArea(win, client);
        detail::invalidateFrame(win);
    }
    if (r->kind != WinKind::Child) s->backend->topLevelChanged(win, TopLevelChange::Geometry);
    sendMoveAndSize(win, oldOrigin, oldClient);
    return true;
}

Insets frameInsets(Win* win) {
    WinRec* r = rec(win);
    return r ? r->insets : Insets{};
}

bool setFrameInsets(Win* win, const Insets& insets) {
    WinRec* r = rec(win);
    if (!r) return false;
    if (r->insets == insets) return true;
    Point oldOrigin = clientOriginOf(*r);
    Size oldClient = r->clientSize().size();
    r->insets = insets;
    detail::clipUpdateRegions(win);
    if (isVisible(win)) detail::exposeArea(win, r->clientSize());
    detail::invalidateFrame(win);
    sendMoveAndSize(win, oldOrigin, oldClient);
    return true;
}

Rect clientRect(Win* win) {
    WinRec* r = rec(win);
    return r ? r->clientSize() : Rect{};
}

Point clientOrigin(Win* win) {
    WinRec* r = rec(win);
    return r ? clientOriginOf(*r) : Point{};
}

Rect windowRect(Win* win) {
    WinRec* r = rec(win);
    if (!r) return {};
    Point base{};
    if (r->kind == WinKind::Child) {
        if (WinRec* p = rec(r->parent)) base = clientOriginOf(*p);
    }
    return r->rect.offset(base);
}

bool mapPoints(Win* from, Win* to, std::span<Point> points) {
    WinRec* f = rec(from);
    WinRec* t = rec(to);
    if ((from && !f) || (to && !t)) return false;
    Point d = (f ? clientOriginOf(*f) : Point{}) - (t ? clientOriginOf(*t) : Point{});
    for (Point& p : points)
        p = p + d;
    return true;
}

Point mapPoint(Win* from, Win* to, Point p) {
    mapPoints(from, to, std::span<Point>(&p, 1));
    return p;
}

Rect mapRect(Win* from, Win* to, const Rect& r) {
    Point corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    mapPoints(from, to, corners);
    return {corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

bool showWin(Win* win, bool show) {
    UiState* s = state();
    WinRec* r = rec(win);
    if (!s || !r) return false;
    bool was = r->visible;
    if (was == show || (show && r->destroying)) return was;

    Msg m{.kind = MsgKind::ShowWindow, .code = show ? 1 : 0};
    detail::sendTo(win, m);
    r = rec(win);
    if (!r || r->visible == show) return was;

    if (show) {
        r->visible = true;
        if (r->kind != WinKind::Child) s->backend->topLevelChanged(win, TopLevelChange::Visibility);
        if (isVisible(win)) detail::exposeArea(win, r->clientSize());
        detail::invalidateFrame(win);
        detail::mdiChildShown(win, true);
    } else {
        detail::moveFocusOutOf(win, true);
        if (r->kind != WinKind::Child) detail::handOverActivation(win);
        r = rec(win);
        if (!r) return was;
        r->visible = false;
        detail::clearUpdateRegions(win);
        detail::exposeWindowArea(*r);
        if (r->kind != WinKind::Child) s->backend->topLevelChanged(win, TopLevelChange::Visibility);
        detail::mdiChildShown(win, false);
    }
    return was;
}

bool isVisible(Win* win) {
    WinRec* r = rec(win);
    while (r) {
        if (!r->visible) return false;
        if (r->kind != WinKind::Child) return true;
        r = rec(r->parent);
    }
    return false;
}

bool raiseWin(Win* win) {
    UiState* s = state();
    WinRec* r = rec(win);
    if (!s || !r) return false;
    restack(*s, *r, true);
    if (r->kind == WinKind::Child) {
        // What siblings covered of it shows now.
        if (isVisible(win)) detail::exposeArea(win, r->clientSize());
        detail::invalidateFrame(win);
    } else {
        s->backend->topLevelChanged(win, TopLevelChange::ZOrder);
    }
    return true;
}

bool lowerWin(Win* win) {
    UiState* s = state();
    WinRec* r = rec(win);
    if (!s || !r) return false;
    restack(*s, *r, false);
    if (r->kind == WinKind::Child) {
        if (isVisible(win)) detail::exposeWindowArea(*r);
    } else {
        s->backend->topLevelChanged(win, TopLevelChange::ZOrder);
    }
    return true;
}

Win* childAt(Win* parent, Point pt, uint32_t flags) {
    WinRec* r = rec(parent);
    if (!r || !r->clientSize().contains(pt)) return nullptr;
    for (Win* kid : r->children) {
        WinRec* k = rec(kid);
        if (!k) continue;
        if ((flags & ChildAt::SkipHidden) && !k->visible) continue;
        if ((flags & ChildAt::SkipDisabled) && !k->enabled) continue;
        if (k->rect.contains(pt)) return kid;
    }
    return parent;
}

Win* winAt(Point screenPt) {
    UiState* s = state();
    if (!s) return nullptr;
    for (Win* top : s->topLevels) {
        WinRec* t = rec(top);
        if (t && t->visible && t->rect.contains(screenPt)) return detail::deepestAt(top, screenPt);
    }
    return nullptr;
}

}  // namespace platform
