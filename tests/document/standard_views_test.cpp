#include "document/standard_views.h"

#include <climits>
#include <cstring>

#include <gtest/gtest.h>

#include "core/scene_x.h"
#include "tests/document/document_test_classes.h"
#include "objects/cameras/camera.h"
#include "objects/primitives/object_p.h"

namespace {

class StandardViewsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }

    // A camera whose every posed value differs from every view's, so a value left unset shows.
    CameraX* makeCamera(const char* name) {
        auto* camera = new CameraX(&scene, name);
        camera->setTarget(Vector3{7, 8, 9});
        camera->setEye(Vector3{1, 2, 3});
        camera->setDistance(1234);
        camera->setTumbleLeftRight(11);
        camera->setTumbleUpDown(12);
        camera->setRoll(13);
        return camera;
    }

    SceneX scene;
};

struct Pose {
    Vector3 target, eye;
    double distance, leftRight, upDown, roll;
};

Pose poseOf(const Camera& c) {
    return {c.getTarget(), c.getEye(), c.getDistance(), c.getTumbleLeftRight(),
            c.getTumbleUpDown(), c.getRoll()};
}

void expectPose(const Pose& actual, const Pose& expected, const char* label) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(actual.target[i], expected.target[i]) << label;
        EXPECT_EQ(actual.eye[i], expected.eye[i]) << label;
    }
    EXPECT_EQ(actual.distance, expected.distance) << label;
    EXPECT_EQ(actual.leftRight, expected.leftRight) << label;
    EXPECT_EQ(actual.upDown, expected.upDown) << label;
    EXPECT_EQ(actual.roll, expected.roll) << label;
}

TEST_F(StandardViewsTest, EveryViewPosesTheCameraAroundTheOrigin) {
    struct Case {
        int view;
        Vector3 eye;
        double distance, leftRight, upDown;
    };
    const Case cases[] = {
        {0, {0, 0, 500}, 500, 0, 0},        {1, {500, 0, 0}, 500, 90, 0},
        {2, {-500, 0, 0}, 500, -90, 0},     {3, {0, 500, 0}, 500, 0, -90},
        {4, {300, 500, 500}, 768, 30, -20}, {5, {300, -500, 500}, 768, 30, 20},
        {6, {-300, 500, 500}, 768, -30, -20}, {7, {-300, -500, 500}, 768, -30, 20},
        {8, {0, 0, -500}, 500, 180, 0},     {9, {0, -500, 0}, 500, 0, 90},
        {10, {0, 0, 9}, 9, 0, 0},
    };
    for (const Case& c : cases) {
        CameraX* camera = makeCamera("Posed");
        // Framing asked for, but the scene has nothing to frame: the pose stays the table's.
        placeCameraAtStandardView(camera, c.view, true, 0, 0, true);
        const std::string label = "view " + std::to_string(c.view);
        expectPose(poseOf(*camera), {{0, 0, 0}, c.eye, c.distance, c.leftRight, c.upDown, 0},
                   label.c_str());
        deleteSceneMember(camera);
    }
}

TEST_F(StandardViewsTest, ViewsOutsideTheTableAndNullCamerasChangeNothing) {
    CameraX* camera = makeCamera("Untouched");
    const Pose before = poseOf(*camera);
    for (int view : {11, -1, 12, INT_MIN, INT_MAX}) {
        placeCameraAtStandardView(camera, view, true, 0, 0, true);
        expectPose(poseOf(*camera), before, std::to_string(view).c_str());
    }
    placeCameraAtStandardView(nullptr, 0, true, 0, 0, true);
    EXPECT_EQ(findStandardView(11), nullptr);
    EXPECT_EQ(findStandardView(-1), nullptr);
}

// Framing follows the pose when asked for, on the visible objects or on the selection, and never
// for the close view.
TEST_F(StandardViewsTest, FramingFollowsThePoseExceptForTheCloseView) {
    auto* ball = new ObjectP(&scene, "Ball");
    ball->setPrimitiveType(kPrimitiveSphere);
    scene.selectOnly(ball, false);
    struct Case {
        int view;
        bool frameAll, frame, framed;
    };
    const Case cases[] = {
        {0, true, true, true},   {3, false, true, true}, {0, true, false, false},
        {10, true, true, false}, {10, false, true, false},
    };
    for (const Case& c : cases) {
        CameraX* camera = makeCamera("Framer");
        placeCameraAtStandardView(camera, c.view, c.frameAll, 0, 0, c.frame);
        const double tableDistance = findStandardView(c.view)->distance;
        EXPECT_EQ(camera->getDistance() != tableDistance, c.framed)
            << "view " << c.view << " frameAll " << c.frameAll << " frame " << c.frame;
        deleteSceneMember(camera);
    }
}

TEST_F(StandardViewsTest, LensPresetsSetTypeProjectionApertureAndFocalLength) {
    struct Case {
        int preset;
        const char* type;
        int projection;
        double aperture, lens;
    };
    // Preset 0 keeps the focal length the camera had (77 here).
    const Case cases[] = {
        {0, "0", Camera::ORTHOGRAPHIC, 200, 77}, {1, "1", Camera::PERSPECTIVE, 35, 12},
        {2, "2", Camera::PERSPECTIVE, 35, 28},   {3, "3", Camera::PERSPECTIVE, 35, 50},
        {4, "4", Camera::PERSPECTIVE, 35, 85},   {5, "5", Camera::PERSPECTIVE, 35, 200},
        {6, "6", Camera::PERSPECTIVE, 35, 1000},
    };
    const char* labels[] = {"Orthographic", "Fisheye",   "Wide Angle", "Normal",
                            "Portrait",     "Telephoto", "Wildlife"};
    for (const Case& c : cases) {
        CameraX* camera = makeCamera("Lens");
        camera->setLens(77);
        camera->setAperture(10);
        camera->setProjection(c.projection == 0 ? 1 : 0);
        applyCameraLensPreset(camera, c.preset);
        EXPECT_STREQ(camera->getLensType(), c.type);
        EXPECT_EQ(camera->getProjection(), c.projection) << c.preset;
        EXPECT_EQ(camera->getAperture(), c.aperture) << c.preset;
        EXPECT_EQ(camera->getLens(), c.lens) << c.preset;
        EXPECT_STREQ(findLensPreset(c.preset)->label, labels[c.preset]);
        deleteSceneMember(camera);
    }
}

TEST_F(StandardViewsTest, PresetsOutsideTheTableLeaveEvenTheLensType) {
    CameraX* camera = makeCamera("Kept");
    camera->setLensType("#135");
    camera->setLens(135);
    camera->setAperture(20);
    for (int preset : {7, -1, INT_MIN}) {
        applyCameraLensPreset(camera, preset);
        EXPECT_STREQ(camera->getLensType(), "#135") << preset;
        EXPECT_EQ(camera->getLens(), 135) << preset;
        EXPECT_EQ(camera->getAperture(), 20) << preset;
    }
    applyCameraLensPreset(nullptr, 3);
    applyCameraLensFromText(nullptr, "#50");
}

TEST_F(StandardViewsTest, LensTextsAreCustomFocalLengthsOrPresetNumbers) {
    struct Case {
        const char* text;
        const char* type;
        int projection;
        double aperture, lens;
    };
    // The camera starts orthographic, aperture 10, lens 77, lens type "#9".
    const Case cases[] = {
        {"#135", "#135", Camera::PERSPECTIVE, 35, 135},
        {"#70mm", "#70mm", Camera::PERSPECTIVE, 35, 70},
        // No digits: no focal length the camera takes, the rest is set.
        {"#", "#", Camera::PERSPECTIVE, 35, 77},
        {"4", "4", Camera::PERSPECTIVE, 35, 85},
        {"1 extra", "1", Camera::PERSPECTIVE, 35, 12},
        {"no number", "0", Camera::ORTHOGRAPHIC, 200, 77},
        {"", "0", Camera::ORTHOGRAPHIC, 200, 77},
        // A number outside the presets selects none.
        {"12", "#9", Camera::ORTHOGRAPHIC, 10, 77},
        {"99999999999999999999", "#9", Camera::ORTHOGRAPHIC, 10, 77},
    };
    for (const Case& c : cases) {
        CameraX* camera = makeCamera("Text");
        camera->setProjection(Camera::ORTHOGRAPHIC);
        camera->setAperture(10);
        camera->setLens(77);
        camera->setLensType("#9");
        applyCameraLensFromText(camera, c.text);
        EXPECT_STREQ(camera->getLensType(), c.type) << '"' << c.text << '"';
        EXPECT_EQ(camera->getProjection(), c.projection) << c.text;
        EXPECT_EQ(camera->getAperture(), c.aperture) << c.text;
        EXPECT_EQ(camera->getLens(), c.lens) << c.text;
        deleteSceneMember(camera);
    }
}

}  // namespace
