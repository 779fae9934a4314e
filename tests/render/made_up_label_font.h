#pragma once
// The label font the OpenGL text tests draw with: each character's 16 x 16 cell lit in columns
// 0 to 3 + code mod 8 and rows 2 to 13 (the space unlit), so that every glyph width is known. As
// the resources hand the font picture over: white, the alpha holding the bitmap's red.

#include <cstddef>

#include "render/render_services.h"

namespace labelfont {

inline int litWidth(unsigned char code) {
    return 3 + code % 8;
}

inline FloatImage madeUpFont() {
    FloatImage image;
    image.width = image.height = 256;
    image.rgba.assign(size_t(256 * 256 * 4), 1.0f);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const int code = (y / 16) * 16 + x / 16;
            const int column = x % 16, row = y % 16;
            const bool lit = code != ' ' && column <= litWidth(static_cast<unsigned char>(code)) &&
                             row >= 2 && row <= 13;
            image.rgba[size_t((y * 256 + x) * 4 + 3)] = lit ? 1.0f : 0.0f;
        }
    return image;
}

}  // namespace labelfont
