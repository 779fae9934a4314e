#include "geometry/curve_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/seeded_random.h"
#include "geometry/bezier_segment2.h"
#include "geometry/vector_helpers.h"

namespace {

TEST(BezierSegment2, CoefficientsMatchTheControlPoints) {
    const BezierSegment2 s({1, 2}, {3, 5}, {6, 4}, {8, 9});
    // C = 3 (P1 - P0), B = 3 (P2 - P1) - C, A = P3 - P0 - C - B, D = P0.
    EXPECT_EQ(s.C, (Vector2{6, 9}));
    EXPECT_EQ(s.B, (Vector2{3, -12}));
    EXPECT_EQ(s.A, (Vector2{-2, 10}));
    EXPECT_EQ(s.D, (Vector2{1, 2}));
    EXPECT_EQ(s.P[2], (Vector2{6, 4}));
    // The polynomial agrees with the Bernstein form everywhere.
    for (double t : {0.0, 0.25, 0.5, 0.8, 1.0}) {
        const double u = 1 - t;
        for (int k = 0; k < 2; ++k) {
            const double bernstein = u * u * u * s.P[0][k] + 3 * u * u * t * s.P[1][k] +
                                     3 * u * t * t * s.P[2][k] + t * t * t * s.P[3][k];
            EXPECT_NEAR(s.pointAt(t)[k], bernstein, 1e-12);
        }
    }
    EXPECT_EQ(s.pointAt(1.0), (Vector2{8, 9}));
    EXPECT_EQ(s.derivativeAt(0.0), s.C);
}

// The largest distance from the stroke points to the fitted curve (dense sampling).
double worstDistance(const Vector2Array& stroke, const FittedSegmentArray& fit) {
    double worst = 0.0;
    for (const Vector2& p : stroke) {
        double best = 1e300;
        for (const CubicPieceArray& pieces : fit) {
            for (const CubicPiece& c : pieces) {
                // Coarse samples, then fine ones around the nearest.
                const BezierSegment2 b(c[0], c[1], c[2], c[3]);
                int nearest = 0;
                double coarse = 1e300;
                for (int i = 0; i <= 200; ++i) {
                    const double d = distance2D(b.pointAt(i / 200.0), p);
                    if (d < coarse) {
                        coarse = d;
                        nearest = i;
                    }
                }
                for (int i = -200; i <= 200; ++i) {
                    const double t = std::clamp((nearest + i / 200.0) / 200.0, 0.0, 1.0);
                    best = std::min(best, distance2D(b.pointAt(t), p));
                }
            }
        }
        worst = std::max(worst, best);
    }
    return worst;
}

int pieceCount(const FittedSegmentArray& fit) {
    int n = 0;
    for (const CubicPieceArray& pieces : fit)
        n += pieces.count();
    return n;
}

TEST(FitCubicBeziers, StraightLineIsOnePiece) {
    Vector2Array line;
    for (int i = 0; i <= 50; ++i)
        line.append({i * 2.0, i * 1.0});
    const FittedSegmentArray fit = fitCubicBeziers(line, 2.0, 0.5);
    ASSERT_EQ(fit.count(), 1);
    ASSERT_EQ(fit[0].count(), 1);
    const CubicPiece& c = fit[0][0];
    EXPECT_EQ(c[0], (Vector2{0, 0}));
    EXPECT_EQ(c[3], (Vector2{100, 50}));
    EXPECT_LT(worstDistance(line, fit), 1e-6);
}

TEST(FitCubicBeziers, CircleArcWithinTolerance) {
    Vector2Array arc;
    const double r = 100.0;
    for (int i = 0; i <= 180; ++i) {
        const double a = i * std::numbers::pi / 180.0;  // a half circle
        arc.append({r * std::cos(a), r * std::sin(a)});
    }
    for (double tolerance : {2.0, 0.5, 0.05}) {
        const FittedSegmentArray fit = fitCubicBeziers(arc, tolerance, 0.0);
        ASSERT_EQ(fit.count(), 1) << "a smooth arc has no corner";
        EXPECT_LE(worstDistance(arc, fit), tolerance) << tolerance;
        // Pieces of one run join smoothly: the handles around each join are collinear.
        const CubicPieceArray& pieces = fit[0];
        for (int k = 1; k < pieces.count(); ++k) {
            const Vector2 in =
                normalizeVector2(subtractVectors2(pieces[k - 1][3], pieces[k - 1][2]));
            const Vector2 out = normalizeVector2(subtractVectors2(pieces[k][1], pieces[k][0]));
            EXPECT_EQ(pieces[k - 1][3], pieces[k][0]);
            EXPECT_NEAR(dotVector2(in, out), 1.0, 1e-9);
        }
    }
    // A tighter tolerance never needs fewer pieces; a half circle needs more than one at 0.05.
    EXPECT_GE(pieceCount(fitCubicBeziers(arc, 0.05, 0.0)),
              pieceCount(fitCubicBeziers(arc, 2.0, 0.0)));
    EXPECT_GT(pieceCount(fitCubicBeziers(arc, 0.05, 0.0)), 1);
}

TEST(FitCubicBeziers, NoisyStrokeStaysWithinTheBound) {
    // A wavy hand-drawn stroke with 0.3 units of jitter, sampled densely like mouse input.
    Vector2Array stroke;
    seededRandom(1234);
    for (int i = 0; i <= 400; ++i) {
        const double x = i * 0.75;
        const double y = 40.0 * std::sin(x / 35.0) + (seededRandom(0) - 0.5) * 0.6;
        stroke.append({x, y});
    }
    const FittedSegmentArray fit = fitCubicBeziers(stroke, 2.0, 0.2);
    EXPECT_LE(worstDistance(stroke, fit), 2.0);
    // Far fewer pieces than points: the fit smooths the jitter away instead of following it.
    EXPECT_LT(pieceCount(fit), 20);
    EXPECT_EQ(fit[0][0][0], stroke[0]);
    EXPECT_EQ(fit[fit.count() - 1][fit[fit.count() - 1].count() - 1][3], stroke[400]);
}

TEST(FitCubicBeziers, CornersStartNewRunsOnlyWhenAsked) {
    // An L: along x, then up y.
    Vector2Array l;
    for (int i = 0; i <= 40; ++i)
        l.append({i * 1.0, 0});
    for (int i = 1; i <= 40; ++i)
        l.append({40, i * 1.0});
    const FittedSegmentArray sharp = fitCubicBeziers(l, 1.0, 1.0);
    ASSERT_EQ(sharp.count(), 2);
    EXPECT_EQ(sharp[0][sharp[0].count() - 1][3], (Vector2{40, 0}));
    EXPECT_EQ(sharp[1][0][0], (Vector2{40, 0}));
    EXPECT_LE(worstDistance(l, sharp), 1.0);
    // Smoothness 1 (cornerness 0): one run that rounds nothing off beyond the tolerance.
    const FittedSegmentArray smooth = fitCubicBeziers(l, 1.0, 0.0);
    EXPECT_EQ(smooth.count(), 1);
    EXPECT_LE(worstDistance(l, smooth), 1.0);
}

TEST(FitCubicBeziers, DegenerateStrokes) {
    Vector2Array none;
    EXPECT_EQ(fitCubicBeziers(none, 2.0, 0.5).count(), 0);
    Vector2Array same;
    for (int i = 0; i < 5; ++i)
        same.append({3, 3});
    EXPECT_EQ(fitCubicBeziers(same, 2.0, 0.5).count(), 0);
    Vector2Array two;
    two.append({0, 0});
    two.append({0, 0});
    two.append({3, 0});
    const FittedSegmentArray fit = fitCubicBeziers(two, 2.0, 0.5);
    ASSERT_EQ(fit.count(), 1);
    ASSERT_EQ(fit[0].count(), 1);
    EXPECT_EQ(fit[0][0][1], (Vector2{1, 0}));
    EXPECT_EQ(fit[0][0][2], (Vector2{2, 0}));
}

}  // namespace
