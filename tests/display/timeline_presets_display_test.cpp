// The Animation Timeline panel's animation presets in the program on the X display, driven with
// xdotool over the animated title whose two poses end at frame 9: the title's track saved as a
// preset into a new category of the "Object Animations" menu, a pose added and the track saved
// as a second preset, the first chosen from the menu in the track's place, then the TRY button
// stepping through the two presets in turn, and Ctrl+Z taking the last try back (each read back
// from the saved project).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "animation/animation_presets.h"
#include "tests/display/animated_title_project.h"
#include "tests/display/title_view_fixture.h"

namespace timeline_presets_display_test {

// The panel's controls in the frame window's coordinates (the panel's top left at 35, 618).
constexpr int kObjectMenuX = 315, kObjectMenuY = 637;
constexpr int kObjectTryX = 425, kObjectTryY = 637;
constexpr int kAddPoseX = 85, kAddPoseY = 637;
constexpr int kTimeFieldX = 165, kTimeFieldY = 698;
constexpr int kPanelEmptyX = 400, kPanelEmptyY = 800;

// The object menu's items as the keys reach them from the top (separators are passed over):
// the three pose items, then "Save Preset Into...", "Rename", "Delete" and "Append", then the
// presets (with the category's sub-menu first).
constexpr int kSaveIntoItem = 4, kFirstPresetItem = 8;

// The frames of the saved project's poses, in the order written.
std::string savedPoses(const std::string& text) {
    std::string poses;
    // The line of the block itself, not of its "AnimPoseSettings" block.
    const std::string begin = "begin AnimPose\n";
    for (size_t at = text.find(begin); at != std::string::npos; at = text.find(begin, at + 1)) {
        const size_t start = text.find("frameStart ", at);
        const size_t end = text.find("frameEnd ", at);
        if (start == std::string::npos || end == std::string::npos) break;
        poses += " " + std::to_string(std::atoi(text.c_str() + start + 11)) + ".." +
                 std::to_string(std::atoi(text.c_str() + end + 9));
    }
    return poses;
}

class TimelinePresetsDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        std::string whyNot;
        project = playbacktest::writeAnimatedTitleProject(
            folders, "Presets.vqa", {.frameStart = 0, .frameEnd = 300, .posesEnd = 9}, whyNot);
        ASSERT_FALSE(project.empty()) << whyNot;
        ASSERT_TRUE(program.start({project}, folders.path("presets.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        ASSERT_TRUE(programtest::programWaitFor([&] { return hasDrawn(view()); }, 40000));
        chooseLayout(1);
    }

    // Ctrl+S, then the saved project's poses.
    std::string savedProjectPoses() {
        return savedPoses(programtest::removedThenWritten(
            project, [&] { return gestures().keys({"ctrl+s"}); }));
    }

    // The object menu opened with a click and the keys pressed in it, until it has closed.
    ::testing::AssertionResult chooseInObjectMenu(const std::vector<std::string>& keys) {
        const std::vector<Window> menu = gestures().openPopupsAt(kObjectMenuX, kObjectMenuY);
        if (menu.empty()) return ::testing::AssertionFailure() << "the menu did not open";
        std::vector<std::string> steps{"sleep", "0.4", "key", "--delay", "150"};
        steps.insert(steps.end(), keys.begin(), keys.end());
        if (!displaytest::xdo(steps)) return ::testing::AssertionFailure() << "xdotool failed";
        if (!gestures().popupsGone(menu))
            return ::testing::AssertionFailure() << "the menu did not close";
        return ::testing::AssertionSuccess();
    }
    static std::vector<std::string> down(int n, std::vector<std::string> then) {
        std::vector<std::string> keys(size_t(n), "Down");
        keys.insert(keys.end(), then.begin(), then.end());
        return keys;
    }

    // The dialog the program shows beside the frame window given the keys (typed text first
    // when given), until it is gone.
    ::testing::AssertionResult answerDialog(const std::string& typed, const char* key) {
        Window dialog = 0;
        programtest::programWaitFor(
            [&] {
                for (const auto& [w, title] : screen.windowsOf(program.pid))
                    if (w != frame) dialog = w;
                return dialog != 0;
            },
            15000);
        if (dialog == 0) return ::testing::AssertionFailure() << "no dialog came";
        // "type" takes every word after it as text: the key goes on its own command line.
        const bool answered =
            displaytest::xdo({"sleep", "0.4", "windowfocus", "--sync", std::to_string(dialog)}) &&
            (typed.empty() || displaytest::xdo({"type", "--delay", "50", typed})) &&
            displaytest::xdo({"key", key});
        if (!answered) return ::testing::AssertionFailure() << "xdotool failed";
        const auto gone = [&] {
            for (const auto& [w, title] : screen.windowsOf(program.pid))
                if (w == dialog) return false;
            return true;
        };
        if (!programtest::programWaitFor(gone, 15000)) {
            std::string shown;
            for (const auto& [w, title] : screen.windowsOf(program.pid))
                shown += " '" + title + "'" + (w == dialog ? "*" : "");
            return ::testing::AssertionFailure() << "the dialog stayed among" << shown;
        }
        return ::testing::AssertionSuccess();
    }

    // The selected track saved as the preset of the name into the menu's first category, the
    // whole track (the question's first button), until its file is there.
    void saveIntoFirstCategory(const std::string& name) {
        ASSERT_TRUE(chooseInObjectMenu(down(kSaveIntoItem, {"Right", "Down", "Return"})));
        ASSERT_TRUE(answerDialog(name, "Return"));  // the name prompt, its text selected
        ASSERT_TRUE(answerDialog("", "Return"));    // "Track", "Selected" or "Cancel"
        const APath path = getAnimPresetPath("Object Animations/Moves", name.c_str());
        ASSERT_TRUE(programtest::programWaitFor([&] { return path.exists(); }, 15000))
            << path.c_str();
    }

    std::string project;
};

TEST_F(TimelinePresetsDisplayTest, SavedPresetsApplyFromTheMenuAndTryInTurnWithUndo) {
    const std::string original = savedProjectPoses();
    ASSERT_EQ(original, " 0..4 5..9");
    // The title's track selected through one of its characters.
    const refpictures::Picture unselected = view();
    ASSERT_TRUE(clickAt(titleview::kCharacterX, titleview::kCharacterY));
    ASSERT_TRUE(changesFrom(unselected)) << "the click did not pick the character";

    // A new category, then the track saved into it as "Hop".
    ASSERT_TRUE(chooseInObjectMenu(down(kSaveIntoItem, {"Right", "Return"})));
    ASSERT_TRUE(answerDialog("Moves", "Return"));
    saveIntoFirstCategory("Hop");

    // A pose at 45 on the track, which is saved again as "Long".
    ASSERT_TRUE(clickAt(kTimeFieldX, kTimeFieldY));
    std::vector<std::string> keys{"End"};
    for (int i = 0; i < 16; ++i) keys.emplace_back("BackSpace");
    for (const char* c = "0:00:01:15"; *c; ++c)
        keys.emplace_back(*c == ':' ? "colon" : std::string(1, *c));
    keys.emplace_back("Return");
    ASSERT_TRUE(gestures().keys(keys));
    ASSERT_TRUE(clickAt(kAddPoseX, kAddPoseY));
    ASSERT_TRUE(clickAt(kPanelEmptyX, kPanelEmptyY));
    saveIntoFirstCategory("Long");
    const std::string longer = savedProjectPoses();
    ASSERT_NE(longer, original);

    // "Hop" (the category's first preset) chosen from the menu takes the track's place.
    ASSERT_TRUE(chooseInObjectMenu(down(kFirstPresetItem, {"Right", "Return"})));
    ASSERT_EQ(savedProjectPoses(), original);

    // TRY applies the two presets in turn: whichever comes first, the other next, then the
    // first again; Ctrl+Z takes the last try back. (A save clears the undo history.)
    const auto tryAndSave = [&] {
        EXPECT_TRUE(clickAt(kObjectTryX, kObjectTryY));
        return savedProjectPoses();
    };
    const std::string first = tryAndSave();
    ASSERT_TRUE(first == original || first == longer) << first;
    const std::string second = tryAndSave();
    EXPECT_EQ(second, first == original ? longer : original);
    ASSERT_TRUE(clickAt(kObjectTryX, kObjectTryY));
    ASSERT_TRUE(clickAt(kPanelEmptyX, kPanelEmptyY));
    std::string tried;
    ASSERT_TRUE(programtest::programWaitFor([&] {
        tried = savedProjectPoses();
        return tried == first;
    })) << tried;
    ASSERT_TRUE(clickAt(kObjectTryX, kObjectTryY));
    ASSERT_TRUE(clickAt(kPanelEmptyX, kPanelEmptyY));
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    EXPECT_EQ(savedProjectPoses(), first) << "Ctrl+Z gives back the try before";
}

}  // namespace timeline_presets_display_test
