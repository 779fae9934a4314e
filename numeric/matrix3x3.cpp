#include "numeric/matrix3x3.h"

#include <algorithm>
#include <cmath>

namespace numeric {

Matrix3x3 Matrix3x3::fromAxisAngle(const Vector3D& axis, double angle) {
    return fromAxisSinCos(axis, std::sin(angle), std::cos(angle));
}

Matrix3x3 Matrix3x3::fromAxisSinCos(const Vector3D& u, double s, double c) {
    const double k = 1 - c;
    return {c + k * u.x * u.x,       k * u.x * u.y - s * u.z, k * u.x * u.z + s * u.y,
            k * u.x * u.y + s * u.z, c + k * u.y * u.y,       k * u.y * u.z - s * u.x,
            k * u.x * u.z - s * u.y, k * u.y * u.z + s * u.x, c + k * u.z * u.z};
}

Matrix3x3 Matrix3x3::transposed() const {
    return {m[0][0], m[1][0], m[2][0], m[0][1], m[1][1], m[2][1], m[0][2], m[1][2], m[2][2]};
}

void Matrix3x3::reorthonormalize() {
    Vector3D c[3];
    // Each column brought toward unit length...
    for (int j = 0; j < 3; ++j) {
        c[j] = column(j);
        c[j] *= 1 - (dot(c[j], c[j]) - 1) / 2;
    }
    // ...then each made more perpendicular to the others, all read from the scaled columns.
    for (int j = 0; j < 3; ++j) {
        Vector3D corrected = c[j];
        for (int k = 0; k < 3; ++k)
            if (k != j) corrected -= (dot(c[j], c[k]) / 2) * c[k];
        setColumn(j, corrected);
    }
}

Matrix3x3 operator*(const Matrix3x3& a, const Matrix3x3& b) {
    Matrix3x3 out = Matrix3x3::zero();
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                out.m[i][j] += a.m[i][k] * b.m[k][j];
    return out;
}

Vector3D operator*(const Matrix3x3& a, const Vector3D& v) {
    return {a.m[0][0] * v.x + a.m[0][1] * v.y + a.m[0][2] * v.z,
            a.m[1][0] * v.x + a.m[1][1] * v.y + a.m[1][2] * v.z,
            a.m[2][0] * v.x + a.m[2][1] * v.y + a.m[2][2] * v.z};
}

void Matrix3x3::multiplyRight(const Matrix3x3& b) {
    *this = *this * b;
}
void Matrix3x3::multiplyRightTransposed(const Matrix3x3& b) {
    *this = *this * b.transposed();
}
void Matrix3x3::multiplyLeft(const Matrix3x3& b) {
    *this = b * *this;
}
void Matrix3x3::multiplyLeftTransposed(const Matrix3x3& b) {
    *this = b.transposed() * *this;
}

double Matrix3x3::determinant() const {
    return m[0][0] * (m[1][1] * m[2][2] - m[2][1] * m[1][2]) -
           m[0][1] * (m[1][0] * m[2][2] - m[2][0] * m[1][2]) +
           m[0][2] * (m[1][0] * m[2][1] - m[2][0] * m[1][1]);
}

Matrix3x3 Matrix3x3::inverse() const {
    const double det = determinant();
    // The adjugate: the transposed cofactors.
    return {(m[1][1] * m[2][2] - m[1][2] * m[2][1]) / det,
            (m[0][2] * m[2][1] - m[0][1] * m[2][2]) / det,
            (m[0][1] * m[1][2] - m[0][2] * m[1][1]) / det,
            (m[1][2] * m[2][0] - m[1][0] * m[2][2]) / det,
            (m[0][0] * m[2][2] - m[0][2] * m[2][0]) / det,
            (m[0][2] * m[1][0] - m[0][0] * m[1][2]) / det,
            (m[1][0] * m[2][1] - m[1][1] * m[2][0]) / det,
            (m[0][1] * m[2][0] - m[0][0] * m[2][1]) / det,
            (m[0][0] * m[1][1] - m[0][1] * m[1][0]) / det};
}

Vector3D Matrix3x3::solve(const Vector3D& y) const {
    return inverse() * y;
}

double Matrix3x3::sumOfSquares() const {
    double sum = 0;
    for (const auto& row : m)
        for (double e : row)
            sum += e * e;
    return sum;
}

Matrix3x3 Matrix3x3::invertSymmetric() const {
    const double a = m[0][0], b = m[1][0], c = m[2][0], d = m[1][1], e = m[2][1], f = m[2][2];
    const double c00 = d * f - e * e, c01 = c * e - b * f, c02 = b * e - c * d;
    const double det = a * c00 + b * c01 + c * c02;
    const double c11 = a * f - c * c, c12 = b * c - a * e, c22 = a * d - b * b;
    return {c00 / det, c01 / det, c02 / det, c01 / det, c11 / det,
            c12 / det, c02 / det, c12 / det, c22 / det};
}

namespace {

// The inverse from the pivots and multipliers of the LDL^T elimination of a symmetric 3 x 3
// matrix: p the pivots, l1 = m01 / p0, l2 = m02 / p0, f = e / p1.
Matrix3x3 inverseFromElimination(double p0, double p1, double p2, double l1, double l2, double f) {
    const double g = f * l1 - l2;
    const double i22 = 1 / p2, i12 = -f / p2, i11 = 1 / p1 + f * f / p2;
    const double i02 = g / p2, i01 = -f * i02 - l1 / p1, i00 = 1 / p0 + l1 * l1 / p1 + g * g / p2;
    return {i00, i01, i02, i01, i11, i12, i02, i12, i22};
}

}  // namespace

Matrix3x3 Matrix3x3::invertPositiveDefinite() const {
    const double p0 = m[0][0], l1 = m[0][1] / p0, l2 = m[0][2] / p0;
    const double e = m[1][2] - m[0][2] * l1, p1 = m[1][1] - m[0][1] * l1, f = e / p1;
    const double p2 = m[2][2] - m[0][2] * l2 - e * f;
    return inverseFromElimination(p0, p1, p2, l1, l2, f);
}

void Matrix3x3::invertRegularized() {
    const double floor = 1e-5 * (m[0][0] + m[1][1] + m[2][2]);
    const double p0 = std::max(m[0][0], floor), l1 = m[0][1] / p0, l2 = m[0][2] / p0;
    const double e = m[1][2] - m[0][2] * l1, p1 = std::max(m[1][1] - m[0][1] * l1, floor);
    const double f = e / p1, p2 = std::max(m[2][2] - m[0][2] * l2 - e * f, floor);
    *this = inverseFromElimination(p0, p1, p2, l1, l2, f);
}

namespace {

// 2 sin(angle) times the axis, read from the antisymmetric part.
Vector3D twiceSineAxis(const Matrix3x3& r) {
    return {r.m[2][1] - r.m[1][2], r.m[0][2] - r.m[2][0], r.m[1][0] - r.m[0][1]};
}

}  // namespace

double Matrix3x3::rotationAngle() const {
    return std::atan2(length(twiceSineAxis(*this)), m[0][0] + m[1][1] + m[2][2] - 1);
}

bool Matrix3x3::rotationAxisAngle(Vector3D& axis, double& angle) const {
    const Vector3D w = twiceSineAxis(*this);
    const double size = length(w);
    if (size == 0) {
        axis = {0, 1, 0};
        angle = 0;
        return false;
    }
    axis = w / size;
    angle = rotationAngle();
    return true;
}

Matrix3x3 rotationBetween(const Vector3D& u, const Vector3D& v) {
    const Vector3D n = cross(u, v);
    const double size = length(n);
    if (size < 1e-40) return {};
    const double lengths = std::sqrt(dot(u, u) * dot(v, v));
    return Matrix3x3::fromAxisSinCos(n / size, size / lengths, dot(u, v) / lengths);
}

Matrix3x3 rotationBetweenUnit(const Vector3D& u, const Vector3D& v) {
    const Vector3D n = cross(u, v);
    const double s = length(n), c = dot(u, v);
    if (s > 1e-40) return Matrix3x3::fromAxisSinCos(n / s, s, c);
    if (c <= 0) return Matrix3x3::fromAxisSinCos(perpendicular(v), s, c);
    return {};
}

void perpendicularPair(const Vector3D& v, Vector3D& first, Vector3D& second) {
    first = std::fabs(v.x) <= 0.5 && std::fabs(v.y) <= 0.5 ? Vector3D{0, v.z, -v.y}
                                                           : Vector3D{v.y, -v.x, 0};
    first = normalized(first);
    second = normalized(cross(v, first));
}

Vector3D perpendicular(const Vector3D& v) {
    Vector3D first, second;
    perpendicularPair(v, first, second);
    return first;
}

}  // namespace numeric
