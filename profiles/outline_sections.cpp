// InputProfile2::replaceSection: a stretch of a path between two of its anchors drawn anew.

#include <algorithm>
#include <utility>

#include "profiles/input_profile2.h"

namespace {

struct PointPlace {
    int curve = -1, index = -1;
    bool operator<(const PointPlace& o) const {
        return curve < o.curve || (curve == o.curve && index < o.index);
    }
};

// Makes the anchor at the place lie between two curves: a curve with the anchor inside is cut
// there in two, both keeping a copy of the anchor. The boundary (the index of the curve that
// starts at the anchor) and whether a curve was inserted.
int cutAtAnchor(Curve2Array& curves, const PointPlace& at, bool& inserted) {
    inserted = false;
    Curve2& curve = curves[at.curve];
    const int last = curve.getPointCount() - 1;
    if (at.index <= 0) return at.curve;
    if (at.index >= last) return at.curve + 1;
    Curve2 tail(curve.getType());
    for (int k = at.index; k <= last; ++k)
        tail.addPoint(*curve.getPointRecord(k));
    curve.setPointCount(at.index + 1);
    curve.forgetLength();
    tail.forgetLength();
    curves.insertAfter(tail, at.curve);
    inserted = true;
    return at.curve + 1;
}

void appendRange(const Curve2Array& from, int begin, int end, Curve2Array& to) {
    for (int i = begin; i < end; ++i)
        to.append(from[i]);
}

}  // namespace

CompositeCurve2* InputProfile2::replaceSection(const Curve2Point* from, const Curve2Point* to,
                                               const CompositeCurve2& section) {
    CompositeCurve2* path = findCompositeOf(from);
    if (!path || path->isParametric() || findCompositeOf(to) != path || from == to ||
        !from->isAnchor() || !to->isAnchor() || section.getCurveCount() == 0)
        return nullptr;
    PointPlace fromAt, toAt;
    path->locatePoint(from, fromAt.curve, fromAt.index);
    path->locatePoint(to, toAt.curve, toAt.index);
    const Vector2 fromXY = from->position(), toXY = to->position();

    // The later place is cut first, so that the earlier cut only shifts its boundary by one.
    Curve2Array& curves = path->curves();
    const bool fromFirst = fromAt < toAt;
    bool inserted = false;
    int later = cutAtAnchor(curves, fromFirst ? toAt : fromAt, inserted);
    const int earlier = cutAtAnchor(curves, fromFirst ? fromAt : toAt, inserted);
    if (inserted) ++later;
    const int fromBoundary = fromFirst ? earlier : later;
    const int toBoundary = fromFirst ? later : earlier;
    const int n = curves.count();

    CompositeCurve2 drawn = section;
    Curve2& head = *drawn.getCurve(0);
    Curve2& tail = *drawn.getCurve(drawn.getCurveCount() - 1);
    if (head.getPointCount() == 0 || tail.getPointCount() == 0) return nullptr;
    head.setPointPosition(fromXY, 0);
    tail.setPointPosition(toXY, tail.getPointCount() - 1);

    Curve2Array result;
    if (path->isClosed()) {
        // The drawn section, then the path from `to` round to `from`.
        const int kept = ((fromBoundary - toBoundary) % n + n) % n;
        if (kept == 0) return nullptr;
        appendRange(drawn.curves(), 0, drawn.getCurveCount(), result);
        for (int i = 0; i < kept; ++i)
            result.append(curves[(toBoundary + i) % n]);
    } else {
        if (fromBoundary == toBoundary) return nullptr;
        if (fromBoundary > toBoundary) drawn.reverse();
        const int begin = std::min(fromBoundary, toBoundary);
        const int end = std::max(fromBoundary, toBoundary);
        appendRange(curves, 0, begin, result);
        appendRange(drawn.curves(), 0, drawn.getCurveCount(), result);
        appendRange(curves, end, n, result);
    }
    curves = std::move(result);
    path->updateConnections();
    return path;
}
