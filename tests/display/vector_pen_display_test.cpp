// The Pen of the Object Drawing panel in the program on the X display, driven with xdotool: the
// panel brought up from the Panel menu, four clicks, one of them dragged, and a click on the
// first anchor draw a closed path with one smooth anchor, which the 3D Preview shows extruded;
// one Ctrl+Z takes back the closing click; with nothing selected the same clicks make a new
// extruded object. The paths are read back from the project the program saves (Ctrl+S).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/display/drawing_view_session.h"

namespace {

using drawingview::kVectorHeight;
using drawingview::kVectorWidth;
using drawingview::Pixel;
using drawingview::SavedPath;
using drawingview::savedPaths;

// The square drawn, in drawing pixels, left of the character's outline; the second corner is
// dragged down to pull its handles.
const Pixel kCorners[4] = {{25, 70}, {95, 70}, {95, 150}, {25, 150}};
const Pixel kPullTo = {95, 110};

// The closed paths of four anchors with two handles or more (a smooth anchor among corners).
int closedSmoothSquares(const std::string& project) {
    int n = 0;
    for (const SavedPath& p : savedPaths(project))
        n += p.closed && p.anchors.size() == 4 && p.handles >= 2;
    return n;
}

class VectorPenDisplayTest : public drawingview::DrawingViewDisplayTest {};

TEST_F(VectorPenDisplayTest, FourClicksAndADragDrawAClosedPathThatExtrudesAndCtrlZTakesBackTheClose) {
    ASSERT_TRUE(showsTitle("title-view"));
    openDrawingOfTheR();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(refpictures::matchesReferenceFile(
        panel(), titleview::kSceneViewReferences + "/object-drawing-opened.png", "object-drawing-opened",
        titleview::kSceneViewTolerance, titleview::sceneViewScreenshots()));
    const std::string original = save();
    const int squaresBefore = closedSmoothSquares(original);

    // The Pen (P, the keys go to the view once a click has given it the focus) draws: a click, a
    // click dragged, two clicks and a click on the first anchor.
    ASSERT_TRUE(clickInDrawing({kVectorWidth - 20, kVectorHeight - 20}));
    ASSERT_TRUE(displaytest::xdo({"key", "p"}));
    ASSERT_TRUE(settles());
    const refpictures::Picture before3d = view();
    ASSERT_TRUE(clickInDrawing(kCorners[0]));
    ASSERT_TRUE(dragInDrawing(kCorners[1], kPullTo));
    ASSERT_TRUE(clickInDrawing(kCorners[2]));
    ASSERT_TRUE(clickInDrawing(kCorners[3]));
    ASSERT_TRUE(clickInDrawing(kCorners[0]));
    ASSERT_TRUE(changesFrom(before3d)) << "the new path does not show in the 3D Preview";
    ASSERT_TRUE(settles());
    EXPECT_TRUE(refpictures::matchesReferenceFile(
        drawing(), titleview::kSceneViewReferences + "/vector-pen-square.png", "vector-pen-square",
        titleview::kSceneViewTolerance, titleview::sceneViewScreenshots()));

    // One Ctrl+Z takes back the closing click: the path is open again. (The undo goes before any
    // save: a save ends the edit's undo step. An open path's area is the same as the closed one's,
    // so the 3D Preview does not tell them apart.)
    const refpictures::Picture closedDrawing = drawing();
    ASSERT_TRUE(displaytest::xdo({"key", "ctrl+z"}));
    ASSERT_TRUE(programtest::programWaitFor([&] { return drawing().rgba != closedDrawing.rgba; },
                                            5000))
        << "Ctrl+Z changed nothing in the drawing";
    const std::string undone = save();
    EXPECT_EQ(closedSmoothSquares(undone), squaresBefore);
    bool openSquare = false;
    for (const SavedPath& p : savedPaths(undone))
        openSquare = openSquare || (!p.closed && p.anchors.size() == 4 && p.handles >= 2);
    EXPECT_TRUE(openSquare) << "the undo took back more than the close";

    // Closed again, the saved project holds the square as a closed path.
    const refpictures::Picture reopened = drawing();
    ASSERT_TRUE(clickInDrawing(kCorners[0]));
    EXPECT_TRUE(programtest::programWaitFor([&] { return drawing().rgba != reopened.rgba; }, 5000));
    EXPECT_EQ(closedSmoothSquares(save()), squaresBefore + 1);

    // With nothing selected the Pen starts an object of its own: a closed outline drawn on the
    // empty drawing is a new extruded object in the 3D Preview.
    const refpictures::Picture withR = view();
    ASSERT_TRUE(clickAt(titleview::kGroundX, titleview::kGroundY));
    ASSERT_TRUE(changesFrom(withR)) << "the click on the ground kept the character selected";
    ASSERT_TRUE(settles());
    const size_t pathsBefore = savedPaths(save()).size();
    const refpictures::Picture beforeNew = view();
    for (const Pixel& corner : kCorners) ASSERT_TRUE(clickInDrawing(corner));
    ASSERT_TRUE(clickInDrawing(kCorners[0]));
    ASSERT_TRUE(changesFrom(beforeNew)) << "no new object in the 3D Preview";
    const std::vector<SavedPath> paths = savedPaths(save());
    ASSERT_EQ(paths.size(), pathsBefore + 1);
    EXPECT_TRUE(paths.back().closed);
    EXPECT_EQ(paths.back().anchors.size(), 4u);
    // The program ends without asking about the edit.
    closesCleanly = false;
}

}  // namespace
