// The Output panel on the X display.
//
// In the program, driven with xdotool as a user drives it: Render Frame clicked (its render
// window's picture saved through File > Save Picture), a size typed, the alpha box clicked and
// menu items picked with the mouse, Ctrl+Z, the project saved through the Save As dialog and
// opened again through File > Open. What the model holds is read back from the saved project; the
// panel is looked at on the screen.
//
// On its own over a real scene manager: each of the three arrangements compared with its
// reference picture.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/app_services.h"
#include "app/panels/orvik_output_panel.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "platform/ui/window_geometry.h"
#include "tests/display/display_fixture.h"
#include "tests/display/program_gestures.h"
#include "tests/display/program_chooser.h"
#include "tests/display/program_process.h"
#include "tests/display/saved_picture.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/reference_pictures.h"
#include "tests/support/test_folders.h"
#include "tests/test_folders.h"
#include "toolkit/graphics/vq_picture.h"

namespace displaytest {
namespace {

const std::string kOutputReferences = testDataFolder() + "/reference/panels";
const std::string kOutputScreenshots = screenshotFolder() + "/panels";
// Labels are drawn by the display's fonts: a few pixels of each may differ.
constexpr refpictures::Tolerance kOutputTolerance{24, 300};

// ------------------------------------------------------------------------ in the program

// The Output tab in the frame window, and the panel's corner below it: the panel shows its two
// columns there.
constexpr int kOutputTabX = 169, kOutputTabY = 91;
constexpr int kPanelLeft = 36, kPanelTop = 99;
constexpr int kPanelWidth = 295, kPanelHeight = 233;
// The same panel showing other values differs in more pixels than this; a text caret, in fewer.
constexpr int kOutputChangedPixels = 20;

// A point of the panel in the frame window's coordinates.
struct PanelPoint {
    int x, y;
    int frameX() const { return kPanelLeft + x; }
    int frameY() const { return kPanelTop + y; }
};
// Where the user clicks: into the width field, on the alpha box, on each menu's button and on the
// items picked from the menus that drop below them.
constexpr PanelPoint kWidthField{76, 55};
constexpr PanelPoint kAlphaBox{187, 76};
constexpr PanelPoint kPresetMenu{227, 54}, kPresetHdv{244, 356};  // "HDV, 1440 x 1080"
constexpr PanelPoint kRendererMenu{220, 104}, kRayTracer{220, 178};
constexpr PanelPoint kMotionBlurMenu{75, 213};
// The motion-blur menu's items by their place: "Off", then 4, 6, 8, 12, 16 and 32 passes.
constexpr int kFirstMotionBlurItemY = 237, kMotionBlurItemHeight = 25;
constexpr PanelPoint motionBlurItem(int place) {
    return {75, kFirstMotionBlurItemY + place * kMotionBlurItemHeight};
}
constexpr int kEightPasses = 3, kSixteenPasses = 5;
constexpr PanelPoint kRenderFrameButton{75, 24};
// A new document's output size, and the close box of the render window that shows a frame of it.
constexpr int kNewOutputWidth = 640, kNewOutputHeight = 480;
constexpr int kRenderWindowCloseX = 928, kRenderWindowCloseY = 285;
// The "No" button of the question whether to save the edited document, in its window.
constexpr int kSaveQuestionNoX = 174, kSaveQuestionNoY = 157;

// A saved project's settings lines: each keyword with the rest of its line.
std::map<std::string, std::string> settingsLines(const std::string& project) {
    std::map<std::string, std::string> lines;
    std::istringstream in(project);
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        std::string rest;
        std::getline(words >> std::ws, rest);
        if (!keyword.empty() && !lines.count(keyword)) lines[keyword] = rest;
    }
    return lines;
}

class OutputPanelProgramTest : public testing::Test {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        ASSERT_TRUE(program.start({"--new"}, folders.path("output.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        user.emplace(screen, program, frame);
        // The 3D Preview in front first, drawn.
        ASSERT_TRUE(programtest::programWaitFor([&] { return hasDrawn(panel()); }) && settles());
        const refpictures::Picture before = panel();
        ASSERT_TRUE(user->clickAt(kOutputTabX, kOutputTabY));
        ASSERT_TRUE(changesFrom(before)) << "the Output tab did not come to the front";
    }
    void TearDown() override {
        // A test that stopped half-way may leave the document edited: the program then ends
        // without its save question.
        if (frame == 0 || HasFailure()) return;
        screen.close(frame);
        EXPECT_EQ(program.waitForExit(), 0);
        EXPECT_FALSE(programtest::programHasSanitizerReport(program.errors())) << program.errors();
    }

    refpictures::Picture panel() {
        return screen.grab(frame, kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
    }
    // Whether the area shows something: it is no longer one colour.
    static bool hasDrawn(const refpictures::Picture& p) {
        for (size_t at = 4; at + 3 < p.rgba.size(); at += 4)
            for (size_t c = 0; c < 3; ++c)
                if (p.rgba[at + c] != p.rgba[c]) return true;
        return false;
    }
    static int differingPixels(const refpictures::Picture& a, const refpictures::Picture& b) {
        if (a.rgba.size() != b.rgba.size()) return -1;
        return refpictures::countDifferences(a, b, kOutputTolerance.perChannel).off;
    }
    // Whether the panel comes to show something else than before; and the same as shown.
    // (A change counts once the panel has finished drawing it: the same over several looks.)
    bool changesFrom(const refpictures::Picture& before) {
        return programtest::programWaitFor(
                   [&] { return differingPixels(panel(), before) > kOutputChangedPixels; },
                   10000) &&
               settles();
    }
    bool settles() {
        refpictures::Picture last = panel();
        int sameLooks = 0;
        return programtest::programWaitFor(
            [&] {
                refpictures::Picture now = panel();
                const int off = differingPixels(now, last);
                sameLooks = off >= 0 && off <= kOutputChangedPixels ? sameLooks + 1 : 0;
                last = std::move(now);
                return sameLooks >= 5;
            },
            10000);
    }
    bool comesToShow(const refpictures::Picture& shown) {
        return programtest::programWaitFor(
            [&] {
                const int off = differingPixels(panel(), shown);
                return off >= 0 && off <= kOutputChangedPixels;
            },
            10000);
    }

    // The item picked from the menu, until the panel shows the choice. A menu that opens slowly
    // on a busy machine may let the click on its item go by and close: it is picked again.
    void pick(PanelPoint menu, PanelPoint item) {
        const refpictures::Picture before = panel();
        for (int attempt = 0; attempt < 3; ++attempt) {
            ASSERT_TRUE(
                user->pickMenuItem(menu.frameX(), menu.frameY(), item.frameX(), item.frameY()));
            if (changesFrom(before)) return;
        }
        FAIL() << "the panel did not show the choice of the item at " << item.x << ", " << item.y;
    }
    void typeWidth(const char* text) {
        const refpictures::Picture before = panel();
        ASSERT_TRUE(user->clickAt(kWidthField.frameX(), kWidthField.frameY()));
        ASSERT_TRUE(xdo({"key", "ctrl+a", "type", text}));
        ASSERT_TRUE(xdo({"key", "Return", "mousemove", "1270", "1010"}));
        ASSERT_TRUE(changesFrom(before)) << "the panel did not show the width";
    }
    void clickAlpha() {
        const refpictures::Picture before = panel();
        ASSERT_TRUE(user->clickAt(kAlphaBox.frameX(), kAlphaBox.frameY()));
        ASSERT_TRUE(xdo({"mousemove", "1270", "1010"}));
        ASSERT_TRUE(changesFrom(before)) << "the alpha box did not change";
    }
    // The Render Frame button clicked: a render window comes in front of the frame window, its
    // picture saved through File > Save Picture is a whole PNG of the output size; the window
    // closed, the panel shows again what it showed.
    void renderFrameFromTheButton() {
        ASSERT_TRUE(xdo({"mousemove", "1270", "1010"}));
        ASSERT_TRUE(settles());
        const refpictures::Picture panelBefore = panel();
        // Named, not bound: a lambda below captures them.
        const std::pair<int, int> size = screen.sizeOf(frame);
        const int width = size.first, height = size.second;
        const refpictures::Picture before = screen.grab(frame, 0, 0, width, height);
        ASSERT_TRUE(user->clickAt(kRenderFrameButton.frameX(), kRenderFrameButton.frameY()));
        ASSERT_TRUE(xdo({"mousemove", "1270", "1010"}));
        refpictures::Picture last = before;
        int sameLooks = 0;
        ASSERT_TRUE(programtest::programWaitFor(
            [&] {
                refpictures::Picture now = screen.grab(frame, 0, 0, width, height);
                sameLooks = now.rgba == last.rgba && now.rgba != before.rgba ? sameLooks + 1 : 0;
                last = std::move(now);
                return sameLooks >= 3;
            },
            20000))
            << "no render window came";

        const std::string saved = folders.path("frame.png");
        ASSERT_TRUE(user->pickMenuItem(programtest::kFileMenuX, programtest::kMenuBarY,
                                       programtest::kSavePictureX, programtest::kSavePictureY));
        ASSERT_TRUE(programtest::typePathIntoChooser(screen, program.pid, "alt+n", saved));
        ASSERT_TRUE(programtest::programWaitFor(
            [&] {
                return programtest::wholePngSize(saved) ==
                       std::make_pair(kNewOutputWidth, kNewOutputHeight);
            },
            10000))
            << "no whole " << kNewOutputWidth << " x " << kNewOutputHeight << " PNG at " << saved;

        ASSERT_TRUE(user->clickAt(kRenderWindowCloseX, kRenderWindowCloseY));
        ASSERT_TRUE(xdo({"mousemove", "1270", "1010"}));
        ASSERT_TRUE(comesToShow(panelBefore)) << "the render window did not close";
    }
    // Ctrl+Z, until the panel shows what it showed before the change undone.
    void undoTo(const refpictures::Picture& beforeChange) {
        ASSERT_TRUE(user->keys({"ctrl+z"}));
        ASSERT_TRUE(comesToShow(beforeChange))
            << "undo did not bring the panel back: " << differingPixels(panel(), beforeChange)
            << " pixels differ";
    }
    // The project's settings once the program has saved it: through the Save As dialog the first
    // time, under its name with Ctrl+S after.
    std::map<std::string, std::string> save(bool throughTheDialog) {
        const std::string text = programtest::removedThenWritten(project, [&] {
            if (!throughTheDialog) return user->keys({"ctrl+s"});
            const auto answered = user->answerFileDialog({"ctrl+s"}, project, false);
            EXPECT_TRUE(answered);
            return bool(answered);
        });
        EXPECT_FALSE(text.empty()) << "the project was not saved";
        return settingsLines(text);
    }

    TestFolders folders;
    const std::string project = folders.path("Output.vqa");
    programtest::ProgramScreen screen;
    programtest::ProgramProcess program;
    Window frame = 0;
    std::optional<programtest::ProgramGestures> user;
};

// The Render Frame button renders; the values reach the model through the controls, a preset
// sets the size and the pixel aspect together, Ctrl+Z takes back the first change to a new document's motion blur, and the values
// come back with the project.
TEST_F(OutputPanelProgramTest, ChangesReachTheProjectAndComeBackWithIt) {
    renderFrameFromTheButton();
    const refpictures::Picture newDocument = panel();
    pick(kMotionBlurMenu, motionBlurItem(kEightPasses));
    undoTo(newDocument);

    typeWidth("720");
    pick(kRendererMenu, kRayTracer);
    clickAlpha();
    std::map<std::string, std::string> saved = save(true);
    EXPECT_EQ(saved["RenderSize"], "720 480");
    EXPECT_EQ(saved["RenderMethod"], "\"3\"");
    EXPECT_EQ(saved["UseAlphaMask"], "\"0\"");
    EXPECT_EQ(saved["MotionBlurPasses"], "1");

    pick(kPresetMenu, kPresetHdv);
    pick(kMotionBlurMenu, motionBlurItem(kEightPasses));
    const refpictures::Picture changed = panel();
    saved = save(false);
    EXPECT_EQ(saved["RenderSize"], "1440 1080");
    EXPECT_EQ(saved["PixelAspect"], "\"6\"");
    EXPECT_EQ(saved["MotionBlurPasses"], "8");

    // A change undone leaves the model as it was saved.
    pick(kMotionBlurMenu, motionBlurItem(kSixteenPasses));
    undoTo(changed);
    EXPECT_EQ(save(false)["MotionBlurPasses"], "8");

    // A new document with other values, left unsaved for the project.
    ASSERT_TRUE(user->keys({"ctrl+n"}));
    ASSERT_TRUE(settles());
    pick(kMotionBlurMenu, motionBlurItem(kSixteenPasses));
    ASSERT_TRUE(user->answerQuestion({"ctrl+o"}, kSaveQuestionNoX, kSaveQuestionNoY));
    ASSERT_TRUE(user->answerFileDialog({}, project, true));
    EXPECT_TRUE(comesToShow(changed)) << "the opened project's values were not shown";
}

// ------------------------------------------------------------------------ on its own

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
        host = window("host", vqRect(0, 100, 1280, 100 + 407));
        panel = std::make_unique<OrvikOutputPanel>(host, *scenes);
        panel->show();
    }
    void TearDown() override {
        panel.reset();
        freePictureCache();  // the size fields' spin buttons, freed by the program at exit
        scenes.reset();
        installedShell_.reset();
        DisplayTest::TearDown();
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

    std::unique_ptr<OrvikSceneManager> scenes;
    std::unique_ptr<OrvikOutputPanel> panel;
    vqWindow* host = nullptr;

  private:
    AppShellServices shell_;
    std::optional<ScopedService<vqShellServices>> installedShell_;
};

TEST_F(OutputPanelDisplayTest, EachArrangementLooksAsItsReference) {
    struct Layout {
        const char* name;
        int width, height;
    };
    const Layout layouts[] = {
        {"output-row", 1270, 65}, {"output-two-columns", 295, 233}, {"output-one-column", 150, 407}};
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        panel->setRect(vqRect(0, 0, layout.width, layout.height));
        panel->invalidate(1, 1);
        settle();
        EXPECT_TRUE(showsReference(layout.name));
    }
}

}  // namespace
}  // namespace displaytest
