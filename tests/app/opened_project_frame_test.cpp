// A project opened through the scene manager: its scene shows at its saved frame at once (the
// objects on tracks stand where the tracks put them there, not where they were written), and
// every frame, a transition's included, stands the same whatever frame came before it and the
// same as before the project was saved. A project opened with no program to show it is left as
// read, for whoever shows it to prepare: its camera then flies through its transition.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/anim_transition.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "app/app_services.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/project_file.h"
#include "objects/cameras/camera.h"
#include "objects/primitives/object_p.h"
#include "tests/app/program_with_document.h"
#include "tests/app/project_opened_with_cameras.h"
#include "tests/document/document_program.h"
#include "tests/support/test_folders.h"

namespace opened_project_frame_test {

constexpr int kLastFrame = 29;

// Two cubes on one track: a pose over frames 0-9, a transition over 10-19 and a pose over 20-29,
// the cubes moved and turned between the poses.
void addMovingCubes(SceneX& scene) {
    // The cubes hang from the track's node, as on every track the program makes.
    auto* node = new ObjectP(&scene, "Movers");
    node->linkParent(scene.getRoot());
    node->becomeNull(ObjectP::kNull3D);
    PtrArray<DAGNode*> elements;
    for (const char* name : {"Mover A", "Mover B"}) {
        ObjectP* cube = ObjectP::createCubeObject(&scene, name, 2, 2, 2);
        cube->linkParent(node);
        cube->getTransform().setTranslate({double(elements.count()) * 5.0, 0.0, 0.0});
        elements.append(cube);
    }
    auto* track = new AnimTrack(&scene, "Movers_AnimTrack", AnimTrack::kObjectTrack);
    track->setTrackNode(node);
    track->setAssociatedObjects(elements);
    for (int first : {0, 10, 20}) {
        if (first == 20) {
            for (int i = 0; i < elements.count(); ++i) {
                Transform& t = elements[i]->getTransform();
                t.setTranslate({40.0 + 5.0 * i, 12.0 - 3.0 * i, -20.0});
                t.setRotate({0.0, 90.0, 30.0 * i});
            }
        }
        if (first == 10) {
            track->appendTransition();
        } else {
            track->appendPose();
        }
        AnimTrackSegment* segment = track->getSegment(track->getSegmentCount() - 1);
        segment->setFrameStart(first);
        segment->setDuration(10);
        segment->setNeedsUpdate(true);
        segment->setObjectElements(elements);
        if (auto* pose = dynamic_cast<AnimPose*>(segment)) pose->captureStart();
    }
    track->updateSegments(-1);
}

// The translation and rotation of both cubes.
std::vector<double> moverPlacements(SceneX& scene) {
    std::vector<double> values;
    for (const char* name : {"Mover A", "Mover B"}) {
        auto* cube = dynamic_cast<DAGNode*>(scene.findMember(kMemberTypeObject, name));
        if (!cube) return {};
        const Transform& t = cube->getTransform();
        for (const Vector3& v : {t.getTranslate(), t.getRotate()})
            values.insert(values.end(), {v[0], v[1], v[2]});
    }
    return values;
}

double largestDifference(const std::vector<double>& a, const std::vector<double>& b) {
    double worst = a.size() == b.size() && !a.empty() ? 0.0 : 1e9;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        worst = std::max(worst, std::fabs(a[i] - b[i]));
    return worst;
}

TEST(OpenedProjectFrame, AnOpenedProjectShowsEveryFrameAsItWasWhateverCameBefore) {
    TestFolders folders;
    apptest::ProgramWithDocument app;
    ASSERT_NE(app.services, nullptr);
    OrvikSceneManager& manager = app.manager;
    OrvikTrackManager* tracks = getApp()->trackManager();
    ASSERT_NE(tracks, nullptr);
    SceneX& scene = *manager.getDocumentScene();
    getAnimGlobals(&scene)->setFrameEnd(kLastFrame);
    addMovingCubes(scene);

    // Each frame as the scene stood before it was saved.
    std::vector<std::vector<double>> before(kLastFrame + 1);
    for (int f = 0; f <= kLastFrame; ++f) {
        tracks->goToTime(f, true, false, true);
        before[f] = moverPlacements(scene);
    }
    ASSERT_GT(largestDifference(before[12], before[5]), 1.0) << "the transition moves the cubes";
    ASSERT_GT(largestDifference(before[12], before[25]), 1.0);

    // Saved at frame 14, inside the transition, with the cubes left where no frame puts them.
    tracks->goToTime(14, true, false, true);
    for (const char* name : {"Mover A", "Mover B"})
        dynamic_cast<DAGNode*>(scene.findMember(kMemberTypeObject, name))
            ->getTransform()
            .setTranslate({-25.0, 7.0, 3.0});
    const std::string path = folders.path("movers.vqa");
    ASSERT_EQ(manager.saveProjectToPath(path.c_str(), false), 0);

    ASSERT_EQ(manager.openProject(path.c_str(), ProjectOpenOptions{}), 0);
    SceneX& opened = *manager.getDocumentScene();
    EXPECT_EQ(getAnimGlobals(&opened)->getCurrFrame(), 14.0);
    EXPECT_LT(largestDifference(moverPlacements(opened), before[14]), 1e-5)
        << "shown at the saved frame before the time moves";

    // Each target reached from the frame before and from frames before, inside and after the
    // transition.
    for (int target : {11, 14, 18}) {
        for (int from : {target - 1, 0, 15, 25, kLastFrame}) {
            SCOPED_TRACE("frame " + std::to_string(target) + " from " + std::to_string(from));
            tracks->goToTime(from, true, false, true);
            tracks->goToTime(target, true, false, true);
            EXPECT_LT(largestDifference(moverPlacements(opened), before[target]), 1e-5);
        }
    }
}

// The main camera's eye at the first pose and at the second.
constexpr Vector3 kEyeAtFirstPose{0.0, 50.0, 400.0}, kEyeAtSecondPose{240.0, 80.0, 120.0};

double distance3(const Vector3& a, const Vector3& b) {
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

CameraX* mainCamera(SceneX& scene) {
    return CameraX::fromMember(scene.findMember(kMemberTypeCamera, kMainCameraName));
}

// A default document whose main camera has a track of a pose over frames 0-9, a smoothed
// transition over 10-19 and a pose over 20-29, its eye moved between the poses; saved to the path
// by a scene manager that reads camera views as the program does.
void saveCameraFly(const std::string& path) {
    DocumentProgram program;
    OrvikSceneManager writer;
    writer.setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)), nullptr);
    AppManagers managers;
    managers.sceneManager = &writer;
    AppAnimationServices views{managers};
    ScopedService<AnimationServices> installed{views};
    SceneX& scene = *writer.getDocumentScene();
    getAnimGlobals(&scene)->setFrameEnd(kLastFrame);
    CameraX* camera = mainCamera(scene);
    ASSERT_NE(camera, nullptr);

    OrvikTrackManager tracks;
    tracks.createTrack("Camera Track", PtrArray<DAGNode*>(0, 1), AnimTrack::kCameraTrack, true,
                       false, false, false, -1, false);
    ASSERT_EQ(getTrackCount(&scene), 1);
    AnimTrack* track = getTrack(&scene, 0);
    ASSERT_EQ(track->getTrackType(), AnimTrack::kCameraTrack);
    PtrArray<DAGNode*> cameras(0, 1);
    cameras.append(camera);
    for (int first : {0, 10, 20}) {
        camera->setEye(first == 20 ? kEyeAtSecondPose : kEyeAtFirstPose);
        if (first == 10) {
            track->appendTransition();
        } else {
            track->appendPose();
        }
        AnimTrackSegment* segment = track->getSegment(track->getSegmentCount() - 1);
        segment->setFrameStart(first);
        segment->setDuration(10);
        segment->setNeedsUpdate(true);
        segment->setCameraElements(cameras);
        if (auto* pose = dynamic_cast<AnimPose*>(segment)) pose->captureStart();
        if (auto* transition = dynamic_cast<AnimTransition*>(segment))
            transition->setDoAutoSmooth(true);
    }
    track->updateSegments(-1);
    ASSERT_EQ(writer.saveProjectToPath(path.c_str(), false), 0);
}

// Opened by a scene manager of its own before the camera views can be read (a render's open),
// then given the program's services and prepared as the program prepares what it opens: at
// every frame of the transition the eye stands strictly between its places at the two poses, and
// nearer the second than at the frame before. A preparation at the open, without the views,
// would smooth the camera's node in their place and hold the eye still through the transition.
TEST(OpenedProjectFrame, AProjectOpenedWithoutTheProgramFliesItsCameraOnceShown) {
    TestFolders folders;
    const std::string path = folders.path("camera.vqa");
    ASSERT_NO_FATAL_FAILURE(saveCameraFly(path));

    projecthere::OpenedWithCameras here(path);
    ASSERT_NE(here.scene(), nullptr);
    SceneX& scene = *here.scene();
    for (int t = 0; t < getTrackCount(&scene); ++t)
        getTrack(&scene, t)->updateSegments(-1);
    OrvikTrackManager tracks;
    CameraX* camera = mainCamera(scene);
    ASSERT_NE(camera, nullptr);
    auto eyeAt = [&](int frame) {
        tracks.goToTime(frame, true, false, true);
        return camera->getEye();
    };
    const Vector3 from = eyeAt(9), to = eyeAt(20);
    EXPECT_LT(distance3(from, kEyeAtFirstPose), 1e-6);
    EXPECT_LT(distance3(to, kEyeAtSecondPose), 1e-6);
    const double whole = distance3(from, to);
    double left = whole;
    for (int f = 10; f <= 19; ++f) {
        SCOPED_TRACE("frame " + std::to_string(f));
        const Vector3 eye = eyeAt(f);
        EXPECT_LT(distance3(eye, to), left);
        EXPECT_GT(distance3(eye, to), 0.0);
        EXPECT_LT(distance3(eye, from), whole);
        left = distance3(eye, to);
    }
}

}  // namespace opened_project_frame_test
