// The placement of a gradient effect prepared from its unit: exact quarter turns, the angle and
// stretch adjustments, and the band tables (shrinking, growing, angular, and shifted centres).

#include "materials/gradient_preview_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/matrix_ops.h"
#include "materials/gradient_unit.h"

namespace {

TEST(GradientPreviewLayout, QuarterTurnsAreExactOthersRotateBackwards) {
    struct Case {
        double degrees;
        double m0, m1, m4, m5;
    };
    const Case cases[] = {{0.0, 1, 0, 0, 1},      {0.0004, 1, 0, 0, 1},  {90.0, 0, -1, 1, 0},
                          {89.9995, 0, -1, 1, 0}, {180.0, -1, 0, 0, -1}, {270.0005, 0, 1, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const Matrix4 m = makeQuarterTurnRotation(c.degrees);
        EXPECT_EQ(m[0], c.m0);
        EXPECT_EQ(m[1], c.m1);
        EXPECT_EQ(m[4], c.m4);
        EXPECT_EQ(m[5], c.m5);
        EXPECT_EQ(m[10], 1.0);
    }
    // Any other angle turns the x axis clockwise: -30 degrees about z.
    const Vector3 x = transformPoint(makeQuarterTurnRotation(30.0), {1.0, 0.0, 0.0});
    EXPECT_NEAR(x[0], std::sqrt(3.0) / 2.0, 1e-6);
    EXPECT_NEAR(x[1], -0.5, 1e-6);
}

TEST(GradientPreviewLayout, AngleAndStretchSettings) {
    struct Case {
        double angle, stretch;
        double radialScale;
        bool stretchOn;
        double stretchFactor;
    };
    const Case cases[] = {
        {90.0, 100.0, 1.0 / 90.001, false, 1.0},  // whole divisions of the circle are nudged
        {0.0, 100.0, 1.0, false, 1.0},
        {100.0, 50.0, 0.01, true, 2.0},
        {-120.0, 25.0, 1.0 / 119.999, true, 4.0},
        {360.0, 100.005, 1.0 / 360.001, false, 1.0 / 1.00005},
        {45.0, 0.05, 1.0 / 45.001, false, 1.0},  // a vanishing stretch is ignored
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.angle << " " << c.stretch);
        GradientUnit unit;
        unit.Angle = c.angle;
        unit.Stretch = c.stretch;
        const GradientGeometry geo = makeGradientPreviewLayout(unit, 10, 10, {0, 0}).geometry;
        EXPECT_NEAR(geo.radialScale, c.radialScale, 1e-12);
        EXPECT_EQ(geo.stretchOn, c.stretchOn);
        EXPECT_NEAR(geo.stretch, c.stretchFactor, 1e-12);
        EXPECT_NEAR(geo.stretchSquared, c.stretchFactor * c.stretchFactor, 1e-12);
        EXPECT_TRUE(geo.bandEdges.empty());
    }
}

TEST(GradientPreviewLayout, BandTables) {
    struct Case {
        int type, edges;
        double size, angle, scaleRepeats;
        std::vector<double> bandEdges;
    };
    const Case cases[] = {
        // Shrinking bands stop once a band is a pixel wide or less.
        {Gradient::kCircle, GradientUnit::kRepeat, 10, 360, 50, {10, 15, 17.5, 18.75, 19.375}},
        {Gradient::kLinear, GradientUnit::kMirror, 10, 360, 50, {10, 15, 17.5, 18.75, 19.375}},
        // Growing bands stop past four times the picture's larger side (40 here).
        {Gradient::kSquare, GradientUnit::kRepeat, 10, 360, 150, {10, 25, 47.5}},
        // Angular bands start at the angle and stop past the full circle.
        {Gradient::kRadial, GradientUnit::kRepeat, 10, 90, 200, {90.001, 270.003, 630.007}},
        // Equal repeats, or edges that do not repeat, need no bands.
        {Gradient::kCircle, GradientUnit::kRepeat, 10, 360, 100, {}},
        {Gradient::kCircle, GradientUnit::kClamp, 10, 360, 50, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.type << " ratio " << c.scaleRepeats);
        GradientUnit unit;
        unit.gradient().Type = c.type;
        unit.OuterEdges = c.edges;
        unit.Size = c.size;
        unit.Angle = c.angle;
        unit.ScaleRepeats = c.scaleRepeats;
        const GradientGeometry geo = makeGradientPreviewLayout(unit, 10, 8, {2.5, 4}).geometry;
        ASSERT_EQ(geo.bandEdges.size(), c.bandEdges.size());
        ASSERT_EQ(geo.bandWidths.size(), c.bandEdges.size());
        for (size_t k = 0; k < c.bandEdges.size(); ++k) {
            EXPECT_NEAR(geo.bandEdges[k], c.bandEdges[k], 1e-9) << k;
            const double width = c.bandEdges[k] - (k ? c.bandEdges[k - 1] : 0.0);
            EXPECT_NEAR(geo.bandWidths[k], width, 1e-9) << k;
            EXPECT_NEAR(geo.bandInverseWidths[k] * width, 1.0, 1e-12) << k;
        }
    }
}

TEST(GradientPreviewLayout, AsymmetricCircleBandsShiftTheirCentres) {
    GradientUnit unit;
    unit.gradient().Type = Gradient::kCircle;
    unit.Size = 100.0;
    unit.ScaleRepeats = 100.0;
    unit.AsymAmount = 50.0;
    unit.AsymDirection = 135.0;
    const Vector2 start{2.5, 5.0};
    const GradientGeometry geo = makeGradientPreviewLayout(unit, 10, 10, start).geometry;
    // (0, 1) turned by 135 degrees (degrees to radians in single precision: 1e-5 tolerance).
    const double d = -std::sqrt(0.5);
    EXPECT_DOUBLE_EQ(geo.asymmetry, 0.5);
    EXPECT_NEAR(geo.asymmetryDirection[0], d, 1e-5);
    EXPECT_NEAR(geo.asymmetryDirection[1], d, 1e-5);
    ASSERT_EQ(geo.bandOffsets.size(), 2u);
    ASSERT_EQ(geo.bandCentres.size(), 2u);
    const double shifts[] = {50.0, 100.0};  // each band shifts by half its width further
    for (size_t k = 0; k < 2; ++k) {
        EXPECT_NEAR(geo.bandOffsets[k][0], shifts[k] * d, 1e-5);
        EXPECT_NEAR(geo.bandOffsets[k][1], shifts[k] * d, 1e-5);
        EXPECT_NEAR(geo.bandCentres[k][0], start[0] + shifts[k] * d, 1e-5);
        EXPECT_NEAR(geo.bandCentres[k][1], start[1] + shifts[k] * d, 1e-5);
    }
}

}  // namespace
