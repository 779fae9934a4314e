#pragma once
// The program's file chooser answered as a user answers it: a path typed into the field that
// takes it, then Return until the chooser has gone.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/display/display_fixture.h"
#include "tests/display/program_process.h"

namespace programtest {

// Waits for the program's chooser (its window beside the frame window, "Tolbrent"), gives it the
// keyboard as a window manager would and types the keys, then presses Return until the chooser
// closes: the field's completion may take the first Return for itself.
inline ::testing::AssertionResult answerChooserWith(ProgramScreen& screen, pid_t pid,
                                                    const std::vector<std::string>& keys,
                                                    const std::string& text) {
    Window chooser = 0;
    // Neither the frame window ("Tolbrent", and after it what a render tells there) nor a render
    // window ("<project> - Render <n> ...") left open by an earlier render.
    const auto shown = [&] {
        for (const auto& [window, title] : screen.windowsOf(pid))
            if (title != "Tolbrent" && title.rfind("Tolbrent - ", 0) != 0 &&
                title.find(" - Render ") == std::string::npos)
                chooser = window;
        return chooser != 0;
    };
    // A chooser asked for while the program finishes a render on a busy machine comes late.
    if (!programWaitFor(shown, 30000)) return ::testing::AssertionFailure() << "no file chooser";
    // Keys sent to the frame window while the chooser holds GTK's grab reach the chooser's
    // widgets before they are ready for them, and some are lost.
    std::vector<std::string> steps{"windowfocus", "--sync", std::to_string(chooser), "sleep", "0.3"};
    for (const std::string& key : keys)
        steps.insert(steps.end(), {"key", key, "sleep", "0.5"});
    if (!displaytest::xdo(steps) || !displaytest::xdo({"type", "--delay", "20", text}))
        return ::testing::AssertionFailure() << "the text could not be typed";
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

// The path typed over what the field holds: `fieldKey` brings the field ("ctrl+l", the open
// chooser's location field; "alt+n", the save chooser's name field).
inline ::testing::AssertionResult typePathIntoChooser(ProgramScreen& screen, pid_t pid,
                                                      const std::string& fieldKey,
                                                      const std::string& path) {
    return answerChooserWith(screen, pid, {fieldKey, "ctrl+a"}, path);
}

// The save chooser's proposed name kept, saved into the folder: the folder typed before it.
inline ::testing::AssertionResult saveProposedNameInto(ProgramScreen& screen, pid_t pid,
                                                       const std::string& folder) {
    return answerChooserWith(screen, pid, {"alt+n", "Home"}, folder + "/");
}

}  // namespace programtest
