// The drag steps of anchors and handles: see profiles/outline_point_drag.h.

#include "profiles/outline_point_drag.h"

#include <cmath>

#include "geometry/vector_helpers.h"
#include "profiles/outline_editing.h"
#include "profiles/profile.h"

namespace {

// Anchors snap within this many pixels.
constexpr double kSnapPixels = 5.0;
// The shortest handle a length-only drag leaves.
constexpr double kMinimumHandleLength = 0.0001;
// The bevel editor's guides: the perimeter's corners, the hole's, and the depth of both.
constexpr double kPerimeterGuide = -20.0;
constexpr double kHoleGuide = 20.0;
constexpr double kGuideDepth = 100.0;
// A tightness below this is a corner; the largest tightness.
constexpr double kCornerTightness = 0.05;
constexpr double kMaximumTightness = 2.0;

bool isHandle(const Curve2Point* p) {
    return p && !p->isAnchor();
}

// The anchor at a, the opposite handle placed in the direction of direction at length length;
// a direction of zero length leaves it where it was.
void placeOpposite(Curve2Point& handle, const Vector2& a, const Vector2& direction, double length,
                   const Vector2& fallback) {
    const double d = vectorLength2D(direction);
    if (!(d > 0.0)) {
        handle.setPosition(fallback);
        return;
    }
    handle.setPosition(addVectors2(a, scaleVector2(direction, length / d)));
}

// The correction that snaps the anchors of the moved selection onto the origin, the axes and the
// editor's guides (see the header); (0, 0) when none is near.
Vector2 snapCorrection(const Curve2PointPtrArray& points, double reach,
                       const DragSnapGuides& guides) {
    const double a = guides.perimeterShown ? kPerimeterGuide : 0.0;
    const double b = guides.holeShown ? kHoleGuide : 0.0;
    Vector2 corners[4];
    int cornerCount = 0;
    if (guides.perimeterShown) {
        corners[cornerCount++] = {a, 0.0};
        corners[cornerCount++] = {a, kGuideDepth};
    } else {
        corners[cornerCount++] = {0.0, 0.0};
    }
    if (guides.holeShown) {
        corners[cornerCount++] = {b, 0.0};
        corners[cornerCount++] = {b, kGuideDepth};
    }
    auto near = [reach](double v) { return std::fabs(v) < reach; };
    Vector2 c = {0.0, 0.0};
    for (const Curve2Point* q : points) {
        if (!q->isAnchor()) continue;
        const Vector2 p = q->position();
        if (guides.holeShown) {
            const int axis = guides.turned ? 1 : 0;
            for (const double line : {0.0, kGuideDepth}) {
                if (!near(p[axis] - line)) continue;
                c = {0.0, 0.0};
                c[axis] = p[axis] - line;
            }
        }
        bool cornered = false;
        for (int i = 0; i < cornerCount && !cornered; ++i) {
            if (distance2D(p, corners[i]) < reach) {
                c = subtractVectors2(p, corners[i]);
                cornered = true;
            }
        }
        if (cornered) continue;
        if (!guides.turned) {
            if (near(p[1] + a)) return {0.0, p[1] + a};
            if (guides.holeShown && near(p[1] + b)) return {0.0, p[1] + b};
        } else {
            if (near(p[0] - a)) return {p[0] - a, 0.0};
            if (guides.holeShown && near(p[0] - b)) return {p[0] - b, 0.0};
        }
        if (near(p[0])) return {p[0], 0.0};
        if (near(p[1])) return {0.0, p[1]};
    }
    return c;
}

}  // namespace

Vector2 constrainToAngle(const Vector2& anchor, const Vector2& point) {
    const double dx = point[0] - anchor[0];
    const double dy = point[1] - anchor[1];
    const double s = dy == 0.0 ? 0.0 : std::fabs(dx / dy);
    if (s == 0.0) return point;
    if (s > 2.0) return {point[0], anchor[1]};
    if (s < 0.5) return {anchor[0], point[1]};
    if (std::fabs(dy) > std::fabs(dx))
        return {anchor[0] + std::copysign(std::fabs(dy), dx), point[1]};
    return {point[0], anchor[1] + std::copysign(std::fabs(dx), dy)};
}

Vector2 placeAlongDirection(const Vector2& origin, const Vector2& reference,
                            const Vector2& target) {
    const Vector2 u = normalizeVector2(subtractVectors2(reference, origin));
    const Vector2 toTarget = subtractVectors2(target, origin);
    double r = std::max(vectorLength2D(toTarget), kMinimumHandleLength);
    if (dotVector2(toTarget, u) < 0.0) r = kMinimumHandleLength;
    return addVectors2(origin, scaleVector2(u, r));
}

double tightnessFromDrag(double pressTightness, double pixelDx, double pixelDy) {
    // The offset turned by -45 degrees about z (row vectors): its y is (dy - dx) / sqrt 2.
    const double turnedY = (pixelDy - pixelDx) * std::sqrt(0.5);
    double t = pressTightness - 0.01 * turnedY;
    if (!(t >= kCornerTightness)) t = 0.0;  // a NaN press value becomes a corner too
    return std::min(t, kMaximumTightness);
}

// ---------------------------------------------------------------- setting up

void PointDrag::clear() {
    points_.removeAll();
    origins_.removeAll();
}

void PointDrag::appendPoint(Curve2Point* p) {
    if (!p || points_.indexOf(p) >= 0) return;
    points_.append(p);
    origins_.append(p->position());
}

void PointDrag::beginWith(const Curve2PointPtrArray& points) {
    clear();
    for (Curve2Point* p : points)
        appendPoint(p);
}

bool PointDrag::beginAt(Profile& profile, const PointPick& pick) {
    clear();
    if (!pick.point) return false;
    appendPoint(pick.point);
    if (isHandle(pick.point)) {
        appendPoint(pick.anchor);
        appendPoint(pick.point == pick.handleAfter ? pick.handleBefore : pick.handleAfter);
        return true;
    }
    appendPoint(pick.coincidentAnchor);
    appendPoint(pick.handleBefore);
    appendPoint(pick.handleAfter);
    Curve2PointPtrArray moved, handles;
    PtrArray<CompositeCurve2*> composites;
    profile.collectMoveSet(moved, handles, composites);
    for (Curve2Point* p : moved)
        appendPoint(p);
    for (Curve2Point* p : handles)
        appendPoint(p);
    return true;
}

// ---------------------------------------------------------------- steps

void PointDrag::step(const Vector2& press, const Vector2& current, const DragModifiers& keys,
                     double pixelSize, const PenDragFlags& pen, const DragSnapGuides& guides) {
    if (isEmpty()) return;
    Curve2Point* first = points_[0];
    const bool handleWithAnchor = isHandle(first) && points_.count() >= 2;
    // Shift on an anchor keeps the whole move on 0, 45 or 90 degrees from the press.
    const Vector2 pointer =
        keys.shift && first->isAnchor() ? constrainToAngle(press, current) : current;
    Vector2 delta = subtractVectors2(pointer, press);
    // The handle rules place the dragged handle itself; the offset then follows from it.
    if (handleWithAnchor && keys.shift) {
        delta = subtractVectors2(constrainToAngle(origins_[1], current), origins_[0]);
    } else if (handleWithAnchor && keys.ctrl && !keys.alt) {
        delta = subtractVectors2(placeAlongDirection(origins_[1], press, current), origins_[0]);
    }
    if (!std::isfinite(delta[0]) || !std::isfinite(delta[1])) return;
    if (points_.count() >= 2 && (pen.closing || first->pType == Curve2Point::HANDLE_FIXED)) {
        stepSmoothHandle(delta, keys, pen);
    } else if (points_.count() >= 2 && first->pType == Curve2Point::HANDLE_BROKEN) {
        stepBrokenHandle(delta, keys, pen);
    } else {
        moveAll(delta, pixelSize, guides);
    }
}

void PointDrag::stepSmoothHandle(const Vector2& delta, const DragModifiers& keys,
                                 const PenDragFlags& pen) {
    Curve2Point& first = *points_[0];
    Curve2Point* third = points_.count() >= 3 && isHandle(points_[2]) ? points_[2] : nullptr;
    const Vector2 a = origins_[1];
    const bool symmetric = keys.ctrl && keys.alt;
    Vector2 n;
    if (pen.closing) {
        n = addVectors2(a, delta);
        const int kind = pen.brokenHandles ? Curve2Point::HANDLE_BROKEN : Curve2Point::HANDLE_FIXED;
        first.pType = kind;
        if (third) third->pType = kind;
    } else {
        first.pType = Curve2Point::HANDLE_FIXED;
        if (third) third->pType = Curve2Point::HANDLE_FIXED;
        n = addVectors2(origins_[0], delta);
        first.setPosition(n);
    }
    if (!third) return;
    const Vector2 u = subtractVectors2(a, n);
    const Vector2 w = subtractVectors2(origins_[2], a);
    const double length = pen.pullsHandles || symmetric ? vectorLength2D(u) : vectorLength2D(w);
    placeOpposite(*third, a, u, length, origins_[2]);
    if (pen.closing && !pen.closingAlt) {
        const Vector2 away = subtractVectors2(a, third->position());
        placeOpposite(first, a, away, distance2D(origins_[0], a), origins_[0]);
    }
}

void PointDrag::stepBrokenHandle(const Vector2& delta, const DragModifiers& keys,
                                 const PenDragFlags& pen) {
    Curve2Point& first = *points_[0];
    first.setPosition(addVectors2(origins_[0], delta));
    Curve2Point* third = points_.count() >= 3 && isHandle(points_[2]) ? points_[2] : nullptr;
    if (!third) return;
    const Vector2 a = origins_[1];
    const bool keepLength = keys.ctrl && keys.alt;
    const Vector2 u = subtractVectors2(a, first.position());
    const Vector2 w = subtractVectors2(origins_[2], a);
    const Vector2 direction = pen.pullsHandles ? u : w;
    const double length = pen.pullsHandles || keepLength ? vectorLength2D(u) : vectorLength2D(w);
    placeOpposite(*third, a, direction, length, origins_[2]);
    if (pen.pullsHandles) {
        first.pType = Curve2Point::HANDLE_FIXED;
        third->pType = Curve2Point::HANDLE_FIXED;
    }
}

void PointDrag::moveAll(const Vector2& delta, double pixelSize, const DragSnapGuides& guides) {
    for (int i = 0; i < points_.count(); ++i)
        points_[i]->setPosition(addVectors2(origins_[i], delta));
    const double reach = kSnapPixels * pixelSize;
    if (!(reach > 0.0)) return;
    const Vector2 c = snapCorrection(points_, reach, guides);
    if (c[0] == 0.0 && c[1] == 0.0) return;
    for (int i = 0; i < points_.count(); ++i)
        points_[i]->setPosition(subtractVectors2(addVectors2(origins_[i], delta), c));
}
