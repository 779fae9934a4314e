#pragma once
// A 2 x 2 matrix (rows (a b) and (c d)) acting on column vectors.

#include "numeric/vectors.h"

namespace numeric {

struct Matrix2x2 {
    double a = 1, b = 0, c = 0, d = 1;

    // The inverse (d, -b, -c, a) / (ad - bc); singular matrices give non-finite entries.
    Matrix2x2 inverse() const {
        const double det = a * d - b * c;
        return {d / det, -b / det, -c / det, a / det};
    }
    void invert() { *this = inverse(); }
    // The x with M x = y, as the inverse times y.
    Vector2D solve(const Vector2D& y) const {
        const Matrix2x2 m = inverse();
        return {m.a * y.x + m.b * y.y, m.c * y.x + m.d * y.y};
    }
};

}  // namespace numeric
