#include "profiles/chain_flattener.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "geometry/vector_helpers.h"
#include "profiles/cubic_math.h"

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;
// Tolerance subdivision stops at this depth (2^12 chords per segment).
constexpr int kMaxDepth = 12;
// Tolerances below this count as it.
constexpr double kMinTolerance = 1e-4;

struct Vertex {
    Vector2 p;
    Vector2 n;
};

// The points of one flattening as they are made: positions and normals side by side, ready to
// be handed to the target.
struct VertexList {
    std::vector<Vector2> points;
    std::vector<Vector2> normals;

    void clear() {
        points.clear();
        normals.clear();
    }
    void push(const Vertex& v) {
        points.push_back(v.p);
        normals.push_back(v.n);
    }
    int size() const { return int(points.size()); }
};

// The unit directions of travel at a segment's start and end.
struct EndDirections {
    Vector2 start;
    Vector2 end;
};

// The working storage of the flattenings, kept from chain to chain (one per thread).
struct FlattenScratch {
    VertexList verts;
    std::vector<EndDirections> ends;
    std::vector<Vector2> thirds;
};

FlattenScratch& flattenScratch() {
    thread_local FlattenScratch scratch;
    return scratch;
}

Vector2 leftNormal(const Vector2& tangent) {
    return {-tangent[1], tangent[0]};
}

bool isZero(const Vector2& v) {
    return v[0] == 0.0 && v[1] == 0.0;
}

bool usable(const CurveChain& chain) {
    for (const ChainSegment& s : chain.segments) {
        if (!cubic::isUsablePiece(s.c)) return false;
    }
    return true;
}

// The unit direction of travel strictly inside a piece (0 < t < 1): cubic::tangent, measuring
// the derivative once where it does not vanish.
Vector2 interiorTangent(const CubicPiece& c, double t) {
    const Vector2 d = cubic::derivative(c, t);
    const double length = vectorLength2D(d);
    if (length > 1e-12) return {d[0] / length, d[1] / length};
    return cubic::tangent(c, t);
}

// The test whether a piece lies within the chord tolerance: 0.75 x cubic::flatness <= the
// tolerance. The curve lies within 3/4 of its handles' distance from the chord, so that bound is
// tested. Most pieces are far from the bound either way, and for them squared distances,
// compared without a root or a division, decide; a piece near the bound (or with a chord too
// short to divide by) is measured exactly as cubic::flatness measures it, so every decision is
// the one that measure gives.
class ChordTest {
  public:
    explicit ChordTest(double tolerance)
        : tolerance_(tolerance), limit2_((tolerance / 0.75) * (tolerance / 0.75)) {}

    bool withinTolerance(const CubicPiece& c) const {
        const Vector2 chord = {c[3][0] - c[0][0], c[3][1] - c[0][1]};
        const double len2 = chord[0] * chord[0] + chord[1] * chord[1];
        if (len2 > 1e-20 && std::isfinite(limit2_)) {
            const Side first = side(c[1], c[0], c[3], chord, len2);
            const Side second = side(c[2], c[0], c[3], chord, len2);
            if (first == Side::Beyond || second == Side::Beyond) return false;
            if (first == Side::Within && second == Side::Within) return true;
        }
        return 0.75 * cubic::flatness(c) <= tolerance_;
    }

  private:
    enum class Side { Within, Beyond, Near };

    // Where a handle's squared distance from the chord segment lies against the bound, with a
    // margin far above the rounding of either way of measuring it.
    Side side(const Vector2& p, const Vector2& a, const Vector2& b, const Vector2& chord,
              double len2) const {
        const double vx = p[0] - a[0], vy = p[1] - a[1];
        const double along = vx * chord[0] + vy * chord[1];
        const double vv = vx * vx + vy * vy;
        // distance^2 = num / den
        double num, den = 1.0;
        if (along <= 0.0) {
            num = vv;
        } else if (along >= len2) {
            const double wx = p[0] - b[0], wy = p[1] - b[1];
            num = wx * wx + wy * wy;
        } else {
            const double cross = vx * chord[1] - vy * chord[0];
            num = cross * cross;
            den = len2;
        }
        const double margin = 1e-9 * limit2_ + 1e-12 * (vv + len2);
        if (num <= (limit2_ - margin) * den) return Side::Within;
        if (num >= (limit2_ + margin) * den) return Side::Beyond;
        return Side::Near;
    }

    double tolerance_;
    double limit2_;
};

// Calls cut(t) for each parameter strictly inside the piece at which it is cut so that each
// chord stays within the tolerance, in order (t0 and t1 are the piece's parameters on its
// segment, and a piece ending at 1 ends the segment, whose end is not a cut).
template <typename Cut>
void subdivide(const CubicPiece& piece, double t0, double t1, const ChordTest& test, int depth,
               Cut&& cut) {
    if (depth >= kMaxDepth || test.withinTolerance(piece)) {
        if (t1 < 1.0) cut(t1);
        return;
    }
    CubicPiece left, right;
    cubic::split(piece, 0.5, left, right);
    const double tm = 0.5 * (t0 + t1);
    subdivide(left, t0, tm, test, depth + 1, cut);
    subdivide(right, tm, t1, test, depth + 1, cut);
}

// Whether the turn from one direction to the other (both non-zero) reaches the angle limit:
// cubic::turnAngle in degrees >= the limit. Away from the limit the cosine of the turn decides;
// near it (or for a limit outside (0, 180)) the angle is measured as turnAngle measures it.
class CornerTest {
  public:
    explicit CornerTest(double angleLimit)
        : limit_(angleLimit),
          cosine_(angleLimit > 0.0 && angleLimit < 180.0 ? std::cos(angleLimit / kRadToDeg)
                                                         : std::numeric_limits<double>::quiet_NaN()) {}

    bool isCorner(const Vector2& arriving, const Vector2& leaving) const {
        if (!std::isnan(cosine_)) {
            const double dot = dotVector2(arriving, leaving);
            const double cross = crossVector2(arriving, leaving);
            // |a| |b|; the directions are unit vectors, whose product needs no root.
            const double norm2 = dot * dot + cross * cross;
            const double norm = std::fabs(norm2 - 1.0) < 1e-12 ? 1.0 : std::sqrt(norm2);
            if (dot <= (cosine_ - 1e-9) * norm) return true;
            if (dot >= (cosine_ + 1e-9) * norm) return false;
        }
        return cubic::turnAngle(arriving, leaving) * kRadToDeg >= limit_;
    }

  private:
    double limit_;
    double cosine_;
};

class Flattener {
  public:
    Flattener(const CurveChain& chain, const FlattenOptions& options,
              std::vector<EndDirections>& ends)
        : chain_(chain),
          options_(options),
          ends_(ends),
          chordTest_(std::max(options.chordTolerance, kMinTolerance)),
          cornerTest_(options.angleLimit) {}

    void run(VertexList& out) {
        const int n = chain_.count();
        measureEndDirections();
        out.clear();
        bool startCorner = false;
        Vertex startArriving;
        if (chain_.closed) {
            // The start is the join of the last segment with the first.
            const Join join = joinVertices(chain_.start(), ends_[n - 1].end, ends_[0].start);
            startCorner = join.count == 2;
            out.push(join.v[join.count - 1]);
            if (startCorner) startArriving = join.v[0];
        } else {
            out.push({chain_.start(), leftNormal(ends_[0].start)});
        }
        for (int s = 0; s < n; ++s) {
            const ChainSegment& seg = chain_.segments[s];
            appendInterior(seg, out);
            if (s + 1 < n) {
                const Join join = joinVertices(seg.c[3], ends_[s].end, ends_[s + 1].start);
                for (int k = 0; k < join.count; ++k)
                    out.push(join.v[k]);
            } else if (!chain_.closed) {
                out.push({seg.c[3], leftNormal(ends_[s].end)});
            } else if (startCorner) {
                out.push(startArriving);
            }
        }
    }

  private:
    // The one point of a smooth join, or the two of a corner.
    struct Join {
        int count = 0;
        Vertex v[2];
    };

    // Every segment's end directions, in a pass of their own: there the roots and divisions do
    // not wait on one another (nor on the joins' decisions) and overlap.
    void measureEndDirections() {
        ends_.resize(size_t(chain_.count()));
        for (int s = 0; s < chain_.count(); ++s) {
            const CubicPiece& c = chain_.segments[s].c;
            ends_[size_t(s)] = {cubic::startTangent(c), cubic::endTangent(c)};
        }
    }

    // The points strictly inside a segment.
    void appendInterior(const ChainSegment& seg, VertexList& out) const {
        if (seg.linear) return;
        if (options_.fixedSegments) {
            const int steps = std::max(1, options_.segmentCount);
            for (int k = 1; k < steps; ++k) {
                const double t = double(k) / steps;
                out.push({cubic::point(seg.c, t), leftNormal(interiorTangent(seg.c, t))});
            }
            return;
        }
        subdivide(seg.c, 0.0, 1.0, chordTest_, 0, [&](double t) {
            out.push({cubic::point(seg.c, t), leftNormal(interiorTangent(seg.c, t))});
        });
    }

    Join joinVertices(const Vector2& p, const Vector2& arriving, const Vector2& leaving) const {
        Join join;
        Vector2 nIn = leftNormal(arriving), nOut = leftNormal(leaving);
        if (isZero(nIn)) nIn = nOut;
        if (isZero(nOut)) nOut = nIn;
        if (!isZero(arriving) && !isZero(leaving) && cornerTest_.isCorner(arriving, leaving)) {
            join.v[join.count++] = {p, nIn};
            join.v[join.count++] = {p, nOut};
            return join;
        }
        Vector2 n = nIn;
        if (!options_.fixedSegments || options_.smoothJoin) {
            // The mean direction; where the two normals cancel, the leaving side's. (A unit
            // vector is never shorter than a half, so only a sum of length 0 falls back.)
            const Vector2 sum = addVectors2(nIn, nOut);
            const double length = vectorLength2D(sum);
            if (length > 0.0) {
                n = {sum[0] / length, sum[1] / length};
            } else {
                n = length == 0.0 ? nOut : sum;
            }
        }
        join.v[join.count++] = {p, n};
        return join;
    }

    const CurveChain& chain_;
    const FlattenOptions& options_;
    std::vector<EndDirections>& ends_;
    ChordTest chordTest_;
    CornerTest cornerTest_;
};

}  // namespace

int flattenChain(const CurveChain& chain, const FlattenOptions& options, int tag,
                 Geo2Interface& target, int maxPoints) {
    if (!usable(chain)) return -1;
    if (chain.count() == 0) return 1;

    FlattenOptions opts = options;
    if (opts.fixedSegments) {
        // Every curved segment gives segmentCount points, so a count that cannot fit is halved
        // before anything is built: a huge count from a setting would otherwise be allocated.
        int64_t curved = 0;
        for (const ChainSegment& s : chain.segments)
            curved += s.linear ? 0 : 1;
        while (opts.segmentCount > 1 && curved * opts.segmentCount > int64_t(maxPoints))
            opts.segmentCount = std::max(1, opts.segmentCount / 2);
    }
    FlattenScratch& scratch = flattenScratch();
    VertexList& verts = scratch.verts;
    Flattener(chain, opts, scratch.ends).run(verts);
    // A chain too long for one contour is flattened again, more coarsely, until it fits.
    for (int tries = 0; verts.size() > maxPoints && tries < 40; ++tries) {
        if (opts.fixedSegments) {
            if (opts.segmentCount <= 1) break;
            opts.segmentCount = std::max(1, opts.segmentCount / 2);
        } else {
            opts.chordTolerance = std::max(opts.chordTolerance, kMinTolerance) * 2.0;
        }
        Flattener(chain, opts, scratch.ends).run(verts);
    }

    // The third-array entries: each point's arc-length fraction along the contour.
    const int m = verts.size();
    std::vector<Vector2>& thirds = scratch.thirds;
    thirds.resize(size_t(m));
    double along = 0.0;
    thirds[0] = {0.0, 0.0};
    for (int i = 1; i < m; ++i) {
        along += distance2D(verts.points[size_t(i) - 1], verts.points[size_t(i)]);
        thirds[size_t(i)] = {along, 0.0};
    }
    double total = along;
    if (chain.closed) total += distance2D(verts.points[size_t(m) - 1], verts.points[0]);
    if (!(total > 0.0)) return 1;
    for (Vector2& t : thirds)
        t[0] /= total;

    // `along` is the contour's polyline length as the target would measure it, in the same order.
    target.addContourWithPoints(chain.closed ? kContourClosed : kContourOpen, tag, m,
                                verts.points.data(), verts.normals.data(), thirds.data(), along);
    return 0;
}
