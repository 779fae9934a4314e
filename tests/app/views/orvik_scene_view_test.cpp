// The scene view on the headless window layer with the program's OpenGL windows, over a real
// scene manager: the camera it falls back to, a view without a size, a drag released outside
// it, the document replaced in the middle of a drag, and the repaint an announced edit asks for.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include "app/views/orvik_scene_view.h"

#include <memory>
#include <string>
#include <optional>
#include <vector>

#include "animation/orvik_track_manager.h"
#include "app/app_services.h"
#include "app/ui_strings.h"
#include "app/views/tweak_warning.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "objects/cameras/light.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"
#include "platform/ui/key.h"
#include "platform/ui/test_input.h"
#include "platform/ui/test_modal.h"
#include "render/gl/gl_setup.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/user_messages_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/dialogs/vq_message.h"
#include "toolkit/dialogs/vq_message_box.h"

namespace orvik_scene_view_test {

namespace gl = platform::gl;

constexpr int kSceneViewTestId = 8;

class OrvikSceneViewTest : public tktest::ControlHostTest {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }
    void SetUp() override {
        ControlHostTest::SetUp();
        installed_.emplace(appShell_);
        if (!gl::openDisplay()) GTEST_SKIP() << "no OpenGL display: " << gl::lastError();
        scenes = std::make_unique<OrvikSceneManager>();
        newDocument();
    }
    void TearDown() override {
        view.reset();
        scenes.reset();
        gl::makeCurrent(nullptr, nullptr);
        // The display stays open to the end of the process: Mesa keeps two blocks per drawn
        // window context in its display state and drops them unfreed when the display is
        // terminated, which the leak check then sees in a module already unloaded.
        installed_.reset();
        ControlHostTest::TearDown();
    }

    SceneX& newDocument() {
        scenes->setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                            nullptr);
        SceneX& scene = *scenes->getDocumentScene();
        setSceneUndoDepth(scene, 10);
        return scene;
    }
    OrvikSceneView& make(const char* camera, const vqRect& rect = vqRect(0, 0, 200, 100)) {
        view = std::make_unique<OrvikSceneView>(rect, parent, kSceneViewTestId, camera, *scenes,
                                                nullptr);
        return *view;
    }
    static vqEvent mouseAt(int x, int y) {
        vqEvent event;
        event.point.set(x, y);
        return event;
    }
    LightX* turnedLight() { return view->getToolState().lightTool().getLight(); }
    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(*scenes->getDocumentScene(), undo, redo);
        return undo;
    }
    // A light-direction drag from (20, 20) through (60, 30) to the point, released there.
    void lightDrag(int x, int y) {
        view->setToolTarget(viewtool::kTargetLight);
        vqEvent press = mouseAt(20, 20), step = mouseAt(60, 30), end = mouseAt(x, y);
        view->onMouseDown(press);
        view->onMouseMove(step);
        view->onMouseMove(end);
        view->onMouseUp(end);
    }

    std::unique_ptr<OrvikSceneManager> scenes;
    std::unique_ptr<OrvikSceneView> view;

  private:
    AppShellServices appShell_;
    UserMessagesRecorder messages_;
    std::optional<ScopedService<vqShellServices>> installed_;
};

TEST_F(OrvikSceneViewTest, AMissingCameraDrawsThroughTheMainCameraAndMovesNothing) {
    make("No Such Camera");
    EXPECT_EQ(view->getCamera(), nullptr);
    EXPECT_STREQ(view->frameParams(200, 100).cameraName.c_str(), "dflt_cam");
    vqEvent paint;
    EXPECT_TRUE(view->draw(paint));
    lightDrag(150, 90);
    EXPECT_EQ(undoCount(), 0);
    EXPECT_EQ(view->pickAt(100, 50), nullptr);

    make("|CamTop");
    ASSERT_NE(view->getCamera(), nullptr);
    const ViewRenderParams params = view->frameParams(200, 100);
    EXPECT_STREQ(params.cameraName.c_str(), "|CamTop");
    EXPECT_EQ(params.frameWidth, 200);
}

TEST_F(OrvikSceneViewTest, AViewWithoutASizeDrawsAndPicksNothing) {
    make("dflt_cam", vqRect(0, 0, 0, 0));
    vqEvent paint;
    EXPECT_TRUE(view->draw(paint));
    EXPECT_EQ(view->pickAt(0, 0), nullptr);
    lightDrag(150, 90);
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(OrvikSceneViewTest, ADragReleasedOutsideTheViewIsOneWholeStep) {
    make("dflt_cam");
    LightX* light = turnedLight();
    ASSERT_NE(light, nullptr);
    const Vector3 before = light->getTransform().getRotate();
    lightDrag(320, -40);
    EXPECT_NE(light->getTransform().getRotate(), before);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_FALSE(view->getToolState().isPressed());
    ASSERT_TRUE(applyUndoSnapshot(*scenes->getDocumentScene()));
    EXPECT_EQ(light->getTransform().getRotate(), before);
}

TEST_F(OrvikSceneViewTest, TheDocumentReplacedDuringADragEndsThePress) {
    make("dflt_cam");
    view->setToolTarget(viewtool::kTargetLight);
    vqEvent press = mouseAt(20, 20), step = mouseAt(60, 30), later = mouseAt(150, 90);
    view->onMouseDown(press);
    view->onMouseMove(step);
    // The old scene and its light are deleted here, before the announcement is delivered.
    SceneX& replacement = newDocument();
    std::vector<Vector3> rotations;
    for (int i = 0; i < replacement.getMemberCount(kMemberTypeLight); ++i)
        rotations.push_back(replacement.getMember(kMemberTypeLight, i)
                                ? dynamic_cast<LightX&>(*replacement.getMember(kMemberTypeLight, i))
                                      .getTransform()
                                      .getRotate()
                                : Vector3{});
    view->onMouseMove(later);
    view->onMouseUp(later);
    int undo = 0, redo = 0;
    getSceneUndoCounts(replacement, undo, redo);
    EXPECT_EQ(undo, 0);
    for (int i = 0; i < replacement.getMemberCount(kMemberTypeLight); ++i) {
        auto* light = dynamic_cast<LightX*>(replacement.getMember(kMemberTypeLight, i));
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->getTransform().getRotate(), rotations[size_t(i)]) << i;
    }
    scenes->changes().deliver();
    // The view works on the new document.
    lightDrag(150, 90);
    getSceneUndoCounts(replacement, undo, redo);
    EXPECT_EQ(undo, 1);
}

TEST_F(OrvikSceneViewTest, AnAnnouncedEditAsksForARepaint) {
    make("dflt_cam");
    vqEvent paint;
    view->draw(paint);
    // The new document's own announcement asks for a paint as well.
    scenes->changes().deliver();
    EXPECT_TRUE(view->needsRedraw());
    view->setNeedsRedraw(false);
    SceneX& scene = *scenes->getDocumentScene();
    auto* light = dynamic_cast<LightX*>(scene.getMember(kMemberTypeLight, 0));
    light->getTransform().setTranslate({1, 2, 3});
    light->announceChange(ChangeKind::transform);
    EXPECT_FALSE(view->needsRedraw());  // at the delivery, not at the announcement
    scenes->changes().deliver();
    EXPECT_TRUE(view->needsRedraw());
    view->setNeedsRedraw(false);
    scenes->changes().announce(ChangeKind::swatches);
    scenes->changes().deliver();
    EXPECT_FALSE(view->needsRedraw());
}

// The first drag of the selected objects after a project was opened gives way to the tweak
// warning and moves nothing; the drags after it move. What moves no object (the camera, a view
// with nothing selected) neither shows the warning nor uses it up, nor does anything with the
// preference off.
TEST_F(OrvikSceneViewTest, TheFirstObjectDragAfterOpeningGivesWayToTheTweakWarning) {
    startUIStrings();
    const char* warning = GetUIString(kTweakWarningString);
    ASSERT_NE(warning, nullptr);
    OrvikTrackManager tracks;
    view = std::make_unique<OrvikSceneView>(vqRect(0, 0, 200, 100), parent, kSceneViewTestId,
                                            "dflt_cam", *scenes, &tracks);
    SceneX& scene = *scenes->getDocumentScene();
    auto* cube = new ObjectP(&scene, "Box");
    cube->setPrimitiveType(kPrimitiveCube);
    cube->setParentByName(scene.getRoot()->getName());
    view->setToolMouseMode(viewtool::kTrackMode);
    auto drag = [&] {
        vqEvent press = mouseAt(100, 50), step = mouseAt(130, 50), end = mouseAt(160, 50);
        view->onMouseDown(press);
        view->onMouseMove(step);
        view->onMouseMove(end);
        view->onMouseUp(end);
        return cube->getTransform().getTranslate();
    };
    // The message boxes shown, each answered with Return; a box nobody expects fails the test.
    namespace T = platform::test;
    T::requireResponders(true);
    std::vector<std::string> shown;
    auto expectOneMessage = [&] {
        T::respond([&](const T::ModalRequest&) {
            if (auto* box = dynamic_cast<vqMessageBox*>(vqGetMessageBox()))
                shown.push_back(box->message());
            T::key(platform::Key::Return);
        });
    };
    const Vector3 start = cube->getTransform().getTranslate();

    struct Case {
        const char* what;
        bool selected;
        int target;
        bool alertAboutTweaks;
    };
    const Case untouched[] = {
        {"nothing selected", false, viewtool::kTargetObjects, true},
        {"the camera dragged", true, viewtool::kTargetCamera, true},
    };
    for (const Case& c : untouched) {
        SCOPED_TRACE(c.what);
        scene.clearSelection(false);
        if (c.selected) scene.addToSelection(cube, 1, false, false);
        scenes->preferences().doIAlertAboutTweaks = c.alertAboutTweaks;
        scenes->tweakWarningShown = false;
        view->setToolTarget(c.target);
        drag();
        EXPECT_TRUE(shown.empty());
        EXPECT_FALSE(scenes->tweakWarningShown) << "the warning waits for a drag that tweaks";
    }

    scene.selectOnly(cube, false);
    view->setToolTarget(viewtool::kTargetObjects);
    expectOneMessage();
    EXPECT_EQ(drag(), start) << "the warning's drag moves nothing";
    EXPECT_EQ(shown, std::vector<std::string>{warning});
    EXPECT_TRUE(scenes->tweakWarningShown);
    EXPECT_FALSE(view->getToolState().isPressed()) << "the gesture ended with the warning";
    EXPECT_NE(drag(), start) << "the next drag moves";
    EXPECT_EQ(shown.size(), 1u) << "warned once";

    // A new project warns again, unless the preference is off.
    scenes->tweakWarningShown = false;
    scenes->preferences().doIAlertAboutTweaks = false;
    const Vector3 moved = cube->getTransform().getTranslate();
    EXPECT_NE(drag(), moved);
    EXPECT_EQ(shown.size(), 1u);
    T::requireResponders(false);
    view.reset();
    stopUIStrings();
}

}  // namespace orvik_scene_view_test
