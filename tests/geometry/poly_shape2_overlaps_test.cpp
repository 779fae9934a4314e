// PolyShape2::resolveOverlaps: the region of positive winding of the oriented loops.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/poly_shape2.h"
#include "tests/support/poly_shape_checks.h"
#include "tests/support/poly_shape_samples.h"

using polysamples::Loop;
using polysamples::rectangle;
using polysamples::reversed;
using polysamples::shapeOf;

namespace {

// How many times each point is a corner of the shape's loops.
std::vector<int> cornerUses(const PolyShape2& shape) {
    std::vector<int> uses(size_t(shape.getPointCount()), 0);
    for (const auto& loop : polycheck::loopsOf(shape))
        for (int p : loop)
            ++uses[size_t(p)];
    return uses;
}

// After resolving: sound records, no crossing edges, loops already oriented by nesting, and no
// point within the tolerance of its neighbours' line but where loops touch (a point two corners
// share stays, however straight one of the loops runs through it).
void expectResolved(const PolyShape2& shape) {
    ASSERT_TRUE(polycheck::wellFormed(shape));
    EXPECT_TRUE(polycheck::noCrossingEdges(shape));
    PolyShape2 oriented = shape;
    oriented.orientLoops();
    EXPECT_EQ(polycheck::loopsOf(oriented), polycheck::loopsOf(shape));
    const std::vector<int> uses = cornerUses(shape);
    for (const auto& loop : polycheck::loopsOf(shape)) {
        const size_t n = loop.size();
        ASSERT_GE(n, 3u);
        for (size_t i = 0; i < n; ++i) {
            if (uses[size_t(loop[i])] > 1) continue;
            const Vector2& a = shape.getPoint(loop[(i + n - 1) % n]);
            const Vector2& b = shape.getPoint(loop[i]);
            const Vector2& c = shape.getPoint(loop[(i + 1) % n]);
            const double d =
                std::fabs((c[0] - a[0]) * (b[1] - a[1]) - (c[1] - a[1]) * (b[0] - a[0])) /
                std::hypot(c[0] - a[0], c[1] - a[1]);
            EXPECT_GE(d, PolyShape2::kOverlapTolerance);
        }
    }
}

}  // namespace

TEST(PolyShape2Overlaps, KeepsTheRegionOfPositiveWinding) {
    struct Case {
        const char* what;
        std::vector<Loop> loops;
        double area;
        int loops_;
        int points;  // or -1
    };
    const Case cases[] = {
        {"two overlapping squares", {rectangle(0, 0, 2, 2), rectangle(1, 1, 3, 3)}, 7, 1, 8},
        {"a square given twice", {rectangle(0, 0, 1, 1), rectangle(0, 0, 1, 1)}, 1, 1, 4},
        {"a loop run twice round",
         {Loop{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}, {1, 0}, {1, 1}, {0, 1}}},
         1,
         1,
         4},
        {"squares sharing a side", {rectangle(0, 0, 1, 1), rectangle(1, 0, 2, 1)}, 2, 1, 4},
        {"squares sharing part of a side", {rectangle(0, 0, 2, 2), rectangle(2, 1, 3, 3)}, 6, 1, 8},
        {"squares touching at a corner", {rectangle(0, 0, 1, 1), rectangle(1, 1, 2, 2)}, 2, 2, 7},
        // The tip and the two crossings weld into one point, which the square's side keeps:
        // dropped as nearly straight there, it left the tip inside the square.
        {"a tip overlapping a side by less than the tolerance touches it",
         {rectangle(0, 0, 2, 2), Loop{{2 - 3e-4, 1}, {4, 0}, {4, 2}}},
         6,
         2,
         7},
        {"a square with a hole",
         {rectangle(0, 0, 4, 4), reversed(rectangle(1, 1, 3, 3))},
         12,
         2,
         8},
        {"a hole, an island",
         {rectangle(0, 0, 10, 10), reversed(rectangle(2, 2, 8, 8)), rectangle(4, 4, 6, 6)},
         68,
         3,
         12},
        {"a bow tie keeps its counter-clockwise half",
         {Loop{{0, 0}, {2, 2}, {2, 0}, {0, 2}}},
         1,
         1,
         3},
        {"a clockwise fold is cut away",
         {Loop{{0, 0}, {3, 0}, {3, -1}, {2, -1}, {2, 1}, {4, 1}, {4, 4}, {0, 4}}},
         14,
         1,
         6},
        {"a notch closed by an offset overlapping itself",
         {Loop{{-1, -1}, {11, -1}, {11, 11}, {5, 11}, {5, 6}, {6, 6}, {6, 11}, {-1, 11}}},
         144,
         1,
         4},
        {"a slit run both ways vanishes",
         {Loop{{0, 0}, {2, 0}, {2, 2}, {1, 2}, {1, 1}, {1, 2}, {0, 2}}},
         4,
         1,
         4},
        {"a clockwise loop over the outline cuts a notch",
         {rectangle(0, 0, 4, 4), reversed(rectangle(3, 1, 5, 2))},
         15,
         1,
         8},
        {"squares apart by less than the tolerance join",
         {rectangle(0, 0, 2, 2), rectangle(2.0004, 1, 3, 3)},
         6.0,
         1,
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PolyShape2 shape;
        for (const Loop& loop : c.loops)
            shape.addContour(loop.data(), int(loop.size()));
        shape.resolveOverlaps();
        expectResolved(shape);
        EXPECT_NEAR(shape.getArea(), c.area, 1e-9 * c.area + 0.002);
        EXPECT_EQ(polycheck::loopsOf(shape).size(), size_t(c.loops_));
        if (c.points >= 0) {
            EXPECT_EQ(shape.getPointCount(), c.points);
        }
    }
}

TEST(PolyShape2Overlaps, SimpleShapesStayAsTheyWere) {
    const PolyShape2 shapes[] = {
        polysamples::letterB(),
        polysamples::letterO(48),
        polysamples::nestedRings(),
        shapeOf({polysamples::comb(12, 4)}),
        shapeOf({polysamples::randomStarShaped(500, 5, 10, 3)}),
    };
    for (const PolyShape2& original : shapes) {
        PolyShape2 shape = original;
        shape.orientLoops();
        const double area = shape.getArea();
        const auto before = polycheck::loopsOf(shape);
        shape.resolveOverlaps();
        expectResolved(shape);
        // Welding and collinear removal at 0.001 change the area by little.
        double perimeter = 0;
        for (const auto& loop : before) {
            for (size_t i = 0; i < loop.size(); ++i) {
                const Vector2& a = original.getPoint(loop[i]);
                const Vector2& b = original.getPoint(loop[(i + 1) % loop.size()]);
                perimeter += std::hypot(b[0] - a[0], b[1] - a[1]);
            }
        }
        EXPECT_NEAR(shape.getArea(), area, PolyShape2::kOverlapTolerance * perimeter);
        // Each loop still starts at its old first point.
        const auto after = polycheck::loopsOf(shape);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(shape.getPoint(after[i][0]), original.getPoint(before[i][0]));
    }
}

TEST(PolyShape2Overlaps, OverlappingRandomLoopsMerge) {
    // Random star-shaped loops shifted so that each overlaps the next: their union is one region
    // whose area lies between the largest loop's and the sum.
    PolyShape2 shape;
    double largest = 0, sum = 0;
    for (int i = 0; i < 5; ++i) {
        Loop loop = polysamples::randomStarShaped(120, 3, 6, 11 + i);
        for (Vector2& p : loop)
            p[0] += 7.0 * i;
        PolyShape2 one = shapeOf({loop});
        largest = std::max(largest, one.getArea());
        sum += one.getArea();
        shape.addContour(loop.data(), int(loop.size()));
    }
    shape.resolveOverlaps();
    expectResolved(shape);
    EXPECT_GT(shape.getArea(), largest);
    EXPECT_LT(shape.getArea(), sum);
    // The merged region cuts into pieces that tile it.
    PolyShape2 caps = shape;
    const double area = caps.getArea();
    polysamples::Cutting cut = polysamples::cutLikeCaps(caps, 4096);
    EXPECT_TRUE(polycheck::tiles(caps, area, cut, 4096));
}

// Loops that touch at a point are parted: no corner is shared any more, no edges cross, and each
// loop gives up at most a sliver of its area near the point.
TEST(PolyShape2Overlaps, TouchingLoopsArePartedAtThePointTheyShare) {
    struct Case {
        const char* what;
        std::vector<Loop> loops;
    };
    const Case cases[] = {
        {"squares touching at a corner", {rectangle(0, 0, 1, 1), rectangle(1, 1, 2, 2)}},
        {"a tip on a side", {rectangle(0, 0, 2, 2), Loop{{2, 1}, {4, 0}, {4, 2}}}},
        {"a hole touching the outline",
         {rectangle(0, 0, 4, 4), reversed(Loop{{2, 0}, {3, 2}, {1, 2}})}},
        {"two holes touching", {rectangle(0, 0, 6, 4), reversed(Loop{{1, 1}, {3, 2}, {1, 3}}),
                                reversed(Loop{{3, 2}, {5, 1}, {5, 3}})}},
        {"a loop touching itself",
         {Loop{{0, 0}, {4, 0}, {4, 4}, {2, 0}, {0, 4}}}},
    };
    constexpr double kDistance = 0.001;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PolyShape2 shape;
        for (const Loop& loop : c.loops)
            shape.addContour(loop.data(), int(loop.size()));
        shape.resolveOverlaps();
        const std::vector<int> before = cornerUses(shape);
        ASSERT_NE(std::count_if(before.begin(), before.end(), [](int u) { return u > 1; }), 0)
            << "the case must touch";
        const double area = shape.getArea();
        shape.separateTouchingLoops(kDistance);
        ASSERT_TRUE(polycheck::wellFormed(shape));
        const std::vector<int> after = cornerUses(shape);
        EXPECT_EQ(std::count_if(after.begin(), after.end(), [](int u) { return u > 1; }), 0);
        EXPECT_TRUE(polycheck::noCrossingEdges(shape));
        EXPECT_LE(shape.getArea(), area + 1e-12);
        EXPECT_GT(shape.getArea(), area - 0.01);
        // Every corner keeps its distance from the other loops' edges.
        const auto loops = polycheck::loopsOf(shape);
        for (size_t a = 0; a < loops.size(); ++a)
            for (size_t b = 0; b < loops.size(); ++b) {
                if (a == b) continue;
                for (int p : loops[a])
                    for (size_t i = 0; i < loops[b].size(); ++i) {
                        const Vector2& v = shape.getPoint(p);
                        const Vector2& e0 = shape.getPoint(loops[b][i]);
                        const Vector2& e1 = shape.getPoint(loops[b][(i + 1) % loops[b].size()]);
                        const double dx = e1[0] - e0[0], dy = e1[1] - e0[1];
                        const double t = std::clamp(
                            ((v[0] - e0[0]) * dx + (v[1] - e0[1]) * dy) / (dx * dx + dy * dy), 0.0,
                            1.0);
                        EXPECT_GT(std::hypot(e0[0] + t * dx - v[0], e0[1] + t * dy - v[1]),
                                  0.5 * kDistance);
                    }
            }
    }
}
