// The segment editing commands through real rows and segment controls: repairing rows into pose /
// transition sequences (gaps filled with a transition, stray and doubled transitions, zero
// frames), deleting the selected segments (the transition-only refusal, emptied rows announced,
// the animation afterwards equal to a track built that way), and marking nodes animated at the
// current frame or, with Shift, in every segment.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "animation/anim_element_cache.h"
#include "animation/anim_transition.h"
#include "animation/current_scene_animation.h"
#include "animation/fragmentation_params.h"
#include "core/keyboard_state.h"
#include "tests/animation/shown_timeline.h"
#include "tests/animation/track_fixture.h"
#include "tests/support/user_messages_recorder.h"

namespace segment_commands_test {

class ShiftKey : public KeyboardState {
  public:
    bool shiftDown() override { return shift; }
    bool shift = false;
};

// A segment of a row as the tests write it: kind, first and last frame.
struct Seg {
    char kind;  // 'P' pose, 'T' transition
    int first;
    int last;
};

class SegmentCommandsTest : public TrackSceneTest {
  protected:
    SegmentCommandsTest() : shiftScope_(shiftKey) {}

    // A track whose one element is its own node, with the segments; each pose holds the node at
    // x = its first frame, so the animation tells which poses it runs between.
    AnimTrack* rowTrack(const char* name, const std::vector<Seg>& segments) {
        AnimTrack* t = trackWithNode(name, {});
        DAGNode* node = t->getTrackNode();
        const PtrArray<DAGNode*> nodes = nodeList({node});
        for (const Seg& s : segments) {
            node->getTransform().setTranslate({double(s.first), 0.0, 0.0});
            settled(addSegment(*t, s.first, s.last, s.kind == 'T'))->setObjectElements(nodes);
        }
        t->updateSegments(-1);
        return t;
    }
    // The timeline over every track of the scene.
    void showTimeline() {
        timeline = std::make_unique<ShownTimeline>(manager);
        manager.setRowsShown(true);
    }
    AnimTrack* row(int i) { return manager.getRowTrack(i); }
    void select(int r, std::initializer_list<int> bars) {
        for (int s : bars)
            row(r)->getSegment(s)->setSelected(true);
    }
    // The row's segments as "P0-9 T10-20 P20-29", checked against the track's own list.
    std::string layout(int r) {
        std::string out;
        const AnimTrack& track = *row(r);
        EXPECT_EQ(row(r)->getSegmentCount(), track.getSegmentCount());
        for (int i = 0; i < track.getSegmentCount(); ++i) {
            const AnimTrackSegment* s = track.getSegment(i);
            EXPECT_EQ(row(r)->getSegment(i), s);
            out += std::string(out.empty() ? "" : " ") + (s->isTransition() ? "T" : "P") +
                   std::to_string(s->getFrameStart()) + "-" +
                   std::to_string(s->getFrameStart() + s->getDuration() - 1);
        }
        return out;
    }
    double xAt(const AnimTrack& track, double frame) {
        manager.goToTime(frame, true, false, true);
        return track.getTrackNode()->getTransform().getTranslate()[0];
    }

    ShiftKey shiftKey;
    ScopedService<KeyboardState> shiftScope_;
    UserMessagesRecorder messages;
    OrvikTrackManager manager;
    std::unique_ptr<ShownTimeline> timeline;
};

TEST_F(SegmentCommandsTest, NormalizingRepairsEveryRowIntoPosesJoinedByTransitions) {
    struct Case {
        std::vector<Seg> before;
        const char* after;
    };
    const std::vector<Case> cases = {
        // Transitions before the first and after the last pose go.
        {{{'T', 0, 4}, {'P', 5, 14}, {'T', 15, 19}}, "P5-14"},
        // Of two transitions in a row the first stays and joins the poses.
        {{{'P', 0, 9}, {'T', 10, 14}, {'T', 15, 20}, {'P', 20, 29}}, "P0-9 T10-20 P20-29"},
        // A transition without frames between poses goes.
        {{{'P', 0, 9}, {'T', 10, 9}, {'P', 10, 19}}, "P0-9 P10-19"},
        // A gap between poses is filled with a transition.
        {{{'P', 0, 9}, {'P', 15, 24}}, "P0-9 T10-15 P15-24"},
        // Adjacent poses and a well-formed row stay as they are.
        {{{'P', 0, 9}, {'P', 10, 19}}, "P0-9 P10-19"},
        {{{'P', 0, 9}, {'T', 10, 20}, {'P', 20, 29}}, "P0-9 T10-20 P20-29"},
        // A transition that starts late or ends early is stretched to join its poses.
        {{{'P', 0, 9}, {'T', 12, 17}, {'P', 20, 29}}, "P0-9 T10-20 P20-29"},
        // A lone transition leaves the row empty.
        {{{'T', 0, 9}}, ""},
    };
    for (size_t i = 0; i < cases.size(); ++i)
        rowTrack(("Row" + std::to_string(i)).c_str(), cases[i].before);
    showTimeline();
    setSceneCurrentFrame(7.75);
    EXPECT_TRUE(manager.normalizeTimelineRows());
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(layout(int(i)), cases[i].after) << "row " << i;
    // The current frame is back (whole); only the emptied row is announced emptied.
    EXPECT_EQ(getSceneCurrentFrame(), 7.0);
    EXPECT_EQ(announced(ChangeKind::trackEmptied), 0);
    // A second pass finds nothing left to do.
    EXPECT_FALSE(manager.normalizeTimelineRows());
}

TEST_F(SegmentCommandsTest, NormalizingGivesEverySegmentTheFirstSegmentsFragmentation) {
    AnimTrack* t = rowTrack("T", {{'P', 0, 9}, {'T', 10, 20}, {'P', 20, 29}});
    FragmentationParams& first = t->getSegment(0)->getFragmentationParams();
    first.Enabled = true;
    first.SolidMtlIdx = 3;
    t->getSegment(2)->getFragmentationParams().SolidMtlIdx = 2;
    showTimeline();
    EXPECT_FALSE(manager.normalizeTimelineRows());
    for (const AnimTrackSegment* s : t->getSegments())
        EXPECT_TRUE(s->getFragmentationParams() == t->getSegment(0)->getFragmentationParams());
    EXPECT_TRUE(t->getSegment(2)->getFragmentationParams().Enabled);
}

TEST_F(SegmentCommandsTest, DeletingAPoseJoinsItsNeighboursAndAnimatesAsSuchATrack) {
    AnimTrack* edited = rowTrack("Edited", {{'P', 0, 9},
                                            {'T', 10, 20},
                                            {'P', 20, 29},
                                            {'T', 30, 40},
                                            {'P', 40, 49}});
    AnimTrack* other = rowTrack("Other", {{'P', 0, 9}, {'T', 10, 20}, {'P', 20, 29}});
    AnimTrack* reference = rowTrack("Reference", {{'P', 0, 9}, {'T', 10, 40}, {'P', 40, 49}});
    showTimeline();
    select(0, {2});
    setSceneCurrentFrame(25.0);
    EXPECT_EQ(manager.deleteSelectedSegments(), 0);
    EXPECT_EQ(layout(0), "P0-9 T10-40 P40-49");
    EXPECT_EQ(layout(1), "P0-9 T10-20 P20-29");
    EXPECT_TRUE(messages.messages.empty());
    // The rows changed and their selection with them; the repair left the current frame.
    EXPECT_GE(announced(ChangeKind::tracks), 1);
    EXPECT_EQ(announced(ChangeKind::timelineSelection), 1);
    EXPECT_EQ(getSceneCurrentFrame(), 25.0);
    for (double frame : {0.0, 12.0, 25.0, 33.0, 45.0})
        EXPECT_DOUBLE_EQ(xAt(*edited, frame), xAt(*reference, frame)) << "frame " << frame;
    EXPECT_GT(xAt(*edited, 25.0), 0.0);
    EXPECT_LT(xAt(*edited, 25.0), 40.0);
    EXPECT_EQ(xAt(*other, 25.0), 20.0);
}

TEST_F(SegmentCommandsTest, ATransitionSelectedAloneRefusesTheWholeDeletion) {
    rowTrack("First", {{'P', 0, 9}, {'T', 10, 20}, {'P', 20, 29}});
    AnimTrack* second = rowTrack("Second", {{'P', 0, 9}, {'T', 10, 20}, {'P', 20, 29}});
    showTimeline();
    select(0, {0});
    select(1, {1});
    EXPECT_EQ(manager.deleteSelectedSegments(), 0);
    EXPECT_EQ(layout(0), "P0-9 T10-20 P20-29");
    EXPECT_EQ(layout(1), "P0-9 T10-20 P20-29");
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0],
              std::string("\rBefore deleting, you must select more than just a transition in "
                          "track: ") +
                  second->getDisplayName());
    EXPECT_EQ(announced(ChangeKind::trackEmptied), 0);
    // With a pose beside it the transition goes along.
    select(1, {2});
    manager.deleteSelectedSegments();
    EXPECT_EQ(layout(0), "P20-29");
    EXPECT_EQ(layout(1), "P0-9");
}

// Every segment of the first of two rows deleted: the row stays, selected with its node, and its
// track is announced emptied (the timeline's model gives it a pose again).
TEST_F(SegmentCommandsTest, AnEmptiedRowIsSelectedAndAnnouncedEmptied) {
    AnimTrack* emptied = rowTrack("Emptied", {{'P', 0, 9}, {'T', 10, 20}, {'P', 20, 29}});
    AnimTrack* kept = rowTrack("Kept", {{'P', 0, 9}});
    showTimeline();
    select(0, {0, 1, 2});
    manager.deleteSelectedSegments();
    EXPECT_EQ(layout(0), "");
    EXPECT_EQ(layout(1), "P0-9");
    EXPECT_EQ(announced(ChangeKind::trackEmptied), 1);
    EXPECT_EQ(announced(ChangeKind::trackEmptied, emptied), 1);
    EXPECT_EQ(announced(ChangeKind::trackEmptied, kept), 0);
    EXPECT_TRUE(row(0)->isSelected());
    EXPECT_FALSE(row(1)->isSelected());
    EXPECT_TRUE(emptied->getTrackNode()->isSelected());
}

TEST_F(SegmentCommandsTest, DeletingTheLastPoseTakesItsTransitionAlong) {
    rowTrack("A", {{'P', 0, 9}, {'T', 10, 20}, {'P', 20, 29}});
    rowTrack("B", {{'P', 0, 9}, {'T', 10, 20}, {'P', 20, 29}, {'T', 30, 40}, {'P', 40, 49}});
    showTimeline();
    select(0, {2});
    select(1, {1, 2});
    manager.deleteSelectedSegments();
    EXPECT_EQ(layout(0), "P0-9");
    EXPECT_EQ(layout(1), "P0-9 T10-40 P40-49");
}

TEST_F(SegmentCommandsTest, MarkingANodeAnimatedReachesTheCurrentSegmentOrWithShiftEverySegment) {
    AnimTrack* t = rowTrack("T", {{'P', 0, 9}, {'T', 10, 20}, {'P', 20, 29}});
    DAGNode* node = t->getTrackNode();
    showTimeline();
    auto animated = [&] {
        std::string out;
        for (const AnimTrackSegment* s : t->getSegments())
            out += s->findCacheOfObject(node)->getIsAnimated() ? '1' : '0';
        return out;
    };
    ASSERT_EQ(animated(), "111");
    setSceneCurrentFrame(25.0);
    manager.setNodeAnimated(node, false, true);
    EXPECT_EQ(animated(), "110");
    shiftKey.shift = true;
    manager.setNodeAnimated(node, false, false);
    EXPECT_EQ(animated(), "000");
    // A node no track holds changes nothing.
    manager.setNodeAnimated(placedObject("Loose", 0.0), true, true);
    EXPECT_EQ(animated(), "000");
    EXPECT_EQ(manager.recomputeRowParentMatrices(nullptr, 0), -1);
    EXPECT_EQ(manager.recomputeRowParentMatrices(row(0), -1), 0);
}

TEST_F(SegmentCommandsTest, WithoutATimelineTheCommandsChangeNothing) {
    AnimTrack* t = rowTrack("T", {{'T', 0, 9}, {'P', 10, 19}});
    EXPECT_FALSE(manager.normalizeTimelineRows());
    EXPECT_EQ(manager.deleteSelectedSegments(), 0);
    EXPECT_EQ(t->getSegmentCount(), 2);
}

}  // namespace segment_commands_test
