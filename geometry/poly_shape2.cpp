#include "geometry/poly_shape2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/thread_scratch.h"
#include "geometry/poly_shape2_detail.h"

using polyshape::cross;
using polyshape::distanceSquared;

// ------------------------------------------------------------------------------ life and contents

void PolyShape2::clear() {
    points_.setCount(0);
    records_.setCount(0);
    readMarks_.setCount(0);
    cut_.restart();
}

void PolyShape2::CuttingState::restart() {
    prepared = false;
    cursor = -1;
    scan = 0;
    for (std::vector<int>* array : {&prev, &samePoint, &firstRecord, &liveRefs, &chain})
        array->clear();
    hole.clear();
    inGrid.clear();
    gridPoints = 0;
}

int PolyShape2::getLiveRecordCount() const {
    int live = 0;
    for (const Record& r : records_)
        live += r.isDeleted() ? 0 : 1;
    return live;
}

Bounds2D PolyShape2::getBounds() const {
    Bounds2D box;
    for (const Record& r : records_) {
        if (r.isDeleted()) continue;
        const Vector2& p = points_[r.point];
        extendRange2D(box, p[0], p[1]);
    }
    return box;
}

double PolyShape2::getArea() const {
    double area2 = 0.0;
    ScratchLease<RecordLoops> loops;
    collectLoops(records_.count(), *loops);
    for (const std::span<const int> loop : *loops)
        area2 += loopArea2(loop);
    return 0.5 * area2;
}

// ------------------------------------------------------------------------------------- building

int PolyShape2::addPoint(const Vector2& p) {
    if (!polyshape::isFinite(p)) return -1;
    invalidateCutting();
    return points_.append(p);
}

int PolyShape2::addContour(const Vector2Array& points, const Vector2Array* /*normals*/) {
    return addContour(points.data(), points.count());
}

int PolyShape2::addContour(const Vector2* points, int count) {
    const int first = records_.count();
    for (int i = 0; i < count; ++i) {
        const int p = addPoint(points[i]);
        if (p < 0) continue;
        records_.append({p, records_.count() + 1});
    }
    if (records_.count() == first) return -1;
    records_[records_.count() - 1].next = first;
    invalidateCutting();
    return first;
}

int PolyShape2::insertRecordAfter(int after, int point) {
    if (after < 0 || after >= records_.count() || records_[after].isDeleted()) return -1;
    if (point < 0 || point >= points_.count()) return -1;
    const int added = records_.append({point, records_[after].next});
    records_[after].next = added;
    invalidateCutting();
    return added;
}

int PolyShape2::appendRecord(int point, int next) {
    if (point < 0 || point >= points_.count()) return -1;
    invalidateCutting();
    return records_.append({point, next});
}

void PolyShape2::setRecordNext(int record, int next) {
    if (record < 0 || record >= records_.count()) return;
    records_[record].next = next;
    invalidateCutting();
}

// ---------------------------------------------------------------------------------- loop walking

void PolyShape2::collectLoop(int first, std::vector<int>& out, int limit) const {
    out.clear();
    int r = first;
    while (r >= 0 && r < records_.count() && !records_[r].isDeleted() && int(out.size()) < limit) {
        out.push_back(r);
        r = records_[r].next;
        if (r == first) break;
    }
}

PolyShape2::RecordLoops PolyShape2::collectLoops(int limit) const {
    RecordLoops loops;
    collectLoops(limit, loops);
    return loops;
}

void PolyShape2::collectLoops(int limit, RecordLoops& loops) const {
    loops.records.clear();
    loops.records.reserve(size_t(records_.count()));
    loops.first.assign(1, 0);
    std::vector<char>& seen = loops.seen;
    seen.assign(records_.count(), 0);
    for (int start = 0; start < records_.count(); ++start) {
        if (seen[start] || records_[start].isDeleted()) continue;
        int taken = 0;
        // A damaged list (a record reached twice) ends the walk at the first repeat.
        for (int r = start; r >= 0 && r < records_.count() && !seen[r] && !records_[r].isDeleted();
             r = records_[r].next) {
            seen[r] = 1;
            if (taken < limit) {
                loops.records.push_back(r);
                ++taken;
            }
        }
        loops.first.push_back(int(loops.records.size()));
    }
}

std::vector<int> PolyShape2::predecessors() const {
    std::vector<int> prev;
    predecessors(prev);
    return prev;
}

void PolyShape2::predecessors(std::vector<int>& prev) const {
    prev.assign(records_.count(), -1);
    for (int r = 0; r < records_.count(); ++r) {
        const int n = records_[r].next;
        if (n >= 0 && n < records_.count()) prev[n] = r;
    }
}

double PolyShape2::loopArea2(std::span<const int> loop) const {
    return polyshape::polygonArea2(int(loop.size()), [&](int i) -> const Vector2& {
        return points_[records_[loop[i]].point];
    });
}

void PolyShape2::reverseLoop(std::span<const int> loop) {
    const int n = int(loop.size());
    // Only a whole cycle can be turned round.
    if (n < 2 || records_[loop[n - 1]].next != loop[0]) return;
    for (int i = 0; i < n; ++i)
        records_[loop[i]].next = loop[(i + n - 1) % n];
    invalidateCutting();
}

void PolyShape2::deleteLoop(std::span<const int> loop) {
    for (int r : loop)
        records_[r].next = -1;
    invalidateCutting();
}

// ----------------------------------------------------------------------------- loops and nesting

namespace {

// The loops getLoops measures, all in flat arrays: loop i's point indices (of its measured
// records) are points[start[i]] to points[start[i + 1] - 1], and the same sorted in sortedPoints.
struct LoopMeasures {
    std::vector<int> points, sortedPoints, start;
    std::vector<Bounds2D> box;
    std::vector<double> boxArea;

    std::span<const int> pointsOf(size_t i) const {
        return {points.data() + start[i], size_t(start[i + 1] - start[i])};
    }
    std::span<const int> sortedPointsOf(size_t i) const {
        return {sortedPoints.data() + start[i], size_t(start[i + 1] - start[i])};
    }
};

bool boxHolds(const Bounds2D& outer, const Bounds2D& inner) {
    return outer.minX <= inner.minX && outer.maxX >= inner.maxX && outer.minY <= inner.minY &&
           outer.maxY >= inner.maxY;
}

// Whether loop `outer` contains loop `inner`: the box tests, then the first point of inner that
// outer does not share and that does not lie on outer's edges.
bool loopContains(const Vector2Array& points, const LoopMeasures& m, size_t outer, size_t inner) {
    const std::span<const int> outerPoints = m.pointsOf(outer);
    const std::span<const int> innerPoints = m.pointsOf(inner);
    if (outerPoints.empty() || innerPoints.empty()) return false;
    if (m.boxArea[outer] < m.boxArea[inner] || !boxHolds(m.box[outer], m.box[inner])) return false;
    const std::span<const int> outerSorted = m.sortedPointsOf(outer);
    for (int p : innerPoints) {
        if (std::binary_search(outerSorted.begin(), outerSorted.end(), p)) continue;
        const polyshape::Location where = polyshape::locatePoint(points, outerPoints, points[p]);
        if (where == polyshape::Location::Boundary) continue;
        return where == polyshape::Location::Inside;
    }
    return false;
}

}  // namespace

int PolyShape2::getLoops(IntArray& loops, IntArray& nestingCounts, bool orient) {
    loops.setCount(0);
    nestingCounts.setCount(0);
    readMarks_.setCount(0);
    ScratchLease<RecordLoops> allLease;
    const RecordLoops& all = *allLease;
    collectLoops(records_.count(), *allLease);
    ScratchLease<LoopMeasures> measuresLease;
    LoopMeasures& m = *measuresLease;
    m.points.clear();
    m.start.assign(1, 0);
    m.box.assign(all.size(), Bounds2D());
    m.boxArea.resize(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        const int walked = std::min(int(all[i].size()), kMaxLoopWalk);
        for (int k = 0; k < walked; ++k) {
            const int p = records_[all[i][k]].point;
            m.points.push_back(p);
            extendRange2D(m.box[i], points_[p][0], points_[p][1]);
        }
        m.start.push_back(int(m.points.size()));
        m.boxArea[i] = m.box[i].width() * m.box[i].height();
    }
    // Only a loop measured against another needs its points sorted.
    if (all.size() > 1) {
        m.sortedPoints = m.points;
        for (size_t i = 0; i < all.size(); ++i)
            std::sort(m.sortedPoints.begin() + m.start[i],
                      m.sortedPoints.begin() + m.start[i + 1]);
    }
    for (size_t i = 0; i < all.size(); ++i) {
        int count = 0;
        for (size_t j = 0; j < all.size(); ++j) {
            if (j != i && loopContains(points_, m, j, i)) ++count;
        }
        loops.append(all[i].front());
        nestingCounts.append(count);
        if (!orient) continue;
        const double area2 = polyshape::polygonArea2(points_, m.pointsOf(i));
        const bool wantCounterClockwise = count % 2 == 0;
        if (area2 != 0.0 && (area2 > 0.0) != wantCounterClockwise) reverseLoop(all[i]);
    }
    return 0;
}

void PolyShape2::orientLoops() {
    struct Nesting {
        IntArray loops, counts;
    };
    ScratchLease<Nesting> nesting;
    getLoops(nesting->loops, nesting->counts, true);
}

int PolyShape2::getLoopPointIndices(int firstRecord, IntArray& out, int maximum) {
    if (readMarks_.count() < records_.count()) {
        const int old = readMarks_.count();
        readMarks_.setCount(records_.count());
        std::fill(readMarks_.begin() + old, readMarks_.end(), uint8_t(0));
    }
    int appended = 0;
    int r = firstRecord;
    while (appended < maximum && r >= 0 && r < records_.count() && !records_[r].isDeleted() &&
           !readMarks_[r]) {
        readMarks_[r] = 1;
        out.append(records_[r].point);
        ++appended;
        r = records_[r].next;
    }
    return appended;
}

void PolyShape2::clearReadMarks() {
    readMarks_.setCount(0);
}

// ------------------------------------------------------------------------------ shared cleaning

void PolyShape2::removeZeroLengthEdges() {
    for (int r = 0; r < records_.count(); ++r) {
        while (!records_[r].isDeleted()) {
            const int n = records_[r].next;
            if (n >= records_.count() || records_[n].isDeleted()) break;  // damaged: leave it
            if (n == r) {
                records_[r].next = -1;  // a loop of one point
                break;
            }
            const Vector2& a = points_[records_[r].point];
            const Vector2& b = points_[records_[n].point];
            if (records_[r].point != records_[n].point && (a[0] != b[0] || a[1] != b[1])) break;
            records_[r].next = records_[n].next;
            records_[n].next = -1;
        }
    }
    invalidateCutting();
}

void PolyShape2::removeShortLoops(int minRecords) {
    ScratchLease<RecordLoops> loops;
    collectLoops(records_.count(), *loops);
    for (const std::span<const int> loop : *loops) {
        if (int(loop.size()) < minRecords) deleteLoop(loop);
    }
}

void PolyShape2::dropUnusedPoints() {
    ScratchLease<std::vector<int>> mapLease;
    std::vector<int>& map = *mapLease;
    map.assign(points_.count(), -1);
    for (const Record& r : records_) {
        if (!r.isDeleted()) map[r.point] = 0;
    }
    int kept = 0;
    for (int p = 0; p < points_.count(); ++p) {
        if (map[p] < 0) continue;
        map[p] = kept;
        points_[kept++] = points_[p];
    }
    points_.setCount(kept);
    for (Record& r : records_)
        r.point = r.isDeleted() ? -1 : map[r.point];
    invalidateCutting();
}

// ---------------------------------------------------------------------------------------- welding

namespace {

// The arrays of one welding, kept by the thread between weldings.
struct WeldScratch {
    struct Entry {
        double x;
        int rank;  // position in the order
    };
    std::vector<int> order;     // the points to weld, in welding order
    std::vector<int> position;  // per point: its position in the order, -1 when not in it
    std::vector<Entry> byX;
    std::vector<int> slot;  // per position: its entry in byX
    std::vector<char> kept;
    std::vector<int> keepOf;  // per position: the point it joins, -1 when kept
    std::vector<int> map;     // per point: the point it becomes
};

// Greedy welding in a given order: each point joins the nearest point kept before it that is
// closer than the tolerance (the lowest index on a tie), or is kept itself. The points are sorted
// once by x, so that a point looks only at those within the tolerance of its x: outline points
// spread along x, and that window holds hardly more than the point itself. Fills w.keepOf from
// w.order.
void weldInOrder(const Vector2Array& points, double tolerance, WeldScratch& w) {
    const std::vector<int>& order = w.order;
    const int n = int(order.size());
    std::vector<WeldScratch::Entry>& byX = w.byX;
    byX.resize(n);
    for (int i = 0; i < n; ++i)
        byX[i] = {points[order[i]][0], i};
    std::sort(byX.begin(), byX.end(),
              [](const WeldScratch::Entry& a, const WeldScratch::Entry& b) { return a.x < b.x; });
    std::vector<int>& slot = w.slot;
    slot.resize(n);
    for (int k = 0; k < n; ++k)
        slot[byX[k].rank] = k;
    std::vector<char>& kept = w.kept;
    kept.assign(n, 0);
    std::vector<int>& keepOf = w.keepOf;
    keepOf.assign(n, -1);
    const double limit = tolerance * tolerance;
    // The window is a little wider than the tolerance; the distance test decides.
    const double reach = tolerance * (1.0 + 1e-9);
    for (int i = 0; i < n; ++i) {
        const Vector2& p = points[order[i]];
        int best = -1;
        double bestDistance = 0.0;
        auto consider = [&](int j) {
            if (j >= i || !kept[j]) return;
            const int q = order[j];
            const double d = distanceSquared(p, points[q]);
            if (!(d < limit)) return;
            if (best < 0 || d < bestDistance || (d == bestDistance && q < best)) {
                bestDistance = d;
                best = q;
            }
        };
        for (int k = slot[i] - 1; k >= 0 && byX[k].x >= p[0] - reach; --k)
            consider(byX[k].rank);
        for (int k = slot[i] + 1; k < n && byX[k].x <= p[0] + reach; ++k)
            consider(byX[k].rank);
        if (best < 0)
            kept[i] = 1;
        else
            keepOf[i] = best;
    }
}

}  // namespace

void PolyShape2::weldPoints(double tolerance, int mode) {
    if (tolerance > 0.0 && std::isfinite(tolerance)) {
        ScratchLease<WeldScratch> lease;
        WeldScratch& w = *lease;
        std::vector<int>& order = w.order;
        if (mode == kWeldWithinLoop) {
            ScratchLease<RecordLoops> loops;
            collectLoops(records_.count(), *loops);
            std::vector<int>& position = w.position;
            position.assign(points_.count(), -1);
            for (const std::span<const int> loop : *loops) {
                // The loop's points in the order the loop first meets them.
                order.clear();
                for (int r : loop) {
                    int& at = position[records_[r].point];
                    if (at < 0) {
                        at = int(order.size());
                        order.push_back(records_[r].point);
                    }
                }
                weldInOrder(points_, tolerance, w);
                for (int r : loop) {
                    const int keep = w.keepOf[position[records_[r].point]];
                    if (keep >= 0) records_[r].point = keep;
                }
                // The next loop starts with no point placed; the points of this one are in order.
                for (int p : order)
                    position[p] = -1;
            }
        } else {
            std::vector<int>& map = w.map;
            map.assign(points_.count(), 0);
            for (const Record& r : records_) {
                if (!r.isDeleted()) map[r.point] = 1;
            }
            order.clear();
            for (int p = 0; p < points_.count(); ++p) {
                if (map[p]) order.push_back(p);
            }
            weldInOrder(points_, tolerance, w);
            for (int p = 0; p < points_.count(); ++p)
                map[p] = p;
            for (size_t i = 0; i < order.size(); ++i) {
                if (w.keepOf[i] >= 0) map[order[i]] = w.keepOf[i];
            }
            for (Record& r : records_) {
                if (!r.isDeleted()) r.point = map[r.point];
            }
        }
    }
    removeZeroLengthEdges();
    dropUnusedPoints();
}

// ---------------------------------------------------------------------------- collinear removal

namespace {

// The arrays of removeNearCollinear, kept by the thread between calls.
struct CollinearScratch {
    std::vector<int> prev, loopOf, loopSize, candidates, mark, again, pointUses;
    std::vector<char> closed;
};

}  // namespace

void PolyShape2::removeNearCollinear(double tolerance) {
    ScratchLease<RecordLoops> loopsLease;
    const RecordLoops& loops = *loopsLease;
    collectLoops(records_.count(), *loopsLease);
    ScratchLease<CollinearScratch> lease;
    CollinearScratch& work = *lease;
    std::vector<int>& prev = work.prev;
    predecessors(prev);
    std::vector<int>& loopOf = work.loopOf;
    loopOf.assign(records_.count(), -1);
    std::vector<int>& loopSize = work.loopSize;
    loopSize.resize(loops.size());
    std::vector<int>& candidates = work.candidates;
    candidates.clear();
    std::vector<char>& closed = work.closed;
    closed.resize(loops.size());
    for (size_t l = 0; l < loops.size(); ++l) {
        loopSize[l] = int(loops[l].size());
        for (int r : loops[l])
            loopOf[r] = int(l);
        closed[l] = loopSize[l] >= 3 && isClosed(loops[l]);
    }
    // The records of the closed loops of three or more, by index (a record is in one loop at
    // most).
    for (int r = 0; r < records_.count(); ++r) {
        if (loopOf[r] >= 0 && closed[size_t(loopOf[r])]) candidates.push_back(r);
    }
    // A point that two records use is where loops touch (or a loop touches itself): it stays
    // however straight the outline runs through it, for without it the other loop's corner would
    // lie off the edge left behind, on either side of it, and the loops would overlap there.
    std::vector<int>& pointUses = work.pointUses;
    pointUses.assign(size_t(points_.count()), 0);
    for (int r : candidates)
        ++pointUses[size_t(records_[r].point)];
    // Rounds in which a point whose neighbour went waits for the next round: removing a run of
    // points one after another against one fixed neighbour would let the outline drift far from
    // the points removed first.
    std::vector<int>& mark = work.mark;  // the round in which a neighbour went
    mark.assign(records_.count(), -1);
    for (int round = 0; !candidates.empty(); ++round) {
        std::vector<int>& again = work.again;
        again.clear();
        for (int b : candidates) {
            if (records_[b].isDeleted() || mark[b] == round) continue;
            const int l = loopOf[b];
            if (loopSize[l] < 3 || pointUses[size_t(records_[b].point)] > 1) continue;
            const int a = prev[b], c = records_[b].next;
            const double d = polyshape::distanceToLine(
                points_[records_[b].point], points_[records_[a].point], points_[records_[c].point]);
            if (!(d < tolerance)) continue;
            if (loopSize[l] == 3) {
                // What is left encloses almost nothing.
                records_[a].next = records_[b].next = records_[c].next = -1;
                loopSize[l] = 0;
                continue;
            }
            records_[a].next = c;
            prev[c] = a;
            records_[b].next = -1;
            --loopSize[l];
            mark[a] = mark[c] = round;
            again.push_back(a);
            again.push_back(c);
        }
        std::erase_if(again, [&](int r) { return records_[r].isDeleted(); });
        std::sort(again.begin(), again.end());
        again.erase(std::unique(again.begin(), again.end()), again.end());
        candidates.swap(again);
    }
    dropUnusedPoints();
}

namespace {

constexpr double kTwoPi = 6.283185307179586;

// The angle of the direction from p to q in [0, 2 pi).
double directionAngle(const Vector2& p, const Vector2& q) {
    const double a = std::atan2(q[1] - p[1], q[0] - p[0]);
    return a < 0.0 ? a + kTwoPi : a;
}

// How far counter-clockwise b lies from a, in [0, 2 pi).
double turnFrom(double a, double b) {
    const double d = std::fmod(b - a, kTwoPi);
    return d < 0.0 ? d + kTwoPi : d;
}

}  // namespace

bool PolyShape2::separateTouchingLoops(double distance) {
    if (!(distance > 0.0)) return false;
    // Most faces touch nowhere: a count of each point's records tells, without a list of loops.
    ScratchLease<std::vector<int>> usesLease;
    std::vector<int>& uses = *usesLease;
    uses.assign(size_t(points_.count()), 0);
    bool touching = false;
    for (const Record& r : records_) {
        if (!r.isDeleted()) touching |= ++uses[size_t(r.point)] > 1;
    }
    if (!touching) return false;
    const std::vector<int> prev = predecessors();
    std::vector<std::vector<int>> usersOf(size_t(points_.count()));
    for (int r = 0; r < records_.count(); ++r) {
        if (!records_[r].isDeleted() && prev[r] >= 0 && uses[size_t(records_[r].point)] > 1)
            usersOf[size_t(records_[r].point)].push_back(r);
    }
    const double shortest = 4.0 * distance;
    struct Move {
        int record;
        Vector2 to;
    };
    std::vector<Move> moves;
    for (const std::vector<int>& users : usersOf) {
        if (users.size() < 2) continue;
        const Vector2 p = points_[records_[users[0]].point];
        for (int r : users) {
            const Vector2& a = points_[records_[prev[r]].point];
            const Vector2& c = points_[records_[records_[r].next].point];
            if (!(std::hypot(a[0] - p[0], a[1] - p[1]) >= shortest) ||
                !(std::hypot(c[0] - p[0], c[1] - p[1]) >= shortest))
                continue;
            const double in = directionAngle(p, a), out = directionAngle(p, c);
            // The arc between the record's own edges that none of the others' edges enters.
            const double ccw = turnFrom(out, in);
            bool ccwFree = true, cwFree = true;
            for (int s : users) {
                if (s == r) continue;
                for (int n : {prev[s], records_[s].next}) {
                    const double t = turnFrom(out, directionAngle(p, points_[records_[n].point]));
                    if (t > 0.0 && t < ccw) ccwFree = false;
                    if (t > ccw) cwFree = false;
                }
            }
            if (ccwFree == cwFree) continue;
            const double half = ccwFree ? 0.5 * ccw : -0.5 * (kTwoPi - ccw);
            const double angle = out + half;
            moves.push_back({r, Vector2{p[0] + distance * std::cos(angle),
                                        p[1] + distance * std::sin(angle)}});
        }
    }
    for (const Move& m : moves) {
        records_[m.record].point = points_.count();
        points_.append(m.to);
    }
    dropUnusedPoints();
    return !moves.empty();
}

// -------------------------------------------------------------------------------- spike blunting

void PolyShape2::bluntSpikes(double spikeAngle, double pullBack) {
    if (!(pullBack > 0.0) || !(spikeAngle >= 0.0)) return;
    constexpr double kTipLength = 0.001;
    constexpr double kClearance = 0.25;
    const double cosLimit = std::cos(std::min(spikeAngle, 180.0) * M_PI / 180.0);
    std::vector<int> prev = predecessors();
    for (const std::span<const int> loop : collectLoops(records_.count())) {
        int size = int(loop.size());
        if (size < 4 || !isClosed(loop)) continue;
        // The spikes are found on the loop as it was, then blunted one by one.
        std::vector<int> tips;
        for (int i = 0; i < size; ++i) {
            const int t1 = loop[i], t2 = loop[(i + 1) % size];
            const Vector2& p1 = points_[records_[t1].point];
            const Vector2& p2 = points_[records_[t2].point];
            if (!(distanceSquared(p1, p2) < kTipLength * kTipLength)) continue;
            const Vector2& a = points_[records_[loop[(i + size - 1) % size]].point];
            const Vector2& c = points_[records_[loop[(i + 2) % size]].point];
            const double lin = std::sqrt(distanceSquared(a, p1));
            const double lout = std::sqrt(distanceSquared(c, p2));
            if (lin == 0.0 || lout == 0.0) continue;
            const double turn = (p1[0] - a[0]) * (c[1] - p2[1]) - (p1[1] - a[1]) * (c[0] - p2[0]);
            const double cosine =
                ((a[0] - p1[0]) * (c[0] - p2[0]) + (a[1] - p1[1]) * (c[1] - p2[1])) / (lin * lout);
            if (turn > 0.0 && cosine >= cosLimit) tips.push_back(t1);
        }
        std::vector<int> blunted;  // a tip's records are blunted once
        for (int t1 : tips) {
            const int t2 = records_[t1].next;
            if (records_[t1].isDeleted() || t2 < 0 || records_[t2].isDeleted()) continue;
            if (std::find(blunted.begin(), blunted.end(), t1) != blunted.end()) continue;
            blunted.push_back(t1);
            blunted.push_back(t2);
            const Vector2 tip = points_[records_[t1].point];
            const Vector2 tip2 = points_[records_[t2].point];
            auto near = [&](int r) {
                return distanceSquared(points_[records_[r].point], tip) < kClearance * kClearance;
            };
            // The points next to the tip on both sides, keeping three records at least.
            std::vector<int> before, after;
            for (int r = prev[t1]; r != t2 && near(r) && size - int(before.size()) > 3; r = prev[r])
                before.push_back(r);
            for (int r = records_[t2].next;
                 r != t1 && near(r) && size - int(before.size() + after.size()) > 3 &&
                 std::find(before.begin(), before.end(), r) == before.end();
                 r = records_[r].next)
                after.push_back(r);
            int a = before.empty() ? prev[t1] : prev[before.back()];
            int c = records_[after.empty() ? t2 : after.back()].next;
            for (int r : before)
                records_[r].next = -1;
            for (int r : after)
                records_[r].next = -1;
            size -= int(before.size() + after.size());
            records_[a].next = t1;
            prev[t1] = a;
            records_[t2].next = c;
            prev[c] = t2;
            auto pulled = [&](const Vector2& from, const Vector2& toward) {
                const double length = std::sqrt(distanceSquared(from, toward));
                if (length == 0.0) return from;
                const double s = std::min(pullBack, 0.5 * length) / length;
                return Vector2{from[0] + (toward[0] - from[0]) * s,
                               from[1] + (toward[1] - from[1]) * s};
            };
            records_[t1].point = points_.append(pulled(tip, points_[records_[a].point]));
            records_[t2].point = points_.append(pulled(tip2, points_[records_[c].point]));
        }
    }
    dropUnusedPoints();
}

// ------------------------------------------------------------------------------ box and angles

Vector2 PolyShape2::normalizeToBox(Vector2& centre, double halfSize, bool moveToOrigin) {
    const Bounds2D box = getBounds();
    if (box.isEmpty()) {
        centre = {0.0, 0.0};
        return centre;
    }
    centre = {0.5 * (box.minX + box.maxX), 0.5 * (box.minY + box.maxY)};
    const double extent = std::max(box.width(), box.height());
    const double factor = extent < 1e-5 ? 2.0 * halfSize : 2.0 * halfSize / extent;
    const Vector2 base = moveToOrigin ? Vector2{0.0, 0.0} : centre;
    for (Vector2& p : points_)
        p = {base[0] + (p[0] - centre[0]) * factor, base[1] + (p[1] - centre[1]) * factor};
    invalidateCutting();
    return centre;
}

double PolyShape2::pointAngle(const Vector2& p, const Vector2& c) {
    constexpr double kDegreesPerRadian = 57.2957786667;
    const double dx = p[0] - c[0], dy = p[1] - c[1];
    const double length = std::sqrt(dx * dx + dy * dy);
    if (!(length > 0.0)) return 0.0;
    double angle = std::acos(std::clamp(dy / length, -1.0, 1.0)) * kDegreesPerRadian;
    if (dx < 0.0) angle = 360.0 - angle;
    return angle >= 360.0 ? 0.0 : angle;
}
