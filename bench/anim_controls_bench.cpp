// The Animation Controls panel on the headless window layer over a new document.
//
//  - panelOpen: the panel made with every control of its frame and pages, laid out for its
//    control set at its designed size (975 x 411), then deleted. Wanted: under 100 ms.
//  - switchSet: the other control set chosen with its box, as a click reports it, and the
//    panel laid out again. Wanted: under 16 ms a step.
//  - resize: the panel given the next of a few sizes, from far below its content to wide and
//    tall, which lays it out again. Wanted: under 16 ms a step.
//  - outputPanelOpen: the Output panel opened, as a reference beside panelOpen in the same run.
//
//   taskset -c 7 build/dev/bench/bench_anim_controls --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>

#include "app/anim_controls/orvik_anim_control_panel.h"
#include "app/panels/orvik_output_panel.h"
#include "app/ui_strings.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_control_change.h"

namespace {

struct AnimControlsBench : benchfixture::SceneManagerBench {
    AnimControlsBench() {
        startUIStrings();
        startSceneManager();
        showDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)), 975, 411);
    }
    ~AnimControlsBench() { stopUIStrings(); }

    std::unique_ptr<OrvikAnimControlPanel> openPanel() {
        auto panel = std::make_unique<OrvikAnimControlPanel>(vqRect(0, 0, 975, 411), top.get(),
                                                             *scenes, nullptr);
        panel->show();
        return panel;
    }
};

AnimControlsBench& animBench() {
    static AnimControlsBench bench;
    return bench;
}

void panelOpen(benchmark::State& state) {
    AnimControlsBench& bench = animBench();
    for (auto _ : state) {
        auto panel = bench.openPanel();
        benchmark::DoNotOptimize(panel->ownedWindowCount());
    }
}
BENCHMARK(panelOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

// The box the user clicks reports its new state to the panel, as a click on it does.
void chooseSet(OrvikAnimControlPanel& panel, bool advanced) {
    vqCheckbox* box = advanced ? panel.frame().advancedBox : panel.frame().easyBox;
    box->check();
    vqControlChange change;
    change.value = true;
    box->notifyParent(change);
    panel.layOutSegmentPanes();
}

void switchSet(benchmark::State& state) {
    AnimControlsBench& bench = animBench();
    auto panel = bench.openPanel();
    bool advanced = false;
    for (auto _ : state) {
        advanced = !advanced;
        chooseSet(*panel, advanced);
    }
    chooseSet(*panel, false);
}
BENCHMARK(switchSet)->Unit(benchmark::kMicrosecond)->UseRealTime();

void resize(benchmark::State& state) {
    AnimControlsBench& bench = animBench();
    auto panel = bench.openPanel();
    const vqRect sizes[] = {vqRect(0, 0, 300, 40), vqRect(0, 0, 975, 411), vqRect(0, 0, 2560, 1440),
                            vqRect(0, 0, 0, 0)};
    int next = 0;
    for (auto _ : state) {
        panel->setRect(sizes[next]);
        next = (next + 1) % 4;
    }
}
BENCHMARK(resize)->Unit(benchmark::kMicrosecond)->UseRealTime();

void outputPanelOpen(benchmark::State& state) {
    AnimControlsBench& bench = animBench();
    for (auto _ : state) {
        auto panel = std::make_unique<OrvikOutputPanel>(bench.top.get(), *bench.scenes);
        panel->setRect(vqRect(0, 0, 295, 233));
        panel->show();
        benchmark::DoNotOptimize(panel.get());
    }
}
BENCHMARK(outputPanelOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
