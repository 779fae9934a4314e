// The point-level edits and look-ups of one path: pen points, move sets, cutting a curve at a
// pick, and the anchors and handles that meet at a point.

#include <cmath>

#include "geometry/vector_helpers.h"
#include "profiles/composite_curve2.h"

namespace {

// A pen handle's distance along the chord, as a fraction of the chord.
constexpr double kPenHandleFraction = 1.0 / 3.0;

bool isFinitePoint(const Vector2& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]);
}

Curve2Point penHandle(const Vector2& from, const Vector2& to, double fraction) {
    const Vector2 at = {from[0] + (to[0] - from[0]) * fraction,
                        from[1] + (to[1] - from[1]) * fraction};
    Curve2Point h(at[0], at[1]);
    h.pType = Curve2Point::HANDLE_FIXED;
    return h;
}

// Turns the handle entering the last anchor of a Bezier curve (the one before the new segment)
// in line with the new segment's leaving handle, keeping its length: the anchor becomes smooth.
void alignHandlesAtAnchor(Curve2Point& entering, const Curve2Point& anchor, Curve2Point& leaving) {
    const Vector2 a = anchor.position();
    const Vector2 out = subtractVectors2(leaving.position(), a);
    const Vector2 in = subtractVectors2(entering.position(), a);
    const double outLength = std::hypot(out[0], out[1]);
    const double inLength = std::hypot(in[0], in[1]);
    if (outLength <= 0.0 || inLength <= 0.0) return;
    entering.setPosition(
        {a[0] - out[0] / outLength * inLength, a[1] - out[1] / outLength * inLength});
    entering.pType = Curve2Point::HANDLE_FIXED;
    leaving.pType = Curve2Point::HANDLE_FIXED;
}

bool appendUniquePoint(Curve2PointPtrArray& list, Curve2Point* p) {
    return p && list.appendUnique(p) >= 0;
}

}  // namespace

// ---------------------------------------------------------------- look-ups

bool CompositeCurve2::locatePoint(const Curve2Point* p, int& curve, int& index) const {
    for (int c = 0; c < curves_.count(); ++c) {
        const int i = curves_[c].indexOfRecord(p);
        if (i >= 0) {
            curve = c;
            index = i;
            return true;
        }
    }
    return false;
}

Curve2Point* CompositeCurve2::findCoincidentAnchor(const Curve2Point* anchor) {
    int c = 0, i = 0;
    if (!anchor || !anchor->isAnchor() || !locatePoint(anchor, c, i)) return nullptr;
    const int n = curves_.count();
    Curve2Point* other = nullptr;
    if (i == 0) {
        other = curves_[(c + n - 1) % n].getLastAnchor();
    } else if (i == curves_[c].getPointCount() - 1) {
        other = curves_[(c + 1) % n].getFirstAnchor();
    }
    if (!other || other == anchor || !other->isAnchor() || !samePosition(other, anchor))
        return nullptr;
    return other;
}

Curve2Point* CompositeCurve2::findHandleBefore(const Curve2Point* anchor,
                                               const Curve2Point* coincident) {
    for (const Curve2Point* a : {anchor, coincident}) {
        int c = 0, i = 0;
        if (!a || !locatePoint(a, c, i)) continue;
        Curve2& curve = curves_[c];
        if (curve.isBezier() && i > 0 && !curve.points()[i - 1].isAnchor())
            return &curve.points()[i - 1];
    }
    return nullptr;
}

Curve2Point* CompositeCurve2::findHandleAfter(const Curve2Point* anchor,
                                              const Curve2Point* coincident) {
    for (const Curve2Point* a : {anchor, coincident}) {
        int c = 0, i = 0;
        if (!a || !locatePoint(a, c, i)) continue;
        Curve2& curve = curves_[c];
        if (curve.isBezier() && i + 1 < curve.getPointCount() && !curve.points()[i + 1].isAnchor())
            return &curve.points()[i + 1];
    }
    return nullptr;
}

// ---------------------------------------------------------------- pen points

bool CompositeCurve2::appendPenPoint(const Vector2& point, int pointKind, bool autoHandle) {
    if (isParametric() || isClosed() || !isFinitePoint(point)) return false;
    const bool curved = autoHandle || pointKind == kPenSmooth;
    if (curves_.count() == 0) {
        Curve2 first(curved ? Curve2::Bezier : Curve2::Linear);
        first.addPoint(point[0], point[1]);
        curves_.append(first);
        return true;
    }
    Curve2* last = &curves_[curves_.count() - 1];
    const Curve2Point* end = last->getLastAnchor();
    if (!end) {
        last->addPoint(point[0], point[1]);
        return true;
    }
    const Vector2 from = end->position();
    if (from[0] == point[0] && from[1] == point[1]) return false;
    if (!curved && last->isLinear()) {
        last->addPoint(point[0], point[1]);
        last->updateLength();
        return true;
    }
    if (last->isLinear()) {
        if (last->getPointCount() >= 2) {
            Curve2 next(Curve2::Bezier);
            next.addPoint(from[0], from[1]);
            last = &curves_[curves_.append(next)];
        } else {
            last->setType(Curve2::Bezier);
        }
    }
    if (Curve2::endsInQuadraticRun(last->getPointCount())) last->raiseTrailingQuadratic();
    PtrArray<Curve2Point>& pts = last->points();
    // A handle pulled from the last anchor already leads the new segment.
    const bool pulled = (pts.count() - 1) % 3 == 1;
    const int anchorAt = pulled ? pts.count() - 2 : pts.count() - 1;
    if (!pulled) pts.append(penHandle(from, point, kPenHandleFraction));
    pts.append(penHandle(from, point, 1.0 - kPenHandleFraction));
    pts.append(Curve2Point(point[0], point[1]));
    if (pointKind == kPenSmooth && anchorAt >= 1)
        alignHandlesAtAnchor(pts[anchorAt - 1], pts[anchorAt], pts[anchorAt + 1]);
    last->updateLength();
    return true;
}

// ---------------------------------------------------------------- move sets

bool CompositeCurve2::collectMoveSet(Curve2PointPtrArray& points, Curve2PointPtrArray& handles) {
    bool added = false;
    if (isParametric()) {
        if (!selected) return false;
        for (Curve2& c : curves_) {
            for (Curve2Point& p : c.points())
                added |= appendUniquePoint(points, &p);
        }
        return added;
    }
    for (Curve2& c : curves_) {
        for (Curve2Point& p : c.points()) {
            if (p.selected) added |= appendUniquePoint(points, &p);
        }
    }
    // What follows each selected anchor: its coincident anchor and the handles on both sides.
    for (Curve2& c : curves_) {
        for (Curve2Point& p : c.points()) {
            if (!p.selected || !p.isAnchor()) continue;
            Curve2Point* joined = findCoincidentAnchor(&p);
            added |= appendUniquePoint(points, joined);
            for (Curve2Point* h : {findHandleBefore(&p, joined), findHandleAfter(&p, joined)}) {
                if (h && !h->selected && points.indexOf(h) < 0)
                    added |= appendUniquePoint(handles, h);
            }
        }
    }
    return added;
}

// ---------------------------------------------------------------- cutting at a pick

bool CompositeCurve2::splitCurveAtPick(const Vector2& point, const Vector2& rectMin,
                                       const Vector2& rectMax, Curve2Point** newPoint) {
    if (newPoint) *newPoint = nullptr;
    if (isParametric() || !isFinitePoint(point)) return false;
    // The curve passing nearest the point, among those that reach into the rectangle.
    const double reach = 0.5 * std::hypot(rectMax[0] - rectMin[0], rectMax[1] - rectMin[1]);
    int bestCurve = -1;
    double bestT = 0.0, bestDistance = 0.0;
    for (int c = 0; c < curves_.count(); ++c) {
        double d = 0.0;
        const double t = curves_[c].nearestParameter(point, &d);
        if (t < 0.0) continue;
        Vector2 at;
        curves_[c].evaluate(t, at);
        const bool inside = at[0] >= rectMin[0] && at[0] <= rectMax[0] && at[1] >= rectMin[1] &&
                            at[1] <= rectMax[1];
        if (!inside && d > reach) continue;
        if (bestCurve < 0 || d < bestDistance) {
            bestCurve = c;
            bestT = t;
            bestDistance = d;
        }
    }
    if (bestCurve < 0) return false;
    Curve2 tail;
    if (!curves_[bestCurve].splitAt(bestT, tail)) return false;
    tail.setFlags(0);
    curves_.insertAfter(tail, bestCurve);
    modified_.clear();
    updateConnections();
    Curve2Point* anchor = curves_[bestCurve].getLastAnchor();
    if (anchor) anchor->selected = 1;
    if (newPoint) *newPoint = anchor;
    return anchor != nullptr;
}
