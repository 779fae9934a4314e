// PolyShapeArrangement (see its header) and PolyShape2::resolveOverlaps, which keeps the region
// of positive winding of the welded and split loops.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <memory>
#include <numeric>

#include "core/diagnostics.h"
#include "geometry/plane_grid.h"
#include "geometry/poly_shape2_arrangement.h"
#include "geometry/poly_shape2_detail.h"

using polyshape::cross;
using polyshape::distanceSquared;

namespace {

// One use of the undirected edge (low point, high point): +1 run low -> high, -1 high -> low, 0 a
// separator.
struct EdgeUse {
    int64_t key;
    int count;
    bool separator;
};

int64_t edgeKey(int a, int b) {
    return (int64_t(std::min(a, b)) << 32) | uint32_t(std::max(a, b));
}

// The kept edges as half-edges 2e (low -> high) and 2e + 1 (high -> low), by key, with their net
// multiplicity and whether they separate; and the outgoing half-edges of every point in
// counter-clockwise order: aroundStart[p] to aroundStart[p + 1] in `around`, slot[h] the place of
// h there.
struct HalfEdges {
    std::vector<int64_t> keys;
    std::vector<int> from, to, weight;
    std::vector<char> separates;
    std::vector<int> aroundStart, around, slot;

    int count() const { return int(from.size()); }

    // The half-edge from a to b, or -1.
    int find(int a, int b) const {
        const auto it = std::lower_bound(keys.begin(), keys.end(), edgeKey(a, b));
        if (it == keys.end() || *it != edgeKey(a, b)) return -1;
        return 2 * int(it - keys.begin()) + (a < b ? 0 : 1);
    }

    // The half-edge met first turning clockwise from the reverse of h, among those accepted.
    int turnFrom(int h, const std::vector<char>* accepted) const {
        const int* list = around.data() + aroundStart[to[h]];
        const int n = aroundStart[to[h] + 1] - aroundStart[to[h]];
        const int twinSlot = slot[h ^ 1];
        for (int k = 1; k <= n; ++k) {
            const int g = list[(twinSlot - k + n) % n];
            if (!accepted || (*accepted)[g]) return g;
        }
        return -1;
    }
};

// The faces of the arrangement: each half-edge has its face on the left; twice each face's
// signed area.
struct Faces {
    std::vector<int> face;
    std::vector<double> area2;
    int count() const { return int(area2.size()); }
};

// The arrays of keepPositiveRegion beyond the half-edges and faces, by the step that fills them.
struct RegionBuffers {
    std::vector<EdgeUse> uses;
    HalfEdges g;
    Faces faces;
    std::vector<double> angle;
    std::vector<int> fill;
    std::vector<int> part, outsideFace, parts, queue;
    std::vector<int> winding, faceStart, faceEdges;
    std::vector<char> known, boundary, used;
    std::vector<int> starts, recordOf, loop;
};

}  // namespace

struct PolyShapeArrangement::Workspace {
    std::vector<int> edgeRecord;
    // The splits as found, with their edges, then grouped by edge (in the order found) and
    // sorted along it: splitStart[e] to splitStart[e + 1] in byEdge.
    std::vector<Split> found;
    std::vector<int> foundEdge, splitStart;
    std::vector<Split> byEdge;
    // The grids and their buckets.
    PointGrid pointGrid;
    std::vector<int> start, list, fill, used, seenFrom;
    std::vector<char> marked;
    RegionBuffers region;
};

PolyShapeArrangement::PolyShapeArrangement(PolyShape2& shape)
    : shape_(shape), edgeRecord_(work_->edgeRecord) {}

PolyShapeArrangement::~PolyShapeArrangement() = default;

void PolyShapeArrangement::splitAtPointOnEdge(int e, int p, double tolerance) {
    const auto& records = shape_.records_;
    const auto& points = shape_.points_;
    const int r = edgeRecord_[e];
    const int ia = records[r].point, ib = records[records[r].next].point;
    if (p == ia || p == ib) return;
    const Vector2& a = points[ia];
    const Vector2& b = points[ib];
    const Vector2& q = points[p];
    const double length2 = distanceSquared(a, b);
    if (length2 == 0.0) return;
    const double t = ((q[0] - a[0]) * (b[0] - a[0]) + (q[1] - a[1]) * (b[1] - a[1])) / length2;
    if (!(t > 0.0 && t < 1.0)) return;
    if (tolerance > 0.0) {
        const Vector2 foot = {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])};
        if (distanceSquared(foot, q) >= tolerance * tolerance) return;
    } else if (cross(a, b, q) != 0.0) {
        return;
    }
    work_->found.push_back({t, p});
    work_->foundEdge.push_back(e);
}

void PolyShapeArrangement::examinePair(int e1, int e2, double tolerance) {
    const auto& records = shape_.records_;
    auto& points = shape_.points_;
    const int r1 = edgeRecord_[e1], r2 = edgeRecord_[e2];
    const int a1 = records[r1].point, b1 = records[records[r1].next].point;
    const int a2 = records[r2].point, b2 = records[records[r2].next].point;
    if (a1 == a2 || a1 == b2 || b1 == a2 || b1 == b2) return;
    const Vector2 pa1 = points[a1], pb1 = points[b1], pa2 = points[a2], pb2 = points[b2];
    const double o1 = cross(pa1, pb1, pa2), o2 = cross(pa1, pb1, pb2);
    const double o3 = cross(pa2, pb2, pa1), o4 = cross(pa2, pb2, pb1);
    if (!((o1 > 0.0 && o2 < 0.0) || (o1 < 0.0 && o2 > 0.0))) return;
    if (!((o3 > 0.0 && o4 < 0.0) || (o3 < 0.0 && o4 > 0.0))) return;
    // An end point within the tolerance of the other edge splits it there instead.
    if (tolerance > 0.0) {
        const double t2 = tolerance * tolerance;
        const double l1 = distanceSquared(pa1, pb1), l2 = distanceSquared(pa2, pb2);
        if (o1 * o1 < t2 * l1 || o2 * o2 < t2 * l1 || o3 * o3 < t2 * l2 || o4 * o4 < t2 * l2)
            return;
    }
    const double t = o3 / (o3 - o4);
    const double u = o1 / (o1 - o2);
    const int p = points.append({pa1[0] + t * (pb1[0] - pa1[0]), pa1[1] + t * (pb1[1] - pa1[1])});
    work_->found.insert(work_->found.end(), {{t, p}, {u, p}});
    work_->foundEdge.insert(work_->foundEdge.end(), {e1, e2});
}

bool PolyShapeArrangement::splitEdges(double tolerance, bool properCrossings) {
    auto& records = shape_.records_;
    auto& points = shape_.points_;
    Workspace& work = *work_;
    edgeRecord_.clear();
    Bounds2D box;
    for (int r = 0; r < records.count(); ++r) {
        if (!shape_.hasEdge(r)) continue;
        edgeRecord_.push_back(r);
        extendRange2D(box, points[records[r].point][0], points[records[r].point][1]);
    }
    work.found.clear();
    work.foundEdge.clear();
    const int edges = int(edgeRecord_.size());

    // Items (points or edges) by the cells of a grid they touch.
    auto bucket = [&work](const PlaneGrid& grid, int items, auto&& cellsOf,
                          std::vector<int>& start, std::vector<int>& list) {
        start.assign(grid.cellCount() + 1, 0);
        for (int i = 0; i < items; ++i)
            cellsOf(i, [&](int c) { ++start[c + 1]; });
        for (int c = 0; c < grid.cellCount(); ++c)
            start[c + 1] += start[c];
        list.resize(start.back());
        std::vector<int>& fill = work.fill;
        fill.assign(start.begin(), start.end() - 1);
        for (int i = 0; i < items; ++i)
            cellsOf(i, [&](int c) { list[fill[c]++] = i; });
    };
    auto edgeCells = [&](const PlaneGrid& grid, int e, auto&& f) {
        const int r = edgeRecord_[e];
        // Copies: crossing points are appended to the point array during the walk.
        const Vector2 a = points[records[r].point];
        const Vector2 b = points[records[records[r].next].point];
        grid.forCells(a, b, b, tolerance, f);
    };
    std::vector<int>& start = work.start;
    std::vector<int>& list = work.list;

    // Points lying on edges.
    // The points of edges, each once and in index order (marked rather than sorted: the
    // records of a shape use most of its points).
    std::vector<int>& used = work.used;
    std::vector<char>& marked = work.marked;
    marked.assign(size_t(points.count()), 0);
    for (int e = 0; e < edges; ++e)
        marked[size_t(records[edgeRecord_[e]].point)] = 1;
    used.clear();
    for (int p = 0; p < points.count(); ++p) {
        if (marked[size_t(p)]) used.push_back(p);
    }
    PointGrid& pointGrid = work.pointGrid;
    pointGrid.build(points, used, 1.0);
    for (int e = 0; e < edges; ++e) {
        const int r = edgeRecord_[e];
        const int ia = records[r].point, ib = records[records[r].next].point;
        const Vector2 a = points[ia], b = points[ib];
        // Every edge finds its own ends.
        pointGrid.forPointsNear(a, b, b, tolerance, [&](int p) {
            if (p != ia && p != ib) splitAtPointOnEdge(e, p, tolerance);
        });
    }

    // Edges crossing, from a grid of about one edge per cell; each pair is looked at once, from
    // its first edge.
    if (properCrossings) {
        PlaneGrid edgeGrid;
        edgeGrid.cover(box, double(edges));
        bucket(
            edgeGrid, edges, [&](int e, auto&& f) { edgeCells(edgeGrid, e, f); }, start, list);
        std::vector<int>& seenFrom = work.seenFrom;
        seenFrom.assign(edges, -1);
        for (int e1 = 0; e1 < edges; ++e1) {
            edgeCells(edgeGrid, e1, [&](int c) {
                for (int k = start[c]; k < start[c + 1]; ++k) {
                    const int e2 = list[k];
                    if (e2 <= e1 || seenFrom[e2] == e1) continue;
                    seenFrom[e2] = e1;
                    examinePair(e1, e2, tolerance);
                }
            });
        }
    }
    if (work.found.empty()) {
        shape_.invalidateCutting();
        return false;
    }
    // Each edge's splits, in the order they were found, then along the edge.
    std::vector<int>& splitStart = work.splitStart;
    splitStart.assign(edges + 1, 0);
    for (const int e : work.foundEdge)
        ++splitStart[e + 1];
    for (int e = 0; e < edges; ++e)
        splitStart[e + 1] += splitStart[e];
    std::vector<Split>& byEdge = work.byEdge;
    byEdge.resize(work.found.size());
    {
        std::vector<int>& fill = work.fill;
        fill.assign(splitStart.begin(), splitStart.end() - 1);
        for (size_t i = 0; i < work.found.size(); ++i)
            byEdge[fill[work.foundEdge[i]]++] = work.found[i];
    }
    bool any = false;
    for (int e = 0; e < edges; ++e) {
        const auto first = byEdge.begin() + splitStart[e];
        const auto last = byEdge.begin() + splitStart[e + 1];
        if (first == last) continue;
        std::sort(first, last, [](const Split& a, const Split& b) { return a.t < b.t; });
        int after = edgeRecord_[e];
        for (auto it = first; it != last; ++it) {
            const Split& s = *it;
            if (s.point == records[after].point || s.point == records[records[after].next].point)
                continue;
            const int added = records.append({s.point, records[after].next});
            records[after].next = added;
            after = added;
            any = true;
        }
    }
    shape_.invalidateCutting();
    return any;
}

namespace {

// The uses sorted and merged: an edge is kept when its net multiplicity is not 0 or when it
// separates (with keepCuts also when loops run it both ways).
void mergeUses(std::vector<EdgeUse>& uses, bool keepCuts, HalfEdges& g) {
    std::sort(uses.begin(), uses.end(),
              [](const EdgeUse& x, const EdgeUse& y) { return x.key < y.key; });
    g.keys.clear();
    g.separates.clear();
    g.from.clear();
    g.to.clear();
    g.weight.clear();
    for (size_t i = 0; i < uses.size();) {
        const int64_t key = uses[i].key;
        int m = 0;
        bool forward = false, backward = false, isSeparator = false;
        for (; i < uses.size() && uses[i].key == key; ++i) {
            m += uses[i].count;
            forward |= uses[i].count > 0;
            backward |= uses[i].count < 0;
            isSeparator |= uses[i].separator;
        }
        if (keepCuts && forward && backward) isSeparator = true;
        if (m == 0 && !isSeparator) continue;
        const int low = int(key >> 32), high = int(uint32_t(key));
        g.keys.push_back(key);
        g.separates.insert(g.separates.end(), {isSeparator, isSeparator});
        g.from.insert(g.from.end(), {low, high});
        g.to.insert(g.to.end(), {high, low});
        g.weight.insert(g.weight.end(), {m, -m});
    }
}

// Lists every point's outgoing half-edges by the angle they leave at.
void orderAroundPoints(HalfEdges& g, const Vector2Array& points, RegionBuffers& work) {
    const int halfEdges = g.count();
    g.aroundStart.assign(points.count() + 1, 0);
    g.around.assign(halfEdges, 0);
    for (int h = 0; h < halfEdges; ++h)
        ++g.aroundStart[g.from[h] + 1];
    for (int p = 0; p < points.count(); ++p)
        g.aroundStart[p + 1] += g.aroundStart[p];
    {
        std::vector<int>& fill = work.fill;
        fill.assign(g.aroundStart.begin(), g.aroundStart.end() - 1);
        for (int h = 0; h < halfEdges; ++h)
            g.around[fill[g.from[h]]++] = h;
    }
    std::vector<double>& angle = work.angle;
    angle.resize(halfEdges);
    for (int h = 0; h < halfEdges; ++h) {
        const Vector2& a = points[g.from[h]];
        const Vector2& b = points[g.to[h]];
        angle[h] = std::atan2(b[1] - a[1], b[0] - a[0]);
    }
    g.slot.assign(halfEdges, 0);
    for (int p = 0; p < points.count(); ++p) {
        const auto first = g.around.begin() + g.aroundStart[p];
        const auto last = g.around.begin() + g.aroundStart[p + 1];
        std::sort(first, last, [&](int a, int b) { return angle[a] < angle[b]; });
        for (auto it = first; it != last; ++it)
            g.slot[*it] = int(it - first);
    }
}

void traceFaces(const HalfEdges& g, const Vector2Array& points, Faces& faces) {
    faces.face.assign(g.count(), -1);
    faces.area2.clear();
    for (int h = 0; h < g.count(); ++h) {
        if (faces.face[h] >= 0) continue;
        const int f = faces.count();
        double area2 = 0.0;
        const Vector2& o = points[g.from[h]];
        for (int e = h; faces.face[e] < 0; e = g.turnFrom(e, nullptr)) {
            faces.face[e] = f;
            area2 += cross(o, points[g.from[e]], points[g.to[e]]);
        }
        faces.area2.push_back(area2);
    }
}

// The winding number of the outside face of every connected part (its face of least area),
// from the other parts' edges crossing a ray from the part's first point; those faces, in the
// order of their parts, into `outside`.
void windOutsideFaces(const HalfEdges& g, const Faces& faces, const Vector2Array& points,
                      std::vector<int>& winding, std::vector<char>& known, RegionBuffers& work,
                      std::vector<int>& outside) {
    std::vector<int>& part = work.part;
    part.resize(points.count());
    std::iota(part.begin(), part.end(), 0);
    auto root = [&](int p) {
        while (part[p] != p)
            p = part[p] = part[part[p]];
        return p;
    };
    for (int h = 0; h < g.count(); h += 2)
        part[root(g.from[h])] = root(g.to[h]);
    std::vector<int>& outsideFace = work.outsideFace;  // per part's root
    outsideFace.assign(points.count(), -1);
    std::vector<int>& parts = work.parts;
    parts.clear();
    for (int h = 0; h < g.count(); ++h) {
        const int p = root(g.from[h]);
        int& f = outsideFace[p];
        if (f < 0) parts.push_back(p);
        if (f < 0 || faces.area2[faces.face[h]] < faces.area2[f]) f = faces.face[h];
    }
    std::sort(parts.begin(), parts.end());
    outside.clear();
    for (const int p : parts) {
        const int f = outsideFace[p];
        int w = 0;
        if (parts.size() > 1) {
            const Vector2& q = points[p];
            for (int h = 0; h < g.count(); h += 2) {
                if (root(g.from[h]) == p) continue;
                const Vector2& a = points[g.from[h]];
                const Vector2& b = points[g.to[h]];
                if (a[1] <= q[1] && b[1] > q[1] && cross(a, b, q) > 0.0) w += g.weight[h];
                if (b[1] <= q[1] && a[1] > q[1] && cross(a, b, q) < 0.0) w -= g.weight[h];
            }
        }
        winding[f] = w;
        known[f] = 1;
        outside.push_back(f);
    }
}

// Every face's winding number: from the outside faces across one edge after another, each edge
// changing it by its multiplicity; into work.winding.
void windingNumbers(const HalfEdges& g, const Faces& faces, const Vector2Array& points,
                    RegionBuffers& work) {
    const int count = faces.count();
    std::vector<int>& winding = work.winding;
    winding.assign(count, 0);
    std::vector<char>& known = work.known;
    known.assign(count, 0);
    std::vector<int>& queue = work.queue;
    windOutsideFaces(g, faces, points, winding, known, work, queue);
    std::vector<int>& faceStart = work.faceStart;
    std::vector<int>& faceEdges = work.faceEdges;
    faceStart.assign(count + 1, 0);
    faceEdges.resize(g.count());
    for (int h = 0; h < g.count(); ++h)
        ++faceStart[faces.face[h] + 1];
    for (int f = 0; f < count; ++f)
        faceStart[f + 1] += faceStart[f];
    {
        std::vector<int>& fill = work.fill;
        fill.assign(faceStart.begin(), faceStart.end() - 1);
        for (int h = 0; h < g.count(); ++h)
            faceEdges[fill[faces.face[h]]++] = h;
    }
    for (size_t head = 0; head < queue.size(); ++head) {
        const int f = queue[head];
        for (int k = faceStart[f]; k < faceStart[f + 1]; ++k) {
            const int h = faceEdges[k];
            const int across = faces.face[h ^ 1];
            if (known[across]) continue;
            winding[across] = winding[f] - g.weight[h];
            known[across] = 1;
            queue.push_back(across);
        }
    }
}

}  // namespace

void PolyShapeArrangement::keepPositiveRegion(const std::vector<std::pair<int, int>>& separators,
                                              bool keepCuts, bool nonZero) {
    auto& records = shape_.records_;
    const auto& points = shape_.points_;

    // Undirected edges with their net multiplicity in the direction low -> high, whether both
    // directions were seen, and whether they separate: one use per record's edge and separator.
    RegionBuffers& work = work_->region;
    std::vector<EdgeUse>& uses = work.uses;
    uses.clear();
    uses.reserve(records.count() + separators.size());
    for (int i = 0; i < records.count(); ++i) {
        if (!shape_.hasEdge(i)) continue;
        const PolyShape2::Record& r = records[i];
        const int a = r.point, b = records[r.next].point;
        if (a == b) continue;
        uses.push_back({edgeKey(a, b), a < b ? 1 : -1, false});
    }
    for (const auto& [a, b] : separators) {
        if (a != b) uses.push_back({edgeKey(a, b), 0, true});
    }
    HalfEdges& g = work.g;
    mergeUses(uses, keepCuts, g);
    orderAroundPoints(g, points, work);
    const Faces& faces = work.faces;
    traceFaces(g, points, work.faces);
    windingNumbers(g, faces, points, work);
    const std::vector<int>& winding = work.winding;
    const int halfEdges = g.count();
    const std::vector<int>& from = g.from;
    const std::vector<int>& to = g.to;
    const std::vector<int>& face = faces.face;
    const std::vector<char>& separates = g.separates;
    auto turnFrom = [&g](int h, const std::vector<char>* accepted) {
        return g.turnFrom(h, accepted);
    };
    auto halfEdgeOf = [&g](int a, int b) { return g.find(a, b); };

    // The boundary of the positive region, traced from the old records' edges in order so that
    // loops that did not change start where they started.
    auto inside = [&](int f) { return nonZero ? winding[f] != 0 : winding[f] > 0; };
    std::vector<char>& boundary = work.boundary;
    boundary.resize(halfEdges);
    for (int h = 0; h < halfEdges; ++h)
        boundary[h] = inside(face[h]) && (!inside(face[h ^ 1]) || separates[h]);
    std::vector<int>& starts = work.starts;
    starts.clear();
    std::vector<int>& recordOf = work.recordOf;
    recordOf.assign(halfEdges, -1);
    for (int r = 0; r < records.count(); ++r) {
        if (!shape_.hasEdge(r)) continue;
        const int h = halfEdgeOf(records[r].point, records[records[r].next].point);
        if (h < 0) continue;
        starts.push_back(h);
        if (recordOf[h] < 0) recordOf[h] = r;
    }
    for (int h = 0; h < halfEdges; ++h)
        starts.push_back(h);
    PtrArray<PolyShape2::Record> rebuilt;
    std::vector<char>& used = work.used;
    used.assign(halfEdges, 0);
    std::vector<int>& loop = work.loop;
    for (int start : starts) {
        if (!boundary[start] || used[start]) continue;
        loop.clear();
        bool closed = false;
        for (int h = start;;) {
            loop.push_back(h);
            used[h] = 1;
            const int next = turnFrom(h, &boundary);
            if (next == start) {
                closed = true;
                break;
            }
            if (next < 0 || used[next]) {
                const int r = recordOf[h];
                diagnostic("  prec[%d].vertexID = %d, .next = %d\n", r, to[h],
                           r >= 0 ? records[r].next : -1);
                break;
            }
            h = next;
        }
        if (!closed) continue;
        const int first = rebuilt.count();
        for (size_t i = 0; i < loop.size(); ++i)
            rebuilt.append({from[loop[i]], first + int((i + 1) % loop.size())});
    }
    records = std::move(rebuilt);
    shape_.readMarks_.setCount(0);
    shape_.invalidateCutting();
}

bool PolyShape2::resolveNonZero() {
    // Points at one place are one point, so that loops touching there meet in the arrangement.
    constexpr double kSamePlace = 1e-9;
    constexpr int kMaxRounds = 4;
    weldPoints(kSamePlace);
    PolyShapeArrangement arrangement(*this);
    // Edges that run along one another (a contour doubling back on itself, two contours sharing a
    // stretch) cross a third edge at one place, but each crossing is computed on its own and
    // lands a rounding error from the other: welded, the edges run through the same points and
    // cancel; apart, they leave sliver faces whose winding breaks the region's tracing. A point
    // that close to an edge splits it there, for the same reason.
    bool crossed = false;
    for (int round = 0; round < kMaxRounds && arrangement.splitEdges(kSamePlace, true); ++round) {
        crossed = true;
        weldPoints(kSamePlace);
    }
    // Loops that meet at a point (a contour given twice, a hole touching its outline, a loop
    // touching itself) are no clean outline either: their nesting is not defined there.
    auto loopsMeet = [this] {
        ScratchLease<std::vector<char>> lease;
        std::vector<char>& seen = *lease;
        seen.assign(size_t(points_.count()), 0);
        for (int r = 0; r < records_.count(); ++r) {
            if (!hasEdge(r)) continue;
            char& at = seen[size_t(records_[r].point)];
            if (at) return true;
            at = 1;
        }
        return false;
    };
    if (!crossed && !loopsMeet() && directionsFollowNesting()) return false;
    arrangement.keepPositiveRegion({}, false, true);
    removeZeroLengthEdges();
    dropUnusedPoints();
    return true;
}

bool PolyShape2::directionsFollowNesting() {
    ScratchLease<IntArray> loopsLease, nestingLease;
    IntArray& loops = *loopsLease;
    IntArray& nesting = *nestingLease;
    getLoops(loops, nesting, false);
    int direction = 0;
    ScratchLease<std::vector<int>> loopLease;
    std::vector<int>& loop = *loopLease;
    for (int i = 0; i < loops.count(); ++i) {
        collectLoop(loops[i], loop, kMaxLoopWalk);
        const double area = loopArea2(loop);
        // A loop enclosing nothing (a contour that runs out and back) fills nothing: only the
        // resolution removes it.
        if (area == 0.0) return false;
        const int d = ((area > 0.0) == (nesting[i] % 2 == 0)) ? 1 : -1;
        if (direction == 0) direction = d;
        if (d != direction) return false;
    }
    return true;
}

void PolyShape2::resolveOverlaps() {
    constexpr int kMaxRounds = 4;
    weldPoints(kOverlapTolerance);
    PolyShapeArrangement arrangement(*this);
    // Points made at crossings may land near others and make new crossings when welded.
    for (int round = 0; round < kMaxRounds && arrangement.splitEdges(kOverlapTolerance, true);
         ++round)
        weldPoints(kOverlapTolerance);
    arrangement.keepPositiveRegion({}, false);
    removeNearCollinear(kOverlapTolerance);
}
