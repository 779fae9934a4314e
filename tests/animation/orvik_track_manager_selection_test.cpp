// Timeline row and segment selection through the real rows and segment controls: plain and
// extended row clicks (ranges across tracks, the tracks' nodes selected), segment clicks (one
// row's run, the other rows cleared or kept), and the one current segment.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animation/current_scene_animation.h"
#include "tests/animation/shown_timeline.h"
#include "tests/animation/track_fixture.h"

namespace {

class TimelineSelectionTest : public TrackSceneTest {
  protected:
    // Three object tracks, each with segments [0, 9], [10, 19], [20, 29], [30, 39], and the
    // timeline's rows for them.
    TimelineSelectionTest() {
        for (const char* name : {"One", "Two", "Three"}) {
            AnimTrack* t = trackWithNode(name, {});
            for (int first = 0; first < 40; first += 10)
                addSegment(*t, first, first + 9, (first / 10) % 2 == 1);
        }
        timeline = std::make_unique<ShownTimeline>(manager);
        manager.setRowsShown(true);
    }

    AnimTrack* row(int i) { return manager.getRowTrack(i); }
    AnimTrackSegment* bar(int r, int s) { return row(r)->getSegment(s); }
    // The selection as text: per row its mark (R selected, - not) and its selected bars.
    std::string selection() {
        std::string out;
        for (int r = 0; r < manager.getRowCount(); ++r) {
            out += row(r)->isSelected() ? "R" : "-";
            for (int s = 0; s < row(r)->getSegmentCount(); ++s)
                out += bar(r, s)->isSelected() ? char('0' + s) : '.';
            out += ' ';
        }
        return out;
    }
    // Where the current bar is ("r:s"), or "none"; there must be at most one.
    std::string current() {
        std::string out = "none";
        int count = 0;
        for (int r = 0; r < manager.getRowCount(); ++r) {
            for (int s = 0; s < row(r)->getSegmentCount(); ++s) {
                if (bar(r, s)->isCurrent()) {
                    out = std::to_string(r) + ":" + std::to_string(s);
                    ++count;
                }
            }
        }
        return count > 1 ? "several" : out;
    }

    OrvikTrackManager manager;
    std::unique_ptr<ShownTimeline> timeline;
};

TEST_F(TimelineSelectionTest, RowClicksSelectRangesAndTheirNodes) {
    manager.selectTimelineRow(row(1), false, true);
    EXPECT_EQ(selection(), "-.... R.... -.... ");
    EXPECT_TRUE(row(1)->getTrackNode()->isSelected());
    EXPECT_EQ(announced(ChangeKind::selection), 1);
    // An extended click makes the range between the rows.
    manager.selectTimelineRow(row(2), true, true);
    EXPECT_EQ(selection(), "-.... R.... R.... ");
    EXPECT_EQ(scene.getSelectionCount(), 2);
    manager.selectTimelineRow(row(0), true, false);
    EXPECT_EQ(selection(), "R.... R.... R.... ");
    // A plain click is one row again; without its nodes the scene's selection is no news.
    changes.discardPending();
    manager.selectTimelineRow(row(2), false, false);
    EXPECT_EQ(selection(), "-.... -.... R.... ");
    EXPECT_EQ(announced(ChangeKind::selection), 0);
}

TEST_F(TimelineSelectionTest, AnExtendedClickWithNothingSelectedSelectsJustThatRow) {
    manager.selectTimelineRow(row(2), true, false);
    EXPECT_EQ(selection(), "-.... -.... R.... ");
}

TEST_F(TimelineSelectionTest, SegmentClicksSelectARunInOneRow) {
    manager.selectSegment(bar(0, 1), true, false, true);
    EXPECT_EQ(selection(), "R.1.. -.... -.... ");
    EXPECT_EQ(current(), "0:1");
    EXPECT_EQ(announced(ChangeKind::timelineSelection), 1);
    // An extended click grows the row's run and keeps the current bar.
    manager.selectSegment(bar(0, 3), true, true, false);
    EXPECT_EQ(selection(), "R.123 -.... -.... ");  // the run takes the empty bar in
    EXPECT_EQ(current(), "0:1");
    // An extended click on another row keeps this one (and the rows between are taken in).
    manager.selectSegment(bar(2, 0), true, true, false);
    EXPECT_EQ(selection(), "R.123 R.... R0... ");
    EXPECT_EQ(current(), "0:1");
    // A plain click clears every other row.
    manager.selectSegment(bar(1, 2), true, false, false);
    EXPECT_EQ(selection(), "-.... R..2. -.... ");
    EXPECT_EQ(current(), "1:2");
    // Nothing clicked, select off: everything is cleared.
    manager.selectSegment(nullptr, false, false, false);
    EXPECT_EQ(selection(), "-.... -.... -.... ");
}

TEST_F(TimelineSelectionTest, TheCurrentBarMovesWhenItLosesItsSelection) {
    manager.selectSegment(bar(0, 0), true, false, false);
    manager.selectSegment(bar(0, 2), true, true, false);
    EXPECT_EQ(selection(), "R012. -.... -.... ");
    EXPECT_EQ(current(), "0:0");
    // Unselecting the current bar hands the current state to the row's first selected bar.
    manager.selectSegment(bar(0, 0), false, true, false);
    EXPECT_EQ(selection(), "R.12. -.... -.... ");
    EXPECT_EQ(current(), "0:1");
}

TEST_F(TimelineSelectionTest, WithoutATimelineNothingHappens) {
    AnimTrack* kept = row(0);
    timeline.reset();
    EXPECT_EQ(manager.selectTimelineRow(kept, false, true), 0);
    EXPECT_EQ(manager.selectSegment(nullptr, true, false, true), 0);
    EXPECT_EQ(scene.getSelectionCount(), 0);
}

}  // namespace
