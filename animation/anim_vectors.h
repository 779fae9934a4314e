#pragma once
// The scaling and finite-value guards the animation's motions and layouts are written in
// (angles in degrees, positions, percentages), by value; sums and differences are
// geometry/vector_helpers.h's.

#include <cmath>

#include "core/vectors.h"
#include "geometry/vector_helpers.h"

namespace animvec {

[[nodiscard]] inline Vector3 mul(const Vector3& a, double s) {
    return {a[0] * s, a[1] * s, a[2] * s};
}
// Component by component.
[[nodiscard]] inline Vector3 mul(const Vector3& a, const Vector3& b) {
    return {a[0] * b[0], a[1] * b[1], a[2] * b[2]};
}
[[nodiscard]] inline bool isFinite(const Vector3& v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}
// The value, or the fallback when it is not a finite number.
[[nodiscard]] inline double finiteOr(double v, double fallback) {
    return std::isfinite(v) ? v : fallback;
}
[[nodiscard]] inline Vector3 finiteOr(const Vector3& v, const Vector3& fallback) {
    return {finiteOr(v[0], fallback[0]), finiteOr(v[1], fallback[1]),
            finiteOr(v[2], fallback[2])};
}

}  // namespace animvec
