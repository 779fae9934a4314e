// The glint target mask: the value of each target type at chosen pixels (circle rims, square
// corners, brightness cutoffs), inversion, the regions, the colour image, the progress stop, and
// the processing passes (glows, edges only).

#include "materials/glint_target.h"

#include <gtest/gtest.h>

#include <vector>

#include "materials/image_filters.h"
#include "materials/raster_image.h"

namespace {

constexpr int kGlintSize = 100;

// A source of one colour, row-major float RGBA.
std::vector<float> uniformSource(int w, int h, std::array<float, 4> c) {
    std::vector<float> out(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < out.size(); i += 4)
        for (size_t k = 0; k < 4; ++k)
            out[i + k] = c[k];
    return out;
}

float alphaAt(const RasterImage& image, int x, int y) {
    float p[4];
    image.getPixel(x, y, p);
    return p[3];
}

struct GlintBuild {
    RasterImage mask{kGlintSize, kGlintSize, int(RasterImage::kFloatRGBA)};
    double maskRegion[4] = {1e9, -1e9, 1e9, -1e9};
    double alphaRegion[4] = {1e9, -1e9, 1e9, -1e9};
    int run(const GlintTargetSettings& s, const std::vector<float>& source, bool draft,
            const GlintProgress& progress = {}, const GlintColourTarget& colour = {}) {
        return buildGlintTarget(mask, s, source.data(), kGlintSize, kGlintSize, kGlintSize, 1.0,
                                draft, maskRegion, alphaRegion, progress, colour);
    }
};

}  // namespace

TEST(GlintTarget, ShapeValuesAtChosenPixels) {
    const auto white = uniformSource(kGlintSize, kGlintSize, {1, 1, 1, 1});
    struct Case {
        int type;
        double centerX, centerY;
        int x, k;  // the source pixel: column and row
        bool draft;
        float value;
    };
    const Case cases[] = {
        {glint::kTargetCircle, 50, 50, 58, 50, false, 1.0f},     // distance 8
        {glint::kTargetCircle, 50.5, 50, 60, 50, false, 0.5f},   // distance 9.5: the rim
        {glint::kTargetCircle, 50.5, 50, 60, 50, true, 1.0f},    // drafts have hard rims
        {glint::kTargetCircle, 49.5, 50, 60, 50, false, 0.0f},   // distance 10.5
        {glint::kTargetSquare, 50.5, 50.5, 60, 60, false, 0.25f},  // a corner: 0.5 x 0.5
        {glint::kTargetSquare, 50.5, 50, 60, 50, false, 0.5f},     // an edge
        {glint::kTargetSquare, 50.5, 50.5, 60, 60, true, 1.0f},
        {glint::kTargetNone, 0, 0, 3, 7, false, 1.0f},
    };
    for (const Case& c : cases) {
        GlintTargetSettings s;
        s.type = c.type;
        s.sizeH = s.sizeV = 10;
        s.centerX = c.centerX;
        s.centerY = c.centerY;
        GlintBuild b;
        EXPECT_EQ(b.run(s, white, c.draft), 0);
        EXPECT_FLOAT_EQ(alphaAt(b.mask, c.x, kGlintSize - 1 - c.k), c.value)
            << "type " << c.type << " at " << c.x << "," << c.k << (c.draft ? " draft" : "");
        s.processing = glint::kProcessingInvert;
        GlintBuild inverted;
        inverted.run(s, white, c.draft);
        EXPECT_FLOAT_EQ(alphaAt(inverted.mask, c.x, kGlintSize - 1 - c.k), 1.0f - c.value);
    }
}

TEST(GlintTarget, BrightnessCutoffsRegionsAndColour) {
    const auto white = uniformSource(kGlintSize, kGlintSize, {1, 1, 1, 1});
    for (const auto& [cutoff, selected] : {std::pair{1.0, 1.0f}, {0.99, 0.0f}}) {
        GlintTargetSettings s;
        s.type = glint::kTargetBrightness;
        s.brightCutoff = cutoff;
        GlintBuild b;
        b.run(s, white, true);
        EXPECT_NEAR(alphaAt(b.mask, 50, 50), selected, 1e-6) << cutoff;
    }
    // A half-transparent corner square of the source: the alpha region is its pixels.
    auto source = uniformSource(kGlintSize, kGlintSize, {0, 0, 0, 0});
    for (int k = 0; k < 5; ++k)
        for (int x = 10; x < 20; ++x)
            source[(size_t(k) * kGlintSize + size_t(x)) * 4 + 3] = 0.5f;
    GlintTargetSettings s;
    s.type = glint::kTargetAlpha;
    RasterImage colourImage(kGlintSize, kGlintSize, int(RasterImage::kFloatRGBA));
    GlintColourTarget colour{&colourImage, 1, {0.2f, 0.4f, 0.6f}};
    GlintBuild b;
    b.run(s, source, true, {}, colour);
    const double expected[4] = {10, 19, kGlintSize - 5, kGlintSize - 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(b.alphaRegion[i], expected[i]) << i;
        EXPECT_EQ(b.maskRegion[i], expected[i]) << i;
    }
    float c[4];
    colourImage.getPixel(12, kGlintSize - 2, c);
    EXPECT_FLOAT_EQ(c[0], 0.2f);
    EXPECT_FLOAT_EQ(c[3], 0.5f);
}

TEST(GlintTarget, ProgressStopsTheBuild) {
    const auto white = uniformSource(kGlintSize, kGlintSize, {1, 1, 1, 1});
    GlintTargetSettings s;
    s.type = glint::kTargetNone;
    GlintBuild b;
    const int result = b.run(s, white, true, [](int done, int, int* code) {
        if (done < 3) return false;
        *code = 42;
        return true;
    });
    EXPECT_EQ(result, 42);
    EXPECT_EQ(alphaAt(b.mask, 5, kGlintSize - 1), 1.0f);  // row 0 done
    EXPECT_EQ(alphaAt(b.mask, 5, kGlintSize - 4), 0.0f);  // row 3 not
}

TEST(GlintTarget, GlowsAndEdges) {
    // The inner glow of a mask opaque everywhere and the outer glow of a clear one are empty.
    for (const bool inner : {true, false}) {
        RasterImage image(32, 32, int(RasterImage::kFloatRGBA));
        const float fill[4] = {0, 0, 0, inner ? 1.0f : 0.0f};
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                image.setPixel(x, y, fill);
        if (inner)
            innerGlow(image, 3.0, nullptr, false, nullptr);
        else
            outerGlow(image, 3.0, nullptr, false, nullptr);
        float largest = 0.0f;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                largest = std::max(largest, alphaAt(image, x, y));
        EXPECT_EQ(largest, 0.0f) << (inner ? "inner" : "outer");
    }
    // An empty region leaves the image.
    RasterImage untouched(8, 8, int(RasterImage::kFloatRGBA));
    const float one[4] = {0, 0, 0, 1};
    untouched.setPixel(3, 3, one);
    double empty[4] = {5, 2, 5, 2};
    outerGlow(untouched, 2.0, empty, false, nullptr);
    EXPECT_EQ(alphaAt(untouched, 3, 3), 1.0f);

    // Edges only on a hard disc: a ring, nothing at the centre or far outside.
    GlintTargetSettings s;
    s.type = glint::kTargetCircle;
    s.sizeH = s.sizeV = 20;
    s.centerX = s.centerY = 50;
    s.processing = glint::kProcessingEdgesOnly;
    s.edgeWidth = 2;
    GlintBuild b;
    b.run(s, uniformSource(kGlintSize, kGlintSize, {1, 1, 1, 1}), true);
    EXPECT_EQ(alphaAt(b.mask, 50, 49), 0.0f);
    EXPECT_EQ(alphaAt(b.mask, 90, 49), 0.0f);
    EXPECT_EQ(alphaAt(b.mask, 70, 49), 1.0f);
}
