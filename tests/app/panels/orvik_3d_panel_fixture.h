#pragma once
// The 3D Preview panel on the headless window layer with the program's OpenGL windows, over a
// real scene manager with the default scene, its views running the program's commands.

#include "app/panels/orvik_3d_panel.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <optional>
#include <string>
#include <vector>

#include "app/app_services.h"
#include "app/views/multi_scene_view.h"
#include "app/views/orvik_scene_view.h"
#include "app/views/tool_shelf.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/preferences.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "objects/cameras/camera.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"
#include "render/scene_renderer.h"
#include "platform/ui/test_input.h"
#include "tests/app/views/view_command_context.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_background_chooser.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/graphics/vq_picture.h"

namespace orvik_3d_panel_test {

namespace gl = platform::gl;
using State = Orvik3DPanelUIState;

class Orvik3DPanelTest : public tktest::ControlHostTest {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }
    void SetUp() override {
        ControlHostTest::SetUp();
        installed_.emplace(appShell_);
        if (!gl::openDisplay()) GTEST_SKIP() << "no OpenGL display: " << gl::lastError();
        scenes = std::make_unique<OrvikSceneManager>();
        newDocument();
        panel = std::make_unique<Orvik3DPanel>(parent, "Orvik3DPanel", *scenes, nullptr);
        // The views' keys run the program's commands through its keymap.
        viewCommands.emplace(scenes.get());
        panel->setCommandContext(&viewCommands->context);
        panel->setRect(vqRect(0, 0, 400, 367));
        panel->show();
    }
    void TearDown() override {
        panel.reset();
        scenes.reset();
        gl::makeCurrent(nullptr, nullptr);
        freePictureCache();
        installed_.reset();
        ControlHostTest::TearDown();
    }
    void newDocument() {
        scenes->setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                            nullptr);
        setSceneUndoDepth(scene(), 10);
    }

    SceneX& scene() { return *scenes->getDocumentScene(); }
    std::vector<std::string> viewCameras() {
        std::vector<std::string> names;
        for (int n = 1; n <= Orvik3DPanel::kViewCount; ++n)
            names.emplace_back(panel->getViewCameraName(n).c_str());
        return names;
    }
    std::vector<std::string> renderTestItems() {
        std::vector<std::string> items;
        vqMenu& menu = *panel->getRenderTestMenu();
        for (int i = 0; i < menu.itemCount(); ++i) {
            AString text;
            menu.getItemTextString(i, text);
            items.emplace_back(text.c_str());
        }
        return items;
    }
    void chooseLayout(int layout) {
        vqControlChange change;
        change.value = vqMenuChoice{0, layout};
        panel->getSplitMenu()->selectItemById(layout);
        panel->onControlChange(*panel->getSplitMenu(), change);
    }
    vqRect rectOf(vqWindow* window) {
        vqRect rect;
        window->getRect(rect);
        return rect;
    }
    ObjectP* addCube(const char* name) {
        auto* cube = new ObjectP(&scene(), name);
        cube->setPrimitiveType(kPrimitiveCube);
        cube->setPrimVal1(20);
        cube->setPrimVal2(20);
        cube->setPrimVal3(20);
        return cube;
    }

    std::unique_ptr<OrvikSceneManager> scenes;
    std::optional<viewtest::ViewCommandContext> viewCommands;
    std::unique_ptr<Orvik3DPanel> panel;
    UserMessagesRecorder messages;

  private:
    AppShellServices appShell_;
    std::optional<ScopedService<vqShellServices>> installed_;
};

}  // namespace orvik_3d_panel_test
