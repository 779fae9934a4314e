// Ear clipping of cut faces: with watertight set, loops whose corners lie a rounding step out of
// line still give triangles that cover every edge of the loop, with the loop's area.

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <utility>
#include <vector>

#include "geometry/polygon_triangulator.h"

namespace {

// How often each directed edge of the loop is covered by a triangle edge in the same direction,
// minus how often a triangle runs it back inside: a triangulation that closes the loop covers
// each loop edge once and every inner edge both ways.
bool coversLoopExactly(const std::vector<int>& loop, const std::vector<std::array<int, 3>>& tris) {
    std::map<std::pair<int, int>, int> count;
    for (const auto& t : tris) {
        for (int k = 0; k < 3; ++k)
            ++count[{t[k], t[(k + 1) % 3]}];
    }
    const int n = int(loop.size());
    for (int i = 0; i < n; ++i) {
        const std::pair<int, int> edge{loop[i], loop[(i + 1) % n]};
        if (count[edge] != 1) return false;
        count.erase(edge);
    }
    for (const auto& [edge, c] : count) {
        if (c != 1) return false;
        const auto back = count.find({edge.second, edge.first});
        if (back == count.end() || back->second != 1) return false;
    }
    return true;
}

double trianglesArea2(const std::vector<Vector2>& p, const std::vector<std::array<int, 3>>& tris) {
    double sum = 0.0;
    for (const auto& t : tris)
        sum += loopArea2(p, {t[0], t[1], t[2]});
    return sum;
}

}  // namespace

TEST(PolygonTriangulator, WatertightKeepsSliversThatCloseTheLoop) {
    // A diamond whose top corner is doubled a hair to the right, as two cuts of one edge meeting
    // a rounding step apart: the corner between the two copies turns the wrong way.
    const std::vector<Vector2> points = {{1, 0}, {0, 1}, {1e-9, 1}, {-1, 0}, {0, -1}};
    const std::vector<int> loop = {0, 1, 2, 3, 4};
    struct Case {
        bool watertight;
        bool covers;
    };
    for (const Case& c : {Case{false, false}, Case{true, true}}) {
        std::vector<std::array<int, 3>> tris;
        ASSERT_TRUE(triangulatePolygon2D(points, loop, {}, tris, c.watertight));
        EXPECT_EQ(coversLoopExactly(loop, tris), c.covers) << c.watertight;
        if (c.watertight) {
            EXPECT_EQ(tris.size(), loop.size() - 2);
            EXPECT_NEAR(trianglesArea2(points, tris), loopArea2(points, loop), 1e-12);
        }
    }
}

TEST(PolygonTriangulator, SquareWithHoleCoversBothLoops) {
    const std::vector<Vector2> points = {{0, 0}, {4, 0}, {4, 4}, {0, 4},
                                         {1, 1}, {1, 3}, {3, 3}, {3, 1}};
    for (bool watertight : {false, true}) {
        std::vector<std::array<int, 3>> tris;
        ASSERT_TRUE(triangulatePolygon2D(points, {0, 1, 2, 3}, {{4, 5, 6, 7}}, tris, watertight));
        EXPECT_NEAR(trianglesArea2(points, tris), 2.0 * (16.0 - 4.0), 1e-12) << watertight;
        for (const auto& t : tris)
            EXPECT_GT(loopArea2(points, {t[0], t[1], t[2]}), 0.0) << watertight;
    }
}
