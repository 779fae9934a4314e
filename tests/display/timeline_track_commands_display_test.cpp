// The Animation Timeline panel's "Track Commands" menu in the program on the X display, driven
// with xdotool over the animated title on its one object track: with a character selected,
// Delete Track answered Yes takes the title's track away and Ctrl+Z gives it back with its
// poses; Add Camera Track puts a camera track with its first pose on the timeline. Each read
// back from the saved project.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/display/animated_title_project.h"
#include "tests/display/title_view_fixture.h"

namespace {

// The "Track Commands" menu left of the transport, in the frame window's coordinates; its items
// as the keys reach them (the separator skipped).
constexpr int kTrackCommandsX = 110, kTrackCommandsY = 665;
constexpr int kAddCameraTrackItem = 1, kDeleteTrackItem = 4;
// An empty place of the panel, under the ruler.
constexpr int kTrackPanelEmptyX = 400, kTrackPanelEmptyY = 800;
// "Yes" in the question's window.
constexpr int kTrackQuestionYesX = 284, kTrackQuestionYesY = 157;

// The saved project's tracks in the order written: each track's type and the frames of the poses
// written after it, up to the next track, as "\"object\" 0..4 5..9".
std::vector<std::string> savedTracks(const std::string& text) {
    std::vector<std::string> tracks;
    for (size_t at = text.find("begin AnimTrack"); at != std::string::npos;
         at = text.find("begin AnimTrack", at + 1)) {
        const size_t blockEnd = std::min(text.find("begin AnimTrack", at + 1), text.size());
        std::string track;
        const size_t type = text.find("trackType ", at);
        if (type < blockEnd) track = text.substr(type + 10, text.find('\n', type) - type - 10);
        for (size_t pose = text.find("begin AnimPose", at); pose < blockEnd;
             pose = text.find("begin AnimPose", pose + 1)) {
            const size_t start = text.find("frameStart ", pose);
            const size_t end = text.find("frameEnd ", pose);
            track += " " + std::to_string(std::atoi(text.c_str() + start + 11)) + ".." +
                     std::to_string(std::atoi(text.c_str() + end + 9));
        }
        tracks.push_back(track);
    }
    return tracks;
}

std::string listedTracks(const std::vector<std::string>& tracks) {
    std::string text;
    for (const std::string& track : tracks) text += " [" + track + "]";
    return text;
}

class TimelineTrackCommandsDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        std::string whyNot;
        project = playbacktest::writeAnimatedTitleProject(
            folders, "Tracks.vqa", {.frameStart = 0, .frameEnd = 300, .posesEnd = 9}, whyNot);
        ASSERT_FALSE(project.empty()) << whyNot;
        ASSERT_TRUE(program.start({project}, folders.path("tracks.stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        ASSERT_TRUE(programtest::programWaitFor([&] { return hasDrawn(view()); }, 40000));
        chooseLayout(1);
    }

    std::vector<std::string> savedProjectTracks() {
        return savedTracks(programtest::removedThenWritten(
            project, [&] { return gestures().keys({"ctrl+s"}); }));
    }
    ::testing::AssertionResult chooseTrackCommand(int item) {
        return gestures().chooseMenuItemByKeys(kTrackCommandsX, kTrackCommandsY, item);
    }

    std::string project;
};

TEST_F(TimelineTrackCommandsDisplayTest, DeleteTrackUndoneAndACameraTrackAdded) {
    const std::vector<std::string> before = savedProjectTracks();
    ASSERT_EQ(before.size(), 1u) << listedTracks(before);

    // The title's R selected (its track with it), its track deleted after the question; the
    // view loses the title. (A save empties the history: Ctrl+Z comes before the next save.)
    const refpictures::Picture unselected = view();
    ASSERT_TRUE(clickAt(titleview::kCharacterX, titleview::kCharacterY));
    ASSERT_TRUE(changesFrom(unselected)) << "the click did not pick the character";
    const refpictures::Picture selected = view();
    ASSERT_TRUE(gestures().answerQuestionAfter(
        [&] { return bool(chooseTrackCommand(kDeleteTrackItem)); }, kTrackQuestionYesX,
        kTrackQuestionYesY));
    ASSERT_TRUE(changesFrom(selected)) << "the title stayed in the view";
    ASSERT_TRUE(clickAt(kTrackPanelEmptyX, kTrackPanelEmptyY));
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    const std::vector<std::string> undone = savedProjectTracks();
    EXPECT_EQ(undone, before) << listedTracks(undone);

    // A camera track with its first pose, leading the timeline.
    ASSERT_TRUE(chooseTrackCommand(kAddCameraTrackItem));
    std::vector<std::string> added;
    ASSERT_TRUE(programtest::programWaitFor([&] {
        added = savedProjectTracks();
        return added.size() == 2;
    })) << listedTracks(added);
    EXPECT_EQ(added[0].rfind("\"camera\" ", 0), 0u) << listedTracks(added);
    EXPECT_EQ(added[1], before[0]);
}

}  // namespace
