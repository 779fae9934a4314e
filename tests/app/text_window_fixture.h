#pragma once
// The application on the headless window layer with a new project as the program starts one
// (its tracks included) and the 3D text window as the user works it: opened from its menu
// command, the test font chosen, a title typed and OK pressed. The font packages the text tests
// are written against must be installed (apptest::AppTest does the rest).

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/menu_command_ids.h"
#include "app/text/orvik_font_pane.h"
#include "app/text/orvik_text_dialog.h"
#include "core/scene_x.h"
#include "platform/ui/key.h"
#include "platform/ui/test_input.h"
#include "tests/app/app_test_fixture.h"
// GCC 12 at -O2 takes the font check's string concatenations for writes past a string's end
// where it inlines them here (a false -Warray-bounds): the header is read with it off.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#include "tests/support/installed_test_fonts.h"
#pragma GCC diagnostic pop
#include "text/font_catalogue.h"
#include "toolkit/window/vq_loops.h"

namespace apptest {

class TextWindowAppTest : public AppTest {
  public:
    static constexpr const char* kTestFont = "DejaVu Sans";

  protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_EQ(testfonts::missingFontPackages(), "");
        getFontList().deleteAll();
        newProject();
        OrvikTextDialog::resetSmallSizeWarning();
    }
    void TearDown() override {
        AppTest::TearDown();
        getFontList().deleteAll();
    }

    // Opens the window from its menu command; `work` runs inside it once it waits for the user.
    void openWindow(std::function<void(OrvikTextDialog&)> work) {
        bool ran = false;
        nextIdleStep = [&ran, work] {
            auto* dialog = dynamic_cast<OrvikTextDialog*>(vqGetLoopWindow());
            ASSERT_NE(dialog, nullptr) << "the 3D text window is not the running loop's window";
            ran = true;
            work(*dialog);
        };
        app->onObjectCommand(menu_ids::kCreate3DText);
        EXPECT_TRUE(ran);
        EXPECT_FALSE(runaway);
    }
    // The test font chosen in the pane, centred, the text typed and OK pressed (Ctrl+Return).
    static void typeTitle(OrvikTextDialog& dialog, const std::string& text) {
        ASSERT_GE(dialog.getFontPane()->findFont(kTestFont, false, true), 0);
        EXPECT_EQ(dialog.getFontNameShown().rfind(kTestFont, 0), 0u) << dialog.getFontNameShown();
        dialog.onCommand({OrvikTextDialog::kAlignLeft + 1, 0, 0});
        platform::test::text(text);
        platform::test::key(platform::Key::Return, platform::Mod::Ctrl);
    }
    // A new project as the program starts one (its tracks included).
    void newProject() {
        ASSERT_EQ(sceneManager().openProject(nullptr, TolbrentApp::projectOpenOptions(false)), 0);
    }
    SceneX& document() { return *app->documentScene(); }
};

}  // namespace apptest
