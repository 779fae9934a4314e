// The multi-track timeline of the program on the X display, driven with xdotool over an animated
// title whose track holds a pose, a transition and a pose: the track's row shows the three bars
// in their colours; a pose bar dragged 30 frames right starts 30 frames later, a transition's end
// dragged 10 frames right ends 10 frames later, and Ctrl+Z takes back each. The frames are read
// from the project as Ctrl+S saves it (which empties the undo history: each edit is made, undone,
// saved, then made again and saved).

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/display/animated_title_project.h"
#include "tests/display/title_view_fixture.h"

namespace {

// The Animation Timeline panel's rows start below this in the frame window.
constexpr int kTimelineRowsSearchTop = 700;
// The bars' fill colours on an object track: poses, transitions.
constexpr int kTimelineBarPoseFill[3] = {96, 113, 145};
constexpr int kTimelineBarTransitionFill[3] = {159, 169, 194};
// The title's segments: frames of the pose, the transition and the pose.
constexpr int kBarsFirstPoseLast = 29, kBarsTransitionLast = 59, kBarsSecondPoseFirst = 60,
              kBarsSecondPoseLast = 89;
// The marker stays far from the drags, so that no edge stops on it; the timeline shows enough of
// the frames to give each a few pixels.
constexpr int kTimelineBarsMarkerFrame = 200, kTimelineBarsVisibleEnd = 120;

bool hasTimelineBarColour(const refpictures::Picture& p, int x, int y, const int (&rgb)[3]) {
    const size_t at = (size_t(y) * p.width + x) * 4;
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(p.rgba[at + c]) - rgb[c]) > 3) return false;
    return true;
}

// A run of pixels of one colour along a line: its first and last x.
struct TimelineBarRun {
    int first = 0;
    int last = 0;
    bool transition = false;
};

// The runs of pose and transition fill along the line y, left to right.
std::vector<TimelineBarRun> timelineBarRuns(const refpictures::Picture& p, int y) {
    std::vector<TimelineBarRun> runs;
    for (int x = 0; x < p.width; ++x) {
        const bool pose = hasTimelineBarColour(p, x, y, kTimelineBarPoseFill);
        const bool transition = !pose && hasTimelineBarColour(p, x, y, kTimelineBarTransitionFill);
        if (!pose && !transition) continue;
        if (!runs.empty() && runs.back().last == x - 1 && runs.back().transition == transition)
            runs.back().last = x;
        else
            runs.push_back({x, x, transition});
    }
    return runs;
}

// The title track's segments in a saved project, as "first-last" in order.
std::vector<std::string> savedTitleSegments(const std::string& text) {
    std::vector<std::string> out;
    size_t at = text.find("Title_AnimTrack");
    const size_t end = text.find("end AnimTrack", at);
    while (at != std::string::npos && at < end) {
        at = text.find("frameStart ", at);
        if (at == std::string::npos || at > end) break;
        const int first = std::atoi(text.c_str() + at + 11);
        at = text.find("frameEnd ", at);
        if (at == std::string::npos || at > end) break;
        out.push_back(std::to_string(first) + "-" + std::to_string(std::atoi(text.c_str() + at + 9)));
    }
    return out;
}

class TimelineBarsDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        std::string whyNot;
        playbacktest::AnimatedTitleTimes times;
        times.currentFrame = kTimelineBarsMarkerFrame;
        times.visibleEnd = kTimelineBarsVisibleEnd;
        times.segments = {{0, kBarsFirstPoseLast, false},
                          {kBarsFirstPoseLast + 1, kBarsTransitionLast, true},
                          {kBarsSecondPoseFirst, kBarsSecondPoseLast, false}};
        project = playbacktest::writeAnimatedTitleProject(folders, "Bars.vqa", times, whyNot);
        ASSERT_FALSE(project.empty()) << whyNot;
        ASSERT_TRUE(program.start({project}, folders.path("bars.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        ASSERT_TRUE(programtest::programWaitFor([&] { return hasDrawn(view()); }, 40000));
    }

    // The frame window below the rows' top.
    refpictures::Picture rowsArea() {
        const auto [width, height] = screen.sizeOf(frame);
        return screen.grab(frame, 0, kTimelineRowsSearchTop, width, height - kTimelineRowsSearchTop);
    }
    // Waits for a row showing pose, transition, pose; its line's y (frame window) and the runs.
    bool findTitleRow(int& y, std::vector<TimelineBarRun>& runs) {
        return programtest::programWaitFor(
            [&] {
                const refpictures::Picture area = rowsArea();
                for (int line = 0; line < area.height; ++line) {
                    runs = timelineBarRuns(area, line);
                    if (runs.size() == 3 && !runs[0].transition && runs[1].transition &&
                        !runs[2].transition) {
                        // The middle of the bars' height: a few lines further down.
                        y = kTimelineRowsSearchTop + line + 8;
                        return true;
                    }
                }
                return false;
            },
            20000);
    }
    // Ctrl+S, then the title track's segments as saved.
    std::vector<std::string> saved() {
        const std::string text = programtest::removedThenWritten(
            project, [&] { return gestures().keys({"ctrl+s"}); });
        return savedTitleSegments(text);
    }
    // A press at x, the pointer moved to toX in steps, the release.
    bool drag(int x, int y, int toX) {
        const std::string w = std::to_string(frame), ys = std::to_string(y);
        std::vector<std::string> args{"mousemove", "--window", w, std::to_string(x), ys,
                                      "mousedown", "1"};
        for (int step = 1; step <= 4; ++step) {
            const int at = x + (toX - x) * step / 4;
            args.insert(args.end(), {"sleep", "0.1", "mousemove", "--window", w,
                                     std::to_string(at), ys});
        }
        args.insert(args.end(), {"sleep", "0.1", "mouseup", "1", "mousemove", "1270", "1010"});
        return displaytest::xdo(args);
    }

    std::string project;
};

TEST_F(TimelineBarsDisplayTest, BarsDragAndStretchAndCtrlZTakesEachBack) {
    int y = 0;
    std::vector<TimelineBarRun> runs;
    ASSERT_TRUE(findTitleRow(y, runs)) << "no row shows the title's pose, transition and pose";
    // The fill starts a pixel in from a bar's left edge (its light edge line); the frames' pixels
    // follow from the second pose's left edge, 60 frames on.
    const int left0 = runs[0].first - 1;
    const double perFrame = double(runs[2].first - runs[0].first) / kBarsSecondPoseFirst;
    ASSERT_GT(perFrame, 2.0) << "the frames are too narrow to be told apart";
    const auto middleOf = [&](int f) { return left0 + int((f + 0.5) * perFrame); };
    // The transition's bar ends where the second pose's begins.
    EXPECT_NEAR(runs[1].last + 2, runs[2].first - 1, 1);

    // (Saving empties the undo history: each edit is undone before the project is saved.)
    // The second pose, held by its body, 30 frames right; Ctrl+Z puts it back.
    const std::vector<std::string> original{"0-29", "30-59", "60-89"};
    ASSERT_TRUE(drag(middleOf(75), y, middleOf(105)));
    std::vector<TimelineBarRun> moved;
    ASSERT_TRUE(programtest::programWaitFor([&] {
        return findTitleRow(y, moved) && moved[2].first > runs[2].first + int(25 * perFrame);
    })) << "the pose's bar did not move";
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    EXPECT_EQ(saved(), original);
    ASSERT_TRUE(drag(middleOf(75), y, middleOf(105)));
    EXPECT_EQ(saved(), (std::vector<std::string>{"0-29", "30-59", "90-119"}));

    // The transition, held by its end, 10 frames right into the freed frames; Ctrl+Z takes it
    // back.
    ASSERT_TRUE(drag(runs[1].last, y, middleOf(69)));
    ASSERT_TRUE(programtest::programWaitFor([&] {
        return findTitleRow(y, moved) && moved[1].last > runs[1].last + int(5 * perFrame);
    })) << "the transition's bar did not stretch";
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    EXPECT_EQ(saved(), (std::vector<std::string>{"0-29", "30-59", "90-119"}));
    ASSERT_TRUE(drag(runs[1].last, y, middleOf(69)));
    EXPECT_EQ(saved(), (std::vector<std::string>{"0-29", "30-69", "90-119"}));
}

}  // namespace
