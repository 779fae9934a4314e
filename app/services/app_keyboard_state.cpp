#include "app/services/app_keyboard_state.h"

#include "toolkit/window/vq_loops.h"

bool AppKeyboardState::shiftDown() {
    return vqIsShiftKeyDown();
}

bool AppKeyboardState::controlDown() {
    return vqIsControlKeyDown();
}

bool AppKeyboardState::altDown() {
    return vqIsAltKeyDown();
}
