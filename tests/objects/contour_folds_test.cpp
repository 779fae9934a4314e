#include "objects/extrusion_geometry/contour_folds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "objects/extrusion_geometry/contour_offset.h"
#include "tests/support/poly_shape_samples.h"

using contouroffset::FoldTest;
using polysamples::Loop;
using polysamples::regularPolygon;

namespace {

// The first edge (index + 1) nearer to q than the fold limit, every edge looked at in turn.
int firstFoldEdgeByScan(const Loop& loop, double distance, const Vector2& q) {
    const double limit = contouroffset::kFoldFactor * distance;
    if (!(limit > 0.0)) return 0;
    const int n = int(loop.size());
    for (int e = 0; e < n; ++e) {
        const Vector2& a = loop[e];
        const Vector2& b = loop[(e + 1) % n];
        const double dx = b[0] - a[0], dy = b[1] - a[1];
        const double shortest = contouroffset::kShortestTestedEdge;
        if (!(dx * dx + dy * dy >= shortest * shortest)) continue;
        const double t = ((q[0] - a[0]) * dx + (q[1] - a[1]) * dy) / (dx * dx + dy * dy);
        Vector2 nearest = a;
        if (t >= 1.0)
            nearest = b;
        else if (t > 0.0)
            nearest = {a[0] + t * dx, a[1] + t * dy};
        const double ex = q[0] - nearest[0], ey = q[1] - nearest[1];
        if (ex * ex + ey * ey < limit * limit) return e + 1;
    }
    return 0;
}

// A counter-clockwise ring of `teeth` teeth over `count` points, each half of its arc at radius
// 100 and half sunk to 95.
Loop crenellatedRing(int count, int teeth) {
    Loop loop;
    const int perTooth = count / teeth;
    for (int i = 0; i < count; ++i) {
        const double a = 2.0 * M_PI * i / count;
        const double r = (i % perTooth) < perTooth / 2 ? 100.0 : 95.0;
        loop.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return loop;
}

// Points where the answer turns: on each edge's normal at just under, at and just over the
// limit on both sides, at its ends, and scattered over the loop's box.
std::vector<Vector2> queriesAround(const Loop& loop, double distance, std::mt19937& random) {
    const double limit = contouroffset::kFoldFactor * distance;
    std::vector<Vector2> queries;
    const int n = int(loop.size());
    const int step = std::max(1, n / 100);
    for (int e = 0; e < n; e += step) {
        const Vector2& a = loop[e];
        const Vector2& b = loop[(e + 1) % n];
        const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
        if (!(length > 0.0)) continue;
        const Vector2 normal = {(b[1] - a[1]) / length, -(b[0] - a[0]) / length};
        for (double along : {0.0, 0.5}) {
            const Vector2 p = {a[0] + along * (b[0] - a[0]), a[1] + along * (b[1] - a[1])};
            for (double reach : {0.999, 1.0, 1.001, -1.0, 1.0 / 0.999}) {
                queries.push_back(
                    {p[0] + reach * limit * normal[0], p[1] + reach * limit * normal[1]});
            }
        }
        queries.push_back(a);
    }
    double x0 = loop[0][0], x1 = x0, y0 = loop[0][1], y1 = y0;
    for (const Vector2& p : loop) {
        x0 = std::min(x0, p[0]);
        x1 = std::max(x1, p[0]);
        y0 = std::min(y0, p[1]);
        y1 = std::max(y1, p[1]);
    }
    std::uniform_real_distribution<double> x(x0 - 2 * limit, x1 + 2 * limit);
    std::uniform_real_distribution<double> y(y0 - 2 * limit, y1 + 2 * limit);
    for (int k = 0; k < 250; ++k)
        queries.push_back({x(random), y(random)});
    return queries;
}

}  // namespace

TEST(ContourFolds, FirstEdgeTooCloseMatchesAScanOfEveryEdge) {
    // Loops small enough to scan, ones whose offsets stay within a few grid cells, and dense
    // loops with offsets reaching across many cells (looked up through the tree of edges).
    std::mt19937 random(7);
    Loop jagged;
    for (int i = 0; i < 3000; ++i) {
        const double a = 2.0 * M_PI * i / 3000;
        const double r = 50.0 + 20.0 * std::uniform_real_distribution<double>(0.0, 1.0)(random);
        jagged.push_back({r * std::cos(a), r * std::sin(a)});
    }
    Loop withRepeats = regularPolygon(0, 0, 100, 1000);
    for (int i = 0; i < 1000; i += 7)
        withRepeats.insert(withRepeats.begin() + i, withRepeats[i]);  // edges of no length
    // Runs of edges too short to be tested inside runs of tested ones.
    Loop withShortRuns;
    for (const Vector2& p : regularPolygon(0, 0, 100, 4000)) {
        withShortRuns.push_back(p);
        if (withShortRuns.size() % 9 == 0)
            for (int k = 1; k <= 4; ++k)
                withShortRuns.push_back({p[0] + 2e-4 * k, p[1] - 1e-4 * k});
    }
    // Three turns of a spiral 10 apart, closed by one long edge back to its start: the loop
    // passes any point several times, far apart along the loop.
    Loop spiral;
    for (int i = 0; i < 6000; ++i) {
        const double a = 6.0 * M_PI * i / 6000;
        const double r = 50.0 + 30.0 * i / 6000;
        spiral.push_back({r * std::cos(a), r * std::sin(a)});
    }
    // Every point in and out by a tenth of the radius: no run of edges is straight.
    Loop comb;
    for (int i = 0; i < 4000; ++i) {
        const double a = 2.0 * M_PI * i / 4000;
        const double r = i % 2 ? 90.0 : 100.0;
        comb.push_back({r * std::cos(a), r * std::sin(a)});
    }
    struct Case {
        const char* name;
        Loop loop;
        double distance;
    } cases[] = {
        {"20-point circle", regularPolygon(0, 0, 100, 20), 10.0},
        {"500-point circle, near offset", regularPolygon(0, 0, 100, 500), 1.0},
        {"500-point circle, offset to the far side", regularPolygon(0, 0, 100, 500), 150.0},
        {"3,000-point circle, offset of a tenth", regularPolygon(0, 0, 100, 3000), 10.0},
        {"crenellated ring", crenellatedRing(3000, 30), 8.0},
        {"jagged ring", jagged, 6.0},
        {"circle with repeated points", withRepeats, 30.0},
        {"circle with runs of untested edges", withShortRuns, 10.0},
        {"spiral passing a point three times", spiral, 8.0},
        {"comb of teeth thinner than the offset", comb, 5.0},
        {"20,000-point circle", regularPolygon(0, 0, 100, 20000), 10.0},
        {"far from the origin", regularPolygon(1e7, -1e7, 100, 3000), 10.0},
        {"no distance", regularPolygon(0, 0, 100, 500), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FoldTest::Storage storage;
        const FoldTest folds(c.loop, c.distance, storage);
        int found = 0, mismatches = 0;
        for (const Vector2& q : queriesAround(c.loop, c.distance, random)) {
            const int expected = firstFoldEdgeByScan(c.loop, c.distance, q);
            found += expected > 0;
            if (folds(q) != expected && ++mismatches <= 5) {
                ADD_FAILURE() << "at (" << q[0] << ", " << q[1] << "): " << folds(q)
                              << " instead of " << expected;
            }
        }
        if (c.distance > 0.0) {
            EXPECT_GT(found, 0);
        }
    }
}

TEST(ContourFolds, HintedEdgeWinsWhenTooClose) {
    // Near the start of a 4,000-point circle the first edges are all too close; a hinted edge
    // among them is the answer, a hinted edge out of reach is passed over.
    const Loop circle = regularPolygon(0, 0, 100, 4000);
    FoldTest::Storage storage;
    const FoldTest folds(circle, 10.0, storage);
    const Vector2 q = {98.0, 1.0};
    const int first = firstFoldEdgeByScan(circle, 10.0, q);
    ASSERT_GT(first, 0);
    EXPECT_EQ(folds(q), first);
    EXPECT_EQ(folds(q, first + 3), first + 4);
    EXPECT_EQ(folds(q, 2000), first);  // the far side of the circle
    EXPECT_EQ(folds(q, -1), first);
    EXPECT_EQ(folds(q, 4000), first);  // no such edge
}
