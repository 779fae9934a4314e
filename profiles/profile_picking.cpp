// Profile: picking points and composites of the outline under a rectangle, and the selection.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/vq_rect.h"
#include "profiles/handle_type.h"
#include "profiles/input_profile2.h"
#include "profiles/outline_editing.h"
#include "profiles/outline_picking.h"
#include "profiles/profile.h"
#include "profiles/profile_geometry.h"

namespace {

// The ray of the containment test runs this far to the right.
constexpr double kContainmentRayLength = 1000000.0;

bool insideRect(const Curve2Point& p, const Vector2& lo, const Vector2& hi) {
    return p.x >= lo[0] && p.x <= hi[0] && p.y >= lo[1] && p.y <= hi[1];
}

// Whether point k of the curve may be picked or rubber-band selected by itself: the entering
// handle of a one-segment Bezier curve lying on its end anchor is not (its anchor is), nor a
// handle of a two-point Bezier curve whose points coincide.
bool pickable(const Curve2& c, int k) {
    const PtrArray<Curve2Point>& p = c.points();
    if (!c.isBezier()) return true;
    if (p.count() == 4 && k == 2) {
        return outline_handles::squaredDistance(p[2].position(), p[3].position()) >=
               outline_handles::kHandleOnAnchorSquared;
    }
    if (p.count() == 2 && samePosition(&p[0], &p[1])) return k == (p[0].isAnchor() ? 0 : 1);
    return true;
}

struct PointHit {
    CompositeCurve2* composite = nullptr;
    Curve2* curve = nullptr;
    int index = -1;
};

PointHit findPointInRect(InputProfile2& outline, bool allowParametric, bool anchorsOnly,
                         const Vector2& lo, const Vector2& hi, bool skipSelected) {
    for (int pass = 0; pass < 2; ++pass) {
        const bool wantSelected = pass == 0;
        for (CompositeCurve2& comp : outline.composites()) {
            if ((comp.selected != 0) != wantSelected) continue;
            if (comp.isParametric() && !allowParametric) continue;
            for (Curve2& c : comp.curves()) {
                for (int k = 0; k < c.getPointCount(); ++k) {
                    const Curve2Point& p = c.points()[k];
                    if (anchorsOnly && !p.isAnchor()) continue;
                    if (skipSelected && p.selected) continue;
                    if (insideRect(p, lo, hi) && pickable(c, k)) return {&comp, &c, k};
                }
            }
        }
    }
    return {};
}

}  // namespace

// ---------------------------------------------------------------- selection state

void Profile::deselectAllPoints() {
    if (InputProfile2* outline = getOutline()) outline->deselectAllPoints();
}

bool Profile::selectAllPoints(PtrArray<Curve2Point*>* points, bool onlyMarked) {
    InputProfile2* outline = getOutline();
    if (!outline) return false;
    bool taken = false;
    for (CompositeCurve2& comp : outline->composites()) {
        if (onlyMarked && !comp.selected) continue;
        comp.selected = 1;
        taken = true;
        if (!comp.isParametric()) comp.selectAllPoints(points, true);
    }
    return taken;
}

bool Profile::hasSelectedComposite() {
    const InputProfile2* outline = getOutline();
    if (!outline) return false;
    for (const CompositeCurve2& comp : outline->composites()) {
        if (comp.selected) return true;
    }
    return false;
}

bool Profile::ownsComposite(const CompositeCurve2* composite) {
    const InputProfile2* outline = getOutline();
    return outline && outline->indexOfComposite(composite) >= 0;
}

bool Profile::isEverythingSelected() {
    const InputProfile2* outline = getOutline();
    if (!outline) return true;
    for (const CompositeCurve2& comp : outline->composites()) {
        if (!comp.selected) return false;
        if (comp.isParametric()) continue;
        for (const Curve2& c : comp.curves()) {
            for (const Curve2Point& p : c.points()) {
                if (!p.selected) return false;
            }
        }
    }
    return true;
}

bool Profile::collectMoveSet(PtrArray<Curve2Point*>& points, PtrArray<Curve2Point*>& handles,
                             PtrArray<CompositeCurve2*>& composites) {
    InputProfile2* outline = getOutline();
    if (!outline) return false;
    bool added = false;
    for (CompositeCurve2& comp : outline->composites()) {
        if (!comp.selected) continue;
        composites.append(&comp);
        added = true;
    }
    for (CompositeCurve2& comp : outline->composites())
        added |= comp.collectMoveSet(points, handles);
    return added;
}

// ---------------------------------------------------------------- hits on the drawn outline

bool Profile::findCompositesInRect(bool allowParametric, const Vector2& rectMin,
                                   const Vector2& rectMax, PtrArray<CompositeCurve2*>& composites,
                                   IntArray& indices, double* fraction, bool single) {
    if (fraction) *fraction = -1.0;
    InputProfile2* outline = getOutline();
    const ProfileGeometry* geometry = getFlattenedProfile(kQualityPreview2D);
    if (!outline || !geometry) return false;
    const OutlineRectHits hits =
        findOutlineHits(*geometry, *outline, allowParametric, rectMin, rectMax, single);
    for (int index : hits.indices) {
        indices.append(index);
        composites.append(outline->getComposite(index));
    }
    if (fraction && !hits.indices.isEmpty()) *fraction = hits.fraction;
    return !hits.indices.isEmpty();
}

bool Profile::findCompositeInRect(bool allowParametric, const Vector2& rectMin,
                                  const Vector2& rectMax, CompositeCurve2*& composite, int* index,
                                  double* fraction) {
    PtrArray<CompositeCurve2*> found;
    IntArray indices;
    const bool hit =
        findCompositesInRect(allowParametric, rectMin, rectMax, found, indices, fraction, true);
    if (index) *index = hit ? indices[0] : -1;
    if (hit) composite = found[0];
    return hit;
}

CompositeCurve2* Profile::findCompositeContaining(const Vector2& point, double* distance) {
    if (distance) *distance = -1.0;
    InputProfile2* outline = getOutline();
    if (!outline || outline->getCompositeCount() == 0) return nullptr;
    const ProfileGeometry* geometry = getFlattenedProfile(kQualityPreview2D);
    if (!geometry) return nullptr;
    const int count = outline->getCompositeCount();
    PtrArray<int> crossings;
    PtrArray<double> nearest;
    for (int i = 0; i < count; ++i) {
        crossings.append(0);
        nearest.append(-1.0);
    }
    const Vector2 rayEnd = {point[0] + kContainmentRayLength, point[1]};
    forEachContourSegment(*geometry, [&](int tag, const Vector2& a, const Vector2& b, bool) {
        // Half-open in y: an edge counts when one end lies above the ray and the other does
        // not, so that a vertex on the ray is counted once and an edge along it not at all.
        if ((a[1] > point[1]) == (b[1] > point[1])) return false;
        const double x = a[0] + (point[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1]);
        if (x < point[0] || x > rayEnd[0]) return false;
        const int i = std::min(std::abs(tag) - 1, count - 1);
        if (i < 0) return false;
        ++crossings[i];
        const double d = x - point[0];
        if (nearest[i] < 0.0 || d < nearest[i]) nearest[i] = d;
        return false;
    });
    int best = -1;
    for (int i = 0; i < count; ++i) {
        if (crossings[i] % 2 == 1 && nearest[i] >= 0.0 && (best < 0 || nearest[i] < nearest[best]))
            best = i;
    }
    if (best < 0) return nullptr;
    if (distance) *distance = nearest[best];
    return outline->getComposite(best);
}

// ---------------------------------------------------------------- points

bool Profile::pickPoint(bool allowParametric, bool anchorsOnly, const Vector2& rectMin,
                        const Vector2& rectMax, PointPick& out, bool skipSelected) {
    out = PointPick{};
    InputProfile2* outline = getOutline();
    if (!outline) return false;
    const PointHit hit =
        findPointInRect(*outline, allowParametric, anchorsOnly, rectMin, rectMax, skipSelected);
    if (!hit.curve) {
        CompositeCurve2* composite = nullptr;
        if (!findCompositeInRect(allowParametric, rectMin, rectMax, composite, nullptr, nullptr))
            return false;
        out.composite = composite;
        return true;
    }
    out.composite = hit.composite;
    out.point = hit.curve->getPointRecord(hit.index);
    out.anchor = hit.curve->getPointRecord(hit.curve->anchorIndexOf(hit.index));
    out.coincidentAnchor = hit.composite->findCoincidentAnchor(out.anchor);
    if (out.anchor && out.anchor->pCornerType != Curve2Point::ROUND2) {
        out.handleBefore = hit.composite->findHandleBefore(out.anchor, out.coincidentAnchor);
        out.handleAfter = hit.composite->findHandleAfter(out.anchor, out.coincidentAnchor);
    }
    return true;
}
