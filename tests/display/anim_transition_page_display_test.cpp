// The Animation Controls panel's transition page in the program on the X display, driven with
// xdotool over the animated title whose track holds a pose, a transition (frames 30 to 59) and a
// pose: a click on the transition's bar in the timeline, then on the panel's tab and its
// "Advanced" box, shows the object transition page filled in from the transition (compared with
// its reference picture). A Cascade typed into its field changes where the title's characters
// stand at the transition's middle frame, and Ctrl+Z puts them back; the Cascade typed again, then
// an Arch, each leaves the characters where the track, read from the saved project and evaluated
// at that frame in this process, puts them. A preset chosen from the page's Transition Presets
// menu shows its values on the page, and Ctrl+Z takes it back.

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/animation_presets.h"
#include "animation/orvik_track_manager.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "tests/display/anim_page_display.h"
#include "tests/display/animated_title_project.h"
#include "tests/display/saved_placements.h"
#include "tests/display/title_view_fixture.h"
#include "tests/document/project_opened_here.h"

namespace {

// The title's segments, and the transition's middle frame as the timeline's time field takes it
// (30 frames a second).
constexpr int kTransitionPageFirst = 30, kTransitionPageLast = 59;
constexpr const char* kTransitionPageMiddleTime = "0:00:01:15";
constexpr int kTransitionPageMiddleFrame = 45;
// The page's Cascade and Arch number fields, the timeline's time field, and the document window's
// caption, a neutral place to give the main window the keyboard (frame window coordinates).
constexpr int kTransitionPageCascadeX = 255, kTransitionPageCascadeY = 728;
constexpr int kTransitionPageArchX = 548, kTransitionPageArchY = 690;
constexpr int kTransitionPageTimeFieldX = 165, kTransitionPageTimeFieldY = 698;
constexpr int kTransitionPageCaptionX = 500, kTransitionPageCaptionY = 62;
// A page that differs from its first look by more pixels than this shows something else (the
// Cascade typed changes some 140: its field and its slider's handle).
constexpr int kTransitionPageChangedPixels = 40;
// Characters placed alike by the program and here: to within what the file's digits keep.
constexpr double kTransitionPagePlaceTolerance = 1e-6;
// The Transition Presets menu (frame window coordinates), and the key steps down to its first
// preset: past "Save Preset...", "Rename Preset..." and "Delete Preset".
constexpr int kTransitionPresetsX = 340, kTransitionPresetsY = 651;
constexpr int kFirstTransitionPresetItem = 4;
// A transition preset as the program writes one: the sequence's lines, then the path's, then
// the path action's (none: its defaults).
constexpr const char* kQuickCascadePreset =
    " overlap 100\nend AnimSequenceParams\n\n bowAmount 60\nend AnimPath\n\n";

// The number after the keyword in the first block of the kind in a saved project; NaN when none.
double savedBlockValue(const std::string& text, const char* block, const char* keyword) {
    const size_t begin = text.find(std::string("begin ") + block + "\n");
    const size_t end = text.find(std::string("end ") + block + "\n", begin);
    const size_t at = text.find(std::string(" ") + keyword + " ", begin);
    if (begin == std::string::npos || at == std::string::npos || at > end) return std::nan("");
    return std::atof(text.c_str() + at + std::string(keyword).size() + 2);
}

// The characters' translates of the title ("Char0" on).
std::vector<std::array<double, 3>> characterPlaces(const savedplacements::Placements& p) {
    std::vector<std::array<double, 3>> out;
    for (const std::string& name : p.names)
        if (name.rfind("Char", 0) == 0) out.push_back(p.translates.at(name));
    return out;
}

bool placedAlike(const std::vector<std::array<double, 3>>& a,
                 const std::vector<std::array<double, 3>>& b) {
    if (a.size() != b.size() || a.empty()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        for (int c = 0; c < 3; ++c)
            if (std::fabs(a[i][c] - b[i][c]) > kTransitionPagePlaceTolerance) return false;
    return true;
}

// The characters where this process puts them: the saved project opened through a scene manager
// of its own and its tracks evaluated at the frame.
std::vector<std::array<double, 3>> placesEvaluatedHere(const std::string& project, double frame) {
    projecthere::ProjectOpenedHere here(project);
    std::vector<std::array<double, 3>> out;
    SceneX* scene = here.scene();
    if (!scene) return out;
    OrvikTrackManager tracks;
    tracks.goToTime(frame, true, false, true);
    for (int c = 0;; ++c) {
        auto* node =
            dynamic_cast<DAGNode*>(scene->findMemberByName(("Char" + std::to_string(c)).c_str()));
        if (!node) break;
        const Vector3 t = node->getTransform().getTranslate();
        out.push_back({t[0], t[1], t[2]});
    }
    return out;
}

class AnimTransitionPageDisplayTest : public animpagedisplay::AnimPageDisplayTest {
  protected:
    void SetUp() override {
        SET_UP_PROGRAM_DISPLAY_OR_SKIP(screen);
        playbacktest::AnimatedTitleTimes times;
        times.currentFrame = kTransitionPageMiddleFrame;
        times.visibleEnd = 120;
        times.inTextBlock = true;
        times.segments = {{0, kTransitionPageFirst - 1, false},
                          {kTransitionPageFirst, kTransitionPageLast, true},
                          {kTransitionPageLast + 1, 89, false}};
        // The preset the page's Transition Presets menu offers: its folder is the program's.
        const APath preset = getAnimPresetPath(kTransitionPresetsFolder, "Quick Cascade");
        std::filesystem::create_directories(std::filesystem::path(preset.c_str()).parent_path());
        std::ofstream(preset.c_str()) << kQuickCascadePreset;
        ASSERT_NO_FATAL_FAILURE(startOn(times, "Transition.vqa"));
    }

    // The middle of the title row's transition bar (frame window coordinates).
    bool findTransitionBar(int& x, int& y) {
        return programtest::programWaitFor(
            [&] {
                const refpictures::Picture area = frameArea(animpagedisplay::kRowsSearchTop);
                for (int line = 0; line < area.height; ++line) {
                    int first = 0, last = 0;
                    if (!animpagedisplay::firstRunOf(area, line, animpagedisplay::kTransitionFill,
                                                     first, last))
                        continue;
                    x = (first + last) / 2;
                    y = animpagedisplay::kRowsSearchTop + line + 8;
                    return true;
                }
                return false;
            },
            20000);
    }
    // A value typed into the number field at the point, as a user replaces it.
    void typeInto(int x, int y, const char* text) {
        ASSERT_TRUE(clickAt(x, y));
        std::vector<std::string> keys{"End"};
        for (int i = 0; i < 16; ++i)
            keys.emplace_back("BackSpace");
        for (const char* c = text; *c; ++c)
            keys.emplace_back(*c == ':' ? "colon" : std::string(1, *c));
        keys.emplace_back("Return");
        ASSERT_TRUE(gestures().keys(keys));
    }
    // A value typed into a field of the transition page (the panel's tab first).
    void typeOnPage(int x, int y, const char* text) {
        ASSERT_TRUE(clickAt(animpagedisplay::kControlsTabX, animpagedisplay::kControlsTabY));
        typeInto(x, y, text);
    }
    // The timeline's marker taken to the transition's middle (an edit takes it to the start of
    // the transition), then the keyboard given back to the main window.
    void goToTheMiddle() {
        ASSERT_TRUE(clickAt(animpagedisplay::kTimelineTabX, animpagedisplay::kTimelineTabY));
        typeInto(kTransitionPageTimeFieldX, kTransitionPageTimeFieldY, kTransitionPageMiddleTime);
        ASSERT_TRUE(clickAt(kTransitionPageCaptionX, kTransitionPageCaptionY));
    }
    // Ctrl+S, then the saved project's text.
    std::string saved() {
        return programtest::removedThenWritten(project,
                                               [&] { return gestures().keys({"ctrl+s"}); });
    }
    // The project saved with the marker at the transition's middle: a busy program may take the
    // first keys of the time before its field has the keyboard, so the time is typed again until
    // the saved project holds it.
    std::string savedAtTheMiddle() {
        std::string text;
        programtest::programWaitFor(
            [&] {
                goToTheMiddle();
                text = saved();
                return playbacktest::savedCurrentFrame(text) == kTransitionPageMiddleFrame;
            },
            60000);
        return text;
    }
    // The value typed into a field of the page until the saved project holds it in the block's
    // keyword (the project then saved at the middle frame).
    std::string savedWithTyped(int x, int y, const char* text, const char* block,
                               const char* keyword) {
        std::string project;
        programtest::programWaitFor(
            [&] {
                typeOnPage(x, y, text);
                project = savedAtTheMiddle();
                return savedBlockValue(project, block, keyword) == std::atof(text);
            },
            60000);
        return project;
    }
    // Whether the page looks as it did when the transition was first shown, once it does (or,
    // with shown false, once it no longer does).
    bool pageShowsAsFirstShown(bool shown) {
        refpictures::Picture reference;
        if (!refpictures::readPng(
                titleview::kSceneViewReferences + "/anim_object_transition_page.png", reference))
            return false;
        return programtest::programWaitFor(
            [&] {
                const int off =
                    refpictures::countDifferences(panelArea(), reference,
                                                  animpagedisplay::kPageTolerance.perChannel)
                        .off;
                return (off <= kTransitionPageChangedPixels) == shown;
            },
            20000);
    }
    std::vector<std::array<double, 3>> savedPlaces(const std::string& text) {
        return characterPlaces(savedplacements::readPlacements(text));
    }
};

TEST_F(AnimTransitionPageDisplayTest, ATransitionBarShowsItsPageAndItsEditsMoveTheTitle) {
    int barX = 0, barY = 0;
    ASSERT_TRUE(findTransitionBar(barX, barY)) << "no row shows the title's transition";
    ASSERT_TRUE(clickAt(barX, barY));
    ASSERT_TRUE(clickAt(animpagedisplay::kControlsTabX, animpagedisplay::kControlsTabY));
    ASSERT_TRUE(clickAt(animpagedisplay::kAdvancedBoxX, animpagedisplay::kAdvancedBoxY));
    ASSERT_TRUE(showsPageOf(animpagedisplay::kTransitionFill))
        << "the object transition page did not show";
    EXPECT_TRUE(refpictures::matchesReferenceFile(
        panelArea(), titleview::kSceneViewReferences + "/anim_object_transition_page.png",
        "anim_object_transition_page", animpagedisplay::kPageTolerance,
        titleview::sceneViewScreenshots()));

    const std::string before = savedAtTheMiddle();
    ASSERT_EQ(savedBlockValue(before, "AnimSequenceParams", "overlap"), 0);
    const std::vector<std::array<double, 3>> still = savedPlaces(before);
    ASSERT_EQ(still.size(), 20u);

    // The Cascade typed shows on the page; Ctrl+Z (the main window given the keyboard first, and
    // before any save, which starts the undo history afresh) gives the page back as it was and
    // the characters their places at the middle.
    typeOnPage(kTransitionPageCascadeX, kTransitionPageCascadeY, "100");
    ASSERT_TRUE(pageShowsAsFirstShown(false)) << "the Cascade typed did not show";
    ASSERT_TRUE(clickAt(kTransitionPageCaptionX, kTransitionPageCaptionY));
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    EXPECT_TRUE(pageShowsAsFirstShown(true)) << "Ctrl+Z did not give the page back";
    const std::string undone = savedAtTheMiddle();
    EXPECT_EQ(savedBlockValue(undone, "AnimSequenceParams", "overlap"), 0);
    EXPECT_TRUE(placedAlike(savedPlaces(undone), still)) << "Ctrl+Z did not put the title back";

    // One after the other: the characters stand where the track puts them for that cascade.
    const std::string cascaded = savedWithTyped(kTransitionPageCascadeX, kTransitionPageCascadeY,
                                                "100", "AnimSequenceParams", "overlap");
    EXPECT_EQ(savedBlockValue(cascaded, "AnimSequenceParams", "overlap"), 100);
    const std::vector<std::array<double, 3>> cascadedPlaces = savedPlaces(cascaded);
    EXPECT_FALSE(placedAlike(cascadedPlaces, still)) << "the cascade moved nothing";
    EXPECT_TRUE(
        placedAlike(cascadedPlaces, placesEvaluatedHere(project, kTransitionPageMiddleFrame)));

    // An arch bows their paths.
    const std::string arched =
        savedWithTyped(kTransitionPageArchX, kTransitionPageArchY, "60", "AnimPath", "bowAmount");
    EXPECT_EQ(savedBlockValue(arched, "AnimPath", "bowAmount"), 60);
    const std::vector<std::array<double, 3>> archedPlaces = savedPlaces(arched);
    EXPECT_FALSE(placedAlike(archedPlaces, cascadedPlaces)) << "the arch moved nothing";
    EXPECT_TRUE(
        placedAlike(archedPlaces, placesEvaluatedHere(project, kTransitionPageMiddleFrame)));
}

// A transition preset chosen from the page's Transition Presets menu: its cascade and arch show
// on the page and are the transition's in the saved project; Ctrl+Z gives the page and the
// transition their old settings back.
TEST_F(AnimTransitionPageDisplayTest, ATransitionPresetFromItsMenuShowsOnThePageAndUndoes) {
    int barX = 0, barY = 0;
    ASSERT_TRUE(findTransitionBar(barX, barY)) << "no row shows the title's transition";
    ASSERT_TRUE(clickAt(barX, barY));
    ASSERT_TRUE(clickAt(animpagedisplay::kControlsTabX, animpagedisplay::kControlsTabY));
    ASSERT_TRUE(clickAt(animpagedisplay::kAdvancedBoxX, animpagedisplay::kAdvancedBoxY));
    ASSERT_TRUE(showsPageOf(animpagedisplay::kTransitionFill))
        << "the object transition page did not show";
    const std::string before = savedAtTheMiddle();
    const double archBefore = savedBlockValue(before, "AnimPath", "bowAmount");
    ASSERT_EQ(savedBlockValue(before, "AnimSequenceParams", "overlap"), 0);
    ASSERT_NE(archBefore, 60);
    ASSERT_TRUE(clickAt(animpagedisplay::kControlsTabX, animpagedisplay::kControlsTabY));
    ASSERT_TRUE(pageShowsAsFirstShown(true));

    // Chosen, it shows; Ctrl+Z (before any save, which starts the undo history afresh) gives the
    // page and the transition back.
    ASSERT_TRUE(gestures().chooseMenuItemByKeys(kTransitionPresetsX, kTransitionPresetsY,
                                                kFirstTransitionPresetItem));
    ASSERT_TRUE(pageShowsAsFirstShown(false)) << "the preset's values did not show";
    ASSERT_TRUE(clickAt(kTransitionPageCaptionX, kTransitionPageCaptionY));
    ASSERT_TRUE(gestures().keys({"ctrl+z"}));
    EXPECT_TRUE(pageShowsAsFirstShown(true)) << "Ctrl+Z did not give the page back";
    const std::string undone = savedAtTheMiddle();
    EXPECT_EQ(savedBlockValue(undone, "AnimSequenceParams", "overlap"), 0);
    EXPECT_EQ(savedBlockValue(undone, "AnimPath", "bowAmount"), archBefore);

    // Chosen again, the transition holds the preset's settings.
    ASSERT_TRUE(clickAt(animpagedisplay::kControlsTabX, animpagedisplay::kControlsTabY));
    ASSERT_TRUE(gestures().chooseMenuItemByKeys(kTransitionPresetsX, kTransitionPresetsY,
                                                kFirstTransitionPresetItem));
    ASSERT_TRUE(pageShowsAsFirstShown(false)) << "the preset's values did not show";
    const std::string applied = savedAtTheMiddle();
    EXPECT_EQ(savedBlockValue(applied, "AnimSequenceParams", "overlap"), 100);
    EXPECT_EQ(savedBlockValue(applied, "AnimPath", "bowAmount"), 60);
}

}  // namespace
