// A hand move at a pose, released: the track manager keeps it as a tweak of the pose under the
// time marker, so the scene evaluated again at that pose's frames shows the move, the other pose
// does not and the transition between them carries the object from one to the other; a view
// through the profile camera records nothing.

#include <gtest/gtest.h>

#include <cmath>

#include "animation/orvik_track_manager.h"
#include "app/views/view_tool_state.h"
#include "core/vq_rect.h"
#include "objects/cameras/camera.h"
#include "render/view_render_params.h"
#include "tests/animation/track_fixture.h"

namespace view_tweaks_test {

using namespace viewtool;

class ViewTweaksTest : public TrackSceneTest {
  protected:
    ViewTweaksTest() {
        object = placedObject("a", 1.0);
        AnimTrack* t = trackWithNode("A", {object});
        PtrArray<DAGNode*> nodes;
        t->collectElements(nodes, -1.0);
        settled(addSegment(*t, 0, 9))->setObjectElements(nodes);
        addSegment(*t, 10, 19, true)->setObjectElements(nodes);
        settled(addSegment(*t, 20, 29))->setObjectElements(nodes);
        manager.recomputeParentMatrices(t, -1);
        viewport.set(vqRect(0, 0, 100, 100));
    }
    // A Track drag of the object through a camera of the name, at frame 5.
    double dragAtAPose(const char* cameraName) {
        auto* camera = new CameraX(&scene, cameraName);
        camera->setMode(Camera::TRANSFORM);
        camera->getTransform().setTranslate({0, 0, 200});
        manager.goToTime(5.0, true, false, true);
        scene.selectOnly(object, false);
        ViewToolState state(&params, camera, viewport, false);
        state.setManagers(nullptr, &manager);
        state.setTarget(kTargetObjects);
        state.setMouseMode(kTrackMode);
        state.mouseDown(20, 50, false, false, false);
        state.mouseDrag(70, 50, false, false, false, false, false);
        const double moved = object->getTransform().getTranslate()[0];
        state.mouseUp(false);
        return moved;
    }
    double xAt(double frame) {
        manager.goToTime(frame, true, false, true);
        return object->getTransform().getTranslate()[0];
    }

    OrvikTrackManager manager;
    TestMeshObject* object = nullptr;
    ViewRenderParams params;
    ViewportRect viewport;
};

TEST_F(ViewTweaksTest, AMoveAtAPoseIsReplayedAtThatPoseOnly) {
    const double moved = dragAtAPose("dflt_cam");
    ASSERT_NE(moved, 1.0);
    EXPECT_DOUBLE_EQ(xAt(8), moved);
    EXPECT_DOUBLE_EQ(xAt(25), 1.0);
    EXPECT_DOUBLE_EQ(xAt(2), moved);
    EXPECT_EQ(scene.getSelectionCount(), 1);
    EXPECT_EQ(scene.getSelected(0), object);
}

TEST_F(ViewTweaksTest, AMoveAtAPoseTravelsThroughTheTransitionToTheNextPose) {
    // The object hangs under its track's node: the transition moves it from the moved place to
    // the next pose's, a little nearer at every frame.
    const double moved = dragAtAPose("dflt_cam");
    ASSERT_NE(moved, 1.0);
    double last = moved;
    for (int frame = 10; frame <= 19; ++frame) {
        const double x = xAt(frame);
        EXPECT_LT(std::fabs(x - 1.0), std::fabs(last - 1.0)) << "frame " << frame;
        EXPECT_GT(std::fabs(x - 1.0), 0.0) << "frame " << frame;
        last = x;
    }
    EXPECT_DOUBLE_EQ(xAt(20), 1.0);
}

TEST_F(ViewTweaksTest, AMoveThroughTheProfileCameraIsNotRecorded) {
    ASSERT_NE(dragAtAPose("profile_cam"), 1.0);
    EXPECT_DOUBLE_EQ(xAt(8), 1.0);
}

}  // namespace view_tweaks_test
