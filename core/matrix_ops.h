#pragma once
// The operations on Matrix4 (row vectors: p' = p x M; a x b applies a first). Each returns its
// result by value; an out-argument caller assigns it (out = multiplyMatrices (a, b)).

#include "core/matrix4.h"
#include "core/vectors.h"

[[nodiscard]] Matrix4 makeZeroMatrix();
[[nodiscard]] Matrix4 makeIdentityMatrix();
// The identity with the translation in elements 12 to 14.
[[nodiscard]] Matrix4 makeTranslationMatrix(double tx, double ty, double tz);
// The scales on the diagonal.
[[nodiscard]] Matrix4 makeScaleMatrix(double sx, double sy, double sz);

// The rotation for angles in degrees about x, y and z (pi taken as 3.1415927) in an axis order:
// any arrangement of the letters x, y and z in either case; null or any other text means "xyz".
// The rotations are applied from the last letter's axis to the first's: "zyx" turns about x
// first, then y, then z, that is Rx x Ry x Rz. Each single-axis rotation turns counter-clockwise
// looking down its axis (about z, (1, 0, 0) goes to (cos, sin, 0)).
[[nodiscard]] Matrix4 makeEulerRotationMatrix(double rx, double ry, double rz,
                                              const char* order = nullptr);
// The rotation about an axis by an angle in radians; about (0, 0, 1), (1, 0, 0) goes to
// (cos, sin, 0). The axis need not be unit; a zero axis gives the identity.
[[nodiscard]] Matrix4 makeAxisAngleMatrix(const Vector3& axis, double radians);
// The rotation about v / |v| by |v| radians; the identity when |v| is below 0.00001.
[[nodiscard]] Matrix4 makeAxisAngleRotationMatrix(const Vector3& v);
// The shortest rotation that turns the direction of from into the direction of to; a half turn
// about an axis perpendicular to from when they are opposite; the identity when either is zero.
[[nodiscard]] Matrix4 makeRotationBetweenVectors(const Vector3& from, const Vector3& to);

// a x b.
[[nodiscard]] Matrix4 multiplyMatrices(const Matrix4& a, const Matrix4& b);
// The inverse of m (Matrix4::invert on a copy). When m is singular the copy comes back unchanged
// and result, when given, receives -1; otherwise 0.
[[nodiscard]] Matrix4 invertMatrix(const Matrix4& m, int* result = nullptr);
[[nodiscard]] Matrix4 transposeMatrix(const Matrix4& m);
// Every element times s.
[[nodiscard]] Matrix4 scaleMatrixElements(const Matrix4& m, double s);
// The sum of the squared differences of the upper-left 3 x 3 parts.
[[nodiscard]] double linearPartDistanceSquared(const Matrix4& a, const Matrix4& b);

// The point as a row vector with w = 1 times the matrix, translation included.
[[nodiscard]] Vector3 transformPoint(const Matrix4& m, const Vector3& p);
// The same for a single-precision point (computed in double precision).
[[nodiscard]] Vector3F transformPointF(const Matrix4& m, const Vector3F& p);
// The point times the transposed matrix: x' = m0 x + m1 y + m2 z + m3, and so on.
[[nodiscard]] Vector3 transformPointTransposed(const Matrix4& m, const Vector3& p);
// The point (x, y, 0) transformed; its x and y.
[[nodiscard]] Vector2 transformPoint2D(const Matrix4& m, double x, double y);
// The direction as a row vector with w = 0: the upper-left 3 x 3 only, no translation.
[[nodiscard]] Vector3 transformVector(const Matrix4& m, const Vector3& v);
