#include "materials/pixel_compositing.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

namespace {

using Pixel = std::array<float, 4>;

void expectPixel(const Pixel& actual, const Pixel& expected, const char* what, double tolerance) {
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(actual[c], expected[c], tolerance) << what << " channel " << c;
}

// Every mode against pixels worked out by hand from the mode formulas. In the straight cases the
// source is (0.6, 0.2, 1.0) at alpha 0.5, so ks = 0.5; the premultiplied source is the same colour
// multiplied by its alpha.
TEST(BlendModes, HandComputedPixels) {
    const Pixel straightSource = {0.6f, 0.2f, 1.0f, 0.5f};
    const Pixel opaque = {0.4f, 0.8f, 0.0f, 1.0f};
    const Pixel halfClear = {0.4f, 0.8f, 0.0f, 0.5f};
    const Pixel premultipliedSource = {0.3f, 0.1f, 0.5f, 0.5f};
    const Pixel premultipliedBack = {0.2f, 0.4f, 0.0f, 0.5f};
    struct Case {
        int mode;
        Pixel s, d;
        bool straight;
        Pixel expected;
        const char* what;
    };
    const Case cases[] = {
        // Onto an opaque destination: a' = 1, nothing to unpremultiply.
        {kBlendNormal, straightSource, opaque, true, {0.5f, 0.5f, 0.5f, 1}, "Normal"},
        {kBlendScreen, straightSource, opaque, true, {0.58f, 0.82f, 0.5f, 1}, "Screen"},
        {kBlendMultiply, straightSource, opaque, true, {0.32f, 0.48f, 0, 1}, "Multiply"},
        // m = 0.48 (dark destination), 0.68 (light), 0; c = 0.5 dc + 0.5 m.
        {kBlendOverlay, straightSource, opaque, true, {0.44f, 0.74f, 0, 1}, "Overlay"},
        // m = sqrt(0.4) x 0.2 + 0.32, 0.704, 0.
        {kBlendSoftLight, straightSource, opaque, true, {0.4232456f, 0.752f, 0, 1}, "SoftLight"},
        {kBlendAdd, straightSource, opaque, true, {0.7f, 0.9f, 0.5f, 1}, "Add"},
        // Screen (0.58, 0.82, 0.5), then Multiply onto that.
        {kBlendMagicGlue1, straightSource, opaque, true, {0.464f, 0.492f, 0.5f, 1}, "MagicGlue1"},
        // Screen, then Overlay (0.622, 0.766, 0.75), then Multiply.
        {kBlendMagicGlue2,
         straightSource,
         opaque,
         true,
         {0.4976f, 0.4596f, 0.75f, 1},
         "MagicGlue2"},
        // Multiply (0.32, 0.48, 0), then Screen.
        {kBlendMagicGlue3, straightSource, opaque, true, {0.524f, 0.532f, 0.5f, 1}, "MagicGlue3"},
        // Onto a half-transparent destination: a' = 0.75 and straight results are divided by it.
        {kBlendNormal,
         straightSource,
         halfClear,
         true,
         {0.4f / 0.75f, 0.4f, 0.5f / 0.75f, 0.75f},
         "Normal, half-clear"},
        {kBlendScreen,
         straightSource,
         halfClear,
         true,
         {0.44f / 0.75f, 0.46f / 0.75f, 0.5f / 0.75f, 0.75f},
         "Screen, half-clear"},
        // c1 = (0.32, 0.48, 0), c2 = 0.25 sc + 0.5 c1.
        {kBlendMultiply,
         straightSource,
         halfClear,
         true,
         {0.31f / 0.75f, 0.29f / 0.75f, 0.25f / 0.75f, 0.75f},
         "Multiply, half-clear"},
        // c1 = (0.34, 0.54, 0) / 0.75, then c2 = (0.25 sc + 0.5 c1) / 0.75.
        {kBlendOverlay,
         straightSource,
         halfClear,
         true,
         {0.5022222f, 0.5466667f, 0.3333333f, 0.75f},
         "Overlay, half-clear"},
        {kBlendSoftLight,
         straightSource,
         halfClear,
         true,
         {0.4873294f, 0.5573333f, 0.3333333f, 0.75f},
         "SoftLight, half-clear"},
        {kBlendAdd,
         straightSource,
         halfClear,
         true,
         {0.6666667f, 0.6666667f, 0.6666667f, 0.75f},
         "Add, half-clear"},
        // Premultiplied colours: ks = kd = 1, no division.
        {kBlendNormal,
         premultipliedSource,
         premultipliedBack,
         false,
         {0.4f, 0.3f, 0.5f, 0.75f},
         "Normal, premultiplied"},
        {kBlendScreen,
         premultipliedSource,
         premultipliedBack,
         false,
         {0.44f, 0.46f, 0.5f, 0.75f},
         "Screen, premultiplied"},
        {kBlendMultiply,
         premultipliedSource,
         premultipliedBack,
         false,
         {0.31f, 0.29f, 0.25f, 0.75f},
         "Multiply, premultiplied"},
        {kBlendAdd,
         premultipliedSource,
         premultipliedBack,
         false,
         {0.5f, 0.5f, 0.5f, 1.0f},
         "Add, premultiplied"},
        // Unknown codes blend as Normal.
        {42, straightSource, opaque, true, {0.5f, 0.5f, 0.5f, 1}, "unknown code"},
    };
    for (const Case& c : cases) {
        Pixel d = c.d;
        blendPixel(c.s.data(), c.mode, d.data(), c.straight);
        expectPixel(d, c.expected, c.what, 2e-6);
    }
}

TEST(BlendModes, TransparentSourceAndEmptyDestination) {
    const Pixel clear = {0.9f, 0.1f, 0.7f, 0.0f};
    const Pixel d0 = {0.3f, 0.6f, 0.9f, 0.7f};

    // Normal with a fully transparent source leaves the destination bit for bit.
    Pixel d = d0;
    blendNormal(clear.data(), d.data(), true, true);
    EXPECT_EQ(std::memcmp(d.data(), d0.data(), sizeof d), 0);
    // So does a source so faint that 1 - alpha rounds to 1 in single precision.
    const Pixel faint = {1, 1, 1, 1e-9f};
    blendNormal(faint.data(), d.data(), false, false);
    EXPECT_EQ(std::memcmp(d.data(), d0.data(), sizeof d), 0);

    // Screen has no early exit, but gives the destination back up to rounding.
    d = d0;
    blendScreen(clear.data(), d.data(), true);
    expectPixel(d, d0, "Screen with a clear source", 1e-6);

    // The two-step modes and Add copy the source onto a destination of alpha exactly 0, even a
    // clear source.
    for (int mode : {kBlendMultiply, kBlendOverlay, kBlendSoftLight, kBlendAdd}) {
        Pixel empty = {0.5f, 0.5f, 0.5f, 0.0f};
        blendPixel(clear.data(), mode, empty.data(), true);
        expectPixel(empty, clear, blendModeName(mode), 0);
    }

    // Add leaves the destination alone for a clear source onto a visible destination.
    d = d0;
    blendAdd(clear.data(), d.data(), false);
    expectPixel(d, d0, "Add with a clear source", 0);
}

TEST(BlendModes, AddClamps) {
    const Pixel s = {0.8f, 0.8f, 0.8f, 0.9f};
    const Pixel d0 = {0.9f, 0.9f, 0.9f, 0.9f};
    Pixel d = d0;
    blendAdd(s.data(), d.data(), false);  // colour and alpha clamp at 1
    expectPixel(d, {1, 1, 1, 1}, "premultiplied", 0);
    d = d0;
    blendAdd(s.data(), d.data(), true);  // only the colour clamps: a' = 0.99
    expectPixel(d, {1, 1, 1, 0.99f}, "straight", 1e-6);
}

TEST(BlendModes, NamesRoundTripAndParseExactly) {
    for (int mode = kBlendNormal; mode <= kBlendMagicGlue3; ++mode)
        EXPECT_EQ(parseBlendMode(blendModeName(mode)), mode) << blendModeName(mode);
    EXPECT_STREQ(blendModeName(5), "SoftLight");
    EXPECT_STREQ(blendModeName(0), "Normal");
    EXPECT_STREQ(blendModeName(10), "Normal");
    EXPECT_EQ(parseBlendMode("Soft Light"), kBlendSoftLight);
    EXPECT_EQ(parseBlendMode("softlight"), kBlendNormal);
    EXPECT_EQ(parseBlendMode("SCREEN"), kBlendNormal);
    EXPECT_EQ(parseBlendMode("Screen "), kBlendNormal);
    EXPECT_EQ(parseBlendMode(""), kBlendNormal);
    EXPECT_EQ(parseBlendMode(nullptr), kBlendNormal);
}

TEST(PixelConversions, ExactRules) {
    // The store's conversion (x 256) and the display's (x 255), side by side.
    struct Case {
        float value;
        uint8_t byte;
        uint8_t displayed;
    };
    for (const Case& c : {Case{1.0f, 255, 255},
                          {0.5f, 128, 127},
                          {0.999f, 255, 254},
                          {-0.1f, 0, 0},
                          {0.0f, 0, 0},
                          {2.0f, 255, 255},
                          {1.0f / 256, 1, 0},
                          {0.99f / 256, 0, 0},
                          {1.0e10f, 255, 255},
                          {NAN, 0, 0}}) {
        EXPECT_EQ(floatToByte(c.value), c.byte) << c.value;
        EXPECT_EQ(displayByte(c.value), c.displayed) << c.value;
    }
    const uint8_t bytes[4] = {255, 128, 0, 1};
    float f[4];
    bytesToFloat(bytes, f);
    EXPECT_EQ(double(f[0]), 1.000000238418579);
    EXPECT_EQ(double(f[1]), 0.5019609332084656);
    EXPECT_EQ(f[2], 0.0f);
    EXPECT_EQ(f[3], kByteToFloat);

    // Every byte survives the round trip through float.
    for (int b = 0; b < 256; ++b) {
        const uint8_t in[4] = {uint8_t(b), uint8_t(255 - b), uint8_t(b), uint8_t(b)};
        float pixel[4];
        uint8_t out[4];
        bytesToFloat(in, pixel);
        floatToBytes(pixel, out);
        EXPECT_EQ(std::memcmp(in, out, 4), 0) << b;
    }
}

TEST(Premultiplication, EdgesAndRoundTrip) {
    Pixel p = {0.5f, 0.25f, 1.0f, 0.5f};
    premultiply(p.data());
    expectPixel(p, {0.25f, 0.125f, 0.5f, 0.5f}, "premultiplied", 0);
    unpremultiply(p.data());
    expectPixel(p, {0.5f, 0.25f, 1.0f, 0.5f}, "back", 1e-7);

    for (float alpha : {0.0f, 1.0f, 1.5f}) {
        Pixel q = {0.3f, 0.6f, 0.9f, alpha};
        const Pixel before = q;
        unpremultiply(q.data());
        EXPECT_EQ(q, before) << "unpremultiply at alpha " << alpha;
        if (alpha >= 1.0f) {
            premultiply(q.data());
            EXPECT_EQ(q, before) << "premultiply at alpha " << alpha;
        }
    }
}

TEST(Compositing, BehindLerpAndDifference) {
    Pixel front = {0.2f, 0.1f, 0.0f, 0.25f};  // premultiplied
    const Pixel behind = {0.4f, 0.8f, 1.0f, 1.0f};
    compositeBehind(front.data(), behind.data());
    expectPixel(front, {0.5f, 0.7f, 0.75f, 1.0f}, "behind", 1e-7);

    Pixel opaqueFront = {0.2f, 0.1f, 0.0f, 1.0f};
    compositeBehind(opaqueFront.data(), behind.data());
    expectPixel(opaqueFront, {0.2f, 0.1f, 0.0f, 1.0f}, "opaque front", 0);

    // Straight: colour = 0.5 x 0.5 x (0, 1, 0) + 0.5 x (1, 0, 0), alpha 0.75, then / 0.75.
    Pixel straightFront = {1.0f, 0.0f, 0.0f, 0.5f};
    const Pixel straightBehind = {0.0f, 1.0f, 0.0f, 0.5f};
    compositeBehindStraight(straightFront.data(), straightBehind.data());
    expectPixel(straightFront, {2.0f / 3, 1.0f / 3, 0.0f, 0.75f}, "behind straight", 1e-6);

    const Pixel a = {0, 0, 0, 0};
    const Pixel b = {1, 0.5f, 0.25f, 1};
    Pixel out;
    EXPECT_EQ(lerpColor(a.data(), out.data(), b.data(), 0.25f), out.data());
    expectPixel(out, {0.25f, 0.125f, 0.0625f, 0.25f}, "lerp", 1e-7);

    // The difference test compares premultiplied colours and ignores alpha itself.
    const Pixel red = {1, 0, 0, 1};
    const Pixel faintRed = {1, 0, 0, 0.95f};
    EXPECT_TRUE(colorsDiffer(red.data(), faintRed.data(), 0.05));
    EXPECT_FALSE(colorsDiffer(red.data(), faintRed.data(), 0.051));
    const Pixel clearRed = {1, 0, 0, 0};
    const Pixel clearBlue = {0, 0, 1, 0};
    EXPECT_FALSE(colorsDiffer(clearRed.data(), clearBlue.data(), 1e-9));
}

}  // namespace
