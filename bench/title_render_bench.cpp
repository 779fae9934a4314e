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

#include "bench/title_render_fixture.h"
#include "materials/raster_image.h"
#include "render/gl/gl_setup.h"
#include "render/scene_renderer.h"
#include "tests/support/title_animation.h"

namespace {

using benchtitle::kHeight;
using benchtitle::kWidth;

double peakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

ViewRenderParams frameParams(int method) {
    return rendertest::TitleAnimation::frameParams(method, kWidth, kHeight);
}

void renderTitle(benchmark::State& state) {
    const int method = int(state.range(0));
    benchtitle::RenderedTitle& t = benchtitle::renderedTitle();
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
