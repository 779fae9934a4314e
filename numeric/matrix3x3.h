#pragma once
// A 3 x 3 matrix stored row by row, acting on column vectors (M v): the columns of a rotation are
// the images of the axes. The products, inverses and solves give whatever the arithmetic gives for
// singular input; nothing is checked or reported.

#include "numeric/vectors.h"

namespace numeric {

struct Matrix3x3 {
    double m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    Matrix3x3() = default;
    Matrix3x3(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
              double m21, double m22)
        : m{{m00, m01, m02}, {m10, m11, m12}, {m20, m21, m22}} {}
    // The rotation by `angle` about the unit axis (right-handed).
    Matrix3x3(const Vector3D& axis, double angle) : Matrix3x3(fromAxisAngle(axis, angle)) {}
    // The same from a sine and cosine taken as they are (s^2 + c^2 = 1 is not checked).
    Matrix3x3(const Vector3D& axis, double sine, double cosine)
        : Matrix3x3(fromAxisSinCos(axis, sine, cosine)) {}

    static Matrix3x3 fromAxisAngle(const Vector3D& axis, double angle);
    static Matrix3x3 fromAxisSinCos(const Vector3D& axis, double sine, double cosine);
    static Matrix3x3 zero() { return {0, 0, 0, 0, 0, 0, 0, 0, 0}; }

    Vector3D column(int j) const { return {m[0][j], m[1][j], m[2][j]}; }
    void setColumn(int j, const Vector3D& c) {
        m[0][j] = c.x;
        m[1][j] = c.y;
        m[2][j] = c.z;
    }
    Matrix3x3 transposed() const;

    // One step toward an orthonormal matrix: an orthonormal one is left as it is, and repeated
    // steps bring a drifting rotation back.
    void reorthonormalize();

    // this = this B, this B^T, B this, B^T this.
    void multiplyRight(const Matrix3x3& b);
    void multiplyRightTransposed(const Matrix3x3& b);
    void multiplyLeft(const Matrix3x3& b);
    void multiplyLeftTransposed(const Matrix3x3& b);

    // x = M^-1 y, by the adjugate over the determinant.
    Vector3D solve(const Vector3D& y) const;
    double sumOfSquares() const;
    double determinant() const;
    Matrix3x3 inverse() const;
    void invert() { *this = inverse(); }
    // The inverse of a symmetric matrix read from its diagonal and lower triangle; the whole
    // symmetric result is written.
    Matrix3x3 invertSymmetric() const;
    void invertSymmetricInPlace() { *this = invertSymmetric(); }
    // The inverse of a symmetric positive definite matrix read from its diagonal and upper
    // triangle, by elimination without pivoting.
    Matrix3x3 invertPositiveDefinite() const;
    void invertPositiveDefiniteInPlace() { *this = invertPositiveDefinite(); }
    // As invertPositiveDefinite, in place, with every pivot raised to at least 1e-5 times the
    // trace: a nearly singular matrix gives a large but finite inverse.
    void invertRegularized();

    // The rotation angle in [0, pi].
    double rotationAngle() const;
    // Unit axis and angle; false (axis y, angle 0) when the matrix has no rotation axis to read:
    // the identity, and also every half-turn.
    bool rotationAxisAngle(Vector3D& axis, double& angle) const;
};

Matrix3x3 operator*(const Matrix3x3& a, const Matrix3x3& b);
Vector3D operator*(const Matrix3x3& a, const Vector3D& v);

// The rotation about u x v that turns the direction of u into that of v, for vectors of any
// length; the identity when they are (nearly) parallel or opposite.
Matrix3x3 rotationBetween(const Vector3D& u, const Vector3D& v);
// The same for unit vectors, opposite directions giving a half-turn about a perpendicular.
Matrix3x3 rotationBetweenUnit(const Vector3D& u, const Vector3D& v);
// Two unit vectors perpendicular to the unit vector v and to each other.
void perpendicularPair(const Vector3D& v, Vector3D& first, Vector3D& second);
Vector3D perpendicular(const Vector3D& v);

}  // namespace numeric
