#include "profiles/curve2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "profiles/cubic_math.h"

namespace {

constexpr double kPi = std::numbers::pi;

Curve2 bezier(std::initializer_list<Vector2> pts) {
    Curve2 c(Curve2::Bezier);
    for (const Vector2& p : pts)
        c.addPoint(p[0], p[1]);
    return c;
}

TEST(Curve2, PointsKeepTheirDefaultsAndOutOfRangeAccessIsHarmless) {
    Curve2 c;
    EXPECT_EQ(c.getType(), Curve2::Linear);
    c.addPoint(1, 2);
    c.insertPoint(Curve2Point(-1, -2), -1);  // -1 inserts at the front
    c.setPointCount(4);
    ASSERT_EQ(c.getPointCount(), 4);
    EXPECT_EQ(c.getPoint(0), (Vector2{-1, -2}));
    EXPECT_EQ(c.getPoint(1), (Vector2{1, 2}));
    const Curve2Point* added = c.getPointRecord(3);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(*added, Curve2Point());
    EXPECT_EQ(added->pType, Curve2Point::ANCHOR);
    EXPECT_EQ(added->pCornerType, Curve2Point::NONE);
    EXPECT_DOUBLE_EQ(added->pPointTightness, 0.3333333333);

    EXPECT_EQ(c.getPoint(9), (Vector2{0, 0}));
    EXPECT_EQ(c.getPointRecord(-1), nullptr);
    EXPECT_FALSE(c.isPointSelected(4));
    c.setPointPosition({5, 5}, 7);  // ignored
    c.removePoint(12);              // ignored
    EXPECT_EQ(c.getPointCount(), 4);

    c.clearPoints();
    EXPECT_EQ(c.getPointCount(), 0);
    EXPECT_GE(c.points().capacity(), 4);  // storage kept
    EXPECT_EQ(c.getFirstAnchor(), nullptr);
}

TEST(Curve2, AnchorsOfABezierCurveSkipAHandleAtEitherEnd) {
    Curve2 c = bezier({{0, 0}, {1, 1}, {2, 1}, {3, 0}});
    c.getPointRecord(1)->pType = Curve2Point::HANDLE_FIXED;
    c.getPointRecord(2)->pType = Curve2Point::HANDLE_FIXED;
    EXPECT_EQ(c.getFirstAnchor(), c.getPointRecord(0));
    EXPECT_EQ(c.getLastAnchor(), c.getPointRecord(3));
    // A curve whose end points are handles: the neighbours serve when they are anchors.
    c.getPointRecord(0)->pType = Curve2Point::HANDLE_BROKEN;
    c.getPointRecord(1)->pType = Curve2Point::ANCHOR;
    c.getPointRecord(3)->pType = Curve2Point::HANDLE_BROKEN;
    EXPECT_EQ(c.getFirstAnchor(), c.getPointRecord(1));
    EXPECT_EQ(c.getLastAnchor(), nullptr);
    // Linear curves take their end points whatever their type.
    c.setType(Curve2::Linear);
    EXPECT_EQ(c.getLastAnchor(), c.getPointRecord(3));
}

TEST(Curve2, SegmentsFollowTheCubicLayout) {
    EXPECT_EQ(bezier({{0, 0}, {1, 0}}).getSegmentCount(), 0);          // anchor and handle
    EXPECT_EQ(bezier({{0, 0}, {1, 1}, {2, 0}}).getSegmentCount(), 1);  // a quadratic
    EXPECT_EQ(bezier({{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 0}}).getSegmentCount(), 1);
    EXPECT_EQ(bezier({{0, 0}, {1, 1}, {2, 1}, {3, 0}, {4, 0}, {5, 1}, {6, 0}}).getSegmentCount(),
              2);
    Curve2 empty(Curve2::Empty);
    empty.addPoint(0, 0);
    empty.addPoint(1, 0);
    EXPECT_EQ(empty.getSegmentCount(), 0);
    Vector2 p, t;
    EXPECT_FALSE(empty.getPointAndTangentAtFraction(0.5, p, t));
}

// Lengths and points at fractions against closed forms.
TEST(Curve2, LengthsAndFractionsMatchAnalyticValues) {
    // A 3-4 polyline: 7 long; halfway lies 0.5 up its second leg.
    Curve2 poly;
    poly.addPoint(0, 0);
    poly.addPoint(3, 0);
    poly.addPoint(3, 4);
    EXPECT_DOUBLE_EQ(poly.updateLength(), 7.0);
    EXPECT_DOUBLE_EQ(poly.getLength(), 7.0);
    Vector2 p, t;
    ASSERT_TRUE(poly.getPointAndTangentAtFraction(0.5, p, t));
    EXPECT_NEAR(p[0], 3.0, 1e-12);
    EXPECT_NEAR(p[1], 0.5, 1e-12);
    EXPECT_NEAR(t[1], 1.0, 1e-12);

    // A straight Bezier whose handles bunch its parameter near the ends: arc-length fractions
    // still fall evenly along the line.
    Curve2 straight = bezier({{0, 0}, {9, 0}, {1, 0}, {10, 0}});
    EXPECT_NEAR(straight.updateLength(), 10.0, 1e-9);
    for (double f : {0.1, 0.37, 0.5, 0.9}) {
        ASSERT_TRUE(straight.getPointAndTangentAtFraction(f, p, t));
        EXPECT_NEAR(p[0], 10.0 * f, 1e-7) << f;
        EXPECT_NEAR(t[0], 1.0, 1e-9);
    }

    // The parabola y = x^2 on [0, 1] as a quadratic Bezier (0,0), (0.5,0), (1,1).
    Curve2 parabola = bezier({{0, 0}, {0.5, 0}, {1, 1}});
    const double exact = 0.5 * std::sqrt(5.0) + 0.25 * std::asinh(2.0);
    EXPECT_NEAR(parabola.updateLength(), exact, 1e-9);
    ASSERT_TRUE(parabola.getPointAndTangentAtFraction(1.0, p, t));
    EXPECT_NEAR(p[0], 1.0, 1e-12);
    const Vector2 slope = {1.0 / std::sqrt(5.0), 2.0 / std::sqrt(5.0)};  // y' = 2 at x = 1
    EXPECT_NEAR(t[0], slope[0], 1e-9);
    EXPECT_NEAR(t[1], slope[1], 1e-9);
    // The point a given arc length along: the length from the origin to x is known too.
    auto arc = [](double x) {
        return 0.5 * x * std::sqrt(1 + 4 * x * x) + 0.25 * std::asinh(2 * x);
    };
    ASSERT_TRUE(parabola.getPointAndTangentAtFraction(arc(0.6) / exact, p, t));
    EXPECT_NEAR(p[0], 0.6, 1e-7);
    EXPECT_NEAR(p[1], 0.36, 1e-7);

    // A quarter circle of radius 10 in the usual four-point form is within 0.02 % of pi r / 2.
    const double k = cubic::kQuarterCircleFactor * 10;
    Curve2 quarter = bezier({{10, 0}, {10, k}, {k, 10}, {0, 10}});
    EXPECT_NEAR(quarter.updateLength(), 5 * kPi, 5 * kPi * 2e-4);

    // A curve through a point that is not a number, or that overflows the squares of the
    // quadrature, measures 0 (the quadrature would otherwise never agree with itself and split
    // to its depth limit); as large a curve as can be measured still measures right.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (double bad : {nan, std::numeric_limits<double>::infinity(), 1e300, -2e100}) {
        SCOPED_TRACE(bad);
        Curve2 broken = bezier({{0, 0}, {bad, 1}, {2, 2}, {3, 0}});
        EXPECT_EQ(broken.updateLength(), 0.0);
        Curve2 brokenLine;
        brokenLine.addPoint(0, bad);
        brokenLine.addPoint(1, 1);
        EXPECT_EQ(brokenLine.updateLength(), 0.0);
    }
    Curve2 huge = bezier({{0, 0}, {1e100 / 3, 0}, {2e100 / 3, 0}, {1e100, 0}});
    EXPECT_NEAR(huge.updateLength(), 1e100, 1e90);
}

TEST(Curve2, EaseCurveQueriesBisectToTheirTolerance) {
    // An ease-in-out curve: x and y both rise with the parameter.
    const Curve2 ease = bezier({{0, 0}, {0.42, 0}, {0.58, 1}, {1, 1}});
    for (double x : {0.0, 0.1, 0.33, 0.5, 0.77, 1.0}) {
        Vector2 p;
        ASSERT_TRUE(ease.getPointAtX(p, x));
        EXPECT_LE(std::fabs(p[0] - x), 0.0001) << x;
        // The curve is symmetric about (0.5, 0.5).
        Vector2 q;
        ease.getPointAtX(q, 1.0 - x);
        EXPECT_NEAR(p[1] + q[1], 1.0, 0.001) << x;
    }
    Vector2 clamped;
    ease.getPointAtX(clamped, 1.7);
    EXPECT_NEAR(clamped[0], 1.0, 0.0001);

    for (double y : {0.05, 0.25, 0.5, 0.9}) {
        const double x = ease.getXAtY(y);
        Vector2 p;
        ease.getPointAtX(p, x);
        EXPECT_NEAR(p[1], y, 0.002) << y;
    }
    EXPECT_NEAR(ease.getXAtY(-3.0), 0.0, 0.001);  // clamped to 0
    // A straight ease curve is the identity.
    Curve2 line;
    line.addPoint(0, 0);
    line.addPoint(1, 1);
    EXPECT_NEAR(line.getXAtY(0.3), 0.3, 0.0001);
    EXPECT_EQ(Curve2().getXAtY(0.5), 0.0);
}

TEST(Curve2, ReversalSwapsTheHeadAndTailFlags) {
    Curve2 c = bezier({{0, 0}, {1, 1}, {2, 1}, {3, 0}});
    c.setFlag(Curve2::AttachedHead, true);
    c.setFlag(Curve2::Closed, true);
    c.reverse();
    EXPECT_EQ(c.getPoint(0), (Vector2{3, 0}));
    EXPECT_EQ(c.getPoint(1), (Vector2{2, 1}));
    EXPECT_FALSE(c.hasFlag(Curve2::AttachedHead));
    EXPECT_TRUE(c.hasFlag(Curve2::AttachedTail));
    EXPECT_TRUE(c.hasFlag(Curve2::Closed));
}

TEST(Curve2, PointSegmentDistance) {
    Vector2 q;
    EXPECT_DOUBLE_EQ(pointSegmentDistance2D({5, 3}, {0, 0}, {10, 0}, &q), 3.0);
    EXPECT_EQ(q, (Vector2{5, 0}));
    EXPECT_DOUBLE_EQ(pointSegmentDistance2D({-4, 3}, {0, 0}, {10, 0}, &q), 5.0);  // past the start
    EXPECT_EQ(q, (Vector2{0, 0}));
    // A segment of no length measures to its start.
    EXPECT_DOUBLE_EQ(pointSegmentDistance2D({3, 4}, {0, 0}, {0, 0}, &q), 5.0);
}

}  // namespace
