// A title rendered end to end at 1920 x 1080: twenty extruded, bevelled characters fly in by a
// transition over five seconds at 30 frames a second (tests/support/title_animation.h), with a
// sphere and a floor, a directional and a point light both casting shadows and a glossy gold
// material, and a dim ambient light first as in a document's rig. Each iteration moves the scene to
// the next frame through the track manager and renders it through the frame renderer, as a render
// to file does, by one method on all cores: the software renderer, OpenGL (Mesa's llvmpipe on
// headless EGL here) and the ray tracer.
//
// The frames rendered are spread evenly over the five seconds: 12 of them, or all 150 with
// TOLBRENT_TITLE_ALL_FRAMES=1. The time per iteration is the time per frame, including the
// move to the frame. Counters: the median and the slowest frame in seconds (of the last
// repetition's frames), and the process's peak resident memory in megabytes.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "materials/raster_image.h"
#include "platform/gl/gl_context.h"
#include "render/gl/gl_setup.h"
#include "render/render_services.h"
#include "render/scene_renderer.h"
#include "tests/render/cached_material_services.h"
#include "tests/support/title_animation.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;
constexpr const char* kTitle = "Fly In Title Bench20";  // twenty characters, seventeen drawn

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

struct Title;
Title& title();

// The title, made once; OpenGL is set up the first time a frame asks for it.
struct Title {
    std::string whyNot;
    std::unique_ptr<rendertest::TitleAnimation> animation;
    RenderServices host;
    std::unique_ptr<ScopedService<RenderServices>> installedHost;
    // The channel textures of the OpenGL frames live in the image cache.
    std::unique_ptr<ImageCache> cache = std::make_unique<ImageCache>();
    rendertest::CachedMaterialServices materials{cache.get()};
    std::unique_ptr<ScopedService<MaterialServices>> installedMaterials;
    OrvikSceneRenderer renderer;
    bool openGLReady = false;

    Title() {
        installedHost = std::make_unique<ScopedService<RenderServices>>(host);
        rendertest::SceneOptions options;
        options.text = kTitle;
        options.shadows = true;
        options.ambientFirst = true;
        animation = rendertest::TitleAnimation::make(options, whyNot);
        installedMaterials = std::make_unique<ScopedService<MaterialServices>>(materials);
    }
    // The OpenGL renderer, its textures and OpenGL itself go before the process's exit handlers
    // take down what they stand on.
    void shutDownOpenGL() {
        renderer.deleteGLRenderer();
        installedMaterials.reset();
        cache.reset();
        if (openGLReady) {
            platform::gl::makeCurrent(nullptr, nullptr);
            shutdownOpenGL();
            openGLReady = false;
        }
    }
    bool prepareOpenGL() {
        if (openGLReady) return true;
        initOpenGL();
        createSharedContexts();
        openGLReady = openGLSetup().sharedContext2 != nullptr;
        // Registered after OpenGL's own set-up, so it runs before that is destroyed.
        std::atexit([] { title().shutDownOpenGL(); });
        return openGLReady;
    }
};

// Made once and kept to the end of the process; OpenGL is shut down by an exit handler.
Title& title() {
    static Title* made = new Title;
    return *made;
}

ViewRenderParams frameParams(int method) {
    return rendertest::TitleAnimation::frameParams(method, kWidth, kHeight);
}

void renderTitle(benchmark::State& state) {
    const int method = int(state.range(0));
    Title& t = title();
    if (!t.animation) {
        state.SkipWithError(t.whyNot.c_str());
        return;
    }
    if (method == 2 && !t.prepareOpenGL()) {
        state.SkipWithError(("no OpenGL: " + openGLSetup().failure).c_str());
        return;
    }
    const std::vector<int> frames = rendertest::TitleAnimation::benchmarkFrames();
    std::vector<double> seconds;
    size_t next = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        t.animation->goToFrame(frames[next]);
        ViewRenderParams params = frameParams(method);
        std::unique_ptr<RasterImage> image = t.renderer.renderFrame(&t.animation->scene(), params);
        if (!image) {
            state.SkipWithError("the frame was not rendered");
            return;
        }
        seconds.push_back(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        next = (next + 1) % frames.size();
    }
    std::sort(seconds.begin(), seconds.end());
    state.counters["median_s"] = seconds[seconds.size() / 2];
    state.counters["slowest_s"] = seconds.back();
    state.counters["peak_MB"] = peakMegabytes();
}

// 1 the software renderer, 2 OpenGL, 3 the ray tracer; one iteration per frame of the spread.
void methods(benchmark::internal::Benchmark* b) {
    const auto frames = int64_t(rendertest::TitleAnimation::benchmarkFrames().size());
    for (int method : {1, 2, 3})
        b->Arg(method);
    b->ArgName("method")->Iterations(frames)->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(renderTitle)->Apply(methods);

}  // namespace
