// The 5-second title of the renderers' benchmark (tests/support/title_animation.h: twenty
// bevelled characters flying in over 150 frames at 30 frames a second, 1920 x 1080, shadows, a
// glossy gold material) rendered to a movie as a render to file does it: each frame moved to
// through the track manager, rendered by the software renderer on all cores and handed to the
// movie output of the render (document/render_output.h: the frame converted to bytes and
// compressed by the default Animation codec into "<name>.mov@", renamed when finished).
//
// Two rows: rendering alone (movie:0) and rendering into the movie (movie:1), one iteration per
// frame of the spread (12 frames evenly over the five seconds, or all 150 with
// TOLBRENT_TITLE_ALL_FRAMES=1), so the time per iteration is the time per frame. Counters:
// write_ms, the movie's share of a frame (conversion and compression); finish_ms, closing the
// movie and putting it in place; title_s, the whole five seconds estimated from the frames:
// 150 x the mean frame, plus the finish.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "document/render_output.h"
#include "materials/raster_image.h"
#include "platform/temp_file.h"
#include "render/render_services.h"
#include "render/scene_renderer.h"
#include "tests/support/title_animation.h"

namespace {

constexpr int kWidth = 1920, kHeight = 1080;

// The title, made once for the process.
struct Title {
    std::string whyNot;
    RenderServices host;
    ScopedService<RenderServices> installedHost{host};
    std::unique_ptr<rendertest::TitleAnimation> animation;
    OrvikSceneRenderer renderer;

    Title() {
        rendertest::SceneOptions options;
        options.text = "Fly In Title Bench20";
        options.shadows = true;
        options.ambientFirst = true;
        animation = rendertest::TitleAnimation::make(options, whyNot);
    }
};

Title& title() {
    static Title* made = new Title;
    return *made;
}

// The software renderer's frame, flattened on the background as a render to file writes it.
ViewRenderParams frameParams() {
    ViewRenderParams params = rendertest::TitleAnimation::frameParams(1, kWidth, kHeight);
    params.flattenOnBackground = 1;
    return params;
}

void renderTitleToMovie(benchmark::State& state) {
    const bool toMovie = state.range(0) != 0;
    Title& t = title();
    if (!t.animation) {
        state.SkipWithError(t.whyNot.c_str());
        return;
    }
    const std::string folder = platform::TempFile::tempFolder();
    const std::string output = folder + "/tolbrent-bench-title-" + std::to_string(getpid());
    std::unique_ptr<RenderOutput> movie;
    if (toMovie) {
        int result = 0;
        movie = makeMovieOutput(output.c_str(), 0, kWidth, kHeight, nullptr, 0, result);
        if (!movie) {
            state.SkipWithError("the movie cannot be written here");
            return;
        }
    }
    using Clock = std::chrono::steady_clock;
    const std::vector<int> frames = rendertest::TitleAnimation::benchmarkFrames();
    size_t next = 0;
    double writeSeconds = 0.0, frameSeconds = 0.0;
    for (auto _ : state) {
        const auto start = Clock::now();
        t.animation->goToFrame(frames[next]);
        ViewRenderParams params = frameParams();
        std::unique_ptr<RasterImage> image = t.renderer.renderFrame(&t.animation->scene(), params);
        if (!image) {
            state.SkipWithError("the frame was not rendered");
            return;
        }
        if (movie) {
            const auto written = Clock::now();
            if (movie->writeFrame(*image, frames[next]) != 0) {
                state.SkipWithError("the frame was not written");
                return;
            }
            writeSeconds += std::chrono::duration<double>(Clock::now() - written).count();
        }
        frameSeconds += std::chrono::duration<double>(Clock::now() - start).count();
        next = (next + 1) % frames.size();
    }
    double finishSeconds = 0.0;
    if (movie) {
        const auto start = Clock::now();
        if (movie->finish() != 0) state.SkipWithError("the movie was not finished");
        finishSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        std::remove((output + ".mov").c_str());
    }
    const double count = double(state.iterations());
    state.counters["write_ms"] = 1000.0 * writeSeconds / count;
    state.counters["finish_ms"] = 1000.0 * finishSeconds;
    state.counters["title_s"] =
        frameSeconds / count * rendertest::TitleAnimation::kFrames + finishSeconds;
}

BENCHMARK(renderTitleToMovie)
    ->Arg(0)
    ->Arg(1)
    ->ArgName("movie")
    ->Iterations(int64_t(rendertest::TitleAnimation::benchmarkFrames().size()))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
