// The Output panel on the headless window layer over a new document.
//
//  - panelOpen: the panel made with its twenty controls, laid out in two columns, showing the
//    document's settings and every control painted once, then deleted.
//  - changeToRepaint: a resolution preset chosen as the user chooses it (the menu's report), the
//    model written, the panel showing the model again and every control painted.
//
//   taskset -c 7 build/dev/bench/bench_output_panel --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>

#include "app/panels/orvik_output_panel.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_caption.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"

namespace {

// A new document as File > New makes it: the panel draws no scene, so it needs no OpenGL.
struct OutputPanelBench : benchfixture::SceneManagerBench {
    OutputPanelBench() {
        startSceneManager();
        showDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)), 400, 300);
    }

    std::unique_ptr<OrvikOutputPanel> openPanel() {
        auto panel = std::make_unique<OrvikOutputPanel>(top.get(), *scenes);
        panel->setRect(vqRect(0, 0, 295, 233));
        panel->show();
        return panel;
    }
};

OutputPanelBench& panelBench() {
    static OutputPanelBench bench;
    return bench;
}

void paintControls(OrvikOutputPanel& panel) {
    vqEvent paint;
    vqWindow* const controls[] = {
        panel.getWidthField(),       panel.getHeightField(),       panel.getPresetMenu(),
        panel.getAlphaCheckbox(),    panel.getPixelAspectMenu(),   panel.getAntiAliasMenu(),
        panel.getRendererMenu(),     panel.getRenderRangeMenu(),   panel.getRenderFrameButton(),
        panel.getRenderMovieButton(), panel.getTextFileButton(),   panel.getBatchCountCaption(),
        panel.getMotionBlurMenu(),   panel.getShutterSlider(),     panel.getBatchField()};
    for (vqWindow* control : controls) control->draw(paint);
}

void panelOpen(benchmark::State& state) {
    OutputPanelBench& bench = panelBench();
    for (auto _ : state) {
        auto panel = bench.openPanel();
        paintControls(*panel);
    }
}
BENCHMARK(panelOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void changeToRepaint(benchmark::State& state) {
    OutputPanelBench& bench = panelBench();
    auto panel = bench.openPanel();
    paintControls(*panel);
    int preset = 1;
    for (auto _ : state) {
        vqMenu& menu = *panel->getPresetMenu();
        menu.selectItemById(preset);
        vqControlChange change;
        change.value = vqMenuChoice{menu.findIndexOfValue(preset), preset};
        menu.notifyParent(change);
        paintControls(*panel);
        preset = preset % 19 + 1;
    }
}
BENCHMARK(changeToRepaint)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
