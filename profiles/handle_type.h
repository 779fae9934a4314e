#pragma once
// The type a Bezier handle takes from where it lies, the rule InputProfile2::normalizeBezierPoints
// applies: inline, for the builders that type handles by the hundred thousand (a font's glyphs).

#include <cmath>
#include <cstdint>

#include "geometry/vector_helpers.h"
#include "profiles/curve2.h"

namespace outline_handles {

// A handle this close to its anchor (squared distance) counts as lying on it.
constexpr double kHandleOnAnchorSquared = 1e-5;
// Handles on both sides of an anchor count as one line when the sine between them is below this.
constexpr double kCollinearSine = 1e-3;

inline double squaredDistance(const Vector2& a, const Vector2& b) {
    const Vector2 d = subtractVectors2(a, b);
    return dotVector2(d, d);
}

// Whether directions u and v (neither zero) point opposite ways along one line: the sine between
// them below kCollinearSine and their dot product negative, taken on the unit vectors. Every
// outline's handles pass here, and the two square roots and four divisions of the unit vectors
// were most of the cost; so the plain vectors decide wherever their answer is certain. The sign
// of the dot product can differ between plain and unit vectors only when they are nearly at
// right angles, where the sine fails anyway; the squared sine from the plain vectors is within
// a few parts in 1e16 of the unit vectors' one, so only a case within 1% of the limit needs them.
inline bool opposedInLine(const Vector2& u, const Vector2& v) {
    if (!(dotVector2(u, v) < 0.0)) return false;
    const double cross = crossVector2(u, v);
    const double limit = kCollinearSine * kCollinearSine * dotVector2(u, u) * dotVector2(v, v);
    const double crossSquared = cross * cross;
    if (crossSquared > limit * 1.01) return false;
    if (crossSquared < limit * 0.99) return true;
    const Vector2 a = normalizeVector2(u);
    const Vector2 b = normalizeVector2(v);
    return std::fabs(crossVector2(a, b)) < kCollinearSine && dotVector2(a, b) < 0.0;
}

// The type of a handle from its direction at its anchor and the direction of the curve on the
// anchor's other side (null when nothing lies there): on the anchor, ANCHOR; in line with the
// other side (a smooth anchor) or with nothing on the other side, HANDLE_FIXED; otherwise
// HANDLE_BROKEN.
inline int32_t handleTypeFor(const Vector2& anchor, const Vector2& handle,
                             const Curve2Point* other) {
    if (squaredDistance(handle, anchor) < kHandleOnAnchorSquared) return Curve2Point::ANCHOR;
    if (!other) return Curve2Point::HANDLE_FIXED;
    const Vector2 o = other->position();
    if (squaredDistance(o, anchor) < kHandleOnAnchorSquared) return Curve2Point::HANDLE_BROKEN;
    const bool smooth =
        opposedInLine(subtractVectors2(handle, anchor), subtractVectors2(o, anchor));
    return smooth ? Curve2Point::HANDLE_FIXED : Curve2Point::HANDLE_BROKEN;
}

}  // namespace outline_handles
