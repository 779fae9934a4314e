#include "core/blend_color.h"

#include <gtest/gtest.h>

namespace {

void expectColor(const ColorF& actual, const ColorF& expected, const char* what) {
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(actual[c], expected[c], 1e-6) << what << " [" << c << "]";
}

TEST(BlendColorOver, Cases) {
    struct Case {
        ColorF front, back;
        bool straight, unpremultiply;
        ColorF expected;
        const char* what;
    };
    const Case cases[] = {
        {{1, 0, 0, 0},
         {0.2f, 0.3f, 0.4f, 0.5f},
         true,
         true,
         {0.2f, 0.3f, 0.4f, 0.5f},
         "transparent front changes nothing"},
        {{1, 0, 0, 0},
         {0.2f, 0.3f, 0.4f, 0.5f},
         false,
         true,
         {0.2f, 0.3f, 0.4f, 0.5f},
         "transparent premultiplied front changes nothing"},
        {{1, 0, 0, 0.5f}, {0, 0, 1, 1}, true, false, {0.5f, 0, 0.5f, 1}, "straight, opaque back"},
        {{1, 0, 0, 0.5f},
         {0, 0, 1, 0.5f},
         true,
         false,
         {0.5f, 0, 0.25f, 0.75f},
         "straight, half-transparent back: a premultiplied result"},
        {{1, 0, 0, 0.5f},
         {0, 0, 1, 0.5f},
         true,
         true,
         {2.0f / 3, 0, 1.0f / 3, 0.75f},
         "straight, unpremultiplied"},
        {{0.3f, 0.6f, 0.9f, 1},
         {0, 0, 1, 0.5f},
         true,
         true,
         {0.3f, 0.6f, 0.9f, 1},
         "opaque front replaces the back"},
        {{0.5f, 0, 0, 0.5f}, {0, 0, 1, 1}, false, false, {0.5f, 0, 0.5f, 1}, "premultiplied front"},
        {{0.5f, 0, 0, 0.5f},
         {0, 0, 0.5f, 0.5f},
         false,
         true,
         {2.0f / 3, 0, 1.0f / 3, 0.75f},
         "premultiplied, unpremultiplied"},
    };
    for (const Case& c : cases) {
        ColorF back = c.back;
        blendColorOver(c.front, back, c.straight, c.unpremultiply);
        expectColor(back, c.expected, c.what);
    }
}

}  // namespace
