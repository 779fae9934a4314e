// The vector view's double click on the fixture's square and arch (the plane point (x, y) lies at
// the pixel (x + 20, 140 - y)): with the Arrow on a selected path an inner anchor goes and a line
// gets a new anchor, an end anchor of an open path is left alone; with the drawing pen the last
// anchor of the selected open path closes it. Each edit is one undo step.

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>

#include "tests/app/views/vector_view_test_fixture.h"

namespace vector_view_double_click_test {

using namespace vector_view_test;

int anchorPlaces(const CompositeCurve2& path) {
    std::set<std::pair<long, long>> places;
    for (const Curve2& curve : path.curves())
        for (const Curve2Point& p : curve.points())
            if (p.isAnchor()) places.insert({std::lround(p.x * 1000), std::lround(p.y * 1000)});
    return int(places.size());
}

class VectorViewDoubleClickTest : public OrvikSceneViewVectorTest {
  protected:
    void click(const Vector2& at) {
        sendMouse(0, pixelOfPlane(at[0], at[1]));
        sendMouse(2, pixelOfPlane(at[0], at[1]));
    }
    // The second click of a double click arrives as the double click, then its release.
    void doubleClick(const Vector2& at) {
        click(at);
        vqEvent event;
        event.point = pixelOfPlane(at[0], at[1]);
        view->onDoubleClick(event);
        sendMouse(2, event.point);
    }
};

TEST_F(VectorViewDoubleClickTest, TheArrowDeletesAnInnerAnchorAndAddsOneOnALine) {
    struct Case {
        const char* what;
        int path;  // 0 the square, 1 the arch
        Vector2 select, at;
        int anchorsAfter;
        bool recorded;
    };
    const Case cases[] = {
        {"an anchor of the square goes", 0, {50, 0}, {100, 0}, 3, true},
        {"a line of the square gets an anchor", 0, {50, 0}, {50, 100}, 5, true},
        {"the arch's end anchor stays", 1, {250, 37.5}, {300, 0}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const InputProfile2 was = outline();
        view->setTool(toolids::kArrow, toolids::kCurveSelect);
        click(c.select);
        ASSERT_TRUE(outline().getComposite(c.path)->selected);
        view->setTool(toolids::kArrow, toolids::kPointSelect);
        const int undo = undoCount();
        doubleClick(c.at);
        EXPECT_EQ(anchorPlaces(*outline().getComposite(c.path)), c.anchorsAfter);
        EXPECT_EQ(undoCount(), undo + (c.recorded ? 1 : 0));
        if (c.recorded) {
            ASSERT_TRUE(applyUndoSnapshot(*scene));
            EXPECT_TRUE(outline().equals(was));
        }
        scenes->changes().deliver();
    }
}

TEST_F(VectorViewDoubleClickTest, ThePenClosesTheSelectedOpenPathOnItsLastAnchor) {
    view->setTool(toolids::kArrow, toolids::kCurveSelect);
    click({250, 37.5});
    ASSERT_TRUE(outline().getComposite(1)->selected);
    view->setTool(toolids::kPen, toolids::kPenSub);
    const int undo = undoCount();
    doubleClick({300, 0});
    const CompositeCurve2& arch = *outline().getComposite(1);
    EXPECT_TRUE(arch.isClosed());
    EXPECT_EQ(anchorPlaces(arch), 2);
    EXPECT_EQ(undoCount(), undo + 1);
    EXPECT_EQ(view->getCurrentTool(), toolids::kPen);
}

}  // namespace vector_view_double_click_test
