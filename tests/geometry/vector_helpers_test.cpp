#include "geometry/vector_helpers.h"

#include <gtest/gtest.h>

#include "geometry/bounds2d.h"
#include "geometry/plane.h"

namespace {

TEST(VectorHelpers, DifferenceTestsUseTheirTolerances) {
    // 3D: the single-precision 1e-6 (slightly below the double), at least that much differs.
    const double f = static_cast<double>(1e-6f);
    EXPECT_TRUE(vectorsDiffer3D({0, 0, 0}, {0, 0, f}));
    EXPECT_FALSE(vectorsDiffer3D({0, 0, 0}, {0, 0, f * 0.999}));
    EXPECT_TRUE(vectorsDiffer3D({1, 2, 3}, {1, 2 - f, 3}));
    EXPECT_FALSE(vectorsNearlyEqual3D({0, 0, 0}, {f, 0, 0}));
    EXPECT_TRUE(vectorsNearlyEqual3D({5, 5, 5}, {5, 5 + f * 0.5, 5}));
    // 2D: the double 1e-6, as an int result.
    EXPECT_EQ(pointsDiffer2D({0, 0}, {0, 1e-6}), 1);
    EXPECT_EQ(pointsDiffer2D({0, 0}, {9.9e-7, -9.9e-7}), 0);
    EXPECT_EQ(pointsDiffer2D({3, 4}, {3.5, 4}), 1);
}

TEST(VectorHelpers, LengthsAndUnitVectorsLeaveZeroAlone) {
    EXPECT_EQ(vectorLength2D({0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(vectorLength2D({3, 4}), 5.0);
    EXPECT_DOUBLE_EQ(distance2D({1, 1}, {4, 5}), 5.0);
    EXPECT_EQ(normalizeVector2({0, 0}), (Vector2{0, 0}));
    const Vector2 u = normalizeVector2({0, -2});
    EXPECT_DOUBLE_EQ(u[1], -1.0);
    EXPECT_EQ(normalizeVector3F({0, 0, 0}), (Vector3F{0, 0, 0}));
    EXPECT_FLOAT_EQ(normalizeVector3F({0, 3, 4})[2], 0.8f);
    EXPECT_EQ(vector3Length({0, 0, 0}), 0.0);
    EXPECT_DOUBLE_EQ(vector3Length({2, 3, 6}), 7.0);
    EXPECT_EQ(vectorComponent({7, 8, 9}, 0), 7);
    EXPECT_EQ(vectorComponent({7, 8, 9}, 1), 8);
    EXPECT_EQ(vectorComponent({7, 8, 9}, 5), 9);  // any other index is z
    Vector3 a = {1, 2, 3};
    const Vector3 copy = addVector3(a, {1, 1, 1});
    EXPECT_EQ(a, (Vector3{2, 3, 4}));
    EXPECT_EQ(copy, a);
    EXPECT_EQ(subtractVectors3({5, 5, 5}, {1, 2, 3}), (Vector3{4, 3, 2}));
}

TEST(VectorHelpers, RangesOverlapWhenTheyTouch) {
    struct Case {
        Vector2 a, b;
        bool overlap;
    } cases[] = {
        {{0, 1}, {2, 3}, false},   {{0, 2}, {2, 3}, true}, {{2, 3}, {0, 2}, true},
        {{0, 5}, {1, 2}, true},    {{1, 2}, {0, 5}, true}, {{0, 1}, {1.0000001, 2}, false},
        {{-3, -1}, {-2, 0}, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rangesOverlap(c.a, c.b), c.overlap)
            << c.a[0] << ".." << c.a[1] << " vs " << c.b[0];
    }
}

TEST(Bounds2D, RangesGrowAndXYUnionFlattensZ) {
    Bounds2D r;
    EXPECT_TRUE(r.isEmpty());
    extendRange2D(r, 2, -1);
    extendRange2D(r, -3, 4);
    EXPECT_EQ(r, Bounds2D(-3, 2, -1, 4));
    Vector2 range = {1e20, -1e20};
    extendRange1D(range, 5);
    extendRange1D(range, -2);
    EXPECT_EQ(range, (Vector2{-2, 5}));

    Bounds3D a({0, 0, 5}, {1, 1, 6});
    unionXYBox(a, Bounds3D({-1, 0.5, 9}, {0.5, 3, 10}));
    EXPECT_EQ(a, Bounds3D({-1, 0, 0}, {1, 3, 0}));
    Bounds3D to;
    EXPECT_EQ(assignBox(to, a), a);
    EXPECT_EQ(to, a);
}

TEST(Plane, ThreePointsAndPolygons) {
    Plane p;
    ASSERT_EQ(p.setFromPoints({0, 0, 2}, {1, 0, 2}, {0, 1, 2}), 0);
    EXPECT_EQ(p, (Plane{0, 0, 1, -2}));
    EXPECT_DOUBLE_EQ(p.signedDistance({5, 5, 3}), 1.0);
    // The fragment cut's plane points: the normal is -x.
    ASSERT_EQ(p.setFromPoints({0, 0, 0}, {0, 1, 0}, {0, 0, -1}), 0);
    EXPECT_EQ(p.normal(), (Vector3{-1, 0, 0}));
    // Collinear points: -1 and all four zero.
    EXPECT_EQ(p.setFromPoints({0, 0, 0}, {1, 1, 1}, {2, 2, 2}), -1);
    EXPECT_EQ(p, Plane());

    // An L-shaped polygon (non-convex) at z = 1, counter-clockwise seen from +z.
    Vector3Array l;
    for (const Vector3& q :
         {Vector3{0, 0, 1}, {2, 0, 1}, {2, 1, 1}, {1, 1, 1}, {1, 2, 1}, {0, 2, 1}})
        l.append(q);
    int result = -1;
    const Plane lp = computePolygonPlane(l, &result);
    EXPECT_EQ(result, 0);
    EXPECT_NEAR(lp.c, 1.0, 1e-12);
    EXPECT_NEAR(lp.d, -1.0, 1e-12);
    Vector3Array line;
    line.append({0, 0, 0});
    line.append({1, 0, 0});
    line.append({2, 0, 0});
    (void)computePolygonPlane(line, &result);
    EXPECT_EQ(result, -1);
}

}  // namespace
