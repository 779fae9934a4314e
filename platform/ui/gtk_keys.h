#pragma once
// Keys of an X keyboard as the layer numbers them. Internal to the GTK backend.

#include <cstdint>
#include <span>

namespace platform::detail {

// The layer's key code (platform/ui/key.h) of an X key symbol as the key gives it without
// modifiers; 0 for symbols the layer has no code for (those keys type text only).
int keyFromKeysym(uint32_t keysym);

// The X key symbols whose keys count as the layer's key (both Shift keys for Shift, ...); empty
// for codes the layer cannot ask the keyboard about.
std::span<const uint32_t> keysymsOfKey(int key);

}  // namespace platform::detail
