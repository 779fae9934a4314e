// The object tools of the 3D Preview in the program on the X display, driven with xdotool: a Move
// drag on a character carries it with the pointer and one Ctrl+Z gives its placement back
// exactly; a rubber band selects exactly the characters inside it; Shift-clicks add and let go.
// What moved, and what was selected, is read back from the project the program saves (Ctrl+S).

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

using savedplacements::Placements;
using savedplacements::readPlacements;

// The names whose translate differs between two saves.
std::vector<std::string> movedBetween(const Placements& a, const Placements& b) {
    std::vector<std::string> moved;
    for (const std::string& name : a.names) {
        auto other = b.translates.find(name);
        if (other == b.translates.end() || other->second != a.translates.at(name))
            moved.push_back(name);
    }
    return moved;
}

class ViewToolsDisplayTest : public titleview::TitleViewDisplayTest {
  protected:
    void SetUp() override {
        TitleViewDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        project = folders.path("Title.vqa");
    }
    // Ctrl+S, then the saved project once the program has written it whole.
    std::string save() {
        return programtest::removedThenWritten(project, [] {
            return displaytest::xdo({"key", "ctrl+s"});
        });
    }
    void key(const char* name) { ASSERT_TRUE(displaytest::xdo({"key", name})); }
    // A drag with the left button through the points (frame window pixels).
    void dragThrough(const std::vector<std::array<int, 2>>& points) {
        const std::string w = std::to_string(frame);
        ASSERT_TRUE(displaytest::xdo({"mousemove", "--window", w, std::to_string(points[0][0]),
                                      std::to_string(points[0][1]), "mousedown", "1"}));
        for (size_t i = 1; i < points.size(); ++i) {
            ASSERT_TRUE(displaytest::xdo({"mousemove", "--window", w, std::to_string(points[i][0]),
                                          std::to_string(points[i][1])}));
        }
        ASSERT_TRUE(displaytest::xdo({"mouseup", "1"}));
    }

    std::string project;
};

// How far right the patch of `before` around (x, y) shows up in `after`: the shift in [from, to]
// that leaves the fewest differing pixels.
int bestShift(const refpictures::Picture& before, const refpictures::Picture& after, int x, int y,
              int from, int to) {
    int best = from;
    long bestCount = -1;
    for (int shift = from; shift <= to; ++shift) {
        long count = 0;
        for (int dy = -12; dy <= 12; ++dy) {
            for (int dx = -12; dx <= 12; ++dx) {
                const size_t a = 4 * (size_t(y + dy) * size_t(before.width) + size_t(x + dx));
                const size_t b =
                    4 * (size_t(y + dy) * size_t(after.width) + size_t(x + dx + shift));
                for (size_t c = 0; c < 3; ++c) {
                    if (std::abs(int(before.rgba[a + c]) - int(after.rgba[b + c])) > 24) {
                        ++count;
                        break;
                    }
                }
            }
        }
        if (bestCount < 0 || count < bestCount) {
            bestCount = count;
            best = shift;
        }
    }
    return best;
}

TEST_F(ViewToolsDisplayTest, AMoveDragCarriesTheCharacterWithThePointerAndOneUndoGivesItBack) {
    ASSERT_TRUE(showsTitle("title-view"));
    const Placements saved = readPlacements(save());
    ASSERT_FALSE(saved.names.empty()) << "the program saved no project";
    // A click picks the R (and gives the view the keyboard); in Object mode with the Move tool a
    // press on its stem drags it 100 pixels right.
    const int x = kCharacterX, y = kCharacterY;
    const refpictures::Picture unselected = view();
    ASSERT_TRUE(clickAt(x, y));
    ASSERT_TRUE(changesFrom(unselected)) << "the click did not pick the character";
    key("o");
    key("m");
    // The press after the click's double-click time, on a view that has drawn the mark.
    usleep(kDoubleClickMicroseconds);
    const refpictures::Picture before = view();
    const std::vector<std::array<int, 2>> path{
        {x, y}, {x + 10, y}, {x + 40, y}, {x + 70, y}, {x + 100, y}};
    // The project has poses: the first object drag since it opened gives way to the tweak
    // warning and moves nothing; the drags after it move.
    dragThrough(path);
    ASSERT_TRUE(gestures().dismissMessageBox()) << "no tweak warning";
    ASSERT_TRUE(returnsTo(before)) << "the warning's drag moved the character";
    usleep(kDoubleClickMicroseconds);
    dragThrough(path);
    ASSERT_TRUE(changesFrom(before)) << "nothing moved";
    // The stem under the pointer went where the pointer went: within a pixel of 100, once the
    // view has drawn the drag's last step (it may show a step on the way first).
    int shift = 0;
    EXPECT_TRUE(programtest::programWaitFor(
        [&] {
            shift = bestShift(before, view(), x - titleview::kViewLeft, y - titleview::kViewTop,
                              80, 120);
            return std::abs(shift - 100) <= 1;
        },
        5000))
        << "the stem moved " << shift << " pixels";
    // One undo gives the placement back exactly. (The undo goes first: a save ends the drag's
    // undo step.)
    key("ctrl+z");
    ASSERT_TRUE(returnsTo(before)) << "one undo did not give the character back";
    const Placements restored = readPlacements(save());
    EXPECT_TRUE(movedBetween(saved, restored).empty());
    // The same drag again moves that one character across the picture: the camera does not
    // roll, so its height stays.
    usleep(kDoubleClickMicroseconds);
    dragThrough(path);
    ASSERT_TRUE(changesFrom(before)) << "the second drag moved nothing";
    const Placements moved = readPlacements(save());
    const std::vector<std::string> which = movedBetween(restored, moved);
    ASSERT_EQ(which.size(), 1u) << "one character should move";
    const auto& from = restored.translates.at(which[0]);
    const auto& to = moved.translates.at(which[0]);
    EXPECT_NEAR(to[1], from[1], 1e-6);
    EXPECT_GT(std::hypot(to[0] - from[0], to[2] - from[2]), 10.0);
}

// The title's characters are "Char0" to "Char19"; the project's own object, "Logo Block", lies
// behind them.
std::vector<std::string> names(const char* before, int first, int count) {
    std::vector<std::string> out;
    if (before) out.emplace_back(before);
    for (int i = first; i < first + count; ++i)
        out.push_back("Char" + std::to_string(i));
    return out;
}

TEST_F(ViewToolsDisplayTest, ARubberBandSelectsExactlyTheCharactersItReaches) {
    ASSERT_TRUE(showsTitle("title-view"));
    const Placements saved = readPlacements(save());
    // Bands with the selection tool in Object mode; what each selected is read back by a step of
    // the Move tool (the Right arrow moves the selection one unit) and a save.
    struct Band {
        const char* what;
        std::array<int, 2> from, to;
        std::vector<std::string> selected;  // in the order of the project
    };
    const Band bands[] = {
        {"open ground", {164, 498}, {303, 554}, {}},
        {"the whole title, drawn from its lower right",
         {600, 387},
         {99, 257},
         names("Logo Block", 0, 20)},
        {"the first two letters", {99, 322}, {168, 387}, names(nullptr, 0, 2)},
        {"the R alone", {228, 317}, {241, 361}, names(nullptr, 4, 1)},
    };
    ASSERT_TRUE(clickAt(titleview::kGroundX, titleview::kGroundY));
    key("o");
    Placements before = saved;
    for (const Band& band : bands) {
        SCOPED_TRACE(band.what);
        key("v");
        usleep(kDoubleClickMicroseconds);
        dragThrough({band.from,
                     {(band.from[0] + band.to[0]) / 2, (band.from[1] + band.to[1]) / 2},
                     band.to});
        key("m");
        key("Right");
        const Placements after = readPlacements(save());
        EXPECT_EQ(movedBetween(before, after), band.selected);
        before = after;
    }
    closesCleanly = false;
}

TEST_F(ViewToolsDisplayTest, ShiftClickAddsACharacterAndShiftClickOnASelectedOneLetsItGo) {
    ASSERT_TRUE(showsTitle("title-view"));
    Placements before = readPlacements(save());
    // The point of the V, the R's stem; each step's selection is read back by a Move step and a
    // save.
    const std::array<int, 2> v{144, 370}, r{kCharacterX, kCharacterY};
    struct Click {
        std::array<int, 2> at;
        bool shift;
        std::vector<std::string> selected;
    };
    const Click clicks[] = {
        {r, false, names(nullptr, 4, 1)},
        {v, true, {"Char0", "Char4"}},
        {r, true, names(nullptr, 0, 1)},
    };
    ASSERT_TRUE(clickAt(titleview::kGroundX, titleview::kGroundY));
    key("o");
    for (const Click& click : clicks) {
        key("v");
        usleep(kDoubleClickMicroseconds);
        if (click.shift) {
            ASSERT_TRUE(displaytest::xdo({"keydown", "shift"}));
        }
        ASSERT_TRUE(clickAt(click.at[0], click.at[1]));
        if (click.shift) {
            ASSERT_TRUE(displaytest::xdo({"keyup", "shift"}));
        }
        key("m");
        key("Right");
        const Placements after = readPlacements(save());
        EXPECT_EQ(movedBetween(before, after), click.selected)
            << click.at[0] << "," << click.at[1] << (click.shift ? " with Shift" : "");
        before = after;
    }
    closesCleanly = false;
}

}  // namespace
