#pragma once
// What the display tests of the Animation Controls panel's pages share, in the program's default
// workspace: where the timeline's rows, the panel's tab, its "Advanced" box and its area are in the
// frame window, the fill colours of the bars and of the pages' captions, finding a bar by its
// colour, and the program started on an animated title of the test's segments.

#include <cstdlib>
#include <string>

#include "tests/display/animated_title_project.h"
#include "tests/display/title_view_fixture.h"
#include "tests/support/reference_pictures.h"

namespace animpagedisplay {

// The Animation Timeline panel's rows start below this in the frame window.
inline constexpr int kRowsSearchTop = 700;
// The bars' fill colours on an object track: poses (also the object pose page's caption),
// transitions (also the object transition page's captions).
inline constexpr int kPoseFill[3] = {96, 113, 145};
inline constexpr int kTransitionFill[3] = {159, 169, 194};
// The tabs of the lower left frame, and the Animation Controls panel's area under them.
inline constexpr int kTimelineTabX = 104, kTimelineTabY = 609;
inline constexpr int kControlsTabX = 236, kControlsTabY = 609;
inline constexpr int kAdvancedBoxX = 188, kAdvancedBoxY = 627;
inline constexpr int kPanelLeft = 36, kPanelTop = 618, kPanelWidth = 620, kPanelHeight = 210;
inline constexpr refpictures::Tolerance kPageTolerance{24, 400};

inline bool hasColour(const refpictures::Picture& p, int x, int y, const int (&rgb)[3]) {
    const size_t at = (size_t(y) * p.width + x) * 4;
    for (int c = 0; c < 3; ++c)
        if (std::abs(int(p.rgba[at + c]) - rgb[c]) > 3) return false;
    return true;
}

// The first run of the colour along the line y: its first and last x; false when none.
inline bool firstRunOf(const refpictures::Picture& p, int y, const int (&rgb)[3], int& first,
                       int& last) {
    first = -1;
    for (int x = 0; x < p.width; ++x) {
        if (!hasColour(p, x, y, rgb)) {
            if (first >= 0) return true;
            continue;
        }
        if (first < 0) first = x;
        last = x;
    }
    return first >= 0;
}

// Whether the picture shows the colour in its left quarter (where a page's caption is).
inline bool showsCaptionColour(const refpictures::Picture& p, const int (&rgb)[3]) {
    for (int y = 0; y < p.height; y += 2)
        for (int x = 0; x < p.width / 4; x += 2)
            if (hasColour(p, x, y, rgb)) return true;
    return false;
}

// The program on the animated title of the test's segments, its views drawn; the frame window's
// areas the tests look at.
class AnimPageDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    // The project written under the name with the times, and the program started on it (from the
    // test's SetUp, after SET_UP_PROGRAM_DISPLAY_OR_SKIP).
    void startOn(const playbacktest::AnimatedTitleTimes& times, const std::string& name) {
        std::string whyNot;
        project = playbacktest::writeAnimatedTitleProject(folders, name.c_str(), times, whyNot);
        ASSERT_FALSE(project.empty()) << whyNot;
        ASSERT_TRUE(program.start({project}, folders.path(name + ".stderr")));
        frame = screen.waitForWindow(program.pid, "Tolbrent");
        ASSERT_NE(frame, 0u) << program.errors();
        ASSERT_TRUE(programtest::programWaitFor([&] { return hasDrawn(view()); }, 40000));
    }

    // The frame window below the line top.
    refpictures::Picture frameArea(int top) {
        const auto [width, height] = screen.sizeOf(frame);
        return screen.grab(frame, 0, top, width, height - top);
    }
    refpictures::Picture panelArea() {
        return screen.grab(frame, kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
    }
    // Whether the panel shows the caption colour of a page, once it does.
    bool showsPageOf(const int (&rgb)[3]) {
        return programtest::programWaitFor([&] { return showsCaptionColour(panelArea(), rgb); },
                                           15000);
    }

    std::string project;
};

}  // namespace animpagedisplay
