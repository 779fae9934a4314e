// Gradients and colour stops: the ramp at tables of positions against values worked out from the
// blend rule (progress, smooth-step, midpoint, truncation), the edge modes, the interpolation
// types, bad stop lists, the stop-list edits, the presets and the keyword blocks.

#include "materials/gradient.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/keyword_blocks.h"

namespace {

struct StopSpec {
    double position;
    uint16_t r, g, b;
    double midPoint;
};

Gradient rgbGradient(const std::vector<StopSpec>& stops, double smoothness) {
    Gradient g;
    g.InterpType = Gradient::kRGB;
    g.InterpSmoothness = smoothness;
    for (const StopSpec& s : stops) {
        ColorStop stop(s.position, s.r, s.g, s.b);
        stop.MidPoint = s.midPoint;
        g.addStop(g.colorStops(), stop);
    }
    return g;
}

std::array<float, 4> gradientRampAt(const Gradient& g, double t,
                                    int edgeMode = Gradient::kEdgeDirect, double offset = 0.0) {
    std::array<float, 4> out{};
    g.evaluateFloat(t, out.data(), offset, edgeMode);
    return out;
}

const std::vector<StopSpec> kTwoStops = {{0.0, 0, 0, 0, 0.5}, {1.0, 65535, 32768, 0, 0.5}};
const std::vector<StopSpec> kThreeStops = {
    {0.2, 65535, 0, 0, 0.25}, {0.5, 0, 65535, 0, 0.75}, {0.9, 0, 0, 65535, 0.5}};
const std::vector<StopSpec> kFiveStops = {{0.0, 0, 0, 0, 0.5},
                                          {0.1, 65535, 65535, 65535, 0.3},
                                          {0.4, 10000, 20000, 30000, 0.6},
                                          {0.7, 65535, 0, 32768, 0.5},
                                          {1.0, 0, 65535, 65535, 0.1}};

}  // namespace

TEST(GradientRamp, ColoursAtPositionsMatchTheBlendRule) {
    // Expected colours worked out by hand from the rule: f = progress across the span,
    // g = s (3f^2 - 2f^3) + (1 - s) f, the first stop's midpoint m splits the span at the average
    // colour, each channel truncated to 16 bits.
    struct Case {
        const std::vector<StopSpec>* stops;
        double smoothness, t;
        float r, g, b;
    };
    const Case cases[] = {
        {&kTwoStops, 0.0, 0.25, 0.249989f, 0.125002f, 0.0f},  // plain linear
        {&kTwoStops, 0.0, 0.75, 0.749996f, 0.375006f, 0.0f},
        {&kTwoStops, 1.0, 0.25, 0.156237f, 0.078126f, 0.0f},  // smooth-step: progress 0.15625
        {&kTwoStops, 1.0, 0.5, 0.499992f, 0.250004f, 0.0f},
        {&kThreeStops, 1.0, 0.1, 1.0f, 0.0f, 0.0f},  // before the first stop
        {&kThreeStops, 1.0, 0.3, 0.493812f, 0.506172f, 0.0f},
        {&kThreeStops, 1.0, 0.35, 0.333333f, 0.666667f, 0.0f},  // past a midpoint of 0.25
        {&kThreeStops, 1.0, 0.5, 0.0f, 1.0f, 0.0f},             // exactly on a stop
        {&kThreeStops, 1.0, 0.6, 0.0f, 0.895827f, 0.104158f},   // before a midpoint of 0.75
        {&kThreeStops, 1.0, 0.8, 0.0f, 0.31249f, 0.687495f},
        {&kThreeStops, 1.0, 0.95, 0.0f, 0.0f, 1.0f},  // after the last stop
        {&kThreeStops, 0.5, 0.3, 0.469123f, 0.530861f, 0.0f},
        {&kThreeStops, 0.5, 0.7, 0.0f, 0.666667f, 0.333318f},
        {&kFiveStops, 1.0, 0.05, 0.499992f, 0.499992f, 0.499992f},
        {&kFiveStops, 1.0, 0.2, 0.633829f, 0.699763f, 0.765698f},
        {&kFiveStops, 1.0, 0.3, 0.309514f, 0.433845f, 0.558175f},
        {&kFiveStops, 1.0, 0.55, 0.505669f, 0.178012f, 0.475364f},
        {&kFiveStops, 1.0, 0.65, 0.921523f, 0.028244f, 0.496086f},
        {&kFiveStops, 1.0, 0.8, 0.740734f, 0.259251f, 0.629633f},
        {&kFiveStops, 1.0, 0.99, 0.00325f, 0.996735f, 0.998367f},
    };
    for (const Case& c : cases) {
        const Gradient g = rgbGradient(*c.stops, c.smoothness);
        const auto got = gradientRampAt(g, c.t);
        SCOPED_TRACE(testing::Message()
                     << c.stops->size() << " stops, s " << c.smoothness << ", t " << c.t);
        EXPECT_NEAR(got[0], c.r, 1.0 / 255);
        EXPECT_NEAR(got[1], c.g, 1.0 / 255);
        EXPECT_NEAR(got[2], c.b, 1.0 / 255);
        EXPECT_EQ(got[3], 1.0f);  // no opacity stops: opaque
    }
}

TEST(GradientRamp, MidpointExtremesAndSegments) {
    Gradient g = rgbGradient({{0.0, 0, 0, 0, 0.0}, {1.0, 65534, 65534, 65534, 0.5}}, 0.0);
    // Midpoint 0: every point after the first stop is in the second half (middle to end).
    EXPECT_NEAR(gradientRampAt(g, 0.01)[0], (32767 + 0.01 * 32767) / 65535, 1.0 / 65535);
    g.colorStops()[0].MidPoint = 0.25;
    EXPECT_NEAR(gradientRampAt(g, 0.25)[0], 0.5, 1.0 / 65535);  // the average a quarter of the way
    vqColor out;
    int segment = 99;
    g.evaluate(out, g.colorStops(), -0.5, false, 0, Gradient::kEdgeDirect, &segment);
    EXPECT_EQ(segment, Gradient::kSegmentBefore);
    g.evaluate(out, g.colorStops(), 2.0, false, 0, Gradient::kEdgeDirect, &segment);
    EXPECT_EQ(segment, 2 + 2);
    g.evaluate(out, g.colorStops(), 0.5, false, 0, Gradient::kEdgeDirect, &segment);
    EXPECT_EQ(segment, 0);
    Gradient empty;
    empty.evaluate(out, empty.colorStops(), 0.5, false, 0, Gradient::kEdgeDirect, &segment);
    EXPECT_EQ(segment, Gradient::kSegmentEmpty);
}

TEST(GradientRamp, EdgeModes) {
    Gradient g = rgbGradient({{0.0, 0, 0, 0, 0.5}, {1.0, 65535, 65535, 65535, 0.5}}, 0.0);
    g.addStop(g.opacityStops(), ColorStop(0.0, 65535, 65535, 65535));
    const float at9999 = gradientRampAt(g, 0.9999)[0];
    struct Case {
        int mode;
        double t, same;  // t gives the colour of `same` under the direct reading
    };
    const Case cases[] = {
        {Gradient::kEdgeRepeat, 1.0, 0.9999}, {Gradient::kEdgeRepeat, 0.0, 0.0},
        {Gradient::kEdgeRepeat, -1.0, 1.0},   {Gradient::kEdgeRepeat, 2.25, 0.25},
        {Gradient::kEdgeRepeat, -0.25, 0.75}, {Gradient::kEdgeMirror, 1.25, 0.75},
        {Gradient::kEdgeMirror, -0.25, 0.25}, {Gradient::kEdgeMirror, 2.25, 0.25},
        {Gradient::kEdgeClamp, 1.01, 1.0},    {Gradient::kEdgeClamp, -3.0, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(gradientRampAt(g, c.t, c.mode)[0], gradientRampAt(g, c.same)[0])
            << "mode " << c.mode << " t " << c.t;
    EXPECT_FLOAT_EQ(gradientRampAt(g, 1.0, Gradient::kEdgeRepeat)[0], at9999);
    // Clamp with an offset: outside the ramp, the colour at 1 - offset.
    EXPECT_FLOAT_EQ(gradientRampAt(g, 1.01, Gradient::kEdgeClamp, 0.25)[0],
                    gradientRampAt(g, 0.75)[0]);
    // None: black and transparent outside.
    EXPECT_EQ(gradientRampAt(g, 1.01, Gradient::kEdgeNone), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(gradientRampAt(g, 0.5, Gradient::kEdgeNone)[0], gradientRampAt(g, 0.5)[0]);
}

TEST(GradientRamp, InterpolationTypes) {
    // Pure red to pure green: RGB passes through a dark olive, Special RGB keeps the middle as
    // bright as the stops, HSV walks the hue through yellow.
    Gradient g = rgbGradient({{0.0, 65535, 0, 0, 0.5}, {1.0, 0, 65535, 0, 0.5}}, 0.0);
    const auto rgb = gradientRampAt(g, 0.5);
    EXPECT_NEAR(rgb[0], 0.5, 1e-4);
    EXPECT_NEAR(rgb[1], 0.5, 1e-4);
    g.InterpType = Gradient::kSpecialRGB;
    const auto special = gradientRampAt(g, 0.5);
    EXPECT_NEAR(std::max(special[0], special[1]), 1.0, 1.0 / 255);
    EXPECT_NEAR(special[0], special[1], 1.0 / 255);
    g.InterpType = Gradient::kHSV;
    const auto hsv = gradientRampAt(g, 0.5);  // hue 60 degrees: yellow
    EXPECT_NEAR(hsv[0], 1.0, 1.0 / 255);
    EXPECT_NEAR(hsv[1], 1.0, 1.0 / 255);
    EXPECT_NEAR(hsv[2], 0.0, 1.0 / 255);
    g.InterpType = Gradient::kColorWheel;
    EXPECT_EQ(gradientRampAt(g, 0.3), (g.InterpType = Gradient::kHSV, gradientRampAt(g, 0.3)));
    // The opacity list is blended in RGB whatever the type says.
    g.addStop(g.opacityStops(), ColorStop(0.0, 0, 0, 0));
    g.addStop(g.opacityStops(), ColorStop(1.0, 65535, 65535, 65535));
    EXPECT_NEAR(gradientRampAt(g, 0.5)[3], 0.5, 1e-4);
}

TEST(GradientRamp, BadStopListsGiveFiniteColours) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Gradient none;
    EXPECT_EQ(gradientRampAt(none, 0.3), (std::array<float, 4>{1, 1, 1, 1}));  // empty: white
    Gradient one = rgbGradient({{0.4, 100 * 257, 50 * 257, 0, 0.5}}, 1.0);
    for (double t : {-5.0, 0.0, 0.4, 0.9, 7.0})
        EXPECT_NEAR(gradientRampAt(one, t)[0], 100.0 / 255, 1e-6) << t;
    // Stops read in a file order that is not sorted, outside 0..1, on one position.
    Gradient odd;
    for (const double p : {0.8, -0.5, 0.8, 1.7, 0.2})
        odd.colorStops().push_back(ColorStop(p, 65535, 0, 0));
    odd.colorStops()[0].MidPoint = nan;
    odd.InterpSmoothness = 1e300;
    for (const int mode : {0, 1, 2, 3, 4})
        for (const double t : {nan, inf, -inf, 1e300, -1e300, 0.5, 1.5, -0.5}) {
            const auto c = gradientRampAt(odd, t, mode, nan);
            for (float v : c)
                EXPECT_TRUE(std::isfinite(v)) << "mode " << mode << " t " << t;
            const auto d = gradientRampAt(one, t, mode);
            for (float v : d)
                EXPECT_TRUE(std::isfinite(v)) << "mode " << mode << " t " << t;
        }
    // Sorting the bad list puts it in order; between sorted stops the ramp is defined again.
    Gradient::sortStops(odd.colorStops());
    for (size_t i = 1; i < odd.colorStops().size(); ++i)
        EXPECT_LE(odd.colorStops()[i - 1].Position, odd.colorStops()[i].Position);
}

TEST(GradientStops, EditsKeepTheListSorted) {
    Gradient g;
    ColorStop mid(0.5, 1, 2, 3), low(0.1, 4, 5, 6), high(0.9, 7, 8, 9);
    g.addStop(g.colorStops(), mid);
    g.addStop(g.colorStops(), high);
    ColorStop& added = g.addStop(g.colorStops(), low);
    EXPECT_TRUE(added == low);
    EXPECT_EQ(Gradient::findStop(g.colorStops(), low), 0);
    EXPECT_EQ(Gradient::findStop(g.colorStops(), high), 2);
    ColorStop moved(0.95, 4, 5, 6);
    EXPECT_EQ(g.replaceStop(g.colorStops(), 0, moved), 2);
    EXPECT_EQ(g.replaceStop(g.colorStops(), 3, moved), -1);
    EXPECT_EQ(g.replaceStop(g.colorStops(), -1, moved), -1);
    g.removeStop(g.colorStops(), mid);
    g.removeStopAt(g.colorStops(), 7);  // outside: nothing
    ASSERT_EQ(g.colorStops().size(), 2u);
    EXPECT_EQ(g.colorStops()[0].Position, 0.9);
    // Equality: colour and position, not the midpoint.
    ColorStop sameButMid = high;
    sameButMid.MidPoint = 0.1;
    EXPECT_TRUE(sameButMid == high);
    sameButMid.color.setHSV(1, 2, 3);
    EXPECT_FALSE(sameButMid == high);
}

TEST(GradientStops, PresetsAndOpacityVariation) {
    Gradient g;
    g.makeBandGradient();
    EXPECT_EQ(g.colorStops().size(), 4u);
    EXPECT_EQ(g.opacityStops().size(), 4u);
    EXPECT_TRUE(g.hasOpacityVariation());
    EXPECT_EQ(g.colorStops()[0].color.getRed(), 32896);
    EXPECT_EQ(g.opacityStops()[1].Position, 0.3);
    g.makeRingGradient();
    EXPECT_EQ(g.colorStops().size(), 1u);
    EXPECT_EQ(g.opacityStops()[2].Position, 0.925);
    g.makeWhiteToBlack();
    EXPECT_FALSE(g.hasOpacityVariation());
    EXPECT_NEAR(gradientRampAt(g, 0.5)[0], 0.5, 1e-4);
    g.makeBlackWhiteBlack();
    EXPECT_EQ(gradientRampAt(g, 0.5)[0], 1.0f);
    g.InterpType = Gradient::kHSV;
    g.resetToWhite();
    EXPECT_EQ(g.InterpType, Gradient::kSpecialRGB);
    EXPECT_EQ(gradientRampAt(g, 0.7), (std::array<float, 4>{1, 1, 1, 1}));
}

TEST(GradientStops, AngleOfDirection) {
    struct Case {
        double x, y, degrees;
    };
    const Case cases[] = {{0, -1, 0},   {1, 0, 90},     {0, 1, 180},
                          {-1, 0, 270}, {1, -1, 45},    {-1, -1, 315},
                          {1, 1, 135},  {0, -1e-20, 0}, {3, -4, 36.869897645844}};
    for (const Case& c : cases)
        // The degrees-per-radian constant is 57.2957786667, a little off 180 / pi.
        EXPECT_NEAR(angleOfDirection(c.x, c.y), c.degrees, 1e-5) << c.x << "," << c.y;
    EXPECT_TRUE(std::isfinite(angleOfDirection(0, 0)));
    EXPECT_TRUE(std::isfinite(angleOfDirection(std::nan(""), 1)));
}

TEST(GradientBlock, WritesAndReadsBackIdenticalText) {
    Gradient g;
    g.Type = Gradient::kCircle;
    g.InterpType = Gradient::kHSV;
    g.InterpSmoothness = 0.35;
    ColorStop hsv(0.3, 0, 0, 0);
    hsv.color.setHSV(1000, 40000, 50000);
    hsv.MidPoint = 0.7;
    g.addStop(g.colorStops(), ColorStop(0.1, 1, 2, 65535));
    g.addStop(g.colorStops(), hsv);
    g.addStop(g.opacityStops(), ColorStop(0.6, 300, 300, 300));
    const std::string text = blockText(g);
    EXPECT_NE(text.find("HSVColor 1000 40000 50000"), std::string::npos) << text;
    EXPECT_NE(text.find("begin OpacityStop"), std::string::npos);
    EXPECT_NE(text.find("Type \"Circle\""), std::string::npos);
    EXPECT_NE(text.find("InterpType \"HSV\""), std::string::npos);
    Gradient loaded;
    const LoadResult r = readBlockInto(text, loaded);
    EXPECT_EQ(r.failures, 0) << r.errors;
    EXPECT_EQ(blockText(loaded), text);
    EXPECT_EQ(loaded.colorStops()[1].color.getColorSpace(), vqColor::kHSV);
    EXPECT_EQ(loaded.colorStops()[1].MidPoint, 0.7);

    // Older files: "Color" reads as RGB and is written back as "RGBColor"; unknown names.
    Gradient old;
    old.Type = Gradient::kSquare;
    const LoadResult o = readBlockInto(
        "begin Gradient\nType \"Spiral\"\nInterpType \"CMYK\"\nbegin ColorStop\nColor 1 2 3\n"
        "Position 0.5\nend OpacityStop\nend Gradient\n",
        old);
    EXPECT_EQ(o.failures, 0) << o.errors;
    EXPECT_EQ(old.Type, Gradient::kSquare);  // unknown layout: unchanged
    EXPECT_EQ(old.InterpType, Gradient::kSpecialRGB);
    ASSERT_EQ(old.colorStops().size(), 1u);
    EXPECT_NE(blockText(old).find("RGBColor 1 2 3"), std::string::npos);

    Gradient bad;
    const LoadResult b = readBlockInto(
        "begin Gradient\nbegin Swatch\nend Gradient\nbegin ColorStop\nend Stop\n", bad);
    EXPECT_GE(b.failures, 2);
}
