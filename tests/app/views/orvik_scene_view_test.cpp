// The scene view on the headless window layer with the program's OpenGL windows, over a real
// scene manager: the camera it falls back to, a view without a size, a drag released outside
// it, the document replaced in the middle of a drag, and the repaint an announced edit asks for.

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include "app/views/orvik_scene_view.h"

#include <memory>
#include <optional>
#include <vector>

#include "app/app_services.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "objects/cameras/light.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"
#include "render/gl/gl_setup.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/user_messages_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"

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

}  // namespace orvik_scene_view_test
