#include "geometry/edge_line.h"

#include <gtest/gtest.h>

namespace {

TEST(IntersectSegments2D, Table) {
    struct Case {
        const char* name;
        Vector2 a, b, c, d;
        bool hit;
        Vector2 point;
    } cases[] = {
        {"crossing", {0, 0}, {2, 2}, {0, 2}, {2, 0}, true, {1, 1}},
        {"touching at an end", {0, 0}, {1, 0}, {1, -1}, {1, 1}, true, {1, 0}},
        {"ends meet", {0, 0}, {1, 1}, {1, 1}, {2, 0}, true, {1, 1}},
        {"beyond the end of a-b", {0, 0}, {1, 0}, {2, -1}, {2, 1}, false, {}},
        {"beyond the end of c-d", {0, 0}, {4, 0}, {2, 1}, {2, 3}, false, {}},
        {"parallel apart", {0, 0}, {2, 0}, {0, 1}, {2, 1}, false, {}},
        // Collinear: the end of c-d with the lower x, overlapping or not.
        {"collinear overlapping", {0, 0}, {4, 0}, {3, 0}, {1, 0}, true, {1, 0}},
        {"collinear apart", {0, 0}, {1, 0}, {5, 0}, {7, 0}, true, {5, 0}},
        {"collinear vertical takes c", {0, 0}, {0, 4}, {0, 3}, {0, 1}, true, {0, 3}},
        // A segment shrunk to a point meets the other only when it lies on its line.
        {"point a-b off the line of c-d", {5, 5}, {5, 5}, {0, 0}, {2, 0}, false, {}},
        {"point c-d off the line of a-b", {0, 0}, {2, 0}, {1, 3}, {1, 3}, false, {}},
        {"point a-b on the line of c-d", {1, 0}, {1, 0}, {0, 0}, {2, 0}, true, {0, 0}},
    };
    for (const Case& c : cases) {
        Vector2 out = {-99, -99};
        EXPECT_EQ(intersectSegments2D(c.a, c.b, c.c, c.d, out), c.hit) << c.name;
        if (c.hit) {
            EXPECT_NEAR(out[0], c.point[0], 1e-12) << c.name;
            EXPECT_NEAR(out[1], c.point[1], 1e-12) << c.name;
        } else {
            EXPECT_EQ(out, (Vector2{-99, -99})) << c.name << ": out untouched";
        }
    }
}

TEST(EdgeLine, NormalShiftAndIntersection) {
    EdgeLine line({1, 1}, {4, 1});
    EXPECT_EQ(line.normal(), (Vector2{0, 1}));  // left of the direction
    EXPECT_DOUBLE_EQ(line.length(), 3.0);
    EXPECT_DOUBLE_EQ(line.signedDistance({2, 3}), 2.0);
    EXPECT_DOUBLE_EQ(line.signedDistance({2, 0}), -1.0);
    EXPECT_EQ(line.pointAt(0.5), (Vector2{2.5, 1}));

    const EdgeLine up = line.shifted(2.0);
    EXPECT_EQ(up.start(), (Vector2{1, 3}));
    EXPECT_DOUBLE_EQ(up.signedDistance({0, 3}), 0.0);
    EXPECT_DOUBLE_EQ(up.signedDistance({0, 1}), -2.0);

    // A point-sized line takes the normal (1, 0).
    EXPECT_EQ(EdgeLine({2, 2}, {2.001, 2}).normal(), (Vector2{1, 0}));

    double t = -1;
    Vector2 p = {0, 0};
    const EdgeLine vertical({3, -1}, {3, 5});
    ASSERT_EQ(line.intersectLine(vertical, t, p), 1);
    EXPECT_NEAR(t, 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(p[0], 3.0, 1e-12);
    EXPECT_NEAR(p[1], 1.0, 1e-12);
    // Beyond the segment the parameter says so.
    ASSERT_EQ(EdgeLine({0, 0}, {1, 0}).intersectLine(vertical, t, p), 1);
    EXPECT_NEAR(t, 3.0, 1e-12);
    // Parallel: 0, outputs untouched.
    t = -7;
    EXPECT_EQ(line.intersectLine(up, t, p), 0);
    EXPECT_EQ(t, -7);
}

}  // namespace
