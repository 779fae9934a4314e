#pragma once
// Bounds3D: the axis-aligned box of six doubles in the order minX, maxX, minY, maxY, minZ, maxZ.
// The empty box has minima 1e20 and maxima -1e20, so that extending it by any point or box gives
// exactly that point or box.

#include <array>

#include "core/ptr_array.h"
#include "core/vectors.h"

struct Bounds3D {
    static constexpr double kEmptyMin = 1e20;
    static constexpr double kEmptyMax = -1e20;

    // The empty box.
    Bounds3D() = default;
    // The box spanned by two opposite corners, in either order.
    Bounds3D(const Vector3& a, const Vector3& b);

    bool operator==(const Bounds3D&) const = default;

    // True when some minimum exceeds its maximum (the empty box among others).
    bool isEmpty() const { return minX > maxX || minY > maxY || minZ > maxZ; }
    // Grows the box to hold the point.
    void extend(const Vector3& p);

    double minX = kEmptyMin;
    double maxX = kEmptyMax;
    double minY = kEmptyMin;
    double maxY = kEmptyMax;
    double minZ = kEmptyMin;
    double maxZ = kEmptyMax;
};

static_assert(sizeof(Bounds3D) == 6 * sizeof(double), "six doubles, no padding");

// Grows box to include other: per axis the lower minimum and the higher maximum.
void extendBox(Bounds3D& box, const Bounds3D& other);
// The per-axis midpoints of minimum and maximum.
[[nodiscard]] Vector3 boxCenter(const Bounds3D& box);
// The eight corners, x alternating fastest, then y, then z.
[[nodiscard]] std::array<Vector3, 8> getBoxCorners(const Bounds3D& box);
// True when the segment from p0 to p1 meets the box (faces included) by the slab test: also for
// a segment that starts or lies inside, runs parallel to a slab or shrinks to a point. An empty
// box meets nothing.
[[nodiscard]] bool segmentIntersectsBox(const Vector3& p0, const Vector3& p1, const Bounds3D& box);

// New boxes of the array are empty.
using BoxArray = PtrArray<Bounds3D>;
