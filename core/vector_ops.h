#pragma once
// The few 3-vector operations that the matrix code and the transform value share.

#include <cmath>

#include "core/vectors.h"

[[nodiscard]] inline double dotVector3(const Vector3& a, const Vector3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// The cross product a x b.
[[nodiscard]] inline Vector3 crossVector3(const Vector3& a, const Vector3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The unit vector of v; a vector of length 0 comes back unchanged. When length is given it
// receives |v| (0 when the squared length is not positive).
[[nodiscard]] inline Vector3 normalizeVector3(const Vector3& v, double* length = nullptr) {
    double squared = dotVector3(v, v);
    double len = squared > 0.0 ? std::sqrt(squared) : 0.0;
    if (length) *length = len;
    if (len <= 0.0) return v;
    return {v[0] / len, v[1] / len, v[2] / len};
}
