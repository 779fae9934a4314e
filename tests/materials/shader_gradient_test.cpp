// The gradient shader and what it stands on: the layout of each gradient type over the tile
// (through the default gradient geometry), seams, the grey reading, the keyword blocks of the
// shader and of its GradientUnit, and the option names of the effect records.

#include "materials/shader_gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "materials/glint_options.h"
#include "materials/gradient_geometry.h"
#include "materials/material_classes.h"
#include "tests/support/keyword_blocks.h"

namespace {

// A black-to-white ramp in RGB without smooth-step: the red channel is the ramp parameter.
void useLinearRamp(Gradient& g, int type) {
    g.clear();
    g.Type = type;
    g.InterpType = Gradient::kRGB;
    g.InterpSmoothness = 0.0;
    g.addStop(g.colorStops(), ColorStop(0.0, 0, 0, 0));
    g.addStop(g.colorStops(), ColorStop(1.0, 65535, 65535, 65535));
}

class ShaderGradientTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerMaterialClasses(); }

    float rampAt(double u, double v) {
        float out[4];
        shader.evaluate(out, false, u, v, u, v, 0, false, 0, 0);
        return out[0];
    }

    ShaderGradient shader;
};

}  // namespace

TEST_F(ShaderGradientTest, EachTypeLaysTheRampOverTheTile) {
    struct Case {
        int type;
        double u, v, t;
    };
    const double sqrt2 = std::sqrt(2.0);
    const Case cases[] = {
        {Gradient::kLinear, 0.3, 1.0, 0.0},  // t = 1 - v: v = 1 shows the start
        {Gradient::kLinear, 0.8, 0.25, 0.75},
        {Gradient::kLinear, 0.3, 0.0, 0.9999},  // t = 1 repeats to the end of the ramp
        {Gradient::kCircle, 0.5, 0.5, 0.0},     // the centre
        {Gradient::kCircle, 0.75, 0.5, 0.5},
        {Gradient::kCircle, 0.0, 0.0, sqrt2 - 1.0},  // a corner: t = sqrt 2, repeated
        {Gradient::kSquare, 0.9, 0.6, 0.8},
        {Gradient::kRadial, 1.0, 0.5, 0.75},  // point (-1, 0): 270 degrees
        {Gradient::kRadial, 0.5, 1.0, 0.5},   // point (0, 1): 180 degrees
        {Gradient::kMirrorWrap, 1.0, 0.5, 1.999 * 90 / 360},
        {Gradient::kTriangle, 0.5, 0.25, 0.25},   // point (0, 0.5): 0.5 max(-1, 0.5, 0.5)
        {Gradient::kTriangle, 0.5, 1.0, 0.9999},  // point (0, -1): 0.5 x 2, repeated
    };
    for (const Case& c : cases) {
        useLinearRamp(shader.gradientUnit().gradient(), c.type);
        EXPECT_NEAR(rampAt(c.u, c.v), c.t, 2.0 / 65535)
            << "type " << c.type << " at " << c.u << "," << c.v;
    }
}

TEST_F(ShaderGradientTest, SeamsGreyReadingAndTransparency) {
    useLinearRamp(shader.gradientUnit().gradient(), Gradient::kCircle);
    float out[4];
    // Footprints across a seam sample the tile's edge.
    shader.evaluate(out, false, -0.1, 0.5, 0.1, 0.5, 0, false, 0, 0);
    EXPECT_NEAR(out[0], rampAt(0.0, 0.5), 1e-7);
    shader.evaluate(out, false, 0.9, 0.2, 1.1, 0.2, 0, false, 0, 0);
    EXPECT_NEAR(out[0], rampAt(1.0, 0.2), 1e-7);
    EXPECT_FALSE(shader.hasTransparency());
    // Without opacity variation the grey reading is the shader grey value of the colour.
    Gradient& g = shader.gradientUnit().gradient();
    g.colorStops()[1].color.setRGB(65535, 0, 0);
    shader.evaluate(out, true, 1.0, 0.5, 1.0, 0.5, 0, false, 0, 0);
    EXPECT_NEAR(out[0], kGreyWeightR * 0.9999f, 1e-4);
    EXPECT_EQ(out[3], 1.0f);
    // With it, the opacity.
    g.addStop(g.opacityStops(), ColorStop(0.0, 65535, 65535, 65535));
    g.addStop(g.opacityStops(), ColorStop(1.0, 0, 0, 0));
    EXPECT_TRUE(shader.hasTransparency());
    shader.evaluate(out, true, 0.75, 0.5, 0.75, 0.5, 0, false, 0, 0);
    EXPECT_NEAR(out[0], 0.5, 1e-4);
    EXPECT_EQ(out[3], 1.0f);
}

TEST_F(ShaderGradientTest, KeywordBlockCopiesAndComparison) {
    GradientUnit& unit = shader.gradientUnit();
    useLinearRamp(unit.gradient(), Gradient::kRadial);
    unit.Name = "Sunset";
    unit.OuterEdges = GradientUnit::kMirror;
    unit.TargetType = glint::kTargetCircleAlpha;
    unit.TransferMode = glint::kBlendMagicGlue2;
    unit.StartPosition = {0.125, 0.75};
    unit.Flip = true;
    unit.Oversampling = 3;
    Transform moved("trs", "xyz");
    moved.setTranslate({0.25, 0.0, 0.0});
    shader.setMappingTransform(moved);
    const std::string text = blockText(shader);
    auto loaded = createShader(ShaderGradient::kClassName);
    ASSERT_NE(loaded, nullptr);
    const LoadResult r = readBlockInto(text, *loaded);
    EXPECT_EQ(r.failures, 0) << r.errors;
    EXPECT_EQ(blockText(*loaded), text);
    auto& back = dynamic_cast<ShaderGradient&>(*loaded).gradientUnit();
    EXPECT_EQ(back.Name, unit.Name);
    EXPECT_EQ(back.TargetType, glint::kTargetCircleAlpha);
    EXPECT_EQ(back.gradient().colorStops().size(), 2u);
    EXPECT_TRUE(loaded->isEqual(shader));

    // Copies own their gradient; the shader compares by its base fields only.
    auto copy = shader.clone();
    auto& copied = dynamic_cast<ShaderGradient&>(*copy).gradientUnit();
    copied.gradient().colorStops().clear();
    EXPECT_EQ(unit.gradient().colorStops().size(), 2u);
    EXPECT_TRUE(copy->isEqual(shader));
    ShaderGradient plain;
    EXPECT_FALSE(plain.isEqual(shader));  // the mapping differs
    shader.resetToDefaults();
    EXPECT_EQ(shader.gradientUnit().gradient().colorStops().size(), 4u);  // the band preset

    ShaderGradient wrong;
    EXPECT_GE(
        readBlockInto("begin ShaderGradient\nbegin Gradient\nend ShaderGradient\n", wrong).failures,
        1);
}

TEST(GradientUnitBlock, UnknownNamesDefaultsAndAssignment) {
    GradientUnit unit("Mine");
    unit.gradient().makeRingGradient();
    const LoadResult r = readBlockInto(
        "begin GradientUnit\nOuterEdges \"Wrap\"\nTargetType \"circle\"\nTransferMode \"Burn\"\n"
        "TargetProcessing \"Blur\"\nSize 42\nend GradientUnit\n",
        unit);
    EXPECT_EQ(r.failures, 0) << r.errors;
    EXPECT_EQ(unit.OuterEdges, GradientUnit::kRepeat);
    EXPECT_EQ(unit.TargetType, glint::kTargetAlpha);
    EXPECT_EQ(unit.TransferMode, glint::kBlendNormal);
    EXPECT_EQ(unit.TargetProcessing, glint::kProcessingNone);
    EXPECT_EQ(unit.Size, 42.0);
    // No nested gradient block: the stops stay.
    EXPECT_EQ(unit.gradient().colorStops().size(), 1u);
    EXPECT_EQ(unit.Name, AString("Mine"));

    GradientUnit other;
    other.Angle = 90;
    other = unit;
    EXPECT_EQ(other.Name, AString("Gradient"));  // the name is not assigned
    EXPECT_EQ(other.Size, 42.0);
    other.gradient().colorStops().clear();
    EXPECT_EQ(unit.gradient().colorStops().size(), 1u);

    GradientUnit bad;
    EXPECT_GE(readBlockInto("begin GradientUnit\nbegin Swatch\nend GradientUnit\n", bad).failures,
              1);
    EXPECT_EQ(GradientUnit::outerEdgesName(9), std::string("Repeat"));
    EXPECT_EQ(GradientUnit::outerEdgesFromName("Clamp"), GradientUnit::kClamp);
}

TEST(GlintOptionNames, CodesAndTextsBothWays) {
    struct Set {
        const char* (*name)(int);
        int (*code)(const char*);
        int count, defaultCode;
        const char* last;
    };
    const Set sets[] = {
        {glintTargetTypeName, glintTargetTypeFromName, 8, 2, "SquareAlpha"},
        {glintProcessingName, glintProcessingFromName, 5, 1, "OuterGlow"},
        {glintBlendName, glintBlendFromName, 8, 1, "MagicGlue3"},
        {glintWipeName, glintWipeFromName, 5, 1, "WipeOffOn"},
    };
    for (const Set& s : sets) {
        for (int c = 1; c <= s.count; ++c)
            EXPECT_EQ(s.code(s.name(c)), c);
        EXPECT_STREQ(s.name(s.count), s.last);
        EXPECT_STREQ(s.name(0), s.name(s.defaultCode));
        EXPECT_STREQ(s.name(s.count + 1), s.name(s.defaultCode));
        EXPECT_EQ(s.code("nonsense"), s.defaultCode);
        EXPECT_EQ(s.code(nullptr), s.defaultCode);
    }
    EXPECT_EQ(glintTargetTypeFromName("circle"), 2);  // exact compare: unknown text
    EXPECT_STREQ(glintBlendName(9), "Normal");
}

TEST(GradientGeometryLayout, BandsFlipShiftAndOutside) {
    Gradient g;
    useLinearRamp(g, Gradient::kCircle);
    GradientGeometry geo;
    // Bands of width 1, 0.5, 0.25: radius 1.25 is half way through the second band.
    geo.bandWidths = {1.0, 0.5, 0.25};
    geo.bandInverseWidths = {1.0, 2.0, 4.0};
    geo.bandEdges = {1.0, 1.5, 1.75};
    float out[4];
    double p[3] = {1.25, 0.0, 0.0};
    evaluateGradient(g, p, true, Gradient::kEdgeRepeat, geo, out, false);
    EXPECT_NEAR(out[0], 0.5, 2.0 / 65535);  // t = 1.5, repeated
    double far[3] = {0.0, 2.0, 0.0};
    evaluateGradient(g, far, true, Gradient::kEdgeRepeat, geo, out, false);
    EXPECT_EQ(out[3], 0.0f);  // beyond the last band
    geo.bandWidths.clear();
    geo.bandInverseWidths.clear();
    geo.bandEdges.clear();
    geo.flip = true;
    double q[3] = {0.25, 0.0, 0.0};
    evaluateGradient(g, q, true, Gradient::kEdgeRepeat, geo, out, false);
    EXPECT_NEAR(out[0], 0.75, 2.0 / 65535);
    // The opacity alone leaves the colour channels as they were.
    out[0] = 7.0f;
    double q2[3] = {0.25, 0.0, 0.0};
    evaluateGradient(g, q2, false, Gradient::kEdgeRepeat, geo, out, false);
    EXPECT_EQ(out[0], 7.0f);
    EXPECT_EQ(out[3], 1.0f);
    // A placement matrix moves the point first (row vectors: translation in elements 12..14).
    GradientGeometry moved;
    moved.toGradient[12] = -0.5;
    double r[3] = {0.5, 0.0, 0.0};
    evaluateGradient(g, r, true, Gradient::kEdgeRepeat, moved, out, false);
    EXPECT_NEAR(out[0], 0.0, 1e-7);
    EXPECT_NEAR(r[0], 0.0, 1e-12);
}
