// The warp records: WarpInstance and WarpUnit keyword blocks, defaults, names, comparisons and
// copies.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

#include "core/matrix_ops.h"
#include "materials/raster_image.h"
#include "materials/texture_sampler.h"
#include "objects/warps/warp_instance.h"
#include "objects/warps/warp_unit.h"
#include "tests/support/keyword_blocks.h"

namespace {

// The text between two markers of a written block.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
    const size_t a = text.find(from);
    const size_t b = text.find(to, a == std::string::npos ? 0 : a);
    if (a == std::string::npos || b == std::string::npos) return "<missing>";
    return text.substr(a, b - a);
}

std::unique_ptr<TextureSampler> smallSampler() {
    RasterImage image(2, 2, 1);
    return std::make_unique<TextureSampler>(image, "small");
}

}  // namespace

// ------------------------------------------------------------------------------ WarpInstance

TEST(WarpInstanceTest, DefaultRecordWritesItsEighteenLines) {
    WarpInstance warp;
    EXPECT_EQ(blockText(warp),
              "begin WarpInstance\n"
              " Style \"BendFromCenter\"\n"
              " Axis \"Y\"\n"
              " Amount 25\n"
              " Limits 300\n"
              " Smoothing 0\n"
              " WaveLength 100\n"
              " Propagation 0\n"
              " Center 0 0 0\n"
              " Direction 0\n"
              " Rotation 0\n"
              " OverrideWarpUnitValues 1\n"
              " GlobLoc \"Local\"\n"
              " WhatToWarp \"Geo\"\n"
              " UseRippleControls 0\n"
              " NumWaves 5\n"
              " FadeWaves 3\n"
              " SpherifyCustomWidth 800\n"
              " SpherifyCustomHeight 600\n"
              "end WarpInstance\n");
}

TEST(WarpInstanceTest, HandWrittenBlockReadsBackAndRoundTrips) {
    WarpInstance warp;
    LoadResult load = readBlockInto(
        "begin WarpInstance\n"
        "  Center 1.5 -2 3\n"
        "  Style Spherify_800x600\n"
        "  Axis \"Q\"\n"
        "  Amount 12.25\n"
        "  WarpTargetMatrix\n"
        "    1 0 0 0\n    0 1 0 0\n    0 0 1 0\n    5 -6 7 1\n"
        "  OverrideWarpUnitValues off\n"
        "  GlobLoc Global\n"
        "  WhatToWarp PosRotScale\n"
        "  UseRippleControls on\n"
        "  NumWaves 9\n"
        "end WarpInstance\n",
        warp);
    EXPECT_EQ(load.failures, 0) << load.errors;
    EXPECT_EQ(load.finalDepth, 1);
    EXPECT_EQ(warp.center, (Vector3{1.5, -2.0, 3.0}));
    EXPECT_EQ(warp.style, kWarpSpherify800x600);
    EXPECT_EQ(warp.axis, kWarpAxisX);  // unrecognised
    EXPECT_EQ(warp.amount, 12.25);
    EXPECT_EQ(warp.hasTarget, 1);
    EXPECT_EQ(warp.targetFrame, 0.0);
    // The inverse of a translation is the opposite translation.
    const Vector3 back = warp.getTargetInverse().getTranslation();
    EXPECT_NEAR(back[0], -5.0, 1e-12);
    EXPECT_NEAR(back[1], 6.0, 1e-12);
    EXPECT_NEAR(back[2], -7.0, 1e-12);
    EXPECT_EQ(warp.overrideWarpUnitValues, 0);
    EXPECT_EQ(warp.globLoc, kWarpGlobal);
    EXPECT_EQ(warp.whatToWarp, kWarpPosRotScale);
    EXPECT_EQ(warp.useRippleControls, 1);
    EXPECT_EQ(warp.numWaves, 9);
    EXPECT_EQ(warp.limits, 300.0);  // not in the block: the default

    const std::string written = blockText(warp);
    WarpInstance again;
    EXPECT_EQ(readBlockInto(written, again).failures, 0);
    EXPECT_EQ(again, warp);
    EXPECT_EQ(blockText(again), written);
}

TEST(WarpInstanceTest, ATargetFrameAloneWritesTheFrameAndAnIdentityMatrix) {
    WarpInstance warp;
    EXPECT_EQ(
        readBlockInto("begin WarpInstance\n WarpTargetFrame 12\nend WarpInstance\n", warp).failures,
        0);
    EXPECT_EQ(warp.hasTarget, 1);
    // Each piece of the matrix carries the block's indentation.
    EXPECT_EQ(between(blockText(warp), " WarpTargetFrame", " Style"),
              " WarpTargetFrame 12\n"
              " WarpTargetMatrix\n"
              " \t  1  0  0  0 \n"
              " \t  0  1  0  0 \n"
              " \t  0  0  1  0 \n"
              " \t  0  0  0  1 \n");
}

TEST(WarpInstanceTest, EnumerationNamesFallBackToValueOne) {
    struct Case {
        const char* (*name)(int);
        int (*value)(const char*);
        int code;
        const char* text;
    } cases[] = {
        {&warpStyleName, &warpStyleFromName, 15, "Spherify_800x600"},
        {&warpStyleName, &warpStyleFromName, 17, "Adventure"},
        {&warpAxisName, &warpAxisFromName, 3, "Z"},
        {&globLocName, &globLocFromName, 2, "Global"},
        {&whatToWarpName, &whatToWarpFromName, 3, "PosRot"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.name(c.code), c.text);
        EXPECT_EQ(c.value(c.text), c.code) << c.text;
    }
    EXPECT_EQ(warpStyleFromName("spherify"), kWarpNone);  // case matters
    EXPECT_EQ(warpAxisFromName("y"), kWarpAxisX);
    EXPECT_STREQ(warpStyleName(0), "None");
    EXPECT_STREQ(warpStyleName(18), "None");
    EXPECT_STREQ(globLocName(kWarpAsLayer), "Local");
    EXPECT_STREQ(whatToWarpName(-1), "Geo");
}

TEST(WarpInstanceTest, EqualityToleratesOnlyTheExtentsAndTheCentre) {
    struct Case {
        const char* label;
        void (*change)(WarpInstance&);
        bool equal;
    } cases[] = {
        {"extent by 0.001", [](WarpInstance& w) { w.extentLeft += 0.001; }, true},
        {"extent by 0.0011", [](WarpInstance& w) { w.extentTop += 0.0011; }, false},
        {"centre by 1e-6", [](WarpInstance& w) { w.center[1] += 1e-6; }, false},
        {"centre by 5e-7", [](WarpInstance& w) { w.center[2] += 5e-7; }, true},
        {"amount by 1e-12", [](WarpInstance& w) { w.amount += 1e-12; }, false},
        {"NaN amount", [](WarpInstance& w) { w.amount = std::nan(""); }, false},
        {"target matrix", [](WarpInstance& w) { w.targetMatrix[12] = 1; }, false},
        {"override flag", [](WarpInstance& w) { w.overrideWarpUnitValues = 0; }, false},
        {"fade waves", [](WarpInstance& w) { w.fadeWaves = 4; }, false},
    };
    for (const Case& c : cases) {
        WarpInstance a;  // extents 0, so a step of 0.001 is exactly 0.001
        WarpInstance b = a;
        c.change(b);
        EXPECT_EQ(a == b, c.equal) << c.label;
    }
    WarpInstance withNaN;
    withNaN.center[0] = std::nan("");
    EXPECT_FALSE(withNaN == withNaN);
}

TEST(WarpInstanceTest, DefaultsKeepTheTargetFlagAndTheOverride) {
    WarpInstance warp;
    warp.setTargetMatrix(makeTranslationMatrix(1, 2, 3));
    warp.targetFrame = 30;
    warp.overrideWarpUnitValues = 0;
    warp.style = kWarpTaper;
    warp.extentRight = 9;
    warp.setDefaults();
    EXPECT_EQ(warp.hasTarget, 1);
    EXPECT_EQ(warp.overrideWarpUnitValues, 0);
    EXPECT_EQ(warp.targetFrame, 0.0);
    EXPECT_TRUE(warp.targetMatrix.isIdentity());
    EXPECT_TRUE(warp.getTargetInverse().isIdentity());
    EXPECT_EQ(warp.style, kWarpBendFromCenter);
    EXPECT_EQ(warp.extentRight, 0.0);
}

TEST(WarpInstanceTest, AnimatedValuesGoOutAndComeBackInOrder) {
    WarpInstance warp;
    warp.amount = 1;
    warp.limits = 2;
    warp.smoothing = 3;
    warp.waveLength = 4;
    warp.propagation = 5;
    warp.center = {6, 7, 8};
    warp.direction = 9;
    warp.rotation = 10;
    Vector3Array values;
    warp.appendAnimatedValues(values, 24.0);
    ASSERT_EQ(values.count(), WarpInstance::kAnimatedValueCount);
    for (int i = 0; i < values.count(); ++i)
        EXPECT_EQ(values[i], (Vector3{24.0, double(i + 1), 0.0}));

    WarpInstance other;
    other.setAnimatedValues(values);
    EXPECT_EQ(other, warp);

    // Fewer than ten entries change nothing.
    Vector3Array nine = values;
    nine.setCount(9);
    WarpInstance untouched;
    untouched.setAnimatedValues(nine);
    EXPECT_EQ(untouched, WarpInstance());
}

// ---------------------------------------------------------------------------------- WarpUnit

TEST(WarpUnitTest, DefaultRecordWritesItsSettingsInOrder) {
    WarpUnit unit;
    const std::string text = blockText(unit);
    EXPECT_EQ(text.rfind("begin WarpUnit\n GlobLoc \"Local\"\n CullFront 0\n", 0), 0u) << text;
    EXPECT_NE(text.find(" ZClipFar 0\n UseBackAlpha 0\n RotOrder xyz\n"), std::string::npos);
    EXPECT_EQ(text.find("NumMotionBlurPasses"), std::string::npos);
    EXPECT_NE(text.find(" DraftGeometryDivisions 0\n BestGeometryDivisions 0\n"),
              std::string::npos);
    EXPECT_NE(text.find(" RenderingStyle \"Wireframe\"\n RenderingShading \"Highlights\"\n"),
              std::string::npos);
    EXPECT_NE(text.find(" LineUColor 0.75 0.75 1 1\n"), std::string::npos);
    EXPECT_NE(text.find(" CameraEye 0 0 1500\n"), std::string::npos);
    // The three warps sit between the specular lines and the camera lines.
    const std::string warps = between(text, " SpecularBrightness", " UseCompCamera");
    EXPECT_EQ(warps.find(" SpecularBrightness 100\n begin WarpInstance 0\n"), 0u) << warps;
    EXPECT_NE(warps.find(" end WarpInstance\n begin WarpInstance 1\n"), std::string::npos);
    EXPECT_NE(warps.find(" begin WarpInstance 2\n  Style \"BendFromCenter\"\n"), std::string::npos);
    EXPECT_NE(text.find(" Light2Elevation 0\nend WarpUnit\n"), std::string::npos);

    // Written into a memory block for the warp objects, the pass count follows ZClipFar.
    unit.writeMotionBlurPasses = 1;
    EXPECT_NE(blockText(unit).find(" ZClipFar 0\n NumMotionBlurPasses 4\n UseBackAlpha 0\n"),
              std::string::npos);
}

TEST(WarpUnitTest, HandWrittenPresetReadsBackAndRoundTrips) {
    WarpUnit unit;
    LoadResult load = readBlockInto(
        "begin WarpUnit\n"
        "  GlobLoc \"Global\"\n"
        "  CullBack on\n"
        "  NumWaves 7\n"
        "  DraftDetail 10\n"
        "  BestDetail 6.99\n"
        "  RotOrder zyx\n"
        "  TransScale 2 2 0.5\n"
        "  LineWidth 1.5 2.5\n"
        "  LinesVisible \"V\"\n"
        "  LineLayout \"Hexagon\"\n"
        "  RenderingStyle \"HiddenLine\"\n"
        "  FillColor 0.1 0.2 0.3 0.4\n"
        "  DisplacementChannel \"A\"\n"
        "  begin WarpInstance 1\n"
        "    Style \"Taper\"\n"
        "    Amount -40\n"
        "  end WarpInstance\n"
        "  CameraMode \"LookAt\"\n"
        "  CameraEye 10 20 30\n"
        "  Light2Color 1 0.5 0.25 1\n"
        "end WarpUnit\n",
        unit);
    EXPECT_EQ(load.failures, 0) << load.errors;
    EXPECT_EQ(load.finalDepth, 1);
    EXPECT_EQ(unit.GlobLoc, kWarpGlobal);
    EXPECT_EQ(unit.CullBack, 1);
    EXPECT_EQ(unit.NumWaves, 7);
    EXPECT_EQ(unit.DraftGeometryDivisions, 6.0);
    EXPECT_EQ(unit.BestGeometryDivisions, 3.0);
    EXPECT_STREQ(unit.getRotOrder(), "zyx");
    EXPECT_EQ(unit.TransScale, (Vector3{2.0, 2.0, 0.5}));
    EXPECT_EQ(unit.LineWidth, (Vector2{1.5, 2.5}));
    EXPECT_EQ(unit.LinesVisible, 2);
    EXPECT_EQ(unit.LineLayout, 0);  // unrecognised
    EXPECT_EQ(unit.RenderingStyle, 4);
    EXPECT_EQ(unit.FillColor, (ColorF{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(unit.DisplacementChannel, 4);
    EXPECT_EQ(unit.instance(0).style, kWarpBendFromCenter);
    EXPECT_EQ(unit.instance(1).style, kWarpTaper);
    EXPECT_EQ(unit.instance(1).amount, -40.0);
    EXPECT_EQ(unit.CameraMode, 2);
    EXPECT_EQ(unit.CameraEye, (Vector3{10.0, 20.0, 30.0}));

    const std::string written = blockText(unit);
    EXPECT_NE(written.find(" DraftGeometryDivisions 6\n BestGeometryDivisions 3\n"),
              std::string::npos);
    EXPECT_EQ(written.find("Detail"), std::string::npos);
    EXPECT_NE(written.find(" CameraMode \"LookAt\"\n"), std::string::npos);
    WarpUnit again;
    EXPECT_EQ(readBlockInto(written, again).failures, 0);
    EXPECT_EQ(again, unit);
    EXPECT_EQ(blockText(again), written);
}

TEST(WarpUnitTest, OlderDetailValuesBecomeDivisionCounts) {
    struct Case {
        const char* detail;
        double divisions;
    } cases[] = {{"10", 6}, {"25", 6}, {"9.9", 4}, {"7", 4}, {"6.99", 3}, {"-1", 3}};
    for (const Case& c : cases) {
        WarpUnit unit;
        const std::string text =
            std::string("begin WarpUnit\n DraftDetail ") + c.detail + "\nend WarpUnit\n";
        EXPECT_EQ(readBlockInto(text, unit).failures, 0);
        EXPECT_EQ(unit.DraftGeometryDivisions, c.divisions) << c.detail;
    }
    // Counts are written as their whole part, even when a caller stored a fraction or a value
    // beyond any count.
    WarpUnit unit;
    unit.DraftGeometryDivisions = 5.9;
    unit.BestGeometryDivisions = std::numeric_limits<double>::infinity();
    EXPECT_NE(blockText(unit).find(" DraftGeometryDivisions 5\n BestGeometryDivisions 0\n"),
              std::string::npos);
}

TEST(WarpUnitTest, DamagedBlocksKeepTheLayerUsable) {
    struct Case {
        const char* label;
        const char* body;
        int failures;
        const char* rotOrder;
        double amount1;  // the second warp's amount
    } cases[] = {
        {"a fourth warp", " begin WarpInstance 7\n  Amount 1\n end WarpInstance\n", 1, "xyz", 25},
        {"another block", " begin Shader 1\n  Amount 1\n end Shader\n", 1, "xyz", 25},
        {"empty rotation order", " RotOrder \"\"\n", 0, "xyz", 25},
        {"rotation order with a blank", " RotOrder \"x z\"\n", 0, "xyz", 25},
        // The layer's "end" line closes the warp whose own end line is missing (reported).
        {"warp without end", " begin WarpInstance 1\n  Amount 3\n", 0, "xyz", 3},
    };
    for (const Case& c : cases) {
        WarpUnit unit;
        const std::string text = std::string("begin WarpUnit\n") + c.body + "end WarpUnit\n";
        LoadResult load = readBlockInto(text, unit);
        EXPECT_EQ(load.failures, c.failures) << c.label << ": " << load.errors;
        if (std::string(c.label) == "warp without end") {
            EXPECT_NE(load.firstError.find("block <<WarpInstance>> has no end line"),
                      std::string::npos)
                << load.errors;
        }
        EXPECT_STREQ(unit.getRotOrder(), c.rotOrder) << c.label;
        EXPECT_EQ(unit.instance(1).amount, c.amount1) << c.label;
        // Whatever was read, the layer writes a block that reads back equal.
        WarpUnit again;
        EXPECT_EQ(readBlockInto(blockText(unit), again).failures, 0) << c.label;
        EXPECT_EQ(again, unit) << c.label;
    }
}

TEST(WarpUnitTest, CopiesLeaveTheSamplersWithTheirOwner) {
    WarpUnit source;
    source.setFrontMediaSampler(smallSampler());
    source.setBackMediaSampler(smallSampler());
    source.shadowWidth = 64;
    source.instance(2).amount = 77;
    source.SizeLeft = 321;
    EXPECT_EQ(source.frontMediaDirty, 0);

    auto copy = std::make_unique<WarpUnit>(source);
    EXPECT_EQ(copy->getFrontMediaSampler(), nullptr);
    EXPECT_EQ(copy->getBackMediaSampler(), nullptr);
    EXPECT_EQ(copy->frontMediaDirty, 1);
    EXPECT_EQ(copy->backMediaDirty, 1);
    EXPECT_EQ(copy->shadowWidth, 0);
    EXPECT_EQ(copy->instance(2).amount, 77.0);
    EXPECT_EQ(copy->SizeLeft, 321.0);
    EXPECT_EQ(*copy, source);
    copy.reset();
    ASSERT_NE(source.getFrontMediaSampler(), nullptr);
    EXPECT_EQ(source.getFrontMediaSampler()->getWidth(), 2);

    // Assignment drops the target's own samplers, as they were made for its old settings.
    WarpUnit target;
    target.setFrontMediaSampler(smallSampler());
    target = source;
    EXPECT_EQ(target.getFrontMediaSampler(), nullptr);
    EXPECT_EQ(target.frontMediaDirty, 1);

    WarpUnit changed = source;
    changed.LineUColor[2] = 0.9995f;
    EXPECT_EQ(changed, source);  // colours within 0.001
    changed.LineUColor[2] = 0.99f;
    EXPECT_NE(changed, source);
    changed = source;
    changed.TransPos[0] = 1e-7;
    EXPECT_EQ(changed, source);  // vectors within 1e-6
    changed.instance(0).style = kWarpHump;
    EXPECT_NE(changed, source);
}
