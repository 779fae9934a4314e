// Convex polygons clipped against half-spaces, slabs and boxes, compared with results worked out
// by hand: the corners kept, the points made and their cyclic order.

#include "numeric/polygon_clipping.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using numeric::Vector3D;

std::vector<Vector3D> cornersOf(const Vector3D* corners, int count) {
    return {corners, corners + count};
}

// The polygons are equal as cycles: the same corners in the same order from some start.
testing::AssertionResult sameCycle(const std::vector<Vector3D>& got,
                                   const std::vector<Vector3D>& want) {
    const auto near = [](const Vector3D& a, const Vector3D& b) {
        return numeric::length(a - b) < 1e-12;
    };
    if (got.empty() && want.empty()) return testing::AssertionSuccess();
    if (got.size() == want.size()) {
        for (size_t start = 0; start < got.size(); ++start) {
            bool all = true;
            for (size_t i = 0; i < got.size() && all; ++i)
                all = near(got[(start + i) % got.size()], want[i]);
            if (all) return testing::AssertionSuccess();
        }
    }
    testing::AssertionResult failure = testing::AssertionFailure() << "got";
    for (const Vector3D& v : got)
        failure << " (" << v.x << " " << v.y << " " << v.z << ")";
    return failure;
}

// The unit square in z = 0, counter-clockwise from the origin, with room for a box clip.
struct Square {
    Vector3D corners[10] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    int count = 4;
};

TEST(ClipToHalfSpace, CutsKeepsOrRemovesTheSquare) {
    struct Case {
        const char* name;
        Vector3D n;
        double d;
        bool changed;
        int added;
        std::vector<Vector3D> result;
    };
    const Case cases[] = {
        {"x <= 0.5 cuts off the right half",
         {1, 0, 0},
         0.5,
         true,
         2,
         {{0, 0, 0}, {0.5, 0, 0}, {0.5, 1, 0}, {0, 1, 0}}},
        {"x + y <= 1 cuts a corner through two corners on the line",
         {1, 1, 0},
         1,
         true,
         0,
         {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}},
        {"x + y <= 0.5 keeps a triangle at the origin (a wrapping run)",
         {1, 1, 0},
         0.5,
         true,
         2,
         {{0, 0, 0}, {0.5, 0, 0}, {0, 0.5, 0}}},
        {"-x <= -0.75 keeps the right strip",
         {-1, 0, 0},
         -0.75,
         true,
         2,
         {{0.75, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.75, 1, 0}}},
        {"x <= 2 keeps everything",
         {1, 0, 0},
         2,
         false,
         0,
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
        {"x <= 1 touches an edge: kept",
         {1, 0, 0},
         1,
         false,
         0,
         {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
        {"x <= -1 removes it", {1, 0, 0}, -1, true, -1, {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Square s;
        int added = 99;
        EXPECT_EQ(numeric::clipPolygonToHalfSpace(s.count, s.corners, k.n, k.d, added), k.changed);
        EXPECT_EQ(added, k.added);
        EXPECT_TRUE(sameCycle(cornersOf(s.corners, s.count), k.result));
    }
}

TEST(ClipToSlab, KeepsTheBandBetweenThePlanes) {
    struct Case {
        const char* name;
        std::vector<Vector3D> polygon;
        Vector3D n;
        double d1, d2;
        bool changed;
        std::vector<Vector3D> result;
    };
    const std::vector<Vector3D> square{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    // A triangle with one corner below the slab and two above: each of two edges crosses both
    // planes (four records, the first two at one corner).
    const std::vector<Vector3D> tall{{0, -1, 0}, {2, 3, 0}, {-2, 3, 0}};
    const Case cases[] = {
        {"0.25 <= y <= 0.75 cuts both ends",
         square,
         {0, 1, 0},
         0.25,
         0.75,
         true,
         {{1, 0.25, 0}, {1, 0.75, 0}, {0, 0.75, 0}, {0, 0.25, 0}}},
        {"0.5 <= x <= 2 cuts one end",
         square,
         {1, 0, 0},
         0.5,
         2,
         true,
         {{0.5, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0.5, 1, 0}}},
        {"the square inside the slab is kept", square, {1, 0, 0}, -1, 1, false, square},
        {"meeting the slab in its upper plane only: gone", square, {1, 0, 0}, -1, 0, true, {}},
        {"a slab of no thickness through the square: gone", square, {1, 0, 0}, 0.5, 0.5, true, {}},
        {"wholly above: gone", square, {1, 0, 0}, 2, 3, true, {}},
        {"a triangle across the whole slab twice",
         tall,
         {0, 1, 0},
         0,
         1,
         true,
         {{-0.5, 0, 0}, {0.5, 0, 0}, {1, 1, 0}, {-1, 1, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        Vector3D corners[12];
        int count = int(k.polygon.size());
        std::copy(k.polygon.begin(), k.polygon.end(), corners);
        EXPECT_EQ(numeric::clipPolygonToSlab(count, corners, k.n, k.d1, k.d2), k.changed);
        EXPECT_TRUE(sameCycle(cornersOf(corners, count), k.result));
    }
}

TEST(ClipToBox, LeavesThePartInsideInEitherAxisOrder) {
    // A triangle in the plane z = 0.5 overlapping the unit box's corner region.
    const std::vector<Vector3D> triangle{{-1, -1, 0.5}, {3, -1, 0.5}, {-1, 3, 0.5}};
    const std::vector<Vector3D> expected{{0, 0, 0.5}, {1, 0, 0.5}, {1, 1, 0.5}, {0, 1, 0.5}};
    for (bool axisOrder : {false, true}) {
        SCOPED_TRACE(axisOrder ? "x, y, z" : "by the normal");
        Vector3D corners[9];
        std::copy(triangle.begin(), triangle.end(), corners);
        const int count =
            axisOrder ? numeric::clipPolygonToBoxInAxisOrder(3, corners, {0, 0, 0}, {1, 1, 1})
                      : numeric::clipPolygonToBox(3, corners, {0, 0, 1}, {0, 0, 0}, {1, 1, 1});
        EXPECT_TRUE(sameCycle(cornersOf(corners, count), expected));
    }
    // Outside the box, and fewer than three corners to begin with: nothing.
    Vector3D away[9] = {{5, 5, 5}, {6, 5, 5}, {5, 6, 5}};
    EXPECT_EQ(numeric::clipPolygonToBox(3, away, {0, 0, 1}, {0, 0, 0}, {1, 1, 1}), 0);
    EXPECT_EQ(numeric::clipPolygonToBox(2, away, {0, 0, 1}, {0, 0, 0}, {1, 1, 1}), 0);
}

TEST(LerpFromNearerEnd, EndsAreExact) {
    const Vector3D a{0.1, 0.2, 0.3}, b{7.7, -3.3, 1e9};
    EXPECT_EQ(numeric::lerpFromNearerEnd(a, b, 0).x, a.x);
    EXPECT_EQ(numeric::lerpFromNearerEnd(a, b, 1).z, b.z);
    EXPECT_EQ(numeric::lerpFromNearerEnd(a, b, 1).y, b.y);
}

}  // namespace
