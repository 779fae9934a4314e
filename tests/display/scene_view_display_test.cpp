// The 3D Preview's scene view in the program on the X display, driven with xdotool as a user
// drives it: the view shows a title of twenty blocks through the main camera; a click on a block
// picks it (the view draws its selection mark) and a click on the ground lets it go; a drag in
// Light mode turns the light and one Ctrl+Z gives it back, the view repainting after each edit.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/display/display_fixture.h"
#include "tests/display/program_process.h"
#include "tests/support/reference_pictures.h"
#include "tests/support/test_folders.h"

namespace {

const std::string kSceneViewReferences = std::string(TOLBRENT_TEST_DATA) + "/reference/views";
const std::string kSceneViewScreenshots = std::string(TOLBRENT_SCREENSHOTS) + "/views";
constexpr refpictures::Tolerance kSceneViewTolerance{24, 60};
// The same frame drawn twice is the same picture; a selection mark changes a few pixels.
constexpr int kSceneViewChangedPixels = 3;

// The scene view inside the frame window (in window coordinates), a few pixels in from its edges.
constexpr int kViewLeft = 40, kViewTop = 102, kViewWidth = 630, kViewHeight = 488;
// A block near the middle of the title, and open ground in front of it.
constexpr int kBlockX = 368, kBlockY = 342;
constexpr int kGroundX = 150, kGroundY = 540;

// The test project: the flying-title project with twenty blocks standing in a line for the
// characters of a title, in front of its main camera.
std::string writeTitleProject(TestFolders& folders) {
    std::string project =
        TestFolders::readFile(std::string(TOLBRENT_TEST_DATA) + "/projects/Flying Title.vqa");
    const std::string marker = " end ObjectP\n";
    const size_t at = project.find(marker);
    if (at == std::string::npos) return "";
    std::string blocks;
    for (int n = 0; n < 20; ++n) {
        blocks += " begin ObjectP\n  name \"Character " + std::to_string(n + 1) + "\"\n";
        blocks += "  translate " + std::to_string(-152 + 16 * n) + " 10 0\n";
        blocks += "  primitiveType CUBE\n  primVal1 12\n  primVal2 20\n  primVal3 8\n";
        blocks += " end ObjectP\n";
    }
    project.insert(at + marker.size(), blocks);
    const std::string path = folders.path("Title.vqa");
    TestFolders::writeFile(path, project);
    return path;
}

// How many pixels of the two pictures differ by more than the tolerance in some channel.
int differingPixels(const refpictures::Picture& a, const refpictures::Picture& b) {
    if (a.rgba.size() != b.rgba.size()) return -1;
    int count = 0;
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4) {
        for (size_t c = 0; c < 3; ++c) {
            if (std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) >
                kSceneViewTolerance.perChannel) {
                ++count;
                break;
            }
        }
    }
    return count;
}

class SceneViewDisplayTest : public testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no X display (scripts/test runs these under xvfb-run)";
        if (!screen.isOpen()) GTEST_SKIP() << "the display could not be opened";
        ASSERT_TRUE(displaytest::xdo({"mousemove", "1270", "1010"}))
            << "xdotool is needed (scripts/setup)";
        const std::string project = writeTitleProject(folders);
        ASSERT_FALSE(project.empty());
        ASSERT_TRUE(program.start({project}, folders.path("view.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
    }
    void TearDown() override {
        // A test that leaves the document edited ends the program without its save question.
        if (frame == 0 || !closesCleanly) return;
        screen.close(frame);
        EXPECT_EQ(program.waitForExit(), 0);
        EXPECT_FALSE(programtest::programHasSanitizerReport(program.errors())) << program.errors();
    }

    refpictures::Picture view() {
        return screen.grab(frame, kViewLeft, kViewTop, kViewWidth, kViewHeight);
    }
    // The view once it has drawn the title, as its reference has it.
    ::testing::AssertionResult showsTitle(const std::string& reference) {
        const std::string path = kSceneViewReferences + "/" + reference + ".png";
        refpictures::Picture expected, shown;
        const bool haveReference = refpictures::readPng(path, expected);
        programtest::programWaitFor(
            [&] {
                shown = view();
                return haveReference &&
                       differingPixels(shown, expected) <= kSceneViewTolerance.maxOffPixels;
            },
            10000);
        return refpictures::matchesReferenceFile(shown, path, reference, kSceneViewTolerance,
                                                 kSceneViewScreenshots);
    }
    // Waits until the view shows something else than `before` (true), or the time runs out.
    bool changesFrom(const refpictures::Picture& before) {
        return programtest::programWaitFor(
            [&] { return differingPixels(view(), before) > kSceneViewChangedPixels; }, 5000);
    }
    bool returnsTo(const refpictures::Picture& before) {
        return programtest::programWaitFor(
            [&] { return differingPixels(view(), before) <= kSceneViewChangedPixels; }, 5000);
    }
    // A click at a point of the frame window.
    bool clickAt(int x, int y) const {
        return displaytest::xdo({"mousemove", "--window", std::to_string(frame), std::to_string(x),
                                 std::to_string(y), "click", "1"});
    }

    TestFolders folders;
    programtest::ProgramScreen screen;
    programtest::ProgramProcess program;
    Window frame = 0;
    bool closesCleanly = true;
};

TEST_F(SceneViewDisplayTest, ShowsTheTitleThroughTheMainCamera) {
    EXPECT_TRUE(showsTitle("title-view"));
}

TEST_F(SceneViewDisplayTest, AClickOnABlockPicksItAndAClickOnTheGroundLetsItGo) {
    ASSERT_TRUE(showsTitle("title-view"));
    const refpictures::Picture before = view();
    ASSERT_TRUE(clickAt(kBlockX, kBlockY));
    EXPECT_TRUE(changesFrom(before)) << "no selection mark on the block";
    ASSERT_TRUE(clickAt(kGroundX, kGroundY));
    EXPECT_TRUE(returnsTo(before)) << "the selection mark stayed";
}

TEST_F(SceneViewDisplayTest, ALightDragTurnsTheLightAndOneUndoGivesItBack) {
    ASSERT_TRUE(showsTitle("title-view"));
    const refpictures::Picture before = view();
    // A click on the ground gives the view the keyboard; L chooses Light mode.
    ASSERT_TRUE(clickAt(kGroundX, kGroundY));
    ASSERT_TRUE(displaytest::xdo({"key", "l"}));
    const std::string w = std::to_string(frame);
    ASSERT_TRUE(displaytest::xdo({"mousemove", "--window", w, "250", "200", "mousedown", "1"}));
    for (const char* x : {"280", "340", "400", "450"})
        ASSERT_TRUE(displaytest::xdo({"mousemove", "--window", w, x, "280"}));
    ASSERT_TRUE(displaytest::xdo({"mouseup", "1"}));
    EXPECT_TRUE(changesFrom(before)) << "the light did not turn";
    ASSERT_TRUE(displaytest::xdo({"key", "ctrl+z"}));
    EXPECT_TRUE(returnsTo(before)) << "one undo did not give the light back";
    closesCleanly = false;
}

}  // namespace
