// File > Collect Files in the program on the X display, as a user does it: the project the program
// has open, with a text-variable file, is collected into a folder typed into the chooser; the
// program says where, the folder holds the project and the file, and the program started on the
// collected project opens it without a word on its error stream.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/display/program_chooser.h"
#include "tests/display/program_gestures.h"
#include "tests/display/saved_picture.h"
#include "tests/display/title_view_fixture.h"

namespace {

// File > Collect Files: the item below Revert to Saved and the separator.
constexpr int kCollectFilesY = programtest::kSavePictureY + 51;

class CollectFilesDisplayTest : public testing::Test {
  protected:
    void SetUp() override { SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen); }

    // The program started on the project, its frame window up and its views drawn.
    void startProgram(programtest::ProgramProcess& program, const std::string& project,
                      const std::string& errorsFile) {
        ASSERT_TRUE(program.start({project}, folders.path(errorsFile)));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        ASSERT_TRUE(programtest::programWaitFor(
            [&] {
                return titleview::hasDrawn(screen.grab(frame, titleview::kViewLeft,
                                                       titleview::kViewTop, titleview::kViewWidth,
                                                       titleview::kViewHeight));
            },
            40000))
            << program.errors();
    }

    TestFolders folders;
    programtest::ProgramScreen screen;
    Window frame = 0;
};

TEST_F(CollectFilesDisplayTest, TheOpenProjectAndItsFilesGoIntoOneFolder) {
    // The flying-title project, naming a text-variable file beside it.
    const std::string variables = folders.path("names.txt");
    TestFolders::writeFile(variables, "Name\nAda\n");
    std::string text = TestFolders::readFile(testDataFolder() + "/projects/Flying Title.vqa");
    const std::string unset = "TextVariableFile \"\"";
    const size_t at = text.find(unset);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, unset.size(), "TextVariableFile \"" + variables + "\"");
    const std::string project = folders.path("work/Flying.vqa");
    TestFolders::writeFile(project, text);

    // The chooser takes a new folder's name in a folder that is there.
    std::filesystem::create_directories(folders.path("out"));
    const std::string folder = folders.path("out/Flying Folder");
    {
        programtest::ProgramProcess program;
        startProgram(program, project, "collect.stderr");
        if (HasFatalFailure()) return;
        const programtest::ProgramGestures gestures(screen, program, frame);
        ASSERT_TRUE(gestures.pickMenuItem(programtest::kFileMenuX, programtest::kMenuBarY,
                                          programtest::kSavePictureX, kCollectFilesY));
        ASSERT_TRUE(programtest::typePathIntoChooser(screen, program.pid, "alt+n", folder))
            << program.errors();
        // The program says where the files went.
        ASSERT_TRUE(gestures.dismissMessageBox()) << program.errors();
        EXPECT_EQ(TestFolders::readFile(folder + "/Tolbrent Files/names.txt"), "Name\nAda\n");
        const std::string collected = TestFolders::readFile(folder + "/Flying.vqa");
        EXPECT_NE(collected.find("TextVariableFile \"" + folder + "/Tolbrent Files/names.txt\""),
                  std::string::npos);
        // The open project still names its own file.
        EXPECT_NE(TestFolders::readFile(project).find(variables), std::string::npos);
        screen.close(frame);
        EXPECT_EQ(program.waitForExit(), 0);
        EXPECT_FALSE(programtest::programHasSanitizerReport(program.errors())) << program.errors();
    }
    programtest::ProgramProcess reopened;
    startProgram(reopened, folder + "/Flying.vqa", "reopen.stderr");
    if (HasFatalFailure()) return;
    const std::string errors = reopened.errors();
    EXPECT_EQ(errors.find("bad link"), std::string::npos) << errors;
    EXPECT_FALSE(programtest::programHasSanitizerReport(errors)) << errors;
}

}  // namespace
