#pragma once
// Key combinations by name, as menu texts show them and accelerator files write them: modifiers
// "Ctrl", "Shift" and "Alt" joined with '+' before one key name ("Ctrl+Shift+C", "F5", "Del",
// "Num7"), in any case.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

struct Shortcut {
    uint32_t mods = 0;  // Mod bits (platform/ui/msg.h)
    int key = 0;        // key code (platform/ui/key.h)
};

// Nothing when the text names no key, names a modifier twice or an unknown one.
std::optional<Shortcut> parseShortcut(std::string_view text);
// The Mod bit of a modifier name ("Ctrl", "Shift", "Alt", in any case); 0 for none.
uint32_t modifierFromName(std::string_view name);
// The key code of a key name ("A", "7", "F12", "PageUp", "Backspace"...); 0 for none.
int keyFromName(std::string_view name);

}  // namespace platform
