// The parametric shapes of CompositeCurve2: building their curves from the shape fields, and the
// handles through which the shape panels and the drawing view edit their parameters.

#include <algorithm>
#include <cmath>
#include <numbers>

#include "profiles/composite_curve2.h"
#include "profiles/standard_shapes.h"

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

// Side, point and tooth counts run from 3 to kMaxCount over the handle range [0, 1].
constexpr int kMinCount = 3;
constexpr int kMaxCount = 50;

int countOf(double param) {
    return std::clamp(int(std::lround(param)), kMinCount, kMaxCount);
}

double countToHandle(double param) {
    return double(countOf(param) - kMinCount) / double(kMaxCount - kMinCount);
}

double handleToCount(double value) {
    return kMinCount + std::lround(std::clamp(value, 0.0, 1.0) * (kMaxCount - kMinCount));
}

// What each shape shows in its five handle slots.
enum class HandleKind { None, Fraction, Count };
struct HandleSlot {
    HandleKind kind;
    const char* label;
};

const HandleSlot* slotsFor(int shapeType) {
    static const HandleSlot none[5] = {};
    static const HandleSlot roundRect[5] = {{HandleKind::Fraction, "Roundness"}};
    static const HandleSlot poly[5] = {{HandleKind::Count, "Number of Sides"}};
    static const HandleSlot star[5] = {{HandleKind::Count, "Number of Sides"},
                                       {HandleKind::Fraction, "Valley Depth"},
                                       {HandleKind::Fraction, "Tip Roundness"},
                                       {HandleKind::Fraction, "Valley Roundness"}};
    static const HandleSlot plus[5] = {{HandleKind::Fraction, "Horizontal Thickness"},
                                       {HandleKind::Fraction, "Vertical Thickness"},
                                       {HandleKind::Fraction, "Horizontal Offset"},
                                       {HandleKind::Fraction, "Vertical Offset"}};
    static const HandleSlot gear[5] = {{HandleKind::Count, "Number of Teeth"},
                                       {HandleKind::Fraction, "Tip Width"},
                                       {HandleKind::Fraction, "Valley Width"},
                                       {HandleKind::Fraction, "Valley Depth"},
                                       {HandleKind::Fraction, "Hole Size"}};
    switch (shapeType) {
        case CompositeCurve2::ROUND_RECT:
            return roundRect;
        case CompositeCurve2::POLY:
            return poly;
        case CompositeCurve2::STAR:
            return star;
        case CompositeCurve2::PLUS:
            return plus;
        case CompositeCurve2::GEAR:
            return gear;
        default:
            return none;
    }
}

}  // namespace

// Shapes are built about the origin at their width and height (see standard_shapes.h), turned
// by rotAngle degrees counter-clockwise and moved to (shapeX, shapeY). A square and a circle take
// both sides as given (the Shape tool keeps them equal), so that scaling one unevenly stays
// faithful.
void CompositeCurve2::buildShape() {
    const double w = shapeWidth, h = shapeHeight;
    const double* p = shapeParams;
    CompositeCurve2 built;
    switch (shapeType) {
        case SQUARE:
        case RECT:
            built = makeRectangleShape(w, h);
            break;
        case ROUND_RECT:
            built = makeRoundRectShape(w, h, p[0]);
            break;
        case CIRCLE:
        case ELLIPSE:
            built = makeEllipseShape(w, h);
            break;
        case POLY:
            built = makePolygonShape(w, h, countOf(p[0]));
            break;
        case STAR:
            built = makeStarShape(w, h, countOf(p[0]), p[1], p[2], p[3]);
            break;
        case PLUS:
            built = makePlusShape(w, h, p[0], p[1], p[2], p[3]);
            break;
        case GEAR:
            built = makeGearShape(w, h, countOf(p[0]), p[1], p[2], p[3], p[4]);
            break;
        default:
            return;
    }
    const double c = std::cos(rotAngle * kDegToRad), s = std::sin(rotAngle * kDegToRad);
    for (Curve2& curve : built.curves()) {
        for (Curve2Point& pt : curve.points()) {
            const double x = pt.x, y = pt.y;
            pt.x = shapeX + x * c - y * s;
            pt.y = shapeY + x * s + y * c;
        }
        curve.updateLength();
    }
    curves_ = std::move(built.curves());
    modified_.clear();
    updateConnections();
}

void CompositeCurve2::getShapeHandles(ShapeHandle out[kShapeHandleCount]) const {
    const HandleSlot* slots = slotsFor(shapeType);
    for (int i = 0; i < kShapeHandleCount; ++i) {
        out[i] = ShapeHandle();
        switch (slots[i].kind) {
            case HandleKind::None:
                break;
            case HandleKind::Fraction:
                out[i] = {std::clamp(shapeParams[i], 0.0, 1.0), slots[i].label};
                break;
            case HandleKind::Count:
                out[i] = {countToHandle(shapeParams[i]), slots[i].label};
                break;
        }
    }
}

void CompositeCurve2::setShapeHandles(const double values[kShapeHandleCount]) {
    const HandleSlot* slots = slotsFor(shapeType);
    for (int i = 0; i < kShapeHandleCount; ++i) {
        if (values[i] == -1.0) continue;
        switch (slots[i].kind) {
            case HandleKind::None:
                break;
            case HandleKind::Fraction:
                shapeParams[i] = std::clamp(values[i], 0.0, 1.0);
                break;
            case HandleKind::Count:
                shapeParams[i] = handleToCount(values[i]);
                break;
        }
    }
    buildShape();
}
