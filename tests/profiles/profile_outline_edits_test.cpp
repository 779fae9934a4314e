// Editing a profile's outline in place: cutting at a pick, joining ends, deleting points, and the
// exact copy that takes an edit back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/scene_x.h"
#include "profiles/outline_editing.h"
#include "profiles/profile_i.h"
#include "profiles/profile_ports.h"
#include "tests/profiles/profile_test_util.h"

namespace {

class ProfileOutlineEditsTest : public ::testing::Test {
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
    // The anchors of composite i in order, joints counted once.
    static std::vector<Vector2> anchorsOf(Profile* p, int i) {
        std::vector<Vector2> out;
        for (const Curve2& c : p->getOutline()->getComposite(i)->curves()) {
            for (const Curve2Point& q : c.points()) {
                if (!q.isAnchor()) continue;
                if (!out.empty() && out.back() == q.position()) continue;
                out.push_back(q.position());
            }
        }
        return out;
    }
    // Whether the anchors match the expected ones within 1e-6.
    static bool near(const std::vector<Vector2>& got, const std::vector<Vector2>& expected) {
        if (got.size() != expected.size()) return false;
        for (size_t i = 0; i < got.size(); ++i) {
            if (distance2D(got[i], expected[i]) > 1e-6) return false;
        }
        return true;
    }
    static bool allFinite(const InputProfile2& outline) {
        for (const CompositeCurve2& comp : outline.composites()) {
            for (const Curve2& c : comp.curves()) {
                for (const Curve2Point& q : c.points()) {
                    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
                }
            }
        }
        return true;
    }

    SceneX scene;
};

TEST_F(ProfileOutlineEditsTest, SplitAtPickInsertsAnAnchorOnTheCurve) {
    Profile* p = makeProfile(outlineOf({polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true)}));
    const InputProfile2 before = p->snapshotOutline();
    Curve2Point* made = nullptr;
    ASSERT_TRUE(p->splitCurveAtPick({40, 0.5}, {38, -2}, {42, 3}, &made));
    ASSERT_NE(made, nullptr);
    EXPECT_NEAR(made->x, 40.0, 1e-6);
    EXPECT_NEAR(made->y, 0.0, 1e-6);
    EXPECT_TRUE(made->selected);
    CompositeCurve2* comp = p->getOutline()->getComposite(0);
    EXPECT_TRUE(comp->selected);
    EXPECT_TRUE(comp->isClosed());
    EXPECT_EQ(comp->getCurveCount(), 2);
    EXPECT_TRUE(near(anchorsOf(p, 0), {{0, 0}, {40, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
    // The cut anchor joins the two curves: picking it finds its twin.
    PointPick got;
    ASSERT_TRUE(p->pickPoint(false, true, {39, -1}, {41, 1}, got, false));
    EXPECT_NE(got.coincidentAnchor, nullptr);

    // Nothing under the rectangle, or a pick on an end anchor: no cut, nothing changed.
    p->restoreOutline(before);
    EXPECT_FALSE(p->splitCurveAtPick({50, 50}, {45, 45}, {55, 55}, &made));
    EXPECT_EQ(made, nullptr);
    Profile* open = makeProfile(outlineOf({polyline({{0, 0}, {100, 0}})}));
    const InputProfile2 openBefore = open->snapshotOutline();
    EXPECT_FALSE(open->splitCurveAtPick({0, 0}, {-1, -1}, {1, 1}, &made));
    EXPECT_TRUE(open->snapshotOutline().equals(openBefore));
}

TEST_F(ProfileOutlineEditsTest, JoinsOpenEnds) {
    // Two strokes: joining the end of the first to the end of the second reverses the second.
    Profile* p = makeProfile(outlineOf(
        {polyline({{0, 0}, {10, 0}}), polyline({{30, 0}, {20, 0}}), polyline({{0, 50}, {5, 50}})}));
    ASSERT_TRUE(p->joinEndPoints(pointOf(p, 0, 0, 1), pointOf(p, 1, 0, 1)));
    ASSERT_EQ(p->getOutline()->getCompositeCount(), 2);
    EXPECT_EQ(anchorsOf(p, 0), (std::vector<Vector2>{{0, 0}, {10, 0}, {20, 0}, {30, 0}}));
    EXPECT_FALSE(p->getOutline()->getComposite(0)->isClosed());
    EXPECT_TRUE(p->getOutline()->getComposite(0)->selected);
    // Both ends of one path: it closes.
    CompositeCurve2* merged = p->getOutline()->getComposite(0);
    ASSERT_TRUE(p->joinEndPoints(merged->getFirstAnchor(), merged->getLastAnchor()));
    EXPECT_TRUE(p->getOutline()->getComposite(0)->isClosed());

    // Refusals change nothing: an end joined to itself, an inner point, a closed path's anchor,
    // a path of one point, a point of another outline, null.
    Profile* q = makeProfile(outlineOf(
        {polyline({{0, 0}, {10, 0}, {20, 0}}), polyline({{0, 0}, {10, 10}, {0, 10}}, true)}));
    CompositeCurve2 lone;
    lone.appendPenPoint({70, 70}, CompositeCurve2::kPenCorner, false);
    q->getOutline()->appendComposite(lone);
    const InputProfile2 before = q->snapshotOutline();
    Curve2Point stranger;
    const Curve2Point* cases[][2] = {
        {pointOf(q, 0, 0, 0), pointOf(q, 0, 0, 0)}, {pointOf(q, 0, 0, 0), pointOf(q, 0, 0, 1)},
        {pointOf(q, 0, 0, 2), pointOf(q, 1, 0, 0)}, {pointOf(q, 2, 0, 0), pointOf(q, 2, 0, 0)},
        {pointOf(q, 0, 0, 2), &stranger},           {nullptr, pointOf(q, 0, 0, 0)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(q->joinEndPoints(c[0], c[1]));
        EXPECT_TRUE(q->snapshotOutline() == before);
    }
}

struct DeleteCase {
    const char* name;
    bool closed;
    std::vector<int> selectedAnchors;
    bool join;
    // The anchors of each composite left, in any order of the composites.
    std::vector<std::vector<Vector2>> expected;
};

TEST_F(ProfileOutlineEditsTest, DeletesAnchorsOfOpenAndClosedPaths) {
    const Vector2 a = {0, 0}, b = {10, 0}, c = {10, 10}, d = {0, 10};
    const DeleteCase cases[] = {
        {"open, middle, joined", false, {1}, true, {{a, c, d}}},
        {"open, middle, cut", false, {1}, false, {{a}, {c, d}}},
        {"open, first", false, {0}, true, {{b, c, d}}},
        {"open, last, cut", false, {3}, false, {{a, b, c}}},
        {"open, all", false, {0, 1, 2, 3}, true, {}},
        {"open, all but one", false, {0, 1, 3}, true, {{c}}},
        {"closed, corner, joined", true, {1}, true, {{a, c, d, a}}},
        {"closed, start, joined", true, {0}, true, {{b, c, d, b}}},
        {"closed, corner, cut", true, {2}, false, {{d, a, b}}},
        {"closed, start, cut", true, {0}, false, {{b, c, d}}},
        {"closed, two apart, cut", true, {0, 2}, false, {{b}, {d}}},
        {"closed, all", true, {0, 1, 2, 3}, false, {}},
    };
    for (const DeleteCase& t : cases) {
        SCOPED_TRACE(t.name);
        Profile* p = makeProfile(outlineOf({polyline({a, b, c, d}, t.closed)}));
        for (int i : t.selectedAnchors) {
            pointOf(p, 0, 0, i)->selected = 1;
            // A closed polyline's start is also its last point.
            if (t.closed && i == 0) pointOf(p, 0, 0, 4)->selected = 1;
        }
        const InputProfile2 before = p->snapshotOutline();
        ASSERT_TRUE(p->deleteSelectedPoints(t.join));
        ASSERT_EQ(p->getOutline()->getCompositeCount(), int(t.expected.size()));
        std::vector<std::vector<Vector2>> left;
        for (size_t i = 0; i < t.expected.size(); ++i)
            left.push_back(anchorsOf(p, int(i)));
        std::vector<std::vector<Vector2>> expected = t.expected;
        std::sort(left.begin(), left.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(left, expected);
        EXPECT_TRUE(allFinite(*p->getOutline()));
        // One step back restores the outline exactly, selection flags included.
        p->restoreOutline(before);
        EXPECT_TRUE(*p->getOutline() == before);
        EXPECT_TRUE(pointOf(p, 0, 0, t.selectedAnchors[0])->selected);
    }
}

TEST_F(ProfileOutlineEditsTest, DeletingAJoinedCubicAnchorKeepsTheOuterHandles) {
    // Two cubic segments meeting at (50, 0); deleting that anchor joins (0, 0) to (100, 0) with
    // the handle leaving the first and the handle entering the last.
    Curve2 c(Curve2::Bezier);
    for (const Vector2& q : std::initializer_list<Vector2>{
             {0, 0}, {0, 30}, {40, 30}, {50, 0}, {60, -30}, {100, -30}, {100, 0}})
        c.addPoint(q[0], q[1]);
    CompositeCurve2 comp;
    comp.appendCurve(c);
    Profile* p = makeProfile(outlineOf({comp}));
    for (int i : {2, 3, 4})
        pointOf(p, 0, 0, i)->selected = 1;
    ASSERT_TRUE(p->deleteSelectedPoints(true));
    const Curve2* left = p->getOutline()->getComposite(0)->getCurve(0);
    ASSERT_EQ(left->getPointCount(), 4);
    EXPECT_EQ(left->getPoint(1), (Vector2{0, 30}));
    EXPECT_EQ(left->getPoint(2), (Vector2{100, -30}));
    // Nothing selected: nothing to delete.
    EXPECT_FALSE(p->deleteSelectedPoints(true));
}

TEST_F(ProfileOutlineEditsTest, PenPointsSnapAndRefuse) {
    Profile* p = makeProfile(InputProfile2());
    ASSERT_TRUE(p->appendPenPoint({0, 0}, CompositeCurve2::kPenCorner, false, nullptr));
    // 22.4 degrees off the x axis snaps onto it; 22.6 does not (45 degrees is nearer).
    const double r = 50.0;
    const double rad = 3.14159265358979323846 / 180.0;
    Vector3 snapped = {-1, -1, -1};
    ASSERT_TRUE(p->appendPenPoint({r * std::cos(22.4 * rad), r * std::sin(22.4 * rad)},
                                  CompositeCurve2::kPenCorner, true, &snapped));
    EXPECT_NEAR(snapped[0], 50.0, 1e-9);
    EXPECT_NEAR(snapped[1], 0.0, 1e-9);
    bool turned = true;
    const Vector2 kept =
        snapToEighthTurns({0, 0}, {r * std::cos(22.6 * rad), r * std::sin(22.6 * rad)}, &turned);
    EXPECT_TRUE(turned);
    EXPECT_NEAR(kept[0], kept[1], 1e-9);
    snapToEighthTurns({0, 0}, {0.005, 0.001}, &turned);
    EXPECT_FALSE(turned);
    EXPECT_TRUE(near(anchorsOf(p, 0), {{0, 0}, {50, 0}}));

    // No selected composite, or a closed one: refused.
    p->deselectAllPoints();
    EXPECT_FALSE(p->appendPenPoint({9, 9}, CompositeCurve2::kPenCorner, false, nullptr));
    Profile* closed = makeProfile(outlineOf({polyline({{0, 0}, {10, 0}, {0, 10}}, true)}));
    closed->getOutline()->getComposite(0)->selected = 1;
    EXPECT_FALSE(closed->appendPenPoint({9, 9}, CompositeCurve2::kPenCorner, false, nullptr));
}

}  // namespace
