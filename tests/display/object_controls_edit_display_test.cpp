// The Object Controls panel following the selection and editing it, in the program on the X
// display, driven with xdotool as a user drives it. The project is the twenty-character title, its
// letters 30 deep but for the R, which keeps the project style's depth of 8. A letter clicked in
// the 3D Preview brings its page with its values (reference picture); with two letters of
// different depth selected the page shows the first one's. A depth typed into the page changes the
// letter in the 3D Preview and the mesh the saved project builds, and Ctrl+Z gives back the view,
// the page and the mesh.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/bounds3d.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/services.h"
#include "document/project_file.h"
#include "document/scene_manager.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion_geometry/object_x_geometry_builders.h"
#include "tests/display/title_view_fixture.h"
#include "tests/document/document_test_classes.h"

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
constexpr double kKeptDepth = 8;

// How deep the mesh of the letter is that the project, opened as the program opens it, builds:
// the extent of its box along the extrusion; -1 when the project or the letter cannot be read.
double meshDepthOf(TestFolders& folders, const std::string& project, const char* letter) {
    if (project.empty()) return -1;
    registerDocumentTestClasses();
    // The program's own builders make the meshes, as the views and renderers ask for them.
    ObjectXGeometryBuilderSet builders;
    ScopedService<ObjectXGeometryBuilders> installed(builders);
    const std::string path = folders.path("Saved.vqa");
    TestFolders::writeFile(path, project);
    OrvikSceneManager opened;
    if (opened.openProject(path.c_str(), ProjectOpenOptions{}) != 0) return -1;
    SceneX* scene = opened.getDocumentScene();
    ObjectX* object =
        scene ? ObjectX::fromMember(scene->findMember(kMemberTypeObject, letter)) : nullptr;
    if (!object) return -1;
    Bounds3D box;
    object->computeBounds(box, kQualityPreview);
    return box.isEmpty() ? -1 : box.maxZ - box.minZ;
}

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
        project = writeTwoDepthTitle(folders, whyNot);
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
    // The project saved with Ctrl+S once the view shows what was done, as the program wrote it.
    std::string save() {
        if (!settles([&] { return view(); })) return "";
        return programtest::removedThenWritten(project, [&] { return user->keys({"ctrl+s"}); });
    }
    // A number typed into the Depth field of the page shown, in place of its text, then Return,
    // and the pointer away.
    void typeDepth(const std::string& depth) {
        // The keys go to the field once the program has given it the focus, which shows no
        // mark to wait for: the clicks are let through first.
        ASSERT_TRUE(displaytest::xdo({"mousemove", "--window", std::to_string(frame),
                                      std::to_string(kEditPanelLeft + kDepthFieldX),
                                      std::to_string(kEditPanelTop + kDepthFieldY), "click",
                                      "--repeat", "2", "1", "sleep", "0.5"}));
        std::vector<std::string> typed = {"End", "BackSpace", "BackSpace", "BackSpace",
                                          "BackSpace"};
        for (char c : depth)
            typed.emplace_back(1, c);
        typed.emplace_back("Return");
        ASSERT_TRUE(user->keys(typed));
        ASSERT_TRUE(displaytest::xdo({"mousemove", "1270", "1010"}));
    }
    ::testing::AssertionResult matchesReference(const std::string& name) {
        return refpictures::matchesReferenceFile(panel(), kEditReferences + "/" + name + ".png",
                                                 name, kEditPanelTolerance, kEditScreenshots);
    }

    TestFolders folders;
    std::string project;
    programtest::ProgramScreen screen;
    programtest::ProgramProcess program;
    Window frame = 0;
    std::optional<programtest::ProgramGestures> user;
    bool edited = false;
};

TEST_F(ObjectControlsEditProgramTest, ALettersValuesShowAndTheFirstSelectedIsTheOneShown) {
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
}

TEST_F(ObjectControlsEditProgramTest, ATypedDepthIsTheMeshsDepthUntilUndone) {
    // The R clicked: its page, its depth in the view.
    const refpictures::Picture before = panel();
    clickThenAway(kLetterRX, kLetterRY);
    ASSERT_TRUE(changesFrom([&] { return panel(); }, before)) << "the R's page did not show";
    const refpictures::Picture letterR = panel();
    ASSERT_TRUE(settles([&] { return view(); }));
    const refpictures::Picture shallow = view();

    // A depth of 20 typed: the preview draws the R deeper, and its mesh is 20 deep.
    edited = true;
    typeDepth("20");
    ASSERT_TRUE(changesFrom([&] { return view(); }, shallow)) << "the view did not change";
    EXPECT_NEAR(meshDepthOf(folders, save(), kKeptLetter), 20, 1e-6);

    // Ctrl+Z gives back view, page and mesh.
    ASSERT_TRUE(user->keys({"ctrl+z"}));
    EXPECT_TRUE(comesBackTo([&] { return view(); }, shallow)) << "Ctrl+Z left the view as it was";
    EXPECT_TRUE(comesBackTo([&] { return panel(); }, letterR)) << "the page kept the typed depth";
    EXPECT_NEAR(meshDepthOf(folders, save(), kKeptLetter), kKeptDepth, 1e-6);
}

}  // namespace
