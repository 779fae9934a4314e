#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "platform/clock.h"
#include "platform/ui/input.h"
#include "platform/ui/ui_state.h"
#include "platform/ui/window_focus.h"

namespace platform {

using detail::rec;
using detail::RouteMode;
using detail::RouterState;
using detail::state;
using detail::UiState;

namespace {

uint32_t modsOf(const bool (&keys)[Key::Count]) {
    uint32_t mods = 0;
    if (keys[Key::Shift]) mods |= Mod::Shift;
    if (keys[Key::Ctrl]) mods |= Mod::Ctrl;
    if (keys[Key::Alt]) mods |= Mod::Alt;
    if (keys[Key::LButton]) mods |= Mod::LButton;
    if (keys[Key::RButton]) mods |= Mod::RButton;
    if (keys[Key::MButton]) mods |= Mod::MButton;
    return mods;
}

// What each button (in Button's order) is as a key, a modifier bit and messages.
struct ButtonInfo {
    int key;
    uint32_t mod;
    MsgKind down, up, doubleClick;
};
constexpr ButtonInfo kButtons[3] = {
    {Key::LButton, Mod::LButton, MsgKind::LButtonDown, MsgKind::LButtonUp, MsgKind::LButtonDblClk},
    {Key::RButton, Mod::RButton, MsgKind::RButtonDown, MsgKind::RButtonUp, MsgKind::RButtonDblClk},
    {Key::MButton, Mod::MButton, MsgKind::MButtonDown, MsgKind::MButtonUp, MsgKind::MButtonDblClk},
};

const ButtonInfo& buttonInfo(Button b) {
    return kButtons[int(b)];
}

// The window under the pointer, starting at the top-level window the display named when it
// still holds the point.
Win* pointerTarget(Point screenPt, Win* hint) {
    detail::WinRec* h = rec(hint);
    if (h && h->kind != WinKind::Child && isVisible(hint) && h->rect.contains(screenPt)) {
        return detail::deepestAt(hint, screenPt);
    }
    return winAt(screenPt);
}

void postLeave(UiState& s, Win* win) {
    if (s.router.leaveTracked == win) s.router.leaveTracked = nullptr;
    EventLoop::post(win, Msg{.kind = MsgKind::MouseLeave});
}

bool routePointer(UiState& s, const InputEvent& e, Msg& out, RouteMode mode) {
    RouterState& rs = s.router;
    Win* under = pointerTarget(e.screenPt, e.topLevel);
    Win* target = rec(s.capture) ? s.capture : under;
    bool deliverable = target && acceptsInput(target);

    uint32_t mods = modsOf(rs.keys);
    if (e.kind == InputKind::ButtonDown) mods |= buttonInfo(e.button).mod;
    if (e.kind == InputKind::ButtonUp) mods &= ~buttonInfo(e.button).mod;

    bool dbl = false;
    if (e.kind == InputKind::ButtonDown && deliverable) {
        detail::WinRec* t = rec(target);
        const Options& o = s.options;
        int dx = std::abs(e.screenPt.x - rs.lastPressPt.x);
        int dy = std::abs(e.screenPt.y - rs.lastPressPt.y);
        dbl = (t->cls->spec.styles & ClassStyle::DoubleClicks) && rs.lastPressWin == target &&
              rs.lastPressButton == int(e.button) && !rs.lastPressWasDouble &&
              e.time - rs.lastPressTime <= o.doubleClickMs && 2 * dx <= o.doubleClickDistance &&
              2 * dy <= o.doubleClickDistance;
    }

    if (mode != RouteMode::Look) {
        rs.pointer = e.screenPt;
        rs.pointerKnown = true;
        if (e.kind == InputKind::ButtonDown) rs.keys[buttonInfo(e.button).key] = true;
        if (e.kind == InputKind::ButtonUp) rs.keys[buttonInfo(e.button).key] = false;
        // Leaving is judged by where the pointer is, not by who holds the capture; a window
        // holding the capture hears of it when it lets go.
        if (rs.leaveTracked && rs.leaveTracked != under && s.capture != rs.leaveTracked) {
            postLeave(s, rs.leaveTracked);
        }
        if (e.kind == InputKind::ButtonDown) {
            if (deliverable && mode == RouteMode::Take) {
                if (dbl) {
                    rs.lastPressWasDouble = true;  // a third press starts over
                } else {
                    rs.lastPressWin = target;
                    rs.lastPressButton = int(e.button);
                    rs.lastPressTime = e.time;
                    rs.lastPressPt = e.screenPt;
                    rs.lastPressWasDouble = false;
                }
            } else {
                rs.lastPressWin = nullptr;
            }
        }
    }
    if (!deliverable) return false;

    if (mode == RouteMode::Take) {
        if (e.kind == InputKind::ButtonDown) {
            // A press in an inactive top-level window activates it first.
            Win* top = topLevelOf(target);
            if (s.active != top) {
                setActive(top);
                if (!acceptsInput(target)) return false;
                if (rec(s.capture) && s.capture != target) target = s.capture;
            }
        }
        if (e.kind == InputKind::PointerMove && !s.capture) {
            if (const auto& cursor = rec(target)->cls->spec.cursor) setCursor(*cursor);
        }
    }

    out = Msg{};
    out.kind = dbl ? buttonInfo(e.button).doubleClick : detail::nominalKind(e);
    out.win = target;
    out.pt = mapPoint(nullptr, target, e.screenPt);
    out.screenPt = e.screenPt;
    out.mods = mods;
    out.wheel = (e.kind == InputKind::Wheel || e.kind == InputKind::HWheel) ? e.wheel : 0;
    out.time = e.time;
    return true;
}

bool routeKeyboard(UiState& s, const InputEvent& e, Msg& out, RouteMode mode) {
    RouterState& rs = s.router;
    Win* target = rec(s.focus) ? s.focus : s.active;

    if (e.kind == InputKind::Text) {
        if (!target || !acceptsInput(target)) return false;
        out = Msg{.kind = MsgKind::ImeResult, .win = target, .ch = e.ch, .mods = modsOf(rs.keys)};
        out.screenPt = rs.pointer;
        out.pt = mapPoint(nullptr, target, rs.pointer);
        out.time = e.time;
        return true;
    }

    if (e.key <= 0 || e.key >= Key::Count) return false;
    bool down = e.kind == InputKind::KeyDown;
    bool altBefore = rs.keys[Key::Alt];
    bool after[Key::Count];
    std::copy(std::begin(rs.keys), std::end(rs.keys), after);
    after[e.key] = down;
    if (mode != RouteMode::Look) rs.keys[e.key] = down;

    // Alt turns keys into system keys (not with Ctrl, which makes AltGr combinations); the
    // release of Alt itself is one too, and F10 always is.
    bool alt = down ? after[Key::Alt] : altBefore;
    bool sys = (alt && !after[Key::Ctrl]) || e.key == Key::function(10);
    if (!target || !acceptsInput(target)) return false;

    out = Msg{};
    out.kind = down ? (sys ? MsgKind::SysKeyDown : MsgKind::KeyDown)
                    : (sys ? MsgKind::SysKeyUp : MsgKind::KeyUp);
    out.win = target;
    out.key = e.key;
    out.ch = down ? e.ch : 0;
    out.mods = modsOf(after);
    out.screenPt = rs.pointer;
    out.pt = mapPoint(nullptr, target, rs.pointer);
    out.time = e.time;
    return true;
}

}  // namespace

namespace detail {

MsgKind nominalKind(const InputEvent& e) {
    switch (e.kind) {
        case InputKind::PointerMove:
            return MsgKind::MouseMove;
        case InputKind::ButtonDown:
            return buttonInfo(e.button).down;
        case InputKind::ButtonUp:
            return buttonInfo(e.button).up;
        case InputKind::Wheel:
            return MsgKind::Wheel;
        case InputKind::HWheel:
            return MsgKind::HWheel;
        case InputKind::KeyDown:
            return MsgKind::KeyDown;
        case InputKind::KeyUp:
            return MsgKind::KeyUp;
        case InputKind::Text:
            return MsgKind::ImeResult;
    }
    return MsgKind::Null;
}

bool routeInput(const InputEvent& event, Msg& out, RouteMode mode) {
    UiState* s = state();
    if (!s) return false;
    switch (event.kind) {
        case InputKind::PointerMove:
        case InputKind::ButtonDown:
        case InputKind::ButtonUp:
        case InputKind::Wheel:
        case InputKind::HWheel:
            return routePointer(*s, event, out, mode);
        case InputKind::KeyDown:
        case InputKind::KeyUp:
        case InputKind::Text:
            return routeKeyboard(*s, event, out, mode);
    }
    return false;
}

bool postLeaveFor(const InputEvent& e) {
    UiState* s = state();
    if (!s || !s->router.leaveTracked) return false;
    if (e.kind == InputKind::KeyDown || e.kind == InputKind::KeyUp || e.kind == InputKind::Text) {
        return false;
    }
    Win* tracked = s->router.leaveTracked;
    if (s->capture == tracked || pointerTarget(e.screenPt, e.topLevel) == tracked) return false;
    postLeave(*s, tracked);
    return true;
}

void forgetWindowInRouter(Win* win) {
    UiState* s = state();
    if (!s) return;
    if (s->router.leaveTracked == win) s->router.leaveTracked = nullptr;
    if (s->router.lastPressWin == win) s->router.lastPressWin = nullptr;
}

void checkLeaveTracking() {
    UiState* s = state();
    if (!s) return;
    RouterState& rs = s->router;
    Win* tracked = rs.leaveTracked;
    if (!tracked || s->capture == tracked) return;
    if (!rs.pointerKnown || winAt(rs.pointer) != tracked) postLeave(*s, tracked);
}

}  // namespace detail

void injectInput(const InputEvent& event) {
    UiState* s = state();
    if (!s) return;
    InputEvent e = event;
    if (e.time == 0) e.time = tickCount();
    bool pointer = e.kind == InputKind::PointerMove || e.kind == InputKind::ButtonDown ||
                   e.kind == InputKind::ButtonUp || e.kind == InputKind::Wheel ||
                   e.kind == InputKind::HWheel;
    if (pointer) {
        s->router.injectedPointer = e.screenPt;
        s->router.injectedPointerKnown = true;
    }
    // Moves not taken yet fold into one, as pointer hardware input always has.
    if (e.kind == InputKind::PointerMove && !s->input.empty()) {
        InputEvent& last = s->input.back();
        if (last.kind == InputKind::PointerMove && last.topLevel == e.topLevel) {
            last.screenPt = e.screenPt;
            last.time = e.time;
            return;
        }
    }
    s->input.push_back(e);
}

bool isKeyDown(int key) {
    UiState* s = state();
    if (!s || key <= 0 || key >= Key::Count) return false;
    return s->router.keys[key];
}

bool isKeyDownNow(int key) {
    UiState* s = state();
    if (!s || key <= 0 || key >= Key::Count) return false;
    if (std::optional<bool> shown = s->backend->keyState(key)) return *shown;
    return s->router.keys[key];
}

bool isButtonDown() {
    return isKeyDown(Key::LButton) || isKeyDown(Key::RButton);
}

Point cursorPos() {
    UiState* s = state();
    if (!s) return {};
    if (std::optional<Point> shown = s->backend->pointerPosition()) return *shown;
    return s->router.pointer;
}

bool trackLeave(Win* win) {
    UiState* s = state();
    if (!s || !rec(win)) return false;
    RouterState& rs = s->router;
    Win* under = rs.pointerKnown ? winAt(rs.pointer) : nullptr;
    if (under != win && s->capture != win) {
        postLeave(*s, win);
        return true;
    }
    rs.leaveTracked = win;
    return true;
}

}  // namespace platform
