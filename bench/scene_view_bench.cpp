// A redraw of the 3D Preview's scene view on the headless window layer, with the program's OpenGL
// window contexts: a twenty-character title extruded and bevelled from a real font (one object per
// character), a sphere, a floor, an ambient, a directional and a point light, a perspective camera,
// as the view draws it through that camera.
//
//  - sceneViewOurSide: the view's draw with a 1 x 1 client, so that the driver rasterizes next to
//    nothing: what is left is our side of a redraw (the parameter copy and set-up, the scene
//    traversal, the draw list, uniforms and calls, the swap of one pixel).
//  - sceneViewFrame: the view's draw at the 3D Preview's size (638 x 495), swap included.
//  - glSceneFrameBeside: the frame of the GL scene benchmark at the same size and with the view's
//    parameters, drawSceneGL into a framebuffer object finished with glFinish, in the same run;
//    glSceneOurSideBeside the same at 1 x 1, which tells the view's own share from the drawing's.
//
//  - viewDragStepAlone: one Move drag step of the twenty characters (the tool step and the
//    announcements it makes); viewDragMoveOurSide: the whole mouse move of a drag, that step, the
//    delivery of its announcements and the view's redraw with a 1 x 1 client; viewDragDelivery
//    the delivery alone of each step's announcements to the view (timed by hand around it; the
//    step and the redraw run untimed), to be read against viewDragMoveOurSide of the same run.
//  - fourSplitViewsOurSide: a redraw of the 3D Preview split four ways: the split view holder
//    (its background, dividers and grips) and its four views, each through the title's camera,
//    with 1 x 1 clients as in sceneViewOurSide; fourSplitViewsFrame the same at the views' real
//    cells of a 638 x 461 holder.
//  - rubberBandOver1000: a rubber band over the whole view of 1,000 cubes, all inside: the
//    selection emptied, the band's volume and its test of every cube, the selection filled.
//
//   taskset -c 7 build/dev/bench/bench_scene_view --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one line)

#include <benchmark/benchmark.h>

#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/views/multi_scene_view.h"
#include "app/views/orvik_scene_view.h"
#include "app/views/split_layout.h"
#include "app/views/view_tool_state.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "materials/material_x.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "render/gl/gl_scene_drawing.h"
#include "render/view_render_params.h"
#include "tests/render/gl_frame_target.h"

namespace {

constexpr int kViewWidth = 638, kViewHeight = 495;

// The title's scene with one view of the preview's size looking through the title's camera.
struct SceneViewBench : benchfixture::TitleSceneBench {
    std::unique_ptr<OrvikSceneView> view;

    SceneViewBench() {
        if (!whyNot.empty()) return;
        view = std::make_unique<OrvikSceneView>(vqRect(0, 0, kViewWidth, kViewHeight), top.get(), 8,
                                                title->camera->getName(), *scenes, nullptr);
        if (!view->getContext().renderingContext) whyNot = "no context for the view";
    }

    // Draws at the size; the first draw builds the geometry, programs and textures.
    void resize(int width, int height) {
        view->setRect(vqRect(0, 0, width, height));
        vqEvent paint;
        view->draw(paint);
    }
};

SceneViewBench& sceneViewBench() {
    static SceneViewBench bench;
    return bench;
}

void drawViewAt(benchmark::State& state, int width, int height) {
    SceneViewBench& bench = sceneViewBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    bench.resize(width, height);
    vqEvent paint;
    for (auto _ : state) {
        bench.view->draw(paint);
    }
}

void sceneViewOurSide(benchmark::State& state) {
    drawViewAt(state, 1, 1);
}
BENCHMARK(sceneViewOurSide)->Unit(benchmark::kMillisecond)->UseRealTime();

void sceneViewFrame(benchmark::State& state) {
    drawViewAt(state, kViewWidth, kViewHeight);
}
BENCHMARK(sceneViewFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

// The scene drawing alone, as the GL scene benchmark times it, with the view's parameters.
void drawSceneBeside(benchmark::State& state, int width, int height) {
    SceneViewBench& bench = sceneViewBench();
    if (!bench.whyNot.empty() || !makeSharedContextCurrent(0)) {
        state.SkipWithError("no OpenGL");
        return;
    }
    GLFrameTarget target(width, height);
    ViewRenderParams params = bench.view->frameParams(width, height);
    SceneX* scene = bench.scenes->getDocumentScene();
    drawSceneGL(scene, params);
    glFinish();
    for (auto _ : state) {
        if (drawSceneGL(scene, params) != kFrameDrawn) {
            state.SkipWithError("the frame was not drawn");
            return;
        }
        glFinish();
    }
}

void glSceneFrameBeside(benchmark::State& state) {
    drawSceneBeside(state, kViewWidth, kViewHeight);
}
BENCHMARK(glSceneFrameBeside)->Unit(benchmark::kMillisecond)->UseRealTime();

void glSceneOurSideBeside(benchmark::State& state) {
    drawSceneBeside(state, 1, 1);
}
BENCHMARK(glSceneOurSideBeside)->Unit(benchmark::kMillisecond)->UseRealTime();

// What of a drag's mouse move an iteration runs, and which of it is timed.
enum class DragPart {
    step,               // the tool step alone (its announcements dropped)
    stepAndRedraw,      // the step, the delivery of its announcements and the view's redraw
    deliveryOfTheStep,  // all of the move, only the delivery timed
};

// A Move drag of every character of the title, one step per iteration, from 1 to 200 pixels
// right of the press, over and over.
void dragTheTitle(benchmark::State& state, DragPart part) {
    SceneViewBench& bench = sceneViewBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    bench.resize(1, 1);
    SceneX* scene = bench.scenes->getDocumentScene();
    scene->clearSelection(false);
    for (ObjectX* character : bench.title->characters) scene->addToSelection(character, 0, false);
    ViewportRect viewport;
    viewport.set(vqRect(0, 0, kViewWidth, kViewHeight));
    ViewToolState tools(nullptr, bench.view->getCamera(), viewport, false);
    tools.setTarget(viewtool::kTargetObjects);
    tools.setMouseMode(viewtool::kTrackMode);
    std::vector<Vector3> placed;
    for (ObjectX* character : bench.title->characters)
        placed.push_back(character->getTransform().getTranslate());
    tools.mouseDown(200, 250, false, false, false);
    ObjectX* first = bench.title->characters.front();
    const Vector3 start = first->getTransform().getTranslate();
    vqEvent paint;
    int step = 0;
    for (auto _ : state) {
        const double x = 201 + (step++ % 200);
        tools.mouseDrag(x, 250, false, false, false, false, false);
        switch (part) {
            case DragPart::step:
                bench.scenes->changes().discardPending();
                break;
            case DragPart::stepAndRedraw:
                bench.scenes->changes().deliver();
                bench.view->draw(paint);
                break;
            case DragPart::deliveryOfTheStep: {
                const auto from = std::chrono::steady_clock::now();
                bench.scenes->changes().deliver();
                const auto to = std::chrono::steady_clock::now();
                state.SetIterationTime(std::chrono::duration<double>(to - from).count());
                bench.view->draw(paint);
                break;
            }
        }
    }
    const bool moved = first->getTransform().getTranslate() != start;
    const size_t dragged = tools.getWorkList().size();
    // The title goes back, so that every run drags it across the same part of the view.
    for (size_t i = 0; i < placed.size(); ++i)
        bench.title->characters[i]->getTransform().setTranslate(placed[i]);
    tools.dropSceneReferences();
    scene->clearSelection(false);
    if (!moved || dragged != bench.title->characters.size())
        state.SkipWithError("the drag did not move the title");
}

void viewDragStepAlone(benchmark::State& state) {
    dragTheTitle(state, DragPart::step);
}
BENCHMARK(viewDragStepAlone)->Unit(benchmark::kMillisecond)->UseRealTime();

void viewDragMoveOurSide(benchmark::State& state) {
    dragTheTitle(state, DragPart::stepAndRedraw);
}
BENCHMARK(viewDragMoveOurSide)->Unit(benchmark::kMillisecond)->UseRealTime();

void viewDragDelivery(benchmark::State& state) {
    dragTheTitle(state, DragPart::deliveryOfTheStep);
}
// A fixed count: the untimed step and redraw of each iteration take a thousand times the delivery,
// which the library would otherwise repeat until the deliveries alone added up to its minimum time.
BENCHMARK(viewDragDelivery)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(400);

// 1,000 cubes in a 40 x 25 grid filling the picture of a camera 1,000 units away.
struct BandScene {
    SceneX scene;
    CameraX* camera = nullptr;
    BandScene() {
        new MaterialX(&scene, Object::kDefaultMaterialName);
        camera = new CameraX(&scene, "Camera");
        camera->setMode(Camera::TRANSFORM);
        camera->setClip(1, 5000);
        camera->setAspect(double(kViewWidth) / kViewHeight);
        camera->getTransform().setTranslate({0, 0, 1000});
        for (int i = 0; i < 1000; ++i) {
            auto* cube = new ObjectP(&scene, ("Cube" + std::to_string(i)).c_str());
            cube->setPrimitiveType(kPrimitiveCube);
            cube->setPrimVal1(8);
            cube->setPrimVal2(8);
            cube->setPrimVal3(8);
            cube->getTransform().setTranslate({-312.0 + 16 * (i % 40), -192.0 + 16 * (i / 40), 0});
        }
    }
};

void rubberBandOver1000(benchmark::State& state) {
    registerDocumentTestClasses();
    BandScene band;
    ViewportRect viewport;
    viewport.set(vqRect(0, 0, kViewWidth, kViewHeight));
    ViewToolState tools(nullptr, band.camera, viewport, false);
    tools.setTarget(viewtool::kTargetObjects);
    tools.setMouseMode(viewtool::kSelectionMode);
    const auto drawBand = [&] {
        tools.mouseDown(0, 0, false, false, false);
        tools.mouseDrag(kViewWidth, kViewHeight, false, false, false, false, false);
        tools.mouseUp(false);
    };
    // The first band builds every cube's preview mesh, as the first drawing of the view would.
    drawBand();
    for (auto _ : state) drawBand();
    if (band.scene.getSelectionCount() != 1000) state.SkipWithError("the band missed cubes");
}
BENCHMARK(rubberBandOver1000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The holder of the 3D Preview below its shelf, split four ways, and its four views.
constexpr int kHolderWidth = 638, kHolderHeight = 461;

struct SplitViewsBench {
    std::unique_ptr<OrvikMultiSceneView> holder;
    std::vector<std::unique_ptr<OrvikSceneView>> panes;

    explicit SplitViewsBench(SceneViewBench& bench) {
        holder = std::make_unique<OrvikMultiSceneView>(vqRect(0, 0, kHolderWidth, kHolderHeight),
                                                       bench.top.get(), 7);
        for (int i = 0; i < 4; ++i) {
            panes.push_back(std::make_unique<OrvikSceneView>(
                vqRect(0, 0, 1, 1), holder.get(), 8 + i, bench.title->camera->getName(),
                *bench.scenes, nullptr));
            holder->addView(panes.back().get(), false);
        }
        holder->setLayoutMode(splitlayout::kFour, true);
    }
    ~SplitViewsBench() {
        for (auto& pane : panes) holder->removeView(pane.get());
        panes.clear();
    }
};

void drawSplitViews(benchmark::State& state, bool onePixel) {
    SceneViewBench& bench = sceneViewBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    SplitViewsBench split(bench);
    if (onePixel)
        for (auto& pane : split.panes) pane->setRect(vqRect(0, 0, 1, 1));
    vqEvent paint;
    // The first draws build the geometry, programs and textures of each context.
    split.holder->draw(paint);
    for (auto& pane : split.panes) pane->draw(paint);
    for (auto _ : state) {
        split.holder->draw(paint);
        for (auto& pane : split.panes) pane->draw(paint);
    }
}

void fourSplitViewsOurSide(benchmark::State& state) {
    drawSplitViews(state, true);
}
BENCHMARK(fourSplitViewsOurSide)->Unit(benchmark::kMillisecond)->UseRealTime();

void fourSplitViewsFrame(benchmark::State& state) {
    drawSplitViews(state, false);
}
BENCHMARK(fourSplitViewsFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
