#pragma once
// BezierSegment2: one cubic Bezier segment in 2D, kept both as its polynomial coefficients and as
// its four control points, so that evaluation is a plain cubic:
//   B(t) = ((A t + B) t + C) t + D
// with C = 3 (P1 - P0), B = 3 (P2 - P1) - C, A = P3 - P0 - C - B and D = P0.

#include <array>

#include "core/ptr_array.h"
#include "core/vectors.h"

struct BezierSegment2 {
    BezierSegment2() = default;
    BezierSegment2(const Vector2& p0, const Vector2& p1, const Vector2& p2, const Vector2& p3);

    // The point at t in [0, 1].
    [[nodiscard]] Vector2 pointAt(double t) const;
    // The first derivative at t.
    [[nodiscard]] Vector2 derivativeAt(double t) const;

    // The coefficients, then the control points; the noise tone curves read the y components of
    // A to D only.
    Vector2 A = {0, 0};
    Vector2 B = {0, 0};
    Vector2 C = {0, 0};
    Vector2 D = {0, 0};
    std::array<Vector2, 4> P = {};
};

// Four control points: anchor, handle, handle, anchor.
using CubicPiece = std::array<Vector2, 4>;
using CubicPieceArray = PtrArray<CubicPiece>;
// The point at t of the cubic with these control points (Bernstein form). Inline: every
// flattened point is evaluated through it.
[[nodiscard]] inline Vector2 cubicPointAt(const CubicPiece& c, double t) {
    const double s = 1.0 - t;
    const double b0 = s * s * s, b1 = 3.0 * s * s * t, b2 = 3.0 * s * t * t, b3 = t * t * t;
    return {b0 * c[0][0] + b1 * c[1][0] + b2 * c[2][0] + b3 * c[3][0],
            b0 * c[0][1] + b1 * c[1][1] + b2 * c[2][1] + b3 * c[3][1]};
}

// The result of the curve fitter: one list of pieces for each run of the stroke between corners.
using FittedSegmentArray = PtrArray<CubicPieceArray>;
