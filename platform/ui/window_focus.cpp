#include "platform/ui/window_focus.h"

#include "platform/ui/controls.h"
#include "platform/ui/paint.h"
#include "platform/ui/ui_state.h"
#include "platform/ui/window.h"
#include "platform/ui/window_geometry.h"

namespace platform {

using detail::rec;
using detail::state;
using detail::UiState;
using detail::WinRec;

namespace {

bool inSubtree(Win* root, Win* win) {
    return win && (win == root || isDescendant(root, win));
}

}  // namespace

namespace detail {

void moveFocusOutOf(Win* win, bool toParent) {
    UiState* s = state();
    WinRec* r = rec(win);
    if (!s || !r || !inSubtree(win, s->focus)) return;
    Win* target = toParent && r->kind == WinKind::Child ? r->parent : nullptr;
    if (target) setFocus(target);
    if (inSubtree(win, s->focus)) setFocus(nullptr);
}

void releaseCaptureIn(Win* win) {
    UiState* s = state();
    if (s && inSubtree(win, s->capture)) releaseCapture();
}

void handOverActivation(Win* win) {
    UiState* s = state();
    WinRec* r = rec(win);
    if (!s || !r || s->active != win) return;
    Win* next = nullptr;
    if (WinRec* o = rec(r->owner); o && !o->destroying && o->enabled && isVisible(r->owner)) {
        next = r->owner;
    }
    s->active = nullptr;
    Msg m{.kind = MsgKind::Activate, .code = 0, .source = next};
    detail::sendTo(win, m);
    if (next && !s->active) setActive(next);
}

}  // namespace detail

bool enableWin(Win* win, bool enable) {
    WinRec* r = rec(win);
    if (!r) return false;
    bool was = r->enabled;
    if (was == enable) return was;
    r->enabled = enable;
    if (!enable) {
        // A disabled window takes no input: whatever it held of the pointer and keyboard goes.
        detail::releaseCaptureIn(win);
        detail::moveFocusOutOf(win, false);
    }
    Msg m{.kind = MsgKind::Enable, .code = enable ? 1 : 0};
    detail::sendTo(win, m);
    // An edit field is drawn greyed while any window around it is disabled (a modal dialog's
    // owner): the fields inside are drawn again as it changes, not only when they are clicked.
    for (Win* inside : descendants(win)) {
        if (winClassName(inside) == kEditClass) invalidate(inside, nullptr, false);
    }
    return was;
}

bool isEnabled(Win* win) {
    WinRec* r = rec(win);
    return r && r->enabled;
}

bool acceptsInput(Win* win) {
    WinRec* r = rec(win);
    if (!r) return false;
    while (r) {
        if (!r->enabled) return false;
        if (r->kind != WinKind::Child) return true;
        r = rec(r->parent);
    }
    return false;
}

Win* setFocus(Win* win) {
    UiState* s = state();
    if (!s) return nullptr;
    if (!win) {
        Win* old = s->focus;
        if (!old) return nullptr;
        s->focus = nullptr;
        Msg m{.kind = MsgKind::KillFocus, .source = nullptr};
        detail::sendTo(old, m);
        return old;
    }
    WinRec* r = rec(win);
    if (!r || r->destroying || !acceptsInput(win)) return nullptr;
    if (s->focus == win) return win;

    Win* before = s->focus;
    Win* top = topLevelOf(win);
    if (s->active != top) {
        setActive(top);  // its default handling may give the top-level window the focus
        if (!rec(win) || !acceptsInput(win)) return nullptr;
        if (s->focus == win) return before;
    }

    Win* old = s->focus;
    s->focus = win;
    if (old) {
        Msg kill{.kind = MsgKind::KillFocus, .source = win};
        detail::sendTo(old, kill);
        if (s->focus != win) return before;  // the old window took it elsewhere
    }
    Msg set{.kind = MsgKind::SetFocus, .source = old};
    detail::sendTo(win, set);
    return before;
}

Win* focusWin() {
    UiState* s = state();
    return s ? s->focus : nullptr;
}

Win* setCapture(Win* win) {
    UiState* s = state();
    if (!s || !rec(win)) return nullptr;
    Win* old = s->capture;
    if (old == win) return old;
    s->capture = win;
    if (old) {
        Msg m{.kind = MsgKind::CaptureChanged, .source = win};
        detail::sendTo(old, m);
    }
    return old;
}

void releaseCapture() {
    UiState* s = state();
    if (!s || !s->capture) return;
    Win* old = s->capture;
    s->capture = nullptr;
    Msg m{.kind = MsgKind::CaptureChanged, .source = nullptr};
    detail::sendTo(old, m);
    detail::checkLeaveTracking();
}

Win* captureWin() {
    UiState* s = state();
    return s ? s->capture : nullptr;
}

Win* setActive(Win* win) {
    UiState* s = state();
    if (!s) return nullptr;
    if (!win) {
        Win* old = s->active;
        if (!old) return nullptr;
        s->active = nullptr;
        Msg m{.kind = MsgKind::Activate, .code = 0, .source = nullptr};
        detail::sendTo(old, m);
        return old;
    }
    Win* top = topLevelOf(win);
    WinRec* t = rec(top);
    if (!t || t->destroying) return nullptr;
    if (s->active == top) return top;

    Win* old = s->active;
    s->active = top;
    if (old) {
        Msg m{.kind = MsgKind::Activate, .code = 0, .source = top};
        detail::sendTo(old, m);
        if (s->active != top) return old;
    }
    Msg m{.kind = MsgKind::Activate, .code = 1, .source = old};
    detail::sendTo(top, m);
    if (rec(top)) s->backend->topLevelChanged(top, TopLevelChange::Activation);
    return old;
}

Win* activeWin() {
    UiState* s = state();
    return s ? s->active : nullptr;
}

bool setForeground(Win* win) {
    Win* top = topLevelOf(win);
    if (!top) return false;
    setActive(top);
    return raiseWin(top);
}

FocusBeforeModal focusBeforeModal() {
    return {activeWin(), focusWin()};
}

void returnFocusAfterModal(Win* owner, const FocusBeforeModal& before) {
    UiState* s = state();
    if (!s) return;
    Win* top = isWin(owner) ? topLevelOf(owner) : isWin(before.active) ? before.active : nullptr;
    // A window still kept from input (by a modal further out) is not for the keyboard.
    if (!top || !acceptsInput(top)) return;
    if (s->active == top) {
        s->backend->topLevelChanged(top, TopLevelChange::Activation);
    } else {
        setActive(top);
    }
    Win* focus = before.focus;
    if (isWin(focus) && inSubtree(top, focus) && focusWin() != focus && isVisible(focus) &&
        acceptsInput(focus)) {
        setFocus(focus);
    }
}

}  // namespace platform
