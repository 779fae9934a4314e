// Where "Add Warp Track" places its track: after the warps that already follow a selected
// object track, right after any other selected track below an object track, nowhere without a
// selection or an object track at or above it.

#include "managers/timeline_track_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/anim_track.h"

namespace timeline_track_commands_test {

constexpr int O = AnimTrack::kObjectTrack, W = AnimTrack::kWarpTrack, C = AnimTrack::kCameraTrack;

TEST(WarpTrackInsertion, FollowsTheSelectedTrackAndTheWarpsOfItsObjectTrack) {
    struct Case {
        const char* what;
        std::vector<int> types;
        int selected;
        int index;
    };
    const Case cases[] = {
        {"object A selected: after its two warps", {O, W, W, O}, 0, 3},
        {"second warp selected: right after it", {O, W, W, O}, 2, 3},
        {"first warp selected: right after it", {O, W, W, O}, 1, 2},
        {"object B selected: after it", {O, W, W, O}, 3, 4},
        {"an object track without warps", {O}, 0, 1},
        {"a camera track below an object track", {O, C}, 1, 2},
        {"a camera track above every object track", {C, O}, 0, -1},
        {"nothing selected", {O, W}, -1, -1},
        {"no tracks", {}, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(warpTrackInsertionIndex(c.types, c.selected), c.index);
    }
}

}  // namespace timeline_track_commands_test
