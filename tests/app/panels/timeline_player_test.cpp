// The timeline's playback without a window: the frame each tick shows for the elapsed time, the
// end of a pass with and without looping, starting and stopping from the play buttons, the
// suspension during a ruler drag, and a slow redraw that drops frames instead of slowing down.

#include "app/panels/timeline_player.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "core/services.h"
#include "core/timeline_playback.h"

namespace {

// A panel of the tests: a clock moved by hand, a marker that follows the frames shown, and a
// record of what playback asked for. Showing a frame may take time (showCostMs), as a slow
// redraw does.
class PlayerTestHost : public TimelinePlayerHost {
  public:
    uint32_t tickCount() override { return now; }
    PlaybackSceneTimes sceneTimes() override { return times; }
    PlaybackLooping looping() override { return loop; }
    int markerFrame() override { return marker; }
    void showFrame(int frame) override {
        marker = frame;
        times.currentFrame = frame;
        shown.push_back(frame);
        now += showCostMs;
    }
    void markTimelineForRedraw() override { ++timelineRedraws; }
    void showPlayButtons(PlayButtonsState state) override { buttons = state; }
    void startPlaybackTimer(uint32_t periodMs) override {
        timerPeriod = periodMs;
        timerRunning = true;
    }
    void killPlaybackTimer() override { timerRunning = false; }
    void evaluateCurrentFrame() override { evaluatedFrames.push_back(times.currentFrame); }

    uint32_t now = 5000;
    uint32_t showCostMs = 0;
    PlaybackSceneTimes times{.framesPerSecond = 30.0,
                             .currentFrame = 0.0,
                             .frameStart = 0,
                             .frameEnd = 100,
                             .workFrameStart = 20,
                             .workFrameEnd = 60};
    PlaybackLooping loop = PlaybackLooping::Off;
    int marker = 0;
    std::vector<int> shown;
    std::vector<double> evaluatedFrames;
    int timelineRedraws = 0;
    PlayButtonsState buttons = PlayButtonsState::Idle;
    uint32_t timerPeriod = 0;
    bool timerRunning = false;
};

class TimelinePlayerTest : public ::testing::Test {
  protected:
    // The flags are class-wide: every test starts from a stopped, unsuspended playback.
    void SetUp() override { resetFlags(); }
    void TearDown() override { resetFlags(); }
    static void resetFlags() {
        TimelinePlayer::sPlaying = false;
        TimelinePlayer::sPlaybackSuspended = false;
    }

    // Starts playing the whole range from the frame.
    void playFrom(double frame) {
        host.times.currentFrame = frame;
        host.marker = int(frame);
        player.playOrStop(PlaybackRange::Whole);
        host.shown.clear();
    }
    // The clock moves on and one tick runs; the frame on the marker afterwards.
    int tickAfter(uint32_t ms) {
        host.now += ms;
        player.onTimer();
        return host.marker;
    }

    PlayerTestHost host;
    TimelinePlayer player{host};
};

TEST_F(TimelinePlayerTest, TheFrameComesFromTheElapsedTimeAtTheSceneRate) {
    struct Case {
        const char* what;
        double rate;
        int startFrame;
        uint32_t startTick;
        uint32_t elapsedMs;
        int expectedFrame;
    };
    const Case cases[] = {
        {"one second at 30 from frame 10", 30.0, 10, 5000, 1000, 40},
        {"just before the 40th frame", 30.0, 10, 5000, 999, 39},
        {"29.97 truncates toward zero", 29.97, 0, 5000, 1000, 29},
        {"24 frames per second, half a second", 24.0, 0, 5000, 500, 12},
        {"25: one frame after 40 ms", 25.0, 0, 5000, 40, 1},
        {"the tick counter wraps during the pass", 30.0, 0, 0xFFFFFE00u, 2000, 60},
        {"a rate of 0 plays at 30", 0.0, 0, 5000, 1000, 30},
        {"a rate that is not a number plays at 30", std::nan(""), 0, 5000, 1000, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetFlags();
        host.times.framesPerSecond = c.rate;
        host.times.frameEnd = 1000;
        host.now = c.startTick;
        playFrom(c.startFrame);
        EXPECT_EQ(tickAfter(c.elapsedMs), c.expectedFrame);
        EXPECT_TRUE(TimelinePlayer::sPlaying);
    }
}

TEST_F(TimelinePlayerTest, TheTimerPeriodFollowsTheRate) {
    struct Case {
        double rate;
        uint32_t periodMs;
    };
    const Case cases[] = {{30.0, 33},  {29.97, 33}, {25.0, 40},
                          {24.0, 41},  {15.0, 66},  {5000.0, 1},
                          {-12.0, 33}, {std::numeric_limits<double>::infinity(), 33}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        resetFlags();
        host.times.framesPerSecond = c.rate;
        playFrom(0);
        EXPECT_TRUE(host.timerRunning);
        EXPECT_EQ(host.timerPeriod, c.periodMs);
    }
}

TEST_F(TimelinePlayerTest, TheEndOfAPassStopsLoopsOrPausesAsTheLoopButtonsSay) {
    // Range 0..100 at 30 frames per second, a pass started at frame 90; each case ticks at the
    // range end, then at the elapsed time that computes the frame.
    struct Case {
        const char* what;
        PlaybackLooping loop;
        int computedFrame;
        int expectedMarker;
        bool stillPlaying;
        bool pausing;
    };
    const Case cases[] = {
        {"the range end itself is shown", PlaybackLooping::Off, 100, 100, true, false},
        {"past the end without looping", PlaybackLooping::Off, 104, 100, false, false},
        {"no pause: the range start at once", PlaybackLooping::NoPause, 101, 0, true, false},
        {"pause: the first frame past the end", PlaybackLooping::PauseBetweenLoops, 101, 100,
         true, true},
        {"pause: just under two seconds", PlaybackLooping::PauseBetweenLoops, 159, 100, true,
         true},
        {"pause: two seconds past the end", PlaybackLooping::PauseBetweenLoops, 160, 0, true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetFlags();
        host.loop = c.loop;
        host.now = 5000;
        playFrom(90);
        host.evaluatedFrames.clear();
        // 1000 / 30 ms per frame, rounded up so that the truncation lands on the frame. A tick
        // shows the range end first, as a running pass does.
        const auto elapsedTo = [](int frame) {
            return uint32_t(std::ceil((frame - 90) * 1000.0 / 30.0));
        };
        ASSERT_EQ(tickAfter(elapsedTo(100)), 100);
        EXPECT_EQ(tickAfter(elapsedTo(c.computedFrame) - elapsedTo(100)), c.expectedMarker);
        EXPECT_EQ(TimelinePlayer::sPlaying, c.stillPlaying);
        EXPECT_EQ(player.pausingBetweenLoops, c.pausing);
        EXPECT_EQ(host.timerRunning, c.stillPlaying);
        if (!c.stillPlaying) {
            EXPECT_EQ(host.buttons, PlayButtonsState::Idle);
            // The scene was evaluated at the range end: the stop's last frame shown is 100.
            EXPECT_EQ(host.shown.back(), 100);
        }
    }
}

TEST_F(TimelinePlayerTest, APauseBetweenLoopsRestartsTheNextPassFromTheRangeStartInRealTime) {
    host.loop = PlaybackLooping::PauseBetweenLoops;
    playFrom(95);
    tickAfter(500);  // frame 110: pausing
    ASSERT_TRUE(player.pausingBetweenLoops);
    tickAfter(2000);  // frame 170: a new pass from 0
    ASSERT_FALSE(player.pausingBetweenLoops);
    EXPECT_EQ(host.marker, 0);
    EXPECT_EQ(tickAfter(1000), 30);
}

TEST_F(TimelinePlayerTest, PlayStartsInsideItsRangeAndTheSameButtonStops) {
    struct Case {
        const char* what;
        PlaybackRange range;
        double currentFrame;
        int expectedStart;
        PlayButtonsState buttons;
    };
    const Case cases[] = {
        {"inside the range", PlaybackRange::Whole, 40.7, 40, PlayButtonsState::PlayingWhole},
        {"after the range", PlaybackRange::Whole, 500, 0, PlayButtonsState::PlayingWhole},
        {"on the range end", PlaybackRange::Whole, 100, 0, PlayButtonsState::PlayingWhole},
        {"before the work area", PlaybackRange::WorkArea, 5, 20,
         PlayButtonsState::PlayingWorkArea},
        {"inside the work area", PlaybackRange::WorkArea, 30, 30,
         PlayButtonsState::PlayingWorkArea},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        resetFlags();
        host.times.currentFrame = c.currentFrame;
        player.playOrStop(c.range);
        EXPECT_TRUE(TimelinePlayer::sPlaying);
        EXPECT_EQ(player.playStartFrame, c.expectedStart);
        EXPECT_EQ(host.marker, c.expectedStart);
        EXPECT_EQ(player.lastShownFrame, c.expectedStart);
        EXPECT_EQ(host.buttons, c.buttons);
        EXPECT_EQ(player.isPlayingWorkArea(), c.range == PlaybackRange::WorkArea);

        // The button of the running range stops, the marker where the pass was.
        host.times.currentFrame = c.currentFrame;
        host.evaluatedFrames.clear();
        player.playOrStop(c.range);
        EXPECT_FALSE(TimelinePlayer::sPlaying);
        EXPECT_FALSE(host.timerRunning);
        EXPECT_EQ(host.buttons, PlayButtonsState::Idle);
        EXPECT_EQ(host.marker, c.expectedStart);
        EXPECT_EQ(host.evaluatedFrames.size(), 1u);
    }
}

TEST_F(TimelinePlayerTest, TheOtherPlayButtonSwitchesRangeFromTheCurrentFrame) {
    playFrom(10);
    tickAfter(1000);  // frame 40
    player.playOrStop(PlaybackRange::WorkArea);
    EXPECT_TRUE(TimelinePlayer::sPlaying);
    EXPECT_TRUE(host.timerRunning);
    EXPECT_EQ(host.buttons, PlayButtonsState::PlayingWorkArea);
    EXPECT_EQ(player.playRangeStart, 20);
    EXPECT_EQ(player.playRangeEnd, 60);
    EXPECT_EQ(host.marker, 40);
    EXPECT_EQ(tickAfter(500), 55);
    // Past the work area's end, not the scene's.
    EXPECT_EQ(tickAfter(500), 60);
    EXPECT_FALSE(TimelinePlayer::sPlaying);
}

TEST_F(TimelinePlayerTest, StoppingEvaluatesTheCurrentFrameOnlyWhenSomethingPlayed) {
    player.stopPlayback();
    EXPECT_TRUE(host.evaluatedFrames.empty());

    playFrom(10);
    tickAfter(300);  // frame 19
    player.stopPlayback();
    EXPECT_EQ(host.evaluatedFrames, std::vector<double>{19.0});
    EXPECT_EQ(host.buttons, PlayButtonsState::Idle);
    EXPECT_FALSE(host.timerRunning);

    // A tick still queued after the stop changes nothing.
    host.shown.clear();
    host.now += 1000;
    EXPECT_FALSE(player.playbackTick());
    EXPECT_TRUE(host.shown.empty());
    EXPECT_EQ(host.marker, 19);
}

TEST_F(TimelinePlayerTest, ASuspendedPlaybackSkipsTheHeldFramesOrFollowsTheDraggedMarker) {
    playFrom(0);
    EXPECT_EQ(tickAfter(1000), 30);

    player.suspendPlayback();
    EXPECT_TRUE(TimelinePlayer::sPlaying);
    EXPECT_FALSE(player.isPlaying());
    host.shown.clear();
    tickAfter(500);
    EXPECT_TRUE(host.shown.empty()) << "no tick runs while the mouse is down on the ruler";

    // Released without moving the marker: the clock went on, the held frames are skipped.
    player.resumePlayback();
    EXPECT_TRUE(player.isPlaying());
    EXPECT_EQ(tickAfter(500), 60);

    // Dragged to frame 10 during the suspension: the pass goes on from there.
    player.suspendPlayback();
    host.marker = 10;
    tickAfter(400);
    player.resumePlayback();
    EXPECT_EQ(tickAfter(0), 10);
    EXPECT_EQ(tickAfter(1000), 40);
}

TEST_F(TimelinePlayerTest, ASlowRedrawDropsFramesAndKeepsRealTime) {
    // Each frame takes 100 ms to show while the timer asks every 33 ms: the shown frames step by
    // three and stay on the clock.
    host.times.frameEnd = 1000;
    host.showCostMs = 100;
    const uint32_t start = host.now;
    playFrom(0);
    for (int tick = 0; tick < 20; ++tick) tickAfter(host.timerPeriod);
    const uint32_t elapsed = host.now - start;
    const int expected = int(30.0 * elapsed / 1000.0);
    // The last tick's frame was taken before its own 100 ms show.
    EXPECT_GE(host.marker, expected - 3 - 1);
    EXPECT_LE(host.marker, expected);
    ASSERT_EQ(host.shown.size(), 20u);
    for (size_t i = 1; i < host.shown.size(); ++i) EXPECT_GE(host.shown[i] - host.shown[i - 1], 3);
}

TEST_F(TimelinePlayerTest, AOneFrameSceneShowsItsFrameAndEndsOrLoopsInPlace) {
    host.times.frameStart = host.times.frameEnd = 7;
    playFrom(7);
    EXPECT_EQ(player.playStartFrame, 7);
    EXPECT_EQ(tickAfter(20), 7);
    EXPECT_TRUE(TimelinePlayer::sPlaying);
    EXPECT_EQ(tickAfter(20), 7);
    EXPECT_FALSE(TimelinePlayer::sPlaying);

    host.loop = PlaybackLooping::NoPause;
    playFrom(7);
    for (int tick = 0; tick < 5; ++tick) EXPECT_EQ(tickAfter(40), 7);
    EXPECT_TRUE(TimelinePlayer::sPlaying);
}

TEST_F(TimelinePlayerTest, AnEditStopsAndResumesThePlaybackThroughTheProgramsService) {
    ScopedService<TimelinePlayback> installed(player);
    bool secondState = true;
    EXPECT_FALSE(timelinePlayback().stop(&secondState));
    EXPECT_FALSE(secondState);

    host.times.currentFrame = 30;
    player.playOrStop(PlaybackRange::WorkArea);
    tickAfter(500);  // frame 45 of the work area
    EXPECT_TRUE(timelinePlayback().isPlaying());
    player.suspendPlayback();
    EXPECT_FALSE(timelinePlayback().isPlaying());
    // A held playback still runs: the edit stops it and learns which range played.
    EXPECT_TRUE(timelinePlayback().stop(&secondState));
    EXPECT_TRUE(secondState);
    EXPECT_FALSE(TimelinePlayer::sPlaying);
    EXPECT_EQ(host.evaluatedFrames, std::vector<double>{45.0});
    player.resumePlayback();

    timelinePlayback().resume(secondState);
    EXPECT_TRUE(TimelinePlayer::sPlaying);
    EXPECT_TRUE(player.isPlayingWorkArea());
    EXPECT_EQ(player.playStartFrame, 45);
    // Resuming a running playback must not act as its play button, which would stop it.
    timelinePlayback().resume(true);
    EXPECT_TRUE(TimelinePlayer::sPlaying);
}

TEST_F(TimelinePlayerTest, TheSpaceKeyKeepsItsFirstPressTimeAndTheWorkAreaRequestIsOneShot) {
    EXPECT_FALSE(player.setSpaceDownTime(0));
    EXPECT_TRUE(player.setSpaceDownTime(1200));
    EXPECT_FALSE(player.setSpaceDownTime(1250));  // a key repeat
    EXPECT_EQ(player.getSpaceDownTime(), 1200u);
    EXPECT_TRUE(player.setSpaceDownTime(0));
    EXPECT_EQ(player.getSpaceDownTime(), 0u);

    EXPECT_FALSE(player.takePlayWorkAreaRequest());
    player.requestPlayWorkArea();
    EXPECT_TRUE(player.takePlayWorkAreaRequest());
    EXPECT_FALSE(player.takePlayWorkAreaRequest());
}

}  // namespace
