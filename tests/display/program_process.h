#pragma once
// The program as a user starts it, for the display tests: a started process with its stderr kept
// in a file, and the X display as a user's other programs see it (the process's windows, their
// pictures, a close request).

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
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "tests/support/address_sanitized.h"
#include "tests/support/reference_pictures.h"
#include "tests/support/test_folders.h"

extern char** environ;

namespace programtest {

using namespace std::chrono_literals;

inline constexpr int kProgramTimeoutMs = 30000;

// The sanitizer build runs the program several times slower, and runs the display tests side by
// side on every core: what a test waits for gets that much longer before it counts as not coming.
// (A wait ends as soon as its condition holds, so a passing test takes no longer.)
#if TOLBRENT_ADDRESS_SANITIZED
inline constexpr int kProgramSlowness = 3;
#else
inline constexpr int kProgramSlowness = 1;
#endif

// Waits for the condition, polling; false when the time ran out.
inline bool programWaitFor(const std::function<bool()>& condition,
                           int timeoutMs = kProgramTimeoutMs) {
    const auto end = std::chrono::steady_clock::now() +
                     std::chrono::milliseconds(int64_t(timeoutMs) * kProgramSlowness);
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

// The program's windows come and go on their own: one listed a moment ago may be gone when it is
// asked about, and Xlib's default handler would end this process for the error that brings.
// While the screen is looked at, such errors are expected and passed over (the question answers
// nothing, and the window is skipped).
class PassedOverXErrors {
  public:
    explicit PassedOverXErrors(Display* display)
        : display_(display), previous_(XSetErrorHandler(&passOver)) {}
    ~PassedOverXErrors() {
        XSync(display_, False);
        XSetErrorHandler(previous_);
    }
    PassedOverXErrors(const PassedOverXErrors&) = delete;
    PassedOverXErrors& operator=(const PassedOverXErrors&) = delete;

  private:
    static int passOver(Display*, XErrorEvent*) { return 0; }
    Display* display_;
    XErrorHandler previous_;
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
        PassedOverXErrors passedOver(display_);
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

    // The window's width and height; 0 by 0 when it is gone.
    std::pair<int, int> sizeOf(Window w) {
        PassedOverXErrors passedOver(display_);
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display_, w, &attributes)) return {0, 0};
        return {attributes.width, attributes.height};
    }

    // The screen's width and height.
    std::pair<int, int> screenSize() const {
        return {DisplayWidth(display_, DefaultScreen(display_)),
                DisplayHeight(display_, DefaultScreen(display_))};
    }

    // The pop-up windows (menus, tool tips) shown on the screen, each as its window and place.
    struct ShownPopup {
        Window window = 0;
        int x = 0, y = 0, width = 0, height = 0;
        bool operator==(const ShownPopup&) const = default;
    };
    std::vector<ShownPopup> shownPopupList() {
        std::vector<ShownPopup> shown;
        PassedOverXErrors passedOver(display_);
        for (Window w : topWindows()) {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes(display_, w, &attributes) &&
                attributes.map_state == IsViewable && attributes.override_redirect) {
                shown.push_back({w, attributes.x, attributes.y, attributes.width,
                                 attributes.height});
            }
        }
        return shown;
    }
    // How many pop-up windows (menus) are shown on the screen.
    int shownPopups() { return int(shownPopupList().size()); }
    // A shown pop-up's picture (empty when it is gone).
    refpictures::Picture grabPopup(const ShownPopup& popup) {
        return grab(popup.window, 0, 0, popup.width, popup.height);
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

    // What the screen shows where the rectangle of the window lies (window coordinates): what a
    // user sees there, whichever window it comes from (empty when the window is gone).
    refpictures::Picture grabOnScreen(Window w, int x, int y, int width, int height) {
        int screenX = 0, screenY = 0;
        Window child = 0;
        {
            PassedOverXErrors passedOver(display_);
            if (!XTranslateCoordinates(display_, w, DefaultRootWindow(display_), x, y, &screenX,
                                       &screenY, &child)) {
                return {};
            }
        }
        return grab(DefaultRootWindow(display_), screenX, screenY, width, height);
    }

    // What the window shows in the rectangle (window coordinates).
    refpictures::Picture grab(Window w, int x, int y, int width, int height) {
        refpictures::Picture picture;
        PassedOverXErrors passedOver(display_);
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
inline bool programHasSanitizerReport(const std::string& errors) {
    for (const char* mark : {"LeakSanitizer", "AddressSanitizer", "runtime error:"}) {
        if (errors.find(mark) != std::string::npos) return true;
    }
    return false;
}

}  // namespace programtest
