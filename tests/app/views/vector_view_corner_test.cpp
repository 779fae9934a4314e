// The Corner tool through the vector view's mouse handlers, on the fixture's square (the plane
// point (x, y) lies at the pixel (x + 20, 140 - y)): a drag from a corner anchor gives it a
// bevelled, round or inverted round corner of the dragged radius, which the extruded outline
// shows; a short drag takes the corner away; a click repeats the last radius; a press on a
// corner circle retypes that corner; each gesture is one undo step.

#include <cmath>
#include <vector>

#include "geometry/vector_helpers.h"
#include "platform/ui/test_modal.h"
#include "profiles/profile.h"
#include "toolkit/dialogs/vq_alert.h"
#include "tests/app/views/vector_view_test_fixture.h"

namespace vector_view_corner_test {

using namespace vector_view_test;

vqPoint pixelOf(const Vector2& p) {
    return vqPoint(int(std::lround(p[0] + 20)), int(std::lround(140 - p[1])));
}

class VectorViewCornerTest : public OrvikSceneViewVectorTest {
  protected:
    void drag(const Vector2& from, const Vector2& to, MouseKeys keys = {}) {
        sendMouse(0, pixelOf(from), keys);
        for (int step = 1; step <= 4; ++step)
            sendMouse(1, pixelOf({from[0] + (to[0] - from[0]) * step / 4,
                                  from[1] + (to[1] - from[1]) * step / 4}),
                      keys);
        sendMouse(2, pixelOf(to), keys);
    }
    void click(const Vector2& at, MouseKeys keys = {}) {
        sendMouse(0, pixelOf(at), keys);
        sendMouse(2, pixelOf(at), keys);
    }
    // The points of the extruded face's flattened outline (the corner-modified square).
    std::vector<Vector2> flattenedSquare() {
        std::vector<Vector2> out;
        ProfileGeometry* flattened = first->getFlattenedOutline(true, false);
        if (!flattened || flattened->getContourCount() == 0) return out;
        const Shape2DB::Contour* c = flattened->contour(0);
        for (int i : c->points)
            out.push_back(*flattened->getPoint(i));
        return out;
    }
};

TEST_F(VectorViewCornerTest, ADragFromACornerGivesItTheShapeOfItsSubTool) {
    constexpr double r = 20.0;
    struct Case {
        const char* name;
        int subTool;
        int32_t type;
        // How far a point of the corner lies off the corner's shape (0 on it).
        double (*offShape)(const Vector2& p);
    };
    const Case cases[] = {
        // The chamfer from (80, 0) to (100, 20).
        {"bevel", toolids::kBevelCorner, Curve2Point::BEVEL,
         [](const Vector2& p) { return std::fabs(p[1] - (p[0] - 80.0)) / std::sqrt(2.0); }},
        // A quarter circle of radius r about (80, 20), tangent to both sides.
        {"round", toolids::kRoundCorner, Curve2Point::ROUND,
         [](const Vector2& p) { return std::fabs(distance2D(p, {80, 20}) - 20.0); }},
        // The corner circle's own arc about the anchor, scooping the corner out.
        {"inverse round", toolids::kRoundCorner2, Curve2Point::ROUND2,
         [](const Vector2& p) { return std::fabs(distance2D(p, {100, 0}) - 20.0); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const InputProfile2 before = outline();
        view->setTool(toolids::kCorner, k.subTool);
        const int undo = undoCount();
        drag({100, 0}, {100, r});
        EXPECT_EQ(undoCount(), undo + 1);
        EXPECT_EQ(squarePoint(1).pCornerType, k.type);
        EXPECT_DOUBLE_EQ(squarePoint(1).pCornerRadius, r);
        EXPECT_DOUBLE_EQ(view->getCornerRadius(), r);
        EXPECT_EQ(squarePoint(1).position(), (Vector2{100, 0})) << "the anchor stays where it was";

        // The extruded outline runs round the corner: every point near it lies on the shape
        // within 0.5 percent of the radius, and its ends meet the sides where the circle cuts
        // them.
        int near = 0;
        bool reachesBottom = false, reachesSide = false;
        for (const Vector2& p : flattenedSquare()) {
            ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
            if (p[0] <= 100.0 - r - 1e-6 || p[1] >= r + 1e-6) continue;
            ++near;
            EXPECT_LE(k.offShape(p), 0.005 * r) << p[0] << ", " << p[1];
            reachesBottom = reachesBottom || distance2D(p, {100 - r, 0}) < 1e-6;
            reachesSide = reachesSide || distance2D(p, {100, r}) < 1e-6;
        }
        EXPECT_GE(near, k.type == Curve2Point::BEVEL ? 1 : 4);
        EXPECT_TRUE(reachesBottom);
        EXPECT_TRUE(reachesSide);

        scenes->undo();
        EXPECT_TRUE(outline().equals(before)) << "one undo takes the corner back";
    }
}

TEST_F(VectorViewCornerTest, ACornerOnAStraightJoinKeepsTheLineStraight) {
    // An anchor halfway along the bottom edge: any corner there leaves the edge as it was.
    Curve2& edges = *outline().getComposite(0)->getCurve(0);
    edges.insertPoint(Curve2Point(50, 0), 0);
    outline().getComposite(0)->updateConnections();
    for (int subTool : {toolids::kBevelCorner, toolids::kRoundCorner, toolids::kRoundCorner2}) {
        SCOPED_TRACE(subTool);
        view->setTool(toolids::kCorner, subTool);
        drag({50, 0}, {50, 10});
        EXPECT_EQ(squarePoint(1).pCornerRadius, 10.0);
        int onEdge = 0;
        for (const Vector2& p : flattenedSquare()) {
            ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
            if (p[0] < 30 || p[0] > 70) continue;
            if (p[1] > 50) continue;
            ++onEdge;
            EXPECT_NEAR(p[1], 0.0, 1e-6) << p[0];
        }
        EXPECT_GE(onEdge, 1);
    }
}

TEST_F(VectorViewCornerTest, AShortDragTakesTheCornerAwayAndAClickRepeatsTheLastRadius) {
    view->setTool(toolids::kCorner, toolids::kRoundCorner);
    drag({100, 0}, {100, 12});
    ASSERT_EQ(squarePoint(1).pCornerType, Curve2Point::ROUND);
    ASSERT_DOUBLE_EQ(view->getCornerRadius(), 12.0);

    // A click on another anchor selects it and gives it the same corner.
    const int undo = undoCount();
    click({0, 100});
    EXPECT_TRUE(squarePoint(3).selected);
    EXPECT_EQ(squarePoint(3).pCornerType, Curve2Point::ROUND);
    EXPECT_DOUBLE_EQ(squarePoint(3).pCornerRadius, 12.0);
    EXPECT_EQ(undoCount(), undo + 1);

    // Out 8 pixels and back to 3: under 5 pixels there is no corner.
    sendMouse(0, pixelOf({0, 100}));
    sendMouse(1, pixelOf({8, 100}));
    sendMouse(1, pixelOf({3, 100}));
    sendMouse(2, pixelOf({3, 100}));
    EXPECT_EQ(squarePoint(3).pCornerType, Curve2Point::NONE);
    EXPECT_EQ(squarePoint(3).pCornerRadius, 0.0);
    EXPECT_EQ(squarePoint(1).pCornerType, Curve2Point::ROUND) << "only the selected anchor";
}

TEST_F(VectorViewCornerTest, APressOnACornerCircleRetypesThatCornerAndSelectsItsAnchor) {
    squarePoint(1).pCornerType = Curve2Point::ROUND;
    squarePoint(1).pCornerRadius = 20.0;
    outline().update();
    view->setTool(toolids::kCorner, toolids::kBevelCorner);
    const int undo = undoCount();
    // On the circle where it crosses the right side, away from every anchor.
    click({100, 20});
    EXPECT_EQ(squarePoint(1).pCornerType, Curve2Point::BEVEL);
    EXPECT_DOUBLE_EQ(squarePoint(1).pCornerRadius, 20.0);
    EXPECT_TRUE(squarePoint(1).selected);
    EXPECT_TRUE(outline().getComposite(0)->selected);
    EXPECT_EQ(undoCount(), undo + 1);

    // Shift-pressing on the circle of the selected anchor lets it go.
    click({100, 20}, {true});
    EXPECT_FALSE(squarePoint(1).selected);
    EXPECT_EQ(squarePoint(1).pCornerType, Curve2Point::BEVEL);
}

TEST_F(VectorViewCornerTest, APressOnAParametricShapeAsksToConvertItFirst) {
    namespace T = platform::test;
    // The square as a parametric rectangle of the same place and size.
    CompositeCurve2 rect;
    rect.shapeType = CompositeCurve2::RECT;
    rect.shapeX = rect.shapeY = 50;
    rect.shapeWidth = rect.shapeHeight = 100;
    rect.buildShape();
    *outline().getComposite(0) = rect;
    first->getOutlineProfile()->markOutlineChanged();
    view->setTool(toolids::kCorner, toolids::kRoundCorner);
    for (int answer : {2, 1}) {
        SCOPED_TRACE(answer == 1 ? "Yes" : "No");
        const int undo = undoCount();
        std::string asked;
        T::respond([&](const T::ModalRequest& r) {
            asked = platform::dialogItemText(r.dialog, kAlertMessageItem);
            platform::endDialog(r.dialog, answer);
        });
        // On the rectangle's bottom edge: the press asks and ends there, whatever the answer.
        drag({50, 0}, {50, 20});
        EXPECT_EQ(asked.rfind("\rBefore you can use the Corner Tool on a parametric shape", 0), 0u);
        EXPECT_EQ(outline().getComposite(0)->isParametric(), answer != 1);
        EXPECT_EQ(undoCount(), undo + (answer == 1 ? 1 : 0));
        for (const Curve2& c : outline().getComposite(0)->curves())
            for (const Curve2Point& p : c.points())
                EXPECT_EQ(p.pCornerType, Curve2Point::NONE);
    }
}

}  // namespace vector_view_corner_test
