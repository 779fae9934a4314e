#include "profiles/input_profile2.h"

#include <algorithm>
#include <cmath>

#include "core/matrix_ops.h"
#include "geometry/vector_helpers.h"
#include "profiles/chain_flattener.h"
#include "profiles/cubic_math.h"
#include "profiles/curve_chain.h"
#include "profiles/handle_type.h"
#include "profiles/straight_cubics.h"

namespace {

// snapBevelEnds moves points this close (in x and in y) onto the bevel's end points.
constexpr double kBevelSnap = 0.05;
constexpr double kBevelTop = 100.0;

// The point before the last anchor of the curve before curve i of the composite, when that curve
// ends exactly where curve i starts (for the first curve of a closed composite, the last curve).
const Curve2Point* pointBeforeJoin(const CompositeCurve2& comp, int i) {
    const int n = comp.getCurveCount();
    const Curve2* cur = comp.getCurve(i);
    const int prevIdx = i > 0 ? i - 1 : (comp.isClosed() ? n - 1 : -1);
    const Curve2* prev = comp.getCurve(prevIdx);
    if (!cur || !prev || prev == cur || prev->getPointCount() < 2) return nullptr;
    if (!samePosition(prev->getLastAnchor(), cur->getFirstAnchor())) return nullptr;
    return prev->getPointRecord(prev->getPointCount() - 2);
}

// The point after the first anchor of the curve after curve i, when it starts where curve i ends.
const Curve2Point* pointAfterJoin(const CompositeCurve2& comp, int i) {
    const int n = comp.getCurveCount();
    const Curve2* cur = comp.getCurve(i);
    const int nextIdx = i + 1 < n ? i + 1 : (comp.isClosed() ? 0 : -1);
    const Curve2* next = comp.getCurve(nextIdx);
    if (!cur || !next || next == cur || next->getPointCount() < 2) return nullptr;
    if (!samePosition(cur->getLastAnchor(), next->getFirstAnchor())) return nullptr;
    return next->getPointRecord(1);
}

// The composite, curve and point index of the anchor record; false when no curve holds it.
bool findAnchorPoint(CompositeCurve2Array& composites, const Curve2Point* anchor, int& compIdx,
                     int& curveIdx, int& pointIdx) {
    for (int i = 0; i < composites.count(); ++i) {
        for (int k = 0; k < composites[i].getCurveCount(); ++k) {
            PtrArray<Curve2Point>& pts = composites[i].getCurve(k)->points();
            for (int j = 0; j < pts.count(); ++j) {
                if (&pts[j] == anchor) {
                    compIdx = i;
                    curveIdx = k;
                    pointIdx = j;
                    return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

bool InputProfile2::operator==(const InputProfile2& o) const {
    if (autoHandle != o.autoHandle || pointModification != o.pointModification ||
        mirror != o.mirror || rotAngle != o.rotAngle || originalOffset != o.originalOffset ||
        composites_.count() != o.composites_.count())
        return false;
    for (int i = 0; i < composites_.count(); ++i) {
        if (!(composites_[i] == o.composites_[i])) return false;
    }
    return true;
}

bool InputProfile2::equals(const InputProfile2& o, double tolerance) const {
    if (autoHandle != o.autoHandle || pointModification != o.pointModification ||
        mirror != o.mirror || !(std::fabs(rotAngle - o.rotAngle) <= tolerance) ||
        !(std::fabs(originalOffset[0] - o.originalOffset[0]) <= tolerance) ||
        !(std::fabs(originalOffset[1] - o.originalOffset[1]) <= tolerance) ||
        composites_.count() != o.composites_.count())
        return false;
    for (int i = 0; i < composites_.count(); ++i) {
        if (!composites_[i].equals(o.composites_[i], tolerance)) return false;
    }
    return true;
}

bool InputProfile2::isCompositeSelected(int i, bool* parametric) const {
    const CompositeCurve2* c = getComposite(i);
    if (parametric) *parametric = c && c->isParametric();
    return c && c->selected != 0;
}

// ---------------------------------------------------------------- preparation

void InputProfile2::normalizeBezierPoints() {
    for (CompositeCurve2& comp : composites_) {
        for (Curve2& c : comp.curves()) {
            if (c.isBezier()) c.raiseTrailingQuadratic();
        }
        // Handle types, now that every curve has its layout (neighbours may be other curves).
        for (int ci = 0; ci < comp.getCurveCount(); ++ci) {
            Curve2& c = *comp.getCurve(ci);
            if (!c.isBezier()) continue;
            PtrArray<Curve2Point>& pts = c.points();
            const int n = pts.count();
            for (int i = 0; i < n; ++i) {
                if (i % 3 == 0) {
                    pts[i].pType = Curve2Point::ANCHOR;
                    continue;
                }
                // A handle leaves anchor i - 1 (i % 3 == 1) or enters anchor i + 1.
                const bool leaving = i % 3 == 1;
                const int a = leaving ? i - 1 : i + 1;
                if (a >= n) {
                    pts[i].pType = Curve2Point::HANDLE_FIXED;  // a trailing handle
                    continue;
                }
                const Curve2Point* other = nullptr;
                if (leaving) {
                    other = a >= 1 ? &pts[a - 1] : pointBeforeJoin(comp, ci);
                } else {
                    other = a + 1 < n ? &pts[a + 1] : pointAfterJoin(comp, ci);
                }
                pts[i].pType =
                    outline_handles::handleTypeFor(pts[a].position(), pts[i].position(), other);
            }
        }
        for (Curve2& c : comp.curves())
            c.forgetLength();
    }
}

// ---------------------------------------------------------------- orientation

bool InputProfile2::orientCompositesUpward() {
    bool any = false;
    for (CompositeCurve2& c : composites_)
        any = c.orientUpward() || any;
    return any;
}

void InputProfile2::orientBevelProfile() {
    for (const CompositeCurve2& c : composites_) {
        if (c.isClosed()) continue;
        const Curve2Point* first = c.getFirstAnchor();
        const Curve2Point* last = c.getLastAnchor();
        if (!first || !last || first->y < 0.0 || last->y < 0.0) continue;
        // The first open composite standing on y >= 0 decides.
        if (last->y < first->y) {
            for (CompositeCurve2& r : composites_)
                r.reverse();
        }
        break;
    }
    snapBevelEnds();
}

void InputProfile2::snapBevelEnds() {
    for (CompositeCurve2& comp : composites_) {
        for (Curve2& c : comp.curves()) {
            for (Curve2Point& p : c.points()) {
                if (std::fabs(p.x) > kBevelSnap) continue;
                if (std::fabs(p.y) <= kBevelSnap) {
                    p.x = 0.0;
                    p.y = 0.0;
                } else if (std::fabs(p.y - kBevelTop) <= kBevelSnap) {
                    p.x = 0.0;
                    p.y = kBevelTop;
                }
            }
            c.updateLength();
        }
    }
}

// ---------------------------------------------------------------- transforms

void InputProfile2::transform(const Matrix4& m, bool addRotation, bool mirrorFlag) {
    for (CompositeCurve2& c : composites_)
        c.transform(m, addRotation, mirrorFlag);
}

void InputProfile2::translate(double dx, double dy) {
    for (CompositeCurve2& c : composites_)
        c.offset(dx, dy);
}

void InputProfile2::scale(double sx, double sy) {
    transform(makeScaleMatrix(sx, sy, 1.0), false, true);
    // Unlike a move or a turn, scaling changes the curves' lengths: their stored lengths follow
    // when next asked for.
    for (CompositeCurve2& c : composites_) {
        for (Curve2& curve : c.curves())
            curve.forgetLength();
    }
}

// ---------------------------------------------------------------- handles, corners, mirror

bool InputProfile2::applyAutoHandles() {
    if (!autoHandle) return false;
    for (CompositeCurve2& c : composites_)
        c.applyAutoHandles();
    return true;
}

bool InputProfile2::pullHandlesFromAnchor(Curve2Point* anchor, bool broken) {
    int compIdx = -1, curveIdx = -1, pointIdx = -1;
    if (!findAnchorPoint(composites_, anchor, compIdx, curveIdx, pointIdx)) return false;
    CompositeCurve2& comp = composites_[compIdx];
    Curve2& curve = *comp.getCurve(curveIdx);
    if (curve.isLinear()) {
        // The anchor's index triples: two handles come before every point after the first.
        makeStraightCubics(curve);
        pointIdx *= 3;
    }
    if (pointIdx % 3 != 0) return false;  // a handle, not an anchor
    PtrArray<Curve2Point>& pts = curve.points();
    Curve2Point& a = pts[pointIdx];
    a.pPointTightness = Curve2Point::kDefaultTightness;
    const Vector2 at = a.position();

    // The handle records on both sides, and the neighbouring anchors they reach towards.
    auto anchorBefore = [&](Curve2Point*& handle) -> const Curve2Point* {
        if (pointIdx >= 3) {
            handle = &pts[pointIdx - 1];
            return &pts[pointIdx - 3];
        }
        const Curve2Point* before = pointBeforeJoin(comp, curveIdx);
        if (!before) return nullptr;
        const int prevIdx = curveIdx > 0 ? curveIdx - 1 : comp.getCurveCount() - 1;
        Curve2& prev = *comp.getCurve(prevIdx);
        const int pn = prev.getPointCount();
        if (prev.isBezier() && pn >= 4) {
            handle = prev.getPointRecord(pn - 2);
            return prev.getPointRecord(pn - 4);
        }
        return before;  // a straight neighbour: no handle to pull there
    };
    auto anchorAfter = [&](Curve2Point*& handle) -> const Curve2Point* {
        if (pointIdx + 3 < pts.count()) {
            handle = &pts[pointIdx + 1];
            return &pts[pointIdx + 3];
        }
        const Curve2Point* after = pointAfterJoin(comp, curveIdx);
        if (!after) return nullptr;
        const int nextIdx = curveIdx + 1 < comp.getCurveCount() ? curveIdx + 1 : 0;
        Curve2& next = *comp.getCurve(nextIdx);
        if (next.isBezier() && next.getPointCount() >= 4) {
            handle = next.getPointRecord(1);
            return next.getPointRecord(3);
        }
        return after;
    };
    Curve2Point* handleIn = nullptr;
    Curve2Point* handleOut = nullptr;
    const Curve2Point* prevAnchor = anchorBefore(handleIn);
    const Curve2Point* nextAnchor = anchorAfter(handleOut);
    Vector2 dir = {0.0, 0.0};
    if (prevAnchor && nextAnchor) {
        dir = subtractVectors2(nextAnchor->position(), prevAnchor->position());
    } else if (nextAnchor) {
        dir = subtractVectors2(nextAnchor->position(), at);
    } else if (prevAnchor) {
        dir = subtractVectors2(at, prevAnchor->position());
    }
    dir = normalizeVector2(dir);
    const int32_t type = broken ? Curve2Point::HANDLE_BROKEN : Curve2Point::HANDLE_FIXED;
    const double t = Curve2Point::kDefaultTightness;
    if (handleOut && nextAnchor) {
        handleOut->setPosition(
            addVectors2(at, scaleVector2(dir, t * distance2D(at, nextAnchor->position()))));
        handleOut->pType = type;
    }
    if (handleIn && prevAnchor) {
        handleIn->setPosition(
            subtractVectors2(at, scaleVector2(dir, t * distance2D(at, prevAnchor->position()))));
        handleIn->pType = type;
    }
    for (Curve2& c : comp.curves())
        c.updateLength();
    return true;
}

bool InputProfile2::applyPointModification() {
    if (!pointModification) return false;
    bool any = false;
    for (CompositeCurve2& c : composites_)
        any = c.applyPointModification() || any;
    return any;
}

bool InputProfile2::updatePointModification() {
    bool any = false;
    for (CompositeCurve2& c : composites_)
        any = c.updatePointModification() || any;
    pointModification = any ? 1 : 0;
    return any;
}

bool InputProfile2::update() {
    bool changed = applyAutoHandles();
    updatePointModification();
    changed = applyPointModification() || changed;
    return changed;
}

void InputProfile2::applyMirror() {
    for (CompositeCurve2& c : composites_)
        c.applyMirror();
}

// ---------------------------------------------------------------- measures and selection

Bounds2D InputProfile2::getPointBounds(bool anchorsOnly) const {
    Bounds2D box;
    for (const CompositeCurve2& c : composites_)
        c.extendBounds(box, anchorsOnly);
    return box;
}

int InputProfile2::collectOpenEnds(Vector2Array& lowEnds, Vector2Array& highEnds) const {
    bool anyCurve = false;
    for (const CompositeCurve2& comp : composites_) {
        for (const Curve2& c : comp.curves())
            anyCurve = anyCurve || c.getPointCount() >= 2;
    }
    if (!anyCurve) return -1;
    for (const CompositeCurve2& comp : composites_) {
        if (comp.isClosed()) continue;
        const Curve2Point* first = comp.getFirstAnchor();
        const Curve2Point* last = comp.getLastAnchor();
        if (!first || !last) continue;
        const bool swap = last->y < first->y;
        lowEnds.append(swap ? last->position() : first->position());
        highEnds.append(swap ? first->position() : last->position());
    }
    return 0;
}

void InputProfile2::deselectAllPoints() {
    for (CompositeCurve2& c : composites_)
        c.deselectAllPoints();
}

void InputProfile2::selectAllPoints(Curve2PointPtrArray* list, bool value) {
    for (CompositeCurve2& c : composites_)
        c.selectAllPoints(list, value);
}

// ---------------------------------------------------------------- flattening

void InputProfile2::prepareForFlattening(bool applyPointMod, bool applyMirrorFlag) {
    if (applyPointMod && pointModification) applyPointModification();
    if (applyMirrorFlag && mirror) applyMirror();
}

namespace {

// The composite's contours, tagged with its index + 1; its corner-modified curves when asked for
// and there are any.
int flattenComposite(const CompositeCurve2& comp, int index, bool useModified,
                     const FlattenOptions& options, Geo2Interface& target) {
    const bool modified = useModified && comp.modifiedCurves().count() > 0;
    // One array per thread holds the chains of every composite in turn, so that its blocks (and
    // those of its chains) serve again instead of being allocated per composite.
    thread_local CurveChainArray chains;
    chains.setCount(0);
    extractChains(modified ? comp.modifiedCurves() : comp.curves(), comp.isClosed(), chains);
    for (const CurveChain& chain : chains) {
        if (flattenChain(chain, options, index + 1, target) < 0) return -1;
    }
    return 0;
}

int flattenComposites(const CompositeCurve2Array& composites, bool useModified,
                      const FlattenOptions& options, Geo2Interface& target) {
    for (int i = 0; i < composites.count(); ++i) {
        if (flattenComposite(composites[i], i, useModified, options, target) < 0) return -1;
    }
    return 0;
}

}  // namespace

int InputProfile2::flattenWithTolerance(bool applyPointMod, bool applyMirrorFlag,
                                        double chordTolerance, double angleLimit,
                                        Geo2Interface& target) {
    prepareForFlattening(applyPointMod, applyMirrorFlag);
    return flattenComposites(composites_, applyPointMod && pointModification,
                             FlattenOptions::byTolerance(chordTolerance, angleLimit), target);
}

int InputProfile2::flattenWithSegmentCount(bool applyPointMod, bool applyMirrorFlag,
                                           int segmentCount, double angleLimit, bool smoothJoin,
                                           Geo2Interface& target) {
    prepareForFlattening(applyPointMod, applyMirrorFlag);
    return flattenComposites(composites_, applyPointMod && pointModification,
                             FlattenOptions::bySegmentCount(segmentCount, angleLimit, smoothJoin),
                             target);
}

int InputProfile2::flattenCopy(bool applyPointMod, bool applyMirrorFlag, bool orientUpward,
                               const FlattenOptions& options, Geo2Interface& target) const {
    const bool corners = applyPointMod && pointModification;
    const bool mirrored = applyMirrorFlag && mirror;
    for (int i = 0; i < composites_.count(); ++i) {
        const CompositeCurve2& source = composites_[i];
        const bool reverse = orientUpward && source.runsDownward();
        if (!reverse && !corners && !mirrored) {
            if (flattenComposite(source, i, false, options, target) < 0) return -1;
            continue;
        }
        CompositeCurve2 work = source;
        if (reverse) work.reverse();
        if (corners) work.applyPointModification();
        if (mirrored) work.applyMirror();
        if (flattenComposite(work, i, corners, options, target) < 0) return -1;
    }
    return 0;
}
