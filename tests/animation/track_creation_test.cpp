// Making tracks and moving nodes onto them: a new track's names, node, element list and first
// pose; camera and warp tracks' places; the order in which moved nodes join a track's poses and
// where they hang in the scene; a new track for moved nodes; tracks for new objects.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/track_rows.h"
#include "core/name_ref.h"
#include "objects/primitives/object_p.h"
#include "tests/animation/shown_timeline.h"
#include "tests/animation/track_fixture.h"

namespace track_creation_test {

class TrackCreationTest : public TrackSceneTest {
  protected:
    // The names of the segment's element objects, in order.
    static std::string elements(const AnimTrackSegment* segment) {
        std::string out;
        for (const AnimElementCache* cache : segment->getElementCaches())
            out += std::string(out.empty() ? "" : " ") +
                   (cache->getObject() ? cache->getObject()->getName() : "?");
        return out;
    }
    // The track's element list by name.
    static std::string listed(const AnimTrack& track) {
        std::string out;
        for (const NameRef& name : track.getAssociatedObjects())
            out += std::string(out.empty() ? "" : " ") + name.getName();
        return out;
    }
    static AnimTrack* lastTrack() { return getSceneTrack(getSceneTrackCount() - 1); }

    // A new track as the creators make it (new, row selected, first pose, no refresh): a camera
    // track is the first track, a warp track the one after position, any other the last.
    AnimTrack* make(const char* name, std::initializer_list<DAGNode*> nodes,
                    int type = AnimTrack::kObjectTrack, int position = -1) {
        manager.createTrack(name, nodeList(nodes), type, true, true, true, false, position, false);
        if (type == AnimTrack::kCameraTrack) return getSceneTrack(0);
        if (type == AnimTrack::kWarpTrack && position >= 0) return getSceneTrack(position + 1);
        return lastTrack();
    }
    void useTimeline() {
        timeline = std::make_unique<ShownTimeline>(manager);
        manager.setRowsShown(true);
    }

    OrvikTrackManager manager;
    std::unique_ptr<ShownTimeline> timeline;
};

TEST_F(TrackCreationTest, ANewObjectTrackHoldsItsNullThenTheNodesWithGroupsOpened) {
    trackWithNode("Old", {});
    TestMeshObject* a = placedObject("a", 0.0);
    TestNode* group = groupNode("g");
    group->linkParent(scene.getRoot());
    TestMeshObject* g1 = placedObject("g1", 0.0, group);
    placedObject("g1a", 0.0, g1);  // a grandchild stays out
    placedObject("g2", 0.0, group);
    TestMeshObject* b = placedObject("b", 0.0);

    AnimTrack* track = make("Spin", {a, nullptr, group, b});
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track, lastTrack());
    EXPECT_STREQ(track->getName(), "Spin_AnimTrack");
    auto* null = dynamic_cast<ObjectP*>(track->getTrackNode());
    ASSERT_NE(null, nullptr);
    EXPECT_STREQ(null->getName(), "Spin");
    EXPECT_EQ(null->getPrimitiveType(), 12);
    EXPECT_EQ(null->getParent(), scene.getRoot());
    EXPECT_TRUE(null->isOpenHierarchy(false));
    EXPECT_EQ(listed(*track), "Spin a g1 g2 b");
    ASSERT_EQ(track->getSegmentCount(), 1);
    EXPECT_EQ(elements(track->getSegment(0)), "Spin a g1 g2 b");

    // With no nodes the track's own null is its only object.
    AnimTrack* empty = make("Spin", {});
    EXPECT_STREQ(empty->getTrackNode()->getName(), "Spin.1");
    EXPECT_EQ(listed(*empty), "Spin.1");
    EXPECT_EQ(elements(empty->getSegment(0)), "Spin.1");
}

TEST_F(TrackCreationTest, NewTrackNamesAreNumberedAfterTheirNodes) {
    const char* expected[] = {"Object Track.1", "Object Track.2", "Object Track.3"};
    for (const char* name : expected) {
        AnimTrack* track = make("Object Track.1", {});
        EXPECT_STREQ(track->getTrackNode()->getName(), name);
        EXPECT_EQ(std::string(track->getName()), std::string(name) + "_AnimTrack");
    }
    EXPECT_EQ(getSceneTrackCount(), 3);
}

// A track whose node was deleted keeps its name: the next new track takes neither that name nor
// the node's freed one where its own track name would clash, and the kept track still names its
// deleted node.
TEST_F(TrackCreationTest, ANewTrackTakesNoNameAnOrphanedTrackHolds) {
    AnimTrack* first = make("Object Track.1", {});
    make("Object Track.1", {});
    delete first->getTrackNode();
    ASSERT_EQ(scene.findMemberByName("Object Track.1"), nullptr);

    AnimTrack* made = make("Object Track.1", {});
    EXPECT_STREQ(made->getTrackNode()->getName(), "Object Track.3");
    EXPECT_STREQ(made->getName(), "Object Track.3_AnimTrack");
    EXPECT_STREQ(first->getName(), "Object Track.1_AnimTrack");
    EXPECT_EQ(scene.findMemberByName("Object Track.1_AnimTrack"), first);
    EXPECT_STREQ(first->getTrackNodeRef().getName(), "Object Track.1");
    EXPECT_EQ(first->getTrackNode(), nullptr);
}

// The first pose made without a timeline: one second of frames from the first frame, clipped
// to the last frame.
TEST_F(TrackCreationTest, TheFirstPoseCoversOneSecondClippedToTheScene) {
    struct Case {
        int start, end;
        double fps;
        int first, last;
    };
    for (const Case& c : {Case{0, 300, 30, 0, 29}, Case{0, 300, 25, 0, 24}, Case{0, 20, 30, 0, 20},
                          Case{10, 300, 24, 10, 33}}) {
        setSceneFrameEnd(c.end);
        setSceneFrameStart(c.start);
        setSceneFramesPerSecond(c.fps);
        AnimTrack* track = make("T", {});
        ASSERT_EQ(track->getSegmentCount(), 1);
        const AnimTrackSegment* pose = track->getSegment(0);
        EXPECT_EQ(pose->getFrameStart(), c.first) << c.fps << " " << c.end;
        EXPECT_EQ(pose->getFrameStart() + pose->getDuration() - 1, c.last) << c.fps << " " << c.end;
    }
}

TEST_F(TrackCreationTest, WithoutFirstPoseOrNewNameNothingExtraIsMade) {
    TestMeshObject* a = placedObject("a", 0.0);
    manager.createTrack("Bare", nodeList({a}), AnimTrack::kObjectTrack, true, false, false, false,
                        -1, false);
    ASSERT_EQ(getSceneTrackCount(), 1);
    EXPECT_EQ(getSceneTrack(0)->getSegmentCount(), 0);
    EXPECT_EQ(listed(*getSceneTrack(0)), "Bare a");

    // An existing track found by its name gets its row; a name that names no track does nothing.
    useTimeline();
    manager.createTrack("Bare_AnimTrack", nodeList({a}), AnimTrack::kObjectTrack, false, false,
                        false, false, -1, false);
    manager.createTrack("Nothing", nodeList({a}), AnimTrack::kObjectTrack, false, false, false,
                        false, -1, false);
    EXPECT_EQ(getSceneTrackCount(), 1);
    ASSERT_EQ(timeline->getRowCount(), 1);
    EXPECT_EQ(timeline->getRow(0), getSceneTrack(0));
    EXPECT_EQ(scene.findMemberByName("Nothing"), nullptr);
}

// A loaded track given its row takes the nodes into every pose: with replace the elements that
// are not among them go, without they stay.
TEST_F(TrackCreationTest, AnExistingTrackGivenItsRowTakesTheNodesIntoEveryPose) {
    struct Case {
        bool replace;
        const char* order;
    };
    for (const Case& k : {Case{true, "Old b a"}, Case{false, "Old b a c"}}) {
        SCOPED_TRACE(k.replace);
        SceneX fresh;
        new FakeMaterial(&fresh, "defaultMtl");
        services.scene = &fresh;
        auto* a = new TestMeshObject(&fresh, "a");
        auto* b = new TestMeshObject(&fresh, "b");
        auto* c = new TestMeshObject(&fresh, "c");
        auto* node = new TestMeshObject(&fresh, "Old");
        for (DAGNode* n : {node, a, b, c})
            n->linkParent(fresh.getRoot());
        auto* old = new AnimTrack(&fresh, "Old_AnimTrack", AnimTrack::kObjectTrack);
        old->setTrackNode(node);
        old->setAssociatedObjects(nodeList({node, a, c}));
        for (int first : {0, 20})
            addSegment(*old, first, first + 9)->setObjectElements(nodeList({node, a, c}));

        ShownTimeline rows(manager);
        manager.setRowsShown(true);
        manager.createTrack("Old_AnimTrack", nodeList({b, a}), AnimTrack::kObjectTrack, false,
                            false, false, k.replace, -1, false);
        EXPECT_EQ(getTrackCount(&fresh), 1);
        ASSERT_EQ(rows.getRowCount(), 1);
        EXPECT_EQ(rows.getRow(0), old);
        EXPECT_EQ(elements(old->getSegment(0)), k.order);
        EXPECT_EQ(elements(old->getSegment(1)), k.order);
        EXPECT_EQ(listed(*old), "Old b a");
        manager.setRowsShown(false);
        services.scene = &scene;
    }
}

TEST_F(TrackCreationTest, CameraTracksLeadAndWarpTracksFollowTheirPosition) {
    TestNode* cam = camera("Main");
    camera("Second");
    make("One", {});
    make("Two", {});
    AnimTrack* cameraTrack = make("Cam", {}, AnimTrack::kCameraTrack);
    EXPECT_EQ(getSceneTrack(0), cameraTrack);
    PtrArray<DAGNode*> cameras;
    cameraTrack->getCameras(cameras);
    ASSERT_EQ(cameras.count(), 1);
    EXPECT_EQ(cameras[0], cam);
    ASSERT_EQ(cameraTrack->getSegmentCount(), 1);

    // Without a timeline a warp track is marked selected; its pose carries a warp of its own.
    AnimTrack* warp = make("Bend", {}, AnimTrack::kWarpTrack, 1);
    EXPECT_EQ(getSceneTrack(2), warp);
    EXPECT_TRUE(warp->isSelected());
    EXPECT_NE(warp->getWarpInstance(), nullptr);
    ASSERT_EQ(warp->getSegmentCount(), 1);
    EXPECT_NE(warp->getSegment(0)->getAttachedBlock(), nullptr);
}

TEST_F(TrackCreationTest, WithATimelineRowsStandWhereTheirTracksStandAndTheNewOneIsSelected) {
    useTimeline();
    camera("Main");
    for (const char* name : {"One", "Two", "Three"})
        make(name, {});
    ASSERT_EQ(timeline->getRowCount(), 3);
    EXPECT_TRUE(isTrackActive(*timeline->getRow(2)));
    EXPECT_EQ(timeline->getRow(2)->getSegmentCount(), 1);  // the first pose shows

    AnimTrack* warp = make("Bend", {}, AnimTrack::kWarpTrack, 2);
    EXPECT_EQ(getSceneTrack(3), warp);
    ASSERT_EQ(timeline->getRowCount(), 4);
    EXPECT_EQ(timeline->getRow(3), warp);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(isTrackActive(*timeline->getRow(row)), row == 3) << row;

    AnimTrack* cameraTrack = make("Cam", {}, AnimTrack::kCameraTrack);
    EXPECT_EQ(getSceneTrack(0), cameraTrack);
    EXPECT_EQ(timeline->getRow(0), cameraTrack);
    EXPECT_TRUE(isTrackActive(*timeline->getRow(0)));
    for (int row = 0; row < timeline->getRowCount(); ++row)
        EXPECT_EQ(timeline->getRow(row), getSceneTrack(row)) << row;
}

// A track B whose null holds p (with its child c) and q, in two poses.
class MovingNodesTest : public TrackCreationTest {
  protected:
    MovingNodesTest() {
        manager.createTrack("B", PtrArray<DAGNode*>(), AnimTrack::kObjectTrack, true, false, false,
                            false, -1, false);
        b = getSceneTrack(0);
        DAGNode* null = b->getTrackNode();
        p = placedObject("p", 0.0, null);
        c = placedObject("c", 0.0, p);
        q = placedObject("q", 0.0, null);
        const PtrArray<DAGNode*> all = nodeList({null, p, c, q});
        b->setAssociatedObjects(all);
        for (int first : {0, 20})
            addSegment(*b, first, first + 9)->setObjectElements(all);
        x = placedObject("x", 0.0);
        y = placedObject("y", 0.0);
    }

    AnimTrack* b = nullptr;
    TestMeshObject *p = nullptr, *c = nullptr, *q = nullptr, *x = nullptr, *y = nullptr;
};

TEST_F(MovingNodesTest, MovedNodesFollowTheReferenceNodeInEveryPoseAndInTheList) {
    struct Case {
        const char* after;
        bool afterSubtree;
        const char* order;
    };
    for (const Case& k : {Case{"p", true, "B p c x y q"}, Case{"p", false, "B x y p c q"},
                          Case{"q", true, "B p c q x y"}, Case{nullptr, true, "B p c q x y"}}) {
        SCOPED_TRACE(std::string(k.after ? k.after : "none") + (k.afterSubtree ? " subtree" : ""));
        DAGNode* after = k.after ? DAGNode::fromMember(scene.findMemberByName(k.after)) : nullptr;
        // Start from x and y on no track, under the root.
        for (TestMeshObject* node : {x, y}) {
            node->setParentByName(scene.getRoot()->getName());
            b->removeNodes(nodeList({node}));
        }
        EXPECT_EQ(manager.moveNodesToTrack(0, nodeList({x, y}), after, k.afterSubtree, false), 0);
        EXPECT_EQ(elements(b->getSegment(0)), k.order);
        EXPECT_EQ(elements(b->getSegment(1)), k.order);
        EXPECT_EQ(listed(*b), k.order);
        for (TestMeshObject* node : {x, y}) {
            EXPECT_EQ(node->getParent(), b->getTrackNode());
            const AnimElementCache* cache = b->getSegment(1)->findCacheOfObject(node);
            ASSERT_NE(cache, nullptr);
            EXPECT_EQ(cache->getParentNode(), b->getTrackNode());
        }
    }
}

TEST_F(MovingNodesTest, NodesInsideAGroupStayThereAndKeepHierarchyKeepsParents) {
    // c sits inside p, below the top level: it keeps its parent and its element records it.
    TestMeshObject* inner = placedObject("inner", 0.0, p);
    EXPECT_EQ(manager.moveNodesToTrack(0, nodeList({inner}), nullptr, true, false), 0);
    EXPECT_EQ(inner->getParent(), p);
    EXPECT_EQ(b->getSegment(0)->findCacheOfObject(inner)->getParentNode(), p);

    // With keepHierarchy and a reference node a placed node stays where it is.
    TestMeshObject* kept = placedObject("kept", 0.0, q);
    EXPECT_EQ(manager.moveNodesToTrack(0, nodeList({kept}), q, true, true), 0);
    EXPECT_EQ(kept->getParent(), q);
    EXPECT_EQ(elements(b->getSegment(0)), "B p c q kept inner");
}

TEST_F(MovingNodesTest, PlainNullsJoinAPerSegmentTrackOnlyUnderTheMarker) {
    b->setAnimType(AnimTrack::kPerSegment);
    setSceneCurrentFrame(24.0);
    ObjectP* null = ObjectP::createNullObject(&scene, "n", ObjectP::kNull3D);
    null->setParentByName(scene.getRoot()->getName());
    EXPECT_FALSE(x->hasUpdateFlag(Object::kUpdateTrackMembership));
    EXPECT_EQ(manager.moveNodesToTrack(0, nodeList({null, x}), nullptr, true, false), 0);
    EXPECT_EQ(elements(b->getSegment(0)), "B p c q x");
    EXPECT_EQ(elements(b->getSegment(1)), "B p c q n x");
    // A placed object is marked for its fragments to be looked at again; a null is not.
    EXPECT_TRUE(x->hasUpdateFlag(Object::kUpdateTrackMembership));
    EXPECT_FALSE(null->hasUpdateFlag(Object::kUpdateTrackMembership));
}

TEST_F(MovingNodesTest, ANegativeIndexMakesANewTrackOnlyWithATimeline) {
    EXPECT_EQ(manager.moveNodesToTrack(-1, nodeList({x}), nullptr, true, false), 0);
    EXPECT_EQ(getSceneTrackCount(), 1);
    EXPECT_EQ(x->getParent(), scene.getRoot());

    useTimeline();
    struct Case {
        TestMeshObject* node;
        const char* name;
    };
    for (const Case& k : {Case{x, "Object Track.1"}, Case{y, "Object Track.2"}}) {
        EXPECT_EQ(manager.moveNodesToTrack(-1, nodeList({k.node}), nullptr, true, false), 0);
        AnimTrack* track = lastTrack();
        ASSERT_NE(track, b);
        EXPECT_STREQ(track->getTrackNode()->getName(), k.name);
        EXPECT_EQ(k.node->getParent(), track->getTrackNode());
        const std::string expected = std::string(k.name) + " " + k.node->getName();
        ASSERT_EQ(track->getSegmentCount(), 1);
        EXPECT_EQ(elements(track->getSegment(0)), expected);
        EXPECT_EQ(listed(*track), expected);
        ASSERT_EQ(timeline->getRowCount(), getSceneTrackCount());
        EXPECT_TRUE(isTrackActive(*timeline->getRow(timeline->getRowCount() - 1)));
    }
}

// A node moved from one track to another leaves the first with its children (which stay under
// it); directly under the old track's null, it goes under the new track's null.
TEST_F(MovingNodesTest, AMovedNodeLeavesItsOldTrackWithItsChildren) {
    manager.createTrack("A", nodeList({x}), AnimTrack::kObjectTrack, true, false, true, false, -1,
                        false);
    AnimTrack* a = lastTrack();
    x->setParentByName(a->getTrackNode()->getName());
    TestMeshObject* child = placedObject("xc", 0.0, x);
    a->getSegment(0)->setObjectElements(nodeList({a->getTrackNode(), x, child}));
    a->setAssociatedObjects(nodeList({a->getTrackNode(), x, child}));

    EXPECT_EQ(manager.moveNodesToTrack(0, nodeList({x}), q, true, false), 0);
    EXPECT_EQ(elements(a->getSegment(0)), "A");
    EXPECT_EQ(listed(*a), "A");
    EXPECT_EQ(elements(b->getSegment(0)), "B p c q x");
    EXPECT_EQ(x->getParent(), b->getTrackNode());
    EXPECT_EQ(child->getParent(), x);
}

TEST_F(TrackCreationTest, NewObjectsGoOnOneNewTrackOrOneTrackEach) {
    placedObject("before", 0.0);
    const int first = scene.getMemberCount(kMemberTypeObject);
    for (const char* name : {"o1", "o2", "o3"})
        placedObject(name, 0.0);

    EXPECT_EQ(manager.addTrackForNewObjects(first + 3, false), 0);
    EXPECT_EQ(getSceneTrackCount(), 0);

    EXPECT_EQ(manager.addTrackForNewObjects(first, false), 0);
    ASSERT_EQ(getSceneTrackCount(), 1);
    EXPECT_EQ(listed(*getSceneTrack(0)), "Object Track.1 o1 o2 o3");
    EXPECT_EQ(elements(getSceneTrack(0)->getSegment(0)), "Object Track.1 o1 o2 o3");

    // One each, with a timeline: a row per track, after the first track's.
    const int next = scene.getMemberCount(kMemberTypeObject);
    for (const char* name : {"o4", "o5"})
        placedObject(name, 0.0);
    useTimeline();
    EXPECT_EQ(manager.addTrackForNewObjects(next, true), 0);
    ASSERT_EQ(getSceneTrackCount(), 3);
    ASSERT_EQ(timeline->getRowCount(), 3);
    const char* names[] = {"o4", "o5"};
    for (int i = 0; i < 2; ++i) {
        const AnimTrack* track = getSceneTrack(i + 1);
        const std::string node = "Object Track." + std::to_string(i + 2);
        EXPECT_STREQ(track->getTrackNode()->getName(), node.c_str());
        EXPECT_EQ(listed(*track), node + " " + names[i]);
        EXPECT_EQ(elements(track->getSegment(0)), node + " " + names[i]);
        EXPECT_EQ(timeline->getRow(i + 1), track);
    }
}

}  // namespace track_creation_test
