#include "objects/extrusion_geometry/contour_offset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "tests/support/poly_shape_samples.h"

using polysamples::Loop;
using polysamples::rectangle;
using polysamples::regularPolygon;
using polysamples::reversed;

namespace {

Vector2Array arrayOf(const Loop& loop) {
    Vector2Array out;
    for (const Vector2& p : loop)
        out.append(p);
    return out;
}

double signedArea(const Vector2Array& loop) {
    double a = 0.0;
    for (int i = 0; i < loop.count(); ++i) {
        const Vector2& p = loop[i];
        const Vector2& q = loop[(i + 1) % loop.count()];
        a += p[0] * q[1] - q[0] * p[1];
    }
    return 0.5 * a;
}

double distanceToSegment(const Vector2& q, const Vector2& a, const Vector2& b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((q[0] - a[0]) * dx + (q[1] - a[1]) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(q[0] - a[0] - t * dx, q[1] - a[1] - t * dy);
}

// The smallest distance from q to an edge of the loop.
double distanceToLoop(const Vector2& q, const Loop& loop) {
    double best = std::numeric_limits<double>::infinity();
    for (size_t i = 0; i < loop.size(); ++i)
        best = std::min(best, distanceToSegment(q, loop[i], loop[(i + 1) % loop.size()]));
    return best;
}

bool loopAllFinite(const Vector2Array& loop) {
    for (const Vector2& p : loop) {
        if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return false;
    }
    return true;
}

Vector2Array offset(const Loop& loop, double d, int mode = 1) {
    Vector2Array out;
    offsetContour(arrayOf(loop), d, out, mode);
    return out;
}

// A counter-clockwise 10 x 10 block with a slot 1 wide and 6 deep cut down from the middle of its
// top: the slot's bottom corners are points 4 and 5, and its left wall from (4.5, 4) up to
// (4.5, 10) has wallPoints points between its ends.
Loop slottedBlock(int wallPoints = 0) {
    Loop loop = {{0, 0}, {10, 0}, {10, 10}, {5.5, 10}, {5.5, 4}, {4.5, 4}};
    for (int k = 1; k <= wallPoints; ++k)
        loop.push_back({4.5, 4.0 + 6.0 * k / (wallPoints + 1)});
    loop.push_back({4.5, 10});
    loop.push_back({0, 10});
    return loop;
}

// A counter-clockwise 10 x 10 block with a keyhole from its top: a neck 1 wide from (4.5, 10) to
// (5.5, 6) over a chamber from (2, 2) to (8, 6). The neck's left wall, from point 9 at (4.5, 6) up
// to (4.5, 10), has wallPoints points between its ends, and the block's left side five.
Loop keyholeBlock(int wallPoints) {
    Loop loop = {{0, 0}, {10, 0}, {10, 10}, {5.5, 10}, {5.5, 6},
                 {8, 6}, {8, 2},  {2, 2},   {2, 6},    {4.5, 6}};
    for (int k = 1; k <= wallPoints; ++k)
        loop.push_back({4.5, 6.0 + 4.0 * k / (wallPoints + 1)});
    loop.push_back({4.5, 10});
    for (int k = 0; k < 6; ++k)
        loop.push_back({0, 10.0 - 10.0 * k / 6});
    return loop;
}

}  // namespace

TEST(ContourOffset, SquaresGrowWithMitredCorners) {
    // Counter-clockwise squares of side 2 grow by d on every side with square corners; clockwise
    // ones (holes) shrink; negative distances do the opposite.
    struct Case {
        const char* name;
        bool clockwise;
        double d;
        double half;  // half the side of the result
    } cases[] = {
        {"outline by 0.25", false, 0.25, 1.25}, {"outline by 1", false, 1.0, 2.0},
        {"outline by 3", false, 3.0, 4.0},      {"outline by -0.5", false, -0.5, 0.5},
        {"hole by 0.5", true, 0.5, 0.5},        {"hole by -1", true, -1.0, 2.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Loop square = rectangle(-1, -1, 1, 1);
        if (c.clockwise) square = reversed(square);
        for (int mode : {0, 1, 2}) {
            const Vector2Array out = offset(square, c.d, mode);
            ASSERT_EQ(out.count(), 4);
            EXPECT_NEAR(std::fabs(signedArea(out)), 4 * c.half * c.half, 1e-9);
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(out[i][0], std::copysign(c.half, square[i][0]), 1e-9);
                EXPECT_NEAR(out[i][1], std::copysign(c.half, square[i][1]), 1e-9);
            }
        }
    }
}

TEST(ContourOffset, CoincidentPointsAndSharpCornerRules) {
    // A square with its top right corner doubled: the zero-length edge is passed over when the
    // corner's edges are found. Convex corners mitre in both rules for growing offsets; for a
    // shrinking offset the face rule takes each copy of the doubled convex corner off its own
    // edge instead of meeting at the mitre.
    const Loop square = {{-1, -1}, {1, -1}, {1, 1}, {1, 1}, {-1, 1}};
    struct Case {
        const char* name;
        bool face;
        double d;
        Vector2 first, second;  // the two copies of (1, 1)
    } cases[] = {
        {"contour, growing", false, 1.0, {2, 2}, {2, 2}},
        {"face, growing", true, 1.0, {2, 2}, {2, 2}},
        {"contour, shrinking", false, -0.5, {0.5, 0.5}, {0.5, 0.5}},
        {"face, shrinking", true, -0.5, {0.5, 1.0}, {1.0, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Vector2Array out;
        if (c.face)
            offsetFaceContour(arrayOf(square), c.d, out, 1);
        else
            offsetContour(arrayOf(square), c.d, out, 1);
        ASSERT_EQ(out.count(), 5);
        EXPECT_NEAR(out[2][0], c.first[0], 1e-9);
        EXPECT_NEAR(out[2][1], c.first[1], 1e-9);
        EXPECT_NEAR(out[3][0], c.second[0], 1e-9);
        EXPECT_NEAR(out[3][1], c.second[1], 1e-9);
        EXPECT_NEAR(out[0][0], -1 - c.d, 1e-9);
        EXPECT_NEAR(out[0][1], -1 - c.d, 1e-9);
    }

    // A concave corner doubled in a growing offset: each copy leaves along its own edge (and then
    // lies on the other edge: the repair takes both to the mitre, within the bisection's step).
    const Loop ell = {{0, 0}, {4, 0}, {4, 2}, {2, 2}, {2, 2}, {2, 4}, {0, 4}};
    Vector2Array out;
    offsetContour(arrayOf(ell), 0.5, out, 1);
    ASSERT_EQ(out.count(), 7);
    for (int i : {3, 4}) {
        EXPECT_NEAR(out[i][0], 2.5, 0.003);
        EXPECT_NEAR(out[i][1], 2.5, 1e-9);
    }
    offsetContour(arrayOf(ell), 0.5, out, 0);
    EXPECT_NEAR(out[3][0], 2.0, 1e-9);  // off the edge coming in (going west), to the north
    EXPECT_NEAR(out[3][1], 2.5, 1e-9);
    EXPECT_NEAR(out[4][0], 2.5, 1e-9);  // off the edge going out (north), to the east
    EXPECT_NEAR(out[4][1], 2.0, 1e-9);
}

TEST(ContourOffset, SmallHoleClosesToItsCentroid) {
    // A clockwise 1-wide rectangle (a hole) offset into itself by 2: every point folds, and all
    // go to the centroid; offset the other way nothing is repaired.
    const Loop hole = reversed(rectangle(0, 0, 4, 1));
    for (int mode : {0, 1, 2}) {
        const Vector2Array closed = offset(hole, 2.0, mode);
        ASSERT_EQ(closed.count(), 4);
        for (const Vector2& p : closed) {
            EXPECT_DOUBLE_EQ(p[0], 2.0);
            EXPECT_DOUBLE_EQ(p[1], 0.5);
        }
    }
    const Vector2Array grown = offset(hole, -2.0, 1);
    EXPECT_NEAR(std::fabs(signedArea(grown)), 8.0 * 5.0, 1e-9);
}

TEST(ContourOffset, NotchNarrowerThanTwiceTheOffsetCloses) {
    // The slot is 1 wide; offset by 1.5 its bottom corners would land beyond the opposite wall.
    const double d = 1.5;
    for (int wallPoints : {0, 3}) {
        SCOPED_TRACE("wall points " + std::to_string(wallPoints));
        const Loop block = slottedBlock(wallPoints);
        const int n = int(block.size());
        const Vector2Array repaired = offset(block, d, 1);
        ASSERT_EQ(repaired.count(), n);
        // No point is left closer to the outline than the offset (within the bisection's step).
        for (const Vector2& p : repaired)
            EXPECT_GT(distanceToLoop(p, block), 0.998 * d) << p[0] << ", " << p[1];
        // The slot's points collapse into one point above the slot.
        for (int i = 5; i < n - 2; ++i) {
            EXPECT_DOUBLE_EQ(repaired[i][0], repaired[4][0]);
            EXPECT_DOUBLE_EQ(repaired[i][1], repaired[4][1]);
        }
        EXPECT_GT(repaired[4][1], 10.0);
        EXPECT_NEAR(repaired[4][0], 4.0, 1e-9);  // on the line of the slot's right wall
        // The points outside the slot keep their mitres.
        EXPECT_NEAR(repaired[0][0], -d, 1e-9);
        EXPECT_NEAR(repaired[2][1], 10 + d, 1e-9);

        // Without repair the slot's corners stay folded.
        const Vector2Array unrepaired = offset(block, d, 0);
        EXPECT_LT(distanceToLoop(unrepaired[4], block), d);
    }
}

// Where two lines, each moved by d to the right of its direction of travel, meet.
Vector2 offsetCorner(const Vector2& a0, const Vector2& a1, const Vector2& b0, const Vector2& b1,
                     double d) {
    auto shifted = [d](const Vector2& p, const Vector2& q) {
        const double l = std::hypot(q[0] - p[0], q[1] - p[1]);
        return Vector2{p[0] + d * (q[1] - p[1]) / l, p[1] - d * (q[0] - p[0]) / l};
    };
    const Vector2 p = shifted(a0, a1), q = shifted(b0, b1);
    const double ux = a1[0] - a0[0], uy = a1[1] - a0[1], vx = b1[0] - b0[0], vy = b1[1] - b0[1];
    const double t = ((q[0] - p[0]) * vy - (q[1] - p[1]) * vx) / (ux * vy - uy * vx);
    return {p[0] + t * ux, p[1] + t * uy};
}

TEST(ContourOffset, ANotchFloorTheOffsetLeavesKeepsBothItsCorners) {
    // A channel slanting up into a block, its sides all but parallel, its floor 1.94 wide, each
    // floor corner doubled as the face builder doubles hard corners. Offset by 0.6, every point
    // of the floor folds (each doubled point takes its own edge's normal, and the floor's middle
    // comes within the offset of the far side, which leans over it), yet the true offset keeps a
    // stretch of floor between two corners: the repaired ring must pass through both, not run
    // from the first straight to the far side's top, outside the offset along that whole side.
    const Loop block = {{12.58, 7.44}, {10.2, 4},  {10.2, 4}, {8.26, 4}, {8.26, 4},
                        {19.4, 23.4},  {19.4, 25}, {0, 25},   {0, 0},    {20, 0},
                        {20, 7.44}};
    const double d = 0.6;
    const Vector2 right = offsetCorner(block[0], block[1], block[2], block[3], d);
    const Vector2 left = offsetCorner(block[2], block[3], block[4], block[5], d);
    ASSERT_GT(right[0] - left[0], 0.3);
    for (int mode : {1, 2}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        const Vector2Array ring = offset(block, d, mode);
        ASSERT_EQ(ring.count(), int(block.size()));
        for (const Vector2& p : ring)
            EXPECT_GT(distanceToLoop(p, block), 0.998 * d) << p[0] << ", " << p[1];
        // The floor's points before its middle keep the near corner, the rest the far one
        // (within the search's step: a thousandth of the way searched, here from the top of the
        // far side, 20 units off).
        const double step = 0.03;
        EXPECT_LT(std::hypot(ring[2][0] - right[0], ring[2][1] - right[1]), step);
        EXPECT_LT(std::hypot(ring[3][0] - left[0], ring[3][1] - left[1]), step);
    }
}

TEST(ContourOffset, FanRepairOnlyNearTheStoppingEdge) {
    // Mode 2 collapses a run like mode 1 when it ends near the edge that stops it ...
    const Loop near = slottedBlock(0);
    const Vector2Array mode1 = offset(near, 1.5, 1);
    DiagnosticsRecorder saidNear;
    const Vector2Array mode2 = offset(near, 1.5, 2);
    EXPECT_EQ(saidNear.text(), "");
    for (int i = 0; i < mode1.count(); ++i)
        EXPECT_EQ(mode1[i], mode2[i]);

    // ... and leaves it, silently, when the run ends far from it around the loop: the
    // points of the keyhole's left neck wall fold against its right wall, the search from the
    // chamber's corner below them is stopped at once by the chamber's top edge (edge 4), and their
    // run ends at the top of the left wall, 9 points further on.
    const Loop far = keyholeBlock(4);
    DiagnosticsRecorder saidFar;
    const Vector2Array kept = offset(far, 1.5, 2);
    EXPECT_EQ(saidFar.text(), "");
    const Vector2Array unrepaired = offset(far, 1.5, 0);
    const Vector2Array collapsed = offset(far, 1.5, 1);
    ASSERT_EQ(kept.count(), int(far.size()));
    for (int i = 0; i < kept.count(); ++i)
        EXPECT_EQ(kept[i], unrepaired[i]) << i;
    // Mode 1 collapses the neck's points onto one point below the neck, where the search from the
    // neck's bottom left corner (6, 4.5) is stopped at once.
    for (int i = 10; i <= 13; ++i) {
        EXPECT_NEAR(collapsed[i][0], 6.0, 1e-9);
        EXPECT_NEAR(collapsed[i][1], 4.5, 0.01);
        EXPECT_NE(collapsed[i], unrepaired[i]);
    }
}

TEST(ContourOffset, DamagedLoopsGiveFiniteLoopsOfTheSameCount) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Loop circle = regularPolygon(0, 0, 10, 4097);
    Loop noisyCircle = circle;
    noisyCircle[17] = {nan, 3};
    noisyCircle[0] = {inf, -inf};
    struct Case {
        const char* name;
        Loop loop;
        double d;
    } cases[] = {
        {"empty", {}, 1.0},
        {"one point", {{3, 4}}, 1.0},
        {"two points", {{0, 0}, {2, 0}}, 1.0},
        {"all points at one place", {{1, 1}, {1, 1}, {1, 1}}, 1.0},
        {"points closer than the edge bound", {{0, 0}, {0.001, 0}, {0.001, 0.001}}, 5.0},
        {"not a number", {{0, 0}, {nan, 0}, {1, 1}, {0, 1}}, 1.0},
        {"nothing finite", {{nan, nan}, {inf, 0}}, 1.0},
        {"distance not a number", rectangle(0, 0, 1, 1), nan},
        {"infinite distance", rectangle(0, 0, 1, 1), inf},
        {"offset larger than the shape", rectangle(0, 0, 1, 1), 1e6},
        {"self-crossing", {{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 0.5},
        {"spike turning back", {{0, 0}, {10, 0}, {0, 1e-7}}, 1.0},
        {"4097 points", circle, 0.5},
        {"4097 points, some not finite", noisyCircle, 0.5},
        {"huge coordinates", {{1e300, 0}, {-1e300, 1e300}, {0, -1e300}}, 1e300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int mode : {0, 1, 2}) {
            for (bool face : {false, true}) {
                Vector2Array out;
                if (face)
                    offsetFaceContour(arrayOf(c.loop), c.d, out, mode);
                else
                    offsetContour(arrayOf(c.loop), c.d, out, mode);
                EXPECT_EQ(out.count(), int(c.loop.size()));
                EXPECT_TRUE(loopAllFinite(out));
            }
        }
    }
    // The circle grows by the offset.
    const Vector2Array grown = offset(circle, 0.5, 2);
    for (const Vector2& p : grown)
        ASSERT_NEAR(std::hypot(p[0], p[1]), 10.5, 1e-6);
    // One point cannot be offset: it stays.
    const Vector2Array point = offset({{3, 4}}, 1.0, 1);
    EXPECT_EQ(point[0], (Vector2{3, 4}));
}
