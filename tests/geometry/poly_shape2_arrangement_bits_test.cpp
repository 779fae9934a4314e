// The arrangement's rebuilt loops over a seeded sweep of shapes (overlapping, touching, nested,
// reversed and repeated loops, some on a coarse grid so that edges coincide), through the three
// operations that keep the positive region: resolving overlaps, resolving by non-zero winding and
// splitting along grid lines. Points and records are digested bit for bit: a rewrite of the
// arrangement must give exactly the same loops.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <thread>
#include <vector>

#include "geometry/poly_shape2.h"
#include "geometry/poly_shape2_arrangement.h"
#include "tests/support/bit_digest.h"
#include "tests/support/nonzero_fill.h"
#include "tests/support/poly_shape_checks.h"

namespace {

constexpr int kShapes = 150;

// A star-shaped loop about a centre, either way round; on a grid of halves when snapped.
std::vector<Vector2> randomLoop(BitSweepRandom& rnd, bool snapped) {
    const int n = 3 + rnd.below(9);
    const double cx = rnd.range(-3, 3), cy = rnd.range(-3, 3), radius = rnd.range(0.5, 3);
    std::vector<Vector2> loop;
    for (int i = 0; i < n; ++i) {
        const double angle = 6.283185307179586 * (i + rnd.range(0.0, 0.8)) / n;
        const double r = radius * rnd.range(0.3, 1.0);
        Vector2 p{cx + r * std::cos(angle), cy + r * std::sin(angle)};
        if (snapped) p = {std::round(p[0] * 2) / 2, std::round(p[1] * 2) / 2};
        loop.push_back(p);
    }
    if (rnd.chance(0.3)) std::reverse(loop.begin(), loop.end());
    return loop;
}

PolyShape2 randomShape(BitSweepRandom& rnd) {
    PolyShape2 shape;
    const bool snapped = rnd.chance(0.4);
    const int loops = 1 + rnd.below(4);
    for (int i = 0; i < loops; ++i) {
        const std::vector<Vector2> loop = randomLoop(rnd, snapped);
        shape.addContour(loop.data(), int(loop.size()));
        if (rnd.chance(0.1)) shape.addContour(loop.data(), int(loop.size()));  // given twice
    }
    return shape;
}

uint64_t digestOf(const PolyShape2& shape, int result) {
    BitDigest d;
    d.add(result);
    for (int i = 0; i < shape.getPointCount(); ++i) {
        d.add(shape.getPoint(i)[0]);
        d.add(shape.getPoint(i)[1]);
    }
    for (int i = 0; i < shape.getRecordCount(); ++i) {
        d.add(shape.getRecord(i).point);
        d.add(shape.getRecord(i).next);
    }
    return d.value();
}

}  // namespace

// The digests were taken of the arrangement as it stood before its region keeping was split
// into steps; the nonzero resolution's was taken again when loops meeting at a point or running
// along one another came to be resolved (the sweep below checks what it keeps), and the
// overlaps' once points where loops touch came to stay however straight a loop runs through them.
TEST(PolyShape2ArrangementBits, RebuiltLoopsGiveTheRecordedBits) {
#if !defined(__x86_64__)
    GTEST_SKIP() << "the digests were recorded on x86-64 (SSE, no fused multiply-add)";
#endif
    struct Case {
        const char* what;
        int (*run)(PolyShape2& shape, BitSweepRandom& rnd);
        uint64_t digest;
    };
    const Case cases[] = {
        {"resolveOverlaps",
         [](PolyShape2& s, BitSweepRandom&) {
             s.resolveOverlaps();
             return 0;
         },
         0x326ec2380d860834ull},
        {"resolveNonZero", [](PolyShape2& s, BitSweepRandom&) { return int(s.resolveNonZero()); },
         0xa644c5553b148819ull},
        {"insertGridPoints",
         [](PolyShape2& s, BitSweepRandom& rnd) {
             // Drawn last argument first, as the recorded digest drew them (a call's arguments
             // may be evaluated in any order).
             const double originY = rnd.range(-1, 1), originX = rnd.range(-1, 1);
             const double stepY = rnd.range(0.3, 2), stepX = rnd.range(0.3, 2);
             return s.insertGridPoints(stepX, stepY, originX, originY, PolyShape2::kGridSplitLoops);
         },
         0x2bf1f5f230aced11ull},
    };
    uint64_t seed = 0xA55E0000u;
    for (const Case& c : cases) {
        BitSweepRandom rnd(++seed);
        BitDigest all;
        for (int i = 0; i < kShapes; ++i) {
            PolyShape2 shape = randomShape(rnd);
            const int result = c.run(shape, rnd);
            EXPECT_TRUE(polycheck::wellFormed(shape)) << c.what << " shape " << i;
            const uint64_t one = digestOf(shape, result);
            all.add(&one, sizeof one);
        }
        EXPECT_EQ(all.value(), c.digest) << c.what << ": 0x" << std::hex << all.value();
    }
}

// Over the same sweep (repeated loops, loops drawn both ways, edges on a coarse grid), the region
// the nonzero resolution keeps is exactly what a scanline rasterizer fills by winding.
TEST(PolyShape2ArrangementBits, NonZeroResolutionKeepsTheRasterizedFill) {
    BitSweepRandom rnd(0xA55E0002u);
    for (int i = 0; i < kShapes; ++i) {
        PolyShape2 shape = randomShape(rnd);
        std::vector<nonzerofill::Contour> contours;
        IntArray loops, nesting, indices;
        shape.getLoops(loops, nesting, false);
        for (const int first : loops) {
            indices.setCount(0);
            shape.getLoopPointIndices(first, indices);
            contours.emplace_back();
            for (const int p : indices)
                contours.back().push_back(shape.getPoint(p));
        }
        const double filled = nonzerofill::area(contours);
        shape.resolveNonZero();
        shape.orientLoops();
        EXPECT_NEAR(shape.getArea(), filled, 1e-9 * (1.0 + filled)) << "shape " << i;
    }
}

// Arrangements keep their working arrays between uses, one set per thread: arrangements on
// several threads at once must each give what they give alone.
TEST(PolyShape2ArrangementBits, ArrangementsOnSeveralThreadsGiveWhatEachGivesAlone) {
    BitSweepRandom rnd(0xA11C0u);
    std::vector<PolyShape2> shapes;
    for (int i = 0; i < 80; ++i)
        shapes.push_back(randomShape(rnd));
    auto rebuild = [](PolyShape2& shape) {
        PolyShapeArrangement arrangement(shape);
        arrangement.splitEdges(0.0, true);
        arrangement.keepPositiveRegion({}, false, true);
    };
    std::vector<uint64_t> alone;
    for (const PolyShape2& shape : shapes) {
        PolyShape2 copy = shape;
        rebuild(copy);
        alone.push_back(digestOf(copy, 0));
    }

    constexpr int kThreads = 4;
    std::vector<std::vector<uint64_t>> byThread(kThreads);
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 3; ++round) {
                for (const PolyShape2& shape : shapes) {
                    PolyShape2 copy = shape;
                    rebuild(copy);
                    byThread[t].push_back(digestOf(copy, 0));
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(byThread[t].size(), 3 * alone.size());
        for (size_t k = 0; k < byThread[t].size(); ++k)
            EXPECT_EQ(byThread[t][k], alone[k % alone.size()]) << "thread " << t << ", shape " << k;
    }
}
