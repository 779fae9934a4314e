// The Animation Controls panel's pose controls on the headless window layer over a new document:
// what showing a selected pose costs before its page is painted.
//
//  - objectPoseShown: two object poses of different distributions and actions shown in turn (every
//    control of the object pose page, its action tabs and the Easy strip set, the controls
//    adapted to the distribution and the action), then the window's marked controls repainted.
//  - warpPoseShown: the same for two warp poses of different styles.
//  - cameraPoseShown (reference): a camera pose, which fills nothing, and the same repaint.
//
//   taskset -c 7 build/dev/bench/bench_anim_pose_controls --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>

#include "animation/anim_pose.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "objects/cameras/camera.h"
#include "platform/ui/test_input.h"

namespace {

struct PoseControlsBench : benchfixture::SceneManagerBench {
    PoseControlsBench() {
        startSceneManager();
        showDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)), 1000, 420);
        panel = std::make_unique<OrvikAnimControlPanel>(
            vqRect(0, 0, OrvikAnimControlPanel::kContentWidth,
                   OrvikAnimControlPanel::kContentHeight),
            top.get(), *scenes, nullptr);
        panel->show();
        // The page choice is not measured here: both pose pages are on show, so that every
        // control a pose changes is repainted.
        AnimControlFrame& frame = panel->frame();
        for (vqWindow* page : {frame.objectPosePage, frame.warpPosePage}) {
            if (page) page->show();
        }
    }
    ~PoseControlsBench() { panel.reset(); }

    std::unique_ptr<AnimPose> objectPose(int32_t distribution, int32_t action, double spread) {
        auto pose = std::make_unique<AnimPose>(scenes->getDocumentScene(), 0);
        pose->getPoseSettings().distributeType = distribution;
        pose->getPoseSettings().spread = spread;
        pose->getPathAction().actionType = action;
        return pose;
    }
    std::unique_ptr<AnimPose> warpPose(int32_t style) {
        auto pose = std::make_unique<AnimPose>(scenes->getDocumentScene(), 3);
        WarpInstance warp;
        warp.style = style;
        pose->ensureWarp(warp);
        return pose;
    }
    std::unique_ptr<AnimPose> cameraPose() {
        auto pose = std::make_unique<AnimPose>(scenes->getDocumentScene(), 1);
        PtrArray<DAGNode*> cameras;
        cameras.append(scenes->getFirstCamera());
        pose->setCameraElements(cameras);
        return pose;
    }
    // Shows the poses in turn, each followed by the repaint of what it changed.
    void showInTurn(benchmark::State& state, AnimPose& a, AnimPose& b) {
        bool first = true;
        for (auto _ : state) {
            panel->updatePoseControls(first ? &a : &b);
            top->redrawMarked(true);
            platform::test::pumpUntilIdle();
            first = !first;
        }
    }

    std::unique_ptr<OrvikAnimControlPanel> panel;
};

PoseControlsBench& poseBench() {
    static PoseControlsBench bench;
    return bench;
}

void objectPoseShown(benchmark::State& state) {
    PoseControlsBench& bench = poseBench();
    auto ring = bench.objectPose(PoseLayoutSettings::kCircleY, PathActionSettings::kPoseWander, 40);
    auto wall =
        bench.objectPose(PoseLayoutSettings::kSpreadOnWall, PathActionSettings::kPoseSpin, 0);
    bench.showInTurn(state, *ring, *wall);
}
BENCHMARK(objectPoseShown)->Unit(benchmark::kMicrosecond)->UseRealTime();

void warpPoseShown(benchmark::State& state) {
    PoseControlsBench& bench = poseBench();
    auto wave = bench.warpPose(kWarpLinearWave);
    auto clipped = bench.warpPose(kWarpSpherifyCustom);
    bench.showInTurn(state, *wave, *clipped);
}
BENCHMARK(warpPoseShown)->Unit(benchmark::kMicrosecond)->UseRealTime();

void cameraPoseShown(benchmark::State& state) {
    PoseControlsBench& bench = poseBench();
    auto camera = bench.cameraPose();
    bench.showInTurn(state, *camera, *camera);
}
BENCHMARK(cameraPoseShown)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
