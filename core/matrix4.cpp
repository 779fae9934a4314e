#include "core/matrix4.h"

#include <algorithm>
#include <cmath>
#include <utility>

bool Matrix4::isIdentity() const {
    for (int i = 0; i < 16; ++i) {
        double identity = (i % 5 == 0) ? 1.0 : 0.0;
        if (!(std::fabs(m[i] - identity) <= 1e-5)) return false;
    }
    return true;
}

int Matrix4::invert() {
    // A pivot this small against the largest element marks a singular matrix: exact zeros of a
    // flattened axis come out of the elimination as rounding residue around 1e-17.
    constexpr double kRelativePivotLimit = 1e-14;

    double maxAbs = 0.0;
    for (double v : m)
        maxAbs = std::max(maxAbs, std::fabs(v));
    if (!std::isfinite(maxAbs) || maxAbs == 0.0) return -1;
    const double pivotLimit = maxAbs * kRelativePivotLimit;

    std::array<double, 16> a = m;  // reduced to the identity
    Matrix4 inverse;               // built from the identity by the same row operations
    for (int col = 0; col < 4; ++col) {
        int pivotRow = col;
        for (int row = col + 1; row < 4; ++row) {
            if (std::fabs(a[row * 4 + col]) > std::fabs(a[pivotRow * 4 + col])) pivotRow = row;
        }
        const double pivot = a[pivotRow * 4 + col];
        if (!(std::fabs(pivot) > pivotLimit)) return -1;
        if (pivotRow != col) {
            for (int k = 0; k < 4; ++k) {
                std::swap(a[pivotRow * 4 + k], a[col * 4 + k]);
                std::swap(inverse.m[pivotRow * 4 + k], inverse.m[col * 4 + k]);
            }
        }
        for (int k = 0; k < 4; ++k) {
            a[col * 4 + k] /= pivot;
            inverse.m[col * 4 + k] /= pivot;
        }
        for (int row = 0; row < 4; ++row) {
            if (row == col) continue;
            const double factor = a[row * 4 + col];
            if (factor == 0.0) continue;
            for (int k = 0; k < 4; ++k) {
                a[row * 4 + k] -= factor * a[col * 4 + k];
                inverse.m[row * 4 + k] -= factor * inverse.m[col * 4 + k];
            }
        }
    }
    m = inverse.m;
    return 0;
}

void Matrix4::setAxesAndOrigin(const Vector3& origin, const Vector3& x, const Vector3& y,
                               const Vector3& z) {
    m = {x[0],      x[1],      x[2],      0,  //
         y[0],      y[1],      y[2],      0,  //
         z[0],      z[1],      z[2],      0,  //
         origin[0], origin[1], origin[2], 1};
}

Vector3 Matrix4::getAxis(int i) const {
    i = std::clamp(i, 0, 2);
    return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2]};
}

std::array<float, 16> Matrix4::toFloats(bool upper3x3) const {
    std::array<float, 16> out{};
    if (upper3x3) {
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col)
                out[row * 3 + col] = static_cast<float>(at(row, col));
        }
    } else {
        for (int i = 0; i < 16; ++i)
            out[i] = static_cast<float>(m[i]);
    }
    return out;
}
