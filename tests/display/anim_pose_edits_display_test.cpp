// The object pose page's edits in the program on the X display, driven with xdotool over the
// animated title whose characters stand in a text block, each moving on its own, on a track of a
// pose, a transition and a pose. With the first pose's page on show: "Circle - Ring" chosen in
// the Distribute menu about the Y axis lays the characters out, in the project as Ctrl+S saves it
// and evaluated here at the pose's frames, on a circle of half the Size across about the layout's
// centre; "Fade Off" chosen on the visibility tab leaves the characters invisible at the pose's
// last frame. Ctrl+Z takes each step back (saving starts the undo history afresh, so each edit is
// undone, saved, made again and saved).

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim_pose.h"
#include "animation/anim_track.h"
#include "animation/anim_vis.h"
#include "animation/orvik_track_manager.h"
#include "core/scene_x.h"
#include "objects/base/object.h"
#include "tests/app/project_opened_with_cameras.h"
#include "tests/display/anim_page_display.h"
#include "tests/display/animated_title_project.h"
#include "tests/display/title_view_fixture.h"

namespace {

constexpr int kFirstPoseLast = 29, kTransitionLast = 59, kSecondPoseLast = 89;
constexpr int kCharacters = 20;
// In the frame window: the Distribute menu and its "Circle - Ring" item once it has opened, the
// Y box of the ring's axis, the panel's scroll bar right of its thumb (a page to the right, where
// the Pose Actions are), the visibility tab's button there, the visibility menu and its
// "Fade Off" item.
constexpr int kDistributeX = 354, kDistributeY = 693, kCircleRingX = 363, kCircleRingY = 509;
constexpr int kRingAxisYX = 360, kRingAxisYY = 719;
constexpr int kPageRightX = 600, kPageRightY = 838;
constexpr int kVisibilityTabX = 446, kVisibilityTabY = 677;
constexpr int kVisibilityMenuX = 532, kVisibilityMenuY = 708, kFadeOffX = 521, kFadeOffY = 808;
// The Size the ring's controls start at: the characters' pivots are half of it from the centre.
constexpr double kRingSize = 100.0;

// The saved project opened here: its characters at a frame of the title's track.
class SavedTitle {
  public:
    explicit SavedTitle(const std::string& path) : here_(path) {
        PtrArray<AnimTrack*> loaded;
        if (here_.scene())
            for (AnimTrack* track : OrvikTrackManager::collectSceneTracks(loaded))
                track->updateSegments(-1);
    }
    bool opened() const { return here_.scene() != nullptr; }
    AnimPose* firstPose() {
        PtrArray<AnimTrack*> loaded;
        for (AnimTrack* track : OrvikTrackManager::collectSceneTracks(loaded))
            if (track->getTrackType() == AnimTrack::kObjectTrack)
                return dynamic_cast<AnimPose*>(track->getSegment(0));
        return nullptr;
    }
    std::vector<Object*> charactersAt(int frame) {
        tracks_.goToTime(frame, true, false, true);
        std::vector<Object*> out;
        for (int c = 0; c < kCharacters; ++c)
            if (auto* o = dynamic_cast<Object*>(
                    here_.scene()->findMemberByName(("Char" + std::to_string(c)).c_str())))
                out.push_back(o);
        return out;
    }

  private:
    projecthere::OpenedWithCameras here_;
    OrvikTrackManager tracks_;
};

class AnimPoseEditsDisplayTest : public animpagedisplay::AnimPageDisplayTest {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        playbacktest::AnimatedTitleTimes times;
        times.currentFrame = 200;
        times.visibleEnd = 120;
        times.inTextBlock = true;
        times.segments = {{0, kFirstPoseLast, false},
                          {kFirstPoseLast + 1, kTransitionLast, true},
                          {kTransitionLast + 1, kSecondPoseLast, false}};
        ASSERT_NO_FATAL_FAILURE(startOn(times, "PoseEdits.vqa"));
    }

    // The first pose's bar clicked, its page shown with the Advanced set.
    void showFirstPosePage() {
        int barX = 0, barY = 0;
        ASSERT_TRUE(programtest::programWaitFor(
            [&] {
                const refpictures::Picture area = frameArea(animpagedisplay::kRowsSearchTop);
                for (int line = 0; line < area.height; ++line) {
                    int first = 0, last = 0;
                    if (!animpagedisplay::firstRunOf(area, line, animpagedisplay::kPoseFill, first,
                                                     last))
                        continue;
                    barX = (first + last) / 2;
                    barY = animpagedisplay::kRowsSearchTop + line + 8;
                    return true;
                }
                return false;
            },
            20000))
            << "no row shows the title's bars";
        ASSERT_TRUE(clickAt(barX, barY));
        ASSERT_TRUE(clickAt(animpagedisplay::kControlsTabX, animpagedisplay::kControlsTabY));
        ASSERT_TRUE(clickAt(animpagedisplay::kAdvancedBoxX, animpagedisplay::kAdvancedBoxY));
        ASSERT_TRUE(showsPageOf(animpagedisplay::kPoseFill)) << "the object pose page did not show";
    }
    void chooseRingAboutY() {
        ASSERT_TRUE(gestures().pickMenuItem(kDistributeX, kDistributeY, kCircleRingX,
                                            kCircleRingY))
            << "the Distribute menu";
        ASSERT_TRUE(clickAt(kRingAxisYX, kRingAxisYY));
    }
    void chooseFadeOff() {
        ASSERT_TRUE(gestures().pickMenuItem(kVisibilityMenuX, kVisibilityMenuY, kFadeOffX,
                                            kFadeOffY))
            << "the visibility menu";
    }
    // The project as Ctrl+S writes it, opened here.
    std::unique_ptr<SavedTitle> saved() {
        programtest::removedThenWritten(project, [&] { return gestures().keys({"ctrl+s"}); });
        return std::make_unique<SavedTitle>(project);
    }
};

// The largest relative difference of the characters' distances from the layout's centre in the
// ground plane to the radius.
double worstRingError(SavedTitle& title, int frame, double radius) {
    AnimPose* pose = title.firstPose();
    if (!pose) return 1e9;
    const std::vector<Object*> characters = title.charactersAt(frame);
    if (characters.size() != size_t(kCharacters)) return 1e9;
    const Vector3 centre = pose->getLayoutCenter();
    double worst = 0.0;
    for (Object* c : characters) {
        const Transform& t = c->getTransform();
        const Vector3 p = addVectors3(t.getOrigin(), t.getTranslate());
        const double d = std::hypot(p[0] - centre[0], p[2] - centre[2]);
        worst = std::max(worst, std::abs(d - radius) / radius);
    }
    return worst;
}

TEST_F(AnimPoseEditsDisplayTest, ACircleRingAndAFadeOffEachOneUndoStep) {
    ASSERT_NO_FATAL_FAILURE(showFirstPosePage());

    // The ring (two steps: the shape, then its axis) taken back by Ctrl+Z.
    ASSERT_NO_FATAL_FAILURE(chooseRingAboutY());
    ASSERT_TRUE(gestures().keys({"ctrl+z", "ctrl+z"}));
    {
        std::unique_ptr<SavedTitle> title = saved();
        ASSERT_TRUE(title->opened());
        ASSERT_NE(title->firstPose(), nullptr);
        EXPECT_EQ(title->firstPose()->getPoseSettings().distributeType,
                  PoseLayoutSettings::kDistributeNone);
        EXPECT_GT(worstRingError(*title, 15, kRingSize / 2), 0.01) << "the title is no ring";
    }
    ASSERT_NO_FATAL_FAILURE(chooseRingAboutY());
    {
        std::unique_ptr<SavedTitle> title = saved();
        ASSERT_TRUE(title->opened());
        ASSERT_NE(title->firstPose(), nullptr);
        EXPECT_EQ(title->firstPose()->getPoseSettings().distributeType,
                  PoseLayoutSettings::kCircleY);
        for (int frame : {0, 15, kFirstPoseLast})
            EXPECT_LT(worstRingError(*title, frame, kRingSize / 2), 0.001) << frame;
    }

    // A page to the right, the visibility tab; Fade Off over the whole pose taken back, then
    // chosen again.
    ASSERT_TRUE(clickAt(kPageRightX, kPageRightY));
    ASSERT_TRUE(clickAt(kVisibilityTabX, kVisibilityTabY));
    ASSERT_NO_FATAL_FAILURE(chooseFadeOff());
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    {
        std::unique_ptr<SavedTitle> title = saved();
        ASSERT_TRUE(title->opened());
        EXPECT_EQ(title->firstPose()->getVis().getVisType(), AnimVis::kOn);
        for (Object* c : title->charactersAt(kFirstPoseLast))
            EXPECT_DOUBLE_EQ(c->getOpacity(), 1.0) << c->getName();
    }
    ASSERT_NO_FATAL_FAILURE(chooseFadeOff());
    {
        std::unique_ptr<SavedTitle> title = saved();
        ASSERT_TRUE(title->opened());
        EXPECT_EQ(title->firstPose()->getVis().getVisType(), AnimVis::kFadeOff);
        for (Object* c : title->charactersAt(0))
            EXPECT_GT(c->getOpacity(), 0.99) << c->getName();
        const std::vector<Object*> atEnd = title->charactersAt(kFirstPoseLast);
        EXPECT_EQ(atEnd.size(), size_t(kCharacters));
        for (Object* c : atEnd)
            EXPECT_LT(c->getOpacity(), 0.01) << c->getName();
    }
}

}  // namespace
