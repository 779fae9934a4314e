// How soon a frame ends once the program-wide cancel flag goes up, for every render method, at
// every stage of its frame: the title of the render benchmark (tests/support/title_animation.h)
// at 1920 x 1080 in the middle of its transition, rendered through the frame renderer as a render
// to file does, by
//   method 1: the software renderer,   method 3: the ray tracer,
//   method 2: OpenGL, 3 x 3 passes (the multipass renderer at its default anti-aliasing),
//   method 4: OpenGL, one preview pass (method 2 without anti-aliasing, preview quality).
// Another thread raises the flag at 5, 25, 50, 75 and 90% of the method's own uncancelled frame
// time, so that every stage of the frame (its preparation, its passes or tiles, their sums, the
// read-back) is caught. The time per iteration is the time from the flag to the frame's return
// (manual time); the aim is 100 ms at every stage.
//
// Counters: frame_ms, the method's uncancelled frame (the median of three, measured once before
// the first stage); worst_ms, the latest return of the row's iterations; finished, the
// iterations whose frame ended before the flag went up (those measure nothing and count as 0 in
// the time); gave_frame, the cancelled frames that still came back with a picture (a defect when
// above 0).
//
//   taskset -c 2,3 build/release/bench/bench_render_cancel --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true      (one command line)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/title_render_fixture.h"
#include "core/progress.h"
#include "materials/raster_image.h"
#include "render/gl/gl_setup.h"
#include "render/scene_renderer.h"
#include "tests/support/title_animation.h"

namespace {

using Clock = std::chrono::steady_clock;

using benchtitle::kHeight;
using benchtitle::kWidth;
// A frame in the transition: every character away from its neighbours, all of them in view.
constexpr int kFrame = 75;
// The one-pass preview, told apart from the multipass method in the rows' arguments.
constexpr int kOnePassPreview = 4;

// The benchmark title at a frame of its transition, and each method's uncancelled frame time.
struct CancelTitle {
    benchtitle::RenderedTitle& title = benchtitle::renderedTitle();
    std::map<int, double> frameMs;  // by method, measured once

    CancelTitle() {
        if (title.animation) title.animation->goToFrame(kFrame);
    }

    static ViewRenderParams paramsFor(int method) {
        const bool preview = method == kOnePassPreview;
        ViewRenderParams params =
            rendertest::TitleAnimation::frameParams(preview ? 2 : method, kWidth, kHeight);
        if (preview) {
            params.antiAliasLevel = 1;
            params.finalQuality = 0;
        }
        return params;
    }
    std::unique_ptr<RasterImage> render(int method) {
        ViewRenderParams params = paramsFor(method);
        return title.renderer.renderFrame(&title.animation->scene(), params);
    }
    // The uncancelled frame, the median of three after one that warms the caches.
    double uncancelledMs(int method) {
        auto known = frameMs.find(method);
        if (known != frameMs.end()) return known->second;
        render(method);
        std::vector<double> ms;
        for (int i = 0; i < 3; ++i) {
            const Clock::time_point start = Clock::now();
            render(method);
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        std::sort(ms.begin(), ms.end());
        return frameMs[method] = ms[1];
    }
};

// Made once and kept to the end of the process.
CancelTitle& cancelTitle() {
    static CancelTitle* made = new CancelTitle;
    return *made;
}

// One frame cancelled `afterMs` after it starts: the time from the flag to the return, or a
// negative time when the frame ended first.
struct Cancelled {
    double lateMs = -1;
    bool gaveFrame = false;
};

Cancelled cancelAfter(CancelTitle& t, int method, double afterMs) {
    setCancelState(false, 0);
    std::atomic<bool> rendering{true};
    std::atomic<bool> raisedInTime{false};
    Clock::time_point raised{};
    const Clock::time_point start = Clock::now();
    std::thread canceller([&] {
        const Clock::time_point at =
            start + std::chrono::duration_cast<Clock::duration>(
                        std::chrono::duration<double, std::milli>(afterMs));
        while (rendering.load() && Clock::now() < at)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        if (!rendering.load()) return;
        raised = Clock::now();
        raisedInTime = true;
        setCancelState(true, kCancelByUser);
    });
    std::unique_ptr<RasterImage> image = t.render(method);
    const Clock::time_point returned = Clock::now();
    rendering = false;
    canceller.join();
    setCancelState(false, 0);

    Cancelled result;
    result.gaveFrame = image != nullptr && raisedInTime.load();
    if (raisedInTime.load())
        result.lateMs = std::chrono::duration<double, std::milli>(returned - raised).count();
    return result;
}

void cancelLatency(benchmark::State& state) {
    const int method = int(state.range(0));
    const double share = double(state.range(1)) / 100.0;
    CancelTitle& t = cancelTitle();
    if (!t.title.animation) {
        state.SkipWithError(t.title.whyNot.c_str());
        return;
    }
    if ((method == 2 || method == kOnePassPreview) && !t.title.prepareOpenGL()) {
        state.SkipWithError(("no OpenGL: " + openGLSetup().failure).c_str());
        return;
    }
    const double frameMs = t.uncancelledMs(method);
    int finished = 0, gaveFrame = 0;
    double worstMs = 0;
    for (auto _ : state) {
        const Cancelled c = cancelAfter(t, method, share * frameMs);
        if (c.gaveFrame) ++gaveFrame;
        if (c.lateMs < 0) {
            ++finished;
            state.SetIterationTime(0);
            continue;
        }
        worstMs = std::max(worstMs, c.lateMs);
        state.SetIterationTime(c.lateMs / 1000.0);
    }
    state.counters["frame_ms"] = frameMs;
    state.counters["finished"] = finished;
    state.counters["gave_frame"] = gaveFrame;
    state.counters["worst_ms"] = worstMs;
}

void stages(benchmark::internal::Benchmark* b) {
    for (int method : {1, 3, 2, kOnePassPreview})
        for (int percent : {5, 25, 50, 75, 90})
            b->Args({method, percent});
    b->ArgNames({"method", "percent"})->Iterations(3)->UseManualTime()->Unit(
        benchmark::kMillisecond);
}
BENCHMARK(cancelLatency)->Apply(stages);

}  // namespace
