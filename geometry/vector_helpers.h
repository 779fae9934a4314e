#pragma once
// The small vector operations beyond core/vector_ops.h: 2D vectors, single-precision 3-vectors,
// componentwise sums and the tolerance tests the mesh and outline code compare points with.
// Results come back by value, as in core/vector_ops.h.

#include <cmath>

#include "core/vector_ops.h"
#include "core/vectors.h"

// The tolerance of the point and vector comparisons.
inline constexpr double kPointTolerance = 1e-6;
// The same tolerance as the single-precision value, compared in double precision.
inline constexpr double kPointToleranceF = static_cast<double>(1e-6f);

[[nodiscard]] inline Vector3 getZeroVector3() {
    return {0.0, 0.0, 0.0};
}

// x for 0, y for 1 and z for any other index.
[[nodiscard]] inline double vectorComponent(const Vector3& v, int i) {
    return i == 0 ? v[0] : i == 1 ? v[1] : v[2];
}

[[nodiscard]] inline Vector3 addVectors3(const Vector3& a, const Vector3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

// a - b.
[[nodiscard]] inline Vector3 subtractVectors3(const Vector3& a, const Vector3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// Adds b to a in place and returns a copy of the sum.
inline Vector3 addVector3(Vector3& a, const Vector3& b) {
    a[0] += b[0];
    a[1] += b[1];
    a[2] += b[2];
    return a;
}

// |v|; 0 when the squared length is not positive.
[[nodiscard]] inline double vector3Length(const Vector3& v) {
    const double squared = dotVector3(v, v);
    return squared > 0.0 ? std::sqrt(squared) : 0.0;
}

// The unit vector of a single-precision triple (computed in double precision); a vector of length
// 0 comes back unchanged.
[[nodiscard]] inline Vector3F normalizeVector3F(const Vector3F& v) {
    const double squared = double(v[0]) * v[0] + double(v[1]) * v[1] + double(v[2]) * v[2];
    if (!(squared > 0.0)) return v;
    const double len = std::sqrt(squared);
    return {float(v[0] / len), float(v[1] / len), float(v[2] / len)};
}

// True when some component of a - b has magnitude at least the single-precision value of 1e-6:
// meshes hold floats, so two positions that round to the same float never differ.
[[nodiscard]] inline bool vectorsDiffer3D(const Vector3& a, const Vector3& b) {
    return std::fabs(a[0] - b[0]) >= kPointToleranceF ||
           std::fabs(a[1] - b[1]) >= kPointToleranceF || std::fabs(a[2] - b[2]) >= kPointToleranceF;
}

// True when every component of a - b has magnitude below the single-precision value of 1e-6.
[[nodiscard]] inline bool vectorsNearlyEqual3D(const Vector3& a, const Vector3& b) {
    return std::fabs(a[0] - b[0]) < kPointToleranceF && std::fabs(a[1] - b[1]) < kPointToleranceF &&
           std::fabs(a[2] - b[2]) < kPointToleranceF;
}

// 2D vectors.

[[nodiscard]] inline Vector2 addVectors2(const Vector2& a, const Vector2& b) {
    return {a[0] + b[0], a[1] + b[1]};
}

// a - b.
[[nodiscard]] inline Vector2 subtractVectors2(const Vector2& a, const Vector2& b) {
    return {a[0] - b[0], a[1] - b[1]};
}

[[nodiscard]] inline Vector2 scaleVector2(const Vector2& v, double s) {
    return {v[0] * s, v[1] * s};
}

[[nodiscard]] inline double dotVector2(const Vector2& a, const Vector2& b) {
    return a[0] * b[0] + a[1] * b[1];
}

// The z of the 3D cross product of (a, 0) and (b, 0).
[[nodiscard]] inline double crossVector2(const Vector2& a, const Vector2& b) {
    return a[0] * b[1] - a[1] * b[0];
}

// |v|; 0 when both components are 0.
[[nodiscard]] inline double vectorLength2D(const Vector2& v) {
    if (v[0] == 0.0 && v[1] == 0.0) return 0.0;
    return std::sqrt(v[0] * v[0] + v[1] * v[1]);
}

[[nodiscard]] inline double distance2D(const Vector2& a, const Vector2& b) {
    return vectorLength2D(subtractVectors2(a, b));
}

// The unit vector of v; a vector of length 0 comes back unchanged.
[[nodiscard]] inline Vector2 normalizeVector2(const Vector2& v) {
    const double len = vectorLength2D(v);
    if (!(len > 0.0)) return v;
    return {v[0] / len, v[1] / len};
}

// 1 when x or y differ by at least 1e-6, else 0.
[[nodiscard]] inline int pointsDiffer2D(const Vector2& a, const Vector2& b) {
    return (std::fabs(a[0] - b[0]) >= kPointTolerance || std::fabs(a[1] - b[1]) >= kPointTolerance)
               ? 1
               : 0;
}

// Ranges as (minimum, maximum) pairs: true when an end of one lies in the other, ends included, so
// ranges that touch at an end overlap.
[[nodiscard]] inline bool rangesOverlap(const Vector2& a, const Vector2& b) {
    auto inside = [](double v, const Vector2& r) { return v >= r[0] && v <= r[1]; };
    return inside(a[0], b) || inside(a[1], b) || inside(b[0], a) || inside(b[1], a);
}
