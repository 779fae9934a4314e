// The software renderer on the title scene of the ray tracer's benchmark: 20 bevelled
// characters of a real font standing on a floor beside a sphere, a directional and a point light
// casting shadows, a glossy (reflecting) text material, 1920 x 1080 pixels at the default
// anti-aliasing (3 x 3 samples a pixel). One frame per iteration through the whole sampling pass
// (the preparation with the scene's ray tree, the rasterizer's tiles and their shading), on one
// thread and on all of them, with the shadows traced (both lights cast them) and through shadow
// buffers (the directional light's; a point light has none).
//
// The thread count of "all" is the OpenMP count when the first pass runs: set OMP_NUM_THREADS
// (and pin with taskset) to measure the scaling over 1, 2, 4 and 8 threads.
//
// Counters: samples_per_s, the picture's samples (pixels x 9) rendered per second; threads.

#include <benchmark/benchmark.h>
#include <omp.h>

#include <cstdio>
#include <memory>
#include <string>

#include "materials/raster_image.h"
#include "render/render_services.h"
#include "render/software/sampling_pass.h"
#include "tests/support/render_test_scene.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080, kLevel = 3;

class ThreadSetting : public RenderServices {
  public:
    bool multiThreadedRendering() override { return multiThreaded; }
    bool multiThreaded = true;
};

struct TitleScene {
    std::unique_ptr<rendertest::RenderTestScene> scene;
    std::string whyNot;
    ViewRenderParams params;

    TitleScene() {
        rendertest::SceneOptions options;
        options.text = "TitleRenderBench2024";
        options.reflectiveText = true;
        scene = rendertest::RenderTestScene::make(options, whyNot);
        if (!scene) return;
        params.cameraName = "Camera";
        params.outputWidth = params.frameWidth = kWidth;
        params.outputHeight = params.frameHeight = kHeight;
        params.antiAliasLevel = kLevel;
        params.finalQuality = 1;
        params.castShadows = 1;
    }
};

TitleScene& titleScene() {
    static TitleScene scene;
    return scene;
}

void softwareTitleFrame(benchmark::State& state) {
    TitleScene& title = titleScene();
    if (!title.scene) {
        state.SkipWithError(title.whyNot.c_str());
        return;
    }
    ThreadSetting threads;
    threads.multiThreaded = state.range(0) != 0;
    title.scene->objectServices.shadowSettings.rayTraceShadows = state.range(1) != 0;
    ScopedService<RenderServices> installed(threads);
    // A first frame outside the timing: the objects' ray data, the picture's memory and the
    // lookup tables are made once for all the frames that follow.
    RasterImage image(kWidth, kHeight, RasterImage::kFloatRGBA);
    renderSamplingPass(&image, *title.scene->scene, title.params);
    for (auto _ : state) {
        if (renderSamplingPass(&image, *title.scene->scene, title.params) != 0) {
            state.SkipWithError("the pass failed");
            return;
        }
    }
    state.counters["samples_per_s"] = benchmark::Counter(
        double(kWidth) * kHeight * kLevel * kLevel * double(state.iterations()),
        benchmark::Counter::kIsRate);
    state.counters["threads"] = threads.multiThreaded ? omp_get_max_threads() : 1;
}

}  // namespace

BENCHMARK(softwareTitleFrame)
    ->ArgNames({"all_threads", "traced_shadows"})
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
