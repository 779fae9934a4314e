// The Transform dialog's entries as the movement of the vector view's selection: the turn is the
// rotation typed, negated, about the pivot; the scale acts about the pivot along the frame's axes
// (turned ones for a turned frame); the move comes last; a group that is off does nothing.

#include <gtest/gtest.h>

#include "app/views/frame_dialog_matrix.h"
#include "core/matrix_ops.h"

namespace frame_dialog_matrix_test {

TEST(FrameDialogMatrix, TurnScaleAndMoveAboutThePivot) {
    struct Case {
        const char* what;
        FrameDialogEntry entry;
        double frameTurn;
        Vector2 from, to;
        double turn;
    };
    // The pivot is (10, 0) throughout.
    const Case cases[] = {
        {"90 typed turns clockwise", {false, true, false, {0, 0}, 90, {1, 1}}, 0, {20, 0}, {10, -10},
         -90},
        {"200 percent about the pivot", {false, false, true, {0, 0}, 0, {2, 2}}, 0, {20, 5},
         {30, 10}, 0},
        {"x alone stretches along x", {false, false, true, {0, 0}, 0, {2, 1}}, 0, {20, 5},
         {30, 5}, 0},
        // A frame turned by 90 degrees has its x axis along the outline's y.
        {"a turned frame stretches along its own x", {false, false, true, {0, 0}, 0, {2, 1}}, 90,
         {20, 5}, {20, 10}, 0},
        {"the move comes after the turn", {true, true, false, {3, 4}, 90, {1, 1}}, 0, {20, 0},
         {13, -6}, -90},
        {"groups that are off do nothing", {false, false, false, {3, 4}, 90, {2, 2}}, 0, {20, 5},
         {20, 5}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double turn = 1234;
        const Matrix4 m = frameDialogMatrix(c.entry, {10, 0}, c.frameTurn, &turn);
        const Vector2 to = transformPoint2D(m, c.from[0], c.from[1]);
        EXPECT_NEAR(to[0], c.to[0], 1e-9);
        EXPECT_NEAR(to[1], c.to[1], 1e-9);
        EXPECT_DOUBLE_EQ(turn, c.turn);
        // The pivot stays unless the selection is moved.
        const Vector2 pivot = transformPoint2D(m, 10, 0);
        EXPECT_NEAR(pivot[0], 10 + (c.entry.translateOn ? c.entry.translate[0] : 0), 1e-9);
        EXPECT_NEAR(pivot[1], c.entry.translateOn ? c.entry.translate[1] : 0, 1e-9);
    }
}

TEST(FrameDialogMatrix, ScaleAfterATurnFollowsTheTurnedAxes) {
    // Turned by 90 typed (clockwise) and scaled 2 along x: the frame's x axis now points along
    // the outline's -y, and the stretch goes along it.
    const FrameDialogEntry entry{false, true, true, {0, 0}, 90, {2, 1}};
    const Matrix4 m = frameDialogMatrix(entry, {0, 0}, 0, nullptr);
    // (1, 0) turns to (0, -1) and then lies on the frame's x axis: stretched to (0, -2).
    const Vector2 a = transformPoint2D(m, 1, 0);
    EXPECT_NEAR(a[0], 0, 1e-9);
    EXPECT_NEAR(a[1], -2, 1e-9);
    // (0, 1) turns to (1, 0), across the stretched axis: it stays.
    const Vector2 b = transformPoint2D(m, 0, 1);
    EXPECT_NEAR(b[0], 1, 1e-9);
    EXPECT_NEAR(b[1], 0, 1e-9);
    EXPECT_NEAR(matrixTurnDegrees(makeAxisAngleMatrix({0, 0, 1}, 0.5)), 28.64788975654116, 1e-9);
}

}  // namespace frame_dialog_matrix_test
