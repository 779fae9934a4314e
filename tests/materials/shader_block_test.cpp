// Shader blocks: evaluation at chosen footprints (mapping, bounds, blur, inversion, alpha), the
// kernels, copies and comparisons, and the "ShaderBlock" keyword block.

#include "materials/shader_block.h"

#include <gtest/gtest.h>

#include <cmath>

#include "materials/material_classes.h"
#include "materials/shader_color.h"
#include "tests/materials/material_test_support.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/keyword_fixtures.h"
#include "tests/support/material_x_services.h"

namespace {

class ShaderBlockTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerMaterialClasses(); }
    ScopedMaterialXServices materialX_;
};

// Red follows u, green follows v; the grey reading is u.
FunctionShader::Colour ramp() {
    return [](double u, double v, bool grey, float out[4]) {
        out[0] = float(u);
        out[1] = grey ? float(u) : float(v);
        out[2] = grey ? float(u) : 0.0f;
        out[3] = grey ? 1.0f : 0.75f;
    };
}

FunctionShader* colourRamp(ShaderBlock& block) {
    auto shader = std::make_unique<FunctionShader>(ramp());
    FunctionShader* raw = shader.get();
    block.setColorShader(std::move(shader));
    return raw;
}

Transform scaled(double sx, double sy) {
    Transform t("trs", "xyz");
    t.setScale({sx, sy, 1});
    return t;
}

}  // namespace

TEST_F(ShaderBlockTest, BoundsRepeatAndInversionAtChosenFootprints) {
    struct Case {
        const char* what;
        bool colour, alpha;
        bool rgbRepeat, alphaRepeat, rgbInverted, alphaInverted, ignoreBounds;
        double u;
        float expected[4];
    };
    // The colour ramp at (u, 0.5) is (u, 0.5, 0, 0.75); the alpha ramp's grey reading is u.
    const Case cases[] = {
        {"no shader", false, false, true, true, false, false, false, 0.3, {1, 1, 1, 1}},
        {"no shader, alpha inverted", false, false, true, true, false, true, false, 0.3,
         {1, 1, 1, 0}},
        {"inside the tile", true, false, false, true, false, false, false, 0.3,
         {0.3f, 0.5f, 0, 0.75f}},
        {"on the tile's edge", true, false, false, true, false, false, false, 1.0,
         {1.0f, 0.5f, 0, 0.75f}},
        {"outside, not repeating", true, false, false, true, true, false, false, 1.2,
         {1, 1, 1, 1}},
        {"outside, repeating", true, false, true, true, false, false, false, 1.2,
         {1.2f, 0.5f, 0, 0.75f}},
        {"outside, bounds ignored", true, false, false, true, false, false, true, 1.2,
         {1.2f, 0.5f, 0, 0.75f}},
        {"colour inverted", true, false, true, true, true, false, false, 0.25,
         {0.75f, 0.5f, 1, 0.75f}},
        {"alpha shader replaces", false, true, true, true, false, false, false, 0.4,
         {1, 1, 1, 0.4f}},
        {"alpha shader multiplies", true, true, true, true, false, false, false, 0.4,
         {0.4f, 0.5f, 0, 0.3f}},
        {"alpha outside, not repeating", false, true, true, false, false, false, false, -0.1,
         {1, 1, 1, 0}},
        {"alpha outside, inverted", false, true, true, false, false, true, false, -0.1,
         {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        ShaderBlock block;
        if (c.colour) colourRamp(block);
        if (c.alpha) block.setAlphaShader(std::make_unique<FunctionShader>(ramp()));
        block.setRgbRepeat(c.rgbRepeat);
        block.setAlphaRepeat(c.alphaRepeat);
        block.setRgbInverted(c.rgbInverted);
        block.setAlphaInverted(c.alphaInverted);
        float out[4];
        block.evaluate(out, false, c.u, 0.5, c.u + 0.01, 0.51, 0.0, false, 0, 0, c.ignoreBounds,
                       false);
        SCOPED_TRACE(c.what);
        EXPECT_COLOUR_NEAR(out, c.expected[0], c.expected[1], c.expected[2], c.expected[3], 1e-6);
    }
}

// A mirroring or shrinking placement maps the footprint through the shader's matrix and sorts it.
TEST_F(ShaderBlockTest, MappedFootprintsAreSorted) {
    ShaderBlock block;
    FunctionShader* shader = colourRamp(block);
    shader->setMappingTransform(scaled(-1, 0.5));
    float out[4];
    block.evaluate(out, false, 0.2, 0.2, 0.4, 0.6, 0.0, false, 0, 0, false, false);
    EXPECT_NEAR(shader->lastU, 0.6, 1e-12);
    EXPECT_NEAR(shader->lastUB, 0.8, 1e-12);
    EXPECT_NEAR(shader->lastV, 0.35, 1e-12);
    EXPECT_NEAR(shader->lastVB, 0.55, 1e-12);
    EXPECT_LE(shader->lastU, shader->lastUB);

    // A placement that moves the footprint out of the tile makes a non-repeating shader drop out.
    Transform t("trs", "xyz");
    t.setTranslate({0.75, 0, 0});
    shader->setMappingTransform(t);
    block.setRgbRepeat(false);
    block.evaluate(out, false, 0.5, 0.5, 0.5, 0.5, 0.0, false, 0, 0, false, false);
    EXPECT_COLOUR_NEAR(out, 1, 1, 1, 1, 0);
}

TEST_F(ShaderBlockTest, GreyReadingsInvertAndDeriveAlpha) {
    ShaderBlock block;
    colourRamp(block);
    block.setRgbInverted(true);
    float out[4];
    block.evaluate(out, true, 0.25, 0.5, 0.25, 0.5, 0.0, false, 0, 0, false, false);
    // Alpha takes the red before all four are inverted.
    EXPECT_COLOUR_NEAR(out, 0.75, 0.75, 0.75, 0.75, 1e-6);

    struct Case {
        float colour[3];
        float expected[4];
    };
    const float g = float(shaderGrey(std::array<float, 3>{0.5f, 0.2f, 0.1f}.data()));
    const Case lum[] = {
        {{0, 0, 0}, {0, 0, 0, 0}},
        {{1, 1, 1}, {1, 1, 1, 1}},
        {{0.5f, 0.2f, 0.1f}, {0.5f, 0.2f, 0.1f, g}},
    };
    for (const Case& c : lum) {
        ShaderBlock lumBlock;
        lumBlock.setColorShader(
            std::make_unique<ShaderColor>(ColorF{c.colour[0], c.colour[1], c.colour[2], 1}));
        lumBlock.evaluate(out, false, 0.5, 0.5, 0.5, 0.5, 0.0, true, 0, 0, false, false);
        EXPECT_COLOUR_NEAR(out, c.expected[0], c.expected[1], c.expected[2], c.expected[3], 1e-6);
        // The block's own flag is not what decides.
        lumBlock.setUseLumForAlpha(true);
        lumBlock.evaluate(out, false, 0.5, 0.5, 0.5, 0.5, 0.0, false, 0, 0, false, false);
        EXPECT_FLOAT_EQ(out[3], 1.0f);
    }
}

TEST_F(ShaderBlockTest, KernelSideFollowsTheRadius) {
    const std::pair<double, int> cases[] = {{0.0, 1},  {0.4, 3},   {1.0, 3},   {1.01, 5},
                                            {2.5, 7},  {-3.0, 1},  {1e9, 513}, {NAN, 1}};
    for (const auto& [radius, n] : cases) {
        ShaderBlock block;
        EXPECT_EQ(block.getRgbKernelSize(), 0);
        block.setRgbBlur(radius);
        block.setAlphaBlur(radius);
        EXPECT_EQ(block.getRgbKernelSize(), n) << radius;
        EXPECT_EQ(block.getAlphaKernelSize(), n) << radius;
    }
}

// A 3 x 3 blur of a ramp: samples from 1.5 texels before to 0.5 after, weighted 1/36, 4/36 and
// 16/36: the ramp's value half a texel before the footprint.
TEST_F(ShaderBlockTest, BlurWeighsSamplesOneTexelApart) {
    ShaderBlock block;
    FunctionShader* shader = colourRamp(block);
    block.setRgbBlur(1.0);
    float out[4];
    block.evaluate(out, false, 0.5, 0.25, 0.5, 0.25, 0.0, false, 0, 0, false, false);
    EXPECT_EQ(shader->calls, 9);
    EXPECT_NEAR(out[0], 0.5 - 0.5 / 200, 1e-6);
    EXPECT_NEAR(out[1], 0.25 - 0.5 / 200, 1e-6);
    EXPECT_NEAR(out[3], 0.75, 1e-6);

    // The alpha blur reads the grey (red) of the alpha shader only.
    ShaderBlock alphaOnly;
    auto alpha = std::make_unique<FunctionShader>(ramp());
    FunctionShader* alphaShader = alpha.get();
    alphaOnly.setAlphaShader(std::move(alpha));
    alphaOnly.setAlphaBlur(0.5);
    alphaOnly.evaluate(out, false, 0.5, 0.25, 0.5, 0.25, 0.0, false, 0, 0, false, false);
    EXPECT_EQ(alphaShader->calls, 9);
    EXPECT_NEAR(out[3], 0.5 - 0.5 / 200, 1e-6);
    EXPECT_COLOUR_NEAR(out, 1, 1, 1, out[3], 0);
}

TEST_F(ShaderBlockTest, CopiesComparisonsAndRelease) {
    ShaderBlock block;
    block.setColorShader(std::make_unique<ShaderColor>(ColorF{1, 0, 0, 1}));
    block.setAlphaShader(std::make_unique<ShaderColor>(ColorF{0.5f, 0.5f, 0.5f, 1}));
    block.setBlendingStyle(kBlendOverlay);
    block.setBlendingAmount(0.5);
    block.setRgbBlur(2.0);
    block.setUseLumForAlpha(true);

    ShaderBlock copy(block);
    EXPECT_NE(copy.getColorShader(), block.getColorShader());
    EXPECT_TRUE(copy.isEqual(block));
    EXPECT_TRUE(copy.equalsSettings(block));
    EXPECT_EQ(copy.getRgbKernelSize(), 5);

    // The blend mode and amount are settings, not content; the shaders are content.
    copy.setBlendingStyle(kBlendAdd);
    EXPECT_TRUE(copy.isEqual(block));
    EXPECT_FALSE(copy.equalsSettings(block));
    copy.setBlendingStyle(kBlendOverlay);
    copy.setColorShader(std::make_unique<ShaderColor>(ColorF{0, 1, 0, 1}));
    EXPECT_FALSE(copy.isEqual(block));
    EXPECT_TRUE(copy.equalsSettings(block));
    copy.setAlphaShader(nullptr);
    EXPECT_FALSE(copy.isEqual(block));

    std::unique_ptr<Shader> colour, alpha;
    Shader* held = block.getColorShader();
    block.releaseShaders(false, &colour, &alpha);
    EXPECT_EQ(colour.get(), held);
    EXPECT_NE(alpha, nullptr);
    EXPECT_TRUE(block.isEmpty());
    EXPECT_EQ(block.getBlendingStyle(), kBlendNormal);
    EXPECT_EQ(block.getBlendingAmount(), 1.0);
    EXPECT_EQ(block.getRgbBlur(), 0.0);
    EXPECT_EQ(block.getRgbKernelSize(), 0);
    EXPECT_TRUE(block.getUseLumForAlpha());

    ShaderBlock inactive;
    inactive.setColorShader(std::make_unique<ShaderColor>());
    EXPECT_FALSE(inactive.isEmpty());
    inactive.setActive(false);
    EXPECT_TRUE(inactive.isEmpty());
    int w = 1, h = 1;
    inactive.getResolution(w, h);
    EXPECT_EQ(w, 1);
    inactive.setActive(true);
    inactive.getResolution(w, h);
    EXPECT_EQ(w, 8);
}

TEST_F(ShaderBlockTest, BlockRoundTrip) {
    ShaderBlock block;
    block.setActive(false);
    block.setBlendingStyle(kBlendSoftLight);
    block.setBlendingAmount(0.35);
    block.setRgbBlur(1.5);
    block.setAlphaBlur(0.25);
    block.setRgbInverted(true);
    block.setAlphaRepeat(false);
    block.setUseLumForAlpha(true);
    auto colour = std::make_unique<ShaderColor>(ColorF{0.1f, 0.2f, 0.3f, 1});
    Transform t("trs", "xyz");
    t.setRotate({0, 0, 30});
    colour->setMappingTransform(t);
    block.setColorShader(std::move(colour));
    block.setAlphaShader(std::make_unique<ShaderColor>(ColorF{0.5f, 0.5f, 0.5f, 1}));

    const std::string first = blockText(block);
    ShaderBlock read;
    const LoadResult r = readBlockInto(first, read);
    EXPECT_EQ(r.failures, 0) << r.firstError;
    EXPECT_EQ(r.finalDepth, 1);
    EXPECT_EQ(blockText(read), first);
    EXPECT_TRUE(read.isEqual(block));
    EXPECT_TRUE(read.equalsSettings(block));
    EXPECT_EQ(read.getRgbKernelSize(), 5);

    // Radii of 0 are not written, and a block read without them has no kernels.
    ShaderBlock plain;
    const std::string plainText = blockText(plain);
    EXPECT_EQ(plainText.find("Blur"), std::string::npos);
    ShaderBlock plainRead;
    readBlockInto(plainText, plainRead);
    EXPECT_EQ(plainRead.getRgbKernelSize(), 0);
}

TEST_F(ShaderBlockTest, HandWrittenBlockReads) {
    const std::string text = keywordFixture("shader_block.txt");
    ASSERT_FALSE(text.empty());
    ShaderBlock read;
    const LoadResult r = readBlockInto(text, read);
    EXPECT_EQ(r.failures, 0) << r.firstError;
    EXPECT_EQ(read.getBlendingStyle(), kBlendMultiply);
    EXPECT_DOUBLE_EQ(read.getBlendingAmount(), 0.5);
    EXPECT_DOUBLE_EQ(read.getRgbBlur(), 2.0);
    EXPECT_FALSE(read.isRgbRepeat());
    ASSERT_NE(read.getColorShader(), nullptr);
    EXPECT_EQ(read.getAlphaShader(), nullptr);
    EXPECT_COLOUR_NEAR(static_cast<ShaderColor*>(read.getColorShader())->getColor().data(), 0, 0.5,
                       1, 1, 1e-7);
    EXPECT_EQ(blockText(read), text);
}

TEST_F(ShaderBlockTest, DamagedBlocksReadWhatTheyCan) {
    struct Case {
        const char* what;
        const char* body;
        bool failed;       // some line failed
        bool keepsActive;  // "active 0" inside a shader's lines did not reach the block
        bool colour, alpha;
        double rgbBlur;
        int style;
    };
    const Case cases[] = {
        {"slot 2 is read and dropped",
         " begin ShaderColor 0\n color 1 0 0 1\n end ShaderColor\n"
         " begin ShaderColor 2\n color 0 1 0 1\n end ShaderColor\n",
         false, true, true, false, 0, kBlendNormal},
        {"unknown class passed over",
         " begin ShaderMystery 0\n active 0\n end ShaderMystery\n", true, true, false, false, 0,
         kBlendNormal},
        {"class name in lower case", " begin shadercolor 0\n end shadercolor\n", true, true,
         false, false, 0, kBlendNormal},
        {"negative radius", " rgbBlur -4\n", false, true, false, false, -4, kBlendNormal},
        {"huge radius refused", " rgbBlur 1e12\n", true, true, false, false, 0, kBlendNormal},
        {"radius not a number", " rgbBlur nan\n", true, true, false, false, 0, kBlendNormal},
        {"unknown blend mode", " blendingStyle \"Dodge\"\n", false, true, false, false, 0,
         kBlendNormal},
        {"blend mode in quotes", " blendingStyle \"Soft Light\"\n", false, true, false, false, 0,
         kBlendSoftLight},
        {"end of another class", " end ShaderColor\n", true, true, false, false, 0,
         kBlendNormal},
    };
    for (const Case& c : cases) {
        ShaderBlock block;
        block.setBlendingStyle(kBlendScreen);
        const LoadResult r =
            readBlockInto(std::string("begin ShaderBlock\n blendingStyle \"Normal\"\n") + c.body +
                              "end ShaderBlock\n",
                          block);
        SCOPED_TRACE(c.what);
        EXPECT_EQ(r.failures > 0, c.failed) << r.errors;
        EXPECT_EQ(r.finalDepth, 1);
        EXPECT_EQ(block.isActive(), c.keepsActive);
        EXPECT_EQ(block.getColorShader() != nullptr, c.colour);
        EXPECT_EQ(block.getAlphaShader() != nullptr, c.alpha);
        EXPECT_EQ(block.getRgbBlur(), c.rgbBlur);
        EXPECT_EQ(block.getBlendingStyle(), c.style);
    }
    // The dropped shader's colour is nowhere.
    ShaderBlock block;
    readBlockInto(std::string("begin ShaderBlock\n") + cases[0].body + "end ShaderBlock\n", block);
    EXPECT_COLOUR_NEAR(static_cast<ShaderColor*>(block.getColorShader())->getColor().data(), 1, 0,
                       0, 1, 0);
}
