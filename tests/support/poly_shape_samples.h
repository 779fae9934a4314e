#pragma once
// Polygon sets for the PolyShape2 tests and benchmark: simple loops (rectangles, regular
// polygons, stars, combs, random star-shaped loops), lettered shapes ("O", "B"), nested rings, and
// the cap builder's way of cutting a shape into convex pieces.

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "geometry/poly_shape2.h"

namespace polysamples {

using Loop = std::vector<Vector2>;

// Counter-clockwise.
inline Loop rectangle(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

inline Loop reversed(Loop loop) {
    return Loop(loop.rbegin(), loop.rend());
}

// n corners on a circle, counter-clockwise from the angle phase (radians).
inline Loop regularPolygon(double cx, double cy, double r, int n, double phase = 0.0) {
    Loop loop;
    for (int i = 0; i < n; ++i) {
        const double a = phase + 2.0 * M_PI * i / n;
        loop.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return loop;
}

// Counter-clockwise, points alternating between the two radii.
inline Loop star(double cx, double cy, double outer, double inner, int spikes) {
    Loop loop;
    for (int i = 0; i < 2 * spikes; ++i) {
        const double a = M_PI * i / spikes, r = i % 2 == 0 ? outer : inner;
        loop.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return loop;
}

// A comb of `teeth` unit-wide teeth of the given height standing on a base 1 high, gaps 1 wide:
// every gap adds two reflex corners.
inline Loop comb(int teeth, double height) {
    Loop loop = {{0, 0}, {2.0 * teeth - 1, 0}};
    for (int i = teeth - 1; i >= 0; --i) {
        loop.push_back({2.0 * i + 1, height});
        loop.push_back({2.0 * i, height});
        if (i > 0) {
            loop.push_back({2.0 * i, 1});
            loop.push_back({2.0 * i - 1, 1});
        }
    }
    return loop;
}

// n points at increasing angles about the centre with radii drawn between r0 and r1: a simple
// counter-clockwise loop with many reflex corners. The same seed gives the same loop.
inline Loop randomStarShaped(int n, double r0, double r1, uint32_t seed) {
    Loop loop;
    uint32_t state = seed;
    auto next = [&] {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) / double(1u << 24);
    };
    for (int i = 0; i < n; ++i) {
        const double a = 2.0 * M_PI * (i + 0.25 + 0.5 * next()) / n;
        const double r = r0 + (r1 - r0) * next();
        loop.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return loop;
}

inline PolyShape2 shapeOf(std::initializer_list<Loop> loops) {
    PolyShape2 shape;
    for (const Loop& loop : loops)
        shape.addContour(loop.data(), int(loop.size()));
    return shape;
}

// An "O": a ring of n points outside and n inside.
inline PolyShape2 letterO(int n) {
    return shapeOf({regularPolygon(0, 0, 10, n), reversed(regularPolygon(0, 0, 6, n, 0.1))});
}

// A "B": a stem with two bowls bulging right, a waist between them, and a round counter in each
// bowl.
inline PolyShape2 letterB() {
    Loop outer = {{0, 0}, {5, 0}};
    for (int i = 1; i < 20; ++i) {
        const double a = -M_PI / 2 + M_PI * 0.95 * i / 19;
        outer.push_back({5 + 3 * std::cos(a), 3 + 3 * std::sin(a)});
    }
    outer.push_back({4.2, 6});
    for (int i = 0; i < 20; ++i) {
        const double a = -M_PI / 2 + M_PI * 0.05 + M_PI * 0.95 * i / 19;
        outer.push_back({5 + 3 * std::cos(a), 9 + 3 * std::sin(a)});
    }
    outer.push_back({0, 12});
    return shapeOf(
        {outer, reversed(regularPolygon(5, 3, 1.2, 16)), reversed(regularPolygon(5, 9, 1.2, 16))});
}

// A square with a square hole and a square island in the hole.
inline PolyShape2 nestedRings() {
    return shapeOf(
        {rectangle(0, 0, 10, 10), reversed(rectangle(2, 2, 8, 8)), rectangle(4, 4, 6, 6)});
}

// Twice the signed area of the polygon through the shape's points with these indices.
inline double area2(const PolyShape2& shape, const std::vector<int>& polygon) {
    double a = 0.0;
    for (size_t i = 1; i + 1 < polygon.size(); ++i) {
        const Vector2& o = shape.getPoint(polygon[0]);
        const Vector2& p = shape.getPoint(polygon[i]);
        const Vector2& q = shape.getPoint(polygon[i + 1]);
        a += (p[0] - o[0]) * (q[1] - o[1]) - (p[1] - o[1]) * (q[0] - o[0]);
    }
    return a;
}

// What the cap builder gets from a shape: convex pieces, whole loops taken when the cutter gave
// none, and whether it stopped because the records grew past three times their number.
struct Cutting {
    std::vector<std::vector<int>> pieces;
    std::vector<std::vector<int>> wholeLoops;
    int preparedRecords = 0;
    int mostRecords = 0;
    bool stoppedByGrowth = false;
    bool failed = false;  // the cutter returned -1
};

// Cuts as the cap builder does: prepare, then while the records stay within three times their
// prepared number, a convex piece or else the next whole loop, until neither comes.
inline Cutting cutLikeCaps(PolyShape2& shape, int maxCorners) {
    Cutting result;
    shape.prepareCutting();
    result.preparedRecords = result.mostRecords = shape.getRecordCount();
    IntArray out;
    while (shape.getRecordCount() <= 3 * result.preparedRecords) {
        const int corners = shape.cutConvexPiece(out, maxCorners);
        if (corners < 0) {
            result.failed = true;
            break;
        }
        std::vector<int> piece(out.begin(), out.end());
        if (corners > 0) {
            result.pieces.push_back(piece);
        } else if (shape.takeNextLoop(out, maxCorners) > 0) {
            result.wholeLoops.emplace_back(out.begin(), out.end());
        } else {
            break;
        }
        result.mostRecords = std::max(result.mostRecords, shape.getRecordCount());
    }
    result.stoppedByGrowth = shape.getRecordCount() > 3 * result.preparedRecords;
    return result;
}

}  // namespace polysamples
