// The Animation Timeline panel's add-pose button in the program on the X display, driven with
// xdotool over the animated title whose two poses end at frame 9: with the title selected and the
// time typed as 45, the button places a pose at 45 on the title's track (read back from the saved
// project), and Ctrl+Z takes it away again.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/display/animated_title_project.h"
#include "tests/display/title_view_fixture.h"

namespace {

// The panel's add-pose button and its time field, in the frame window's coordinates.
constexpr int kAddPoseX = 85, kAddPoseY = 637;
constexpr int kPoseTimeFieldX = 165, kPoseTimeFieldY = 698;

// The frames of the saved project's poses, in the order written: each "frameStart" of a pose
// block with the "frameEnd" after it.
struct SavedPose {
    int first, last;
};
std::vector<SavedPose> savedPoses(const std::string& text) {
    std::vector<SavedPose> poses;
    for (size_t at = text.find("AnimPose"); at != std::string::npos;
         at = text.find("AnimPose", at + 1)) {
        const size_t start = text.find("frameStart ", at);
        const size_t end = text.find("frameEnd ", at);
        const size_t next = text.find("AnimPose", at + 1);
        if (start == std::string::npos || end == std::string::npos) break;
        if (next != std::string::npos && (start > next || end > next)) continue;
        poses.push_back({std::atoi(text.c_str() + start + 11), std::atoi(text.c_str() + end + 9)});
    }
    return poses;
}

bool hasPoseFrom(const std::vector<SavedPose>& poses, int first) {
    for (const SavedPose& pose : poses)
        if (pose.first == first) return true;
    return false;
}

class TimelinePoseDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        std::string whyNot;
        project = playbacktest::writeAnimatedTitleProject(
            folders, "Posing.vqa", {.frameStart = 0, .frameEnd = 300, .posesEnd = 9}, whyNot);
        ASSERT_FALSE(project.empty()) << whyNot;
        ASSERT_TRUE(program.start({project}, folders.path("posing.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        ASSERT_TRUE(programtest::programWaitFor([&] { return hasDrawn(view()); }, 40000));
        // The layout whose panel places the constants above name.
        chooseLayout(1);
    }

    // Ctrl+S, then the saved project's poses.
    std::vector<SavedPose> savedProjectPoses() {
        return savedPoses(programtest::removedThenWritten(
            project, [&] { return gestures().keys({"ctrl+s"}); }));
    }

    std::string project;
};

TEST_F(TimelinePoseDisplayTest, TheAddPoseButtonPlacesAPoseAtTheTimeAndCtrlZTakesItBack) {
    const std::vector<SavedPose> before = savedProjectPoses();
    ASSERT_EQ(before.size(), 2u) << "the project's two poses";
    // The title selected selects its track; then the time 45 typed as timecode at 30 frames a
    // second.
    ASSERT_TRUE(gestures().keys({"ctrl+a"}));
    ASSERT_TRUE(clickAt(kPoseTimeFieldX, kPoseTimeFieldY));
    std::vector<std::string> keys{"End"};
    for (int i = 0; i < 16; ++i) keys.emplace_back("BackSpace");
    for (const char* c = "0:00:01:15"; *c; ++c)
        keys.emplace_back(*c == ':' ? "colon" : std::string(1, *c));
    keys.emplace_back("Return");
    ASSERT_TRUE(gestures().keys(keys));
    ASSERT_TRUE(clickAt(kAddPoseX, kAddPoseY));

    std::vector<SavedPose> added;
    ASSERT_TRUE(programtest::programWaitFor([&] {
        added = savedProjectPoses();
        return hasPoseFrom(added, 45);
    })) << "no pose at 45 among the " << added.size() << " saved";
    ASSERT_EQ(added.size(), 3u);
    // One second of frames at 30 a second.
    EXPECT_EQ(added.back().first, 45);
    EXPECT_EQ(added.back().last, 74);

    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    std::vector<SavedPose> undone;
    ASSERT_TRUE(programtest::programWaitFor([&] {
        undone = savedProjectPoses();
        return !hasPoseFrom(undone, 45);
    })) << "Ctrl+Z left the pose at 45";
    ASSERT_EQ(undone.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(undone[i].first, before[i].first);
        EXPECT_EQ(undone[i].last, before[i].last);
    }
}

}  // namespace
