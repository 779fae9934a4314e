// The Material Swatches bin and a swatch dragged over the 3D Preview, on the headless window layer
// with the program's OpenGL window contexts and the twenty-character title of the scene view
// benchmark.
//
//  - binOpen/N: the bin made over a library of N placed material swatches whose thumbnails are
//    rendered already (as a library loads them), laid out at its table size (316 x 415: one swatch
//    control per swatch), every control in view painted once, then deleted. N = 0 and 50 beside
//    500 tell the bin's own share from the swatches'.
//  - outputPanelOpenBeside: the Output panel's opening (made, laid out, shown, deleted), as the
//    other panels' benchmarks measure it, in the same run.
//  - dragOverViewMove: one move of a material swatch dragged over the 3D Preview's view of the
//    title (638 x 495): the view's drag-over (the marker following the pointer) and the view's
//    redraw with the marker, the pointer stepping along the title; dragOverViewOurSide the same
//    with a 1 x 1 client, so that the driver rasterizes next to nothing; viewRedrawBeside the
//    view's redraw alone at its size, without a drag, in the same run.
//
//   taskset -c 7 build/dev/bench/bench_swatch_bin --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one line)

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/panels/orvik_output_panel.h"
#include "app/swatches/orvik_material_style_panel.h"
#include "app/swatches/orvik_swatch_control.h"
#include "app/views/orvik_scene_view.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "document/member_copier.h"
#include "document/swatch_style.h"
#include "managers/orvik_material_manager.h"
#include "materials/material_x.h"
#include "toolkit/graphics/vq_picture.h"

namespace {

constexpr int kViewWidth = 638, kViewHeight = 495;
constexpr int kBinWidth = 316, kBinHeight = 415;

struct SwatchBinBench : benchfixture::TitleSceneBench {
    OrvikMaterialManager materials;
    ManagerSet peers;
    std::unique_ptr<OrvikSceneView> view;
    std::unique_ptr<OrvikSwatchControl> dragged;

    SwatchBinBench() {
        if (!whyNot.empty()) return;
        peers.materialManager = &materials;
        materials.connectManagers(peers);
        view = std::make_unique<OrvikSceneView>(vqRect(0, 0, kViewWidth, kViewHeight), top.get(), 8,
                                                title->camera->getName(), *scenes, nullptr);
        view->setSwatchDropManagers({&materials, nullptr, nullptr, nullptr});
        if (!view->getContext().renderingContext) whyNot = "no context for the view";
    }
    ~SwatchBinBench() {
        dragged.reset();
        view.reset();
        materials.removeSwatches(false, false);
    }

    // The library holds `count` placed swatches, each with its 50 x 50 thumbnail.
    void fillLibrary(int count) {
        SwatchList& list = materials.swatches();
        while (list.count() > count)
            list.remove(list.at(list.count() - 1));
        SceneX* document = scenes->getDocumentScene();
        const float grey[3] = {0.5f, 0.5f, 0.5f};
        for (int i = list.count(); i < count; ++i) {
            auto* material = new MaterialX(document, ("Bench " + std::to_string(i)).c_str());
            auto* swatch = new OrvikMaterialStyle(document, *material, kCopyShare);
            auto picture = std::make_unique<vqPicture>(50, 50, 24);
            picture->fill(grey);
            swatch->setThumbnail(std::move(picture));
            swatch->setThumbnailStale(false);
            list.add(swatch, SwatchList::kFirstFree, SwatchList::kFirstFree);
        }
    }
};

SwatchBinBench& binBench() {
    static SwatchBinBench bench;
    return bench;
}

void binOpen(benchmark::State& state) {
    SwatchBinBench& bench = binBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    bench.fillLibrary(int(state.range(0)));
    vqEvent paint;
    for (auto _ : state) {
        auto bin = std::make_unique<OrvikMaterialStylePanel>(
            vqRect(0, 0, kBinWidth, kBinHeight), bench.top.get(), bench.materials, bench.peers);
        bin->show();
        bin->setRect(vqRect(0, 0, kBinWidth, kBinHeight));
        for (int k = 0; k < bin->rowCount(); ++k) {
            OrvikSwatchControl* control = bin->swatchControlAt(k);
            vqRect cell;
            control->getRect(cell);
            if (cell.top() < kBinHeight) control->draw(paint);
        }
        benchmark::DoNotOptimize(bin->rowCount());
        bin.reset();
    }
}
BENCHMARK(binOpen)->Arg(0)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

void outputPanelOpenBeside(benchmark::State& state) {
    SwatchBinBench& bench = binBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    for (auto _ : state) {
        auto panel = std::make_unique<OrvikOutputPanel>(bench.top.get(), *bench.scenes);
        panel->setRect(vqRect(0, 0, 295, 233));
        panel->show();
        panel.reset();
    }
}
BENCHMARK(outputPanelOpenBeside)->Unit(benchmark::kMillisecond)->UseRealTime();

// The drag under way: a material swatch pressed, taken by the view at the title's left end.
void startDrag(SwatchBinBench& bench, int width, int height) {
    bench.fillLibrary(1);
    bench.view->setRect(vqRect(0, 0, width, height));
    vqEvent paint;
    bench.view->draw(paint);
    if (!bench.dragged) {
        bench.dragged = std::make_unique<OrvikSwatchControl>(
            vqRect(700, 0, 760, 60), bench.top.get(), 11200,
            OrvikSwatchControlOptions{.kind = SwatchControlView::kMaterialKind,
                                      .insertable = true,
                                      .manager = &bench.materials});
    }
    bench.dragged->setSwatch(bench.materials.swatches().at(0), false);
    vqEvent enter;
    enter.point.set(width / 4, height / 2);
    bench.view->canAcceptDrop(bench.dragged.get(), enter);
}

void dragMoves(benchmark::State& state, int width, int height) {
    SwatchBinBench& bench = binBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    startDrag(bench, width, height);
    vqEvent paint;
    int step = 0;
    for (auto _ : state) {
        vqEvent move;
        move.point.set((width / 4 + step * 7) % width, height / 2);
        bool feedback = false;
        bench.view->onDragOver(bench.dragged.get(), move, &feedback);
        bench.view->draw(paint);
        ++step;
    }
    vqEvent leave;
    bench.view->onDragLeave(bench.dragged.get(), leave);
}

void dragOverViewMove(benchmark::State& state) {
    dragMoves(state, kViewWidth, kViewHeight);
}
BENCHMARK(dragOverViewMove)->Unit(benchmark::kMillisecond)->UseRealTime();

void dragOverViewOurSide(benchmark::State& state) {
    dragMoves(state, 1, 1);
}
BENCHMARK(dragOverViewOurSide)->Unit(benchmark::kMillisecond)->UseRealTime();

void viewRedrawBeside(benchmark::State& state) {
    SwatchBinBench& bench = binBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    bench.view->setRect(vqRect(0, 0, kViewWidth, kViewHeight));
    vqEvent paint;
    for (auto _ : state)
        bench.view->draw(paint);
}
BENCHMARK(viewRedrawBeside)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
