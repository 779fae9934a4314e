// The track manager's rows and tracks: lookups without and with a timeline, which track holds a
// node (the first in scene order, through the simulation root), the solo and visibility answers
// of the preview and the final render, the row a new object joins, sorting nodes by row, the
// one-track evaluation of the simulations, the scene-wide queries and removing every track.

#include "animation/orvik_track_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "animation/anim_globals.h"
#include "animation/anim_scene_lookup.h"
#include "animation/current_scene_animation.h"
#include "tests/animation/shown_timeline.h"
#include "tests/animation/track_fixture.h"

namespace {

// A cluster object (the kind whose simulations the switch reruns).
class TestCluster : public TestMeshObject {
  public:
    TestCluster(Scene* scene, const char* name) : TestMeshObject(scene, name) {
        objectKind_ = kKindCluster;
    }
};

class OrvikTrackManagerTest : public TrackSceneTest {
  protected:
    // A timeline with one row per track of the scene, in order.
    ShownTimeline& timeline() {
        if (!timeline_) {
            timeline_ = std::make_unique<ShownTimeline>(manager);
            manager.setRowsShown(true);
        }
        return *timeline_;
    }

    OrvikTrackManager manager;
    std::unique_ptr<ShownTimeline> timeline_;
};

TEST_F(OrvikTrackManagerTest, WithoutATimelineRowsAnswerNothingAndTouchNoIndex) {
    TestMeshObject* a = placedObject("a", 0.0);
    AnimTrack* t = trackWithNode("Title", {a});
    addSegment(*t, 0, 400);
    int row = 42;
    EXPECT_EQ(manager.getLastUsedFrame(), 300);
    EXPECT_EQ(manager.findRowTrackOfNode(a, &row), nullptr);
    EXPECT_EQ(row, 42);
    DAGNode* reference = a;
    EXPECT_EQ(manager.findTargetRowForNewObject(&row, &reference, true, true), nullptr);
    EXPECT_EQ(reference, nullptr);
    EXPECT_EQ(manager.getFirstActiveRowIndex(true), -1);
    EXPECT_EQ(manager.getRowTrack(0), nullptr);
    EXPECT_EQ(manager.findFirstActiveRow(&row), nullptr);
    EXPECT_EQ(row, 42);
    EXPECT_EQ(manager.getRowLockState(nullptr), AnimTrack::kStateOff);
    EXPECT_EQ(manager.removeRowSegmentsInRange(nullptr, 0, 5), -1);
    EXPECT_EQ(manager.indexOfRowSegment(nullptr, nullptr), -1);
    EXPECT_TRUE(manager.isFrameClampOn());
    // The tracks themselves answer without a timeline.
    EXPECT_EQ(manager.findTrackOfNode(a), t);
}

TEST_F(OrvikTrackManagerTest, RowLookupsOverTheTimeline) {
    TestMeshObject* a = placedObject("a", 0.0);
    TestMeshObject* b = placedObject("b", 0.0);
    AnimTrack* first = trackWithNode("First", {a});
    addSegment(*first, 5, 9);
    addSegment(*first, 20, 29);
    AnimTrack* second = trackWithNode("Second", {a, b});  // a is also here
    addSegment(*second, 0, 340);
    timeline();
    EXPECT_FALSE(manager.isFrameClampOn());
    int row = -5;
    EXPECT_EQ(manager.findRowTrackOfNode(a, &row), manager.getRowTrack(0));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(manager.findRowTrackOfNode(b, &row), manager.getRowTrack(1));
    EXPECT_EQ(manager.findRowTrackOfNode(nullptr, &row), nullptr);
    EXPECT_EQ(row, -1);
    EXPECT_EQ(manager.findTrackOfNode(a), first);
    EXPECT_EQ(manager.findTrackIndexOfNode(b), 1);
    EXPECT_EQ(manager.findRowIndexByTrackName("Second"), 1);
    EXPECT_EQ(manager.findRowIndexByTrackName("Second_AnimTrack"), -1);
    EXPECT_EQ(manager.getLastUsedFrame(), 340);
    int span0 = 0, span1 = 0;
    manager.getSegmentFrameSpan(span0, span1);
    EXPECT_EQ(span0, 0);
    EXPECT_EQ(span1, 340);
    EXPECT_EQ(manager.getSoleSegmentOfFirstRow(), nullptr);  // the first row has two

    // Nothing selected: -1, unless the shortcut finds a single row.
    EXPECT_EQ(manager.getFirstActiveRowIndex(true), -1);
    manager.getRowTrack(1)->setSelected(true);
    EXPECT_EQ(manager.getFirstActiveRowIndex(false), 1);
    EXPECT_EQ(manager.getLastActiveRowIndex(false), 1);
    EXPECT_EQ(manager.getRowIndex(manager.getRowTrack(1)), 1);
    manager.getRowTrack(0)->getSegment(1)->setSelected(true);
    EXPECT_EQ(manager.findFirstActiveRow(&row), manager.getRowTrack(0));
    int segment = -1;
    EXPECT_TRUE(manager.findFirstSelectedSegmentIndex(&row, &segment));
    EXPECT_EQ(row, 0);
    EXPECT_EQ(segment, 1);
    EXPECT_EQ(manager.findCurrentSegment(), nullptr);
    manager.getRowTrack(0)->getSegment(1)->setCurrent(true);
    EXPECT_EQ(manager.findCurrentSegment(), manager.getRowTrack(0)->getSegment(1));
    EXPECT_EQ(manager.findRowOfSegment(manager.findCurrentSegment(), &row), manager.getRowTrack(0));
    manager.clearRowSelection();
    EXPECT_EQ(manager.getFirstActiveRowIndex(false), -1);
}

TEST_F(OrvikTrackManagerTest, ASingleRowIsActiveByTheShortcut) {
    trackWithNode("Only", {});
    timeline();
    EXPECT_EQ(manager.getFirstActiveRowIndex(true), 0);
    EXPECT_EQ(manager.getLastActiveRowIndex(true), 0);
    EXPECT_EQ(manager.getFirstActiveRowIndex(false), -1);
}

TEST_F(OrvikTrackManagerTest, FlagPartsBelongToTheTrackOfTheirCluster) {
    TestCluster* cluster = new TestCluster(&scene, "Cluster");
    cluster->linkParent(scene.getRoot());
    TestMeshObject* part = placedObject("Cluster|Flag", 0.0, cluster);
    part->setStateFlag(Object::kStateStandalone, false);
    AnimTrack* t = trackWithNode("Flag", {cluster});
    EXPECT_EQ(findSimulationRoot(part), cluster);
    EXPECT_EQ(manager.findTrackOfNode(part), t);
    int element = -1;
    manager.findTrackOfNode(cluster, &element);
    EXPECT_EQ(element, 1);
    // Nodes that are no objects have no track.
    TestNode* group = groupNode("G");
    t->addAssociatedObjects(nodeList({group}), nullptr, true);
    EXPECT_EQ(manager.findTrackOfNode(group, &element), nullptr);
    EXPECT_EQ(element, -1);
}

TEST_F(OrvikTrackManagerTest, SoloAndVisibilityInThePreviewAndTheRender) {
    TestMeshObject* a = placedObject("a", 0.0);
    TestMeshObject* b = placedObject("b", 0.0);
    TestMeshObject* free = placedObject("free", 0.0);
    AnimTrack* ta = trackWithNode("A", {a});
    AnimTrack* tb = trackWithNode("B", {b});
    struct Case {
        int soloA, soloB;
        bool shownA, shownB, shownFree;
        bool renderedA, renderedB, renderedFree;
    };
    const int on = AnimTrack::kStateOn, off = AnimTrack::kStateOff, ghost = AnimTrack::kStateGhost;
    const Case cases[] = {
        {off, off, true, true, true, true, true, true},
        {on, off, true, false, false, true, false, false},
        // A ghosted track and none soloed: every visible node is shown (the view draws the rest
        // as ghosts), but only the soloed and ghosted tracks are rendered.
        {ghost, off, true, true, true, true, false, false},
    };
    for (const Case& c : cases) {
        ta->setSoloState(c.soloA);
        tb->setSoloState(c.soloB);
        EXPECT_EQ(manager.isNodeShown(a), c.shownA) << c.soloA;
        EXPECT_EQ(manager.isNodeShown(b), c.shownB) << c.soloA;
        EXPECT_EQ(manager.isNodeShown(free), c.shownFree) << c.soloA;
        EXPECT_EQ(manager.isNodeRendered(a), c.renderedA) << c.soloA;
        EXPECT_EQ(manager.isNodeRendered(b), c.renderedB) << c.soloA;
        EXPECT_EQ(manager.isNodeRendered(free), c.renderedFree) << c.soloA;
    }
    bool ghosted = false;
    EXPECT_TRUE(manager.anyTrackSoloed(&ghosted));
    EXPECT_TRUE(ghosted);

    ta->setSoloState(off);
    tb->setVisState(off);
    EXPECT_FALSE(manager.isNodeShown(b));
    EXPECT_FALSE(manager.isNodeRendered(b));
    // A visibility value of exactly 0 is not rendered, even without a solo.
    a->setOpacity(0.0);
    EXPECT_FALSE(manager.isNodeRendered(a));
    EXPECT_TRUE(manager.isNodeShown(a));

    manager.applySoloHiding();
    EXPECT_FALSE(a->hasFlag(DAGNode::kHiddenBySolo));
    EXPECT_TRUE(b->hasFlag(DAGNode::kHiddenBySolo));
    ta->setSoloState(on);
    manager.applySoloHiding();
    EXPECT_FALSE(a->hasFlag(DAGNode::kHiddenBySolo));
    EXPECT_TRUE(b->hasFlag(DAGNode::kHiddenBySolo));
    EXPECT_FALSE(free->hasFlag(DAGNode::kHiddenBySolo));  // no track, never hidden by solo
}

TEST_F(OrvikTrackManagerTest, NewObjectsJoinTheRowOfTheSelection) {
    TestMeshObject* text = placedObject("TextNull", 0.0);
    auto* blockNull = new TestTextBlockNull(&scene, "Block");
    blockNull->linkParent(text);
    TestMeshObject* letter = placedObject("letter", 0.0, blockNull);
    AnimTrack* camera = trackWithNode("Camera", {}, AnimTrack::kCameraTrack);
    AnimTrack* t = trackWithNode("Title", {text, letter});
    timeline();
    int row = -1;
    DAGNode* reference = nullptr;
    // Nothing selected: the first selected row that is no camera track, when asked.
    manager.getRowTrack(0)->setSelected(true);
    EXPECT_EQ(manager.findTargetRowForNewObject(&row, &reference, true, false), nullptr);
    EXPECT_EQ(row, -1);
    manager.getRowTrack(1)->setSelected(true);
    EXPECT_EQ(manager.findTargetRowForNewObject(&row, &reference, true, false),
              manager.getRowTrack(1));
    EXPECT_EQ(reference, nullptr);
    // A selected letter: its text block with findGroup, else the letter itself.
    scene.selectOnly(letter, false);
    EXPECT_EQ(manager.findTargetRowForNewObject(&row, &reference, false, true),
              manager.getRowTrack(1));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(reference, blockNull);
    manager.findTargetRowForNewObject(&row, &reference, false, false);
    EXPECT_EQ(reference, letter);
    (void)t;
    (void)camera;
}

TEST_F(OrvikTrackManagerTest, NodesSortByRowThenByObjectOrder) {
    TestMeshObject* a = placedObject("a", 0.0);
    TestMeshObject* b = placedObject("b", 0.0);
    TestMeshObject* c = placedObject("c", 0.0);
    TestMeshObject* loose = placedObject("loose", 0.0);
    trackWithNode("One", {c});
    trackWithNode("Two", {b, a});
    timeline();
    PtrArray<DAGNode*> nodes = nodeList({a, b, c, loose});
    manager.sortNodesByRow(nodes);
    std::string order;
    for (DAGNode* n : nodes)
        order += std::string(n->getName()) + " ";
    EXPECT_EQ(order, "loose c a b ");
}

TEST_F(OrvikTrackManagerTest, EvaluationForASimulationMovesOneTrack) {
    TestMeshObject* a = placedObject("a", 2.0);
    AnimTrack* objects = trackWithNode("Objects", {a});
    addSegment(*objects, 0, 9)->setObjectElements(nodeList({a}));
    TestMeshObject* c = placedObject("cam", 1.0);
    AnimTrack* camera = trackWithNode("Cam", {c}, AnimTrack::kCameraTrack);
    addSegment(*camera, 0, 9)->setObjectElements(nodeList({c}));
    setSceneFramesPerSecond(25.0);
    setSceneFrameEnd(100);
    a->getTransform().setTranslate({7.0, 0.0, 0.0});
    c->getTransform().setTranslate({7.0, 0.0, 0.0});

    services.cameraHeld = true;
    EXPECT_EQ(manager.evaluateForSimulation(150.0, 1), 0);  // clamped to the frame range
    EXPECT_EQ(getSceneCurrentFrame(), 100.0);
    EXPECT_DOUBLE_EQ(manager.getSceneTimeSeconds(), 4.0);
    EXPECT_EQ(c->getTransform().getTranslate()[0], 7.0);  // the camera is held
    EXPECT_EQ(a->getTransform().getTranslate()[0], 7.0);  // only that one track
    services.cameraHeld = false;
    manager.evaluateForSimulation(4.0, 1);
    EXPECT_EQ(c->getTransform().getTranslate()[0], 1.0);
    EXPECT_EQ(a->getTransform().getTranslate()[0], 7.0);
    manager.evaluateForSimulation(4.0, 0);
    EXPECT_EQ(a->getTransform().getTranslate()[0], 2.0);
    EXPECT_EQ(manager.evaluateForSimulation(4.0, 9), 0);  // no such track
}

TEST_F(OrvikTrackManagerTest, TheSimulationSwitchMarksClustersOnlyWhenItChanges) {
    TestCluster* cluster = new TestCluster(&scene, "Cluster");
    TestMeshObject* plain = placedObject("plain", 0.0);
    cluster->clearUpdateFlag(~0u);
    plain->clearUpdateFlag(~0u);
    manager.setSimulationOn(true);
    EXPECT_FALSE(cluster->hasUpdateFlag(Object::kUpdateDeformation));
    manager.setSimulationOn(false);
    EXPECT_FALSE(manager.isSimulationOn());
    EXPECT_TRUE(cluster->hasUpdateFlag(Object::kUpdateDeformation));
    EXPECT_FALSE(plain->hasUpdateFlag(Object::kUpdateDeformation));
}

TEST_F(OrvikTrackManagerTest, TheObjectTrackBeforeAWarp) {
    AnimTrack* a = track("A");
    track("Camera", AnimTrack::kCameraTrack);
    AnimTrack* b = track("B");
    AnimTrack* w = track("W", AnimTrack::kWarpTrack);
    AnimTrack* c = track("C");
    EXPECT_EQ(manager.findObjectTrackBeforeWarp(w), b);
    AnimTrack outside(nullptr, "Outside", AnimTrack::kWarpTrack);
    EXPECT_EQ(manager.findObjectTrackBeforeWarp(&outside), c);
    (void)a;
    EXPECT_FALSE(manager.hasPerSegmentTrack());
    b->setAnimType(AnimTrack::kPerSegment);
    EXPECT_TRUE(manager.hasPerSegmentTrack());
}

TEST_F(OrvikTrackManagerTest, NodesOutsideEveryTrackLeaveTheSelection) {
    TestMeshObject* held = placedObject("held", 0.0);
    TestMeshObject* loose = placedObject("loose", 0.0);
    trackWithNode("Title", {held});
    scene.addToSelection(held);
    scene.addToSelection(loose);
    EXPECT_TRUE(manager.deselectNodesOutsideTracks());
    EXPECT_TRUE(held->isSelected());
    EXPECT_FALSE(loose->isSelected());
    EXPECT_FALSE(manager.deselectNodesOutsideTracks());
}

TEST_F(OrvikTrackManagerTest, RemovingEveryTrack) {
    trackWithNode("One", {});
    trackWithNode("Two", {});
    manager.removeAllTracks(false);  // no timeline: nothing
    EXPECT_EQ(getSceneTrackCount(), 2);
    timeline();
    manager.removeAllTracks(false);  // the tracks stay, and so do their rows
    EXPECT_EQ(manager.getRowCount(), 2);
    EXPECT_EQ(getSceneTrackCount(), 2);
    timeline_.reset();
    EXPECT_FALSE(manager.showsRows());
    manager.removeAllTracks(true);  // no timeline: tracks and their nodes deleted
    EXPECT_EQ(getSceneTrackCount(), 0);
    EXPECT_EQ(animlookup::findObject(&scene, "One"), nullptr);
    EXPECT_EQ(animlookup::findObject(&scene, "Two"), nullptr);
}

}  // namespace
