// Cutting curves in two: the halves trace the original, and cuts that cannot be made change
// nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "profiles/curve2.h"
#include "tests/profiles/profile_test_util.h"

namespace {

Curve2 curveOf(int16_t type, std::initializer_list<Vector2> pts) {
    Curve2 c(type);
    for (const Vector2& p : pts)
        c.addPoint(p[0], p[1]);
    return c;
}

// The curve flattened finely, as the outline flattening makes it.
std::vector<Vector2> flattened(const Curve2& c) {
    CompositeCurve2 comp;
    comp.appendCurve(c);
    InputProfile2 outline = outlineOf({comp});
    Shape2DB db;
    EXPECT_EQ(outline.flattenWithTolerance(false, false, 0.001, 30.0, db), 0);
    std::vector<Vector2> pts;
    for (int i = 0; i < db.getContourCount(); ++i) {
        const FlatContour contour = readContour(db, i);
        pts.insert(pts.end(), contour.points.begin(), contour.points.end());
    }
    return pts;
}

double distanceToPolyline(const Vector2& p, const std::vector<Vector2>& line) {
    double best = std::numeric_limits<double>::max();
    for (size_t i = 0; i + 1 < line.size(); ++i)
        best = std::min(best, pointSegmentDistance2D(p, line[i], line[i + 1]));
    if (line.size() == 1) best = distance2D(p, line[0]);
    return best;
}

// The largest distance from a point of either polyline to the other.
double polylineGap(const std::vector<Vector2>& a, const std::vector<Vector2>& b) {
    double gap = 0.0;
    for (const Vector2& p : a)
        gap = std::max(gap, distanceToPolyline(p, b));
    for (const Vector2& p : b)
        gap = std::max(gap, distanceToPolyline(p, a));
    return gap;
}

struct SplitCase {
    const char* name;
    Curve2 curve;
    double t;
    int headPoints;
    int tailPoints;
};

TEST(CurveSplit, HalvesTraceTheOriginal) {
    const Curve2 s = curveOf(
        Curve2::Bezier, {{0, 0}, {30, 60}, {70, -60}, {100, 0}, {130, 60}, {170, 60}, {200, 0}});
    const Curve2 line = curveOf(Curve2::Linear, {{0, 0}, {50, 0}, {50, 80}});
    // Zero-length handles: a straight segment drawn as a cubic.
    const Curve2 flatHandles = curveOf(Curve2::Bezier, {{0, 0}, {0, 0}, {90, 30}, {90, 30}});
    const Curve2 quadratic = curveOf(Curve2::Bezier, {{0, 0}, {50, 100}, {100, 0}});
    const SplitCase cases[] = {
        {"cubic, inside the first segment", s, 0.2, 4, 7},
        {"cubic, inside the second segment", s, 0.81, 7, 4},
        {"cubic, on the inner anchor", s, 0.5, 4, 4},
        {"cubic, just short of the end", s, 0.999, 7, 4},
        {"polyline, inside a segment", line, 0.25, 2, 3},
        {"polyline, on the inner point", line, 0.5, 2, 2},
        {"handles on their anchors", flatHandles, 0.4, 4, 4},
        {"quadratic raised first", quadratic, 0.5, 4, 4},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Curve2 head = c.curve;
        Curve2 tail;
        ASSERT_TRUE(head.splitAt(c.t, tail));
        EXPECT_EQ(head.getPointCount(), c.headPoints);
        EXPECT_EQ(tail.getPointCount(), c.tailPoints);
        EXPECT_EQ(head.getType(), c.curve.getType());
        EXPECT_EQ(tail.getType(), c.curve.getType());
        // The halves meet at one anchor.
        ASSERT_TRUE(head.getLastAnchor() && tail.getFirstAnchor());
        EXPECT_TRUE(samePosition(head.getLastAnchor(), tail.getFirstAnchor()));
        Vector2 expected;
        ASSERT_TRUE(c.curve.evaluate(c.t, expected));
        EXPECT_NEAR(distance2D(head.getLastAnchor()->position(), expected), 0.0, 1e-9);
        for (const Curve2* part : {&head, &tail}) {
            for (const Curve2Point& p : part->points()) {
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
            }
        }
        std::vector<Vector2> halves = flattened(head);
        const std::vector<Vector2> second = flattened(tail);
        halves.insert(halves.end(), second.begin(), second.end());
        EXPECT_LT(polylineGap(halves, flattened(c.curve)), 0.01);
        // The length is shared out between the halves.
        EXPECT_NEAR(head.getLength() + tail.getLength(), c.curve.computeLength(), 1e-6);
    }
}

TEST(CurveSplit, CutsThatCannotBeMadeChangeNothing) {
    const Curve2 s = curveOf(Curve2::Bezier, {{0, 0}, {30, 60}, {70, -60}, {100, 0}});
    const Curve2 loneAnchor = curveOf(Curve2::Bezier, {{5, 5}});
    const Curve2 coincident = curveOf(Curve2::Linear, {{3, 3}, {3, 3}});
    struct Case {
        const char* name;
        Curve2 curve;
        double t;
    } cases[] = {
        {"at the start", s, 0.0},        {"at the end", s, 1.0},
        {"before the start", s, -0.5},   {"not a number", s, std::nan("")},
        {"no segment", loneAnchor, 0.5}, {"empty", Curve2(Curve2::Linear), 0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Curve2 curve = c.curve;
        Curve2 tail;
        EXPECT_FALSE(curve.splitAt(c.t, tail));
        EXPECT_TRUE(curve == c.curve);
        EXPECT_EQ(tail.getPointCount(), 0);
    }
    // Two coincident points: the cut is made (a zero-length half each), never a number that is
    // not finite.
    Curve2 curve = coincident;
    Curve2 tail;
    ASSERT_TRUE(curve.splitAt(0.5, tail));
    EXPECT_EQ(curve.getPoint(1), (Vector2{3, 3}));
    EXPECT_EQ(tail.getPoint(0), (Vector2{3, 3}));
}

TEST(CurveSplit, KeepsTheRecordsOfTheCutSegment) {
    // A corner anchor and a selected broken handle keep their attributes on their side of the cut.
    Curve2 c = curveOf(Curve2::Bezier, {{0, 0}, {0, 50}, {100, 50}, {100, 0}});
    c.getPointRecord(0)->pCornerType = Curve2Point::ROUND;
    c.getPointRecord(0)->pCornerRadius = 4.0;
    c.getPointRecord(1)->pType = Curve2Point::HANDLE_BROKEN;
    c.getPointRecord(1)->selected = 1;
    c.getPointRecord(2)->pPointTightness = 0.5;
    Curve2 tail;
    ASSERT_TRUE(c.splitAt(0.5, tail));
    EXPECT_EQ(c.getPointRecord(0)->pCornerType, Curve2Point::ROUND);
    EXPECT_EQ(c.getPointRecord(1)->pType, Curve2Point::HANDLE_BROKEN);
    EXPECT_EQ(c.getPointRecord(1)->selected, 1);
    EXPECT_EQ(c.getPointRecord(2)->pType, Curve2Point::HANDLE_FIXED);
    EXPECT_EQ(tail.getPointRecord(2)->pPointTightness, 0.5);
    EXPECT_EQ(c.getPointRecord(3)->selected, 0);
    EXPECT_TRUE(c.getPointRecord(3)->isAnchor());
}

TEST(CurveSplit, NearestParameterFindsTheClosestPoint) {
    const Curve2 arc = curveOf(Curve2::Bezier, {{0, 0}, {0, 55.2285}, {44.7715, 100}, {100, 100}});
    struct Case {
        Vector2 p;
        double distance;
    } cases[] = {{{0, 0}, 0.0},
                 {{100, 100}, 0.0},
                 {{0, 100}, 100.0 * std::sqrt(2.0) - 100.0},
                 {{-10, 0}, 10.0}};
    for (const Case& c : cases) {
        double d = -1.0;
        const double t = arc.nearestParameter(c.p, &d);
        ASSERT_GE(t, 0.0);
        EXPECT_NEAR(d, c.distance, 0.05);
        Vector2 at;
        arc.evaluate(t, at);
        EXPECT_NEAR(distance2D(at, c.p), d, 1e-9);
    }
    double d = 7.0;
    EXPECT_EQ(Curve2(Curve2::Linear).nearestParameter({0, 0}, &d), -1.0);
    EXPECT_EQ(d, 7.0);
}

}  // namespace
