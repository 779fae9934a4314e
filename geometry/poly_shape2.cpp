#include "geometry/poly_shape2.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "geometry/poly_shape2_detail.h"

using polyshape::cross;
using polyshape::distanceSquared;

namespace {

// Working arrays of the operations below, kept by each thread between calls: caps and walls are
// built glyph after glyph, each through several of these operations on a few dozen records, and
// making the arrays anew each time cost more than filling them. None of the operations calls
// another that takes the same array while it holds it.
struct PolyShapeScratch {
    std::vector<char> seen;
    std::vector<int> map;
    // Welding.
    std::vector<char> used;
    std::vector<int> order, keepOf, slot;
    std::vector<char> kept;
    // Collinear removal.
    std::vector<int> prev, loopOf, loopSize, candidates, mark, again;
    std::vector<char> closed;
};

PolyShapeScratch& polyShapeScratch() {
    thread_local PolyShapeScratch scratch;
    return scratch;
}

}  // namespace

// ------------------------------------------------------------------------------ life and contents

void PolyShape2::clear() {
    points_.setCount(0);
    records_.setCount(0);
    readMarks_.setCount(0);
    const uint32_t budget = cut_.budgetMs;
    cut_ = CuttingState();
    cut_.budgetMs = budget;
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
    for (const std::span<const int> loop : collectLoops(records_.count()))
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
    loops.records.reserve(size_t(records_.count()));
    std::vector<char>& seen = polyShapeScratch().seen;
    seen.assign(size_t(records_.count()), 0);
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
    return loops;
}

std::vector<int> PolyShape2::predecessors() const {
    std::vector<int> prev;
    predecessors(prev);
    return prev;
}

void PolyShape2::predecessors(std::vector<int>& prev) const {
    prev.assign(size_t(records_.count()), -1);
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

struct LoopMeasure {
    std::vector<int> points;  // point indices of the measured records
    std::vector<int> sortedPoints;
    Bounds2D box;
    double boxArea = 0.0;
};

bool boxHolds(const Bounds2D& outer, const Bounds2D& inner) {
    return outer.minX <= inner.minX && outer.maxX >= inner.maxX && outer.minY <= inner.minY &&
           outer.maxY >= inner.maxY;
}

// Whether loop `outer` contains loop `inner`: the box tests, then the first point of inner that
// outer does not share and that does not lie on outer's edges.
bool loopContains(const Vector2Array& points, const LoopMeasure& outer, const LoopMeasure& inner) {
    if (outer.points.empty() || inner.points.empty()) return false;
    if (outer.boxArea < inner.boxArea || !boxHolds(outer.box, inner.box)) return false;
    for (int p : inner.points) {
        if (std::binary_search(outer.sortedPoints.begin(), outer.sortedPoints.end(), p)) continue;
        const polyshape::Location where = polyshape::locatePoint(points, outer.points, points[p]);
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
    const RecordLoops all = collectLoops(records_.count());
    // Kept by the thread, with the arrays of each measure (see PolyShapeScratch).
    thread_local std::vector<LoopMeasure> measures;
    if (measures.size() < all.size()) measures.resize(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        LoopMeasure& m = measures[i];
        m.points.clear();
        m.box = Bounds2D();
        const int walked = std::min(int(all[i].size()), kMaxLoopWalk);
        for (int k = 0; k < walked; ++k) {
            const int p = records_[all[i][k]].point;
            m.points.push_back(p);
            extendRange2D(m.box, points_[p][0], points_[p][1]);
        }
        // Only a loop measured against another needs its points sorted.
        m.sortedPoints.clear();
        if (all.size() > 1) {
            m.sortedPoints = m.points;
            std::sort(m.sortedPoints.begin(), m.sortedPoints.end());
        }
        m.boxArea = m.box.width() * m.box.height();
    }
    for (size_t i = 0; i < all.size(); ++i) {
        int count = 0;
        for (size_t j = 0; j < all.size(); ++j) {
            if (j != i && loopContains(points_, measures[j], measures[i])) ++count;
        }
        loops.append(all[i].front());
        nestingCounts.append(count);
        if (!orient) continue;
        const double area2 = polyshape::polygonArea2(points_, measures[i].points);
        const bool wantCounterClockwise = count % 2 == 0;
        if (area2 != 0.0 && (area2 > 0.0) != wantCounterClockwise) reverseLoop(all[i]);
    }
    return 0;
}

void PolyShape2::orientLoops() {
    thread_local IntArray loops, counts;  // see PolyShapeScratch
    getLoops(loops, counts, true);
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
    for (const std::span<const int> loop : collectLoops(records_.count())) {
        if (int(loop.size()) < minRecords) deleteLoop(loop);
    }
}

void PolyShape2::dropUnusedPoints() {
    std::vector<int>& map = polyShapeScratch().map;
    map.assign(size_t(points_.count()), -1);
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

// Greedy welding in a given order: each point joins the nearest point kept before it that is
// closer than the tolerance (the lowest index on a tie), or is kept itself. The points are sorted
// once by x, so that a point looks only at those within the tolerance of its x: outline points
// spread along x, and that window holds hardly more than the point itself.
struct WeldEntry {
    double x;
    int rank;  // position in the order
};

// keepOf: per position, the point it joins, -1 when kept.
void weldInOrder(const Vector2Array& points, const std::vector<int>& order, double tolerance,
                 std::vector<int>& keepOf) {
    const int n = int(order.size());
    thread_local std::vector<WeldEntry> byX;
    byX.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        byX[i] = {points[order[i]][0], i};
    std::sort(byX.begin(), byX.end(),
              [](const WeldEntry& a, const WeldEntry& b) { return a.x < b.x; });
    PolyShapeScratch& scratch = polyShapeScratch();
    std::vector<int>& slot = scratch.slot;  // per position: its entry in byX
    slot.resize(size_t(n));
    for (int k = 0; k < n; ++k)
        slot[byX[k].rank] = k;
    std::vector<char>& kept = scratch.kept;
    kept.assign(size_t(n), 0);
    keepOf.assign(size_t(n), -1);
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
        if (mode == kWeldWithinLoop) {
            for (const std::span<const int> loop : collectLoops(records_.count())) {
                // The loop's points in the order the loop first meets them.
                std::unordered_map<int, int> position;
                std::vector<int> order;
                for (int r : loop) {
                    if (position.emplace(records_[r].point, int(order.size())).second)
                        order.push_back(records_[r].point);
                }
                std::vector<int> keepOf;
                weldInOrder(points_, order, tolerance, keepOf);
                for (int r : loop) {
                    const int keep = keepOf[position[records_[r].point]];
                    if (keep >= 0) records_[r].point = keep;
                }
            }
        } else {
            PolyShapeScratch& scratch = polyShapeScratch();
            std::vector<char>& used = scratch.used;
            used.assign(size_t(points_.count()), 0);
            for (const Record& r : records_) {
                if (!r.isDeleted()) used[r.point] = 1;
            }
            std::vector<int>& order = scratch.order;
            order.clear();
            for (int p = 0; p < points_.count(); ++p) {
                if (used[p]) order.push_back(p);
            }
            std::vector<int>& keepOf = scratch.keepOf;
            weldInOrder(points_, order, tolerance, keepOf);
            // Each point's new point.
            std::vector<int>& map = scratch.prev;
            map.resize(size_t(points_.count()));
            for (int p = 0; p < points_.count(); ++p)
                map[p] = p;
            for (size_t i = 0; i < order.size(); ++i) {
                if (keepOf[i] >= 0) map[order[i]] = keepOf[i];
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

void PolyShape2::removeNearCollinear(double tolerance) {
    const RecordLoops loops = collectLoops(records_.count());
    PolyShapeScratch& scratch = polyShapeScratch();
    std::vector<int>& prev = scratch.prev;
    predecessors(prev);
    std::vector<int>& loopOf = scratch.loopOf;
    loopOf.assign(size_t(records_.count()), -1);
    std::vector<int>& loopSize = scratch.loopSize;
    loopSize.resize(loops.size());
    std::vector<int>& candidates = scratch.candidates;
    candidates.clear();
    std::vector<char>& closed = scratch.closed;
    closed.resize(loops.size());
    for (size_t l = 0; l < loops.size(); ++l) {
        loopSize[l] = int(loops[l].size());
        closed[l] = loopSize[l] >= 3 && isClosed(loops[l]);
        for (int r : loops[l])
            loopOf[r] = int(l);
    }
    // The records of the closed loops of three or more, by index (a record is in one loop at
    // most).
    for (int r = 0; r < records_.count(); ++r) {
        if (loopOf[r] >= 0 && closed[loopOf[r]]) candidates.push_back(r);
    }
    // Rounds in which a point whose neighbour went waits for the next round: removing a run of
    // points one after another against one fixed neighbour would let the outline drift far from
    // the points removed first.
    std::vector<int>& mark = scratch.mark;  // the round in which a neighbour went
    mark.assign(size_t(records_.count()), -1);
    std::vector<int>& again = scratch.again;
    for (int round = 0; !candidates.empty(); ++round) {
        again.clear();
        for (int b : candidates) {
            if (records_[b].isDeleted() || mark[b] == round) continue;
            const int l = loopOf[b];
            if (loopSize[l] < 3) continue;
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
