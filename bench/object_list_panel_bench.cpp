// The Object List panel on the headless window layer with the program's OpenGL window contexts,
// over a document of 200 objects on 20 tracks (each track's null with nine cubes below it, three
// of them one level deeper), beside the title scene of the other panel benchmarks.
//
//  - objectListOpen: the panel made (shelf, preview with its context, list with its command bar),
//    its rows built from the tracks, laid out at 300 x 700 and the preview painted once, then
//    deleted. The aim is under 100 ms.
//  - objectListRebuild: the reference for the rows' share: the rows alone made again from the
//    tracks (the panel's rebuild: names checked, rows made, laid out).
//  - objectListRefresh: the full update the panels ask of each other after an edit (rows
//    refreshed and laid out, the preview's objects and look).
//
//   taskset -c 7 build/dev/bench/bench_object_list_panel --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "animation/anim_track.h"
#include "animation/animation_services.h"
#include "animation/orvik_track_manager.h"
#include "app/layers/orvik_layer_list.h"
#include "app/panels/orvik_object_list_panel.h"
#include "app/views/orvik_scene_view.h"
#include "bench/title_scene_bench.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"

namespace {

constexpr int kListPanelWidth = 300, kListPanelHeight = 700;
constexpr int kListBenchTracks = 20;

class ObjectListBenchAnimation : public AnimationServices {
  public:
    SceneX* currentScene() override { return scenes ? scenes->getDocumentScene() : nullptr; }
    OrvikSceneManager* scenes = nullptr;
};

// Tracks of ten objects each: the track's null, six cubes under it and three under the sixth.
void addObjectListBenchTracks(SceneX& scene, int tracks) {
    for (int t = 0; t < tracks; ++t) {
        const std::string base = "Track" + std::to_string(t);
        ObjectP* node = ObjectP::createNullObject(&scene, base.c_str(), 0);
        node->linkParent(scene.getRoot());
        node->setOpenHierarchy(true);
        PtrArray<DAGNode*> elements;
        elements.append(node);
        DAGNode* parent = node;
        for (int k = 0; k < 9; ++k) {
            auto* cube = new ObjectP(&scene, (base + ".Cube" + std::to_string(k)).c_str());
            cube->setPrimitiveType(kPrimitiveCube);
            cube->linkParent(k < 6 ? node : parent);
            if (k == 5) parent = cube;
            elements.append(cube);
        }
        auto* track =
            new AnimTrack(&scene, (base + AnimTrack::kNameSuffix).c_str(), AnimTrack::kObjectTrack);
        track->setTrackNode(node);
        track->setAssociatedObjects(elements);
    }
}

struct ObjectListPanelBench : benchfixture::TitleSceneBench {
    ObjectListBenchAnimation animation;
    std::optional<ScopedService<AnimationServices>> installedAnimation;
    OrvikTrackManager tracks;

    ObjectListPanelBench() : TitleSceneBench(OrvikSceneView::kMainCameraName) {
        if (!whyNot.empty()) return;
        animation.scenes = scenes.get();
        installedAnimation.emplace(animation);
        addObjectListBenchTracks(*scenes->getDocumentScene(), kListBenchTracks);
    }
    ~ObjectListPanelBench() { installedAnimation.reset(); }

    std::unique_ptr<OrvikObjectListPanel> openPanel() {
        auto panel = std::make_unique<OrvikObjectListPanel>(
            top.get(), OrvikObjectListPanel::Managers{*scenes, &tracks, nullptr});
        panel->setRect(vqRect(0, 0, kListPanelWidth, kListPanelHeight));
        panel->show();
        vqEvent paint;
        panel->getPreview()->draw(paint);
        return panel;
    }
};

ObjectListPanelBench& listPanelBench() {
    static ObjectListPanelBench bench;
    return bench;
}

void objectListOpen(benchmark::State& state) {
    ObjectListPanelBench& bench = listPanelBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    // The first panel makes the preview camera and the windows' context; the panels timed find
    // them made, as every opening after the program's first does.
    bench.openPanel();
    int rows = 0;
    for (auto _ : state) rows = bench.openPanel()->getLayerList()->countRows(false);
    state.counters["rows"] = rows;
    state.counters["objects"] = bench.scenes->getDocumentScene()->getMemberCount(kMemberTypeObject);
}
BENCHMARK(objectListOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void objectListRebuild(benchmark::State& state) {
    ObjectListPanelBench& bench = listPanelBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    auto panel = bench.openPanel();
    for (auto _ : state) panel->rebuildLayerList(false);
}
BENCHMARK(objectListRebuild)->Unit(benchmark::kMillisecond)->UseRealTime();

void objectListRefresh(benchmark::State& state) {
    ObjectListPanelBench& bench = listPanelBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    auto panel = bench.openPanel();
    for (auto _ : state) panel->refreshPanel();
}
BENCHMARK(objectListRefresh)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
