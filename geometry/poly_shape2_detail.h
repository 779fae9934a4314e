#pragma once
// Small plane predicates shared by the PolyShape2 sources.

#include <cmath>
#include <span>
#include <vector>

#include "core/arrays.h"
#include "core/vectors.h"

namespace polyshape {

// (a - o) x (b - o): positive when o, a, b turn left.
inline double cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

inline double distanceSquared(const Vector2& a, const Vector2& b) {
    const double dx = a[0] - b[0], dy = a[1] - b[1];
    return dx * dx + dy * dy;
}

inline bool isFinite(const Vector2& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]);
}

// The distance of p from the line through a and b; from a when a and b are one place.
inline double distanceToLine(const Vector2& p, const Vector2& a, const Vector2& b) {
    const double length2 = distanceSquared(a, b);
    if (length2 == 0.0) return std::sqrt(distanceSquared(p, a));
    return std::fabs(cross(a, b, p)) / std::sqrt(length2);
}

enum class Location { Outside, Inside, Boundary };

// Where p lies with respect to the closed polygon through the points (even-odd rule); Boundary
// when it lies on an edge.
inline Location locatePoint(const Vector2Array& points, std::span<const int> polygon,
                            const Vector2& p) {
    bool inside = false;
    const int n = int(polygon.size());
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const Vector2& a = points[polygon[i]];
        const Vector2& b = points[polygon[j]];
        if (cross(a, b, p) == 0.0 && std::fmin(a[0], b[0]) <= p[0] &&
            p[0] <= std::fmax(a[0], b[0]) && std::fmin(a[1], b[1]) <= p[1] &&
            p[1] <= std::fmax(a[1], b[1]))
            return Location::Boundary;
        if ((a[1] > p[1]) != (b[1] > p[1]) &&
            p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0])
            inside = !inside;
    }
    return inside ? Location::Inside : Location::Outside;
}

// Twice the signed area of the polygon of n corners, corner(i) giving the i-th (counter-clockwise
// positive).
template <typename Corner>
double polygonArea2(int n, Corner&& corner) {
    // Measured from the first point, which keeps the products small for shapes far from the
    // origin.
    double area = 0.0;
    for (int i = 1; i + 1 < n; ++i)
        area += cross(corner(0), corner(i), corner(i + 1));
    return area;
}

// The same for the polygon through the points.
inline double polygonArea2(const Vector2Array& points, std::span<const int> polygon) {
    return polygonArea2(int(polygon.size()),
                        [&](int i) -> const Vector2& { return points[polygon[i]]; });
}

}  // namespace polyshape
