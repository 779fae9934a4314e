#pragma once
// What a window of the window layer shows, as a picture for the reference comparisons
// (tests/support/reference_pictures.h).

#include <optional>

#include "platform/ui/paint.h"
#include "tests/support/reference_pictures.h"

namespace refpictures {

// The rectangle (0, 0, width, height) of the window's client area as shown, opaque RGBA; a pixel
// the window cannot show is magenta.
inline Picture windowPicture(platform::Win* window, int width, int height) {
    Picture p;
    p.width = width;
    p.height = height;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::optional<platform::Rgb> c = platform::windowPixel(window, {x, y});
            platform::Rgb rgb = c.value_or(platform::Rgb{255, 0, 255});
            p.rgba.insert(p.rgba.end(), {rgb.r, rgb.g, rgb.b, 255});
        }
    }
    return p;
}

}  // namespace refpictures
