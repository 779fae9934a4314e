#pragma once
// Bounds2D and the range helpers: (minimum, maximum) ranges in one dimension, and 2D ranges in the
// order x min, x max, y min, y max, empty as minima 1e20 and maxima -1e20 like Bounds3D.

#include <algorithm>

#include "core/bounds3d.h"
#include "core/vectors.h"

struct Bounds2D {
    Bounds2D() = default;
    Bounds2D(double x0, double x1, double y0, double y1) : minX(x0), maxX(x1), minY(y0), maxY(y1) {}

    bool operator==(const Bounds2D&) const = default;
    bool isEmpty() const { return minX > maxX || minY > maxY; }
    double width() const { return maxX - minX; }
    double height() const { return maxY - minY; }

    double minX = Bounds3D::kEmptyMin;
    double maxX = Bounds3D::kEmptyMax;
    double minY = Bounds3D::kEmptyMin;
    double maxY = Bounds3D::kEmptyMax;
};

static_assert(sizeof(Bounds2D) == 4 * sizeof(double), "four doubles, no padding");

// Copies from into to and returns a copy.
inline Bounds3D assignBox(Bounds3D& to, const Bounds3D& from) {
    to = from;
    return to;
}

// Widens a (minimum, maximum) range to include v.
inline void extendRange1D(Vector2& range, double v) {
    range[0] = std::min(range[0], v);
    range[1] = std::max(range[1], v);
}

// Widens a 2D range to include the point (x, y).
inline void extendRange2D(Bounds2D& range, double x, double y) {
    range.minX = std::min(range.minX, x);
    range.maxX = std::max(range.maxX, x);
    range.minY = std::min(range.minY, y);
    range.maxY = std::max(range.maxY, y);
}

// Widens a 2D range to include another.
inline void extendRange2D(Bounds2D& range, const Bounds2D& other) {
    range.minX = std::min(range.minX, other.minX);
    range.maxX = std::max(range.maxX, other.maxX);
    range.minY = std::min(range.minY, other.minY);
    range.maxY = std::max(range.maxY, other.maxY);
}

// a's x and y ranges grow to cover b's; a's z range (its last two values) becomes 0, so the box
// stands for a flat region in the xy plane.
inline void unionXYBox(Bounds3D& a, const Bounds3D& b) {
    a.minX = std::min(a.minX, b.minX);
    a.maxX = std::max(a.maxX, b.maxX);
    a.minY = std::min(a.minY, b.minY);
    a.maxY = std::max(a.maxY, b.maxY);
    a.minZ = 0.0;
    a.maxZ = 0.0;
}
