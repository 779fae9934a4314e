// Animation data read in the older forms brought into today's: animation groups become nulls
// carrying their members, tracks without a node get one, and the placements kept for text-block
// nulls start afresh.

#include <gtest/gtest.h>

#include <string>

#include "animation/anim_element_cache.h"
#include "animation/anim_group.h"
#include "animation/anim_track_segment.h"
#include "core/transform.h"
#include "tests/animation/timeline_scene_fixture.h"

namespace track_load_conversion_test {

using timeline_scene_fixture::TimelineSceneTest;

class TrackLoadConversionTest : public TimelineSceneTest {
  protected:
    // A segment of the track holding a group of the members under the group node (hard or
    // soft), the group's cache first, then one cache per member, then the loose elements.
    AnimTrackSegment* groupedSegment(AnimTrack& t, int first, int last, DAGNode* node,
                                     std::initializer_list<DAGNode*> members, bool hard,
                                     std::initializer_list<DAGNode*> loose = {}) {
        AnimTrackSegment* s = addSegment(t, first, last);
        AnimGroup* group = s->addGroup(node->getName());
        group->setGroupNode(node);
        group->setGroupType(hard ? 1 : 0);
        for (DAGNode* member : members) group->addMember(member);
        s->addElementCache()->setGroup(node);
        for (DAGNode* member : members) s->addElementCache()->setObject(member);
        for (DAGNode* element : loose) s->addElementCache()->setObject(element);
        return s;
    }
    std::string objectOrder() {
        std::string out;
        for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i)
            out += std::string(out.empty() ? "" : " ") + scene.getMember(kMemberTypeObject, i)->getName();
        return out;
    }
    static std::string associated(const AnimTrack& t) {
        std::string out;
        for (int i = 0; i < t.getAssociatedObjects().count(); ++i)
            out += std::string(out.empty() ? "" : " ") + t.getAssociatedObjects()[i].getName();
        return out;
    }
};

// Two poses of a word's group: one null for both, just before the word's first letter, the
// letters its children in the scene and in every cache, no groups left.
TEST_F(TrackLoadConversionTest, AWordGroupBecomesOneNullCarryingItsLetters) {
    TestMeshObject* node = placedObject("Title", 0.0);
    TestMeshObject* a = placedObject("A", 1.0);
    TestMeshObject* b = placedObject("B", 2.0);
    TestNode* word = groupNode("W");
    AnimTrack* t = track("Title_AnimTrack");
    t->setTrackNode(node);
    t->setAssociatedObjects(nodeList({node, a, b}));
    groupedSegment(*t, 0, 9, word, {a, b}, true);
    groupedSegment(*t, 10, 19, word, {a, b}, true);

    ASSERT_EQ(manager.convertGroupsToNulls(), 0);
    auto* null = DAGNode::fromMember(scene.findMember(kMemberTypeObject, "Updated W"));
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(objectOrder(), "Title Updated W A B");
    EXPECT_EQ(associated(*t), "Title Updated W A B");
    EXPECT_EQ(a->getParent(), null);
    EXPECT_EQ(b->getParent(), null);
    for (const AnimTrackSegment* s : t->getSegments()) {
        EXPECT_EQ(s->getGroups().count(), 0);
        const auto& caches = s->getElementCaches();
        ASSERT_EQ(caches.count(), 3);
        EXPECT_EQ(caches[0]->getObject(), null);
        EXPECT_EQ(caches[0]->getGroupNode(), nullptr);
        EXPECT_EQ(caches[0]->getParentNode(), nullptr);
        EXPECT_EQ(caches[0]->getGroupType(), AnimElementCache::kGroupHard);
        EXPECT_EQ(caches[1]->getParentNode(), null);
        EXPECT_EQ(caches[2]->getParentNode(), null);
    }
    // Both poses hold the same elements: the track stays per_track.
    EXPECT_EQ(t->getAnimType(), AnimTrack::kPerTrack);
}

// A per_track track becomes per_segment only where its poses hold different elements; a soft
// group's cache is soft; tracks of other kinds keep their groups.
TEST_F(TrackLoadConversionTest, TrackKindsAndElementListsDecideWhatIsConverted) {
    TestMeshObject* a = placedObject("A", 1.0);
    TestMeshObject* b = placedObject("B", 2.0);
    TestMeshObject* c = placedObject("C", 3.0);
    struct Case {
        const char* what;
        int trackType;
        bool secondPoseHoldsC;
        int animType;  // after the conversion
        int groupsLeft;
    };
    const Case cases[] = {
        {"same elements", AnimTrack::kObjectTrack, false, AnimTrack::kPerTrack, 0},
        {"one more element", AnimTrack::kObjectTrack, true, AnimTrack::kPerSegment, 0},
        {"camera track", AnimTrack::kCameraTrack, true, AnimTrack::kPerTrack, 2},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        TestNode* word = groupNode(("G" + std::to_string(n)).c_str());
        AnimTrack* t = track(("T" + std::to_string(n++)).c_str(), k.trackType);
        groupedSegment(*t, 0, 9, word, {a, b}, false);
        if (k.secondPoseHoldsC) {
            groupedSegment(*t, 10, 19, word, {a, b}, false, {c});
        } else {
            groupedSegment(*t, 10, 19, word, {a, b}, false);
        }
        ASSERT_EQ(manager.convertGroupsToNulls(), 0);
        EXPECT_EQ(t->getAnimType(), k.animType);
        EXPECT_EQ(t->getSegment(0)->getGroups().count() + t->getSegment(1)->getGroups().count(),
                  k.groupsLeft);
        if (k.trackType == AnimTrack::kObjectTrack) {
            EXPECT_EQ(t->getSegment(0)->getElementCaches()[0]->getGroupType(),
                      AnimElementCache::kGroupSoft);
        }
    }
}

// A track written without a node: renamed, a null of its old name where its first element
// stood, with the track's states; the elements that hung from the root hang from the null.
TEST_F(TrackLoadConversionTest, ATrackWithoutANodeGetsANullOfItsName) {
    placedObject("Before", 0.0);
    TestMeshObject* a = placedObject("A", 1.0);
    TestMeshObject* holder = placedObject("Holder", 2.0);
    TestMeshObject* b = placedObject("B", 3.0, holder);
    AnimTrack* t = track("Logo");
    t->setAssociatedObjects(nodeList({a, b}));
    t->setVisState(1);
    t->setLockState(0);
    AnimTrackSegment* s = addSegment(*t, 0, 9);
    s->addElementCache()->setObject(a);
    s->getElementCaches()[0]->setParent(a);  // the root, as the old files wrote it
    s->addElementCache()->setObject(b);
    s->getElementCaches()[1]->setParent(holder);

    ASSERT_EQ(manager.addMissingTrackNodes(), 0);
    EXPECT_STREQ(t->getName(), "Logo_AnimTrack");
    auto* null = DAGNode::fromMember(scene.findMember(kMemberTypeObject, "Logo"));
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(t->getTrackNode(), null);
    EXPECT_EQ(objectOrder().rfind("Before Logo A", 0), 0u) << objectOrder();
    EXPECT_FALSE(null->isVisible(false));
    EXPECT_TRUE(null->isLocked(false));
    EXPECT_EQ(a->getParent(), null);
    ASSERT_NE(s->findCacheOfObject(a), nullptr);
    ASSERT_NE(s->findCacheOfObject(b), nullptr);
    EXPECT_EQ(s->findCacheOfObject(a)->getParentNode(), null);
    EXPECT_EQ(b->getParent(), holder);
    EXPECT_EQ(s->findCacheOfObject(b)->getParentNode(), holder);
    EXPECT_EQ(associated(*t).rfind("Logo", 0), 0u) << associated(*t);

    // A second pass finds every track with its node and changes nothing.
    const std::string order = objectOrder();
    ASSERT_EQ(manager.addMissingTrackNodes(), 0);
    EXPECT_EQ(objectOrder(), order);
    EXPECT_STREQ(t->getName(), "Logo_AnimTrack");
}

// The placements kept for a text block's null start afresh in every segment; other elements
// keep theirs.
TEST_F(TrackLoadConversionTest, TextBlockNullPlacementsBecomeTheIdentity) {
    auto* blockNull = new TestTextBlockNull(&scene, "Block", kMemberTypeObject);
    TestMeshObject* a = placedObject("A", 1.0);
    AnimTrack* t = track("T");
    Transform moved;
    moved.setTranslate({5.0, 6.0, 7.0});
    moved.setRotateOrder("zyx");
    for (int first : {0, 10}) {
        AnimTrackSegment* s = addSegment(*t, first, first + 9);
        for (DAGNode* node : {static_cast<DAGNode*>(blockNull), static_cast<DAGNode*>(a)}) {
            AnimElementCache* cache = s->addElementCache();
            cache->setObject(node);
            cache->setStartTransform(moved);
            cache->setTweakTransform(moved);
        }
    }
    ASSERT_EQ(manager.resetTextBlockNullCaches(), 0);
    for (const AnimTrackSegment* s : t->getSegments()) {
        const AnimElementCache& block = *s->getElementCaches()[0];
        const AnimElementCache& other = *s->getElementCaches()[1];
        EXPECT_EQ(block.getStartTransform().getTranslate(), (Vector3{0.0, 0.0, 0.0}));
        EXPECT_STREQ(block.getStartTransform().getRotateOrder(), "xyz");
        EXPECT_STREQ(block.getTweakTransform().getTransformOrder(), "trs");
        EXPECT_EQ(other.getStartTransform().getTranslate(), (Vector3{5.0, 6.0, 7.0}));
        EXPECT_EQ(other.getTweakTransform().getTranslate(), (Vector3{5.0, 6.0, 7.0}));
    }
}

}  // namespace track_load_conversion_test
