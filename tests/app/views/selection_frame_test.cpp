// The selection frame's arithmetic: which part of the frame lies under a point, the matrix a drag
// of each part gives (scale from the eight handles, Shift and Alt, rotation, move) and the frame
// around points, turned or not. No window: frames and points only.

#include "app/views/selection_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/matrix_ops.h"

namespace selection_frame_test {

// A frame 200 wide and 100 high from (0, 0), one outline unit per pixel.
SelectionFrame plainFrame() {
    const Vector2 corners[] = {{0, 0}, {200, 100}};
    return frameAroundPoints(corners, 0.0);
}

Vector2 apply(const Matrix4& m, const Vector2& p) { return transformPoint2D(m, p[0], p[1]); }

void expectNear(const Vector2& got, const Vector2& want, const char* what) {
    EXPECT_NEAR(got[0], want[0], 1e-9) << what;
    EXPECT_NEAR(got[1], want[1], 1e-9) << what;
}

TEST(SelectionFrameTest, PartsUnderAPointByHandleCornerSideInsideAndEmptySpace) {
    const SelectionFrame frame = plainFrame();
    struct Case {
        const char* what;
        Vector2 at;
        int part;
    };
    const Case cases[] = {
        {"top left corner (min x, max y)", {0, 100}, frameparts::kTopLeft},
        {"top right corner, 4 px off (the tolerance)", {204, 96}, frameparts::kTopRight},
        {"bottom left corner", {1, -2}, frameparts::kBottomLeft},
        {"bottom right corner", {200, 0}, frameparts::kBottomRight},
        {"middle of the top edge", {100, 100}, frameparts::kTopMiddle},
        {"middle of the right edge", {200, 50}, frameparts::kRightMiddle},
        {"middle of the left edge", {0, 50}, frameparts::kLeftMiddle},
        {"middle of the bottom edge", {100, 0}, frameparts::kBottomMiddle},
        {"the pivot at the centre, within twice the tolerance", {107, 43}, frameparts::kPivot},
        {"the rotate handle 15 px above the top edge", {101, 115}, frameparts::kRotate},
        {"inside, away from everything", {40, 30}, frameparts::kInside},
        {"on an edge between handles", {150, 0}, frameparts::kInside},
        {"the strip just above the top edge's middle", {88, 104}, frameparts::kInside},
        {"5 px beyond a corner", {205, 105}, frameparts::kNone},
        {"empty space", {300, 300}, frameparts::kNone},
        {"beside the strip", {60, 104}, frameparts::kNone},
    };
    for (const Case& c : cases) EXPECT_EQ(hitFramePart(frame, c.at, 1.0), c.part) << c.what;
    // The tolerance is in pixels: at 2 units per pixel a corner takes points 8 units off.
    EXPECT_EQ(hitFramePart(frame, {208, 108}, 2.0), frameparts::kTopRight);
    SelectionFrame hidden = frame;
    hidden.shown = false;
    EXPECT_EQ(hitFramePart(hidden, {0, 100}, 1.0), frameparts::kNone);
}

TEST(SelectionFrameTest, AFrameWithoutWidthOffersNoHandlesOnlyPivotInsideAndRotate) {
    const Vector2 column[] = {{50, 0}, {50, 100}};
    const SelectionFrame frame = frameAroundPoints(column, 0.0);
    ASSERT_TRUE(frame.shown);
    EXPECT_EQ(frame.width, 0.0);
    EXPECT_EQ(hitFramePart(frame, {50, 100}, 1.0), frameparts::kInside);
    EXPECT_EQ(hitFramePart(frame, {50, 0}, 1.0), frameparts::kInside);
    EXPECT_EQ(hitFramePart(frame, {50, 50}, 1.0), frameparts::kPivot);
    EXPECT_EQ(hitFramePart(frame, {50, 115}, 1.0), frameparts::kRotate);
    EXPECT_EQ(hitFramePart(frame, {60, 20}, 1.0), frameparts::kNone);
}

TEST(SelectionFrameTest, EachHandleScalesAboutTheOppositeSideByItsDrag) {
    const SelectionFrame frame = plainFrame();
    struct Case {
        const char* what;
        int part;
        Vector2 drag;
        double sx, sy;
        Vector2 fixed;  // the frame point that stays
    };
    const Case cases[] = {
        {"top left", frameparts::kTopLeft, {-20, 30}, 1.1, 1.3, {200, 0}},
        {"top right", frameparts::kTopRight, {100, 0}, 1.5, 1.0, {0, 0}},
        {"bottom left", frameparts::kBottomLeft, {50, 20}, 0.75, 0.8, {200, 100}},
        {"bottom right", frameparts::kBottomRight, {-100, -50}, 0.5, 1.5, {0, 100}},
        {"top middle ignores x", frameparts::kTopMiddle, {70, -50}, 1.0, 0.5, {100, 0}},
        {"right middle ignores y", frameparts::kRightMiddle, {40, 90}, 1.2, 1.0, {0, 50}},
        {"left middle", frameparts::kLeftMiddle, {40, 0}, 0.8, 1.0, {200, 50}},
        {"bottom middle", frameparts::kBottomMiddle, {0, -25}, 1.0, 1.25, {100, 100}},
    };
    for (const Case& c : cases) {
        const Vector2 handle = frame.handleInOutline(c.part);
        const Vector2 to{handle[0] + c.drag[0], handle[1] + c.drag[1]};
        const Matrix4 m = frameAppliedMatrix(
            c.part, frameDragMatrix(c.part, frame, handle, to, false, false, nullptr), frame);
        expectNear(apply(m, c.fixed), c.fixed, c.what);
        // A point (dx, dy) from the fixed point ends (sx dx, sy dy) from it.
        const Vector2 probe = apply(m, {c.fixed[0] + 10, c.fixed[1] + 10});
        expectNear({probe[0] - c.fixed[0], probe[1] - c.fixed[1]}, {10 * c.sx, 10 * c.sy}, c.what);
    }
}

TEST(SelectionFrameTest, ShiftKeepsACornerDragProportionalAndAltScalesAboutThePivot) {
    SelectionFrame frame = plainFrame();
    const Vector2 corner = frame.handleInOutline(frameparts::kTopRight);
    const Vector2 to{corner[0] + 100, corner[1] + 10};  // 1.5 across, 1.1 up
    Matrix4 m = frameDragMatrix(frameparts::kTopRight, frame, corner, to, true, false, nullptr);
    expectNear(apply(m, {10, 10}), {15, 15}, "both factors the larger one");
    // A side handle ignores Shift.
    const Vector2 side = frame.handleInOutline(frameparts::kRightMiddle);
    m = frameDragMatrix(frameparts::kRightMiddle, frame, side, {side[0] + 100, side[1] + 10}, true,
                        false, nullptr);
    expectNear(apply(m, {10, 10}), {15, 10}, "side handle with Shift");
    // With Alt the pivot stays where it is instead of the opposite corner.
    frame.pivot = {50, 25, 0};
    m = frameDragMatrix(frameparts::kTopRight, frame, corner, {corner[0] + 100, corner[1]}, false,
                        true, nullptr);
    expectNear(apply(m, {50, 25}), {50, 25}, "the pivot with Alt");
    expectNear(apply(m, {0, 0}), {-25, 0}, "the opposite corner moves with Alt");
}

TEST(SelectionFrameTest, RotationIsTheAngleBetweenTheTwoRaysAndShiftSnapsTo45) {
    struct Case {
        const char* what;
        Vector2 from, to;
        bool snap;
        double degrees;
    };
    const Case cases[] = {
        {"a quarter turn anticlockwise", {10, 0}, {0, 5}, false, 90},
        {"an eighth clockwise", {10, 0}, {3, -3}, false, -45},
        // The plain difference of the two directions, not brought into (-180, 180].
        {"across the negative x axis", {-10, 1e-9}, {-10, -1e-9}, false, -360},
        {"30 with Shift gives 45", {10, 0}, {std::cos(M_PI / 6), std::sin(M_PI / 6)}, true, 45},
        {"20 with Shift gives 0", {10, 0}, {std::cos(M_PI / 9), std::sin(M_PI / 9)}, true, 0},
        {"-30 with Shift gives 0 (truncation)", {10, 0}, {std::cos(-M_PI / 6), std::sin(-M_PI / 6)}, true, 0},
        {"a ray without length", {0, 0}, {10, 10}, false, 0},
    };
    for (const Case& c : cases)
        // Degrees come from radians by the drawing code's own factor, good to 1e-5.
        EXPECT_NEAR(frameRotationDegrees({0, 0}, c.from, c.to, c.snap), c.degrees, 1e-5) << c.what;

    // The drag turns the frame about its pivot by that angle.
    SelectionFrame frame = plainFrame();
    frame.pivot = {100, 50, 0};
    double turn = 0;
    const Matrix4 m = frameAppliedMatrix(
        frameparts::kRotate,
        frameDragMatrix(frameparts::kRotate, frame, {200, 50}, {100, 150}, false, false, &turn),
        frame);
    EXPECT_NEAR(turn, 90, 1e-5);
    expectNear(apply(m, {200, 50}), {100, 150}, "the grabbed ray follows the pointer");
    expectNear(apply(m, {100, 50}), {100, 50}, "the pivot stays");
}

TEST(SelectionFrameTest, AMoveDragTranslatesInFrameSpaceAlsoForATurnedFrame) {
    const Vector2 rectangle[] = {{0, 0}, {200, 0}, {200, 100}, {0, 100}};
    std::vector<Vector2> turned;
    const Matrix4 turn = makeEulerRotationMatrix(0, 0, 30);
    for (const Vector2& p : rectangle) turned.push_back(apply(turn, p));
    const SelectionFrame frame = frameAroundPoints(turned, 30.0);
    // Taken in its own turned axes, the box is the rectangle's own size, not the plain bounds.
    EXPECT_NEAR(frame.width, 200, 1e-9);
    EXPECT_NEAR(frame.height, 100, 1e-9);
    const Matrix4 m = frameAppliedMatrix(
        frameparts::kInside,
        frameDragMatrix(frameparts::kInside, frame, {10, 10}, {40, -5}, false, false, nullptr),
        frame);
    expectNear(apply(m, frame.corners[0]),
               {frame.cornerInOutline(0)[0] + 30, frame.cornerInOutline(0)[1] - 15}, "moved corner");
    // A side handle of the turned frame stretches along the frame's own x axis.
    const Vector2 side = frame.handleInOutline(frameparts::kRightMiddle);
    const Vector3 axis = transformVector(frame.transform, {1, 0, 0});
    const Matrix4 s = frameAppliedMatrix(
        frameparts::kRightMiddle,
        frameDragMatrix(frameparts::kRightMiddle, frame, side,
                        {side[0] + 100 * axis[0], side[1] + 100 * axis[1]}, false, false, nullptr),
        frame);
    expectNear(apply(s, frame.corners[1]),
               {frame.cornerInOutline(1)[0] + 100 * axis[0], frame.cornerInOutline(1)[1] + 100 * axis[1]},
               "stretched along its own axis");
}

TEST(SelectionFrameTest, ScalingToZeroOrThroughItselfAndFlatFramesGiveNoNaN) {
    const SelectionFrame frame = plainFrame();
    const Vector2 side = frame.handleInOutline(frameparts::kRightMiddle);
    for (double dx : {-200.0, -300.0}) {
        const Matrix4 m = frameDragMatrix(frameparts::kRightMiddle, frame, side,
                                          {side[0] + dx, side[1]}, false, false, nullptr);
        const Vector2 p = apply(m, {200, 100});
        EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1])) << dx;
        EXPECT_NEAR(p[0], 200 + dx, 1e-9) << "the dragged side goes where it was dragged";
    }
    // A frame of no height: a drag of a corner leaves the height alone rather than dividing by 0.
    const Vector2 row[] = {{0, 10}, {100, 10}};
    const SelectionFrame flat = frameAroundPoints(row, 0.0);
    const Matrix4 m = frameDragMatrix(frameparts::kTopRight, flat, {100, 10}, {150, 60}, true,
                                      false, nullptr);
    const Vector2 p = apply(m, {100, 10});
    EXPECT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1]));
    EXPECT_NEAR(p[0], 150, 1e-9);
    EXPECT_NEAR(p[1], 10, 1e-9);
    // A frame whose transform has collapsed cannot be dragged: the identity.
    SelectionFrame collapsed = frame;
    collapsed.transform = makeScaleMatrix(0, 1, 1);
    EXPECT_TRUE(frameDragMatrix(frameparts::kInside, collapsed, {0, 0}, {5, 5}, false, false,
                                nullptr)
                    .isIdentity());
    // No points, no frame.
    EXPECT_FALSE(frameAroundPoints({}, 0.0).shown);
}

}  // namespace selection_frame_test
