// Rectangles, frames, fills, inversion, focus frames, hatches, ellipses, arcs, sectors and
// polygons of the canvas, to the pixel.

#include <cstdlib>
#include <vector>

#include "draw_test_support.h"

namespace {

using namespace drawtest;
using platform::BackgroundMode;
using platform::Brush;
using platform::FillMode;
using platform::Hatch;
using platform::Pen;
using platform::Point;

constexpr Rgb kRed{255, 0, 0};

TEST(Shapes, RectangleOutlineThroughItsOuterPixels) {
    // The outline of (0, 0, 10, 10) through (0, 0), (0, 9), (9, 9), (9, 0): pixels 0 to 9.
    Paper p(11, 11);
    p.canvas.rect({0, 0, 10, 10});
    const auto ink = pixelsOf(p.bitmap, kBlack);
    EXPECT_EQ(ink.size(), 36u);
    EXPECT_TRUE(ink.count({0, 0}) && ink.count({9, 0}) && ink.count({0, 9}) && ink.count({9, 9}));
    EXPECT_FALSE(ink.count({10, 0}) || ink.count({0, 10}) || ink.count({5, 5}));

    // The same outline as the four pen lines of the interface's drawRect.
    Paper q(11, 11);
    const Point path[] = {{0, 0}, {0, 9}, {9, 9}, {9, 0}, {0, 0}};
    q.canvas.polyline(path);
    EXPECT_EQ(pixelsOf(q.bitmap, kBlack), ink);
}

TEST(Shapes, RectangleFillsInsideWithTheBrushOrShrinksWithoutPen) {
    Paper p(6, 5);
    p.canvas.setBrush(Brush::solid(kRed));
    p.canvas.rect({0, 0, 5, 4});
    EXPECT_EQ(art(p.bitmap, {0, 0, 6, 5}), rows("#####.", "#ooo#.", "#ooo#.", "#####.", "......"));

    Paper q(6, 5);
    q.canvas.setPen(Pen::none());
    q.canvas.setBrush(Brush::solid(kBlack));
    q.canvas.rect({0, 0, 5, 4});
    EXPECT_EQ(art(q.bitmap, {0, 0, 6, 5}), rows("####..", "####..", "####..", "......", "......"));
}

TEST(Shapes, FillFrameAndInvertRectangles) {
    Paper p(8, 6);
    p.canvas.fillRect({1, 1, 4, 3}, Brush::solid(kBlack));
    p.canvas.frameRect({4, 1, 8, 6}, Brush::solid(kBlack));
    EXPECT_EQ(art(p.bitmap, {0, 0, 8, 6}),
              rows("........", ".#######", ".####..#", "....#..#", "....#..#", "....####"));
    p.canvas.invertRect({0, 0, 3, 2});
    EXPECT_EQ(art(p.bitmap, {0, 0, 4, 3}), rows("###.", "#..#", ".###"));
    p.canvas.invertRect({0, 0, 3, 2});  // inverting twice restores
    EXPECT_EQ(art(p.bitmap, {0, 0, 4, 3}), rows("....", ".###", ".###"));
}

TEST(Shapes, DegenerateAndReversedRectangles) {
    Paper p(5, 5);
    p.canvas.fillRect({3, 3, 1, 1}, Brush::solid(kBlack));  // corners given the other way
    p.canvas.frameRect({0, 4, 5, 4}, Brush::solid(kRed));   // empty: nothing
    p.canvas.rect({4, 0, 4, 5});                            // empty: nothing
    EXPECT_EQ(art(p.bitmap, {0, 0, 5, 5}), rows(".....", ".##..", ".##..", ".....", "....."));
}

TEST(Shapes, FocusFrameInvertsEveryOtherPixelAndUndoesItself) {
    Paper p(7, 5);
    p.canvas.focusRect({0, 0, 7, 5});
    EXPECT_EQ(art(p.bitmap, {0, 0, 7, 5}),
              rows("#.#.#.#", ".......", "#.....#", ".......", "#.#.#.#"));
    // The dots follow device pixels: the same frame one pixel further right takes the others.
    Paper q(8, 6);
    q.canvas.setWindowOrigin({-1, 0});
    q.canvas.focusRect({0, 0, 7, 5});
    EXPECT_EQ(art(q.bitmap, {0, 0, 8, 6}),
              rows("..#.#.#.", ".#.....#", "........", ".#.....#", "..#.#.#.", "........"));
    p.canvas.focusRect({0, 0, 7, 5});
    EXPECT_TRUE(pixelsOf(p.bitmap, kBlack).empty());
}

TEST(Shapes, HatchedBrushFollowsBackgroundMode) {
    // The selection marquee: a white forward-diagonal hatch on red, anchored at device (0, 0).
    Paper p(10, 10);
    p.canvas.fillRect({0, 0, 10, 10}, Brush::solid(kBlack));
    p.canvas.setBackgroundColor(kRed);
    p.canvas.setBackgroundMode(BackgroundMode::Opaque);
    p.canvas.frameRect({0, 0, 10, 10}, Brush::hatched(Hatch::ForwardDiagonal, kWhite));
    EXPECT_EQ(art(p.bitmap, {0, 0, 10, 3}), rows(".ooooooo.o", "o########.", "o########o"));
    EXPECT_EQ(p.bitmap.pixel(0, 8), kWhite);
    EXPECT_EQ(p.bitmap.pixel(1, 9), kWhite);

    // Transparent: the gaps keep what was there.
    Paper q(8, 8);
    q.canvas.fillRect({0, 0, 8, 8}, Brush::solid(kBlack));
    q.canvas.setBackgroundMode(BackgroundMode::Transparent);
    q.canvas.fillRect({0, 0, 8, 8}, Brush::hatched(Hatch::Cross, kWhite));
    EXPECT_EQ(art(q.bitmap, {0, 0, 8, 8}), rows("####.###", "####.###", "####.###", "........",
                                                "####.###", "####.###", "####.###", "####.###"));
}

TEST(Shapes, CircleOfTheInterfaceHasItsCentreAndRadius) {
    // drawCircle of (0, 0, 11, 11): centre (5, 5), radius 5, drawn as a full arc.
    Paper p(12, 12);
    p.canvas.moveTo(10, 5);
    p.canvas.arc(5, 5, 5, 0, 360);
    EXPECT_EQ(art(p.bitmap, {0, 0, 11, 11}), rows("...#####...",  //
                                                  "..#.....#..",  //
                                                  ".#.......#.",  //
                                                  "#.........#",  //
                                                  "#.........#",  //
                                                  "#.........#",  //
                                                  "#.........#",  //
                                                  "#.........#",  //
                                                  ".#.......#.",  //
                                                  "..#.....#..",  //
                                                  "...#####..."));
    EXPECT_EQ(p.canvas.position(), (Point{10, 5}));
}

TEST(Shapes, EllipsesTouchEveryEdgeOfTheirBoxSymmetrically) {
    const Rect boxes[] = {{0, 0, 11, 11}, {0, 0, 20, 9}, {0, 0, 4, 25}, {0, 0, 30, 2},
                          {0, 0, 2, 2},   {0, 0, 1, 7},  {0, 0, 12, 12}};
    for (const Rect& box : boxes) {
        SCOPED_TRACE(testing::Message() << box.width() << "x" << box.height());
        Paper p(box.width() + 2, box.height() + 2);
        p.canvas.setBrush(Brush::solid(kRed));
        p.canvas.ellipse(box.offset(1, 1));
        const int w = box.width(), h = box.height();
        std::vector<bool> row(h), column(w);
        for (int y = 0; y < h + 2; ++y) {
            for (int x = 0; x < w + 2; ++x) {
                const bool painted = p.bitmap.pixel(x, y) != kWhite;
                if (!painted) continue;
                ASSERT_TRUE(x >= 1 && x <= w && y >= 1 && y <= h) << "outside the box";
                row[y - 1] = column[x - 1] = true;
                // Mirror images across both axes are painted the same.
                EXPECT_EQ(p.bitmap.pixel(w + 1 - x, y), p.bitmap.pixel(x, y));
                EXPECT_EQ(p.bitmap.pixel(x, h + 1 - y), p.bitmap.pixel(x, y));
            }
        }
        for (bool b : row)
            EXPECT_TRUE(b);
        for (bool b : column)
            EXPECT_TRUE(b);
        if (w > 3 && h > 3) {
            EXPECT_EQ(p.bitmap.pixel(1, 1), kWhite);  // corners stay out
            EXPECT_EQ(p.bitmap.pixel(1 + w / 2, 1 + h / 2), kRed);
        }
    }
}

TEST(Shapes, EllipseOutlineIsOnePixelAroundTheBrush) {
    Paper p(9, 7);
    p.canvas.setBrush(Brush::solid(kRed));
    p.canvas.ellipse({0, 0, 9, 7});
    EXPECT_EQ(art(p.bitmap, {0, 0, 9, 7}), rows("..#####..",  //
                                                ".#ooooo#.",  //
                                                "#ooooooo#",  //
                                                "#ooooooo#",  //
                                                "#ooooooo#",  //
                                                ".#ooooo#.",  //
                                                "..#####.."));
}

TEST(Shapes, HalfDiscsOfARadioRing) {
    // Four sectors of 180 degrees from 45 and from 225 degrees: the upper-left half and the
    // lower-right half meet on the diagonal.
    Paper p(13, 13);
    p.canvas.setPen(Pen::solid(1, kBlack));
    p.canvas.setBrush(Brush::solid(kBlack));
    p.canvas.pie(6, 6, 6, 45, 180);
    EXPECT_EQ(p.bitmap.pixel(2, 2), kBlack);    // upper left
    EXPECT_EQ(p.bitmap.pixel(10, 10), kWhite);  // lower right
    EXPECT_EQ(p.bitmap.pixel(0, 6), kBlack);
    EXPECT_EQ(p.bitmap.pixel(12, 6), kWhite);
    EXPECT_EQ(p.bitmap.pixel(6, 6), kBlack);  // the centre belongs to the sector
    p.canvas.setPen(Pen::solid(1, kRed));
    p.canvas.setBrush(Brush::solid(kRed));
    p.canvas.pie(6, 6, 6, 225, 180);
    EXPECT_EQ(p.bitmap.pixel(10, 10), kRed);
    EXPECT_EQ(p.bitmap.pixel(2, 2), kBlack);
    // Together the halves cover the whole disc.
    for (int y = 0; y < 13; ++y) {
        for (int x = 0; x < 13; ++x) {
            const int dx = x - 6, dy = y - 6;
            if (dx * dx + dy * dy <= 30) {
                EXPECT_NE(p.bitmap.pixel(x, y), kWhite) << x << "," << y;
            }
        }
    }
}

TEST(Shapes, ArcDrawsOnlyItsSweep) {
    Paper p(21, 21);
    p.canvas.moveTo(20, 10);
    p.canvas.arc(10, 10, 10, 0, 90);  // from the right end counter-clockwise to the top
    EXPECT_EQ(p.canvas.position(), (Point{10, 0}));
    EXPECT_EQ(p.bitmap.pixel(20, 10), kBlack);
    EXPECT_EQ(p.bitmap.pixel(10, 0), kBlack);
    EXPECT_EQ(p.bitmap.pixel(17, 3), kBlack);
    for (const auto& [x, y] : pixelsOf(p.bitmap, kBlack)) {
        EXPECT_TRUE(x >= 10 && y <= 10) << x << "," << y;
    }
    Paper q(21, 21);
    q.canvas.moveTo(10, 0);
    q.canvas.arc(10, 10, 10, 90, -90);  // the same quarter clockwise
    EXPECT_EQ(pixelsOf(q.bitmap, kBlack), pixelsOf(p.bitmap, kBlack));
}

TEST(Shapes, PolygonFillKeepsLeftAndTopEdgesOnly) {
    Paper p(12, 12);
    p.canvas.setPen(Pen::none());
    p.canvas.setBrush(Brush::solid(kBlack));
    const Point square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    p.canvas.polygon(square);
    EXPECT_EQ(pixelsOf(p.bitmap, kBlack).size(), 100u);
    EXPECT_EQ(p.bitmap.pixel(9, 9), kBlack);
    EXPECT_EQ(p.bitmap.pixel(10, 5), kWhite);
    EXPECT_EQ(p.bitmap.pixel(5, 10), kWhite);
}

TEST(Shapes, SelfCrossingPolygonByFillMode) {
    // A five-pointed star: alternate filling leaves the middle pentagon empty, winding fills it.
    const Point star[] = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
    Paper alternate(41, 40), winding(41, 40);
    for (Paper* p : {&alternate, &winding}) {
        p->canvas.setPen(Pen::none());
        p->canvas.setBrush(Brush::solid(kBlack));
    }
    alternate.canvas.polygon(star, FillMode::Alternate);
    winding.canvas.polygon(star, FillMode::Winding);
    EXPECT_EQ(alternate.bitmap.pixel(20, 20), kWhite);
    EXPECT_EQ(winding.bitmap.pixel(20, 20), kBlack);
    EXPECT_EQ(alternate.bitmap.pixel(20, 5), kBlack);  // a point of the star
    EXPECT_EQ(winding.bitmap.pixel(20, 5), kBlack);
}

TEST(Shapes, PolygonOutlineClosesThroughEveryVertex) {
    // The work-end marker of the time ruler: filled red, framed black.
    Paper p(10, 12);
    p.canvas.setBrush(Brush::solid(kRed));
    const int l = 1, t = 1, r = 8, b = 10;
    const Point marker[] = {{r, t}, {r, b}, {r - 3, b}, {l, t + 4}, {r - 3, t}, {r, t}};
    p.canvas.polygon(marker);
    for (const Point& v : marker)
        EXPECT_EQ(p.bitmap.pixel(v.x, v.y), kBlack);
    EXPECT_EQ(p.bitmap.pixel(6, 5), kRed);
    EXPECT_EQ(p.bitmap.pixel(0, 0), kWhite);
}

}  // namespace

namespace {

TEST(Shapes, ClippedShapesMatchTheirUnclippedPixels) {
    // Shapes work out only the rows and columns the clip can show; what shows is unchanged.
    auto drawAll = [](Canvas& c) {
        c.setPen(Pen::solid(1, kBlack));
        c.setBrush(Brush::solid(kRed));
        c.ellipse({2, 3, 37, 28});
        c.moveTo(30, 15);
        c.arc(20, 15, 10, 10, 200);
        c.pie(20, 15, 8, 200, 100);
        const Point star[] = {{20, 0}, {32, 30}, {0, 10}, {40, 10}, {8, 30}};
        c.polygon(star);
        c.line(-5, 29, 45, 1);
    };
    Paper whole(40, 30);
    drawAll(whole.canvas);
    Paper part(40, 30);
    part.canvas.intersectClip({9, 7, 26, 19});
    drawAll(part.canvas);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            const bool shown = x >= 9 && x < 26 && y >= 7 && y < 19;
            EXPECT_EQ(part.bitmap.pixel(x, y), shown ? whole.bitmap.pixel(x, y) : kWhite)
                << x << "," << y;
        }
    }
}

TEST(Shapes, FarCoordinatesCostOnlyWhatShows) {
    // Shapes reaching a billion pixels away draw their visible part without walking the rest.
    Paper p(10, 10);
    p.canvas.line(-1000000000, 5, 1000000000, 5);
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(p.bitmap.pixel(x, 5), kBlack);
    p.canvas.setBrush(Brush::solid(kRed));
    p.canvas.ellipse({-1000000000, -1000000000, 1000000000, 1000000000});
    EXPECT_EQ(p.bitmap.pixel(3, 3), kRed);
    const Point far[] = {{-1000000000, -1000000000}, {1000000000, -1000000000}, {0, 1000000000}};
    p.canvas.setBrush(Brush::solid(kBlack));
    p.canvas.setPen(Pen::none());
    p.canvas.polygon(far);
    EXPECT_EQ(p.bitmap.pixel(3, 3), kBlack);
    Bitmap dot(1, 1, 24, false);
    dot.setPixel(0, 0, kWhite);
    p.canvas.stretchDIBits({-1000000000, -1000000000, 1000000000, 1000000000}, {0, 0, 1, 1},
                           dot.view(), platform::RasterOp::Copy);
    EXPECT_EQ(p.bitmap.pixel(3, 3), kWhite);
    // A line across the whole coordinate range, one step off the diagonal: steep, so one
    // pixel in every row, next to the diagonal.
    p.canvas.setPen(Pen::solid(1, kBlack));
    p.canvas.line(-2000000000, -2000000000, 2000000000, 2000000001);
    for (int y = 0; y < 10; ++y) {
        int count = 0;
        for (int x = 0; x < 10; ++x) {
            if (p.bitmap.pixel(x, y) != kBlack) continue;
            ++count;
            EXPECT_LE(std::abs(x - y), 1) << x << "," << y;
        }
        EXPECT_EQ(count, 1) << y;
    }
}

}  // namespace
