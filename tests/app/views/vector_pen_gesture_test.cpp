// Whole Pen gestures (press, drag steps, release) by sub-tool on a real profile: drawing and
// closing a path with a pulled handle, the same spot clicked twice, inserting, subtracting and
// converting anchors, and the presses that must do nothing.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/views/tool_modes.h"
#include "app/views/vector_pen_gesture.h"
#include "core/scene_x.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile_i.h"
#include "profiles/profile_ports.h"

namespace {

class VectorPenGestureTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerProfileClasses(); }

    Profile* makeProfile(std::vector<std::vector<Vector2>> paths = {}) {
        InputProfile2 outline;
        for (const auto& pts : paths) {
            Curve2 c(Curve2::Linear);
            for (const Vector2& p : pts)
                c.addPoint(p[0], p[1]);
            CompositeCurve2 comp;
            comp.appendCurve(c);
            comp.updateConnections();
            outline.appendComposite(comp);
        }
        auto* p = new ProfileI(&scene, "P");
        p->getProfilePort()->setOutline(outline);
        return p;
    }
    // The pointer at a plane point, with a pick square of 2 units (1 unit per pixel).
    static VectorPenGesture::Pointer at(const Vector2& w, DragModifiers keys = {}) {
        VectorPenGesture::Pointer p;
        p.world = w;
        p.pickMin = {w[0] - 2, w[1] - 2};
        p.pickMax = {w[0] + 2, w[1] + 2};
        p.keys = keys;
        return p;
    }
    static PointPick pickAt(Profile* p, const Vector2& w) {
        PointPick pick;
        p->pickPoint(false, false, {w[0] - 2, w[1] - 2}, {w[0] + 2, w[1] + 2}, pick, false);
        return pick;
    }
    // A press, drag steps through the points given, and a release. Whether the press was taken.
    // The outline as the first call of the change hook found it goes to firstSeen.
    bool gesture(Profile* p, int subTool, const Vector2& from, std::vector<Vector2> through = {}) {
        VectorPenGesture g;
        hookCalls = 0;
        g.setBeforeChange([this, p] {
            if (hookCalls++ == 0) firstSeen = p->snapshotOutline();
        });
        const bool taken = g.press(*p, subTool, pickAt(p, from), at(from));
        for (const Vector2& w : through)
            g.drag(*p, at(w));
        g.release(*p, at(through.empty() ? from : through.back()));
        return taken;
    }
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

    SceneX scene;
    int hookCalls = 0;
    InputProfile2 firstSeen;
};

TEST_F(VectorPenGestureTest, FourClicksAndADragDrawAClosedPathWithOneSmoothAnchor) {
    Profile* p = makeProfile();
    using toolids::kPenSub;
    EXPECT_TRUE(gesture(p, kPenSub, {0, 0}));
    EXPECT_TRUE(gesture(p, kPenSub, {100, 0}, {{100, 20}, {100, 40}}));  // the drag
    EXPECT_TRUE(gesture(p, kPenSub, {100, 100}));
    EXPECT_TRUE(gesture(p, kPenSub, {0, 100}));
    EXPECT_TRUE(gesture(p, kPenSub, {0.5, 0.5}));  // on the first anchor: closes
    InputProfile2& outline = *p->getOutline();
    ASSERT_EQ(outline.getCompositeCount(), 1);
    CompositeCurve2& path = *outline.getComposite(0);
    EXPECT_TRUE(path.isClosed());
    EXPECT_EQ(anchorsOf(p, 0),
              (std::vector<Vector2>{{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}));
    // The dragged anchor is smooth: its handles mirror each other along the drag.
    Curve2Point* smooth = outline.findPointNear({100, 0}, 0.0, false, true);
    Curve2Point* joined = path.findCoincidentAnchor(smooth);
    const Curve2Point* after = path.findHandleAfter(smooth, joined);
    const Curve2Point* before = path.findHandleBefore(smooth, joined);
    ASSERT_TRUE(after && before);
    EXPECT_EQ(after->position(), (Vector2{100, 40}));
    EXPECT_EQ(before->position(), (Vector2{100, -40}));
    EXPECT_EQ(after->pType, Curve2Point::HANDLE_FIXED);
    // Only the last anchor placed is selected.
    EXPECT_TRUE(path.selected);
    EXPECT_FALSE(smooth->selected);
    EXPECT_TRUE(outline.findPointNear({0, 0}, 0.0, false, true)->selected);
    // The flattening sees one closed contour.
    EXPECT_NE(p->getFlattenedProfile(kQualityPreview2D), nullptr);
}

TEST_F(VectorPenGestureTest, TheSameSpotTwiceAddsNothingAndAShortPullLeavesACorner) {
    Profile* p = makeProfile();
    gesture(p, toolids::kPenSub, {0, 0});
    gesture(p, toolids::kPenSub, {50, 0});
    const InputProfile2 before = p->snapshotOutline();
    for (const auto& drag : std::vector<std::vector<Vector2>>{{}, {{52, 1}}}) {
        VectorPenGesture g;
        ASSERT_TRUE(g.press(*p, toolids::kPenSub, pickAt(p, {50, 0}), at({50, 0})));
        for (const Vector2& w : drag)
            g.drag(*p, at(w));
        g.release(*p, at({50, 0}));
        EXPECT_TRUE(p->getOutline()->equals(before)) << drag.size();
    }
    EXPECT_EQ(anchorsOf(p, 0), (std::vector<Vector2>{{0, 0}, {50, 0}}));
}

TEST_F(VectorPenGestureTest, AddSubtractAndConvertChangeOneAnchor) {
    struct Case {
        const char* label;
        int subTool;
        Vector2 press;
        std::vector<Vector2> drag;
        std::vector<Vector2> anchors;  // of the path afterwards
    };
    const Case cases[] = {
        {"add on the path, dragged on", toolids::kPenAdd, {40, 0}, {{40, 10}},
         {{0, 0}, {40, 10}, {100, 0}, {100, 100}}},
        {"subtract the corner", toolids::kPenSubtract, {100, 0}, {}, {{0, 0}, {100, 100}}},
        {"convert pulls handles; anchors stay", toolids::kPenConvert, {100, 0}, {{120, 10}},
         {{0, 0}, {100, 0}, {100, 100}}},
    };
    for (const Case& c : cases) {
        Profile* p = makeProfile({{{0, 0}, {100, 0}, {100, 100}}});
        const InputProfile2 original = p->snapshotOutline();
        EXPECT_TRUE(gesture(p, c.subTool, c.press, c.drag)) << c.label;
        EXPECT_EQ(anchorsOf(p, 0), c.anchors) << c.label;
        // The hook came before the first change: what it saw is the outline as it was.
        EXPECT_GE(hookCalls, 1) << c.label;
        EXPECT_TRUE(firstSeen.equals(original)) << c.label;
    }
    // Convert: the pulled anchor is smooth; a click on it makes it a corner again.
    Profile* p = makeProfile({{{0, 0}, {100, 0}, {100, 100}}});
    gesture(p, toolids::kPenConvert, {100, 0}, {{120, 10}});
    CompositeCurve2& path = *p->getOutline()->getComposite(0);
    Curve2Point* anchor = p->getOutline()->findPointNear({100, 0}, 0.0, false, true);
    EXPECT_EQ(path.findHandleBefore(anchor, nullptr)->position(), (Vector2{80, -10}));
    gesture(p, toolids::kPenConvert, {100, 0});
    anchor = p->getOutline()->findPointNear({100, 0}, 0.0, false, true);
    EXPECT_EQ(path.findHandleBefore(anchor, nullptr)->position(), (Vector2{100, 0}));
    EXPECT_EQ(path.findHandleAfter(anchor, nullptr)->position(), (Vector2{100, 0}));
}

TEST_F(VectorPenGestureTest, PressesThatDoNothing) {
    struct Case {
        const char* label;
        int subTool;
        Vector2 press;
    };
    const Case cases[] = {
        {"subtract in empty space", toolids::kPenSubtract, {50, 80}},
        {"convert in empty space", toolids::kPenConvert, {50, 80}},
        {"add in empty space", toolids::kPenAdd, {50, 80}},
        {"auto curve pen on a drawn outline", toolids::kPenAuto, {200, 200}},
        {"a sub-tool that is no pen", toolids::kPointSelect, {200, 200}},
    };
    for (const Case& c : cases) {
        Profile* p = makeProfile({{{0, 0}, {100, 0}, {100, 100}}});
        const InputProfile2 before = p->snapshotOutline();
        VectorPenGesture g;
        bool hooked = false;
        g.setBeforeChange([&hooked] { hooked = true; });
        EXPECT_FALSE(g.press(*p, c.subTool, pickAt(p, c.press), at(c.press))) << c.label;
        EXPECT_FALSE(g.drag(*p, at({60, 60}))) << c.label;
        EXPECT_FALSE(g.release(*p, at({60, 60}))) << c.label;
        EXPECT_FALSE(g.hasChanged()) << c.label;
        EXPECT_FALSE(hooked) << c.label;
        EXPECT_TRUE(*p->getOutline() == before) << c.label;
    }
    // The Auto Curve pen draws in an empty outline, which becomes an Auto Curve.
    Profile* p = makeProfile();
    EXPECT_TRUE(gesture(p, toolids::kPenAuto, {0, 0}));
    EXPECT_TRUE(gesture(p, toolids::kPenAuto, {50, 0}, {{50, 20}}));
    EXPECT_TRUE(p->getOutline()->getAutoHandle());
    EXPECT_EQ(anchorsOf(p, 0), (std::vector<Vector2>{{0, 0}, {50, 20}}));
}

}  // namespace
