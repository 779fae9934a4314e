// The Light Editor on the headless window layer with the program's OpenGL window contexts, over a
// new document (the default scene's lights and cameras).
//
//  - viewerDragStep: one mouse move of a drag in the lighting viewer (118 x 120): the light
//    turned and its change announced, the delivery of the announcement and the viewer's redraw
//    (the lit sphere and the arrows), finished with glFinish. Wanted: well under 16 ms.
//  - viewerDraw: the viewer's redraw alone.
//  - intensityDragStep: one step of a drag of the intensity slider: the light's intensity set,
//    the panel shown again (its list, settings and preview swatch) and the delivery.
//  - sceneViewLightDragStep: the same light turned by the 3D Preview's light tool, one mouse move
//    of a drag in a scene view of the viewer's size through the main camera, its delivery and
//    the view's redraw, as a reference beside the viewer in the same run.
//
//   taskset -c 7 build/dev/bench/bench_light_editor --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one line)

#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>

#include <memory>

#include "app/panels/orvik_light_panel.h"
#include "app/views/orvik_lighting_viewer.h"
#include "app/views/orvik_scene_view.h"
#include "app/views/tool_modes.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "objects/cameras/light.h"
#include "platform/gl/gl_context.h"
#include "render/gl/gl_setup.h"
#include "toolkit/controls/vq_control_change.h"
#include "toolkit/controls/vq_slider.h"

namespace {

struct LightEditorBench : benchfixture::SceneManagerBench {
    std::unique_ptr<OrvikLightPanel> panel;
    std::unique_ptr<OrvikSceneView> view;
    bool openGLStarted = false;

    LightEditorBench() {
        initOpenGL();
        openGLStarted = true;
        createSharedContexts();
        if (!openGLSetup().sharedContext2) {
            whyNot = "no OpenGL: " + openGLSetup().failure;
            return;
        }
        startSceneManager();
        showDocument(std::unique_ptr<SceneX>(buildDefaultScene("Untitled", nullptr)), 800, 600);
        setSceneUndoDepth(*scenes->getDocumentScene(), 20);
        panel = std::make_unique<OrvikLightPanel>(
            vqRect(0, 0, OrvikLightPanel::kContentWidth, OrvikLightPanel::kContentHeight),
            top.get(), *scenes, nullptr);
        panel->show();
        if (!panel->getLightingViewer()->getContext().renderingContext)
            whyNot = "no context for the viewer";
        view = std::make_unique<OrvikSceneView>(vqRect(0, 0, 118, 120), top.get(), 8, "dflt_cam",
                                                *scenes, nullptr);
        view->setToolTarget(viewtool::kTargetLight);
    }
    ~LightEditorBench() {
        view.reset();
        panel.reset();
        top.reset();
        scenes.reset();
        if (openGLStarted) {
            platform::gl::makeCurrent(nullptr, nullptr);
            shutdownOpenGL();
        }
    }

    // The viewer's redraw, finished by the driver.
    void drawViewer() {
        vqEvent paint;
        panel->getLightingViewer()->draw(paint);
        glFinish();
    }
};

LightEditorBench& lightBench() {
    static LightEditorBench bench;
    return bench;
}

vqEvent pointerAt(int x, int y) {
    vqEvent event;
    event.point.set(x, y);
    return event;
}

void viewerDragStep(benchmark::State& state) {
    LightEditorBench& bench = lightBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    OrvikLightingViewer& viewer = *bench.panel->getLightingViewer();
    vqEvent press = pointerAt(10, 60);
    viewer.onMouseDown(press);
    int step = 0;
    for (auto _ : state) {
        vqEvent move = pointerAt(10 + step % 100, 60 + step % 50);
        viewer.onMouseMove(move);
        bench.scenes->changes().deliver();
        bench.drawViewer();
        ++step;
    }
    viewer.onMouseUp(press);
}
BENCHMARK(viewerDragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

void viewerDraw(benchmark::State& state) {
    LightEditorBench& bench = lightBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    for (auto _ : state) bench.drawViewer();
}
BENCHMARK(viewerDraw)->Unit(benchmark::kMillisecond)->UseRealTime();

void intensityDragStep(benchmark::State& state) {
    LightEditorBench& bench = lightBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    vqSlider& slider = *bench.panel->getIntensitySlider();
    vqControlChange change;
    change.value = 50.0;
    change.phase = vqChangePhase::begins;
    slider.notifyParent(change);
    int step = 0;
    for (auto _ : state) {
        const double value = 20 + step % 60;
        slider.setValueRaw(value);
        change.value = value;
        change.phase = vqChangePhase::continues;
        slider.notifyParent(change);
        bench.scenes->changes().deliver();
        ++step;
    }
    change.phase = vqChangePhase::ends;
    slider.notifyParent(change);
    // What the steps did: the light took the slider's last value.
    LightX* light = bench.panel->getCurrentLight();
    state.counters["intensity"] = light ? light->getIntensity() : -1;
}
BENCHMARK(intensityDragStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

void sceneViewLightDragStep(benchmark::State& state) {
    LightEditorBench& bench = lightBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    OrvikSceneView& view = *bench.view;
    vqEvent press = pointerAt(10, 60);
    view.onMouseDown(press);
    int step = 0;
    for (auto _ : state) {
        // Past the press's threshold at once, so that every step turns the light.
        vqEvent move = pointerAt(20 + step % 90, 70 + step % 40);
        view.onMouseMove(move);
        bench.scenes->changes().deliver();
        vqEvent paint;
        view.draw(paint);
        glFinish();
        ++step;
    }
    view.onMouseUp(press);
}
BENCHMARK(sceneViewLightDragStep)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
