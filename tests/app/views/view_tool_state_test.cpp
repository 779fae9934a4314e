// The mouse-tool state on real scenes: picking through perspective and orthographic cameras
// against a table of view points, the light turned by a drag and given back by one undo, the
// dispatch of presses and drags to the tool steps by target, mode, Ctrl and the orbit lock, the
// Shift snapping, one undo step per camera drag, keyboard steps, and a press whose scene goes.

#include "app/views/view_tool_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "core/scene_x.h"
#include "core/vq_rect.h"
#include "document/undo_snapshots.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "render/view_render_params.h"
#include "tests/document/document_test_classes.h"

namespace view_tool_state_test {

using Tool = ViewToolSteps::Tool;
using namespace viewtool;

constexpr double kCameraZ = 200;

// The steps the dispatch chose, the last of each kind.
class RecordingSteps : public ViewToolSteps {
  public:
    void cameraPress(ViewToolState&, Tool tool) override { cameraPressed = tool; }
    void cameraDrag(ViewToolState&, Tool tool, bool) override { cameraDragged = tool; }
    void objectPress(ViewToolState&, Tool tool) override { objectPressed = tool; }
    void objectDrag(ViewToolState&, Tool tool, bool, bool) override { objectDragged = tool; }
    void release(ViewToolState&, bool) override { ++releases; }

    std::optional<Tool> cameraPressed, cameraDragged, objectPressed, objectDragged;
    int releases = 0;
};

ViewportRect windowViewport(int width, int height) {
    ViewportRect viewport;
    viewport.set(vqRect(0, 0, width, height));
    return viewport;
}

class ViewToolStateTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }
    ViewToolStateTest() {
        new MaterialX(&scene, Object::kDefaultMaterialName);
        camera = new CameraX(&scene, "Camera");
        camera->setMode(Camera::TRANSFORM);
        camera->setClip(1, 5000);
        camera->getTransform().setTranslate({0, 0, kCameraZ});
        new LightX(&scene, "Fill");
        key = new LightX(&scene, "Key");
        key->setType(ShadingLight::kDirectional);
        left = cube("Left", 20, {-40, 0, 0});
        right = cube("Right", 20, {40, 30, 0});
        back = cube("Back", 30, {0, -45, -100});
        params.outputWidth = params.frameWidth = 101;
        params.outputHeight = params.frameHeight = 101;
        setSceneUndoDepth(scene, 10);
    }

    ObjectP* cube(const char* name, double size, const Vector3& at) {
        auto* o = new ObjectP(&scene, name);
        o->setPrimitiveType(kPrimitiveCube);
        o->setPrimVal1(size);
        o->setPrimVal2(size);
        o->setPrimVal3(size);
        o->getTransform().setTranslate(at);
        return o;
    }

    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(scene, undo, redo);
        return undo;
    }

    SceneX scene;
    CameraX* camera = nullptr;
    LightX* key = nullptr;
    ObjectP *left = nullptr, *right = nullptr, *back = nullptr;
    ViewRenderParams params;
};

std::string nameOf(const Object* o) {
    return o ? o->getName() : "(nothing)";
}

TEST_F(ViewToolStateTest, PicksTheObjectUnderEachViewPoint) {
    // A 101-pixel view: the column of a view fraction u is 100 u, its window row 100 (1 - v).
    // Perspective (lens 50, aperture 35): u = 0.5 + X / (0.7 D); orthographic (width 400):
    // u = 0.5 + X / 400.
    struct Row {
        Vector3 world;
        const char* expected;
    };
    const Row rows[] = {
        {{-40, 0, 10}, "Left"},    {{40, 30, 10}, "Right"},       {{0, -45, -85}, "Back"},
        {{0, 60, 0}, "(nothing)"}, {{-40, -45, 10}, "(nothing)"},
    };
    ViewToolState state(&params, camera, windowViewport(101, 101), false);
    for (int projection : {Camera::PERSPECTIVE, Camera::ORTHOGRAPHIC}) {
        camera->setProjection(projection);
        camera->setOrthoWidth(400);
        for (const Row& row : rows) {
            const double d = kCameraZ - row.world[2];
            const double scale = projection == Camera::PERSPECTIVE ? 0.7 * d : 400.0;
            const double u = 0.5 + row.world[0] / scale, v = 0.5 + row.world[1] / scale;
            SCOPED_TRACE(std::string(row.expected) + (projection ? " ortho" : " perspective"));
            EXPECT_EQ(nameOf(state.pickAt(std::round(100 * u), std::round(100 * (1 - v)))),
                      row.expected);
        }
    }
}

TEST_F(ViewToolStateTest, PicksOnlyAmongTheFilterAndNotInAnEmptyView) {
    ViewToolState state(&params, camera, windowViewport(101, 101), false);
    const double column = std::round(100 * (0.5 - 40 / (0.7 * 190)));
    EXPECT_EQ(nameOf(state.pickAt(column, 50)), "Left");
    state.setPickFilter({right});
    EXPECT_EQ(nameOf(state.pickAt(column, 50)), "(nothing)");
    ViewToolState empty(&params, camera, windowViewport(0, 0), false);
    EXPECT_EQ(empty.pickAt(0, 0), nullptr);
    ViewToolState blind(&params, nullptr, windowViewport(101, 101), false);
    EXPECT_EQ(blind.pickAt(50, 50), nullptr);
}

TEST_F(ViewToolStateTest, ADragTurnsTheLightAndOneUndoGivesItBack) {
    ViewToolState state(&params, camera, windowViewport(200, 100), false);
    ASSERT_EQ(state.lightTool().getLight(), key);  // the scene's second light
    state.setTarget(kTargetLight);
    EXPECT_EQ(state.getMouseMode(), kTumbleMode);
    key->getTransform().setRotate({10, 20, 30});
    state.mouseDown(50, 50, false, false, false);
    // The full width turns 360 degrees about y, the full height 180 about x (down raises it).
    state.mouseDrag(150, 75, false, false, false, false, false);
    Vector3 r = key->getTransform().getRotate();
    EXPECT_NEAR(r[0], 10 + 45, 1e-9);
    EXPECT_NEAR(r[1], 20 + 180, 1e-9);
    EXPECT_NEAR(r[2], 0, 1e-9);
    // Past the window's bottom the angle stops at 90.
    state.mouseDrag(50, 400, false, false, false, false, false);
    EXPECT_NEAR(key->getTransform().getRotate()[0], 90, 1e-9);
    state.mouseDrag(60, -300, false, false, false, false, false);
    EXPECT_NEAR(key->getTransform().getRotate()[0], -90, 1e-9);
    state.mouseUp(false);
    EXPECT_EQ(undoCount(), 1);
    ASSERT_TRUE(applyUndoSnapshot(scene));
    r = key->getTransform().getRotate();
    EXPECT_NEAR(r[0], 10, 1e-9);
    EXPECT_NEAR(r[1], 20, 1e-9);
    EXPECT_NEAR(r[2], 30, 1e-9);
}

TEST_F(ViewToolStateTest, HiddenAmbientOrMissingLightsDoNotTurn) {
    ViewToolState state(&params, camera, windowViewport(200, 100), false);
    state.setTarget(kTargetLight);
    key->setType(ShadingLight::kAmbient);
    state.mouseDown(0, 0, false, false, false);
    state.mouseDrag(100, 0, false, false, false, false, false);
    state.mouseUp(false);
    EXPECT_EQ(key->getTransform().getRotate(), (Vector3{0, 0, 0}));
    EXPECT_EQ(undoCount(), 0);
    // An index out of range selects the first light.
    state.selectLight(5);
    EXPECT_STREQ(state.lightTool().getLight()->getName(), "Fill");
}

TEST_F(ViewToolStateTest, ALightTakenOutOfTheSceneIsForgottenAtTheNextSetUp) {
    ViewToolState state(&params, camera, windowViewport(200, 100), false);
    state.setTarget(kTargetLight);
    ASSERT_EQ(state.lightTool().getLight(), key);
    ASSERT_TRUE(scene.removeMember(key));
    std::unique_ptr<LightX> removed(key);
    state.setCameraAndViewport(camera, windowViewport(200, 100));
    // One light is left: the tool has none to turn.
    EXPECT_EQ(state.lightTool().getLight(), nullptr);
    state.mouseDown(10, 10, false, false, false);
    state.mouseDrag(90, 60, false, false, false, false, false);
    state.mouseUp(false);
    EXPECT_EQ(undoCount(), 0);
    new LightX(&scene, "Rim");
    state.setCameraAndViewport(camera, windowViewport(200, 100));
    EXPECT_STREQ(state.lightTool().getLight()->getName(), "Rim");
}

TEST_F(ViewToolStateTest, PressesAndDragsRunTheStepOfTheirTargetModeAndKeys) {
    struct Row {
        int target, mode;
        bool ctrl, orbitLocked;
        std::optional<Tool> expected;
    };
    const Row rows[] = {
        {kTargetCamera, kTumbleMode, false, false, Tool::tumble},
        {kTargetCamera, kTumbleMode, true, false, Tool::roll},
        {kTargetCamera, kTumbleMode, true, true, Tool::track},
        {kTargetCamera, kRollMode, true, false, Tool::tumble},
        {kTargetCamera, kRollMode, false, true, Tool::track},
        {kTargetCamera, kTrackMode, true, true, Tool::dolly},
        {kTargetCamera, kDollyMode, true, false, Tool::track},
        {kTargetCamera, kScaleMode, false, false, Tool::tumble},
        {kTargetCamera, kScaleMode, false, true, Tool::track},
        {kTargetCamera, kSplitMode, false, true, Tool::track},
        {kTargetCamera, kZoomMode, false, false, std::nullopt},
        {kTargetObjects, kTumbleMode, false, true, Tool::tumble},
        {kTargetObjects, kRollMode, true, true, Tool::tumble},
        {kTargetObjects, kTrackMode, true, false, Tool::dolly},
        {kTargetObjects, kDollyMode, false, false, Tool::dolly},
        {kTargetObjects, kScaleMode, false, true, Tool::scale},
        {kTargetObjects, kSplitMode, false, false, Tool::tumble},
        {kTargetObjects, kSelectionMode, false, false, std::nullopt},
    };
    scene.addToSelection(left);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.target) + "/" + std::to_string(row.mode) +
                     (row.ctrl ? " ctrl" : "") + (row.orbitLocked ? " locked" : ""));
        RecordingSteps steps;
        ViewToolState state(&params, camera, windowViewport(200, 100), false);
        state.setSteps(&steps);
        state.setTarget(row.target);
        state.setMouseMode(row.mode);
        state.setOrbitLocked(row.orbitLocked);
        state.mouseDown(20, 20, false, row.ctrl, false);
        state.mouseDrag(30, 40, false, row.ctrl, false, false, false);
        state.mouseUp(false);
        const bool camera = row.target == kTargetCamera;
        EXPECT_EQ(camera ? steps.cameraPressed : steps.objectPressed, row.expected);
        EXPECT_EQ(camera ? steps.cameraDragged : steps.objectDragged, row.expected);
        EXPECT_FALSE(camera ? steps.objectPressed : steps.cameraPressed);
        EXPECT_EQ(steps.releases, 1);
        EXPECT_EQ(camera ? state.cameraMoved() : state.objectsMoved(), row.expected.has_value());
        EXPECT_FALSE(state.isPressed());
    }
}

TEST_F(ViewToolStateTest, ShiftHoldsTheMotionToAnAxisOrForScaleADiagonal) {
    struct Row {
        int mode;
        bool ctrl;
        double x, y;  // the drag, from (100, 50)
        double snappedX, snappedY;
    };
    // Scale's diagonal moves equal fractions of the 200 x 100 view: x twice y.
    const double along = 0.707 * 10 + 0.707 * 9;
    const Row rows[] = {
        {kTrackMode, false, 110, 53, 110, 50},
        {kTrackMode, false, 97, 47, 97, 50},  // a tie: the first best direction wins
        {kScaleMode, false, 110, 59, 100 + along * 0.707 * 2, 50 + along * 0.707},
        {kDollyMode, false, 110, 53, 110, 53},  // not snapped without Ctrl
        {kDollyMode, true, 110, 53, 110, 50},
        {kRollMode, false, 104, 70, 104, 70},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.mode) + (row.ctrl ? " ctrl" : ""));
        ViewToolState state(&params, camera, windowViewport(200, 100), false);
        state.setMouseMode(row.mode);
        state.mouseDown(100, 50, true, row.ctrl, false);
        state.mouseDrag(row.x, row.y, true, row.ctrl, false, false, false);
        EXPECT_NEAR(state.getCurrentPoint()[0], row.snappedX, 1e-9);
        EXPECT_NEAR(state.getCurrentPoint()[1], row.snappedY, 1e-9);
        state.mouseUp(false);
    }
}

TEST_F(ViewToolStateTest, EachCameraDragIsOneUndoStep) {
    RecordingSteps steps;
    ViewToolState state(&params, camera, windowViewport(200, 100), false);
    state.setSteps(&steps);
    state.mouseDown(10, 10, false, false, false);
    // A step back on the press point leaves the next step to record: still one undo step.
    state.mouseDrag(10, 10, false, false, false, false, false);
    for (int x = 12; x < 40; x += 4)
        state.mouseDrag(x, 10, false, false, false, false, false);
    state.mouseUp(false);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_STREQ(getSceneUndoName(scene), "Camera View");
    state.mouseDown(10, 10, false, false, false);
    state.mouseDrag(20, 10, false, false, false, false, false);
    state.mouseUp(false);
    EXPECT_EQ(undoCount(), 2);
    // A click records nothing.
    state.mouseDown(10, 10, false, false, false);
    state.mouseUp(false);
    EXPECT_EQ(undoCount(), 2);
}

TEST_F(ViewToolStateTest, KeyboardStepsTurnTheLightByFiveOrFifteenDegrees) {
    ViewToolState state(&params, camera, windowViewport(200, 100), false);
    state.setTarget(kTargetLight);
    state.nudge(1, false);
    EXPECT_NEAR(key->getTransform().getRotate()[1], 5.0, 1e-6);
    state.nudge(2, true);
    EXPECT_NEAR(key->getTransform().getRotate()[0], -15.0, 1e-6);
    EXPECT_EQ(undoCount(), 2);
    state.setMouseMode(kZoomMode);
    state.nudge(1, false);
    EXPECT_EQ(undoCount(), 2);
}

TEST_F(ViewToolStateTest, APressWhoseSceneGoesChangesNothingMore) {
    RecordingSteps steps;
    ViewToolState state(&params, camera, windowViewport(200, 100), false);
    state.setSteps(&steps);
    state.setTarget(kTargetLight);
    state.mouseDown(50, 50, false, false, false);
    state.mouseDrag(60, 50, false, false, false, false, false);
    const Vector3 turned = key->getTransform().getRotate();
    state.dropSceneReferences();
    EXPECT_FALSE(state.isPressed());
    EXPECT_EQ(state.getCamera(), nullptr);
    EXPECT_EQ(state.lightTool().getLight(), nullptr);
    state.mouseDrag(150, 90, false, false, false, false, false);
    state.mouseUp(false);
    state.nudge(0, false);
    EXPECT_EQ(key->getTransform().getRotate(), turned);
    EXPECT_EQ(steps.releases, 0);
    EXPECT_EQ(undoCount(), 1);
}

}  // namespace view_tool_state_test
