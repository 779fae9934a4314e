// The animation of the current scene: the globals' accessors (and what they answer without a
// scene), the tracks by index, the camera track and its lock, and the first pose of a row shown.

#include "animation/current_scene_animation.h"

#include <gtest/gtest.h>

#include "animation/anim_globals.h"
#include "tests/animation/track_fixture.h"

namespace {

using CurrentSceneAnimationTest = TrackSceneTest;

TEST_F(CurrentSceneAnimationTest, AccessorsReadAndWriteTheCurrentScenesGlobals) {
    AnimGlobals* globals = getSceneAnimGlobals();
    ASSERT_EQ(globals, getAnimGlobals(&scene));
    EXPECT_FALSE(globals->isModified());
    EXPECT_EQ(setSceneFrameStart(10), 0);
    EXPECT_EQ(getSceneWorkFrameStart(), 10);  // the work area followed
    EXPECT_TRUE(globals->isModified());
    EXPECT_EQ(setSceneFramesPerSecond(29.97), 0);
    EXPECT_EQ(getSceneFramesPerSecond(), 29.97f);
    setSceneCurrentFrame(12.5);
    EXPECT_EQ(getSceneCurrentFrame(), 12.5);
    setSceneVisibleFrameEnd(80);
    EXPECT_EQ(getSceneVisibleFrameEnd(), 80);
    setSceneMotionBlurShutter(90.0);
    EXPECT_EQ(getSceneMotionBlurShutter(), 90.0);

    char text[AnimGlobals::kTimecodeBufferSize];
    setSceneFramesPerSecond(30.0);
    EXPECT_EQ(formatSceneTimecode(95, text, false), 0);
    EXPECT_STREQ(text, "03:05");
    EXPECT_EQ(parseSceneTimecode("03:05"), 95);

    // Without a scene: the defaults, and nothing stored.
    services.scene = nullptr;
    EXPECT_EQ(getSceneFrameEnd(), 300);
    EXPECT_EQ(getSceneFramesPerSecond(), AnimGlobals::kDefaultFramesPerSecond);
    EXPECT_EQ(setSceneFrameEnd(5), -1);
    EXPECT_EQ(getSceneTrack(0), nullptr);
    EXPECT_EQ(getSceneTrackCount(), 0);
}

TEST_F(CurrentSceneAnimationTest, TracksByIndexAndTheCameraTrack) {
    EXPECT_EQ(getSceneTrack(0), nullptr);
    AnimTrack* object = track("Object");
    AnimTrack* camera = track("Camera", AnimTrack::kCameraTrack);
    EXPECT_EQ(getSceneTrack(-1), nullptr);
    EXPECT_EQ(getSceneTrack(2), nullptr);
    EXPECT_EQ(getSceneTrack(1), camera);
    // Only track 0 counts as the camera track.
    EXPECT_EQ(getSceneCameraTrack(), nullptr);
    EXPECT_FALSE(isSceneCameraTrackLocked());
    scene.insertMember(camera, kMemberTypeTrack, -1);
    EXPECT_EQ(getSceneTrack(0), camera);
    EXPECT_EQ(getSceneCameraTrack(), camera);
    EXPECT_FALSE(isSceneCameraTrackLocked());
    camera->setLockState(AnimTrack::kStateOn);
    EXPECT_TRUE(isSceneCameraTrackLocked());
    (void)object;
}

TEST_F(CurrentSceneAnimationTest, TheFirstPoseOfARowShowsItsStart) {
    TestMeshObject* a = placedObject("a", 4.0);
    AnimTrack* t = trackWithNode("Title", {a});
    addSegment(*t, 0, 9, true)->setObjectElements(nodeList({a}));
    addSegment(*t, 10, 19)->setObjectElements(nodeList({a}));  // starts at x = 4
    a->getTransform().setTranslate({9.0, 0.0, 0.0});
    EXPECT_EQ(showFirstPoseOfRow(t, 3), 0);
    EXPECT_EQ(a->getTransform().getTranslate()[0], 4.0);
    EXPECT_EQ(getRowSegment(t, 1), t->getSegment(1));
    EXPECT_EQ(getRowSegment(t, 2), nullptr);
    EXPECT_EQ(getRowSegment(nullptr, 0), nullptr);
    PtrArray<DAGNode*> elements;
    EXPECT_EQ(getRowTrackElements(t, elements, -1.0).count(), 2);
    EXPECT_EQ(getRowTrackElements(nullptr, elements, -1.0).count(), 0);

    // A camera track's row shows nothing.
    a->getTransform().setTranslate({9.0, 0.0, 0.0});
    t->setTrackType(AnimTrack::kCameraTrack);
    showFirstPoseOfRow(t, 3);
    EXPECT_EQ(a->getTransform().getTranslate()[0], 9.0);
}

}  // namespace
