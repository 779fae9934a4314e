// The program's entry: the window layer on the display, the frame window and the application
// object, the project named on the command line, the run, and the shut-down in its fixed order.
//
//   tolbrent [project]     starts the program, opening the project (.vqa or .vqp) when named;
//                          without one it offers the start-up choice
//   tolbrent --new         starts with a new empty scene, without the start-up choice
//   tolbrent --version     prints the version
//   tolbrent --help        prints the usage
//
// Each start is a process of its own with its own document: there is no single-instance lock.
// Two programs share only the preferences file and the desktop files, which are written beside
// their places and renamed in one step, so neither ever reads the other's half-written file.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/run_guard.h"
#include "app/frame_window.h"
#include "app/tolbrent_app.h"
#include "platform/ui/backend_gtk.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/paint.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

// The exit status when no display can be opened: the same as when the display goes away later.
constexpr int kNoDisplayExitCode = platform::DisplayLostExitCode;
constexpr int kUsageExitCode = 2;

void printUsage(std::FILE* to, const char* program) {
    std::fprintf(to,
                 "Usage: %s [--new | project]\n"
                 "Designs, animates and renders 3D titles and logos.\n"
                 "  project     a project file (.vqa or .vqp) to open at the start\n"
                 "  --new       starts with a new empty scene instead of asking how to begin\n"
                 "  --version   prints the version and exits\n"
                 "  --help      prints this text and exits\n",
                 program);
}

// The project's path as the program keeps it: absolute, so that it names the same file whatever
// folder the program later works in.
std::string projectPathOf(const char* argument) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(argument, error);
    return error ? std::string(argument) : absolute.string();
}

// The steps of a run, from the frame window's class to the application's deletion.
int runProgram(const char* projectPath, bool newScene) {
    if (!registerAppFrameClass()) return 0;
    const platform::Size screen = platform::screenSize();
    auto app = std::make_unique<TolbrentApp>();
    setApp(app.get());
    platform::Win* frame = createAppFrameWindow(*app, screen);
    if (!frame) return 0;
    // A document made before the run is what the start-up choice would have made.
    app->openAtStart(projectPath, newScene);
    platform::showWin(frame, true);
    platform::updateNow(frame);
    if (!app->mdiClient) {
        // Without the accelerator table there is no client and no application: the frame only
        // waits to be closed.
        platform::EventLoop::run();
    } else {
        app->run();
    }
    app.reset();
    freePictureCache();
    // The OpenGL display is left to the process's end: terminating it makes Mesa drop, unfreed,
    // the blocks it keeps for each window context that has drawn, and nothing is left to flush.
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const char* program = argc > 0 ? argv[0] : "tolbrent";
    const char* projectPath = nullptr;
    bool newScene = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("Tolbrent %s\n", TOLBRENT_VERSION);
            return 0;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            printUsage(stdout, program);
            return 0;
        }
        if (std::strcmp(argv[i], "--new") == 0 && !projectPath && !newScene) {
            newScene = true;
            continue;
        }
        if (argv[i][0] == '-' || projectPath || newScene) {
            std::fprintf(stderr, "%s: unexpected argument '%s'\n", program, argv[i]);
            printUsage(stderr, program);
            return kUsageExitCode;
        }
        projectPath = argv[i];
    }
    const std::string project = projectPath ? projectPathOf(projectPath) : std::string();

    // The display first: without one there is nothing the program can show.
    platform::Options options;
    options.backend = platform::BackendKind::Gtk;
    std::string why;
    std::unique_ptr<platform::GtkBackend> display = platform::GtkBackend::open(options, &why);
    if (!display) {
        const char* name = std::getenv("DISPLAY");
        const bool named = name && *name;
        std::fprintf(stderr, "tolbrent: cannot open the display%s%s: %s\n", named ? " " : "",
                     named ? name : "", why.c_str());
        return kNoDisplayExitCode;
    }
    platform::init(options, std::move(display));

    const int result =
        runGuarded([&] { return runProgram(projectPath ? project.c_str() : nullptr, newScene); },
                   [](const char* text, const char* what) {
                       // Whatever escaped took the message box with it: the last word goes to the
                       // console.
                       std::fprintf(stderr, "tolbrent: %s (%s)\n", text + (text[0] == '\r'), what);
                   });
    platform::shutdown();
    return result;
}
