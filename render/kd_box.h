#pragma once
// KdBox: the axis-aligned box of the ray-query trees, six doubles in the order min x, min y,
// min z, max x, max y, max z (corner order, unlike Bounds3D's per-axis pairs), and the few box
// and ray-box operations the trees are built and walked with.

#include <array>
#include <cfloat>
#include <cmath>

#include "core/bounds3d.h"
#include "core/vectors.h"

using KdBox = std::array<double, 6>;

// The box of a Bounds3D, reordered into corner order.
[[nodiscard]] inline KdBox kdBoxFromBounds(const Bounds3D& b) {
    return {b.minX, b.minY, b.minZ, b.maxX, b.maxY, b.maxZ};
}

// out = a intersected with b; false when the result is empty on some axis (min > max). A zero
// extent is not empty: boxes that touch in a face, an edge or a corner intersect.
bool boxIntersect(const KdBox& a, const KdBox& b, KdBox& out);
// out = the smallest box holding a and b.
void boxUnion(const KdBox& a, const KdBox& b, KdBox& out);
// 2 (dx dy + dx dz + dy dz).
[[nodiscard]] double boxSurfaceArea(const KdBox& box);
// True when every value is finite and no minimum exceeds its maximum.
[[nodiscard]] bool boxIsUsable(const KdBox& box);
// The number of axes along which max <= min.
[[nodiscard]] int boxFlatAxisCount(const KdBox& box);
// The box of the part of triangle (a, b, c) that lies in clip, kept within clip; false when no
// part of the triangle comes within pad of clip. A tree over slanted faces holds each face only in
// the cells the face itself crosses, not in every cell its box reaches into. The points the
// clipping makes are widened by pad, which covers their rounding, so a point of the face in a
// cell always finds the face in that cell's leaf; the corners themselves are taken as they are.
bool clippedTriangleBox(const Vector3& a, const Vector3& b, const Vector3& c, const KdBox& clip,
                        double pad, KdBox& out);
// The widening clippedTriangleBox wants for a face whose box is faceBox: relative to the size of
// its coordinates, far beyond the clipping's rounding and far below any face's size.
[[nodiscard]] double clippingPad(const KdBox& faceBox);

// The parameter interval [entry, exit] over which the ray origin + t direction lies in the box,
// given per axis the sign of the direction (-1, 0, +1) and, for a non-zero sign, its inverse. An
// axis of sign 0 only asks the origin to lie within that slab (min <= o <= max). Entry is the
// greatest near-plane parameter and exit the least far-plane one (an axis replaces the current
// value only when strictly beyond it), with the axis each came from (-1 when no axis set it).
// True when the ray's line meets the box (entry <= exit + tolerance); the caller decides what a
// negative exit means.
inline bool rayBoxInterval(const KdBox& box, const Vector3& origin, const std::array<int, 3>& signs,
                           const Vector3& inverses, double& entry, int& entryAxis, double& exit,
                           int& exitAxis, double tolerance = 0.0) {
    entry = -DBL_MAX;
    exit = DBL_MAX;
    entryAxis = -1;
    exitAxis = -1;
    for (int axis = 0; axis < 3; ++axis) {
        double lo = box[axis];
        double hi = box[axis + 3];
        if (signs[axis] == 0) {
            if (!(origin[axis] >= lo && origin[axis] <= hi)) return false;
            continue;
        }
        double nearPlane = signs[axis] > 0 ? lo : hi;
        double farPlane = signs[axis] > 0 ? hi : lo;
        double tNear = (nearPlane - origin[axis]) * inverses[axis];
        double tFar = (farPlane - origin[axis]) * inverses[axis];
        if (tNear > entry) {
            entry = tNear;
            entryAxis = axis;
        }
        if (tFar < exit) {
            exit = tFar;
            exitAxis = axis;
        }
    }
    return entry <= exit + tolerance;
}

// The same, with the signs and inverses derived from the direction.
bool rayBoxIntervalFromDirection(const KdBox& box, const Vector3& origin, const Vector3& direction,
                                 double& entry, int& entryAxis, double& exit, int& exitAxis);

// The per-axis sign of a direction and the inverse of each non-zero component. A component
// that is not finite, or whose inverse would not be (zero, a denormal too small to invert),
// counts as zero: the ray runs parallel to that axis' planes.
inline void rayDirectionSigns(const Vector3& direction, std::array<int, 3>& signs,
                              Vector3& inverses) {
    for (int axis = 0; axis < 3; ++axis) {
        double d = direction[axis];
        double inverse = 1.0 / d;
        if (d != 0.0 && std::isfinite(d) && std::isfinite(inverse)) {
            signs[axis] = d > 0.0 ? 1 : -1;
            inverses[axis] = inverse;
        } else {
            signs[axis] = 0;
            inverses[axis] = 0.0;
        }
    }
}
