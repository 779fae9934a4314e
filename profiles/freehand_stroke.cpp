// Profile: freehand strokes merged into the outline, and the outline position nearest a point.
//
// A stroke is fitted with cubic pieces first (geometry/curve_fit.h) into a path of its own, N;
// where its ends land then decides what becomes of it: it closes on itself, extends an open path
// at one end, closes an open path from end to end, re-draws the section of the selected path
// between two of its anchors, or stays a new path.

#include <cmath>
#include <utility>

#include "geometry/curve_fit.h"
#include "geometry/vector_helpers.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "profiles/profile_geometry.h"

namespace {

// The fitter's tolerance in outline units: a stroke point may lie this far from its curve.
constexpr double kStrokeFitTolerance = 2.0;
// How the position look-up flattens the outline: fine chords, and the flattened ports' angle
// limit (where the flattening doubles a corner point matters nothing to a distance).
constexpr double kPositionChordTolerance = 0.1;
constexpr double kPositionAngleLimit = 30.0;
// Handles whose directions differ by less than this (as unit vectors) are in line.
constexpr double kInLineDirections = 0.01;
// How near an end of an open path (as a fraction of its length) a stroke end must land to extend
// the path there, and how far apart both ends must be to close it.
constexpr double kNearEndFraction = 0.1;
constexpr double kEndToEndFraction = 0.9;

Vector2 unitOrZero(const Vector2& v) {
    const double length = std::hypot(v[0], v[1]);
    return length > 0.0 ? Vector2{v[0] / length, v[1] / length} : Vector2{0.0, 0.0};
}

Curve2Point pointOfType(const Vector2& p, int32_t type) {
    Curve2Point point(p[0], p[1]);
    point.pType = type;
    return point;
}

// The fitted pieces as one four-point Bezier curve each; the handles at the ends of each run of
// the fit (its corners) broken, the inner ones fixed.
void appendFittedCurves(const FittedSegmentArray& fitted, CompositeCurve2& path) {
    for (const CubicPieceArray& run : fitted) {
        for (int j = 0; j < run.count(); ++j) {
            const CubicPiece& piece = run[j];
            Curve2 curve(Curve2::Bezier);
            curve.addPoint(pointOfType(piece[0], Curve2Point::ANCHOR));
            curve.addPoint(pointOfType(piece[1], j == 0 ? Curve2Point::HANDLE_BROKEN
                                                        : Curve2Point::HANDLE_FIXED));
            curve.addPoint(pointOfType(piece[2], j == run.count() - 1 ? Curve2Point::HANDLE_BROKEN
                                                                      : Curve2Point::HANDLE_FIXED));
            curve.addPoint(pointOfType(piece[3], Curve2Point::ANCHOR));
            path.appendCurve(curve);
        }
    }
}

// The handle on the other side of the anchor of handle k of curve c: in the same curve, or the
// neighbouring curve's handle at the joint (the path wrapping round), when that curve is Bezier
// with at least two points and the point there is a handle. Null when none.
Curve2Point* siblingHandle(CompositeCurve2& path, int c, int k) {
    Curve2& curve = *path.getCurve(c);
    const int n = path.getCurveCount();
    const int inCurve = k % 3 == 1 ? k - 2 : k + 2;
    Curve2* other = &curve;
    int index = inCurve;
    if (inCurve < 0 || inCurve >= curve.getPointCount()) {
        other = path.getCurve(k % 3 == 1 ? (c - 1 + n) % n : (c + 1) % n);
        index = k % 3 == 1 ? other->getPointCount() - 2 : 1;
    }
    if (!other->isBezier() || other->getPointCount() < 2) return nullptr;
    Curve2Point* sibling = other->getPointRecord(index);
    return sibling && !sibling->isAnchor() ? sibling : nullptr;
}

// Each handle and its sibling across their anchor: fixed (smooth) when they lie in line, else
// broken (a corner).
void typeHandlesByDirection(CompositeCurve2& path) {
    for (int c = 0; c < path.getCurveCount(); ++c) {
        Curve2& curve = *path.getCurve(c);
        if (!curve.isBezier()) continue;
        for (int k = 0; k < curve.getPointCount(); ++k) {
            if (k % 3 == 0) continue;
            Curve2Point* anchor = curve.getPointRecord(k % 3 == 1 ? k - 1 : k + 1);
            Curve2Point* sibling = siblingHandle(path, c, k);
            if (!anchor || !sibling) continue;
            Curve2Point& handle = *curve.getPointRecord(k);
            const Vector2 d1 = unitOrZero(subtractVectors2(handle.position(), anchor->position()));
            const Vector2 d2 = unitOrZero(subtractVectors2(anchor->position(), sibling->position()));
            const Vector2 d = subtractVectors2(d1, d2);
            const int32_t type = std::hypot(d[0], d[1]) < kInLineDirections
                                     ? Curve2Point::HANDLE_FIXED
                                     : Curve2Point::HANDLE_BROKEN;
            handle.pType = sibling->pType = type;
        }
    }
}

// N: the stroke fitted, or when the fit gave nothing (a stroke of one place) a Linear curve
// through every stroke point.
CompositeCurve2 buildStrokePath(const Vector2Array& stroke, double smoothness) {
    CompositeCurve2 path;
    appendFittedCurves(fitCubicBeziers(stroke, kStrokeFitTolerance, 1.0 - smoothness), path);
    if (path.getCurveCount() == 0 && stroke.count() > 0) {
        Curve2 points(Curve2::Linear);
        for (const Vector2& p : stroke)
            points.addPoint(p[0], p[1]);
        path.appendCurve(points);
    }
    path.updateConnections();
    typeHandlesByDirection(path);
    return path;
}

Curve2Point* firstPoint(CompositeCurve2& path) {
    Curve2* curve = path.getCurve(0);
    return curve ? curve->getPointRecord(0) : nullptr;
}

Curve2Point* lastPoint(CompositeCurve2& path) {
    Curve2* curve = path.getCurve(path.getCurveCount() - 1);
    return curve ? curve->getPointRecord(curve->getPointCount() - 1) : nullptr;
}

void moveOnto(Curve2Point* point, const Curve2Point* target) {
    if (point && target) point->setPosition(target->position());
}

void appendCurvesOf(const CompositeCurve2& from, CompositeCurve2& to) {
    for (const Curve2& curve : from.curves())
        to.appendCurve(curve);
}

// An end of the stroke as it meets the outline.
struct StrokeEnd {
    Vector2 at = {0.0, 0.0};
    Curve2Point* anchor = nullptr;  // an anchor of a selected path within the join radius
    double fraction = -1.0;         // where along its path the outline passes, -1 for nowhere
    bool split = false;             // on a path but at no anchor: an anchor goes in there
};

// An anchor put into the outline where a stroke end lies on a path (the end moves onto it).
void insertStrokeAnchor(Profile& profile, Curve2Point& end, double joinRadius) {
    const Vector2 at = end.position();
    Curve2Point* made = nullptr;
    if (profile.splitCurveAtPick(at, {at[0] - joinRadius, at[1] - joinRadius},
                         {at[0] + joinRadius, at[1] + joinRadius}, &made) &&
        made)
        end.setPosition(made->position());
}

// The stroke as the outline's new last path, selected.
CompositeCurve2* appendStrokePath(Profile& profile, CompositeCurve2& path) {
    InputProfile2* outline = profile.getOutline();
    path.selected = 1;
    path.updateConnections();
    CompositeCurve2* added = outline->getComposite(outline->appendComposite(path));
    profile.refresh();
    return added;
}

}  // namespace

bool Profile::findNearestOutlinePosition(bool allowParametric, const Vector2& point,
                                         double radius, CompositeCurve2** composite, int* index,
                                         double* fraction) {
    if (index) *index = -1;
    if (fraction) *fraction = -1.0;
    InputProfile2* outline = getOutline();
    const ProfileGeometry* geometry =
        outline ? getFlattenedWith(true, false, false, kPositionChordTolerance, kPositionAngleLimit)
                : nullptr;
    if (!geometry) return false;
    bool found = false;
    int foundTag = 0, runTag = 0;
    double total = 0.0, before = 0.0;
    for (int i = 0; i < geometry->getContourCount(); ++i) {
        const Shape2DB::Contour* contour = geometry->contour(i);
        if (!contour) continue;
        // Consecutive contours of one path make one run: its length is measured whole.
        const bool newRun = i == 0 || contour->tag != runTag;
        runTag = contour->tag;
        if (newRun && found && foundTag != contour->tag) break;
        if (newRun && !found) total = before = 0.0;
        const IntArray& pts = contour->points;
        for (int k = 0; k + 1 < pts.count(); ++k) {
            const Vector2* a = geometry->getPoint(pts[k]);
            const Vector2* b = geometry->getPoint(pts[k + 1]);
            if (!a || !b) continue;
            const double length = distance2D(*a, *b);
            total += length;
            if (found) continue;
            Vector2 closest = {0.0, 0.0};
            const double d = pointSegmentDistance2D(point, *a, *b, &closest);
            CompositeCurve2* path = outline->getComposite(std::abs(contour->tag) - 1);
            if (path && d <= radius && (allowParametric || !path->isParametric())) {
                if (composite) *composite = path;
                if (index) *index = std::abs(contour->tag) - 1;
                before += distance2D(*a, closest);
                foundTag = contour->tag;
                found = true;
            } else {
                before += length;
            }
        }
    }
    if (found && fraction) *fraction = total > 0.0 ? before / total : 0.0;
    return found;
}

CompositeCurve2* Profile::addFreehandStroke(const Vector2Array& stroke, double joinRadius,
                                            double smoothness) {
    InputProfile2* outline = getOutline();
    if (!outline) return nullptr;
    CompositeCurve2 n = buildStrokePath(stroke, smoothness);
    if (n.getCurveCount() == 0 || n.getCurve(0)->getPointCount() == 0) return nullptr;
    const double r = joinRadius;

    // Closing on itself: the stroke ends where it began.
    if (n.getCurve(0)->getPointCount() > 2 &&
        distance2D(firstPoint(n)->position(), lastPoint(n)->position()) < r) {
        moveOnto(lastPoint(n), firstPoint(n));
        return appendStrokePath(*this, n);
    }

    StrokeEnd s, e;
    s.at = firstPoint(n)->position();
    e.at = lastPoint(n)->position();
    CompositeCurve2* c = nullptr;
    const auto locate = [&](StrokeEnd& end) {
        end.anchor = outline->findPointNear(end.at, r, true, true);
        CompositeCurve2* path = nullptr;
        if (findNearestOutlinePosition(false, end.at, r, &path, nullptr, &end.fraction)) c = path;
        end.split = end.fraction >= 0.0 && !end.anchor;
    };
    locate(s);
    locate(e);

    if (s.fraction < 0.0 || e.fraction < 0.0) {
        // At most one end touches the outline: an open path grows at the end it touches.
        if (!c || c->isClosed()) return appendStrokePath(*this, n);
        const bool atStart = std::fabs(s.fraction) < kNearEndFraction ||
                             std::fabs(e.fraction) < kNearEndFraction;
        const bool atEnd = s.fraction > 1.0 - kNearEndFraction ||
                           e.fraction > 1.0 - kNearEndFraction;
        if (!atStart && !atEnd) return appendStrokePath(*this, n);
        // The stroke is turned to start where it touches; growing at the path's start, the path
        // is turned to end there while the stroke is appended.
        const bool byStrokeEnd = atStart ? std::fabs(e.fraction) < kNearEndFraction
                                         : e.fraction > 1.0 - kNearEndFraction;
        if (byStrokeEnd) n.reverse();
        if (atStart) {
            if (firstPoint(*c) && !firstPoint(*c)->isAnchor()) c->curves().remove(0);
            c->reverse();
        } else if (lastPoint(*c) && !lastPoint(*c)->isAnchor()) {
            c->curves().remove(c->getCurveCount() - 1);
        }
        moveOnto(firstPoint(n), lastPoint(*c));
        appendCurvesOf(n, *c);
        if (byStrokeEnd) c->reverse();
        c->updateConnections();
        refresh();
        return c;
    }

    if (c && std::fabs(e.fraction - s.fraction) >= kEndToEndFraction && !c->isClosed()) {
        // From one end of an open path to the other: the stroke closes it.
        const bool reversed = e.fraction > 0.5;
        if (reversed) n.reverse();
        if (firstPoint(*c) && !firstPoint(*c)->isAnchor()) c->curves().remove(0);
        if (lastPoint(*c) && !lastPoint(*c)->isAnchor())
            c->curves().remove(c->getCurveCount() - 1);
        if (c->getCurveCount() > 0) {
            moveOnto(firstPoint(n), lastPoint(*c));
            moveOnto(lastPoint(n), firstPoint(*c));
        }
        appendCurvesOf(n, *c);
        if (reversed) c->reverse();
        c->updateConnections();
        refresh();
        return c;
    }
    if (!c) return appendStrokePath(*this, n);

    // Both ends on the outline: the stroke re-draws the section between them, running the way
    // the shorter way round runs.
    if ((s.fraction > e.fraction && s.fraction - e.fraction < 0.5) ||
        (s.fraction < e.fraction && e.fraction - s.fraction > 0.5)) {
        n.reverse();
        n.updateConnections();
        std::swap(s, e);
    }
    if (s.split) insertStrokeAnchor(*this, *firstPoint(n), r);
    if (e.split) insertStrokeAnchor(*this, *lastPoint(n), r);
    s.anchor = outline->findPointNear(firstPoint(n)->position(), r, true, true);
    e.anchor = outline->findPointNear(lastPoint(n)->position(), r, true, true);
    if (s.anchor && e.anchor && s.anchor != e.anchor) {
        if (CompositeCurve2* replaced = outline->replaceSection(s.anchor, e.anchor, n)) {
            refresh();
            return replaced;
        }
    }
    return appendStrokePath(*this, n);
}
