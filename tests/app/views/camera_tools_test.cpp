// The camera tools on a real camera, driven through the mouse-tool state as a view drives it: the
// angles, offsets and factors of Tumble, Roll, Track and Dolly for each camera mode, the floors
// of Dolly, drags that pass through many points ending where one step to the last point ends,
// keyboard steps, and the Zoom tool's click and box zooms.

#include "app/views/camera_tools.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "app/views/view_tool_state.h"
#include "core/scene_x.h"
#include "core/vq_rect.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "objects/cameras/camera.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "render/view_render_params.h"
#include "tests/document/document_test_classes.h"

namespace camera_tools_test {

using namespace viewtool;

constexpr int kWidth = 200, kHeight = 100;
const double kE = std::exp(1.0);
constexpr double kCubeSize = 20;
const double kCubeDiagonal = kCubeSize * std::sqrt(3.0);

class CameraToolsTest : public testing::Test {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }
    CameraToolsTest() {
        new MaterialX(&scene, Object::kDefaultMaterialName);
        camera = new CameraX(&scene, "Camera");
        camera->setMode(Camera::ORBIT);
        camera->setTarget({10, 20, 30});
        camera->setDistance(400);
        camera->setTumbleLeftRight(30);
        camera->setTumbleUpDown(-20);
        camera->setLens(50);
        camera->setAperture(35);
        camera->setAspect(2.0);
        camera->setOrthoWidth(300);
        camera->setEye({100, 50, 400});
        viewport.set(vqRect(0, 0, kWidth, kHeight));
        // A cube 20 units wide at the origin: the scene box whose diagonal handheld and look-at
        // cameras track and dolly by.
        auto* cube = new ObjectP(&scene, "Cube");
        cube->setPrimitiveType(kPrimitiveCube);
        cube->setPrimVal1(kCubeSize);
        cube->setPrimVal2(kCubeSize);
        cube->setPrimVal3(kCubeSize);
    }

    std::unique_ptr<ViewToolState> tools(int mode) {
        auto state = std::make_unique<ViewToolState>(&params, camera, viewport, false);
        state->setMouseMode(mode);
        return state;
    }
    // A drag from the press point through the given points, released at the last.
    void drag(int mode, double x0, double y0, std::initializer_list<std::array<double, 2>> to) {
        auto state = tools(mode);
        state->mouseDown(x0, y0, false, false, false);
        for (const auto& p : to) state->mouseDrag(p[0], p[1], false, false, false, false, false);
        state->mouseUp(false);
    }
    void keyStep(int mode, int direction, bool shift) { tools(mode)->nudge(direction, shift); }

    SceneX scene;
    CameraX* camera = nullptr;
    ViewportRect viewport;
    ViewRenderParams params;
};

// What the tools change of a camera, compared exactly.
struct Placement {
    Vector3 eye, target;
    double distance, leftRight, upDown, roll, orthoWidth;
    bool operator==(const Placement&) const = default;
};
Placement placementOf(const Camera& c) {
    return {c.getEye(),         c.getTarget(), c.getDistance(), c.getTumbleLeftRight(),
            c.getTumbleUpDown(), c.getRoll(),   c.getOrthoWidth()};
}

void expectNear(const Vector3& got, const Vector3& want, double tolerance = 1e-9) {
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tolerance) << "component " << i;
}

TEST_F(CameraToolsTest, TumbleAndRollTurnByTheirDegreesPerView) {
    // A full-width drag turns an orbiting camera by 200 degrees, a handheld one by 67; a vertical
    // drag (upward is positive) tilts it by the same per view height; Roll counts only
    // horizontal motion, 200 degrees per width, in every mode.
    struct Row {
        int cameraMode;
        int mouseMode;
        double dx, dy;
        double leftRight, upDown, roll;
    };
    const Row rows[] = {
        {Camera::ORBIT, kTumbleMode, kWidth, 0, 30 - 200, -20, 0},
        {Camera::HANDHELD, kTumbleMode, kWidth, 0, 30 - 67, -20, 0},
        {Camera::ORBIT, kTumbleMode, -kWidth / 2.0, -kHeight / 2.0, 30 + 100, -20 + 100, 0},
        {Camera::HANDHELD, kTumbleMode, 0, kHeight, 30, -20 - 67, 0},
        {Camera::ORBIT, kRollMode, kWidth, 40, 30, -20, 200},
        {Camera::LOOKAT, kRollMode, -kWidth / 4.0, 0, 30, -20, -50},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE("camera mode " + std::to_string(row.cameraMode) + ", mouse mode " +
                     std::to_string(row.mouseMode));
        camera->setMode(row.cameraMode);
        camera->setTumbleLeftRight(30);
        camera->setTumbleUpDown(-20);
        camera->setRoll(0);
        drag(row.mouseMode, 50, 50, {{50 + row.dx, 50 + row.dy}});
        EXPECT_NEAR(camera->getTumbleLeftRight(), row.leftRight, 1e-9);
        EXPECT_NEAR(camera->getTumbleUpDown(), row.upDown, 1e-9);
        EXPECT_NEAR(camera->getRoll(), row.roll, 1e-9);
    }
}

TEST_F(CameraToolsTest, ALookAtTumbleSwingsTheEyeAboutTheTarget) {
    camera->setMode(Camera::LOOKAT);
    camera->setEye({10, 20, 430});
    const Vector3 target = camera->getTarget();
    // A quarter of the width: a = 50, a turn of 0.5 radian about the camera's Y axis (world Y
    // here), leftward motion swinging the eye to the right.
    drag(kTumbleMode, 100, 50, {{50, 50}});
    expectNear(camera->getTarget(), target);
    expectNear(camera->getEye(),
               {10 + 400 * std::sin(0.5), 20, 30 + 400 * std::cos(0.5)}, 1e-6);
}

TEST_F(CameraToolsTest, TrackMovesByTheVisibleWidthAtTheTargetDepth) {
    // Orbit: the picture at the target's distance is D aperture / lens wide; a drag across it
    // moves the target the other way by that much along the camera's own X axis.
    const Matrix4 own = camera->getTransform().getMatrix();
    const Vector3 x = own.getAxis(0), y = own.getAxis(1);
    const double visible = 400 * 35.0 / 50.0;
    drag(kTrackMode, 0, 50, {{kWidth, 50}});
    expectNear(camera->getTarget(),
               {10 - visible * x[0], 20 - visible * x[1], 30 - visible * x[2]}, 1e-6);
    // A drag down by the height moves the target up by the visible height.
    camera->setTarget({10, 20, 30});
    drag(kTrackMode, 50, 0, {{50, kHeight}});
    const double high = visible / 2.0;
    expectNear(camera->getTarget(), {10 + high * y[0], 20 + high * y[1], 30 + high * y[2]}, 1e-6);
    // Orthographic: the width is the orthographic width.
    camera->setTarget({10, 20, 30});
    camera->setProjection(Camera::ORTHOGRAPHIC);
    drag(kTrackMode, 0, 50, {{kWidth / 2.0, 50}});
    expectNear(camera->getTarget(), {10 - 150 * x[0], 20 - 150 * x[1], 30 - 150 * x[2]}, 1e-6);
}

TEST_F(CameraToolsTest, DollyScalesTheDistanceAndWidthExponentiallyDownToTheirFloors) {
    struct Row {
        double dy;
        double distance, orthoWidth;
    };
    const Row rows[] = {
        {-kHeight / 2.0, 400 / kE, 300 / kE},     // up by half the height: divided by e
        {kHeight, 400 * kE * kE, 300 * kE * kE},  // down by the height: times e squared
        {-20 * kHeight, 1.0, 2.0},                // far up: held at the floors
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dy);
        camera->setDistance(400);
        camera->setOrthoWidth(300);
        drag(kDollyMode, 50, 50, {{50, 50 + row.dy}});
        EXPECT_NEAR(camera->getDistance(), row.distance, 1e-9 * row.distance);
        EXPECT_NEAR(camera->getOrthoWidth(), row.orthoWidth, 1e-9 * row.orthoWidth);
    }
}

TEST_F(CameraToolsTest, HandheldAndLookAtCamerasMoveByTheSceneDiagonal) {
    camera->setEye({0, 0, 100});
    camera->setTarget({0, 0, 0});
    camera->setTumbleLeftRight(0);
    camera->setTumbleUpDown(0);
    // Dolly up by half the height: v = 0.5 k, the eye along the view by v diagonals (k 0.67
    // handheld, 1 look-at, which takes its target along).
    camera->setMode(Camera::HANDHELD);
    drag(kDollyMode, 50, 50, {{50, 0}});
    expectNear(camera->getEye(), {0, 0, 100 - kCubeDiagonal * 0.335}, 1e-9);
    camera->setMode(Camera::LOOKAT);
    camera->setEye({0, 0, 100});
    drag(kDollyMode, 50, 50, {{50, 0}});
    expectNear(camera->getEye(), {0, 0, 100 - kCubeDiagonal * 0.5}, 1e-9);
    expectNear(camera->getTarget(), {0, 0, -kCubeDiagonal * 0.5}, 1e-9);
    // Track across the width: the diagonal stands for the half width, and a look-at camera moves
    // by 0.67 of it.
    camera->setEye({0, 0, 100});
    camera->setTarget({0, 0, 0});
    drag(kTrackMode, 0, 50, {{kWidth, 50}});
    expectNear(camera->getEye(), {-0.67 * kCubeDiagonal, 0, 100}, 1e-9);
}

TEST_F(CameraToolsTest, ManySmallStepsEndWhereOneStepEnds) {
    // Each step is set from the press values, so a drag through 100 points ends where a single
    // step to the last point ends, in every tool and camera mode.
    for (int cameraMode : {Camera::ORBIT, Camera::HANDHELD, Camera::LOOKAT}) {
        for (int mouseMode : {kTumbleMode, kRollMode, kTrackMode, kDollyMode}) {
            SCOPED_TRACE("camera mode " + std::to_string(cameraMode) + ", mouse mode " +
                         std::to_string(mouseMode));
            CameraCache start;
            camera->setMode(cameraMode);
            start.capture(*camera, true);
            const Placement before = placementOf(*camera);
            auto state = tools(mouseMode);
            state->mouseDown(20, 80, false, false, false);
            for (int i = 1; i <= 100; ++i)
                state->mouseDrag(20 + 1.37 * i, 80 - 0.61 * i, false, false, false, false, false);
            state->mouseUp(false);
            const Placement stepped = placementOf(*camera);
            start.apply(*camera, true);
            drag(mouseMode, 20, 80, {{20 + 137.0, 80 - 61.0}});
            EXPECT_TRUE(placementOf(*camera) == stepped);
            EXPECT_FALSE(stepped == before) << "the drag moved nothing";
            start.apply(*camera, true);
        }
    }
}

TEST_F(CameraToolsTest, KeyboardStepsMoveByUnitsAndDegrees) {
    // Up with Dolly: an orbiting camera one unit closer (Shift: ten), the orthographic width
    // narrower by as much; Left with Tumble: five degrees (Shift: fifteen).
    keyStep(kDollyMode, 2, false);
    EXPECT_DOUBLE_EQ(camera->getDistance(), 399);
    EXPECT_DOUBLE_EQ(camera->getOrthoWidth(), 299);
    keyStep(kDollyMode, 2, true);
    EXPECT_DOUBLE_EQ(camera->getDistance(), 389);
    keyStep(kTumbleMode, 0, false);
    EXPECT_DOUBLE_EQ(camera->getTumbleLeftRight(), 35);
    keyStep(kTumbleMode, 0, true);
    EXPECT_DOUBLE_EQ(camera->getTumbleLeftRight(), 50);
    // A handheld camera moves forward along its view.
    camera->setMode(Camera::HANDHELD);
    camera->setTumbleLeftRight(0);
    camera->setTumbleUpDown(0);
    camera->setEye({0, 0, 100});
    keyStep(kDollyMode, 2, true);
    expectNear(camera->getEye(), {0, 0, 90}, 1e-9);
}

TEST_F(CameraToolsTest, AClickZoomHalvesOrDoublesTheDistanceAboutTheCentre) {
    const Vector3 target = camera->getTarget();
    const double press[2] = {100, 50};
    zoomCamera(*camera, viewport, press, press, false, false);
    EXPECT_NEAR(camera->getDistance(), 200, 1e-9);
    expectNear(camera->getTarget(), target, 1e-9);
    zoomCamera(*camera, viewport, press, press, true, false);
    EXPECT_NEAR(camera->getDistance(), 400, 1e-9);
    // Not beyond the lens: a camera no farther than its lens value does not zoom in.
    camera->setDistance(50);
    const Vector3 eye = camera->getEye();
    zoomCamera(*camera, viewport, press, press, false, false);
    EXPECT_EQ(camera->getDistance(), 50);
    EXPECT_EQ(camera->getEye(), eye);
}

TEST_F(CameraToolsTest, OrthographicZoomsScaleTheWidthAndABoxFitsTheView) {
    camera->setMode(Camera::LOOKAT);
    camera->setProjection(Camera::ORTHOGRAPHIC);
    camera->setEye({0, 0, 100});
    camera->setTarget({0, 0, 0});
    const double centre[2] = {100, 50};
    zoomCamera(*camera, viewport, centre, centre, false, false);
    EXPECT_NEAR(camera->getOrthoWidth(), 300 * 0.6, 1e-9);
    zoomCamera(*camera, viewport, centre, centre, true, false);
    EXPECT_NEAR(camera->getOrthoWidth(), 300, 1e-9);
    // A box in a flat view, drawn either way: 50 pixels wide of a 200-pixel view showing 300
    // units becomes the view's width, and its centre the target's.
    for (bool reversed : {false, true}) {
        camera->setOrthoWidth(300);
        camera->setEye({0, 0, 100});
        camera->setTarget({0, 0, 0});
        const double a[2] = {100, 20}, b[2] = {150, 40};
        zoomCamera(*camera, viewport, reversed ? b : a, reversed ? a : b, false, true);
        EXPECT_NEAR(camera->getOrthoWidth(), 75, 1e-9);
        expectNear(camera->getTarget(), {37.5, 30, 0}, 1e-9);
    }
}

TEST_F(CameraToolsTest, ATransformCameraAndAnEmptyViewDoNotMove) {
    camera->setMode(Camera::TRANSFORM);
    const Matrix4 before = camera->getWorldMatrix();
    for (int mode : {kTumbleMode, kTrackMode}) drag(mode, 10, 10, {{80, 60}});
    EXPECT_EQ(camera->getWorldMatrix(), before);
    camera->setMode(Camera::ORBIT);
    ViewportRect empty;
    ViewToolState state(&params, camera, empty, false);
    state.setMouseMode(kTumbleMode);
    state.mouseDown(0, 0, false, false, false);
    state.mouseDrag(30, 30, false, false, false, false, false);
    state.mouseUp(false);
    EXPECT_EQ(camera->getTumbleLeftRight(), 30);
}

}  // namespace camera_tools_test
