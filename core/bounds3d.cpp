#include "core/bounds3d.h"

#include <algorithm>
#include <utility>

Bounds3D::Bounds3D(const Vector3& a, const Vector3& b)
    : minX(std::min(a[0], b[0])),
      maxX(std::max(a[0], b[0])),
      minY(std::min(a[1], b[1])),
      maxY(std::max(a[1], b[1])),
      minZ(std::min(a[2], b[2])),
      maxZ(std::max(a[2], b[2])) {}

void Bounds3D::extend(const Vector3& p) {
    minX = std::min(minX, p[0]);
    maxX = std::max(maxX, p[0]);
    minY = std::min(minY, p[1]);
    maxY = std::max(maxY, p[1]);
    minZ = std::min(minZ, p[2]);
    maxZ = std::max(maxZ, p[2]);
}

void extendBox(Bounds3D& box, const Bounds3D& other) {
    box.minX = std::min(box.minX, other.minX);
    box.maxX = std::max(box.maxX, other.maxX);
    box.minY = std::min(box.minY, other.minY);
    box.maxY = std::max(box.maxY, other.maxY);
    box.minZ = std::min(box.minZ, other.minZ);
    box.maxZ = std::max(box.maxZ, other.maxZ);
}

Vector3 boxCenter(const Bounds3D& box) {
    return {(box.minX + box.maxX) * 0.5, (box.minY + box.maxY) * 0.5, (box.minZ + box.maxZ) * 0.5};
}

std::array<Vector3, 8> getBoxCorners(const Bounds3D& box) {
    std::array<Vector3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        corners[i] = {(i & 1) ? box.maxX : box.minX, (i & 2) ? box.maxY : box.minY,
                      (i & 4) ? box.maxZ : box.minZ};
    }
    return corners;
}

bool segmentIntersectsBox(const Vector3& p0, const Vector3& p1, const Bounds3D& box) {
    if (box.isEmpty()) return false;
    const double lows[3] = {box.minX, box.minY, box.minZ};
    const double highs[3] = {box.maxX, box.maxY, box.maxZ};
    // The part of the segment p0 + t (p1 - p0), t in [0, 1], inside every slab.
    double enter = 0.0, leave = 1.0;
    for (int axis = 0; axis < 3; ++axis) {
        const double d = p1[axis] - p0[axis];
        if (d == 0.0) {
            // Parallel to this slab (or a point): inside it everywhere or nowhere.
            if (p0[axis] < lows[axis] || p0[axis] > highs[axis]) return false;
            continue;
        }
        double t0 = (lows[axis] - p0[axis]) / d;
        double t1 = (highs[axis] - p0[axis]) / d;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return false;
    }
    return true;
}
