// The pixel <-> plane mapping of flat views: round trips, and fitting a box into a view with a
// margin (the box's longer side, relative to the view, decides the scale; the box is centred).

#include "geometry/ortho_pixel_mapping.h"

#include <gtest/gtest.h>

namespace {

TEST(OrthoPixelMapping, PixelsAndPlanePointsRoundTripWithYUpInThePlane) {
    struct Case {
        OrthoPixelMapping mapping;
        double x, y;
        Vector2 plane;
    };
    const Case cases[] = {
        // Square pixels: the bottom-left corner is (left, bottom); one pixel up is unitsY more.
        {OrthoPixelMapping::centred(0, 0, 1, 200, 100), 0, 100, {-100, -50}},
        {OrthoPixelMapping::centred(0, 0, 1, 200, 100), 100, 50, {0, 0}},
        {OrthoPixelMapping::centred(10, -20, 0.5, 200, 100), 200, 0, {60, 5}},
        // Different units across and down (a profile editor's camera aspect).
        {{-3, 4, 2, 0.25, 80}, 10, 40, {17, 14}},
    };
    for (const Case& c : cases) {
        const Vector2 plane = c.mapping.toPlane(c.x, c.y);
        EXPECT_NEAR(plane[0], c.plane[0], 1e-12) << c.x << "," << c.y;
        EXPECT_NEAR(plane[1], c.plane[1], 1e-12) << c.x << "," << c.y;
        const Vector2 back = c.mapping.toPixel(plane[0], plane[1]);
        EXPECT_NEAR(back[0], c.x, 1e-9);
        EXPECT_NEAR(back[1], c.y, 1e-9);
    }
    const OrthoPixelMapping flat{0, 0, 0, 1, 10};
    EXPECT_FALSE(flat.isUsable());
    EXPECT_EQ(flat.toPixel(5, 5), (Vector2{0, 0}));
}

TEST(OrthoPixelMapping, FittingShowsTheWholeBoxCentredInsideTheMargin) {
    struct Case {
        const char* what;
        Bounds2D box;
        int width, height, margin;
        double units;
        Vector2 centre;
    };
    const Case cases[] = {
        {"wide box: its width decides", {0, 400, 0, 100}, 220, 220, 10, 2.0, {200, 50}},
        {"tall box: its height decides", {-50, 50, -300, 300}, 420, 320, 10, 2.0, {0, 0}},
        {"a lone point: one unit per pixel", {7, 7, 3, 3}, 100, 100, 10, 1.0, {7, 3}},
        {"an empty box: the origin", Bounds2D(), 100, 100, 10, 1.0, {0, 0}},
        {"a view smaller than its margins keeps a pixel", {0, 10, 0, 10}, 15, 15, 10, 10.0, {5, 5}},
    };
    for (const Case& c : cases) {
        const OrthoPixelMapping m = OrthoPixelMapping::fitting(c.box, c.width, c.height, c.margin);
        EXPECT_DOUBLE_EQ(m.unitsX, c.units) << c.what;
        EXPECT_DOUBLE_EQ(m.unitsY, c.units) << c.what;
        const Vector2 centre = m.toPlane(c.width / 2.0, c.height / 2.0);
        EXPECT_NEAR(centre[0], c.centre[0], 1e-9) << c.what;
        EXPECT_NEAR(centre[1], c.centre[1], 1e-9) << c.what;
        if (c.box.isEmpty() || c.width <= 2 * c.margin) continue;
        // Every corner of the box lands inside the margin.
        for (const Vector2 corner : {Vector2{c.box.minX, c.box.minY}, Vector2{c.box.maxX, c.box.maxY}}) {
            const Vector2 pixel = m.toPixel(corner[0], corner[1]);
            EXPECT_GE(pixel[0], c.margin - 1e-9) << c.what;
            EXPECT_LE(pixel[0], c.width - c.margin + 1e-9) << c.what;
            EXPECT_GE(pixel[1], c.margin - 1e-9) << c.what;
            EXPECT_LE(pixel[1], c.height - c.margin + 1e-9) << c.what;
        }
    }
}

}  // namespace
