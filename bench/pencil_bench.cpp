// The Pencil's two costs. Fitting: a freehand stroke of 5,000 samples merged into an empty
// outline by Profile::addFreehandStroke, beside the curve fitter alone on the same samples (the
// reference: what the merge adds to the fit). Drawing: one mouse move of a Pencil stroke in the
// vector drawing view over the extruded R, through the view's own handlers, followed by the
// view's whole repaint into a picture of the Object Drawing frame's size (420 x 330), with the
// stroke grown to up to 1,000 points; beside it the same repaint with no stroke.
//
//   xvfb-run -a taskset -c N build/release/bench/bench_pencil --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "app/views/orvik_scene_view_vector.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "geometry/curve_fit.h"
#include "objects/extrusion/object_x.h"
#include "platform/bitmap.h"
#include "platform/draw/canvas.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"
#include "tests/support/render_test_scene.h"

namespace {

constexpr int kWidth = 420, kHeight = 330;
constexpr int kStrokeSamples = 5000, kLongestDrawnStroke = 1000;

// A hand-drawn looking stroke: a loose spiral with a wobble, samples about half a unit apart.
Vector2Array handStroke(int samples) {
    Vector2Array stroke;
    for (int i = 0; i < samples; ++i) {
        const double t = double(i) / samples;
        const double a = 6.0 * std::numbers::pi * t;
        const double r = 60.0 + 140.0 * t + 4.0 * std::sin(37.0 * a);
        stroke.append(Vector2{r * std::cos(a), r * std::sin(a)});
    }
    return stroke;
}

void BM_FitStrokeIntoOutline(benchmark::State& state) {
    registerProfileClasses();
    SceneX scene;
    auto* profile = new ProfileI(&scene, "Drawn");
    const InputProfile2 empty = profile->snapshotOutline();
    const Vector2Array stroke = handStroke(kStrokeSamples);
    int pieces = 0;
    for (auto _ : state) {
        profile->restoreOutline(empty);
        CompositeCurve2* drawn = profile->addFreehandStroke(stroke, 10.0, 0.5);
        pieces = drawn ? drawn->getCurveCount() : 0;
        benchmark::DoNotOptimize(drawn);
    }
    state.SetLabel(std::to_string(pieces) + " pieces");
}
BENCHMARK(BM_FitStrokeIntoOutline)->Unit(benchmark::kMillisecond);

void BM_FitterAlone(benchmark::State& state) {
    const Vector2Array stroke = handStroke(kStrokeSamples);
    for (auto _ : state)
        benchmark::DoNotOptimize(fitCubicBeziers(stroke, 2.0, 0.5));
}
BENCHMARK(BM_FitterAlone)->Unit(benchmark::kMillisecond);

struct PencilView : benchfixture::SceneManagerBench {
    std::unique_ptr<rendertest::RenderTestScene> title;
    std::unique_ptr<OrvikSceneViewVector> view;

    PencilView() {
        rendertest::SceneOptions titleOptions;
        titleOptions.text = "R";
        titleOptions.withSphere = titleOptions.withFloor = false;
        title = rendertest::RenderTestScene::make(titleOptions, whyNot);
        if (!title) return;
        ObjectX* object = title->characters.front();
        // Its outline selected, so that the stroke would go into it.
        for (CompositeCurve2& path : object->getOutlineProfile()->getOutline()->composites())
            path.selected = 1;
        startSceneManager();
        title->scene->addToSelection(object);
        showDocument(std::move(title->scene), 800, 600);
        view = std::make_unique<OrvikSceneViewVector>(vqRect(0, 0, kWidth, kHeight), top.get(),
                                                      OrvikSceneViewVector::kViewId, *scenes);
        view->setTool(toolids::kPencil, toolids::kPencilSub);
    }
    ~PencilView() {
        // The view and the document go before the title's classes and builders.
        view.reset();
        closeDocument();
    }
    void mouse(int phase, vqPoint at) {
        vqEvent event;
        event.point = at;
        if (phase == 0) view->onMouseDown(event);
        if (phase == 1) view->onMouseMove(event);
    }
};

// A point of a stroke wandering over the view, one step a move.
vqPoint wander(int step) {
    const double a = step * 0.05;
    return vqPoint(kWidth / 2 + int(150 * std::sin(a)), kHeight / 2 + int(120 * std::sin(1.3 * a)));
}

void BM_PencilMoveAndRepaint(benchmark::State& state) {
    const bool drawing = state.range(0) != 0;
    PencilView bench;
    if (!bench.view) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    platform::Bitmap picture(kWidth, kHeight, 24, false);
    platform::Canvas canvas(picture);
    int step = 0;
    if (drawing) bench.mouse(0, wander(0));
    for (auto _ : state) {
        ++step;
        if (drawing) {
            // A new press empties the stroke: strokes of up to kLongestDrawnStroke points.
            if (step % kLongestDrawnStroke == 0) bench.mouse(0, wander(step));
            bench.mouse(1, wander(step));
        }
        bench.view->drawInto(canvas);
        benchmark::ClobberMemory();
    }
    state.SetLabel(drawing ? "stroke being drawn" : "no stroke (reference)");
}
BENCHMARK(BM_PencilMoveAndRepaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
