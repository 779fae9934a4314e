// A track's elements and its evaluation: the element list kept in order with the track's node
// first, the elements at a time of per_track and per_segment tracks, removing and expanding
// elements, the tweak query, the segments brought up to date, the evaluation at a time (a hidden
// or missing node, a time before the first segment, the parent pass) and the pivot of the
// elements.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "animation/anim_element_cache.h"
#include "animation/anim_group.h"
#include "animation/anim_scene_lookup.h"
#include "animation/anim_track.h"
#include "animation/anim_transition.h"
#include "core/matrix_ops.h"
#include "tests/animation/track_fixture.h"
#include "tests/objects/test_meshes.h"

namespace {

constexpr double kRadians = 3.14159265358979323846 / 180.0;

class AnimTrackElementsTest : public TrackSceneTest {
  protected:
    // The names of the element list, joined by blanks.
    static std::string listed(const AnimTrack& t) {
        std::string out;
        for (const NameRef& name : t.getAssociatedObjects())
            out += std::string(out.empty() ? "" : " ") + name.getName();
        return out;
    }
    static std::string names(const PtrArray<DAGNode*>& nodes) {
        std::string out;
        for (const DAGNode* node : nodes)
            out += std::string(out.empty() ? "" : " ") + (node ? node->getName() : "-");
        return out;
    }
    // A pose over the frames whose elements are the nodes.
    AnimPose* pose(AnimTrack& t, int first, int last, std::initializer_list<DAGNode*> elements) {
        auto* p = static_cast<AnimPose*>(addSegment(t, first, last));
        p->setObjectElements(nodeList(elements));
        return p;
    }
};

TEST_F(AnimTrackElementsTest, AddedElementsGoAfterOrBeforeTheirAnchor) {
    struct Case {
        const char* anchor;  // null: none
        bool afterSubtree;
        const char* expected;
    };
    const Case cases[] = {
        {"Title", true, "Title a b x x1 y"},  // after the node: right after it
        {"x", false, "Title a b x x1 y"},     // in front of the anchor
        {"x", true, "Title x x1 a b y"},      // after the anchor's listed subtree
        {"y", true, "Title x x1 y a b"},
        {nullptr, true, "Title x x1 y a b"},  // appended
    };
    for (const Case& c : cases) {
        AnimTrack* t = trackWithNode("Title", {});
        TestMeshObject* x = placedObject("x", 0.0);
        TestMeshObject* x1 = placedObject("x1", 0.0, x);
        TestMeshObject* y = placedObject("y", 0.0);
        t->setAssociatedObjects(nodeList({x, x1, y}));
        TestMeshObject* a = placedObject("a", 0.0);
        TestMeshObject* b = placedObject("b", 0.0);
        const DAGNode* anchor = c.anchor ? animlookup::findObject(&scene, c.anchor) : nullptr;
        t->addAssociatedObjects(nodeList({a, b, x}), anchor, c.afterSubtree);
        EXPECT_EQ(listed(*t), c.expected) << (c.anchor ? c.anchor : "none");
        DAGNode* node = t->getTrackNode();
        deleteSceneMember(t);
        for (DAGNode* m : {node, static_cast<DAGNode*>(x1), static_cast<DAGNode*>(x),
                           static_cast<DAGNode*>(y), static_cast<DAGNode*>(a),
                           static_cast<DAGNode*>(b)})
            deleteSceneMember(m);
    }
}

TEST_F(AnimTrackElementsTest, ElementsAtATimeByKindOfTrack) {
    TestMeshObject* a = placedObject("a", 0.0);
    TestMeshObject* b = placedObject("b", 0.0);
    TestMeshObject* c = placedObject("c", 0.0);
    AnimTrack* t = trackWithNode("Title", {a, b});
    pose(*t, 0, 9, {a, b});
    pose(*t, 20, 29, {b, c});
    PtrArray<DAGNode*> out;
    EXPECT_EQ(names(t->collectElements(out, 25.0)), "Title a b");
    t->setAnimType(AnimTrack::kPerSegment);
    EXPECT_EQ(names(t->collectElements(out, -1.0)), "a b c");  // each node once
    EXPECT_EQ(names(t->collectElements(out, 15.0)), "a b");    // a gap: the segment before it
    EXPECT_EQ(names(t->collectElements(out, 25.0)), "b c");
    EXPECT_EQ(names(t->collectElements(out, 25.0, true)), "Title a b");

    int index = 7;
    EXPECT_TRUE(t->containsNode(t->getTrackNode(), &index, 25.0));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(t->containsNode(c, &index, 25.0));
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(t->containsNode(c, &index, 5.0));
    EXPECT_FALSE(t->containsNode(nullptr, &index, 5.0));
    EXPECT_EQ(t->indexOfElement(a, -1.0), 0);

    // A name that resolves to nothing stays as a null entry of a per_track track.
    t->setAnimType(AnimTrack::kPerTrack);
    deleteSceneMember(b);
    EXPECT_EQ(names(t->collectElements(out, 0.0)), "Title a -");
}

TEST_F(AnimTrackElementsTest, RemovedNodesLeaveEverySegmentAndTheList) {
    TestMeshObject* a = placedObject("a", 0.0);
    TestMeshObject* b = placedObject("b", 0.0);
    AnimTrack* t = trackWithNode("Title", {a, b});
    pose(*t, 0, 9, {a, b});
    addSegment(*t, 10, 19, true)->setObjectElements(nodeList({a, b}));
    pose(*t, 20, 29, {a, b});
    t->removeNodes(nodeList({a}));
    EXPECT_EQ(listed(*t), "Title b");
    for (const AnimTrackSegment* s : t->getSegments()) {
        EXPECT_EQ(AnimTrackSegment::findCacheByObject(s->getElementCaches(), a), nullptr);
        EXPECT_NE(AnimTrackSegment::findCacheByObject(s->getElementCaches(), b), nullptr);
    }
}

TEST_F(AnimTrackElementsTest, AGroupsChildrenFollowItInTheList) {
    TestNode* group = groupNode("G");
    group->linkParent(scene.getRoot());
    TestMeshObject* g1 = placedObject("g1", 0.0, group);
    TestMeshObject* g2 = placedObject("g2", 0.0, group);
    TestMeshObject* z = placedObject("z", 0.0);
    AnimTrack* t = trackWithNode("Title", {});
    t->setAssociatedObjects(nodeList({g2, group, z}));
    t->expandGroupNode(group);
    EXPECT_EQ(listed(*t), "Title G g1 g2 z");
    (void)g1;
}

TEST_F(AnimTrackElementsTest, TweaksCountOnlyForTheTracksOwnNodes) {
    TestMeshObject* a = placedObject("a", 0.0);
    TestMeshObject* stranger = placedObject("s", 0.0);
    AnimTrack* t = trackWithNode("Title", {a});
    AnimPose* p = pose(*t, 0, 9, {a, stranger});
    Transform tweak;
    tweak.setTranslate({0.0, 5e-7, 0.0});  // below the single-precision 1e-6
    AnimTrackSegment::findCacheByObject(p->getElementCaches(), a)->setTweakTransform(tweak);
    EXPECT_FALSE(t->hasTweaks(nodeList({a})));
    tweak.setScale({1.0, 1.0, 1.001});
    AnimTrackSegment::findCacheByObject(p->getElementCaches(), stranger)->setTweakTransform(tweak);
    EXPECT_FALSE(t->hasTweaks(nodeList({stranger})));  // no element of the track
    AnimTrackSegment::findCacheByObject(p->getElementCaches(), a)->setTweakTransform(tweak);
    EXPECT_TRUE(t->hasTweaks(nodeList({stranger, a})));
    EXPECT_TRUE(t->hasPoseWithTweaks());
}

TEST_F(AnimTrackElementsTest, UpdatingSegmentsAppliesPosesThenTransitions) {
    TestMeshObject* a = placedObject("a", 0.0);
    AnimTrack* t = trackWithNode("Title", {a});
    AnimPose* p1 = pose(*t, 0, 9, {a});
    AnimTrackSegment* tr = addSegment(*t, 10, 19, true);
    tr->setObjectElements(nodeList({a}));
    AnimPose* p2 = pose(*t, 20, 29, {a});
    for (AnimTrackSegment* s : t->getSegments())
        s->setNeedsUpdate(false);
    t->updateSegments(5);  // no such segment: nothing
    p2->setNeedsUpdate(true);
    EXPECT_FALSE(tr->getNeedsUpdate());
    t->updateSegments(-1);
    // The changed pose marked the transition before it, and both were applied.
    EXPECT_FALSE(p2->getNeedsUpdate());
    EXPECT_FALSE(tr->getNeedsUpdate());
    EXPECT_TRUE(static_cast<AnimTransition*>(tr)->isPrepared());
    t->updateSegments(0);
    EXPECT_FALSE(p1->getNeedsUpdate());
}

TEST_F(AnimTrackElementsTest, EvaluationMovesNothingWithoutAVisibleNode) {
    TestMeshObject* a = placedObject("a", 3.0);
    AnimTrack* t = trackWithNode("Title", {a});
    pose(*t, 10, 19, {a});  // a starts at x = 3
    a->getTransform().setTranslate({8.0, 0.0, 0.0});
    t->getTrackNode()->setVisible(false);
    t->evaluateAtTime(12.0, false, false, false);
    EXPECT_EQ(a->getTransform().getTranslate()[0], 8.0);
    t->getTrackNode()->setVisible(true);
    // Before the first segment the first segment is in force.
    t->evaluateAtTime(2.0, false, false, false);
    EXPECT_EQ(a->getTransform().getTranslate()[0], 3.0);

    AnimTrack* loose = track("Loose");
    addSegment(*loose, 0, 9);
    EXPECT_EQ(loose->evaluateAtTime(1.0, false, false, false), 0);  // no node: nothing
    EXPECT_EQ(track("Empty")->evaluateAtTime(1.0, false, false, false), 0);
}

TEST_F(AnimTrackElementsTest, TheParentPassCarriesTheNodeWithItsParent) {
    TestMeshObject* parent = placedObject("P", 0.0);
    AnimTrack* t = trackWithNode("Child", {});
    DAGNode* node = t->getTrackNode();
    node->getTransform().setTranslate({1.0, 0.0, 0.0});
    AnimTrackSegment* s = addSegment(*t, 10, 19);
    // The segment stored the parent standing at x = 2.
    s->setParent(&parent->getNameRef(), makeTranslationMatrix(2.0, 0.0, 0.0), true);
    parent->getTransform().setTranslate({5.0, 0.0, 0.0});
    t->evaluateAtTime(3.0, false, false, true);  // before the first segment: stays
    EXPECT_EQ(node->getWorldMatrix().getTranslation()[0], 1.0);
    t->evaluateAtTime(12.0, false, false, true);  // the parent moved by 3 since
    EXPECT_NEAR(node->getWorldMatrix().getTranslation()[0], 4.0, 1e-12);
}

TEST_F(AnimTrackElementsTest, ElementsDependOnAnotherTracksNodes) {
    TestMeshObject* a = placedObject("a", 0.0);
    TestMeshObject* b = placedObject("b", 0.0);
    AnimTrack* leader = trackWithNode("Leader", {a});
    AnimTrack* follower = trackWithNode("Follower", {b});
    AnimTrackSegment* s = addSegment(*follower, 0, 9);
    s->setNeedsUpdate(false);
    EXPECT_FALSE(follower->dependsOnTrack(*leader));
    s->setParent(&a->getNameRef(), Matrix4(), true);
    EXPECT_TRUE(follower->dependsOnTrack(*leader));
    EXPECT_TRUE(s->getNeedsUpdate());
    EXPECT_FALSE(leader->dependsOnTrack(*follower));
}

TEST_F(AnimTrackElementsTest, ElementOrderAndAnimatedFlagsFollowTheSegmentAtTheTime) {
    TestMeshObject* a = placedObject("a", 0.0);
    TestMeshObject* b = placedObject("b", 0.0);
    AnimTrack* t = trackWithNode("Title", {a, b});
    AnimPose* p1 = pose(*t, 0, 9, {a, b});
    AnimPose* p2 = pose(*t, 20, 29, {b, a});
    t->matchSegmentsToSegmentAt(25.0);
    EXPECT_EQ(p1->getElementCaches()[0]->getObject(), b);
    EXPECT_EQ(listed(*t), "Title b a");
    t->setElementAnimatedAtTime(a, 5.0, false);
    EXPECT_FALSE(AnimTrackSegment::findCacheByObject(p1->getElementCaches(), a)->getIsAnimated());
    EXPECT_TRUE(AnimTrackSegment::findCacheByObject(p2->getElementCaches(), a)->getIsAnimated());
    t->setElementAnimatedAtTime(a, -1.0, false);
    EXPECT_FALSE(AnimTrackSegment::findCacheByObject(p2->getElementCaches(), a)->getIsAnimated());
}

TEST_F(AnimTrackElementsTest, ThePivotOfTheElementsIsTheirBoxCentreWithTheMeanTurnAndScale) {
    // The elements hang under a node of the track's, which stands under the root.
    TestMeshObject* node = placedObject("Node", 0.0);
    TestMeshObject* a = placedObject("a", 0.0, node);
    TestMeshObject* b = placedObject("b", 10.0, node);
    for (TestMeshObject* o : {a, b})
        o->setMesh(makeTestCube());
    a->getTransform().setRotate({0.0, 0.0, 20.0});
    b->getTransform().setRotate({0.0, 0.0, 40.0});
    b->getTransform().setScale({3.0, 3.0, 3.0});
    AnimTrack* t = track("T");
    t->setAssociatedObjects(nodeList({a, b}));
    Matrix4 pivot;
    t->computeElementsPivot(pivot, 0.0);
    // The cubes' world boxes reach cos + sin of their turn (times the scale) about their places.
    const double reachA = std::cos(20.0 * kRadians) + std::sin(20.0 * kRadians);
    const double reachB = 3.0 * (std::cos(40.0 * kRadians) + std::sin(40.0 * kRadians));
    Transform expected;
    expected.setTranslate({(-reachA + 10.0 + reachB) / 2.0, 0.0, 0.0});
    expected.setRotate({0.0, 0.0, 30.0});
    expected.setScale({2.0, 2.0, 2.0});
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(pivot[i], expected.getMatrix()[i], 1e-5) << i;
    // Nothing to measure: the identity about the origin.
    track("Empty")->computeElementsPivot(pivot, 0.0);
    EXPECT_TRUE(pivot.isIdentity());
}

TEST_F(AnimTrackElementsTest, ACopiedTrackTakesItsNewNodesAndGroups) {
    TestMeshObject* a = placedObject("a", 0.0);
    TestMeshObject* b = placedObject("b", 5.0);
    AnimTrack* source = trackWithNode("Source", {a});
    AnimPose* p = pose(*source, 0, 9, {a});
    AnimGroup* group = p->addGroup("Gang");
    group->addMember(a);
    p->setDescription("first");
    AnimTrack* copy = track("Copy");
    *copy = *source;
    copy->copyFromOtherTrack(*source, nodeList({a}), nodeList({b}));
    EXPECT_EQ(listed(*copy), "Source b");
    const AnimTrackSegment* copied = copy->getSegment(0);
    EXPECT_STREQ(copied->getDescription(), "first");
    ASSERT_EQ(copied->getElementCaches().count(), 1);
    EXPECT_EQ(copied->getElementCaches()[0]->getObject(), b);
    // The group was made anew under a name of its own, with the new member.
    ASSERT_EQ(copied->getGroups().count(), 1);
    const DAGNode* node = copied->getGroups()[0]->getGroupNode();
    ASSERT_NE(node, nullptr);
    EXPECT_NE(node, group->getGroupNode());
    EXPECT_TRUE(copied->getGroups()[0]->isMember(b));
}

}  // namespace
