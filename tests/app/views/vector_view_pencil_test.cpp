// The Pencil through the vector view's mouse handlers, on the fixture's square and arch (the
// plane point (x, y) lies at the pixel (x + 20, 140 - y)): a stroke from the selected arch's end
// extends the arch in one undo step, a click draws nothing and selects, Shift holds the stroke
// to 45-degree lines, and in the running program a stroke on nothing makes a new object.

#include <cmath>
#include <memory>
#include <vector>

#include "animation/current_scene_animation.h"
#include "geometry/vector_helpers.h"
#include "profiles/profile.h"
#include "tests/app/app_test_fixture.h"
#include "tests/app/views/vector_view_test_fixture.h"

namespace vector_view_pencil_test {

using namespace vector_view_test;

vqPoint pixelOf(const Vector2& p) {
    return vqPoint(int(std::lround(p[0] + 20)), int(std::lround(140 - p[1])));
}

class VectorViewPencilTest : public OrvikSceneViewVectorTest {
  protected:
    void SetUp() override {
        OrvikSceneViewVectorTest::SetUp();
        view->setTool(toolids::kPencil, toolids::kPencilSub);
    }
    // A press at the first point, a move to every point, the release at the last.
    void stroke(const std::vector<Vector2>& points, bool shift = false) {
        sendMouse(0, pixelOf(points.front()), {shift});
        for (const Vector2& p : points)
            sendMouse(1, pixelOf(p), {shift});
        sendMouse(2, pixelOf(points.back()), {shift});
    }
    CompositeCurve2& arch() { return *outline().getComposite(1); }
};

TEST_F(VectorViewPencilTest, AStrokeFromTheSelectedArchsEndExtendsItInOneUndoStep) {
    arch().selected = 1;
    const InputProfile2 before = outline();
    const int undo = undoCount();
    std::vector<Vector2> points;
    // Up from the arch's end, bowing right, inside the view.
    for (int i = 0; i <= 30; ++i)
        points.push_back({300.0 + 15.0 * std::sin(i / 30.0 * 3.14159), 2.0 * i});
    stroke(points);

    ASSERT_EQ(outline().getCompositeCount(), 2);
    EXPECT_EQ(undoCount(), undo + 1);
    // The arch now ends where the stroke ended, with the stroke drawn on from its old end.
    EXPECT_EQ(arch().getFirstAnchor()->position(), (Vector2{200, 0}));
    EXPECT_LT(distance2D(arch().getLastAnchor()->position(), {300, 60}), 1.5);
    EXPECT_GT(arch().getCurveCount(), 1);
    EXPECT_TRUE(arch().selected) << "the path that took the stroke is the selection";
    EXPECT_FALSE(outline().getComposite(0)->selected);
    EXPECT_TRUE(view->getPencilStroke().isEmpty());

    scenes->undo();
    EXPECT_TRUE(outline().equals(before)) << "one undo gives the arch back";
}

TEST_F(VectorViewPencilTest, AClickDrawsNothingAndSelectsTheAnchorUnderIt) {
    const int undo = undoCount();
    sendMouse(0, pixelOf({100, 0}));
    sendMouse(2, pixelOf({100, 0}));
    EXPECT_EQ(outline().getCompositeCount(), 2);
    EXPECT_EQ(undoCount(), undo);
    EXPECT_TRUE(squarePoint(1).selected);
    EXPECT_TRUE(outline().getComposite(0)->selected);
    EXPECT_TRUE(view->getPencilStroke().isEmpty());
}

TEST_F(VectorViewPencilTest, ShiftHoldsTheStrokeToEighthTurnsFromWhereItWentDown) {
    outline().getComposite(0)->selected = 1;
    sendMouse(0, pixelOf({30, 30}));
    for (const Vector2& p : {Vector2{30, 30}, {35, 33}, {40, 37}})
        sendMouse(1, pixelOf(p));
    // From (40, 37) with Shift: each point turns onto the nearest eighth turn about it.
    struct Step {
        Vector2 pointer, expected;
    };
    const Step steps[] = {{{60, 39}, {60, 37}}, {{70, 66}, {69, 66}}, {{40, 70}, {40, 70}}};
    for (const Step& s : steps) {
        sendMouse(1, pixelOf(s.pointer), {true});
        const Vector2Array& drawn = view->getPencilStroke();
        const Vector2 got = drawn[drawn.count() - 1];
        const Vector2 d = subtractVectors2(got, {40, 37});
        const double turn = std::atan2(d[1], d[0]) * 180.0 / 3.14159265358979;
        EXPECT_NEAR(std::remainder(turn, 45.0), 0.0, 1e-6) << s.pointer[0] << ", " << s.pointer[1];
        EXPECT_LT(distance2D(got, s.expected), 1.5);
    }
    // Shift let go: the stroke follows the pointer again.
    sendMouse(1, pixelOf({20, 80}));
    const Vector2Array& drawn = view->getPencilStroke();
    EXPECT_EQ(drawn[drawn.count() - 1], (Vector2{20, 80}));
    sendMouse(2, pixelOf({20, 80}));
    EXPECT_EQ(outline().getCompositeCount(), 3) << "the stroke inside the square is a path of its own";
}

TEST_F(VectorViewPencilTest, AStrokeWithNoObjectToDrawIntoChangesNothing) {
    // Away from every selected path a stroke makes an object; without an object manager none
    // can be made, and the stroke goes.
    const InputProfile2 before = outline();
    const int undo = undoCount();
    stroke({{150, 120}, {160, 130}, {170, 120}, {180, 130}});
    EXPECT_TRUE(outline().equals(before));
    EXPECT_EQ(undoCount(), undo);
    EXPECT_TRUE(view->getPencilStroke().isEmpty());
}

class PencilObjectTest : public apptest::AppTest {};

TEST_F(PencilObjectTest, AStrokeOnNothingMakesAnObjectHoldingTheCurveInOneUndoStep) {
    SceneX& document = newDocument();
    setSceneUndoDepth(document, 8);
    setSceneCurrentFrame(getSceneCurrentFrame());
    const int objects = document.getMemberCount(kMemberTypeObject);
    vqWindow holder(vqRect(0, 0, 400, 300), nullptr, "Drawing",
                    apptest::FrameAndClient::topLevel());
    holder.create();
    auto view = std::make_unique<OrvikSceneViewVector>(
        vqRect(0, 0, 300, 200), &holder, OrvikSceneViewVector::kViewId, sceneManager());
    view->setObjectManager(app->objectManager());
    view->setTool(toolids::kPencil, toolids::kPencilSub);

    vqEvent event;
    event.point = vqPoint(100, 100);
    view->onMouseDown(event);
    for (int i = 0; i <= 40; ++i) {
        event.point = vqPoint(100 + 2 * i, int(100 - 30 * std::sin(i / 40.0 * 3.14159)));
        view->onMouseMove(event);
    }
    view->onMouseUp(event);

    // The vector object, on a track of its own (whose node comes with it).
    ObjectX* made = nullptr;
    for (int i = objects; i < document.getMemberCount(kMemberTypeObject); ++i)
        if (auto* object = dynamic_cast<ObjectX*>(document.getMember(kMemberTypeObject, i)))
            made = object;
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->getFace(), nullptr);
    const InputProfile2* drawn = made->getFace()->getOutline();
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->getCompositeCount(), 1);
    EXPECT_GT(drawn->getComposite(0)->getCurveCount(), 0);
    EXPECT_TRUE(drawn->getComposite(0)->getCurve(0)->isBezier());
    int undoCount = 0, redoCount = 0;
    getSceneUndoCounts(document, undoCount, redoCount);
    EXPECT_EQ(undoCount, 1);

    sceneManager().undo();
    EXPECT_EQ(document.getMemberCount(kMemberTypeObject), objects);
    view.reset();
}

}  // namespace vector_view_pencil_test
