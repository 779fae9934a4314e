// The Pen tools on an outline: click sequences that start, extend and close paths, handles pulled
// by a drag after a click, converting and subtracting anchors, and the clicks that must change
// nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "profiles/outline_editing.h"
#include "profiles/pen_path_builder.h"
#include "profiles/profile_i.h"
#include "profiles/profile_ports.h"
#include "tests/profiles/profile_test_util.h"

namespace {

using Outcome = PenClickResult::Outcome;

class PenPathBuilderTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerProfileClasses(); }

    Profile* makeProfile(const InputProfile2& outline = {}) {
        auto* p = new ProfileI(&scene, "P");
        p->getProfilePort()->setOutline(outline);
        return p;
    }
    // What lies within 1 unit of (x, y), anchors and handles.
    static PointPick pickAt(Profile* p, const Vector2& at) {
        PointPick pick;
        p->pickPoint(false, false, {at[0] - 1, at[1] - 1}, {at[0] + 1, at[1] + 1}, pick, false);
        return pick;
    }
    static PenClickResult click(Profile* p, const Vector2& at) {
        return penClick(*p, pickAt(p, at), at, false);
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
    static bool everySegmentHasLength(Profile* p) {
        for (const CompositeCurve2& comp : p->getOutline()->composites()) {
            for (const Curve2& c : comp.curves()) {
                for (int k = 0; k < c.getSegmentCount(); ++k) {
                    const CubicPiece s = c.segmentAt(k);
                    if (s[0] == s[3]) return false;
                }
            }
        }
        return true;
    }
    static bool allFinite(Profile* p) {
        for (const CompositeCurve2& comp : p->getOutline()->composites()) {
            for (const Curve2& c : comp.curves()) {
                for (const Curve2Point& q : c.points()) {
                    if (!std::isfinite(q.x) || !std::isfinite(q.y)) return false;
                }
            }
        }
        return true;
    }
    static void expectAt(const Curve2Point* q, const Vector2& expected, const std::string& what) {
        ASSERT_NE(q, nullptr) << what;
        EXPECT_NEAR(q->x, expected[0], 1e-9) << what;
        EXPECT_NEAR(q->y, expected[1], 1e-9) << what;
    }

    SceneX scene;
};

TEST_F(PenPathBuilderTest, ClickSequencesStartExtendAndClosePaths) {
    struct Case {
        const char* label;
        std::vector<Vector2> clicks;
        std::vector<Outcome> outcomes;
        int composites;
        bool lastClosed;
        std::vector<Vector2> lastAnchors;  // the closing anchor counted again
    };
    const Vector2 a{0, 0}, b{100, 0}, c{100, 100}, d{0, 100};
    const Case cases[] = {
        {"four clicks and a click on the first close a square",
         {a, b, c, d, a},
         {Outcome::kStarted, Outcome::kAdded, Outcome::kAdded, Outcome::kAdded, Outcome::kClosed},
         1, true, {a, b, c, d, a}},
        {"the same spot twice adds no curve",
         {a, b, b, {b[0] + 0.5, b[1] + 0.5}},
         {Outcome::kStarted, Outcome::kAdded, Outcome::kOnLastAnchor, Outcome::kOnLastAnchor},
         1, false, {a, b}},
        {"a lone anchor clicked again is not closed onto itself",
         {a, a},
         {Outcome::kStarted, Outcome::kOnLastAnchor},
         1, false, {a}},
        {"a click after closing starts a second path",
         {a, b, c, a, {50, 200}},
         {Outcome::kStarted, Outcome::kAdded, Outcome::kAdded, Outcome::kClosed, Outcome::kStarted},
         2, false, {{50, 200}}},
    };
    for (const Case& k : cases) {
        Profile* p = makeProfile();
        for (size_t i = 0; i < k.clicks.size(); ++i)
            EXPECT_EQ(click(p, k.clicks[i]).outcome, k.outcomes[i]) << k.label << ", click " << i;
        InputProfile2& outline = *p->getOutline();
        ASSERT_EQ(outline.getCompositeCount(), k.composites) << k.label;
        CompositeCurve2& last = *outline.getComposite(k.composites - 1);
        EXPECT_EQ(last.isClosed(), k.lastClosed) << k.label;
        EXPECT_EQ(anchorsOf(p, k.composites - 1), k.lastAnchors) << k.label;
        EXPECT_TRUE(last.selected) << k.label;
        if (k.composites > 1) {
            EXPECT_FALSE(outline.getComposite(0)->selected) << k.label;
        }
        EXPECT_TRUE(everySegmentHasLength(p)) << k.label;
    }
}

TEST_F(PenPathBuilderTest, ADragAfterAClickPullsSmoothHandlesThatLeadTheNextSegment) {
    Profile* p = makeProfile();
    click(p, {0, 0});
    const PenClickResult second = click(p, {100, 0});
    PointDrag drag;
    PenDragFlags flags;
    ASSERT_TRUE(beginHandlePull(*p, second, drag, flags));
    drag.step({100, 0}, {100, 30}, {}, 1.0, flags);
    EXPECT_FALSE(collapseShortHandles(*p->getOutline()->getComposite(0), 5.0));
    CompositeCurve2& path = *p->getOutline()->getComposite(0);
    Curve2Point* anchor = path.getLastAnchor();
    expectAt(anchor, {100, 0}, "anchor stays");
    expectAt(path.findHandleAfter(anchor, nullptr), {100, 30}, "leaving handle at the pointer");
    expectAt(path.findHandleBefore(anchor, nullptr), {100, -30}, "entering handle mirrored");
    EXPECT_EQ(path.findHandleBefore(anchor, nullptr)->pType, Curve2Point::HANDLE_FIXED);
    // The pulled handle has no segment yet: the path still has one, ending at (100, 0).
    EXPECT_EQ(path.getCurve(path.getCurveCount() - 1)->getSegmentCount(), 1);

    ASSERT_EQ(click(p, {200, 0}).outcome, Outcome::kAdded);
    const Curve2& curve = *p->getOutline()->getComposite(0)->getCurve(
        p->getOutline()->getComposite(0)->getCurveCount() - 1);
    ASSERT_EQ(curve.getSegmentCount(), 2);
    const CubicPiece next = curve.segmentAt(1);
    EXPECT_EQ(next[0], (Vector2{100, 0}));
    EXPECT_EQ(next[1], (Vector2{100, 30}));
    EXPECT_EQ(next[3], (Vector2{200, 0}));
    EXPECT_EQ(anchorsOf(p, 0), (std::vector<Vector2>{{0, 0}, {100, 0}, {200, 0}}));
}

TEST_F(PenPathBuilderTest, ShortPullsFallBackToCornersAndClosingPullsAroundTheFirstAnchor) {
    // A pull shorter than the limit leaves the straight segment a corner, no trailing handle.
    Profile* p = makeProfile();
    click(p, {0, 0});
    const PenClickResult second = click(p, {100, 0});
    PointDrag drag;
    PenDragFlags flags;
    ASSERT_TRUE(beginHandlePull(*p, second, drag, flags));
    drag.step({100, 0}, {102, 1}, {}, 1.0, flags);
    EXPECT_TRUE(collapseShortHandles(*p->getOutline()->getComposite(0), 5.0));
    for (const Curve2& c : p->getOutline()->getComposite(0)->curves()) {
        for (const Curve2Point& q : c.points())
            EXPECT_EQ(q.y, 0.0);
        EXPECT_TRUE(c.getLastAnchor() == &c.points()[c.getPointCount() - 1]);
    }

    // Closing a square with a drag downwards: the first segment leaves along the drag, the
    // closing one enters against it.
    Profile* q = makeProfile();
    for (const Vector2& at : std::vector<Vector2>{{0, 0}, {100, 0}, {100, 100}, {0, 100}})
        click(q, at);
    const PenClickResult closing = click(q, {0, 0});
    ASSERT_EQ(closing.outcome, Outcome::kClosed);
    ASSERT_TRUE(beginHandlePull(*q, closing, drag, flags));
    drag.step({0, 0}, {30, -30}, {}, 1.0, flags);
    CompositeCurve2& square = *q->getOutline()->getComposite(0);
    EXPECT_TRUE(square.isClosed());
    expectAt(square.getCurve(0)->getPointRecord(1), {30, -30}, "leaving the first anchor");
    const Curve2& last = *square.getCurve(square.getCurveCount() - 1);
    expectAt(last.getPointRecord(last.getPointCount() - 2), {-30, 30}, "entering it");
    EXPECT_EQ(anchorsOf(q, 0),
              (std::vector<Vector2>{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
}

TEST_F(PenPathBuilderTest, ConvertTurnsSmoothToCornerPullsNewHandlesAndBreaksPairs) {
    // A click on a straight corner: handles appear on the anchor, a drag pulls them out.
    Profile* p = makeProfile(outlineOf({polyline({{0, 0}, {100, 0}, {200, 0}})}));
    PointDrag drag;
    PenDragFlags flags;
    ASSERT_TRUE(penConvertAt(*p, pickAt(p, {100, 0}), drag, flags));
    drag.step({100, 0}, {120, 10}, {}, 1.0, flags);
    CompositeCurve2& path = *p->getOutline()->getComposite(0);
    Curve2Point* anchor = p->getOutline()->findPointNear({100, 0}, 0.0, false, true);
    expectAt(path.findHandleAfter(anchor, nullptr), {120, 10}, "pulled");
    expectAt(path.findHandleBefore(anchor, nullptr), {80, -10}, "mirrored");

    // A click on that smooth anchor puts its handles back on it: a corner again.
    ASSERT_TRUE(penConvertAt(*p, pickAt(p, {100, 0}), drag, flags));
    anchor = p->getOutline()->findPointNear({100, 0}, 0.0, false, true);
    expectAt(path.findHandleAfter(anchor, nullptr), {100, 0}, "collapsed after");
    expectAt(path.findHandleBefore(anchor, nullptr), {100, 0}, "collapsed before");

    // A handle of a smooth pair: the pair breaks and the handle moves alone.
    drag.step({100, 0}, {100, 40}, {}, 1.0, flags);
    anchor = p->getOutline()->findPointNear({100, 0}, 0.0, false, true);
    anchor->selected = 1;
    const PointPick onHandle = pickAt(p, {100, 40});
    ASSERT_NE(onHandle.point, nullptr);
    ASSERT_FALSE(onHandle.point->isAnchor());
    ASSERT_TRUE(penConvertAt(*p, onHandle, drag, flags));
    drag.step({100, 40}, {130, 40}, {}, 1.0, flags);
    expectAt(path.findHandleAfter(anchor, nullptr), {130, 40}, "dragged alone");
    expectAt(path.findHandleBefore(anchor, nullptr), {100, -40}, "partner stays");
    EXPECT_EQ(path.findHandleBefore(anchor, nullptr)->pType, Curve2Point::HANDLE_BROKEN);
}

TEST_F(PenPathBuilderTest, SubtractRemovesTheAnchorJoiningItsNeighbours) {
    struct Case {
        const char* label;
        CompositeCurve2 path;
        Vector2 at;
        int composites;
        std::vector<Vector2> anchors;  // of composite 0 when one is left
    };
    const Case cases[] = {
        {"inner anchor of an open path", polyline({{0, 0}, {100, 0}, {200, 50}}), {100, 0}, 1,
         {{0, 0}, {200, 50}}},
        {"corner of a closed square", polyline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, true),
         {100, 100}, 1, {{0, 0}, {100, 0}, {0, 100}, {0, 0}}},
        {"the only anchor of a path", polyline({{40, 40}}), {40, 40}, 0, {}},
    };
    for (const Case& k : cases) {
        Profile* p = makeProfile(outlineOf({k.path}));
        EXPECT_TRUE(penSubtractAt(*p, pickAt(p, k.at))) << k.label;
        ASSERT_EQ(p->getOutline()->getCompositeCount(), k.composites) << k.label;
        if (k.composites > 0) {
            EXPECT_EQ(anchorsOf(p, 0), k.anchors) << k.label;
        }
    }
    Profile* p = makeProfile(outlineOf({polyline({{0, 0}, {100, 0}})}));
    EXPECT_FALSE(penSubtractAt(*p, pickAt(p, {50, 50}))) << "empty space";
}

TEST_F(PenPathBuilderTest, BadInputChangesNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Profile* p = makeProfile(outlineOf({polyline({{0, 0}, {100, 0}})}));
    p->getOutline()->getComposite(0)->selected = 1;
    const InputProfile2 before = p->snapshotOutline();
    EXPECT_EQ(penClick(*p, {}, {nan, 5}, false).outcome, Outcome::kRefused);
    EXPECT_EQ(penClick(*p, {}, {100, 0}, false).outcome, Outcome::kOnLastAnchor);
    PointDrag drag;
    PenDragFlags flags;
    EXPECT_FALSE(penConvertAt(*p, {}, drag, flags));
    EXPECT_FALSE(beginHandlePull(*p, {}, drag, flags));
    EXPECT_TRUE(*p->getOutline() == before);

    // Pulls that end on the anchor or far away leave finite points.
    const PenClickResult added = click(p, {200, 0});
    ASSERT_TRUE(beginHandlePull(*p, added, drag, flags));
    drag.step({200, 0}, {200, 0}, {}, 1.0, flags);
    drag.step({200, 0}, {nan, 0}, {}, 1.0, flags);
    drag.step({200, 0}, {1e300, -1e300}, {}, 1.0, flags);
    drag.step({200, 0}, {200, 0}, {}, 1.0, flags);
    collapseShortHandles(*p->getOutline()->getComposite(0), 5.0);
    EXPECT_TRUE(allFinite(p));
    EXPECT_EQ(anchorsOf(p, 0), (std::vector<Vector2>{{0, 0}, {100, 0}, {200, 0}}));
}

}  // namespace
