// Dragging anchors and handles: the handle rules by kind and modifier, anchors with their handles
// and the snapping onto the origin and axes, drags that return to the press, and the helpers
// behind them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/scene_x.h"
#include "profiles/outline_editing.h"
#include "profiles/outline_point_drag.h"
#include "profiles/profile_i.h"
#include "profiles/profile_ports.h"
#include "tests/profiles/profile_test_util.h"

namespace {

// One Bezier path: (0, 0), then the anchor (30, 10) with a handle 10 long coming in from the
// left and one 20 long going out to the right, then (60, 0).
CompositeCurve2 pathWithSmoothAnchor(int32_t handleKind) {
    Curve2 c(Curve2::Bezier);
    for (const Vector2& p : {Vector2{0, 0}, Vector2{10, 0}, Vector2{20, 10}, Vector2{30, 10},
                             Vector2{50, 10}, Vector2{55, 0}, Vector2{60, 0}}) {
        c.addPoint(p[0], p[1]);
    }
    for (int i : {1, 2, 4, 5})
        c.getPointRecord(i)->pType = handleKind;
    CompositeCurve2 comp;
    comp.appendCurve(c);
    comp.updateConnections();
    return comp;
}

// The handle at i with its anchor and the handle across it, in drag order.
Curve2PointPtrArray handleDrag(Curve2& c, int handle, int anchor, int partner) {
    Curve2PointPtrArray list;
    for (int i : {handle, anchor, partner})
        list.append(c.getPointRecord(i));
    return list;
}

void expectAt(const Curve2Point* p, const Vector2& expected, const std::string& label) {
    EXPECT_NEAR(p->x, expected[0], 1e-9) << label;
    EXPECT_NEAR(p->y, expected[1], 1e-9) << label;
}

TEST(OutlinePointDragTest, DraggedHandleTurnsOrLeavesItsPartnerByKindAndModifiers) {
    struct Case {
        const char* label;
        int32_t kind;
        DragModifiers keys;
        Vector2 pointer;  // the press is on the outgoing handle at (50, 10)
        Vector2 dragged, partner;
    };
    const Case cases[] = {
        // A smooth partner stays in line through the anchor at its own length.
        {"smooth", Curve2Point::HANDLE_FIXED, {}, {30, 30}, {30, 30}, {30, 0}},
        {"smooth, Ctrl+Alt: equal lengths", Curve2Point::HANDLE_FIXED, {false, true, true},
         {30, 30}, {30, 30}, {30, -10}},
        {"smooth, Shift: onto the horizontal", Curve2Point::HANDLE_FIXED, {true, false, false},
         {52, 13}, {52, 10}, {20, 10}},
        {"smooth, Shift: onto the diagonal", Curve2Point::HANDLE_FIXED, {true, false, false},
         {41, 20}, {41, 21}, {30 - 10 * std::sqrt(0.5), 10 - 10 * std::sqrt(0.5)}},
        {"smooth, Ctrl: length only", Curve2Point::HANDLE_FIXED, {false, true, false}, {40, 25},
         {30 + std::hypot(10, 15), 10}, {20, 10}},
        {"smooth, Ctrl behind the anchor", Curve2Point::HANDLE_FIXED, {false, true, false},
         {10, 10}, {30.0001, 10}, {20, 10}},
        // A broken partner stays put, or takes the dragged length with Ctrl+Alt.
        {"broken", Curve2Point::HANDLE_BROKEN, {}, {30, 30}, {30, 30}, {20, 10}},
        {"broken, Ctrl+Alt: same length", Curve2Point::HANDLE_BROKEN, {false, true, true},
         {30, 30}, {30, 30}, {10, 10}},
        // Onto its own anchor: no direction to follow, the partner stays.
        {"smooth onto the anchor", Curve2Point::HANDLE_FIXED, {}, {30, 10}, {30, 10}, {20, 10}},
    };
    for (const Case& c : cases) {
        InputProfile2 outline = outlineOf({pathWithSmoothAnchor(c.kind)});
        Curve2& curve = *outline.getComposite(0)->getCurve(0);
        PointDrag drag;
        drag.beginWith(handleDrag(curve, 4, 3, 2));
        drag.step({50, 10}, c.pointer, c.keys, 1.0);
        expectAt(curve.getPointRecord(4), c.dragged, c.label);
        expectAt(curve.getPointRecord(2), c.partner, c.label);
        expectAt(curve.getPointRecord(3), {30, 10}, c.label);
        EXPECT_EQ(curve.getPointRecord(4)->pType, c.kind) << c.label;
    }
}

TEST(OutlinePointDragTest, PenPullsMirroredSmoothHandlesAndClosesAroundTheFirstAnchor) {
    // Pulling from a broken pair: both handles mirror the pointer and become smooth.
    InputProfile2 outline = outlineOf({pathWithSmoothAnchor(Curve2Point::HANDLE_BROKEN)});
    Curve2& curve = *outline.getComposite(0)->getCurve(0);
    PointDrag drag;
    drag.beginWith(handleDrag(curve, 4, 3, 2));
    PenDragFlags pulling;
    pulling.pullsHandles = true;
    drag.step({50, 10}, {40, 20}, {}, 1.0, pulling);
    expectAt(curve.getPointRecord(4), {40, 20}, "pulled");
    expectAt(curve.getPointRecord(2), {20, 0}, "mirrored");
    EXPECT_EQ(curve.getPointRecord(2)->pType, Curve2Point::HANDLE_FIXED);

    // Closing: the entering handle (third) points away from the drag keeping its length, the
    // leaving one (first, 20 long) lines up opposite it; with Alt the leaving one stays.
    for (const bool alt : {false, true}) {
        InputProfile2 o = outlineOf({pathWithSmoothAnchor(Curve2Point::HANDLE_FIXED)});
        Curve2& k = *o.getComposite(0)->getCurve(0);
        PointDrag closing;
        closing.beginWith(handleDrag(k, 4, 3, 2));
        PenDragFlags pen;
        pen.closing = true;
        pen.closingAlt = alt;
        pen.brokenHandles = alt;
        closing.step({30, 10}, {30, 40}, {}, 1.0, pen);
        expectAt(k.getPointRecord(2), {30, 0}, "closing: entering handle");
        expectAt(k.getPointRecord(4), alt ? Vector2{50, 10} : Vector2{30, 30},
                 alt ? "closing with Alt" : "closing");
        EXPECT_EQ(k.getPointRecord(4)->pType,
                  alt ? Curve2Point::HANDLE_BROKEN : Curve2Point::HANDLE_FIXED);
    }
}

class OutlineAnchorDragTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerProfileClasses(); }

    // The profile with the middle anchor of the path selected and picked.
    Profile* profileWithPickedAnchor(PointPick& pick) {
        auto* p = new ProfileI(&scene, "P");
        p->getProfilePort()->setOutline(
            outlineOf({pathWithSmoothAnchor(Curve2Point::HANDLE_FIXED)}));
        EXPECT_TRUE(p->pickPoint(false, false, {29, 9}, {31, 11}, pick, false));
        pick.point->selected = 1;
        return p;
    }
    static Curve2& curveOf(Profile* p) { return *p->getOutline()->getComposite(0)->getCurve(0); }

    SceneX scene;
};

TEST_F(OutlineAnchorDragTest, AnAnchorCarriesItsHandlesAndSnapsOntoTheOriginAndAxes) {
    struct Case {
        const char* label;
        Vector2 pointer;  // the press is on the anchor at (30, 10)
        bool turned;
        Vector2 anchor;
    };
    const Case cases[] = {
        {"free", {45, 35}, false, {45, 35}},
        {"into the origin's circle", {3, 3}, false, {0, 0}},
        {"outside the circle, inside both bands", {4, 4}, false, {4, 0}},
        {"the same in a turned pane", {4, 4}, true, {0, 4}},
        {"near the x axis", {20, 2}, false, {20, 0}},
        {"near the y axis", {-3, 25}, false, {0, 25}},
    };
    for (const Case& c : cases) {
        PointPick pick;
        Profile* p = profileWithPickedAnchor(pick);
        PointDrag drag;
        ASSERT_TRUE(drag.beginAt(*p, pick)) << c.label;
        DragSnapGuides guides;
        guides.turned = c.turned;
        drag.step({30, 10}, c.pointer, {}, 1.0, {}, guides);
        Curve2& curve = curveOf(p);
        const Vector2 shift = subtractVectors2(c.anchor, {30, 10});
        expectAt(curve.getPointRecord(3), c.anchor, c.label);
        expectAt(curve.getPointRecord(2), addVectors2({20, 10}, shift), c.label);
        expectAt(curve.getPointRecord(4), addVectors2({50, 10}, shift), c.label);
        expectAt(curve.getPointRecord(0), {0, 0}, c.label);
        expectAt(curve.getPointRecord(6), {60, 0}, c.label);

    }
}

TEST_F(OutlineAnchorDragTest, StepsPlaceFromThePressSoADragBackRestoresTheOutline) {
    PointPick pick;
    Profile* p = profileWithPickedAnchor(pick);
    const InputProfile2 before = p->snapshotOutline();
    PointDrag drag;
    ASSERT_TRUE(drag.beginAt(*p, pick));
    for (int i = 1; i <= 200; ++i)
        drag.step({30, 10}, {30 + 0.1 * i, 10 + 0.37 * i}, {}, 0.01);
    drag.step({30, 10}, {30, 10}, {}, 0.01);
    EXPECT_TRUE(*p->getOutline() == before);
    // Shift keeps an anchor's move on the diagonal.
    drag.step({30, 10}, {40, 19}, {true, false, false}, 0.01);
    expectAt(curveOf(p).getPointRecord(3), {40, 20}, "Shift");

}

TEST(OutlineDragHelpersTest, AngleConstraintDirectionAndTightness) {
    const struct {
        Vector2 point, expected;
    } angles[] = {
        {{10, 3}, {10, 0}},   {{3, 10}, {0, 10}},   {{10, 8}, {10, 10}},
        {{-8, 10}, {-10, 10}}, {{-10, -8}, {-10, -10}}, {{7, 0}, {7, 0}},
    };
    for (const auto& a : angles) {
        const Vector2 got = constrainToAngle({0, 0}, a.point);
        EXPECT_EQ(got, a.expected) << a.point[0] << ", " << a.point[1];
    }
    EXPECT_EQ(placeAlongDirection({1, 1}, {5, 1}, {1, 4}), (Vector2{4, 1}));
    EXPECT_EQ(placeAlongDirection({1, 1}, {5, 1}, {-3, 1}), (Vector2{1.0001, 1}));
    EXPECT_EQ(placeAlongDirection({1, 1}, {5, 1}, {1, 1}), (Vector2{1.0001, 1}));

    const struct {
        double press, dx, dy, expected;
    } tightness[] = {
        {0.3, 0, 0, 0.3},
        {0.3, 0, -10, 0.3 + 0.1 * std::sqrt(0.5)},
        {0.3, 30, 0, 0.3 + 0.3 * std::sqrt(0.5)},
        {0.1, 0, 10, 0.0},  // below 0.05: a corner
        {1.9, 100, -100, 2.0},
        {0.3, 40, 40, 0.3},  // along the turned axis: no change
    };
    for (const auto& t : tightness)
        EXPECT_NEAR(tightnessFromDrag(t.press, t.dx, t.dy), t.expected, 1e-12)
            << t.press << " " << t.dx << " " << t.dy;
}

}  // namespace
