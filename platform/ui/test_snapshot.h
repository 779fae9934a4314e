#pragma once
// Pictures of drawn windows for tests and for people checking the drawing by eye.

#include <string>

namespace platform {
struct Win;
}

namespace platform::test {

// Writes what win shows (its window rectangle, frame included, as drawn on its top-level
// window's surface) to a PNG file, making the file's folder when needed. False when win is not a
// window, has no pixels, or the file cannot be written.
bool snapshot(Win* win, const std::string& pngPath);

}  // namespace platform::test
