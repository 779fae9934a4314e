#include "core/matrix_ops.h"

#include <cmath>
#include <numbers>

#include "core/vector_ops.h"

Matrix4 makeZeroMatrix() {
    Matrix4 r;
    r.m.fill(0.0);
    return r;
}

Matrix4 makeIdentityMatrix() {
    return Matrix4();
}

Matrix4 makeTranslationMatrix(double tx, double ty, double tz) {
    Matrix4 r;
    r.m[12] = tx;
    r.m[13] = ty;
    r.m[14] = tz;
    return r;
}

Matrix4 makeScaleMatrix(double sx, double sy, double sz) {
    Matrix4 r;
    r.m[0] = sx;
    r.m[5] = sy;
    r.m[10] = sz;
    return r;
}

// Rodrigues' rotation written for row vectors: the transpose of the column-vector form
// cos I + sin [n]x + (1 - cos) n n^T.
Matrix4 makeAxisAngleMatrix(const Vector3& axis, double radians) {
    double length = 0.0;
    const Vector3 n = normalizeVector3(axis, &length);
    if (length <= 0.0) return Matrix4();
    const double c = std::cos(radians), s = std::sin(radians), t = 1.0 - c;
    const double x = n[0], y = n[1], z = n[2];
    return Matrix4({t * x * x + c, t * x * y + s * z, t * x * z - s * y, 0,  //
                    t * x * y - s * z, t * y * y + c, t * y * z + s * x, 0,  //
                    t * x * z + s * y, t * y * z - s * x, t * z * z + c, 0,  //
                    0, 0, 0, 1});
}

Matrix4 makeAxisAngleRotationMatrix(const Vector3& v) {
    const double squared = dotVector3(v, v);
    if (!(squared > 0.0)) return Matrix4();
    const double length = std::sqrt(squared);
    if (length < 0.00001) return Matrix4();
    return makeAxisAngleMatrix(v, length);
}

Matrix4 makeRotationBetweenVectors(const Vector3& from, const Vector3& to) {
    double fromLength = 0.0, toLength = 0.0;
    const Vector3 f = normalizeVector3(from, &fromLength);
    const Vector3 t = normalizeVector3(to, &toLength);
    if (fromLength <= 0.0 || toLength <= 0.0) return Matrix4();
    const Vector3 axis = crossVector3(f, t);
    const double sine = std::sqrt(dotVector3(axis, axis));
    const double cosine = dotVector3(f, t);
    if (sine > 1e-12) return makeAxisAngleMatrix(axis, std::atan2(sine, cosine));
    if (cosine > 0.0) return Matrix4();
    // Opposite directions: any axis perpendicular to from serves; take the one farthest from
    // the coordinate axis that from is closest to.
    const Vector3 helper = std::fabs(f[0]) < 0.9 ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    return makeAxisAngleMatrix(crossVector3(f, helper), std::numbers::pi);
}

Matrix4 multiplyMatrices(const Matrix4& a, const Matrix4& b) {
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += a.at(row, k) * b.at(k, col);
            r.at(row, col) = sum;
        }
    }
    return r;
}

Matrix4 invertMatrix(const Matrix4& m, int* result) {
    Matrix4 inverse = m;
    int status = inverse.invert();
    if (result) *result = status;
    return inverse;
}

Matrix4 transposeMatrix(const Matrix4& m) {
    Matrix4 r;
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col)
            r.at(row, col) = m.at(col, row);
    }
    return r;
}

Matrix4 scaleMatrixElements(const Matrix4& m, double s) {
    Matrix4 r = m;
    for (double& v : r.m)
        v *= s;
    return r;
}

double linearPartDistanceSquared(const Matrix4& a, const Matrix4& b) {
    double sum = 0.0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            double d = a.at(row, col) - b.at(row, col);
            sum += d * d;
        }
    }
    return sum;
}

Vector3 transformPoint(const Matrix4& m, const Vector3& p) {
    const auto& e = m.m;
    return {p[0] * e[0] + p[1] * e[4] + p[2] * e[8] + e[12],
            p[0] * e[1] + p[1] * e[5] + p[2] * e[9] + e[13],
            p[0] * e[2] + p[1] * e[6] + p[2] * e[10] + e[14]};
}

Vector3F transformPointF(const Matrix4& m, const Vector3F& p) {
    Vector3 r = transformPoint(m, {p[0], p[1], p[2]});
    return {static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2])};
}

Vector3 transformPointTransposed(const Matrix4& m, const Vector3& p) {
    const auto& e = m.m;
    return {e[0] * p[0] + e[1] * p[1] + e[2] * p[2] + e[3],
            e[4] * p[0] + e[5] * p[1] + e[6] * p[2] + e[7],
            e[8] * p[0] + e[9] * p[1] + e[10] * p[2] + e[11]};
}

Vector2 transformPoint2D(const Matrix4& m, double x, double y) {
    Vector3 r = transformPoint(m, {x, y, 0.0});
    return {r[0], r[1]};
}

Vector3 transformVector(const Matrix4& m, const Vector3& v) {
    const auto& e = m.m;
    return {v[0] * e[0] + v[1] * e[4] + v[2] * e[8], v[0] * e[1] + v[1] * e[5] + v[2] * e[9],
            v[0] * e[2] + v[1] * e[6] + v[2] * e[10]};
}
