// The Output panel on a real X display over a real scene manager, driven with xdotool as a user
// drives it: a size typed and the alpha box clicked with xdotool, menu choices as the menus report
// them; the model holds each value, a saved and reopened project shows the same values, undo takes motion
// blur back, and each of the three arrangements is compared with its reference picture.

#include <memory>
#include <optional>
#include <string>

#include "animation/anim_globals.h"
#include "app/app_services.h"
#include "app/panels/orvik_output_panel.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/project_file.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "platform/ui/window_geometry.h"
#include "render/scene_renderer.h"
#include "tests/display/display_fixture.h"
#include "toolkit/graphics/vq_picture.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/reference_pictures.h"
#include "tests/support/test_folders.h"
#include "tests/test_folders.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"

namespace displaytest {
namespace {

const std::string kOutputReferences = testDataFolder() + "/reference/panels";
const std::string kOutputScreenshots = screenshotFolder() + "/panels";
// Labels are drawn by the display's fonts: a few pixels of each may differ.
constexpr refpictures::Tolerance kOutputTolerance{24, 300};

class OutputPanelDisplayTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped()) return;
        registerDocumentTestClasses();
        installedShell_.emplace(shell_);
        scenes = std::make_unique<OrvikSceneManager>();
        scenes->setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                            nullptr);
        setSceneUndoDepth(*scenes->getDocumentScene(), 10);
        host = window("host", vqRect(0, 100, 1280, 100 + 407));
        panel = std::make_unique<OrvikOutputPanel>(host, *scenes);
        place(295, 233);
        panel->show();
        settle();
    }
    void TearDown() override {
        panel.reset();
        freePictureCache();  // the size fields' spin buttons, freed by the program at exit
        scenes.reset();
        installedShell_.reset();
        DisplayTest::TearDown();
    }

    void place(int width, int height) {
        panel->setRect(vqRect(0, 0, width, height));
        settle();
    }
    platform::Point onScreen(vqWindow* control, int x, int y) {
        return platform::mapPoint(control->getNativeHandle(), nullptr, {x, y});
    }
    void clickAt(vqWindow* control, int x, int y) {
        const platform::Point p = onScreen(control, x, y);
        user({"mousemove", std::to_string(p.x), std::to_string(p.y)});
        user({"click", "1"});
    }
    // A menu's choice as the menu reports it once the user took the item.
    void choose(vqMenu* menu, int value) {
        menu->selectItemById(value);
        vqControlChange change;
        change.value = vqMenuChoice{menu->findIndexOfValue(value), value};
        menu->notifyParent(change);
        settle();
    }
    void typeInto(vqEditField* field, const char* text) {
        clickAt(field, 10, 8);
        user({"key", "ctrl+a"});
        user({"type", text});
        user({"key", "Return"});
    }

    ::testing::AssertionResult showsReference(const std::string& name) {
        const platform::Rect shown = platform::windowRect(panel->getNativeHandle());
        platform::Bitmap grabbed = platform::grabScreen(shown);
        refpictures::Picture picture;
        picture.width = grabbed.width();
        picture.height = grabbed.height();
        for (int y = 0; y < grabbed.height(); ++y) {
            for (int x = 0; x < grabbed.width(); ++x) {
                const platform::Rgb p = grabbed.pixel(x, y);
                picture.rgba.insert(picture.rgba.end(), {p.r, p.g, p.b, 255});
            }
        }
        return refpictures::matchesReferenceFile(picture, kOutputReferences + "/" + name + ".png",
                                                 name, kOutputTolerance, kOutputScreenshots);
    }

    ViewRenderParams& params() { return scenes->getRenderer().params; }
    AnimGlobals& globals() { return *getAnimGlobals(scenes->getDocumentScene()); }

    TestFolders folders;
    std::unique_ptr<OrvikSceneManager> scenes;
    std::unique_ptr<OrvikOutputPanel> panel;
    vqWindow* host = nullptr;

  private:
    AppShellServices shell_;
    std::optional<ScopedService<vqShellServices>> installedShell_;
};

TEST_F(OutputPanelDisplayTest, ControlsWriteTheModelAndAReopenedProjectShowsThem) {
    typeInto(panel->getWidthField(), "640");
    EXPECT_EQ(params().outputWidth, 640);
    choose(panel->getRendererMenu(), 3);  // "Ray Tracer"
    EXPECT_EQ(params().renderMethod, 3);
    clickAt(panel->getAlphaCheckbox(), 6, 8);
    EXPECT_EQ(params().flattenOnBackground, 1);
    EXPECT_FALSE(panel->getAlphaCheckbox()->isChecked());
    choose(panel->getMotionBlurMenu(), 8);
    EXPECT_EQ(globals().getMotionBlurPasses(), 8);
    EXPECT_FALSE(panel->getShutterSlider()->isDisabled());
    choose(panel->getPresetMenu(), 12);  // "HDV, 1440 x 1080"
    EXPECT_EQ(params().outputWidth, 1440);
    EXPECT_EQ(params().outputHeight, 1080);
    EXPECT_EQ(scenes->getRenderer().getPixelAspectPreset(), 6);
    EXPECT_EQ(panel->getPixelAspectMenu()->getSelectedValue(), 6);

    // Undo takes the motion blur back, and the refresh an undo brings shows it.
    scenes->undo();
    panel->refreshPanel(0);
    EXPECT_EQ(globals().getMotionBlurPasses(), 1);
    EXPECT_EQ(panel->getMotionBlurMenu()->getSelectedValue(), 1);
    EXPECT_TRUE(panel->getShutterSlider()->isDisabled());
    choose(panel->getMotionBlurMenu(), 8);

    const std::string project = folders.path("output.vqa");
    ASSERT_EQ(scenes->saveProjectToPath(project.c_str(), false), 0);
    ProjectOpenOptions quiet;
    quiet.quiet = true;
    ASSERT_EQ(scenes->openProject(nullptr, quiet), 0);
    panel->updatePanel(0);
    ASSERT_EQ(scenes->openProject(project.c_str(), quiet), 0);
    panel->updatePanel(0);
    settle();
    EXPECT_EQ(panel->getWidthField()->getInt(), 1440);
    EXPECT_EQ(panel->getHeightField()->getInt(), 1080);
    EXPECT_EQ(panel->getPresetMenu()->getSelectedValue(), 12);
    EXPECT_EQ(panel->getRendererMenu()->getSelectedValue(), 3);
    EXPECT_FALSE(panel->getAlphaCheckbox()->isChecked());
    EXPECT_EQ(panel->getMotionBlurMenu()->getSelectedValue(), 8);
    EXPECT_FALSE(panel->getShutterSlider()->isDisabled());
}

TEST_F(OutputPanelDisplayTest, EachArrangementLooksAsItsReference) {
    struct Layout {
        const char* name;
        int width, height;
    };
    const Layout layouts[] = {
        {"output-row", 1270, 65}, {"output-two-columns", 295, 233}, {"output-one-column", 150, 407}};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        place(layout.width, layout.height);
        panel->invalidate(1, 1);
        settle();
        EXPECT_TRUE(showsReference(layout.name));
    }
}

}  // namespace
}  // namespace displaytest
