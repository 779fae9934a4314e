// Whole outlines: corners, automatic handles, Bezier normalisation, bevel orientation, the
// standard shapes and the outline's own bookkeeping.

#include <gtest/gtest.h>

#include <cmath>

#include "geometry/vector_helpers.h"
#include "profiles/input_profile2.h"
#include "profiles/standard_shapes.h"
#include "tests/profiles/profile_test_util.h"

namespace {

// The signed area of composite i flattened on its own (positive counter-clockwise).
double readArea(const InputProfile2& outline, int i) {
    InputProfile2 one;
    one.appendComposite(*outline.getComposite(i));
    Shape2DB db;
    one.flattenWithTolerance(false, false, 0.1, 30.0, db);
    double area = 0.0;
    for (int k = 0; k < db.getContourCount(); ++k)
        area += readContour(db, k).signedArea();
    return area;
}

// The 100 x 100 square from (0, 0), counter-clockwise, with a corner at (100, 0).
InputProfile2 squareWithCorner(int32_t type, double radius) {
    CompositeCurve2 square = makeRectangleShape(100, 100);
    square.offset(50, 50);
    for (Curve2Point& p : square.getCurve(0)->points()) {
        if (p.x == 100 && p.y == 0) {
            p.pCornerType = type;
            p.pCornerRadius = radius;
        }
    }
    InputProfile2 outline;
    outline.appendComposite(square);
    outline.updatePointModification();
    return outline;
}

FlatContour flattenCopy(const InputProfile2& outline, double tolerance = 0.01) {
    InputProfile2 copy = outline;
    Shape2DB db;
    EXPECT_EQ(copy.flattenWithTolerance(true, false, tolerance, 30.0, db), 0);
    return readContour(db, 0);
}

// The flattened points near the corner (100, 0).
std::vector<Vector2> cornerPoints(const FlatContour& c) {
    std::vector<Vector2> out;
    for (const Vector2& p : c.points) {
        if (p[0] > 85 && p[1] < 15) out.push_back(p);
    }
    return out;
}

TEST(Corners, BevelRoundAndInvertedRound) {
    // Bevel: a straight chamfer from (90, 0) to (100, 10).
    {
        const InputProfile2 outline = squareWithCorner(Curve2Point::BEVEL, 10);
        EXPECT_EQ(outline.pointModification, 1);
        const FlatContour c = flattenCopy(outline);
        const auto pts = cornerPoints(c);
        ASSERT_EQ(pts.size(), 4u);  // both ends of the chamfer, each a doubled corner
        EXPECT_NEAR(pts[0][0], 90, 1e-9);
        EXPECT_NEAR(pts[0][1], 0, 1e-9);
        EXPECT_NEAR(pts[3][0], 100, 1e-9);
        EXPECT_NEAR(pts[3][1], 10, 1e-9);
        EXPECT_NEAR(c.signedArea(), 10000 - 50, 1e-6);
    }
    // Round: a fillet tangent to both sides, the quarter circle of radius 10 about (90, 10).
    {
        const FlatContour c = flattenCopy(squareWithCorner(Curve2Point::ROUND, 10));
        const auto pts = cornerPoints(c);
        ASSERT_GT(pts.size(), 4u);
        for (const Vector2& p : pts) {
            if (p[0] >= 90 && p[1] <= 10) {
                EXPECT_NEAR(distance2D(p, {90, 10}), 10.0, 0.01) << p[0] << "," << p[1];
            }
        }
        // The fillet joins smoothly: no doubled point along it.
        for (size_t i = 1; i < pts.size(); ++i)
            EXPECT_TRUE(pointsDiffer2D(pts[i - 1], pts[i]));
        EXPECT_NEAR(c.signedArea(), 10000 - (100 - 25 * 3.14159265), 0.2);
    }
    // Inverted round: the corner circle's arc about the anchor scoops the corner out.
    {
        const FlatContour c = flattenCopy(squareWithCorner(Curve2Point::ROUND2, 10));
        int onArc = 0;
        for (const Vector2& p : cornerPoints(c)) {
            EXPECT_NEAR(distance2D(p, {100, 0}), 10.0, 0.01);
            ++onArc;
        }
        EXPECT_GT(onArc, 4);
        EXPECT_NEAR(c.signedArea(), 10000 - 25 * 3.14159265, 0.2);
    }
}

TEST(Corners, TheLiveOutlineKeepsItsAnchorsAndRadiiShrinkToFit) {
    InputProfile2 outline = squareWithCorner(Curve2Point::ROUND, 10);
    const InputProfile2 before = outline;
    EXPECT_TRUE(outline.applyPointModification());
    EXPECT_TRUE(outline == before);  // the curves the editors work on are unchanged
    EXPECT_TRUE(outline.update());
    EXPECT_TRUE(outline == before);
    EXPECT_GT(outline.getComposite(0)->modifiedCurves().count(), 0);
    // Without the request the plain square is flattened.
    InputProfile2 copy = outline;
    Shape2DB db;
    copy.flattenWithTolerance(false, false, 0.1, 30.0, db);
    EXPECT_NEAR(readContour(db, 0).signedArea(), 10000, 1e-9);

    // Every corner asking for more than half of each side gets half of it: a circle.
    CompositeCurve2 square = makeRectangleShape(100, 100);
    for (Curve2Point& p : square.getCurve(0)->points()) {
        p.pCornerType = Curve2Point::ROUND;
        p.pCornerRadius = 80;
    }
    InputProfile2 round;
    round.appendComposite(square);
    round.updatePointModification();
    const FlatContour c = flattenCopy(round);
    for (const Vector2& p : c.points)
        EXPECT_NEAR(vectorLength2D(p), 50.0, 0.05);

    // Clearing the corners clears the option.
    for (Curve2Point& p : round.getComposite(0)->getCurve(0)->points())
        p.pCornerRadius = 0;
    EXPECT_FALSE(round.updatePointModification());
    EXPECT_EQ(round.pointModification, 0);
    EXPECT_EQ(round.getComposite(0)->pointModification, 0);
}

TEST(AutoHandles, HandlesFollowTheNeighboursAndTheTightness) {
    // Anchors of a zig-zag as one Bezier curve; handles start anywhere.
    Curve2 c(Curve2::Bezier);
    const Vector2 anchors[3] = {{0, 0}, {10, 10}, {20, 0}};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            c.addPoint(0, 0);
            c.addPoint(0, 0);
        }
        c.addPoint(anchors[i][0], anchors[i][1]);
    }
    CompositeCurve2 comp;
    comp.appendCurve(c);
    InputProfile2 outline;
    outline.appendComposite(comp);
    EXPECT_FALSE(outline.applyAutoHandles());  // the option is off
    outline.autoHandle = 1;
    EXPECT_TRUE(outline.applyAutoHandles());
    const Curve2& r = *outline.getComposite(0)->getCurve(0);
    // The middle anchor's handles run level (towards the next anchor from the previous one),
    // each a third of its chord long.
    const double third = std::sqrt(200.0) * Curve2Point::kDefaultTightness;
    EXPECT_NEAR(r.getPoint(2)[0], 10 - third, 1e-12);
    EXPECT_NEAR(r.getPoint(2)[1], 10, 1e-12);
    EXPECT_NEAR(r.getPoint(4)[0], 10 + third, 1e-12);
    EXPECT_EQ(r.getPointRecord(4)->pType, Curve2Point::HANDLE_FIXED);
    // Natural ends: the end handle mirrors the middle direction about the end chord.
    const Vector2 h0 = normalizeVector2(subtractVectors2(r.getPoint(1), r.getPoint(0)));
    EXPECT_NEAR(h0[0], 0.0, 1e-12);
    EXPECT_NEAR(h0[1], 1.0, 1e-12);

    // Tightness 0 makes a corner: both handles on the anchor.
    outline.getComposite(0)->getCurve(0)->getPointRecord(3)->pPointTightness = 0;
    outline.applyAutoHandles();
    EXPECT_EQ(outline.getComposite(0)->getCurve(0)->getPoint(2), (Vector2{10, 10}));
    EXPECT_EQ(outline.getComposite(0)->getCurve(0)->getPoint(4), (Vector2{10, 10}));
}

TEST(AutoHandles, PullingHandlesTurnsALinearCurveIntoBezier) {
    InputProfile2 outline;
    CompositeCurve2 comp;
    Curve2 c(Curve2::Linear);
    c.addPoint(0, 0);
    c.addPoint(10, 0);
    c.addPoint(20, 10);
    comp.appendCurve(c);
    outline.appendComposite(comp);
    Curve2Point* middle = outline.getComposite(0)->getCurve(0)->getPointRecord(1);
    EXPECT_TRUE(outline.pullHandlesFromAnchor(middle, true));
    const Curve2& r = *outline.getComposite(0)->getCurve(0);
    EXPECT_EQ(r.getType(), Curve2::Bezier);
    ASSERT_EQ(r.getPointCount(), 7);
    EXPECT_EQ(r.getPoint(3), (Vector2{10, 0}));
    EXPECT_EQ(r.getPointRecord(2)->pType, Curve2Point::HANDLE_BROKEN);
    EXPECT_EQ(r.getPointRecord(4)->pType, Curve2Point::HANDLE_BROKEN);
    // The handles lie on one line through the anchor, along (20, 10) - (0, 0).
    const Vector2 in = subtractVectors2(r.getPoint(2), r.getPoint(3));
    const Vector2 out = subtractVectors2(r.getPoint(4), r.getPoint(3));
    EXPECT_NEAR(crossVector2(in, out), 0.0, 1e-9);
    EXPECT_NEAR(out[1] / out[0], 0.5, 1e-9);
    Curve2Point stranger;
    EXPECT_FALSE(outline.pullHandlesFromAnchor(&stranger, false));
}

TEST(Normalize, RaisesQuadraticsAndTypesHandles) {
    InputProfile2 outline;
    CompositeCurve2 comp;
    Curve2 quad(Curve2::Bezier);  // a quadratic piece
    quad.addPoint(0, 0);
    quad.addPoint(3, 3);
    quad.addPoint(6, 0);
    Curve2 smooth(Curve2::Bezier);  // continues in line with the quadratic's end
    for (const Vector2& p : {Vector2{6, 0}, Vector2{8, -2}, Vector2{10, -2}, Vector2{12, 0}})
        smooth.addPoint(p[0], p[1]);
    Curve2 stub(Curve2::Bezier);  // anchor and handle
    stub.addPoint(20, 0);
    stub.addPoint(20, 0.001);
    comp.appendCurve(quad);
    comp.appendCurve(smooth);
    comp.appendCurve(stub);
    outline.appendComposite(comp);
    outline.normalizeBezierPoints();

    const Curve2& q = *outline.getComposite(0)->getCurve(0);
    ASSERT_EQ(q.getPointCount(), 4);
    EXPECT_NEAR(q.getPoint(1)[0], 2, 1e-12);  // 2/3 of the way to the control point
    EXPECT_NEAR(q.getPoint(1)[1], 2, 1e-12);
    EXPECT_NEAR(q.getPoint(2)[0], 4, 1e-12);
    EXPECT_EQ(q.getPointRecord(0)->pType, Curve2Point::ANCHOR);
    EXPECT_EQ(q.getPointRecord(3)->pType, Curve2Point::ANCHOR);
    // The handle into (6, 0) is in line with the next curve's first handle: smooth.
    EXPECT_EQ(q.getPointRecord(2)->pType, Curve2Point::HANDLE_FIXED);
    EXPECT_EQ(outline.getComposite(0)->getCurve(1)->getPointRecord(1)->pType,
              Curve2Point::HANDLE_FIXED);
    // The handle into (12, 0) comes from below; nothing continues: a free end, fixed.
    EXPECT_EQ(outline.getComposite(0)->getCurve(1)->getPointRecord(2)->pType,
              Curve2Point::HANDLE_FIXED);
    // A handle lying on its anchor counts as an anchor.
    EXPECT_EQ(outline.getComposite(0)->getCurve(2)->getPointRecord(1)->pType, Curve2Point::ANCHOR);

    // A corner: the handles on either side of an anchor point different ways.
    Curve2 corner(Curve2::Bezier);
    for (const Vector2& p : {Vector2{0, 0}, Vector2{1, 1}, Vector2{2, 1}, Vector2{3, 0},
                             Vector2{4, 1}, Vector2{5, 1}, Vector2{6, 0}})
        corner.addPoint(p[0], p[1]);
    CompositeCurve2 cc;
    cc.appendCurve(corner);
    InputProfile2 o2;
    o2.appendComposite(cc);
    o2.normalizeBezierPoints();
    EXPECT_EQ(o2.getComposite(0)->getCurve(0)->getPointRecord(2)->pType,
              Curve2Point::HANDLE_BROKEN);
    EXPECT_EQ(o2.getComposite(0)->getCurve(0)->getPointRecord(4)->pType,
              Curve2Point::HANDLE_BROKEN);
}

// Handles on both sides of an anchor are one smooth line when they point opposite ways with a
// sine below 1e-3 between them; the cases sit on both sides of that limit, some within a hair of
// it, with handles of unequal lengths.
TEST(Normalize, HandlesInLineWithinTheSineLimitAreSmooth) {
    struct Case {
        double sine;      // of the angle between the leaving handle and the straight line on
        double outward;   // +1: the leaving handle goes on ahead; -1: it turns back
        int32_t expected;
    };
    const Case cases[] = {
        {0.0, 1, Curve2Point::HANDLE_FIXED},        {0.5e-3, 1, Curve2Point::HANDLE_FIXED},
        {0.98e-3, 1, Curve2Point::HANDLE_FIXED},    {0.9999e-3, 1, Curve2Point::HANDLE_FIXED},
        {1.0001e-3, 1, Curve2Point::HANDLE_BROKEN}, {1.02e-3, 1, Curve2Point::HANDLE_BROKEN},
        {0.1, 1, Curve2Point::HANDLE_BROKEN},       {1.0, 1, Curve2Point::HANDLE_BROKEN},
        {0.5e-3, -1, Curve2Point::HANDLE_BROKEN},   {0.0, -1, Curve2Point::HANDLE_BROKEN},
    };
    for (const Case& c : cases) {
        // Anchor (1, 0.5) entered from the left along the x axis, left at the case's angle.
        const double cosine = std::sqrt(1.0 - c.sine * c.sine);
        const Vector2 anchor{1.0, 0.5};
        const Vector2 leaving{anchor[0] + 2.5 * c.outward * cosine, anchor[1] + 2.5 * c.sine};
        Curve2 curve(Curve2::Bezier);
        for (const Vector2& p : {Vector2{-3, 2}, Vector2{-2, 1}, Vector2{0.25, 0.5}, anchor,
                                 leaving, Vector2{6, 3}, Vector2{7, 2}})
            curve.addPoint(p[0], p[1]);
        CompositeCurve2 comp;
        comp.appendCurve(curve);
        InputProfile2 outline;
        outline.appendComposite(comp);
        outline.normalizeBezierPoints();
        const Curve2& typed = *outline.getComposite(0)->getCurve(0);
        EXPECT_EQ(typed.getPointRecord(2)->pType, c.expected) << c.sine << " " << c.outward;
        EXPECT_EQ(typed.getPointRecord(4)->pType, c.expected) << c.sine << " " << c.outward;
    }
}

TEST(Bevel, OrientationAndEndSnapping) {
    // A bevel drawn downwards is turned to rise; its ends snap onto (0, 0) and (0, 100).
    InputProfile2 outline;
    CompositeCurve2 comp;
    Curve2 c(Curve2::Linear);
    c.addPoint(0.03, 100.04);
    c.addPoint(10, 50);
    c.addPoint(-0.04, 0.02);
    comp.appendCurve(c);
    outline.appendComposite(comp);
    CompositeCurve2 face = makeRectangleShape(10, 10);  // closed: never decides, but turns along
    outline.appendComposite(face);
    outline.orientBevelProfile();
    const Curve2& r = *outline.getComposite(0)->getCurve(0);
    EXPECT_EQ(r.getPoint(0), (Vector2{0, 0}));
    EXPECT_EQ(r.getPoint(2), (Vector2{0, 100}));
    EXPECT_LT(readArea(outline, 1), 0.0);  // reversed with the rest

    // Points near 0 or 100 in one coordinate only stay where they are.
    InputProfile2 near;
    CompositeCurve2 n2;
    n2.appendCurve(c);
    near.appendComposite(n2);
    near.getComposite(0)->getCurve(0)->setPoint(1, 0.02, 60);
    near.snapBevelEnds();
    EXPECT_EQ(near.getComposite(0)->getCurve(0)->getPoint(1), (Vector2{0.02, 60}));

    // Outlines with only closed paths keep their direction.
    InputProfile2 closed;
    closed.appendComposite(makeRectangleShape(10, 10));
    closed.orientBevelProfile();
    EXPECT_GT(readArea(closed, 0), 0.0);
}

TEST(StandardShapes, KindsFamiliesAndTheFrame) {
    struct Case {
        int kind;
        int family;
        bool closed;
        int shapeType;
    };
    const Case cases[] = {{1, 2, false, 0}, {2, 0, false, 0}, {3, 2, false, 0}, {4, 2, true, 0},
                          {5, 2, true, 3},  {6, 2, true, 0},  {7, 2, false, 0}, {8, 2, true, 0},
                          {9, 2, true, 0},  {10, 2, true, 0}};
    for (const Case& k : cases) {
        InputProfile2 outline;
        int family = -1;
        EXPECT_EQ(makeStandardShape(outline, k.kind, 40, 100, &family), 0);
        EXPECT_EQ(family, k.family) << k.kind;
        ASSERT_EQ(outline.getCompositeCount(), 1);
        const CompositeCurve2& c = *outline.getComposite(0);
        EXPECT_EQ(c.isClosed(), k.closed) << k.kind;
        EXPECT_EQ(c.shapeType, k.shapeType) << k.kind;
        const Bounds2D box = outline.getPointBounds(true);
        if (!k.closed) {
            // Bevels rise from (0, 0) to their top.
            EXPECT_EQ(c.getFirstAnchor()->position(), (Vector2{0, 0})) << k.kind;
            EXPECT_GT(c.getLastAnchor()->y, 0) << k.kind;
        } else {
            EXPECT_GE(box.minX, -20 - 1e-9) << k.kind;  // within the box, touching its top
            EXPECT_LT(box.minX, -17) << k.kind;
            EXPECT_NEAR(box.maxY, 50, 1e-9) << k.kind;
            EXPECT_GT(readArea(outline, 0), 0.0) << k.kind;
        }
    }
    // The lathe path of kind 1.
    InputProfile2 lathe;
    makeStandardShape(lathe, 1, 20, 100);
    const Curve2& l = *lathe.getComposite(0)->getCurve(0);
    ASSERT_EQ(l.getPointCount(), 4);
    EXPECT_NEAR(l.getPoint(1)[1], 100.0 / 3.0, 1e-12);
    EXPECT_EQ(l.getPoint(2)[0], 20);

    // Any other kind: one empty composite, family 2.
    InputProfile2 other;
    int family = -1;
    makeStandardShape(other, 11, 10, 10, &family);
    EXPECT_EQ(other.getCompositeCount(), 1);
    EXPECT_EQ(other.getComposite(0)->getCurveCount(), 0);
    EXPECT_EQ(family, 2);

    const InputProfile2 frame = makeSquareFrameOutline();
    ASSERT_EQ(frame.getCompositeCount(), 2);
    const Bounds2D outer = frame.getPointBounds(true);
    EXPECT_NEAR(outer.minX, 0.0, 1e-12);
    EXPECT_NEAR(outer.maxY, 0.9, 1e-12);
    EXPECT_NEAR(readArea(frame, 0), 0.81, 1e-12);
    EXPECT_NEAR(readArea(frame, 1), -0.49, 1e-12);
}

TEST(Outline, CopyEqualityEndsAndSelection) {
    InputProfile2 a;
    makeStandardShape(a, 1, 20, 100);
    a.appendComposite(makeRectangleShape(5, 5));
    a.rotAngle = 12;
    a.originalOffset = {3, 4};
    a.mirror = 1;
    const InputProfile2 b = a;
    EXPECT_TRUE(a == b);
    InputProfile2 c = b;
    c.originalOffset = {3, 5};
    EXPECT_FALSE(c.equals(a));
    // The editors' change test: selection is no edit, and neither is a round trip through a
    // display transform; a real move is.
    c = b;
    c.getComposite(1)->selected = 1;
    c.getComposite(0)->getCurve(0)->getPointRecord(1)->selected = 1;
    c.translate(1e-9, 0);
    EXPECT_FALSE(c == a);
    EXPECT_TRUE(c.equals(a));
    c.translate(0.01, 0);
    EXPECT_FALSE(c.equals(a));

    Vector2Array low, high;
    EXPECT_EQ(a.collectOpenEnds(low, high), 0);
    ASSERT_EQ(low.count(), 1);  // the open lathe path only
    EXPECT_EQ(low[0], (Vector2{0, 0}));
    EXPECT_EQ(high[0], (Vector2{0, 100}));
    a.getComposite(0)->reverse();  // the lower end goes first all the same
    low.removeAll();
    high.removeAll();
    a.collectOpenEnds(low, high);
    EXPECT_EQ(low[0], (Vector2{0, 0}));
    EXPECT_EQ(InputProfile2().collectOpenEnds(low, high), -1);

    bool parametric = true;
    a.getComposite(1)->selected = 1;
    EXPECT_TRUE(a.isCompositeSelected(1, &parametric));
    EXPECT_FALSE(parametric);
    EXPECT_FALSE(a.isCompositeSelected(7, &parametric));
    Curve2PointPtrArray points;
    a.selectAllPoints(&points, true);
    EXPECT_EQ(points.count(), 4 + 5);
    a.deselectAllPoints();
    EXPECT_EQ(a.getComposite(1)->selected, 0);
    EXPECT_FALSE(a.getComposite(0)->getCurve(0)->isPointSelected(0));

    // Translating moves every point; scaling a parametric shape scales its size.
    InputProfile2 t;
    CompositeCurve2 round;
    round.shapeType = CompositeCurve2::CIRCLE;
    round.shapeWidth = round.shapeHeight = 10;
    round.buildShape();
    t.appendComposite(round);
    t.translate(5, 0);
    EXPECT_EQ(t.getComposite(0)->shapeX, 5);
    t.scale(2, 2);
    EXPECT_EQ(t.getComposite(0)->shapeX, 10);
    EXPECT_EQ(t.getComposite(0)->shapeWidth, 20);
    EXPECT_NEAR(t.getPointBounds(true).maxX, 20, 1e-12);

    // Scaling a free curve scales its stored length with it.
    InputProfile2 line;
    CompositeCurve2 open;
    Curve2 segment(Curve2::Linear);
    segment.setPointCount(2);
    segment.setPoint(0, 0, 0);
    segment.setPoint(1, 3, 4);
    segment.updateLength();
    open.appendCurve(segment);
    line.appendComposite(open);
    line.scale(2, 2);
    EXPECT_NEAR(line.getComposite(0)->getCurve(0)->getLength(), 10.0, 1e-9);
}

}  // namespace
