#pragma once
// Checks of PolyShape2 results that hold whatever the operation: a sound record structure, finite
// points, loops without crossing edges, and convex pieces that tile the shape.

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

#include "geometry/poly_shape2.h"
#include "tests/support/poly_shape_samples.h"

namespace polycheck {

// Every live record leads to a live record, each live record has one predecessor, every point
// index is in range and every point is finite.
inline ::testing::AssertionResult wellFormed(const PolyShape2& shape) {
    std::vector<int> predecessors(shape.getRecordCount(), 0);
    for (int r = 0; r < shape.getRecordCount(); ++r) {
        const PolyShape2::Record& rec = shape.getRecord(r);
        if (rec.isDeleted()) continue;
        if (rec.point < 0 || rec.point >= shape.getPointCount())
            return ::testing::AssertionFailure() << "record " << r << " has point " << rec.point;
        if (rec.next >= shape.getRecordCount() || shape.getRecord(rec.next).isDeleted())
            return ::testing::AssertionFailure() << "record " << r << " leads to " << rec.next;
        ++predecessors[rec.next];
    }
    for (int r = 0; r < shape.getRecordCount(); ++r) {
        if (!shape.getRecord(r).isDeleted() && predecessors[r] != 1)
            return ::testing::AssertionFailure()
                   << "record " << r << " has " << predecessors[r] << " predecessors";
    }
    for (int p = 0; p < shape.getPointCount(); ++p) {
        const Vector2& v = shape.getPoint(p);
        if (!std::isfinite(v[0]) || !std::isfinite(v[1]))
            return ::testing::AssertionFailure() << "point " << p << " is not finite";
    }
    return ::testing::AssertionSuccess();
}

// The loops' point indices, read from a copy.
inline std::vector<std::vector<int>> loopsOf(const PolyShape2& shape) {
    PolyShape2 copy = shape;
    IntArray firsts, counts;
    copy.getLoops(firsts, counts, false);
    std::vector<std::vector<int>> loops;
    for (int first : firsts) {
        IntArray points;
        copy.getLoopPointIndices(first, points, copy.getRecordCount());
        loops.emplace_back(points.begin(), points.end());
    }
    return loops;
}

// Whether two edges of the shape's loops cross properly (each through the other's inside).
inline ::testing::AssertionResult noCrossingEdges(const PolyShape2& shape) {
    struct Edge {
        int a, b;
    };
    std::vector<Edge> edges;
    for (const auto& loop : loopsOf(shape)) {
        for (size_t i = 0; i < loop.size(); ++i)
            edges.push_back({loop[i], loop[(i + 1) % loop.size()]});
    }
    auto turn = [&](int o, int a, int b) {
        const Vector2 &po = shape.getPoint(o), &pa = shape.getPoint(a), &pb = shape.getPoint(b);
        const double c = (pa[0] - po[0]) * (pb[1] - po[1]) - (pa[1] - po[1]) * (pb[0] - po[0]);
        return c > 0 ? 1 : c < 0 ? -1 : 0;
    };
    for (size_t i = 0; i < edges.size(); ++i) {
        for (size_t j = i + 1; j < edges.size(); ++j) {
            const Edge &e = edges[i], &f = edges[j];
            if (e.a == f.a || e.a == f.b || e.b == f.a || e.b == f.b) continue;
            if (turn(e.a, e.b, f.a) * turn(e.a, e.b, f.b) < 0 &&
                turn(f.a, f.b, e.a) * turn(f.a, f.b, e.b) < 0)
                return ::testing::AssertionFailure()
                       << "edges " << e.a << "-" << e.b << " and " << f.a << "-" << f.b << " cross";
        }
    }
    return ::testing::AssertionSuccess();
}

// Each piece has 3 to maxCorners corners, turns left or goes straight at every corner (within a
// rounding margin of its size) and has a positive area.
inline ::testing::AssertionResult convexPiece(const PolyShape2& shape,
                                              const std::vector<int>& piece, int maxCorners) {
    const int n = int(piece.size());
    if (n < 3 || n > maxCorners)
        return ::testing::AssertionFailure() << "a piece of " << n << " corners";
    if (!(polysamples::area2(shape, piece) > 0.0))
        return ::testing::AssertionFailure() << "a piece without area";
    for (int i = 0; i < n; ++i) {
        const Vector2& a = shape.getPoint(piece[(i + n - 1) % n]);
        const Vector2& b = shape.getPoint(piece[i]);
        const Vector2& c = shape.getPoint(piece[(i + 1) % n]);
        const double turn = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
        const double scale =
            std::hypot(b[0] - a[0], b[1] - a[1]) * std::hypot(c[0] - b[0], c[1] - b[1]);
        if (turn < -1e-9 * scale) {
            std::ostringstream where;
            where << "corner " << i << " of " << n << " turns right (" << turn / scale << ")";
            return ::testing::AssertionFailure() << where.str();
        }
    }
    return ::testing::AssertionSuccess();
}

// The cut gave convex pieces only (no whole loops, no failure), and their areas add up to the
// shape's area within the relative tolerance.
inline ::testing::AssertionResult tiles(const PolyShape2& shape, double area,
                                        const polysamples::Cutting& cut, int maxCorners,
                                        double relative = 1e-9) {
    if (cut.failed) return ::testing::AssertionFailure() << "the cutter failed";
    if (!cut.wholeLoops.empty())
        return ::testing::AssertionFailure() << cut.wholeLoops.size() << " loops were not cut";
    double sum = 0.0;
    for (const auto& piece : cut.pieces) {
        ::testing::AssertionResult convex = convexPiece(shape, piece, maxCorners);
        if (!convex) return convex;
        sum += 0.5 * polysamples::area2(shape, piece);
    }
    if (!(std::fabs(sum - area) <= relative * std::fabs(area)))
        return ::testing::AssertionFailure() << "pieces cover " << sum << " of " << area << " ("
                                             << cut.pieces.size() << " pieces)";
    return ::testing::AssertionSuccess();
}

}  // namespace polycheck
