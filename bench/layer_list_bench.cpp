// The layer list on the headless window layer over a document of 100 tracks, each a null with
// nine nulls below it (three of them one level deeper): 1,000 rows.
//
//  - layerListBuild/1000: every row made again from the scene's tracks and laid out (what a
//    change of the tracks costs the Object List). The aim is under 100 ms.
//  - layerListScroll/1000: one step of the scroll bar (a row down, then back up), the rows laid
//    out again. The aim is under 16 ms.
//  - layerListToggle/1000: a visibility toggle clicked on a selected row while ten rows are
//    selected: the row's change, handed on to the other nine, every row refreshed and laid out.
//    The aim is under 16 ms.
//  - each again over 100 rows (/100), the reference: the cost per row should stay flat.
//
//   taskset -c 7 build/dev/bench/bench_layer_list --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "animation/anim_track.h"
#include "animation/animation_services.h"
#include "animation/orvik_track_manager.h"
#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_list.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "objects/primitives/object_p.h"
#include "toolkit/controls/vq_scroll_bar.h"

namespace {

class LayerListBenchAnimation : public AnimationServices {
  public:
    SceneX* currentScene() override { return scenes ? scenes->getDocumentScene() : nullptr; }
    OrvikSceneManager* scenes = nullptr;
};

// Tracks of ten rows each: the track's null, six nulls under it and three under the sixth.
void addLayerBenchTracks(SceneX& scene, int tracks) {
    for (int t = 0; t < tracks; ++t) {
        const std::string base = "N" + std::to_string(t);
        ObjectP* node = ObjectP::createNullObject(&scene, base.c_str(), 0);
        node->linkParent(scene.getRoot());
        PtrArray<DAGNode*> elements;
        elements.append(node);
        DAGNode* parent = node;
        for (int k = 0; k < 9; ++k) {
            ObjectP* child = ObjectP::createNullObject(&scene, (base + "." + std::to_string(k)).c_str(), 0);
            child->linkParent(k < 6 ? node : parent);
            if (k == 5) parent = child;
            elements.append(child);
        }
        auto* track = new AnimTrack(&scene, (base + AnimTrack::kNameSuffix).c_str(),
                                    AnimTrack::kObjectTrack);
        track->setTrackNode(node);
        track->setAssociatedObjects(elements);
    }
}

struct LayerListBench : benchfixture::SceneManagerBench {
    LayerListBenchAnimation animation;
    std::optional<ScopedService<AnimationServices>> installedAnimation;
    OrvikTrackManager tracks;
    std::unique_ptr<OrvikLayerList> list;
    int rows = 0;

    LayerListBench() {
        startSceneManager();
        animation.scenes = scenes.get();
        installedAnimation.emplace(animation);
    }
    ~LayerListBench() {
        list.reset();
        closeDocument();
        installedAnimation.reset();
    }
    // A document of the rows (a multiple of ten) with its list, once per size.
    OrvikLayerList& listOf(int count) {
        if (list && rows == count) return *list;
        list.reset();
        closeDocument();
        startSceneManager();
        animation.scenes = scenes.get();
        auto document = std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr));
        addLayerBenchTracks(*document, count / 10);
        showDocument(std::move(document), 400, 800);
        OrvikLayerListOptions options;
        options.kind = OrvikLayerList::kObjectList;
        options.withScrollBar = true;
        options.tracks = &tracks;
        list = std::make_unique<OrvikLayerList>(vqRect(0, 0, 300, 800), top.get(), 3, options);
        list->setRect(vqRect(0, 0, 300, 800));
        list->rebuildFromScene();
        rows = count;
        return *list;
    }
};

LayerListBench& layerBench() {
    static LayerListBench bench;
    return bench;
}

void layerListBuild(benchmark::State& state) {
    OrvikLayerList& list = layerBench().listOf(int(state.range(0)));
    for (auto _ : state)
        list.rebuildFromScene();
    state.counters["rows"] = list.countRows(false);
}
BENCHMARK(layerListBuild)->Arg(1000)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void layerListScroll(benchmark::State& state) {
    OrvikLayerList& list = layerBench().listOf(int(state.range(0)));
    int step = 1;
    for (auto _ : state) {
        list.onMouseWheel(0, -float(step));
        step = -step;
    }
}
BENCHMARK(layerListScroll)->Arg(1000)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

void layerListToggle(benchmark::State& state) {
    OrvikLayerList& list = layerBench().listOf(int(state.range(0)));
    for (int i = 0; i < 10; ++i)
        list.getLayer(i)->setSelected(true, true);
    OrvikLayer* clicked = list.getLayer(0);
    for (auto _ : state) {
        const int id = list.indexOfRow(clicked) * OrvikLayer::idStride() + OrvikLayer::kVisibility;
        clicked->handleCommand(id, OrvikLayer::kClicked, false, false, false);
    }
}
BENCHMARK(layerListToggle)->Arg(1000)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
