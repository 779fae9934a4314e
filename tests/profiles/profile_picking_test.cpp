// Picking points and composites of a profile's outline under a rectangle.

#include <gtest/gtest.h>

#include "core/scene_x.h"
#include "profiles/outline_editing.h"
#include "profiles/profile_i.h"
#include "profiles/profile_ports.h"
#include "tests/profiles/profile_test_util.h"

namespace {

CompositeCurve2 bezierPath(std::initializer_list<Vector2> pts) {
    Curve2 c(Curve2::Bezier);
    for (const Vector2& p : pts)
        c.addPoint(p[0], p[1]);
    for (int i = 0; i < c.getPointCount(); ++i) {
        if (i % 3 != 0) c.getPointRecord(i)->pType = Curve2Point::HANDLE_BROKEN;
    }
    CompositeCurve2 comp;
    comp.appendCurve(c);
    comp.updateConnections();
    return comp;
}

class ProfilePickingTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerProfileClasses(); }

    Profile* makeProfile(const InputProfile2& outline, const char* name = "P") {
        auto* p = new ProfileI(&scene, name);
        p->getProfilePort()->setOutline(outline);
        return p;
    }
    // An open arch (anchors (0, 0) and (100, 0), handles (30, 40) and (70, 40)) and a closed
    // square from (200, 0) to (300, 100).
    Profile* archAndSquare() {
        return makeProfile(
            outlineOf({bezierPath({{0, 0}, {30, 40}, {70, 40}, {100, 0}}),
                       polyline({{200, 0}, {300, 0}, {300, 100}, {200, 100}}, true)}));
    }
    static Curve2Point* pointOf(Profile* p, int composite, int curve, int index) {
        return p->getOutline()->getComposite(composite)->getCurve(curve)->getPointRecord(index);
    }

    SceneX scene;
};

TEST_F(ProfilePickingTest, PicksAnchorsHandlesAndCurves) {
    Profile* p = archAndSquare();
    Curve2Point* arch0 = pointOf(p, 0, 0, 0);
    Curve2Point* out0 = pointOf(p, 0, 0, 1);
    Curve2Point* in1 = pointOf(p, 0, 0, 2);
    Curve2Point* arch1 = pointOf(p, 0, 0, 3);
    Curve2Point* squareStart = pointOf(p, 1, 0, 0);
    Curve2Point* squareEnd = pointOf(p, 1, 0, 4);
    CompositeCurve2* arch = p->getOutline()->getComposite(0);
    CompositeCurve2* square = p->getOutline()->getComposite(1);
    struct Case {
        const char* name;
        Vector2 at;
        double half;
        bool anchorsOnly;
        bool hit;
        PointPick expected;
    } cases[] = {
        {"on an end anchor", {100, 0}, 2, false, true, {arch1, arch1, nullptr, in1, nullptr, arch}},
        {"near an anchor",
         {101.5, 1.5},
         2,
         false,
         true,
         {arch1, arch1, nullptr, in1, nullptr, arch}},
        {"on a handle", {30, 40}, 2, false, true, {out0, arch0, nullptr, nullptr, out0, arch}},
        // The handle lies off the drawn curve, so nothing is under the rectangle.
        {"a handle with anchors only", {30, 40}, 2, true, false, {}},
        {"on the curve between points",
         {50, 30},
         2,
         false,
         true,
         {nullptr, nullptr, nullptr, nullptr, nullptr, arch}},
        {"on a straight side",
         {300, 50},
         1,
         false,
         true,
         {nullptr, nullptr, nullptr, nullptr, nullptr, square}},
        {"where a closed curve meets itself",
         {200, 0},
         1,
         false,
         true,
         {squareStart, squareStart, squareEnd, nullptr, nullptr, square}},
        {"off everything", {150, 60}, 5, false, false, {}},
        {"inside the square, off its sides", {250, 50}, 5, false, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PointPick got;
        const Vector2 lo = {c.at[0] - c.half, c.at[1] - c.half};
        const Vector2 hi = {c.at[0] + c.half, c.at[1] + c.half};
        EXPECT_EQ(p->pickPoint(false, c.anchorsOnly, lo, hi, got, false), c.hit);
        EXPECT_EQ(got.point, c.expected.point);
        EXPECT_EQ(got.anchor, c.expected.anchor);
        EXPECT_EQ(got.coincidentAnchor, c.expected.coincidentAnchor);
        EXPECT_EQ(got.handleBefore, c.expected.handleBefore);
        EXPECT_EQ(got.handleAfter, c.expected.handleAfter);
        EXPECT_EQ(got.composite, c.expected.composite);
    }
}

TEST_F(ProfilePickingTest, SelectedCompositesComeFirstAndSelectedPointsCanBeSkipped) {
    // Two paths with an anchor at the same place.
    Profile* p = makeProfile(outlineOf({polyline({{0, 0}, {50, 0}}), polyline({{0, 0}, {0, 50}})}));
    InputProfile2* outline = p->getOutline();
    PointPick got;
    ASSERT_TRUE(p->pickPoint(false, false, {-1, -1}, {1, 1}, got, false));
    EXPECT_EQ(got.composite, outline->getComposite(0));
    outline->getComposite(1)->selected = 1;
    ASSERT_TRUE(p->pickPoint(false, false, {-1, -1}, {1, 1}, got, false));
    EXPECT_EQ(got.composite, outline->getComposite(1));
    outline->getComposite(1)->getCurve(0)->getPointRecord(0)->selected = 1;
    ASSERT_TRUE(p->pickPoint(false, false, {-1, -1}, {1, 1}, got, true));
    EXPECT_EQ(got.point, outline->getComposite(0)->getCurve(0)->getPointRecord(0));
}

TEST_F(ProfilePickingTest, HandlesLyingOnTheirAnchorsAreNotPickedByThemselves) {
    // The entering handle lies on the end anchor, the leaving one on the start anchor.
    Profile* p = makeProfile(outlineOf({bezierPath({{0, 0}, {0, 0}, {80, 0}, {80, 0}})}));
    PointPick got;
    ASSERT_TRUE(p->pickPoint(false, false, {79, -1}, {81, 1}, got, false));
    EXPECT_EQ(got.point, pointOf(p, 0, 0, 3));
    EXPECT_TRUE(got.point->isAnchor());
    // A two-point curve whose points coincide answers with its anchor.
    Curve2 stub(Curve2::Bezier);
    stub.addPoint(10, 10);
    stub.addPoint(10, 10);
    stub.getPointRecord(0)->pType = Curve2Point::HANDLE_FIXED;
    CompositeCurve2 comp;
    comp.appendCurve(stub);
    Profile* q = makeProfile(outlineOf({comp}));
    ASSERT_TRUE(q->pickPoint(false, false, {9, 9}, {11, 11}, got, false));
    EXPECT_EQ(got.point, pointOf(q, 0, 0, 1));
}

TEST_F(ProfilePickingTest, CompositesInRectAndContaining) {
    // A square holding a smaller square, and an open stroke beside them.
    Profile* p = makeProfile(outlineOf({polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true),
                                        polyline({{25, 25}, {75, 25}, {75, 75}, {25, 75}}, true),
                                        polyline({{200, 0}, {200, 100}, {300, 100}})}));
    InputProfile2* outline = p->getOutline();
    PtrArray<CompositeCurve2*> found;
    IntArray indices;
    double fraction = 0.0;
    // A band across both squares: both, in order; with single only the first.
    ASSERT_TRUE(
        p->findCompositesInRect(false, {-5, 40}, {50, 45}, found, indices, &fraction, false));
    ASSERT_EQ(indices.count(), 2);
    EXPECT_EQ(indices[0], 0);
    EXPECT_EQ(indices[1], 1);
    EXPECT_EQ(found[1], outline->getComposite(1));
    IntArray single;
    found.removeAll();
    ASSERT_TRUE(p->findCompositesInRect(false, {-5, 40}, {50, 45}, found, single, nullptr, true));
    EXPECT_EQ(single.count(), 1);
    // The chord between the stroke's open ends is not part of it.
    CompositeCurve2* hit = nullptr;
    int index = 7;
    EXPECT_FALSE(p->findCompositeInRect(false, {248, 48}, {252, 52}, hit, &index, nullptr));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(p->findCompositeInRect(false, {248, 98}, {252, 102}, hit, &index, &fraction));
    EXPECT_EQ(index, 2);
    EXPECT_EQ(hit, outline->getComposite(2));
    EXPECT_GT(fraction, 0.0);
    EXPECT_LE(fraction, 1.0);

    double distance = 0.0;
    EXPECT_EQ(p->findCompositeContaining({50, 50}, &distance), outline->getComposite(1));
    EXPECT_NEAR(distance, 25.0, 1.0);
    EXPECT_EQ(p->findCompositeContaining({10, 50}, &distance), outline->getComposite(0));
    EXPECT_EQ(p->findCompositeContaining({150, 50}, &distance), nullptr);
    EXPECT_EQ(distance, -1.0);
}

// A ray at the height of a horizontal edge or through a vertex still counts each crossing of the
// outline once.
TEST_F(ProfilePickingTest, ContainmentAtTheHeightOfEdgesAndVertices) {
    Profile* squares =
        makeProfile(outlineOf({polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true),
                               polyline({{25, 25}, {75, 25}, {75, 75}, {25, 75}}, true)}),
                    "Squares");
    Profile* diamond = makeProfile(
        outlineOf({polyline({{0, 50}, {50, 0}, {100, 50}, {50, 100}}, true)}), "Diamond");
    struct Case {
        const char* name;
        Profile* profile;
        Vector2 point;
        int expected;  // the composite's index, -1 for none
    } cases[] = {
        {"right of the square, level with its top edge", squares, {150, 100}, -1},
        {"left of the square, level with its top edge", squares, {-50, 100}, -1},
        {"between the squares, level with the inner bottom edge", squares, {10, 25}, 0},
        {"inside the inner square", squares, {50, 50}, 1},
        {"inside the diamond, level with its side corners", diamond, {20, 50}, 0},
        {"left of the diamond, level with its side corners", diamond, {-20, 50}, -1},
        {"inside the diamond below its top corner", diamond, {50, 90}, 0},
    };
    for (const Case& c : cases) {
        CompositeCurve2* expected =
            c.expected < 0 ? nullptr : c.profile->getOutline()->getComposite(c.expected);
        double distance = 0.0;
        EXPECT_EQ(c.profile->findCompositeContaining(c.point, &distance), expected) << c.name;
    }
}

TEST_F(ProfilePickingTest, EmptyOutlinesPickNothing) {
    Profile* p = makeProfile(InputProfile2());
    PointPick got;
    EXPECT_FALSE(p->pickPoint(true, false, {-1e6, -1e6}, {1e6, 1e6}, got, false));
    EXPECT_EQ(got.composite, nullptr);
    double distance = 0.0;
    EXPECT_EQ(p->findCompositeContaining({0, 0}, &distance), nullptr);
    EXPECT_TRUE(p->isEverythingSelected());
    EXPECT_FALSE(p->hasSelectedComposite());
}

}  // namespace
