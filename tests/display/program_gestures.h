#pragma once
// A user's gestures on the program's frame window, for the display tests that drive the started
// program: clicks at points of the window, keys typed with it in front, an item picked from a
// pop-up menu with the mouse, and a project saved or opened through the file dialog with its path
// typed. Each waits for what the program shows in answer, as a user waits: a busy machine (or a
// sanitizer build) may take seconds to open a menu or a dialog.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "tests/display/display_fixture.h"
#include "tests/display/program_chooser.h"
#include "tests/display/program_process.h"
#include "tests/support/test_folders.h"

namespace programtest {

class ProgramGestures {
  public:
    ProgramGestures(ProgramScreen& screen, const ProgramProcess& program, Window frame)
        : screen_(screen), program_(program), frame_(frame) {}

    // A click at a point of the frame window.
    bool clickAt(int x, int y) const {
        return displaytest::xdo({"mousemove", "--window", std::to_string(frame_), std::to_string(x),
                                 std::to_string(y), "click", "1"});
    }

    // Keys to the frame window, as the user types them with it in front.
    bool keys(std::vector<std::string> names) const {
        names.insert(names.begin(), {"windowfocus", "--sync", std::to_string(frame_), "key"});
        return displaytest::xdo(names);
    }

    // The pop-ups a click at (x, y) opens: those that show after it and did not before, once
    // there are any (empty when none came). Pop-ups are told apart by window, not counted: a
    // tool tip that goes as the menu comes must not pass for the menu closing.
    std::vector<Window> openPopupsAt(int x, int y) const {
        const std::vector<ProgramScreen::ShownPopup> before = screen_.shownPopupList();
        std::vector<Window> opened;
        if (!clickAt(x, y)) return opened;
        programWaitFor(
            [&] {
                for (const ProgramScreen::ShownPopup& now : screen_.shownPopupList()) {
                    const bool old = std::any_of(before.begin(), before.end(), [&](const auto& p) {
                        return p.window == now.window;
                    });
                    if (!old) opened.push_back(now.window);
                }
                return !opened.empty();
            },
            15000);
        return opened;
    }
    // Whether the pop-ups are gone from the screen (waiting for it).
    bool popupsGone(const std::vector<Window>& popups) const {
        return programWaitFor(
            [&] {
                for (const ProgramScreen::ShownPopup& now : screen_.shownPopupList())
                    if (std::find(popups.begin(), popups.end(), now.window) != popups.end())
                        return false;
                return true;
            },
            15000);
    }

    // The pop-up menu of the button at (buttonX, buttonY) opened with a click, and its item at
    // (itemX, itemY) clicked once the menu is on the screen; the choice counts once the menu has
    // closed. (Points in the frame window's coordinates.)
    ::testing::AssertionResult pickMenuItem(int buttonX, int buttonY, int itemX, int itemY) const {
        const std::vector<Window> menu = openPopupsAt(buttonX, buttonY);
        if (menu.empty()) return ::testing::AssertionFailure() << "the menu did not open";
        // A menu may take the press that opened it for a drag: the item is clicked a moment
        // after it shows, as a user's hand gets there.
        if (!displaytest::xdo({"sleep", "0.3", "mousemove", "--window", std::to_string(frame_),
                               std::to_string(itemX), std::to_string(itemY), "sleep", "0.2",
                               "click", "1"}))
            return ::testing::AssertionFailure() << "xdotool failed";
        // The pointer leaves the menu, so that its tooltip covers nothing looked at next.
        if (!displaytest::xdo({"mousemove", "1270", "1010"}))
            return ::testing::AssertionFailure() << "xdotool failed";
        if (!popupsGone(menu)) return ::testing::AssertionFailure() << "the menu did not close";
        return ::testing::AssertionSuccess();
    }

    // The menu of the title at (titleX, titleY) in the menu bar opened with a click, and its item
    // `item` (1 the first) chosen with the keys once it shows, until the menu has closed. (A menu
    // opened from the keyboard may come with its first item already selected.)
    ::testing::AssertionResult chooseMenuItemByKeys(int titleX, int titleY, int item) const {
        const std::vector<Window> menu = openPopupsAt(titleX, titleY);
        if (menu.empty()) return ::testing::AssertionFailure() << "the menu did not open";
        std::vector<std::string> steps{"sleep", "0.4", "key"};
        for (int i = 0; i < item; ++i)
            steps.emplace_back("Down");
        steps.emplace_back("Return");
        if (!displaytest::xdo(steps)) return ::testing::AssertionFailure() << "xdotool failed";
        if (!popupsGone(menu)) return ::testing::AssertionFailure() << "the menu did not close";
        return ::testing::AssertionSuccess();
    }

    // The file dialog the keys bring (File > Open, Save As) answered with the path typed, until
    // the dialog is gone: open dialogs take it in their location field (Ctrl+L), save dialogs in
    // their name field (Alt+N).
    ::testing::AssertionResult answerFileDialog(const std::vector<std::string>& keysThatAsk,
                                                const std::string& path, bool locationField) const {
        if (!keysThatAsk.empty() && !keys(keysThatAsk))
            return ::testing::AssertionFailure() << "xdotool failed";
        return typePathIntoChooser(screen_, program_.pid, locationField ? "ctrl+l" : "alt+n", path);
    }

    // The question the keys bring (a window of the program's beside the frame) answered with a
    // click at the point of it, until it is gone.
    ::testing::AssertionResult answerQuestion(const std::vector<std::string>& keysThatAsk, int x,
                                              int y) const {
        return answerQuestionAfter([&] { return keys(keysThatAsk); }, x, y);
    }
    // The same for the question a gesture brings (a click on a button that asks first).
    ::testing::AssertionResult answerQuestionAfter(const std::function<bool()>& ask, int x,
                                                   int y) const {
        if (!ask()) return ::testing::AssertionFailure() << "xdotool failed";
        Window question = 0;
        programWaitFor(
            [&] {
                for (const auto& [w, title] : screen_.windowsOf(program_.pid))
                    if (w != frame_) question = w;
                return question != 0;
            },
            15000);
        if (question == 0) return ::testing::AssertionFailure() << "no question came";
        if (!displaytest::xdo({"sleep", "0.4", "mousemove", "--window", std::to_string(question),
                               std::to_string(x), std::to_string(y), "click", "1"}))
            return ::testing::AssertionFailure() << "xdotool failed";
        const auto gone = [&] {
            for (const auto& [w, title] : screen_.windowsOf(program_.pid))
                if (w == question) return false;
            return true;
        };
        if (!programWaitFor(gone, 15000))
            return ::testing::AssertionFailure() << "the question stayed";
        return ::testing::AssertionSuccess();
    }

    // The program's "Attention !" box answered with Return, once it has come; until it is gone.
    ::testing::AssertionResult dismissMessageBox() const {
        const Window box = screen_.waitForWindow(program_.pid, "Attention !");
        if (box == 0) return ::testing::AssertionFailure() << "no message box";
        if (!displaytest::xdo({"windowfocus", "--sync", std::to_string(box), "key", "Return"}))
            return ::testing::AssertionFailure() << "xdotool failed";
        const auto gone = [&] {
            for (const auto& [w, title] : screen_.windowsOf(program_.pid))
                if (w == box) return false;
            return true;
        };
        if (!programWaitFor(gone, 15000))
            return ::testing::AssertionFailure() << "the message box stayed";
        return ::testing::AssertionSuccess();
    }

    // File > Open with the path typed into the file dialog's location field.
    ::testing::AssertionResult openThroughTheDialog(const std::string& path) const {
        return answerFileDialog({"ctrl+o"}, path, true);
    }

  private:
    ProgramScreen& screen_;
    const ProgramProcess& program_;
    Window frame_;
};

// The text of the file once the program has written it whole (its size the same over several
// looks); "" when it did not come. The file is removed first, so that an older one cannot count.
inline std::string removedThenWritten(const std::string& path, const std::function<bool()>& write) {
    ::unlink(path.c_str());
    if (!write()) return "";
    long lastSize = -1;
    int sameLooks = 0;
    std::string text;
    programWaitFor(
        [&] {
            struct stat st {};
            if (::stat(path.c_str(), &st) != 0) return false;
            sameLooks = st.st_size > 0 && st.st_size == lastSize ? sameLooks + 1 : 0;
            lastSize = long(st.st_size);
            if (sameLooks < 5) return false;
            text = TestFolders::readFile(path);
            return true;
        },
        10000);
    return text;
}

}  // namespace programtest
