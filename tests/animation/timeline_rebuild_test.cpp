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
    ShownTimeline& emptyTimeline() {
        timeline_ = std::make_unique<ShownTimeline>(manager);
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
    ShownTimeline& rows = emptyTimeline();
    EXPECT_EQ(manager.rebuildTimeline(), 0);

    ASSERT_EQ(rows.getRowCount(), 2);
    EXPECT_EQ(rows.getRow(0), cameraTrack);
    EXPECT_EQ(getSceneTrack(0), cameraTrack);
    EXPECT_EQ(rows.getRow(1), objects);
    ASSERT_EQ(rows.getRow(1)->getSegmentCount(), 3);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(rows.getRow(1)->getSegment(s), objects->getSegment(s));
    EXPECT_EQ(states(), "r- r-C-");
    // The track's objects lead the scene's objects in the track's order.
    EXPECT_EQ(firstObjects(3), "T O2 O1");
    for (const AnimTrackSegment* s : objects->getSegments()) {
        ASSERT_EQ(s->getElementCaches().count(), 3);
        EXPECT_EQ(s->getElementCaches()[1]->getObject(), o2);
    }
    EXPECT_GT(timelineServices.playbackStops, 0);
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
