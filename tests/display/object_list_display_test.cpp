// The Object List panel in the program on the X display, driven with xdotool over the project of
// two tracks (the twenty-character title under a null "Title", and a null "Spare"): the panel is
// opened from the Panel menu and looks as its reference; the title's row opens and a click on
// its first character selects that character, which the 3D Preview marks; the title's row shuts
// again (the spare track's row is the second row once more); Delete on the command bar, answered
// Yes, deletes the selected member and Ctrl+Z gives it back. What the program holds is read from
// the project it saves.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/display/title_view_fixture.h"
#include "tests/display/two_track_project.h"

namespace {

using twotracks::memberAt;
using twotracks::savedSelected;

// "Object List" is the Panel menu's fifth item; the menu's title in the frame window's menu bar.
constexpr int kObjectListPanelItem = 5;
constexpr int kListPanelMenuX = 163, kListMenuBarY = 12;
// The panel in the frame window: its client's left and top, and its size as the workspace gives
// it; the rows start below the preview (41 + 185) and the View Sets' band (35), 20 pixels each.
constexpr int kListPanelLeft = 680, kListPanelTop = 99, kListPanelWidth = 422,
              kListPanelHeight = 363;
constexpr int kFirstRowTop = kListPanelTop + 261, kListRowHeight = 20;
// Across a row: the expander of a top-level row, and a point on the name.
constexpr int kExpanderX = kListPanelLeft + 46, kRowNameX = kListPanelLeft + 150;
// The command bar's Delete button, the rightmost left of the scroll bar.
constexpr int kDeleteX = kListPanelLeft + kListPanelWidth - 16 - 12;
constexpr int kDeleteY = kListPanelTop + kListPanelHeight - 11;
// "Yes" in the delete question's window.
constexpr int kDeleteYesX = 284, kDeleteYesY = 157;

int listRowY(int row) {
    return kFirstRowTop + row * kListRowHeight + kListRowHeight / 2;
}

class ObjectListDisplayTest : public twotracks::TwoTrackProgramTest {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        startOnTwoTracks("list.stderr");
    }

    refpictures::Picture panel() {
        return screen.grab(frame, kListPanelLeft, kListPanelTop, kListPanelWidth,
                           kListPanelHeight);
    }
    // The Panel menu's item chosen with the keyboard once the menu shows (opened with a click).
    void choosePanelItem(int item) {
        ASSERT_TRUE(gestures().chooseMenuItemByKeys(kListPanelMenuX, kListMenuBarY, item));
    }
    // The panel once it has drawn as its reference has it.
    ::testing::AssertionResult panelMatches(const std::string& reference) {
        const std::string path = testDataFolder() + "/reference/panels/" + reference + ".png";
        refpictures::Picture expected, shown;
        const bool haveReference = refpictures::readPng(path, expected);
        programtest::programWaitFor(
            [&] {
                shown = panel();
                if (!haveReference) return false;
                const int off = titleview::differingPixels(shown, expected);
                return off >= 0 && off <= titleview::kSceneViewTolerance.maxOffPixels;
            },
            10000);
        return refpictures::matchesReferenceFile(shown, path, reference,
                                                 titleview::kSceneViewTolerance,
                                                 titleview::sceneViewScreenshots());
    }
    // A click on the row's name, apart from the click before by more than a double click's time.
    bool clickRow(int row) {
        return displaytest::xdo({"sleep", "0.7"}) && clickAt(kRowNameX, listRowY(row));
    }
    bool clickExpander(int row) {
        return displaytest::xdo({"sleep", "0.7"}) && clickAt(kExpanderX, listRowY(row));
    }
};

TEST_F(ObjectListDisplayTest, OpenSelectCollapseDeleteAndUndo) {
    choosePanelItem(kObjectListPanelItem);
    EXPECT_TRUE(panelMatches("object-list"));

    // The title's row opens: its first character is the second row; a click selects it, in the
    // 3D Preview too (its selection marks are drawn).
    ASSERT_TRUE(clickExpander(0));
    const refpictures::Picture unselected = view();
    ASSERT_TRUE(clickRow(1));
    EXPECT_TRUE(changesFrom(unselected)) << "the 3D Preview shows no selection";
    std::string text = saved();
    ASSERT_FALSE(text.empty()) << "the project was not saved";
    EXPECT_TRUE(savedSelected(text, "Char0"));

    // The title's row shuts: the spare track's row is the second row again.
    ASSERT_TRUE(clickExpander(0));
    ASSERT_TRUE(clickRow(1));
    text = saved();
    EXPECT_TRUE(savedSelected(text, "Spare"));
    EXPECT_FALSE(savedSelected(text, "Char0"));

    // Delete on the command bar, answered Yes: the spare null's row goes (the list shows
    // otherwise); Ctrl+Z brings it back, into the saved project too. (A save empties the
    // history: the delete is undone before the project is saved.)
    const refpictures::Picture listed = panel();
    ASSERT_TRUE(gestures().answerQuestionAfter([&] { return clickAt(kDeleteX, kDeleteY); },
                                               kDeleteYesX, kDeleteYesY));
    EXPECT_TRUE(programtest::programWaitFor(
        [&] { return titleview::differingPixels(panel(), listed) > 50; }, 5000))
        << "the spare row stayed in the list";
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    text = saved();
    EXPECT_NE(memberAt(text, "Spare"), std::string::npos) << "undo did not give the null back";
}

}  // namespace
