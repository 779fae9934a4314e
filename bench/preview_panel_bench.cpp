// The 3D Preview panel on the headless window layer with the program's OpenGL window contexts,
// over a document holding a twenty-character title extruded and bevelled from a real font (one
// object per character), a sphere, a floor and three lights, the title's camera being the main
// camera every view falls back to.
//
//  - panelOpen: the panel made (shelf, menus, holder and four views with their contexts), laid
//    out at 640 x 560 and every view painted once at its real size, then deleted.
//  - panelOpenFirst: the same, the windows' rendering context made anew first, as at the first
//    opening in a run of the program: the driver compiles the views' programs, once for the four
//    views (panelOpen finds them compiled, as every later opening does).
//  - panelOpenOwnContexts: the reference for both: the same opening with a rendering context of
//    its own for each view, in the one share group, as the views had before they drew through
//    one context; each context compiles the views' programs again.
//  - fourViewContexts: what the opening spends on OpenGL alone: four windows of the views' size
//    made with their rendering contexts and surfaces, then deleted (the rest of panelOpen is the
//    panel's own work and the first paint of each view).
//  - fourViewsOurSide: a redraw of the four views with 1 x 1 clients, so that the driver
//    rasterizes next to nothing: our side of a redraw of the panel (the holder, the parameter copy
//    and set-up, the scene traversal, the draw lists, uniforms and calls). fourViewsFrame: the
//    same at the views' real cells; fourViewsFrameOwnContexts, its reference with a context per
//    view.
//  - newDocumentToRepaint: File > New as the panel sees it: an empty document replaces the
//    title's (the views let go of the old scene first), the panel takes the new document, lays
//    itself out and every view paints at its real size.
//
//   taskset -c 7 build/dev/bench/bench_preview_panel --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "app/panels/orvik_3d_panel.h"
#include "app/views/multi_scene_view.h"
#include "app/views/orvik_scene_view.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "render/gl/gl_setup.h"
#include "toolkit/controls/vq_gl_window.h"

namespace {

constexpr int kPanelWidth = 640, kPanelHeight = 560;

// Every view of the panel looks through the title's camera: the main camera, which the views
// whose standard camera the document lacks fall back to.
struct PreviewPanelBench : benchfixture::TitleSceneBench {
    PreviewPanelBench() : TitleSceneBench(OrvikSceneView::kMainCameraName) {}

    std::unique_ptr<Orvik3DPanel> openPanel() {
        auto panel = std::make_unique<Orvik3DPanel>(top.get(), "Orvik3DPanel", *scenes, nullptr);
        panel->setRect(vqRect(0, 0, kPanelWidth, kPanelHeight));
        panel->show();
        return panel;
    }
};

PreviewPanelBench& panelBench() {
    static PreviewPanelBench bench;
    return bench;
}

void paintViews(Orvik3DPanel& panel) {
    vqEvent paint;
    panel.getViewHolder()->draw(paint);
    for (int i = 0; i < Orvik3DPanel::kViewCount; ++i) panel.getView(i)->draw(paint);
}

void panelOpen(benchmark::State& state) {
    PreviewPanelBench& bench = panelBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    // The first panel builds the title's geometry; the panels timed find it built.
    paintViews(*bench.openPanel());
    for (auto _ : state) {
        auto panel = bench.openPanel();
        paintViews(*panel);
    }
}
BENCHMARK(panelOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void panelOpenFirst(benchmark::State& state) {
    PreviewPanelBench& bench = panelBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    paintViews(*bench.openPanel());
    for (auto _ : state) {
        state.PauseTiming();
        // No window is open: the set-up's handle is the context's last, which goes with it.
        openGLSetup().windowContext.reset();
        state.ResumeTiming();
        auto panel = bench.openPanel();
        paintViews(*panel);
    }
}
BENCHMARK(panelOpenFirst)->Unit(benchmark::kMillisecond)->UseRealTime();

// Gives each window a context of its own in the program's share group.
class OwnContextPerWindowShell : public AppShellServices {
  public:
    std::unique_ptr<platform::gl::Context> createGLWindowContext(vqWindow* window,
                                                                 platform::gl::Drawable* surface,
                                                                 platform::gl::Drawable*& dc,
                                                                 std::string& whyNot) override {
        // The program's factory sets the window's drawable up; its handle is not kept.
        if (!AppShellServices::createGLWindowContext(window, surface, dc, whyNot)) return nullptr;
        return platform::gl::Context::create(surface->config(), openGLSetup().sharedContext1.get());
    }
};

void panelOpenOwnContexts(benchmark::State& state) {
    PreviewPanelBench& bench = panelBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    OwnContextPerWindowShell shell;
    ScopedService<vqShellServices> installed(shell);
    paintViews(*bench.openPanel());
    for (auto _ : state) {
        auto panel = bench.openPanel();
        paintViews(*panel);
    }
}
BENCHMARK(panelOpenOwnContexts)->Unit(benchmark::kMillisecond)->UseRealTime();

void fourViewContexts(benchmark::State& state) {
    PreviewPanelBench& bench = panelBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    constexpr int kFirstId = 100;
    for (auto _ : state) {
        std::vector<std::unique_ptr<vqGLWindow>> windows;
        for (int i = 0; i < Orvik3DPanel::kViewCount; ++i) {
            windows.push_back(std::make_unique<vqGLWindow>(
                vqRect(0, 0, kPanelWidth / 2, kPanelHeight / 2), bench.top.get(), kFirstId + i,
                vqGLWindowOptions{.createContext = true}));
            if (!windows.back()->hasContext()) {
                state.SkipWithError("a view's context could not be made");
                return;
            }
        }
    }
}
BENCHMARK(fourViewContexts)->Unit(benchmark::kMillisecond)->UseRealTime();

void drawFourViews(benchmark::State& state, bool onePixel) {
    PreviewPanelBench& bench = panelBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    auto panel = bench.openPanel();
    if (onePixel)
        for (int i = 0; i < Orvik3DPanel::kViewCount; ++i)
            panel->getView(i)->setRect(vqRect(0, 0, 1, 1));
    paintViews(*panel);
    for (auto _ : state) paintViews(*panel);
}

void fourViewsOurSide(benchmark::State& state) {
    drawFourViews(state, true);
}
BENCHMARK(fourViewsOurSide)->Unit(benchmark::kMillisecond)->UseRealTime();

void fourViewsFrame(benchmark::State& state) {
    drawFourViews(state, false);
}
BENCHMARK(fourViewsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reference of fourViewsFrame: each view drawing through a context of its own.
void fourViewsFrameOwnContexts(benchmark::State& state) {
    OwnContextPerWindowShell shell;
    ScopedService<vqShellServices> installed(shell);
    drawFourViews(state, false);
}
BENCHMARK(fourViewsFrameOwnContexts)->Unit(benchmark::kMillisecond)->UseRealTime();

void newDocumentToRepaint(benchmark::State& state) {
    PreviewPanelBench& bench = panelBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    auto panel = bench.openPanel();
    paintViews(*panel);
    for (auto _ : state) {
        bench.scenes->setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)),
                                  nullptr);
        panel->updatePanel();
        paintViews(*panel);
    }
}
BENCHMARK(newDocumentToRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
