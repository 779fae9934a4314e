// Regions (rectangles, polygons, combinations, fill and frame) and the canvas clip: select,
// intersect, exclude, the visible area, origin, save and restore.

#include <cairo.h>

#include "draw_test_support.h"

namespace {

using namespace drawtest;
using platform::Brush;
using platform::FillMode;
using platform::Point;
using platform::Region;
using platform::RegionOp;

TEST(Regions, PolygonRegionTakesThePixelsInside) {
    const Point square[] = {{2, 3}, {7, 3}, {7, 9}, {2, 9}};
    EXPECT_EQ(Region::polygon(square), Region(Rect{2, 3, 7, 9}));
    // The slider handle: tip down at (10, 8), base one row below the top. Its axis is pixel
    // column 10, which ends in the single tip pixel.
    const Point handle[] = {{10, 8}, {5, 1}, {15, 1}, {10, 8}};
    const Region r = Region::polygon(handle);
    EXPECT_EQ(r.bounds(), (Rect{5, 1, 15, 8}));
    EXPECT_TRUE(r.contains(10, 7));
    EXPECT_FALSE(r.contains(9, 7));
    EXPECT_FALSE(r.contains(11, 7));
    EXPECT_TRUE(r.contains(5, 1));
    EXPECT_FALSE(r.contains(15, 1));  // right edge excluded
    EXPECT_FALSE(r.contains(5, 7));
    const Point line[] = {{0, 0}, {5, 5}};
    EXPECT_TRUE(Region::polygon(line).isEmpty());
}

TEST(Regions, ArrowTrianglesAreSymmetricAboutTheirAxis) {
    // The up arrow of a scroll bar box centred at (3, 3): (cx, cy - h - 1), (cx + s, cy + s - h),
    // (cx - s, cy + s - h) with s = 3 and h = 1.
    Paper p(7, 6);
    const Point arrow[] = {{3, 1}, {6, 5}, {0, 5}};
    p.canvas.fillRegion(Region::polygon(arrow), Brush::solid(kBlack));
    EXPECT_EQ(art(p.bitmap, {0, 0, 7, 6}),
              rows(".......", ".......", "...#...", "..###..", ".#####.", "......."));
}

TEST(Regions, CombineAndQuery) {
    const Region a(Rect{0, 0, 10, 10});
    const Region b(Rect{5, 5, 15, 15});
    struct Case {
        RegionOp op;
        Point inside;
        Point outside;
        int area;
    } cases[] = {
        {RegionOp::And, {7, 7}, {2, 2}, 25},     {RegionOp::Or, {12, 12}, {12, 2}, 175},
        {RegionOp::Xor, {2, 2}, {7, 7}, 150},    {RegionOp::Diff, {2, 7}, {7, 7}, 75},
        {RegionOp::Copy, {7, 7}, {12, 12}, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.op));
        Region r;
        r.combine(a, b, c.op);
        EXPECT_TRUE(r.contains(c.inside));
        EXPECT_FALSE(r.contains(c.outside));
        int area = 0;
        for (const Rect& rect : r.rects())
            area += rect.width() * rect.height();
        EXPECT_EQ(area, c.area);
    }
    Region self(a);
    self.combine(self, b, RegionOp::Diff);  // into one of its own operands
    EXPECT_FALSE(self.contains(7, 7));
    Region moved(a);
    moved.offset(3, -2);
    EXPECT_EQ(moved.bounds(), (Rect{3, -2, 13, 8}));
    EXPECT_TRUE(Region().isEmpty());
    EXPECT_TRUE(Region(Rect{4, 4, 4, 9}).isEmpty());
}

TEST(Regions, FillAndFrameRegion) {
    Paper p(8, 6);
    Region ring(Rect{0, 0, 7, 5});
    p.canvas.fillRegion(ring, Brush::solid(kBlack));
    p.canvas.frameRegion(ring, Brush::solid(kWhite), 2, 1);
    EXPECT_EQ(art(p.bitmap, {0, 0, 8, 6}),
              rows("........", "..###...", "..###...", "..###...", "........", "........"));
    // A triangle framed one pixel wide keeps its inside.
    Paper q(12, 10);
    const Point tri[] = {{1, 1}, {11, 1}, {6, 9}};
    const Region t = Region::polygon(tri);
    q.canvas.fillRegion(t, Brush::solid(Rgb{255, 0, 0}));
    q.canvas.frameRegion(t, Brush::solid(kBlack), 1, 1);
    EXPECT_EQ(q.bitmap.pixel(1, 1), kBlack);
    EXPECT_EQ(q.bitmap.pixel(6, 3), (Rgb{255, 0, 0}));
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 12; ++x) {
            // Every frame pixel is in the region and next to a pixel outside it.
            if (q.bitmap.pixel(x, y) != kBlack) continue;
            EXPECT_TRUE(t.contains(x, y));
            EXPECT_TRUE(!t.contains(x - 1, y) || !t.contains(x + 1, y) || !t.contains(x, y - 1) ||
                        !t.contains(x, y + 1));
        }
    }
}

TEST(Clip, IntersectExcludeAndSelectLimitDrawing) {
    Paper p(10, 4);
    Region none;
    EXPECT_FALSE(p.canvas.getClip(none));
    p.canvas.intersectClip({2, 0, 8, 4});
    p.canvas.excludeClip({4, 0, 6, 2});
    p.canvas.fillRect({0, 0, 10, 4}, Brush::solid(kBlack));
    EXPECT_EQ(art(p.bitmap, {0, 0, 10, 4}),
              rows("..##..##..", "..##..##..", "..######..", "..######.."));
    Region clip;
    ASSERT_TRUE(p.canvas.getClip(clip));
    EXPECT_EQ(clip.bounds(), (Rect{2, 0, 8, 4}));
    p.canvas.selectClip(nullptr);
    p.canvas.fillRect({0, 0, 1, 1}, Brush::solid(kBlack));
    EXPECT_EQ(p.bitmap.pixel(0, 0), kBlack);

    // Without a clip, excluding starts from the whole device.
    Paper q(4, 1);
    q.canvas.excludeClip({1, 0, 2, 1});
    q.canvas.fillRect({0, 0, 4, 1}, Brush::solid(kBlack));
    EXPECT_EQ(art(q.bitmap, {0, 0, 4, 1}), rows("#.##"));
}

TEST(Clip, RegionsAreDeviceCoordinatesRectanglesLogical) {
    Paper p(10, 3);
    p.canvas.setWindowOrigin({-2, 0});  // logical 0 is device 2
    const Region device(Rect{0, 0, 5, 3});
    p.canvas.selectClip(&device);
    p.canvas.intersectClip({1, 0, 10, 3});  // logical 1.. is device 3..
    p.canvas.fillRect({-2, 0, 8, 1}, Brush::solid(kBlack));
    EXPECT_EQ(art(p.bitmap, {0, 0, 10, 1}), rows("...##....."));
    EXPECT_EQ(p.canvas.clipBox(), (Rect{1, 0, 3, 3}));
}

TEST(Clip, WindowlessPaintRestoresOriginAndClipWithTheControlExcluded) {
    // A host paints with a clip; a windowless control at (30, 40), 20 by 10, paints inside it
    // with the origin moved and the clip narrowed, then puts both back and excludes itself.
    Paper p(64, 64);
    const Region hostClip(Rect{0, 0, 64, 64});
    p.canvas.selectClip(&hostClip);

    Region saved;
    ASSERT_TRUE(p.canvas.getClip(saved));
    const Rect control = Rect::fromXYWH(30, 40, 20, 10);
    p.canvas.intersectClip(control);
    const Point savedOrigin = p.canvas.setWindowOrigin({-control.left, -control.top});
    p.canvas.fillRect({-5, -5, 100, 100}, Brush::solid(kBlack));  // clipped to the control
    p.canvas.line(0, 0, 5, 0);
    p.canvas.setWindowOrigin(savedOrigin);
    p.canvas.selectClip(&saved);
    p.canvas.excludeClip(control);

    EXPECT_EQ(pixelsOf(p.bitmap, kBlack).size(), 200u);
    EXPECT_EQ(p.bitmap.pixel(29, 40), kWhite);
    EXPECT_EQ(p.bitmap.pixel(49, 49), kBlack);
    EXPECT_EQ(p.canvas.windowOrigin(), (Point{0, 0}));
    // What the host paints later does not cover the control.
    p.canvas.fillRect({0, 0, 64, 64}, Brush::solid(Rgb{0, 0, 255}));
    EXPECT_EQ(p.bitmap.pixel(35, 45), kBlack);
    EXPECT_EQ(p.bitmap.pixel(10, 10), (Rgb{0, 0, 255}));
}

TEST(Clip, SaveAndRestoreTheWholeState) {
    Paper p(6, 2);
    const int depth = p.canvas.save();
    EXPECT_EQ(depth, 1);
    p.canvas.setWindowOrigin({5, 5});
    p.canvas.intersectClip({5, 5, 6, 6});
    p.canvas.setPen(platform::Pen::solid(3, Rgb{1, 2, 3}));
    p.canvas.save();
    p.canvas.setTextColor(Rgb{9, 9, 9});
    p.canvas.restore(depth);  // back past both saves
    EXPECT_EQ(p.canvas.windowOrigin(), (Point{0, 0}));
    EXPECT_EQ(p.canvas.pen().width, 1);
    EXPECT_EQ(p.canvas.textColor(), kBlack);
    Region clip;
    EXPECT_FALSE(p.canvas.getClip(clip));
    p.canvas.restore();  // nothing saved any more: no change
    p.canvas.fillRect({0, 0, 6, 2}, Brush::solid(kBlack));
    EXPECT_EQ(pixelsOf(p.bitmap, kBlack).size(), 12u);
}

TEST(Clip, VisibleAreaOfAWindowSurfaceBoundsEverything) {
    // A child window's canvas on its top-level's backing surface: device (0, 0) at (4, 2) of
    // the surface, and only part of it visible.
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 12, 6);
    const Region visible(Rect{0, 0, 3, 2});
    {
        platform::Canvas c(surface, {4, 2}, &visible);
        EXPECT_EQ(c.deviceBounds(), (Rect{-4, -2, 8, 4}));
        const Region wide(Rect{-10, -10, 10, 10});
        c.selectClip(&wide);  // a clip never reaches beyond the visible area
        c.fillRect({-10, -10, 20, 20}, Brush::solid(kWhite));
        EXPECT_EQ(c.clipBox(), (Rect{0, 0, 3, 2}));
        EXPECT_EQ(c.pixel(0, 0), kWhite);
        EXPECT_FALSE(c.pixel(3, 0).has_value());
    }
    cairo_surface_flush(surface);
    const uint8_t* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    int painted = 0;
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 12; ++x) {
            const uint8_t* px = data + y * stride + x * 4;
            if (px[0] == 255 && px[3] == 255) {
                ++painted;
                EXPECT_TRUE(x >= 4 && x < 7 && y >= 2 && y < 4) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(painted, 6);
    cairo_surface_destroy(surface);
}

TEST(Clip, NullCanvasDrawsNothingButStillMeasures) {
    platform::Canvas c;
    EXPECT_TRUE(c.isNull());
    c.line(0, 0, 10, 10);
    c.rect({0, 0, 5, 5});
    c.fillRect({0, 0, 5, 5}, Brush::solid(kBlack));
    c.focusRect({0, 0, 5, 5});
    c.ellipse({0, 0, 5, 5});
    c.drawText("text", {0, 0, 50, 20}, 0);
    EXPECT_EQ(c.setDIBits(0, 0, 1, 1, 0, 0, 0, 1, platform::Bitmap(1, 1, 24, false).view()), 0);
    EXPECT_FALSE(c.pixel(0, 0).has_value());
    c.moveTo(3, 4);
    EXPECT_EQ(c.position(), (Point{3, 4}));
    // A canvas moved away from is null too.
    Paper p(2, 2);
    platform::Canvas taken(std::move(p.canvas));
    EXPECT_TRUE(p.canvas.isNull());
    EXPECT_FALSE(taken.isNull());
}

}  // namespace
