#include "objects/extrusion_geometry/bevel_reach.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/thread_scratch.h"
#include "geometry/plane_grid.h"

namespace {

// Rounds that halve the shares of the points still colliding; after them such points keep no
// bevel at all.
constexpr int kNarrowingRounds = 10;
// Rounds that widen the narrowed points again, each halving the gap to where they collided.
constexpr int kWideningRounds = 5;
// An edge meeting another has the end that moves it most there narrowed, and the other end too
// when that one moves it by at least this share of as much (with whole shares: when the contact
// lies within a tenth of the edge's length of its middle).
constexpr double kOtherEnd = 2.0 / 3.0;
// Ring edges shrunk under this from a longer loop edge (and not collapsed) have come within the
// rings' clearance of closing up: a ring narrowed to just short of where it turns over would
// leave walls only a weld's width apart.
constexpr double kShortestRingEdge = kRingClearance;
// A wall quad's side shorter than this has no direction to turn by; a corner turning back by a
// sine under this is straight within rounding.
constexpr double kStripSide = 1e-7;
constexpr double kStripSine = 1e-6;
// A ring turned the other way round than its loop counts when it encloses more than this fraction
// of the loop's area; below it the ring is a line or a point within rounding.
constexpr double kInsideOutArea = 1e-9;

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

// Per loop, one flag per point: the points a trial found colliding.
using PointMarks = std::vector<std::vector<char>>;

void markAll(std::vector<char>& marks) {
    std::fill(marks.begin(), marks.end(), char(1));
}

bool anyMarked(const std::vector<char>& marks) {
    return std::any_of(marks.begin(), marks.end(), [](char m) { return m != 0; });
}

void setAll(DoubleArray& shares, double value) {
    std::fill(shares.begin(), shares.end(), value);
}

struct RingEdge {
    Vector2 a, b;
    int ring;
    int index;      // the point the edge starts at; it ends at the next one round the ring
    double along;   // arc length of the ring up to a
    double length;  // from a to b
};

// The parameter along e (0 at its start, 1 at its end) of a point projected onto it.
double along(const RingEdge& e, const Vector2& p) {
    const double dx = e.b[0] - e.a[0], dy = e.b[1] - e.a[1];
    const double l2 = dx * dx + dy * dy;
    if (!(l2 > 0.0)) return 0.5;
    return std::clamp(((p[0] - e.a[0]) * dx + (p[1] - e.a[1]) * dy) / l2, 0.0, 1.0);
}

// Whether the segments cross, and where along each: strictly (each segment's ends on opposite
// sides of the other's line, none on it) or also where an end lies on the other's line. Inlined:
// it runs for every pair of ring edges near each other.
[[gnu::always_inline]] inline bool crossing(const RingEdge& e, const RingEdge& f, bool strict,
                                            double& te, double& tf) {
    const double o1 = cross(e.a, e.b, f.a), o2 = cross(e.a, e.b, f.b);
    const double o3 = cross(f.a, f.b, e.a), o4 = cross(f.a, f.b, e.b);
    const bool crosses = strict ? o1 * o2 < 0.0 && o3 * o4 < 0.0
                                : ((o1 > 0.0) != (o2 > 0.0)) && ((o3 > 0.0) != (o4 > 0.0));
    if (!crosses) return false;
    te = o3 != o4 ? std::clamp(o3 / (o3 - o4), 0.0, 1.0) : 0.5;
    tf = o1 != o2 ? std::clamp(o1 / (o1 - o2), 0.0, 1.0) : 0.5;
    return true;
}

// Whether the segments cross or come within the clearance, and where along each they meet: at
// the crossing, or the mean of the places where one comes within the clearance of the other.
bool contact(const RingEdge& e, const RingEdge& f, double& te, double& tf) {
    if (crossing(e, f, false, te, tf)) return true;
    const double c2 = kRingClearance * kRingClearance;
    double sumE = 0.0, sumF = 0.0;
    int near = 0;
    auto tryPoint = [&](const Vector2& p, const RingEdge& to, double tOwn, bool ownIsE) {
        if (!(pointSegmentSquared(p, to.a, to.b) < c2)) return;
        const double tOther = along(to, p);
        sumE += ownIsE ? tOwn : tOther;
        sumF += ownIsE ? tOther : tOwn;
        ++near;
    };
    tryPoint(e.a, f, 0.0, true);
    tryPoint(e.b, f, 1.0, true);
    tryPoint(f.a, e, 0.0, false);
    tryPoint(f.b, e, 1.0, false);
    if (near == 0) return false;
    te = sumE / near;
    tf = sumF / near;
    return true;
}

// The rings' edges of some length, with where each lies along its ring.
class RingSet {
  public:
    void clear() {
        edges_.clear();
        lengths_.clear();
        counts_.clear();
    }

    // Ring ids follow the order the rings are added in.
    void addRing(const Vector2Array& ring) {
        const int n = ring.count();
        const int id = int(lengths_.size());
        double along = 0.0;
        for (int i = 0; i < n; ++i) {
            const Vector2& a = ring[i];
            const Vector2& b = ring[(i + 1) % n];
            const double length = std::hypot(b[0] - a[0], b[1] - a[1]);
            if (length > 0.0) edges_.push_back({a, b, id, i, along, length});
            along += length;
        }
        lengths_.push_back(along);
        counts_.push_back(n);
    }

    // Marks the ends of every edge that collides with another that move it most at the contact
    // under the shares (ring i being loop i's), counting only a strict crossing between edges of
    // one ring that lie within a few clearances of each other along it (they meet at a corner),
    // and leaving out pairs of edges both of fixed rings (which no narrowing moves); fixed rings
    // are not marked. Whether any pair collided.
    bool markCollisions(const std::vector<char>& fixed, const std::vector<DoubleArray>& shares,
                        PointMarks& marks) const {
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
        for (int i = 0; i < n; ++i) {
            cells(i, [&](int c) {
                for (int k = start[c]; k < start[c + 1]; ++k) {
                    const int j = list[k];
                    if (j <= i || seenFrom[j] == i) continue;
                    seenFrom[j] = i;
                    const RingEdge& e = edges_[i];
                    const RingEdge& f = edges_[j];
                    if (fixed[e.ring] && fixed[f.ring]) continue;
                    // Edges near each other along their ring come within the clearance where
                    // they meet at a corner, but must still not cross: two long edges joined by
                    // one a hair long (the narrow end of a slit) cross when one of its ends
                    // moves past the other's edge.
                    double te = 0.0, tf = 0.0;
                    if (neighbours(e, f)) {
                        // Edges that share an end (nearly every such pair) cannot cross.
                        if (e.b == f.a || f.b == e.a || !crossing(e, f, true, te, tf)) continue;
                    } else if (!contact(e, f, te, tf)) {
                        continue;
                    }
                    // A contact that no end's offset moves lies in the face's own loops (two
                    // contours touching, or a contour touching itself): no narrowing clears it,
                    // and the walls rise from it as the face lies.
                    if (movement(e, te, fixed, shares) == 0.0 && movement(f, tf, fixed, shares) == 0.0)
                        continue;
                    if (!fixed[e.ring]) mark(e, te, shares[e.ring], marks);
                    if (!fixed[f.ring]) mark(f, tf, shares[f.ring], marks);
                    hit = true;
                }
            });
        }
        return hit;
    }

  private:
    // How much of their offsets the edge's ends move the place t along it: nothing on a fixed ring.
    double movement(const RingEdge& e, double t, const std::vector<char>& fixed,
                    const std::vector<DoubleArray>& shares) const {
        if (fixed[e.ring]) return 0.0;
        const DoubleArray& s = shares[e.ring];
        return (1.0 - t) * s[e.index] + t * s[(e.index + 1) % counts_[e.ring]];
    }

    // Marks the ends of the edge by how far each moves the place where it met another: its share
    // weighed by its nearness there. A long edge whose end strays into another ring is mended
    // by narrowing that end; once that end has given so much that the other one moves the
    // contact as far, the other gives as well, so that a contact far along a long edge (a
    // stroke's side passing a corner of another stroke) is cleared by both its ends instead of
    // one end narrowed to nothing and the contact kept.
    void mark(const RingEdge& e, double t, const DoubleArray& shares, PointMarks& marks) const {
        std::vector<char>& ring = marks[e.ring];
        const int next = (e.index + 1) % counts_[e.ring];
        const double start = (1.0 - t) * shares[e.index], end = t * shares[next];
        const double most = std::max(start, end);
        if (!(start < kOtherEnd * most)) ring[e.index] = 1;
        if (!(end < kOtherEnd * most)) ring[next] = 1;
    }

    // Edges of one ring whose ends lie within a few clearances of each other along the ring.
    bool neighbours(const RingEdge& e, const RingEdge& f) const {
        if (e.ring != f.ring) return false;
        const double total = lengths_[e.ring];
        const double lo = std::min(e.along, f.along);
        const double hi = std::max(e.along, f.along);
        const double loLength = e.along < f.along ? e.length : f.length;
        const double hiLength = e.along < f.along ? f.length : e.length;
        const double gapForward = hi - (lo + loLength);
        const double gapAround = total - (hi + hiLength) + lo;
        const double near = 4.0 * kRingClearance;
        return gapForward < near || gapAround < near;
    }

    std::vector<RingEdge> edges_;
    std::vector<double> lengths_;
    std::vector<int> counts_;
    // markCollisions's buckets of edges by grid cell, kept between its calls.
    mutable std::vector<int> start_, list_, fill_, seenFrom_;
};

// Marks the ends of every edge of the ring that runs against the loop's edge it was offset from,
// or has shrunk to a sliver: the offset went past (or up to) where the edge shrinks to nothing (a
// stroke inset by more than half its width, a notch filled past its end), and the wall between
// them twists through itself or leaves an edge too short to weld. Edges the offset or its repair
// collapsed onto one point run nowhere and pass. Whether any did.
bool markSpoiledEdges(const Vector2Array& loop, const Vector2Array& ring,
                      std::vector<char>& marks) {
    const int n = loop.count();
    if (ring.count() != n) return false;
    const double shortest2 = kShortestRingEdge * kShortestRingEdge;
    bool hit = false;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const double dx = loop[j][0] - loop[i][0], dy = loop[j][1] - loop[i][1];
        const double ex = ring[j][0] - ring[i][0], ey = ring[j][1] - ring[i][1];
        const double e2 = ex * ex + ey * ey;
        if (dx * ex + dy * ey < 0.0 || (e2 > 0.0 && e2 < shortest2 && dx * dx + dy * dy > e2)) {
            marks[i] = marks[j] = 1;
            hit = true;
        }
    }
    return hit;
}

// Marks the corners of every quad of the flat of wall between the loop and its ring, offset by
// the distance, that folds over itself. Each quad (a loop edge, the ring edge offset from it)
// must turn at every corner the way the offset goes, or not at all (a side of no length, a run
// the fold repair collapsed onto one point): the quads of simple rings that all turn one way
// cover the band between the rings once, so none lies over another. A quad turned over, or
// twisted into a bowtie, is where a notch tighter than the reach makes the wall cross itself
// although both rings are simple; the fast mitre cuts the steps and slopes between the loop and
// the ring from this band, so they fold where it does. Whether any did.
bool markFoldedQuads(const Vector2Array& loop, const Vector2Array& ring, double distance,
                     std::vector<char>& marks) {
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
    bool hit = false;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        const Vector2 &a0 = loop[i], &a1 = loop[j], &b1 = ring[j], &b0 = ring[i];
        if (turnsBack(a0, a1, b1) || turnsBack(a1, b1, b0) || turnsBack(b1, b0, a0) ||
            turnsBack(b0, a0, a1)) {
            marks[i] = marks[j] = 1;
            hit = true;
        }
    }
    return hit;
}

// Marks the points where the ring doubles back on itself: two edges of some length, with only
// edges of none between them, running back along one line (a corner's two offsets met by the
// stretch between two corners collapsed onto one of them). The walls on such a spike lie back
// to back, each of their edges used four times; no band quad turns over and the spike's edges,
// neighbours along the ring, are never tested against each other. Whether any did.
bool markDoubledBack(const Vector2Array& ring, std::vector<char>& marks) {
    const int n = ring.count();
    int first = 0;
    while (first < n && ring[(first + 1) % n] == ring[first])
        ++first;
    if (first == n) return false;
    bool hit = false;
    // Each edge of some length against the one before it, the first against the last.
    int previous = first;
    double px = ring[(first + 1) % n][0] - ring[first][0];
    double py = ring[(first + 1) % n][1] - ring[first][1];
    for (int step = 1; step <= n; ++step) {
        const int k = (first + step) % n;
        const double ux = ring[(k + 1) % n][0] - ring[k][0];
        const double uy = ring[(k + 1) % n][1] - ring[k][1];
        if (ux == 0.0 && uy == 0.0) continue;
        if (px * ux + py * uy < 0.0 &&
            std::fabs(px * uy - py * ux) <= kStripSine * std::hypot(px, py) * std::hypot(ux, uy)) {
            for (int j = previous;; j = (j + 1) % n) {
                marks[j] = 1;
                if (j == (k + 1) % n) break;
            }
            hit = true;
        }
        previous = k;
        px = ux;
        py = uy;
    }
    return hit;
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

// What the trials of one set of loops share: the full offsets of every loop at both extremes
// (made once: a trial only narrows them), the rings a trial made, and the search's shares.
struct ReachTrial {
    std::vector<Vector2Array> full[2];  // outward, inward; empty where that extreme is 0
    std::vector<DoubleArray> lengths;   // per loop, the length of the edge from each point
    std::vector<Vector2Array> made;
    std::vector<const Vector2Array*> points, ringOf;
    std::vector<char> nesting, ringNesting;
    std::vector<char> fixed;  // per loop: its ring is the loop itself
    RingSet rings;
    PointMarks marks;
    std::vector<DoubleArray> tried, collidedAt;
    // Per loop, the full offsets at its steps' widths other than 0 and the extremes.
    std::vector<std::vector<std::pair<double, Vector2Array>>> levels;
    Vector2Array stepRings[2];
};

double extreme(const ReachLoop& loop, int side) {
    return side == 0 ? loop.outward : loop.inward;
}

// The largest sideways offset of the loop either way.
double reachOf(const ReachLoop& loop) {
    return std::max(loop.outward, -loop.inward);
}

bool allZero(const DoubleArray& shares) {
    return std::all_of(shares.begin(), shares.end(), [](double s) { return s == 0.0; });
}

// The ring of loop i at one extreme under its shares (whole: every share 1, the full offset
// itself), checked on its own (its edges and its band); null when the loop's ring is the loop
// itself (no offset that way, or every share 0).
const Vector2Array* narrowedRing(const std::vector<ReachLoop>& loops, int i, int side,
                                 const DoubleArray& shares, bool whole, ReachTrial& trial,
                                 bool& hit) {
    const Vector2Array& points = *loops[i].points;
    const Vector2Array& full = trial.full[side][i];
    const double d = extreme(loops[i], side);
    if (d == 0.0 || full.count() != points.count() || (!whole && allZero(shares))) return nullptr;
    Vector2Array& made = trial.made[i];
    if (!whole) {
        made.setCount(points.count());
        for (int k = 0; k < points.count(); ++k)
            made[k] = narrowedPoint(points[k], full[k], shares[k]);
    }
    const Vector2Array& ring = whole ? full : made;
    std::vector<char>& marks = trial.marks[i];
    hit |= markSpoiledEdges(points, ring, marks);
    hit |= markFoldedQuads(points, ring, d, marks);
    hit |= markDoubledBack(ring, marks);
    if (turnsInsideOut(points, ring)) {
        markAll(marks);
        hit = true;
    }
    return &ring;
}

// Marks the points of the loops whose rings at one extreme, under the shares, collide; whether
// any did. Loops whose ring is the loop itself are never marked (the face's own loops are as
// they are).
bool markSide(const std::vector<ReachLoop>& loops, int side,
              const std::vector<DoubleArray>& shares, bool whole, ReachTrial& trial) {
    const int count = int(loops.size());
    // Rings that are all their loops (no offset this way) keep clear as the face does.
    if (std::none_of(loops.begin(), loops.end(),
                     [side](const ReachLoop& loop) { return extreme(loop, side) != 0.0; }))
        return false;
    bool hit = false;
    RingSet& rings = trial.rings;
    rings.clear();
    std::vector<char>& fixed = trial.fixed;
    for (int i = 0; i < count; ++i) {
        const Vector2Array* ring = narrowedRing(loops, i, side, shares[i], whole, trial, hit);
        fixed[i] = ring == nullptr;
        trial.ringOf[i] = ring ? ring : loops[i].points;
        rings.addRing(*trial.ringOf[i]);
    }
    if (std::all_of(fixed.begin(), fixed.end(), [](char f) { return f != 0; })) return hit;
    hit |= rings.markCollisions(fixed, shares, trial.marks);
    if (hit) return true;
    // Walls that passed through each other on the way may leave rings that do not cross, one
    // swallowing the other: each ring must lie inside the same rings as its loop.
    containment(trial.ringOf, trial.ringNesting);
    for (int i = 0; i < count; ++i) {
        for (int j = 0; j < count; ++j) {
            const size_t at = size_t(i) * count + j;
            if (trial.ringNesting[at] == trial.nesting[at] || (fixed[i] && fixed[j])) continue;
            if (!fixed[i]) markAll(trial.marks[i]);
            if (!fixed[j]) markAll(trial.marks[j]);
            hit = true;
        }
    }
    return hit;
}

// The full offset of loop i at the distance, one of its extremes or its steps' widths (null for
// 0 and for a width not prepared).
const Vector2Array* fullOffset(const std::vector<ReachLoop>& loops, int i, double d,
                               const ReachTrial& trial) {
    if (d == 0.0) return nullptr;
    for (int side = 0; side < 2; ++side)
        if (d == extreme(loops[i], side)) return &trial.full[side][i];
    for (const auto& level : trial.levels[i])
        if (level.first == d) return &level.second;
    return nullptr;
}

// The ring of loop i at the distance under its shares into out; the loop itself at 0.
const Vector2Array& ringAt(const std::vector<ReachLoop>& loops, int i, double d,
                           const DoubleArray& shares, const ReachTrial& trial, Vector2Array& out) {
    const Vector2Array& points = *loops[i].points;
    const Vector2Array* full = fullOffset(loops, i, d, trial);
    if (!full || full->count() != points.count()) return points;
    out.setCount(points.count());
    for (int k = 0; k < points.count(); ++k)
        out[k] = narrowedPoint(points[k], (*full)[k], shares[k]);
    return out;
}

// Marks the points of every quad of a flat step's band (between the rings at its two widths, on
// one side of the loop) that folds over itself, but for the band from the loop to an extreme,
// which narrowedRing checks; whether any did.
bool markFoldedSteps(const std::vector<ReachLoop>& loops, const std::vector<DoubleArray>& shares,
                     ReachTrial& trial) {
    bool hit = false;
    for (size_t i = 0; i < loops.size(); ++i) {
        if (!loops[i].steps) continue;
        for (const BevelStep& step : *loops[i].steps) {
            const double inner = std::fabs(step.from) < std::fabs(step.to) ? step.from : step.to;
            const double outer = inner == step.from ? step.to : step.from;
            if (inner * outer < 0.0 || outer == 0.0) continue;
            if (inner == 0.0 && (outer == loops[i].outward || outer == loops[i].inward)) continue;
            const Vector2Array& a = ringAt(loops, int(i), inner, shares[i], trial, trial.stepRings[0]);
            const Vector2Array& b = ringAt(loops, int(i), outer, shares[i], trial, trial.stepRings[1]);
            hit |= markFoldedQuads(a, b, outer, trial.marks[i]);
        }
    }
    return hit;
}

// Marks the points whose rings collide at either extreme, or whose steps fold, under the shares
// (whole: every share is 1); whether any did.
bool markCollisions(const std::vector<ReachLoop>& loops, const std::vector<DoubleArray>& shares,
                    ReachTrial& trial, bool whole = false) {
    for (size_t i = 0; i < loops.size(); ++i)
        trial.marks[i].assign(size_t(loops[i].points->count()), 0);
    const bool outward = markSide(loops, 0, shares, whole, trial);
    const bool inward = markSide(loops, 1, shares, whole, trial);
    const bool steps = markFoldedSteps(loops, shares, trial);
    return outward || inward || steps;
}

// Whether the full offsets of the loop bring points k and k + 1 onto one place (the fold repair
// collapsed a run there).
bool collapsedPair(const ReachTrial& trial, int loop, int k, int next) {
    for (const std::vector<Vector2Array>& full : trial.full) {
        const Vector2Array& ring = full[loop];
        if (ring.count() > std::max(k, next) && ring[k] == ring[next]) return true;
    }
    return false;
}

// Keeps the shares of loop i within a slope of 1 / reach per unit of length of each other, so
// that a narrowing tapers along the loop at most as fast as the wall moves sideways instead of
// stepping, and equal along the runs a full offset collapsed onto one point. Shares only fall.
void smoothShares(const std::vector<ReachLoop>& loops, int i, const ReachTrial& trial,
                  DoubleArray& shares) {
    const int n = shares.count();
    const double reach = reachOf(loops[i]);
    if (n < 2 || !(reach > 0.0)) return;
    const DoubleArray& lengths = trial.lengths[i];
    for (int k = 0; k < 2 * n; ++k) {
        const int a = k % n, b = (k + 1) % n;
        shares[b] = std::min(shares[b], shares[a] + lengths[a] / reach);
    }
    for (int k = 2 * n - 1; k >= 0; --k) {
        const int a = k % n, b = (k + 1) % n;
        shares[a] = std::min(shares[a], shares[b] + lengths[a] / reach);
    }
    for (int k = 0; k < 2 * n; ++k) {
        const int a = k % n, b = (k + 1) % n;
        if (collapsedPair(trial, i, a, b)) shares[b] = std::min(shares[b], shares[a]);
    }
    for (int k = 2 * n - 1; k >= 0; --k) {
        const int a = k % n, b = (k + 1) % n;
        if (collapsedPair(trial, i, a, b)) shares[a] = std::min(shares[a], shares[b]);
    }
}

// Narrows the marked points: each keeps half its share (none in the last round), remembering the
// share it collided at.
void narrowMarked(const std::vector<ReachLoop>& loops, bool last, ReachTrial& trial,
                  std::vector<DoubleArray>& shares) {
    for (size_t i = 0; i < loops.size(); ++i) {
        const std::vector<char>& marks = trial.marks[i];
        if (!anyMarked(marks)) continue;
        DoubleArray& s = shares[i];
        for (int k = 0; k < s.count(); ++k) {
            if (!marks[k]) continue;
            trial.collidedAt[i][k] = std::min(trial.collidedAt[i][k], s[k]);
            s[k] = last ? 0.0 : 0.5 * s[k];
        }
        smoothShares(loops, int(i), trial, s);
    }
}

// Halves the shares of the points still colliding until every ring keeps clear; points that
// still collide after the last round lose their bevel, then whole loops, then every loop (the
// loops themselves always keep clear).
void narrowUntilClear(const std::vector<ReachLoop>& loops, ReachTrial& trial,
                      std::vector<DoubleArray>& shares) {
    for (int round = 0; round <= kNarrowingRounds; ++round) {
        narrowMarked(loops, round == kNarrowingRounds, trial, shares);
        if (!markCollisions(loops, shares, trial)) return;
    }
    for (size_t i = 0; i < loops.size(); ++i) {
        const std::vector<char>& marks = trial.marks[i];
        if (anyMarked(marks)) setAll(shares[i], 0.0);
    }
    if (!markCollisions(loops, shares, trial)) return;
    for (DoubleArray& s : shares)
        setAll(s, 0.0);
}

// Widens the narrowed points again, each round halfway back to the share it collided at, keeping
// a widening only when every ring stays clear; a trial that collides is tried once more with the
// points it marked left as they were.
void widenWhileClear(const std::vector<ReachLoop>& loops, ReachTrial& trial,
                     std::vector<DoubleArray>& shares) {
    std::vector<DoubleArray>& tried = trial.tried;
    for (int round = 0; round < kWideningRounds; ++round) {
        tried = shares;
        for (size_t i = 0; i < loops.size(); ++i) {
            for (int k = 0; k < tried[i].count(); ++k)
                tried[i][k] = 0.5 * (shares[i][k] + trial.collidedAt[i][k]);
            smoothShares(loops, int(i), trial, tried[i]);
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (!markCollisions(loops, tried, trial)) {
                shares = tried;
                break;
            }
            for (size_t i = 0; i < loops.size(); ++i) {
                bool reverted = false;
                for (int k = 0; k < tried[i].count(); ++k) {
                    if (!trial.marks[i][k]) continue;
                    trial.collidedAt[i][k] = std::min(trial.collidedAt[i][k], tried[i][k]);
                    tried[i][k] = shares[i][k];
                    reverted = true;
                }
                if (reverted) smoothShares(loops, int(i), trial, tried[i]);
            }
        }
    }
}

// The narrowest share and the share kept along the loops with a bevel.
void summarise(const std::vector<ReachLoop>& loops, const ReachTrial& trial, BevelShares& shares) {
    BevelKept& out = shares.kept;
    double weighed = 0.0, length = 0.0;
    for (size_t i = 0; i < loops.size(); ++i) {
        if (!(reachOf(loops[i]) > 0.0)) continue;
        const DoubleArray& s = shares.loops[i];
        const DoubleArray& lengths = trial.lengths[i];
        const int n = s.count();
        bool narrowed = false;
        for (int k = 0; k < n; ++k) {
            const double around = 0.5 * (lengths[k] + lengths[(k + n - 1) % n]);
            weighed += around * s[k];
            length += around;
            out.narrowest = std::min(out.narrowest, s[k]);
            narrowed |= s[k] < 1.0;
        }
        out.narrowedLoops += narrowed;
    }
    out.kept = length > 0.0 ? weighed / length : 1.0;
}

// The full offsets, edge lengths and nesting of the loops, and room for the trials.
void prepareTrial(const std::vector<ReachLoop>& loops, const ContourOffsetter& offset,
                  ReachTrial& trial) {
    const size_t count = loops.size();
    for (int side = 0; side < 2; ++side) {
        trial.full[side].resize(count);
        for (size_t i = 0; i < count; ++i) {
            const double d = extreme(loops[i], side);
            trial.full[side][i].setCount(0);
            if (d != 0.0) offset(*loops[i].points, d, trial.full[side][i]);
        }
    }
    // The steps' widths other than the extremes, offset once like them.
    trial.levels.resize(count);
    for (size_t i = 0; i < count; ++i) {
        trial.levels[i].clear();
        if (!loops[i].steps) continue;
        for (const BevelStep& step : *loops[i].steps) {
            for (double d : {step.from, step.to}) {
                if (d == 0.0 || d == loops[i].outward || d == loops[i].inward) continue;
                auto& levels = trial.levels[i];
                if (std::any_of(levels.begin(), levels.end(),
                                [d](const auto& level) { return level.first == d; }))
                    continue;
                levels.emplace_back(d, Vector2Array());
                offset(*loops[i].points, d, levels.back().second);
            }
        }
    }
    trial.marks.resize(count);
    trial.made.resize(count);
    trial.ringOf.resize(count);
    trial.fixed.resize(count);
    trial.points.resize(count);
    for (size_t i = 0; i < count; ++i)
        trial.points[i] = loops[i].points;
    containment(trial.points, trial.nesting);
}

// The edge lengths and the shares collided at, which only a narrowing needs.
void prepareNarrowing(const std::vector<ReachLoop>& loops, ReachTrial& trial) {
    const size_t count = loops.size();
    trial.lengths.resize(count);
    trial.collidedAt.resize(count);
    for (size_t i = 0; i < count; ++i) {
        const Vector2Array& p = *loops[i].points;
        const int n = p.count();
        trial.lengths[i].setCount(n);
        for (int k = 0; k < n; ++k) {
            const Vector2& a = p[k];
            const Vector2& b = p[(k + 1) % n];
            trial.lengths[i][k] = std::hypot(b[0] - a[0], b[1] - a[1]);
        }
        trial.collidedAt[i].setCount(n);
        setAll(trial.collidedAt[i], 1.0);
    }
}

}  // namespace

void findBevelShares(const std::vector<ReachLoop>& loops, const ContourOffsetter& offset,
                     BevelShares& out) {
    // The arrays of the last call are refilled: the side walls keep them from glyph to glyph.
    out.kept = BevelKept();
    out.loops.resize(loops.size());
    for (size_t i = 0; i < loops.size(); ++i) {
        out.loops[i].setCount(loops[i].points->count());
        setAll(out.loops[i], 1.0);
    }
    if (!offset || std::none_of(loops.begin(), loops.end(), [](const ReachLoop& loop) {
            return loop.outward != 0.0 || loop.inward != 0.0;
        }))
        return;
    ScratchLease<ReachTrial> lease;
    ReachTrial& trial = *lease;
    prepareTrial(loops, offset, trial);
    if (!markCollisions(loops, out.loops, trial, true)) return;
    prepareNarrowing(loops, trial);
    narrowUntilClear(loops, trial, out.loops);
    widenWhileClear(loops, trial, out.loops);
    summarise(loops, trial, out);
}
