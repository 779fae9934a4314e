// Selecting a profile's points: rubber bands, whole outlines, and what a drag of the selection
// moves.

#include <gtest/gtest.h>

#include "core/scene_x.h"
#include "profiles/outline_editing.h"
#include "profiles/profile_i.h"
#include "profiles/profile_ports.h"
#include "tests/profiles/profile_test_util.h"

namespace {

// Two cubic segments meeting smoothly at (50, 0), on their own curves, and a parametric circle.
InputProfile2 waveAndCircle() {
    auto cubicCurve = [](std::initializer_list<Vector2> pts) {
        Curve2 c(Curve2::Bezier);
        for (const Vector2& p : pts)
            c.addPoint(p[0], p[1]);
        c.getPointRecord(1)->pType = Curve2Point::HANDLE_FIXED;
        c.getPointRecord(2)->pType = Curve2Point::HANDLE_FIXED;
        return c;
    };
    CompositeCurve2 wave;
    wave.appendCurve(cubicCurve({{0, 0}, {10, 30}, {40, 30}, {50, 0}}));
    wave.appendCurve(cubicCurve({{50, 0}, {60, -30}, {90, -30}, {100, 0}}));
    wave.updateConnections();
    CompositeCurve2 circle;
    circle.shapeType = CompositeCurve2::CIRCLE;
    circle.shapeX = 300;
    circle.shapeWidth = circle.shapeHeight = 40;
    circle.buildShape();
    return outlineOf({wave, circle});
}

class ProfileSelectionTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerProfileClasses(); }

    Profile* makeProfile(const InputProfile2& outline) {
        auto* p = new ProfileI(&scene, "P");
        p->getProfilePort()->setOutline(outline);
        return p;
    }
    static Curve2Point* pointOf(Profile* p, int composite, int curve, int index) {
        return p->getOutline()->getComposite(composite)->getCurve(curve)->getPointRecord(index);
    }
    static int selectedCount(Profile* p) {
        int n = 0;
        for (const CompositeCurve2& comp : p->getOutline()->composites()) {
            for (const Curve2& c : comp.curves()) {
                for (const Curve2Point& q : c.points())
                    n += q.selected ? 1 : 0;
            }
        }
        return n;
    }

    SceneX scene;
};

TEST_F(ProfileSelectionTest, RubberBandSelectsAnchorsWithTheirHandles) {
    Profile* p = makeProfile(waveAndCircle());
    PtrArray<Profile*> profiles;
    Curve2PointPtrArray points;
    // Around the joint at (50, 0): both coincident anchors and the handles either side.
    EXPECT_EQ(p->selectPointsInRect(profiles, points, {45, -5}, {55, 5}, true, false), 0);
    ASSERT_EQ(profiles.count(), 1);
    EXPECT_EQ(profiles[0], p);
    EXPECT_EQ(selectedCount(p), 4);
    for (Curve2Point* q :
         {pointOf(p, 0, 0, 2), pointOf(p, 0, 0, 3), pointOf(p, 0, 1, 0), pointOf(p, 0, 1, 1)}) {
        EXPECT_TRUE(q->selected);
        EXPECT_GE(points.indexOf(q), 0);
    }
    EXPECT_EQ(points.count(), 4);
    EXPECT_TRUE(p->hasSelectedComposite());
    EXPECT_FALSE(p->isEverythingSelected());

    // Toggling the same band takes them all off again; the list follows.
    EXPECT_EQ(p->selectPointsInRect(profiles, points, {45, -5}, {55, 5}, true, true), 0);
    EXPECT_EQ(selectedCount(p), 0);
    EXPECT_EQ(points.count(), 0);

    // A band over a handle alone selects nothing by itself, but the curve under it is taken.
    EXPECT_EQ(p->selectPointsInRect(profiles, points, {85, -35}, {95, -25}, true, false), -1);
    EXPECT_EQ(p->selectPointsInRect(profiles, points, {23, 20}, {27, 25}, true, false), 0);
    EXPECT_EQ(selectedCount(p), 0);
    EXPECT_TRUE(p->getOutline()->getComposite(0)->selected);

    // A band over the circle's outline takes the parametric shape whole.
    EXPECT_EQ(p->selectPointsInRect(profiles, points, {318, -2}, {322, 2}, true, false), 1);
    EXPECT_FALSE(p->getOutline()->getComposite(0)->selected);
    EXPECT_TRUE(p->getOutline()->getComposite(1)->selected);
}

TEST_F(ProfileSelectionTest, MoveSetHoldsEachPointOnce) {
    Profile* p = makeProfile(waveAndCircle());
    // The joint's first anchor alone is flagged: its twin and both handles must follow.
    pointOf(p, 0, 0, 3)->selected = 1;
    p->getOutline()->getComposite(0)->selected = 1;
    Curve2PointPtrArray points, handles;
    PtrArray<CompositeCurve2*> composites;
    ASSERT_TRUE(p->collectMoveSet(points, handles, composites));
    ASSERT_EQ(composites.count(), 1);
    ASSERT_EQ(points.count(), 2);
    EXPECT_EQ(points[0], pointOf(p, 0, 0, 3));
    EXPECT_EQ(points[1], pointOf(p, 0, 1, 0));
    ASSERT_EQ(handles.count(), 2);
    EXPECT_GE(handles.indexOf(pointOf(p, 0, 0, 2)), 0);
    EXPECT_GE(handles.indexOf(pointOf(p, 0, 1, 1)), 0);
    // Collecting again adds nothing; moving the set moves the joint as one.
    EXPECT_FALSE(p->getOutline()->getComposite(0)->collectMoveSet(points, handles));
    points.append(points[0]);
    moveOutlinePoints(points, 5, 5);
    moveOutlinePoints(handles, 5, 5);
    EXPECT_EQ(pointOf(p, 0, 0, 3)->position(), (Vector2{55, 5}));
    EXPECT_EQ(pointOf(p, 0, 1, 0)->position(), (Vector2{55, 5}));
    EXPECT_EQ(pointOf(p, 0, 1, 1)->position(), (Vector2{65, -25}));

    // A selected parametric shape moves all its points.
    p->getOutline()->getComposite(1)->selected = 1;
    Curve2PointPtrArray shapePoints, shapeHandles;
    ASSERT_TRUE(p->getOutline()->getComposite(1)->collectMoveSet(shapePoints, shapeHandles));
    EXPECT_EQ(shapePoints.count(), p->getOutline()->getComposite(1)->getCurve(0)->getPointCount());
}

TEST_F(ProfileSelectionTest, SelectAllAndDeselectAll) {
    Profile* p = makeProfile(waveAndCircle());
    p->getOutline()->getComposite(1)->selected = 1;
    Curve2PointPtrArray points;
    // Only the marked: the circle is taken but gives no points.
    EXPECT_TRUE(p->selectAllPoints(&points, true));
    EXPECT_EQ(points.count(), 0);
    EXPECT_FALSE(p->isEverythingSelected());
    EXPECT_TRUE(p->selectAllPoints(&points, false));
    EXPECT_EQ(points.count(), 8);
    EXPECT_TRUE(p->isEverythingSelected());
    p->deselectAllPoints();
    EXPECT_EQ(selectedCount(p), 0);
    EXPECT_FALSE(p->hasSelectedComposite());
    EXPECT_TRUE(p->ownsComposite(p->getOutline()->getComposite(1)));
    CompositeCurve2 stranger;
    EXPECT_FALSE(p->ownsComposite(&stranger));
}

}  // namespace
