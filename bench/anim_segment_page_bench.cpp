// The Animation Controls panel on the headless window layer: a segment's bar selected in the
// timeline until the panel shows that segment's page filled in (the refresh the selection's
// announcement brings: parent menus, segment times, page choice and the segment's controls).
//
//  - selectPoseToPage: the pose of the next track selected (as a click leaves the bars), then
//    the panel's refresh; 20 object tracks of five objects each, two poses and a transition
//    per track, the Advanced set.
//  - selectTransitionToPage: the same for the next track's transition (the object transition
//    page: its timing, path shape, path actions and visibility).
//  - pageAlone (reference): the refresh of a selection that does not change, so the cost of the
//    selection itself is the difference.
//
//   taskset -c 7 build/dev/bench/bench_anim_segment_page --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/anim_transition.h"
#include "animation/animation_services.h"
#include "animation/orvik_track_manager.h"
#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/anim_controls/orvik_anim_controls.h"
#include "app/ui_strings.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "objects/primitives/object_p.h"
#include "platform/ui/resources.h"
#include "resources/product_resources.h"

namespace {

constexpr int kSegmentPageTracks = 20, kSegmentPageObjects = 5;

class SegmentPageSceneServices : public AnimationServices {
  public:
    SceneX* currentScene() override { return scene; }
    SceneX* scene = nullptr;
};

std::string segmentPageName(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

struct SegmentPageBench : benchfixture::SceneManagerBench {
    SegmentPageSceneServices services;
    std::unique_ptr<ScopedService<AnimationServices>> installed;
    OrvikTrackManager tracks;
    std::unique_ptr<OrvikAnimControlPanel> panel;

    SegmentPageBench() {
        platform::Resources::install(&productResources());
        startUIStrings();
        startSceneManager();
        showDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)), 1000, 450);
        SceneX& scene = *scenes->getDocumentScene();
        services.scene = &scene;
        installed = std::make_unique<ScopedService<AnimationServices>>(services);
        tracks.setRowsShown(true);
        for (int t = 0; t < kSegmentPageTracks; ++t)
            addTrack(scene, t);
        scenes->setAdvancedAnimControls(true);
        panel = std::make_unique<OrvikAnimControlPanel>(
            vqRect(0, 0, OrvikAnimControlPanel::kContentWidth,
                   OrvikAnimControlPanel::kContentHeight),
            top.get(), *scenes, &tracks);
        panel->show();
    }
    ~SegmentPageBench() {
        panel.reset();
        tracks.setRowsShown(false);
        installed.reset();
        stopUIStrings();
        platform::Resources::install(nullptr);
    }

    // A track of five objects with a pose, a transition and a pose, and its timeline row.
    void addTrack(SceneX& scene, int t) {
        auto* node = new ObjectP(&scene, segmentPageName("Track%d", t).c_str());
        node->linkParent(scene.getRoot());
        PtrArray<DAGNode*> elements;
        for (int o = 0; o < kSegmentPageObjects; ++o) {
            auto* object = new ObjectP(&scene, segmentPageName("Object%d", t * 10 + o).c_str());
            object->linkParent(node);
            object->getTransform().setTranslate({double(o), double(t), 0.0});
            elements.append(object);
        }
        auto* track = new AnimTrack(&scene, segmentPageName("Track%d_AnimTrack", t).c_str(),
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
        // Each transition its own cascade, so that the page shows which one it was filled from.
        dynamic_cast<AnimTransition*>(track->getSegment(1))->getSequenceParams().overlap = t + 1;
        track->updateSegments(-1);
    }
    // The row's segment alone selected and current, as a click on its bar leaves it: the first
    // pose (0) or the transition (1).
    void selectSegment(int row, int segment) {
        tracks.clearRowSelection(nullptr);
        AnimTrackSegment* bar = tracks.getRowTrack(row)->getSegment(segment);
        bar->setSelected(true);
        bar->setCurrent(true);
    }
    void selectFirstPose(int row) { selectSegment(row, 0); }
};

SegmentPageBench& segmentPageBench() {
    static SegmentPageBench bench;
    return bench;
}

void selectPoseToPage(benchmark::State& state) {
    SegmentPageBench& bench = segmentPageBench();
    int row = 0;
    for (auto _ : state) {
        bench.selectFirstPose(row);
        bench.panel->refreshContents(0);
        row = (row + 1) % kSegmentPageTracks;
    }
}
BENCHMARK(selectPoseToPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void selectTransitionToPage(benchmark::State& state) {
    SegmentPageBench& bench = segmentPageBench();
    int row = 0;
    for (auto _ : state) {
        bench.selectSegment(row, 1);
        bench.panel->refreshContents(0);
        row = (row + 1) % kSegmentPageTracks;
    }
    const int shown = (row + kSegmentPageTracks - 1) % kSegmentPageTracks;
    if (bench.panel->objectTransition().cascade->getValue() != shown + 1)
        state.SkipWithError("the page does not show the selected transition");
}
BENCHMARK(selectTransitionToPage)->Unit(benchmark::kMillisecond)->UseRealTime();

void pageAlone(benchmark::State& state) {
    SegmentPageBench& bench = segmentPageBench();
    bench.selectFirstPose(0);
    for (auto _ : state)
        bench.panel->refreshContents(0);
}
BENCHMARK(pageAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
