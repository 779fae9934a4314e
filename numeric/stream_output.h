#pragma once
// Vectors and matrices written to a stream in the stream's own number format: vectors as
// "<x,y,z>", matrices a row a line.

#include <ostream>

#include "numeric/affine3d.h"
#include "numeric/vectors.h"

namespace numeric {

std::ostream& operator<<(std::ostream& out, const Vector2D& v);
std::ostream& operator<<(std::ostream& out, const Vector3D& v);
std::ostream& operator<<(std::ostream& out, const Vector4D& v);
// Three lines, " <m00, m01, m02>".
std::ostream& operator<<(std::ostream& out, const Matrix3x3& m);
// Three lines, " <R00, R01, R02; t0>".
std::ostream& operator<<(std::ostream& out, const Affine3D& a);

}  // namespace numeric
