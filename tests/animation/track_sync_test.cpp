// The scene's selection and the timeline's kept in step: selected nodes carried to their rows and
// to the segments under the time marker (the current mark kept where it was), selected rows
// carried back to the scene (locked tracks left out), and the row selection commands.

#include <gtest/gtest.h>

#include "animation/anim_globals.h"
#include "tests/animation/timeline_scene_fixture.h"

namespace track_sync_test {

using timeline_scene_fixture::TimelineSceneTest;

// Three tracks: A (a1, a2) pose 0-9, transition 10-19, pose 20-29; B (b1 inside group g) poses
// 0-14 and 15-29; C (c1) one pose 0-29.
class TrackSyncTest : public TimelineSceneTest {
  protected:
    TrackSyncTest() {
        a1 = placedObject("a1", 0.0);
        a2 = placedObject("a2", 0.0);
        g = groupNode("g");
        g->linkParent(scene.getRoot());
        b1 = placedObject("b1", 0.0, g);
        c1 = placedObject("c1", 0.0);
        posedTrack("A", {a1, a2}, "ptp", {{0, 9}, {10, 19}, {20, 29}});
        posedTrack("B", {b1}, "pp", {{0, 14}, {15, 29}});
        posedTrack("C", {c1}, "p", {{0, 29}});
        timeline();
    }

    TestMeshObject *a1, *a2, *b1, *c1;
    TestNode* g;
};

TEST_F(TrackSyncTest, TheSceneSelectionSelectsEachRowOnceWithItsSegmentUnderTheMarker) {
    setSceneCurrentFrame(12.0);
    select({a1, a2});
    manager.syncSegmentSelection();
    EXPECT_EQ(states(), "R-C- r-- r-");

    // A group stands for its first child; the first segment found becomes the current one.
    select({g, c1});
    manager.syncSegmentSelection();
    EXPECT_EQ(states(), "r--- RC- RS");

    // The current segment keeps its mark while it is among those selected now.
    select({c1, b1});
    manager.syncSegmentSelection();
    EXPECT_EQ(states(), "r--- RC- RS");

    // Past a track's segments the row is selected without a segment; a node on no row changes
    // nothing; the previous current segment stays marked but unselected.
    setSceneCurrentFrame(40.0);
    select({a1, placedObject("loose", 0.0)});
    manager.syncSegmentSelection();
    EXPECT_EQ(states(), "R--- rc- r-");
}

TEST_F(TrackSyncTest, SelectedRowsSelectTheirUnlockedNodesInTheScene) {
    setSceneCurrentFrame(5.0);
    manager.selectRowAt(0);
    control(2, 0)->setSelected(true);
    manager.selectNodesOfSelectedRows(a2);
    // Rows from the last to the first; the object handed in stays out.
    EXPECT_EQ(selection(), "C c1 A a1");
    EXPECT_EQ(announced(ChangeKind::selection), 1);

    getSceneTrack(2)->setLockState(AnimTrack::kStateOn);
    manager.selectNodesOfSelectedRows(nullptr);
    EXPECT_EQ(selection(), "A a1 a2");

    // A track's elements without its node, added to the selection.
    manager.selectTrackElements(getSceneTrack(1), true, false);
    EXPECT_EQ(selection(), "A a1 a2 b1");
}

TEST_F(TrackSyncTest, SelectRowsSelectsOrClearsWholeRows) {
    struct Case {
        int index;
        bool flag;
        const char* expected;
    };
    // Before each case: track A flagged, B's first segment selected and current. Every bar
    // cleared without the flag leaves the rows' own selection (a press on a track's name relies
    // on it).
    for (const Case& c : {Case{-1, false, "R--- r-- r-"}, Case{-1, true, "rSSS rCS rS"},
                          Case{2, false, "R--- r-- rC"}, Case{1, true, "r--- rCS r-"}}) {
        manager.clearRowSelection(nullptr);
        getSceneTrack(0)->setSelected(true);
        control(1, 0)->setSelected(true);
        control(1, 0)->setCurrent(true);
        manager.selectRows(c.index, c.flag);
        EXPECT_EQ(states(), c.expected) << c.index << " " << c.flag;
    }
}

}  // namespace track_sync_test
