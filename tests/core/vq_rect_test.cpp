#include "core/vq_rect.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(vqRect, SizesCentresAndSetters) {
    vqRect r;
    r.setXYWH(10, 20, 30, 41);
    EXPECT_EQ(r, vqRect(10, 20, 40, 61));
    EXPECT_EQ(r.width(), 30);
    EXPECT_EQ(r.height(), 41);
    EXPECT_EQ(r.area(), 30 * 41);
    EXPECT_EQ(r.centerX(), 25);
    EXPECT_EQ(r.centerY(), 40);  // 20 + 41 / 2
    // Integer division truncates toward zero for an inverted rectangle too.
    EXPECT_EQ(vqRect(0, 0, -5, -5).centerX(), -2);
    // The area of a large rectangle does not overflow.
    EXPECT_EQ(vqRect(0, 0, 100000, 100000).area(), int64_t{10000000000});

    r.setLeft(0);
    r.setTop(1);
    r.setRight(2);
    r.setBottom(3);
    EXPECT_EQ(r, vqRect(0, 1, 2, 3));
    EXPECT_NE(r, vqRect(0, 1, 2, 4));
}

TEST(vqRect, SetWidthAndHeightKeepTheAnchor) {
    vqRect r(10, 10, 20, 30);
    r.setWidth(4, vqRect::kAnchorStart);
    EXPECT_EQ(r, vqRect(10, 10, 14, 30));
    r.setWidth(10, vqRect::kAnchorEnd);
    EXPECT_EQ(r, vqRect(4, 10, 14, 30));
    r.setWidth(4, vqRect::kAnchorCenter);
    EXPECT_EQ(r, vqRect(7, 10, 11, 30));
    r.setHeight(5);
    EXPECT_EQ(r, vqRect(7, 10, 11, 15));
    r.setHeight(1, vqRect::kAnchorEnd);
    EXPECT_EQ(r, vqRect(7, 14, 11, 15));
}

TEST(vqRect, MovingAndInsetting) {
    vqRect r(5, 6, 15, 26);
    r.offset(-2, 3);
    EXPECT_EQ(r, vqRect(3, 9, 13, 29));
    r.moveLeftTo(100);
    EXPECT_EQ(r, vqRect(100, 9, 110, 29));
    r.moveToOrigin();
    EXPECT_EQ(r, vqRect(0, 0, 10, 20));
    r.inset(2, 3);
    EXPECT_EQ(r, vqRect(2, 3, 8, 17));
    r.inset(-2, -3);
    EXPECT_EQ(r, vqRect(0, 0, 10, 20));
}

TEST(vqRect, IntersectionAndUnion) {
    vqRect a(0, 0, 10, 10);
    a.intersectWith(vqRect(5, -5, 20, 7));
    EXPECT_EQ(a, vqRect(5, 0, 10, 7));

    vqRect disjoint(0, 0, 10, 10);
    disjoint.intersectWith(vqRect(20, 20, 30, 30));
    EXPECT_EQ(disjoint, vqRect(0, 0, 0, 0));

    vqRect touching(0, 0, 10, 10);  // shares only the edge x = 10
    touching.intersectWith(vqRect(10, 0, 20, 10));
    EXPECT_EQ(touching, vqRect(0, 0, 0, 0));

    vqRect u(0, 0, 10, 10);
    u.unionWith(vqRect(20, -5, 30, 5));
    EXPECT_EQ(u, vqRect(0, -5, 30, 10));
}

TEST(vqRect, ContainsPointIncludesEdgesAlsoUpsideDown) {
    struct Case {
        vqRect rect;
        int x, y;
        bool inside;
    };
    const vqRect normal(10, 5, 30, 20);
    const vqRect upsideDown(10, 20, 30, 5);  // bottom above top
    const vqRect mirrored(30, 20, 10, 5);    // right left of left as well
    const Case cases[] = {
        {normal, 10, 5, true},      {normal, 30, 20, true},      {normal, 20, 12, true},
        {normal, 9, 12, false},     {normal, 31, 12, false},     {normal, 20, 21, false},
        {upsideDown, 10, 5, true},  {upsideDown, 30, 20, true},  {upsideDown, 20, 12, true},
        {upsideDown, 20, 4, false}, {upsideDown, 20, 21, false}, {mirrored, 10, 5, true},
        {mirrored, 20, 12, true},   {mirrored, 31, 12, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect.containsPoint(c.x, c.y), c.inside)
            << c.rect.left() << "," << c.rect.top() << "," << c.rect.right() << ","
            << c.rect.bottom() << " (" << c.x << ", " << c.y << ")";
        EXPECT_EQ(c.rect.containsPoint(vqPoint(c.x, c.y)), c.inside);
    }
}

TEST(vqRect, IntersectsSegment) {
    struct Case {
        vqRect rect;
        vqPoint a, b;
        bool meets;
        const char* what;
    };
    const vqRect r(0, 0, 10, 10);
    const Case cases[] = {
        {r, {2, 2}, {8, 8}, true, "inside"},
        {r, {5, 5}, {50, 5}, true, "starts inside"},
        {r, {-5, 5}, {15, 5}, true, "crosses without an end inside"},
        {r, {-5, -5}, {15, 15}, true, "diagonal through both corners"},
        {r, {-5, 5}, {5, -5}, true, "passes through the corner (0, 0)"},
        {r, {-6, 5}, {5, -6}, false, "passes just outside the corner"},
        {r, {-5, 10}, {15, 10}, true, "runs along the bottom edge"},
        {r, {-5, 11}, {15, 11}, false, "parallel below"},
        {r, {12, -5}, {20, 5}, false, "beside"},
        {r, {3, 3}, {3, 3}, true, "a point inside"},
        {r, {10, 10}, {10, 10}, true, "a point on the corner"},
        {r, {11, 3}, {11, 3}, false, "a point outside"},
        {vqRect(0, 10, 10, 0), {-5, 5}, {15, 5}, true, "upside down"},
        {vqRect(4, 4, 4, 4), {0, 0}, {8, 8}, true, "a point rectangle on the segment"},
        {vqRect(4, 4, 4, 4), {0, 1}, {8, 9}, false, "a point rectangle beside it"},
        {vqRect(-10, -10, 10, 10),
         {INT_MIN, INT_MIN},
         {INT_MAX, INT_MAX},
         true,
         "extreme coordinates"},
        {vqRect(-10, -10, 10, 10),
         {INT_MIN, INT_MAX},
         {INT_MIN + 2, INT_MAX},
         false,
         "extreme coordinates, far away"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.rect.intersectsSegment(c.a, c.b), c.meets) << c.what;
        EXPECT_EQ(c.rect.intersectsSegment(c.b, c.a), c.meets) << c.what << " (reversed)";
    }
}

TEST(vqRect, SnapToNearestEdge) {
    const vqRect outer(0, 0, 100, 80);
    struct Case {
        vqRect start, expected;
        const char* what;
    };
    const Case cases[] = {
        {{40, 10, 60, 30}, {40, 0, 60, 20}, "nearest is the top"},
        {{80, 30, 90, 40}, {90, 30, 100, 40}, "nearest is the right"},
        {{5, 30, 15, 40}, {0, 30, 10, 40}, "nearest is the left"},
        {{40, 60, 50, 75}, {40, 65, 50, 80}, "nearest is the bottom"},
        {{0, 30, 10, 40}, {0, 30, 10, 40}, "already touching: unchanged"},
        {{120, 30, 140, 40}, {80, 30, 100, 40}, "outside: pushed inside, then touching"},
        {{-30, -20, -10, -5}, {0, 0, 20, 15}, "outside the other way"},
        {{-10, 30, 120, 40}, {0, 30, 130, 40}, "wider than outer: the left edge wins"},
    };
    for (const Case& c : cases) {
        vqRect r = c.start;
        r.snapToNearestEdge(outer);
        EXPECT_EQ(r, c.expected) << c.what;
    }
}

// The interface classes derive from the rectangle and the point and are assigned through the
// base.
TEST(vqRect, AssignmentThroughTheBaseCopiesTheEdges) {
    struct Frame : vqRect {
        using vqRect::vqRect;
        int32_t left() const override { return left_ + 1; }
    };
    Frame frame(0, 0, 10, 10);
    EXPECT_EQ(frame.width(), 9);  // the accessors are virtual
    vqRect plain;
    vqRect& base = plain;
    base = frame;
    EXPECT_EQ(plain, vqRect(1, 0, 10, 10));

    vqPoint p(3, 4);
    p.offset(-1, 2);
    EXPECT_EQ(p.getX(), 2);
    EXPECT_EQ(p.getY(), 6);
    p.set(7, 8);
    EXPECT_EQ(p, vqPoint(7, 8));
}

}  // namespace
