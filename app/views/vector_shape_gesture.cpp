#include "app/views/vector_shape_gesture.h"

#include <cmath>

#include "app/views/tool_modes.h"
#include "profiles/composite_curve2.h"

int shapeTypeForSubTool(int subTool) {
    switch (subTool) {
        case toolids::kRectangleShape: return CompositeCurve2::RECT;
        case toolids::kRoundedRectangleShape: return CompositeCurve2::ROUND_RECT;
        case toolids::kCircleShape: return CompositeCurve2::CIRCLE;
        case toolids::kEllipseShape: return CompositeCurve2::ELLIPSE;
        case toolids::kPolygonShape: return CompositeCurve2::POLY;
        case toolids::kStarShape: return CompositeCurve2::STAR;
        case toolids::kPlusShape: return CompositeCurve2::PLUS;
        case toolids::kGearShape: return CompositeCurve2::GEAR;
        default: return CompositeCurve2::SQUARE;
    }
}

void startShapeForSubTool(CompositeCurve2& shape, int subTool) {
    shape.shapeType = shapeTypeForSubTool(subTool);
    double* p = shape.shapeParams;
    switch (shape.shapeType) {
        case CompositeCurve2::ROUND_RECT:
            p[0] = 0.1;
            break;
        case CompositeCurve2::POLY:
            p[0] = 6;
            break;
        case CompositeCurve2::STAR:
            p[0] = 5;
            p[1] = 0.6666667;
            p[2] = p[3] = 0.0;
            break;
        case CompositeCurve2::PLUS:
            p[0] = p[1] = 0.6666667;
            p[2] = p[3] = 0.5;
            break;
        case CompositeCurve2::GEAR:
            p[0] = 6;
            p[1] = 0.4;
            p[2] = 0.75;
            p[3] = 0.3333333;
            p[4] = 0.25;
            break;
        default:
            break;
    }
}

ShapeBox shapeBoxForDrag(int subTool, const Vector2& press, const Vector2& pointer,
                         const DragModifiers& keys) {
    // dy counts downward, as the pointer moves on the screen.
    const double dx = pointer[0] - press[0], dy = press[1] - pointer[1];
    const double sx = dx >= 0.0 ? 1.0 : -1.0, sy = dy >= 0.0 ? 1.0 : -1.0;
    double w = std::fabs(dx), h = std::fabs(dy);
    if (keys.shift) h = w;
    if (keys.alt) {
        w *= 2.0;
        h *= 2.0;
    }
    const int type = shapeTypeForSubTool(subTool);
    if (type == CompositeCurve2::SQUARE || type == CompositeCurve2::CIRCLE) h = w;
    ShapeBox box;
    box.width = w;
    box.height = h;
    if (keys.alt && !keys.ctrl)
        box.centre = press;
    else
        box.centre = {press[0] + sx * w / 2.0, press[1] - sy * h / 2.0};
    return box;
}

void placeShape(CompositeCurve2& shape, const ShapeBox& box) {
    shape.shapeX = box.centre[0];
    shape.shapeY = box.centre[1];
    shape.shapeWidth = box.width;
    shape.shapeHeight = box.height;
    shape.buildShape();
}
