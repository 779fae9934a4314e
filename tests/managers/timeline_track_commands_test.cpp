// Where "Add Warp Track" places its track: after the warps that already follow a selected
// object track, right after any other selected track below an object track, nowhere without a
// selection or an object track at or above it. And a track edit runs the simulations again
// from their start.

#include "managers/timeline_track_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "tests/animation/track_fixture.h"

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

// A simulated object (of the cluster kind, as a flag is) that notes every step it is asked for.
class SimulationRecorder : public TestMeshObject {
  public:
    SimulationRecorder(Scene* scene, const char* name) : TestMeshObject(scene, name) {
        objectKind_ = kKindCluster;
    }
    void simulateToTime(double time, bool on) override { steps.push_back({time, on}); }
    struct Step {
        double time;
        bool on;
        bool operator==(const Step&) const = default;
    };
    std::vector<Step> steps;
};

class TrackEditSimulationTest : public TrackSceneTest {};

// After Reset Track the cloth goes back to its start and is simulated forward to the current
// time through the motion the tracks now give, rather than keeping what it cached.
TEST_F(TrackEditSimulationTest, ATrackEditRunsTheSimulationsAgainFromTheStart) {
    OrvikTrackManager manager;
    manager.setRowsShown(true);
    manager.setSimulationOn(true);
    auto* cloth = new SimulationRecorder(&scene, "Cloth");
    cloth->linkParent(scene.getRoot());
    AnimTrack* t = track("Cloth_AnimTrack");
    t->setTrackNode(cloth);
    addSegment(*t, 0, 9);
    addSegment(*t, 20, 29);
    t->updateSegments(-1);
    setSceneFramesPerSecond(10);
    setSceneCurrentFrame(15);
    t->setSelected(true);
    // The step an evaluation at the current frame asks for.
    manager.goToTime(15, true, false, true);
    ASSERT_FALSE(cloth->steps.empty());
    const SimulationRecorder::Step atFrame = cloth->steps.back();
    ASSERT_TRUE(atFrame.on);
    cloth->steps.clear();

    ASSERT_TRUE(resetTimelineTracks(manager));
    // The edit's own evaluation may come first; then the start, then the frame again.
    const auto rewind = std::find(cloth->steps.begin(), cloth->steps.end(),
                                  SimulationRecorder::Step{0.0, false});
    ASSERT_NE(rewind, cloth->steps.end()) << "the cloth was not taken back to its start";
    ASSERT_GE(cloth->steps.end() - rewind, 2);
    EXPECT_EQ(cloth->steps.back(), atFrame);
    manager.setRowsShown(false);
}

}  // namespace timeline_track_commands_test
