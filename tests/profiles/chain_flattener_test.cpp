// The chain flattener against a plain walk of the same rules: every point, normal, length
// fraction and the contour length must agree to the bit, whatever shortcuts the flattener takes
// to decide flatness, corners and directions.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "geometry/vector_helpers.h"
#include "profiles/chain_flattener.h"
#include "profiles/cubic_math.h"
#include "tests/profiles/profile_test_util.h"

namespace {

// ------------------------------------------------------------------ the plain walk

struct PlainContour {
    std::vector<Vector2> points;
    std::vector<Vector2> normals;
    std::vector<Vector2> thirds;
    double length = 0.0;
};

struct PlainVertex {
    Vector2 p;
    Vector2 n;
};

Vector2 plainLeft(const Vector2& d) {
    return {-d[1], d[0]};
}

bool plainIsZero(const Vector2& v) {
    return v[0] == 0.0 && v[1] == 0.0;
}

// The one point of a smooth join or the two of a corner.
std::vector<PlainVertex> plainJoin(const Vector2& p, const Vector2& arriving,
                                   const Vector2& leaving, const FlattenOptions& o) {
    Vector2 nIn = plainLeft(arriving), nOut = plainLeft(leaving);
    if (plainIsZero(nIn)) nIn = nOut;
    if (plainIsZero(nOut)) nOut = nIn;
    if (!plainIsZero(arriving) && !plainIsZero(leaving) &&
        cubic::turnAngle(arriving, leaving) * (180.0 / std::numbers::pi) >= o.angleLimit)
        return {{p, nIn}, {p, nOut}};
    Vector2 n = nIn;
    if (!o.fixedSegments || o.smoothJoin) {
        const Vector2 sum = addVectors2(nIn, nOut);
        const double length = vectorLength2D(sum);
        n = length > 0.0 ? Vector2{sum[0] / length, sum[1] / length} : nOut;
    }
    return {{p, n}};
}

void plainSubdivide(const CubicPiece& piece, double t0, double t1, double tolerance, int depth,
                    std::vector<double>& cuts) {
    if (depth >= 12 || 0.75 * cubic::flatness(piece) <= tolerance) {
        if (t1 < 1.0) cuts.push_back(t1);
        return;
    }
    CubicPiece left, right;
    cubic::split(piece, 0.5, left, right);
    plainSubdivide(left, t0, 0.5 * (t0 + t1), tolerance, depth + 1, cuts);
    plainSubdivide(right, 0.5 * (t0 + t1), t1, tolerance, depth + 1, cuts);
}

std::vector<PlainVertex> plainVertices(const CurveChain& chain, const FlattenOptions& o) {
    const int n = chain.count();
    std::vector<PlainVertex> out;
    auto startDir = [&](int s) { return cubic::startTangent(chain.segments[s].c); };
    auto endDir = [&](int s) { return cubic::endTangent(chain.segments[s].c); };
    std::vector<PlainVertex> startJoin;
    if (chain.closed) {
        startJoin = plainJoin(chain.start(), endDir(n - 1), startDir(0), o);
        out.push_back(startJoin.back());
    } else {
        out.push_back({chain.start(), plainLeft(startDir(0))});
    }
    for (int s = 0; s < n; ++s) {
        const ChainSegment& seg = chain.segments[s];
        if (!seg.linear) {
            std::vector<double> cuts;
            if (o.fixedSegments) {
                const int steps = std::max(1, o.segmentCount);
                for (int k = 1; k < steps; ++k)
                    cuts.push_back(double(k) / steps);
            } else {
                plainSubdivide(seg.c, 0.0, 1.0, std::max(o.chordTolerance, 1e-4), 0, cuts);
            }
            for (double t : cuts)
                out.push_back({cubic::point(seg.c, t), plainLeft(cubic::tangent(seg.c, t))});
        }
        if (s + 1 < n) {
            for (const PlainVertex& v : plainJoin(seg.c[3], endDir(s), startDir(s + 1), o))
                out.push_back(v);
        } else if (!chain.closed) {
            out.push_back({seg.c[3], plainLeft(endDir(s))});
        } else if (startJoin.size() == 2) {
            out.push_back(startJoin.front());
        }
    }
    return out;
}

PlainContour plainFlatten(const CurveChain& chain, FlattenOptions o, int maxPoints) {
    std::vector<PlainVertex> verts = plainVertices(chain, o);
    while (int(verts.size()) > maxPoints && !o.fixedSegments) {
        o.chordTolerance = std::max(o.chordTolerance, 1e-4) * 2.0;
        verts = plainVertices(chain, o);
    }
    PlainContour c;
    double along = 0.0;
    for (size_t i = 0; i < verts.size(); ++i) {
        if (i > 0) along += distance2D(verts[i - 1].p, verts[i].p);
        c.points.push_back(verts[i].p);
        c.normals.push_back(verts[i].n);
        c.thirds.push_back({along, 0.0});
    }
    double total = along;
    if (chain.closed) total += distance2D(verts.back().p, verts.front().p);
    for (Vector2& t : c.thirds)
        t[0] /= total;
    c.length = along;
    return c;
}

// ------------------------------------------------------------------ the chains

CurveChain chainOf(const std::vector<CubicPiece>& pieces, bool closed,
                   const std::vector<bool>& linear = {}) {
    CurveChain chain;
    for (size_t i = 0; i < pieces.size(); ++i) {
        ChainSegment s;
        s.c = pieces[i];
        s.linear = i < linear.size() && linear[i];
        chain.segments.append(s);
    }
    chain.closed = closed;
    return chain;
}

// A wavy ring of cubics whose handles bulge outwards, so its pieces meet at slight corners.
CurveChain wavyRing(int pieces, double radius, double bulge) {
    std::vector<CubicPiece> ring;
    auto at = [&](double a, double scale) {
        const double wave = radius * (1.0 + 0.15 * std::sin(3 * a));
        return Vector2{scale * wave * std::cos(a), scale * wave * std::sin(a)};
    };
    for (int k = 0; k < pieces; ++k) {
        const double a0 = 2 * std::numbers::pi * k / pieces;
        const double a1 = 2 * std::numbers::pi * (k + 1) / pieces;
        ring.push_back({at(a0, 1.0), at(a0 + (a1 - a0) / 3, bulge),
                        at(a0 + 2 * (a1 - a0) / 3, bulge), at(a1, 1.0)});
    }
    ring.back()[3] = ring.front()[0];
    return chainOf(ring, true);
}

// Closed chains of random cubics and lines: handles anywhere, some on their anchors.
std::vector<CurveChain> randomChains(int count, uint32_t seed) {
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> coord(-40.0, 40.0);
    std::uniform_int_distribution<int> pick(0, 5);
    std::vector<CurveChain> chains;
    for (int i = 0; i < count; ++i) {
        std::vector<CubicPiece> pieces;
        std::vector<bool> linear;
        Vector2 at = {coord(rng), coord(rng)};
        const Vector2 start = at;
        const int n = 2 + i % 6;
        for (int k = 0; k < n; ++k) {
            const Vector2 end = k + 1 == n ? start : Vector2{coord(rng), coord(rng)};
            const int kind = pick(rng);
            if (kind == 0) {
                pieces.push_back(cubic::line(at, end));
                linear.push_back(true);
            } else {
                CubicPiece c = {at, Vector2{coord(rng), coord(rng)},
                                Vector2{coord(rng), coord(rng)}, end};
                if (kind == 1) c[1] = c[0];  // a handle on its anchor
                if (kind == 2) c[2] = c[3];
                pieces.push_back(c);
                linear.push_back(false);
            }
            at = end;
        }
        chains.push_back(chainOf(pieces, i % 3 != 0, linear));
    }
    return chains;
}

// ------------------------------------------------------------------ comparison

bool sameBits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

bool sameBits(const Vector2& a, const Vector2& b) {
    return sameBits(a[0], b[0]) && sameBits(a[1], b[1]);
}

void expectSameAsPlainWalk(const CurveChain& chain, const FlattenOptions& o,
                           const std::string& what, int maxPoints = 5000) {
    const PlainContour want = plainFlatten(chain, o, maxPoints);
    Shape2DB db;
    ASSERT_EQ(flattenChain(chain, o, 7, db, maxPoints), 0) << what;
    ASSERT_EQ(db.getContourCount(), 1) << what;
    const FlatContour got = readContour(db, 0);
    EXPECT_EQ(got.kind, chain.closed ? kContourClosed : kContourOpen) << what;
    EXPECT_EQ(got.tag, 7) << what;
    ASSERT_EQ(got.points.size(), want.points.size()) << what;
    ASSERT_EQ(got.normals.size(), want.points.size()) << what;
    ASSERT_EQ(got.thirds.size(), want.points.size()) << what;
    for (size_t i = 0; i < want.points.size(); ++i) {
        ASSERT_TRUE(sameBits(got.points[i], want.points[i])) << what << " point " << i;
        ASSERT_TRUE(sameBits(got.normals[i], want.normals[i])) << what << " normal " << i;
        ASSERT_TRUE(sameBits(got.thirds[i], want.thirds[i])) << what << " fraction " << i;
    }
    EXPECT_TRUE(sameBits(db.contour(0)->measuredLength, want.length)) << what;
}

struct WalkCase {
    const char* name;
    CurveChain chain;
};

std::vector<WalkCase> walkCases() {
    const double h = cubic::kQuarterCircleFactor * 30.0;
    std::vector<WalkCase> cases = {
        {"wavy ring", wavyRing(20, 50.0, 1.08)},
        {"smooth ring", wavyRing(12, 80.0, 1.0)},
        {"circle",
         chainOf({{Vector2{30, 0}, Vector2{30, h}, Vector2{h, 30}, Vector2{0, 30}},
                  {Vector2{0, 30}, Vector2{-h, 30}, Vector2{-30, h}, Vector2{-30, 0}},
                  {Vector2{-30, 0}, Vector2{-30, -h}, Vector2{-h, -30}, Vector2{0, -30}},
                  {Vector2{0, -30}, Vector2{h, -30}, Vector2{30, -h}, Vector2{30, 0}}},
                 true)},
        {"open s with lines",
         chainOf({cubic::line({-20, 0}, {0, 0}),
                  {Vector2{0, 0}, Vector2{10, 20}, Vector2{20, -20}, Vector2{30, 0}},
                  cubic::line({30, 0}, {30, 10}),
                  {Vector2{30, 10}, Vector2{30, 10}, Vector2{50, 30}, Vector2{50, 30}}},
                 false, {true, false, true, false})},
        // The derivative vanishes at t = 0.5: the cut there takes the chord's direction.
        {"cusp", chainOf({{Vector2{0, 0}, Vector2{3, 3}, Vector2{0, 3}, Vector2{3, 0}}}, false)},
        {"square", chainOf({cubic::line({0, 0}, {10, 0}), cubic::line({10, 0}, {10, 10}),
                            cubic::line({10, 10}, {0, 10}), cubic::line({0, 10}, {0, 0})},
                           true, {true, true, true, true})},
        // A reversal: the two normals at the join cancel.
        {"hairpin", chainOf({cubic::line({0, 0}, {10, 0}), cubic::line({10, 0}, {0, 0})}, false,
                            {true, true})},
    };
    std::vector<CurveChain> random = randomChains(40, 20261215u);
    for (CurveChain& c : random)
        cases.push_back({"random", std::move(c)});
    return cases;
}

// Tolerance mode over chords and angle limits, including limits where every join is a corner
// (0), none is (180) and a square's corners fall exactly on the limit (90).
TEST(ChainFlattener, ToleranceWalkMatchesThePlainWalkToTheBit) {
    const std::vector<WalkCase> cases = walkCases();
    for (double tolerance : {0.0, 0.01, 0.1, 1.5, 6.0})
        for (double angle : {0.0, 30.0, 90.0, 180.0})
            for (size_t i = 0; i < cases.size(); ++i)
                expectSameAsPlainWalk(cases[i].chain, FlattenOptions::byTolerance(tolerance, angle),
                                      std::string(cases[i].name) + " #" + std::to_string(i) +
                                          " tol " + std::to_string(tolerance) + " angle " +
                                          std::to_string(angle));
}

// Chord tolerances set exactly on a piece's measured bound: the flatness decision there must be
// the exact measure's, not an estimate's.
TEST(ChainFlattener, TolerancesOnTheFlatnessBoundDecideAsTheExactMeasure) {
    const std::vector<WalkCase> cases = walkCases();
    for (size_t i = 0; i < cases.size(); ++i) {
        for (int s = 0; s < cases[i].chain.count(); ++s) {
            const CubicPiece& c = cases[i].chain.segments[s].c;
            CubicPiece left, right;
            cubic::split(c, 0.5, left, right);
            const CubicPiece* pieces[] = {&c, &left, &right};
            for (const CubicPiece* piece : pieces) {
                const double bound = 0.75 * cubic::flatness(*piece);
                for (double tolerance : {bound, std::nextafter(bound, 0.0)})
                    expectSameAsPlainWalk(cases[i].chain,
                                          FlattenOptions::byTolerance(tolerance, 30.0),
                                          std::string(cases[i].name) + " #" +
                                              std::to_string(i) + " bound of segment " +
                                              std::to_string(s));
            }
        }
    }
}

// Fixed steps, with and without the mean normal at smooth joins.
TEST(ChainFlattener, SegmentCountWalkMatchesThePlainWalkToTheBit) {
    const std::vector<WalkCase> cases = walkCases();
    for (int steps : {1, 2, 7, 20})
        for (bool smooth : {true, false})
            for (size_t i = 0; i < cases.size(); ++i)
                expectSameAsPlainWalk(
                    cases[i].chain, FlattenOptions::bySegmentCount(steps, 30.0, smooth),
                    std::string(cases[i].name) + " #" + std::to_string(i) + " steps " +
                        std::to_string(steps) + (smooth ? " smooth" : " arriving"));
}

// A closed zigzag of straight segments, every join a corner: its points come in pairs, and the
// second of a pair repeats the first. Flattened on a thread of its own, whose storage starts
// empty, so that the walk grows it, and does so at the second point of a corner.
TEST(ChainFlattener, WalksGrowingTheirStorageMatchThePlainWalk) {
    std::vector<CubicPiece> zigzag;
    std::vector<bool> linear;
    constexpr int kTeeth = 700;
    for (int k = 0; k < kTeeth; ++k) {
        const Vector2 a = {double(k), k % 2 ? 5.0 : 0.0};
        const Vector2 b = {double(k + 1), k % 2 ? 0.0 : 5.0};
        zigzag.push_back(cubic::line(a, b));
        linear.push_back(true);
    }
    zigzag.push_back(cubic::line(zigzag.back()[3], zigzag.front()[0]));
    linear.push_back(true);
    const CurveChain chain = chainOf(zigzag, true, linear);
    std::thread([&] {
        expectSameAsPlainWalk(chain, FlattenOptions::byTolerance(1.5, 30.0), "zigzag");
    }).join();
}

// A point budget too small for the tolerance: the walk is redone more coarsely until it fits.
TEST(ChainFlattener, CoarsenedWalkMatchesThePlainWalkToTheBit) {
    const CurveChain ring = wavyRing(20, 50.0, 1.08);
    for (int budget : {200, 90, 61})
        expectSameAsPlainWalk(ring, FlattenOptions::byTolerance(0.01, 30.0),
                              "budget " + std::to_string(budget), budget);
}

// Coordinates at and beyond the usable size, infinities and values that are not numbers, in
// every place of a piece: the chain is refused (nothing added) exactly when one is not usable.
TEST(ChainFlattener, RefusesChainsWithUnusableCoordinates) {
    const double big = cubic::kMaxCoordinate;
    const double inf = std::numeric_limits<double>::infinity();
    struct Value {
        double v;
        bool usable;
    };
    const Value values[] = {{big, true},
                            {-big, true},
                            {std::nextafter(big, inf), false},
                            {std::nextafter(-big, -inf), false},
                            {inf, false},
                            {-inf, false},
                            {std::numeric_limits<double>::quiet_NaN(), false},
                            {-std::numeric_limits<double>::quiet_NaN(), false},
                            {std::numeric_limits<double>::denorm_min(), true},
                            {-0.0, true}};
    for (const Value& value : values) {
        for (int slot = 0; slot < 8; ++slot) {
            CubicPiece c = {Vector2{0, 0}, Vector2{1, 2}, Vector2{3, 2}, Vector2{4, 0}};
            c[size_t(slot / 2)][size_t(slot % 2)] = value.v;
            const CurveChain chain =
                chainOf({cubic::line({-5, 0}, {0, 0}), c}, false, {true, false});
            Shape2DB db;
            const int result = flattenChain(chain, FlattenOptions::byTolerance(1.5, 30.0), 1, db);
            if (value.usable) {
                EXPECT_NE(result, -1) << value.v << " at " << slot;
            } else {
                EXPECT_EQ(result, -1) << value.v << " at " << slot;
                EXPECT_EQ(db.getContourCount(), 0);
                EXPECT_EQ(db.getPointCount(), 0);
            }
        }
    }
}

}  // namespace
