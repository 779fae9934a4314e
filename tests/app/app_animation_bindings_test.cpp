// The application's track manager over a whole scene: a title (a text-block null whose
// characters a pose, a transition and a pose move), a camera track, a child track riding on a
// moving parent, and a flag cluster whose cloth the manager records and advances through the
// object services. Every frame gives the same saved scene, and the same cloth, whether it was
// reached in order, backwards or shuffled.

#include "app/app_animation_bindings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/anim_transition.h"
#include "animation/current_scene_animation.h"
#include "animation/animation_services.h"
#include "animation/orvik_track_manager.h"
#include "app/app_services.h"
#include "app/startup.h"
#include "core/scene_x.h"
#include "materials/material_services.h"
#include "objects/cameras/camera.h"
#include "objects/flags/flag_cluster.h"
#include "objects/flags/flag_simulation.h"
#include "objects/primitives/object_p.h"
#include "render/render_services.h"
#include "tests/app/program_with_document.h"
#include "tests/core/scene_test_members.h"

namespace {

constexpr int kLastFrame = 32;

class AnimationBindingsTest : public ::testing::Test {
  protected:
    AnimationBindingsTest() {
        setAnimationScene(&scene);
        getAnimGlobals(&scene)->setFrameEnd(kLastFrame);
        manager = applicationTrackManager();
    }
    ~AnimationBindingsTest() override { setAnimationScene(nullptr); }

    // A top-level node of the scene at a translation.
    ObjectP* node(const char* name, double x, double y = 0.0, DAGNode* parent = nullptr) {
        auto* o = new ObjectP(&scene, name);
        o->linkParent(parent ? parent : scene.getRoot());
        o->getTransform().setTranslate({x, y, 0.0});
        return o;
    }
    // A track of the type with a node of its own and segments [0, 9] pose, [10, 19] transition,
    // [20, 29] pose over the elements; `between` (given the track's node) changes the scene from
    // the first pose to the second.
    // With nodeMoves the track's node is its one element (a node that rides on a parent is
    // always among its track's elements, so that each frame starts it from its own place).
    template <typename Change>
    AnimTrack* track(const char* name, PtrArray<DAGNode*> elements, Change between,
                     int type = AnimTrack::kObjectTrack, bool cameras = false,
                     bool nodeMoves = false) {
        char trackName[SceneMember::kNameBufferSize];
        std::snprintf(trackName, sizeof trackName, "%s_AnimTrack", name);
        auto* t = new AnimTrack(&scene, trackName, type);
        ObjectP* own = node(name, 0.0);
        if (!nodeMoves) own->becomeNull(ObjectP::kNull3D);
        t->setTrackNode(own);
        t->setAssociatedObjects(elements);
        if (nodeMoves) t->collectElements(elements, -1.0);
        for (int first : {0, 10, 20}) {
            if (first == 20) between(own);
            if (first == 10) {
                t->appendTransition();
            } else {
                t->appendPose();
            }
            AnimTrackSegment* s = t->getSegment(t->getSegmentCount() - 1);
            s->setFrameStart(first);
            s->setDuration(10);
            s->setNeedsUpdate(true);
            if (cameras) {
                s->setCameraElements(elements);
            } else {
                s->setObjectElements(elements);
            }
            if (auto* pose = dynamic_cast<AnimPose*>(s)) {
                AnimPoseSettings& settings = pose->getPoseSettings();
                settings.shuffleSeed = settings.distributeSeed = settings.randomizeSeed = 5;
                pose->captureStart();
            }
        }
        t->updateSegments(-1);
        return t;
    }

    // The saved scene and every particle of the cloth.
    std::string frameState() {
        std::string out = writeSceneText(scene);
        if (FlagSimulation* cloth = flag ? flag->getSimulation() : nullptr) {
            for (int v = 0; v < cloth->rows(); ++v) {
                for (int u = 0; u < cloth->columns(); ++u) {
                    const Vector3 p = cloth->positionAt(u, v, 1.0);
                    char line[100];
                    std::snprintf(line, sizeof line, "%a %a %a\n", p[0], p[1], p[2]);
                    out += line;
                }
            }
        }
        return out;
    }
    static std::string firstDifference(const std::string& a, const std::string& b) {
        size_t at = 0;
        while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
        if (at == a.size() && at == b.size()) return "";
        const size_t from = a.rfind('\n', at) == std::string::npos ? 0 : a.rfind('\n', at) + 1;
        return a.substr(from, a.find('\n', at) - from) + " | " +
               b.substr(from, b.find('\n', at) - from);
    }

    apptest::InitialisedApp program;
    SceneX scene;
    OrvikTrackManager* manager = nullptr;
    FlagCluster* flag = nullptr;
};

TEST_F(AnimationBindingsTest, EveryFrameIsTheSameHoweverItIsReached) {
    ASSERT_NE(manager, nullptr);
    // The camera: its view moves between the two poses.
    auto* camera = new CameraX(&scene, "Camera");
    PtrArray<DAGNode*> cameraList;
    cameraList.append(camera);
    AnimTrack* cameraTrack =
        track("Camera Track", cameraList, [&](DAGNode*) { camera->setEye({30.0, 5.0, 120.0}); },
              AnimTrack::kCameraTrack, true);
    // A camera's view travels along the smoothing paths through its poses.
    static_cast<AnimTransition*>(cameraTrack->getSegment(1))->setDoAutoSmooth(true);
    cameraTrack->getSegment(1)->setNeedsUpdate(true);
    cameraTrack->updateSegments(-1);

    // The title: a text-block null and its characters, each moved along its own path.
    ObjectP* text = node("Title Text", 0.0);
    text->becomeNull(ObjectP::kNullTextBlock);
    PtrArray<DAGNode*> title;
    title.append(text);
    for (int i = 0; i < 8; ++i)
        title.append(node(("char" + std::to_string(i)).c_str(), 2.0 * i, 0.0, text));
    track("Title", title, [&](DAGNode*) {
        for (int i = 1; i < title.count(); ++i)
            title[i]->getTransform().setTranslate({2.0 * i, 10.0 - i, -3.0 * i});
    });

    // A child riding on a moving parent.
    ObjectP* body = node("Body", 0.0);
    PtrArray<DAGNode*> bodyList;
    bodyList.append(body);
    track("Parent", bodyList, [&](DAGNode*) { body->getTransform().setTranslate({12.0, 0.0, -2.0}); });
    AnimTrack* child = track(
        "Rider", {}, [](DAGNode* own) { own->getTransform().setTranslate({0.0, 6.0, 1.0}); },
        AnimTrack::kObjectTrack, false, true);
    for (AnimTrackSegment* s : child->getSegments())
        s->setParent(&body->getNameRef(), s->getParentMatrix(), true);
    manager->recomputeParentMatrices(child, -1);

    // The flag: its cluster stands in a different place in each pose; the cloth follows.
    flag = new FlagCluster(&scene, "Banner");
    flag->linkParent(scene.getRoot());
    flag->getFlagUnit().Nu = 8;
    flag->getFlagUnit().Nv = 6;
    flag->getFlagUnit().PreRollFrames = 3;
    PtrArray<DAGNode*> banner;
    banner.append(flag);
    track("Banner Track", banner, [&](DAGNode*) { flag->getTransform().setTranslate({0.0, 20.0, 0.0}); });
    EXPECT_EQ(Service<ObjectServices>::get().findTrackRowForNode(flag), getTrackCount(&scene) - 1);
    ASSERT_EQ(flag->rebuildGeometry(0), 0);  // records the motion through the manager
    ASSERT_NE(flag->getSimulation(), nullptr);
    EXPECT_EQ(flag->getFlagUnit().framePoleTransform.count(), kLastFrame);

    // An edit ends with the scene evaluated again at its frame (force).
    ASSERT_EQ(goToSceneTime(-1.0, true), 0);
    std::vector<std::string> stepped(kLastFrame + 1);
    for (int f = 0; f <= kLastFrame; ++f) {
        ASSERT_EQ(goToSceneTime(f, false), 0);
        stepped[f] = frameState();
    }
    EXPECT_NE(stepped[0], stepped[25]);
    EXPECT_NE(stepped[12], stepped[14]);  // the transitions move between frames
    EXPECT_NE(stepped[30], stepped[31]);  // the cloth moves on after the poses are reached
    EXPECT_DOUBLE_EQ(Service<MaterialServices>::get().sceneTimeSeconds(), kLastFrame / 30.0);

    std::vector<int> order(kLastFrame + 1);
    for (int f = 0; f <= kLastFrame; ++f)
        order[f] = kLastFrame - f;
    for (int f : order) {
        goToSceneTime(f, false);
        EXPECT_EQ(firstDifference(frameState(), stepped[f]), "") << "backward, frame " << f;
    }
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    for (int f : order) {
        goToSceneTime(f, false);
        EXPECT_EQ(firstDifference(frameState(), stepped[f]), "") << "shuffled, frame " << f;
    }
}

TEST_F(AnimationBindingsTest, ClustersOfOtherScenesAndAStoppedProgramAreLeftAlone) {
    SceneX elsewhere;
    auto* cluster = new FlagCluster(&elsewhere, "Elsewhere");
    EXPECT_EQ(Service<ObjectServices>::get().findTrackRowForNode(cluster), -1);
    EXPECT_EQ(Service<ObjectServices>::get().sceneFrameEnd(&scene), kLastFrame);
    EXPECT_TRUE(Service<ObjectServices>::get().isSimulationOn());
    manager->setSimulationOn(false);
    EXPECT_FALSE(Service<ObjectServices>::get().isSimulationOn());
    manager->setSimulationOn(true);
}

TEST_F(AnimationBindingsTest, TheViewsSeeTheSoloStateAndFrameOfTheTracks) {
    ObjectP* a = node("a", 1.0);
    ObjectP* b = node("b", 2.0);
    ObjectP* loose = node("loose", 3.0);
    PtrArray<DAGNode*> listA, listB;
    listA.append(a);
    listB.append(b);
    AnimTrack* ta = track("A", listA, [](DAGNode*) {});
    track("B", listB, [](DAGNode*) {});
    RenderServices& render = Service<RenderServices>::get();
    ASSERT_TRUE(render.hasTrackManager());
    bool ghost = true;
    EXPECT_FALSE(render.anyTrackSoloed(ghost));
    EXPECT_FALSE(ghost);
    EXPECT_TRUE(render.isNodeShown(*b));

    // A soloes: the views hide b and ghost whatever answers 1.
    ta->setSoloState(AnimTrack::kStateOn);
    EXPECT_TRUE(render.anyTrackSoloed(ghost));
    EXPECT_FALSE(ghost);
    EXPECT_TRUE(render.isNodeShown(*a));
    EXPECT_FALSE(render.isNodeShown(*b));
    EXPECT_EQ(render.nodeSoloState(*a), AnimTrack::kStateOn);
    EXPECT_EQ(render.nodeSoloState(*b), AnimTrack::kStateOff);
    EXPECT_EQ(render.nodeSoloState(*loose), AnimTrack::kStateOff);

    ASSERT_EQ(goToSceneTime(7.0, false), 0);
    EXPECT_EQ(render.sceneCurrentFrame(), 7.0);
}

TEST(AnimationBindings, WithoutTheApplicationNothingMoves) {
    StartedProgram program;
    EXPECT_EQ(applicationTrackManager(), nullptr);
    EXPECT_EQ(goToSceneTime(3.0, true), -1);
    setAnimationScene(nullptr);
}

}  // namespace
