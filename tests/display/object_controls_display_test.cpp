// The Object Controls panel in the program on the X display, driven with xdotool as a user
// drives it: a cube clicked in the 3D Preview brings its page (Info, smoothness and the primitive
// settings), the panel closed and opened again from the Panel menu shows the same page, compared
// with its reference picture, and a pane twirled shut and open again restacks the page and
// comes back to the same picture.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "tests/display/display_fixture.h"
#include "tests/display/program_gestures.h"
#include "tests/display/program_process.h"
#include "tests/support/reference_pictures.h"
#include "tests/support/test_folders.h"
#include "tests/test_folders.h"

namespace {

const std::string kObjectControlsReferences = testDataFolder() + "/reference/panels";
const std::string kObjectControlsScreenshots = screenshotFolder() + "/panels";
// Labels are drawn by the display's fonts: a few pixels of each may differ.
constexpr refpictures::Tolerance kObjectControlsTolerance{24, 300};
constexpr int kObjectControlsChangedPixels = 20;

// The panel's corner in the frame window (the default layout shows it top right) and the part
// of it looked at: the header and the primitive page's three panes.
constexpr int kPanelLeft = 679, kPanelTop = 99;
constexpr int kPanelWidth = 340, kPanelHeight = 330;
// The twirl of the third pane ("Primitive Settings"), in panel coordinates: the pane starts 5
// below the closed Info pane and the open smoothness pane.
constexpr int kPrimitiveTwirlX = 20, kPrimitiveTwirlY = 165;
// A point of the cube in the 3D Preview's top-left view.
constexpr int kCubeX = 193, kCubeY = 240;
// The Panel menu in the frame window's menu bar; Object Controls is its sixth item.
constexpr int kPanelMenuX = 163, kMenuBarY = 12;
constexpr int kObjectControlsItem = 6;

// The flying-title project with its cube made large enough to click in the views.
std::string writeCubeProject(TestFolders& folders) {
    std::string project = TestFolders::readFile(testDataFolder() + "/projects/Flying Title.vqa");
    for (const char* size : {"primVal1 1\n", "primVal2 1\n", "primVal3 1\n"}) {
        const size_t at = project.find(size);
        if (at == std::string::npos) return "";
        project.replace(at + 9, 1, "150");
    }
    const std::string path = folders.path("Cube.vqa");
    TestFolders::writeFile(path, project);
    return path;
}

class ObjectControlsProgramTest : public testing::Test {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        const std::string project = writeCubeProject(folders);
        ASSERT_FALSE(project.empty()) << "the flying-title project has no cube";
        ASSERT_TRUE(program.start({project}, folders.path("controls.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        user.emplace(screen, program, frame);
        ASSERT_TRUE(programtest::programWaitFor([&] { return hasDrawn(panel()); }) && settles());
    }
    void TearDown() override {
        if (frame == 0 || HasFailure()) return;
        screen.close(frame);
        EXPECT_EQ(program.waitForExit(), 0);
        EXPECT_FALSE(programtest::programHasSanitizerReport(program.errors())) << program.errors();
    }

    refpictures::Picture panel() {
        return screen.grab(frame, kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
    }
    static bool hasDrawn(const refpictures::Picture& p) {
        for (size_t at = 4; at + 3 < p.rgba.size(); at += 4)
            for (size_t c = 0; c < 3; ++c)
                if (p.rgba[at + c] != p.rgba[c]) return true;
        return false;
    }
    static int differingPixels(const refpictures::Picture& a, const refpictures::Picture& b) {
        if (a.rgba.size() != b.rgba.size()) return -1;
        return refpictures::countDifferences(a, b, kObjectControlsTolerance.perChannel).off;
    }
    // The panel shows something else than before, and has finished drawing it.
    bool changesFrom(const refpictures::Picture& before) {
        return programtest::programWaitFor(
                   [&] {
                       return differingPixels(panel(), before) > kObjectControlsChangedPixels;
                   },
                   10000) &&
               settles();
    }
    bool comesToShow(const refpictures::Picture& shown) {
        return programtest::programWaitFor(
            [&] {
                const int off = differingPixels(panel(), shown);
                return off >= 0 && off <= kObjectControlsChangedPixels;
            },
            10000);
    }
    bool settles() {
        refpictures::Picture last = panel();
        int sameLooks = 0;
        return programtest::programWaitFor(
            [&] {
                refpictures::Picture now = panel();
                const int off = differingPixels(now, last);
                sameLooks = off >= 0 && off <= kObjectControlsChangedPixels ? sameLooks + 1 : 0;
                last = std::move(now);
                return sameLooks >= 3;
            },
            10000);
    }
    // A click, then the pointer away so that no tooltip covers the panel.
    void clickThenAway(int x, int y) {
        ASSERT_TRUE(user->clickAt(x, y));
        ASSERT_TRUE(displaytest::xdo({"mousemove", "1270", "1010"}));
    }
    // Panel > Object Controls: the menu opened with a click, its item chosen with the keys once
    // the menu shows, until the menu has closed.
    void chooseObjectControls() {
        ASSERT_TRUE(user->chooseMenuItemByKeys(kPanelMenuX, kMenuBarY, kObjectControlsItem));
        ASSERT_TRUE(displaytest::xdo({"mousemove", "1270", "1010"}));
    }
    ::testing::AssertionResult matchesReference(const std::string& name) {
        return refpictures::matchesReferenceFile(panel(),
                                                 kObjectControlsReferences + "/" + name + ".png",
                                                 name, kObjectControlsTolerance,
                                                 kObjectControlsScreenshots);
    }

    TestFolders folders;
    programtest::ProgramScreen screen;
    programtest::ProgramProcess program;
    Window frame = 0;
    std::optional<programtest::ProgramGestures> user;
};

TEST_F(ObjectControlsProgramTest, TheCubesPageOpensFromThePanelMenuAndItsPanesTwirl) {
    // The cube clicked in the views: the panel shows the primitive page.
    refpictures::Picture before = panel();
    clickThenAway(kCubeX, kCubeY);
    ASSERT_TRUE(changesFrom(before)) << "the panel did not show the cube's page";
    const refpictures::Picture cubePage = panel();

    // Closed from the Panel menu, then opened again: the same page.
    chooseObjectControls();
    ASSERT_TRUE(changesFrom(cubePage)) << "the panel did not close";
    chooseObjectControls();
    ASSERT_TRUE(comesToShow(cubePage)) << "the panel did not come back with the cube's page";
    EXPECT_TRUE(matchesReference("object-controls-primitive"));

    // The primitive settings twirled shut, then open: the page restacks and comes back.
    clickThenAway(kPanelLeft + kPrimitiveTwirlX, kPanelTop + kPrimitiveTwirlY);
    ASSERT_TRUE(changesFrom(cubePage)) << "the pane did not close";
    clickThenAway(kPanelLeft + kPrimitiveTwirlX, kPanelTop + kPrimitiveTwirlY);
    EXPECT_TRUE(comesToShow(cubePage)) << "the pane did not open again";
}

}  // namespace
