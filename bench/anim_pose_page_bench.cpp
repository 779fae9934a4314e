// The Animation Controls panel on the headless window layer: a pose bar selected in the timeline
// until the panel shows that pose's page filled in (the refresh the selection's announcement
// brings: parent menus, segment times, page choice and the pose controls).
//
//  - selectPoseToPage: the pose of the next track selected (as a click leaves the bars), then
//    the panel's refresh; 20 object tracks of five objects each, two poses and a transition
//    per track, the Advanced set.
//  - pageAlone (reference): the refresh of a selection that does not change, so the cost of the
//    selection itself is the difference.
//
//   taskset -c 7 build/dev/bench/bench_anim_pose_page --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/animation_services.h"
#include "animation/orvik_track_manager.h"
#include "animation/timeline_controls.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/ui_strings.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "objects/primitives/object_p.h"
#include "platform/ui/resources.h"
#include "resources/product_resources.h"

namespace {

constexpr int kPosePageTracks = 20, kPosePageObjects = 5;

class PosePageSceneServices : public AnimationServices {
  public:
    SceneX* currentScene() override { return scene; }
    SceneX* scene = nullptr;
};

std::string posePageName(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

struct PosePageBench : benchfixture::SceneManagerBench {
    PosePageSceneServices services;
    std::unique_ptr<ScopedService<AnimationServices>> installed;
    OrvikTrackManager tracks;
    std::unique_ptr<OrvikMultiTrackControl> timeline;
    std::unique_ptr<OrvikAnimControlPanel> panel;

    PosePageBench() {
        platform::Resources::install(&productResources());
        startUIStrings();
        startSceneManager();
        showDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)), 1000, 450);
        SceneX& scene = *scenes->getDocumentScene();
        services.scene = &scene;
        installed = std::make_unique<ScopedService<AnimationServices>>(services);
        timeline = std::make_unique<OrvikMultiTrackControl>(tracks);
        tracks.setTimeline(timeline.get());
        for (int t = 0; t < kPosePageTracks; ++t) addTrack(scene, t);
        scenes->setAdvancedAnimControls(true);
        panel = std::make_unique<OrvikAnimControlPanel>(
            vqRect(0, 0, OrvikAnimControlPanel::kContentWidth,
                   OrvikAnimControlPanel::kContentHeight),
            top.get(), *scenes, &tracks);
        panel->show();
    }
    ~PosePageBench() {
        panel.reset();
        tracks.setTimeline(nullptr);
        timeline.reset();
        installed.reset();
        stopUIStrings();
        platform::Resources::install(nullptr);
    }

    // A track of five objects with a pose, a transition and a pose, and its timeline row.
    void addTrack(SceneX& scene, int t) {
        auto* node = new ObjectP(&scene, posePageName("Track%d", t).c_str());
        node->linkParent(scene.getRoot());
        PtrArray<DAGNode*> elements;
        for (int o = 0; o < kPosePageObjects; ++o) {
            auto* object = new ObjectP(&scene, posePageName("Object%d", t * 10 + o).c_str());
            object->linkParent(node);
            object->getTransform().setTranslate({double(o), double(t), 0.0});
            elements.append(object);
        }
        auto* track = new AnimTrack(&scene, posePageName("Track%d_AnimTrack", t).c_str(),
                                    AnimTrack::kObjectTrack);
        track->setTrackNode(node);
        PtrArray<DAGNode*> all = elements;
        all.insertAfter(node, -1);
        track->setAssociatedObjects(all);
        for (int s = 0; s < 3; ++s) {
            s == 1 ? track->appendTransition() : track->appendPose();
            AnimTrackSegment* segment = track->getSegment(s);
            segment->setFrameStart(s * 30);
            segment->setDuration(30);
            segment->setNeedsUpdate(true);
            if (s != 1) segment->setObjectElements(elements);
        }
        track->updateSegments(-1);
        timeline->addTrackRow(track, -1, false);
    }
    // The row's first pose alone selected and current, as a click on its bar leaves it.
    void selectFirstPose(int row) {
        tracks.clearRowSelection(nullptr);
        OrvikTrackSegmentControl* bar = tracks.getTrackControl(row)->getSegmentControlAt(0);
        bar->setSelected(true);
        bar->setCurrent(true);
    }
};

PosePageBench& posePageBench() {
    static PosePageBench bench;
    return bench;
}

void selectPoseToPage(benchmark::State& state) {
    PosePageBench& bench = posePageBench();
    int row = 0;
    for (auto _ : state) {
        bench.selectFirstPose(row);
        bench.panel->refreshContents(0);
        row = (row + 1) % kPosePageTracks;
    }
}
BENCHMARK(selectPoseToPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void pageAlone(benchmark::State& state) {
    PosePageBench& bench = posePageBench();
    bench.selectFirstPose(0);
    for (auto _ : state) bench.panel->refreshContents(0);
}
BENCHMARK(pageAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
