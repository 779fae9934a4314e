// The bevel profile editor on the headless window layer over a real scene manager: pixels of a
// view wider than high map to the profiles as the camera draws them, a press takes the anchor of
// the side under it, a drag moves that anchor in the profile's own coordinates as one undo step,
// and with nothing to show the view takes no press.

#include "app/views/orvik_scene_view_profile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "app/services/app_shell_services.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "objects/cameras/camera.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"
#include "profiles/profile_ports.h"
#include "tests/document/document_test_classes.h"
#include "tests/profiles/profile_test_util.h"
#include "tests/support/user_messages_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"

namespace profile_view_test {

// A view twice as wide as high; the camera shows 150 units across it centred on (0, 50): half
// a unit a pixel, the view's plane from (-75, 12.5) at its lower left corner.
constexpr int kProfileViewWidth = 300, kProfileViewHeight = 150;
constexpr double kOrthoWidth = 150, kCentreY = 50, kUnits = kOrthoWidth / kProfileViewWidth;

class OrvikSceneViewProfileTest : public tktest::ControlHostTest {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }
    void SetUp() override {
        ControlHostTest::SetUp();
        installed_.emplace(appShell_);
        scenes = std::make_unique<OrvikSceneManager>();
        scenes->setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                            nullptr);
        scene = scenes->getDocumentScene();
        setSceneUndoDepth(*scene, 10);
        camera = new CameraX(scene, OrvikSceneViewProfile::kCameraName);
        perimeter = new ProfileI(scene, "perim bevel");
        perimeter->getProfilePort()->setOutline(
            outlineOf({polyline({{0, 0}, {12, 6}, {12, 94}, {0, 100}})}));
        hole = new ProfileI(scene, "hole bevel");
        hole->getProfilePort()->setOutline(
            outlineOf({polyline({{0, 0}, {6, 12}, {6, 88}, {0, 100}})}));
        style = new ObjectXStyle(scene, "bevelled");
        style->setTrackProfile(false);
        style->setPerimProfile("perim bevel");
        style->setHoleProfile("hole bevel");
        new ProfileI(scene, "letter face");
        object = new ObjectX(scene, "Letter");
        object->setFace("letter face");
        object->setStyle("bevelled");
        select(object);
        view = std::make_unique<OrvikSceneViewProfile>(
            vqRect(0, 0, kProfileViewWidth, kProfileViewHeight), parent, 3, *scenes);
        // A camera of its own over the view, so that the mapping is known.
        camera->setMode(Camera::LOOKAT);
        camera->setProjection(Camera::ORTHOGRAPHIC);
        camera->setOrthoWidth(kOrthoWidth);
        camera->setEye({0, kCentreY, 1000});
        camera->setTarget({0, kCentreY, 0});
    }
    void TearDown() override {
        view.reset();
        scenes.reset();
        installed_.reset();
        ControlHostTest::TearDown();
    }
    void select(ObjectX* which) {
        scene->clearSelection(false);
        if (which) scene->addToSelection(which);
        scenes->changes().announce(ChangeKind::selection, nullptr, scene);
        scenes->changes().deliver();
    }
    // The pixel showing a point of a side's profile.
    static vqPoint pixelOf(int side, double x, double y) {
        const double shown = profileDisplayX(ProfileViewLayout::bandEditor, side, x);
        return vqPoint(
            int(std::lround((shown + kOrthoWidth / 2) / kUnits)),
            int(std::lround(kProfileViewHeight -
                            (y - (kCentreY - kProfileViewHeight * kUnits / 2)) / kUnits)));
    }
    void sendMouse(int phase, vqPoint at) {
        vqEvent event;
        event.point = at;
        if (phase == 0) view->onMouseDown(event);
        if (phase == 1) view->onMouseMove(event);
        if (phase == 2) view->onMouseUp(event);
    }
    void drag(vqPoint from, vqPoint to) {
        sendMouse(0, from);
        for (int step = 1; step <= 4; ++step)
            sendMouse(1, vqPoint(from.x + (to.x - from.x) * step / 4,
                                 from.y + (to.y - from.y) * step / 4));
        sendMouse(2, to);
    }
    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(*scene, undo, redo);
        return undo;
    }
    static Vector2 pointOf(ProfileI* profile, int i) {
        return profile->getOutline()->getComposite(0)->getCurve(0)->getPoint(i);
    }

    std::unique_ptr<OrvikSceneManager> scenes;
    SceneX* scene = nullptr;
    Camera* camera = nullptr;
    ProfileI* perimeter = nullptr;
    ProfileI* hole = nullptr;
    ObjectXStyle* style = nullptr;
    ObjectX* object = nullptr;
    std::unique_ptr<OrvikSceneViewProfile> view;

  private:
    AppShellServices appShell_;
    UserMessagesRecorder messages_;
    std::optional<ScopedService<vqShellServices>> installed_;
};

TEST_F(OrvikSceneViewProfileTest, PixelsMapToEachSidesProfileAsTheCameraDrawsThem) {
    struct Case {
        int x, y;
        int side;
        Vector2 profile;
    };
    // The view's plane point of pixel (x, y) is (-75 + x / 2, 12.5 + (150 - y) / 2); the
    // perimeter shows at -20 - x, the hole at 20 + x.
    const Case cases[] = {
        {0, 150, ProfileViewState::kPerimeter, {55, 12.5}},
        {300, 0, ProfileViewState::kPerimeter, {-95, 87.5}},
        {110, 75, ProfileViewState::kPerimeter, {0, 50}},
        {190, 75, ProfileViewState::kHole, {0, 50}},
        {214, 63, ProfileViewState::kHole, {12, 56}},
    };
    for (const Case& c : cases) {
        const Vector2 p = view->toProfile(c.side, c.x, c.y);
        EXPECT_DOUBLE_EQ(p[0], c.profile[0]) << c.x << "," << c.y;
        EXPECT_DOUBLE_EQ(p[1], c.profile[1]) << c.x << "," << c.y;
    }
    // Square pixels of W / width across and down, as the drawing's ortho rectangle has them.
    const OrthoPixelMapping m = view->getMapping();
    EXPECT_DOUBLE_EQ(m.unitsX, kUnits);
    EXPECT_DOUBLE_EQ(m.unitsY, kUnits);
}

TEST_F(OrvikSceneViewProfileTest, APressTakesTheAnchorOfTheSideUnderItWithinReach) {
    struct Case {
        const char* what;
        vqPoint at;
        bool trackProfile;
        int side;  // kNoSide: nothing taken
    };
    const vqPoint perimeterAnchor = pixelOf(ProfileViewState::kPerimeter, 12, 94);
    const vqPoint holeAnchor = pixelOf(ProfileViewState::kHole, 6, 88);
    const Case cases[] = {
        {"a perimeter anchor", perimeterAnchor, false, ProfileViewState::kPerimeter},
        {"two pixels off it", vqPoint(perimeterAnchor.x + 2, perimeterAnchor.y - 2), false,
         ProfileViewState::kPerimeter},
        {"a hole anchor", holeAnchor, false, ProfileViewState::kHole},
        {"eight pixels off any", vqPoint(holeAnchor.x + 8, holeAnchor.y), false,
         ProfileViewState::kNoSide},
        {"a hole that follows the perimeter", holeAnchor, true, ProfileViewState::kNoSide},
    };
    for (const Case& c : cases) {
        style->setTrackProfile(c.trackProfile);
        if (!c.trackProfile) style->setHoleProfile("hole bevel");
        const OrvikSceneViewProfile::BevelPick hit = view->pickAt(c.at.x, c.at.y);
        EXPECT_EQ(hit.found() ? hit.side : int(ProfileViewState::kNoSide), c.side) << c.what;
    }
}

TEST_F(OrvikSceneViewProfileTest, DraggingABevelAnchorMovesItAndIsOneUndoStep) {
    const InputProfile2 before = *perimeter->getOutline();
    // Three pixels right and four up on the screen: the mirrored perimeter's x goes down by 1.5.
    const vqPoint from = pixelOf(ProfileViewState::kPerimeter, 12, 94);
    drag(from, vqPoint(from.x + 3, from.y - 4));
    EXPECT_NEAR(pointOf(perimeter, 2)[0], 12 - 1.5, 1e-9);
    EXPECT_NEAR(pointOf(perimeter, 2)[1], 94 + 2, 1e-9);
    EXPECT_EQ(pointOf(perimeter, 1)[0], 12) << "only the dragged anchor moves";
    EXPECT_EQ(pointOf(hole, 2)[0], 6);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_FALSE(view->isDragging());
    ASSERT_TRUE(applyUndoSnapshot(*scene));
    EXPECT_TRUE(*perimeter->getOutline() == before);
    // The hole's anchor the same way: its x follows the pointer.
    const vqPoint holeFrom = pixelOf(ProfileViewState::kHole, 6, 88);
    drag(holeFrom, vqPoint(holeFrom.x + 4, holeFrom.y));
    EXPECT_NEAR(pointOf(hole, 2)[0], 6 + 2, 1e-9);
    // A drag that comes back to its press point leaves no step.
    const int steps = undoCount();
    sendMouse(0, pixelOf(ProfileViewState::kHole, 8, 88));
    sendMouse(1, vqPoint(holeFrom.x + 10, holeFrom.y + 10));
    sendMouse(2, pixelOf(ProfileViewState::kHole, 8, 88));
    EXPECT_EQ(undoCount(), steps);
}

TEST_F(OrvikSceneViewProfileTest, WithNothingSelectedTheViewShowsNoStyleAndTakesNoPress) {
    select(nullptr);
    EXPECT_EQ(view->getBevelObject(), nullptr);
    EXPECT_EQ(view->viewState().style, nullptr);
    const vqPoint at = pixelOf(ProfileViewState::kPerimeter, 12, 94);
    EXPECT_FALSE(view->pickAt(at.x, at.y).found());
    drag(at, vqPoint(at.x + 5, at.y + 5));
    EXPECT_EQ(undoCount(), 0);
    // Selecting the object again brings its bevels back.
    select(object);
    EXPECT_EQ(view->getBevelObject(), object);
    EXPECT_EQ(view->viewState().style, style);
}

}  // namespace profile_view_test
