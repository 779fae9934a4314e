#pragma once
// A 4 x 4 matrix stored row by row, acting on column vectors; orthonormal frames and rotations in
// four dimensions.

#include "numeric/vectors.h"

namespace numeric {

struct Matrix4x4 {
    double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4x4 zero();
    // u v^T, and v v^T.
    static Matrix4x4 outerProduct(const Vector4D& u, const Vector4D& v);
    static Matrix4x4 outerSquare(const Vector4D& v) { return outerProduct(v, v); }

    Vector4D column(int j) const { return {m[0][j], m[1][j], m[2][j], m[3][j]}; }
    void setColumn(int j, const Vector4D& c);

    Matrix4x4& operator+=(const Matrix4x4& b);
    Matrix4x4& operator-=(const Matrix4x4& b);
    Matrix4x4& operator*=(double s);
    Matrix4x4 negated() const;
    // this = this B.
    void multiplyRight(const Matrix4x4& b);

    // One step toward an orthonormal matrix over the four columns.
    void reorthonormalize();
    double determinant() const;
    Matrix4x4 inverse() const;
    void invert() { *this = inverse(); }
    Vector4D solve(const Vector4D& v) const;

    // Fills the columns after the first k (0 to 3) with an orthonormal completion of them; the
    // given columns are taken as orthonormal.
    void completeFrame(int k);
    static Matrix4x4 completeFrame(const Vector4D& c0);
    static Matrix4x4 completeFrame(const Vector4D& c0, const Vector4D& c1);
    static Matrix4x4 completeFrame(const Vector4D& c0, const Vector4D& c1, const Vector4D& c2);

    // The rotation in the plane of the unit vectors u and v carrying u to v, leaving the
    // plane's complement fixed (minus the identity for opposite vectors).
    static Matrix4x4 rotationBetween(const Vector4D& u, const Vector4D& v);
};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4D operator*(const Matrix4x4& a, const Vector4D& v);

}  // namespace numeric
