#pragma once
// The cubic Bezier arithmetic behind the curve classes: evaluation, splitting, arc length and its
// inverse, end tangents that survive handles lying on their anchors, and the circular-arc handle
// length. Control points are CubicPiece (anchor, handle, handle, anchor).

#include <cmath>

#include "core/vectors.h"
#include "geometry/bezier_segment2.h"
#include "geometry/vector_helpers.h"

namespace cubic {

// The handle length factor of a quarter circle (4/3 (sqrt 2 - 1)).
inline constexpr double kQuarterCircleFactor = 0.55228474983;

// Coordinates beyond this size overflow the squares that lengths and flatness are measured
// with. Outline readers refuse them, as they refuse values that are not numbers, and curves
// holding them measure 0 and are not flattened.
inline constexpr double kMaxCoordinate = 1e100;
// False for a value that is not a number, infinite or beyond kMaxCoordinate.
[[nodiscard]] inline bool isUsableCoordinate(double v) {
    return v >= -kMaxCoordinate && v <= kMaxCoordinate;
}
// Checked for every piece of every flattening, hence inline and without early exits (eight
// comparisons side by side cost less than the branches). One comparison of the magnitude per
// coordinate decides as isUsableCoordinate's two do (a value that is not a number fails both).
[[nodiscard]] inline bool isUsablePiece(const CubicPiece& c) {
    bool usable = true;
    for (const Vector2& p : c)
        usable &= int(std::fabs(p[0]) <= kMaxCoordinate) & int(std::fabs(p[1]) <= kMaxCoordinate);
    return usable;
}

// The evaluations below are inline: the flattening calls them for every point it makes.
[[nodiscard]] inline Vector2 point(const CubicPiece& c, double t) {
    return cubicPointAt(c, t);
}
[[nodiscard]] inline Vector2 derivative(const CubicPiece& c, double t) {
    const double s = 1.0 - t;
    const double d0 = 3.0 * s * s, d1 = 6.0 * s * t, d2 = 3.0 * t * t;
    return {d0 * (c[1][0] - c[0][0]) + d1 * (c[2][0] - c[1][0]) + d2 * (c[3][0] - c[2][0]),
            d0 * (c[1][1] - c[0][1]) + d1 * (c[2][1] - c[1][1]) + d2 * (c[3][1] - c[2][1])};
}

// A straight cubic from a to b with its handles at the thirds.
[[nodiscard]] CubicPiece line(const Vector2& a, const Vector2& b);
// The quadratic a, control q, b raised to a cubic (handles 2/3 of the way to q).
[[nodiscard]] CubicPiece raiseQuadratic(const Vector2& a, const Vector2& q, const Vector2& b);

// De Casteljau split at t.
void split(const CubicPiece& c, double t, CubicPiece& left, CubicPiece& right);
// The part of the cubic between parameters t0 < t1.
[[nodiscard]] CubicPiece subPiece(const CubicPiece& c, double t0, double t1);

// Unit direction of travel at the start (and at the end) of the piece: the derivative, or the
// direction to the first control point that differs from the end when the derivative vanishes.
// (0, 0) for a piece whose four points coincide.
[[nodiscard]] inline Vector2 startTangent(const CubicPiece& c) {
    for (int i = 1; i < 4; ++i) {
        if (pointsDiffer2D(c[i], c[0])) return normalizeVector2(subtractVectors2(c[i], c[0]));
    }
    return {0.0, 0.0};
}
[[nodiscard]] inline Vector2 endTangent(const CubicPiece& c) {
    for (int i = 2; i >= 0; --i) {
        if (pointsDiffer2D(c[3], c[i])) return normalizeVector2(subtractVectors2(c[3], c[i]));
    }
    return {0.0, 0.0};
}
// Unit direction of travel at t, with the same fallbacks at the ends.
[[nodiscard]] Vector2 tangent(const CubicPiece& c, double t);

// Arc length between parameters t0 <= t1 (adaptive Gauss-Legendre, relative error ~1e-10); 0
// for a piece that is not usable (isUsablePiece).
[[nodiscard]] double length(const CubicPiece& c, double t0 = 0.0, double t1 = 1.0);
// The parameter at which the arc length from 0 reaches s (0 <= s <= total, clamped); total is
// the piece's length.
[[nodiscard]] double parameterAtLength(const CubicPiece& c, double s, double total);

// Largest distance of the two handles from the chord (from its start when the chord has no
// length): a bound on how far the piece strays from its chord.
[[nodiscard]] double flatness(const CubicPiece& c);

// The unsigned turn in radians from direction a to direction b (unit or not; 0 when either is
// zero).
[[nodiscard]] double turnAngle(const Vector2& a, const Vector2& b);

// The cubic approximating the circular arc that leaves p0 along unit direction d0 and arrives at
// p1 along unit direction d1 (the fillet between two tangents): handle length 4/3 tan (phi / 4) R
// for the turn phi and the radius R the chord implies. A straight cubic when the turn is tiny.
[[nodiscard]] CubicPiece filletArc(const Vector2& p0, const Vector2& d0, const Vector2& p1,
                                   const Vector2& d1);
// The arc of the circle about centre from angle a0 to angle a1 (radians, either direction) as
// pieces of at most a quarter turn, appended to out.
void appendCircleArc(const Vector2& centre, double radius, double a0, double a1,
                     PtrArray<CubicPiece>& out);

}  // namespace cubic
