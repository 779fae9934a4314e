#include "profiles/chain_flattener.h"

#include <algorithm>
#include <bit>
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

// The points of one flattening as they are made: positions, normals and the third-array
// entries side by side, ready to be handed to the target. Each point's entry holds, until the
// contour's length is known, the polyline length up to it, summed as the points come (in the
// order the target would measure them), so that the roots of the chord lengths overlap with the
// walk instead of waiting in a pass of their own. The arrays only grow: a walk's appends write
// into storage the walks before it left, behind one capacity check.
class VertexList {
  public:
    void clear() {
        count_ = 0;
        along_ = 0.0;
    }
    void pushFirst(const Vertex& v) {
        clear();
        append(v.p, v.n);
    }
    void push(const Vertex& v) {
        along_ += distance2D(points_[count_ - 1], v.p);
        append(v.p, v.n);
    }
    // A point where the last one lies (the second of a corner): no length between them.
    void pushAtLast(const Vector2& normal) {
        const Vector2 p = points_[count_ - 1];  // a copy: appending may move the points
        append(p, normal);
    }

    int size() const { return count_; }
    // The polyline length from the first point to the last.
    double length() const { return along_; }
    const Vector2* points() const { return points_.data(); }
    const Vector2* normals() const { return normals_.data(); }
    const Vector2* thirds() const { return thirds_.data(); }
    // Divides every third-array entry by the contour's whole length.
    void divideLengths(double total) {
        for (int i = 0; i < count_; ++i)
            thirds_[size_t(i)][0] /= total;
    }

  private:
    void append(const Vector2& p, const Vector2& n) {
        if (count_ == int(points_.size())) [[unlikely]]
            grow();
        const size_t i = size_t(count_++);
        points_[i] = p;
        normals_[i] = n;
        thirds_[i] = {along_, 0.0};
    }
    [[gnu::noinline]] void grow() {
        const size_t capacity = std::max<size_t>(256, 2 * points_.size());
        points_.resize(capacity);
        normals_.resize(capacity);
        thirds_.resize(capacity);
    }

    std::vector<Vector2> points_;
    std::vector<Vector2> normals_;
    std::vector<Vector2> thirds_;
    int count_ = 0;
    double along_ = 0.0;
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

// One pass over the chain before it is walked: whether every coordinate is usable, how many
// segments are curved, and every segment's end directions (measured side by side, where their
// roots and divisions do not wait on one another nor on the walk's decisions).
struct ChainSurvey {
    bool usable = true;
    int64_t curved = 0;
};

ChainSurvey surveyChain(const CurveChain& chain, std::vector<EndDirections>& ends) {
    ChainSurvey survey;
    const int n = chain.count();
    ends.resize(size_t(n));
    for (int s = 0; s < n; ++s) {
        const ChainSegment& seg = chain.segments[s];
        survey.usable &= cubic::isUsablePiece(seg.c);
        survey.curved += seg.linear ? 0 : 1;
    }
    if (!survey.usable) return survey;
    for (int s = 0; s < n; ++s) {
        const CubicPiece& c = chain.segments[s].c;
        ends[size_t(s)] = {cubic::startTangent(c), cubic::endTangent(c)};
    }
    return survey;
}

// A cusp's direction (the derivative vanishes): cubic::tangent's fallback, kept out of the walk.
[[gnu::noinline]] Vector2 cuspTangent(const CubicPiece& c, double t) {
    return cubic::tangent(c, t);
}

// The point at t strictly inside a piece (0 < t < 1) with its normal: cubic::point, and the left
// of cubic::tangent, evaluated together and measuring the derivative once where it does not
// vanish.
inline Vertex interiorVertex(const CubicPiece& c, double t) {
    const Vector2 d = cubic::derivative(c, t);
    const double length = vectorLength2D(d);
    const Vector2 tangent = length > 1e-12 ? Vector2{d[0] / length, d[1] / length}
                                           : cuspTangent(c, t);
    return {cubic::point(c, t), leftNormal(tangent)};
}

// The test whether a piece lies within the chord tolerance: 0.75 x cubic::flatness <= the
// tolerance (the curve lies within 3/4 of its handles' distance from the chord). Most pieces are
// far from the bound either way, and for them squared distances, compared without a root or a
// division, decide (a handle clearly beyond decides alone). A piece near the bound (or with a
// chord too short to divide by) is measured: the flatness is the root of the larger of two
// squared distances, and the root and the scaling never reverse an order, so its decision is the
// squared distance's, computed as cubic::flatness computes it, against the largest square that
// passes.
class ChordTest {
  public:
    explicit ChordTest(double tolerance)
        : limit_(largestPassingSquare(tolerance)),
          bound2_((tolerance / 0.75) * (tolerance / 0.75)) {}

    bool withinTolerance(const CubicPiece& c) const {
        const Vector2 chord = {c[3][0] - c[0][0], c[3][1] - c[0][1]};
        const double len2 = chord[0] * chord[0] + chord[1] * chord[1];
        if (len2 > 1e-20 && std::isfinite(bound2_)) {
            const Side first = side(c[1], c[0], c[3], chord, len2);
            if (first == Side::Beyond) return false;
            const Side second = side(c[2], c[0], c[3], chord, len2);
            if (second == Side::Beyond) return false;
            if (first == Side::Within && second == Side::Within) return true;
        }
        return squaredFlatness(c) <= limit_;
    }

  private:
    static bool passes(double square, double tolerance) {
        return 0.75 * std::sqrt(square) <= tolerance;
    }

    // The largest square that passes (passing is monotone in the square); -1 when none does
    // (a tolerance that is not a number), +infinity when all do.
    static double largestPassingSquare(double tolerance) {
        constexpr double kInfinity = std::numeric_limits<double>::infinity();
        if (!passes(0.0, tolerance)) return -1.0;
        if (passes(kInfinity, tolerance)) return kInfinity;
        // From the square of tolerance / 0.75 the boundary is a few steps away at most; a
        // search over the bit patterns of the positive numbers settles any case the steps do not.
        const double guess = (tolerance / 0.75) * (tolerance / 0.75);
        if (std::isfinite(guess)) {
            double pass = guess;
            for (int i = 0; i < 8 && !passes(pass, tolerance); ++i)
                pass = std::nextafter(pass, 0.0);
            if (passes(pass, tolerance)) {
                for (int i = 0; i < 8; ++i) {
                    const double next = std::nextafter(pass, kInfinity);
                    if (!passes(next, tolerance)) return pass;
                    pass = next;
                }
            }
        }
        uint64_t lo = 0;                                            // passes
        uint64_t hi = std::bit_cast<uint64_t>(kInfinity);          // fails
        while (hi - lo > 1) {
            const uint64_t mid = lo + (hi - lo) / 2;
            if (passes(std::bit_cast<double>(mid), tolerance)) {
                lo = mid;
            } else {
                hi = mid;
            }
        }
        return std::bit_cast<double>(lo);
    }

    // The square of cubic::flatness, by the same arithmetic: the handles' squared distances from
    // the chord segment, or from its start when the chord is no longer than 1e-12.
    static double squaredFlatness(const CubicPiece& c) {
        const Vector2& a = c[0];
        const Vector2 ab = {c[3][0] - a[0], c[3][1] - a[1]};
        const double len2 = ab[0] * ab[0] + ab[1] * ab[1];
        // Above 1e-23 the chord's length is surely above 1e-12; below, it is measured.
        if (!(len2 > 1e-23) && !(vectorLength2D(ab) > 1e-12)) {
            return std::max(squaredDistance(c[1], a), squaredDistance(c[2], a));
        }
        auto toSegment = [&](const Vector2& p) {
            const double t =
                std::clamp(((p[0] - a[0]) * ab[0] + (p[1] - a[1]) * ab[1]) / len2, 0.0, 1.0);
            return squaredDistance(p, Vector2{a[0] + ab[0] * t, a[1] + ab[1] * t});
        };
        return std::max(toSegment(c[1]), toSegment(c[2]));
    }

    static double squaredDistance(const Vector2& p, const Vector2& q) {
        const double dx = p[0] - q[0], dy = p[1] - q[1];
        return dx * dx + dy * dy;
    }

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
        const double margin = 1e-9 * bound2_ + 1e-12 * (vv + len2);
        if (num <= (bound2_ - margin) * den) return Side::Within;
        if (num >= (bound2_ + margin) * den) return Side::Beyond;
        return Side::Near;
    }

    double limit_;   // the largest passing square of the flatness
    double bound2_;  // (tolerance / 0.75)^2, the estimate's bound
};

// De Casteljau's halving, exactly as cubic::split(piece, 0.5, ...) computes it.
inline void halve(const CubicPiece& c, CubicPiece& left, CubicPiece& right) {
    auto mid = [](const Vector2& a, const Vector2& b) {
        return Vector2{a[0] + (b[0] - a[0]) * 0.5, a[1] + (b[1] - a[1]) * 0.5};
    };
    const Vector2 p01 = mid(c[0], c[1]), p12 = mid(c[1], c[2]), p23 = mid(c[2], c[3]);
    const Vector2 p012 = mid(p01, p12), p123 = mid(p12, p23);
    const Vector2 m = mid(p012, p123);
    const Vector2 start = c[0], end = c[3];  // c may be left or right itself
    left = {start, p01, p012, m};
    right = {m, p123, p23, end};
}

// Calls cut(t) for each parameter strictly inside the segment at which it is cut so that each
// chord stays within the tolerance, in order: the segment is halved until each piece passes the
// test (or the depth limit is reached), and the end of every piece but the last is a cut. The
// halving runs depth first, left before right, with the right halves waiting on a stack.
template <typename Cut>
void subdivide(const CubicPiece& segment, const ChordTest& test, Cut&& cut) {
    struct Pending {
        CubicPiece piece;
        double t0, t1;
        int depth;
    };
    Pending stack[kMaxDepth];
    int pending = 0;
    // The piece under test: the segment, the last left half, or a right half where it waits (its
    // slot is the next one a right half takes, and halving reads the piece before it writes).
    CubicPiece left;
    const CubicPiece* piece = &segment;
    double t0 = 0.0, t1 = 1.0;
    int depth = 0;
    for (;;) {
        if (depth >= kMaxDepth || test.withinTolerance(*piece)) {
            if (t1 < 1.0) cut(t1);
            if (pending == 0) return;
            const Pending& next = stack[--pending];
            piece = &next.piece;
            t0 = next.t0;
            t1 = next.t1;
            depth = next.depth;
            continue;
        }
        const double tm = 0.5 * (t0 + t1);
        Pending& right = stack[pending++];
        halve(*piece, left, right.piece);
        right.t0 = tm;
        right.t1 = t1;
        right.depth = depth + 1;
        piece = &left;
        t1 = tm;
        ++depth;
    }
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
              const std::vector<EndDirections>& ends)
        : chain_(chain),
          options_(options),
          ends_(ends),
          chordTest_(std::max(options.chordTolerance, kMinTolerance)),
          cornerTest_(options.angleLimit) {}

    void run(VertexList& out) const {
        const int n = chain_.count();
        bool startCorner = false;
        Vector2 startArriving = {0.0, 0.0};
        if (chain_.closed) {
            // The start is the join of the last segment with the first.
            const Join join = joinNormals(ends_[size_t(n) - 1].end, ends_[0].start);
            startCorner = join.corner;
            out.pushFirst({chain_.start(), join.leaving});
            startArriving = join.arriving;
        } else {
            out.pushFirst({chain_.start(), leftNormal(ends_[0].start)});
        }
        for (int s = 0; s < n; ++s) {
            const ChainSegment& seg = chain_.segments[s];
            appendInterior(seg, out);
            if (s + 1 < n) {
                const Join join = joinNormals(ends_[size_t(s)].end, ends_[size_t(s) + 1].start);
                if (join.corner) {
                    out.push({seg.c[3], join.arriving});
                    out.pushAtLast(join.leaving);
                } else {
                    out.push({seg.c[3], join.leaving});
                }
            } else if (!chain_.closed) {
                out.push({seg.c[3], leftNormal(ends_[size_t(s)].end)});
            } else if (startCorner) {
                out.push({chain_.start(), startArriving});
            }
        }
    }

  private:
    // The normals of a join: a smooth join's one normal (in `leaving`), or a corner's two.
    struct Join {
        bool corner = false;
        Vector2 arriving;
        Vector2 leaving;
    };

    // The points strictly inside a segment.
    void appendInterior(const ChainSegment& seg, VertexList& out) const {
        if (seg.linear) return;
        if (options_.fixedSegments) {
            const int steps = std::max(1, options_.segmentCount);
            for (int k = 1; k < steps; ++k)
                out.push(interiorVertex(seg.c, double(k) / steps));
            return;
        }
        subdivide(seg.c, chordTest_, [&](double t) { out.push(interiorVertex(seg.c, t)); });
    }

    Join joinNormals(const Vector2& arriving, const Vector2& leaving) const {
        Join join;
        Vector2 nIn = leftNormal(arriving), nOut = leftNormal(leaving);
        if (isZero(nIn)) nIn = nOut;
        if (isZero(nOut)) nOut = nIn;
        if (!isZero(arriving) && !isZero(leaving) && cornerTest_.isCorner(arriving, leaving)) {
            join.corner = true;
            join.arriving = nIn;
            join.leaving = nOut;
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
        join.arriving = n;
        join.leaving = n;
        return join;
    }

    const CurveChain& chain_;
    const FlattenOptions& options_;
    const std::vector<EndDirections>& ends_;
    ChordTest chordTest_;
    CornerTest cornerTest_;
};

}  // namespace

int flattenChain(const CurveChain& chain, const FlattenOptions& options, int tag,
                 Geo2Interface& target, int maxPoints) {
    FlattenScratch& scratch = flattenScratch();
    const ChainSurvey survey = surveyChain(chain, scratch.ends);
    if (!survey.usable) return -1;
    if (chain.count() == 0) return 1;

    FlattenOptions opts = options;
    if (opts.fixedSegments) {
        // Every curved segment gives segmentCount points, so a count that cannot fit is halved
        // before anything is built: a huge count from a setting would otherwise be allocated.
        while (opts.segmentCount > 1 && survey.curved * opts.segmentCount > int64_t(maxPoints))
            opts.segmentCount = std::max(1, opts.segmentCount / 2);
    }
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

    // The third-array entries: each point's arc-length fraction along the contour. `along` is
    // the contour's polyline length as the target would measure it.
    const int m = verts.size();
    const double along = verts.length();
    double total = along;
    if (chain.closed) total += distance2D(verts.points()[m - 1], verts.points()[0]);
    if (!(total > 0.0)) return 1;
    verts.divideLengths(total);

    target.addContourWithPoints(chain.closed ? kContourClosed : kContourOpen, tag, m,
                                verts.points(), verts.normals(), verts.thirds(), along);
    return 0;
}
