#pragma once
// The number forms of FACT model files beyond plain big-endian integers and floats: the
// 12-byte extended number (an 80-bit double-extended value: the 64-bit significand with its
// explicit integer bit, least significant byte first; two zero bytes; the sign-and-exponent word,
// exponent biased by 16383, least significant byte first), matrices of 16 of them row by row, and
// the mirror between the file's frame and the program's (z negated).

#include <array>
#include <cstdint>

#include "core/matrix4.h"

inline constexpr int kFactExtendedBytes = 12;
inline constexpr int kFactMatrixBytes = 16 * kFactExtendedBytes;

using FactExtended = std::array<uint8_t, kFactExtendedBytes>;

// Zero for a zero significand and exponent, an infinity for the largest exponent.
double extendedToDouble(const uint8_t bytes[kFactExtendedBytes]);
// Exact for every finite double; a NaN is written as zero.
FactExtended doubleToExtended(double value);

// The matrix conjugated by the mirror diag(1, 1, -1): every element in exactly one z row or
// column negated. Its own inverse, so it converts either way.
Matrix4 mirrorFactMatrix(const Matrix4& m);
