#pragma once
// The arithmetic of the Shape tool of the vector drawing view: which parametric shape each
// sub-tool draws and with which parameters it starts, and the box a drag gives it. A drag spans
// the box from the press to the pointer; Shift makes it square, Alt doubles both sides and
// (without Ctrl) centres it on the press; the square and the circle keep their height equal to
// their width. Everything is in outline units (y up) and depends only on the press and the
// pointer, so a drag step never builds on the previous one.

#include "core/vectors.h"
#include "profiles/outline_point_drag.h"

class CompositeCurve2;

// The box of a shape: its centre and its sides (never negative).
struct ShapeBox {
    Vector2 centre{0.0, 0.0};
    double width = 0.0, height = 0.0;
};

// The shape kind of a Shape sub-tool (a square for any id that names no shape), and the
// parameters that kind starts with; slots the kind does not use are left as they are.
int shapeTypeForSubTool(int subTool);
void startShapeForSubTool(CompositeCurve2& shape, int subTool);

// The box a drag from press to pointer gives the sub-tool's shape.
ShapeBox shapeBoxForDrag(int subTool, const Vector2& press, const Vector2& pointer,
                         const DragModifiers& keys);

// The shape's centre and sides set to the box and its curves built again.
void placeShape(CompositeCurve2& shape, const ShapeBox& box);
