// A timeline row keeps the address and serial of the track and segments it was made for: a
// track or segment made where a deleted one stood (an undo's may land at the addresses it frees)
// is not taken for the one the row shows, so the timeline makes its rows again instead of reading
// the deleted ones.

#include <gtest/gtest.h>

#include <new>

#include "animation/anim_pose.h"
#include "app/timeline/timeline_segment_bar.h"
#include "app/timeline/timeline_track_row.h"
#include "tests/animation/track_fixture.h"

namespace timeline_track_row_test {

using TimelineTrackRowTest = TrackSceneTest;

TEST_F(TimelineTrackRowTest, ATrackOrSegmentMadeWhereADeletedOneStoodIsNotTheOneShown) {
    alignas(AnimTrack) unsigned char trackPlace[sizeof(AnimTrack)];
    auto* first = new (trackPlace) AnimTrack(&scene, "Placed", AnimTrack::kObjectTrack);
    addSegment(*first, 0, 9);
    addSegment(*first, 10, 19, true);
    const TimelineTrackRow row(first);
    ASSERT_EQ(row.getBarCount(), 2);
    EXPECT_TRUE(row.showsTrack(first));
    EXPECT_TRUE(row.getBar(1)->showsSegment(first->getSegment(1)));
    EXPECT_EQ(row.getBar(2), nullptr);
    first->~AnimTrack();
    auto* second = new (trackPlace) AnimTrack(&scene, "Placed", AnimTrack::kObjectTrack);
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_FALSE(row.showsTrack(second));
    EXPECT_FALSE(row.showsTrack(nullptr));
    second->~AnimTrack();

    alignas(AnimPose) unsigned char posePlace[sizeof(AnimPose)];
    auto* pose = new (posePlace) AnimPose(&scene);
    const TimelineSegmentBar bar(pose);
    EXPECT_TRUE(bar.showsSegment(pose));
    pose->~AnimPose();
    auto* again = new (posePlace) AnimPose(&scene);
    EXPECT_FALSE(bar.showsSegment(again));
    EXPECT_FALSE(bar.showsSegment(nullptr));
    again->~AnimPose();
}

}  // namespace timeline_track_row_test
