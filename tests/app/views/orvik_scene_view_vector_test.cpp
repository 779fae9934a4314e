// The vector drawing view on the headless window layer over a real scene manager: it shows the
// outline of the selected object framed in the view, zooms about the pointer and pans, picks
// anchors before paths, selects by the tool's level, draws points by their selection state and
// takes its tool and cursor from a shelf.

#include "tests/app/views/vector_view_test_fixture.h"

#include <string>

namespace orvik_scene_view_vector_test {

using namespace vector_view_test;

TEST_F(OrvikSceneViewVectorTest, ShowsTheSelectedObjectsOutlineFramedAndFollowsTheSelection) {
    EXPECT_EQ(view->getShownObject(), first);
    const OrthoPixelMapping m = view->getMapping();
    EXPECT_DOUBLE_EQ(m.unitsX, 1.0);
    const Vector2 origin = m.toPixel(0, 0), far = m.toPixel(300, 100);
    EXPECT_NEAR(origin[0], 20, 1e-9);
    EXPECT_NEAR(origin[1], 140, 1e-9);
    EXPECT_NEAR(far[0], 320, 1e-9);
    EXPECT_NEAR(far[1], 40, 1e-9);

    // Another object is framed anew (its square alone is smaller, so a unit grows on screen).
    select(second);
    EXPECT_EQ(view->getShownObject(), second);
    EXPECT_LT(view->getMapping().unitsX, 1.0);
    // Nothing selected: nothing shown, nothing picked, and the view still draws.
    select(nullptr);
    EXPECT_EQ(view->getShownObject(), nullptr);
    EXPECT_EQ(view->pickAt(20, 140).composite, nullptr);
    vqEvent paint;
    EXPECT_TRUE(view->draw(paint));
    // The scene about to go takes the shown object with it.
    select(first);
    view->sceneAboutToBeReplaced(*scene);
    EXPECT_EQ(view->getShownObject(), nullptr);
}

TEST_F(OrvikSceneViewVectorTest, ZoomKeepsThePointUnderThePointerAndPanFollowsIt) {
    struct Step {
        double x, y, factor;
    };
    for (const Step& step : {Step{20, 140, 2.0}, Step{300, 10, 0.25}, Step{170, 90, 1.25}}) {
        const Vector2 before = view->getMapping().toPlane(step.x, step.y);
        const double units = view->getMapping().unitsX;
        view->zoomAt(step.x, step.y, step.factor);
        const Vector2 after = view->getMapping().toPlane(step.x, step.y);
        EXPECT_NEAR(after[0], before[0], 1e-9);
        EXPECT_NEAR(after[1], before[1], 1e-9);
        EXPECT_NEAR(view->getMapping().unitsX, units / step.factor, 1e-12);
    }
    view->fitView();
    view->panBy(15, -10);
    // The plane origin, at (20, 140) before, moved with the pointer.
    const Vector2 origin = view->getMapping().toPixel(0, 0);
    EXPECT_NEAR(origin[0], 35, 1e-9);
    EXPECT_NEAR(origin[1], 130, 1e-9);
    // A zoom factor that is no number changes nothing.
    view->zoomAt(0, 0, 0.0);
    EXPECT_NEAR(view->getMapping().toPixel(0, 0)[0], 35, 1e-9);
}

// The zoom keys zoom about the middle of the view by the Zoom tool's step, and F frames the
// outline again, through the commands the keymap binds them to.
TEST_F(OrvikSceneViewVectorTest, TheZoomKeysZoomAboutTheMiddleAndFFramesTheOutlineAgain) {
    const OrthoPixelMapping framed = view->getMapping();
    const Vector2 middle = framed.toPlane(kViewWidth / 2.0, kViewHeight / 2.0);
    struct Case {
        int key;
        double factor;
    };
    const double step = OrvikSceneViewVector::kToolZoom;
    for (const Case& c : {Case{'+', step}, Case{'=', step}, Case{'-', 1.0 / step}}) {
        SCOPED_TRACE(std::string(1, char(c.key)));
        const double units = view->getMapping().unitsX;
        EXPECT_TRUE(press(c.key));
        EXPECT_NEAR(view->getMapping().unitsX, units / c.factor, 1e-12);
        const Vector2 still = view->getMapping().toPlane(kViewWidth / 2.0, kViewHeight / 2.0);
        EXPECT_NEAR(still[0], middle[0], 1e-9);
        EXPECT_NEAR(still[1], middle[1], 1e-9);
    }
    for (int key : {'f', 'F'}) {
        view->zoomAt(0, 0, 3.0);
        EXPECT_TRUE(press(key));
        EXPECT_NEAR(view->getMapping().unitsX, framed.unitsX, 1e-12);
        EXPECT_NEAR(view->getMapping().toPixel(0, 0)[0], 20, 1e-9);
        EXPECT_NEAR(view->getMapping().toPixel(0, 0)[1], 140, 1e-9);
    }
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(OrvikSceneViewVectorTest, PicksAnchorsBeforePathsWithinFivePixels) {
    // (The profile's pick takes the first anchor inside the square of five pixels around the
    // point, the selected paths' first.)
    struct Case {
        const char* what;
        double x, y;
        int composite;
        Curve2Point* anchor;
    };
    const Case cases[] = {
        {"on the square's corner", 20, 140, 0, &squarePoint(0)},
        {"four pixels off the corner", 23, 144, 0, &squarePoint(0)},
        {"on the square's bottom edge", 70, 140, 0, nullptr},
        {"four pixels under the edge", 70, 144, 0, nullptr},
        {"six pixels under the edge", 70, 146, -1, nullptr},
        {"on the arch's crest", 270, 102, 1, nullptr},
        {"on the arch's end", 320, 140, 1, &archPoint(3)},
        {"a handle is no anchor", 240, 90, -1, nullptr},
        {"between the paths", 170, 90, -1, nullptr},
    };
    for (const Case& c : cases) {
        const PointPick pick = view->pickAt(c.x, c.y);
        EXPECT_EQ(pick.composite ? outline().indexOfComposite(pick.composite) : -1, c.composite)
            << c.what;
        EXPECT_EQ(pick.anchor, c.anchor) << c.what;
    }
}

TEST_F(OrvikSceneViewVectorTest, AClickSelectsByTheToolsLevelAndShiftAddsOrLetsGo) {
    // Point level: the anchor with its path; Shift adds another anchor, and lets a selected go.
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    EXPECT_TRUE(view->selectAt(20, 140, false));
    EXPECT_TRUE(outline().getComposite(0)->selected);
    EXPECT_TRUE(squarePoint(0).selected);
    EXPECT_TRUE(view->selectAt(120, 140, true));
    EXPECT_TRUE(squarePoint(0).selected && squarePoint(1).selected);
    EXPECT_TRUE(view->selectAt(20, 140, true));
    EXPECT_FALSE(squarePoint(0).selected);
    EXPECT_TRUE(squarePoint(1).selected);
    // A click on a path away from its anchors selects the path alone.
    EXPECT_TRUE(view->selectAt(270, 102, false));
    EXPECT_FALSE(outline().getComposite(0)->selected);
    EXPECT_FALSE(squarePoint(1).selected);
    EXPECT_TRUE(outline().getComposite(1)->selected);
    EXPECT_FALSE(archPoint(0).selected || archPoint(3).selected);
    // Shift on nothing keeps the selection; a plain click on nothing clears it.
    EXPECT_FALSE(view->selectAt(170, 90, true));
    EXPECT_TRUE(outline().getComposite(1)->selected);
    EXPECT_TRUE(view->selectAt(170, 90, false));
    EXPECT_FALSE(outline().getComposite(1)->selected);

    // Path level: a click selects a path, Shift adds the other, Shift again lets it go.
    view->setTool(toolids::kArrow, toolids::kCurveSelect);
    EXPECT_TRUE(view->selectAt(20, 140, false));
    EXPECT_TRUE(outline().getComposite(0)->selected);
    EXPECT_FALSE(squarePoint(0).selected);
    EXPECT_TRUE(view->selectAt(270, 102, true));
    EXPECT_TRUE(outline().getComposite(0)->selected && outline().getComposite(1)->selected);
    EXPECT_TRUE(view->selectAt(20, 140, true));
    EXPECT_FALSE(outline().getComposite(0)->selected);
    EXPECT_FALSE(view->selectAt(270, 102, false));  // already the only selected path

    // Object level: the whole outline, every point.
    view->setTool(toolids::kArrow, toolids::kObjectSelect);
    EXPECT_TRUE(view->selectAt(70, 140, false));
    EXPECT_TRUE(outline().getComposite(0)->selected && outline().getComposite(1)->selected);
    EXPECT_TRUE(squarePoint(2).selected && archPoint(1).selected);
    EXPECT_TRUE(view->deselectAll());
    EXPECT_FALSE(view->deselectAll());
}

TEST_F(OrvikSceneViewVectorTest, DrawsPathsAndPointsByTheirSelectionState) {
    const VectorViewLook& look = view->getLook();
    const auto pictureAt = [&](int x, int y) {
        platform::Bitmap bitmap(kViewWidth, kViewHeight, 24, true);
        platform::Canvas canvas(bitmap);
        view->drawInto(canvas);
        return canvas.pixel(x, y).value_or(platform::Rgb{1, 2, 3});
    };
    // A curve's pixel may round either way: the colour within a pixel of the point.
    const auto nearPictureHas = [&](int x, int y, platform::Rgb colour) {
        platform::Bitmap bitmap(kViewWidth, kViewHeight, 24, true);
        platform::Canvas canvas(bitmap);
        view->drawInto(canvas);
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (canvas.pixel(x + dx, y + dy) == colour) return true;
        return false;
    };
    // Unselected: the edge in the path colour, the anchor a hollow square (its centre filled
    // white, its rim black), open ground the background, no handles.
    EXPECT_EQ(pictureAt(70, 140), look.path);
    EXPECT_EQ(pictureAt(20, 140), look.anchorFill);
    EXPECT_EQ(pictureAt(23, 140), look.anchor);
    EXPECT_EQ(pictureAt(170, 90), look.background);
    EXPECT_EQ(pictureAt(240, 90), look.background);
    // The arch's first anchor selected: its path turns the selection colour, the anchor is
    // filled, and its handle shows.
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    ASSERT_TRUE(view->selectAt(220, 140, false));
    EXPECT_EQ(pictureAt(220, 140), look.selectedAnchor);
    EXPECT_TRUE(nearPictureHas(270, 102, look.selectedPath));
    EXPECT_FALSE(nearPictureHas(270, 102, look.path));
    EXPECT_EQ(pictureAt(240, 90), look.handle);
    EXPECT_EQ(pictureAt(70, 140), look.path);
}

TEST_F(OrvikSceneViewVectorTest, TakesTheShelfsToolAndShowsItsCursor) {
    ToolShelfState shelf;
    for (int tool : {toolids::kArrow, toolids::kPen, toolids::kSplit, toolids::kZoom})
        shelf.addControl(tool);
    shelf.addSubToolControl(toolids::kPointSelect, toolids::kArrow);
    shelf.addSubToolControl(toolids::kCurveSelect, toolids::kArrow);
    view->setToolShelf(&shelf);
    struct Case {
        int tool, subTool;
    };
    for (const Case& c : {Case{toolids::kArrow, toolids::kCurveSelect},
                          Case{toolids::kArrow, toolids::kPointSelect},
                          Case{toolids::kSplit, -1}, Case{toolids::kZoom, -1}}) {
        ASSERT_TRUE(shelf.selectTool(c.tool, c.subTool, true)) << c.tool;
        EXPECT_EQ(view->getCurrentTool(), c.tool);
        EXPECT_EQ(view->getCurrentSubTool(), shelf.getSubTool());
        const int id = cursorForTool(shelf.getTool(), shelf.getSubTool());
        const platform::Cursor expected = id < 0 ? platform::Cursor::of(platform::StdCursor::Arrow)
                                                 : platform::Cursor::fromResource(id);
        EXPECT_EQ(platform::currentCursor(), expected) << c.tool;
    }
    // The view leaves the shelf as it goes: the shelf's next change reaches nobody.
    view.reset();
    EXPECT_TRUE(shelf.selectTool(toolids::kPen, -1, true));
}

constexpr int kDelete = 1046;

TEST_F(OrvikSceneViewVectorTest, DeleteTakesTheSelectedPointsAsOneUndoStepThatGivesThemBackExactly) {
    struct Case {
        const char* what;
        double x, y;  // the anchor clicked (point level)
        bool alt;
        int composites, squarePoints;
        bool squareClosed;
    };
    const Case cases[] = {
        // The arch's end takes its only segment: the arch goes, and with it its flattened contour.
        {"an open path's end", 320, 140, false, 1, 5, true},
        // A corner of the square: its neighbours join across it, the path stays closed.
        {"an inner corner, joined", 120, 140, false, 2, 4, true},
        // With Alt the square breaks open there: both edges at the corner go.
        {"an inner corner, broken", 120, 140, true, 2, 3, false},
    };
    for (const Case& c : cases) {
        const InputProfile2 original = outline();
        const int undoBefore = undoCount();
        ASSERT_EQ(flattenedContours(), 2) << c.what;
        view->setTool(toolids::kArrow, toolids::kPointSelect);
        ASSERT_TRUE(view->selectAt(c.x, c.y, false)) << c.what;
        const InputProfile2 selected = outline();
        EXPECT_TRUE(press(kDelete, c.alt));
        EXPECT_EQ(undoCount(), undoBefore + 1) << c.what;
        ASSERT_EQ(outline().getCompositeCount(), c.composites) << c.what;
        const CompositeCurve2& square = *outline().getComposite(0);
        int points = 0;
        for (int k = 0; k < square.getCurveCount(); ++k) points += square.getCurve(k)->getPointCount();
        EXPECT_EQ(points, c.squarePoints) << c.what;
        EXPECT_EQ(square.isClosed(), c.squareClosed) << c.what;
        // The extrusion's outline follows at once.
        EXPECT_EQ(flattenedContours(), c.composites) << c.what;

        // One undo: the outline as it was, point for point and flag for flag.
        ASSERT_TRUE(applyUndoSnapshot(*scene)) << c.what;
        EXPECT_TRUE(outline() == selected) << c.what;
        EXPECT_TRUE(outline().equals(original)) << c.what;
        EXPECT_EQ(flattenedContours(), 2) << c.what;
        view->deselectAll();
    }
    // Nothing selected: nothing deleted, no undo step.
    const int undoBefore = undoCount();
    EXPECT_TRUE(press(kDelete));
    EXPECT_FALSE(view->deleteSelectedPoints(true));
    EXPECT_EQ(undoCount(), undoBefore);
    EXPECT_EQ(outline().getCompositeCount(), 2);
}

TEST_F(OrvikSceneViewVectorTest, SplitAtAClickAndJoinOfTwoEndsAreEachOneUndoStep) {
    const InputProfile2 original = outline();
    // The Split tool on the arch's crest: a new anchor there, the arch tracing the same line.
    view->setTool(toolids::kSplit, toolids::kSplitSub);
    const double heightBefore = outline().getComposite(1)->getLength();
    EXPECT_FALSE(view->splitAt(170, 90));  // on nothing
    EXPECT_EQ(undoCount(), 0);
    ASSERT_TRUE(view->splitAt(270, 102));
    EXPECT_EQ(undoCount(), 1);
    const CompositeCurve2& arch = *outline().getComposite(1);
    int anchors = 0;
    for (int k = 0; k < arch.getCurveCount(); ++k)
        for (const Curve2Point& p : arch.getCurve(k)->points()) {
            if (!p.isAnchor()) continue;
            ++anchors;
            if (p.x > 201 && p.x < 299) {
                EXPECT_NEAR(p.x, 250, 2.0);
                EXPECT_NEAR(p.y, 37.5, 0.5);
            }
        }
    EXPECT_EQ(anchors, 3 + (arch.getCurveCount() - 1));  // the cut shares its anchor
    EXPECT_NEAR(arch.getLength(), heightBefore, 1e-6);

    // J with the arch's two ends selected closes it; with one end selected it does nothing.
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    ASSERT_TRUE(view->selectAt(220, 140, false));
    EXPECT_TRUE(press('j'));
    EXPECT_EQ(undoCount(), 1);
    ASSERT_TRUE(view->selectAt(320, 140, true));
    EXPECT_TRUE(press('j'));
    EXPECT_EQ(undoCount(), 2);
    EXPECT_TRUE(outline().getComposite(1)->isClosed());

    // Two undos: the outline read at first.
    ASSERT_TRUE(applyUndoSnapshot(*scene));
    ASSERT_TRUE(applyUndoSnapshot(*scene));
    EXPECT_TRUE(outline().equals(original));
}

}  // namespace orvik_scene_view_vector_test
