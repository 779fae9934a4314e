// The Object Controls panel following the selection and editing it, in the program on the X
// display, driven with xdotool as a user drives it. The project is the twenty-character title, its
// letters 30 deep but for the R, which keeps the project style's depth of 8. A letter clicked in
// the 3D Preview brings its page with its values (reference picture); with two letters of
// different depth selected the page shows the first one's; a depth typed into the page changes the
// letter in the 3D Preview, and Ctrl+Z gives back both the view and the page.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "tests/display/title_view_fixture.h"

namespace {

const std::string kEditReferences = testDataFolder() + "/reference/panels";
const std::string kEditScreenshots = screenshotFolder() + "/panels";
// Labels are drawn by the display's fonts: a few pixels of each may differ.
constexpr refpictures::Tolerance kEditPanelTolerance{24, 300};
constexpr int kEditPanelChangedPixels = 20;

// The panel's corner in the frame window (the default layout shows it top right) and the part of
// it looked at: the header and the vector page's panes.
constexpr int kEditPanelLeft = 679, kEditPanelTop = 99;
constexpr int kEditPanelWidth = 340, kEditPanelHeight = 355;
// The R's stem (the fifth letter) and the V (the first) in the 3D Preview's one view.
constexpr int kLetterRX = titleview::kCharacterX, kLetterRY = titleview::kCharacterY;
constexpr int kLetterVX = 148, kLetterVY = 358;
// The Depth slider's field on the vector page, in panel coordinates.
constexpr int kDepthFieldX = 141, kDepthFieldY = 198;
constexpr const char* kDeepStyleName = "Deep Letters";
constexpr const char* kKeptLetter = "Char4";

// The title project with a second style of depth 30 on every letter but the R.
std::string writeTwoDepthTitle(TestFolders& folders, std::string& whyNot) {
    const std::string path = titleview::writeTitleProject(folders, whyNot);
    if (path.empty()) return "";
    std::string project = TestFolders::readFile(path);
    const size_t styleStart = project.find(" begin ObjectXStyle\n");
    const size_t styleEnd = project.find(" end ObjectXStyle\n", styleStart);
    if (styleStart == std::string::npos || styleEnd == std::string::npos) {
        whyNot = "the project has no style";
        return "";
    }
    std::string deep = project.substr(styleStart, styleEnd + 18 - styleStart);
    deep.replace(deep.find("\"defaultObjXStyle\""), 18, std::string("\"") + kDeepStyleName + "\"");
    deep.replace(deep.find("depth 8\n"), 8, "depth 30\n");
    project.insert(styleEnd + 18, deep);
    // Every letter's block names the style after its name; the R's stays.
    const std::string styleLine = "style \"defaultObjXStyle\"";
    for (size_t at = project.find("begin ObjectX\n"); at != std::string::npos;
         at = project.find("begin ObjectX\n", at + 1)) {
        const size_t name = project.find("name \"", at);
        const size_t style = project.find(styleLine, at);
        if (name == std::string::npos || style == std::string::npos) break;
        if (project.compare(name + 6, std::string(kKeptLetter).size() + 1,
                            std::string(kKeptLetter) + "\"") == 0)
            continue;
        project.replace(style, styleLine.size(), std::string("style \"") + kDeepStyleName + "\"");
    }
    TestFolders::writeFile(path, project);
    return path;
}

class ObjectControlsEditProgramTest : public testing::Test {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        std::string whyNot;
        const std::string project = writeTwoDepthTitle(folders, whyNot);
        ASSERT_FALSE(project.empty()) << whyNot;
        ASSERT_TRUE(program.start({project}, folders.path("edit.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        user.emplace(screen, program, frame);
        // Four software-rendered views take long under the sanitizers.
        ASSERT_TRUE(
            programtest::programWaitFor([&] { return titleview::hasDrawn(view()); }, 40000));
        ASSERT_TRUE(programtest::programWaitFor([&] { return titleview::hasDrawn(panel()); }));
        // The title looked at through the main camera alone, its letters large enough to click.
        const refpictures::Picture fourViews = view();
        ASSERT_TRUE(user->pickMenuItem(titleview::kSplitMenuX, titleview::kSplitMenuY,
                                       titleview::kSplitItemX, titleview::kFirstSplitItemY));
        ASSERT_TRUE(changesFrom([&] { return view(); }, fourViews)) << "the views kept four";
    }
    void TearDown() override {
        // A test that leaves the document edited ends the program without its save question.
        if (frame == 0 || HasFailure() || edited) return;
        screen.close(frame);
        EXPECT_EQ(program.waitForExit(), 0);
        EXPECT_FALSE(programtest::programHasSanitizerReport(program.errors())) << program.errors();
    }

    refpictures::Picture panel() {
        return screen.grab(frame, kEditPanelLeft, kEditPanelTop, kEditPanelWidth, kEditPanelHeight);
    }
    refpictures::Picture view() {
        return screen.grab(frame, titleview::kViewLeft, titleview::kViewTop, titleview::kViewWidth,
                           titleview::kViewHeight);
    }
    static int differing(const refpictures::Picture& a, const refpictures::Picture& b) {
        if (a.rgba.size() != b.rgba.size()) return -1;
        return refpictures::countDifferences(a, b, kEditPanelTolerance.perChannel).off;
    }
    // What grab shows no longer changes: three looks in a row alike.
    template <class Grab>
    bool settles(Grab grab) {
        refpictures::Picture last = grab();
        int sameLooks = 0;
        return programtest::programWaitFor(
            [&] {
                refpictures::Picture now = grab();
                const int off = differing(now, last);
                sameLooks = off >= 0 && off <= kEditPanelChangedPixels ? sameLooks + 1 : 0;
                last = std::move(now);
                return sameLooks >= 3;
            },
            20000);
    }
    template <class Grab>
    bool changesFrom(Grab grab, const refpictures::Picture& before) {
        return programtest::programWaitFor(
                   [&] { return differing(grab(), before) > kEditPanelChangedPixels; }, 20000) &&
               settles(grab);
    }
    template <class Grab>
    bool comesBackTo(Grab grab, const refpictures::Picture& shown) {
        return programtest::programWaitFor(
            [&] {
                const int off = differing(grab(), shown);
                return off >= 0 && off <= kEditPanelChangedPixels;
            },
            20000);
    }
    // A click (with Shift held to add to the selection), then the pointer away so that no
    // tooltip covers what is looked at.
    void clickThenAway(int x, int y, bool adding = false) {
        if (adding) {
            ASSERT_TRUE(displaytest::xdo({"mousemove", "--window", std::to_string(frame),
                                          std::to_string(x), std::to_string(y), "keydown", "shift",
                                          "click", "1", "keyup", "shift"}));
        } else {
            ASSERT_TRUE(user->clickAt(x, y));
        }
        ASSERT_TRUE(displaytest::xdo({"mousemove", "1270", "1010"}));
    }
    ::testing::AssertionResult matchesReference(const std::string& name) {
        return refpictures::matchesReferenceFile(panel(), kEditReferences + "/" + name + ".png",
                                                 name, kEditPanelTolerance, kEditScreenshots);
    }

    TestFolders folders;
    programtest::ProgramScreen screen;
    programtest::ProgramProcess program;
    Window frame = 0;
    std::optional<programtest::ProgramGestures> user;
    bool edited = false;
};

TEST_F(ObjectControlsEditProgramTest, ALettersValuesShowAndATypedDepthIsDrawnUntilUndone) {
    // The R clicked: its page with its depth.
    refpictures::Picture before = panel();
    clickThenAway(kLetterRX, kLetterRY);
    ASSERT_TRUE(changesFrom([&] { return panel(); }, before)) << "the R's page did not show";
    EXPECT_TRUE(matchesReference("object-controls-letter"));
    const refpictures::Picture letterR = panel();

    // The V alone shows its own depth; with the R added it stays the V's page: the first
    // selected is the one shown.
    clickThenAway(kLetterVX, kLetterVY);
    ASSERT_TRUE(changesFrom([&] { return panel(); }, letterR)) << "the V's depth did not show";
    const refpictures::Picture letterV = panel();
    ASSERT_TRUE(settles([&] { return view(); }));
    const refpictures::Picture vSelected = view();
    clickThenAway(kLetterRX, kLetterRY, true);
    // The R's selection mark (a few pixels) shows that it joined the selection.
    ASSERT_TRUE(programtest::programWaitFor(
        [&] {
            return titleview::differingPixels(view(), vSelected) >
                   titleview::kSceneViewChangedPixels;
        },
        20000))
        << "the R was not added";
    ASSERT_TRUE(settles([&] { return panel(); }));
    EXPECT_LE(differing(panel(), letterV), kEditPanelChangedPixels);
    EXPECT_TRUE(matchesReference("object-controls-two-depths"));
    // The other way round, the R's.
    clickThenAway(kLetterRX, kLetterRY);
    clickThenAway(kLetterVX, kLetterVY, true);
    ASSERT_TRUE(comesBackTo([&] { return panel(); }, letterR)) << "the R's page did not show";

    // A depth typed for the R: the preview draws it deeper; Ctrl+Z gives back view and page.
    clickThenAway(kLetterRX, kLetterRY);
    ASSERT_TRUE(comesBackTo([&] { return panel(); }, letterR));
    ASSERT_TRUE(settles([&] { return view(); }));
    const refpictures::Picture shallow = view();
    edited = true;
    ASSERT_TRUE(displaytest::xdo({"mousemove", "--window", std::to_string(frame),
                                  std::to_string(kEditPanelLeft + kDepthFieldX),
                                  std::to_string(kEditPanelTop + kDepthFieldY), "click", "--repeat",
                                  "2", "1"}));
    ASSERT_TRUE(user->keys(
        {"End", "BackSpace", "BackSpace", "BackSpace", "BackSpace", "8", "0", "Return"}));
    ASSERT_TRUE(displaytest::xdo({"mousemove", "1270", "1010"}));
    ASSERT_TRUE(changesFrom([&] { return view(); }, shallow)) << "the view did not change";
    ASSERT_TRUE(user->keys({"ctrl+z"}));
    EXPECT_TRUE(comesBackTo([&] { return view(); }, shallow)) << "Ctrl+Z left the view as it was";
    EXPECT_TRUE(comesBackTo([&] { return panel(); }, letterR)) << "the page kept the typed depth";
}

}  // namespace
