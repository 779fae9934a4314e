// Flattening of outlines into 2D shape databases.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

#include "geometry/vector_helpers.h"
#include "profiles/input_profile2.h"
#include "profiles/standard_shapes.h"
#include "tests/profiles/profile_test_util.h"

namespace {

constexpr double kFlattenPi = std::numbers::pi;

// Largest distance of the contour's chords (their midpoints and quarter points) and points from
// the circle.
double circleError(const FlatContour& c, const Vector2& centre, double r) {
    double worst = 0.0;
    for (size_t i = 0; i < c.points.size(); ++i) {
        const Vector2& a = c.points[i];
        const Vector2& b = c.points[(i + 1) % c.points.size()];
        for (double t : {0.0, 0.25, 0.5, 0.75}) {
            const Vector2 p = {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t};
            worst = std::max(worst, std::fabs(distance2D(p, centre) - r));
        }
    }
    return worst;
}

// A circle flattens to one closed, counter-clockwise contour within each quality's tolerance;
// its normals are unit, one per point, pointing left of travel (into the circle).
TEST(Flatten, CirclesStayWithinTheChordToleranceAtEachQuality) {
    struct Quality {
        const char* name;
        double tolerance;
    };
    const Quality qualities[] = {{"Preview2D", 0.1}, {"Preview", 1.5}, {"Render", 1.5}};
    for (double radius : {5.0, 50.0, 400.0}) {
        int previousCount = 1 << 30;
        for (const Quality& q : qualities) {
            InputProfile2 outline = outlineOf({makeEllipseShape(2 * radius, 2 * radius)});
            Shape2DB db;
            ASSERT_EQ(outline.flattenWithTolerance(true, false, q.tolerance, 30.0, db), 0);
            ASSERT_EQ(db.getContourCount(), 1);
            const FlatContour c = readContour(db, 0);
            EXPECT_EQ(c.kind, kContourClosed);
            EXPECT_EQ(c.tag, 1);
            EXPECT_GT(c.signedArea(), 0.0) << q.name;
            ASSERT_EQ(c.normals.size(), c.points.size());
            ASSERT_EQ(c.thirds.size(), c.points.size());
            // The four-point circle itself strays 0.03 % of the radius from the true circle.
            EXPECT_LE(circleError(c, {0, 0}, radius), q.tolerance + 3e-4 * radius)
                << q.name << " r " << radius;
            for (size_t i = 0; i < c.points.size(); ++i) {
                EXPECT_NEAR(vectorLength2D(c.normals[i]), 1.0, 1e-9);
                const Vector2 inward = normalizeVector2(scaleVector2(c.points[i], -1.0));
                EXPECT_GT(dotVector2(c.normals[i], inward), 0.999);
            }
            // A smooth circle has no doubled points.
            for (size_t i = 1; i < c.points.size(); ++i)
                EXPECT_TRUE(pointsDiffer2D(c.points[i - 1], c.points[i]));
            EXPECT_LE(int(c.points.size()), previousCount);
            previousCount = int(c.points.size());
        }
    }
}

// A glyph-like outline: an outer Bezier ring and a clockwise hole, each a composite.
TEST(Flatten, BezierOutlinesGiveOneContourPerPathWithItsTagAndOrientation) {
    CompositeCurve2 outer = makeEllipseShape(100, 140);
    CompositeCurve2 hole = makeEllipseShape(50, 90);
    hole.reverse();
    InputProfile2 outline = outlineOf({outer, hole});
    Shape2DB db;
    ASSERT_EQ(outline.flattenWithTolerance(true, false, 0.1, 30.0, db), 0);
    ASSERT_EQ(db.getContourCount(), 2);
    const FlatContour a = readContour(db, 0), b = readContour(db, 1);
    EXPECT_EQ(a.tag, 1);
    EXPECT_EQ(b.tag, 2);
    EXPECT_GT(a.signedArea(), 0.0);
    EXPECT_LT(b.signedArea(), 0.0);
    // Ellipse areas, within what the chords cut off.
    EXPECT_NEAR(a.signedArea(), kFlattenPi * 50 * 70, kFlattenPi * 50 * 70 * 0.005);
    EXPECT_NEAR(-b.signedArea(), kFlattenPi * 25 * 45, kFlattenPi * 25 * 45 * 0.01);
    // Third-array entries run along the contour from 0.
    EXPECT_EQ(a.thirds.front()[0], 0.0);
    for (size_t i = 1; i < a.thirds.size(); ++i)
        EXPECT_GT(a.thirds[i][0], a.thirds[i - 1][0]);
    EXPECT_LT(a.thirds.back()[0], 1.0);

    // A gear is one composite with two paths: two contours with the same tag.
    InputProfile2 gear = outlineOf({makeGearShape(100, 100, 10, 0.4, 0.75, 0.3, 0.25)});
    Shape2DB g;
    ASSERT_EQ(gear.flattenWithTolerance(true, false, 1.5, 30.0, g), 0);
    ASSERT_EQ(g.getContourCount(), 2);
    EXPECT_EQ(readContour(g, 0).tag, 1);
    EXPECT_EQ(readContour(g, 1).tag, 1);
    EXPECT_GT(readContour(g, 0).signedArea(), 0.0);
    EXPECT_LT(readContour(g, 1).signedArea(), 0.0);

    // Open paths give kind 2.
    InputProfile2 lathe;
    makeStandardShape(lathe, 1, 20, 100);
    Shape2DB l;
    ASSERT_EQ(lathe.flattenWithTolerance(true, false, 0.1, 30.0, l), 0);
    ASSERT_EQ(l.getContourCount(), 1);
    const FlatContour path = readContour(l, 0);
    EXPECT_EQ(path.kind, kContourOpen);
    EXPECT_EQ(path.points.front(), (Vector2{0, 0}));
    EXPECT_EQ(path.points.back(), (Vector2{0, 100}));
    EXPECT_DOUBLE_EQ(path.thirds.back()[0], 1.0);
}

// Joins turning less than the angle limit are smooth (one point, the mean normal); at or above
// it they are corners: the point twice, arriving normal first.
TEST(Flatten, TheAngleLimitSeparatesSmoothJoinsFromCorners) {
    struct Case {
        double turnDegrees;
        bool corner;
    };
    for (const Case& k :
         {Case{29.0, false}, Case{31.0, true}, Case{90.0, true}, Case{0.5, false}}) {
        const double a = k.turnDegrees * kFlattenPi / 180.0;
        InputProfile2 outline =
            outlineOf({polyline({{0, 0}, {10, 0}, {10 + 10 * std::cos(a), 10 * std::sin(a)}})});
        Shape2DB db;
        ASSERT_EQ(outline.flattenWithTolerance(true, false, 1.5, 30.0, db), 0);
        const FlatContour c = readContour(db, 0);
        ASSERT_EQ(c.points.size(), k.corner ? 4u : 3u) << k.turnDegrees;
        ASSERT_EQ(c.normals.size(), c.points.size());
        if (k.corner) {
            EXPECT_EQ(c.points[1], c.points[2]);
            EXPECT_NEAR(c.normals[1][1], 1.0, 1e-12);  // the first leg's normal
            EXPECT_NEAR(c.normals[2][0], -std::sin(a), 1e-12);
            EXPECT_NEAR(c.normals[2][1], std::cos(a), 1e-12);
        } else {
            EXPECT_NEAR(std::atan2(-c.normals[1][0], c.normals[1][1]), 0.5 * a, 1e-12);
        }
    }
    // The limit comes from the caller: a 40 degree turn is smooth under a 45 degree limit.
    InputProfile2 outline = outlineOf({polyline({{0, 0}, {10, 0}, {20, 8.39}})});
    Shape2DB db;
    outline.flattenWithTolerance(true, false, 1.5, 45.0, db);
    EXPECT_EQ(readContour(db, 0).points.size(), 3u);
}

TEST(Flatten, ASquaresCornersAreAllDoubledIncludingItsStart) {
    InputProfile2 outline = outlineOf({makeRectangleShape(20, 10)});
    Shape2DB db;
    ASSERT_EQ(outline.flattenWithTolerance(true, false, 0.1, 30.0, db), 0);
    const FlatContour c = readContour(db, 0);
    EXPECT_EQ(c.kind, kContourClosed);
    ASSERT_EQ(c.points.size(), 8u);
    EXPECT_EQ(c.points.front(), c.points.back());   // the start corner, leaving then arriving
    EXPECT_NEAR(c.normals.front()[1], 1.0, 1e-12);  // leaving along the bottom, (+1, 0)
    EXPECT_NEAR(c.normals.back()[0], 1.0, 1e-12);   // arriving down the left side, (0, -1)
    EXPECT_NEAR(c.signedArea(), 200.0, 1e-9);
}

TEST(Flatten, SegmentCountModeCutsEveryCubicEvenly) {
    InputProfile2 lathe;
    makeStandardShape(lathe, 1, 20, 100);  // one cubic
    Shape2DB db;
    ASSERT_EQ(lathe.flattenWithSegmentCount(true, false, 8, 30.0, false, db), 0);
    EXPECT_EQ(readContour(db, 0).points.size(), 9u);
    // Straight segments stay whole.
    InputProfile2 square = outlineOf({makeRectangleShape(10, 10)});
    Shape2DB s;
    square.flattenWithSegmentCount(true, false, 8, 30.0, false, s);
    EXPECT_EQ(readContour(s, 0).points.size(), 8u);

    // The smooth-join flag: the mean of the two sides' normals, or the arriving side's.
    Curve2 c(Curve2::Bezier);
    for (const Vector2& p : {Vector2{0, 0}, Vector2{5, 0}, Vector2{10, 0}, Vector2{10, 0},
                             Vector2{15, 1}, Vector2{20, 2}, Vector2{20, 5}})
        c.addPoint(p[0], p[1]);
    CompositeCurve2 comp;
    comp.appendCurve(c);
    for (bool smooth : {true, false}) {
        InputProfile2 o = outlineOf({comp});
        Shape2DB d;
        o.flattenWithSegmentCount(true, false, 1, 30.0, smooth, d);
        const FlatContour f = readContour(d, 0);
        ASSERT_EQ(f.points.size(), 3u);
        if (smooth) {
            EXPECT_GT(f.normals[1][0], -0.2);  // between (0, 1) and the second cubic's start
            EXPECT_LT(f.normals[1][0], 0.0);
        } else {
            EXPECT_EQ(f.normals[1], (Vector2{-0.0, 1.0}));
        }
    }
}

TEST(Flatten, MirroringJoinsALathePathToItsImage) {
    InputProfile2 lathe;
    makeStandardShape(lathe, 1, 20, 100);
    lathe.mirror = 1;
    InputProfile2 plain = lathe;
    Shape2DB db;
    ASSERT_EQ(lathe.flattenWithTolerance(true, true, 0.1, 30.0, db), 0);
    ASSERT_EQ(db.getContourCount(), 1);
    const FlatContour c = readContour(db, 0);
    EXPECT_EQ(c.kind, kContourClosed);
    EXPECT_GT(c.signedArea(), 0.0);
    // Symmetric about x = 0: every point has its image.
    double minX = 0, maxX = 0;
    for (const Vector2& p : c.points) {
        minX = std::min(minX, p[0]);
        maxX = std::max(maxX, p[0]);
    }
    EXPECT_NEAR(minX, -maxX, 1e-9);
    EXPECT_NEAR(maxX, 15.0, 0.1);  // the arch of (0,0), (20,33), (20,67), (0,100) peaks at 15

    // Without the outline's option, or without the request, nothing is mirrored.
    Shape2DB p;
    plain.flattenWithTolerance(true, false, 0.1, 30.0, p);
    EXPECT_EQ(readContour(p, 0).kind, kContourOpen);

    // A closed path gets its image as a second, equally oriented path; an open one off the axis
    // is bridged across.
    InputProfile2 ring = outlineOf({makeEllipseShape(10, 10)});
    ring.translate(20, 0);
    ring.mirror = 1;
    Shape2DB r;
    ring.flattenWithTolerance(false, true, 0.1, 30.0, r);
    ASSERT_EQ(r.getContourCount(), 2);
    EXPECT_NEAR(readContour(r, 0).signedArea(), readContour(r, 1).signedArea(), 1e-9);
    InputProfile2 step = outlineOf({polyline({{5, 0}, {5, 10}})});
    step.mirror = 1;
    Shape2DB s;
    step.flattenWithTolerance(false, true, 0.1, 30.0, s);
    EXPECT_NEAR(readContour(s, 0).signedArea(), 100.0, 1e-9);  // the 10 x 10 box
}

TEST(Flatten, LongChainsAreCoarsenedToFitAContour) {
    InputProfile2 big = outlineOf({makeEllipseShape(20000, 20000)});
    Shape2DB db;
    ASSERT_EQ(big.flattenWithTolerance(false, false, 1e-4, 30.0, db), 0);
    const FlatContour c = readContour(db, 0);
    EXPECT_GT(c.points.size(), 1000u);
    EXPECT_LE(int(c.points.size()), Geo2Interface::kMaxContourIndices);

    // A segment count that could never fit (a setting's value) is cut down before any point is
    // made; it still comes out as fine as fits.
    Shape2DB fixed;
    ASSERT_EQ(big.flattenWithSegmentCount(false, false, std::numeric_limits<int>::max(), 30.0, true,
                                          fixed),
              0);
    const FlatContour f = readContour(fixed, 0);
    EXPECT_GT(f.points.size(), 2000u);
    EXPECT_LE(int(f.points.size()), Geo2Interface::kMaxContourIndices);
}

TEST(Flatten, FailuresAndEmptyOutlines) {
    Shape2DB db;
    InputProfile2 empty;
    EXPECT_EQ(empty.flattenWithTolerance(true, false, 0.1, 30.0, db), 0);
    EXPECT_EQ(db.getContourCount(), 0);

    // A coordinate that is not finite, or too large to measure, fails its composite; the ones
    // before it stay.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), 1e300, -1e101}) {
        SCOPED_TRACE(bad);
        Shape2DB d;
        CompositeCurve2 broken = polyline({{0, 0}, {bad, 1}, {2, 2}});
        InputProfile2 outline =
            outlineOf({makeRectangleShape(4, 4), broken, makeRectangleShape(2, 2)});
        EXPECT_EQ(outline.flattenWithTolerance(true, false, 0.1, 30.0, d), -1);
        EXPECT_EQ(d.getContourCount(), 1);
    }

    // A single point or a zero-length path gives no contour.
    Shape2DB d2;
    InputProfile2 dot = outlineOf({polyline({{3, 3}}), polyline({{1, 1}, {1, 1}})});
    EXPECT_EQ(dot.flattenWithTolerance(true, false, 0.1, 30.0, d2), 0);
    EXPECT_EQ(d2.getContourCount(), 0);
}

TEST(Flatten, AppendsAfterWhatTheTargetHolds) {
    Shape2DB db;
    db.addPoint({-5, -5});  // a loose point already there
    InputProfile2 outline = outlineOf({makeRectangleShape(2, 2)});
    ASSERT_EQ(outline.flattenWithTolerance(true, false, 0.1, 30.0, db), 0);
    IntArray p, n, t;
    int kind, tag;
    db.getContour(0, kind, tag, p, n, t);
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(n[0], 0);
    EXPECT_EQ(t[0], 0);
}

}  // namespace
