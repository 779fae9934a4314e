#pragma once
// OutlineEdgeSet: the edges that outline the part of a mesh turned towards the viewer: the
// silhouette where front-facing triangles meet back-facing ones, and the open borders of
// front-facing surfaces. The display-geometry port fills one when its settings ask for outline
// edges; the drawing code walks what is left.
//
// The set holds directed edges over "standing" vertex indices: coincident vertices of the mesh
// (split normals or texture coordinates) are first mapped to one of them, so seams do not show.
// Each front-facing triangle toggles its three edges: an edge shared with another consistently
// wound front-facing triangle meets its reverse and both vanish; the outline remains.
//
// Entries come from blocks of 1024, recycled through a free list, so building the set for large
// meshes allocates rarely; clear releases the blocks.

#include <array>
#include <cstdint>
#include <vector>

#include "core/arrays.h"
#include "geometry/block_pool.h"

class GeometryInterface;

class OutlineEdgeSet {
  public:
    // The bucket count used when none was given.
    static constexpr int kDefaultBucketCount = 4096;

    // An empty set; a count of 0 becomes kDefaultBucketCount at the first insertion.
    explicit OutlineEdgeSet(int bucketCount = 0);
    OutlineEdgeSet(const OutlineEdgeSet&) = delete;
    OutlineEdgeSet& operator=(const OutlineEdgeSet&) = delete;
    ~OutlineEdgeSet();

    // Forgets every edge (the pool blocks are released); the vertex map stays.
    void clear();

    // Toggles the directed edge between the standing vertices of mesh vertices a and b: removes
    // the reverse edge when it is present, else adds this one. Indices outside the vertex map
    // stand for themselves. 0.
    int toggleEdge(int a, int b);

    // Builds the set for the mesh, whose vertex i the viewer sees at positions[i] looking along
    // -z: coincident mesh vertices (closer than 1e-4 in each of x and 1e-8 in squared distance)
    // are merged, then every fan triangle of every face whose plane turns towards +z toggles its
    // edges. Triangles naming a vertex beyond the positions are skipped; so are triangles seen
    // edge-on. 0.
    int build(const GeometryInterface& mesh, const Vector3FArray& positions);

    // The edges left, as pairs of standing vertex indices (from, to), in no particular order.
    int edgeCount() const { return count_; }
    void collectEdges(PtrArray<std::array<int, 2>>& out) const;
    // The standing vertex of a mesh vertex (itself outside the map).
    int standingVertex(int i) const;

  private:
    struct Entry {
        int32_t from = 0;
        int32_t to = 0;
        Entry* next = nullptr;
    };

    void prepareBuckets();

    BlockPool<Entry, 1024> pool_;
    Entry* freeList_ = nullptr;
    std::vector<Entry*> buckets_;
    int bucketCount_;
    int count_ = 0;
    IntArray vertexMap_;
};
