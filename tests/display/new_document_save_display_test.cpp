// A new document saved and opened again in the program on the X display, as a user does it: Ctrl+S
// on the untitled document asks for the file through the save chooser, the program writes it and
// goes on running; the program started on that file opens it without a word on its error stream.
// File > Save Scene As on a new document that holds objects, and again on the saved one, writes
// each file with the objects and the program goes on.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <string>

#include "tests/display/program_chooser.h"
#include "tests/display/program_gestures.h"
#include "tests/display/saved_picture.h"
#include "tests/display/title_view_fixture.h"

namespace {

class NewDocumentSaveDisplayTest : public testing::Test {
  protected:
    void SetUp() override { SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen); }

    // The program started with args, its frame window up and its views drawn.
    void startProgram(programtest::ProgramProcess& program, const std::vector<std::string>& args,
                      const std::string& errorsFile) {
        ASSERT_TRUE(program.start(args, folders.path(errorsFile)));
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
    static bool running(const programtest::ProgramProcess& program) {
        int status = 0;
        return program.pid > 0 && waitpid(program.pid, &status, WNOHANG) == 0;
    }

    TestFolders folders;
    programtest::ProgramScreen screen;
    Window frame = 0;
};

TEST_F(NewDocumentSaveDisplayTest, ANewDocumentSavesAndOpensAgainWithoutComplaint) {
    const std::string project = folders.path("saved.vqa");
    {
        programtest::ProgramProcess program;
        startProgram(program, {"--new"}, "save.stderr");
        if (HasFatalFailure()) return;
        const programtest::ProgramGestures gestures(screen, program, frame);
        const std::string text = programtest::removedThenWritten(project, [&] {
            return bool(gestures.answerFileDialog({"ctrl+s"}, project, false));
        });
        ASSERT_FALSE(text.empty()) << program.errors();
        // The program goes on after the save: the next command is still answered.
        EXPECT_FALSE(programtest::programWaitFor([&] { return !running(program); }, 3000))
            << "the program ended after the save\n"
            << program.errors();
        const std::string errors = program.errors();
        EXPECT_FALSE(programtest::programHasSanitizerReport(errors)) << errors;
    }
    programtest::ProgramProcess reopened;
    startProgram(reopened, {project}, "open.stderr");
    if (HasFatalFailure()) return;
    const std::string errors = reopened.errors();
    EXPECT_EQ(errors.find("bad link"), std::string::npos) << errors;
    EXPECT_FALSE(programtest::programHasSanitizerReport(errors)) << errors;
}

// The File menu's Save Scene As: the item above Save Picture.
constexpr int kSaveSceneAsY = programtest::kSavePictureY - 24;

TEST_F(NewDocumentSaveDisplayTest, SaveSceneAsWritesANewDocumentWithObjectsAndTheProgramGoesOn) {
    programtest::ProgramProcess program;
    startProgram(program, {"--new"}, "save-as.stderr");
    if (HasFatalFailure()) return;
    const programtest::ProgramGestures gestures(screen, program, frame);
    // Two spheres (Object > Create 3D Primitive > Sphere, Ctrl+P).
    ASSERT_TRUE(gestures.keys({"ctrl+p"}));
    ASSERT_TRUE(gestures.keys({"ctrl+p"}));
    for (const char* name : {"first.vqa", "second.vqa"}) {
        SCOPED_TRACE(name);
        const std::string project = folders.path(name);
        const std::string text = programtest::removedThenWritten(project, [&] {
            const auto chosen =
                gestures.pickMenuItem(programtest::kFileMenuX, programtest::kMenuBarY,
                                      programtest::kSavePictureX, kSaveSceneAsY);
            EXPECT_TRUE(chosen);
            const auto answered = chosen ? gestures.answerFileDialog({}, project, false) : chosen;
            EXPECT_TRUE(answered);
            return bool(answered);
        });
        ASSERT_FALSE(text.empty()) << (running(program) ? "" : "the program ended\n")
                                   << program.errors();
        EXPECT_NE(text.find("name \"Primitive.2\""), std::string::npos) << text.substr(0, 2000);
        EXPECT_FALSE(programtest::programWaitFor([&] { return !running(program); }, 3000))
            << "the program ended after Save Scene As\n"
            << program.errors();
    }
    const std::string errors = program.errors();
    EXPECT_FALSE(programtest::programHasSanitizerReport(errors)) << errors;
}

}  // namespace
