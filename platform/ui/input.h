#pragma once
// Input as the display (or a test) hands it to the layer, and the key state it leaves behind.
//
// Input is queued as it arrives and routed when the loop takes it, so that capture and focus
// changes made by earlier messages decide where later input goes. The key and button state
// (isKeyDown) follows the input as it is taken, so a handler sees the modifiers that were held
// when its message happened.

#include <cstdint>

#include "platform/rect.h"

namespace platform {

struct Win;

enum class InputKind { PointerMove, ButtonDown, ButtonUp, Wheel, HWheel, KeyDown, KeyUp, Text };
enum class Button { Left, Right, Middle };

struct InputEvent {
    InputKind kind = InputKind::PointerMove;
    Point screenPt{};  // pointer events: where the pointer is
    Button button = Button::Left;
    int wheel = 0;            // Wheel, HWheel: delta, 120 a notch
    int key = 0;              // KeyDown, KeyUp
    char32_t ch = 0;          // KeyDown: the character the key types (0 none); Text: one character
    uint32_t time = 0;        // tick count; 0 means now
    Win* topLevel = nullptr;  // the top-level window the display saw the pointer in, if known
};

// Queues one event of input.
void injectInput(const InputEvent& event);

// Whether the key (platform/ui/key.h; mouse buttons are keys 1, 2 and 4) was down when the input
// taken so far happened: what the handler of the message being handled sees.
bool isKeyDown(int key);
// Whether the key is down at this moment, as the display's keyboard says (input not taken yet
// included): what a long operation polls between its steps. Without a display that can tell, the
// same as isKeyDown.
bool isKeyDownNow(int key);
// Whether the left or the right button is down.
bool isButtonDown();
// The pointer's last known position on the screen.
Point cursorPos();

// Asks for one MouseLeave when the pointer leaves win (for a child window or elsewhere); at once
// when it is not over win now. The request ends with that message.
bool trackLeave(Win* win);

}  // namespace platform
