// The rows made from a loaded scene's tracks: one row per track with its bars in segment order
// and the saved marks, a camera track moved to the front, the scene's objects ordered after the
// tracks; rows brought back in line after the tracks changed; loose objects given one track.

#include <gtest/gtest.h>

#include <new>

#include "animation/anim_pose.h"
#include "core/member_types.h"
#include "tests/animation/timeline_scene_fixture.h"

namespace timeline_rebuild_test {

using timeline_scene_fixture::TimelineSceneTest;

class TimelineRebuildTest : public TimelineSceneTest {
  protected:
    // The first names of the scene's object array.
    std::string firstObjects(int count) {
        std::string out;
        for (int i = 0; i < count; ++i)
            out += std::string(out.empty() ? "" : " ") +
                   scene.getMember(kMemberTypeObject, i)->getName();
        return out;
    }
    DAGNode* node(const char* name) { return DAGNode::fromMember(scene.findMemberByName(name)); }
    OrvikMultiTrackControl& emptyTimeline() {
        timeline_ = std::make_unique<OrvikMultiTrackControl>(manager);
        manager.setTimeline(timeline_.get());
        return *timeline_;
    }
};

TEST_F(TimelineRebuildTest, EveryTrackGetsItsRowWithItsBarsInOrder) {
    TestMeshObject* o1 = placedObject("O1", 0.0);
    TestMeshObject* o2 = placedObject("O2", 0.0);
    AnimTrack* objects = posedTrack("T", {o2, o1}, "ptp", {{0, 9}, {10, 19}, {20, 29}});
    objects->getSegment(1)->setSelected(true);
    objects->getSegment(1)->setCurrent(true);
    AnimTrack* cameraTrack = track("Cam_AnimTrack", AnimTrack::kCameraTrack);
    camera("Camera");
    addSegment(*cameraTrack, 0, 29);

    EXPECT_EQ(manager.rebuildTimeline(), -1);
    OrvikMultiTrackControl& rows = emptyTimeline();
    EXPECT_EQ(manager.rebuildTimeline(), 0);

    ASSERT_EQ(rows.getRowCount(), 2);
    EXPECT_EQ(rows.getRow(0)->getTrack(), cameraTrack);
    EXPECT_EQ(getSceneTrack(0), cameraTrack);
    EXPECT_EQ(rows.getRow(1)->getTrack(), objects);
    ASSERT_EQ(rows.getRow(1)->getSegmentControlCount(), 3);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(rows.getRow(1)->getSegmentControlAt(s)->getSegment(), objects->getSegment(s));
    EXPECT_EQ(states(), "r- r-C-");
    // The track's objects lead the scene's objects in the track's order.
    EXPECT_EQ(firstObjects(3), "T O2 O1");
    for (const AnimTrackSegment* s : objects->getSegments()) {
        ASSERT_EQ(s->getElementCaches().count(), 3);
        EXPECT_EQ(s->getElementCaches()[1]->getObject(), o2);
    }
    EXPECT_GT(timelineServices.playbackStops, 0);
}

TEST_F(TimelineRebuildTest, RowsFollowTheTracksAfterTheyChanged) {
    posedTrack("A", {placedObject("a1", 0.0)}, "pp", {{0, 9}, {10, 19}});
    timeline();
    EXPECT_FALSE(manager.syncTimelineRows());

    AnimTrack* b = posedTrack("B", {placedObject("b1", 0.0)}, "p", {{0, 9}});
    getSceneTrack(0)->removeSegmentAt(1);
    EXPECT_TRUE(manager.syncTimelineRows());
    ASSERT_EQ(timeline().getRowCount(), 2);
    EXPECT_EQ(timeline().getRow(1)->getTrack(), b);
    EXPECT_EQ(timeline().getRow(0)->getSegmentControlCount(), 1);
    EXPECT_FALSE(manager.syncTimelineRows());
}

// A track or segment made where a deleted one stood (an undo's may land at the addresses it
// frees) has the old address: the row or bar made for the deleted one is not taken for it, and
// the rows are made again for the track that is there now.
TEST_F(TimelineRebuildTest, ATrackMadeWhereADeletedOneStoodGetsARowOfItsOwn) {
    alignas(AnimTrack) unsigned char trackPlace[sizeof(AnimTrack)];
    auto* first = new (trackPlace) AnimTrack(&scene, "Placed", AnimTrack::kObjectTrack);
    addSegment(*first, 0, 9);
    ASSERT_EQ(timeline().getRowCount(), 1);
    EXPECT_TRUE(timeline().getRow(0)->showsTrack(first));
    EXPECT_FALSE(manager.syncTimelineRows());
    first->~AnimTrack();
    auto* second = new (trackPlace) AnimTrack(&scene, "Placed", AnimTrack::kObjectTrack);
    addSegment(*second, 20, 29);
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_FALSE(timeline().getRow(0)->showsTrack(second));
    EXPECT_TRUE(manager.syncTimelineRows());
    ASSERT_EQ(timeline().getRowCount(), 1);
    EXPECT_TRUE(timeline().getRow(0)->showsTrack(second));
    EXPECT_TRUE(control(0, 0)->showsSegment(second->getSegment(0)));
    timeline().removeAllRows(false);
    second->~AnimTrack();

    alignas(AnimPose) unsigned char posePlace[sizeof(AnimPose)];
    auto* pose = new (posePlace) AnimPose(&scene);
    const OrvikTrackSegmentControl bar(pose);
    EXPECT_TRUE(bar.showsSegment(pose));
    pose->~AnimPose();
    auto* again = new (posePlace) AnimPose(&scene);
    EXPECT_FALSE(bar.showsSegment(again));
    EXPECT_FALSE(bar.showsSegment(nullptr));
    again->~AnimPose();
}

TEST_F(TimelineRebuildTest, LooseObjectsGoOnOneNewTrack) {
    posedTrack("A", {placedObject("a1", 0.0)}, "p", {{0, 9}});
    manager.addTracksForLooseObjects();
    EXPECT_EQ(getSceneTrackCount(), 1);

    placedObject("loose", 0.0);
    placedObject("listed", 0.0);
    timelineServices.layers = {"listed"};
    manager.addTracksForLooseObjects();
    ASSERT_EQ(getSceneTrackCount(), 2);
    AnimTrack* made = getSceneTrack(1);
    EXPECT_STREQ(made->getName(), "Object Track.1_AnimTrack");
    EXPECT_TRUE(made->containsNode(node("loose"), nullptr, -1.0));
    EXPECT_EQ(manager.findTrackOfNode(node("listed")), nullptr);
}

}  // namespace timeline_rebuild_test
