// A project opened through the scene manager: its scene shows at its saved frame at once (the
// objects on tracks stand where the tracks put them there, not where they were written), and
// every frame, a transition's included, stands the same whatever frame came before it and the
// same as before the project was saved.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/orvik_track_manager.h"
#include "app/app_services.h"
#include "core/scene_x.h"
#include "document/project_file.h"
#include "objects/primitives/object_p.h"
#include "tests/app/program_with_document.h"
#include "tests/support/test_folders.h"

namespace opened_project_frame_test {

constexpr int kLastFrame = 29;

// Two cubes on one track: a pose over frames 0-9, a transition over 10-19 and a pose over 20-29,
// the cubes moved and turned between the poses.
void addMovingCubes(SceneX& scene) {
    PtrArray<DAGNode*> elements;
    for (const char* name : {"Mover A", "Mover B"}) {
        ObjectP* cube = ObjectP::createCubeObject(&scene, name, 2, 2, 2);
        cube->getTransform().setTranslate({double(elements.count()) * 5.0, 0.0, 0.0});
        elements.append(cube);
    }
    auto* node = new ObjectP(&scene, "Movers");
    node->linkParent(scene.getRoot());
    node->becomeNull(ObjectP::kNull3D);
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

}  // namespace opened_project_frame_test
