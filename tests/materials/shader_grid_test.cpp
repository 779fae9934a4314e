// The grid shader: analytic line coverage (point footprints, wide footprints, its integral over
// a period), both layouts, the fill, the grey reading, the presets and the keyword block.

#include "materials/shader_grid.h"

#include <gtest/gtest.h>

#include <cmath>

#include "materials/material_classes.h"
#include "materials/shader_color.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/material_x_services.h"

namespace {

class ShaderGridTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerMaterialClasses(); }
    ScopedMaterialXServices materialX_;

    // Opaque white lines over an opaque black fill, so that red is the coverage.
    void whiteOnBlack() {
        GridPreset& g = grid.settings();
        g.hColor = g.vColor = {1, 1, 1, 1};
        g.fillColor = {0, 0, 0, 1};
    }
    std::array<float, 4> at(double ua, double va, double ub, double vb, bool grey = false) {
        std::array<float, 4> out{};
        grid.evaluate(out.data(), grey, ua, va, ub, vb, 0, false, 0, 0);
        return out;
    }
    std::array<float, 4> at(double u, double v) { return at(u, v, u, v); }

    ShaderGrid grid;
};

}  // namespace

TEST_F(ShaderGridTest, LineCoverageAndPeriodicReduction) {
    struct Case {
        double lo, hi, h, coverage;
    };
    const Case cases[] = {
        {-0.5, 0.5, 0.1, 0.2},   // a period centred on the line
        {0.05, 0.05, 0.1, 1.0},  // a point inside
        {0.1, 0.1, 0.1, 0.0},    // a point on the edge is outside
        {-0.2, 0.0, 0.1, 0.5},   // the lower half
        {0.0, 0.3, 0.1, 1.0 / 3.0},
        {0.2, 0.4, 0.1, 0.0},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ShaderGrid::lineCoverage(c.lo, c.hi, c.h), c.coverage, 1e-12)
            << c.lo << ".." << c.hi;
    double lo = 2.9, hi = 3.05;  // across the line at 3
    ShaderGrid::reducePeriodic(lo, hi);
    EXPECT_NEAR(lo, -0.1, 1e-12);
    EXPECT_NEAR(hi, 0.05, 1e-12);
    lo = -1.7, hi = -1.6;
    ShaderGrid::reducePeriodic(lo, hi);
    EXPECT_NEAR(lo, 0.3, 1e-12);
    EXPECT_NEAR(hi, 0.4, 1e-12);
}

TEST_F(ShaderGridTest, GridPaperLinesFillAndCoverage) {
    whiteOnBlack();
    grid.settings().vVisible = false;
    // Horizontal lines every 0.1 of v through v = 0.5, 0.02 wide.
    EXPECT_EQ(at(0.3, 0.5), (std::array<float, 4>{1, 1, 1, 1}));
    EXPECT_EQ(at(0.3, 0.51), (std::array<float, 4>{0, 0, 0, 1}));  // half a width away: fill
    // A footprint one spacing wide centred on a line: coverage 0.2 (the lines' opacity over a
    // clear fill). Over the opaque fill, whose opacity is 1 - 0.2 before it goes behind the
    // lines: colour (0.2 x 1 + 0.8 x 0.8 x 0) / (0.2 + 0.8 x 0.8), opacity 0.2 + 0.8.
    const auto wide = at(0.3, 0.45, 0.3, 0.55);
    EXPECT_NEAR(wide[0], 0.2 / (0.2 + 0.64), 1e-6);
    EXPECT_NEAR(wide[3], 1.0f, 1e-6);
    grid.settings().fillColor[3] = 0.0f;
    EXPECT_NEAR(at(0.3, 0.45, 0.3, 0.55)[3], 0.2f, 1e-6);
    grid.settings().fillColor[3] = 1.0f;
    // Point samples over a period integrate to the width over the spacing.
    const int n = 2000;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += at(0.3, 0.4 + 0.1 * (i + 0.5) / n)[0];
    EXPECT_NEAR(sum / n, 2.0 / 10.0, 1.0 / n);

    // Both sets: a vertical line at u = 0.5 too; between lines the fill.
    grid.settings().vVisible = true;
    EXPECT_EQ(at(0.5, 0.33)[0], 1.0f);
    EXPECT_EQ(at(0.33, 0.33)[0], 0.0f);
    // Neither set: the fill unchanged, even translucent.
    grid.settings().hVisible = grid.settings().vVisible = false;
    grid.settings().fillColor = {0.2f, 0.4f, 0.6f, 0.5f};
    EXPECT_EQ(at(0.5, 0.5), (std::array<float, 4>{0.2f, 0.4f, 0.6f, 0.5f}));
    // A fill opacity of 0.0001 or less: the lines alone.
    grid.settings().hVisible = true;
    grid.settings().fillColor = {1, 0, 0, 0.0001f};
    EXPECT_EQ(at(0.3, 0.63)[3], 0.0f);
    EXPECT_EQ(at(0.3, 0.6)[3], 1.0f);

    // The tile size must be positive: opaque black.
    grid.settings().tileWidth = 0;
    EXPECT_EQ(at(0.5, 0.5), (std::array<float, 4>{0, 0, 0, 1}));
}

// Footprints wider than a spacing take in every line they hold: the coverage is the pattern's
// integral over the footprint, which the mean of point samples across it measures. Over whole
// periods that is the width over the spacing (0.2), wherever the footprint starts.
TEST_F(ShaderGridTest, WideFootprintsCoverWidthOverSpacing) {
    GridPreset& g = grid.settings();
    g.vVisible = false;
    g.hColor = {1, 1, 1, 1};
    g.fillColor = {0, 0, 0, 0};  // clear fill: the result's opacity is the coverage
    struct Case {
        double v0, v1;  // the footprint along v, in tiles (a spacing is 0.1)
    };
    const Case cases[] = {
        {0.3, 0.8},      // five periods from a point between lines
        {0.05, 0.95},    // nine periods from the middle of a gap
        {0.26, 0.53},    // 2.7 periods, ending inside a line
        {0.41, 0.67},    // 2.6 periods, starting inside a line
        {0.33, 0.48},    // a period and a half
        {-3.17, 5.02},   // many periods, on both sides of 0
    };
    for (const Case& c : cases) {
        const int n = 20000;
        double sum = 0.0;
        for (int i = 0; i < n; ++i)
            sum += at(0.3, c.v0 + (c.v1 - c.v0) * (i + 0.5) / n)[3];
        EXPECT_NEAR(at(0.3, c.v0, 0.3, c.v1)[3], sum / n, 2e-3) << c.v0 << ".." << c.v1;
    }
    for (double start : {0.3, 0.31, 0.355, -7.77}) {
        for (int periods : {1, 2, 7, 40})
            EXPECT_NEAR(at(0.3, start, 0.3, start + 0.1 * periods)[3], 0.2, 1e-6)
                << start << " + " << periods << " periods";
    }
    // The same along u for the vertical lines, and for the rings of a radial style.
    g.hVisible = false;
    g.vVisible = true;
    g.vColor = {1, 1, 1, 1};
    EXPECT_NEAR(at(0.33, 0.5, 0.73, 0.5)[3], 0.2, 1e-6);
    g.style = ShaderGrid::kRadialSquares;
    g.vVisible = false;
    g.hVisible = true;
    EXPECT_NEAR(at(0.5, 0.5, 0.9, 0.9)[3], 0.2, 1e-6);

    EXPECT_NEAR(ShaderGrid::periodicCoverage(0.37, 3.37, 0.1), 0.2, 1e-12);
    EXPECT_NEAR(ShaderGrid::periodicCoverage(0.05, 0.05, 0.1), 1.0, 1e-12);
    EXPECT_NEAR(ShaderGrid::periodicCoverage(0.9, 1.2, 0.1), 0.2 / 0.3, 1e-12);
    EXPECT_EQ(ShaderGrid::periodicCoverage(0.0, 5.0, 0.7), 1.0);  // lines wider than a period
    EXPECT_EQ(ShaderGrid::periodicCoverage(0.0, 5.0, -0.1), 0.0);
}

TEST_F(ShaderGridTest, RadialRingsAndSpokes) {
    whiteOnBlack();
    GridPreset& g = grid.settings();
    g.style = ShaderGrid::kRadialCircles;
    g.vVisible = false;
    // Rings every 0.1 of u around the centre.
    EXPECT_EQ(at(0.6, 0.5)[0], 1.0f);
    EXPECT_EQ(at(0.5, 0.7)[0], 1.0f);
    EXPECT_EQ(at(0.65, 0.5)[0], 0.0f);

    // Spokes every 90 degrees: on the axes, not between them.
    g.hVisible = false;
    g.vVisible = true;
    g.vLineSpacing = 90;
    for (auto [u, v] : {std::pair{0.8, 0.5}, {0.5, 0.8}, {0.2, 0.5}, {0.5, 0.2}})
        EXPECT_EQ(at(u, v)[0], 1.0f) << u << ", " << v;
    EXPECT_EQ(at(0.8, 0.8)[0], 0.0f);
    // A spacing of 0: one straight line through the centre, along angle 0 and its opposite.
    g.vLineSpacing = 0;
    EXPECT_EQ(at(0.505, 0.9)[0], 1.0f);
    EXPECT_EQ(at(0.5, 0.1)[0], 1.0f);
    EXPECT_EQ(at(0.9, 0.5)[0], 0.0f);

    // Squares turned 45 degrees are diamonds: a corner on the axis at the ring's radius.
    g.style = ShaderGrid::kRadialSquares;
    g.vVisible = false;
    g.hVisible = true;
    EXPECT_EQ(at(0.6, 0.6)[0], 1.0f);  // a square's corner
    g.lineRotation = 45;
    EXPECT_EQ(at(0.6, 0.6)[0], 0.0f);
    EXPECT_EQ(at(0.5 + 0.1 * std::sqrt(2.0), 0.5)[0], 1.0f);  // now the diamond's corner
}

TEST_F(ShaderGridTest, GreyReadingPresetsAndComparisons) {
    whiteOnBlack();
    const auto grey = at(0.3, 0.45, 0.3, 0.55, true);
    const float expected = float(shaderGrey(at(0.3, 0.45, 0.3, 0.55).data()));
    for (float c : grey)
        EXPECT_NEAR(c, expected, 1e-6);  // opaque: the grey value in every channel, alpha too
    grid.settings().fillColor[3] = 0.5f;
    const auto translucent = at(0.33, 0.53, 0.33, 0.53, true);
    EXPECT_NEAR(translucent[0], 0.5f, 1e-6);  // translucent: the opacity

    const auto& presets = ShaderGrid::presets();
    ASSERT_EQ(presets.size(), 11u);
    EXPECT_EQ(presets[0].presetName, "Default");
    EXPECT_EQ(presets[10].presetName, "Web");
    ShaderGrid fresh;
    EXPECT_TRUE(fresh.isEqual(ShaderGrid()));
    fresh.applyPreset(presets[8]);
    EXPECT_EQ(fresh.settings().style, ShaderGrid::kRadialTriangles);
    EXPECT_FALSE(fresh.isEqual(ShaderGrid()));
    EXPECT_FALSE(fresh.hasTransparency());
    fresh.settings().vColor[3] = 0.5f;
    fresh.settings().vVisible = false;
    EXPECT_TRUE(fresh.hasTransparency());
    auto copy = fresh.clone();
    EXPECT_TRUE(copy->isEqual(fresh));
    EXPECT_FALSE(copy->isEqual(ShaderColor()));
}

TEST_F(ShaderGridTest, KeywordBlockRoundTripsWithoutTheTileSize) {
    grid.applyPreset(ShaderGrid::presets()[6]);
    grid.settings().tileWidth = 50;
    const std::string text = blockText(grid);
    EXPECT_EQ(text.find("tile"), std::string::npos);
    EXPECT_LT(text.find("FillColor"), text.find("LineRotation"));
    ShaderGrid loaded;
    const LoadResult r = readBlockInto(text, loaded);
    EXPECT_EQ(r.failures, 0) << r.errors;
    loaded.settings().tileWidth = 50;
    EXPECT_TRUE(loaded.isEqual(grid));
    EXPECT_EQ(blockText(loaded), text);

    ShaderGrid unknown;
    unknown.settings().style = ShaderGrid::kRadialSquares;
    readBlockInto("begin ShaderGrid\nStyle \"Hexagons\"\nHWidth oops\nend ShaderGrid\n", unknown);
    EXPECT_EQ(unknown.settings().style, ShaderGrid::kGridPaper);
    EXPECT_EQ(unknown.settings().hWidth, 2.0);
}
