#include "core/bounds3d.h"

#include <gtest/gtest.h>

namespace {

TEST(Bounds3D, EmptyBoxGrowsToItsContents) {
    Bounds3D box;
    EXPECT_TRUE(box.isEmpty());
    EXPECT_EQ(box.minX, 1e20);
    EXPECT_EQ(box.maxZ, -1e20);
    box.extend({1, 2, 3});
    EXPECT_EQ(box, Bounds3D({1, 2, 3}, {1, 2, 3}));
    EXPECT_FALSE(box.isEmpty());
    box.extend({-1, 5, 3});
    EXPECT_EQ(box, Bounds3D({-1, 2, 3}, {1, 5, 3}));

    // Corners in either order span the same box.
    EXPECT_EQ(Bounds3D({4, -2, 7}, {0, 3, -1}), Bounds3D({0, -2, -1}, {4, 3, 7}));

    Bounds3D other({10, 10, 10}, {11, 12, 13});
    Bounds3D empty;
    extendBox(empty, other);
    EXPECT_EQ(empty, other);
    extendBox(box, other);
    EXPECT_EQ(box, Bounds3D({-1, 2, 3}, {11, 12, 13}));
    extendBox(box, Bounds3D());  // an empty box adds nothing
    EXPECT_EQ(box, Bounds3D({-1, 2, 3}, {11, 12, 13}));
    EXPECT_EQ(boxCenter(box), (Vector3{5, 7, 8}));

    // New boxes of an array are empty.
    BoxArray boxes;
    boxes.setCount(4);
    for (const Bounds3D& b : boxes)
        EXPECT_EQ(b, Bounds3D());
}

TEST(Bounds3D, CornersRunXFastestThenYThenZ) {
    const auto corners = getBoxCorners(Bounds3D({0, 10, 100}, {1, 11, 101}));
    const Vector3 expected[8] = {{0, 10, 100}, {1, 10, 100}, {0, 11, 100}, {1, 11, 100},
                                 {0, 10, 101}, {1, 10, 101}, {0, 11, 101}, {1, 11, 101}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(corners[i], expected[i]) << i;
}

TEST(Bounds3D, SegmentIntersectsBox) {
    const Bounds3D unit({0, 0, 0}, {1, 1, 1});
    struct Case {
        Bounds3D box;
        Vector3 p0, p1;
        bool meets;
        const char* what;
    };
    const Case cases[] = {
        {unit, {-1, 0.5, 0.5}, {2, 0.5, 0.5}, true, "straight through"},
        {unit, {0.5, 0.5, 0.5}, {5, 6, 7}, true, "starts inside"},
        {unit, {0.2, 0.3, 0.4}, {0.6, 0.7, 0.8}, true, "wholly inside"},
        {unit, {-1, -1, -1}, {0, 0, 0}, true, "ends on a corner"},
        {unit, {-1, 1, 0.5}, {2, 1, 0.5}, true, "slides along a face"},
        {unit, {-1, 1.5, 0.5}, {2, 1.5, 0.5}, false, "parallel to a slab, outside it"},
        {unit, {-1, 2, 0.5}, {2, 2.5, 0.5}, false, "passes above"},
        {unit, {0.6, -1, 0.5}, {2, 1, 0.5}, false, "within each slab in turn but never all"},
        {unit, {-3, 0.5, 0.5}, {-1, 0.5, 0.5}, false, "stops short"},
        {unit, {0.5, 0.5, 0.5}, {0.5, 0.5, 0.5}, true, "a point inside"},
        {unit, {1, 1, 1}, {1, 1, 1}, true, "a point on a corner"},
        {unit, {1.5, 0.5, 0.5}, {1.5, 0.5, 0.5}, false, "a point outside"},
        {Bounds3D({0, 0, 2}, {1, 1, 2}), {0.5, 0.5, 0}, {0.5, 0.5, 5}, true, "a flat box"},
        {Bounds3D(), {-1e30, -1e30, -1e30}, {1e30, 1e30, 1e30}, false, "the empty box"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(segmentIntersectsBox(c.p0, c.p1, c.box), c.meets) << c.what;
        EXPECT_EQ(segmentIntersectsBox(c.p1, c.p0, c.box), c.meets) << c.what << " (reversed)";
    }
}

}  // namespace
