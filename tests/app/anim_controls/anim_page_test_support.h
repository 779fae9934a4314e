#pragma once
// What the tests of the Animation Controls' pages share: the real panel in the Advanced set on a
// host window of the headless layer that it fits in whole (so that a click anywhere on it reaches
// its control), a typed lookup of a control by id, and the few reads of a window the tables of
// places, states and texts compare; and the panel over a scene manager's default document, for
// the tests that show segments of that scene in the controls.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/anim_controls/anim_control_access.h"
#include "app/anim_controls/anim_page_builder.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "platform/ui/test_input.h"
#include "platform/ui/window.h"
#include "tests/document/document_test_classes.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_direction_knob.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"

namespace anim_page_test {

class AnimPageTest : public tktest::ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        vqWindow* host = top("host", {0, 0, 1100, 500});
        // The Advanced set: its pane holds the pages at their height.
        scenes.setAdvancedAnimControls(true);
        panel = std::make_unique<OrvikAnimControlPanel>(
            vqRect(0, 0, OrvikAnimControlPanel::kContentWidth,
                   OrvikAnimControlPanel::kContentHeight),
            host, scenes, nullptr);
        panel->show();
        platform::test::pumpUntilIdle();
    }
    void TearDown() override {
        panel.reset();
        ToolkitTest::TearDown();
    }

    template <typename T>
    T* control(int id) {
        T* found = panel->findControlAs<T>(id);
        EXPECT_NE(found, nullptr) << "no control " << id << " of the type asked";
        return found;
    }

    OrvikSceneManager scenes;
    std::unique_ptr<OrvikAnimControlPanel> panel;
};

// The panel (no timeline) over a scene manager whose document is the default scene, on a control
// host of the headless layer.
class AnimPanelOnDocumentTest : public tktest::ControlHostTest {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }
    void SetUp() override {
        ControlHostTest::SetUp();
        scenes = std::make_unique<OrvikSceneManager>();
        scenes->setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                            nullptr);
        panel = std::make_unique<OrvikAnimControlPanel>(
            vqRect(0, 0, OrvikAnimControlPanel::kContentWidth,
                   OrvikAnimControlPanel::kContentHeight),
            parent, *scenes, nullptr);
        panel->show();
        platform::test::pumpUntilIdle();
        take();
    }
    void TearDown() override {
        panel.reset();
        scenes.reset();
        ControlHostTest::TearDown();
    }

    // The panel's control of the id, of the type asked (a failure when there is none).
    template <typename T>
    T& control(int id) {
        T* found = panel->findControlAs<T>(id);
        EXPECT_NE(found, nullptr) << "no control " << id;
        return *found;
    }
    vqSlider& slider(int id) { return control<vqSlider>(id); }
    vqMenu& menu(int id) { return control<vqMenu>(id); }
    vqCheckbox& box(int id) { return control<vqCheckbox>(id); }
    vqDirectionKnob& knob(int id) { return control<vqDirectionKnob>(id); }
    // The window's own flag: the page holding it is shown by the page choice, not here.
    static bool shown(vqWindow& w) { return !animaccess::isOwnHidden(&w); }

    std::unique_ptr<OrvikSceneManager> scenes;
    std::unique_ptr<OrvikAnimControlPanel> panel;
};

inline vqRect rectOf(const vqWindow* w) {
    vqRect r;
    w->getRect(r);
    return r;
}

// The id a window is addressed by: a control's command id, else (an edit field, a caption) its
// window id.
inline int commandIdOf(const vqWindow* w) {
    return w->getId() ? w->getId() : w->getWindowId();
}

// The window's own shown flag, whatever its groups show.
inline bool ownHidden(vqWindow* w) {
    return !(platform::winStyles(w->getNativeHandle()) & platform::WinStyle::Visible);
}

// Texts are kept with their line breaks as new lines.
inline std::string keptText(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

inline std::string describeRect(const vqRect& r) {
    return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ")-(" +
           std::to_string(r.right()) + ", " + std::to_string(r.bottom()) + ")";
}

// A window of a group: its control id (captions -1, fills 0) and rectangle.
struct PlacedWindow {
    int id;
    AnimRect rect;
};

}  // namespace anim_page_test
