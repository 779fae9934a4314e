// The warp form of a transition: on a warp track it moves the ten numeric settings of the warp
// from the previous pose's warp to the next pose's, straight or along its smoothing paths.

#include <gtest/gtest.h>

#include <string>

#include "tests/animation/transition_fixture.h"
#include "tests/support/keyword_blocks.h"

namespace {

// The ten animated settings, in their order.
Vector3Array settingsOf(const WarpInstance& w) {
    Vector3Array values;
    w.appendAnimatedValues(values, 0.0);
    return values;
}

class WarpTransitionTest : public TransitionSceneTest {
  protected:
    // A pose of the frames carrying the warp.
    AnimPose* warpPose(int frameStart, int duration, const WarpInstance& warp) {
        AnimPose* p = pose(frameStart, duration, [](int) { return placedAt({0, 0, 0}); });
        p->ensureWarp(warp);
        return p;
    }
    static WarpInstance warpOf(double amount, double limits, double direction, double centreX) {
        WarpInstance w;
        w.amount = amount;
        w.limits = limits;
        w.direction = direction;
        w.center = {centreX, 0.3, 0.0};
        return w;
    }
    const WarpInstance& current(AnimTransition& t) { return *t.getAttachedBlock(); }

    void expectSettings(const WarpInstance& got, const WarpInstance& want, const char* what) {
        const Vector3Array a = settingsOf(got), b = settingsOf(want);
        for (int m = 0; m < a.count(); ++m)
            EXPECT_NEAR(a[m][1], b[m][1], 1e-9) << what << " setting " << m;
    }
};

TEST_F(WarpTransitionTest, StraightBlendReachesEachEndAndCopiesSharedSettings) {
    word(1);
    WarpInstance a = warpOf(20, 300, 10, -4), b = warpOf(80, 300, 40, 6);
    b.style = kWarpTwistFromCenter;
    warpPose(0, 10, a);
    AnimTransition* t = transition(10, 20);
    warpPose(30, 10, b);
    t->setDoAutoSmooth(true);
    t->getSmoothingParams().startSmooth = 0;
    t->getSmoothingParams().endSmooth = 0;
    prepare();
    ASSERT_NE(t->getAttachedBlock(), nullptr);
    EXPECT_TRUE(t->getNeedsUpdate()) << "prepared afresh at every update";

    t->evaluateAt(9, false, false);
    expectSettings(current(*t), a, "start");
    t->evaluateAt(30, false, false);
    expectSettings(current(*t), b, "end");
    EXPECT_EQ(current(*t).style, a.style) << "the style stays the previous pose's";

    for (int frame : {12, 19, 27}) {
        t->evaluateAt(frame, false, false);
        AnimTransition::Progress p;
        t->computeElementTiming(frame, 0, p, false);
        ASSERT_GT(p.U, 0.0);
        ASSERT_LT(p.U, 1.0);
        const WarpInstance& w = current(*t);
        EXPECT_DOUBLE_EQ(w.amount, (1 - p.U) * 20 + p.U * 80) << frame;
        EXPECT_DOUBLE_EQ(w.direction, (1 - p.U) * 10 + p.U * 40) << frame;
        // Equal in both poses: exactly the value, not a blend of two equal values.
        EXPECT_EQ(w.limits, 300.0);
        EXPECT_EQ(w.center[1], 0.3);
    }
}

TEST_F(WarpTransitionTest, SmoothingPathsRunThroughTheSettingsOfThePoses) {
    word(1);
    WarpInstance z = warpOf(0, 100, 0, 0), a = warpOf(20, 200, 10, -4), b = warpOf(80, 300, 40, 6),
                 c = warpOf(90, 300, 0, 2);
    warpPose(0, 10, z);
    AnimTransition* first = transition(10, 10);
    warpPose(20, 10, a);
    AnimTransition* t = transition(30, 20);
    warpPose(50, 10, b);
    AnimTransition* last = transition(60, 10);
    warpPose(70, 10, c);
    for (AnimTransition* each : {first, t, last})
        each->setDoAutoSmooth(true);
    prepare();

    ASSERT_EQ(t->getSmoothingPaths().count(), 1);
    const SmoothingPathList& paths = t->getSmoothingPaths()[0];
    ASSERT_EQ(paths.count(), WarpInstance::kAnimatedValueCount);
    // From the previous pose's last frame and value to the next pose's first.
    EXPECT_EQ(paths[0].getControlPoint(0), (Vector3{29, 20, 0}));
    EXPECT_EQ(paths[0].getControlPoint(3), (Vector3{50, 80, 0}));
    // The start tangent runs parallel to the line from the far previous pose to the next.
    const Vector3 cp1 = paths[0].getControlPoint(1);
    EXPECT_NEAR((cp1[1] - 20) / (cp1[0] - 29), (80.0 - 0.0) / (50.0 - 9.0), 1e-9);

    t->evaluateAt(29, false, false);
    expectSettings(current(*t), a, "start");
    t->evaluateAt(50, false, false);
    expectSettings(current(*t), b, "end");
    t->evaluateAt(40, false, false);
    EXPECT_GT(current(*t).amount, 20.0);
    EXPECT_LT(current(*t).amount, 80.0);

    // The copies follow an edit of the next pose's warp at the next update.
    static_cast<AnimPose*>(segments[4])->getAttachedBlock()->amount = 50;
    prepare();
    EXPECT_EQ(t->getToWarp()->amount, 50.0);
    t->evaluateAt(50, false, false);
    EXPECT_NEAR(current(*t).amount, 50.0, 1e-9);
}

TEST_F(WarpTransitionTest, WritesNoPathActionNorVisibility) {
    word(1);
    warpPose(0, 10, warpOf(20, 300, 0, 0));
    AnimTransition* t = transition(10, 10);
    warpPose(20, 10, warpOf(60, 300, 0, 0));
    t->setDoAutoSmooth(true);
    prepare();
    const std::string text = blockText(*t);
    for (const char* absent : {"AnimPathAction", "AnimVis"})
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    EXPECT_NE(text.find("AnimSmoothingParams"), std::string::npos);
}

TEST_F(WarpTransitionTest, NextPoseWithoutAWarpHoldsTheWarp) {
    word(1);
    const WarpInstance a = warpOf(20, 300, 10, -4);
    warpPose(0, 10, a);
    AnimTransition* t = transition(10, 10);
    pose(20, 10, [](int) { return placedAt({0, 0, 0}); });
    t->setDoAutoSmooth(true);
    prepare();
    for (int frame : {9, 15, 20}) {
        t->evaluateAt(frame, false, false);
        expectSettings(current(*t), a, "held");
    }
}

}  // namespace
