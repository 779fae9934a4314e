// Recording hand edits: the pose under the time marker keeps the edit and nothing else changes
// (a copy of the tracks taken before puts the saved bytes back, as the undo does), edits off a
// pose are refused with one alert, camera edits, the tracks an edit concerns, and re-parenting a
// node in every pose of its track.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/anim_element_cache.h"
#include "animation/current_scene_animation.h"
#include "tests/animation/track_fixture.h"

namespace {

class RecordTweaksTest : public TrackSceneTest {
  protected:
    // A track over one element under its node: poses [first, first + 9] and [first + 20, ...]
    // with a transition between them, prepared.
    AnimTrack* objectTrack(const char* name, DAGNode* element, int first) {
        AnimTrack* t = trackWithNode(name, {element});
        PtrArray<DAGNode*> nodes;
        t->collectElements(nodes, -1.0);
        settled(addSegment(*t, first, first + 9))->setObjectElements(nodes);
        addSegment(*t, first + 10, first + 19, true)->setObjectElements(nodes);
        settled(addSegment(*t, first + 20, first + 29))->setObjectElements(nodes);
        // As after a project is read: every segment knows its parent matrix.
        manager.recomputeParentMatrices(t, -1);
        return t;
    }
    // Every segment block of every track, in order.
    std::vector<std::string> segmentBlocks() {
        std::vector<std::string> out;
        for (int i = 0; i < getSceneTrackCount(); ++i) {
            for (AnimTrackSegment* s : getSceneTrack(i)->getSegments())
                out.push_back(blockText(*s));
        }
        return out;
    }
    static std::string firstDiff(const std::string& a, const std::string& b) {
        size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
        if (at == a.size() && at == b.size()) return "";
        const size_t from = a.rfind('\n', at) + 1;
        return "\n" + a.substr(from, a.find('\n', at) - from) + "\n" + b.substr(from, b.find('\n', at) - from);
    }
    static bool tweaked(const AnimTrackSegment* s, const DAGNode* node) {
        const AnimElementCache* c = AnimTrackSegment::findCacheByObject(s->getElementCaches(), node);
        return c && !c->getTweakTransform().getMatrix().isIdentity();
    }

    OrvikTrackManager manager;
};

TEST_F(RecordTweaksTest, AnEditChangesThePoseUnderTheMarkerAndNothingElse) {
    TestMeshObject* a = placedObject("a", 1.0);
    TestMeshObject* b = placedObject("b", 2.0);
    AnimTrack* ta = objectTrack("A", a, 0);
    objectTrack("B", b, 0);
    manager.goToTime(5.0, true, false, true);
    const std::string before = writeSceneText(scene);
    const std::vector<std::string> blocks = segmentBlocks();
    // The copy an undo keeps of the edited track (in a scene of its own, by name).
    object("a", &other);
    object("A", &other);
    AnimTrack saved(&other, "A_AnimTrack", *ta);

    scene.selectOnly(a, false);
    a->getTransform().setTranslate({4.0, 2.0, 0.0});
    EXPECT_EQ(manager.recordTweaks(false, true, false, nullptr, nullptr, true), 0);
    EXPECT_TRUE(services.messages.empty());
    // The edit holds after the scene was evaluated again, and at the pose's other frames.
    EXPECT_EQ(a->getTransform().getTranslate()[0], 4.0);
    EXPECT_EQ(a->getTransform().getTranslate()[1], 2.0);
    manager.goToTime(8.0, false, false, true);
    EXPECT_EQ(a->getTransform().getTranslate()[1], 2.0);
    // The pose changed, and the transition after it, which sets off from it; nothing else.
    const std::vector<std::string> after = segmentBlocks();
    ASSERT_EQ(after.size(), blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        EXPECT_EQ(after[i] != blocks[i], i <= 1) << "segment " << i << firstDiff(after[i], blocks[i]);

    // The copy put back, and its segments prepared again as a restored track is.
    *ta = saved;
    for (AnimTrackSegment* s : ta->getSegments())
        s->setNeedsUpdate(true);
    ta->updateSegments(-1);
    manager.goToTime(5.0, true, false, true);
    EXPECT_EQ(firstDiff(writeSceneText(scene), before), "");
}

TEST_F(RecordTweaksTest, OffAPoseTheUserIsToldOnceAndTheOtherTracksRecord) {
    TestMeshObject* a = placedObject("a", 1.0);
    TestMeshObject* b = placedObject("b", 2.0);
    AnimTrack* ta = objectTrack("A", a, 0);   // transition at 10..19
    AnimTrack* tb = objectTrack("B", b, 5);   // pose at 5..14
    AnimTrack* tc = objectTrack("C", placedObject("c", 0.0), 0);
    manager.goToTime(12.0, true, false, true);
    scene.selectOnly(a, false);
    scene.addToSelection(b);
    scene.addToSelection(tc->getTrackNode());
    b->getTransform().setTranslate({7.0, 0.0, 0.0});
    manager.recordTweaks(false, true, false, nullptr, nullptr, true);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], OrvikTrackManager::kObjectOffPoseAlert);
    EXPECT_EQ(services.playbackStops, 1);
    EXPECT_TRUE(tweaked(tb->getSegment(0), b));
    EXPECT_FALSE(tweaked(ta->getSegment(0), a));
    EXPECT_FALSE(tweaked(ta->getSegment(2), a));
}

TEST_F(RecordTweaksTest, NothingSelectedRecordsIntoNoObjectTrack) {
    TestMeshObject* a = placedObject("a", 1.0);
    AnimTrack* ta = objectTrack("A", a, 0);
    manager.goToTime(3.0, true, false, true);
    a->getTransform().setTranslate({9.0, 0.0, 0.0});
    const std::vector<std::string> blocks = segmentBlocks();
    manager.recordTweaks(false, true, false, nullptr, nullptr, true);
    EXPECT_EQ(segmentBlocks(), blocks);
    // A node list needs no selection to say what was edited, but the scene must have one.
    PtrArray<DAGNode*> edited = nodeList({a});
    manager.recordTweaks(false, true, true, &edited, nullptr, true);
    EXPECT_EQ(segmentBlocks(), blocks);
    scene.selectOnly(ta->getTrackNode(), false);
    a->getTransform().setTranslate({9.0, 0.0, 0.0});
    manager.recordTweaks(false, true, true, &edited, nullptr, true);
    EXPECT_TRUE(tweaked(ta->getSegment(0), a));
}

TEST_F(RecordTweaksTest, WarpTracksAreNeverTouched) {
    TestMeshObject* a = placedObject("a", 1.0);
    AnimTrack* warp = objectTrack("W", a, 0);
    warp->setTrackType(AnimTrack::kWarpTrack);
    manager.goToTime(3.0, true, false, true);
    scene.selectOnly(a, false);
    a->getTransform().setTranslate({9.0, 0.0, 0.0});
    const std::vector<std::string> blocks = segmentBlocks();
    PtrArray<DAGNode*> edited = nodeList({a});
    manager.recordTweaks(true, true, true, &edited, nullptr, true);
    EXPECT_EQ(segmentBlocks(), blocks);
    EXPECT_TRUE(services.messages.empty());
}

TEST_F(RecordTweaksTest, CameraEditsRecordAtAPoseAndAreRefusedInATransition) {
    TestNode* cam = camera("Cam");
    cam->linkParent(scene.getRoot());
    fake.views[cam] = CameraView{};
    services.views[cam] = CameraView{};
    AnimTrack* t = trackWithNode("CamTrack", {}, AnimTrack::kCameraTrack);
    addSegment(*t, 0, 9)->setCameraElements(nodeList({cam}));
    addSegment(*t, 10, 19, true)->setCameraElements(nodeList({cam}));
    addSegment(*t, 20, 29)->setCameraElements(nodeList({cam}));
    t->updateSegments(-1);
    const AnimElementCache* first = t->getSegment(0)->getElementCaches()[0];

    manager.goToTime(15.0, true, false, true);
    manager.recordTweaks(true, false, false, nullptr, nullptr, true);
    ASSERT_EQ(services.messages.size(), 1u);
    EXPECT_EQ(services.messages[0], OrvikTrackManager::kCameraOffPoseAlert);
    EXPECT_EQ(services.playbackStops, 1);
    EXPECT_FALSE(first->getTweakCameraCacheUsed());

    // While the camera is held nothing happens at all.
    services.cameraHeld = true;
    manager.goToTime(4.0, true, false, true);
    manager.recordTweaks(true, false, false, nullptr, nullptr, true);
    EXPECT_FALSE(first->getTweakCameraCacheUsed());
    services.cameraHeld = false;

    services.views[cam].eye = {1.0, 2.0, 3.0};
    manager.recordTweaks(true, false, false, nullptr, nullptr, true);
    EXPECT_TRUE(first->getTweakCameraCacheUsed());
    EXPECT_EQ(first->getTweakCameraCache().eye, (Vector3{1.0, 2.0, 3.0}));
    EXPECT_EQ(services.messages.size(), 1u);
}

TEST_F(RecordTweaksTest, ReparentingRecordsTheNodeAndItsDescendantsInEveryPose) {
    TestMeshObject* a = placedObject("a", 1.0);
    TestMeshObject* a1 = placedObject("a1", 0.5, a);
    TestMeshObject* holder = placedObject("holder", 0.0);
    holder->getTransform().setRotate({0.0, 0.0, 90.0});
    AnimTrack* t = trackWithNode("A", {a, a1});
    PtrArray<DAGNode*> nodes;
    t->collectElements(nodes, -1.0);
    addSegment(*t, 0, 9)->setObjectElements(nodes);
    addSegment(*t, 10, 29, true)->setObjectElements(nodes);
    addSegment(*t, 30, 39)->setObjectElements(nodes);
    t->updateSegments(-1);
    scene.selectOnly(a, false);

    EXPECT_EQ(manager.reparentNodeInPoses(holder, placedObject("loose", 0.0)), -1);
    manager.goToTime(5.0, true, false, true);
    const Vector3 first = a->getWorldMatrix().getTranslation();
    manager.goToTime(35.0, true, false, true);
    const Vector3 last = a->getWorldMatrix().getTranslation();
    EXPECT_EQ(manager.reparentNodeInPoses(holder, a), 0);
    EXPECT_EQ(getSceneCurrentFrame(), 30.0);
    for (int pose : {0, 2}) {
        EXPECT_TRUE(tweaked(t->getSegment(pose), a)) << pose;
        // The child keeps its place under the moved node: nothing to record.
        EXPECT_FALSE(tweaked(t->getSegment(pose), a1)) << pose;
    }
    // Under its new parent the node stands where it stood in each pose.
    for (auto [frame, world] : {std::pair{5.0, first}, std::pair{35.0, last}}) {
        manager.goToTime(frame, true, false, true);
        EXPECT_EQ(a->getParent(), holder);
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(a->getWorldMatrix().getTranslation()[i], world[i], 1e-9) << frame;
    }
}

}  // namespace
