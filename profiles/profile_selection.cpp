// Profile: rubber-band selection of the outline's points.

#include "profiles/input_profile2.h"
#include "profiles/profile.h"

namespace {

// A handle this close to its anchor (squared) lies on it and is not selected by itself.
constexpr double kBandHandleOnAnchorSquared = 1e-5;

bool insideBand(const Curve2Point& p, const Vector2& lo, const Vector2& hi) {
    return p.x >= lo[0] && p.x <= hi[0] && p.y >= lo[1] && p.y <= hi[1];
}

// The entering handle of a one-segment Bezier curve lying on its end anchor: its anchor is meant.
bool coincidentEndHandle(const Curve2& c, int k) {
    const PtrArray<Curve2Point>& p = c.points();
    if (!c.isBezier() || p.count() != 4 || k != 2) return false;
    const double dx = p[2].x - p[3].x, dy = p[2].y - p[3].y;
    return dx * dx + dy * dy < kBandHandleOnAnchorSquared;
}

uint8_t newState(const Curve2Point& p, bool value, bool toggle) {
    return (toggle ? !p.selected : value) ? 1 : 0;
}

// Applies the band to one curve of a composite; true when some point lay inside.
bool bandCurve(Curve2& c, const Vector2& lo, const Vector2& hi, bool value, bool toggle) {
    PtrArray<Curve2Point>& p = c.points();
    bool inside = false;
    for (int k = 0; k < p.count(); ++k) {
        if (!insideBand(p[k], lo, hi) || coincidentEndHandle(c, k)) continue;
        inside = true;
        if (!p[k].isAnchor()) continue;
        p[k].selected = newState(p[k], value, toggle);
        if (!c.isBezier() || k % 3 != 0) continue;
        for (int h : {k - 1, k + 1}) {
            if (h >= 0 && h < p.count() && !p[h].isAnchor())
                p[h].selected = newState(p[h], value, toggle);
        }
    }
    return inside;
}

// An anchor and its handles agree: a selected handle selects them all, an unselected anchor
// takes its handles with it.
void settleHandles(CompositeCurve2& comp) {
    for (Curve2& c : comp.curves()) {
        for (Curve2Point& a : c.points()) {
            if (!a.isAnchor()) continue;
            Curve2Point* joined = comp.findCoincidentAnchor(&a);
            Curve2Point* before = comp.findHandleBefore(&a, joined);
            Curve2Point* after = comp.findHandleAfter(&a, joined);
            const bool handleSelected = (before && before->selected) || (after && after->selected);
            if (handleSelected) {
                a.selected = 1;
                if (before) before->selected = 1;
                if (after) after->selected = 1;
            } else if (!a.selected) {
                if (before) before->selected = 0;
                if (after) after->selected = 0;
            }
        }
    }
}

Curve2Point* firstSelectedPoint(CompositeCurve2& comp) {
    for (Curve2& c : comp.curves()) {
        for (Curve2Point& p : c.points()) {
            if (p.selected) return &p;
        }
    }
    return nullptr;
}

}  // namespace

int Profile::selectPointsInRect(PtrArray<Profile*>& profiles,
                                PtrArray<Curve2Point*>& selectedPoints, const Vector2& rectMin,
                                const Vector2& rectMax, bool value, bool toggle) {
    InputProfile2* outline = getOutline();
    if (!outline) return -1;
    Curve2Point* key = nullptr;
    for (CompositeCurve2& comp : outline->composites()) {
        if (!toggle) comp.selected = 0;
        if (comp.isParametric()) continue;
        for (Curve2& c : comp.curves()) {
            if (!toggle) c.setAllSelected(false);
            if (bandCurve(c, rectMin, rectMax, value, toggle)) comp.selected = 1;
        }
        if (!key) key = firstSelectedPoint(comp);
    }
    if (key) selectedPoints.appendUnique(key);
    for (int i = selectedPoints.count() - 1; i >= 0; --i) {
        if (!selectedPoints[i] || !selectedPoints[i]->selected) selectedPoints.remove(i);
    }
    if (key) {
        int result = -1;
        for (int i = 0; i < outline->getCompositeCount(); ++i) {
            CompositeCurve2& comp = *outline->getComposite(i);
            settleHandles(comp);
            for (Curve2& c : comp.curves()) {
                for (Curve2Point& p : c.points()) {
                    if (!p.selected) continue;
                    if (result < 0) {
                        profiles.appendUnique(this);
                        result = i;
                    }
                    if (&p != key) selectedPoints.appendUnique(&p);
                }
            }
        }
        refresh();
        if (result >= 0) return result;
    }
    CompositeCurve2* hit = nullptr;
    int index = -1;
    if (!findCompositeInRect(true, rectMin, rectMax, hit, &index, nullptr)) return -1;
    for (CompositeCurve2& comp : outline->composites())
        comp.selected = 0;
    hit->selected = 1;
    refresh();
    profiles.appendUnique(this);
    return index;
}
