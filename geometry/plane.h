#pragma once
// Plane: a x + b y + c z + d = 0 with a unit normal (a, b, c).

#include "core/arrays.h"
#include "core/vectors.h"

struct Plane {
    // Normal the normalised (p1 - p0) x (p2 - p0), d = -(normal . p0): 0. Collinear points (no
    // normal) give -1 and leave all four values 0.
    int setFromPoints(const Vector3& p0, const Vector3& p1, const Vector3& p2);

    Vector3 normal() const { return {a, b, c}; }
    // a x + b y + c z + d: positive on the side the normal points to.
    double signedDistance(const Vector3& p) const { return a * p[0] + b * p[1] + c * p[2] + d; }

    bool operator==(const Plane&) const = default;

    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    double d = 0.0;
};

// Two unit axes spanning the plane perpendicular to the unit vector n, with u x v = n: points
// dotted with them get 2D coordinates in which a loop counter-clockwise about n stays
// counter-clockwise.
void planeAxes(const Vector3& n, Vector3& u, Vector3& v);

// The plane of a polygon's points by Newell's method (robust for non-convex and slightly
// non-planar polygons), its normal facing the side from which the points run counter-clockwise,
// through their centroid. All zero with result -1 when the points span no area.
[[nodiscard]] Plane computePolygonPlane(const Vector3* points, int count, int* result = nullptr);
[[nodiscard]] inline Plane computePolygonPlane(const Vector3Array& points, int* result = nullptr) {
    return computePolygonPlane(points.data(), points.count(), result);
}
