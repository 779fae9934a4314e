// Ear clipping of plane polygons with holes: every triangle turns counter-clockwise, the
// triangles cover exactly the polygon's area, and no corner of the polygon lies inside a
// triangle, for small polygons and for long outlines (where the clipper looks up the points near
// each ear instead of scanning them all).

#include "geometry/polygon_triangulator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {

struct Polygon {
    std::string label;
    std::vector<Vector2> points;
    std::vector<int> outer;
    std::vector<std::vector<int>> holes;
};

// A loop of points appended to the polygon; its indices.
std::vector<int> addLoop(Polygon& p, const std::vector<Vector2>& loop) {
    std::vector<int> indices;
    for (const Vector2& v : loop) {
        indices.push_back(int(p.points.size()));
        p.points.push_back(v);
    }
    return indices;
}

// n points round an ellipse-like ring whose radius wobbles, counter-clockwise.
std::vector<Vector2> ring(int n, double cx, double cy, double r, double wobble, int waves) {
    std::vector<Vector2> loop;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * std::numbers::pi * i / n;
        const double radius = r * (1.0 + wobble * std::sin(waves * a));
        loop.push_back({cx + radius * std::cos(a), cy + radius * std::sin(a)});
    }
    return loop;
}

// A comb: teeth deep notches along the top of a bar, every reflex corner a trap for ears.
std::vector<Vector2> comb(int teeth) {
    std::vector<Vector2> loop = {{0, 0}, {2.0 * teeth, 0}};
    for (int t = teeth - 1; t >= 0; --t) {
        loop.push_back({2.0 * t + 2.0, 10});
        loop.push_back({2.0 * t + 1.0, 10});
        loop.push_back({2.0 * t + 1.0, 1});
        loop.push_back({2.0 * t, 1});
    }
    loop.back() = {0, 10};
    return loop;
}

double cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

void expectValidTriangulation(const Polygon& p, int expectedTriangles) {
    SCOPED_TRACE(p.label);
    std::vector<std::array<int, 3>> triangles;
    ASSERT_TRUE(triangulatePolygon2D(p.points, p.outer, p.holes, triangles));
    EXPECT_EQ(int(triangles.size()), expectedTriangles);
    double area = std::fabs(loopArea2(p.points, p.outer));
    for (const std::vector<int>& hole : p.holes)
        area -= std::fabs(loopArea2(p.points, hole));
    double covered = 0.0;
    for (const auto& t : triangles) {
        const Vector2 &a = p.points[size_t(t[0])], &b = p.points[size_t(t[1])],
                      &c = p.points[size_t(t[2])];
        const double twice = cross(a, b, c);
        EXPECT_GT(twice, 0.0);
        covered += twice;
        // No other corner strictly inside (corners on an edge may belong to a neighbour).
        for (size_t k = 0; k < p.points.size(); ++k) {
            if (int(k) == t[0] || int(k) == t[1] || int(k) == t[2]) continue;
            const Vector2& q = p.points[k];
            const bool inside = cross(a, b, q) > 1e-9 && cross(b, c, q) > 1e-9 &&
                                cross(c, a, q) > 1e-9;
            EXPECT_FALSE(inside) << "point " << k << " inside " << t[0] << " " << t[1] << " "
                                 << t[2];
        }
    }
    EXPECT_NEAR(covered, area, 1e-9 * std::max(1.0, area));
}

TEST(PolygonTriangulator, CoversSmallAndLongPolygonsWithoutCornersInside) {
    std::vector<std::pair<Polygon, int>> cases;
    {
        Polygon square{"square, clockwise", {}, {}, {}};
        square.outer = addLoop(square, {{0, 0}, {0, 1}, {1, 1}, {1, 0}});
        cases.push_back({square, 2});
    }
    for (int teeth : {3, 120}) {
        Polygon p{"comb of " + std::to_string(teeth), {}, {}, {}};
        p.outer = addLoop(p, comb(teeth));
        cases.push_back({p, int(p.outer.size()) - 2});
    }
    for (int n : {40, 1200}) {
        // A wavy ring with two wavy holes: the holes are bridged to the outer loop, and the
        // bridges' points repeat.
        Polygon p{"ring of " + std::to_string(n) + " with two holes", {}, {}, {}};
        p.outer = addLoop(p, ring(n, 0, 0, 100, 0.1, 7));
        std::vector<Vector2> hole1 = ring(n / 4, -35, 0, 20, 0.2, 5);
        std::vector<Vector2> hole2 = ring(n / 4, 40, 10, 15, 0.2, 3);
        p.holes.push_back(addLoop(p, std::vector<Vector2>(hole1.rbegin(), hole1.rend())));
        p.holes.push_back(addLoop(p, hole2));  // counter-clockwise: turned round
        const int corners = int(p.outer.size() + p.holes[0].size() + p.holes[1].size());
        cases.push_back({p, corners + 2 * 2 - 2});
    }
    {
        // Straight runs of points, as flattened outlines have along their lines.
        Polygon p{"square with collinear runs", {}, {}, {}};
        std::vector<Vector2> loop;
        for (int side = 0; side < 4; ++side) {
            for (int i = 0; i < 50; ++i) {
                const double s = i / 50.0;
                const Vector2 corners[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
                const Vector2 &a = corners[side], &b = corners[(side + 1) % 4];
                loop.push_back({a[0] + (b[0] - a[0]) * s, a[1] + (b[1] - a[1]) * s});
            }
        }
        p.outer = addLoop(p, loop);
        std::vector<std::array<int, 3>> triangles;
        ASSERT_TRUE(triangulatePolygon2D(p.points, p.outer, p.holes, triangles));
        double covered = 0.0;
        for (const auto& t : triangles)
            covered += cross(p.points[size_t(t[0])], p.points[size_t(t[1])],
                             p.points[size_t(t[2])]);
        EXPECT_NEAR(covered, 2 * 100.0 * 100.0, 1e-6);
    }
    for (const auto& [polygon, triangles] : cases)
        expectValidTriangulation(polygon, triangles);
}

TEST(PolygonTriangulator, DegenerateAndDamagedInput) {
    std::vector<std::array<int, 3>> out;
    const std::vector<Vector2> line = {{0, 0}, {1, 1}, {2, 2}};
    EXPECT_FALSE(triangulatePolygon2D(line, {0, 1, 2}, {}, out));
    EXPECT_FALSE(triangulatePolygon2D(line, {0, 1}, {}, out));
    EXPECT_TRUE(out.empty());

    // Points that are not numbers or are infinite, in long loops, end the clipping without
    // failing: every triangle made still turns the right way.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::infinity()}) {
        Polygon p{"damaged ring", {}, {}, {}};
        p.outer = addLoop(p, ring(500, 0, 0, 10, 0.3, 9));
        p.points[17] = {bad, 1.0};
        p.points[300] = {2.0, -bad};
        out.clear();
        triangulatePolygon2D(p.points, p.outer, p.holes, out);
        EXPECT_LE(out.size(), p.outer.size() - 2);
        for (const auto& t : out) {
            EXPECT_GT(cross(p.points[size_t(t[0])], p.points[size_t(t[1])],
                            p.points[size_t(t[2])]),
                      0.0);
        }
    }
}

}  // namespace
