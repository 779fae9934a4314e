#pragma once
// The screen's pixels, as the program's screen device and its colour droppers read them.
//
// On a display they are what the display shows (other programs' windows included); without one,
// the layer's own shown top-level windows, composed bottom to top on black.

#include <optional>

#include "platform/bitmap.h"
#include "platform/rect.h"
#include "platform/rgb.h"

namespace platform {

// The pixels of `area` (screen coordinates) as a 32-bit top-down bitmap; parts off the screen are
// black. An empty bitmap for an empty area or outside init/shutdown.
Bitmap grabScreen(const Rect& area);

// One pixel of the screen; none off the screen.
std::optional<Rgb> screenPixel(Point screenPt);

}  // namespace platform
