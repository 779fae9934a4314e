#pragma once
// The layer's own pixel rules for thin lines, polygons and ellipses, exact and independent of
// Cairo's rasteriser, so that what the interface code expects of one-pixel drawing holds to the
// pixel. Coordinates name pixel centres: pixel (x, y) is the point (x, y), so a shape drawn
// symmetric about a whole coordinate comes out symmetric about that pixel column or row.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "platform/draw/region.h"
#include "platform/rect.h"

namespace platform::raster {

// Pixels x0 .. x1 - 1 of row y.
struct Span {
    int y;
    int x0;
    int x1;
};

// Products of coordinates reach past 64 bits for lines across the whole coordinate range.
inline int64_t floorDiv(__int128 a, __int128 b) {  // b > 0
    return static_cast<int64_t>(a >= 0 ? a / b : -((-a + b - 1) / b));
}

// Visits the pixels of a one-pixel line from (x0, y0) towards (x1, y1), the end point
// excluded. Along the major axis every pixel is visited once; across it the line takes the
// pixel whose centre is nearest to the true line, a tie going to the larger coordinate, so a
// line and its reverse cover the same pixels apart from their end points. Only the steps whose
// major coordinate lies inside window are visited (the pixels themselves are the same).
template <class Plot>
void line(int x0, int y0, int x1, int y1, const Rect& window, Plot&& plot) {
    const int64_t dx = static_cast<int64_t>(x1) - x0;
    const int64_t dy = static_cast<int64_t>(y1) - y0;
    const int64_t adx = dx < 0 ? -dx : dx;
    const int64_t ady = dy < 0 ? -dy : dy;
    // Steps i of the major axis whose coordinate start + sign * i lies in [low, high).
    auto steps = [](int64_t start, int sign, int64_t count, int64_t low, int64_t high) {
        int64_t first = sign > 0 ? low - start : start - high + 1;
        int64_t last = sign > 0 ? high - start : start - low + 1;
        return std::pair<int64_t, int64_t>{std::max<int64_t>(first, 0),
                                           std::min<int64_t>(last, count)};
    };
    if (adx >= ady) {
        const int sx = dx > 0 ? 1 : -1;
        const auto [from, to] = steps(x0, sx, adx, window.left, window.right);
        for (int64_t i = from; i < to; ++i) {
            plot(static_cast<int>(x0 + sx * i),
                 static_cast<int>(y0 + floorDiv(static_cast<__int128>(2 * i) * dy + adx, 2 * adx)));
        }
    } else {
        const int sy = dy > 0 ? 1 : -1;
        const auto [from, to] = steps(y0, sy, ady, window.top, window.bottom);
        for (int64_t i = from; i < to; ++i) {
            plot(static_cast<int>(x0 + floorDiv(static_cast<__int128>(2 * i) * dx + ady, 2 * ady)),
                 static_cast<int>(y0 + sy * i));
        }
    }
}

template <class Plot>
void line(int x0, int y0, int x1, int y1, Plot&& plot) {
    constexpr int kFar = std::numeric_limits<int>::max();
    line(x0, y0, x1, y1, Rect{-kFar, -kFar, kFar, kFar}, plot);
}

// The spans of the pixels inside the polygon by the fill rule, row by row, for the rows
// firstRow .. lastRow - 1 only. Pixels on a left or top edge are inside, pixels on a right or
// bottom edge are not, so polygons that share an edge do not overlap.
void polygonSpans(std::span<const Point> points, FillMode mode, int firstRow, int lastRow,
                  std::vector<Span>& out);

// The ellipse inscribed in box (right and bottom excluded): centred at
// ((left + right - 1) / 2, (top + bottom - 1) / 2) with half-axes width / 2 and height / 2, one
// span per row of the box from the top, for the rows firstRow .. lastRow - 1 only. Every row
// and every column of the box holds at least one pixel, so the ellipse touches all four sides
// however thin it is.
void ellipseRows(const Rect& box, int firstRow, int lastRow, std::vector<Span>& rows);

// Splits the rows of a filled shape (one convex span per consecutive row, as ellipseRows
// gives) into its one-pixel outline and its interior.
void splitOutline(const std::vector<Span>& rows, std::vector<Span>& outline,
                  std::vector<Span>& interior);

// Whether the direction from the centre (cx, cy) to pixel (x, y) lies on the arc that starts
// at startDegrees and turns by sweepDegrees (counter-clockwise on screen when positive).
bool onArc(int cx, int cy, int x, int y, double startDegrees, double sweepDegrees);

}  // namespace platform::raster
