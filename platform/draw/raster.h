#pragma once
// The layer's own pixel rules for thin lines, polygons and ellipses, exact and independent of
// Cairo's rasteriser, so that what the interface code expects of one-pixel drawing holds to the
// pixel. Everything works in whole-pixel coordinates; pixel (x, y) has its centre at
// (x + 0.5, y + 0.5).

#include <cstdint>
#include <span>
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

inline int64_t floorDiv(int64_t a, int64_t b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Visits the pixels of a one-pixel line from (x0, y0) towards (x1, y1), the end point
// excluded. Along the major axis every pixel is visited once; across it the line takes the
// pixel whose centre is nearest to the true line, a tie going to the larger coordinate, so a
// line and its reverse cover the same pixels apart from their end points.
template <class Plot>
void line(int x0, int y0, int x1, int y1, Plot&& plot) {
    const int64_t dx = static_cast<int64_t>(x1) - x0;
    const int64_t dy = static_cast<int64_t>(y1) - y0;
    const int64_t adx = dx < 0 ? -dx : dx;
    const int64_t ady = dy < 0 ? -dy : dy;
    if (adx >= ady) {
        const int sx = dx > 0 ? 1 : -1;
        for (int64_t i = 0; i < adx; ++i) {
            plot(static_cast<int>(x0 + sx * i),
                 static_cast<int>(y0 + floorDiv(2 * i * dy + adx, 2 * adx)));
        }
    } else {
        const int sy = dy > 0 ? 1 : -1;
        for (int64_t i = 0; i < ady; ++i) {
            plot(static_cast<int>(x0 + floorDiv(2 * i * dx + ady, 2 * ady)),
                 static_cast<int>(y0 + sy * i));
        }
    }
}

// The spans of the pixels whose centres lie inside the polygon by the fill rule, row by row.
void polygonSpans(std::span<const Point> points, FillMode mode, std::vector<Span>& out);

// The ellipse inscribed in box (right and bottom excluded): one span per row of the box, from
// the top. Every row and every column of the box holds at least one pixel, so the ellipse
// touches all four sides however thin it is.
void ellipseRows(const Rect& box, std::vector<Span>& rows);

// Splits the rows of a filled shape (one convex span per consecutive row, as ellipseRows
// gives) into its one-pixel outline and its interior.
void splitOutline(const std::vector<Span>& rows, std::vector<Span>& outline,
                  std::vector<Span>& interior);

// Whether the direction from the centre (cx, cy) to pixel (x, y) lies on the arc that starts
// at startDegrees and turns by sweepDegrees (counter-clockwise on screen when positive).
bool onArc(int cx, int cy, int x, int y, double startDegrees, double sweepDegrees);

}  // namespace platform::raster
