// The gradient editor's preview: gradient colours at the pixels' sample points (one centre sample
// in drafts, the mean of four corners otherwise), pictures stored from the last row up with pads,
// the composite alone or onto the source, the target shown, stop requests from the progress
// function, and sizes or settings that are out of range.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "managers/orvik_gradient_manager.h"
#include "materials/gradient_geometry.h"
#include "materials/gradient_preview_layout.h"
#include "materials/gradient_unit.h"
#include "materials/pixel_compositing.h"

namespace {

constexpr int kWidth = 16, kHeight = 8;
constexpr float kSentinel = -7.0f;

// A picture of float RGBA rows with pads, every value the sentinel until something is drawn.
struct Picture {
    int width, height, pad;
    std::vector<float> pixels;
    Picture(int w, int h, int p)
        : width(w), height(h), pad(p), pixels(size_t((w + p) * std::max(h, 0)) * 4, kSentinel) {}
    // Picture row y is stored at memory row height - 1 - y.
    float* at(int x, int y) {
        return pixels.data() + (size_t(height - 1 - y) * size_t(width + pad) + size_t(x)) * 4;
    }
    void fill(const float rgba[4]) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                std::copy(rgba, rgba + 4, at(x, y));
    }
};

// Red to blue, opaque to a quarter opacity: colour and alpha both vary along the ramp.
void makeTwoStopLinear(Gradient& g) {
    g.clear();
    g.Type = Gradient::kLinear;
    g.InterpType = Gradient::kRGB;
    g.addStop(g.colorStops(), ColorStop(0.0, 65535, 0, 0));
    g.addStop(g.colorStops(), ColorStop(1.0, 0, 0, 65535));
    g.addStop(g.opacityStops(), ColorStop(0.0, 65535, 65535, 65535));
    g.addStop(g.opacityStops(), ColorStop(1.0, 16384, 16384, 16384));
}

struct PreviewFixture : ::testing::Test {
    GradientUnit unit;
    OrvikGradientManager manager;
    Picture source{kWidth, kHeight, 3};
    Picture destination{kWidth, kHeight, 2};

    PreviewFixture() {
        makeTwoStopLinear(unit.gradient());
        unit.TargetType = glint::kTargetNone;
        unit.Size = 10.0;
        unit.StartPosition = {0.25, 0.5};
        manager.setGradientUnit(&unit);
        const float opaque[4] = {0.2f, 0.4f, 0.6f, 1.0f};
        source.fill(opaque);
    }
    int render(bool draft) {
        return manager.renderPreview(source.pixels.data(), source.pad, destination.pixels.data(),
                                     destination.pad, kWidth, kHeight, 1.0, draft, false);
    }
    // The gradient at a picture point, placed as the unit places it.
    void expectedSample(double x, double y, float out[4]) const {
        GradientGeometry geo;
        const double turn = std::fmod(unit.Rotation - 90.0 + 720.0, 360.0);
        geo.toGradient = makeQuarterTurnRotation(turn);
        geo.linearScale = 1.0 / unit.Size;
        double p[3] = {x - unit.StartPosition[0] * kWidth, y - unit.StartPosition[1] * kHeight, 0};
        out[0] = out[1] = out[2] = out[3] = 0.0f;
        evaluateGradient(unit.gradient(), p, true, unit.OuterEdges, geo, out, false);
    }
    // The mean over an n x n grid spanning the pixel from corner to corner (n 2: its corners);
    // every sample of this gradient shows, so colours average over all of them.
    void expectedGridPixel(int x, int y, int n, float out[4]) const {
        double sum[4] = {0, 0, 0, 0};
        float s[4];
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                expectedSample(x + double(i) / (n - 1), y + double(j) / (n - 1), s);
                for (int c = 0; c < 4; ++c)
                    sum[c] += s[c];
            }
        for (int c = 0; c < 4; ++c)
            out[c] = float(sum[c] / (n * n));
    }
    void expectedPixel(int x, int y, bool draft, float out[4]) const {
        if (draft) return expectedSample(x + 0.5, y + 0.5, out);
        expectedGridPixel(x, y, 2, out);
    }
};

void expectPadsUntouched(Picture& p) {
    for (int y = 0; y < p.height; ++y)
        for (int k = 0; k < p.pad * 4; ++k)
            ASSERT_EQ(p.at(p.width, y)[k], kSentinel) << "pad of row " << y;
}

TEST_F(PreviewFixture, PixelsTakeTheGradientAtTheirSamplePoints) {
    struct Case {
        double rotation;
        bool draft;
    };
    const Case cases[] = {{90, true}, {90, false}, {0, true}, {0, false}, {30, true}, {210, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "rotation " << c.rotation << " draft " << c.draft);
        unit.Rotation = c.rotation;
        destination = Picture(kWidth, kHeight, 2);
        ASSERT_EQ(render(c.draft), 0);
        float lowest = 1.0f, highest = 0.0f;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                float want[4];
                expectedPixel(x, y, c.draft, want);
                const float* got = destination.at(x, y);
                for (int ch = 0; ch < 4; ++ch)
                    ASSERT_NEAR(got[ch], want[ch], 1e-5) << "pixel " << x << "," << y;
                lowest = std::min(lowest, got[0]), highest = std::max(highest, got[0]);
            }
        EXPECT_GT(highest - lowest, 0.2f);  // the ramp really varies over the picture
        expectPadsUntouched(destination);
    }
}

TEST_F(PreviewFixture, CornersThatDifferMuchAreRefinedOnAFinerGrid) {
    struct Case {
        double size;
        int oversampling;
        int gridPoints;  // per side
        int edges = GradientUnit::kRepeat;
    };
    const Case cases[] = {
        {2.0, 0, 2},                         // no oversampling: the corners alone
        {2.0, 1, 3},                         // half the ramp per pixel: refined by halves
        {2.0, 4, 4},                         // refined by thirds
        {40.0, 4, 2, GradientUnit::kClamp},  // corners close (clamped, no wrap): kept
    };
    unit.Rotation = 90.0;
    unit.StartPosition = {0.28, 0.5};  // ramp wraps and kinks fall inside pixels
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "size " << c.size << " oversampling " << c.oversampling);
        unit.Size = c.size;
        unit.Oversampling = c.oversampling;
        unit.OuterEdges = c.edges;
        ASSERT_EQ(render(false), 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                float want[4];
                expectedGridPixel(x, y, c.gridPoints, want);
                for (int ch = 0; ch < 4; ++ch)
                    ASSERT_NEAR(destination.at(x, y)[ch], want[ch], 1e-5)
                        << "pixel " << x << "," << y;
            }
    }
}

TEST_F(PreviewFixture, CompositeAloneOrOverTheSource) {
    unit.Rotation = 30.0;
    ASSERT_EQ(render(true), 0);
    const Picture alone = destination;
    const float* src = source.at(0, 0);
    struct Case {
        int mode;
        bool sourceKept;  // modes outside the blends leave the source
    };
    for (const Case c : {Case{kBlendNormal, false}, Case{kBlendMagicGlue3, true}}) {
        SCOPED_TRACE(c.mode);
        unit.CompositeOnOriginal = true;
        unit.TransferMode = c.mode;
        ASSERT_EQ(render(true), 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const float* g = const_cast<Picture&>(alone).at(x, y);
                const float* got = destination.at(x, y);
                ASSERT_GT(g[3], 0.2f);
                ASSERT_LT(g[3], 1.0f);
                for (int ch = 0; ch < 3; ++ch) {
                    const double want =
                        c.sourceKept ? src[ch] : g[ch] * g[3] + src[ch] * (1.0 - g[3]);
                    ASSERT_NEAR(got[ch], want, 1e-5) << "pixel " << x << "," << y;
                }
                ASSERT_NEAR(got[3], 1.0f, 1e-6);
            }
    }
}

TEST_F(PreviewFixture, ShownTargetIsDrawnInTheTargetColour) {
    // An alpha target: the left half of the source is opaque, the right half clear.
    const float clear[4] = {0.9f, 0.8f, 0.7f, 0.0f};
    for (int y = 0; y < kHeight; ++y)
        for (int x = kWidth / 2; x < kWidth; ++x)
            std::copy(clear, clear + 4, source.at(x, y));
    unit.TargetType = glint::kTargetAlpha;
    unit.TargetShowTarget = true;
    const float green[3] = {50.0f / 255.0f, 200.0f / 255.0f, 20.0f / 255.0f};
    for (const bool onOriginal : {false, true}) {
        SCOPED_TRACE(onOriginal);
        unit.CompositeOnOriginal = onOriginal;
        ASSERT_EQ(render(true), 0);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                const bool inTarget = x < kWidth / 2;
                const float* got = destination.at(x, y);
                const float* src = source.at(x, y);
                for (int ch = 0; ch < 3; ++ch) {
                    // Over the picture, the clear half keeps the source's colour.
                    const float want = onOriginal && !inTarget ? src[ch] : green[ch];
                    ASSERT_NEAR(got[ch], want, 1e-6) << "pixel " << x << "," << y;
                }
                ASSERT_NEAR(got[3], inTarget ? 1.0f : 0.0f, 1e-6) << "pixel " << x << "," << y;
            }
    }
}

TEST_F(PreviewFixture, StopRequestEndsThePreview) {
    struct Case {
        int stopAtCall;  // 1: the first report, before any work
        int rowsDrawn;   // destination rows written, from the first stored row on
    };
    // Reports: one before the work, one per gradient row, one per composite row.
    const Case cases[] = {{1, 0}, {1 + 3, 0}, {1 + kHeight + 3, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stopAtCall);
        OrvikGradientManager fresh;
        fresh.setGradientUnit(&unit);
        int calls = 0;
        fresh.setProgressFunction([&](int, int, int* code) {
            if (++calls < c.stopAtCall) return false;
            *code = 7;
            return true;
        });
        destination = Picture(kWidth, kHeight, 2);
        EXPECT_EQ(fresh.renderPreview(source.pixels.data(), source.pad, destination.pixels.data(),
                                      destination.pad, kWidth, kHeight, 1.0, true, false),
                  7);
        EXPECT_EQ(calls, c.stopAtCall);
        EXPECT_TRUE(fresh.isCancelled());
        EXPECT_EQ(fresh.cancelCode(), 7);
        for (int memoryRow = 0; memoryRow < kHeight; ++memoryRow) {
            const float first = destination.at(0, kHeight - 1 - memoryRow)[0];
            EXPECT_EQ(first != kSentinel, memoryRow < c.rowsDrawn) << "stored row " << memoryRow;
        }
    }
}

TEST_F(PreviewFixture, BadSizesDrawNothingAndBadSettingsStayFinite) {
    for (const auto& [w, h] :
         {std::pair{0, 8}, std::pair{16, 0}, std::pair{-3, 8}, std::pair{16, -1}}) {
        destination = Picture(kWidth, kHeight, 2);
        EXPECT_EQ(manager.renderPreview(source.pixels.data(), 0, destination.pixels.data(), 0, w, h,
                                        1.0, false, false),
                  0);
        for (float v : destination.pixels)
            ASSERT_EQ(v, kSentinel) << w << "x" << h;
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    unit.Rotation = unit.Angle = unit.Size = unit.Stretch = unit.Shift = nan;
    unit.ScaleRepeats = unit.AsymAmount = unit.AsymDirection = unit.Boost = nan;
    unit.StartPosition = {nan, nan};
    unit.Oversampling = 3;
    unit.CompositeOnOriginal = true;
    for (int type = Gradient::kLinear; type <= Gradient::kTriangle; ++type)
        for (const bool draft : {true, false}) {
            unit.gradient().Type = type;
            destination = Picture(kWidth, kHeight, 2);
            ASSERT_EQ(
                manager.renderPreview(source.pixels.data(), source.pad, destination.pixels.data(),
                                      destination.pad, kWidth, kHeight, nan, draft, false),
                0);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x)
                    for (int ch = 0; ch < 4; ++ch)
                        ASSERT_TRUE(std::isfinite(destination.at(x, y)[ch]))
                            << "type " << type << " draft " << draft << " pixel " << x << "," << y;
        }
}

}  // namespace
