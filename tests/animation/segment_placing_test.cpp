// Placing poses and transitions on a timeline row through the real rows and bars: a pose splitting
// a transition, refusals that change nothing, the exact replacement of a segment, the warp and
// smoothing a new segment takes by track kind, copies from a source bar (not on camera tracks),
// and the scene evaluated at the new pose.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "animation/anim_pose.h"
#include "animation/anim_transition.h"
#include "objects/warps/warp_instance.h"
#include "tests/animation/segment_timeline_fixture.h"

namespace segment_placing_test {

using segment_timeline_fixture::SegmentTimelineTest;

class SegmentPlacingTest : public SegmentTimelineTest {
  protected:
    AnimTrackSegment* segmentAt(int r, int i) { return row(r)->getSegment(i); }
};

TEST_F(SegmentPlacingTest, APoseInsideATransitionSplitsItIntoThreeBars) {
    addRow("A", "0-9t");
    AnimTrackSegment* before = bar(0, 0);
    EXPECT_EQ(manager.insertPoseInRow(row(0), 5, 7, -1, true), 0);
    EXPECT_EQ(layout(0), "0-4t 5-7 8-9t");
    EXPECT_EQ(bar(0, 0), before);  // the shortened transition keeps its bar
    EXPECT_TRUE(bar(0, 2)->isTransition());
    EXPECT_FALSE(bar(0, 1)->isTransition());
    // Selected and current as a click would make it.
    EXPECT_TRUE(bar(0, 1)->isSelected());
    EXPECT_TRUE(bar(0, 1)->isCurrent());
}

TEST_F(SegmentPlacingTest, RefusedInsertionsChangeNothing) {
    struct Case {
        const char* what;
        int kind;
        int start;
        int end;
        int result;
        const char* layout;
    };
    // On the row "0-9 10-19t 30-39".
    const Case cases[] = {
        {"pose inside a pose", 0, 3, 5, -1, "0-9 10-19t 30-39"},
        {"pose reaching past its transition", 0, 15, 25, -1, "0-9 10-19t 30-39"},
        {"pose without a frame", 0, 25, 24, -1, "0-9 10-19t 30-39"},
        {"transition over a pose's frames", 1, 3, 5, 0, "0-2 3-5t 6-9 10-19t 30-39"},
        {"pose in the gap", 0, 22, 26, 0, "0-9 10-19t 22-26 30-39"},
        {"pose clipped at the next segment", 0, 25, 35, 0, "0-9 10-19t 25-29 30-39"},
        {"unknown kind", 2, 22, 26, -1, "0-9 10-19t 30-39"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        addRow("A", "0-9 10-19t 30-39");
        EXPECT_EQ(manager.insertSegmentInRow(row(0), c.kind, c.start, c.end, nullptr, false, false,
                                             nullptr),
                  c.result);
        EXPECT_EQ(layout(0), c.layout);
        timeline.reset();
        manager.setRowsShown(false);
        deleteSceneMember(getSceneTrack(0));
    }
    EXPECT_EQ(manager.insertPoseInRow(nullptr, 0, 5, 0, false), -1);
    EXPECT_EQ(manager.insertTransitionInRow(nullptr, 0, 5, nullptr), -1);
}

TEST_F(SegmentPlacingTest, ARangeThatIsExactlyASegmentReplacesItWithoutALooseBar) {
    addRow("A", "0-9 10-19t 20-29");
    EXPECT_EQ(manager.insertPoseInRow(row(0), 10, 19, -1, false), 0);
    EXPECT_EQ(layout(0), "0-9 10-19 20-29");
    EXPECT_FALSE(segmentAt(0, 1)->isTransition());
    // The same again with a transition over the pose it made.
    EXPECT_EQ(manager.insertTransitionInRow(row(0), 10, 19, nullptr), 0);
    EXPECT_EQ(layout(0), "0-9 10-19t 20-29");
}

TEST_F(SegmentPlacingTest, NewSegmentsTakeTheWarpAndSmoothingOfTheirTrackKind) {
    struct Case {
        int type;
        bool smoothed;
    };
    for (const Case c : {Case{AnimTrack::kObjectTrack, false}, Case{AnimTrack::kCameraTrack, true},
                         Case{AnimTrack::kWarpTrack, true}}) {
        SCOPED_TRACE(c.type);
        AnimTrack* t = addRow("A", "0-9", c.type);
        EXPECT_EQ(manager.insertTransitionInRow(row(0), 10, 19, nullptr), 0);
        EXPECT_EQ(static_cast<AnimTransition*>(segmentAt(0, 1))->getDoAutoSmooth(), c.smoothed);
        EXPECT_EQ(layout(0), "0-9 10-19t");
        timeline.reset();
        manager.setRowsShown(false);
        deleteSceneMember(t);
    }

    // A pose on a track with a warp gets its own copy of it; a transition gets none.
    AnimTrack* warp = addRow("W", "0-9", AnimTrack::kWarpTrack);
    auto instance = std::make_unique<WarpInstance>();
    instance->amount = 61.0;
    warp->setWarpInstance(std::move(instance));
    EXPECT_EQ(manager.insertPoseInRow(row(0), 20, 29, -1, false), 0);
    EXPECT_EQ(manager.insertTransitionInRow(row(0), 10, 19, nullptr), 0);
    EXPECT_EQ(layout(0), "0-9 10-19t 20-29");
    WarpInstance* copied = segmentAt(0, 2)->getAttachedBlock();
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied, warp->getWarpInstance());
    EXPECT_EQ(copied->amount, 61.0);
    EXPECT_EQ(segmentAt(0, 1)->getAttachedBlock(), nullptr);
}

TEST_F(SegmentPlacingTest, AParentSourceGivesTheTransitionItsParent) {
    addRow("A", "0-9 20-29");
    DAGNode* parent = placedObject("Parent", 3.0);
    AnimTrackSegment* first = segmentAt(0, 0);
    first->setParent(&parent->getNameRef(), first->getParentMatrix(), true);
    EXPECT_EQ(manager.insertTransitionInRow(row(0), 10, 19, first), 0);
    EXPECT_EQ(layout(0), "0-9 10-19t 20-29");
    EXPECT_EQ(segmentAt(0, 1)->getParentNode(), first->getParentNode());
}

TEST_F(SegmentPlacingTest, APoseCopiedFromASourceBarTakesItsSettingsButNotOnCameraTracks) {
    struct Case {
        int type;
        bool copied;
    };
    for (const Case c :
         {Case{AnimTrack::kObjectTrack, true}, Case{AnimTrack::kCameraTrack, false}}) {
        SCOPED_TRACE(c.type);
        AnimTrack* t = addRow("A", "0-9", c.type);
        auto* source = static_cast<AnimPose*>(segmentAt(0, 0));
        source->getPoseSettings().spread = 37.0;
        source->setDescription("Opening");
        bar(0, 0)->setSelected(true);
        EXPECT_EQ(manager.insertPoseInRow(row(0), 20, 29, 0, false), 0);
        EXPECT_EQ(layout(0), "0-9 20-29");
        auto* copy = static_cast<AnimPose*>(segmentAt(0, 1));
        EXPECT_EQ(copy->getPoseSettings().spread, c.copied ? 37.0 : 0.0);
        // The copy's own label starts empty; it is not selected as its source is.
        EXPECT_STREQ(copy->getDescription(), "");
        EXPECT_FALSE(copy->isSelected());
        EXPECT_STREQ(source->getDescription(), "Opening");
        timeline.reset();
        manager.setRowsShown(false);
        deleteSceneMember(t);
    }
}

TEST_F(SegmentPlacingTest, TheSceneShowsTheNewPoseAtItsFrames) {
    AnimTrack* t = addRow("A", "0-9");
    DAGNode* node = t->getTrackNode();
    const PtrArray<DAGNode*> nodes = nodeList({node});
    t->setAssociatedObjects(nodes);
    node->getTransform().setTranslate({1.0, 0.0, 0.0});
    t->getSegment(0)->setObjectElements(nodes);
    addSegment(*t, 10, 29, true)->setObjectElements(nodes);
    node->getTransform().setTranslate({11.0, 0.0, 0.0});
    addSegment(*t, 30, 39)->setObjectElements(nodes);
    t->updateSegments(-1);

    // A pose where the node stands now, in the middle of the transition.
    node->getTransform().setTranslate({5.0, 0.0, 0.0});
    EXPECT_EQ(manager.insertPoseInRow(row(0), 18, 21, -1, false), 0);
    EXPECT_EQ(layout(0), "0-9 10-17t 18-21 22-29t 30-39");
    struct Case {
        double frame;
        double x;
    };
    for (const Case c : {Case{5.0, 1.0}, Case{19.0, 5.0}, Case{35.0, 11.0}}) {
        manager.goToTime(c.frame, true, false, true);
        EXPECT_DOUBLE_EQ(node->getTransform().getTranslate()[0], c.x) << c.frame;
    }
    // The transitions on both sides now run to and from the new pose.
    manager.goToTime(14.0, true, false, true);
    const double x14 = node->getTransform().getTranslate()[0];
    EXPECT_GT(x14, 1.0);
    EXPECT_LT(x14, 5.0);
    manager.goToTime(26.0, true, false, true);
    const double x26 = node->getTransform().getTranslate()[0];
    EXPECT_GT(x26, 5.0);
    EXPECT_LT(x26, 11.0);
}

TEST_F(SegmentPlacingTest, CamerasOfARowAreTheTracksCameras) {
    AnimTrack* t = addRow("Cam", "0-9", AnimTrack::kCameraTrack);
    TestNode* cam = camera("Camera1");
    t->setCameras(nodeList({cam}));
    PtrArray<DAGNode*> out;
    out.append(nullptr);
    EXPECT_EQ(manager.getRowTrackCameras(row(0), out).count(), 1);
    EXPECT_EQ(out[0], cam);
    EXPECT_EQ(manager.getRowTrackCameras(nullptr, out).count(), 0);
}

}  // namespace segment_placing_test
