#pragma once
// The program's file chooser answered as a user answers it: a path typed into the field that
// takes it, then Return until the chooser has gone.

#include <gtest/gtest.h>

#include <string>

#include "tests/display/display_fixture.h"
#include "tests/display/program_process.h"

namespace programtest {

// Waits for the program's chooser (its window beside the frame window, "Tolbrent"), gives it the
// keyboard as a window manager would, brings its path field with `fieldKey` ("ctrl+l", the open
// chooser's location field; "alt+n", the save chooser's name field), types the path over what the
// field holds and presses Return until the chooser closes: the field's completion may take the
// first Return for itself.
inline ::testing::AssertionResult typePathIntoChooser(ProgramScreen& screen, pid_t pid,
                                                      const std::string& fieldKey,
                                                      const std::string& path) {
    Window chooser = 0;
    const auto shown = [&] {
        for (const auto& [window, title] : screen.windowsOf(pid))
            if (title != "Tolbrent") chooser = window;
        return chooser != 0;
    };
    if (!programWaitFor(shown, 15000)) return ::testing::AssertionFailure() << "no file chooser";
    // Keys sent to the frame window while the chooser holds GTK's grab reach the chooser's
    // widgets before they are ready for them, and some are lost.
    if (!displaytest::xdo({"windowfocus", "--sync", std::to_string(chooser), "sleep", "0.3", "key",
                           fieldKey, "sleep", "0.5", "key", "ctrl+a"}) ||
        !displaytest::xdo({"type", "--delay", "20", path})) {
        return ::testing::AssertionFailure() << "the path could not be typed";
    }
    // The chooser itself has gone: a window the answer opens (a render's) does not keep it open.
    const auto closed = [&] {
        for (const auto& [window, title] : screen.windowsOf(pid))
            if (window == chooser) return false;
        return true;
    };
    for (int press = 0; press < 3 && !closed(); ++press) {
        if (!displaytest::xdo({"sleep", "0.4", "key", "Return"}))
            return ::testing::AssertionFailure() << "Return could not be pressed";
        programWaitFor(closed, 5000);
    }
    if (!closed()) return ::testing::AssertionFailure() << "the file chooser did not close";
    return ::testing::AssertionSuccess();
}

}  // namespace programtest
