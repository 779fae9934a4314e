#include "profiles/chain_flattener.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

#include "core/arrays.h"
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

Vector2 leftNormal(const Vector2& tangent) {
    return {-tangent[1], tangent[0]};
}

bool isZero(const Vector2& v) {
    return v[0] == 0.0 && v[1] == 0.0;
}

bool finite(const CurveChain& chain) {
    for (const ChainSegment& s : chain.segments) {
        for (const Vector2& p : s.c) {
            if (!std::isfinite(p[0]) || !std::isfinite(p[1])) return false;
        }
    }
    return true;
}

// Appends the parameters (after t0, up to and including t1) at which the piece is cut so that
// each chord stays within the tolerance. The curve lies within 3/4 of its handles' distance
// from the chord, so that bound is tested.
void subdivide(const CubicPiece& piece, double t0, double t1, double tolerance, int depth,
               std::vector<double>& params) {
    if (depth >= kMaxDepth || 0.75 * cubic::flatness(piece) <= tolerance) {
        params.push_back(t1);
        return;
    }
    CubicPiece left, right;
    cubic::split(piece, 0.5, left, right);
    const double tm = 0.5 * (t0 + t1);
    subdivide(left, t0, tm, tolerance, depth + 1, params);
    subdivide(right, tm, t1, tolerance, depth + 1, params);
}

class Flattener {
  public:
    Flattener(const CurveChain& chain, const FlattenOptions& options)
        : chain_(chain), options_(options) {}

    std::vector<Vertex> run() {
        const int n = chain_.count();
        std::vector<Vertex> out;
        out.reserve(size_t(n) * 4 + 2);
        bool startCorner = false;
        Vertex startArriving;
        if (chain_.closed) {
            // The start is the join of the last segment with the first.
            std::vector<Vertex> join;
            joinVertices(chain_.start(), cubic::endTangent(chain_.segments[n - 1].c),
                         cubic::startTangent(chain_.segments[0].c), join);
            startCorner = join.size() == 2;
            out.push_back(join.back());
            if (startCorner) startArriving = join.front();
        } else {
            out.push_back({chain_.start(), leftNormal(cubic::startTangent(chain_.segments[0].c))});
        }
        for (int s = 0; s < n; ++s) {
            const ChainSegment& seg = chain_.segments[s];
            appendInterior(seg, out);
            if (s + 1 < n) {
                joinVertices(seg.c[3], cubic::endTangent(seg.c),
                             cubic::startTangent(chain_.segments[s + 1].c), out);
            } else if (!chain_.closed) {
                out.push_back({seg.c[3], leftNormal(cubic::endTangent(seg.c))});
            } else if (startCorner) {
                out.push_back(startArriving);
            }
        }
        return out;
    }

  private:
    // The points strictly inside a segment.
    void appendInterior(const ChainSegment& seg, std::vector<Vertex>& out) const {
        if (seg.linear) return;
        std::vector<double> params;
        if (options_.fixedSegments) {
            const int steps = std::max(1, options_.segmentCount);
            for (int k = 1; k <= steps; ++k)
                params.push_back(double(k) / steps);
        } else {
            subdivide(seg.c, 0.0, 1.0, std::max(options_.chordTolerance, kMinTolerance), 0, params);
        }
        params.pop_back();  // the end is the join's business
        for (double t : params)
            out.push_back({cubic::point(seg.c, t), leftNormal(cubic::tangent(seg.c, t))});
    }

    void joinVertices(const Vector2& p, const Vector2& arriving, const Vector2& leaving,
                      std::vector<Vertex>& out) const {
        Vector2 nIn = leftNormal(arriving), nOut = leftNormal(leaving);
        if (isZero(nIn)) nIn = nOut;
        if (isZero(nOut)) nOut = nIn;
        const double turn = cubic::turnAngle(arriving, leaving) * kRadToDeg;
        if (!isZero(arriving) && !isZero(leaving) && turn >= options_.angleLimit) {
            out.push_back({p, nIn});
            out.push_back({p, nOut});
            return;
        }
        Vector2 n = nIn;
        if (!options_.fixedSegments || options_.smoothJoin) {
            n = normalizeVector2(addVectors2(nIn, nOut));
            if (vectorLength2D(n) < 0.5) n = nOut;
        }
        out.push_back({p, n});
    }

    const CurveChain& chain_;
    const FlattenOptions& options_;
};

}  // namespace

int flattenChain(const CurveChain& chain, const FlattenOptions& options, int tag,
                 Geo2Interface& target, int maxPoints) {
    if (!finite(chain)) return -1;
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
    std::vector<Vertex> verts = Flattener(chain, opts).run();
    // A chain too long for one contour is flattened again, more coarsely, until it fits.
    for (int tries = 0; int(verts.size()) > maxPoints && tries < 40; ++tries) {
        if (opts.fixedSegments) {
            if (opts.segmentCount <= 1) break;
            opts.segmentCount = std::max(1, opts.segmentCount / 2);
        } else {
            opts.chordTolerance = std::max(opts.chordTolerance, kMinTolerance) * 2.0;
        }
        verts = Flattener(chain, opts).run();
    }

    const int m = int(verts.size());
    std::vector<double> along(m, 0.0);
    for (int i = 1; i < m; ++i)
        along[i] = along[i - 1] + distance2D(verts[i - 1].p, verts[i].p);
    double total = along[m - 1];
    if (chain.closed) total += distance2D(verts[m - 1].p, verts[0].p);
    if (!(total > 0.0)) return 1;

    IntArray points(m), normals(m), thirds(m);
    for (int i = 0; i < m; ++i) {
        points.append(target.addPoint(verts[i].p));
        normals.append(target.addNormal(verts[i].n));
        thirds.append(target.addTexCoord({along[i] / total, 0.0}));
    }
    target.addContour(chain.closed ? kContourClosed : kContourOpen, tag, m, points.data(), m, normals.data(), m,
                      thirds.data());
    return 0;
}
