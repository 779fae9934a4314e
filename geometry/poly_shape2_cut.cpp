// PolyShape2's convex cutter.
//
// A piece grows from a start record p0 along its loop, p1, p2, ..., as long as it stays convex
// and the triangle it gains, (p0, pk, q), holds no shape point: a point strictly inside or on the
// new closing diagonal q-p0 (points on the loop's own edges lie on the piece's border; the
// preparation makes every point that lies on an edge a corner of it), and no other record of one
// of its corners' points has an edge into it (loops that meet at a point). The piece is then cut
// off along its diagonal, and spikes left where the diagonal meets the rest are removed. When its
// very first triangle (p0, p1, p2) holds points, the one farthest from the line p0-p2 is joined to
// p1 by a bridge (two records running both ways): nothing lies between it and p1, so the bridge
// crosses no edge; it splits the loop, or, for a point of another loop (a hole), joins the two
// loops into one. Each piece removes records and each bridge is a new diagonal, so the cutting
// ends; the time budget and the record limit guard against damaged input.
//
// The points that can block a piece are kept in a grid of about one point per cell, and a
// triangle looks only at the cells its rows cross, so a piece costs in proportion to its own
// size.

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/diagnostics.h"
#include "core/thread_scratch.h"
#include "geometry/poly_shape2.h"
#include "geometry/poly_shape2_arrangement.h"
#include "geometry/poly_shape2_detail.h"
#include "platform/clock.h"

using polyshape::cross;

class PolyShapeCutter {
  public:
    explicit PolyShapeCutter(PolyShape2& shape)
        : shape_(shape), records_(shape.records_), points_(shape.points_), s_(shape.cut_) {}

    void prepare();
    int cutPiece(IntArray& out, int maxCorners);
    int takeLoop(IntArray& out, int maximum);

  private:
    // Whether one of the places (by x, then y, each once; placeOf gives each point's) other than
    // an edge's ends may lie on the edge: in its box and exactly in line with it.
    bool anyPlaceOnEdge(const std::vector<Vector2>& places, const std::vector<int>& placeOf) const;
    static constexpr int kAssertion = -2;

    const Vector2& at(int r) const { return points_[records_[r].point]; }
    // The successor of a live record, or -1 when it is deleted or out of range.
    int successor(int r) const {
        const int n = records_[r].next;
        return n >= 0 && n < records_.count() && !records_[n].isDeleted() ? n : -1;
    }
    static bool convexTurn(const Vector2& a, const Vector2& b, const Vector2& c) {
        const double turn = cross(a, b, c);
        return turn > 0.0 ||
               (turn == 0.0 && (b[0] - a[0]) * (c[0] - b[0]) + (b[1] - a[1]) * (c[1] - b[1]) > 0.0);
    }

    // The grid of the points that can block a piece: those with a record that does not turn left
    // (reflex corners, holes' corners). A point inside a triangle whose sides are a loop edge and
    // diagonals means a loop reaching into it, and the point of that loop farthest in turns back
    // there; cutting only narrows corners, so no other point can later become such a one.
    void buildGrid();
    // Calls f(point) for every live point of the grid in the cells the triangle's rows cross.
    template <typename F>
    void forPointsNear(const Vector2& a, const Vector2& b, const Vector2& c, F&& f) const;
    // Whether a live point lies strictly inside the counter-clockwise triangle of the records
    // ra, rb, rc or on its open side c-a, or another record of a corner's point has an edge into
    // it.
    bool blocked(int ra, int rb, int rc) const;
    // Whether a record of the point of `own`, other than own, has an edge leaving the point into
    // the angle from `first` counter-clockwise to `second`.
    bool edgeEntersCorner(int own, const Vector2& first, const Vector2& second) const;
    // Whether the rest of the loop after the chain, back to its first record, lies along the
    // closing diagonal within rounding (the growth stopped at a corner that turns by a rounding
    // error): the rest is then appended to the chain, which closes the loop. Cut off along the
    // diagonal, such a rest would enclose nothing and be thrown away, and its points, lying on
    // the diagonal, would be corners of no piece there.
    bool takeStraightRest(std::vector<int>& chain, int maxCorners) const;
    // Removes zero-length edges and spikes (a -> b -> a) at and after r, deleting a loop left
    // without area.
    void settle(int r);

    // Marks r deleted; a point without live records leaves the grid.
    void deleteRecord(int r);
    void leaveGrid(int p);
    // Whether the loop turns right at r, or back on itself.
    bool turnsBack(int r) const;
    // Takes p out of the grid once none of its records turns back: cuts only narrow corners.
    void recheckCorner(int p);
    int addRecord(int point, int next);
    // The record of the point whose corner the direction towards `target` enters.
    int recordFacing(int point, const Vector2& target) const;
    void bridge(int a, int b);
    // A live record whose successor turns left, on the cursor's loop or the next one; -1 when no
    // loop is left, kAssertion on a damaged list. Loops without such a record are removed.
    int findStart();

    PolyShape2& shape_;
    PtrArray<PolyShape2::Record>& records_;
    Vector2Array& points_;
    PolyShape2::CuttingState& s_;
};

// ------------------------------------------------------------------------------------ preparing

void PolyShapeCutter::prepare() {
    // Records of points at one place use one of them (the points stay, keeping their indices).
    // The used points are sorted by place, then index, with their coordinates beside them.
    struct Used {
        double x, y;
        int point;
        bool operator<(const Used& o) const {
            if (x != o.x) return x < o.x;
            if (y != o.y) return y < o.y;
            return point < o.point;
        }
    };
    struct Scratch {
        std::vector<Used> used;
        std::vector<int> same, placeOf;
        std::vector<Vector2> places;
    };
    ScratchLease<Scratch> lease;
    std::vector<Used>& used = lease->used;
    std::vector<Vector2>& places = lease->places;
    used.clear();
    places.clear();
    for (const auto& r : records_) {
        if (!r.isDeleted()) used.push_back({points_[r.point][0], points_[r.point][1], r.point});
    }
    std::sort(used.begin(), used.end());
    std::vector<int>& same = lease->same;
    std::vector<int>& placeOf = lease->placeOf;
    same.resize(size_t(points_.count()));
    placeOf.resize(size_t(points_.count()));
    for (size_t i = 0; i < used.size(); ++i) {
        const Used& u = used[i];
        const bool samePlace = i > 0 && u.x == used[i - 1].x && u.y == used[i - 1].y;
        same[u.point] = samePlace ? same[used[i - 1].point] : u.point;
        if (!samePlace) places.push_back({u.x, u.y});
        placeOf[u.point] = int(places.size()) - 1;
    }
    for (auto& r : records_) {
        if (!r.isDeleted()) r.point = same[r.point];
    }
    // A point lying on an edge (loops touching there) becomes a corner of that edge too. Few
    // shapes have one, so the places (in order of x already) are first looked through for one.
    if (anyPlaceOnEdge(places, placeOf)) PolyShapeArrangement(shape_).splitEdges(0.0, false);
    shape_.removeZeroLengthEdges();
    shape_.orientLoops();
    // Compact the records: the live ones keep their order. A record moves only down, onto
    // places already passed, so the compaction works in place.
    std::vector<int>& map = lease->same;
    map.assign(size_t(records_.count()), -1);
    int live = 0;
    for (int r = 0; r < records_.count(); ++r) {
        if (!records_[r].isDeleted()) map[r] = live++;
    }
    bool damaged = false;
    for (int r = 0; r < records_.count(); ++r) {
        if (records_[r].isDeleted()) continue;
        const int next = records_[r].next;  // a damaged list may lead out of range
        records_[map[r]] = {records_[r].point, next < int(map.size()) ? map[next] : -1};
        damaged = damaged || records_[map[r]].next < 0;
    }
    records_.setCount(live);
    shape_.readMarks_.setCount(0);

    s_.restart();
    s_.damaged = damaged;
    s_.prev.assign(records_.count(), -1);
    s_.samePoint.assign(records_.count(), -1);
    s_.firstRecord.assign(points_.count(), -1);
    s_.liveRefs.assign(points_.count(), 0);
    for (int r = 0; r < records_.count(); ++r) {
        const int n = records_[r].next;
        if (n < 0) continue;  // a damaged list led to a deleted record
        s_.prev[n] = r;
        const int p = records_[r].point;
        s_.samePoint[r] = s_.firstRecord[p];
        s_.firstRecord[p] = r;
        ++s_.liveRefs[p];
    }
    s_.hole.assign(records_.count(), 0);
    ScratchLease<PolyShape2::RecordLoops> loops;
    shape_.collectLoops(records_.count(), *loops);
    for (const std::span<const int> loop : *loops) {
        if (shape_.loopArea2(loop) >= 0.0) continue;
        for (int r : loop)
            s_.hole[r] = 1;
    }
    buildGrid();
    s_.prepared = true;
}

bool PolyShapeCutter::anyPlaceOnEdge(const std::vector<Vector2>& places,
                                     const std::vector<int>& placeOf) const {
    const int count = int(places.size());
    for (int r = 0; r < records_.count(); ++r) {
        if (!shape_.hasEdge(r)) continue;
        const int ia = placeOf[records_[r].point], ib = placeOf[records_[records_[r].next].point];
        const Vector2& a = places[ia];
        const Vector2& b = places[ib];
        // The edge's box, widened by far more than the rounding that lets a point just outside
        // it still be exactly in line.
        const double margin = 1e-9 * (std::fabs(a[0]) + std::fabs(a[1]) + std::fabs(b[0]) +
                                      std::fabs(b[1]));
        const double x0 = std::min(a[0], b[0]) - margin, x1 = std::max(a[0], b[0]) + margin;
        const double y0 = std::min(a[1], b[1]) - margin, y1 = std::max(a[1], b[1]) + margin;
        // The places from the end with the lower x on (back to the box's edge); which of them
        // lie in the box is hard to predict, so they are all tested without a branch.
        int from = std::min(ia, ib);
        while (from > 0 && places[from - 1][0] >= x0)
            --from;
        bool found = false;
        for (int i = from; i < count && places[i][0] <= x1; ++i) {
            const Vector2& q = places[i];
            found |= int(q[1] >= y0) & int(q[1] <= y1) & int(i != ia) & int(i != ib) &
                     int(cross(a, b, q) == 0.0);
        }
        if (found) return true;
    }
    return false;
}

void PolyShapeCutter::buildGrid() {
    std::vector<char>& blocking = s_.inGrid;
    blocking.assign(points_.count(), 0);
    for (int r = 0; r < records_.count(); ++r) {
        if (!records_[r].isDeleted() && s_.prev[r] >= 0 && turnsBack(r))
            blocking[records_[r].point] = 1;
    }
    ScratchLease<std::vector<int>> listedLease;
    std::vector<int>& listed = *listedLease;
    listed.clear();
    for (int p = 0; p < points_.count(); ++p) {
        if (blocking[p]) listed.push_back(p);
    }
    s_.gridPoints = int(listed.size());
    constexpr double kMinCells = 16.0;
    s_.grid.build(points_, listed, kMinCells);
}

template <typename F>
void PolyShapeCutter::forPointsNear(const Vector2& a, const Vector2& b, const Vector2& c,
                                    F&& f) const {
    if (s_.gridPoints == 0) return;
    // The cutter's queries decide by what they find, whatever its order.
    s_.grid.forPointsNear<false>(a, b, c, 0.0, f);
}

bool PolyShapeCutter::blocked(int ra, int rb, int rc) const {
    const Vector2 &a = at(ra), &b = at(rb), &c = at(rc);
    bool found = false;
    forPointsNear(a, b, c, [&](int p) {
        const Vector2& v = points_[p];
        if (!found && cross(a, b, v) > 0.0 && cross(b, c, v) > 0.0 && cross(c, a, v) >= 0.0)
            found = true;
    });
    return found || edgeEntersCorner(ra, b, c) || edgeEntersCorner(rb, c, a) ||
           edgeEntersCorner(rc, a, b);
}

bool PolyShapeCutter::edgeEntersCorner(int own, const Vector2& first, const Vector2& second) const {
    const int point = records_[own].point;
    if (s_.firstRecord[point] == own && s_.samePoint[own] < 0) return false;  // the only one
    const Vector2& x = points_[point];
    for (int r = s_.firstRecord[point]; r >= 0; r = s_.samePoint[r]) {
        if (r == own || records_[r].isDeleted()) continue;
        for (int n : {s_.prev[r], records_[r].next}) {
            if (n < 0 || records_[n].isDeleted()) continue;
            const Vector2& y = at(n);
            if (cross(x, first, y) > 0.0 && cross(x, y, second) > 0.0) return true;
        }
    }
    return false;
}

// ------------------------------------------------------------------------------------ records

void PolyShapeCutter::deleteRecord(int r) {
    const int p = records_[r].point;
    records_[r].next = -1;
    if (--s_.liveRefs[p] == 0) leaveGrid(p);
}

void PolyShapeCutter::leaveGrid(int p) {
    if (!s_.inGrid[p]) return;
    s_.inGrid[p] = 0;
    s_.grid.remove(p);
    --s_.gridPoints;
}

bool PolyShapeCutter::turnsBack(int r) const {
    if (s_.prev[r] < 0 || successor(r) < 0) return false;  // a damaged list
    const Vector2 &a = at(s_.prev[r]), &b = at(r), &c = at(records_[r].next);
    const double turn = cross(a, b, c);
    return turn < 0.0 ||
           (turn == 0.0 && (b[0] - a[0]) * (c[0] - b[0]) + (b[1] - a[1]) * (c[1] - b[1]) <= 0.0);
}

void PolyShapeCutter::recheckCorner(int p) {
    if (!s_.inGrid[p]) return;
    for (int r = s_.firstRecord[p]; r >= 0; r = s_.samePoint[r]) {
        if (!records_[r].isDeleted() && s_.prev[r] >= 0 && turnsBack(r)) return;
    }
    leaveGrid(p);
}

int PolyShapeCutter::addRecord(int point, int next) {
    const int r = records_.append({point, next});
    s_.prev.push_back(-1);
    s_.hole.push_back(0);
    s_.samePoint.push_back(s_.firstRecord[point]);
    s_.firstRecord[point] = r;
    ++s_.liveRefs[point];
    return r;
}

int PolyShapeCutter::recordFacing(int point, const Vector2& target) const {
    int any = -1;
    const Vector2& v = points_[point];
    for (int r = s_.firstRecord[point]; r >= 0; r = s_.samePoint[r]) {
        if (records_[r].isDeleted() || successor(r) < 0 || s_.prev[r] < 0) continue;
        if (any < 0) any = r;
        const Vector2& before = at(s_.prev[r]);
        const Vector2& after = at(records_[r].next);
        const bool leftOfOut = cross(v, after, target) > 0.0;
        const bool leftOfIn = cross(before, v, target) > 0.0;
        const bool inside =
            convexTurn(before, v, after) ? leftOfOut && leftOfIn : leftOfOut || leftOfIn;
        if (inside) return r;
    }
    return any;
}

void PolyShapeCutter::bridge(int a, int b) {
    const int aNext = records_[a].next, bNext = records_[b].next;
    const int aCopy = addRecord(records_[a].point, aNext);
    const int bCopy = addRecord(records_[b].point, bNext);
    records_[a].next = bCopy;
    records_[b].next = aCopy;
    s_.prev[bCopy] = a;
    s_.prev[aCopy] = b;
    s_.prev[aNext] = aCopy;
    s_.prev[bNext] = bCopy;
    // A hole joined to an outline is part of it now.
    if (s_.hole[b]) {
        for (int r = bCopy; r != aCopy && r >= 0; r = records_[r].next)
            s_.hole[r] = 0;
    }
}

void PolyShapeCutter::settle(int r) {
    auto unlink = [&](int from, int to) {
        records_[from].next = to;
        s_.prev[to] = from;
    };
    for (int guard = 0; guard <= records_.count() && !records_[r].isDeleted(); ++guard) {
        const int n = records_[r].next;
        if (n == r) {
            deleteRecord(r);
            return;
        }
        const int nn = records_[n].next;
        if (records_[n].point == records_[r].point) {  // a zero-length edge
            unlink(r, nn);
            deleteRecord(n);
            continue;
        }
        if (nn == r) {  // two records enclose nothing
            deleteRecord(n);
            deleteRecord(r);
            return;
        }
        if (records_[nn].point == records_[r].point) {  // a spike r -> n -> r
            unlink(r, records_[nn].next);
            deleteRecord(n);
            deleteRecord(nn);
            continue;
        }
        const int p = s_.prev[r];
        if (records_[p].point == records_[n].point && p != n) {  // a spike p -> r -> p
            unlink(p, records_[n].next);
            deleteRecord(r);
            deleteRecord(n);
            r = p;
            continue;
        }
        return;
    }
}

bool PolyShapeCutter::takeStraightRest(std::vector<int>& chain, int maxCorners) const {
    const int r0 = chain.front();
    const Vector2& a = at(chain.back());
    const Vector2& b = at(r0);
    const double length = std::sqrt(polyshape::distanceSquared(a, b));
    // Far above the rounding of a cross product of points this size, far below any drawn width.
    const double scale = std::fabs(a[0]) + std::fabs(a[1]) + std::fabs(b[0]) + std::fabs(b[1]);
    const double limit = 1e-9 * scale * length;
    const double reach = length * length;
    const size_t kept = chain.size();
    double reached = 0.0;
    for (int r = successor(chain.back()); r != r0; r = successor(r)) {
        if (r < 0 || int(chain.size()) >= maxCorners) break;
        const Vector2& v = at(r);
        // On the diagonal, going on from the point before towards its end.
        const double along = (v[0] - a[0]) * (b[0] - a[0]) + (v[1] - a[1]) * (b[1] - a[1]);
        if (!(along >= reached && along <= reach) || !(std::fabs(cross(a, b, v)) <= limit)) break;
        reached = along;
        chain.push_back(r);
        if (successor(r) == r0) return true;
    }
    chain.resize(kept);
    return false;
}

// ------------------------------------------------------------------------------------- cutting

int PolyShapeCutter::findStart() {
    for (;;) {
        int start = s_.cursor;
        if (start < 0 || start >= records_.count() || records_[start].isDeleted() ||
            s_.hole[start]) {
            // Pieces start on outlines only; holes join them through bridges.
            while (s_.scan < records_.count() && records_[s_.scan].isDeleted())
                ++s_.scan;
            start = s_.scan;
            while (start < records_.count() && (records_[start].isDeleted() || s_.hole[start]))
                ++start;
            if (start == records_.count()) return -1;
        }
        // A piece is best begun at a corner that turns back, where the one before it ended: it
        // then reaches to the next such corner and stays small where the outline is busy. A
        // corner whose successor turns left will do when none comes soon. The search runs both
        // ways from the cursor, since the corner sought may lie just behind it.
        constexpr int kLookAhead = 64;
        auto candidate = [&](int q) {
            const int q1 = successor(q);
            const int q2 = q1 < 0 ? -1 : successor(q1);
            if (q2 < 0) return -1;
            return cross(at(q), at(q1), at(q2)) > 0.0 ? 1 : 0;
        };
        int r = start, back = start, fallback = -1, sinceFallback = 0;
        bool damaged = false;
        for (int steps = 0; steps <= records_.count(); ++steps) {
            for (int q : {r, back}) {
                // Once a fallback is known only a corner that turns back matters, and only
                // points in the grid have one (a damaged list is examined whole, to be found
                // out).
                if (q >= 0 && fallback >= 0 && !s_.damaged && !s_.inGrid[records_[q].point])
                    continue;
                const int c = q < 0 ? 0 : candidate(q);
                if (c < 0) damaged = true;
                if (c <= 0) continue;
                // Only points in the grid have a corner that turns back.
                if (s_.inGrid[records_[q].point] && turnsBack(q)) {
                    s_.cursor = q;
                    return q;
                }
                if (fallback < 0) fallback = q;
            }
            if (damaged) return kAssertion;
            // With no point left in the grid no corner turns back: the first will do (a
            // damaged list is walked on, to be found out).
            if (fallback >= 0 &&
                ((s_.gridPoints == 0 && !s_.damaged) || ++sinceFallback > kLookAhead))
                break;
            r = successor(r);
            if (back >= 0) back = s_.prev[back];
            if (r == start || r < 0) break;
        }
        if (fallback >= 0) {
            s_.cursor = fallback;
            return fallback;
        }
        if (r != start) return kAssertion;  // the walk never came back
        // No corner turns left: the loop encloses nothing.
        ScratchLease<std::vector<int>> loopLease;
        std::vector<int>& loop = *loopLease;
        shape_.collectLoop(start, loop, records_.count());
        for (int q : loop)
            deleteRecord(q);
        s_.cursor = -1;
    }
}

int PolyShapeCutter::cutPiece(IntArray& out, int maxCorners) {
    out.setCount(0);
    if (!s_.prepared) prepare();
    if (maxCorners < 3) return 0;
    if (s_.budgetMs == 0) return 0;
    // The clock is read from the second attempt on: one attempt takes far less than a
    // millisecond, the clock's step, and most pieces are cut at the first, so most cost no
    // clock reading.
    uint32_t started = 0;
    std::vector<int>& chain = s_.chain;
    int stalls = 0;  // starts passed over in a row
    for (int attempt = 0;; ++attempt) {
        if (records_.count() > PolyShape2::kMaxCuttingRecords) return 0;
        if (attempt == 1) started = platform::tickCount();
        if (attempt > 1 && platform::tickCount() - started >= s_.budgetMs) return 0;
        const int r0 = findStart();
        if (r0 == -1) return 0;
        if (r0 == kAssertion) break;
        const int r1 = successor(r0), r2 = successor(r1);
        const Vector2 p0 = at(r0), p1 = at(r1), p2 = at(r2);

        // Points in the first triangle: bridge p1 to the one farthest from p0-p2.
        int farthest = -1;
        double farthestCross = 0.0, farthestDistance = 0.0;
        forPointsNear(p0, p1, p2, [&](int p) {
            const Vector2& v = points_[p];
            if (!(cross(p0, p1, v) > 0.0 && cross(p1, p2, v) > 0.0 && cross(p2, p0, v) >= 0.0))
                return;
            const double side = cross(p0, p2, v);
            const double distance = polyshape::distanceSquared(v, p1);
            // Full ties go to the lowest point index, whatever order the grid gives points in.
            if (farthest < 0 || side < farthestCross ||
                (side == farthestCross &&
                 (distance < farthestDistance || (distance == farthestDistance && p < farthest)))) {
                farthest = p;
                farthestCross = side;
                farthestDistance = distance;
            }
        });
        if (farthest >= 0) {
            const int facing = recordFacing(farthest, p1);
            if (facing < 0) return 0;
            bridge(r1, facing);
            recheckCorner(records_[r1].point);
            recheckCorner(farthest);
            stalls = 0;
            continue;
        }
        // Another loop meeting the triangle's corners enters it: not a corner to cut at.
        if (edgeEntersCorner(r0, p1, p2) || edgeEntersCorner(r1, p2, p0) ||
            edgeEntersCorner(r2, p0, p1)) {
            if (++stalls > records_.count()) return 0;
            s_.cursor = r1;
            continue;
        }
        stalls = 0;

        // Grow the piece.
        chain.assign({r0, r1, r2});
        bool closed = false;
        for (;;) {
            const int rk = chain.back();
            const int rn = successor(rk);
            if (rn < 0) {
                diagnostic("ASSERTION: prec list contains deleted entry.\n");
                return -1;
            }
            if (rn == r0) {
                closed = true;
                break;
            }
            if (int(chain.size()) >= maxCorners) break;
            const Vector2& before = at(chain[chain.size() - 2]);
            const Vector2& pk = at(rk);
            const Vector2& q = at(rn);
            if (!convexTurn(before, pk, q) || !convexTurn(pk, q, p0) || !convexTurn(q, p0, p1))
                break;
            if (blocked(r0, rk, rn)) break;
            chain.push_back(rn);
        }
        if (!closed && takeStraightRest(chain, maxCorners)) closed = true;

        // Cut it off.
        for (int r : chain)
            out.append(records_[r].point);
        if (closed) {
            for (int r : chain)
                deleteRecord(r);
            s_.cursor = -1;
        } else {
            const int last = chain.back();
            for (size_t i = 1; i + 1 < chain.size(); ++i)
                deleteRecord(chain[i]);
            records_[r0].next = last;
            s_.prev[last] = r0;
            settle(r0);
            recheckCorner(out[0]);
            recheckCorner(out[out.count() - 1]);
            s_.cursor = !records_[last].isDeleted() ? last : !records_[r0].isDeleted() ? r0 : -1;
        }
        return out.count();
    }
    diagnostic("ASSERTION: prec list contains deleted entry.\n");
    return -1;
}

int PolyShapeCutter::takeLoop(IntArray& out, int maximum) {
    out.setCount(0);
    if (maximum <= 0) return 0;
    int start = s_.cursor;
    if (start < 0 || start >= records_.count() || records_[start].isDeleted()) {
        start = -1;
        for (int r = std::max(s_.scan, 0); r < records_.count() && start < 0; ++r) {
            if (!records_[r].isDeleted()) start = r;
        }
        if (start < 0) return 0;
    }
    ScratchLease<std::vector<int>> loopLease;
    std::vector<int>& loop = *loopLease;
    shape_.collectLoop(start, loop, records_.count());
    for (int r : loop) {
        if (out.count() < maximum) out.append(records_[r].point);
        if (s_.prepared) {
            deleteRecord(r);
        } else {
            records_[r].next = -1;
        }
    }
    s_.cursor = -1;
    return out.count();
}

// ------------------------------------------------------------------------------------- members

void PolyShape2::prepareCutting() {
    PolyShapeCutter(*this).prepare();
}

int PolyShape2::cutConvexPiece(IntArray& out, int maxCorners) {
    return PolyShapeCutter(*this).cutPiece(out, maxCorners);
}

int PolyShape2::takeNextLoop(IntArray& out, int maximum) {
    return PolyShapeCutter(*this).takeLoop(out, maximum);
}
