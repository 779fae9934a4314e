// Go-to-time: the early return for an unchanged time, the current frame asked by -1 (and by a
// time that is no number), the clamp to the frame range, the parent-first order over a chain of
// tracks (each world matrix checked against the product of its parent's and its own), the same
// frame reached in order, backwards and shuffled giving the same scene text, the parent matrices
// recomputed, the warp passes, and the transform snapshot of the multipass renderer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_transition.h"
#include "animation/current_scene_animation.h"
#include "animation/scene_evaluation.h"
#include "core/matrix_ops.h"
#include "objects/base/object_services.h"
#include "objects/flags/flag_cluster.h"
#include "objects/primitives/object_p.h"
#include "tests/animation/shown_timeline.h"
#include "tests/animation/track_fixture.h"
#include "tests/objects/test_meshes.h"

namespace {

// An attached simulation that only notes the frame it was run to.
class FakeSimulation : public AttachedSimulation {
  public:
    uint32_t getChangeCounter() const override { return 0; }
    void simulateToFrame(int frame, int, int, int) override { lastFrame = frame; }
    void computeBounds(PackedObjDB&) override {}
    void deformVertices(PackedObjDB&) override {}
    int lastFrame = -99;
};

class GoToTimeTest : public TrackSceneTest {
  protected:
    // A track whose one element is its own node (top-level, so its transitions move it): pose
    // [0, 9] at `start`, transition [10, 19], pose [20, 29] moved by `move`.
    AnimTrack* movingTrack(const char* name, const Vector3& start, const Vector3& move) {
        AnimTrack* t = trackWithNode(name, {});
        DAGNode* node = t->getTrackNode();
        node->getTransform().setTranslate(start);
        const PtrArray<DAGNode*> nodes = nodeList({node});
        addSegment(*t, 0, 9)->setObjectElements(nodes);
        addSegment(*t, 10, 19, true)->setObjectElements(nodes);
        node->getTransform().setTranslate(
            {start[0] + move[0], start[1] + move[1], start[2] + move[2]});
        addSegment(*t, 20, 29)->setObjectElements(nodes);
        t->updateSegments(-1);
        return t;
    }
    // Every segment of the track takes node as its parent.
    static void parentTo(AnimTrack& t, DAGNode* node) {
        for (AnimTrackSegment* s : t.getSegments())
            s->setParent(&node->getNameRef(), s->getParentMatrix(), true);
    }
    std::string sceneText() { return writeSceneText(scene); }
    // The first line where two texts differ, for a readable failure.
    static std::string firstDifference(const std::string& a, const std::string& b) {
        size_t line = 0, at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at]) {
            if (a[at] == '\n') ++line;
            ++at;
        }
        if (at == a.size() && at == b.size()) return "";
        const size_t from = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
        return "line " + std::to_string(line) + ": " + a.substr(from, a.find('\n', at) - from);
    }

    OrvikTrackManager manager;
};

TEST_F(GoToTimeTest, AnUnchangedTimeReturnsAtOnceUnlessForced) {
    DAGNode* a = movingTrack("T", {1.0, 0.0, 0.0}, {10.0, 0.0, 0.0})->getTrackNode();
    manager.goToTime(5.0, true, false, true);
    changes.discardPending();
    a->getTransform().setTranslate({50.0, 0.0, 0.0});
    manager.goToTime(5.0, false, false, true);  // early return: nothing moves
    EXPECT_EQ(a->getTransform().getTranslate()[0], 50.0);
    manager.goToTime(5.0, true, false, true);  // forced: evaluated, the time is no news
    EXPECT_EQ(a->getTransform().getTranslate()[0], 1.0);
    EXPECT_FALSE(changes.hasPending());
    manager.goToTime(-1.0, false, false, true);  // -1 never returns early and is a change
    EXPECT_EQ(announced(ChangeKind::currentFrame), 1);
    EXPECT_EQ(getSceneCurrentFrame(), 5.0);
    changes.discardPending();
    manager.goToTime(6.0, false, false, true);
    ASSERT_EQ(changes.pending().size(), 1u);
    EXPECT_EQ(changes.pending()[0], (ChangeNotice{ChangeKind::currentFrame, nullptr, &scene}));
}

// The evaluation works on the scene it is given: with no current scene (the manager then moves
// nothing) the scene's own tracks place it, the options decide the time taken, the preview's step
// sees the tracks already placed, and an unchanged time that is not forced does nothing.
TEST_F(GoToTimeTest, TheSceneGivenIsEvaluatedWithoutACurrentScene) {
    DAGNode* a = movingTrack("T", {1.0, 0.0, 0.0}, {10.0, 0.0, 0.0})->getTrackNode();
    setSceneFrameEnd(29);
    services.scene = nullptr;
    a->getTransform().setTranslate({50.0, 0.0, 0.0});
    manager.goToTime(25.0, true, false, true);
    EXPECT_EQ(a->getTransform().getTranslate()[0], 50.0) << "no current scene: nothing moves";

    struct Case {
        double frame;
        bool clamp;
        bool force;
        double taken;  // currFrame afterwards
        bool evaluated;
    };
    const Case cases[] = {
        {25.0, true, true, 25.0, true},   {40.0, true, true, 29.0, true},
        {40.0, false, true, 40.0, true},  {40.0, false, false, 40.0, false},
        {-1.0, false, false, 40.0, true}, {3.0, false, false, 3.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        changes.discardPending();
        const double before = getAnimGlobals(&scene)->getCurrFrame();
        a->getTransform().setTranslate({50.0, 0.0, 0.0});
        std::vector<double> seen;  // the node's x when the preview's step ran
        SceneEvaluationOptions options;
        options.frameClamp = c.clamp;
        options.force = c.force;
        options.afterTracks = [&](double) { seen.push_back(a->getTransform().getTranslate()[0]); };
        const SceneEvaluation done = evaluateSceneAt(scene, c.frame, options);
        EXPECT_EQ(done.evaluated, c.evaluated);
        EXPECT_EQ(getAnimGlobals(&scene)->getCurrFrame(), c.taken);
        const double x = c.taken >= 20.0 ? 11.0 : c.taken <= 9.0 ? 1.0 : 50.0;
        EXPECT_EQ(a->getTransform().getTranslate()[0], c.evaluated ? x : 50.0);
        EXPECT_EQ(seen, c.evaluated ? std::vector<double>{x} : std::vector<double>{});
        const bool moved = c.evaluated && !(c.frame == before);
        EXPECT_EQ(announced(ChangeKind::currentFrame), moved ? 1 : 0);
    }
}

TEST_F(GoToTimeTest, TimesOutsideTheRangeAndNotNumbers) {
    DAGNode* a = movingTrack("T", {1.0, 0.0, 0.0}, {10.0, 0.0, 0.0})->getTrackNode();
    setSceneFrameEnd(29);
    setSceneFramesPerSecond(10.0);
    struct Case {
        double time;
        double frame;  // currFrame afterwards
        double x;      // a's place
    };
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    const Case clamped[] = {{-7.0, 0.0, 1.0}, {1e300, 29.0, 11.0}, {24.5, 24.5, 11.0},
                            {kNaN, 24.5, 11.0}};
    for (const Case& c : clamped) {
        manager.goToTime(c.time, true, false, true);
        EXPECT_EQ(getSceneCurrentFrame(), c.frame) << c.time;
        EXPECT_EQ(a->getTransform().getTranslate()[0], c.x) << c.time;
        EXPECT_DOUBLE_EQ(manager.getSceneTimeSeconds(), c.frame / 10.0) << c.time;
    }
    // A timeline switches the clamp off: any frame is taken, the segments hold their ends.
    ShownTimeline timeline(manager);
    const Case free[] = {{-7.0, -7.0, 1.0}, {1e300, 1e300, 11.0}, {-1e300, -1e300, 1.0},
                         {3e9, 3e9, 11.0}, {14.5, 14.5, -1.0}};
    for (const Case& c : free) {
        manager.goToTime(c.time, true, false, true);
        EXPECT_EQ(getSceneCurrentFrame(), c.frame) << c.time;
        const double x = a->getTransform().getTranslate()[0];
        if (c.x >= 0.0) {
            EXPECT_EQ(x, c.x) << c.time;
        } else {
            EXPECT_TRUE(x > 1.0 && x < 11.0) << x;  // under way
        }
    }
}

TEST_F(GoToTimeTest, ParentsAreEvaluatedBeforeTheirChildren) {
    // A chain grandchild -> child -> parent, listed in the scene child first so that only the
    // parent-first order gets it right.
    AnimTrack* grandchild = movingTrack("G", {0.0, 0.0, 2.0}, {0.0, 0.0, 0.0});
    AnimTrack* child = movingTrack("C", {0.0, 3.0, 0.0}, {0.0, 4.0, 0.0});
    AnimTrack* parent = movingTrack("P", {0.0, 0.0, 0.0}, {10.0, 0.0, 0.0});
    DAGNode* g = grandchild->getTrackNode();
    DAGNode* c = child->getTrackNode();
    DAGNode* p = parent->getTrackNode();
    parentTo(*child, p);
    parentTo(*grandchild, c);
    manager.recomputeParentMatrices(child, -1);
    manager.recomputeParentMatrices(grandchild, -1);

    PtrArray<AnimTrack*> remaining, ordered, placed;
    OrvikTrackManager::collectSceneTracks(remaining);
    placed.append(nullptr);
    orderTracksByParent(*OrvikTrackManager::getScene(), 12.0, remaining, ordered, placed);
    ASSERT_EQ(ordered.count(), 3);
    EXPECT_EQ(ordered[0], parent);
    EXPECT_EQ(ordered[1], child);
    EXPECT_EQ(ordered[2], grandchild);

    // Each node's world matrix is its own placement at the frame followed by its parent's motion
    // since the segment took its parent matrix (at frame 0).
    manager.goToTime(0.0, true, false, true);
    const Matrix4 p0 = p->getWorldMatrix(), c0 = c->getWorldMatrix();
    for (int f : {0, 5, 12, 15, 19, 25, 29}) {
        child->evaluateAtTime(f, false, false, false);
        const Matrix4 ownC = c->getTransform().getMatrix();
        grandchild->evaluateAtTime(f, false, false, false);
        const Matrix4 ownG = g->getTransform().getMatrix();
        manager.goToTime(f, true, false, true);
        const Matrix4 expectedC =
            multiplyMatrices(ownC, multiplyMatrices(invertMatrix(p0), p->getWorldMatrix()));
        const Matrix4 expectedG =
            multiplyMatrices(ownG, multiplyMatrices(invertMatrix(c0), c->getWorldMatrix()));
        for (int i = 0; i < 16; ++i) {
            EXPECT_NEAR(c->getWorldMatrix()[i], expectedC[i], 1e-9) << f;
            EXPECT_NEAR(g->getWorldMatrix()[i], expectedG[i], 1e-9) << f;
        }
    }
    // Frame 25: the parent went 10 along x, the child 4 up y on top of it.
    manager.goToTime(25.0, true, false, true);
    EXPECT_NEAR(c->getWorldMatrix().getTranslation()[0], 10.0, 1e-9);
    EXPECT_NEAR(c->getWorldMatrix().getTranslation()[1], 7.0, 1e-9);
    EXPECT_NEAR(g->getWorldMatrix().getTranslation()[0], 10.0, 1e-9);
    EXPECT_NEAR(g->getWorldMatrix().getTranslation()[1], 4.0, 1e-9);
    EXPECT_NEAR(g->getWorldMatrix().getTranslation()[2], 2.0, 1e-9);
}

TEST_F(GoToTimeTest, AParentWithoutATrackKeepsItsChildOutOfTheOrder) {
    TestMeshObject* loose = placedObject("loose", 0.0);
    AnimTrack* child = movingTrack("C", {0.0, 3.0, 0.0}, {0.0, 4.0, 0.0});
    AnimTrack* light = trackWithNode("L", {}, AnimTrack::kLightTrack);
    AnimTrack* other = movingTrack("O", {0.0, 0.0, 0.0}, {1.0, 0.0, 0.0});
    parentTo(*child, loose);
    PtrArray<AnimTrack*> remaining, ordered, placed;
    OrvikTrackManager::collectSceneTracks(remaining);
    placed.append(nullptr);
    orderTracksByParent(*OrvikTrackManager::getScene(), 5.0, remaining, ordered, placed);
    ASSERT_EQ(ordered.count(), 1);
    EXPECT_EQ(ordered[0], other);
    EXPECT_EQ(remaining.indexOf(child), 0);
    EXPECT_GE(remaining.indexOf(light), 0);
    DAGNode* c = child->getTrackNode();
    c->getTransform().setTranslate({0.0, 50.0, 0.0});
    manager.goToTime(25.0, true, false, true);
    EXPECT_EQ(c->getTransform().getTranslate()[1], 50.0);  // not evaluated
}

TEST_F(GoToTimeTest, EveryFrameIsTheSameHoweverItIsReached) {
    AnimTrack* child = movingTrack("C", {0.0, 3.0, 0.0}, {0.0, 4.0, 1.0});
    AnimTrack* parent = movingTrack("P", {0.0, 0.0, 0.0}, {10.0, 0.0, -3.0});
    parent->getTrackNode()->getTransform().setRotate({0.0, 30.0, 0.0});
    parent->getSegment(2)->setObjectElements(nodeList({parent->getTrackNode()}));
    parent->getSegment(2)->setNeedsUpdate(true);
    parent->updateSegments(-1);
    placedObject("rider", 1.0, child->getTrackNode());  // carried along, not animated itself
    movingTrack("Q", {5.0, 0.0, 0.0}, {0.0, -2.0, 0.0});
    parentTo(*child, parent->getTrackNode());
    manager.recomputeParentMatrices(child, -1);

    constexpr int kLast = 31;
    std::vector<std::string> stepped(kLast + 1);
    for (int f = 0; f <= kLast; ++f) {
        manager.goToTime(f, false, false, true);
        stepped[f] = sceneText();
    }
    EXPECT_NE(stepped[0], stepped[15]);
    std::vector<int> order(kLast + 1);
    for (int f = 0; f <= kLast; ++f)
        order[f] = kLast - f;
    for (int f : order) {
        manager.goToTime(f, false, false, true);
        EXPECT_EQ(firstDifference(sceneText(), stepped[f]), "") << "backward, frame " << f;
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    for (int f : order) {
        manager.goToTime(f, false, false, true);
        EXPECT_EQ(firstDifference(sceneText(), stepped[f]), "") << "shuffled, frame " << f;
    }
}

TEST_F(GoToTimeTest, DamagedTracksEvaluateWithoutHarmAndLoseNothing) {
    // Overlapping segments, an empty one, one with its end before its start, one far past the
    // scene's end, and a track whose node was deleted.
    AnimTrack* damaged = movingTrack("D", {1.0, 0.0, 0.0}, {4.0, 0.0, 0.0});
    addSegment(*damaged, 15, 34)->setObjectElements(nodeList({damaged->getTrackNode()}));
    AnimTrackSegment* empty = addSegment(*damaged, 36, 36);
    empty->setDuration(0);
    AnimTrackSegment* backwards = addSegment(*damaged, 40, 40);
    backwards->setDuration(-7);
    addSegment(*damaged, 500, 600, true);
    damaged->updateSegments(-1);
    AnimTrack* orphan = movingTrack("O", {2.0, 0.0, 0.0}, {1.0, 0.0, 0.0});
    deleteSceneMember(orphan->getTrackNode());
    const std::string before = blockText(*damaged) + blockText(*orphan);

    ShownTimeline timeline(manager);  // no clamp: frames past the end are asked too
    for (double f : {0.0, 12.5, 16.0, 25.0, 36.0, 39.9, 550.0, 1e9, -3.0}) {
        EXPECT_EQ(manager.goToTime(f, true, false, true), 0);
        const Vector3 t = damaged->getTrackNode()->getTransform().getTranslate();
        EXPECT_TRUE(std::isfinite(t[0]) && std::isfinite(t[1]) && std::isfinite(t[2])) << f;
    }
    EXPECT_EQ(blockText(*damaged) + blockText(*orphan), before);
}

TEST_F(GoToTimeTest, TracksParentedToEachOtherStayOutOfTheOrderAndRecomputeOnce) {
    AnimTrack* a = movingTrack("A", {0.0, 0.0, 0.0}, {1.0, 0.0, 0.0});
    AnimTrack* b = movingTrack("B", {0.0, 2.0, 0.0}, {0.0, 1.0, 0.0});
    parentTo(*a, b->getTrackNode());
    parentTo(*b, a->getTrackNode());
    EXPECT_EQ(manager.recomputeParentMatrices(a, -1), 0);  // returns: the ring is walked once
    EXPECT_EQ(manager.recomputeParentMatrices(nullptr, -1), -1);
    a->getTrackNode()->getTransform().setTranslate({0.0, 0.0, 9.0});
    manager.goToTime(12.0, true, false, true);
    EXPECT_EQ(a->getTrackNode()->getTransform().getTranslate()[2], 9.0);  // never placed
    // A frame rate that is no positive number counts as 30 for the scene time.
    setSceneFramesPerSecond(0.0);
    manager.goToTime(15.0, true, false, true);
    EXPECT_DOUBLE_EQ(manager.getSceneTimeSeconds(), 0.5);
}

TEST_F(GoToTimeTest, WarpsReachTheElementsOfTheObjectTrackBeforeThem) {
    TestMeshObject* a = placedObject("a", 0.0);
    a->setMesh(makeTestCube());
    a->getTransform().setScale({1.0, 1.0, 3.0});
    AnimTrack* objects = trackWithNode("Objects", {a});
    PtrArray<DAGNode*> elements;
    addSegment(*objects, 0, 29)->setObjectElements(objects->collectElements(elements, -1.0));
    AnimTrack* warps = trackWithNode("Warp", {}, AnimTrack::kWarpTrack);
    WarpInstance warp;
    warp.axis = kWarpAxisZ;
    warp.globLoc = kWarpGlobal;
    warp.targetFrame = 3.0;
    auto* pose = static_cast<AnimPose*>(addSegment(*warps, 0, 29));
    PtrArray<DAGNode*> nodes;
    pose->setObjectElements(warps->collectElements(nodes, -1.0));
    pose->ensureWarp(warp);

    manager.goToTime(5.0, true, false, true);
    ASSERT_NE(warps->getWarpInstance(), nullptr);
    EXPECT_EQ(warps->getElementWarpMatrices().count(), 2);  // the track's node and a
    ASSERT_EQ(a->getWarpInstances().count(), 1);
    // Deeper along z than tall: top and bottom follow z.
    const WarpInstance& applied = a->getWarpInstances()[0];
    EXPECT_NEAR(applied.extentTop, 3.0, 1e-9);
    EXPECT_NEAR(applied.extentBottom, 3.0, 1e-9);
    EXPECT_NEAR(applied.extentRight, 1.0, 1e-9);
    EXPECT_NEAR(warps->getWarpBounds().maxZ, 3.0, 1e-9);
    // The element's warp matrix carries it from where it stands into the warp's frame.
    const Matrix4 expected =
        multiplyMatrices(multiplyMatrices(invertMatrix(a->getWorldMatrix()), warp.targetMatrix),
                         a->getWorldMatrix());
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a->getWarpMatrix()[i], expected[i], 1e-9);

    // The next frame starts without the last frame's warps; a warp track first warps nothing.
    scene.insertMember(warps, kMemberTypeTrack, -1);
    manager.goToTime(6.0, true, false, true);
    EXPECT_EQ(a->getWarpInstances().count(), 0);
    (void)objects;
}

// Each frame of a title: a text-block null over characters (one hidden, which keeps its place),
// moved by a pose, a transition and a pose. The whole-track evaluation looks the nodes up once and
// sets every element's settings before any is evaluated; at a frame of each segment every shown
// element must stand where its own evaluation, which looks up and sets them anew, puts it.
TEST_F(GoToTimeTest, EveryElementOfATitleStandsWhereItsOwnEvaluationPutsIt) {
    AnimTrack* t = trackWithNode("Title", {});
    auto* block = new ObjectP(&scene, "Text");
    block->linkParent(scene.getRoot());
    block->becomeNull(ObjectP::kNullTextBlock);
    PtrArray<DAGNode*> elements = nodeList({block});
    for (int i = 0; i < 12; ++i) {
        auto* c = new ObjectP(&scene, ("c" + std::to_string(i)).c_str());
        c->linkParent(block);
        c->getTransform().setTranslate({0.6 * i, -1.0 * (i / 4), 0.0});
        elements.append(c);
    }
    ObjectP* hidden = static_cast<ObjectP*>(elements[5]);
    for (int i = 0; i < 3; ++i) {
        if (i == 2) {
            for (int e = 1; e < elements.count(); ++e) {
                elements[e]->getTransform().setTranslate({3.0 * e, 2.0, -1.0 * e});
                elements[e]->getTransform().setRotate({0.0, 0.0, 15.0 * e});
            }
        }
        settled(addSegment(*t, i * 10, i * 10 + 9, i == 1))->setObjectElements(elements);
    }
    t->updateSegments(-1);
    hidden->setVisible(false);
    const Transform hiddenAt = hidden->getTransform();

    for (int frame : {0, 6, 10, 13, 17, 19, 24, 29}) {
        SCOPED_TRACE(frame);
        manager.goToTime(frame, true, false, true);
        AnimTrackSegment* s = t->findSegmentAtTime(frame, true);
        ASSERT_NE(s, nullptr);
        const PtrArray<AnimElementCache*>& caches = s->getElementCaches();
        ASSERT_EQ(caches.count(), elements.count());
        std::vector<Transform> placed;
        for (DAGNode* e : elements)
            placed.push_back(e->getTransform());
        EXPECT_TRUE(hidden->getTransform() == hiddenAt);
        for (int i = 0; i < caches.count(); ++i) {
            DAGNode* node = caches[i]->getObject();
            if (node == hidden) continue;
            Transform own;
            if (auto* pose = dynamic_cast<AnimPose*>(s)) {
                pose->evaluateElement(own, frame, *caches[i], i, false, false, false);
            } else {
                static_cast<AnimTransition*>(s)->evaluateElement(own, frame, *caches[i], i, false,
                                                                 false, false);
            }
            const int e = elements.indexOf(node);
            ASSERT_GE(e, 0);
            EXPECT_TRUE(own.isNear(placed[size_t(e)], true, 1e-9)) << node->getName();
        }
    }
    // The characters were carried between their places, not left at one.
    manager.goToTime(0, true, false, true);
    const Vector3 first = elements[3]->getTransform().getTranslate();
    manager.goToTime(25, true, false, true);
    EXPECT_NE(elements[3]->getTransform().getTranslate(), first);
}

// The simulation step advances every shown object with an attached simulation, whichever frame
// it was attached before, and none that is hidden or whose track is switched off.
TEST_F(GoToTimeTest, ShownObjectsWithAnAttachedSimulationAreAdvanced) {
    struct Case {
        const char* name;
        bool visible;
        bool trackOff;
        int frame;  // where its simulation stands after frame 12, -99 when never run
    };
    const Case cases[] = {
        {"free", true, false, 12}, {"hidden", false, false, -99},
        {"tracked", true, false, 12}, {"switched off", true, true, -99},
    };
    std::vector<FakeSimulation> simulations(std::size(cases));
    std::vector<Object*> objects;
    SceneEvaluationOptions options;
    options.force = true;
    options.simulationOn = true;
    evaluateSceneAt(scene, 3.0, options);  // before any simulation is attached
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        TestMeshObject* o = placedObject(c.name, double(i));
        o->setVisible(c.visible);
        o->setSpringSystem(&simulations[i]);
        objects.push_back(o);
        if (c.trackOff || std::string(c.name) == "tracked") {
            AnimTrack* t = trackWithNode((std::string(c.name) + " track").c_str(), {o});
            PtrArray<DAGNode*> nodes;
            addSegment(*t, 0, 29)->setObjectElements(t->collectElements(nodes, -1.0));
            t->updateSegments(-1);
            if (c.trackOff) t->setVisState(AnimTrack::kStateOff);
        }
    }
    evaluateSceneAt(scene, 12.0, options);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(simulations[i].lastFrame, cases[i].frame) << cases[i].name;
    for (Object* o : objects)
        o->setSpringSystem(nullptr);
}

TEST_F(GoToTimeTest, TheSnapshotReportsWhatMoved) {
    TestMeshObject* a = placedObject("a", 0.0);
    manager.snapshotSceneTransforms();
    EXPECT_TRUE(manager.isSnapshotChanged());  // the first call
    manager.snapshotSceneTransforms();
    EXPECT_FALSE(manager.isSnapshotChanged());
    a->getTransform().setTranslate({0.05, 0.0, 0.0});
    manager.snapshotSceneTransforms();
    EXPECT_FALSE(manager.isSnapshotChanged());  // within 0.1
    a->getTransform().setTranslate({0.5, 0.0, 0.0});
    manager.snapshotSceneTransforms();
    EXPECT_TRUE(manager.isSnapshotChanged());
    placedObject("b", 0.0);
    manager.snapshotSceneTransforms();
    EXPECT_TRUE(manager.isSnapshotChanged());  // an object more
    manager.snapshotSceneTransforms();
    EXPECT_FALSE(manager.isSnapshotChanged());
    a->addWarpInstance(WarpInstance());
    manager.snapshotSceneTransforms();
    EXPECT_TRUE(manager.isSnapshotChanged());  // warped objects always count as moved
    a->clearWarpInstances();
    new FlagCluster(&scene, "Flag");
    manager.snapshotSceneTransforms();
    manager.snapshotSceneTransforms();
    EXPECT_TRUE(manager.isSnapshotChanged());  // so do flags
    setSceneCurrentFrame(7.0);
    manager.resetSnapshot();
    manager.snapshotSceneTransforms();
    EXPECT_TRUE(manager.isSnapshotChanged());
    EXPECT_EQ(manager.getSnapshotFrame(), 7.0);
}

}  // namespace
