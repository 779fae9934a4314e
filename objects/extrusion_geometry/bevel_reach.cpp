#include "objects/extrusion_geometry/bevel_reach.h"

#include <algorithm>
#include <cmath>

#include "core/thread_scratch.h"
#include "geometry/plane_grid.h"

namespace {

// Halvings of the factor's interval once the full reach collides.
constexpr int kBisections = 8;
// Ring edges shorter than this (and not collapsed) would not survive welding.
constexpr double kShortestRingEdge = 1e-4;
// A wall quad's side shorter than this has no direction to turn by; a corner turning back by a
// sine under this is straight within rounding.
constexpr double kStripSide = 1e-7;
constexpr double kStripSine = 1e-6;
// A ring turned the other way round than its loop counts when it encloses more than this fraction
// of the loop's area; below it the ring is a line or a point within rounding.
constexpr double kInsideOutArea = 1e-9;

struct RingEdge {
    Vector2 a, b;
    int ring;
    double along;  // arc length of the ring up to a
};

double cross(const Vector2& o, const Vector2& a, const Vector2& b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

double pointSegmentSquared(const Vector2& p, const Vector2& a, const Vector2& b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0.0 ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const double x = a[0] + t * dx - p[0], y = a[1] + t * dy - p[1];
    return x * x + y * y;
}

// Whether the segments cross or come within the clearance.
bool tooClose(const RingEdge& e, const RingEdge& f) {
    const double o1 = cross(e.a, e.b, f.a), o2 = cross(e.a, e.b, f.b);
    const double o3 = cross(f.a, f.b, e.a), o4 = cross(f.a, f.b, e.b);
    if (((o1 > 0.0) != (o2 > 0.0)) && ((o3 > 0.0) != (o4 > 0.0))) return true;
    const double c2 = kRingClearance * kRingClearance;
    return pointSegmentSquared(e.a, f.a, f.b) < c2 || pointSegmentSquared(e.b, f.a, f.b) < c2 ||
           pointSegmentSquared(f.a, e.a, e.b) < c2 || pointSegmentSquared(f.b, e.a, e.b) < c2;
}

// The rings' edges of some length, with where each lies along its ring.
class RingSet {
  public:
    void clear() {
        edges_.clear();
        lengths_.clear();
    }

    void addRing(const Vector2Array& ring) {
        const int n = ring.count();
        const int id = int(lengths_.size());
        double along = 0.0;
        for (int i = 0; i < n; ++i) {
            const Vector2& a = ring[i];
            const Vector2& b = ring[(i + 1) % n];
            const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
            if (length > 0.0) edges_.push_back({a, b, id, along});
            along += length;
        }
        lengths_.push_back(along);
    }

    // Whether any two edges collide, leaving out edges of one ring that lie within a few
    // clearances of each other along it (they meet at a corner).
    bool collides() const {
        const int n = int(edges_.size());
        if (n < 2) return false;
        Bounds2D box;
        for (const RingEdge& e : edges_) {
            extendRange2D(box, e.a[0], e.a[1]);
            extendRange2D(box, e.b[0], e.b[1]);
        }
        PlaneGrid grid;
        grid.cover(box, double(n));
        std::vector<int>& start = start_;
        std::vector<int>& list = list_;
        start.assign(grid.cellCount() + 1, 0);
        auto cells = [&](int i, auto&& f) {
            grid.forCells(edges_[i].a, edges_[i].b, edges_[i].b, kRingClearance, f);
        };
        for (int i = 0; i < n; ++i)
            cells(i, [&](int c) { ++start[c + 1]; });
        for (int c = 0; c < grid.cellCount(); ++c)
            start[c + 1] += start[c];
        list.resize(start.back());
        std::vector<int>& fill = fill_;
        fill.assign(start.begin(), start.end() - 1);
        for (int i = 0; i < n; ++i)
            cells(i, [&](int c) { list[fill[c]++] = i; });
        std::vector<int>& seenFrom = seenFrom_;
        seenFrom.assign(n, -1);
        bool hit = false;
        for (int i = 0; i < n && !hit; ++i) {
            cells(i, [&](int c) {
                for (int k = start[c]; k < start[c + 1] && !hit; ++k) {
                    const int j = list[k];
                    if (j <= i || seenFrom[j] == i) continue;
                    seenFrom[j] = i;
                    if (neighbours(edges_[i], edges_[j])) continue;
                    hit = tooClose(edges_[i], edges_[j]);
                }
            });
        }
        return hit;
    }

  private:
    // Edges of one ring whose ends lie within a few clearances of each other along the ring.
    bool neighbours(const RingEdge& e, const RingEdge& f) const {
        if (e.ring != f.ring) return false;
        const double total = lengths_[e.ring];
        const double le = std::hypot(e.b[0] - e.a[0], e.b[1] - e.a[1]);
        const double lf = std::hypot(f.b[0] - f.a[0], f.b[1] - f.a[1]);
        const double lo = std::min(e.along, f.along);
        const double hi = std::max(e.along, f.along);
        const double loLength = e.along < f.along ? le : lf;
        const double hiLength = e.along < f.along ? lf : le;
        const double gapForward = hi - (lo + loLength);
        const double gapAround = total - (hi + hiLength) + lo;
        const double near = 4.0 * kRingClearance;
        return gapForward < near || gapAround < near;
    }

    std::vector<RingEdge> edges_;
    std::vector<double> lengths_;
    // collides's buckets of edges by grid cell, kept between its calls.
    mutable std::vector<int> start_, list_, fill_, seenFrom_;
};

// Whether p lies inside the closed polygon (crossings of a ray towards +x).
bool inside(const Vector2& p, const Vector2Array& polygon) {
    bool in = false;
    const int n = polygon.count();
    for (int i = 0, j = n - 1; i < n; j = i++) {
        const Vector2& a = polygon[i];
        const Vector2& b = polygon[j];
        if ((a[1] > p[1]) != (b[1] > p[1]) &&
            p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0])
            in = !in;
    }
    return in;
}

// Which loop lies inside which, by the first point of each: row i, column j of `in` is 1 when
// loop i lies inside loop j.
void containment(const std::vector<const Vector2Array*>& loops, std::vector<char>& in) {
    const size_t n = loops.size();
    in.assign(n * n, 0);
    for (size_t i = 0; i < n; ++i) {
        if (loops[i]->count() == 0) continue;
        for (size_t j = 0; j < n; ++j)
            if (i != j) in[i * n + j] = inside((*loops[i])[0], *loops[j]);
    }
}

// Whether an edge of the ring runs against the loop's edge it was offset from, or has shrunk to
// a sliver: the offset went past (or up to) where the edge shrinks to nothing (a stroke inset by
// more than half its width, a notch filled past its end), and the wall between them twists
// through itself or leaves an edge too short to weld. Edges the offset or its repair collapsed
// onto one point run nowhere and pass.
bool spoilsAnEdge(const Vector2Array& loop, const Vector2Array& ring) {
    const int n = loop.count();
    if (ring.count() != n) return false;
    const double shortest2 = kShortestRingEdge * kShortestRingEdge;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const double dx = loop[j][0] - loop[i][0], dy = loop[j][1] - loop[i][1];
        const double ex = ring[j][0] - ring[i][0], ey = ring[j][1] - ring[i][1];
        if (dx * ex + dy * ey < 0.0) return true;
        const double e2 = ex * ex + ey * ey;
        if (e2 > 0.0 && e2 < shortest2 && dx * dx + dy * dy > e2) return true;
    }
    return false;
}

// Whether the flat of wall between the loop and its ring, offset by the distance, folds over
// itself. Each quad (a loop edge, the ring edge offset from it) must turn at every corner the way
// the offset goes, or not at all (a side of no length, a run the fold repair collapsed onto one
// point): the quads of simple rings that all turn one way cover the band between the rings once,
// so none lies over another. A quad turned over, or twisted into a bowtie, is where a notch
// tighter than the reach makes the wall cross itself although both rings are simple; the fast
// mitre cuts the steps and slopes between the loop and the ring from this band, so they fold
// where it does.
bool stripFolds(const Vector2Array& loop, const Vector2Array& ring, double distance) {
    const int n = loop.count();
    if (ring.count() != n || distance == 0.0) return false;
    // Walking a quad loop, ring, back: clockwise when the ring lies to the right (distance > 0).
    const double against = distance > 0.0 ? 1.0 : -1.0;
    auto turnsBack = [against](const Vector2& p, const Vector2& q, const Vector2& r) {
        const double ux = q[0] - p[0], uy = q[1] - p[1];
        const double vx = r[0] - q[0], vy = r[1] - q[1];
        const double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
        if (!(lu > kStripSide && lv > kStripSide)) return false;
        const double turn = against * (ux * vy - uy * vx);
        // Sides in line but running back along each other turn back as well: the quad has
        // folded flat there (a ring point pulled into line with the loop edge behind it), and
        // the rings between, blended from it, cut it into triangles of opposite rounding.
        return turn > kStripSine * lu * lv ||
               (ux * vx + uy * vy < 0.0 && std::fabs(turn) <= kStripSine * lu * lv);
    };
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const Vector2 &a0 = loop[i], &a1 = loop[j], &b1 = ring[j], &b0 = ring[i];
        if (turnsBack(a0, a1, b1) || turnsBack(a1, b1, b0) || turnsBack(b1, b0, a0) ||
            turnsBack(b0, a0, a1))
            return true;
    }
    return false;
}

// Twice the loop's signed area (counter-clockwise positive), measured from its first point so
// that the products stay small for loops far from the origin.
double signedArea2(const Vector2Array& loop) {
    double area = 0.0;
    for (int i = 1; i + 1 < loop.count(); ++i)
        area += cross(loop[0], loop[i], loop[i + 1]);
    return area;
}

// Whether the ring runs the other way round than its loop: a hole (or, inset, a stroke) offset
// past the point where it closes up, which the fold repair pulls onto a few spots that still
// enclose a sliver. Each edge can keep its direction and each quad of the band stay convex, yet
// the band between a loop and a ring of the opposite turn covers the sliver twice, so the walls
// on either side of it pass through each other. A ring collapsed onto a point or a line encloses
// nothing and passes.
bool turnsInsideOut(const Vector2Array& loop, const Vector2Array& ring) {
    const double loopArea = signedArea2(loop);
    const double ringArea = signedArea2(ring);
    return loopArea * ringArea < 0.0 && std::fabs(ringArea) > kInsideOutArea * std::fabs(loopArea);
}

// What the trials of one reach share, filled anew by each: the rings offset, the ring of every
// loop (its offset or the loop itself) and which ring lies inside which.
struct ReachTrial {
    RingSet rings;
    std::vector<Vector2Array> made;
    std::vector<const Vector2Array*> ringOf;
    std::vector<char> ringNesting;
};

// Whether the rings of every loop offset by factor x its extreme on one side keep clear: no two
// cross or come too close, none turns an edge round, and each lies inside the same rings as its
// loop lies inside (walls that passed through each other on the way may leave rings that do not
// cross, one swallowing the other).
bool keepsClear(const std::vector<ReachLoop>& loops, const ContourOffsetter& offset, double factor,
                bool outward, const std::vector<char>& nesting, ReachTrial& trial) {
    auto distance = [&](const ReachLoop& loop) {
        return factor * (outward ? loop.outward : loop.inward);
    };
    if (std::none_of(loops.begin(), loops.end(),
                     [&](const ReachLoop& loop) { return distance(loop) != 0.0; }))
        return true;
    RingSet& rings = trial.rings;
    std::vector<Vector2Array>& made = trial.made;
    std::vector<const Vector2Array*>& ringOf = trial.ringOf;
    rings.clear();
    made.resize(loops.size());
    ringOf.resize(loops.size());
    for (size_t i = 0; i < loops.size(); ++i) {
        const double d = distance(loops[i]);
        ringOf[i] = loops[i].points;
        if (d != 0.0) {
            offset(*loops[i].points, d, made[i]);
            if (spoilsAnEdge(*loops[i].points, made[i]) ||
                stripFolds(*loops[i].points, made[i], d) ||
                turnsInsideOut(*loops[i].points, made[i]))
                return false;
            ringOf[i] = &made[i];
        }
        rings.addRing(*ringOf[i]);
    }
    if (rings.collides()) return false;
    containment(ringOf, trial.ringNesting);
    return trial.ringNesting == nesting;
}

}  // namespace

double bevelReachFactor(const std::vector<ReachLoop>& loops, const ContourOffsetter& offset) {
    if (!offset || loops.empty()) return 1.0;
    std::vector<const Vector2Array*> points;
    for (const ReachLoop& loop : loops)
        points.push_back(loop.points);
    std::vector<char> nesting;
    containment(points, nesting);
    ScratchLease<ReachTrial> lease;
    ReachTrial& trial = *lease;
    auto clear = [&](double factor) {
        return keepsClear(loops, offset, factor, true, nesting, trial) &&
               keepsClear(loops, offset, factor, false, nesting, trial);
    };
    if (clear(1.0)) return 1.0;
    double reached = 0.0, blocked = 1.0;
    for (int i = 0; i < kBisections; ++i) {
        const double mid = 0.5 * (reached + blocked);
        if (clear(mid))
            reached = mid;
        else
            blocked = mid;
    }
    return reached;
}
