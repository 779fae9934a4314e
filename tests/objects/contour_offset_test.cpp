#include "objects/extrusion_geometry/contour_offset.h"

#include <gtest/gtest.h>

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
