#pragma once
// The area an outline fills by the nonzero winding rule, as a scanline rasterizer fills it, worked
// out exactly: across each horizontal slab between two heights where an edge starts, ends or two
// edges cross, the filled length of a scanline changes linearly, so its value at the slab's middle
// times the slab's height is the slab's area. Independent of the polygon set it checks: no
// welding, no tolerance, no nesting.

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/vectors.h"

namespace nonzerofill {

using Contour = std::vector<Vector2>;

struct Edge {
    double x0, y0, x1, y1;  // y0 < y1
    int direction;          // +1 upward, -1 downward
};

inline std::vector<Edge> edgesOf(const std::vector<Contour>& contours) {
    std::vector<Edge> edges;
    for (const Contour& c : contours) {
        for (size_t i = 0; i < c.size(); ++i) {
            const Vector2& a = c[i];
            const Vector2& b = c[(i + 1) % c.size()];
            if (a[1] == b[1]) continue;
            if (a[1] < b[1])
                edges.push_back({a[0], a[1], b[0], b[1], 1});
            else
                edges.push_back({b[0], b[1], a[0], a[1], -1});
        }
    }
    return edges;
}

// The heights where the order of the edges along a scanline can change: their ends and the
// heights where two of them cross.
inline std::vector<double> breakHeights(const std::vector<Edge>& edges) {
    std::vector<double> ys;
    for (const Edge& e : edges)
        ys.insert(ys.end(), {e.y0, e.y1});
    std::vector<size_t> order(edges.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return edges[a].y0 < edges[b].y0; });
    for (size_t i = 0; i < order.size(); ++i) {
        const Edge& a = edges[order[i]];
        for (size_t j = i + 1; j < order.size() && edges[order[j]].y0 < a.y1; ++j) {
            const Edge& b = edges[order[j]];
            const double lo = std::max(a.y0, b.y0), hi = std::min(a.y1, b.y1);
            if (!(lo < hi)) continue;
            auto xAt = [](const Edge& e, double y) {
                return e.x0 + (e.x1 - e.x0) * (y - e.y0) / (e.y1 - e.y0);
            };
            const double d0 = xAt(a, lo) - xAt(b, lo), d1 = xAt(a, hi) - xAt(b, hi);
            if ((d0 < 0.0 && d1 > 0.0) || (d0 > 0.0 && d1 < 0.0))
                ys.push_back(lo + (hi - lo) * d0 / (d0 - d1));
        }
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    return ys;
}

// The length of the scanline at height y where the winding number is not 0.
inline double filledLength(const std::vector<Edge>& edges, double y,
                           std::vector<std::pair<double, int>>& crossings) {
    crossings.clear();
    for (const Edge& e : edges) {
        if (e.y0 <= y && y < e.y1)
            crossings.push_back({e.x0 + (e.x1 - e.x0) * (y - e.y0) / (e.y1 - e.y0), e.direction});
    }
    std::sort(crossings.begin(), crossings.end());
    double length = 0.0;
    int winding = 0;
    for (size_t i = 0; i + 1 < crossings.size(); ++i) {
        winding += crossings[i].second;
        if (winding != 0) length += crossings[i + 1].first - crossings[i].first;
    }
    return length;
}

inline double area(const std::vector<Contour>& contours) {
    const std::vector<Edge> edges = edgesOf(contours);
    const std::vector<double> ys = breakHeights(edges);
    std::vector<std::pair<double, int>> crossings;
    double total = 0.0;
    for (size_t i = 0; i + 1 < ys.size(); ++i)
        total += (ys[i + 1] - ys[i]) * filledLength(edges, 0.5 * (ys[i] + ys[i + 1]), crossings);
    return total;
}

// The summed length of the contours' edges: the faces are offset outward by a small distance, which
// adds at most that distance times this length to the area.
inline double outlineLength(const std::vector<Contour>& contours) {
    double length = 0.0;
    for (const Contour& c : contours) {
        for (size_t i = 0; i < c.size(); ++i) {
            const Vector2& a = c[i];
            const Vector2& b = c[(i + 1) % c.size()];
            length += std::hypot(b[0] - a[0], b[1] - a[1]);
        }
    }
    return length;
}

}  // namespace nonzerofill
