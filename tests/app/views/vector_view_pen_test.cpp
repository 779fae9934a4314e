// The Pen and the Arrow's handle drags through the vector view's mouse handlers, on the fixture's
// square and arch (the plane point (x, y) lies at the pixel (x + 20, 140 - y)): each gesture that
// changes the outline is one undo step that gives it back exactly, and a click that changes
// nothing records nothing.

#include <cmath>

#include "document/undo_snapshots.h"
#include "geometry/vector_helpers.h"
#include "platform/ui/test_modal.h"
#include "profiles/profile.h"
#include "toolkit/dialogs/vq_alert.h"
#include "tests/app/views/vector_view_test_fixture.h"

namespace vector_view_pen_test {

using namespace vector_view_test;

vqPoint pixelOf(double x, double y) {
    return vqPoint(int(std::lround(x + 20)), int(std::lround(140 - y)));
}

class VectorViewPenTest : public OrvikSceneViewVectorTest {
  protected:
    void mouse(int phase, vqPoint at, bool shift = false) {
        vqEvent event;
        event.point = at;
        event.shiftDown = shift;
        if (phase == 0) view->onMouseDown(event);
        if (phase == 1) view->onMouseMove(event);
        if (phase == 2) view->onMouseUp(event);
    }
    void click(const Vector2& at, bool shift = false) {
        mouse(0, pixelOf(at[0], at[1]), shift);
        mouse(2, pixelOf(at[0], at[1]), shift);
    }
    void drag(const Vector2& from, const Vector2& to) {
        mouse(0, pixelOf(from[0], from[1]));
        for (int step = 1; step <= 4; ++step)
            mouse(1, pixelOf(from[0] + (to[0] - from[0]) * step / 4,
                             from[1] + (to[1] - from[1]) * step / 4));
        mouse(2, pixelOf(to[0], to[1]));
    }
    CompositeCurve2& arch() { return *outline().getComposite(1); }
};

TEST_F(VectorViewPenTest, PenGesturesOnThePathAreOneUndoStepEach) {
    view->setTool(toolids::kPen, toolids::kPenSub);
    // No path selected: a press on the arch selects it, and is no edit.
    int undo = undoCount();
    click({250, 37.5});
    ASSERT_TRUE(arch().selected);
    EXPECT_EQ(undoCount(), undo);

    struct Step {
        const char* what;
        Vector2 from, to;  // to == from: a click
        int anchorsAfter;  // of the arch, its closing anchor counted again
        bool closedAfter;
        bool recorded;
    };
    const Step steps[] = {
        {"a click adds a corner", {300, 100}, {300, 100}, 3, false, true},
        {"the same spot again adds nothing", {300, 100}, {300, 100}, 3, false, false},
        {"a click dragged pulls handles", {200, 100}, {200, 130}, 4, false, true},
        {"a click on the first anchor closes", {200, 0}, {200, 0}, 5, true, true},
    };
    for (const Step& s : steps) {
        const InputProfile2 before = outline();
        undo = undoCount();
        if (s.from == s.to) {
            click(s.from);
        } else {
            drag(s.from, s.to);
        }
        int anchors = 0;
        for (const Curve2& c : arch().curves())
            for (const Curve2Point& p : c.points()) anchors += p.isAnchor();
        // Anchors at curve joints are counted once per curve.
        EXPECT_EQ(anchors - (arch().getCurveCount() - 1), s.anchorsAfter) << s.what;
        arch().updateConnections();
        EXPECT_EQ(arch().isClosed(), s.closedAfter) << s.what;
        EXPECT_EQ(undoCount(), undo + (s.recorded ? 1 : 0)) << s.what;
        if (!s.recorded) {
            EXPECT_TRUE(outline().equals(before)) << s.what;
            continue;
        }
        // The step gives the outline back exactly, and is done again for the next step.
        const InputProfile2 after = outline();
        ASSERT_TRUE(applyUndoSnapshot(*scene)) << s.what;
        EXPECT_TRUE(outline() == before) << s.what;
        ASSERT_TRUE(applyRedoSnapshot(*scene)) << s.what;
        EXPECT_TRUE(outline().equals(after)) << s.what;
        scenes->changes().deliver();
    }
    // The pulled anchor is smooth: the drag went down the page, the leaving handle with it.
    Curve2Point* pulled = outline().findPointNear({200, 100}, 0.0, false, true);
    ASSERT_NE(pulled, nullptr);
    const Curve2Point* out = arch().findHandleAfter(pulled, arch().findCoincidentAnchor(pulled));
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->position(), (Vector2{200, 130}));
}

TEST_F(VectorViewPenTest, TheAddPenRecordsAStepOnlyWhereItCutsADrawnPath) {
    view->setTool(toolids::kPen, toolids::kPenAdd);
    const struct {
        const char* what;
        Vector2 at;
        bool recorded;
    } clicks[] = {
        // The open arch's ends are not joined on the screen: nothing lies there to cut.
        {"the chord that would close the open arch", {250, 0}, false},
        {"the drawn arch", {250, 37.5}, true},
    };
    for (const auto& c : clicks) {
        const InputProfile2 before = outline();
        const int undo = undoCount();
        click(c.at);
        EXPECT_EQ(undoCount(), undo + (c.recorded ? 1 : 0)) << c.what;
        EXPECT_EQ(!outline().equals(before), c.recorded) << c.what;
    }
}

TEST_F(VectorViewPenTest, TheArrowTurnsASmoothPartnerAndASubtractRemovesTheAnchor) {
    // The arch goes on past (300, 0), which becomes a smooth anchor between two handles.
    Curve2& curve = *arch().getCurve(0);
    for (const Vector2& p : {Vector2{320, -50}, Vector2{380, -50}, Vector2{400, 0}}) {
        Curve2Point q(p[0], p[1]);
        if (p[0] != 400) q.pType = Curve2Point::HANDLE_FIXED;
        curve.addPoint(q);
    }
    view->setTool(toolids::kArrow, toolids::kPointSelect);
    // Two anchors selected, so that the handle lies inside the selection frame, not on its
    // corner (a corner of the frame scales it).
    click({300, 0});
    click({200, 0}, true);
    const InputProfile2 before = outline();
    const int undo = undoCount();
    drag({280, 50}, {260, 50});
    const Vector2 a{300, 0};
    const Vector2 dragged = curve.getPoint(2), partner = curve.getPoint(4);
    EXPECT_EQ(dragged, (Vector2{260, 50}));
    EXPECT_NEAR(distance2D(partner, a), std::hypot(20, 50), 1e-9) << "the partner keeps its length";
    EXPECT_NEAR(crossVector2(subtractVectors2(dragged, a), subtractVectors2(partner, a)), 0, 1e-9);
    EXPECT_LT(dotVector2(subtractVectors2(dragged, a), subtractVectors2(partner, a)), 0);
    EXPECT_EQ(undoCount(), undo + 1);
    // The undo gives the points back (the press's new selection stays with it).
    ASSERT_TRUE(applyUndoSnapshot(*scene));
    EXPECT_TRUE(outline().equals(before));
    scenes->changes().deliver();

    // The subtract pen on that anchor: one step, the arch runs from (200, 0) to (400, 0).
    view->setTool(toolids::kPen, toolids::kPenSubtract);
    click({300, 0});
    EXPECT_EQ(undoCount(), undo + 1);
    EXPECT_EQ(arch().getFirstAnchor()->position(), (Vector2{200, 0}));
    EXPECT_EQ(arch().getLastAnchor()->position(), (Vector2{400, 0}));
    EXPECT_EQ(arch().getCurve(0)->getSegmentCount(), 1);
}

TEST_F(VectorViewPenTest, EditDuplicateCopiesTheSelectedPathsInPlaceInOneUndoStep) {
    EXPECT_TRUE(view->handlesEditCommands());
    EXPECT_FALSE(view->duplicate()) << "nothing selected";
    view->setTool(toolids::kArrow, toolids::kCurveSelect);
    click({250, 37.5});
    ASSERT_TRUE(arch().selected);
    const InputProfile2 before = outline();
    const int undo = undoCount();
    ASSERT_TRUE(view->duplicate());
    EXPECT_EQ(undoCount(), undo + 1);
    ASSERT_EQ(outline().getCompositeCount(), 3);
    const CompositeCurve2& copy = *outline().getComposite(2);
    EXPECT_TRUE(copy.equals(arch()));
    EXPECT_FALSE(copy.selected);
    EXPECT_TRUE(arch().selected);
    ASSERT_TRUE(applyUndoSnapshot(*scene));
    EXPECT_TRUE(outline() == before);
}

TEST_F(VectorViewPenTest, APenOnTheOtherKindOfOutlineAsksToConvertItOrTakesTheOtherPen) {
    namespace T = platform::test;
    const std::string toAuto =
        "\rWould you like to convert this Bezier Curve into an Auto Curve?\r\rThis may change the "
        "shape of your path.";
    const std::string toBezier =
        "\rWould you like to convert this Auto Curve into a Bezier Curve?\r\rYour path will not "
        "change shape.";
    const struct {
        const char* what;
        int pen;
        bool automatic;     // the outline before
        Vector2 at;         // the press
        int answer;         // 1 Yes, 2 No
        const std::string* question;
        bool automaticAfter;
        int penAfter;
    } cases[] = {
        {"the Auto Curve pen on the Bezier arch, Yes", toolids::kPenAuto, false, {250, 37.5}, 1,
         &toAuto, true, toolids::kPenAuto},
        {"the Auto Curve pen beside it, No", toolids::kPenAuto, false, {150, 120}, 2, &toAuto,
         false, toolids::kPenSub},
        {"the drawing pen on an Auto Curve arch, Yes", toolids::kPenSub, true, {250, 37.5}, 1,
         &toBezier, false, toolids::kPenSub},
        {"the drawing pen beside it, No", toolids::kPenSub, true, {150, 120}, 2, &toBezier,
         true, toolids::kPenAuto},
        {"the Auto Curve pen on an Auto Curve asks nothing", toolids::kPenAuto, true, {150, 120},
         0, nullptr, true, toolids::kPenAuto},
    };
    for (const auto& c : cases) {
        first->getOutlineProfile()->setAutoHandle(c.automatic);
        outline().deselectAllPoints();
        arch().selected = 1;
        const InputProfile2 was = outline();
        const int anchors = arch().getCurve(0)->getPointCount();
        view->setTool(toolids::kPen, c.pen);
        std::string asked, yes, no;
        // A question nobody answers ends at once and fails the test.
        if (c.question)
            T::respond([&](const T::ModalRequest& r) {
                asked = platform::dialogItemText(r.dialog, kAlertMessageItem);
                yes = platform::dialogItemText(r.dialog, kAlertButton1);
                no = platform::dialogItemText(r.dialog, kAlertButton2);
                platform::endDialog(r.dialog, c.answer);
            });
        click(c.at);
        EXPECT_EQ(view->getCurrentSubTool(), c.penAfter) << c.what;
        if (!c.question) {
            EXPECT_EQ(arch().getCurve(0)->getPointCount(), anchors + 3) << c.what << ": it draws";
            while (undoCount() > 0) ASSERT_TRUE(applyUndoSnapshot(*scene));
            continue;
        }
        EXPECT_EQ(asked, *c.question) << c.what;
        EXPECT_EQ(yes + "/" + no, "Yes/No") << c.what;
        EXPECT_EQ(outline().autoHandle != 0, c.automaticAfter) << c.what;
        EXPECT_EQ(arch().getCurve(0)->getPointCount(), anchors) << c.what << ": nothing drawn";
        EXPECT_EQ(undoCount(), c.answer == 1 ? 1 : 0) << c.what;
        while (undoCount() > 0) ASSERT_TRUE(applyUndoSnapshot(*scene));
        EXPECT_TRUE(outline() == was) << c.what;
        scenes->changes().deliver();
    }
}

}  // namespace vector_view_pen_test
