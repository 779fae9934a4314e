#include "profiles/outline_picking.h"

#include <cmath>
#include <limits>

#include "core/vq_rect.h"
#include "geometry/vector_helpers.h"
#include "profiles/input_profile2.h"

namespace {

vqRect pickGridRect(const Vector2& lo, const Vector2& hi) {
    return vqRect(toPickGrid(lo[0]), toPickGrid(lo[1]), toPickGrid(hi[0]), toPickGrid(hi[1]));
}

vqPoint pickGridPoint(const Vector2& p) {
    return vqPoint(toPickGrid(p[0]), toPickGrid(p[1]));
}

}  // namespace

int32_t toPickGrid(double v) {
    if (std::isnan(v)) return 0;
    constexpr double lo = std::numeric_limits<int32_t>::min();
    constexpr double hi = std::numeric_limits<int32_t>::max();
    return int32_t(std::trunc(std::fmax(lo, std::fmin(hi, v))));
}

bool segmentMeetsPickRect(const Vector2& rectMin, const Vector2& rectMax, const Vector2& a,
                          const Vector2& b) {
    return pickGridRect(rectMin, rectMax).intersectsSegment(pickGridPoint(a), pickGridPoint(b));
}

int findDrawnCompositeInRect(const Shape2DB& geometry, int compositeCount, const Vector2& rectMin,
                             const Vector2& rectMax) {
    int index = -1;
    forEachContourSegment(geometry, [&](int tag, const Vector2& a, const Vector2& b, bool undrawn) {
        if (undrawn || !segmentMeetsPickRect(rectMin, rectMax, a, b)) return false;
        const int composite = std::abs(tag) - 1;
        if (composite >= compositeCount) return false;
        index = composite;
        return true;
    });
    return index;
}

OutlineRectHits findOutlineHits(const Shape2DB& geometry, InputProfile2& outline,
                                bool allowParametric, const Vector2& rectMin,
                                const Vector2& rectMax, bool single) {
    OutlineRectHits hits;
    const vqRect rect = pickGridRect(rectMin, rectMax);
    const bool severalContours = geometry.getContourCount() > 1;
    bool found = false, totalGrows = true, started = false;
    int runTag = 0;
    double total = 0.0, before = 0.0;
    forEachContourSegment(geometry, [&](int tag, const Vector2& a, const Vector2& b, bool undrawn) {
        if (!started || tag != runTag) {
            if (!found) {
                total = 0.0;
                before = 0.0;
            } else if (started) {
                totalGrows = false;
            }
            runTag = tag;
            started = true;
        }
        const double length = distance2D(a, b);
        if (totalGrows) total += length;
        if (!found) before += length;
        if (!rect.intersectsSegment(pickGridPoint(a), pickGridPoint(b))) return false;
        const int index = std::abs(tag) - 1;
        const CompositeCurve2* composite = outline.getComposite(index);
        if (!composite || (composite->isParametric() && !allowParametric)) return false;
        if (hits.indices.indexOf(index) >= 0 || (single && !hits.indices.isEmpty())) return false;
        // The closing segment of an open contour is the chord between its ends, not part of the
        // drawn outline: it counts only when no other contour could be meant.
        if (undrawn && severalContours) return false;
        hits.indices.append(index);
        found = true;
        return false;
    });
    if (found) hits.fraction = total > 0.0 ? before / total : 0.0;
    return hits;
}
