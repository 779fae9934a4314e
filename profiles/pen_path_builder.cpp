// The Pen tools on an outline: see profiles/pen_path_builder.h.

#include "profiles/pen_path_builder.h"

#include <cmath>

#include "geometry/vector_helpers.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/outline_editing.h"
#include "profiles/profile.h"
#include "profiles/straight_cubics.h"

namespace {

// How near the picked point must lie to the path's end anchor to count as that anchor.
constexpr double kEndTolerance = 0.001;

bool isFinite(const Vector2& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]);
}

// The picked anchor and the selected open path it lies on.
CompositeCurve2* pickedOpenPath(const PointPick& pick) {
    if (!pick.point || !pick.point->isAnchor() || !pick.composite) return nullptr;
    CompositeCurve2* path = pick.composite;
    if (!path->selected || path->isParametric()) return nullptr;
    path->updateConnections();
    return path->isClosed() ? nullptr : path;
}

bool nearAnchor(const Curve2Point* point, const Curve2Point* anchor) {
    return anchor && distance2D(point->position(), anchor->position()) < kEndTolerance;
}

// Makes the path the only selected one, keeping the points' flags.
void selectOnly(InputProfile2& outline, const CompositeCurve2* path) {
    for (CompositeCurve2& c : outline.composites())
        c.selected = &c == path ? 1 : 0;
}

// The last curve of the path ends in a Bezier segment (a straight one keeps its shape).
void makeLastCurveBezier(CompositeCurve2& path) {
    Curve2* last = path.getCurve(path.getCurveCount() - 1);
    if (!last || last->isBezier()) return;
    if (last->getPointCount() < 2) {
        last->setType(Curve2::Bezier);
    } else {
        makeStraightCubics(*last);
    }
}

// The handle after the anchor ending an open path, created on the anchor when it has none.
void ensureTrailingHandle(CompositeCurve2& path) {
    Curve2* last = path.getCurve(path.getCurveCount() - 1);
    const Curve2Point* anchor = path.getLastAnchor();
    if (!last || !anchor || path.findHandleAfter(anchor, nullptr)) return;
    Curve2Point handle(anchor->x, anchor->y);
    handle.pType = Curve2Point::HANDLE_FIXED;
    last->addPoint(handle);
}

// The anchor's two handles (either may be missing) onto it, smooth.
void putHandlesOnAnchor(Curve2Point* anchor, Curve2Point* before, Curve2Point* after) {
    for (Curve2Point* h : {before, after}) {
        if (!h) continue;
        h->setPosition(anchor->position());
        h->pType = Curve2Point::HANDLE_FIXED;
    }
}

// The drag that pulls the handles of an anchor: the one leaving it follows the pointer (the one
// entering it when there is no other), the partner mirrors it.
void beginPull(Curve2Point* anchor, Curve2Point* before, Curve2Point* after, PointDrag& drag,
               PenDragFlags& flags) {
    Curve2PointPtrArray points;
    points.append(after ? after : before);
    points.append(anchor);
    if (after && before) points.append(before);
    drag.beginWith(points);
    flags = {};
    flags.pullsHandles = true;
}

}  // namespace

bool isPenCloseTarget(const PointPick& pick) {
    CompositeCurve2* path = pickedOpenPath(pick);
    return path && path->hasSegment() && pick.point != path->getLastAnchor() &&
           nearAnchor(pick.point, path->getFirstAnchor());
}

bool isPenLastAnchor(const PointPick& pick) {
    CompositeCurve2* path = pickedOpenPath(pick);
    return path && nearAnchor(pick.point, path->getLastAnchor());
}

PenClickResult penClick(Profile& profile, const PointPick& pick, const Vector2& target,
                        bool snap) {
    PenClickResult result;
    InputProfile2* outline = profile.getOutline();
    const Vector2 at = pick.point ? pick.point->position() : target;
    if (!outline || !isFinite(at)) return result;
    if (isPenCloseTarget(pick)) {
        CompositeCurve2* path = pick.composite;
        selectOnly(*outline, path);
        if (!profile.appendPenPoint(path->getFirstAnchor()->position(),
                                    CompositeCurve2::kPenCorner, false, nullptr))
            return result;
        path->updateConnections();
        profile.refresh();
        result.composite = outline->indexOfComposite(path);
        result.outcome = PenClickResult::kClosed;
        return result;
    }
    if (isPenLastAnchor(pick)) {
        result.composite = outline->indexOfComposite(pick.composite);
        result.outcome = PenClickResult::kOnLastAnchor;
        return result;
    }
    CompositeCurve2* open = outline->getFirstSelectedCurve();
    if (open) open->updateConnections();
    if (open && !open->isClosed()) {
        const Curve2Point* last = open->getLastAnchor();
        result.composite = outline->indexOfComposite(open);
        if (profile.appendPenPoint(at, CompositeCurve2::kPenCorner, snap, nullptr)) {
            result.outcome = PenClickResult::kAdded;
        } else if (last && last->x == at[0] && last->y == at[1]) {
            result.outcome = PenClickResult::kOnLastAnchor;
        } else {
            result.composite = -1;
        }
        return result;
    }
    outline->deselectAllPoints();
    CompositeCurve2 fresh;
    fresh.selected = 1;
    const int index = outline->appendComposite(fresh);
    if (!profile.appendPenPoint(at, CompositeCurve2::kPenCorner, false, nullptr)) {
        outline->composites().remove(index);
        return result;
    }
    result.composite = index;
    result.outcome = PenClickResult::kStarted;
    return result;
}

bool beginHandlePull(Profile& profile, const PenClickResult& click, PointDrag& drag,
                     PenDragFlags& flags) {
    drag.clear();
    InputProfile2* outline = profile.getOutline();
    CompositeCurve2* path = outline ? outline->getComposite(click.composite) : nullptr;
    if (!path || path->isParametric() || !path->getLastAnchor()) return false;
    makeLastCurveBezier(*path);
    if (path->isClosed()) {
        Curve2* first = path->getCurve(0);
        if (first && first->isLinear()) makeStraightCubics(*first);
    } else {
        ensureTrailingHandle(*path);
    }
    // The records are fetched after the structure changed.
    Curve2Point* anchor = path->getLastAnchor();
    Curve2Point* joined = path->findCoincidentAnchor(anchor);
    Curve2Point* before = path->findHandleBefore(anchor, joined);
    Curve2Point* after = path->findHandleAfter(anchor, joined);
    if (!before && !after) return false;
    putHandlesOnAnchor(anchor, before, after);
    beginPull(anchor, before, after, drag, flags);
    profile.refresh();
    return true;
}

bool collapseShortHandles(CompositeCurve2& composite, double minLength) {
    bool changed = false;
    for (Curve2& curve : composite.curves()) {
        if (!curve.isBezier()) continue;
        PtrArray<Curve2Point>& pts = curve.points();
        for (int i = pts.count() - 1; i >= 0; --i) {
            if (pts[i].isAnchor()) continue;
            const Curve2Point* anchor = curve.getPointRecord(curve.anchorIndexOf(i));
            if (!anchor || !anchor->isAnchor()) continue;
            const double length = distance2D(pts[i].position(), anchor->position());
            if (!(length < minLength)) continue;
            const bool trailing = i == pts.count() - 1 && (pts.count() - 1) % 3 == 1;
            if (trailing) {
                curve.removePoint(i);
            } else if (length > 0.0) {
                pts[i].setPosition(anchor->position());
            } else {
                continue;
            }
            changed = true;
        }
        if (changed) curve.updateLength();
    }
    return changed;
}

bool penConvertAt(Profile& profile, const PointPick& pick, PointDrag& drag, PenDragFlags& flags) {
    drag.clear();
    flags = {};
    InputProfile2* outline = profile.getOutline();
    if (!outline || !pick.point || !pick.anchor || !pick.composite) return false;
    if (pick.composite->isParametric()) return false;
    if (!pick.point->isAnchor()) {
        // A handle: the pair breaks and the handle goes alone.
        Curve2Point* partner = pick.point == pick.handleAfter ? pick.handleBefore : pick.handleAfter;
        Curve2PointPtrArray points;
        for (Curve2Point* p : {pick.point, pick.anchor, partner}) {
            if (!p) continue;
            if (!p->isAnchor()) p->pType = Curve2Point::HANDLE_BROKEN;
            points.append(p);
        }
        drag.beginWith(points);
        return true;
    }
    Curve2Point* anchor = pick.anchor;
    Curve2Point* before = pick.handleBefore;
    Curve2Point* after = pick.handleAfter;
    if (!before && !after) {
        // A corner on a straight curve: the curve takes Bezier handles, then the anchor is found
        // again (the curve's records were rebuilt).
        const Vector2 at = anchor->position();
        int index = -1;
        outline->findCompositeOf(anchor, &index);
        if (!outline->pullHandlesFromAnchor(anchor, false)) return false;
        CompositeCurve2* path = outline->getComposite(index);
        anchor = outline->findPointNear(at, 0.0, false, true);
        if (!path || !anchor) return false;
        Curve2Point* joined = path->findCoincidentAnchor(anchor);
        before = path->findHandleBefore(anchor, joined);
        after = path->findHandleAfter(anchor, joined);
        if (!before && !after) return false;
    }
    putHandlesOnAnchor(anchor, before, after);
    beginPull(anchor, before, after, drag, flags);
    profile.refresh();
    return true;
}

bool penSubtractAt(Profile& profile, const PointPick& pick) {
    InputProfile2* outline = profile.getOutline();
    if (!outline || !pick.anchor) return false;
    outline->deselectAllPoints();
    pick.anchor->selected = 1;
    if (pick.coincidentAnchor) pick.coincidentAnchor->selected = 1;
    return profile.deleteSelectedPoints(true);
}
