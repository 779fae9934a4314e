#pragma once
// How many accelerators the frame window has: one for each of the keymap's frame window rows.

#include <cstddef>

#include "app/command_lists/command_lists.h"

inline size_t frameWindowKeyRows() {
    size_t rows = 0;
    for (const KeyBinding& row : programKeyBindings())
        if (row.context == KeyContext::frameWindow) ++rows;
    return rows;
}
