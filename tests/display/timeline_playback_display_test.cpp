// Playback from the Animation Timeline panel of the program on the X display, driven with xdotool
// over an animated twenty-character title at 30 frames per second: Play runs the animation in
// real time (the frame reached follows the clock, however slowly the views draw), Stop holds the
// time, and the view then shows the frame under the marker, as the same frame reached afresh
// shows it. Play on a project of one frame plays that frame in place.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "tests/display/animated_title_project.h"
#include "tests/display/title_view_fixture.h"

namespace {

using std::chrono::steady_clock;

// The Animation Timeline panel's transport row and time field, in the frame window's
// coordinates.
constexpr int kTransportY = 666;
constexpr int kPlayX = 361;
constexpr int kTimeFieldX = 165, kTimeFieldY = 698;

constexpr double kRate = 30.0;
// Playback starts inside the range, after its first frame.
constexpr int kFirstPlayedFrame = 20;

double secondsBetween(steady_clock::time_point from, steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

class TimelinePlaybackDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    // The program with the animated title in place of the still one, looked at through the
    // main camera alone.
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        std::string whyNot;
        project = playbacktest::writeAnimatedTitleProject(folders, "Playing.vqa",
                                                          {.frameStart = 0, .frameEnd = 300, .currentFrame = kFirstPlayedFrame},
                                                          whyNot);
        ASSERT_FALSE(project.empty()) << whyNot;
        ASSERT_TRUE(program.start({project}, folders.path("playback.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        ASSERT_TRUE(programtest::programWaitFor([&] { return hasDrawn(view()); }, 40000));
        chooseLayout(1);
    }

    // The view once it shows the same picture over several looks.
    refpictures::Picture settledView() {
        refpictures::Picture last = view();
        int sameLooks = 0;
        programtest::programWaitFor(
            [&] {
                refpictures::Picture now = view();
                sameLooks = titleview::differingPixels(now, last) == 0 ? sameLooks + 1 : 0;
                last = now;
                return sameLooks >= 5;
            },
            20000);
        return last;
    }

    // Ctrl+S, then the saved project's current frame; -1 when it was not saved.
    double savedFrame() {
        const std::string text = programtest::removedThenWritten(
            project, [&] { return gestures().keys({"ctrl+s"}); });
        return playbacktest::savedCurrentFrame(text);
    }

    // The frame typed into the time field as timecode at 30 frames per second.
    void typeTime(int frameNumber) {
        char code[32];
        std::snprintf(code, sizeof code, "0:%02d:%02d:%02d", frameNumber / 1800,
                      frameNumber / 30 % 60, frameNumber % 30);
        ASSERT_TRUE(clickAt(kTimeFieldX, kTimeFieldY));
        std::vector<std::string> keys{"End"};
        for (int i = 0; i < 16; ++i) keys.emplace_back("BackSpace");
        for (const char* c = code; *c; ++c)
            keys.emplace_back(*c == ':' ? "colon" : std::string(1, *c));
        keys.emplace_back("Return");
        ASSERT_TRUE(gestures().keys(keys));
    }

    std::string project;
};

TEST_F(TimelinePlaybackDisplayTest, PlayKeepsTheClockStopHoldsAndTheViewShowsTheMarkersFrame) {
    const refpictures::Picture atStart = settledView();
    const steady_clock::time_point playSent = steady_clock::now();
    ASSERT_TRUE(clickAt(kPlayX, kTransportY));
    ASSERT_TRUE(changesFrom(atStart)) << "Play did not move the title";
    // Playback started at the latest now: after a second of it the frame is at least 30 on.
    const steady_clock::time_point seenPlaying = steady_clock::now();
    std::this_thread::sleep_until(seenPlaying + std::chrono::seconds(1));
    const steady_clock::time_point stopSent = steady_clock::now();
    ASSERT_TRUE(clickAt(kPlayX, kTransportY));
    const refpictures::Picture stopped = settledView();
    const steady_clock::time_point stoppedBy = steady_clock::now();

    const double reached = savedFrame();
    ASSERT_GE(reached, 0.0) << "the project was not saved";
    // The last frame shown before the stop may be a slow redraw and a timer period old.
    const double lag = 6.0 * programtest::kProgramSlowness;
    const double played = reached - kFirstPlayedFrame;
    EXPECT_GE(played, kRate * secondsBetween(seenPlaying, stopSent) - lag);
    EXPECT_LE(played, kRate * secondsBetween(playSent, stoppedBy) + 1.0);

    // Stop holds: neither the time nor the picture moves on.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_LE(titleview::differingPixels(view(), stopped), titleview::kSceneViewChangedPixels);
    EXPECT_EQ(savedFrame(), reached);

    // The frame under the marker reached afresh (ten frames back, then that frame, typed)
    // shows what Stop left on the screen.
    typeTime(int(reached) - 10);
    ASSERT_TRUE(changesFrom(stopped)) << "ten frames back looks like frame " << reached;
    typeTime(int(reached));
    EXPECT_TRUE(returnsTo(stopped)) << "frame " << reached << " reached afresh looks otherwise: "
                                    << titleview::differingPixels(view(), stopped)
                                    << " pixels differ";

    // A project of one frame plays that frame in place until stopped.
    std::string whyNot;
    const std::string oneFrame = playbacktest::writeAnimatedTitleProject(
        folders, "OneFrame.vqa", {.frameStart = 0, .frameEnd = 0}, whyNot);
    ASSERT_FALSE(oneFrame.empty()) << whyNot;
    const refpictures::Picture animated = view();
    ASSERT_TRUE(gestures().openThroughTheDialog(oneFrame));
    project = oneFrame;
    ASSERT_TRUE(changesFrom(animated)) << "the project of one frame did not come";
    // Its frame evaluated first: a project shows its objects as stored until the time moves.
    // The save comes after the typed time: once it is written the time has been taken, and the
    // view settles on the evaluated frame rather than on the stored one a busy program still
    // shows.
    typeTime(0);
    ASSERT_EQ(savedFrame(), 0.0);
    const refpictures::Picture oneFrameShown = settledView();
    ASSERT_TRUE(clickAt(kPlayX, kTransportY));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ASSERT_TRUE(clickAt(kPlayX, kTransportY));
    EXPECT_LE(titleview::differingPixels(settledView(), oneFrameShown),
              titleview::kSceneViewChangedPixels);
    EXPECT_EQ(savedFrame(), 0.0);
}

}  // namespace
