// The timeline's selection as the panel works it, through the real track manager, rows and bars:
// the selection remembered across a rebuild of the rows and an exchange of the members and given
// back only as far as the tracks still have their segments, the label editor opening on the
// current segment only, the selected bars listed and a track's nodes let go, and stepping to the
// next or previous segment over segments without frames, without wrapping.

#include <gtest/gtest.h>

#include <string>

#include "animation/anim_globals.h"
#include "managers/timeline_selection.h"
#include "objects/base/object.h"
#include "tests/animation/timeline_scene_fixture.h"

namespace timeline_selection_test {

using timeline_scene_fixture::TimelineSceneTest;

// Three tracks: A (a1, a2) pose 0-9, transition 10-19, pose 20-29; B (b1 inside group g) poses
// 0-14 and 15-29; C (c1) one pose 0-29.
class TimelineSelectionTest : public TimelineSceneTest {
  protected:
    TimelineSelectionTest() {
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

    // The indices of the row's selected bars ("02").
    std::string selectedBars(int r) {
        std::string out;
        const AnimTrack* row = timeline().getRow(r);
        for (int s = 0; s < row->getSegmentCount(); ++s)
            if (row->getSegment(s)->isSelected()) out += char('0' + s);
        return out;
    }

    TestMeshObject *a1, *a2, *b1, *c1;
    TestNode* g;
    TimelineSelection panel{manager};
};

// ------------------------------------------------------------------------ remembered states

TEST_F(TimelineSelectionTest, RememberedStatesSurviveNewRowsAndNewMembers) {
    control(0, 2)->setSelected(true);
    control(2, 0)->setSelected(true);
    control(2, 0)->setCurrent(true);
    auto* shard = placedObject("shard", 0.0, c1);
    shard->setStateFlag(Object::kStateIsFragment, true);
    c1->setStateFlag(Object::kStateHasFragments, true);
    select({a1, c1, shard});
    EXPECT_EQ(panel.rememberSegmentStates(), 3);

    // The rows are made anew, the marks cleared, a1 replaced by a new member of its name.
    manager.clearRowSelection(nullptr);
    scene.clearSelection(false);
    deleteSceneMember(a1);
    TestMeshObject* newA1 = placedObject("a1", 0.0);

    changes.discardPending();
    panel.restoreSegmentStates();
    EXPECT_EQ(states(), "r--S r-- rC");
    // The fragmented object brings its shards back; the shard itself was not remembered.
    EXPECT_EQ(selection(), "a1 c1 shard");
    EXPECT_EQ(scene.getSelected(0), newA1);
    EXPECT_EQ(announced(ChangeKind::selection), 1);
    EXPECT_EQ(announced(ChangeKind::timelineSelection), 1);
}

TEST_F(TimelineSelectionTest, ARestoreStopsAtTheFirstTrackWhoseSegmentsChanged) {
    control(0, 0)->setSelected(true);
    control(2, 0)->setSelected(true);
    select({c1});
    panel.rememberSegmentStates();
    manager.clearRowSelection(nullptr);
    scene.clearSelection(false);
    timeline().getRow(1)->removeSegmentAt(1);

    panel.restoreSegmentStates();
    EXPECT_EQ(states(), "rS-- r- r-");
    EXPECT_EQ(selection(), "");

    // A changed number of tracks restores nothing at all.
    panel.rememberSegmentStates();
    manager.clearRowSelection(nullptr);
    track("D_AnimTrack");
    panel.restoreSegmentStates();
    EXPECT_EQ(states(), "r--- r- r- r");
}

TEST_F(TimelineSelectionTest, TheLabelEditorOpensOnTheCurrentSegmentOnly) {
    EXPECT_EQ(panel.segmentForLabelEdit(), nullptr);
    ASSERT_EQ(timelineServices.messages.size(), 1u);
    EXPECT_EQ(timelineServices.messages[0], TimelineSelection::kNoCurrentSegmentMessage);

    manager.selectSegment(control(1, 1), true, false, false);
    EXPECT_EQ(panel.segmentForLabelEdit(), control(1, 1));
    EXPECT_EQ(timelineServices.messages.size(), 1u);
}

// ------------------------------------------------------------------------ rows and bars

TEST_F(TimelineSelectionTest, SelectedBarsAreListedRowByRowAndATracksNodesLetGo) {
    control(2, 0)->setSelected(true);
    control(0, 1)->setSelected(true);
    control(0, 2)->setSelected(true);
    PtrArray<AnimTrackSegment*> selected;
    selected.append(nullptr);  // what the list held before goes
    EXPECT_EQ(panel.collectSelectedSegments(selected), 0);
    ASSERT_EQ(selected.count(), 3);
    EXPECT_EQ(selected[0], control(0, 1));
    EXPECT_EQ(selected[1], control(0, 2));
    EXPECT_EQ(selected[2], control(2, 0));

    // A's nodes leave the selection, B's and C's stay; no track, nothing.
    setSceneCurrentFrame(5.0);
    select({a1, b1, a2, c1});
    EXPECT_EQ(panel.deselectTrackElements(getSceneTrack(0)), 0);
    EXPECT_EQ(selection(), "b1 c1");
    EXPECT_EQ(panel.deselectTrackElements(nullptr), 0);
    EXPECT_EQ(selection(), "b1 c1");
}

TEST_F(TimelineSelectionTest, NextAndPreviousSkipSegmentsWithoutFramesAndDoNotWrap) {
    getSceneTrack(0)->getSegment(1)->setDuration(0);
    setSceneCurrentFrame(12.0);
    AnimTrack* a = timeline().getRow(0);
    panel.selectNextSegment(a, false);  // nothing selected: nothing
    EXPECT_EQ(selectedBars(0), "");
    manager.selectSegment(control(0, 0), true, false, false);
    changes.discardPending();
    panel.selectNextSegment(a, false);
    EXPECT_EQ(selectedBars(0), "2");  // over the empty transition
    EXPECT_EQ(announced(ChangeKind::timelineSelection), 1);
    panel.selectNextSegment(a, false);  // the last: stays
    EXPECT_EQ(selectedBars(0), "2");
    panel.selectPreviousSegment(a, true);
    EXPECT_EQ(selectedBars(0), "012");  // the run takes the empty transition in
    panel.selectPreviousSegment(a, false);  // the first: stays
    EXPECT_EQ(selectedBars(0), "012");
    control(0, 0)->setSelected(false);
    control(0, 1)->setSelected(false);
    panel.selectPreviousSegment(a, false);
    EXPECT_EQ(selectedBars(0), "0");
    EXPECT_EQ(selectedBars(1) + selectedBars(2), "");
    panel.selectNextSegment(nullptr, false);
    panel.selectPreviousSegment(nullptr, true);
    EXPECT_EQ(selectedBars(0), "0");
}

}  // namespace timeline_selection_test
