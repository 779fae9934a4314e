#pragma once
// Helpers for tests of the layer and of the toolkit above it: input as a user would make it,
// pumping the loop until nothing is left, and answering loops that wait (headless backend).
//
// Input goes through the same queue, router and loop as the display's, so capture, focus, leave
// tracking, double clicks and dropping for disabled windows all apply.

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/rect.h"

namespace platform {
struct Win;
}

namespace platform::test {

enum class MouseAction {
    Move,
    LeftDown,
    LeftUp,
    LeftClick,        // down and up
    LeftDoubleClick,  // two clicks at the same moment
    RightDown,
    RightUp,
    RightClick,
    MiddleDown,
    MiddleUp,
};

// Pointer input at a point of win's client area (win only places the point; routing decides who
// gets it). The pointer moves there first when it is elsewhere. Modifiers in `mods` (Mod::Shift,
// Ctrl, Alt) are pressed before and released after, as key input.
void mouse(Win* win, MouseAction action, Point clientPt, uint32_t mods = 0);
void mouseAt(Point screenPt, MouseAction action, uint32_t mods = 0);
// Wheel notches at a point (positive: away from the user), 120 each.
void wheel(Win* win, Point clientPt, int notches, uint32_t mods = 0);

// A key pressed and released with the modifiers in `mods` held around it (their key input too).
// The character it types is the one of a US keyboard (typedChar).
void key(int key, uint32_t mods = 0);
// Only the press or the release; `mods` chooses the typed character, no modifier input is made.
void keyDown(int key, uint32_t mods = 0);
void keyUp(int key);
// Text committed by an input method: one ImeResult per character (UTF-8 in; a byte outside a
// well-formed sequence is read as its Windows-1252 character, as everywhere in the layer).
void text(std::string_view utf8);
// The character a key types on a US keyboard with those modifiers (0 for none): Ctrl with a
// letter gives 1 to 26, Return 13, Backspace 8, Tab 9, Escape 27.
char32_t typedChar(int key, uint32_t mods);

// Sets the key state directly, without input (a key held while a long operation polls).
void setKeyState(int key, bool down);

// Gets, translates and dispatches everything waiting, Paint and due Timer messages included,
// without waiting and without moving the clock. Answers how many messages it dispatched, or -1
// when it gave up after `limit` (something keeps making messages). A quit request stops it and
// stays pending.
int pumpUntilIdle(int limit = 100000);
// Moves the layer's test clock on by ms and pumps; -1 without a test clock.
int advance(uint32_t ms);

// Shows everything painted so far on the display and takes what the display answers (its input
// queued, not dispatched) until it is quiet, at most timeoutMs; nothing on the headless backend.
void syncDisplay(uint32_t timeoutMs = 3000);

// While a loop waits with nothing to do (headless backend), calls handler; it answers whether it
// made something happen. Null removes it.
void whenIdle(std::function<bool()> handler);

}  // namespace platform::test
