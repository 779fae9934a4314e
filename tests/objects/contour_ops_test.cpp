// The loop operations shared by side walls and lathe caps: vertex normals, u by arc length, and
// the cut of a ring to the wedge of a partial revolution.

#include "objects/extrusion_geometry/contour_ops.h"

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/poly_shape2.h"

namespace {

Vector2Array arrayOf(std::initializer_list<Vector2> points) {
    Vector2Array out;
    for (const Vector2& p : points)
        out.append(p);
    return out;
}

// A ring over the points with u by index and unit frames, offset loop equal to the loop.
ContourRing ringOf(const Vector2Array& points) {
    ContourRing ring;
    for (int i = 0; i < points.count(); ++i) {
        ring.points.append(points[i]);
        ring.offsetPoints.append(points[i]);
        ring.u.append(double(i));
        ring.normals3.append({1.0, 0.0, 0.0});
        ring.tangents3.append({0.0, 1.0, 0.0});
    }
    return ring;
}

Vector2Array circle(double r, int n) {
    Vector2Array out;
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * (i + 0.5) / n;
        out.append({r * std::cos(a), r * std::sin(a)});
    }
    return out;
}

}  // namespace

TEST(ContourNormals, CornersOfACounterClockwiseSquarePointOutward) {
    Vector2Array normals;
    computeContourNormals(arrayOf({{0, 0}, {2, 0}, {2, 2}, {0, 2}}), normals);
    ASSERT_EQ(normals.count(), 4);
    const double h = std::sqrt(0.5);
    const Vector2 expected[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(normals[i][0], expected[i][0], 1e-12) << i;
        EXPECT_NEAR(normals[i][1], expected[i][1], 1e-12) << i;
    }
}

TEST(ContourNormals, DegenerateLoops) {
    Vector2Array normals;
    // The incoming and outgoing directions of a two-point loop cancel.
    computeContourNormals(arrayOf({{0, 0}, {3, 1}}), normals);
    ASSERT_EQ(normals.count(), 2);
    for (const Vector2& n : normals) {
        EXPECT_EQ(n[0], 0.0);
        EXPECT_EQ(n[1], 0.0);
    }
    computeContourNormals(Vector2Array(), normals);
    EXPECT_EQ(normals.count(), 0);
    // A repeated point: its zero-length edge is left as it is, so the other edge decides.
    computeContourNormals(arrayOf({{0, 0}, {2, 0}, {2, 0}, {2, 2}, {0, 2}}), normals);
    EXPECT_NEAR(normals[1][0], 0.0, 1e-12);
    EXPECT_NEAR(normals[1][1], -1.0, 1e-12);
    EXPECT_NEAR(normals[2][0], 1.0, 1e-12);
    EXPECT_NEAR(normals[2][1], 0.0, 1e-12);
}

TEST(ArcParameters, ClosedOpenAndZeroLength) {
    const Vector2Array square = arrayOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    DoubleArray u;
    double total = 0.0;
    ASSERT_EQ(computeArcParameters(square, u, true, &total), 0);
    EXPECT_DOUBLE_EQ(total, 4.0);
    const double closed[4] = {0.0, 0.25, 0.5, 0.75};
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(u[i], closed[i]);

    ASSERT_EQ(computeArcParameters(square, u, false, &total), 0);
    EXPECT_DOUBLE_EQ(total, 3.0);
    EXPECT_DOUBLE_EQ(u[3], 1.0);
    EXPECT_DOUBLE_EQ(u[1], 1.0 / 3.0);

    const Vector2Array same = arrayOf({{2, 2}, {2, 2}, {2, 2}});
    EXPECT_EQ(computeArcParameters(same, u, true, &total), -1);
    EXPECT_EQ(total, 0.0);
    for (double value : u)
        EXPECT_EQ(value, 0.0);
    const Vector2Array broken = arrayOf({{0, 0}, {NAN, 1}});
    EXPECT_EQ(computeArcParameters(broken, u, false), -1);
}

TEST(SplitContourAtAngle, InsertsTheCrossingInEveryArray) {
    // The ray at 90 degrees (towards +x) from the centre crosses the square's right edge at y = 0.
    ContourRing ring = ringOf(arrayOf({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}));
    ASSERT_EQ(splitContourAtAngle(90.0, {0.0, 0.0}, ring), 0);
    ASSERT_EQ(ring.count(), 5);
    EXPECT_EQ(ring.u.count(), 5);
    EXPECT_EQ(ring.normals3.count(), 5);
    EXPECT_NEAR(ring.points[2][0], 1.0, 1e-12);
    EXPECT_NEAR(ring.points[2][1], 0.0, 1e-12);
    EXPECT_NEAR(ring.offsetPoints[2][1], 0.0, 1e-12);
    EXPECT_NEAR(ring.u[2], 1.5, 1e-12);
    // A ray through a corner crosses no edge strictly inside: nothing changes.
    ContourRing corner = ringOf(arrayOf({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}));
    splitContourAtAngle(45.0, {0.0, 0.0}, corner);
    EXPECT_EQ(corner.count(), 4);
    // The closing edge (last point to first) gets its point at the end.
    ContourRing closing = ringOf(arrayOf({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}));
    splitContourAtAngle(270.0, {0.0, 0.0}, closing);
    ASSERT_EQ(closing.count(), 5);
    EXPECT_NEAR(closing.points[4][0], -1.0, 1e-12);
    EXPECT_NEAR(closing.points[4][1], 0.0, 1e-12);
}

TEST(CutContourToWedge, QuarterOfACircle) {
    const Vector2Array points = circle(10.0, 72);
    for (bool closedBevel : {false, true}) {
        SCOPED_TRACE(closedBevel ? "closed bevel" : "open bevel");
        ContourRing ring = ringOf(points);
        ASSERT_EQ(cutContourToWedge(closedBevel, 0.0, 90.0, ring), 0);
        const int n = ring.count();
        EXPECT_EQ(ring.u.count(), n);
        EXPECT_EQ(ring.tangents3.count(), n);
        // The quarter holds 18 of the 72 points plus the two cut points, then four added entries.
        EXPECT_EQ(n, 18 + 2 + 4);
        for (int i = 2; i < n - 2; ++i) {
            const double a = PolyShape2::pointAngle(ring.points[i], {0.0, 0.0});
            EXPECT_TRUE(a <= 90.0 + 1e-6 || a >= 360.0 - 1e-6) << i << " at " << a;
        }
        // The ring runs in the loop's own order between the cut points at 90 and 0 degrees.
        EXPECT_NEAR(ring.points[2][0], 10.0 * std::cos(M_PI / 72.0), 1e-9);
        EXPECT_NEAR(ring.points[2][1], 0.0, 1e-9);
        EXPECT_NEAR(ring.points[n - 3][0], 0.0, 1e-9);
        if (closedBevel) {
            EXPECT_EQ(ring.points[0], ring.points[2]);
            EXPECT_EQ(ring.points[1], ring.points[2]);
            EXPECT_EQ(ring.points[n - 1], ring.points[n - 3]);
        } else {
            // Open bevels close the wedge through its centre.
            EXPECT_NEAR(ring.points[0][0], 0.0, 1e-9);
            EXPECT_NEAR(ring.points[0][1], 0.0, 1e-9);
            EXPECT_NEAR(ring.points[n - 1][0], 0.0, 1e-9);
            EXPECT_EQ(ring.points[1], ring.points[2]);
        }
        // The cut entries carry the flat frame: a normal across the cut, a tangent along it.
        for (int i : {0, 1, n - 2, n - 1}) {
            const Vector3& normal = ring.normals3[i];
            const Vector3& tangent = ring.tangents3[i];
            EXPECT_NEAR(std::hypot(normal[0], normal[1]), 1.0, 1e-9);
            EXPECT_NEAR(normal[0] * tangent[0] + normal[1] * tangent[1], 0.0, 1e-9);
            EXPECT_EQ(normal[2], 0.0);
        }
        EXPECT_EQ(ring.u[0], ring.u[2]);
        EXPECT_EQ(ring.u[n - 1], ring.u[n - 3]);
    }
}

TEST(CutContourToWedge, EqualAnglesEmptyAndMissingCutsFail) {
    ContourRing ring = ringOf(circle(5.0, 16));
    EXPECT_EQ(cutContourToWedge(true, 30.0, 30.0, ring), 0);
    EXPECT_EQ(ring.count(), 0);
    EXPECT_EQ(ring.normals3.count(), 0);
    // A loop that does not go around the centre direction has no point at the angle.
    ContourRing line = ringOf(arrayOf({{0, 0}, {0, 1}, {0, 2}}));
    EXPECT_EQ(cutContourToWedge(false, 45.0, 100.0, line), -1);
    EXPECT_EQ(line.u.count(), line.count());
    // Start above end: the kept arc runs from the start down to the end, the same quarter.
    ContourRing back = ringOf(circle(10.0, 72));
    ASSERT_EQ(cutContourToWedge(true, 90.0, 0.0, back), 0);
    EXPECT_EQ(back.count(), 18 + 2 + 4);
    // Angles outside 0 to 360 come back into it: -90 to 0 keeps the quarter from 270 to 360.
    ContourRing wrapped = ringOf(circle(10.0, 72));
    ASSERT_EQ(cutContourToWedge(true, -90.0, 0.0, wrapped), 0);
    EXPECT_EQ(wrapped.count(), 18 + 2 + 4);
    for (int i = 2; i < wrapped.count() - 2; ++i)
        EXPECT_LE(wrapped.points[i][0], 1e-9);
}
