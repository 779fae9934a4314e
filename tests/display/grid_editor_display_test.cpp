// The Grid Editor opened from a shader row of the Material Editor in the program on the X
// display, driven with xdotool as a user drives it: a layer added to the colour row and made a
// grid (its editor opens and is accepted as it is), then the layer's settings opened again from
// its thumbnail, the horizontal line width moved and OK: the material's rendered swatch changes,
// and Ctrl+Z gives the swatch of the grid before the change back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/display/material_editor_program.h"
#include "tests/display/program_gestures.h"
#include "tests/support/reference_pictures.h"

namespace grid_editor_display {

// Places in the frame window.
using materialeditorprogram::kEditorLeft;
using materialeditorprogram::kEditorTop;
// The rendered swatch of the edited material.
constexpr int kSwatchX = kEditorLeft + 11, kSwatchY = kEditorTop + 32, kSwatchSize = 60;
// The colour row's contents, one pixel inside the row.
constexpr int kRowLeft = kEditorLeft + 10 + 1, kColorRowTop = kEditorTop + 105 + 1;
constexpr int kAddButtonX = kRowLeft + 343 - 22 + 7, kAddButtonY = kColorRowTop + 12;
// The first layer's RGB line below the row's header: its thumbnail and its shader type menu,
// whose "Grid" item is the last of seven.
constexpr int kRgbThumbnailX = kEditorLeft + 114, kRgbThumbnailY = kEditorTop + 210;
constexpr int kRgbTypeMenuX = kEditorLeft + 168, kRgbTypeMenuY = kEditorTop + 218;
constexpr int kGridItemX = kEditorLeft + 180, kGridItemY = kEditorTop + 394;
// In the Grid Editor: the H Line Width slider's handle at its value of 2 (the ninth row), and OK.
constexpr int kWidthHandleX = 365, kWidthHandleY = 268;
constexpr int kOkX = 445, kOkY = 781;

class GridEditorProgramTest : public materialeditorprogram::MaterialEditorProgram {
  protected:
    void SetUp() override { startOn("Grid.vqa"); }

    refpictures::Picture swatch() {
        return screen.grab(frame, kSwatchX, kSwatchY, kSwatchSize, kSwatchSize);
    }
    Rgb swatchMiddle() { return pixel(kSwatchX + kSwatchSize / 2, kSwatchY + kSwatchSize / 2); }
    static bool isGreyish(const Rgb& c) {
        return c.r > 100 && std::abs(c.r - c.g) < 8 && std::abs(c.g - c.b) < 8;
    }
    // Whether two pictures of the swatch differ by more than rounding.
    static bool differs(const refpictures::Picture& a, const refpictures::Picture& b) {
        return a.rgba.size() != b.rgba.size() || refpictures::countDifferences(a, b, 2).off > 0;
    }
    // The swatch no longer changing: two grabs a moment apart alike.
    bool settled() {
        return programtest::programWaitFor(
            [&] {
                const refpictures::Picture first = swatch();
                displaytest::xdo({"sleep", "0.3"});
                return !differs(first, swatch());
            },
            15000);
    }
    // Gestures in the editor's window, with it focused.
    static bool pressInEditor(Window editor, std::vector<std::string> steps) {
        steps.insert(steps.begin(),
                     {"sleep", "0.3", "windowfocus", "--sync", std::to_string(editor)});
        return displaytest::xdo(steps);
    }
};

TEST_F(GridEditorProgramTest, TheLineWidthChangesTheRenderAndUndoTakesItBack) {
    // The editor has drawn its new material once the swatch shows its grey sphere.
    ASSERT_TRUE(programtest::programWaitFor([&] { return isGreyish(swatchMiddle()); }, 40000))
        << "the Material Editor did not show its new material";
    const refpictures::Picture plain = swatch();

    // A layer added to the colour row (which opens), and its colour shader made a grid: the grid
    // editor opens at once and is accepted as it stands.
    ASSERT_TRUE(user->clickAt(kAddButtonX, kAddButtonY));
    ASSERT_TRUE(programtest::programWaitFor(
        [&] { return isGreyish(pixel(kRgbThumbnailX, kRgbThumbnailY)); }, 15000))
        << "the new layer's shader line did not show";
    ASSERT_TRUE(user->pickMenuItem(kRgbTypeMenuX, kRgbTypeMenuY, kGridItemX, kGridItemY));
    Window editor = screen.waitForWindow(program.pid, "Grid Editor");
    ASSERT_NE(editor, 0u) << "choosing Grid opened no Grid Editor";
    ASSERT_TRUE(pressInEditor(editor, {"key", "Return"}));
    ASSERT_TRUE(programtest::programWaitFor([&] { return differs(swatch(), plain); }, 20000))
        << "the grid did not reach the swatch";
    ASSERT_TRUE(settled());
    const refpictures::Picture gridSwatch = swatch();

    // Its settings opened again from the layer's thumbnail: the horizontal line width dragged
    // from 2 to about 20, then OK.
    ASSERT_TRUE(displaytest::xdo({"sleep", "0.6", "mousemove", "--window", std::to_string(frame),
                                  std::to_string(kRgbThumbnailX), std::to_string(kRgbThumbnailY),
                                  "click", "--repeat", "2", "--delay", "80", "1"}));
    editor = screen.waitForWindow(program.pid, "Grid Editor");
    ASSERT_NE(editor, 0u) << "a double click on the grid's thumbnail opened no Grid Editor";
    const std::string y = std::to_string(kWidthHandleY);
    ASSERT_TRUE(pressInEditor(
        editor, {"mousemove", "--window", std::to_string(editor), std::to_string(kWidthHandleX), y,
                 "mousedown", "1", "mousemove", "--window", std::to_string(editor),
                 std::to_string(kWidthHandleX + 20), y, "mousemove", "--window",
                 std::to_string(editor), std::to_string(kWidthHandleX + 50), y, "mouseup", "1"}));
    ASSERT_TRUE(pressInEditor(editor, {"mousemove", "--window", std::to_string(editor),
                                       std::to_string(kOkX), std::to_string(kOkY), "click", "1"}));
    ASSERT_TRUE(programtest::programWaitFor(
        [&] {
            for (const auto& shown : screen.windowsOf(program.pid))
                if (shown.second == "Grid Editor") return false;
            return true;
        },
        15000))
        << "OK did not close the Grid Editor";
    ASSERT_TRUE(programtest::programWaitFor([&] { return differs(swatch(), gridSwatch); }, 20000))
        << "the wider lines did not change the rendered swatch";

    // One undo takes the whole edit back: the swatch of the grid as it was.
    ASSERT_TRUE(user->keys({"ctrl+z"}));
    EXPECT_TRUE(programtest::programWaitFor([&] { return !differs(swatch(), gridSwatch); }, 20000))
        << "Ctrl+Z did not give the grid's swatch back";
    // The saved project holds the grid layer with its lines as wide as before the edit.
    const std::string text = saved();
    const size_t block = text.find("begin ShaderGrid");
    ASSERT_NE(block, std::string::npos) << "the saved material has no grid";
    const std::string grid = text.substr(block, text.find("end ShaderGrid", block) - block);
    EXPECT_NE(grid.find("HWidth 2\n"), std::string::npos) << grid;
}

}  // namespace grid_editor_display
