#pragma once
// The keyboard's modifier keys as they are held now, asked in one place by every subsystem that
// changes what it does for a held key (the start-up's way out of multi-threaded rendering, an
// open that skips the libraries, the window placements reset). The application answers with the
// toolkit's key state; the defaults are those of a program without a keyboard: nothing is held.
// Escape, which long work polls to stop, is asked with the messages (core/user_messages.h).

#include "core/services.h"

class KeyboardState {
  public:
    virtual ~KeyboardState() = default;
    virtual bool shiftDown() { return false; }
    virtual bool controlDown() { return false; }
    virtual bool altDown() { return false; }
};

inline KeyboardState& keyboardState() {
    return Service<KeyboardState>::get();
}

// The combinations the program gives a meaning to: exactly these keys held, the others not.
struct HeldKeys {
    bool shift = false;
    bool control = false;
    bool alt = false;

    bool operator==(const HeldKeys&) const = default;
};

inline HeldKeys heldKeys() {
    KeyboardState& keys = keyboardState();
    return {keys.shiftDown(), keys.controlDown(), keys.altDown()};
}
