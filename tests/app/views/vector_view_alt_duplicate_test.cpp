// The vector view's duplicates and Auto Curve tightness through its mouse handlers, on the
// fixture's square and arch (the plane point (x, y) lies at the pixel (x + 20, 140 - y)): an Alt
// drag of the selection frame leaves a copy behind and moves the selection, Edit > Duplicate then
// repeats that movement on a new copy, and a Ctrl drag of an Auto Curve anchor sets its
// tightness; each is one undo step.

#include <cmath>
#include <vector>

#include "profiles/outline_point_drag.h"
#include "profiles/profile.h"
#include "tests/app/views/vector_view_test_fixture.h"

namespace vector_view_alt_duplicate_test {

using namespace vector_view_test;

class VectorViewAltDuplicateTest : public OrvikSceneViewVectorTest {
  protected:
    void click(const Vector2& at) {
        sendMouse(0, pixelOfPlane(at[0], at[1]));
        sendMouse(2, pixelOfPlane(at[0], at[1]));
    }
    // A press, four moves to the end and the release there, all with the keys held.
    void drag(const Vector2& from, const Vector2& to, MouseKeys keys) {
        const vqPoint a = pixelOfPlane(from[0], from[1]), b = pixelOfPlane(to[0], to[1]);
        sendMouse(0, a, keys);
        for (int step = 1; step <= 4; ++step)
            sendMouse(1, vqPoint(a.x + (b.x - a.x) * step / 4, a.y + (b.y - a.y) * step / 4), keys);
        sendMouse(2, b, keys);
    }
    CompositeCurve2& path(int i) { return *outline().getComposite(i); }
    static std::vector<Vector2> placesOf(const CompositeCurve2& path) {
        std::vector<Vector2> out;
        for (const Curve2& curve : path.curves())
            for (const Curve2Point& p : curve.points())
                out.push_back(p.position());
        return out;
    }
    // Every point of the path lies where the reference's does, moved by (dx, dy).
    static void expectMoved(const CompositeCurve2& path, const std::vector<Vector2>& reference,
                            double dx, double dy, const char* what) {
        const std::vector<Vector2> now = placesOf(path);
        ASSERT_EQ(now.size(), reference.size()) << what;
        for (size_t i = 0; i < now.size(); ++i) {
            EXPECT_NEAR(now[i][0], reference[i][0] + dx, 1e-9) << what << " point " << i;
            EXPECT_NEAR(now[i][1], reference[i][1] + dy, 1e-9) << what << " point " << i;
        }
    }
    void undoAll(const InputProfile2& was) {
        while (undoCount() > 0)
            ASSERT_TRUE(applyUndoSnapshot(*scene));
        EXPECT_TRUE(outline() == was);
        scenes->changes().deliver();
    }
};

TEST_F(VectorViewAltDuplicateTest, AnAltMoveOfAPathLeavesACopyAndDuplicateRepeatsTheMove) {
    view->setTool(toolids::kArrow, toolids::kCurveSelect);
    click({250, 37.5});
    ASSERT_TRUE(path(1).selected);
    const InputProfile2 was = outline();
    const std::vector<Vector2> arch = placesOf(path(1));
    // Inside the arch's frame (off its pivot), with Alt: the arch moves by (10, -20) and its copy
    // stays.
    drag({230, 15}, {240, -5}, {.alt = true});
    ASSERT_EQ(outline().getCompositeCount(), 3) << "one copy, made once in the drag";
    expectMoved(path(1), arch, 10, -20, "the dragged arch is the original");
    expectMoved(path(2), arch, 0, 0, "the copy stays in place");
    EXPECT_TRUE(path(1).selected);
    EXPECT_FALSE(path(2).selected);
    EXPECT_EQ(undoCount(), 1) << "the copy and the move are one step";
    EXPECT_TRUE(view->isRepeatArmed());

    // Duplicate makes the next copy at the same offset again, twice.
    for (int repeat = 1; repeat <= 2; ++repeat) {
        ASSERT_TRUE(view->duplicate());
        ASSERT_EQ(outline().getCompositeCount(), 3 + repeat);
        expectMoved(path(2 + repeat), arch, 10 * repeat, -20 * repeat, "the copy left behind");
        expectMoved(path(1), arch, 10 * (repeat + 1), -20 * (repeat + 1), "the original");
        EXPECT_EQ(undoCount(), 1 + repeat) << "each repeat is one step";
        EXPECT_TRUE(view->isRepeatArmed());
    }
    ASSERT_TRUE(applyUndoSnapshot(*scene));
    EXPECT_EQ(outline().getCompositeCount(), 4) << "the last repeat undone alone";
    expectMoved(path(1), arch, 20, -40, "the original after the undo");
    scenes->changes().deliver();
    undoAll(was);
}

TEST_F(VectorViewAltDuplicateTest, AnAltTurnOfTheWholeOutlineRepeatsAboutTheSamePivot) {
    view->setTool(toolids::kArrow, toolids::kObjectSelect);
    click({50, 0});
    const InputProfile2 was = outline();
    const std::vector<Vector2> square = placesOf(path(0));
    // The rotate knob above the top middle to the left of the pivot (150, 50): a quarter turn.
    drag({150, 115}, {85, 50}, {.alt = true});
    ASSERT_EQ(outline().getCompositeCount(), 4);
    EXPECT_NEAR(outline().rotAngle, 90, 1e-5);
    EXPECT_NEAR(squarePoint(2).x, 100, 1e-4);
    EXPECT_NEAR(squarePoint(2).y, 0, 1e-4);
    expectMoved(path(2), square, 0, 0, "the square's copy stays");
    EXPECT_EQ(undoCount(), 1);

    ASSERT_TRUE(view->duplicate());
    ASSERT_EQ(outline().getCompositeCount(), 6);
    EXPECT_NEAR(outline().rotAngle, 180, 1e-5);
    // (100, 100) turned half round (150, 50) and the copy left at the quarter turn.
    EXPECT_NEAR(squarePoint(2).x, 200, 1e-4);
    EXPECT_NEAR(squarePoint(2).y, 0, 1e-4);
    const Vector2 copied = path(4).getCurve(0)->getPoint(2);
    EXPECT_NEAR(copied[0], 100, 1e-4);
    EXPECT_NEAR(copied[1], 0, 1e-4);
    expectMoved(path(2), square, 0, 0, "the first copy is not moved again");
    EXPECT_EQ(undoCount(), 2);
    undoAll(was);
}

TEST_F(VectorViewAltDuplicateTest, WithoutAnAltDragDuplicateCopiesInPlace) {
    view->setTool(toolids::kArrow, toolids::kCurveSelect);
    const struct {
        const char* what;
        MouseKeys keys;
        bool clickAfter;  // a press after the drag ends the step and repeat
    } cases[] = {
        {"a plain move copies nothing", {}, false},
        {"an Alt move, then a click on the arch", {.alt = true}, true},
    };
    for (const auto& c : cases) {
        click({250, 37.5});
        const InputProfile2 was = outline();
        const int paths = outline().getCompositeCount();
        drag({230, 15}, {240, -5}, c.keys);
        if (c.clickAfter) click({260, 17.5});
        EXPECT_FALSE(view->isRepeatArmed()) << c.what;
        const int afterDrag = outline().getCompositeCount();
        EXPECT_EQ(afterDrag, paths + (c.keys.alt ? 1 : 0)) << c.what;
        const std::vector<Vector2> arch = placesOf(path(1));
        ASSERT_TRUE(view->duplicate()) << c.what;
        ASSERT_EQ(outline().getCompositeCount(), afterDrag + 1) << c.what;
        expectMoved(path(afterDrag), arch, 0, 0, c.what);
        expectMoved(path(1), arch, 0, 0, c.what);
        undoAll(was);
    }
}

TEST_F(VectorViewAltDuplicateTest, AnAltMoveAtPointLevelMovesTheSelectedAnchorsOffTheCopy) {
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    const std::vector<Vector2> square = placesOf(path(0));
    click({100, 0});
    sendMouse(0, pixelOfPlane(100, 100), {.shift = true});
    sendMouse(2, pixelOfPlane(100, 100), {.shift = true});
    sendMouse(0, pixelOfPlane(0, 100), {.shift = true});
    sendMouse(2, pixelOfPlane(0, 100), {.shift = true});
    ASSERT_TRUE(view->getFrame().shown);
    const InputProfile2 was = outline();
    drag({60, 60}, {70, 50}, {.alt = true});
    ASSERT_EQ(outline().getCompositeCount(), 3);
    expectMoved(path(2), square, 0, 0, "the whole square is copied");
    // The three selected anchors moved, the unselected first one (and the closing point on it)
    // stayed.
    for (int i : {1, 2, 3}) {
        EXPECT_NEAR(squarePoint(i).x, square[i][0] + 10, 1e-9) << i;
        EXPECT_NEAR(squarePoint(i).y, square[i][1] - 10, 1e-9) << i;
    }
    EXPECT_EQ(squarePoint(0).position(), square[0]);
    EXPECT_EQ(undoCount(), 1);
    undoAll(was);
}

TEST_F(VectorViewAltDuplicateTest, ACtrlDragOfAnAutoCurveAnchorSetsItsTightness) {
    // An open Auto Curve path of three anchors: its handles follow the middle one's tightness.
    CompositeCurve2 wave;
    Curve2 bezier(Curve2::Bezier);
    const Vector2 anchors[] = {{150, 0}, {200, 60}, {250, 0}};
    for (int i = 0; i < 3; ++i) {
        if (i > 0) {
            bezier.addPoint(anchors[i][0], anchors[i][1]);
            bezier.addPoint(anchors[i][0], anchors[i][1]);
        }
        bezier.addPoint(anchors[i][0], anchors[i][1]);
    }
    wave.appendCurve(bezier);
    outline().clearComposites();
    outline().appendComposite(wave);
    first->getOutlineProfile()->setAutoHandle(true);
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    // Taken afresh each time: an undo gives back a new outline.
    const auto middle = [this]() -> Curve2Point& {
        return *path(0).getCurve(0)->getPointRecord(3);
    };
    const auto extruded = [this] {
        std::vector<Vector2> points;
        if (ProfileGeometry* flat = first->getFlattenedOutline(true, false))
            for (int i = 0; i < flat->getPointCount(); ++i)
                points.push_back(*flat->getPoint(i));
        return points;
    };
    const struct {
        const char* what;
        int dx, dy;  // pixels from the middle anchor
        bool changes;
    } cases[] = {
        {"up and to the right raises it", 15, -25, true},
        {"down and to the left, far enough, makes a corner", -30, 30, true},
        {"along the other diagonal leaves it", -20, -20, false},
    };
    for (const auto& c : cases) {
        // Selected first, so that the outline the undo gives back is selected alike.
        click({200, 60});
        const InputProfile2 was = outline();
        const std::vector<Vector2> before = extruded();
        const double press = middle().pPointTightness;
        const vqPoint at = pixelOfPlane(200, 60);
        sendMouse(0, at, {.ctrl = true});
        for (int step = 1; step <= 4; ++step)
            sendMouse(1, vqPoint(at.x + c.dx * step / 4, at.y + c.dy * step / 4), {.ctrl = true});
        sendMouse(2, vqPoint(at.x + c.dx, at.y + c.dy), {.ctrl = true});
        const double expected = tightnessFromDrag(press, c.dx, c.dy);
        EXPECT_EQ(expected != press, c.changes) << c.what;
        EXPECT_DOUBLE_EQ(middle().pPointTightness, expected) << c.what;
        EXPECT_EQ(middle().position(), (Vector2{200, 60})) << c.what << ": the anchor stays";
        EXPECT_EQ(extruded() != before, c.changes) << c.what << ": the extrusion follows";
        EXPECT_EQ(undoCount(), c.changes ? 1 : 0) << c.what;
        if (c.changes) undoAll(was);
        EXPECT_EQ(extruded(), before) << c.what;
    }
}

}  // namespace vector_view_alt_duplicate_test
