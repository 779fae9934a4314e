// Dragging one anchor of a 2,000-point outline in the vector drawing view, through the view's
// own mouse handlers over a real scene manager and extruded object: each step is a mouse move of
// a press on the anchor (the anchor moved from its press position, automatic handles, the
// document told) followed by the view's whole repaint into a picture of the Object Drawing
// frame's size (420 x 330). The 3D side is measured apart: the same step followed by the extruded
// object's preview geometry, rebuilt for the changed outline.
//
//   xvfb-run -a taskset -c N build/dev/bench/bench_vector_drag --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "app/services/app_shell_services.h"
#include "app/views/orvik_scene_view_vector.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "objects/extrusion/object_x.h"
#include "platform/bitmap.h"
#include "platform/draw/canvas.h"
#include "platform/ui/platform_ui.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/render_test_scene.h"

namespace {

constexpr int kWidth = 420, kHeight = 330, kPoints = 2000;
constexpr double kPi = 3.14159265358979323846;

// A wavy closed ring of kPoints anchors joined by straight segments, or of Bezier segments
// making kPoints points with their handles.
void fillRing(InputProfile2& outline, bool bezier) {
    const auto at = [](double a) {
        const double r = 100.0 + 12.0 * std::sin(a * 40.0);
        return Vector2{r * std::cos(a), r * std::sin(a)};
    };
    CompositeCurve2 path;
    Curve2 curve(bezier ? Curve2::Bezier : Curve2::Linear);
    const int steps = bezier ? (kPoints - 1) / 3 : kPoints - 1;
    for (int i = 0; i <= steps; ++i) {
        const double a = 2.0 * kPi * i / steps;
        if (bezier && i > 0)
            for (double t : {1.0 / 3.0, 2.0 / 3.0}) {
                const Vector2 h = at(2.0 * kPi * (i - 1 + t) / steps);
                Curve2Point handle(h[0] * 1.02, h[1] * 1.02);
                handle.pType = Curve2Point::HANDLE_FIXED;
                curve.addPoint(handle);
            }
        const Vector2 p = at(a);
        curve.addPoint(p[0], p[1]);
    }
    path.appendCurve(curve);
    path.updateConnections();
    outline.appendComposite(path);
}

struct DragBench {
    std::string whyNot;
    // The extruded character's classes, builders and style; its scene moves into the manager.
    std::unique_ptr<rendertest::RenderTestScene> title;
    AppShellServices shell;
    std::optional<ScopedService<vqShellServices>> installedShell;
    std::unique_ptr<OrvikSceneManager> scenes;
    std::unique_ptr<vqWindow> top;
    std::unique_ptr<OrvikSceneViewVector> view;
    ObjectX* object = nullptr;
    vqPoint anchor;

    explicit DragBench(bool bezier) {
        platform::Options options;
        options.testClock = true;
        platform::init(options);
        registerDocumentTestClasses();
        rendertest::SceneOptions titleOptions;
        titleOptions.text = "R";
        titleOptions.withSphere = titleOptions.withFloor = false;
        title = rendertest::RenderTestScene::make(titleOptions, whyNot);
        if (!title) return;
        installedShell.emplace(shell);
        // The character's outline becomes the ring; the object keeps its style (depth, bevel).
        object = title->characters.front();
        InputProfile2 ring;
        fillRing(ring, bezier);
        *object->getOutlineProfile()->getOutline() = ring;
        object->getOutlineProfile()->refresh();
        scenes = std::make_unique<OrvikSceneManager>();
        scenes->setDocument(std::move(title->scene), nullptr);
        scenes->getDocumentScene()->addToSelection(object);
        vqWindowOptions topOptions;
        topOptions.topLevel = true;
        top = std::make_unique<vqWindow>(vqRect(0, 0, 800, 600), nullptr, "Bench", topOptions);
        top->create();
        view = std::make_unique<OrvikSceneViewVector>(vqRect(0, 0, kWidth, kHeight), top.get(),
                                                      OrvikSceneViewVector::kViewId, *scenes);
        view->setTool(toolids::kArrow, toolids::kPointSelect);
        const Curve2Point& first =
            *object->getOutlineProfile()->getOutline()->getComposite(0)->getCurve(0)->getPointRecord(0);
        const Vector2 px = view->getMapping().toPixel(first.x, first.y);
        anchor = vqPoint(int(std::lround(px[0])), int(std::lround(px[1])));
    }
    ~DragBench() {
        view.reset();
        top.reset();
        scenes.reset();
        installedShell.reset();
        title.reset();
        platform::shutdown();
    }
    void mouse(int phase, vqPoint at) {
        vqEvent event;
        event.point = at;
        if (phase == 0) view->onMouseDown(event);
        if (phase == 1) view->onMouseMove(event);
        if (phase == 2) view->onMouseUp(event);
    }
};

void runDrag(benchmark::State& state, bool rebuild3D) {
    const bool bezier = state.range(0) != 0;
    DragBench bench(bezier);
    if (!bench.view) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    platform::Bitmap picture(kWidth, kHeight, 24, false);
    platform::Canvas canvas(picture);
    if (rebuild3D && !bench.object->getDynamicGeometry(kQualityPreview, nullptr)) {
        state.SkipWithError("the extruded object builds no geometry");
        return;
    }
    bench.mouse(0, bench.anchor);
    int step = 0;
    for (auto _ : state) {
        // Back and forth, so that every step really moves the anchor.
        ++step;
        bench.mouse(1, vqPoint(bench.anchor.x + 10 + step % 20, bench.anchor.y + step % 7));
        bench.view->drawInto(canvas);
        if (rebuild3D) benchmark::DoNotOptimize(bench.object->getDynamicGeometry(kQualityPreview, nullptr));
        benchmark::ClobberMemory();
    }
    bench.mouse(2, bench.anchor);
    state.SetLabel(bezier ? "Bezier" : "straight");
}

void BM_DragStepAndRepaint(benchmark::State& state) { runDrag(state, false); }
BENCHMARK(BM_DragStepAndRepaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DragStepAndExtrusionRebuild(benchmark::State& state) { runDrag(state, true); }
BENCHMARK(BM_DragStepAndExtrusionRebuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
