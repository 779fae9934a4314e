// Timeline playback of the twenty-character title (one object per character, bevelled, with a
// sphere, a floor and three lights), each character moved on its own path by a track of pose,
// transition, pose, transition, pose over 250 frames, seen through one scene view of the 3D
// Preview's size. Each iteration is one playback tick as the timer runs it: the frame taken from
// the clock, the scene moved there (the track manager's go-to-time) and the view redrawn.
//
//  - playbackTickOurSide: the view with a 1 x 1 client, so that the driver rasterizes next to
//    nothing: our side of a playback frame (the budget is 10 ms). playbackTickFrame: the same at
//    the view's real size, the driver's rasterizing included.
//  - goToTimeBeside: the reference: the track manager's go-to-time alone over the same frames.
//  - slowRedrawKeepsTheClock: playback in real time at 30 frames per second with a redraw that
//    takes 100 ms (three timer periods): counters framesShown (of 30 a second), clockLagFrames
//    (the frame the clock gives at the end minus the frame last shown: at most what one slow
//    redraw takes, about 3, however long playback runs) and error_occurred when it is more.
//
//   taskset -c 7 build/dev/bench/bench_timeline_playback --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true   (one line)

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "animation/anim_globals.h"
#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/animation_services.h"
#include "animation/orvik_track_manager.h"
#include "app/panels/timeline_player.h"
#include "app/views/orvik_scene_view.h"
#include "bench/animated_title_bench.h"
#include "bench/title_scene_bench.h"
#include "core/scene_x.h"
#include "objects/primitives/object_p.h"

namespace {

constexpr int kPlaybackViewWidth = 638, kPlaybackViewHeight = 495;
constexpr int kTitleFrames = 250;

struct TimelinePlaybackBench : benchfixture::TitleSceneBench {
    benchfixture::DocumentSceneAnimation animation;
    std::optional<ScopedService<AnimationServices>> installedAnimation;
    OrvikTrackManager tracks;
    std::unique_ptr<OrvikSceneView> view;

    TimelinePlaybackBench() {
        if (!whyNot.empty()) return;
        SceneX* scene = scenes->getDocumentScene();
        animation.scene = scene;
        installedAnimation.emplace(animation);
        animateTitle(*scene);
        view = std::make_unique<OrvikSceneView>(
            vqRect(0, 0, kPlaybackViewWidth, kPlaybackViewHeight), top.get(), 8,
            title->camera->getName(), *scenes, nullptr);
        if (!view->getContext().renderingContext) whyNot = "no context for the view";
    }
    ~TimelinePlaybackBench() { view.reset(); }

    // One track over the characters: each moves on a circle of its own and turns, pose to pose.
    void animateTitle(SceneX& scene) {
        benchfixture::animateCharacters(
            scene, title->characters, 5, kTitleFrames / 5,
            [](int step, PtrArray<DAGNode*>& elements) {
                for (int c = 0; c < elements.count(); ++c) {
                    Transform& placing = elements[c]->getTransform();
                    const double a = 0.3 * c * step;
                    const Vector3 at = placing.getTranslate();
                    placing.setTranslate({at[0], at[1] + 20.0 * std::sin(a), 15.0 * std::cos(a)});
                    placing.setRotate({0.0, 30.0 * step, 10.0 * step});
                }
            });
        // The benchmark means nothing unless the frames differ.
        ObjectX* last = title->characters.back();
        tracks.goToTime(kTitleFrames / 2, true, false, true);
        const Vector3 halfway = last->getTransform().getTranslate();
        tracks.goToTime(0.0, true, false, true);
        if (halfway == last->getTransform().getTranslate()) whyNot = "the title does not move";
    }

    void resizeView(int width, int height) {
        view->setRect(vqRect(0, 0, width, height));
        vqEvent paint;
        view->draw(paint);
    }
};

TimelinePlaybackBench& playbackBench() {
    static TimelinePlaybackBench bench;
    return bench;
}

// The panel as playback sees it, over the bench's scene and view: a frame shown is the scene
// moved there and the view redrawn; the clock is the bench's own (ticks) or the real one.
class BenchPlaybackHost : public TimelinePlayerHost {
  public:
    explicit BenchPlaybackHost(TimelinePlaybackBench& bench) : bench_(bench) {}

    uint32_t tickCount() override {
        if (!realClock) return ticks;
        using namespace std::chrono;
        return uint32_t(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    PlaybackSceneTimes sceneTimes() override {
        const AnimGlobals* globals = getAnimGlobals(bench_.scenes->getDocumentScene());
        return {.framesPerSecond = globals->getFramesPerSecond(),
                .currentFrame = globals->getCurrFrame(),
                .frameStart = globals->getFrameStart(),
                .frameEnd = globals->getFrameEnd(),
                .workFrameStart = globals->getWorkFrameStart(),
                .workFrameEnd = globals->getWorkFrameEnd()};
    }
    PlaybackLooping looping() override { return PlaybackLooping::NoPause; }
    int markerFrame() override { return marker; }
    void showFrame(int frame) override {
        marker = frame;
        bench_.tracks.goToTime(frame, false, false, true);
        vqEvent paint;
        bench_.view->draw(paint);
        if (redrawCostMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(redrawCostMs));
        ++framesShown;
    }
    void markTimelineForRedraw() override {}
    void showPlayButtons(PlayButtonsState) override {}
    void startPlaybackTimer(uint32_t periodMs) override { timerPeriod = periodMs; }
    void killPlaybackTimer() override {}
    void evaluateCurrentFrame() override {
        bench_.tracks.goToTime(getAnimGlobals(bench_.scenes->getDocumentScene())->getCurrFrame(),
                               true, false, true);
    }

    bool realClock = false;
    uint32_t ticks = 0;
    int redrawCostMs = 0;
    int marker = 0;
    int framesShown = 0;
    uint32_t timerPeriod = 0;

  private:
    TimelinePlaybackBench& bench_;
};

// Playback holds class-wide flags: each run starts and ends stopped.
struct PlayingTitle {
    BenchPlaybackHost host;
    TimelinePlayer player{host};
    explicit PlayingTitle(TimelinePlaybackBench& bench) : host(bench) {
        TimelinePlayer::sPlaying = false;
        TimelinePlayer::sPlaybackSuspended = false;
    }
    ~PlayingTitle() { player.stopPlayback(); }
};

void playbackTicks(benchmark::State& state, int width, int height) {
    TimelinePlaybackBench& bench = playbackBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    bench.resizeView(width, height);
    PlayingTitle playing(bench);
    playing.player.playOrStop(PlaybackRange::Whole);
    for (auto _ : state) {
        // Every tick one frame later, the loop wrapping at the end of the 250 frames.
        playing.host.ticks += playing.host.timerPeriod + 1;
        playing.player.onTimer();
    }
    state.SetItemsProcessed(int64_t(playing.host.framesShown));
}

void playbackTickOurSide(benchmark::State& state) {
    playbackTicks(state, 1, 1);
}
BENCHMARK(playbackTickOurSide)->Unit(benchmark::kMillisecond)->UseRealTime();

void playbackTickFrame(benchmark::State& state) {
    playbackTicks(state, kPlaybackViewWidth, kPlaybackViewHeight);
}
BENCHMARK(playbackTickFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void goToTimeBeside(benchmark::State& state) {
    TimelinePlaybackBench& bench = playbackBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    int frame = 0;
    for (auto _ : state) {
        bench.tracks.goToTime(frame, false, false, true);
        frame = (frame + 1) % kTitleFrames;
    }
}
BENCHMARK(goToTimeBeside)->Unit(benchmark::kMillisecond)->UseRealTime();

void slowRedrawKeepsTheClock(benchmark::State& state) {
    TimelinePlaybackBench& bench = playbackBench();
    if (!bench.whyNot.empty()) {
        state.SkipWithError(bench.whyNot.c_str());
        return;
    }
    bench.resizeView(1, 1);
    constexpr int kSlowRedrawMs = 100;
    double lagFrames = 0.0, shownPerSecond = 0.0;
    for (auto _ : state) {
        bench.tracks.goToTime(0.0, true, false, true);
        PlayingTitle playing(bench);
        playing.host.realClock = true;
        playing.host.redrawCostMs = kSlowRedrawMs;
        playing.player.playOrStop(PlaybackRange::Whole);
        const uint32_t start = playing.player.playStartTick;
        const int firstFrame = playing.player.playStartFrame;
        // Ten ticks of a timer of the frame period, each behind the slow redraw before it.
        for (int tick = 0; tick < 10; ++tick) {
            std::this_thread::sleep_for(std::chrono::milliseconds(playing.host.timerPeriod));
            playing.player.onTimer();
        }
        const double elapsed = double(playing.host.tickCount() - start);
        const int clockFrame = firstFrame + int(30.0 * elapsed / 1000.0);
        lagFrames = clockFrame - playing.host.marker;
        shownPerSecond = playing.host.framesShown * 1000.0 / elapsed;
        if (clockFrame >= kTitleFrames) {
            state.SkipWithError("the pass wrapped: the lag cannot be read");
            return;
        }
        // One redraw's worth of frames, and two for the truncations of the clock and the frame.
        if (lagFrames > kSlowRedrawMs * 30.0 / 1000.0 + 2.0) {
            state.SkipWithError("playback fell behind the clock");
            return;
        }
    }
    state.counters["clockLagFrames"] = lagFrames;
    state.counters["framesShown"] = shownPerSecond;
}
BENCHMARK(slowRedrawKeepsTheClock)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
