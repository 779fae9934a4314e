#include "profiles/standard_shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/vector_helpers.h"
#include "profiles/cubic_math.h"
#include "profiles/curve_chain.h"

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kKappa = cubic::kQuarterCircleFactor;

// One corner of a polygon being built, with the fillet radius to round it by (0 for none).
struct PolyCorner {
    Vector2 p;
    double round = 0.0;
};

// A closed polygon through the corners (consecutive repeats dropped) as one Linear curve that
// returns to its start; corners with a radius are rounded by fillets, which turns the path into
// Linear and Bezier runs.
CompositeCurve2 closedPolygon(const PtrArray<PolyCorner>& corners) {
    PtrArray<PolyCorner> pts;
    for (const PolyCorner& c : corners) {
        if (pts.count() == 0 || pointsDiffer2D(pts[pts.count() - 1].p, c.p)) pts.append(c);
    }
    while (pts.count() > 1 && !pointsDiffer2D(pts[0].p, pts[pts.count() - 1].p))
        pts.remove(pts.count() - 1);

    CompositeCurve2 shape;
    Curve2 curve(Curve2::Linear);
    bool rounded = false;
    for (const PolyCorner& c : pts) {
        Curve2Point p(c.p[0], c.p[1]);
        if (c.round > 0.0) {
            p.pCornerType = Curve2Point::ROUND;
            p.pCornerRadius = c.round;
            rounded = true;
        }
        curve.addPoint(p);
    }
    if (pts.count() > 0) curve.addPoint(pts[0].p[0], pts[0].p[1]);
    shape.appendCurve(curve);
    if (rounded) {
        CurveChainArray chains;
        extractChains(shape.curves(), true, chains);
        Curve2Array result;
        for (const CurveChain& chain : chains) {
            CurveChain cornered;
            applyChainCorners(shape.curves(), chain, cornered);
            appendChainCurves(cornered, result);
        }
        shape.curves() = std::move(result);
    }
    shape.updateConnections();
    for (Curve2& c : shape.curves())
        c.updateLength();
    return shape;
}

// The ellipse about the origin as one closed Bezier curve of four quarters from angle `start`
// (radians), counter-clockwise, or clockwise when reversed.
Curve2 ellipseCurve(double a, double b, bool clockwise) {
    Curve2 c(Curve2::Bezier);
    const Vector2 q[4] = {{a, 0}, {0, b}, {-a, 0}, {0, -b}};
    const Vector2 t[4] = {{0, b}, {-a, 0}, {0, -b}, {a, 0}};  // tangents, scaled to the radii
    for (int i = 0; i < 4; ++i) {
        const int k = clockwise ? (4 - i) % 4 : i;
        const int next = clockwise ? (k + 3) % 4 : (k + 1) % 4;
        const double sign = clockwise ? -1.0 : 1.0;
        c.addPoint(q[k][0], q[k][1]);
        Curve2Point h1(q[k][0] + sign * kKappa * t[k][0], q[k][1] + sign * kKappa * t[k][1]);
        Curve2Point h2(q[next][0] - sign * kKappa * t[next][0],
                       q[next][1] - sign * kKappa * t[next][1]);
        h1.pType = h2.pType = Curve2Point::HANDLE_FIXED;
        c.addPoint(h1);
        c.addPoint(h2);
    }
    c.addPoint(q[0][0], q[0][1]);
    c.setFlag(Curve2::Closed, true);
    c.updateLength();
    return c;
}

Vector2 onEllipse(double a, double b, double angle, double scale = 1.0) {
    return {a * scale * std::cos(angle), b * scale * std::sin(angle)};
}

CompositeCurve2 openPath(Curve2 curve) {
    CompositeCurve2 shape;
    curve.updateLength();
    shape.appendCurve(curve);
    shape.updateConnections();
    return shape;
}

}  // namespace

CompositeCurve2 makeRectangleShape(double w, double h) {
    return makeRoundRectShape(w, h, 0.0);
}

CompositeCurve2 makeRoundRectShape(double w, double h, double roundness) {
    const double a = 0.5 * w, b = 0.5 * h;
    const double r = std::clamp(roundness, 0.0, 1.0) * std::min(std::fabs(a), std::fabs(b));
    PtrArray<PolyCorner> corners;
    for (const Vector2& p : {Vector2{-a, -b}, Vector2{a, -b}, Vector2{a, b}, Vector2{-a, b}})
        corners.append({p, r});
    return closedPolygon(corners);
}

CompositeCurve2 makeEllipseShape(double w, double h) {
    CompositeCurve2 shape;
    shape.appendCurve(ellipseCurve(0.5 * w, 0.5 * h, false));
    shape.updateConnections();
    return shape;
}

CompositeCurve2 makePolygonShape(double w, double h, int sides) {
    sides = std::max(3, sides);
    PtrArray<PolyCorner> corners;
    for (int k = 0; k < sides; ++k)
        corners.append({onEllipse(0.5 * w, 0.5 * h, 0.5 * kPi + 2.0 * kPi * k / sides)});
    return closedPolygon(corners);
}

CompositeCurve2 makeStarShape(double w, double h, int points, double innerRatio,
                              double tipRoundness, double valleyRoundness) {
    points = std::max(2, points);
    const double a = 0.5 * w, b = 0.5 * h;
    PtrArray<PolyCorner> corners;
    for (int k = 0; k < 2 * points; ++k) {
        const double angle = 0.5 * kPi + kPi * k / points;
        corners.append({onEllipse(a, b, angle, k % 2 == 0 ? 1.0 : innerRatio)});
    }
    // A fillet takes up to half of each edge it touches: roundness 1 rounds a corner as far as
    // the shorter neighbouring half-edge allows.
    const int n = corners.count();
    for (int k = 0; k < n; ++k) {
        const double ro = k % 2 == 0 ? tipRoundness : valleyRoundness;
        const double e0 = distance2D(corners[k].p, corners[(k + n - 1) % n].p);
        const double e1 = distance2D(corners[k].p, corners[(k + 1) % n].p);
        corners[k].round = std::clamp(ro, 0.0, 1.0) * 0.5 * std::min(e0, e1);
    }
    return closedPolygon(corners);
}

CompositeCurve2 makePlusShape(double w, double h, double horizThickness, double vertThickness,
                              double horizOffset, double vertOffset) {
    const double a = 0.5 * w, b = 0.5 * h;
    const double th = std::clamp(horizThickness, 0.0, 1.0) * h;
    const double tw = std::clamp(vertThickness, 0.0, 1.0) * w;
    const double cy =
        std::clamp(-b + std::clamp(horizOffset, 0.0, 1.0) * h, -b + 0.5 * th, b - 0.5 * th);
    const double cx =
        std::clamp(-a + std::clamp(vertOffset, 0.0, 1.0) * w, -a + 0.5 * tw, a - 0.5 * tw);
    const double x0 = cx - 0.5 * tw, x1 = cx + 0.5 * tw, y0 = cy - 0.5 * th, y1 = cy + 0.5 * th;
    PtrArray<PolyCorner> corners;
    for (const Vector2& p : {Vector2{x0, -b}, Vector2{x1, -b}, Vector2{x1, y0}, Vector2{a, y0},
                             Vector2{a, y1}, Vector2{x1, y1}, Vector2{x1, b}, Vector2{x0, b},
                             Vector2{x0, y1}, Vector2{-a, y1}, Vector2{-a, y0}, Vector2{x0, y0}})
        corners.append({p});
    return closedPolygon(corners);
}

CompositeCurve2 makeGearShape(double w, double h, int teeth, double tipWidth, double rootWidth,
                              double valleyDepth, double holeSize) {
    teeth = std::max(3, teeth);
    const double a = 0.5 * w, b = 0.5 * h;
    const double pitch = 2.0 * kPi / teeth;
    const double tipHalf = 0.5 * pitch * std::clamp(tipWidth, 0.01, 0.99);
    const double rootHalf = 0.5 * pitch * std::clamp(rootWidth, 0.01, 0.99);
    const double root = 1.0 - std::clamp(valleyDepth, 0.0, 0.95);
    PtrArray<PolyCorner> corners;
    for (int k = 0; k < teeth; ++k) {
        const double c = 0.5 * kPi + k * pitch;
        corners.append({onEllipse(a, b, c - rootHalf, root)});
        corners.append({onEllipse(a, b, c - tipHalf)});
        corners.append({onEllipse(a, b, c + tipHalf)});
        corners.append({onEllipse(a, b, c + rootHalf, root)});
    }
    CompositeCurve2 shape = closedPolygon(corners);
    const double hole = std::clamp(holeSize, 0.0, 0.95 * root);
    if (hole > 0.0) {
        shape.appendCurve(ellipseCurve(a * hole, b * hole, true));
        shape.updateConnections();
    }
    return shape;
}

CompositeCurve2 makeBevelShape1(double w, double h) {
    Curve2 c(Curve2::Bezier);
    c.addPoint(0.0, 0.0);
    for (const Vector2& p : {Vector2{w, h / 3.0}, Vector2{w, 2.0 * h / 3.0}}) {
        Curve2Point handle(p[0], p[1]);
        handle.pType = Curve2Point::HANDLE_FIXED;
        c.addPoint(handle);
    }
    c.addPoint(0.0, h);
    return openPath(c);
}

CompositeCurve2 makeBevelShape2(double w, double h, int variant) {
    const double d = std::min(w, 0.5 * h);
    Curve2 c(Curve2::Linear);
    c.addPoint(0.0, 0.0);
    c.addPoint(w, d);
    if (variant == 0) {
        c.addPoint(w, h - d);
        c.addPoint(0.0, h);
    } else {
        c.addPoint(w, h);
    }
    return openPath(c);
}

CompositeCurve2 makeBevelShape3(double w, double h) {
    const double r = std::min(w, h);
    Curve2 c(Curve2::Bezier);
    c.addPoint(0.0, 0.0);
    Curve2Point h1(kKappa * r, 0.0), h2(r, r - kKappa * r);
    h1.pType = h2.pType = Curve2Point::HANDLE_FIXED;
    c.addPoint(h1);
    c.addPoint(h2);
    c.addPoint(r, r);
    CompositeCurve2 shape = openPath(c);
    if (h > r) {
        Curve2 rest(Curve2::Linear);
        rest.addPoint(r, r);
        rest.addPoint(w, h);
        rest.updateLength();
        shape.appendCurve(rest);
        shape.updateConnections();
    }
    return shape;
}

int makeStandardShape(InputProfile2& outline, int kind, int width, int height, int* familyCode) {
    outline.clearComposites();
    const double w = width, h = height;
    CompositeCurve2 shape;
    switch (kind) {
        case 1:
            shape = makeBevelShape1(w, h);
            break;
        case 2:
            shape = makeBevelShape2(w, h, 0);
            break;
        case 3:
            shape = makeBevelShape2(w, h, 1);
            break;
        case 4:
            shape = makeRectangleShape(w, h);
            break;
        case 5:
            shape.shapeType = CompositeCurve2::ROUND_RECT;
            shape.shapeWidth = w;
            shape.shapeHeight = h;
            shape.shapeParams[0] = 0.0;
            shape.buildShape();
            break;
        case 6:
            shape = makeEllipseShape(w, h);
            break;
        case 7:
            shape = makeBevelShape3(w, h);
            break;
        case 8:
            shape = makePolygonShape(w, h, 6);
            break;
        case 9:
            shape = makeStarShape(w, h, 5, 0.66666667, 0.0, 0.0);
            break;
        case 10:
            shape = makePlusShape(w, h, 0.666667, 0.666667, 0.5, 0.5);
            break;
        default:
            break;
    }
    shape.updateConnections();
    outline.appendComposite(shape);
    if (familyCode) *familyCode = kind == 2 ? 0 : 2;
    outline.orientBevelProfile();
    return 0;
}

InputProfile2 makeSquareFrameOutline() {
    InputProfile2 outline;
    CompositeCurve2 outer = makeRectangleShape(0.9, 0.9);
    outer.offset(0.45, 0.45);
    CompositeCurve2 inner = makeRectangleShape(0.7, 0.7);
    inner.offset(0.45, 0.45);
    inner.reverse();  // a hole runs clockwise
    inner.updateConnections();
    outline.appendComposite(outer);
    outline.appendComposite(inner);
    return outline;
}
