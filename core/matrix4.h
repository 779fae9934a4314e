#pragma once
// Matrix4: the 4 x 4 matrix of doubles, row-major, used with row vectors: a point p maps to
// p x M, so x' = m0 x + m4 y + m8 z + m12 and the translation sits in elements 12 to 14. A product
// a x b applies a first. The operations on matrices are in core/matrix_ops.h.

#include <array>

#include "core/ptr_array.h"
#include "core/vectors.h"

class Matrix4 {
  public:
    // The identity.
    Matrix4() = default;
    // The 16 elements in element order (row by row).
    explicit Matrix4(const std::array<double, 16>& elements) : m(elements) {}

    double& operator[](int i) { return m[i]; }
    double operator[](int i) const { return m[i]; }
    // The element of a row and a column.
    double& at(int row, int column) { return m[row * 4 + column]; }
    double at(int row, int column) const { return m[row * 4 + column]; }

    // All 16 elements exactly equal.
    bool operator==(const Matrix4& other) const { return m == other.m; }
    bool operator!=(const Matrix4& other) const { return m != other.m; }

    // Every element within 1e-5 of the identity's.
    bool isIdentity() const;

    // Inverts in place by Gauss-Jordan elimination with partial pivoting: 0, or -1 when the
    // matrix is singular (a pivot vanishes against the size of the largest element) or holds a
    // value that is not finite; the matrix is then left unchanged.
    int invert();

    // Rows 0 to 2 become the x, y and z axes and row 3 the origin, with the last column
    // (0, 0, 0, 1).
    void setAxesAndOrigin(const Vector3& origin, const Vector3& x, const Vector3& y,
                          const Vector3& z);
    // Row i (0 to 2) as a 3-vector.
    Vector3 getAxis(int i) const;
    // Elements 12 to 14.
    Vector3 getTranslation() const { return {m[12], m[13], m[14]}; }

    // The rotation angles (about x, y, z; degrees) that makeEulerRotationMatrix turns back into
    // this matrix's rotation for the axis order (null means "xyz"). Each of the three axis rows
    // is normalised first, so a scale in the rows does not disturb the angles. Angles lie in
    // (-180, 180], the middle letter's in [-90, 90]. At gimbal lock (the middle angle at +-90)
    // the last letter's angle is 0 and the first letter's carries the combined turn.
    Vector3 getEulerAngles(const char* order = nullptr) const;

    // The elements as floats: all 16 in element order, or with upper3x3 the upper-left 3 x 3
    // (m0 m1 m2 m4 m5 m6 m8 m9 m10) in the first nine places and zeros after them.
    std::array<float, 16> toFloats(bool upper3x3) const;

    std::array<double, 16> m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
};

using Matrix4Array = PtrArray<Matrix4>;
