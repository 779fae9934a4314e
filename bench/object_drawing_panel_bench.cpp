// Opening the Object Drawing panel on the headless window layer, over a new document whose
// selected extruded object has a one-path outline of 2,000 straight-joined anchors (a wavy ring):
//
//  - panelOpen: the panel made (shelf with its buttons, holder, canvas), bound to the document
//    (its drawing cameras found), laid out at 420 x 364, the holder and the canvas painted once at
//    their real size, then deleted.
//  - canvasOpenReference: the reference beside it, the vector canvas alone made at the same size,
//    shown on the same outline and painted once, then deleted: what the panel adds to it is the
//    shelf, the holder and its binding.
//
//   taskset -c 7 build/dev/bench/bench_object_drawing_panel --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "app/panels/orvik_object_editor_panel.h"
#include "app/views/multi_scene_view.h"
#include "app/views/orvik_scene_view_vector.h"
#include "app/views/tool_shelf.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "objects/extrusion/object_x.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"

namespace {

constexpr int kPanelWidth = 420, kPanelHeight = 364, kRingPoints = 2000;
constexpr double kRingPi = 3.14159265358979323846;

void fillWavyRing(InputProfile2& outline) {
    CompositeCurve2 path;
    Curve2 curve(Curve2::Linear);
    for (int i = 0; i < kRingPoints; ++i) {
        const double a = 2.0 * kRingPi * i / (kRingPoints - 1);
        const double r = 100.0 + 12.0 * std::sin(a * 40.0);
        curve.addPoint(r * std::cos(a), r * std::sin(a));
    }
    path.appendCurve(curve);
    path.updateConnections();
    outline.appendComposite(path);
}

struct DrawingPanelBench : benchfixture::SceneManagerBench {
    DrawingPanelBench() {
        startSceneManager();
        std::unique_ptr<SceneX> document(buildDefaultScene("Untitled", nullptr));
        new ProfileI(document.get(), "Ring Face");
        auto* ring = new ObjectX(document.get(), "Ring");
        ring->setFace("Ring Face");
        fillWavyRing(*ring->getOutlineProfile()->getOutline());
        document->addToSelection(ring);
        showDocument(std::move(document), 800, 600);
    }
};

DrawingPanelBench& drawingBench() {
    static DrawingPanelBench bench;
    return bench;
}

void paintOnce(vqWindow& window) {
    vqEvent paint;
    window.draw(paint);
}

void panelOpen(benchmark::State& state) {
    DrawingPanelBench& bench = drawingBench();
    for (auto _ : state) {
        auto panel = std::make_unique<OrvikObjectEditorPanel>(bench.top.get(), *bench.scenes);
        panel->setRect(vqRect(0, 0, kPanelWidth, kPanelHeight));
        panel->show();
        paintOnce(*panel->getMultiView());
        paintOnce(*panel->getCanvas());
        benchmark::DoNotOptimize(panel->getCanvas()->getShownObject());
    }
}
BENCHMARK(panelOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void canvasOpenReference(benchmark::State& state) {
    DrawingPanelBench& bench = drawingBench();
    const vqRect area(0, OrvikToolShelf::kHeight, kPanelWidth, kPanelHeight);
    for (auto _ : state) {
        auto canvas = std::make_unique<OrvikSceneViewVector>(
            area, bench.top.get(), OrvikSceneViewVector::kViewId, *bench.scenes);
        canvas->followSelection();
        paintOnce(*canvas);
        benchmark::DoNotOptimize(canvas->getShownObject());
    }
}
BENCHMARK(canvasOpenReference)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
