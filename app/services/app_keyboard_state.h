#pragma once
// The keyboard's modifier keys as the toolkit's loops see them now.

#include "core/keyboard_state.h"

class AppKeyboardState : public KeyboardState {
  public:
    bool shiftDown() override;
    bool controlDown() override;
    bool altDown() override;
};
