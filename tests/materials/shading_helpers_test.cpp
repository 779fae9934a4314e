// The shading helpers: HSV, the Cartoon dark tone and ramp, the quick arc tangent and the table
// arc sine.

#include "materials/shading_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "materials/fast_angles.h"
#include "materials/raster_image.h"

TEST(ShadingHelpersTest, HsvAndCartoonTones) {
    struct Hsv {
        float r, g, b;
        double h, s, v;
    };
    for (const Hsv& c : {Hsv{0.5f, 0.5f, 0.5f, 0, 0, 0.5}, Hsv{1, 0, 0, 0, 1, 1},
                         Hsv{0, 1, 0, 1.0 / 3.0, 1, 1}, Hsv{0, 0, 1, 2.0 / 3.0, 1, 1},
                         Hsv{1, 0, 1, 5.0 / 6.0, 1, 1}}) {
        double h, s, v;
        rgbToHsv(c.r, c.g, c.b, h, s, v);
        EXPECT_NEAR(h, c.h, 1e-7) << c.r << c.g << c.b;
        EXPECT_NEAR(s, c.s, 1e-7);
        EXPECT_NEAR(v, c.v, 1e-7);
    }
    struct Tone {
        float in[4];
        float factor;
    };
    for (const Tone& t : {Tone{{0.2f, 0.2f, 0.2f, 1}, 0.5f}, Tone{{1, 1, 1, 1}, 0.85f},
                          Tone{{1, 0, 0, 0.5f}, 0.75f}, Tone{{0.5f, 0.5f, 0.5f, 1}, 0.67f}}) {
        float out[4];
        cartoonDarkTone(t.in, out);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(out[i], t.in[i] * t.factor, 1e-6);
        EXPECT_EQ(out[3], t.in[3]);
    }
    const float colour[4] = {0.6f, 0.4f, 0.2f, 1};
    float ramp[64 * 3], dark[4];
    makeCartoonRamp(colour, 64, ramp);
    cartoonDarkTone(colour, dark);
    for (int i = 0; i < 64; ++i) {
        const float want = i <= 25 ? dark[0] : i <= 47 ? colour[0] : 0.8f;
        EXPECT_NEAR(ramp[i * 3], want, 1e-6) << i;
    }
}

TEST(ShadingHelpersTest, QuickArcTangentAndTableArcSine) {
    const double pi = 3.14159265358979;
    EXPECT_NEAR(fastAtan2(0, 1), 0.0, 1e-9);
    EXPECT_NEAR(fastAtan2(1, 0), pi / 2, 1e-6);
    EXPECT_NEAR(fastAtan2(0, -1), pi, 1e-6);
    EXPECT_NEAR(fastAtan2(-1, 0), -pi / 2, 1e-6);
    for (double a = -3.0; a <= 3.0; a += 0.1)
        EXPECT_NEAR(fastAtan2(std::sin(a), std::cos(a)), a, 0.075) << a;

    EXPECT_EQ(tableAsin(1), 1.57079635);
    EXPECT_EQ(tableAsin(-1), -1.57079635);
    EXPECT_EQ(tableAsin(0), 0.0);
    EXPECT_NEAR(tableAsin(-0.5), -0.5236, 1e-4);
    EXPECT_NEAR(tableAsin(0.0005), 0.5 * std::asin(0.001), 1e-12);
    EXPECT_TRUE(std::isfinite(tableAsin(std::nan(""))));
    EXPECT_EQ(tableAsin(7), 1.57079635);

    float c[4] = {0.5f, 1, 0, 1}, copy[4];
    scaleColor(c, 0.5, copy);
    EXPECT_EQ(c[1], 0.5f);
    EXPECT_EQ(copy[3], 0.5f);
    const auto picture = makePreviewPicture();
    EXPECT_EQ(picture->getWidth(), 50);
    EXPECT_EQ(picture->getHeight(), 50);
}
