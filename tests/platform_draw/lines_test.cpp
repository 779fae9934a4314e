// One-pixel lines of the canvas: the end point excluded, every octant, origin and polylines.

#include <cmath>
#include <cstdlib>

#include "draw_test_support.h"
#include "platform/draw/raster.h"

namespace {

using namespace drawtest;
using platform::Point;

std::set<std::pair<int, int>> linePixels(int x0, int y0, int x1, int y1) {
    std::set<std::pair<int, int>> out;
    platform::raster::line(x0, y0, x1, y1, [&](int x, int y) {
        EXPECT_TRUE(out.insert({x, y}).second) << "pixel visited twice";
    });
    return out;
}

TEST(Lines, HorizontalLineExcludesItsEndPoint) {
    Paper p(8, 3);
    p.canvas.line(0, 1, 5, 1);
    EXPECT_EQ(art(p.bitmap, {0, 0, 8, 3}), rows("........", "#####...", "........"));
    p.canvas.line(7, 0, 7, 0);  // a line to its own start draws nothing
    EXPECT_EQ(p.bitmap.pixel(7, 0), kWhite);
}

TEST(Lines, ShallowLineTakesTheNearestPixelWithTiesGoingDown) {
    Paper p(6, 4);
    p.canvas.line(0, 0, 4, 2);  // at x = 1 and x = 3 the true line passes half-way
    EXPECT_EQ(art(p.bitmap, {0, 0, 6, 4}), rows("#.....", ".##...", "...#..", "......"));
}

// Every direction: one pixel per step of the major axis, none farther than half a pixel from
// the true line, the start drawn and the end not, and the reverse line covers the same pixels.
TEST(Lines, EveryOctantFollowsTheSameRule) {
    const int ends[][2] = {{7, 0},  {7, 3},  {7, 7},  {3, 7},   {0, 7},   {-3, 7},
                           {-7, 7}, {-7, 3}, {-7, 0}, {-7, -3}, {-7, -7}, {-3, -7},
                           {0, -7}, {3, -7}, {7, -7}, {7, -3},  {9, 4},   {-2, -9}};
    for (const auto& e : ends) {
        SCOPED_TRACE(testing::Message() << "to (" << e[0] << ", " << e[1] << ")");
        const int dx = e[0], dy = e[1];
        const auto forward = linePixels(0, 0, dx, dy);
        const int steps = std::max(std::abs(dx), std::abs(dy));
        EXPECT_EQ(static_cast<int>(forward.size()), steps);
        EXPECT_TRUE(forward.count({0, 0}));
        EXPECT_FALSE(forward.count({dx, dy}));
        std::set<int> major;
        for (const auto& [x, y] : forward) {
            if (std::abs(dx) >= std::abs(dy)) {
                EXPECT_LE(std::abs(y - static_cast<double>(x) * dy / dx), 0.5);
                major.insert(x);
            } else {
                EXPECT_LE(std::abs(x - static_cast<double>(y) * dx / dy), 0.5);
                major.insert(y);
            }
        }
        EXPECT_EQ(static_cast<int>(major.size()), steps);
        auto reverse = linePixels(dx, dy, 0, 0);
        auto a = forward;
        a.insert({dx, dy});
        reverse.insert({0, 0});
        EXPECT_EQ(a, reverse);
    }
}

TEST(Lines, CanvasDrawsTheRasteriserPixelsAtTheWindowOrigin) {
    // A windowless control at (30, 40) of its host draws with the host's origin moved so that
    // its own (0, 0) is the host's (30, 40).
    Paper p(48, 48);
    p.canvas.setWindowOrigin({-30, -40});
    p.canvas.line(0, 0, 5, 0);
    std::set<std::pair<int, int>> expected;
    for (int x = 30; x < 35; ++x)
        expected.insert({x, 40});
    EXPECT_EQ(pixelsOf(p.bitmap, kBlack), expected);

    Paper q(20, 20);
    q.canvas.setWindowOrigin({-3, -2});
    q.canvas.line(1, 1, 12, 9);
    std::set<std::pair<int, int>> shifted;
    for (const auto& [x, y] : linePixels(1, 1, 12, 9))
        shifted.insert({x + 3, y + 2});
    EXPECT_EQ(pixelsOf(q.bitmap, kBlack), shifted);
}

TEST(Lines, LineToMovesTheCurrentPosition) {
    Paper p(6, 6);
    p.canvas.moveTo(0, 0);
    p.canvas.lineTo(4, 0);
    p.canvas.lineTo(4, 4);
    EXPECT_EQ(p.canvas.position(), (Point{4, 4}));
    EXPECT_EQ(art(p.bitmap, {0, 0, 6, 6}),
              rows("#####.", "....#.", "....#.", "....#.", "......", "......"));
}

TEST(Lines, PolylineJoinsSegmentsAndLeavesTheLastPointOut) {
    // The sunken edges of a scroll-bar box: right - 1 to the left, then down.
    Paper p(6, 5);
    const Point edge[] = {{4, 0}, {0, 0}, {0, 5}};
    p.canvas.moveTo(5, 4);
    p.canvas.polyline(edge);
    EXPECT_EQ(art(p.bitmap, {0, 0, 6, 5}), rows("#####.", "#.....", "#.....", "#.....", "#....."));
    EXPECT_EQ(p.canvas.position(), (Point{5, 4}));
}

TEST(Lines, NullPenDrawsNothing) {
    Paper p(6, 3);
    p.canvas.setPen(platform::Pen::none());
    p.canvas.line(0, 1, 6, 1);
    EXPECT_TRUE(pixelsOf(p.bitmap, kBlack).empty());
}

TEST(Lines, WidePenCoversTheSegmentAndStaysNearIt) {
    // The two-pixel check mark of a check box.
    Paper p(20, 20);
    p.canvas.setPen(platform::Pen::solid(2, kBlack));
    const Point mark[] = {{4, 8}, {7, 13}, {15, 5}};
    p.canvas.polyline(mark);
    const auto ink = pixelsOf(p.bitmap, kBlack);
    EXPECT_TRUE(ink.count({4, 8}));
    EXPECT_TRUE(ink.count({7, 13}) || ink.count({7, 12}));
    EXPECT_TRUE(ink.count({15, 5}) || ink.count({14, 5}));
    // Two pixels wide: clearly more ink than a one-pixel line, all of it within 2 pixels.
    EXPECT_GT(ink.size(), 20u);
    for (const auto& [x, y] : ink) {
        EXPECT_TRUE(x >= 2 && x <= 17 && y >= 3 && y <= 15) << x << "," << y;
    }
}

}  // namespace
