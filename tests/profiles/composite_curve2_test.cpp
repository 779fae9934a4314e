#include "profiles/composite_curve2.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "core/matrix_ops.h"
#include "profiles/standard_shapes.h"

namespace {

Curve2 linear(std::initializer_list<Vector2> pts) {
    Curve2 c(Curve2::Linear);
    for (const Vector2& p : pts)
        c.addPoint(p[0], p[1]);
    return c;
}

CompositeCurve2 path(std::initializer_list<Curve2> curves) {
    CompositeCurve2 comp;
    for (const Curve2& c : curves)
        comp.appendCurve(c);
    return comp;
}

TEST(CompositeCurve2, ConnectionsFollowTheGeometry) {
    // An open chain of two pieces, then the same closed by a third.
    CompositeCurve2 comp = path({linear({{0, 0}, {10, 0}}), linear({{10, 0}, {10, 10}})});
    comp.updateConnections();
    EXPECT_FALSE(comp.isClosed());
    EXPECT_FALSE(comp.getCurve(0)->hasFlag(Curve2::AttachedHead));
    EXPECT_TRUE(comp.getCurve(0)->hasFlag(Curve2::AttachedTail));
    EXPECT_TRUE(comp.getCurve(1)->hasFlag(Curve2::AttachedHead));
    EXPECT_FALSE(comp.getCurve(1)->hasFlag(Curve2::AttachedTail));
    comp.appendCurve(linear({{10, 10}, {0, 0}}));
    comp.updateConnections();
    EXPECT_TRUE(comp.isClosed());

    // One curve returning to its start is closed itself.
    CompositeCurve2 loop = path({linear({{0, 0}, {5, 0}, {5, 5}, {0, 0}})});
    loop.updateConnections();
    EXPECT_TRUE(loop.isClosed());
    EXPECT_TRUE(loop.getCurve(0)->hasFlag(Curve2::Closed));

    // A gear with its hole: two closed runs, so the composite is closed.
    CompositeCurve2 gear = makeGearShape(100, 100, 8, 0.4, 0.75, 0.3, 0.25);
    EXPECT_EQ(gear.getCurveCount(), 2);
    EXPECT_TRUE(gear.isClosed());
    EXPECT_FALSE(gear.getCurve(1)->hasFlag(Curve2::AttachedHead));
}

TEST(CompositeCurve2, BreaksReorderAndSplit) {
    // Pieces of one open path stored starting in the middle: one break, so it is rotated.
    CompositeCurve2 comp =
        path({linear({{2, 0}, {3, 0}}), linear({{0, 0}, {1, 0}}), linear({{1, 0}, {2, 0}})});
    EXPECT_TRUE(comp.reorderFromBreak());
    EXPECT_EQ(comp.getCurve(0)->getPoint(0), (Vector2{0, 0}));
    EXPECT_EQ(comp.getCurve(2)->getPoint(1), (Vector2{3, 0}));
    EXPECT_FALSE(comp.reorderFromBreak());  // now unbroken

    // Two breaks: left alone.
    CompositeCurve2 twice =
        path({linear({{0, 0}, {1, 0}}), linear({{5, 5}, {6, 5}}), linear({{9, 9}, {8, 8}})});
    EXPECT_FALSE(twice.reorderFromBreak());

    CompositeCurve2 rest;
    rest.appendCurve(linear({{7, 7}, {7, 8}}));
    EXPECT_TRUE(twice.splitAtBreak(rest));
    EXPECT_EQ(twice.getCurveCount(), 1);
    EXPECT_EQ(rest.getCurveCount(), 2);  // cleared first, then the two after the break
    EXPECT_EQ(rest.getCurve(0)->getPoint(0), (Vector2{5, 5}));
    EXPECT_FALSE(twice.splitAtBreak(rest));
    EXPECT_EQ(rest.getCurveCount(), 0);
}

TEST(CompositeCurve2, TidyMergesCloseLinearPointsAndSnapsGaps) {
    CompositeCurve2 comp =
        path({linear({{0, 0}, {0.05, 0}, {5, 0}, {5, 5}, {5.02, 5.03}}),
              linear({{5.05, 5.05}, {0, 5}, {0.01, 0.06}}), linear({{3, 3}, {3.01, 3.01}})});
    EXPECT_TRUE(comp.tidyCurves());
    ASSERT_EQ(comp.getCurveCount(), 2);  // the short third curve had no extent
    const Curve2& first = *comp.getCurve(0);
    ASSERT_EQ(first.getPointCount(), 3);  // (0.05, 0) merged; the end wins over (5, 5)
    // Each curve's end snapped onto the next curve's start, the last onto the first.
    EXPECT_EQ(first.getPoint(2), (Vector2{5.05, 5.05}));
    EXPECT_EQ(comp.getCurve(1)->getPoint(2), (Vector2{0, 0}));
    EXPECT_EQ(comp.curves().capacity(), 2);
    EXPECT_FALSE(comp.tidyCurves());
}

TEST(CompositeCurve2, DegenerateEndsGoOnlyFromBezierPaths) {
    Curve2 stub(Curve2::Bezier);
    stub.addPoint(0, 0);
    stub.addPoint(0.01, 0.01);
    Curve2 body(Curve2::Bezier);
    for (const Vector2& p : {Vector2{0, 0}, Vector2{1, 1}, Vector2{2, 1}, Vector2{3, 0}})
        body.addPoint(p[0], p[1]);
    CompositeCurve2 comp = path({stub, body, stub});
    EXPECT_TRUE(comp.removeDegenerateEnds());
    EXPECT_EQ(comp.getCurveCount(), 1);
    CompositeCurve2 lin = path({linear({{0, 0}, {0.01, 0}}), body});
    EXPECT_FALSE(lin.removeDegenerateEnds());
}

TEST(CompositeCurve2, ReverseAndOrientUpward) {
    CompositeCurve2 comp = path({linear({{0, 10}, {5, 5}}), linear({{5, 5}, {0, 0}})});
    comp.updateConnections();
    EXPECT_TRUE(comp.orientUpward());
    EXPECT_EQ(comp.getFirstAnchor()->position(), (Vector2{0, 0}));
    EXPECT_EQ(comp.getLastAnchor()->position(), (Vector2{0, 10}));
    EXPECT_EQ(comp.getCurve(0)->getPoint(1), (Vector2{5, 5}));
    EXPECT_TRUE(comp.getCurve(0)->hasFlag(Curve2::AttachedTail));  // flags travel with the ends
    EXPECT_FALSE(comp.orientUpward());
    // Ends at equal height stay as they are.
    CompositeCurve2 level = path({linear({{0, 0}, {5, 5}, {10, 0}})});
    EXPECT_FALSE(level.orientUpward());
}

TEST(CompositeCurve2, PointAtFractionGivesTheLeftNormalAndTheLength) {
    CompositeCurve2 comp = path({linear({{0, 0}, {10, 0}}), linear({{10, 0}, {10, 10}})});
    Vector2 p, n;
    double len = 0;
    ASSERT_TRUE(comp.getPointAtFraction(0.25, p, &n, &len));
    EXPECT_DOUBLE_EQ(len, 20.0);
    EXPECT_NEAR(p[0], 5.0, 1e-12);
    EXPECT_NEAR(n[1], 1.0, 1e-12);  // (-dy, dx) of (1, 0)
    ASSERT_TRUE(comp.getPointAtFraction(0.75, p, &n));
    EXPECT_NEAR(p[1], 5.0, 1e-12);
    EXPECT_NEAR(n[0], -1.0, 1e-12);
    EXPECT_FALSE(CompositeCurve2().getPointAtFraction(0.5, p));
}

TEST(CompositeCurve2, ParametricShapesRebuildAfterAParameterChange) {
    CompositeCurve2 star;
    star.shapeType = CompositeCurve2::STAR;
    star.shapeX = 10;
    star.shapeY = 20;
    star.shapeWidth = 100;
    star.shapeHeight = 100;
    const double params[5] = {5, 0.6666667, 0, 0, 0};
    std::memcpy(star.shapeParams, params, sizeof params);
    star.buildShape();
    ASSERT_EQ(star.getCurveCount(), 1);
    EXPECT_TRUE(star.isClosed());
    EXPECT_EQ(star.getCurve(0)->getPointCount(), 11);  // 10 corners and back to the start
    // The first tip is at the top, 50 above the centre.
    EXPECT_NEAR(star.getCurve(0)->getPoint(0)[0], 10.0, 1e-9);
    EXPECT_NEAR(star.getCurve(0)->getPoint(0)[1], 70.0, 1e-9);

    CompositeCurve2::ShapeHandle handles[5];
    star.getShapeHandles(handles);
    EXPECT_STREQ(handles[0].label, "Number of Sides");
    EXPECT_STREQ(handles[1].label, "Valley Depth");
    EXPECT_NEAR(handles[1].value, 0.6666667, 1e-9);
    EXPECT_EQ(handles[4].value, -1.0);

    // More points through the handle; -1 leaves the others.
    double values[5] = {-1, -1, -1, -1, -1};
    values[0] = (8.0 - 3.0) / 47.0;
    star.setShapeHandles(values);
    EXPECT_EQ(star.shapeParams[0], 8.0);
    EXPECT_EQ(star.getCurve(0)->getPointCount(), 17);
    EXPECT_NEAR(star.shapeParams[1], 0.6666667, 1e-12);

    // Rounded tips turn the path into straight and curved runs.
    star.shapeParams[2] = 1.0;
    star.buildShape();
    EXPECT_GT(star.getCurveCount(), 1);
    EXPECT_TRUE(star.isClosed());

    // Moving the shape by a matrix moves, scales and turns it, then rebuilds it.
    CompositeCurve2 rect;
    rect.shapeType = CompositeCurve2::RECT;
    rect.shapeWidth = 20;
    rect.shapeHeight = 10;
    rect.buildShape();
    const Matrix4 m = multiplyMatrices(
        makeScaleMatrix(2, 3, 1),
        multiplyMatrices(makeEulerRotationMatrix(0, 0, 90), makeTranslationMatrix(5, 6, 0)));
    rect.transform(m, true, false);
    EXPECT_NEAR(rect.shapeX, 5, 1e-9);
    EXPECT_NEAR(rect.shapeY, 6, 1e-9);
    EXPECT_NEAR(rect.shapeWidth, 40, 1e-5);
    EXPECT_NEAR(rect.shapeHeight, 30, 1e-5);
    EXPECT_NEAR(rect.rotAngle, 90, 1e-4);
    Bounds2D box;
    rect.extendBounds(box, true);
    EXPECT_NEAR(box.width(), 30, 1e-4);  // turned a quarter: the 40 side now runs up
    EXPECT_NEAR(box.height(), 40, 1e-4);

    // A mirroring matrix with the mirror flag reflects the rotation.
    CompositeCurve2 turned = rect;
    turned.rotAngle = 30;
    turned.transform(makeScaleMatrix(-1, 1, 1), false, true);
    EXPECT_NEAR(turned.rotAngle, -30, 1e-9);

    // Converting keeps the curves and makes the path free.
    const Curve2Array curves = rect.curves();
    rect.convertToOutline();
    EXPECT_FALSE(rect.isParametric());
    EXPECT_EQ(rect.curves().count(), curves.count());
    EXPECT_TRUE(rect.curves()[0] == curves[0]);
}

TEST(CompositeCurve2, ShapeHandleLabelsByShape) {
    struct Case {
        int type;
        const char* labels[5];
    };
    const Case cases[] = {
        {CompositeCurve2::ROUND_RECT, {"Roundness", "", "", "", ""}},
        {CompositeCurve2::POLY, {"Number of Sides", "", "", "", ""}},
        {CompositeCurve2::PLUS,
         {"Horizontal Thickness", "Vertical Thickness", "Horizontal Offset", "Vertical Offset",
          ""}},
        {CompositeCurve2::GEAR,
         {"Number of Teeth", "Tip Width", "Valley Width", "Valley Depth", "Hole Size"}},
        {CompositeCurve2::ELLIPSE, {"", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        CompositeCurve2 comp;
        comp.shapeType = c.type;
        CompositeCurve2::ShapeHandle h[5];
        comp.getShapeHandles(h);
        for (int i = 0; i < 5; ++i) {
            EXPECT_STREQ(h[i].label, c.labels[i]) << c.type << " " << i;
            EXPECT_EQ(h[i].value == -1.0, c.labels[i][0] == 0) << c.type << " " << i;
        }
    }
}

TEST(CompositeCurve2, CopiesCompareEqualUntilAFieldChanges) {
    CompositeCurve2 a = makePolygonShape(50, 40, 5);
    a.selected = 1;
    CompositeCurve2 b = a;
    EXPECT_TRUE(a == b);
    b.getCurve(0)->getPointRecord(2)->pPointTightness = 0.5;
    EXPECT_FALSE(a == b);
    b = a;
    b.shapeParams[4] = 1;
    EXPECT_FALSE(a.equals(b));

    a.clearCurves();
    EXPECT_EQ(a.getCurveCount(), 0);
    EXPECT_EQ(a.shapeType, CompositeCurve2::CUSTOM);
}

TEST(CompositeCurve2, SelectAllListsEveryPoint) {
    CompositeCurve2 comp = path({linear({{0, 0}, {1, 0}}), linear({{1, 0}, {1, 1}, {2, 2}})});
    Curve2PointPtrArray list;
    comp.selectAllPoints(&list, true);
    EXPECT_EQ(list.count(), 5);
    EXPECT_EQ(list[4], comp.getCurve(1)->getPointRecord(2));
    comp.selected = 1;
    comp.deselectAllPoints();
    EXPECT_EQ(comp.selected, 0);
    EXPECT_FALSE(comp.getCurve(1)->isPointSelected(0));
}

}  // namespace
