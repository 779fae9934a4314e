// The release of a press on real cubes: a click selects the cube under it (Shift toggles, empty
// space clears without Shift), a rubber band selects exactly the cubes it reaches, whichever way
// it is drawn and whatever its size, zero included; locked and hidden cubes are never picked.

#include "app/views/view_release.h"

#include <string>

#include "tests/app/views/view_tools_fixture.h"

namespace view_release_test {

using namespace viewtool;

// Where the cubes are seen in the 101-pixel view (window pixels): Left in columns 12 to 30 and
// rows 42 to 58, Right in columns 70 to 88 and rows 20 to 36, Back in columns 42 to 58 and rows
// 64 to 80.
constexpr double kLeftX = 21, kLeftY = 50, kRightX = 79, kRightY = 28;
constexpr double kEmptyX = 50, kEmptyY = 10;

class ViewReleaseTest : public viewtoolstest::ViewToolsFixture {
  protected:
    void click(double x, double y, bool shift = false) {
        auto state = tools(kTargetObjects, kTrackMode);
        state->mouseDown(x, y, shift, false, false);
        state->mouseUp(false);
    }
    // A band drawn with a selection tool; a band of zero size is a drag that came back.
    void band(double x0, double y0, double x1, double y1, bool shift = false) {
        auto state = tools(kTargetObjects, kSelectionMode);
        state->mouseDown(x0, y0, shift, false, false);
        state->mouseDrag(x0 + 7, y0 + 7, shift, false, false, false, false);
        state->mouseDrag(x1, y1, shift, false, false, false, false);
        state->mouseUp(false);
    }
    std::string selected() {
        std::string names;
        for (int i = 0; i < scene.getSelectionCount(); ++i)
            names += std::string(names.empty() ? "" : " ") + scene.getSelected(i)->getName();
        return names;
    }
};

TEST_F(ViewReleaseTest, ARubberBandSelectsExactlyTheCubesItReaches) {
    struct Row {
        double x0, y0, x1, y1;
        const char* expected;  // in scene order
    };
    const Row rows[] = {
        {0, 0, 100, 100, "Left Right Back"},
        {0, 0, 35, 100, "Left"},
        {60, 10, 95, 40, "Right"},
        {95, 40, 60, 10, "Right"},  // drawn from lower right to upper left
        {5, 30, 95, 60, "Left Right"},
        {40, 62, 60, 82, "Back"},
        {kLeftX, kLeftY, kLeftX, kLeftY, "Left"},  // zero size: one pixel
        {kEmptyX, kEmptyY, kEmptyX, kEmptyY, ""},
        {50, 0, 50, 100, "Back"},                 // zero width: one column
        {0, 90, 100, 99, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.x0) + "," + std::to_string(row.y0) + " to " +
                     std::to_string(row.x1) + "," + std::to_string(row.y1));
        select({right});
        band(row.x0, row.y0, row.x1, row.y1);
        EXPECT_EQ(selected(), row.expected);
    }
}

TEST_F(ViewReleaseTest, ShiftAddsABandToTheSelectionAndABandRecordsNoUndo) {
    // Shift also holds the band to an axis, as it holds every drag: this one to row 50.
    select({back});
    band(0, 50, 100, 53, true);
    EXPECT_EQ(selected(), "Back Left");
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(ViewReleaseTest, AClickSelectsAndShiftClickToggles) {
    struct Step {
        double x, y;
        bool shift;
        const char* expected;
    };
    const Step steps[] = {
        {kLeftX, kLeftY, false, "Left"},
        {kRightX, kRightY, true, "Left Right"},
        {kLeftX, kLeftY, false, "Left Right"},  // a selected cube stays with the others, first
        {kRightX, kRightY, false, "Right Left"},
        {kRightX, kRightY, true, "Left"},      // Shift on a selected cube lets it go
        {kEmptyX, kEmptyY, true, "Left"},      // Shift on empty space keeps the selection
        {kEmptyX, kEmptyY, false, ""},         // empty space alone clears it
    };
    for (const Step& step : steps) {
        click(step.x, step.y, step.shift);
        EXPECT_EQ(selected(), step.expected) << step.x << "," << step.y << " shift " << step.shift;
    }
}

TEST_F(ViewReleaseTest, LockedAndHiddenCubesAreNeverPicked) {
    left->setLocked(true);
    right->setVisible(false);
    click(kLeftX, kLeftY);
    EXPECT_EQ(selected(), "");
    band(0, 0, 100, 100);
    EXPECT_EQ(selected(), "Back");
}

TEST_F(ViewReleaseTest, AClickWithTheLightOrAMoveSelectsNothing) {
    select({right});
    auto state = tools(kTargetLight, kTumbleMode);
    state->mouseDown(kLeftX, kLeftY, false, false, false);
    state->mouseUp(false);
    EXPECT_EQ(selected(), "Right");
    // A press that moved objects keeps the selection as it was, in its order.
    select({right, left});
    auto move = tools(kTargetObjects, kTrackMode);
    move->mouseDown(kLeftX, kLeftY, false, false, false);
    move->mouseDrag(kLeftX + 20, kLeftY, false, false, false, false, false);
    move->mouseUp(false);
    EXPECT_EQ(selected(), "Right Left");
}

TEST_F(ViewReleaseTest, AReleaseWhoseCameraWentDoesNothing) {
    select({right});
    auto state = tools(kTargetObjects, kSelectionMode);
    state->mouseDown(0, 0, false, false, false);
    state->mouseDrag(100, 100, false, false, false, false, false);
    state->dropSceneReferences();
    state->mouseUp(false);
    EXPECT_EQ(selected(), "Right");
}

}  // namespace view_release_test
