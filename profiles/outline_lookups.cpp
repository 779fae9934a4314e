// Finding composites, points and handles of an outline by address or place, and joining two
// open ends.

#include <cmath>
#include <utility>

#include "profiles/input_profile2.h"

namespace {

// Which end of its composite an anchor is: 0 the first anchor, 1 the last, -1 neither (or the
// composite is closed or parametric, or a single anchor, which is both ends and neither).
int openEndOf(CompositeCurve2& composite, const Curve2Point* anchor) {
    if (composite.isParametric() || composite.isClosed() || !anchor) return -1;
    Curve2Point* first = composite.getFirstAnchor();
    Curve2Point* last = composite.getLastAnchor();
    if (first == last) return -1;
    if (anchor == first) return 0;
    if (anchor == last) return 1;
    return -1;
}

// A straight curve from a to b (their positions only).
Curve2 bridgeCurve(const Vector2& a, const Vector2& b) {
    Curve2 bridge(Curve2::Linear);
    bridge.addPoint(a[0], a[1]);
    bridge.addPoint(b[0], b[1]);
    bridge.updateLength();
    return bridge;
}

void appendBridgeIfApart(CompositeCurve2& composite, const Vector2& from, const Vector2& to) {
    if (from[0] != to[0] || from[1] != to[1]) composite.appendCurve(bridgeCurve(from, to));
}

}  // namespace

CompositeCurve2* InputProfile2::getFirstSelectedCurve() {
    for (CompositeCurve2& c : composites_) {
        if (c.selected) return &c;
    }
    return nullptr;
}

int InputProfile2::indexOfComposite(const CompositeCurve2* composite) const {
    const int n = composites_.count();
    if (!composite || n == 0 || composite < &composites_[0] || composite > &composites_[n - 1])
        return -1;
    return int(composite - &composites_[0]);
}

CompositeCurve2* InputProfile2::findCompositeOf(const Curve2Point* point, int* index) {
    if (index) *index = -1;
    if (!point) return nullptr;
    for (int i = 0; i < composites_.count(); ++i) {
        int c = 0, k = 0;
        if (composites_[i].locatePoint(point, c, k)) {
            if (index) *index = i;
            return &composites_[i];
        }
    }
    return nullptr;
}

Curve2Point* InputProfile2::findCoincidentAnchor(const Curve2Point* anchor) {
    CompositeCurve2* composite = findCompositeOf(anchor);
    return composite ? composite->findCoincidentAnchor(anchor) : nullptr;
}

Curve2Point* InputProfile2::findHandleBefore(const Curve2Point* anchor,
                                             const Curve2Point* coincident) {
    CompositeCurve2* composite = findCompositeOf(anchor);
    return composite ? composite->findHandleBefore(anchor, coincident) : nullptr;
}

Curve2Point* InputProfile2::findHandleAfter(const Curve2Point* anchor,
                                            const Curve2Point* coincident) {
    CompositeCurve2* composite = findCompositeOf(anchor);
    return composite ? composite->findHandleAfter(anchor, coincident) : nullptr;
}

Curve2Point* InputProfile2::findPointNear(const Vector2& p, double radius, bool selectedOnly,
                                          bool anchorsOnly, int* compositeIndex) {
    if (compositeIndex) *compositeIndex = -1;
    for (int i = 0; i < composites_.count(); ++i) {
        CompositeCurve2& composite = composites_[i];
        if (selectedOnly && !composite.selected) continue;
        for (Curve2& c : composite.curves()) {
            for (Curve2Point& q : c.points()) {
                if (anchorsOnly && !q.isAnchor()) continue;
                if (std::fabs(q.x - p[0]) <= radius && std::fabs(q.y - p[1]) <= radius) {
                    if (compositeIndex) *compositeIndex = i;
                    return &q;
                }
            }
        }
    }
    return nullptr;
}

bool InputProfile2::joinEndPoints(const Curve2Point* a, const Curve2Point* b) {
    if (!a || !b || a == b) return false;
    int ia = -1, ib = -1;
    CompositeCurve2* ca = findCompositeOf(a, &ia);
    CompositeCurve2* cb = findCompositeOf(b, &ib);
    if (!ca || !cb) return false;
    ca->updateConnections();
    cb->updateConnections();
    const int endA = openEndOf(*ca, a);
    const int endB = openEndOf(*cb, b);
    if (endA < 0 || endB < 0) return false;
    if (ia == ib) {
        // Both ends of one path: close it.
        if (endA == endB) return false;
        const Vector2 from = ca->getLastAnchor()->position();
        appendBridgeIfApart(*ca, from, ca->getFirstAnchor()->position());
        ca->updateConnections();
        ca->selected = 1;
        return true;
    }
    // a must end the first path and b start the second.
    if (endA == 0) ca->reverse();
    if (endB == 1) cb->reverse();
    appendBridgeIfApart(*ca, ca->getLastAnchor()->position(), cb->getFirstAnchor()->position());
    for (const Curve2& c : cb->curves())
        ca->appendCurve(c);
    ca->selected = 1;
    ca->updateConnections();
    composites_.remove(ib);
    return true;
}
