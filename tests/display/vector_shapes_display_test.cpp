// The Shape and Text tools and the double click of the Object Drawing panel in the program on the
// X display, driven with xdotool: the shelf's Shape button and a drag on the empty drawing make a
// new object, which the 3D Preview shows and one Ctrl+Z takes away; the Text button and a click
// open the 3D text window, whose typed characters become objects; a double click on the pivot of
// the shape's frame opens the Transform dialog, and the position typed there moves the shape.
// What the document holds is read back from the project the program saves (Ctrl+S).

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/display/drawing_view_session.h"

namespace vector_shapes_display_test {

using drawingview::Pixel;
using drawingview::SavedPath;
using drawingview::savedPaths;

// The box dragged out, in drawing pixels; the square tool takes its width for its height, so its
// middle (the frame's pivot) lies 60 pixels below and right of the press.
constexpr Pixel kShapeFrom{40, 60}, kShapeTo{160, 150};
constexpr Pixel kShapeMiddle{100, 120};
// Where the Text tool's click places the text (empty drawing).
constexpr Pixel kTextAt{200, 240};
// Places in the 3D text window (its own pixels): a point of its editor, and OK.
constexpr int kEditorX = 600, kEditorY = 250;
constexpr int kOkX = 945, kOkY = 14;

// The anchors of a saved path, as (x, y), in order.
std::vector<std::pair<double, double>> anchorPlaces(const SavedPath& path) {
    std::vector<std::pair<double, double>> places;
    for (const std::string& line : path.anchors) {
        std::istringstream words(line);
        std::string keyword;
        double x = 0, y = 0;
        if (words >> keyword >> x >> y) places.emplace_back(x, y);
    }
    std::sort(places.begin(), places.end());
    return places;
}

int countLines(const std::string& project, const std::string& wanted) {
    std::istringstream lines(project);
    std::string line;
    int n = 0;
    while (std::getline(lines, line))
        n += line.substr(std::min(line.find_first_not_of(' '), line.size())) == wanted;
    return n;
}

class VectorShapesDisplayTest : public drawingview::DrawingViewDisplayTest {
  protected:
    // The title shown, the Object Drawing panel open and nothing selected: the tools draw new
    // objects.
    void openEmptyDrawing() {
        ASSERT_TRUE(showsTitle("title-view"));
        ASSERT_NO_FATAL_FAILURE(openDrawingOfTheR());
        const refpictures::Picture picked = view();
        ASSERT_TRUE(clickAt(titleview::kGroundX, titleview::kGroundY));
        ASSERT_TRUE(changesFrom(picked)) << "the click on the ground kept the character selected";
        ASSERT_TRUE(settles());
    }
    // Two clicks at the pixel of the drawing, close enough in time to make a double click.
    bool doubleClickInDrawing(const Pixel& p) {
        usleep(titleview::kDoubleClickMicroseconds);
        std::vector<std::string> args = at(p);
        args.insert(args.end(), {"click", "--repeat", "2", "--delay", "80", "1"});
        return displaytest::xdo(args);
    }
    // The Shape button, then a drag: a square (the tool's first shape) in a new object.
    void drawSquare() {
        ASSERT_TRUE(clickShelfButton(drawingview::kShapeButton));
        const refpictures::Picture before = view();
        ASSERT_TRUE(dragInDrawing(kShapeFrom, kShapeTo));
        ASSERT_TRUE(changesFrom(before)) << "no new object in the 3D Preview";
        ASSERT_TRUE(settles());
    }
};

TEST_F(VectorShapesDisplayTest, AShapeDragMakesAnObjectThe3DPreviewShowsAndCtrlZTakesItAway) {
    ASSERT_NO_FATAL_FAILURE(openEmptyDrawing());
    const size_t pathsBefore = savedPaths(save()).size();
    const refpictures::Picture before = view();
    ASSERT_NO_FATAL_FAILURE(drawSquare());

    // One Ctrl+Z takes the object with its shape away (before any save: a save ends the step).
    ASSERT_TRUE(displaytest::xdo({"key", "ctrl+z"}));
    EXPECT_TRUE(returnsTo(before)) << "the 3D Preview still shows the shape";
    EXPECT_EQ(savedPaths(save()).size(), pathsBefore);

    // Drawn again and saved: one more path, closed, a square made a free path of four anchors.
    ASSERT_NO_FATAL_FAILURE(drawSquare());
    const std::vector<SavedPath> paths = savedPaths(save());
    ASSERT_EQ(paths.size(), pathsBefore + 1);
    EXPECT_TRUE(paths.back().closed);
    EXPECT_EQ(paths.back().anchors.size(), 4u);
    closesCleanly = false;
}

TEST_F(VectorShapesDisplayTest, ATextToolClickOpensTheTextWindowAndTypedCharactersBecomeObjects) {
    ASSERT_NO_FATAL_FAILURE(openEmptyDrawing());
    const int objectsBefore = countLines(save(), "begin ObjectX");
    ASSERT_TRUE(clickShelfButton(drawingview::kTextButton));
    const refpictures::Picture before = view();
    ASSERT_TRUE(clickInDrawing(kTextAt));
    const Window window = screen.waitForWindow(program.pid, "3D Text");
    ASSERT_NE(window, 0u) << "the Text tool's click opened no 3D text window";
    ASSERT_TRUE(displaytest::xdo({"mousemove", "--window", std::to_string(window),
                                  std::to_string(kEditorX), std::to_string(kEditorY), "type",
                                  "--delay", "40", "AB"}));
    ASSERT_TRUE(displaytest::xdo({"mousemove", "--window", std::to_string(window),
                                  std::to_string(kOkX), std::to_string(kOkY), "click", "1"}));
    EXPECT_TRUE(changesFrom(before)) << "the 3D Preview does not show the new characters";
    EXPECT_EQ(countLines(save(), "begin ObjectX"), objectsBefore + 2)
        << "one object per typed character";
    closesCleanly = false;
}

TEST_F(VectorShapesDisplayTest, ADoubleClickOnThePivotOpensTheTransformDialogAndTheTypedMoveIsMade) {
    ASSERT_NO_FATAL_FAILURE(openEmptyDrawing());
    ASSERT_NO_FATAL_FAILURE(drawSquare());
    const std::vector<SavedPath> drawn = savedPaths(save());
    ASSERT_FALSE(drawn.empty());
    const auto placesBefore = anchorPlaces(drawn.back());
    ASSERT_EQ(placesBefore.size(), 4u);

    // The square's frame has its pivot in the middle: the dialog offers the move, its X field
    // holding the keyboard; 40 typed, and Return twice (the field, then OK).
    ASSERT_TRUE(doubleClickInDrawing(kShapeMiddle));
    const Window dialog = screen.waitForWindow(program.pid, "Transform");
    ASSERT_NE(dialog, 0u) << "the double click opened no Transform dialog";
    ASSERT_TRUE(displaytest::xdo({"mousemove", "--window", std::to_string(frame), "300", "300",
                                  "key", "--delay", "60", "4", "0", "Return", "Return"}));
    const std::vector<SavedPath> moved = savedPaths(save());
    ASSERT_EQ(moved.size(), drawn.size());
    const auto placesAfter = anchorPlaces(moved.back());
    ASSERT_EQ(placesAfter.size(), placesBefore.size());
    for (size_t i = 0; i < placesAfter.size(); ++i) {
        EXPECT_NEAR(placesAfter[i].first, placesBefore[i].first + 40, 1e-3) << i;
        EXPECT_NEAR(placesAfter[i].second, placesBefore[i].second, 1e-3) << i;
    }
    closesCleanly = false;
}

}  // namespace vector_shapes_display_test
