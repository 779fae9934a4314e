// The outline edge set: silhouettes and open borders of the faces turned towards the viewer.

#include "objects/base/outline_edge_set.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

#include "core/matrix_ops.h"
#include "tests/objects/test_meshes.h"

namespace {

using Edge = std::array<int, 2>;

PtrArray<Edge> edgesOf(const OutlineEdgeSet& set) {
    PtrArray<Edge> edges;
    set.collectEdges(edges);
    return edges;
}

// The edges as pairs of positions, so that tests name them by their corners.
std::set<std::pair<Vector3, Vector3>> edgePositions(const OutlineEdgeSet& set,
                                                    const PackedObjDB& mesh) {
    std::set<std::pair<Vector3, Vector3>> out;
    for (const Edge& e : edgesOf(set))
        out.insert({mesh.getVertex(e[0]), mesh.getVertex(e[1])});
    return out;
}

// True when the directed edges form one closed loop through every vertex they name.
bool formsOneLoop(const PtrArray<Edge>& edges) {
    std::map<int, int> next;
    for (const Edge& e : edges) {
        if (!next.emplace(e[0], e[1]).second) return false;  // two edges leave one vertex
    }
    if (next.empty()) return false;
    int at = next.begin()->first;
    for (size_t steps = 0; steps < next.size(); ++steps) {
        auto it = next.find(at);
        if (it == next.end()) return false;
        at = it->second;
    }
    return at == next.begin()->first;
}

PackedObjDB triangles(std::initializer_list<std::array<Vector3, 3>> list) {
    PackedObjDB mesh;
    for (const auto& t : list)
        addTestFace(mesh, {{t[0]}, {t[1]}, {t[2]}});
    return mesh;
}

}  // namespace

TEST(OutlineEdgeSetTest, SmallMeshesLeaveTheirFrontBorders) {
    const Vector3 a{0, 0, 0}, b{1, 0, 0}, c{1, 1, 0}, d{0, 1, 0};
    struct Case {
        const char* label;
        PackedObjDB mesh;
        int edges;
    };
    Case cases[] = {
        {"one front triangle", triangles({{a, b, c}}), 3},
        {"two sharing an edge", triangles({{a, b, c}, {a, c, d}}), 4},
        {"the second turned away", triangles({{a, b, c}, {a, d, c}}), 3},
        {"seen edge-on", triangles({{a, b, Vector3{0, 0, 1}}}), 0},
        {"both turned away", triangles({{a, c, b}, {a, d, c}}), 0},
    };
    for (Case& c : cases) {
        OutlineEdgeSet set;
        EXPECT_EQ(set.build(c.mesh, viewPositions(c.mesh, Matrix4())), 0);
        EXPECT_EQ(set.edgeCount(), c.edges) << c.label;
        EXPECT_EQ(edgesOf(set).count(), c.edges) << c.label;
        if (c.edges > 0) {
            EXPECT_TRUE(formsOneLoop(edgesOf(set))) << c.label;
        }
    }
}

TEST(OutlineEdgeSetTest, SplitVerticesAtOnePositionDoNotShowAsSeams) {
    // Two triangles of a quad, each with vertices of its own (as split normals make them).
    PackedObjDB mesh = triangles({{Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{1, 1, 0}},
                                  {Vector3{0, 0, 0}, Vector3{1, 1, 0}, Vector3{0, 1, 0}}});
    ASSERT_EQ(mesh.getVertexCount(), 6);
    OutlineEdgeSet set;
    set.build(mesh, viewPositions(mesh, Matrix4()));
    EXPECT_EQ(set.edgeCount(), 4);
    EXPECT_TRUE(formsOneLoop(edgesOf(set)));
    // The later duplicates stand for the earlier vertices.
    EXPECT_EQ(set.standingVertex(3), 0);
    EXPECT_EQ(set.standingVertex(4), 2);
    EXPECT_EQ(set.standingVertex(99), 99);
}

TEST(OutlineEdgeSetTest, TrianglesBeyondThePositionsAreSkippedAlone) {
    PackedObjDB mesh = triangles({{Vector3{0, 0, 0}, Vector3{1, 0, 0}, Vector3{1, 1, 0}},
                                  {Vector3{5, 0, 0}, Vector3{6, 0, 0}, Vector3{6, 1, 0}}});
    Vector3FArray positions = viewPositions(mesh, Matrix4());
    positions.setCount(4);  // the second triangle's last two corners have no position
    OutlineEdgeSet set;
    set.build(mesh, positions);
    EXPECT_EQ(set.edgeCount(), 3);
    for (const Edge& e : edgesOf(set)) {
        EXPECT_LT(e[0], 3);
        EXPECT_LT(e[1], 3);
    }
}

TEST(OutlineEdgeSetTest, CubeSeenAlongItsDiagonalIsOutlinedByAHexagon) {
    const PackedObjDB cube = makeTestCube();
    // The viewer looks along -z: the corner (1, 1, 1) turns towards it.
    const Matrix4 view = makeRotationBetweenVectors(Vector3{1, 1, 1}, Vector3{0, 0, 1});
    OutlineEdgeSet set;
    set.build(cube, viewPositions(cube, view));
    EXPECT_EQ(set.edgeCount(), 6);
    const PtrArray<Edge> edges = edgesOf(set);
    EXPECT_TRUE(formsOneLoop(edges));
    // The hexagon runs through the six corners other than the nearest and the farthest.
    for (const auto& [from, to] : edgePositions(set, cube)) {
        for (const Vector3& p : {from, to}) {
            EXPECT_NE(p, (Vector3{1, 1, 1}));
            EXPECT_NE(p, (Vector3{-1, -1, -1}));
        }
    }
    // The same set builds again after a clear, from recycled entries.
    set.clear();
    EXPECT_EQ(set.edgeCount(), 0);
    set.build(cube, viewPositions(cube, view));
    EXPECT_EQ(set.edgeCount(), 6);
}

TEST(OutlineEdgeSetTest, OpenBoxShowsTheBorderOfItsOpening) {
    // Without its +z face, the box seen along the diagonal shows its two front walls, whose outline
    // now runs along the rim of the opening through the corner (1, 1, 1).
    const PackedObjDB box = makeTestCube(false);
    const Matrix4 view = makeRotationBetweenVectors(Vector3{1, 1, 1}, Vector3{0, 0, 1});
    OutlineEdgeSet set;
    set.build(box, viewPositions(box, view));
    EXPECT_EQ(set.edgeCount(), 6);
    EXPECT_TRUE(formsOneLoop(edgesOf(set)));
    const auto edges = edgePositions(set, box);
    const Vector3 corner{1, 1, 1};
    int rimEdges = 0;
    for (const auto& [from, to] : edges) {
        if ((from == corner || to == corner) && from[2] == 1 && to[2] == 1) ++rimEdges;
    }
    EXPECT_EQ(rimEdges, 2);

    // Seen from straight below, only the bottom faces the viewer: its four edges.
    const Matrix4 fromBelow = makeRotationBetweenVectors(Vector3{0, 0, -1}, Vector3{0, 0, 1});
    set.build(box, viewPositions(box, fromBelow));
    EXPECT_EQ(set.edgeCount(), 4);
}

TEST(OutlineEdgeSetTest, ToggledEdgesCancelTheirReverse) {
    OutlineEdgeSet set(7);  // few buckets: chains share them
    for (int i = 0; i < 50; ++i)
        set.toggleEdge(i, i + 1);
    EXPECT_EQ(set.edgeCount(), 50);
    for (int i = 0; i < 50; i += 2)
        set.toggleEdge(i + 1, i);
    EXPECT_EQ(set.edgeCount(), 25);
    set.toggleEdge(1, 2);  // the same direction again adds a second entry
    EXPECT_EQ(set.edgeCount(), 26);
    set.toggleEdge(-5, 2000000000);  // any indices land in a bucket
    EXPECT_EQ(set.edgeCount(), 27);
}
