#include "geometry/shape2d_db.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A 3-4-5 right triangle as a closed contour with outward normals at its points.
Shape2DB makeTriangle() {
    Shape2DB s;
    s.addPoint({0, 0});
    s.addPoint({3, 0});
    s.addPoint({3, 4});
    s.addNormal({0, -1});
    s.addNormal({1, 0});
    s.addNormal({1, 0});
    const int idx[3] = {0, 1, 2};
    EXPECT_EQ(s.addContour(kContourClosed, 1, 3, idx, 3, idx, 0, nullptr), 0);
    return s;
}

TEST(Shape2DB, LengthsDoNotCloseAndSkipKindThree) {
    Shape2DB s = makeTriangle();
    s.updateContourLength(0);
    EXPECT_DOUBLE_EQ(s.getContourLength(0), 3.0 + 4.0);  // not closing: no hypotenuse
    const int idx[3] = {0, 1, 2};
    s.addContour(kContourFixedLength, 2, 3, idx, 0, nullptr, 0, nullptr);
    s.updateContourLength(1);
    EXPECT_EQ(s.getContourLength(1), 0.0);  // kind 3 is left alone
    s.updateContourLength(2);               // out of range: nothing
    s.updateContourLength(-1);
    EXPECT_EQ(s.getContourCount(), 2);
}

TEST(Shape2DB, ContoursReadBackUpToTheCap) {
    Shape2DB s;
    IntArray points;
    for (int i = 0; i < 4097; ++i)
        points.append(s.addPoint({double(i), 0}));
    s.addContour(kContourOpen, 7, 4096, points.data(), 4096, points.data(), 2, points.data());
    s.addContour(kContourClosed, 8, 4097, points.data(), 4097, points.data(), 0, nullptr);
    int kind = -1, tag = -1;
    IntArray p, n, t;
    ASSERT_EQ(s.getContour(0, kind, tag, p, n, t), 0);
    EXPECT_EQ(kind, kContourOpen);
    EXPECT_EQ(tag, 7);
    EXPECT_EQ(p.count(), 4096);
    EXPECT_EQ(n.count(), 4096);
    EXPECT_EQ(t.count(), 2);
    ASSERT_EQ(s.getContour(1, kind, tag, p, n, t), 0);
    EXPECT_EQ(tag, 8);
    EXPECT_EQ(p.count() + n.count() + t.count(), 0);
    EXPECT_EQ(s.contour(1)->points.count(), 4097);  // the record keeps everything
    EXPECT_EQ(s.getContour(2, kind, tag, p, n, t), -1);
}

TEST(Shape2DB, BoundsRemovalAndLoosePoints) {
    Shape2DB s = makeTriangle();
    const int loose = s.addPoint({-10, 50});  // a bounds marker: no contour refers to it
    EXPECT_EQ(s.getContourBounds(0), Bounds2D(0, 3, 0, 4));
    s.addContour(kContourOpen, 2, 0, nullptr, 0, nullptr, 0, nullptr);
    EXPECT_EQ(s.getContourBounds(1), Bounds2D(1e20, -1e20, 1e20, -1e20));
    EXPECT_EQ(s.getContourBounds(9), Bounds2D());
    IntArray free;
    s.getLoosePoints(free);
    ASSERT_EQ(free.count(), 1);
    EXPECT_EQ(free[0], loose);

    const int second[2] = {1, 2};
    s.addContour(kContourOpen, 3, 2, second, 0, nullptr, 0, nullptr);
    EXPECT_EQ(s.removeContour(1), 0);
    EXPECT_EQ(s.getContourCount(), 2);
    int kind, tag;
    IntArray p, n, t;
    s.getContour(1, kind, tag, p, n, t);
    EXPECT_EQ(tag, 3);  // the later record moved down
    EXPECT_EQ(s.removeContour(2), -1);
    EXPECT_EQ(s.getPoint(3)[0][1], 50.0);
    EXPECT_EQ(s.getPoint(4), nullptr);
    s.clear();
    EXPECT_EQ(s.getPointCount() + s.getContourCount() + s.getNormalCount(), 0);
}

TEST(Shape2DB, SpansFractionsAndNearestPoints) {
    Shape2DB s = makeTriangle();
    s.updateContourLength(0);
    Vector2Array span;
    ASSERT_EQ(s.extractSpan(0, 0.25, 0.75, span), 0);
    // 7 units long: from 1.75 along the first edge to 5.25 (1.75 up the second).
    ASSERT_EQ(span.count(), 3);
    EXPECT_NEAR(span[0][0], 1.75, 1e-12);
    EXPECT_EQ(span[1], (Vector2{3, 0}));
    EXPECT_NEAR(span[2][1], 2.25, 1e-12);
    EXPECT_NE(s.extractSpan(0, 0.8, 0.2, span), 0);
    EXPECT_NE(s.extractSpan(5, 0, 1, span), 0);

    EXPECT_NEAR(s.fractionAtPoint(0, {3, 2}), 5.0 / 7.0, 1e-12);
    EXPECT_NEAR(s.fractionAtPoint(0, {1.5, -1}), 1.5 / 7.0, 1e-12);

    Vector2 nearest, normal;
    ASSERT_EQ(s.nearestPointOnContour(0, {4, 1}, nearest, normal), 0);
    EXPECT_EQ(nearest, (Vector2{3, 1}));
    EXPECT_EQ(normal, (Vector2{1, 0}));
    // Between two vertex normals they blend: at the corner (3, 0) side, mostly (1, 0).
    ASSERT_EQ(s.nearestPointOnContour(0, {2.5, -1}, nearest, normal), 0);
    const double len = std::hypot(1.0 / 6.0, 5.0 / 6.0);
    EXPECT_NEAR(normal[0], (5.0 / 6.0) / len, 1e-12);
    EXPECT_NEAR(normal[1], -(1.0 / 6.0) / len, 1e-12);
    // The closing edge counts for a closed contour.
    ASSERT_EQ(s.nearestPointOnContour(0, {0, 4}, nearest, normal), 0);
    EXPECT_NEAR(nearest[0], 1.92, 1e-12);
    EXPECT_NEAR(nearest[1], 2.56, 1e-12);

    const int idx[3] = {0, 1, 2};
    s.addContour(kContourFixedLength, 0, 3, idx, 3, idx, 0, nullptr);
    EXPECT_EQ(s.nearestPointOnContour(1, {4, 1}, nearest, normal), -1);
}

}  // namespace
