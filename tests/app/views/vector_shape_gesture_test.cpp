// The Shape tool's arithmetic: the shape each sub-tool draws for a drag (its kind, its anchors,
// its extent and where its outline starts), how Shift, Alt and Ctrl change the box, and drags of
// no size, which give shapes of no size without a NaN.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <utility>

#include "app/views/tool_modes.h"
#include "app/views/vector_shape_gesture.h"
#include "geometry/bounds2d.h"
#include "profiles/composite_curve2.h"

namespace vector_shape_gesture_test {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// The distinct anchor places of a shape (the closing anchor and the joints counted once).
int anchorCount(const CompositeCurve2& shape) {
    std::set<std::pair<long, long>> places;
    for (const Curve2& curve : shape.curves())
        for (const Curve2Point& p : curve.points())
            if (p.isAnchor()) places.insert({std::lround(p.x * 1e6), std::lround(p.y * 1e6)});
    return int(places.size());
}

CompositeCurve2 shapeFor(int subTool, const Vector2& press, const Vector2& pointer,
                         const DragModifiers& keys = {}) {
    CompositeCurve2 shape;
    startShapeForSubTool(shape, subTool);
    placeShape(shape, shapeBoxForDrag(subTool, press, pointer, keys));
    return shape;
}

TEST(VectorShapeGesture, EachSubToolDrawsItsShapeInTheDraggedBox) {
    // A drag from (10, 50) to (50, 30): 40 wide and 20 high, down and to the right, centred on
    // (30, 40); the square and the circle take the width for their height.
    struct Case {
        int subTool;
        int shapeType;
        int anchors;
        double minX, maxX, minY, maxY;
        double startX, startY;  // the first anchor (kNone: not checked)
    };
    const double hexHalf = 20.0 * std::cos(std::numbers::pi / 6.0);
    const double starHalf = 20.0 * std::cos(std::numbers::pi / 10.0), starLow = 40.0 - 10.0 * std::cos(std::numbers::pi / 5.0);
    const Case cases[] = {
        {toolids::kSquareShape, CompositeCurve2::SQUARE, 4, 10, 50, 10, 50, 10, 10},
        {toolids::kRectangleShape, CompositeCurve2::RECT, 4, 10, 50, 30, 50, 10, 30},
        {toolids::kRoundedRectangleShape, CompositeCurve2::ROUND_RECT, 8, 10, 50, 30, 50, kNone,
         kNone},
        {toolids::kCircleShape, CompositeCurve2::CIRCLE, 4, 10, 50, 10, 50, 50, 30},
        {toolids::kEllipseShape, CompositeCurve2::ELLIPSE, 4, 10, 50, 30, 50, 50, 40},
        {toolids::kPolygonShape, CompositeCurve2::POLY, 6, 30 - hexHalf, 30 + hexHalf, 30, 50, 30,
         50},
        {toolids::kStarShape, CompositeCurve2::STAR, 10, 30 - starHalf, 30 + starHalf, starLow, 50,
         30, 50},
        {toolids::kPlusShape, CompositeCurve2::PLUS, 12, 10, 50, 30, 50, kNone, kNone},
        // Any id that names no shape draws a square.
        {toolids::kPointSelect, CompositeCurve2::SQUARE, 4, 10, 50, 10, 50, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subTool);
        const CompositeCurve2 shape = shapeFor(c.subTool, {10, 50}, {50, 30});
        EXPECT_EQ(shape.shapeType, c.shapeType);
        EXPECT_TRUE(shape.isClosed());
        EXPECT_EQ(anchorCount(shape), c.anchors);
        Bounds2D box;
        shape.extendBounds(box, true);
        EXPECT_NEAR(box.minX, c.minX, 1e-6);
        EXPECT_NEAR(box.maxX, c.maxX, 1e-6);
        EXPECT_NEAR(box.minY, c.minY, 1e-6);
        EXPECT_NEAR(box.maxY, c.maxY, 1e-6);
        if (std::isnan(c.startX)) continue;
        const Curve2Point* start = shape.getFirstAnchor();
        ASSERT_NE(start, nullptr);
        EXPECT_NEAR(start->x, c.startX, 1e-6);
        EXPECT_NEAR(start->y, c.startY, 1e-6);
    }
}

TEST(VectorShapeGesture, ShapesStartWithTheirKindsParameters) {
    struct Case {
        int subTool;
        double params[5];
    };
    // Slots a kind does not use keep what they held (9 here).
    const Case cases[] = {
        {toolids::kRectangleShape, {9, 9, 9, 9, 9}},
        {toolids::kRoundedRectangleShape, {0.1, 9, 9, 9, 9}},
        {toolids::kPolygonShape, {6, 9, 9, 9, 9}},
        {toolids::kStarShape, {5, 0.6666667, 0, 0, 9}},
        {toolids::kPlusShape, {0.6666667, 0.6666667, 0.5, 0.5, 9}},
        {toolids::kGearShape, {6, 0.4, 0.75, 0.3333333, 0.25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subTool);
        CompositeCurve2 shape;
        for (double& p : shape.shapeParams) p = 9;
        startShapeForSubTool(shape, c.subTool);
        for (int i = 0; i < 5; ++i) EXPECT_DOUBLE_EQ(shape.shapeParams[i], c.params[i]) << i;
    }
    EXPECT_EQ(shapeTypeForSubTool(toolids::kGearShape), CompositeCurve2::GEAR);
}

TEST(VectorShapeGesture, ShiftAltAndCtrlShapeTheBox) {
    struct Case {
        const char* what;
        int subTool;
        Vector2 pointer;
        DragModifiers keys;
        double centreX, centreY, width, height;
    };
    // From a press at (0, 0); a pointer at (10, -4) is 10 right and 4 down.
    const Case cases[] = {
        {"plain", toolids::kRectangleShape, {10, -4}, {}, 5, -2, 10, 4},
        {"Alt doubles about the press", toolids::kRectangleShape, {10, -4}, {false, false, true},
         0, 0, 20, 8},
        {"Ctrl+Alt doubles from the corner", toolids::kRectangleShape, {10, -4},
         {false, true, true}, 10, -4, 20, 8},
        {"Shift makes it square", toolids::kRectangleShape, {10, -4}, {true, false, false}, 5, -5,
         10, 10},
        {"Shift makes an ellipse a circle", toolids::kEllipseShape, {10, -4},
         {true, false, false}, 5, -5, 10, 10},
        {"up and left", toolids::kRectangleShape, {-10, 6}, {}, -5, 3, 10, 6},
        {"a square ignores the height", toolids::kSquareShape, {10, -30}, {}, 5, -5, 10, 10},
        {"a circle too, up and left", toolids::kCircleShape, {-10, 30}, {}, -5, 5, 10, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShapeBox box = shapeBoxForDrag(c.subTool, {0, 0}, c.pointer, c.keys);
        EXPECT_DOUBLE_EQ(box.centre[0], c.centreX);
        EXPECT_DOUBLE_EQ(box.centre[1], c.centreY);
        EXPECT_DOUBLE_EQ(box.width, c.width);
        EXPECT_DOUBLE_EQ(box.height, c.height);
    }
}

TEST(VectorShapeGesture, ADragOfNoSizeGivesAShapeOfNoSizeWithoutNaN) {
    for (int subTool = toolids::kSquareShape; subTool <= toolids::kGearShape; ++subTool) {
        for (bool alt : {false, true}) {
            SCOPED_TRACE(subTool);
            const CompositeCurve2 shape = shapeFor(subTool, {7, 3}, {7, 3}, {false, false, alt});
            EXPECT_EQ(shape.shapeWidth, 0.0);
            EXPECT_EQ(shape.shapeHeight, 0.0);
            ASSERT_GT(shape.getCurveCount(), 0);
            for (const Curve2& curve : shape.curves()) {
                for (const Curve2Point& p : curve.points()) {
                    EXPECT_DOUBLE_EQ(p.x, 7.0);
                    EXPECT_DOUBLE_EQ(p.y, 3.0);
                }
            }
        }
    }
    // A drag straight down with the star: no width, and still finite.
    const CompositeCurve2 line = shapeFor(toolids::kStarShape, {0, 0}, {0, -10});
    for (const Curve2& curve : line.curves())
        for (const Curve2Point& p : curve.points()) EXPECT_TRUE(std::isfinite(p.x + p.y));
}

}  // namespace vector_shape_gesture_test
