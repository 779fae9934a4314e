// Material channels: layer compositing against hand-computed composites, the early stop under an
// opaque layer, the output forms, the five kinds (values, comparisons, evaluation) and their
// keyword blocks.

#include "materials/material_channel.h"

#include <gtest/gtest.h>

#include <cmath>

#include "materials/material_channel_kinds.h"
#include "materials/material_classes.h"
#include "materials/shader_color.h"
#include "materials/surface_point.h"
#include "tests/materials/material_test_support.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/keyword_fixtures.h"
#include "tests/support/material_x_services.h"

namespace {

class MaterialChannelTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerMaterialClasses(); }
    ScopedMaterialXServices materialX_;
};

ShaderBlock* addColourLayer(MaterialChannel& channel, ColorF colour, int style = kBlendNormal,
                            double amount = 1.0) {
    ShaderBlock* layer = channel.addLayer();
    layer->setColorShader(std::make_unique<ShaderColor>(colour));
    layer->setBlendingStyle(style);
    layer->setBlendingAmount(amount);
    return layer;
}

FunctionShader* addCountingLayer(MaterialChannel& channel, ColorF colour) {
    ShaderBlock* layer = channel.addLayer();
    auto shader = std::make_unique<FunctionShader>(
        constantColour(colour[0], colour[1], colour[2], colour[3]));
    FunctionShader* raw = shader.get();
    layer->setColorShader(std::move(shader));
    return raw;
}

void evaluateAt(const MaterialChannel& channel, float out[4], const float* base = nullptr,
                bool grey = false, bool lum = false, bool ignoreBounds = false) {
    channel.evaluateLayers(out, grey, 0.5, 0.5, 0.5, 0.5, 0.0, base, lum, 0, 0, ignoreBounds,
                           false);
}

constexpr ColorF kTop{0.8f, 0.5f, 0.1f, 1.0f};
constexpr ColorF kBottom{0.2f, 0.4f, 0.6f, 1.0f};

}  // namespace

// Two opaque layers, the top one in each mode at full and half amount, worked out by hand.
TEST_F(MaterialChannelTest, TopLayerBlendsOntoTheBottomInItsModeAndAmount) {
    struct Case {
        const char* what;
        int style;
        double amount;
        float expected[4];
    };
    const Case cases[] = {
        {"Normal", kBlendNormal, 1.0, {0.8f, 0.5f, 0.1f, 1}},
        {"Normal half", kBlendNormal, 0.5, {0.5f, 0.45f, 0.35f, 1}},
        {"Multiply", kBlendMultiply, 1.0, {0.16f, 0.2f, 0.06f, 1}},
        {"Multiply half", kBlendMultiply, 0.5, {0.18f, 0.3f, 0.33f, 1}},
        {"Screen", kBlendScreen, 1.0, {0.84f, 0.7f, 0.64f, 1}},
        {"Screen half", kBlendScreen, 0.5, {0.52f, 0.55f, 0.62f, 1}},
        {"Add", kBlendAdd, 1.0, {1.0f, 0.9f, 0.7f, 1}},
        {"Add half", kBlendAdd, 0.5, {0.6f, 0.65f, 0.65f, 1}},
    };
    for (const Case& c : cases) {
        MaterialChannelColor channel;
        addColourLayer(channel, kTop, c.style, c.amount);
        addColourLayer(channel, kBottom);
        float out[4];
        evaluateAt(channel, out);
        SCOPED_TRACE(c.what);
        EXPECT_COLOUR_NEAR(out, c.expected[0], c.expected[1], c.expected[2], c.expected[3], 1e-6);
    }
}

// The other modes: the stack lays the top layer (its alpha scaled by the amount) onto the bottom
// one with the mode's kernel.
TEST_F(MaterialChannelTest, EveryModeAndAmountGoesThroughItsKernel) {
    for (int style = kBlendNormal; style <= kBlendMagicGlue3; ++style) {
        for (double amount : {1.0, 0.6, 0.25}) {
            MaterialChannelColor channel;
            addColourLayer(channel, kTop, style, amount);
            addColourLayer(channel, kBottom);
            float expected[4] = {kBottom[0], kBottom[1], kBottom[2], kBottom[3]};
            float top[4] = {kTop[0], kTop[1], kTop[2], float(kTop[3] * std::min(amount, 1.0))};
            blendPixel(top, style, expected, true);
            // The channel answers premultiplied and clamped.
            expected[3] = std::min(expected[3], 1.0f);
            for (int c = 0; c < 3; ++c)
                expected[c] = std::min(expected[c] * expected[3], expected[3]);
            float out[4];
            evaluateAt(channel, out);
            SCOPED_TRACE(std::string(blendModeName(style)) + " " + std::to_string(amount));
            EXPECT_COLOUR_NEAR(out, expected[0], expected[1], expected[2], expected[3], 1e-6);
        }
    }
}

TEST_F(MaterialChannelTest, OpaqueNormalLayerHidesTheLayersBeneath) {
    MaterialChannelColor channel;
    FunctionShader* top = addCountingLayer(channel, {0.3f, 0.3f, 0.3f, 1});
    FunctionShader* beneath = addCountingLayer(channel, {0.9f, 0.9f, 0.9f, 1});
    float out[4];
    evaluateAt(channel, out);
    EXPECT_EQ(top->calls, 1);
    EXPECT_EQ(beneath->calls, 0);
    evaluateAt(channel, out, nullptr, false, false, true);
    EXPECT_EQ(beneath->calls, 1);

    // Alpha 0.5 at amount 2 counts as opaque, and its alpha stays 0.5.
    MaterialChannelColor doubled;
    ShaderBlock* half = doubled.addLayer();
    half->setColorShader(std::make_unique<FunctionShader>(constantColour(1, 1, 1, 0.5f)));
    half->setBlendingAmount(2.0);
    FunctionShader* under = addCountingLayer(doubled, {0, 0, 0, 1});
    evaluateAt(doubled, out);
    EXPECT_EQ(under->calls, 0);
    EXPECT_COLOUR_NEAR(out, 0.5, 0.5, 0.5, 0.5, 0);

    // Inactive layers are skipped, not composited.
    channel.getLayer(0)->setActive(false);
    evaluateAt(channel, out);
    EXPECT_COLOUR_NEAR(out, 0.9, 0.9, 0.9, 1, 1e-6);
    EXPECT_EQ(channel.countActiveLayers(), 1);
}

TEST_F(MaterialChannelTest, SingleLayersBasesAndTheOutputForms) {
    const float base[4] = {0.8f, 0.4f, 2.0f, 0.5f};
    float out[4];

    MaterialChannelColor empty;
    evaluateAt(empty, out, base);
    EXPECT_COLOUR_NEAR(out, 0.4, 0.2, 0.5, 0.5, 1e-6);  // premultiplied and clamped
    evaluateAt(empty, out, base, false, true);
    EXPECT_COLOUR_NEAR(out, 0.8, 0.4, 2.0, 0.5, 1e-7);  // straight, as composited
    evaluateAt(empty, out);
    EXPECT_COLOUR_NEAR(out, 0, 0, 0, 0, 0);

    // A single Normal layer at amount 0.5 is halved, not laid on whole.
    MaterialChannelColor single;
    addColourLayer(single, {1, 0, 0, 1}, kBlendNormal, 0.5);
    evaluateAt(single, out);
    EXPECT_COLOUR_NEAR(out, 0.5, 0, 0, 0.5, 0);
    const float opaqueBase[4] = {0, 0, 1, 1};
    evaluateAt(single, out, opaqueBase);
    EXPECT_COLOUR_NEAR(out, 0.5, 0, 0.5, 1, 1e-6);

    // Alpha from the colour: the layers take their alpha from their grey value and the result
    // stays straight.
    MaterialChannelReflectivity lum;
    addColourLayer(lum, {0.5f, 0.2f, 0.1f, 1});
    evaluateAt(lum, out, nullptr, false, true);
    const float layer[3] = {0.5f, 0.2f, 0.1f};
    EXPECT_COLOUR_NEAR(out, 0.5, 0.2, 0.1, shaderGrey(layer), 1e-6);

    // Grey readings: the shader grey value of the premultiplied result, in alpha.
    MaterialChannelBump grey;
    addColourLayer(grey, {1, 1, 1, 1});
    evaluateAt(grey, out, nullptr, true);
    EXPECT_FLOAT_EQ(out[3], 1.0f);
    MaterialChannelBump red;
    ShaderBlock* redLayer = red.addLayer();
    redLayer->setColorShader(std::make_unique<FunctionShader>([](double, double, bool, float o[4]) {
        o[0] = 1;
        o[1] = o[2] = 0;
        o[3] = 1;
    }));
    evaluateAt(red, out, nullptr, true);
    EXPECT_DOUBLE_EQ(double(out[3]), double(float(0.3733333349227905)));

    single.setActive(false);
    evaluateAt(single, out, opaqueBase);
    EXPECT_COLOUR_NEAR(out, 0, 0, 0, 0, 0);
}

TEST_F(MaterialChannelTest, KindsEvaluateTheirNeutralValues) {
    SurfacePoint point;
    point.ua = point.ub = 0.5;
    point.va = point.vb = 0.5;
    float out[4];

    MaterialChannelColor colour;
    colour.setColor({0, 0, 1, 1});
    addColourLayer(colour, {1, 0, 0, 1}, kBlendNormal, 0.5);
    colour.evaluate(out, nullptr, point, 0.0, true, 0, 0);
    EXPECT_COLOUR_NEAR(out, 0.5, 0, 0.5, 1, 1e-6);  // the layer over the channel's colour
    colour.setUseBaseColor(false);
    colour.evaluate(out, nullptr, point, 0.0, true, 0, 0);
    EXPECT_COLOUR_NEAR(out, 0.5, 0, 0, 0.5, 1e-6);
    // Without a base the colour shows through behind the layers in the preview.
    colour.setUseBaseColor(true);
    colour.evaluateWithDefaults(out, false, 0.5, 0.5, 0.0);
    EXPECT_COLOUR_NEAR(out, 0.5, 0, 0.5, 1, 1e-6);

    MaterialChannelSpecular specular;
    specular.evaluate(out, nullptr, point, 0.0, true, 0, 0);
    EXPECT_COLOUR_NEAR(out, 1, 1, 1, 1, 0);
    addColourLayer(specular, {0.5f, 0.5f, 0.5f, 1});
    specular.evaluate(out, nullptr, point, 0.0, false, 0, 0);
    EXPECT_COLOUR_NEAR(out, 0, 0, 0, 0, 0);
    specular.evaluate(out, nullptr, point, 0.0, true, 0, 0);
    EXPECT_COLOUR_NEAR(out, 0.5, 0.5, 0.5, 1, 1e-6);

    MaterialChannelTransparency transparency;
    transparency.evaluate(out, nullptr, point, 0.0, true, 0, 0);
    EXPECT_COLOUR_NEAR(out, 1, 1, 1, 1, 0);
    addColourLayer(transparency, {0.25f, 0.25f, 0.25f, 1});
    transparency.evaluate(out, nullptr, point, 0.0, true, 0, 0);
    EXPECT_NEAR(out[3], 0.25, 1e-6);  // one value, in alpha
    transparency.setActive(false);
    transparency.evaluateWithDefaults(out, true, 0.5, 0.5, 0.0);
    EXPECT_COLOUR_NEAR(out, 1, 1, 1, 1, 0);
}

TEST_F(MaterialChannelTest, KindsStartWithTheirDefaults) {
    MaterialChannelColor colour;
    EXPECT_TRUE(colour.getUseBaseColor());
    EXPECT_EQ(colour.getValueMode(), MaterialChannel::kValueColor);
    colour.setColor({0.1f, 0.2f, 0.3f, 1});
    auto* defaultColour = dynamic_cast<ShaderColor*>(colour.getDefaultLayer()->getColorShader());
    ASSERT_NE(defaultColour, nullptr);
    EXPECT_COLOUR_NEAR(defaultColour->getColor().data(), 0.1, 0.2, 0.3, 1, 1e-7);

    MaterialChannelBump bump;
    EXPECT_EQ(bump.getValueMode(), MaterialChannel::kValueSingle);
    EXPECT_EQ(bump.getAmount(), 0.0);
    MaterialChannelReflectivity reflectivity;
    EXPECT_TRUE(reflectivity.usesRaytracing());
    EXPECT_EQ(reflectivity.getNumRays(), 1);
    EXPECT_EQ(reflectivity.getRayDirections().count(), 1);
    auto* tint = dynamic_cast<ShaderColor*>(reflectivity.getDefaultLayer()->getColorShader());
    ASSERT_NE(tint, nullptr);
    EXPECT_COLOUR_NEAR(tint->getColor().data(), 0.8, 0.8, 1, 1, 1e-7);
    MaterialChannelSpecular specular;
    EXPECT_EQ(specular.getBrightness(), 0.2);
    EXPECT_EQ(specular.getSharpness(), 80.0);

    // Clearing the shaders brings the own values back too.
    MaterialChannelTransparency transparency;
    transparency.setAmount(0.5);
    transparency.setRefraction(1.33);
    transparency.setNumRays(16);
    addColourLayer(transparency, {1, 1, 1, 1});
    transparency.setActive(false);
    EXPECT_EQ(transparency.getRayDirections().count(), 16);
    transparency.releaseLayerShaders();
    EXPECT_EQ(transparency.getLayerCount(), 0);
    EXPECT_TRUE(transparency.isActive());
    EXPECT_EQ(transparency.getRefraction(), 1.0);
    EXPECT_EQ(transparency.getRayDirections().count(), 1);
}

TEST_F(MaterialChannelTest, EmptinessOfEachKind) {
    MaterialChannelTransparency refracting;
    refracting.setRefraction(1.33);
    MaterialChannelReflectivity traced;
    traced.setRaytraceAmount(0.5);
    MaterialChannelReflectivity reflecting;
    reflecting.setAmount(0.5);
    MaterialChannelReflectivity reflectingLayer;
    reflectingLayer.setAmount(0.5);
    addColourLayer(reflectingLayer, {1, 1, 1, 1});
    MaterialChannelSpecular dark;
    dark.setBrightness(0.0);
    addColourLayer(dark, {1, 1, 1, 1});
    MaterialChannelSpecular lit;
    addColourLayer(lit, {1, 1, 1, 1});
    MaterialChannelColor colour;
    struct Case {
        const char* what;
        const MaterialChannel& channel;
        bool empty;
    };
    const Case cases[] = {
        {"colour", colour, false},
        {"transparency refracting", refracting, false},
        {"transparency plain", MaterialChannelTransparency(), true},
        {"reflectivity traced", traced, false},
        {"reflectivity amount, no layers", reflecting, true},
        {"reflectivity amount and a layer", reflectingLayer, false},
        {"specular without brightness", dark, true},
        {"specular with a layer", lit, false},
        {"bump without amount", MaterialChannelBump(), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.channel.isEmpty(), c.empty) << c.what;
}

TEST_F(MaterialChannelTest, CopiesAndComparisons) {
    MaterialChannelReflectivity a;
    a.setAmount(0.5);
    a.setSpread(10);
    a.setNumRays(4);
    addColourLayer(a, {1, 0, 0, 1}, kBlendScreen, 0.5);

    // Moving a channel keeps each layer's alpha-from-colour flag as stored, whatever the kind.
    for (const bool lum : {true, false}) {
        a.getLayer(0)->setUseLumForAlpha(lum);
        EXPECT_EQ(a.clone(nullptr, nullptr, 0)->getLayer(0)->getUseLumForAlpha(), lum);
    }
    auto b = a.clone(nullptr, nullptr, 0);
    EXPECT_TRUE(b->isEqual(a));
    EXPECT_TRUE(b->isEquivalent(a));
    EXPECT_EQ(static_cast<RayTracedChannel&>(*b).getRayDirections().count(), 4);

    auto& copy = static_cast<MaterialChannelReflectivity&>(*b);
    copy.setAmount(0.5005);
    EXPECT_FALSE(copy.isEqual(a));
    EXPECT_TRUE(copy.isEquivalent(a));
    copy.setAmount(0.5);
    copy.getLayer(0)->setBlendingStyle(kBlendAdd);
    EXPECT_FALSE(copy.isEqual(a));  // layer settings
    EXPECT_TRUE(copy.isEquivalent(a));  // layer content
    copy.setActive(false);
    EXPECT_TRUE(copy.isEquivalent(a));

    MaterialChannelColor colour;
    colour.setColor({0.5f, 0.5f, 0.5f, 1});
    MaterialChannelColor near;
    near.setColor({0.5009f, 0.5f, 0.5f, 1});
    EXPECT_TRUE(colour.isEqual(near));
    near.setUseBaseColor(false);
    EXPECT_FALSE(colour.isEqual(near));
    EXPECT_TRUE(colour.isEquivalent(near));
    EXPECT_FALSE(colour.isEquivalent(a));

    // assign takes a channel of the same kind only.
    MaterialChannelBump bump;
    bump.setAmount(3);
    bump.assign(colour);
    EXPECT_EQ(bump.getAmount(), 3);
}

// Each kind with layers written, read back and written again: the same bytes.
TEST_F(MaterialChannelTest, EveryKindRoundTrips) {
    MaterialChannelColor colour;
    colour.setColor({0.1f, 0.2f, 0.3f, 0.5f});
    colour.setUseBaseColor(false);
    addColourLayer(colour, {1, 0, 0, 1}, kBlendOverlay, 0.75);
    MaterialChannelSpecular specular;
    specular.setBrightness(0.6);
    specular.setSharpness(12.5);
    MaterialChannelBump bump;
    bump.setAmount(-0.25);
    addColourLayer(bump, {0.5f, 0.5f, 0.5f, 1});
    addColourLayer(bump, {0.25f, 0, 0, 1}, kBlendMultiply);
    MaterialChannelTransparency transparency;
    transparency.setAmount(0.5);
    transparency.setRefraction(1.33);
    transparency.setNumRays(16);
    transparency.setSpread(25);
    transparency.setActive(false);
    MaterialChannelReflectivity reflectivity;
    reflectivity.setAmount(0.2);
    reflectivity.setRaytraceAmount(0.7);
    reflectivity.setNumRays(36);
    reflectivity.setFalloffStart(10);
    reflectivity.setFalloffEnd(100);

    struct Pair {
        MaterialChannel& written;
        std::unique_ptr<MaterialChannel> read;
    };
    Pair pairs[] = {
        {colour, std::make_unique<MaterialChannelColor>()},
        {specular, std::make_unique<MaterialChannelSpecular>()},
        {bump, std::make_unique<MaterialChannelBump>()},
        {transparency, std::make_unique<MaterialChannelTransparency>()},
        {reflectivity, std::make_unique<MaterialChannelReflectivity>()},
    };
    for (Pair& p : pairs) {
        const std::string first = blockText(p.written);
        const LoadResult r = readBlockInto(first, *p.read);
        SCOPED_TRACE(p.written.getClassName());
        EXPECT_EQ(r.failures, 0) << r.firstError;
        EXPECT_EQ(r.finalDepth, 1);
        EXPECT_EQ(blockText(*p.read), first);
        EXPECT_TRUE(p.read->isEqual(p.written));
        EXPECT_EQ(p.read->getLayerCount(), p.written.getLayerCount());
    }
    auto& readReflectivity = static_cast<MaterialChannelReflectivity&>(*pairs[4].read);
    EXPECT_EQ(readReflectivity.getRayDirections().count(), 36);
}

TEST_F(MaterialChannelTest, HandWrittenChannelReads) {
    const std::string text = keywordFixture("channel_transparency.txt");
    ASSERT_FALSE(text.empty());
    MaterialChannelTransparency read;
    const LoadResult r = readBlockInto(text, read);
    EXPECT_EQ(r.failures, 0) << r.firstError;
    EXPECT_DOUBLE_EQ(read.getAmount(), 0.8);
    EXPECT_DOUBLE_EQ(read.getRefraction(), 1.5);
    EXPECT_EQ(read.getNumRays(), 10);
    EXPECT_EQ(read.getRayDirections().count(), 9);  // the largest square within 10
    ASSERT_EQ(read.getLayerCount(), 2);
    EXPECT_EQ(read.getLayer(1)->getBlendingStyle(), kBlendScreen);  // the file's second is lowest
    EXPECT_EQ(blockText(read), text);
}

TEST_F(MaterialChannelTest, DamagedChannelLines) {
    struct Case {
        const char* what;
        const char* body;
        int layers;
        int numRays;
    };
    const Case cases[] = {
        {"not a ShaderBlock", " begin Shader\n active 0\n end Shader\n", 0, 1},
        {"another kind's end", " end MaterialChannelBump\n", 0, 1},
        {"too many rays", " numRays 2000000000\n", 0, 1},
        {"negative rays", " numRays -4\n", 0, 1},
        {"a layer, then an unreadable amount", " begin ShaderBlock\n end ShaderBlock\n amount x\n",
         1, 1},
    };
    for (const Case& c : cases) {
        MaterialChannelTransparency channel;
        const LoadResult r = readBlockInto(
            std::string("begin MaterialChannelTransparency\n") + c.body +
                "end MaterialChannelTransparency\n",
            channel);
        SCOPED_TRACE(c.what);
        EXPECT_GE(r.failures, 1);
        EXPECT_EQ(r.finalDepth, 1);
        EXPECT_TRUE(channel.isActive());
        EXPECT_EQ(channel.getLayerCount(), c.layers);
        EXPECT_EQ(channel.getNumRays(), c.numRays);
        EXPECT_EQ(channel.getAmount(), 0.0);
    }
}
