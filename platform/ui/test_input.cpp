#include "platform/ui/test_input.h"

#include "platform/ui/backend_headless.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "platform/ui/msg.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/ui_state.h"
#include "platform/ui/window_geometry.h"
#include "platform/utf8.h"

namespace platform::test {

namespace {

constexpr int modifierKeys[3] = {Key::Shift, Key::Ctrl, Key::Alt};
constexpr uint32_t modifierBits[3] = {Mod::Shift, Mod::Ctrl, Mod::Alt};

void pressModifiers(uint32_t mods) {
    for (int i = 0; i < 3; ++i) {
        if (mods & modifierBits[i]) keyDown(modifierKeys[i]);
    }
}

void releaseModifiers(uint32_t mods) {
    for (int i = 2; i >= 0; --i) {
        if (mods & modifierBits[i]) keyUp(modifierKeys[i]);
    }
}

// Moves the pointer to `at` unless injected input left it there already (or always, when asked).
void movePointer(const detail::UiState& s, Point at, bool always) {
    if (always || !s.router.injectedPointerKnown || s.router.injectedPointer != at) {
        injectInput({.kind = InputKind::PointerMove, .screenPt = at});
    }
}

void button(Point at, Button b, bool down) {
    injectInput(
        {.kind = down ? InputKind::ButtonDown : InputKind::ButtonUp, .screenPt = at, .button = b});
}

}  // namespace

void syncDisplay(uint32_t timeoutMs) {
    if (Backend* b = backend()) b->flush(timeoutMs);
}

char32_t typedChar(int key, uint32_t mods) {
    return typedCharacter(key, mods);
}

void mouseAt(Point at, MouseAction action, uint32_t mods) {
    detail::UiState* s = detail::state();
    if (!s) return;
    pressModifiers(mods);
    movePointer(*s, at, action == MouseAction::Move);
    switch (action) {
        case MouseAction::Move:
            break;
        case MouseAction::LeftDown:
            button(at, Button::Left, true);
            break;
        case MouseAction::LeftUp:
            button(at, Button::Left, false);
            break;
        case MouseAction::LeftClick:
            button(at, Button::Left, true);
            button(at, Button::Left, false);
            break;
        case MouseAction::LeftDoubleClick:
            for (int i = 0; i < 2; ++i) {
                button(at, Button::Left, true);
                button(at, Button::Left, false);
            }
            break;
        case MouseAction::RightDown:
            button(at, Button::Right, true);
            break;
        case MouseAction::RightUp:
            button(at, Button::Right, false);
            break;
        case MouseAction::RightClick:
            button(at, Button::Right, true);
            button(at, Button::Right, false);
            break;
        case MouseAction::MiddleDown:
            button(at, Button::Middle, true);
            break;
        case MouseAction::MiddleUp:
            button(at, Button::Middle, false);
            break;
    }
    releaseModifiers(mods);
}

void mouse(Win* win, MouseAction action, Point clientPt, uint32_t mods) {
    mouseAt(mapPoint(win, nullptr, clientPt), action, mods);
}

void wheel(Win* win, Point clientPt, int notches, uint32_t mods) {
    detail::UiState* s = detail::state();
    if (!s) return;
    Point at = mapPoint(win, nullptr, clientPt);
    pressModifiers(mods);
    movePointer(*s, at, false);
    injectInput({.kind = InputKind::Wheel, .screenPt = at, .wheel = notches * 120});
    releaseModifiers(mods);
}

void keyDown(int key, uint32_t mods) {
    injectInput({.kind = InputKind::KeyDown, .key = key, .ch = typedChar(key, mods)});
}

void keyUp(int key) {
    injectInput({.kind = InputKind::KeyUp, .key = key});
}

void key(int k, uint32_t mods) {
    pressModifiers(mods);
    keyDown(k, mods);
    keyUp(k);
    releaseModifiers(mods);
}

void text(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        char32_t ch = 0;
        i += utf8Decode(utf8, i, ch);
        injectInput({.kind = InputKind::Text, .ch = ch});
    }
}

void setKeyState(int key, bool down) {
    detail::UiState* s = detail::state();
    if (s && key > 0 && key < Key::Count) s->router.keys[key] = down;
}

int pumpUntilIdle(int limit) {
    Msg m;
    for (int n = 0; n < limit; ++n) {
        if (!EventLoop::peek(m, true)) return n;
        if (m.kind == MsgKind::Quit) {
            EventLoop::postQuit(m.value);
            return n;
        }
        EventLoop::translate(m);
        EventLoop::dispatch(m);
    }
    return -1;
}

int advance(uint32_t ms) {
    TestClock* clock = testClock();
    if (!clock) return -1;
    clock->advance(ms);
    return pumpUntilIdle();
}

void whenIdle(std::function<bool()> handler) {
    if (auto* headless = dynamic_cast<HeadlessBackend*>(backend())) {
        headless->setIdleHandler(std::move(handler));
    }
}

}  // namespace platform::test
