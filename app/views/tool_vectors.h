#pragma once
// The 3-vector sums, differences and multiples the mouse tools add their offsets with.

#include "core/vector_ops.h"
#include "core/vectors.h"

namespace toolvec {

[[nodiscard]] inline Vector3 plus(const Vector3& a, const Vector3& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
[[nodiscard]] inline Vector3 minus(const Vector3& a, const Vector3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
[[nodiscard]] inline Vector3 times(const Vector3& v, double s) {
    return {v[0] * s, v[1] * s, v[2] * s};
}
// a u + b v.
[[nodiscard]] inline Vector3 combine(const Vector3& u, double a, const Vector3& v, double b) {
    return plus(times(u, a), times(v, b));
}

}  // namespace toolvec
