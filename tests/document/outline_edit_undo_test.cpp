// Outline edits recorded as the drawing views record them (the profile member, before the edit):
// one undo gives the outline back exactly, selection flags included, and redo gives the edit.

#include <gtest/gtest.h>

#include <functional>

#include "core/scene_x.h"
#include "core/undo_history.h"
#include "document/undo_snapshots.h"
#include "profiles/outline_editing.h"
#include "profiles/profile_i.h"
#include "profiles/profile_ports.h"
#include "tests/document/undo_copy_program.h"

namespace {

// A closed square of two cubic curves and an open stroke, one anchor of each selected.
InputProfile2 editableOutline() {
    auto cubic = [](std::initializer_list<Vector2> pts) {
        Curve2 c(Curve2::Bezier);
        for (const Vector2& p : pts)
            c.addPoint(p[0], p[1]);
        for (int i = 1; i < c.getPointCount(); i += 3) {
            c.getPointRecord(i)->pType = Curve2Point::HANDLE_BROKEN;
            c.getPointRecord(i + 1)->pType = Curve2Point::HANDLE_BROKEN;
        }
        return c;
    };
    CompositeCurve2 square;
    square.appendCurve(
        cubic({{0, 0}, {30, 0}, {70, 0}, {100, 0}, {100, 30}, {100, 70}, {100, 100}}));
    square.appendCurve(
        cubic({{100, 100}, {70, 100}, {30, 100}, {0, 100}, {0, 70}, {0, 30}, {0, 0}}));
    square.updateConnections();
    square.selected = 1;
    square.getCurve(0)->getPointRecord(3)->selected = 1;
    square.getCurve(0)->getPointRecord(3)->pCornerType = Curve2Point::ROUND;
    square.getCurve(0)->getPointRecord(3)->pCornerRadius = 5;
    Curve2 stroke(Curve2::Linear);
    for (const Vector2& p : std::initializer_list<Vector2>{{200, 0}, {250, 50}, {300, 0}})
        stroke.addPoint(p[0], p[1]);
    CompositeCurve2 open;
    open.appendCurve(stroke);
    open.updateConnections();
    open.getCurve(0)->getPointRecord(1)->selected = 1;
    InputProfile2 outline;
    outline.appendComposite(square);
    outline.appendComposite(open);
    return outline;
}

// The drawing views name their own actions; a state carries whichever name it is given.
constexpr UndoAction kDeletePoints{"Delete Points", {ChangeKind::appearance}};
constexpr UndoAction kSplitCurve{"Split Curve", {ChangeKind::appearance}};
constexpr UndoAction kJoinPoints{"Join Points", {ChangeKind::appearance}};
constexpr UndoAction kAddPoint{"Add Point", {ChangeKind::appearance}};

class OutlineEditUndoTest : public ::testing::Test {
  protected:
    undocopy::StartedDocumentProgram program;
    SceneX scene;
};

TEST_F(OutlineEditUndoTest, EachEditIsOneStepAndUndoRestoresExactly) {
    struct Edit {
        const char* name;
        UndoAction action;
        std::function<bool(Profile&)> apply;
    } edits[] = {
        {"delete joining", kDeletePoints, [](Profile& p) { return p.deleteSelectedPoints(true); }},
        {"delete cutting", kDeletePoints, [](Profile& p) { return p.deleteSelectedPoints(false); }},
        {"cut at a pick", kSplitCurve,
         [](Profile& p) {
             Curve2Point* made = nullptr;
             return p.splitCurveAtPick({50, 1}, {48, -2}, {52, 3}, &made);
         }},
        {"join two ends", kJoinPoints,
         [](Profile& p) {
             CompositeCurve2* open = p.getOutline()->getComposite(1);
             return p.joinEndPoints(open->getFirstAnchor(), open->getLastAnchor());
         }},
        {"pen point", kAddPoint,
         [](Profile& p) {
             p.getOutline()->getComposite(0)->selected = 0;
             p.getOutline()->getComposite(1)->selected = 1;
             return p.appendPenPoint({350, 40}, CompositeCurve2::kPenSmooth, false, nullptr);
         }},
    };
    setSceneUndoDepth(scene, 10);
    auto* profile = new ProfileI(&scene, "Face");
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.name);
        profile->getProfilePort()->setOutline(editableOutline());
        clearSceneUndo(scene);
        const InputProfile2 before = *profile->getOutline();
        recordUndoForMember(profile, false, e.action);
        ASSERT_TRUE(e.apply(*profile));
        const InputProfile2 after = *profile->getOutline();
        ASSERT_FALSE(after == before);
        int undoCount = 0, redoCount = 0;
        getSceneUndoCounts(scene, undoCount, redoCount);
        EXPECT_EQ(undoCount, 1);
        EXPECT_STREQ(getSceneUndoName(scene), e.action.name);

        ASSERT_TRUE(applyUndoSnapshot(scene));
        Profile* restored = findProfile(scene, "Face");
        ASSERT_NE(restored, nullptr);
        EXPECT_TRUE(*restored->getOutline() == before);
        ASSERT_TRUE(applyRedoSnapshot(scene));
        restored = findProfile(scene, "Face");
        EXPECT_TRUE(*restored->getOutline() == after);
        profile = dynamic_cast<ProfileI*>(restored);
        ASSERT_NE(profile, nullptr);
    }
}

}  // namespace
