// The 3D Preview panel on the headless window layer with the program's OpenGL window contexts,
// over a document holding a twenty-character title extruded and bevelled from a real font (one
// object per character), a sphere, a floor and three lights, the title's camera being the main
// camera every view falls back to.
//
//  - panelOpen: the panel made (shelf, menus, holder and four views with their contexts), laid
//    out at 640 x 560 and every view painted once at its real size, then deleted.
//  - fourViewsOurSide: a redraw of the four views with 1 x 1 clients, so that the driver
//    rasterizes next to nothing: our side of a redraw of the panel (the holder, the parameter copy
//    and set-up, the scene traversal, the draw lists, uniforms and calls). fourViewsFrame: the
//    same at the views' real cells.
//  - newDocumentToRepaint: File > New as the panel sees it: an empty document replaces the
//    title's (the views let go of the old scene first), the panel takes the new document, lays
//    itself out and every view paints at its real size.
//
//   taskset -c 7 build/dev/bench/bench_preview_panel --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "app/app_services.h"
#include "app/panels/orvik_3d_panel.h"
#include "app/views/multi_scene_view.h"
#include "app/views/orvik_scene_view.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "materials/material_services.h"
#include "objects/cameras/camera.h"
#include "platform/gl/gl_context.h"
#include "platform/ui/platform_ui.h"
#include "render/gl/gl_setup.h"
#include "tests/document/document_test_classes.h"
#include "tests/support/render_test_scene.h"

namespace {

constexpr int kPanelWidth = 640, kPanelHeight = 560;

class PanelBenchMaterialServices : public MaterialServices {
  public:
    ImageCache* imageCache() override { return cache; }
    ImageCache* cache = nullptr;
};

struct PreviewPanelBench {
    std::string whyNot;
    std::unique_ptr<rendertest::RenderTestScene> title;
    PanelBenchMaterialServices services;
    std::optional<ScopedService<MaterialServices>> installedMaterials;
    AppShellServices shell;
    std::optional<ScopedService<vqShellServices>> installedShell;
    std::unique_ptr<vqWindow> top;
    std::unique_ptr<OrvikSceneManager> scenes;
    bool openGLStarted = false;

    PreviewPanelBench() {
        platform::Options options;
        options.testClock = true;
        platform::init(options);
        registerDocumentTestClasses();
        rendertest::SceneOptions titleOptions;
        titleOptions.text = "ViewRedrawTitle20Chr";
        titleOptions.shadows = true;
        titleOptions.ambientFirst = true;
        title = rendertest::RenderTestScene::make(titleOptions, whyNot);
        if (!title) return;
        initOpenGL();
        openGLStarted = true;
        createSharedContexts();
        if (!openGLSetup().sharedContext2) {
            whyNot = "no OpenGL: " + openGLSetup().failure;
            return;
        }
        installedShell.emplace(shell);
        scenes = std::make_unique<OrvikSceneManager>();
        services.cache = &scenes->getImageCache();
        installedMaterials.emplace(services);
        // Every view of the panel looks through the title's camera: the main camera, which the
        // views whose standard camera the document lacks fall back to.
        title->camera->setName(OrvikSceneView::kMainCameraName);
        scenes->setDocument(std::move(title->scene), nullptr);
        vqWindowOptions topOptions;
        topOptions.topLevel = true;
        top = std::make_unique<vqWindow>(vqRect(0, 0, 800, 600), nullptr, "Bench", topOptions);
        top->create();
    }

    ~PreviewPanelBench() {
        top.reset();
        installedMaterials.reset();
        scenes.reset();
        if (openGLStarted) {
            platform::gl::makeCurrent(nullptr, nullptr);
            shutdownOpenGL();
        }
        installedShell.reset();
        title.reset();
        platform::shutdown();
    }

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
        panel->updatePanel(0);
        paintViews(*panel);
    }
}
BENCHMARK(newDocumentToRepaint)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
