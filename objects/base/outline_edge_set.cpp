#include "objects/base/outline_edge_set.h"

#include "geometry/geometry_interface.h"
#include "geometry/interval_sweep.h"
#include "geometry/plane.h"

OutlineEdgeSet::OutlineEdgeSet(int bucketCount) : bucketCount_(bucketCount > 0 ? bucketCount : 0) {}

OutlineEdgeSet::~OutlineEdgeSet() = default;

void OutlineEdgeSet::clear() {
    freeList_ = nullptr;
    pool_.reset();
    std::fill(buckets_.begin(), buckets_.end(), nullptr);
    count_ = 0;
}

void OutlineEdgeSet::prepareBuckets() {
    if (bucketCount_ == 0) bucketCount_ = kDefaultBucketCount;
    if (int(buckets_.size()) >= bucketCount_) return;
    buckets_.assign(size_t(bucketCount_), nullptr);
    freeList_ = nullptr;
    pool_.reset();
    count_ = 0;
}

int OutlineEdgeSet::standingVertex(int i) const {
    return i >= 0 && i < vertexMap_.count() ? vertexMap_[i] : i;
}

int OutlineEdgeSet::toggleEdge(int a, int b) {
    prepareBuckets();
    const int ra = standingVertex(a);
    const int rb = standingVertex(b);
    // The sum is taken unsigned so that any pair of indices lands in a bucket.
    const size_t bucket =
        (uint64_t(uint32_t(ra)) + uint64_t(uint32_t(rb))) % uint64_t(bucketCount_);
    Entry** link = &buckets_[bucket];
    for (Entry* e = *link; e; link = &e->next, e = e->next) {
        if (e->from == rb && e->to == ra) {
            *link = e->next;
            e->next = freeList_;
            freeList_ = e;
            --count_;
            return 0;
        }
    }
    Entry* e = freeList_;
    if (e) {
        freeList_ = e->next;
    } else {
        e = pool_.take();
    }
    e->from = ra;
    e->to = rb;
    e->next = buckets_[bucket];
    buckets_[bucket] = e;
    ++count_;
    return 0;
}

int OutlineEdgeSet::build(const GeometryInterface& mesh, const Vector3FArray& positions) {
    clear();

    // Merge coincident vertices: pairs whose x intervals overlap are tested in full.
    const int vertexCount = mesh.getVertexCount();
    vertexMap_.setCount(vertexCount);
    Vector2Array intervals;
    intervals.setCount(vertexCount);
    for (int i = 0; i < vertexCount; ++i) {
        vertexMap_[i] = i;
        const double x = mesh.getVertex(i)[0];
        intervals[i] = Vector2{x - 0.0001, x + 0.0001};
    }
    IntervalSweep sweep;
    sweep.build(intervals);
    int a = 0;
    int b = 0;
    while (sweep.nextOverlappingPair(a, b)) {
        const Vector3 pa = mesh.getVertex(a);
        const Vector3 pb = mesh.getVertex(b);
        const double dx = pa[0] - pb[0], dy = pa[1] - pb[1], dz = pa[2] - pb[2];
        if (dx * dx + dy * dy + dz * dz < 1e-8)
            vertexMap_[std::max(a, b)] = vertexMap_[std::min(a, b)];
    }

    // Toggle the edges of every front-facing fan triangle.
    IntArray corners, texCoords, normals;
    const int positionCount = positions.count();
    auto position = [&](int i) {
        const Vector3F& p = positions[i];
        return Vector3{p[0], p[1], p[2]};
    };
    for (int f = 0; f < mesh.getFaceCount(); ++f) {
        int kind = 0, part = 0, extra = 0;
        if (mesh.getFace(f, kind, part, corners, texCoords, normals, extra) != 0 || kind != 0)
            continue;
        for (int k = 2; k < corners.count(); ++k) {
            const int i0 = corners[0], i1 = corners[k - 1], i2 = corners[k];
            if (i0 < 0 || i1 < 0 || i2 < 0 || i0 >= positionCount || i1 >= positionCount ||
                i2 >= positionCount)
                continue;
            Plane plane;
            plane.setFromPoints(position(i0), position(i1), position(i2));
            if (plane.c > 0.0) {
                toggleEdge(i0, i1);
                toggleEdge(i1, i2);
                toggleEdge(i2, i0);
            }
        }
    }
    return 0;
}

void OutlineEdgeSet::collectEdges(PtrArray<std::array<int, 2>>& out) const {
    out.removeAll();
    for (const Entry* head : buckets_) {
        for (const Entry* e = head; e; e = e->next)
            out.append({e->from, e->to});
    }
}
