// Edits across poses: moving an element in a track's order (every segment of a per_track track,
// only the one under the marker of a per_segment track), a transform given to a node in every
// pose, the records of fragment pieces following their object, and unused groups dropped.

#include <gtest/gtest.h>

#include <string>

#include "animation/anim_element_cache.h"
#include "animation/anim_group.h"
#include "animation/anim_scene_lookup.h"
#include "animation/current_scene_animation.h"
#include "core/matrix_ops.h"
#include "tests/animation/track_fixture.h"

namespace {

class EditsAcrossPosesTest : public TrackSceneTest {
  protected:
    // The objects of a segment's caches, by name.
    static std::string order(const AnimTrackSegment* s) {
        std::string out;
        for (const AnimElementCache* c : s->getElementCaches())
            out += std::string(out.empty() ? "" : " ") + c->getObject()->getName();
        return out;
    }
    AnimTrack* fourElements(int animType) {
        for (const char* name : {"a", "b", "c", "d"})
            placedObject(name, 0.0);
        AnimTrack* t = track("T");
        t->setAnimType(animType);
        PtrArray<DAGNode*> nodes;
        for (const char* name : {"a", "b", "c", "d"})
            nodes.append(animlookup::findObject(&scene, name));
        t->setAssociatedObjects(nodes);
        for (int first : {0, 20})
            addSegment(*t, first, first + 9)->setObjectElements(nodes);
        return t;
    }

    OrvikTrackManager manager;
};

TEST_F(EditsAcrossPosesTest, MovingAnElementReordersEverySegmentOfAPerTrackTrack) {
    AnimTrack* t = fourElements(AnimTrack::kPerTrack);
    EXPECT_EQ(manager.moveTrackElement(0, 3, 0), 0);
    EXPECT_EQ(order(t->getSegment(0)), "d a b c");
    EXPECT_EQ(order(t->getSegment(1)), "d a b c");
    EXPECT_STREQ(t->getAssociatedObjects()[0].getName(), "d");
    EXPECT_EQ(manager.moveTrackElement(0, 4, 0), -1);  // no element 4: nothing changes
    EXPECT_EQ(manager.moveTrackElement(0, -1, 0), -1);
    EXPECT_EQ(manager.moveTrackElement(5, 0, 1), -1);  // no track 5
    EXPECT_EQ(order(t->getSegment(0)), "d a b c");
}

TEST_F(EditsAcrossPosesTest, OnAPerSegmentTrackOnlyTheSegmentUnderTheMarkerMoves) {
    AnimTrack* t = fourElements(AnimTrack::kPerSegment);
    setSceneCurrentFrame(24.0);
    EXPECT_EQ(manager.moveTrackElement(0, 3, 0), 0);
    EXPECT_EQ(order(t->getSegment(0)), "a b c d");
    EXPECT_EQ(order(t->getSegment(1)), "d a b c");
    std::string listed;
    for (const NameRef& name : t->getAssociatedObjects())
        listed += name.getName();
    EXPECT_EQ(listed, "dabc");
}

TEST_F(EditsAcrossPosesTest, ATransformReachesTheNodeInEveryPose) {
    TestMeshObject* a = placedObject("a", 0.0);
    AnimTrack* one = trackWithNode("One", {a});
    AnimTrack* two = trackWithNode("Two", {a});
    PtrArray<AnimElementCache*> caches;
    for (AnimTrack* t : {one, two}) {
        for (int first : {0, 20}) {
            AnimTrackSegment* pose = addSegment(*t, first, first + 9);
            pose->setObjectElements(nodeList({a}));
            AnimElementCache* cache = pose->getElementCaches()[0];
            Transform tweak;
            tweak.setTranslate({0.0, 1.0, 0.0});
            cache->setTweakTransform(tweak);
            caches.append(cache);
        }
        addSegment(*t, 10, 19, true)->setObjectElements(nodeList({a}));
    }
    Transform start;
    start.setTranslate({3.0, 0.0, 0.0});
    manager.setNodeTransformInPoses(a, start, true, false, false, true);
    for (const AnimElementCache* cache : caches) {
        EXPECT_EQ(cache->getStartTransform().getTranslate()[0], 3.0);
        EXPECT_TRUE(cache->getTweakTransform().getMatrix().isIdentity());
    }
    Transform tweak;
    tweak.setRotate({0.0, 0.0, 15.0});
    manager.setNodeTransformInPoses(a, tweak, false, false, true, false);
    for (const AnimElementCache* cache : caches) {
        EXPECT_EQ(cache->getTweakTransform().getRotate()[2], 15.0);
        EXPECT_EQ(cache->getStartTransform().getTranslate()[0], 3.0);
    }
    // The transitions' caches are left alone.
    EXPECT_EQ(one->getSegment(2)->getElementCaches()[0]->getStartTransform().getTranslate()[0],
              0.0);
}

TEST_F(EditsAcrossPosesTest, FragmentPiecesStartWhereTheySitInTheirObject) {
    TestMeshObject* o = placedObject("O", 0.0);
    o->setStateFlag(Object::kStateHasFragments, true);
    TestMeshObject* piece = placedObject("piece", 0.0, o);
    piece->setStateFlag(Object::kStateIsFragment, true);
    AnimTrack* t = trackWithNode("T", {o, piece});
    AnimTrackSegment* pose = addSegment(*t, 0, 9);
    pose->setObjectElements(nodeList({o, piece}));
    addSegment(*t, 10, 19, true)->setObjectElements(nodeList({o, piece}));
    AnimElementCache* object = AnimTrackSegment::findCacheByObject(pose->getElementCaches(), o);
    AnimElementCache* part = AnimTrackSegment::findCacheByObject(pose->getElementCaches(), piece);
    Transform placed;
    placed.setTranslate({5.0, 0.0, 0.0});
    placed.setRotate({0.0, 0.0, 90.0});
    placed.setScale({2.0, 2.0, 2.0});
    object->setStartTransform(placed);
    Transform own;
    own.setOrigin({1.0, 0.0, 0.0});
    part->setStartTransform(own);

    // Fragments not animated: the list skips the object.
    o->setStateFlag(Object::kStateAnimateFragments, false);
    manager.rebuildFragmentCachesOfList(nodeList({o}), false);
    EXPECT_EQ(part->getStartTransform().getTranslate()[0], 0.0);
    o->setStateFlag(Object::kStateAnimateFragments, true);
    manager.rebuildFragmentCachesOfList(nodeList({o}), false);
    // The piece's origin (1, 0, 0) lands where the object's placement takes it: scaled by 2,
    // turned a quarter about z, moved 5 along x: (5, 2, 0); the piece turns and scales alike.
    // (Rotations take pi as 3.1415927, hence 1e-6.)
    const Transform& start = part->getStartTransform();
    EXPECT_EQ(start.getOrigin()[0], 1.0);
    const Vector3 p = transformPoint(start.getMatrix(), {1.0, 0.0, 0.0});
    EXPECT_NEAR(p[0], 5.0, 1e-6);
    EXPECT_NEAR(p[1], 2.0, 1e-6);
    EXPECT_NEAR(start.getRotate()[2], 90.0, 1e-9);
    EXPECT_NEAR(start.getScale()[0], 2.0, 1e-9);

    // With copyTweak the object takes its first child's tweak.
    Transform tweak;
    tweak.setTranslate({0.0, 0.0, 4.0});
    part->setTweakTransform(tweak);
    manager.rebuildFragmentCaches(o, true);
    EXPECT_EQ(object->getTweakTransform().getTranslate()[2], 4.0);
}

TEST_F(EditsAcrossPosesTest, UnusedGroupsAreDropped) {
    TestMeshObject* a = placedObject("a", 0.0);
    AnimTrack* t = trackWithNode("T", {a});
    AnimTrackSegment* pose = addSegment(*t, 0, 9);
    pose->setObjectElements(nodeList({a}));
    pose->addGroup("Empty");
    ASSERT_EQ(pose->getGroups().count(), 1);
    EXPECT_EQ(manager.syncAllTrackGroups(), 0);
    EXPECT_EQ(pose->getGroups().count(), 0);
    EXPECT_EQ(animlookup::findGroup(&scene, "Empty"), nullptr);
}

}  // namespace
