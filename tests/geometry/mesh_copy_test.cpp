#include "geometry/mesh_copy.h"

#include <gtest/gtest.h>

#include "core/diagnostics.h"
#include "geometry/obj_db.h"
#include "mesh_test_util.h"

namespace {

// An ObjDB with two parts: a square (part 0) and a triangle (part 1) sharing vertex 1, plus a
// face without a part.
ObjDB makeSource() {
    ObjDB m;
    m.addVertex({0, 0, 0});
    m.addVertex({1, 0, 0});
    m.addVertex({1, 1, 0});
    m.addVertex({0, 1, 0});
    m.addVertex({2, 0, 0});
    m.addVertex({9, 9, 9});  // used by no face
    m.addTexCoord({0, 0, 0});
    m.addTexCoord({1, 1, 0});
    m.addNormal({0, 0, 1});
    FaceElement square(&m);
    square.setPart(0);
    for (int i : {0, 1, 2, 3}) {
        square.addVertex(i);
        square.addTexCoord(i % 2);
        square.addNormal(0);
    }
    EXPECT_EQ(square.addToGeometry(), 0);
    FaceElement tri(&m);
    tri.setPart(1);
    for (int i : {1, 4, 2})
        tri.addVertex(i);
    EXPECT_EQ(tri.addToGeometry(), 1);
    tri.clear();  // part back to -1
    for (int i : {0, 4, 3})
        tri.addVertex(i);
    EXPECT_EQ(tri.addToGeometry(), 2);
    LineElement line(nullptr);
    EXPECT_EQ(line.addToGeometry(), -1);  // no target
    return m;
}

TEST(ObjDB, KeepsElementsAsGiven) {
    const ObjDB m = makeSource();
    EXPECT_EQ(m.getFaceCount(), 3);
    EXPECT_EQ(m.flags, ObjDB::kHasTexCoords | ObjDB::kHasNormals);
    int kind = -1, part = 5, extra = 0;
    IntArray v, t, n;
    ASSERT_EQ(m.getFace(0, kind, part, v, t, n, extra), 0);
    EXPECT_EQ(v.count(), 4);
    EXPECT_EQ(t[3], 1);
    EXPECT_EQ(n.count(), 4);
    EXPECT_EQ(extra, -1);
    ASSERT_EQ(m.getFace(2, kind, part, v, t, n, extra), 0);
    EXPECT_EQ(part, -1);
    EXPECT_EQ(t.count(), 0);
}

TEST(MeshCopy, PartFacesCopyWhatTheyUseOnce) {
    const ObjDB source = makeSource();
    ObjDB part0;
    copyPartFaces(source, part0, 0);
    EXPECT_EQ(part0.getFaceCount(), 1);
    EXPECT_EQ(part0.getVertexCount(), 4);
    EXPECT_EQ(part0.getTexCoordCount(), 2);
    EXPECT_EQ(part0.getNormalCount(), 1);
    ObjDB part1;
    copyPartFaces(source, part1, 1);
    EXPECT_EQ(part1.getVertexCount(), 3);
    EXPECT_EQ(part1.getVertex(1), (Vector3{2, 0, 0}));  // remapped in order of first use
    ObjDB none;
    copyPartFaces(source, none, -1);
    EXPECT_EQ(none.getFaceCount(), 1);
    EXPECT_EQ(none.getVertex(2), (Vector3{0, 1, 0}));

    // Into a packed mesh: corners merge there.
    PackedObjDB packed;
    copyPartFaces(source, packed, 0);
    EXPECT_EQ(packed.getVertexCount(), 4);
    EXPECT_EQ(packed.flags, 3);
}

TEST(MeshCopy, UnifiedVerticesOnePerDistinctCorner) {
    const ObjDB source = makeSource();
    ObjDB out;
    copyWithUnifiedVertices(source, out);
    // Square: 4 distinct corners; triangle 1: (1,-,-) (4,-,-) (2,-,-) all new (no tex/normal);
    // last face: (0,-,-) new, (4,-,-) shared, (3,-,-) new.
    EXPECT_EQ(out.getVertexCount(), 9);
    EXPECT_EQ(out.getTexCoordCount(), 9);
    EXPECT_EQ(out.getNormalCount(), 9);
    EXPECT_EQ(out.getTexCoord(5), (Vector3{0, 0, 0}));  // missing becomes zero
    EXPECT_EQ(out.getNormal(0), (Vector3{0, 0, 1}));
    int kind, part, extra;
    IntArray v, t, n;
    out.getFace(2, kind, part, v, t, n, extra);
    EXPECT_EQ(v[1], 5);
    EXPECT_EQ(t[1], 5);
    EXPECT_EQ(n[1], 5);
}

TEST(MeshCopy, TessellationSplitsOnlyWhatIsNotStrictlyConvex) {
    ObjDB source;
    // An L (non-convex hexagon), a square, and a square with a straight corner (5 points).
    const double l[6][2] = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    for (const auto& p : l)
        source.addVertex({p[0], p[1], 0});
    const double sq[5][2] = {{5, 0}, {6, 0}, {6, 1}, {5, 1}, {5, 0.5}};
    for (const auto& p : sq)
        source.addVertex({p[0], p[1], 0});
    const int lf[6] = {0, 1, 2, 3, 4, 5};
    const int sf[4] = {6, 7, 8, 9};
    const int straight[5] = {6, 7, 8, 9, 10};
    source.addFace(kElementFace, 3, 6, lf, 0, nullptr, 0, nullptr, -1);
    source.addFace(kElementFace, 3, 4, sf, 0, nullptr, 0, nullptr, -1);
    source.addFace(kElementFace, 3, 5, straight, 0, nullptr, 0, nullptr, -1);
    PackedObjDB out;
    copyMeshTessellated(source, out);
    // L: 4 triangles; square unchanged; the straight corner makes the pentagon split into 3.
    ASSERT_EQ(out.getFaceCount(), 4 + 1 + 3);
    double area = 0.0;
    for (int f = 0; f < out.getFaceCount(); ++f) {
        const PackedElement& e = out.getElement(f);
        EXPECT_EQ(e.part, 3);
        if (f == 4) {
            EXPECT_EQ(e.count, 4);
            continue;
        }
        ASSERT_EQ(e.count, 3);
        const Vector3 a = out.getVertex(out.corners[e.first]);
        const Vector3 b = out.getVertex(out.corners[e.first + 1]);
        const Vector3 c = out.getVertex(out.corners[e.first + 2]);
        const double z = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
        EXPECT_GT(z, 0.0) << "wound like the face";
        area += z / 2;
    }
    EXPECT_NEAR(area, 3.0 + 1.0, 1e-12);
}

TEST(MeshCopy, QuadrangulateFansIntoPieces) {
    ObjDB source;
    for (int i = 0; i < 7; ++i)
        source.addVertex({std::cos(i * 0.9), std::sin(i * 0.9), 0});
    const int hept[7] = {0, 1, 2, 3, 4, 5, 6};
    source.addFace(kElementFace, 2, 7, hept, 0, nullptr, 0, nullptr, 4);
    const int two[2] = {0, 1};
    source.addFace(kElementFace, 2, 2, two, 0, nullptr, 0, nullptr, -1);  // too few corners: dropped
    source.addFace(kElementPolyline, 2, 2, two, 0, nullptr, 0, nullptr, -1);  // a line passes
    ObjDB quads;
    DiagnosticsRecorder said;
    quadrangulateMesh(source, quads, 4);
    EXPECT_EQ(said.text(), "quadrangulating to 4 sides.\n");
    EXPECT_EQ(quads.getVertexCount(), 7);
    // 0-1-2-3, 0-3-4-5, 0-5-6 and the line.
    ASSERT_EQ(quads.getFaceCount(), 4);
    int kind, part, extra;
    IntArray v, t, n;
    quads.getFace(1, kind, part, v, t, n, extra);
    EXPECT_EQ(v.count(), 4);
    EXPECT_EQ(v[0], 0);
    EXPECT_EQ(v[1], 3);
    EXPECT_EQ(extra, 4);
    quads.getFace(2, kind, part, v, t, n, extra);
    EXPECT_EQ(v.count(), 3);
    EXPECT_EQ(v[2], 6);
    quads.getFace(3, kind, part, v, t, n, extra);
    EXPECT_EQ(kind, kElementPolyline);

    ObjDB tris;
    DiagnosticsRecorder quiet;
    quadrangulateMesh(source, tris, 3);
    EXPECT_EQ(tris.getFaceCount(), 5 + 1);
}

}  // namespace
