#include "objects/extrusion_geometry/contour_offset.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry/edge_line.h"
#include "objects/extrusion_geometry/contour_folds.h"

namespace contouroffset {
namespace {

constexpr double kPi = 3.14159265358979323846;
// Corners turning by more than this (degrees) are sharp.
constexpr double kSharpTurn = 30.0;
// Neighbours closer than this make a sharp corner take one edge's normal instead of the mitre.
constexpr double kNearNeighbour = 0.01;
// Straight on: the mitre is not intersected.
constexpr double kStraightDot = 0.9999;
// The bisection stops when its interval is shorter than this.
constexpr double kBisectionInterval = 0.001;
// A folded run moves to where the offsets on either side of it meet only when that point lies
// within this many offset distances of every point of the run.
constexpr double kJogReach = 1.5;
// ... and only for offsets up to this, the size of the face's own growth.
constexpr double kLargestJogOffset = 0.05;
// A folded run keeps two corners only when the searches from its two ends stop farther apart than
// this many offset distances: closer, they found one corner of the true offset within the search's
// slack.
constexpr double kDistinctCorners = 0.05;
// Mode 2 collapses a run only when it ends this close (in points around the loop) to the edge
// that stops it.
constexpr int kFanReach = 6;

double squaredDistance(const Vector2& a, const Vector2& b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    return dx * dx + dy * dy;
}

Vector2 unitOf(const Vector2& v) {
    const double length = std::hypot(v[0], v[1]);
    if (!(length > 0.0)) return {0.0, 0.0};
    return {v[0] / length, v[1] / length};
}

Vector2 along(const Vector2& p, const Vector2& direction, double distance) {
    return {p[0] + direction[0] * distance, p[1] + direction[1] * distance};
}

Vector2 midpoint(const Vector2& a, const Vector2& b) {
    return {0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1])};
}

bool isFinite(const Vector2& p) {
    return std::isfinite(p[0]) && std::isfinite(p[1]);
}

// The loop's points with every point that is not finite replaced by the nearest finite one before
// it (after it for the leading ones).
void finitePoints(const Vector2Array& loop, std::vector<Vector2>& points) {
    points.assign(loop.begin(), loop.end());
    int firstFinite = -1;
    for (int i = 0; i < int(points.size()); ++i) {
        if (isFinite(points[i])) {
            firstFinite = i;
            break;
        }
    }
    if (firstFinite < 0) {
        for (Vector2& p : points)
            p = {0.0, 0.0};
        return;
    }
    for (int i = 0; i < firstFinite; ++i)
        points[i] = points[firstFinite];
    for (int i = firstFinite + 1; i < int(points.size()); ++i) {
        if (!isFinite(points[i])) points[i] = points[i - 1];
    }
}

// The loop's edges (edge e runs from point e to point e + 1) and, for every point, the nearest
// edge of some length before and after it.
struct LoopEdges {
    std::vector<EdgeLine> lines;
    std::vector<int> incoming;  // per point
    std::vector<int> outgoing;  // per point
    std::vector<char> hasLength;  // per edge

    // False when no edge has a length.
    bool build(const std::vector<Vector2>& points) {
        const int n = int(points.size());
        lines.resize(n);
        hasLength.resize(n);
        int anyEdge = -1;
        for (int e = 0; e < n; ++e) {
            lines[e].set(points[e], points[(e + 1) % n]);
            hasLength[e] = squaredDistance(points[e], points[(e + 1) % n]) > kZeroEdgeSquared;
            if (hasLength[e]) anyEdge = e;
        }
        if (anyEdge < 0) return false;
        incoming.assign(n, anyEdge);
        outgoing.assign(n, anyEdge);
        // Point i's incoming edge is the last edge of length up to i - 1; walking twice round
        // carries the last one of the loop over to the first points.
        int last = anyEdge;
        for (int k = 0; k < 2 * n; ++k) {
            const int i = k % n;
            const int before = (i + n - 1) % n;
            if (hasLength[before]) last = before;
            incoming[i] = last;
        }
        int next = anyEdge;
        for (int k = 2 * n - 1; k >= 0; --k) {
            const int i = k % n;
            if (hasLength[i]) next = i;
            outgoing[i] = next;
        }
        return true;
    }
};

Vector2 rightNormal(const EdgeLine& line) {
    return {-line.normal()[0], -line.normal()[1]};
}

// Where the two edge lines meet once both are moved to the right by the distance; the outgoing
// line's normal offset of p when they are parallel.
Vector2 mitre(const EdgeLine& in, const EdgeLine& out, const Vector2& p, double distance) {
    double t = 0.0;
    Vector2 point;
    if (in.shifted(-distance).intersectLine(out.shifted(-distance), t, point)) return point;
    return along(p, rightNormal(out), distance);
}

Vector2 offsetPoint(const std::vector<Vector2>& points, const LoopEdges& edges, int i,
                    double distance, CornerRule rule) {
    const int n = int(points.size());
    const Vector2& p = points[i];
    const EdgeLine& in = edges.lines[edges.incoming[i]];
    const EdgeLine& out = edges.lines[edges.outgoing[i]];
    const Vector2 a = unitOf(in.direction()), b = unitOf(out.direction());
    const double cross = a[0] * b[1] - a[1] * b[0];
    const double dot = a[0] * b[0] + a[1] * b[1];
    const double turn = std::atan2(cross, dot) * 180.0 / kPi;
    const bool sharp = (rule == CornerRule::kFace && distance < 0.0) ? turn > kSharpTurn
                                                                      : turn < -kSharpTurn;
    if (sharp) {
        const double nearSquared = kNearNeighbour * kNearNeighbour;
        if (squaredDistance(points[(i + n - 1) % n], p) < nearSquared)
            return along(p, rightNormal(out), distance);
        if (squaredDistance(points[(i + 1) % n], p) < nearSquared)
            return along(p, rightNormal(in), distance);
    }
    if (dot <= kStraightDot) return mitre(in, out, p, distance);
    return along(p, rightNormal(out), distance);
}

// Two close points forming one sharp right-turning corner (a doubled corner): the mitre of the
// edges on either side of the pair, when it does not fold. Used when every point folded.
bool unfoldDoubledCorners(const std::vector<Vector2>& points, const LoopEdges& edges,
                          double distance, const FoldTest& folds, std::vector<Vector2>& offset,
                          std::vector<char>& folded) {
    const int n = int(points.size());
    const double sharpCross = std::sin(-10.0 * kPi / 180.0);
    bool unfolded = false;
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        if (!(squaredDistance(points[j], points[i]) < kNearNeighbour * kNearNeighbour)) continue;
        const EdgeLine& in = edges.lines[edges.incoming[i]];
        const EdgeLine& out = edges.lines[edges.outgoing[j]];
        const Vector2 a = unitOf(in.direction()), b = unitOf(out.direction());
        if (!(a[0] * b[1] - a[1] * b[0] < sharpCross)) continue;
        double t = 0.0;
        Vector2 point;
        if (!in.shifted(-distance).intersectLine(out.shifted(-distance), t, point)) continue;
        if (!isFinite(point) || folds(point)) continue;
        offset[i] = offset[j] = point;
        folded[i] = folded[j] = 0;
        unfolded = true;
    }
    return unfolded;
}

// The arrays of one offset. The bevels offset every loop of every glyph several times, so each
// thread keeps them from one offset to the next.
struct OffsetWorkspace {
    std::vector<Vector2> points, offset, before;
    LoopEdges edges;
    FoldTest::Storage folds;
    std::vector<char> folded, foldedPair;
    std::vector<int> foldEdge;
};

// The thread's workspace while the lease lasts; a lease taken while the thread's workspace is out
// (offsets do not nest today) gets a workspace of its own.
class WorkspaceLease {
  public:
    WorkspaceLease() : work_(taken() ? own_ : threadWorkspace()), leased_(!taken()) {
        taken() = true;
    }
    ~WorkspaceLease() {
        if (leased_) taken() = false;
    }
    WorkspaceLease(const WorkspaceLease&) = delete;
    WorkspaceLease& operator=(const WorkspaceLease&) = delete;

    OffsetWorkspace& work() { return work_; }

  private:
    static OffsetWorkspace& threadWorkspace() {
        thread_local OffsetWorkspace workspace;
        return workspace;
    }
    static bool& taken() {
        thread_local bool out = false;
        return out;
    }

    OffsetWorkspace own_;
    OffsetWorkspace& work_;
    bool leased_;
};

// The search from the point before a folded run stops only once a probe comes closer than
// kFoldFactor times the distance to the outline, so it can run that slack past the offset point
// after the run when that point lies on the search's own line (the run's last corner all but
// straight): the ring would then turn back on itself there, and the walls on the turned-back
// sliver would cross the next edge's. Such an overshoot stops at that point instead.
void stopAtPointAfterRun(const Vector2& from, const Vector2& after, double distance,
                         Vector2& found) {
    const double slack = (1.0 - kFoldFactor) * distance;
    const double dx = found[0] - from[0], dy = found[1] - from[1];
    const double length2 = dx * dx + dy * dy;
    if (!(length2 > 0.0)) return;
    const double t = ((after[0] - from[0]) * dx + (after[1] - from[1]) * dy) / length2;
    if (!(t > 0.0 && t < 1.0)) return;
    const double cross = (after[0] - from[0]) * dy - (after[1] - from[1]) * dx;
    const double past = (1.0 - t) * std::sqrt(length2);
    // Within the slack of the line, and no farther back than the slack lets a probe run while it
    // closes on the outline at a twentieth of its own speed or faster.
    if (cross * cross <= slack * slack * length2 && past <= 20.0 * slack) found = after;
}

// A folded run between two unfolded points where the outline jogs (a short edge turning back):
// the offsets of the edges on either side of the run, which both keep their direction, meet at
// one point past the jog. When that point folds nothing and lies ahead of the offset point before
// the run and behind the one after it, the run moves there: stopped where the search from the
// point before first folded, the run would leave the next edge's offset at a slant, outside the
// face's offset by up to the jog's length.
void swallowJog(const std::vector<Vector2>& points, const LoopEdges& edges, double distance,
                const FoldTest& folds, int previous, int runEnd, const std::vector<Vector2>& offset,
                Vector2& found) {
    const int n = int(points.size());
    const int after = (runEnd + 1) % n;
    const EdgeLine& in = edges.lines[edges.incoming[previous]];
    const EdgeLine& out = edges.lines[edges.outgoing[runEnd]];
    double t = 0.0;
    Vector2 meet;
    if (!in.shifted(-distance).intersectLine(out.shifted(-distance), t, meet)) return;
    if (!isFinite(meet) || folds(meet) > 0) return;
    // Only at the jog itself: a meeting point farther off is another shape's (a notch, a bay).
    const double reach = kJogReach * kJogReach * distance * distance;
    for (int r = (previous + 1) % n; r != after; r = (r + 1) % n) {
        if (!(squaredDistance(meet, points[r]) <= reach)) return;
    }
    const Vector2& a = offset[previous];
    const Vector2& b = offset[after];
    const Vector2& u = in.direction();
    const Vector2& v = out.direction();
    const bool ahead = (meet[0] - a[0]) * u[0] + (meet[1] - a[1]) * u[1] >= 0.0;
    const bool behind = (b[0] - meet[0]) * v[0] + (b[1] - meet[1]) * v[1] >= 0.0;
    if (ahead && behind) found = meet;
}

// The farthest position from `from` towards `to` that does not fold (`from` itself when every
// position does); stopEdge, the edge tried first, becomes the last edge that stopped the search.
// Inlined: it runs once or twice per folded run of every offset.
[[gnu::always_inline]] inline Vector2 farthestUnfolded(const FoldTest& folds, const Vector2& from,
                                                       const Vector2& to, int& stopEdge) {
    double reached = 0.0, blocked = 1.0;
    while (blocked - reached >= kBisectionInterval) {
        const double t = 0.5 * (reached + blocked);
        const Vector2 probe = {from[0] + t * (to[0] - from[0]), from[1] + t * (to[1] - from[1])};
        const int e = folds(probe, stopEdge);
        if (e > 0) {
            blocked = t;
            stopEdge = e - 1;
        } else {
            reached = t;
        }
    }
    return {from[0] + reached * (to[0] - from[0]), from[1] + reached * (to[1] - from[1])};
}

// A folded run between two unfolded points collapses onto the farthest point the search from the
// point before it reaches. At the bottom of a notch whose floor is wider than the offset fills
// (two sides far from parallel, a floor between them), the search from the point after the run
// stops at another corner of the true offset: the floor's offset runs between the two. One point
// for the whole run drew the ring from the first corner straight to the far side's next point,
// outside the true offset by up to the offset distance along that whole side. Where the two
// searches stop well apart and the chord between them folds nothing, the run is split at its
// loop edge that runs most along that chord: the points before the split keep the first corner,
// the rest move to the second.
void keepFarCorner(const std::vector<Vector2>& points, double distance, const FoldTest& folds,
                   int first, int runLength, const std::vector<Vector2>& before,
                   std::vector<Vector2>& offset) {
    if (runLength < 2) return;
    const int n = int(points.size());
    const int runEnd = (first + runLength - 1) % n;
    // The offset of a notch's floor is shorter than the floor: a run whose ends lie closer than
    // the corners must (nearly every run: the two points of a doubled corner) has one corner.
    const double shortest = kDistinctCorners * distance;
    if (!(squaredDistance(points[first], points[runEnd]) > shortest * shortest)) return;
    const Vector2& near = offset[first];
    int stopEdge = -1;
    const Vector2 far = farthestUnfolded(folds, offset[(runEnd + 1) % n], before[runEnd], stopEdge);
    const double cx = far[0] - near[0], cy = far[1] - near[1];
    if (!(cx * cx + cy * cy > kDistinctCorners * kDistinctCorners * distance * distance)) return;
    for (double t : {0.25, 0.5, 0.75}) {
        if (folds({near[0] + t * cx, near[1] + t * cy}) > 0) return;
    }
    // The run's loop edge running farthest along the chord, from point split to split + 1.
    int split = -1;
    double most = 0.0;
    for (int r = 0; r + 1 < runLength; ++r) {
        const Vector2& a = points[(first + r) % n];
        const Vector2& b = points[(first + r + 1) % n];
        const double along = (b[0] - a[0]) * cx + (b[1] - a[1]) * cy;
        if (along > most) {
            most = along;
            split = r;
        }
    }
    if (split < 0) return;
    for (int r = split + 1; r < runLength; ++r)
        offset[(first + r) % n] = far;
}

void repairFolds(const std::vector<Vector2>& points, const LoopEdges& edges, double distance,
                 int mode, CornerRule rule, std::vector<Vector2>& offset, OffsetWorkspace& work) {
    const int n = int(points.size());
    const FoldTest folds(points, distance, work.folds);
    std::vector<char>& folded = work.folded;
    folded.assign(n, 0);
    std::vector<int>& foldEdge = work.foldEdge;
    foldEdge.assign(n, -1);
    int foldedCount = 0;
    for (int i = 0; i < n; ++i) {
        const int e = folds(offset[i]);
        folded[i] = e > 0;
        foldEdge[i] = e - 1;
        foldedCount += folded[i];
    }
    if (foldedCount == 0) return;
    if (foldedCount == n &&
        !unfoldDoubledCorners(points, edges, distance, folds, offset, folded)) {
        Vector2 centroid = {0.0, 0.0};
        for (const Vector2& p : points) {
            centroid[0] += p[0] / n;
            centroid[1] += p[1] / n;
        }
        for (Vector2& q : offset)
            q = centroid;
        return;
    }

    std::vector<Vector2>& before = work.before;
    before = offset;
    // Whether the midpoint of pair (i, i + 1) folds too: a run of folded points continues only
    // over folded pairs.
    std::vector<char>& foldedPair = work.foldedPair;
    foldedPair.resize(n);
    for (int i = 0; i < n; ++i) {
        const int j = (i + 1) % n;
        foldedPair[i] = folded[i] && folded[j] && folds(midpoint(before[i], before[j])) > 0;
    }

    int start = 0;
    while (folded[start])
        ++start;
    for (int k = 0; k < n; ++k) {
        const int i = (start + k) % n;
        if (!folded[i]) continue;
        const int previous = (i + n - 1) % n;
        Vector2 from;
        if (!folded[previous]) {
            from = offset[previous];
        } else {
            if (foldedPair[previous]) continue;
            from = midpoint(before[previous], before[i]);
        }
        int stopEdge = foldEdge[i];
        Vector2 found = farthestUnfolded(folds, from, before[i], stopEdge);
        int runLength = 1;
        while (k + runLength < n) {
            const int last = (i + runLength - 1) % n;
            const int next = (i + runLength) % n;
            if (!folded[next] || !foldedPair[last]) break;
            ++runLength;
        }
        const int runEnd = (i + runLength - 1) % n;
        if (!folded[(runEnd + 1) % n])
            stopAtPointAfterRun(from, offset[(runEnd + 1) % n], distance, found);
        // Only the face's own small growth: the bevels' rings keep the search's point, with which
        // their reach limit was worked out, and the face offset by a bevel's reach (the bound the
        // walls are measured against) must keep matching them.
        if (rule == CornerRule::kFace && distance > 0.0 && distance <= kLargestJogOffset &&
            !folded[previous] && !folded[(runEnd + 1) % n])
            swallowJog(points, edges, distance, folds, previous, runEnd, offset, found);
        bool collapse = mode == 1;
        if (mode == 2) {
            int apart = std::abs(runEnd - stopEdge) % n;
            apart = std::min(apart, n - apart);
            // A run left folded is no fault of the input: the bevel's reach limit sees the fold
            // and shortens the bevel, so nothing is said about it.
            collapse = apart < kFanReach;
        }
        if (collapse) {
            for (int r = 0; r < runLength; ++r)
                offset[(i + r) % n] = found;
            if (!folded[previous] && !folded[(runEnd + 1) % n])
                keepFarCorner(points, distance, folds, i, runLength, before, offset);
        }
        k += runLength - 1;
    }
}

}  // namespace

void offsetLoop(const Vector2Array& loop, double distance, Vector2Array& out, int foldRepairMode,
                CornerRule rule) {
    const int n = loop.count();
    out.setCount(n);
    if (n == 0) return;
    WorkspaceLease lease;
    OffsetWorkspace& work = lease.work();
    std::vector<Vector2>& points = work.points;
    finitePoints(loop, points);
    if (!std::isfinite(distance)) distance = 0.0;
    LoopEdges& edges = work.edges;
    if (!edges.build(points)) {
        for (int i = 0; i < n; ++i)
            out[i] = points[i];
        return;
    }
    std::vector<Vector2>& offset = work.offset;
    offset.resize(n);
    for (int i = 0; i < n; ++i) {
        offset[i] = offsetPoint(points, edges, i, distance, rule);
        // Only coordinates near the limits of a double can overflow here.
        if (!isFinite(offset[i])) offset[i] = points[i];
    }
    repairFolds(points, edges, distance, foldRepairMode, rule, offset, work);
    for (int i = 0; i < n; ++i)
        out[i] = offset[i];
}

}  // namespace contouroffset

void offsetContour(const Vector2Array& loop, double distance, Vector2Array& out,
                   int foldRepairMode) {
    contouroffset::offsetLoop(loop, distance, out, foldRepairMode,
                              contouroffset::CornerRule::kContour);
}

void offsetFaceContour(const Vector2Array& loop, double distance, Vector2Array& out,
                       int foldRepairMode) {
    contouroffset::offsetLoop(loop, distance, out, foldRepairMode,
                              contouroffset::CornerRule::kFace);
}
