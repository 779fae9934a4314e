#pragma once
// The layer on a real X display through GTK, driven by xdotool as a user would drive it. Every
// test skips when there is no display (scripts/test runs each on a virtual X server of its own).

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/backend_gtk.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/resources.h"
#include "platform/ui/test_input.h"
#include "platform/ui/test_modal.h"
#include "resources/product_resources.h"
#include "tests/toolkit/toolkit_fixture.h"

extern char** environ;

namespace displaytest {

using tktest::Log;
using tktest::RecWindow;

// The longest an xdotool command may take; its own sleeps and typing take a few seconds at most.
inline constexpr int kXdoTimeoutMs = 60000;

// Runs xdotool with these arguments (no shell); true when it ran and succeeded in time.
inline bool xdo(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string program = "xdotool";
    argv.push_back(program.data());
    std::vector<std::string> copy = args;
    for (std::string& a : copy)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // xdotool reads its text in the locale's encoding: UTF-8 here, whatever the test runs in.
    std::vector<std::string> env{"LC_ALL=C.UTF-8"};
    for (char** e = environ; *e; ++e) {
        if (std::string(*e).rfind("LC_ALL=", 0) != 0) env.emplace_back(*e);
    }
    std::vector<char*> envp;
    for (std::string& e : env)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdotool", nullptr, nullptr, argv.data(), envp.data()) != 0) {
        return false;
    }
    // Told to wait (--sync, search), xdotool waits for ever for what may never come, such as the
    // focus on a window that a dialog of the program keeps disabled: past the bound it is stopped
    // and counts as failed, so that the test fails instead of hanging.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(kXdoTimeoutMs);
    int status = 0;
    for (;;) {
        const pid_t ended = waitpid(pid, &status, WNOHANG);
        if (ended == pid) break;
        if (ended < 0 && errno != EINTR) return false;
        if (std::chrono::steady_clock::now() > end) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The start of a program test's SetUp: skipped without an X display (scripts/test gives each
// test a virtual X server of its own) or when `screen` (a ProgramScreen) could not open it;
// failed without xdotool. The pointer starts where no test puts a window, so that no window gets
// the focus by being under it.
#define SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen)                                                     \
    do {                                                                                           \
        const char* programDisplayName = std::getenv("DISPLAY");                                   \
        if (!programDisplayName || !*programDisplayName)                                           \
            GTEST_SKIP() << "no X display (scripts/test runs each on a virtual X server of its own)"; \
        if (!(screen).isOpen()) GTEST_SKIP() << "the display could not be opened";                 \
        ASSERT_TRUE(displaytest::xdo({"mousemove", "1270", "1010"}))                               \
            << "xdotool is needed (scripts/setup)";                                                \
    } while (false)

class DisplayTest : public testing::Test {
  protected:
    void SetUp() override {
        const char* display = std::getenv("DISPLAY");
        if (!display || !*display)
            GTEST_SKIP()
                << "no X display (scripts/test runs each on a virtual X server of its own)";
        ASSERT_EQ(platform::init({.backend = platform::BackendKind::Gtk}), 0);
        gtk = dynamic_cast<platform::GtkBackend*>(platform::backend());
        if (!gtk) {
            platform::shutdown();
            GTEST_SKIP() << "the display could not be opened";
        }
        previousResources_ = platform::Resources::install(&productResources());
        // The services' defaults, with the toolkit's own message box as the program has it.
        previousShell_ = Service<vqShellServices>::install(nullptr);
        previousMessages_ = Service<UserMessages>::install(&toolkitBox_);
        // A test that requires responders fails on a dialog or message box nobody answered.
        platform::test::onUnanswered([](const std::string& what) { ADD_FAILURE() << what; });
        // The pointer starts where no test puts a window, so that no window gets the focus by
        // being under it.
        ASSERT_TRUE(xdo({"mousemove", "1270", "1010"})) << "xdotool is needed (scripts/setup)";
    }

    void TearDown() override {
        for (auto it = owned_.rbegin(); it != owned_.rend(); ++it)
            it->reset();
        owned_.clear();
        if (platform::isInitialised()) platform::shutdown();
        platform::Resources::install(previousResources_);
        Service<vqShellServices>::install(previousShell_);
        Service<UserMessages>::install(previousMessages_);
    }

    // A shown top-level toolkit window at r (screen coordinates) that fills itself with `fill`.
    RecWindow* window(const std::string& tag, const vqRect& r) {
        tktest::RecWindow::Options o;
        o.topLevel = true;
        owned_.push_back(std::make_unique<RecWindow>(log, tag, r, nullptr, o));
        return owned_.back().get();
    }
    void destroy(vqWindow* w) {
        for (auto& p : owned_) {
            if (p.get() == w) p.reset();
        }
    }

    // Lets the display show everything and report back, then hands it all to the windows.
    void settle() {
        platform::test::syncDisplay();
        platform::test::pumpUntilIdle();
    }
    // Runs xdotool, then settles.
    void user(const std::vector<std::string>& args) {
        ASSERT_TRUE(xdo(args)) << "xdotool " << args.front();
        settle();
    }

    Log take() {
        Log out;
        out.swap(log);
        return out;
    }

    platform::GtkBackend* gtk = nullptr;
    Log log;

  private:
    std::vector<std::unique_ptr<RecWindow>> owned_;
    const platform::ResourceTables* previousResources_ = nullptr;
    vqShellServices* previousShell_ = nullptr;
    vqUserMessages toolkitBox_;
    UserMessages* previousMessages_ = nullptr;
};

}  // namespace displaytest
