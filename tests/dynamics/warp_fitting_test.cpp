// Sizing a warp to its track's node: the extents each style measures, the settings reset, the
// warps of the track's elements taken off.

#include "dynamics/warp_fitting.h"

#include <gtest/gtest.h>

#include "objects/warps/warp_instance.h"
#include "tests/animation/track_fixture.h"
#include "tests/animation/transition_fixture.h"

namespace {

class WarpFittingTest : public TrackSceneTest {
  protected:
    // A track whose node is a box 40 wide, 20 high and 10 deep, with one element carrying a warp.
    AnimTrack* boxTrack() {
        if (!boxTrack_) {
            element = placedObject("Element", 0.0);
            boxTrack_ = trackWithNode("Box", {element}, AnimTrack::kWarpTrack);
            static_cast<TestMeshObject*>(boxTrack_->getTrackNode())
                ->setMesh(letterMesh({-20, -10, -5}, {20, 10, 5}));
        }
        element->addWarpInstance(WarpInstance());
        return boxTrack_;
    }
    TestMeshObject* element = nullptr;
    AnimTrack* boxTrack_ = nullptr;
};

TEST_F(WarpFittingTest, EachStyleMeasuresItsExtentAlongItsAxis) {
    struct Case {
        int style, axis;
        double limits, amount, customWidth, customHeight;
    };
    // Widths 40, 20, 10; -1 where the fitting keeps the setting.
    const Case cases[] = {
        {kWarpTwistFromCenter, kWarpAxisY, 10, -1, -1, -1},
        {kWarpFlatten, kWarpAxisZ, 5, -1, -1, -1},
        {kWarpHump, kWarpAxisX, 10, -1, -1, -1},
        {kWarpHump, kWarpAxisZ, 20, -1, -1, -1},
        {kWarpLinearWave, kWarpAxisX, 20, -1, -1, -1},
        {kWarpRadialWave, kWarpAxisX, 10, -1, -1, -1},
        {kWarpBendFromCenter, kWarpAxisX, 10, -1, -1, -1},
        {kWarpFoldOneSide, kWarpAxisZ, 20, -1, -1, -1},
        {kWarpSpherify, kWarpAxisZ, 50, 100, 40, 10},
        {kWarpSpherifyCustom, kWarpAxisX, 50, 100, 20, 40},
        {kWarpAdventure, kWarpAxisY, -1, 25, -1, -1},
    };
    for (const Case& c : cases) {
        AnimTrack* t = boxTrack();
        WarpInstance w;
        w.style = c.style;
        w.axis = c.axis;
        w.limits = 777;
        w.amount = 33;
        w.smoothing = 0.4;
        w.center = {1, 2, 3};
        w.direction = 15;
        w.rotation = 25;
        fitWarpToTrack(w, *t);
        EXPECT_EQ(w.limits, c.limits < 0 ? 777 : c.limits) << "style " << c.style;
        EXPECT_EQ(w.amount, c.amount < 0 ? 33 : c.amount) << "style " << c.style;
        if (c.customWidth >= 0) {
            EXPECT_EQ(w.spherifyCustomWidth, c.customWidth) << "style " << c.style;
            EXPECT_EQ(w.spherifyCustomHeight, c.customHeight) << "style " << c.style;
        }
        EXPECT_EQ(w.smoothing, 0.0);
        EXPECT_EQ(w.center, (Vector3{0, 0, 0}));
        EXPECT_EQ(w.direction, 0.0);
        EXPECT_EQ(w.rotation, 0.0);
        EXPECT_TRUE(element->getWarpInstances().isEmpty()) << "the element's warps come off";
    }
}

TEST_F(WarpFittingTest, ATrackWithoutANodeLeavesTheWarp) {
    AnimTrack* t = track("Lone_AnimTrack", AnimTrack::kWarpTrack);
    WarpInstance w;
    w.limits = 123;
    fitWarpToTrack(w, *t);
    EXPECT_EQ(w.limits, 123.0);
}

}  // namespace
