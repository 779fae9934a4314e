#include "geometry/poly_shape2.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "tests/support/poly_shape_checks.h"
#include "tests/support/poly_shape_samples.h"

using polysamples::Loop;
using polysamples::rectangle;
using polysamples::regularPolygon;
using polysamples::reversed;
using polysamples::shapeOf;

namespace {

std::vector<Vector2> positions(const PolyShape2& shape, const std::vector<int>& loop) {
    std::vector<Vector2> out;
    for (int p : loop)
        out.push_back(shape.getPoint(p));
    return out;
}

double perimeter(const Loop& loop) {
    double length = 0.0;
    for (size_t i = 0; i < loop.size(); ++i) {
        const Vector2& a = loop[i];
        const Vector2& b = loop[(i + 1) % loop.size()];
        length += std::hypot(b[0] - a[0], b[1] - a[1]);
    }
    return length;
}

}  // namespace

// ------------------------------------------------------------------------------ life and building

TEST(PolyShape2, ContoursCopiesAndClear) {
    PolyShape2 shape = shapeOf({rectangle(0, 0, 2, 1)});
    EXPECT_EQ(shape.getPointCount(), 4);
    EXPECT_EQ(shape.getRecordCount(), 4);
    EXPECT_DOUBLE_EQ(shape.getArea(), 2.0);
    EXPECT_EQ(shape.getBounds(), Bounds2D(0, 2, 0, 1));

    // Copies are independent, also inside a growable array.
    PolyShape2Array faces;
    faces.append(shape);
    PolyShape2 copy = shape;
    shape.clear();
    EXPECT_EQ(shape.getPointCount() + shape.getRecordCount(), 0);
    EXPECT_TRUE(shape.getBounds().isEmpty());
    EXPECT_DOUBLE_EQ(copy.getArea(), 2.0);
    EXPECT_DOUBLE_EQ(faces[0].getArea(), 2.0);
    copy = faces[0];
    EXPECT_TRUE(polycheck::wellFormed(copy));

    // Points that are not finite stay out; a contour of none adds nothing.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Loop withNaN = {{0, 0}, {nan, 1}, {4, 0}, {4, HUGE_VAL}, {4, 4}};
    PolyShape2 cleaned;
    EXPECT_EQ(cleaned.addContour(withNaN.data(), int(withNaN.size())), 0);
    EXPECT_EQ(cleaned.getPointCount(), 3);
    EXPECT_DOUBLE_EQ(cleaned.getArea(), 8.0);
    const Loop allNaN = {{nan, nan}};
    EXPECT_EQ(cleaned.addContour(allNaN.data(), 1), -1);
    EXPECT_EQ(cleaned.getRecordCount(), 3);
    EXPECT_TRUE(polycheck::wellFormed(cleaned));

    // Normals are accepted and not kept.
    Vector2Array points, normals;
    for (const Vector2& p : rectangle(0, 0, 1, 1)) {
        points.append(p);
        normals.append({0, 1});
    }
    PolyShape2 withNormals;
    EXPECT_EQ(withNormals.addContour(points, &normals), 0);
    EXPECT_EQ(withNormals.getPointCount(), 4);
}

TEST(PolyShape2, RecordsCanBeLinkedByHand) {
    // The hard-corner step of the face builder doubles a corner by inserting a record.
    PolyShape2 shape = shapeOf({rectangle(0, 0, 1, 1)});
    const int doubled = shape.insertRecordAfter(0, shape.getRecord(1).point);
    ASSERT_GE(doubled, 0);
    EXPECT_EQ(shape.getRecord(0).next, doubled);
    EXPECT_EQ(shape.getRecord(doubled).next, 1);
    EXPECT_TRUE(polycheck::wellFormed(shape));
    EXPECT_EQ(polycheck::loopsOf(shape)[0], (std::vector<int>{0, 1, 1, 2, 3}));
    EXPECT_EQ(shape.insertRecordAfter(99, 0), -1);
    EXPECT_EQ(shape.insertRecordAfter(0, 99), -1);

    // A triangle linked record by record.
    PolyShape2 built;
    for (const Vector2& p : Loop{{0, 0}, {1, 0}, {0, 1}})
        built.addPoint(p);
    const int a = built.appendRecord(0, 1), b = built.appendRecord(1, 2);
    built.appendRecord(2, a);
    EXPECT_EQ(b, 1);
    EXPECT_DOUBLE_EQ(built.getArea(), 0.5);
    EXPECT_EQ(built.appendRecord(7, 0), -1);
}

// ---------------------------------------------------------------------------------------- loops

TEST(PolyShape2, NestingCountsAndOrientation) {
    struct Case {
        const char* what;
        std::vector<Loop> loops;
        std::vector<int> counts;
    };
    const Case cases[] = {
        {"a clockwise square", {reversed(rectangle(0, 0, 1, 1))}, {0}},
        {"a square hole given counter-clockwise",
         {rectangle(0, 0, 4, 4), rectangle(1, 1, 3, 3)},
         {0, 1}},
        {"a hole listed before its outline",
         {rectangle(1, 1, 3, 3), reversed(rectangle(0, 0, 4, 4))},
         {1, 0}},
        {"square, hole, island",
         {rectangle(0, 0, 10, 10), rectangle(2, 2, 8, 8), rectangle(4, 4, 6, 6)},
         {0, 1, 2}},
        {"two separate squares", {rectangle(0, 0, 1, 1), rectangle(2, 0, 3, 1)}, {0, 0}},
        {"two holes",
         {regularPolygon(0, 0, 10, 40), regularPolygon(-4, 0, 2, 12), regularPolygon(4, 0, 2, 12)},
         {0, 1, 1}},
        // The hole's first point lies on the outline: its next point decides.
        {"a hole touching its outline at its first point",
         {rectangle(0, 0, 4, 4), Loop{{2, 0}, {3, 1}, {1, 1}}},
         {0, 1}},
        // Box containment alone does not nest: an L-shape's box holds the square in its notch.
        {"a square in the notch of an L",
         {Loop{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}}, rectangle(2, 2, 3, 3)},
         {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PolyShape2 shape;
        for (const Loop& loop : c.loops)
            shape.addContour(loop.data(), int(loop.size()));
        IntArray firsts, counts;
        EXPECT_EQ(shape.getLoops(firsts, counts, true), 0);
        ASSERT_EQ(counts.count(), int(c.counts.size()));
        int first = 0;
        for (size_t i = 0; i < c.counts.size(); ++i) {
            EXPECT_EQ(counts[int(i)], c.counts[i]) << "loop " << i;
            EXPECT_EQ(firsts[int(i)], first) << "loop " << i;  // the lowest record of the loop
            first += int(c.loops[i].size());
        }
        // Even counts run counter-clockwise, odd ones clockwise.
        const auto loops = polycheck::loopsOf(shape);
        ASSERT_EQ(loops.size(), c.counts.size());
        for (size_t i = 0; i < loops.size(); ++i) {
            const double a = polysamples::area2(shape, loops[i]);
            EXPECT_EQ(a > 0, c.counts[i] % 2 == 0) << "loop " << i;
        }
        EXPECT_TRUE(polycheck::wellFormed(shape));
        // Listing again without orienting changes nothing.
        PolyShape2 again = shape;
        IntArray firsts2, counts2;
        again.getLoops(firsts2, counts2, false);
        EXPECT_EQ(polycheck::loopsOf(again), loops);
    }
}

TEST(PolyShape2, LoopPointsAreReadOnceUpToTheMaximum) {
    Loop big = regularPolygon(0, 0, 100, 4097);
    PolyShape2 shape = shapeOf({rectangle(0, 0, 1, 1), big});
    IntArray firsts, counts;
    shape.getLoops(firsts, counts, false);
    ASSERT_EQ(firsts.count(), 2);
    IntArray points;
    EXPECT_EQ(shape.getLoopPointIndices(firsts[0], points), 4);
    EXPECT_EQ(shape.getLoopPointIndices(firsts[0], points), 0);  // read already
    EXPECT_EQ(points.count(), 4);
    EXPECT_EQ(shape.getLoopPointIndices(firsts[1], points), 4096);
    EXPECT_EQ(points[4], 4);  // appended after the square's
    EXPECT_EQ(shape.getLoopPointIndices(-1, points), 0);
    EXPECT_EQ(shape.getLoopPointIndices(1 << 20, points), 0);
    // A new listing reads every loop again.
    shape.getLoops(firsts, counts, false);
    points.setCount(0);
    EXPECT_EQ(shape.getLoopPointIndices(firsts[0], points, 2), 2);
    EXPECT_EQ(shape.getLoopPointIndices(firsts[0] + 2, points), 2);
    shape.clearReadMarks();
    EXPECT_EQ(shape.getLoopPointIndices(firsts[0], points), 4);
}

// -------------------------------------------------------------------------------------- welding

TEST(PolyShape2, WeldingMergesClosePointsAndLeavesNoZeroLengthEdges) {
    // Loops whose points come in clusters: each cluster within 0.3 of its centre.
    const double tolerance = 0.5;
    PolyShape2 shape;
    uint32_t seed = 7;
    auto jitter = [&] {
        seed = seed * 1664525u + 1013904223u;
        return ((seed >> 8) / double(1u << 24) - 0.5) * 0.3;
    };
    for (int loop = 0; loop < 3; ++loop) {
        Loop points;
        for (const Vector2& corner : regularPolygon(20.0 * loop, 0, 6, 7)) {
            for (int k = 0; k < 3; ++k)
                points.push_back({corner[0] + jitter(), corner[1] + jitter()});
        }
        shape.addContour(points.data(), int(points.size()));
    }
    // Where each record's point was.
    std::vector<Vector2> before;
    for (int r = 0; r < shape.getRecordCount(); ++r)
        before.push_back(shape.getPoint(shape.getRecord(r).point));

    shape.weldPoints(tolerance);
    ASSERT_TRUE(polycheck::wellFormed(shape));
    EXPECT_EQ(shape.getPointCount(), 21);
    for (int r = 0; r < shape.getRecordCount(); ++r) {
        const PolyShape2::Record& rec = shape.getRecord(r);
        if (rec.isDeleted()) continue;
        const Vector2& now = shape.getPoint(rec.point);
        EXPECT_LT(std::hypot(now[0] - before[r][0], now[1] - before[r][1]), tolerance);
        const Vector2& next = shape.getPoint(shape.getRecord(rec.next).point);
        EXPECT_NE(rec.point, shape.getRecord(rec.next).point);
        EXPECT_TRUE(now != next);
    }
    for (int p = 0; p < shape.getPointCount(); ++p) {
        for (int q = p + 1; q < shape.getPointCount(); ++q) {
            const Vector2 &a = shape.getPoint(p), &b = shape.getPoint(q);
            EXPECT_GE(std::hypot(a[0] - b[0], a[1] - b[1]), tolerance);
        }
    }
    for (const auto& loop : polycheck::loopsOf(shape))
        EXPECT_EQ(loop.size(), 7u);
}

TEST(PolyShape2, WeldModes) {
    struct Case {
        const char* what;
        std::vector<Loop> loops;
        int mode;
        int points;
        int loops_;
    };
    // Two squares whose corners (1, 0) and (1.0004, 0) nearly meet.
    const Loop left = rectangle(0, 0, 1, 1);
    const Loop right = {{1.0004, 0}, {2, -1}, {2, 1}};
    const Case cases[] = {
        {"across loops", {left, right}, PolyShape2::kWeldAll, 6, 2},
        {"within loops", {left, right}, PolyShape2::kWeldWithinLoop, 7, 2},
        {"a doubled corner",
         {Loop{{0, 0}, {1, 0}, {1, 0}, {1, 1}}},
         PolyShape2::kWeldWithinLoop,
         3,
         1},
        {"a loop within the tolerance of one point",
         {Loop{{0, 0}, {0.0003, 0}, {0, 0.0002}}},
         PolyShape2::kWeldAll,
         0,
         0},
        {"exact duplicates at zero tolerance",
         {Loop{{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 0}}},
         -1,
         3,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PolyShape2 shape;
        for (const Loop& loop : c.loops)
            shape.addContour(loop.data(), int(loop.size()));
        shape.weldPoints(c.mode < 0 ? 0.0 : 0.001, c.mode < 0 ? 0 : c.mode);
        EXPECT_TRUE(polycheck::wellFormed(shape));
        EXPECT_EQ(shape.getPointCount(), c.points);
        EXPECT_EQ(polycheck::loopsOf(shape).size(), size_t(c.loops_));
    }
}

// ---------------------------------------------------------------------------- collinear removal

TEST(PolyShape2, NearCollinearPointsGoAndTheAreaStaysWithinTheBound) {
    struct Case {
        const char* what;
        Loop loop;
        double tolerance;
        int pointsLeft;
    };
    // A square with points on its sides and one just off a side.
    const Loop midpoints = {{0, 0}, {1, 0}, {2, 0.0004}, {3, 0}, {4, 0},
                            {4, 2}, {4, 4}, {2, 4},      {0, 4}, {0, 2}};
    const Case cases[] = {
        {"points on and near the sides", midpoints, 0.001, 4},
        {"a fine circle keeps a coarser circle", regularPolygon(0, 0, 10, 2000), 0.01, -1},
        {"a sliver triangle vanishes", Loop{{0, 0}, {10, 0}, {5, 0.0005}}, 0.001, 0},
        {"a zigzag of small teeth",
         [] {
             Loop z;
             for (int i = 0; i <= 100; ++i)
                 z.push_back({i * 0.1, (i % 2) * 0.0004});
             z.push_back({10, 5});
             z.push_back({0, 5});
             return z;
         }(),
         0.001, 4},
        {"nothing near a line", rectangle(0, 0, 1, 1), 0.001, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PolyShape2 shape = shapeOf({c.loop});
        const double area = shape.getArea();
        shape.removeNearCollinear(c.tolerance);
        EXPECT_TRUE(polycheck::wellFormed(shape));
        if (c.pointsLeft >= 0) {
            EXPECT_EQ(shape.getPointCount(), c.pointsLeft);
        }
        EXPECT_LE(std::fabs(shape.getArea() - area), c.tolerance * perimeter(c.loop));
        // No point is left within the tolerance of its neighbours' line.
        for (const auto& loop : polycheck::loopsOf(shape)) {
            const auto p = positions(shape, loop);
            for (size_t i = 0; i < p.size(); ++i) {
                const Vector2& a = p[(i + p.size() - 1) % p.size()];
                const Vector2& b = p[i];
                const Vector2& d = p[(i + 1) % p.size()];
                const double distance =
                    std::fabs((d[0] - a[0]) * (b[1] - a[1]) - (d[1] - a[1]) * (b[0] - a[0])) /
                    std::hypot(d[0] - a[0], d[1] - a[1]);
                EXPECT_GE(distance, c.tolerance);
            }
        }
    }
    // Loops of two points have no line to measure against and stay.
    PolyShape2 pair = shapeOf({Loop{{0, 0}, {1, 0}}});
    pair.removeNearCollinear(0.001);
    EXPECT_EQ(pair.getLiveRecordCount(), 2);
}

// ------------------------------------------------------------------------------- spike blunting

TEST(PolyShape2, SpikesAreBluntedAtThePullBackDistance) {
    // A narrow spike up to (2, 10) whose tip is doubled; edges meet at about 22.6 degrees.
    const Loop spike = {{0, 0}, {4, 0}, {2, 10}, {2, 10}};
    const Vector2 tip = {2, 10};
    struct Case {
        const char* what;
        Loop loop;
        double angle, pullBack;
        int points;          // afterwards
        double tipDistance;  // of the two new points, or 0 when unchanged
    };
    Loop withNearPoint = {{0, 0}, {4, 0}, {2.04, 9.8}, {2, 10}, {2, 10}};  // 0.2 from the tip
    Loop notch = {{0, 0}, {4, 0}, {4, 10}, {2.2, 10}, {2, 1}, {2, 1}, {1.8, 10}, {0, 10}};
    const Case cases[] = {
        {"a spike", spike, 30, 1, 4, 1.0},
        {"wider than the angle", spike, 20, 1, 4, 0.0},
        {"a point near the tip goes", withNearPoint, 30, 1, 4, 1.0},
        {"a pull-back longer than the edge stops half-way", spike, 30, 100, 4,
         0.5 * std::hypot(2, 10)},
        {"a notch turns right", notch, 30, 1, 8, 0.0},
        {"a triangle is too small a loop", Loop{{0, 0}, {4, 0}, {2, 10}}, 30, 1, 3, 0.0},
        {"no pull-back", spike, 30, 0, 3, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PolyShape2 shape = shapeOf({c.loop});
        shape.bluntSpikes(c.angle, c.pullBack);
        EXPECT_TRUE(polycheck::wellFormed(shape));
        const auto loops = polycheck::loopsOf(shape);
        ASSERT_EQ(loops.size(), 1u);
        if (c.pullBack == 0) {
            EXPECT_EQ(loops[0].size(), c.loop.size());
            continue;
        }
        EXPECT_EQ(int(loops[0].size()), c.points);
        const auto p = positions(shape, loops[0]);
        const bool tipLeft = std::find(p.begin(), p.end(), tip) != p.end();
        if (c.tipDistance == 0.0) {
            EXPECT_EQ(p.size(), c.loop.size());
            continue;
        }
        EXPECT_FALSE(tipLeft);
        // The two new points: on the incoming edge from (4, 0) and the outgoing one to (0, 0).
        const Vector2 in = {tip[0] + (4 - tip[0]) * c.tipDistance / std::hypot(2, 10),
                            tip[1] - 10 * c.tipDistance / std::hypot(2, 10)};
        const Vector2 out = {tip[0] - 2 * c.tipDistance / std::hypot(2, 10), in[1]};
        auto near = [&](const Vector2& q) {
            for (const Vector2& v : p) {
                if (std::hypot(v[0] - q[0], v[1] - q[1]) < 1e-9) return true;
            }
            return false;
        };
        EXPECT_TRUE(near(in));
        EXPECT_TRUE(near(out));
        EXPECT_EQ(shape.getPointCount(), c.points);  // the tip and the removed points are gone
    }
}

// ---------------------------------------------------------------------------- box and angles

TEST(PolyShape2, NormalizingToTheBox) {
    struct Case {
        const char* what;
        Loop loop;
        bool moveToOrigin;
        Vector2 centre;
        Bounds2D box;
    };
    const Case cases[] = {
        {"moved to the origin", rectangle(10, 20, 14, 22), true, {12, 21}, {-100, 100, -50, 50}},
        {"scaled in place", rectangle(10, 20, 14, 22), false, {12, 21}, {-88, 112, -29, 71}},
        {"a point: factor 2 h",
         Loop{{3, 4}, {3, 4.000001}},
         true,
         {3, 4.0000005},
         {0, 0, -1e-4, 1e-4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PolyShape2 shape = shapeOf({c.loop});
        Vector2 centre = {-1, -1};
        const Vector2 returned = shape.normalizeToBox(centre, 100, c.moveToOrigin);
        EXPECT_EQ(returned, centre);
        EXPECT_NEAR(centre[0], c.centre[0], 1e-12);
        EXPECT_NEAR(centre[1], c.centre[1], 1e-12);
        const Bounds2D box = shape.getBounds();
        EXPECT_NEAR(box.minX, c.box.minX, 1e-9);
        EXPECT_NEAR(box.maxX, c.box.maxX, 1e-9);
        EXPECT_NEAR(box.minY, c.box.minY, 1e-9);
        EXPECT_NEAR(box.maxY, c.box.maxY, 1e-9);
    }
    PolyShape2 empty;
    Vector2 centre = {5, 5};
    EXPECT_EQ(empty.normalizeToBox(centre, 100, true), (Vector2{0, 0}));
}

TEST(PolyShape2, PointAngles) {
    struct Case {
        Vector2 p;
        double degrees;
    };
    const Case cases[] = {
        {{0, 1}, 0},    {{1, 1}, 45}, {{1, 0}, 90},      {{0, -1}, 180},      {{-1, 0}, 270},
        {{-1, 1}, 315}, {{0, 0}, 0},  {{-1e-300, 1}, 0}, {{1e-300, -1}, 180}, {{3, 0}, 90},
    };
    for (const Case& c : cases) {
        // The shape code's degrees per radian are a little short of 180 / pi.
        const double a = PolyShape2::pointAngle(c.p, {0, 0});
        EXPECT_NEAR(a, c.degrees, 1e-5) << c.p[0] << ", " << c.p[1];
        EXPECT_GE(a, 0.0);
        EXPECT_LT(a, 360.0);
    }
    // The conversion factor is the shape code's own.
    EXPECT_DOUBLE_EQ(PolyShape2::pointAngle({1, 1}, {0, 0}),
                     std::acos(std::sqrt(0.5)) * 57.2957786667);
    EXPECT_DOUBLE_EQ(PolyShape2::pointAngle({5, 6}, {5, 5}), 0.0);
}
