// The track names of the Animation Timeline panel in the program on the X display, driven with
// xdotool over a project of two tracks: the twenty-character title under a null "Title", and a
// null "Spare". A click selects a track's node, Ctrl adds the other; the eye hides the title in
// the 3D Preview; a double click, a typed name and Enter rename the track (Ctrl+Z gives the name
// back); a row dragged above the other puts its track first (Ctrl+Z gives the order back). What
// the program holds is read from the project it saves.

#include <gtest/gtest.h>

#include <string>

#include "tests/display/title_view_fixture.h"
#include "tests/display/two_track_project.h"

namespace {

// The track names' rows in the frame window: the panel's rows begin under its time field, a row
// is 20 pixels high; the eye is the rows' first icon, the name starts after the three icons.
constexpr int kRowsTop = 714, kRowHeight = 20;
constexpr int kEyeX = 45, kNameX = 160;
int rowY(int row) {
    return kRowsTop + row * kRowHeight + kRowHeight / 2;
}

using twotracks::memberAt;
using twotracks::savedSelected;

class LayerListDisplayTest : public twotracks::TwoTrackProgramTest {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        startOnTwoTracks("layers.stderr");
        if (HasFatalFailure()) return;
        chooseLayout(1);
    }

    bool xdoInFrame(std::vector<std::string> steps) {
        for (size_t i = 0; i < steps.size(); ++i)
            if (steps[i] == "mousemove")
                steps.insert(steps.begin() + long(i) + 1, {"--window", std::to_string(frame)});
        return displaytest::xdo(steps);
    }

    // A double click on the row's name, the name typed over it, Enter.
    bool renameRow(int row, const char* name) {
        return xdoInFrame({"mousemove", std::to_string(kNameX), std::to_string(rowY(row)), "click",
                           "--repeat", "2", "--delay", "80", "1", "sleep", "0.5", "key", "ctrl+a",
                           "type", name}) &&
               xdoInFrame({"key", "Return", "sleep", "0.3"});
    }
    // The row selected alone by a click, then pressed again and dragged onto the top edge of
    // the other row, in steps a hand makes.
    bool dragRowAbove(int row, int target) {
        const std::string x = std::to_string(kNameX);
        return clickAt(kNameX, rowY(row)) && displaytest::xdo({"sleep", "0.8"}) &&
               xdoInFrame({"mousemove",
                           x,
                           std::to_string(rowY(row)),
                           "mousedown",
                           "1",
                           "sleep",
                           "0.2",
                           "mousemove",
                           x,
                           std::to_string((rowY(row) + rowY(target)) / 2),
                           "sleep",
                           "0.2",
                           "mousemove",
                           x,
                           std::to_string(rowY(target)),
                           "sleep",
                           "0.2",
                           "mousemove",
                           x,
                           std::to_string(kRowsTop + target * kRowHeight + 3),
                           "sleep",
                           "0.4",
                           "mouseup",
                           "1",
                           "sleep",
                           "0.3",
                           "mousemove",
                           "1270",
                           "1010"});
    }
};

TEST_F(LayerListDisplayTest, SelectHideRenameAndReorderTracksWithUndo) {
    // A click on the title's row selects its node; Shift and a click on the other adds it (in the
    // timeline a track row's press extends the selection with Shift only).
    ASSERT_TRUE(clickAt(kNameX, rowY(0)));
    std::string text = saved();

    ASSERT_FALSE(text.empty()) << "the project was not saved";
    EXPECT_TRUE(savedSelected(text, "Title"));
    EXPECT_FALSE(savedSelected(text, "Spare"));
    ASSERT_TRUE(xdoInFrame({"keydown", "shift", "mousemove", std::to_string(kNameX),
                            std::to_string(rowY(1)), "click", "1", "keyup", "shift"}));
    text = saved();
    EXPECT_TRUE(savedSelected(text, "Title"));
    EXPECT_TRUE(savedSelected(text, "Spare"));

    // The eye hides the title in the view, and shows it again.
    refpictures::Picture shown = view();
    programtest::programWaitFor([&] {
        const refpictures::Picture now = view();
        const bool same = titleview::differingPixels(now, shown) == 0;
        shown = now;
        return same;
    });
    ASSERT_TRUE(clickAt(kEyeX, rowY(0)));
    EXPECT_TRUE(changesFrom(shown)) << "the title stayed in the view";
    // Apart by more than a double click's time.
    ASSERT_TRUE(displaytest::xdo({"sleep", "0.8"}));
    ASSERT_TRUE(clickAt(kEyeX, rowY(0)));
    EXPECT_TRUE(returnsTo(shown)) << "the title did not come back";

    // A double click on the name, a new name and Enter rename the track's node and the track.
    // (A save empties the history, so each undo is checked on a second edit after a save.)
    ASSERT_TRUE(renameRow(0, "Heading"));
    text = saved();
    EXPECT_NE(memberAt(text, "Heading"), std::string::npos) << "the track was not renamed";
    EXPECT_NE(memberAt(text, "Heading_AnimTrack"), std::string::npos);
    ASSERT_TRUE(renameRow(0, "Caption"));
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    text = saved();
    EXPECT_NE(memberAt(text, "Heading"), std::string::npos) << "undo did not give the name back";
    EXPECT_EQ(memberAt(text, "Caption"), std::string::npos);

    // The spare track's row dragged onto the top edge of the title's row: its track goes
    // first. The other row dragged back above it, then Ctrl+Z: the spare track stays first.
    ASSERT_TRUE(dragRowAbove(1, 0));
    text = saved();
    EXPECT_LT(memberAt(text, "Spare_AnimTrack"), memberAt(text, "Heading_AnimTrack"))
        << "the spare track did not go first";
    ASSERT_TRUE(dragRowAbove(1, 0));
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    text = saved();
    EXPECT_LT(memberAt(text, "Spare_AnimTrack"), memberAt(text, "Heading_AnimTrack"))
        << "undo did not give the order back";
}

}  // namespace
