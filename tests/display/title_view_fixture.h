#pragma once
// The program on the X display with a project holding a twenty-character title extruded from the
// test font, each character its own object, in front of the main camera of the 3D Preview; the
// fixture starts it, grabs the scene view and drives it with xdotool as a user does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>
#include <unistd.h>

#include "core/command_io.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "tests/display/display_fixture.h"
#include "tests/display/program_gestures.h"
#include "tests/display/program_process.h"
#include "tests/support/reference_pictures.h"
#include "tests/support/render_test_scene.h"
#include "tests/support/test_folders.h"
#include "tests/test_folders.h"

namespace titleview {

inline const std::string kSceneViewReferences = testDataFolder() + "/reference/views";
// Where a test leaves the pictures it compared: a folder of the running test's own, so that
// tests running side by side never overwrite each other's pictures.
inline std::string sceneViewScreenshots() {
    std::string folder = screenshotFolder() + "/views";
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!test) return folder;
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterised tests carry '/' in their names.
    for (char& c : name)
        if (c == '/') c = '_';
    return folder + "/" + name;
}
constexpr refpictures::Tolerance kSceneViewTolerance{24, 60};
// The same frame drawn twice is the same picture; a selection mark changes a few pixels.
constexpr int kSceneViewChangedPixels = 3;

// The 3D Preview's split menu in the frame window; its items from the top: one view, two stacked,
// two side by side, four.
constexpr int kSplitMenuX = 92, kSplitMenuY = 582;
constexpr int kSplitItemX = 110, kFirstSplitItemY = 605, kSplitItemHeight = 25;
// The 3D Preview's one view inside the frame window (in window coordinates), a few pixels in from
// its edges.
constexpr int kViewLeft = 40, kViewTop = 143, kViewWidth = 630, kViewHeight = 424;
// The Panel menu's title in the frame window's menu bar.
constexpr int kPanelMenuX = 163, kMenuBarY = 12;
// The stem of the title's R, and open ground in front of the title.
constexpr int kCharacterX = 235, kCharacterY = 355;
constexpr int kGroundX = 150, kGroundY = 543;

// The title: twenty characters extruded from the test font, each its own object and face.
// Two presses closer than this in time are a double click.
constexpr useconds_t kDoubleClickMicroseconds = 600000;

constexpr const char* kTitleText = "ViewRedrawTitle20Chr";
// The characters are 72 units to the em; scaled down in x and y the title spans about 460 units,
// centred on the origin the main camera looks at, while it keeps the project style's depth.
constexpr double kTitleScale = 0.5;
// The main camera looks from the front right, at 45 degrees; the title turns towards it, so that
// its characters read face-on.
constexpr double kTurnCos = 0.70710678118654752;

// The keyword blocks of the title's faces and characters, as a project holds them; "" with the
// reason in whyNot when the test font is missing.
inline std::string titleBlocks(std::string& whyNot) {
    rendertest::SceneOptions options;
    options.text = kTitleText;
    options.bevel = 0.0;
    options.withSphere = false;
    options.withFloor = false;
    auto title = rendertest::RenderTestScene::make(options, whyNot);
    if (!title) return "";
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    for (ObjectX* character : title->characters) {
        Transform& placing = character->getTransform();
        const Vector3 at = placing.getTranslate();
        const double along = (at[0] - title->textWidth * 0.5) * kTitleScale;
        placing.setTranslate({along * kTurnCos, 0.0, -along * kTurnCos});
        placing.setRotate({0.0, 45.0, 0.0});
        placing.setScale({kTitleScale, kTitleScale, 1.0});
        Profile* face = character->getFace();
        if (!face || writeBlock(face, io) != 0 || writeBlock(character, io) != 0) {
            whyNot = "the title could not be written";
            return "";
        }
    }
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// The test project: the flying-title project with the twenty-character title in front of its
// main camera, after the project's own object. "" with the reason in whyNot when it cannot be made.
inline std::string writeTitleProject(TestFolders& folders, std::string& whyNot) {
    std::string project = TestFolders::readFile(testDataFolder() + "/projects/Flying Title.vqa");
    const std::string marker = " end ObjectP\n";
    const size_t at = project.find(marker);
    if (at == std::string::npos) {
        whyNot = "the flying-title project has no object";
        return "";
    }
    const std::string title = titleBlocks(whyNot);
    if (title.empty()) return "";
    project.insert(at + marker.size(), title);
    const std::string path = folders.path("Title.vqa");
    TestFolders::writeFile(path, project);
    return path;
}

// How many pixels of the two pictures differ by more than the tolerance in some channel; -1 when
// their sizes differ.
inline int differingPixels(const refpictures::Picture& a, const refpictures::Picture& b) {
    if (a.rgba.size() != b.rgba.size()) return -1;
    return refpictures::countDifferences(a, b, kSceneViewTolerance.perChannel).off;
}

// Whether the views have drawn something: their area is no longer one colour.
inline bool hasDrawn(const refpictures::Picture& p) {
    for (size_t at = 4; at + 3 < p.rgba.size(); at += 4)
        for (size_t c = 0; c < 3; ++c)
            if (p.rgba[at + c] != p.rgba[c]) return true;
    return false;
}

class TitleViewDisplayTest : public testing::Test {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        std::string whyNot;
        const std::string project = writeTitleProject(folders, whyNot);
        ASSERT_FALSE(project.empty()) << whyNot;
        adjustProject(project);
        ASSERT_TRUE(program.start({project}, folders.path("view.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        // The panel opens with four views: once they have drawn, the title is looked at through
        // the main camera alone. Four software-rendered views take long under the sanitizers.
        ASSERT_TRUE(programtest::programWaitFor([&] { return hasDrawn(view()); }, 40000));
        chooseLayout(1);
    }
    void TearDown() override {
        // A test that leaves the document edited ends the program without its save question.
        if (frame == 0 || !closesCleanly) return;
        screen.close(frame);
        EXPECT_EQ(program.waitForExit(), 0);
        EXPECT_FALSE(programtest::programHasSanitizerReport(program.errors())) << program.errors();
    }

    // A test's changes to the project file before the program opens it.
    virtual void adjustProject(const std::string& /*path*/) {}
    static bool hasDrawn(const refpictures::Picture& p) { return titleview::hasDrawn(p); }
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
                const int off = haveReference ? differingPixels(shown, expected) : -1;
                return off >= 0 && off <= kSceneViewTolerance.maxOffPixels;
            },
            // A layout change redraws in software under the sanitizers, beside other tests.
            20000);
        return refpictures::matchesReferenceFile(shown, path, reference, kSceneViewTolerance,
                                                 sceneViewScreenshots());
    }
    // The view once it has stopped changing (the same picture over five looks in a row), or as
    // it stands when it keeps changing for long.
    refpictures::Picture settledView() {
        refpictures::Picture last = view();
        int sameLooks = 0;
        programtest::programWaitFor(
            [&] {
                refpictures::Picture now = view();
                sameLooks = differingPixels(now, last) == 0 ? sameLooks + 1 : 0;
                last = std::move(now);
                return sameLooks >= 5;
            },
            20000);
        return last;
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
    // The split menu's item (1 one view to 4 four views) chosen, until the views show another
    // layout. (Only a layout other than the one shown may be chosen.)
    void chooseLayout(int item) {
        const refpictures::Picture before = view();
        for (int attempt = 0; attempt < 3; ++attempt) {
            chooseSplitMenuItem(item);
            if (HasFatalFailure() || changesFrom(before)) return;
        }
        ADD_FAILURE() << "the views kept their layout after three choices of item " << item;
    }
    // The item is clicked once the menu is on the screen, as a user picks it: the menu drops
    // below its button, one row per item whatever the layout shown.
    void chooseSplitMenuItem(int item) {
        ASSERT_TRUE(gestures().pickMenuItem(kSplitMenuX, kSplitMenuY, kSplitItemX,
                                            kFirstSplitItemY + (item - 1) * kSplitItemHeight))
            << "split menu item " << item;
    }
    // The Panel menu's item (1 the first), chosen with the keyboard once the menu shows.
    void choosePanelItem(int item) {
        ASSERT_TRUE(gestures().chooseMenuItemByKeys(kPanelMenuX, kMenuBarY, item))
            << "Panel menu item " << item;
    }
    programtest::ProgramGestures gestures() { return {screen, program, frame}; }
    // A click at a point of the frame window.
    bool clickAt(int x, int y) { return gestures().clickAt(x, y); }

    TestFolders folders;
    programtest::ProgramScreen screen;
    programtest::ProgramProcess program;
    Window frame = 0;
    bool closesCleanly = true;
};

}  // namespace titleview
