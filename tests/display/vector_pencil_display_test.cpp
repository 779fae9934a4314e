// The Pencil and the Corner tool of the Object Drawing panel in the program on the X display,
// chosen from the panel's tool shelf and driven with xdotool: with nothing selected a Pencil
// stroke draws a new outline whose object the 3D Preview shows extruded, and one Ctrl+Z takes
// it away again; the Corner tool dragged from a corner of a rectangle drawn with the Pen gives
// that corner the corner of its first sub-tool, a bevel. The outlines are read back from the
// project the program saves (Ctrl+S).

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/display/drawing_view_session.h"

namespace {

using drawingview::Pixel;
using drawingview::savedPaths;

// A loop drawn freehand in an empty part of the drawing, ending where it began.
std::vector<Pixel> loopStroke() {
    std::vector<Pixel> path;
    for (int i = 0; i <= 48; ++i) {
        const double a = 2.0 * std::numbers::pi * i / 48;
        path.push_back({110 + int(std::lround(60 * std::cos(a))),
                        150 + int(std::lround(45 * std::sin(a)))});
    }
    return path;
}

// The rectangle drawn with the Pen, and how far inward its corner is dragged.
const Pixel kRectangle[4] = {{40, 80}, {170, 80}, {170, 200}, {40, 200}};
const Pixel kCornerDraggedTo = {170, 170};

class VectorPencilDisplayTest : public drawingview::DrawingViewDisplayTest {};

TEST_F(VectorPencilDisplayTest, APencilStrokeMakesAnObjectCtrlZTakesItAwayAndCornerBevelsARectangle) {
    ASSERT_TRUE(showsTitle("title-view"));
    openDrawingOfTheR();
    ASSERT_FALSE(HasFatalFailure());
    // Nothing selected: what is drawn next is an object of its own.
    const refpictures::Picture withR = view();
    ASSERT_TRUE(clickAt(titleview::kGroundX, titleview::kGroundY));
    ASSERT_TRUE(changesFrom(withR)) << "the click on the ground kept the character selected";
    ASSERT_TRUE(settles());
    const size_t pathsBefore = savedPaths(save()).size();

    // The Pencil from the shelf: the loop is a new object in the 3D Preview.
    ASSERT_TRUE(clickShelfButton(drawingview::kPencilButton));
    ASSERT_TRUE(settles());
    const refpictures::Picture before = view();
    const refpictures::Picture emptyDrawing = drawing();
    ASSERT_TRUE(strokeInDrawing(loopStroke()));
    ASSERT_TRUE(changesFrom(before)) << "the stroke's object does not show in the 3D Preview";
    ASSERT_TRUE(programtest::programWaitFor([&] { return drawing().rgba != emptyDrawing.rgba; },
                                            5000))
        << "the drawing shows no outline";
    ASSERT_TRUE(settles());

    // One Ctrl+Z takes the object away with its outline (before any save, which ends the step).
    ASSERT_TRUE(displaytest::xdo({"key", "ctrl+z"}));
    EXPECT_TRUE(returnsTo(before)) << "Ctrl+Z left the stroke's object in the 3D Preview";
    EXPECT_EQ(savedPaths(save()).size(), pathsBefore);

    // A rectangle drawn with the Pen (P) is an object of its own again; the Corner tool from the
    // shelf, dragged from its lower right corner, bevels that corner.
    ASSERT_TRUE(displaytest::xdo({"key", "p"}));
    const refpictures::Picture noRectangle = view();
    for (const Pixel& corner : kRectangle)
        ASSERT_TRUE(clickInDrawing(corner));
    ASSERT_TRUE(clickInDrawing(kRectangle[0]));
    ASSERT_TRUE(changesFrom(noRectangle)) << "no rectangle in the 3D Preview";
    ASSERT_TRUE(settles());
    const std::string square = save();
    ASSERT_EQ(savedPaths(square).size(), pathsBefore + 1);
    EXPECT_EQ(square.find("pCorner "), std::string::npos);

    ASSERT_TRUE(clickShelfButton(drawingview::kCornerButton));
    ASSERT_TRUE(settles());
    const refpictures::Picture sharp = view();
    const refpictures::Picture sharpDrawing = drawing();
    ASSERT_TRUE(dragInDrawing(kRectangle[2], kCornerDraggedTo));
    EXPECT_TRUE(changesFrom(sharp)) << "the corner does not show in the 3D Preview";
    EXPECT_TRUE(programtest::programWaitFor([&] { return drawing().rgba != sharpDrawing.rgba; },
                                            5000));
    ASSERT_TRUE(settles());
    const std::string rounded = save();
    // The Corner tool starts with its first sub-tool, the bevel.
    EXPECT_NE(rounded.find("pCorner BEVEL"), std::string::npos) << "no corner was saved";
    EXPECT_EQ(savedPaths(rounded).size(), pathsBefore + 1);
    // The program ends without asking about the edit.
    closesCleanly = false;
}

}  // namespace
