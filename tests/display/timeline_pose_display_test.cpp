// The Animation Timeline panel's add-pose button in the program on the X display, driven with
// xdotool over the animated title whose two poses end at frame 9: with a character of the title
// selected and the time typed as 45, the button places a pose at 45 on the title's track, and
// Ctrl+Z takes it away again (both read back from the saved project).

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
// An empty place of the panel, under the ruler.
constexpr int kPanelEmptyX = 400, kPanelEmptyY = 800;

// The frames of the saved project's poses, in the order written: the "frameStart" and
// "frameEnd" lines of each "begin AnimPose" block.
struct SavedPose {
    int first, last;
};
std::vector<SavedPose> savedPoses(const std::string& text) {
    std::vector<SavedPose> poses;
    for (size_t at = text.find("begin AnimPose"); at != std::string::npos;
         at = text.find("begin AnimPose", at + 1)) {
        const size_t blockEnd = text.find("end AnimPose", at);
        const size_t start = text.find("frameStart ", at);
        const size_t end = text.find("frameEnd ", at);
        if (blockEnd == std::string::npos || start > blockEnd || end > blockEnd) continue;
        poses.push_back({std::atoi(text.c_str() + start + 11), std::atoi(text.c_str() + end + 9)});
    }
    return poses;
}

std::string listed(const std::vector<SavedPose>& poses) {
    std::string text;
    for (const SavedPose& pose : poses)
        text += " " + std::to_string(pose.first) + ".." + std::to_string(pose.last);
    return text;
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
    ASSERT_EQ(before.size(), 2u) << "the project's two poses:" << listed(before);
    // A click on the title's R (its first pose stands as the still title does) selects it, and
    // with it the title's track; then the time 45 typed as timecode at 30 frames a second.
    const refpictures::Picture unselected = view();
    ASSERT_TRUE(clickAt(titleview::kCharacterX, titleview::kCharacterY));
    ASSERT_TRUE(changesFrom(unselected)) << "the click did not pick the character";
    ASSERT_TRUE(clickAt(kPoseTimeFieldX, kPoseTimeFieldY));
    std::vector<std::string> keys{"End"};
    for (int i = 0; i < 16; ++i) keys.emplace_back("BackSpace");
    for (const char* c = "0:00:01:15"; *c; ++c)
        keys.emplace_back(*c == ':' ? "colon" : std::string(1, *c));
    keys.emplace_back("Return");
    ASSERT_TRUE(gestures().keys(keys));
    // A save clears the undo history: the pose is placed and taken back before the first save,
    // then placed again and saved. Ctrl+Z in the time field would be the field's own: a click on
    // the panel's empty area gives the main window the keyboard, the title staying selected.
    ASSERT_TRUE(clickAt(kAddPoseX, kAddPoseY));
    ASSERT_TRUE(clickAt(kPanelEmptyX, kPanelEmptyY));
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    const std::vector<SavedPose> undone = savedProjectPoses();
    ASSERT_EQ(undone.size(), before.size()) << "Ctrl+Z left" << listed(undone);
    for (size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(undone[i].first, before[i].first);
        EXPECT_EQ(undone[i].last, before[i].last);
    }

    ASSERT_TRUE(clickAt(kAddPoseX, kAddPoseY));
    std::vector<SavedPose> added;
    ASSERT_TRUE(programtest::programWaitFor([&] {
        added = savedProjectPoses();
        return hasPoseFrom(added, 45);
    })) << "no pose at 45 among" << listed(added);
    ASSERT_EQ(added.size(), 3u) << listed(added);
    // One second of frames at 30 a second.
    EXPECT_EQ(added.back().first, 45);
    EXPECT_EQ(added.back().last, 74);
}

}  // namespace
