// The 3D Preview's split views in the program on the X display, driven with xdotool: the panel's
// split menu shows one, two or four views (each picture against its reference, and the
// gaps between the views exactly where the layout puts them); the arrow keys step the selected
// character by exactly one unit (ten with Shift) and one Ctrl+Z takes one step back. What moved
// is read back from the project the program saves (Ctrl+S).

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/display/saved_placements.h"
#include "tests/display/title_view_fixture.h"

namespace {

using titleview::kCharacterX;
using titleview::kCharacterY;

using titleview::kDoubleClickMicroseconds;
// The grey of the holder between its views, and of the views' borders beside it.
constexpr int kHolderGrey = 60;
constexpr int kGapWithBorders = 7 + 2;

bool isHolderGrey(const refpictures::Picture& p, int x, int y) {
    const size_t at = 4 * (size_t(y) * size_t(p.width) + size_t(x));
    for (size_t c = 0; c < 3; ++c)
        if (std::abs(int(p.rgba[at + c]) - kHolderGrey) > 2) return false;
    return true;
}

// The runs of columns (or rows) that are the holder's grey along nine tenths of their length:
// the gaps between views, as [first, last] pairs.
std::vector<std::array<int, 2>> gaps(const refpictures::Picture& p, bool columns) {
    const int along = columns ? p.width : p.height, across = columns ? p.height : p.width;
    std::vector<std::array<int, 2>> out;
    for (int i = 0; i < along; ++i) {
        int grey = 0;
        for (int j = 0; j < across; ++j)
            grey += columns ? isHolderGrey(p, i, j) : isHolderGrey(p, j, i);
        if (grey * 10 < across * 9) continue;
        if (!out.empty() && out.back()[1] == i - 1)
            out.back()[1] = i;
        else
            out.push_back({i, i});
    }
    return out;
}

class MultiViewDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    void key(const char* name) { ASSERT_TRUE(displaytest::xdo({"key", name})); }
    // Ctrl+S, then the saved project's placements once the program has written it whole.
    std::map<std::string, std::array<double, 3>> save() {
        return savedplacements::readPlacements(
                   programtest::removedThenWritten(folders.path("Title.vqa"),
                                                   [] { return displaytest::xdo({"key", "ctrl+s"}); }))
            .translates;
    }
};

TEST_F(MultiViewDisplayTest, TheMultiViewMenuShowsOneTwoOrFourViews) {
    ASSERT_TRUE(showsTitle("title-view"));
    struct Step {
        int item;
        const char* reference;
        size_t verticalGaps, horizontalGaps;
    };
    const Step steps[] = {{4, "four-views", 1, 1},
                          {2, "two-views-stacked", 0, 1},
                          {3, "two-views-side-by-side", 1, 0},
                          {1, "title-view", 0, 0}};
    std::array<int, 2> vertical{}, horizontal{};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.reference);
        chooseLayout(step.item);
        ASSERT_TRUE(showsTitle(step.reference));
        const refpictures::Picture shown = view();
        const auto columns = gaps(shown, true), rows = gaps(shown, false);
        ASSERT_EQ(columns.size(), step.verticalGaps);
        ASSERT_EQ(rows.size(), step.horizontalGaps);
        // Each gap is the divider's seven pixels with the two views' one-pixel borders in the
        // same grey, and a divider stays where it was in the other layouts.
        for (const auto& gap : columns) {
            EXPECT_EQ(gap[1] - gap[0] + 1, kGapWithBorders);
            if (vertical[1] == 0) vertical = gap;
            EXPECT_EQ(gap, vertical);
        }
        for (const auto& gap : rows) {
            EXPECT_EQ(gap[1] - gap[0] + 1, kGapWithBorders);
            if (horizontal[1] == 0) horizontal = gap;
            EXPECT_EQ(gap, horizontal);
        }
    }
}

TEST_F(MultiViewDisplayTest, ArrowKeysStepTheSelectedCharacterAndCtrlZTakesOneStepBack) {
    ASSERT_TRUE(showsTitle("title-view"));
    const auto saved = save();
    ASSERT_FALSE(saved.empty()) << "the program saved no project";
    const refpictures::Picture unselected = view();
    ASSERT_TRUE(clickAt(kCharacterX, kCharacterY));
    ASSERT_TRUE(changesFrom(unselected)) << "the click did not pick the character";
    key("o");
    key("m");
    usleep(kDoubleClickMicroseconds);
    const refpictures::Picture before = view();
    key("Right");
    ASSERT_TRUE(changesFrom(before)) << "the arrow moved nothing";
    const auto once = save();
    std::string moved;
    for (const auto& [name, at] : once)
        if (saved.at(name) != at) {
            EXPECT_TRUE(moved.empty()) << "a second object moved: " << name;
            moved = name;
        }
    ASSERT_FALSE(moved.empty());
    // One unit across the picture, level: the main camera does not roll.
    const auto& from = saved.at(moved);
    const auto& to = once.at(moved);
    EXPECT_NEAR(std::hypot(to[0] - from[0], to[2] - from[2]), 1.0, 1e-4);
    EXPECT_NEAR(to[1], from[1], 1e-6);
    // Shift steps ten units; one Ctrl+Z takes that step back and leaves the first.
    const refpictures::Picture stepped = view();
    key("shift+Right");
    ASSERT_TRUE(changesFrom(stepped));
    key("ctrl+z");
    ASSERT_TRUE(returnsTo(stepped)) << "one undo did not take the step back";
    const auto undone = save();
    EXPECT_EQ(undone.at(moved), to);
}

}  // namespace
