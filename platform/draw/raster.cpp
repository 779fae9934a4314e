#include "platform/draw/raster.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::raster {

namespace {

int64_t ceilDiv(__int128 a, __int128 b) {  // b > 0
    return static_cast<int64_t>(a >= 0 ? (a + b - 1) / b : -((-a) / b));
}

struct Edge {
    int64_t x0, y0, x1, y1;  // y0 < y1
    int direction;           // +1 when the polygon runs downwards along it
};

struct Crossing {
    int64_t boundary;  // the first pixel whose centre lies right of the crossing
    int direction;
};

}  // namespace

void polygonSpans(std::span<const Point> points, FillMode mode, int firstRow, int lastRow,
                  std::vector<Span>& out) {
    const size_t n = points.size();
    if (n < 3) return;
    std::vector<Edge> edges;
    edges.reserve(n);
    int64_t top = points[0].y;
    int64_t bottom = points[0].y;
    for (size_t i = 0; i < n; ++i) {
        const Point a = points[i];
        const Point b = points[(i + 1) % n];
        top = std::min<int64_t>(top, a.y);
        bottom = std::max<int64_t>(bottom, a.y);
        if (a.y == b.y) continue;
        if (a.y < b.y) {
            edges.push_back({a.x, a.y, b.x, b.y, 1});
        } else {
            edges.push_back({b.x, b.y, a.x, a.y, -1});
        }
    }
    top = std::max<int64_t>(top, firstRow);
    bottom = std::min<int64_t>(bottom, lastRow);
    std::vector<Crossing> crossings;
    for (int64_t y = top; y < bottom; ++y) {
        // An edge from y0 to y1 crosses row y when y0 <= y < y1 (top in, bottom out).
        crossings.clear();
        for (const Edge& e : edges) {
            if (y < e.y0 || y >= e.y1) continue;
            // The crossing lies at X = x0 + (y - y0) dx / dy; the pixels right of it start at
            // ceil(X) (left edges in, right edges out).
            const int64_t dy = e.y1 - e.y0;
            const __int128 numerator =
                static_cast<__int128>(e.x0) * dy + static_cast<__int128>(y - e.y0) * (e.x1 - e.x0);
            crossings.push_back({ceilDiv(numerator, dy), e.direction});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& a, const Crossing& b) { return a.boundary < b.boundary; });
        if (mode == FillMode::Alternate) {
            for (size_t i = 0; i + 1 < crossings.size(); i += 2) {
                if (crossings[i].boundary < crossings[i + 1].boundary) {
                    out.push_back({static_cast<int>(y), static_cast<int>(crossings[i].boundary),
                                   static_cast<int>(crossings[i + 1].boundary)});
                }
            }
        } else {
            int winding = 0;
            int64_t start = 0;
            for (const Crossing& c : crossings) {
                const int before = winding;
                winding += c.direction;
                if (before == 0 && winding != 0) {
                    start = c.boundary;
                } else if (before != 0 && winding == 0 && start < c.boundary) {
                    out.push_back({static_cast<int>(y), static_cast<int>(start),
                                   static_cast<int>(c.boundary)});
                }
            }
        }
    }
}

void ellipseRows(const Rect& boxIn, int firstRow, int lastRow, std::vector<Span>& rows) {
    Rect box{std::min(boxIn.left, boxIn.right), std::min(boxIn.top, boxIn.bottom),
             std::max(boxIn.left, boxIn.right), std::max(boxIn.top, boxIn.bottom)};
    rows.clear();
    const int64_t w = box.width();
    const int64_t h = box.height();
    if (w <= 0 || h <= 0) return;
    // In doubled coordinates the centre is (cx2, cy2) and pixel (x, y) lies inside when
    // (2x - cx2)^2 h^2 + (2y - cy2)^2 w^2 <= w^2 h^2.
    const int64_t cx2 = static_cast<int64_t>(box.left) + box.right - 1;
    const int64_t cy2 = static_cast<int64_t>(box.top) + box.bottom - 1;
    const __int128 w2 = static_cast<__int128>(w) * w;
    const __int128 h2 = static_cast<__int128>(h) * h;
    const int64_t parity = (w - 1) & 1;  // 2x - cx2 always has the parity of w - 1
    // The largest |2x - cx2| inside on row y, or -1 when no pixel centre of the row is inside.
    auto reach = [&](int64_t y) {
        const int64_t dy2 = 2 * y - cy2;
        const __int128 room = w2 * h2 - static_cast<__int128>(dy2) * dy2 * w2;
        int64_t k = static_cast<int64_t>(std::sqrt(static_cast<long double>(room) / h2));
        while (k > 0 && static_cast<__int128>(k) * k * h2 > room)
            --k;
        while (static_cast<__int128>(k + 1) * (k + 1) * h2 <= room)
            ++k;
        if ((k & 1) != parity) --k;
        return k;
    };
    // The middle row(s) reach farthest; columns beyond them get their middle pixel(s) on
    // those rows, so the ellipse reaches the full width of the box.
    const int64_t middle = box.top + (h - 1) / 2;
    const int64_t middleEnd = middle + 1 + ((h - 1) & 1);
    const bool widen = reach(middle) < w - 1;
    const int64_t from = std::max<int64_t>(box.top, firstRow);
    const int64_t to = std::min<int64_t>(box.bottom, lastRow);
    for (int64_t y = from; y < to; ++y) {
        if (widen && y >= middle && y < middleEnd) {
            rows.push_back({static_cast<int>(y), box.left, box.right});
            continue;
        }
        int64_t k = reach(y);
        // A row the curve passes between pixel centres still gets its middle pixel(s).
        if (k < 0) k = parity;
        rows.push_back({static_cast<int>(y), static_cast<int>((cx2 - k) / 2),
                        static_cast<int>((cx2 + k) / 2 + 1)});
    }
}

void splitOutline(const std::vector<Span>& rows, std::vector<Span>& outline,
                  std::vector<Span>& interior) {
    for (size_t i = 0; i < rows.size(); ++i) {
        const Span& r = rows[i];
        if (r.x0 >= r.x1) continue;
        // A pixel is inside the outline when its four neighbours belong to the shape.
        int in0 = r.x0 + 1;
        int in1 = r.x1 - 1;
        if (i == 0 || i + 1 == rows.size() || rows[i - 1].y != r.y - 1 ||
            rows[i + 1].y != r.y + 1) {
            in1 = in0;
        } else {
            in0 = std::max({in0, rows[i - 1].x0, rows[i + 1].x0});
            in1 = std::min({in1, rows[i - 1].x1, rows[i + 1].x1});
        }
        if (in0 < in1) {
            interior.push_back({r.y, in0, in1});
            if (r.x0 < in0) outline.push_back({r.y, r.x0, in0});
            if (in1 < r.x1) outline.push_back({r.y, in1, r.x1});
        } else {
            outline.push_back(r);
        }
    }
}

bool onArc(int cx, int cy, int x, int y, double startDegrees, double sweepDegrees) {
    if (std::fabs(sweepDegrees) >= 360.0) return true;
    if (x == cx && y == cy) return true;
    double angle = std::atan2(static_cast<double>(cy - y), static_cast<double>(x - cx)) *
                   (180.0 / std::numbers::pi);
    const double from = sweepDegrees >= 0 ? startDegrees : startDegrees + sweepDegrees;
    double turn = std::fmod(angle - from, 360.0);
    if (turn < 0) turn += 360.0;
    // Pixels a hair past either end still count, so the ends of the arc are not lost to
    // rounding of the angle.
    constexpr double kSlack = 1e-7;
    return turn <= std::fabs(sweepDegrees) + kSlack || turn >= 360.0 - kSlack;
}

}  // namespace platform::raster
