// The Animation Controls panel in the program on the X display, driven with xdotool over the
// animated title whose track holds a pose, a transition and a pose: a click on the first pose's bar
// in the timeline, then on the panel's tab and its "Advanced" box, shows the object pose page with
// the pose's frames and its Parenting menu (compared with its reference picture); the project as
// Ctrl+S saves it holds the segments unparented. The camera chosen in the Parenting menu parents
// them, and Ctrl+Z takes that back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/display/anim_page_display.h"
#include "tests/display/animated_title_project.h"
#include "tests/display/title_view_fixture.h"

namespace {

// The title's segments: a pose, a transition, a pose.
constexpr int kPosePageFirstPoseLast = 29, kPosePageTransitionLast = 59,
              kPosePageSecondPoseLast = 89;
// The page's Parenting menu, and its second item ("Camera") once it has opened below it.
constexpr int kPosePageParentingX = 86, kPosePageParentingY = 783;
constexpr int kPosePageCameraItemX = 96, kPosePageCameraItemY = 833;

// The parent names of the title track's segments as saved, in order.
std::vector<std::string> savedSegmentParents(const std::string& text) {
    std::vector<std::string> out;
    size_t at = text.find("Title_AnimTrack");
    const size_t end = text.find("end AnimTrack", at);
    while (at != std::string::npos && at < end) {
        at = text.find("parentNode ", at);
        if (at == std::string::npos || at > end) break;
        const size_t open = text.find('"', at);
        const size_t close = text.find('"', open + 1);
        out.push_back(text.substr(open + 1, close - open - 1));
        at = close;
    }
    return out;
}

class AnimPosePageDisplayTest : public animpagedisplay::AnimPageDisplayTest {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        playbacktest::AnimatedTitleTimes times;
        times.currentFrame = 200;
        times.visibleEnd = 120;
        times.segments = {{0, kPosePageFirstPoseLast, false},
                          {kPosePageFirstPoseLast + 1, kPosePageTransitionLast, true},
                          {kPosePageTransitionLast + 1, kPosePageSecondPoseLast, false}};
        ASSERT_NO_FATAL_FAILURE(startOn(times, "Parenting.vqa"));
    }

    // The middle of the title row's first pose bar (frame window coordinates).
    bool findFirstPoseBar(int& x, int& y) {
        return programtest::programWaitFor(
            [&] {
                const refpictures::Picture area = frameArea(animpagedisplay::kRowsSearchTop);
                for (int line = 0; line < area.height; ++line) {
                    int first = 0, last = 0, tFirst = 0, tLast = 0;
                    if (!animpagedisplay::firstRunOf(area, line, animpagedisplay::kPoseFill, first,
                                                     last))
                        continue;
                    if (!animpagedisplay::firstRunOf(area, line, animpagedisplay::kTransitionFill,
                                                     tFirst, tLast))
                        continue;
                    if (tFirst <= last) continue;
                    x = (first + last) / 2;
                    y = animpagedisplay::kRowsSearchTop + line + 8;
                    return true;
                }
                return false;
            },
            20000);
    }
    std::vector<std::string> savedParents() {
        return savedSegmentParents(
            programtest::removedThenWritten(project, [&] { return gestures().keys({"ctrl+s"}); }));
    }
    void chooseCamera() {
        ASSERT_TRUE(gestures().pickMenuItem(kPosePageParentingX, kPosePageParentingY,
                                            kPosePageCameraItemX, kPosePageCameraItemY))
            << "the Parenting menu";
    }
};

TEST_F(AnimPosePageDisplayTest, APoseBarShowsItsPage) {
    int barX = 0, barY = 0;
    ASSERT_TRUE(findFirstPoseBar(barX, barY)) << "no row shows the title's bars";
    ASSERT_TRUE(clickAt(barX, barY));
    ASSERT_TRUE(clickAt(animpagedisplay::kControlsTabX, animpagedisplay::kControlsTabY));
    ASSERT_TRUE(clickAt(animpagedisplay::kAdvancedBoxX, animpagedisplay::kAdvancedBoxY));
    ASSERT_TRUE(showsPageOf(animpagedisplay::kPoseFill)) << "the object pose page did not show";
    EXPECT_TRUE(refpictures::matchesReferenceFile(
        panelArea(), titleview::kSceneViewReferences + "/anim_object_pose_page.png",
        "anim_object_pose_page", animpagedisplay::kPageTolerance,
        titleview::sceneViewScreenshots()));

    // The title is not parented to anything as the project was written.
    EXPECT_EQ(savedParents(), (std::vector<std::string>{"", "", ""}));

    // The camera chosen in the Parenting menu parents the pose and the segments after it, in one
    // undo step: taken back by Ctrl+Z, then chosen again and saved (saving starts the undo
    // history afresh, so the undo comes first).
    chooseCamera();
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    EXPECT_EQ(savedParents(), (std::vector<std::string>{"", "", ""}));
    chooseCamera();
    const std::vector<std::string> parented = savedParents();
    ASSERT_EQ(parented.size(), 3u);
    EXPECT_NE(parented[0], "");
    EXPECT_EQ(parented[1], parented[0]);
    EXPECT_EQ(parented[2], parented[0]);
}

}  // namespace
