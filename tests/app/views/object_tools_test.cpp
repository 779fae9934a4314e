// The object tools on real cubes, driven through the mouse-tool state: Track moves a selection by
// the world distance under the pointer, Dolly along the view (at least as if 50 units away),
// Tumble and Roll turn by 3 radians per view width about the pivot, Scale by e squared per view
// width along the chosen axes; many small steps end where one ends; a drag is one undo step.

#include "app/views/object_tools.h"

#include <cmath>
#include <string>

#include "core/matrix_ops.h"
#include "tests/app/views/view_tools_fixture.h"

namespace object_tools_test {

using namespace viewtool;
using viewtoolstest::kCameraZ;
using viewtoolstest::kWidthPerDepth;

constexpr int kView = 100;
const double kE = std::exp(1.0);

class ObjectToolsTest : public viewtoolstest::ViewToolsFixture {
  protected:
    ObjectToolsTest() : ViewToolsFixture(kView) {}

    void drag(int mode, std::array<double, 2> from, std::initializer_list<std::array<double, 2>> to,
              bool shift = false, bool ctrl = false) {
        auto state = tools(kTargetObjects, mode);
        state->mouseDown(from[0], from[1], shift, ctrl, false);
        for (const auto& p : to)
            state->mouseDrag(p[0], p[1], shift, ctrl, false, false, false);
        state->mouseUp(false);
    }
};

void expectNear(const Vector3& got, const Vector3& want, double tolerance = 1e-9) {
    for (size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << "component " << i;
}

void expectNear(const Matrix4& got, const Matrix4& want, double tolerance = 1e-9) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << "element " << i;
}

Matrix4 turnedAbout(const Matrix4& world, const Vector3& pivot, const Vector3& rotation) {
    return multiplyMatrices(
        world,
        multiplyMatrices(multiplyMatrices(makeTranslationMatrix(-pivot[0], -pivot[1], -pivot[2]),
                                          makeAxisAngleRotationMatrix(rotation)),
                         makeTranslationMatrix(pivot[0], pivot[1], pivot[2])));
}

TEST_F(ObjectToolsTest, TrackMovesBySceneUnitsUnderThePointer) {
    // At depth 200 the 100-pixel view spans 140 units: half the width moves Left by 70 to the
    // right; a quarter of the height down moves it 35 down.
    select({left});
    drag(kTrackMode, {20, 50}, {{40, 50}, {70, 50}});
    expectNear(left->getTransform().getTranslate(), {-40 + 0.5 * kCameraZ * kWidthPerDepth, 0, 0});
    drag(kTrackMode, {20, 50}, {{20, 75}});
    expectNear(left->getTransform().getTranslate(), {30, -35, 0});
    // The farther cube moves farther for the same pixels; the origin moves instead with
    // moveOrigin.
    select({back});
    auto state = tools(kTargetObjects, kTrackMode);
    state->mouseDown(50, 70, false, false, false);
    state->mouseDrag(60, 70, false, false, true, false, false);
    state->mouseUp(false);
    expectNear(back->getTransform().getTranslate(), {0, -45, -100});
    expectNear(back->getTransform().getOrigin(), {0.2 * 0.5 * 300 * kWidthPerDepth, 0, 0});
}

TEST_F(ObjectToolsTest, TrackMeasuresThePointerAgainstThePictureNotTheWholeView) {
    // The picture (aspect 1) fills the height of a view twice as wide and shows more of the scene
    // at the sides: its 100 pixels still span 140 units at depth 200, so half the picture's width
    // moves Left by 70, the same pixels as in a square view. A picture as tall as a view half as
    // high fits the width the same way.
    struct Case {
        int width, height;
    };
    for (const Case c : {Case{2 * kView, kView}, Case{kView, 2 * kView}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        left->getTransform().setTranslate({-40, 0, 0});
        viewport.set(vqRect(0, 0, c.width, c.height));
        select({left});
        auto state = tools(kTargetObjects, kTrackMode);
        state->setPictureAspect(1.0);
        state->mouseDown(20, 50, false, false, false);
        state->mouseDrag(70, 50, false, false, false, false, false);
        state->mouseUp(false);
        expectNear(left->getTransform().getTranslate(),
                   {-40 + 0.5 * kCameraZ * kWidthPerDepth, 0, 0});
    }
}

TEST_F(ObjectToolsTest, DollyMovesAlongTheViewAtLeastAsIfFiftyUnitsAway) {
    struct Row {
        double z;      // the cube's depth is 200 - z
        double moved;  // away from the camera for a drag up by a quarter of the height
    };
    const Row rows[] = {{0, 0.5 * 200 * 0.5 * kWidthPerDepth},
                        {190, 0.5 * 50 * 0.5 * kWidthPerDepth},
                        {230, 0.5 * 50 * 0.5 * kWidthPerDepth}};  // behind the camera
    for (const Row& row : rows) {
        SCOPED_TRACE(row.z);
        left->getTransform().setTranslate({-40, 0, row.z});
        select({left});
        drag(kDollyMode, {50, 50}, {{50, 25}});
        expectNear(left->getTransform().getTranslate(), {-40, 0, row.z - row.moved});
    }
}

TEST_F(ObjectToolsTest, TumbleAndRollTurnThreeRadiansPerWidthAboutThePivot) {
    select({right});
    const Matrix4 start = right->getWorldMatrix();
    const Vector3 pivot{40, 30, 0};
    // Tumble: the width turns about the world Y axis (yaw), the height about the camera's X, a
    // drag down bringing the top towards the camera.
    drag(kTumbleMode, {0, 50}, {{kView, 50}});
    expectNear(right->getWorldMatrix(), turnedAbout(start, pivot, {0, 3, 0}));
    right->getTransform().setMatrix(start);
    drag(kTumbleMode, {50, 0}, {{50, kView / 2.0}});
    expectNear(right->getWorldMatrix(), turnedAbout(start, pivot, {1.5, 0, 0}));
    // Roll: about the camera's Z axis; vertical motion does not count.
    right->getTransform().setMatrix(start);
    drag(kRollMode, {0, 10}, {{kView / 2.0, 90}});
    expectNear(right->getWorldMatrix(), turnedAbout(start, pivot, {0, 0, -1.5}));
}

TEST_F(ObjectToolsTest, ScaleRunsAlongTheKeysAxesByEPerHalfWidth) {
    struct Row {
        const char* keys;
        bool shift, ctrl;
        double dx, dy;
        Vector3 scale;
    };
    const Row rows[] = {
        {"none: width and height", false, false, kView, -kView / 2.0, {kE * kE, kE, 1}},
        {"Ctrl: depth only", false, true, 30, -kView / 2.0, {1, 1, kE}},
        {"Ctrl+Shift: uniform", true, true, kView / 2.0, 0, {kE, kE, kE}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.keys);
        right->getTransform().setScale({1, 1, 1});
        select({right});
        drag(kScaleMode, {0, 60}, {{row.dx, 60 + row.dy}}, row.shift, row.ctrl);
        expectNear(right->getTransform().getScale(), row.scale, 1e-9);
        expectNear(right->getTransform().getTranslate(), {40, 30, 0}, 1e-9);
    }
    // A keyboard step right: 1.01 times the width.
    right->getTransform().setScale({1, 1, 1});
    tools(kTargetObjects, kScaleMode)->nudge(1, false);
    expectNear(right->getTransform().getScale(), {1.01, 1, 1}, 1e-12);
}

TEST_F(ObjectToolsTest, ManySmallStepsEndWhereOneStepEnds) {
    for (int mode : {kTrackMode, kDollyMode, kTumbleMode, kRollMode, kScaleMode}) {
        SCOPED_TRACE("mouse mode " + std::to_string(mode));
        select({left, right});
        const Matrix4 leftStart = left->getTransform().getMatrix();
        const Matrix4 rightStart = right->getTransform().getMatrix();
        auto state = tools(kTargetObjects, mode);
        state->mouseDown(10, 80, false, false, false);
        for (int i = 1; i <= 100; ++i)
            state->mouseDrag(10 + 0.63 * i, 80 - 0.41 * i, false, false, false, false, false);
        state->mouseUp(false);
        const Matrix4 leftStepped = left->getTransform().getMatrix();
        const Matrix4 rightStepped = right->getTransform().getMatrix();
        EXPECT_NE(leftStepped, leftStart);
        left->getTransform().setMatrix(leftStart);
        right->getTransform().setMatrix(rightStart);
        drag(mode, {10, 80}, {{10 + 63.0, 80 - 41.0}});
        expectNear(left->getTransform().getMatrix(), leftStepped, 1e-12);
        expectNear(right->getTransform().getMatrix(), rightStepped, 1e-12);
        left->getTransform().setMatrix(leftStart);
        right->getTransform().setMatrix(rightStart);
    }
}

TEST_F(ObjectToolsTest, ADragIsOneUndoStepThatGivesThePlacementBackExactly) {
    select({left, right});
    const Vector3 leftAt = left->getTransform().getTranslate();
    const Vector3 rightAt = right->getTransform().getTranslate();
    drag(kTrackMode, {10, 10}, {{20, 15}, {35, 30}, {60, 44}});
    EXPECT_EQ(undoCount(), 1);
    EXPECT_NE(left->getTransform().getTranslate(), leftAt);
    ASSERT_TRUE(applyUndoSnapshot(scene));
    EXPECT_EQ(left->getTransform().getTranslate(), leftAt);
    EXPECT_EQ(right->getTransform().getTranslate(), rightAt);
    // Nothing selected: nothing moves and nothing is recorded.
    select({});
    drag(kTrackMode, {10, 10}, {{60, 44}});
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(ObjectToolsTest, ThePivotIsTheMeanOfTheWorldOrigins) {
    EXPECT_EQ(computePivot({}), (Vector3{0, 0, 0}));
    right->getTransform().setOrigin({2, 4, 6});
    expectNear(computePivot({right}), transformPoint(right->getWorldMatrix(), {2, 4, 6}));
    right->getTransform().setOrigin({0, 0, 0});
    expectNear(computePivot({left, right, back}), {0, -5, -100.0 / 3});
    // Members that are not scene nodes do not count.
    expectNear(computePivot({left, scene.getMember(kMemberTypeMaterial, 0)}), {-40, 0, 0});
}

}  // namespace object_tools_test
