// The program itself on the X display, started as a user starts it, with its home and data
// folders in a test folder: the frame window and its menu bar, every menu, a project named on the
// command line, a missing and a damaged project, no display at all, and two programs side by
// side. Each test starts real processes, watches their windows through Xlib and drives them with
// xdotool; the exit codes and what the programs wrote on stderr are checked too.

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/dialogs/orvik_startup_dialog.h"
#include "app/tolbrent_app.h"
#include "core/command_io.h"
#include "document/preferences_file.h"
#include "tests/display/display_fixture.h"
#include "tests/display/program_gestures.h"
#include "tests/display/program_process.h"
#include "tests/support/reference_pictures.h"
#include "tests/support/test_folders.h"
#include "tests/test_folders.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;
using programtest::kProgramTimeoutMs;
using programtest::ProgramGestures;
using programtest::programHasSanitizerReport;
using programtest::ProgramProcess;
using programtest::ProgramScreen;
using programtest::programWaitFor;

const std::string kProgramReferences = testDataFolder() + "/reference/shell";
const std::string kProgramScreenshots = screenshotFolder() + "/program";

// The menu bar and the workspace window's caption, where the frame draws them (the workspace
// window stands at (25, 25) of the client area, below the 24-pixel bar).
struct ProgramPictureArea {
    const char* name;
    int x, y, width, height;
};
constexpr ProgramPictureArea kMenuBarArea{"frame-menu-bar", 0, 0, 320, 24};
constexpr ProgramPictureArea kWorkspaceCaptionArea{"workspace-caption", 25, 49, 240, 26};
constexpr refpictures::Tolerance kProgramPictureTolerance{24, 40};

class ProgramDisplayTest : public testing::Test {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
    }

    std::string errorsFile(const std::string& name) { return folders.path(name + ".stderr"); }

    // The frame window of a started program, waited for.
    Window frameOf(ProgramProcess& program) {
        return screen.waitForWindow(program.pid, "Tolbrent");
    }

    // The area of the window matches its reference once the program has drawn it: in the
    // window's own picture, or onScreen where the screen shows the window, as a user sees it.
    ::testing::AssertionResult showsReference(Window w, const ProgramPictureArea& area,
                                              const std::string& reference, bool onScreen = false) {
        refpictures::Picture picture;
        const std::string path = kProgramReferences + "/" + reference + ".png";
        refpictures::Picture expected;
        const bool haveReference = refpictures::readPng(path, expected);
        programWaitFor(
            [&] {
                picture = onScreen ? screen.grabOnScreen(w, area.x, area.y, area.width, area.height)
                                   : screen.grab(w, area.x, area.y, area.width, area.height);
                return haveReference &&
                       refpictures::comparePictures(picture, expected, reference,
                                                    kProgramPictureTolerance, kProgramScreenshots);
            },
            10000);
        return refpictures::matchesReferenceFile(picture, path, reference, kProgramPictureTolerance,
                                                 kProgramScreenshots);
    }

    // The start-up dialog of a program started without a project, waited for: it has the frame's
    // title, and its own size.
    Window startupDialogOf(ProgramProcess& program) {
        Window found = 0;
        programWaitFor([&] {
            found = shownStartupDialog(program);
            return found != 0;
        });
        return found;
    }
    Window shownStartupDialog(ProgramProcess& program) {
        for (const auto& [w, title] : screen.windowsOf(program.pid)) {
            const std::pair<int, int> size{OrvikStartupDialog::kWidth,
                                           OrvikStartupDialog::kHeightStandalone};
            if (title == TolbrentApp::kProductName && screen.sizeOf(w) == size) return w;
        }
        return 0;
    }

    // Closes the frame and checks that the program ends well.
    void closeAndExpectCleanExit(ProgramProcess& program, Window frame) {
        screen.close(frame);
        EXPECT_EQ(program.waitForExit(), 0);
        const std::string errors = program.errors();
        EXPECT_FALSE(programHasSanitizerReport(errors)) << errors;
    }

    // Answers the "Attention !" box the program shows with Return.
    void dismissMessageBox(ProgramProcess& program) {
        ASSERT_TRUE(ProgramGestures(screen, program, 0).dismissMessageBox());
    }

    TestFolders folders;
    ProgramScreen screen;
};

TEST_F(ProgramDisplayTest, StartsWithItsFrameAndMenusAndEndsCleanlyWhenClosed) {
    ProgramProcess program;
    ASSERT_TRUE(program.start({"--new"}, errorsFile("start")));
    const Window frame = frameOf(program);
    ASSERT_NE(frame, 0u) << program.errors();
    EXPECT_TRUE(showsReference(frame, kMenuBarArea, kMenuBarArea.name));
    EXPECT_TRUE(showsReference(frame, kWorkspaceCaptionArea, "workspace-caption-untitled"));

    // Every menu of the bar opens from its access key and closes with Escape.
    ASSERT_EQ(screen.shownPopups(), 0) << "a pop-up before any menu was asked for";
    for (const char* key : {"alt+f", "alt+e", "alt+o", "alt+p", "alt+w"}) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(displaytest::xdo({"windowfocus", "--sync", std::to_string(frame)}));
        ASSERT_TRUE(displaytest::xdo({"key", key}));
        EXPECT_TRUE(programWaitFor([&] { return screen.shownPopups() > 0; }, 5000));
        ASSERT_TRUE(displaytest::xdo({"key", "Escape"}));
        EXPECT_TRUE(programWaitFor([&] { return screen.shownPopups() == 0; }, 5000));
    }
    closeAndExpectCleanExit(program, frame);
}

TEST_F(ProgramDisplayTest, FileExitFromTheKeyboardEndsIt) {
    ProgramProcess program;
    ASSERT_TRUE(program.start({"--new"}, errorsFile("exit")));
    const Window frame = frameOf(program);
    ASSERT_NE(frame, 0u) << program.errors();
    ASSERT_TRUE(showsReference(frame, kMenuBarArea, kMenuBarArea.name));
    ASSERT_TRUE(displaytest::xdo({"windowfocus", "--sync", std::to_string(frame)}));
    ASSERT_TRUE(displaytest::xdo({"key", "alt+f"}));
    ASSERT_TRUE(programWaitFor([&] { return screen.shownPopups() > 0; }, 5000));
    ASSERT_TRUE(displaytest::xdo({"key", "x"}));
    EXPECT_EQ(program.waitForExit(), 0);
    EXPECT_FALSE(programHasSanitizerReport(program.errors())) << program.errors();
}

TEST_F(ProgramDisplayTest, OpensTheProjectNamedOnItsCommandLine) {
    ProgramProcess program;
    ASSERT_TRUE(
        program.start({testDataFolder() + "/projects/Flying Title.vqa"}, errorsFile("project")));
    const Window frame = frameOf(program);
    ASSERT_NE(frame, 0u) << program.errors();
    EXPECT_TRUE(showsReference(frame, kWorkspaceCaptionArea, "workspace-caption-flying-title"));
    closeAndExpectCleanExit(program, frame);
}

TEST_F(ProgramDisplayTest, AProjectThatCannotBeOpenedIsSaidAndAnEmptyDocumentStarts) {
    TestFolders::writeFile(folders.path("Damaged.vqa"), "not a project\n\x01\x02 at all\n");
    for (const std::string& project : {folders.path("Missing.vqa"), folders.path("Damaged.vqa")}) {
        SCOPED_TRACE(project);
        ProgramProcess program;
        ASSERT_TRUE(program.start({project}, errorsFile("unopened")));
        dismissMessageBox(program);
        const Window frame = frameOf(program);
        ASSERT_NE(frame, 0u) << program.errors();
        EXPECT_TRUE(showsReference(frame, kWorkspaceCaptionArea, "workspace-caption-untitled"));
        closeAndExpectCleanExit(program, frame);
    }
}

// The frame follows the size the user gives it: made smaller, the workspace is laid out again
// for it (its bottom bar at the new bottom, not cut off); made as large as before, it fills the
// frame as before (its bottom bar and right edge where they were, nothing left unpainted) and the
// menu bar is as wide as the frame again, however often. (The frames inside may stand a pixel
// away from where they stood: their splits are kept as fractions.)
TEST_F(ProgramDisplayTest, TheFrameFollowsItsSizeDownAndBackAgain) {
    ProgramProcess program;
    ASSERT_TRUE(program.start({"--new"}, errorsFile("resize")));
    const Window frame = frameOf(program);
    ASSERT_NE(frame, 0u) << program.errors();
    ASSERT_TRUE(showsReference(frame, kWorkspaceCaptionArea, "workspace-caption-untitled"));
    // Named, not bound: a lambda below captures them.
    const std::pair<int, int> size = screen.sizeOf(frame);
    const int width = size.first, height = size.second;
    ASSERT_GT(width, 1000);
    ASSERT_GT(height, 700);
    // The workspace's bottom bar (the bottom 60 rows, 900 wide), the frame's right edge (the right
    // 60 columns below the menu bar) and the menu bar's right end, in a frame of that size.
    struct Area {
        const char* name;
        int x, y, width, height;
    };
    auto areas = [](int w, int h) {
        return std::vector<Area>{{"bottom-bar", 0, h - 60, 900, 60},
                                 {"right-edge", w - 60, 30, 60, h - 30},
                                 {"menu-bar-end", w - 300, 0, 300, 20}};
    };
    auto grabAll = [&](int w, int h) {
        std::vector<refpictures::Picture> pictures;
        for (const Area& a : areas(w, h))
            pictures.push_back(screen.grab(frame, a.x, a.y, a.width, a.height));
        return pictures;
    };
    // Settled: the same pictures twice in a row.
    std::vector<refpictures::Picture> before;
    ASSERT_TRUE(programWaitFor(
        [&] {
            std::vector<refpictures::Picture> now = grabAll(width, height);
            bool same = !before.empty();
            for (size_t i = 0; same && i < now.size(); ++i)
                same = now[i].rgba == before[i].rgba && !now[i].rgba.empty();
            before = std::move(now);
            return same;
        },
        10000));
    // Whether the area i of a frame of w by h shows what area i of `shown` (the full-size frame)
    // showed; the last one's result kept for the message.
    ::testing::AssertionResult last = ::testing::AssertionSuccess();
    auto shows = [&](size_t i, int w, int h, const refpictures::Picture& expected) {
        const Area a = areas(w, h)[i];
        last = refpictures::comparePictures(screen.grab(frame, a.x, a.y, a.width, a.height),
                                            expected, std::string("resized-") + a.name,
                                            kProgramPictureTolerance, kProgramScreenshots);
        return bool(last);
    };
    auto resize = [&](int w, int h) {
        return displaytest::xdo({"windowsize", "--sync", std::to_string(frame), std::to_string(w),
                                 std::to_string(h)});
    };
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(resize(1000, 700));
        EXPECT_TRUE(programWaitFor([&] { return shows(0, 1000, 700, before[0]); }, 10000)) << last;
        ASSERT_TRUE(resize(width, height));
        for (size_t i = 0; i < before.size(); ++i)
            EXPECT_TRUE(programWaitFor([&] { return shows(i, width, height, before[i]); }, 10000))
                << last;
    }
    closeAndExpectCleanExit(program, frame);
}

TEST_F(ProgramDisplayTest, WithoutADisplayItSaysSoAndEndsWithThree) {
    struct Case {
        const char* display;  // "" unset
        const char* message;
    };
    const Case cases[] = {
        {"", "tolbrent: cannot open the display: "},
        {":97", "tolbrent: cannot open the display :97: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.display);
        ProgramProcess program;
        ASSERT_TRUE(program.start({}, errorsFile("nodisplay"), c.display));
        EXPECT_EQ(program.waitForExit(), 3);
        const std::string errors = program.errors();
        EXPECT_EQ(errors.rfind(c.message, 0), 0u) << errors;
        EXPECT_FALSE(programHasSanitizerReport(errors)) << errors;
    }
}

TEST_F(ProgramDisplayTest, TwoProgramsRunSideBySideAndLeaveAWholePreferencesFile) {
    ProgramProcess first, second;
    ASSERT_TRUE(first.start({"--new"}, errorsFile("first")));
    const Window firstFrame = frameOf(first);
    ASSERT_NE(firstFrame, 0u) << first.errors();
    ASSERT_TRUE(second.start({"--new"}, errorsFile("second")));
    const Window secondFrame = frameOf(second);
    ASSERT_NE(secondFrame, 0u) << second.errors();
    EXPECT_NE(firstFrame, secondFrame);

    // Both close at once: each writes the preferences as it goes.
    screen.close(firstFrame);
    screen.close(secondFrame);
    EXPECT_EQ(first.waitForExit(), 0);
    EXPECT_EQ(second.waitForExit(), 0);
    EXPECT_FALSE(programHasSanitizerReport(first.errors())) << first.errors();
    EXPECT_FALSE(programHasSanitizerReport(second.errors())) << second.errors();

    const std::string prefs = TestFolders::readFile(preferencesFilePath());
    EXPECT_EQ(prefs.rfind(kPreferencesFileHeader, 0), 0u);
    const size_t end = prefs.find_last_not_of(" \r\n");
    const std::string endMark = CommandIO::kEndOfStream;
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(prefs.substr(end + 1 - endMark.size(), endMark.size()), endMark);
    // Nothing written beside it was left behind.
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(preferencesFilePath()).parent_path())) {
        EXPECT_EQ(entry.path().filename().string().rfind(".tolbrent-", 0), std::string::npos)
            << entry.path();
    }
}

// The top-left of the workspace's frames: the 3D Preview and Output tabs of the standard layout.
constexpr ProgramPictureArea kWorkspaceFramesArea{"workspace-frames", 25, 75, 520, 330};

TEST_F(ProgramDisplayTest, TheWorkspaceShowsFramesWithTabs) {
    ProgramProcess program;
    ASSERT_TRUE(program.start({"--new"}, errorsFile("workspace")));
    const Window frame = frameOf(program);
    ASSERT_NE(frame, 0u) << program.errors();
    EXPECT_TRUE(showsReference(frame, kWorkspaceFramesArea, "workspace-frames"));
    closeAndExpectCleanExit(program, frame);
}

// The whole start-up dialog.
constexpr ProgramPictureArea kStartupDialogArea{"startup-dialog", 0, 0, OrvikStartupDialog::kWidth,
                                                OrvikStartupDialog::kHeightStandalone};

TEST_F(ProgramDisplayTest, WithoutAProjectItAsksInItsStartupDialogAndANewSceneOpensTheWorkspace) {
    ProgramProcess program;
    ASSERT_TRUE(program.start({}, errorsFile("startup")));
    const Window dialog = startupDialogOf(program);
    ASSERT_NE(dialog, 0u) << program.errors();
    // Read from the screen: the dialog stands wholly over the frame, before the frame has any
    // panels, and a picture of the window alone could show what the screen does not.
    EXPECT_TRUE(showsReference(dialog, kStartupDialogArea, kStartupDialogArea.name, true));

    ASSERT_TRUE(displaytest::xdo({"windowfocus", "--sync", std::to_string(dialog)}));
    ASSERT_TRUE(displaytest::xdo({"key", "ctrl+n"}));
    EXPECT_TRUE(programWaitFor([&] { return shownStartupDialog(program) == 0; }))
        << "the start-up dialog stayed";
    const Window frame = frameOf(program);
    ASSERT_NE(frame, 0u) << program.errors();
    EXPECT_TRUE(showsReference(frame, kWorkspaceFramesArea, "workspace-frames", true));
    closeAndExpectCleanExit(program, frame);
}

}  // namespace
