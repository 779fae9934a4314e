#pragma once
// Small fixed vectors held by value: points and directions of doubles, single-precision points,
// and RGBA colours of floats. A default-constructed vector is zero.

#include <array>

using Vector2 = std::array<double, 2>;
using Vector3 = std::array<double, 3>;
using Vector3F = std::array<float, 3>;

// Red, green, blue and alpha as 32-bit floats.
using ColorF = std::array<float, 4>;
