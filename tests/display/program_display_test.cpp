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

#include "core/command_io.h"
#include "document/preferences_file.h"
#include "tests/display/display_fixture.h"
#include "tests/support/reference_pictures.h"
#include "tests/support/test_folders.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

const std::string kProgramReferences = std::string(TOLBRENT_TEST_DATA) + "/reference/shell";
const std::string kProgramScreenshots = std::string(TOLBRENT_SCREENSHOTS) + "/program";
constexpr int kProgramTimeoutMs = 30000;

// Waits for the condition, polling; false when the time ran out.
bool programWaitFor(const std::function<bool()>& condition, int timeoutMs = kProgramTimeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// A started program: its process, and its stderr kept in a file.
struct ProgramProcess {
    pid_t pid = -1;
    std::string errorsPath;
    int exitCode = -1000;  // set by waitForExit

    // The environment the program gets: the test's own (its folders redirected by TestFolders),
    // GTK kept off any session bus, and without DISPLAY when withoutDisplay names "" (unset) or
    // another display.
    static std::vector<std::string> environment(const char* display) {
        std::vector<std::string> env{"NO_AT_BRIDGE=1", "GSETTINGS_BACKEND=memory",
                                     "GDK_BACKEND=x11"};
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (entry.rfind("NO_AT_BRIDGE=", 0) == 0 || entry.rfind("GSETTINGS_BACKEND=", 0) == 0 ||
                entry.rfind("GDK_BACKEND=", 0) == 0) {
                continue;
            }
            if (display && entry.rfind("DISPLAY=", 0) == 0) continue;
            env.push_back(entry);
        }
        if (display && *display) env.push_back(std::string("DISPLAY=") + display);
        return env;
    }

    bool start(const std::vector<std::string>& args, const std::string& errors,
               const char* display = nullptr) {
        errorsPath = errors;
        std::vector<std::string> argv{TOLBRENT_PROGRAM};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<char*> argp;
        for (std::string& a : argv)
            argp.push_back(a.data());
        argp.push_back(nullptr);
        std::vector<std::string> env = environment(display);
        std::vector<char*> envp;
        for (std::string& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&files, 2, errorsPath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int failed = posix_spawn(&pid, argp[0], &files, nullptr, argp.data(), envp.data());
        posix_spawn_file_actions_destroy(&files);
        return failed == 0;
    }

    // The exit code, or -1000 (the process killed) when it did not end in time.
    int waitForExit(int timeoutMs = kProgramTimeoutMs) {
        if (pid <= 0) return exitCode;
        int status = 0;
        const bool ended =
            programWaitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, timeoutMs);
        if (!ended) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        pid = -1;
        exitCode = ended && WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
        return exitCode;
    }

    std::string errors() const { return TestFolders::readFile(errorsPath); }

    ~ProgramProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    }
};

// The display as a user's other programs see it.
class ProgramScreen {
  public:
    ProgramScreen() : display_(XOpenDisplay(nullptr)) {}
    ~ProgramScreen() {
        if (display_) XCloseDisplay(display_);
    }
    ProgramScreen(const ProgramScreen&) = delete;
    ProgramScreen& operator=(const ProgramScreen&) = delete;

    bool isOpen() const { return display_ != nullptr; }

    // The shown top-level windows of the process, with their titles.
    std::vector<std::pair<Window, std::string>> windowsOf(pid_t pid) {
        std::vector<std::pair<Window, std::string>> found;
        for (Window w : topWindows()) {
            XWindowAttributes attributes{};
            if (!XGetWindowAttributes(display_, w, &attributes) ||
                attributes.map_state != IsViewable || attributes.override_redirect) {
                continue;
            }
            if (pidOf(w) != long(pid)) continue;
            found.emplace_back(w, titleOf(w));
        }
        return found;
    }

    // The process's shown window of that title, waited for; 0 when none came.
    Window waitForWindow(pid_t pid, const std::string& title) {
        Window found = 0;
        programWaitFor([&] {
            for (const auto& [w, name] : windowsOf(pid)) {
                if (name == title) found = w;
            }
            return found != 0;
        });
        return found;
    }

    // How many pop-up windows (menus) are shown on the screen.
    int shownPopups() {
        int count = 0;
        for (Window w : topWindows()) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display_, w, &attributes) &&
                attributes.map_state == IsViewable && attributes.override_redirect) {
                ++count;
            }
        }
        return count;
    }

    // Asks the window to close, as a window manager's close button does.
    void close(Window w) {
        XEvent event{};
        event.xclient.type = ClientMessage;
        event.xclient.window = w;
        event.xclient.message_type = XInternAtom(display_, "WM_PROTOCOLS", False);
        event.xclient.format = 32;
        event.xclient.data.l[0] = long(XInternAtom(display_, "WM_DELETE_WINDOW", False));
        event.xclient.data.l[1] = CurrentTime;
        XSendEvent(display_, w, False, NoEventMask, &event);
        XFlush(display_);
    }

    // What the window shows in the rectangle (window coordinates).
    refpictures::Picture grab(Window w, int x, int y, int width, int height) {
        refpictures::Picture picture;
        XImage* image =
            XGetImage(display_, w, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
        if (!image) return picture;
        picture.width = width;
        picture.height = height;
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                const unsigned long p = XGetPixel(image, column, row);
                picture.rgba.insert(picture.rgba.end(),
                                    {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), 255});
            }
        }
        XDestroyImage(image);
        return picture;
    }

  private:
    std::vector<Window> topWindows() {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned count = 0;
        XSync(display_, False);
        std::vector<Window> windows;
        if (XQueryTree(display_, DefaultRootWindow(display_), &root, &parent, &children, &count)) {
            windows.assign(children, children + count);
            if (children) XFree(children);
        }
        return windows;
    }

    long pidOf(Window w) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        long pid = -1;
        if (XGetWindowProperty(display_, w, XInternAtom(display_, "_NET_WM_PID", False), 0, 1,
                               False, XA_CARDINAL, &type, &format, &items, &after,
                               &data) == Success &&
            data && items == 1 && format == 32) {
            pid = *reinterpret_cast<long*>(data);
        }
        if (data) XFree(data);
        return pid;
    }

    std::string titleOf(Window w) {
        char* name = nullptr;
        std::string title;
        if (XFetchName(display_, w, &name) && name) title = name;
        if (name) XFree(name);
        return title;
    }

    Display* display_;
};

// What a sanitizer run of the program leaves on stderr when it found a fault.
bool programHasSanitizerReport(const std::string& errors) {
    for (const char* mark : {"LeakSanitizer", "AddressSanitizer", "runtime error:"}) {
        if (errors.find(mark) != std::string::npos) return true;
    }
    return false;
}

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
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP() << "no X display (scripts/test runs these under xvfb-run)";
        if (!screen.isOpen()) GTEST_SKIP() << "the display could not be opened";
        ASSERT_TRUE(displaytest::xdo({"mousemove", "1270", "1010"}))
            << "xdotool is needed (scripts/setup)";
    }

    std::string errorsFile(const std::string& name) { return folders.path(name + ".stderr"); }

    // The frame window of a started program, waited for.
    Window frameOf(ProgramProcess& program) {
        return screen.waitForWindow(program.pid, "Tolbrent");
    }

    // The area of the window matches its reference once the program has drawn it.
    ::testing::AssertionResult showsReference(Window w, const ProgramPictureArea& area,
                                              const std::string& reference) {
        refpictures::Picture picture;
        const std::string path = kProgramReferences + "/" + reference + ".png";
        refpictures::Picture expected;
        const bool haveReference = refpictures::readPng(path, expected);
        programWaitFor(
            [&] {
                picture = screen.grab(w, area.x, area.y, area.width, area.height);
                return haveReference &&
                       refpictures::comparePictures(picture, expected, reference,
                                                    kProgramPictureTolerance, kProgramScreenshots);
            },
            10000);
        return refpictures::matchesReferenceFile(picture, path, reference, kProgramPictureTolerance,
                                                 kProgramScreenshots);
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
        const Window box = screen.waitForWindow(program.pid, "Attention !");
        ASSERT_NE(box, 0u) << "no message box";
        ASSERT_TRUE(displaytest::xdo({"windowfocus", "--sync", std::to_string(box)}));
        ASSERT_TRUE(displaytest::xdo({"key", "Return"}));
    }

    TestFolders folders;
    ProgramScreen screen;
};

TEST_F(ProgramDisplayTest, StartsWithItsFrameAndMenusAndEndsCleanlyWhenClosed) {
    ProgramProcess program;
    ASSERT_TRUE(program.start({}, errorsFile("start")));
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
    ASSERT_TRUE(program.start({}, errorsFile("exit")));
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
    ASSERT_TRUE(program.start({std::string(TOLBRENT_TEST_DATA) + "/projects/Flying Title.vqa"},
                              errorsFile("project")));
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
    ASSERT_TRUE(first.start({}, errorsFile("first")));
    const Window firstFrame = frameOf(first);
    ASSERT_NE(firstFrame, 0u) << first.errors();
    ASSERT_TRUE(second.start({}, errorsFile("second")));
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
    ASSERT_TRUE(program.start({}, errorsFile("workspace")));
    const Window frame = frameOf(program);
    ASSERT_NE(frame, 0u) << program.errors();
    EXPECT_TRUE(showsReference(frame, kWorkspaceFramesArea, "workspace-frames"));
    closeAndExpectCleanExit(program, frame);
}

}  // namespace
