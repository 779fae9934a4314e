// The pose layout: each shape places chosen elements where its formulas put them (lines evenly
// spaced in rows, circles at their radius facing out, rectangles side by side, grids and discs
// filled by rows and columns, pushes, ground and wall scatter, the cylinder), the steps around
// the distribution (centre, spread, random displacement, move, scales, rotations, the layout
// centre), the same layout on every application, and bad input.

#include "animation/pose_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "animation/anim_path_action.h"
#include "animation/anim_pose_settings.h"
#include "core/matrix_ops.h"
#include "core/seeded_random.h"
#include "tests/animation/pose_layout_fake_nodes.h"

namespace {

using S = AnimPoseSettings;

constexpr double kLayoutTol = 1e-9;

AnimPoseSettings layoutShape(int32_t type, double size, double p1 = 0.0, double p2 = 0.0) {
    AnimPoseSettings s;
    s.distributeType = type;
    s.distributeSize = size;
    s.distributeParam1 = p1;
    s.distributeParam2 = p2;
    s.distributeParam2b = p2 > 0 ? p2 - 360 : p2 + 360;  // as completed on reading
    return s;
}

// Lays the nodes out; the layout centre starts at the given value.
Vector3 arrange(FakeLayoutNodes& nodes, const AnimPoseSettings& s, bool older = false,
                Vector3 centre = {0, 0, 0}) {
    AnimPathAction action;
    arrangePoseElements(nodes, s, older, action, centre);
    EXPECT_EQ(action.actionCenter, centre);
    return centre;
}

void expectLayoutNear(const Vector3& got, const Vector3& want, double tol,
                      const std::string& what) {
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(got[k], want[k], tol) << what << " [" << k << "]";
}

bool allFinite(FakeLayoutNodes& nodes) {
    for (int i = 0; i < nodes.count(); ++i) {
        const Transform& t = nodes.transform(i);
        for (const Vector3& v : {t.getTranslate(), t.getRotate(), t.getScale()}) {
            for (double x : v) {
                if (!std::isfinite(x)) return false;
            }
        }
        for (double x : t.getMatrix().m) {
            if (!std::isfinite(x)) return false;
        }
    }
    return true;
}

const int32_t kEveryShape[] = {
    S::kDistributeNone, S::kHorizontalLine, S::kVerticalLine, S::kDepthLine,  S::kCircleX,
    S::kCircleY,        S::kCircleZ,        S::kFilledCircleX, S::kFilledCircleY,
    S::kFilledCircleZ,  S::kSquareX,        S::kSquareY,      S::kSquareZ,    S::kFilledSquareX,
    S::kFilledSquareY,  S::kFilledSquareZ,  S::kSphereVolume, S::kSphereShell, S::kPushOut,
    S::kSpreadOnGround, S::kSpreadOnWall,   S::kCylinder,
};

}  // namespace

TEST(PoseLayoutTest, ALineSpansItsSizeWithElementsEvenlySpacedInRows) {
    // Five elements 2 wide and 1 high, one row 40 long: the first's left edge at -20, the last's
    // right edge at 20, the pivots (9.5 apart) at half the height above the row. Origins and
    // rotations of the nodes stay; the pivots land on the places.
    FakeLayoutNodes nodes = FakeLayoutNodes::row(5, {2, 1, 1}, 100, 3);
    for (int i = 0; i < 5; ++i) {
        nodes.transform(i).setOrigin({1, 2, 3});
        nodes.transform(i).setRotate({0, 0, 10.0 * i});
    }
    arrange(nodes, layoutShape(S::kHorizontalLine, 40, 1, 99));
    for (int i = 0; i < 5; ++i) {
        expectLayoutNear(nodes.pivot(i), {-19 + 9.5 * i, 0.5, 0}, kLayoutTol,
                         "pivot " + std::to_string(i));
        expectLayoutNear(nodes.transform(i).getOrigin(), {1, 2, 3}, 0, "origin");
        EXPECT_EQ(nodes.transform(i).getRotate()[2], 10.0 * i);
    }

    // Two rows 10 apart: the first two elements on top (y 5 + 0.5), the last two below.
    FakeLayoutNodes rows = FakeLayoutNodes::row(4, {2, 1, 1});
    arrange(rows, layoutShape(S::kHorizontalLine, 40, 2, 10));
    const Vector3 want[] = {{-19, 5.5, 0}, {19, 5.5, 0}, {-19, -4.5, 0}, {19, -4.5, 0}};
    for (int i = 0; i < 4; ++i)
        expectLayoutNear(rows.pivot(i), want[i], kLayoutTol, "two rows " + std::to_string(i));

    // One element sits in the middle of its row.
    FakeLayoutNodes one = FakeLayoutNodes::row(1, {3, 4, 1}, 7);
    arrange(one, layoutShape(S::kHorizontalLine, 40, 1));
    expectLayoutNear(one.pivot(0), {0, 2, 0}, kLayoutTol, "single");
}

TEST(PoseLayoutTest, VerticalAndDepthLinesRunDownAndAway) {
    FakeLayoutNodes down = FakeLayoutNodes::row(3, {1, 2, 1});
    arrange(down, layoutShape(S::kVerticalLine, 30, 1));
    for (int i = 0; i < 3; ++i)
        expectLayoutNear(down.pivot(i), {0, 14.0 - 14.0 * i, 0}, kLayoutTol, "vertical");

    // Two columns 8 apart (left first), each 30 high.
    FakeLayoutNodes columns = FakeLayoutNodes::row(4, {1, 2, 1});
    arrange(columns, layoutShape(S::kVerticalLine, 30, 2, 8));
    const Vector3 want[] = {{-4, 14, 0}, {-4, -14, 0}, {4, 14, 0}, {4, -14, 0}};
    for (int i = 0; i < 4; ++i)
        expectLayoutNear(columns.pivot(i), want[i], kLayoutTol, "columns");

    FakeLayoutNodes depth = FakeLayoutNodes::row(3, {1, 2, 1});
    arrange(depth, layoutShape(S::kDepthLine, 30, 1));
    for (int i = 0; i < 3; ++i)
        expectLayoutNear(depth.pivot(i), {0, 1, -15.0 * i}, kLayoutTol, "depth");
}

TEST(PoseLayoutTest, OlderLinesMeasureHalfSizesAndNeverSqueezeBelowZero) {
    FakeLayoutNodes nodes = FakeLayoutNodes::row(3, {2, 4, 1});
    arrange(nodes, layoutShape(S::kHorizontalLine, 40, 1), true);
    for (int i = 0; i < 3; ++i)
        expectLayoutNear(nodes.pivot(i), {-19 + 19.0 * i, 2, 0}, kLayoutTol, "older line");
    // A line shorter than its elements puts them all at its start.
    FakeLayoutNodes tight = FakeLayoutNodes::row(3, {2, 4, 1});
    arrange(tight, layoutShape(S::kHorizontalLine, 1, 1), true);
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(tight.pivot(i)[0], 1 - 0.5, kLayoutTol);
}

TEST(PoseLayoutTest, CirclesPlaceElementsAtTheRadiusSpacedByArcFacingOut) {
    // Four equal elements on CircleZ of size 40 starting at 0 degrees: a quarter of the outline
    // apart, the bases on the circle of radius 20 (pivots 20 + E out), each turned to face out.
    FakeLayoutNodes nodes = FakeLayoutNodes::row(4, {2, 3, 1});
    arrange(nodes, layoutShape(S::kCircleZ, 40));
    const double E = 1.5;
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = nodes.pivot(i);
        EXPECT_NEAR(std::hypot(p[0], p[1]), 20 + E, kLayoutTol) << i;
        EXPECT_NEAR(p[2], 0, kLayoutTol);
        // Clockwise from +y: 0, 90, 180, 270 (the outline is measured in 1000 steps).
        const double angle = wrapAngle360(std::atan2(p[0], p[1]) * 180 / M_PI);
        EXPECT_NEAR(std::fmod(angle - 90.0 * i + 540.0, 360.0) - 180.0, 0, 0.4) << i;
        // Facing out: the element's up axis points from the centre through it.
        const Vector3 r = nodes.transform(i).getRotate();
        const Vector3 up = transformVector(makeEulerRotationMatrix(r[0], r[1], r[2], "xyz"),
                                           {0, 1, 0});
        expectLayoutNear(up, {p[0] / (20 + E), p[1] / (20 + E), 0}, 0.01, "facing");
    }
    expectLayoutNear(nodes.transform(0).getRotate(), {0, 0, 0}, kLayoutTol, "first at 0");

    // CircleY: radius 20 in the ground plane at the centre height; CircleX: in the YZ plane.
    for (int32_t type : {S::kCircleX, S::kCircleY}) {
        FakeLayoutNodes ring = FakeLayoutNodes::row(6, {1, 3, 1});
        arrange(ring, layoutShape(type, 40));
        for (int i = 0; i < 6; ++i) {
            const Vector3 p = ring.pivot(i);
            if (type == S::kCircleY) {
                EXPECT_NEAR(std::hypot(p[0], p[2]), 20, kLayoutTol);
                EXPECT_NEAR(p[1], 1.5, kLayoutTol);
            } else {
                EXPECT_NEAR(std::hypot(p[1], p[2]), 20, kLayoutTol);
                EXPECT_NEAR(p[0], 0, kLayoutTol);
            }
        }
    }

    // A positive first parameter flattens the second axis: an ellipse 40 by 40 / (1 + 0.04 e).
    FakeLayoutNodes flat = FakeLayoutNodes::row(2, {1, 0, 1});
    arrange(flat, layoutShape(S::kCircleZ, 40, 50));
    const double R2 = 40 / (1 + 0.04 * 4e-06 * 50 * 50 * 50);
    EXPECT_NEAR(flat.pivot(0)[1], R2 / 2, kLayoutTol);
}

TEST(PoseLayoutTest, OlderCirclesStandOnTheOutlineByHalfTheirHeight) {
    FakeLayoutNodes nodes = FakeLayoutNodes::row(4, {2, 3, 1});
    arrange(nodes, layoutShape(S::kCircleZ, 40), true);
    for (int i = 0; i < 4; ++i) {
        const Vector3 p = nodes.pivot(i);
        EXPECT_NEAR(std::hypot(p[0], p[1]), 20 + 1.5, kLayoutTol) << i;
    }
    EXPECT_NEAR(nodes.pivot(0)[1], 21.5, kLayoutTol);
}

TEST(PoseLayoutTest, RectanglesPutElementsOnEachSideFacingOut) {
    struct Case {
        int32_t type;
        Vector3 places[4];
        Vector3 turns[4];
    };
    // Four elements 2 wide and 1 high on a 40 by 40 outline: the middle of each side in turn.
    const Case cases[] = {
        {S::kSquareZ,
         {{0, 20.5, 0}, {20.5, 0, 0}, {0, -20.5, 0}, {-20.5, 0, 0}},
         {{0, 0, 0}, {0, 0, -90}, {0, 0, 180}, {0, 0, 90}}},
        {S::kSquareY,
         {{0, 0, 20}, {20, 0, 0}, {0, 0, -20}, {-20, 0, 0}},
         {{0, 0, 0}, {0, 90, 0}, {0, 180, 0}, {0, 270, 0}}},
        {S::kSquareX,
         {{0, 0, 20}, {0, -20, 0}, {0, 0, -20}, {0, 20, 0}},
         {{0, 0, 0}, {90, 0, 0}, {180, 0, 0}, {270, 0, 0}}},
    };
    for (const Case& c : cases) {
        FakeLayoutNodes nodes = FakeLayoutNodes::row(4, {2, 1, 1});
        arrange(nodes, layoutShape(c.type, 40));
        const std::string what = S::distributeTypeName(c.type);
        for (int i = 0; i < 4; ++i) {
            expectLayoutNear(nodes.pivot(i), c.places[i], kLayoutTol,
                             what + " place " + std::to_string(i));
            expectLayoutNear(nodes.transform(i).getRotate(), c.turns[i], kLayoutTol,
                             what + " turn");
        }
    }
}

TEST(PoseLayoutTest, GridsFillRowsAndColumnsAndTheLastRowTakesTheRest) {
    // Six elements in a 10 by 10 area: 2 columns, 3 rows.
    FakeLayoutNodes six = FakeLayoutNodes::row(6, {1, 1, 1});
    arrange(six, layoutShape(S::kFilledSquareZ, 10));
    for (int i = 0; i < 6; ++i)
        expectLayoutNear(six.pivot(i), {(i % 2) * 10.0 - 5, 5 - (i / 2) * 5.0, 0}, kLayoutTol, "6");

    // Seven: 3 columns and 2 rows; the second row holds the other four.
    FakeLayoutNodes seven = FakeLayoutNodes::row(7, {1, 1, 1});
    arrange(seven, layoutShape(S::kFilledSquareY, 10));
    for (int i = 0; i < 3; ++i)
        expectLayoutNear(seven.pivot(i), {i * 5.0 - 5, 0, 5}, kLayoutTol, "7 top");
    for (int i = 3; i < 7; ++i)
        expectLayoutNear(seven.pivot(i), {(i - 3) * 10.0 / 3 - 5, 0, -5}, kLayoutTol, "7 bottom");

    // FilledSquareX runs its first axis the other way. Two elements in a square area make one
    // column down the second axis; in an area wider than high, one row along the longer side.
    FakeLayoutNodes column = FakeLayoutNodes::row(2, {1, 1, 1});
    arrange(column, layoutShape(S::kFilledSquareX, 10));
    expectLayoutNear(column.pivot(0), {0, 0, 5}, kLayoutTol, "X column");
    expectLayoutNear(column.pivot(1), {0, 0, -5}, kLayoutTol, "X column");
    FakeLayoutNodes row = FakeLayoutNodes::row(2, {1, 1, 1});
    arrange(row, layoutShape(S::kFilledSquareX, 10, 100));  // 10 wide, 10 / 1.16 high
    expectLayoutNear(row.pivot(0), {0, 5, 0}, kLayoutTol, "X row");
    expectLayoutNear(row.pivot(1), {0, -5, 0}, kLayoutTol, "X row");
    FakeLayoutNodes single = FakeLayoutNodes::row(1, {1, 1, 1}, 9);
    arrange(single, layoutShape(S::kFilledSquareZ, 10));
    expectLayoutNear(single.pivot(0), {0, 0, 0}, kLayoutTol, "one element at the centre");
}

TEST(PoseLayoutTest, AGridShiftsEachRowAQuarterCellMoreThanTheRowAbove) {
    // Fifteen elements, an area narrowed to about 0.48 of its height: 3 columns, 5 rows.
    FakeLayoutNodes nodes = FakeLayoutNodes::row(15, {1, 1, 1});
    arrange(nodes, layoutShape(S::kFilledSquareZ, 10, -188, 25));
    const double R1 = nodes.pivot(2)[0] - nodes.pivot(0)[0];
    const double cell = R1 / 2;
    EXPECT_NEAR(R1, 10 / (1 + 0.04 * 4e-06 * 188.0 * 188.0 * 188.0), 1e-9);
    for (int r = 0; r < 5; ++r) {
        const double shift = std::fmod(r * 0.25, 1.0) * cell;
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(nodes.pivot(r * 3 + c)[0], c * cell - R1 / 2 + shift, 1e-9)
                << r << " " << c;
            EXPECT_NEAR(nodes.pivot(r * 3 + c)[1], 5 - r * 2.5, 1e-9);
        }
    }
    EXPECT_NEAR(nodes.pivot(12)[0], nodes.pivot(0)[0], 1e-9);  // the fifth row lines up
}

TEST(PoseLayoutTest, DiscsFillTheDiscEvenlyAboutItsCentre) {
    FakeLayoutNodes nodes = FakeLayoutNodes::row(9, {1, 1, 1});
    arrange(nodes, layoutShape(S::kFilledCircleZ, 10));
    expectLayoutNear(nodes.pivot(4), {0, 0, 0}, kLayoutTol, "middle cell at the centre");
    expectLayoutNear(nodes.pivot(0), {0, -5, 0}, 1e-6, "corner on the rim");
    for (int i = 0; i < 9; ++i) {
        const Vector3 p = nodes.pivot(i);
        EXPECT_LE(std::hypot(p[0], p[1]), 5 + 1e-9) << i;
        expectLayoutNear(nodes.transform(i).getRotate(), {0, 0, 0}, 0, "upright");
    }
    // The other planes carry the same disc.
    FakeLayoutNodes ground = FakeLayoutNodes::row(9, {1, 1, 1});
    arrange(ground, layoutShape(S::kFilledCircleY, 10));
    expectLayoutNear(ground.pivot(0), {0, 0, 5}, 1e-6, "ground");
    FakeLayoutNodes side = FakeLayoutNodes::row(9, {1, 1, 1});
    arrange(side, layoutShape(S::kFilledCircleX, 10));
    expectLayoutNear(side.pivot(0), {0, 0, 5}, 1e-6, "side");
}

TEST(PoseLayoutTest, PushOutMovesEachElementAwayFromTheCentreOfTheWhole) {
    FakeLayoutNodes nodes = FakeLayoutNodes::row(4, {1, 1, 1}, -3, 2);
    nodes.transform(3).setTranslate({3, 4, 0});
    // The union of the boxes spans x -3.5 to 3.5, y -0.5 to 4.5: centre (0, 2, 0).
    FakeLayoutNodes before = nodes;
    arrange(nodes, layoutShape(S::kPushOut, 100));
    for (int i = 0; i < 4; ++i) {
        const Vector3 a = before.pivot(i), b = nodes.pivot(i);
        expectLayoutNear(b, {2 * a[0], 2 * (a[1] - 2) + 2, 0}, kLayoutTol, "doubled offset");
    }
    // A random extra push of up to p1 percent, the same on every application.
    FakeLayoutNodes extra = before, again = before;
    arrange(extra, layoutShape(S::kPushOut, 100, 50, 7));
    arrange(again, layoutShape(S::kPushOut, 100, 50, 7));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(extra.pivot(i), again.pivot(i));
        const double d = before.pivot(i)[0], got = extra.pivot(i)[0] - d;
        EXPECT_GE(std::fabs(got), std::fabs(d) - kLayoutTol);
        EXPECT_LE(std::fabs(got), 1.5 * std::fabs(d) + kLayoutTol);
    }
}

TEST(PoseLayoutTest, GroundAndWallScatterTurnTheElementsAndSetThemOnThePlane) {
    FakeLayoutNodes nodes = FakeLayoutNodes::row(3, {2, 4, 1}, -5, 5);
    nodes.transform(1).setRotate({30, 40, 50});
    nodes.transform(2).setTranslate({5, 7, 3});
    AnimPoseSettings ground = layoutShape(S::kSpreadOnGround, 100);
    ground.distributeMenu2 = S::kSideTop;
    arrange(nodes, ground);
    for (int i = 0; i < 3; ++i) {
        expectLayoutNear(nodes.transform(i).getRotate(), {0, 0, 0}, kLayoutTol, "turned upright");
        Bounds3D box;
        nodes.worldBounds(i, box);
        EXPECT_NEAR(box.minY, 0, kLayoutTol) << i;
    }

    AnimPoseSettings wall = layoutShape(S::kSpreadOnWall, 100);
    wall.distributeMenu2 = S::kSideBack;
    FakeLayoutNodes onWall = FakeLayoutNodes::row(3, {2, 4, 1}, -5, 5);
    arrange(onWall, wall);
    for (int i = 0; i < 3; ++i) {
        expectLayoutNear(onWall.transform(i).getRotate(), {0, 180, 0}, kLayoutTol, "wall back");
        Bounds3D box;
        onWall.worldBounds(i, box);
        EXPECT_NEAR(box.minZ, 0, kLayoutTol) << i;
    }

    // A constrained side tilts about one axis only, by up to half the tilt either way.
    AnimPoseSettings tilted = layoutShape(S::kSpreadOnGround, 100, 0, 30);
    tilted.distributeMenu2 = S::kSideTopConstrained;
    FakeLayoutNodes tilt = FakeLayoutNodes::row(5, {1, 1, 1}, 0, 2);
    arrange(tilt, tilted);
    for (int i = 0; i < 5; ++i) {
        const Vector3 r = tilt.transform(i).getRotate();
        EXPECT_EQ(r[0], 0);
        EXPECT_EQ(r[2], 0);
        EXPECT_GE(r[1], -15);
        EXPECT_LT(r[1], 15);
    }
}

TEST(PoseLayoutTest, TheCylinderRollsTheElementsOntoItsSurfaceKeepingTheirDistances) {
    // A column of elements rolled about a horizontal axis rc behind the centre: each pivot at rc
    // from the axis, the arc from the centre equal to its distance before.
    FakeLayoutNodes nodes = FakeLayoutNodes::row(5, {1, 1, 1});
    for (int i = 0; i < 5; ++i)
        nodes.transform(i).setTranslate({0, 10.0 * (i - 2), 0});
    const double size = 50;
    arrange(nodes, layoutShape(S::kCylinder, size));
    const double a = size * 0.01156, k = a * a * a;
    const double L = 300 * k + 1100 * (1 - k);
    const double rc = (L / a) * 0.5 * 0.3183098;
    for (int i = 0; i < 5; ++i) {
        const Vector3 p = nodes.pivot(i);
        const double dy = p[1], dz = p[2] + rc;  // from the axis (y 0, z -rc)
        EXPECT_NEAR(std::hypot(dy, dz), rc, 1e-6) << i;
        EXPECT_NEAR(rc * std::atan2(dy, dz), 10.0 * (i - 2), 1e-3) << i;
    }
    expectLayoutNear(nodes.pivot(2), {0, 0, 0}, 1e-9, "the centre stays");

    // The layout centre of a cylinder with its option set lies on the axis.
    AnimPoseSettings turned = layoutShape(S::kCylinder, size);
    turned.globalCenterRotation = {0, 0, 1};
    FakeLayoutNodes more = FakeLayoutNodes::row(2, {1, 1, 1}, 0, 1);
    expectLayoutNear(arrange(more, turned), {0, 0, -rc}, 1e-9, "centre on the axis");
    // Size 0 rolls nothing.
    FakeLayoutNodes flat = FakeLayoutNodes::row(3, {1, 1, 1}, 0, 4);
    arrange(flat, layoutShape(S::kCylinder, 0));
    for (int i = 0; i < 3; ++i)
        expectLayoutNear(flat.pivot(i), {4.0 * i, 0, 0}, 0, "size 0");
}

TEST(PoseLayoutTest, CentreSpreadRandomDisplacementAndMoveActOnTheTranslates) {
    FakeLayoutNodes nodes = FakeLayoutNodes::row(3, {1, 1, 1}, 10, 2);  // centre x 12
    AnimPoseSettings s;
    s.moveToCenter = true;
    s.spread = 100;  // doubles the x distances from the centre (x only by default)
    s.moveDistance = 3;
    s.moveDirectionVector = {0, 1, 0};
    arrange(nodes, s);
    for (int i = 0; i < 3; ++i)
        expectLayoutNear(nodes.pivot(i), {4.0 * (i - 1), 3, 0}, kLayoutTol,
                         "centred, spread, moved");

    nodes.cameras = 0;  // moving to the centre needs a camera in the scene
    AnimPoseSettings centreOnly;
    centreOnly.moveToCenter = true;
    arrange(nodes, centreOnly);
    expectLayoutNear(nodes.pivot(0), {-4, 3, 0}, kLayoutTol, "no camera");

    // Random displacement: each axis within [-D, D), axes turned off stay, seeded per element.
    AnimPoseSettings random;
    random.randomizeDistance = 2;
    random.randomizeSeed = 99;
    random.randomizeXYZ = {true, false, true};
    FakeLayoutNodes a = FakeLayoutNodes::row(50, {1, 1, 1}), b = a;
    arrange(a, random);
    arrange(b, random);
    bool moved = false;
    for (int i = 0; i < 50; ++i) {
        const Vector3 p = a.pivot(i);
        EXPECT_EQ(p, b.pivot(i));
        EXPECT_EQ(p[1], 0);
        for (int k : {0, 2}) {
            EXPECT_GE(p[k], -2);
            EXPECT_LT(p[k], 2);
        }
        moved = moved || p[0] != 0;
    }
    EXPECT_TRUE(moved);

    // A distance of 0 draws no random number and moves nothing.
    random.randomizeDistance = 0;
    seededRandom(4242);
    const float expected = seededRandom(0);
    seededRandom(4242);
    FakeLayoutNodes still = FakeLayoutNodes::row(3, {1, 1, 1}, 0, 1);
    arrange(still, random);
    EXPECT_EQ(seededRandom(0), expected);
    EXPECT_EQ(still.pivot(2), (Vector3{2, 0, 0}));
}

TEST(PoseLayoutTest, ScalesAndRotationsActAboutTheLayoutCentreExceptOnGroupMembers) {
    FakeLayoutNodes nodes = FakeLayoutNodes::row(3, {1, 1, 1}, -2, 2);
    nodes.transform(0).setTranslate({-2, 2, 0});
    nodes.nodes[2].grouped = true;  // a group member moves with its group
    AnimPoseSettings s;
    s.globalScale = {200, 0, 100};  // 0 counts as 0.1 percent
    s.localScale = {50, 100, 100};
    const Vector3 centre = arrange(nodes, s);
    expectLayoutNear(centre, {0, 1, 0}, kLayoutTol, "centre of the nodes");
    expectLayoutNear(nodes.pivot(0), {-4, 1 + 1 * 0.001, 0}, kLayoutTol, "scaled about the centre");
    expectLayoutNear(nodes.transform(0).getScale(), {1, 0.001, 1}, kLayoutTol,
                     "global and own scale");
    expectLayoutNear(nodes.pivot(2), {2, 0, 0}, kLayoutTol, "group member not moved");
    expectLayoutNear(nodes.transform(2).getScale(), {0.5, 1, 1}, kLayoutTol,
                     "group member: own scale");

    FakeLayoutNodes turn = FakeLayoutNodes::row(2, {1, 1, 1}, 0, 2);  // centre (1, 0, 0)
    AnimPoseSettings r;
    r.globalCenterRotation = {0, 0, 90};
    r.localCenterRotation = {5, 0, 0};
    arrange(turn, r);
    // (The rotation matrices take pi to eight digits.)
    expectLayoutNear(turn.pivot(0), {1, -1, 0}, 1e-6, "turned about the centre");
    expectLayoutNear(turn.pivot(1), {1, 1, 0}, 1e-6, "turned about the centre");
    expectLayoutNear(turn.transform(1).getRotate(), {5, 0, 90}, 1e-6, "own rotation added");
}

TEST(PoseLayoutTest, TheLayoutCentreIsRecomputedOnlyWhenSomethingTurnsAboutIt) {
    const Vector3 old{7, 8, 9};
    AnimPoseSettings s = layoutShape(S::kCircleZ, 20);
    s.moveDistance = 2;
    s.moveDirectionVector = {1, 0, 0};
    FakeLayoutNodes a = FakeLayoutNodes::row(3, {1, 1, 1});
    expectLayoutNear(arrange(a, s, false, old), old, 0, "kept");

    AnimPathAction action;
    action.actionType = AnimPathAction::kPoseSpin;
    action.useCommonCenter = true;
    Vector3 centre = old;
    arrangePoseElements(a, s, false, action, centre);
    expectLayoutNear(centre, {2, 0, 0}, 0, "the move, for CircleZ");
    EXPECT_EQ(action.actionCenter, centre);

    s.distributeType = S::kCircleY;
    s.globalScale = {100, 100, 50};
    FakeLayoutNodes b = FakeLayoutNodes::row(3, {1, 2, 1});
    expectLayoutNear(arrange(b, s), {2, 1, 0}, kLayoutTol, "CircleY: the nodes' centre height");
}

TEST(PoseLayoutTest, TheSameSettingsGiveTheSameLayoutEveryTime) {
    for (int32_t type : kEveryShape) {
        AnimPoseSettings s = layoutShape(type, 30, 60, 40);
        s.distributeSeed = 5;
        s.randomizeDistance = 1.5;
        s.randomizeSeed = 77;
        s.distributeMenu2 = S::kSideLeft;
        FakeLayoutNodes a = FakeLayoutNodes::row(12, {1, 2, 1}, -6, 1), b = a;
        arrange(a, s);
        seededRandom(31337);  // draws between applications change nothing
        arrange(b, s);
        for (int i = 0; i < 12; ++i) {
            EXPECT_TRUE(a.transform(i) == b.transform(i))
                << S::distributeTypeName(type) << " " << i;
        }
    }
}

TEST(PoseLayoutTest, EachShapeQueriesTheBoundsOfEachNodeOnce) {
    for (int32_t type : kEveryShape) {
        FakeLayoutNodes nodes = FakeLayoutNodes::row(10, {1, 1, 1});
        arrange(nodes, layoutShape(type, 30, 2));
        EXPECT_EQ(nodes.boundsQueries, type == S::kDistributeNone ? 0 : 10)
            << S::distributeTypeName(type);
    }
}

TEST(PoseLayoutTest, NoElementsOneElementAndBadNumbersGiveFiniteTransforms) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (int32_t type : kEveryShape) {
        const std::string what = S::distributeTypeName(type);
        AnimPoseSettings s = layoutShape(type, 20, 3, 10);
        s.globalCenterRotation = {0, 10, 0};

        FakeLayoutNodes none;
        const Vector3 kept{1, 2, 3};
        AnimPathAction action;
        action.actionCenter = {4, 5, 6};
        Vector3 centre = kept;
        arrangePoseElements(none, s, false, action, centre);
        EXPECT_EQ(centre, kept) << what;
        EXPECT_EQ(action.actionCenter, (Vector3{4, 5, 6})) << what;

        for (bool older : {false, true}) {
            FakeLayoutNodes one = FakeLayoutNodes::row(1, {1, 1, 1}, 3);
            arrange(one, s, older);
            EXPECT_TRUE(allFinite(one)) << what << " one";

            // Sizes, radii and spacings of 0, and elements without extent.
            FakeLayoutNodes flat = FakeLayoutNodes::row(5, {0, 0, 0}, 0, 1);
            AnimPoseSettings zero = layoutShape(type, 0, 0, 0);
            zero.spread = 50;
            zero.globalScale = {0, 0, 0};
            arrange(flat, zero, older);
            EXPECT_TRUE(allFinite(flat)) << what << " zero";

            for (double bad : {nan, inf, -inf}) {
                AnimPoseSettings b = layoutShape(type, bad, bad, bad);
                b.distributeParam2b = bad;
                b.spread = bad;
                b.randomizeDistance = bad;
                b.moveDistance = bad;
                b.moveDirectionVector = {bad, 0, 0};
                b.localScale = {bad, 100, 100};
                b.globalScale = {100, bad, 100};
                b.globalCenterRotation = {bad, 0, 0};
                b.localCenterRotation = {0, 0, bad};
                FakeLayoutNodes nodes = FakeLayoutNodes::row(7, {1, 2, 3}, 0, 2);
                arrange(nodes, b, older);
                EXPECT_TRUE(allFinite(nodes)) << what << " " << bad;
            }
            // Huge but finite numbers.
            FakeLayoutNodes big = FakeLayoutNodes::row(4, {1, 2, 3}, 0, 2);
            arrange(big, layoutShape(type, 1e300, 1e200, 1e300), older);
            EXPECT_TRUE(allFinite(big)) << what << " huge";
        }
    }
}

// The shapes whose arithmetic grows with the count (rows of a line, the arc search of a circle,
// the rows and columns of a grid); the benchmark lays out 100,000 elements with every shape.
TEST(PoseLayoutTest, AHundredThousandElementsAreLaidOutInRowsOnArcsAndInGrids) {
    for (int32_t type : {S::kHorizontalLine, S::kCircleZ, S::kFilledSquareZ}) {
        FakeLayoutNodes nodes = FakeLayoutNodes::row(100000, {1, 1, 1}, 0, 1);
        arrange(nodes, layoutShape(type, 500, 40, 10));
        EXPECT_TRUE(allFinite(nodes)) << S::distributeTypeName(type);
        // The first and last elements at the ends of the shape.
        const Vector3 first = nodes.pivot(0), last = nodes.pivot(99999);
        if (type == S::kHorizontalLine) {
            EXPECT_NEAR(first[0], -249.5, 1e-6);
            EXPECT_NEAR(last[0], 249.5, 1e-6);
        } else if (type == S::kFilledSquareZ) {
            EXPECT_NEAR(first[0], -250, 1e-6);
            EXPECT_NEAR(last[1], -250 / (1 + 0.04 * 4e-06 * 40 * 40 * 40), 1e-6);
        } else {
            EXPECT_NEAR(std::hypot(first[0], first[1]), std::hypot(last[0], last[1]), 1.0);
        }
    }
}
