#include "geometry/packed_obj_db.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/matrix_ops.h"
#include "geometry/unified_vertex.h"
#include "mesh_test_util.h"

namespace {

using meshtest::addCube;

TEST(UnifiedVertexTable, EqualTriplesShareANumber) {
    UnifiedVertexTable table;
    EXPECT_EQ(table.findOrInsert({1, 2, 3}, 0), -1);
    EXPECT_EQ(table.findOrInsert({1, 2, 3}, 1), 0);
    EXPECT_EQ(table.findOrInsert({1, 2, -1}, 1), -1);  // a missing normal is its own key
    EXPECT_EQ(table.findOrInsert({3, 2, 1}, 2), -1);
    for (int i = 0; i < 10000; ++i)
        table.findOrInsert({i, i, i}, 100 + i);  // grows
    EXPECT_EQ(table.find({1, 2, 3}), 0);
    EXPECT_EQ(table.find({3, 2, 1}), 2);
    EXPECT_EQ(table.find({9999, 9999, 9999}), 10099);
    EXPECT_EQ(table.find({9999, 9999, 0}), -1);
    table.clear();
    EXPECT_EQ(table.find({1, 2, 3}), -1);
}

TEST(PackedObjDB, AddFaceMergesEqualCorners) {
    PackedObjDB m;
    EXPECT_EQ(m.bounds, Bounds3D());
    for (int i = 0; i < 4; ++i)
        m.addVertex({double(i & 1), double(i >> 1), 0});
    m.addTexCoord({0.25, 0.5, 0.9});
    m.addTexCoord({0.75, 0.5, 0.9});
    m.addNormal({0, 0, 1});
    EXPECT_EQ(m.getPositionCount(), 4);
    EXPECT_EQ(m.getTexCoordListCount(), 2);
    EXPECT_EQ(m.getNormalListCount(), 1);

    // Two triangles over the square sharing the diagonal: same (v, t, n) -> same packed vertex.
    const int v1[3] = {0, 1, 3}, t1[3] = {0, 0, 0}, n1[3] = {0, 0, 0};
    const int v2[3] = {0, 3, 2}, t2[3] = {0, 0, 0}, n2[3] = {0, 0, 0};
    EXPECT_EQ(m.addFace(kElementFace, 2, 3, v1, 3, t1, 3, n1, -1), 0);
    EXPECT_EQ(m.addFace(kElementFace, 2, 3, v2, 3, t2, 3, n2, 7), 1);
    EXPECT_EQ(m.getVertexCount(), 4);
    // The same position with another texture coordinate is another packed vertex.
    const int v3[3] = {0, 1, 2}, t3[3] = {1, 1, 1};
    EXPECT_EQ(m.addFace(kElementFace, 2, 3, v3, 3, t3, 0, nullptr, -1), 2);
    EXPECT_EQ(m.getVertexCount(), 7);
    EXPECT_EQ(m.flags, PackedObjDB::kHasTexCoords | PackedObjDB::kHasNormals);
    EXPECT_EQ(m.getTexCoordCount(), 7);
    EXPECT_EQ(m.getNormalCount(), 7);

    int kind = -1, part = -1, extra = 0;
    IntArray v, t, n;
    ASSERT_EQ(m.getFace(1, kind, part, v, t, n, extra), 0);
    EXPECT_EQ(kind, kElementFace);
    EXPECT_EQ(part, 2);
    EXPECT_EQ(extra, 7);
    ASSERT_EQ(v.count(), 3);
    EXPECT_EQ(v[0], 0);  // shared with face 0
    EXPECT_EQ(v[1], 2);
    EXPECT_EQ(t[2], v[2]);  // packed meshes index everything by the packed vertex
    EXPECT_EQ(m.getTexCoord(v[0]), (Vector3{0.25, 0.5, 0}));
    EXPECT_EQ(m.getNormal(v[0]), (Vector3{0, 0, 1}));
    EXPECT_EQ(m.getVertex(2), (Vector3{1, 1, 0}));
    EXPECT_EQ(m.getNormal(6), (Vector3{0, 0, 0}));  // corner without a normal
    EXPECT_EQ(m.getFace(3, kind, part, v, t, n, extra), -1);
    EXPECT_EQ(m.bounds, Bounds3D({0, 0, 0}, {1, 1, 0}));

    // Refused: negative indices or an unknown kind.
    const int bad[3] = {0, -1, 2};
    EXPECT_EQ(m.addFace(kElementFace, 0, 3, bad, 0, nullptr, 0, nullptr, -1), -1);
    EXPECT_EQ(m.addFace(5, 0, 3, v1, 0, nullptr, 0, nullptr, -1), -1);
    EXPECT_EQ(m.getFaceCount(), 3);

    m.endBuild();
    EXPECT_EQ(m.getPositionCount(), 0);
    EXPECT_EQ(m.getVertexCount(), 7);
}

TEST(PackedObjDB, ValuesAddedAfterTheFacesReachTheirCorners) {
    // Some model formats give texture coordinates after the faces that use them.
    PackedObjDB m;
    const int v[3] = {0, 1, 2};
    EXPECT_EQ(m.addFace(kElementFace, 0, 3, v, 3, v, 0, nullptr, -1), 0);
    m.addVertex({1, 0, 0});
    m.addVertex({0, 2, 0});
    m.addVertex({0, 0, 3});
    for (int i = 0; i < 3; ++i)
        m.addTexCoord({0.1 * i, 0.2 * i, 0});
    EXPECT_EQ(m.getVertex(1), (Vector3{0, 2, 0}));
    EXPECT_NEAR(m.getTexCoord(2)[1], 0.4, 1e-7);
    EXPECT_EQ(m.bounds, Bounds3D({0, 0, 0}, {1, 2, 3}));
}

TEST(PackedObjDB, AHugeCornerIndexCostsNoMoreThanASmallOne) {
    // A damaged file may name a position near INT_MAX; the merge must not size itself by the index
    // (that would be gigabytes), and corners of such indices still merge like any other.
    PackedObjDB m;
    const int far[3] = {2147483000, 0, 2147483646};
    const int near[3] = {0, 1, 2};
    EXPECT_EQ(m.addFace(kElementFace, 0, 3, far, 0, nullptr, 0, nullptr, -1), 0);
    EXPECT_EQ(m.addFace(kElementFace, 0, 3, near, 0, nullptr, 0, nullptr, -1), 1);
    EXPECT_EQ(m.addFace(kElementFace, 0, 3, far, 0, nullptr, 0, nullptr, -1), 2);
    EXPECT_EQ(m.getVertexCount(), 5);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(m.corners[6 + k], m.corners[k]);
    EXPECT_EQ(m.corners[3], m.corners[1]);
}

TEST(PackedObjDB, CornerListsOverTheCapReadBackEmpty) {
    PackedObjDB m;
    IntArray big;
    for (int i = 0; i < 4097; ++i) {
        m.addPackedVertex(float(std::cos(i * 0.001)), float(std::sin(i * 0.001)), 0, 0, 0, 0, 0, 1);
        big.append(i);
    }
    m.addElement(4096, big.data(), 0, 0, -1);
    m.addElement(4097, big.data(), 1, 1, 9);
    m.flags = 3;
    int kind = 0, part = 0, extra = 0;
    IntArray v, t, n;
    ASSERT_EQ(m.getFace(0, kind, part, v, t, n, extra), 0);
    EXPECT_EQ(v.count(), 4096);
    EXPECT_EQ(n.count(), 4096);
    ASSERT_EQ(m.getFace(1, kind, part, v, t, n, extra), 0);
    EXPECT_EQ(part, 1);
    EXPECT_EQ(extra, 9);
    EXPECT_EQ(v.count() + t.count() + n.count(), 0);

    IntArray out;
    out.append(-5);  // corners are appended after what the list holds
    int e = 0;
    EXPECT_EQ(m.getElementCorners(0, kind, part, out, &e), 4096);
    EXPECT_EQ(out.count(), 4097);
    EXPECT_EQ(out[0], -5);
    EXPECT_EQ(out[4096], 4095);
    EXPECT_EQ(m.getElementCorners(1, kind, part, out, nullptr), 0);
    EXPECT_EQ(out.count(), 4097);
    EXPECT_EQ(m.getElementCorners(2, kind, part, out, nullptr), -1);
    EXPECT_EQ(m.getElement(1).first, 4096u);
}

// The packed index of the vertex at a position (packed vertices follow the order of the corners).
int findVertex(const PackedObjDB& m, const Vector3& p) {
    for (int i = 0; i < m.getVertexCount(); ++i) {
        if (m.getVertex(i) == p) return i;
    }
    return -1;
}

PackedObjDB makeCube() {
    PackedObjDB m;
    addCube(m);
    m.endBuild();
    return m;
}

TEST(PackedObjDB, InvalidElementsCanBeRemoved) {
    // As a packed mesh read from a damaged file may be: corners past the vertices or the list.
    PackedObjDB m = makeCube();
    const int bad[3] = {0, 1, 8};
    m.addElement(3, bad, 0, 0, -1);
    PackedElement past;
    past.count = 3;
    past.first = uint32_t(m.corners.count() - 1);
    m.elements.append(past);
    EXPECT_EQ(m.removeInvalidElements(), 2);
    EXPECT_EQ(m.getFaceCount(), 6);
    EXPECT_EQ(m.removeInvalidElements(), 0);
}

TEST(PackedObjDB, CopiesKeepThePackedMeshOnly) {
    PackedObjDB m = makeCube();
    m.addVertex({5, 5, 5});  // build list: not copied
    m.vertexValues.append(0.5);
    m.partTexCoords.setCount(1);
    m.partTexCoords[0].append({0.25f, 0.75f, 0});
    m.prepareWorldCopy();  // caches: not copied

    PackedObjDB copy(m);
    EXPECT_EQ(copy.getVertexCount(), 8);
    EXPECT_EQ(copy.getFaceCount(), 6);
    EXPECT_EQ(copy.corners.count(), 24);
    EXPECT_EQ(copy.bounds, m.bounds);
    EXPECT_EQ(copy.flags, m.flags);
    EXPECT_EQ(copy.vertexValues.count(), 1);
    EXPECT_EQ(copy.partTexCoords[0][0][1], 0.75f);
    EXPECT_EQ(copy.getPositionCount(), 0);
    EXPECT_EQ(copy.worldVertices.count(), 0);

    // The copy is independent.
    copy.setVertexPosition(0, {-1, -1, -1});
    EXPECT_EQ(m.getVertex(0), (Vector3{0, 0, 0}));

    // Arrays of meshes hold copies and keep them through growth.
    PackedObjDBArray array;
    for (int i = 0; i < 25; ++i) {
        array.append(m);
        array[i].setVertexPosition(0, {double(i), 0, 0});
    }
    EXPECT_EQ(array[3].getVertex(0), (Vector3{3, 0, 0}));
    EXPECT_EQ(array[24].getFaceCount(), 6);

    // Assignment replaces the packed lists and bounds.
    PackedObjDB other;
    other.addPackedVertex(9, 9, 9, 0, 0, 0, 0, 1);
    other = m;
    EXPECT_EQ(other.getVertexCount(), 8);
    EXPECT_EQ(other.bounds, Bounds3D({0, 0, 0}, {1, 1, 1}));
    other.clear();
    EXPECT_EQ(other.getVertexCount() + other.getFaceCount() + other.corners.count(), 0);
    EXPECT_EQ(other.bounds, Bounds3D());
}

TEST(PackedObjDB, TransformMovesPointsNormalsAndBounds) {
    PackedObjDB m = makeCube();
    m.computeVertexNormals(180.0);
    const Matrix4 mat = multiplyMatrices(makeScaleMatrix(2, 1, 1), makeTranslationMatrix(10, 0, 0));
    m.transform(mat);
    EXPECT_EQ(m.bounds, Bounds3D({10, 0, 0}, {12, 1, 1}));
    const int corner = findVertex(m, {12, 1, 1});
    ASSERT_GE(corner, 0);
    // A non-uniform scale: normals follow the inverse transpose and stay unit.
    const Vector3 n = m.getNormal(corner);
    EXPECT_NEAR(n[0] * n[0] + n[1] * n[1] + n[2] * n[2], 1.0, 1e-6);
    EXPECT_NEAR(n[0], 0.5 / std::sqrt(0.25 + 2.0), 1e-6);
    EXPECT_EQ(m.computeBounds(), m.bounds);
    EXPECT_FALSE(m.isDegenerate());

    // Flattened along two axes a mesh is degenerate; along one it is not.
    PackedObjDB flat = makeCube();
    flat.transform(makeScaleMatrix(1, 0, 1));
    EXPECT_FALSE(flat.isDegenerate());
    flat.transform(makeScaleMatrix(1, 1, 0.00005));
    EXPECT_TRUE(flat.isDegenerate());
    EXPECT_TRUE(PackedObjDB().isDegenerate());
}

TEST(PackedObjDB, VertexNormalsFollowTheCreaseAngle) {
    // Hard edges: the cube's shared corners split into one vertex per face normal.
    PackedObjDB hard = makeCube();
    hard.computeVertexNormals(0.0);  // taken as 89.9
    EXPECT_EQ(hard.getVertexCount(), 24);
    EXPECT_EQ(hard.flags & PackedObjDB::kHasNormals, PackedObjDB::kHasNormals);
    for (int f = 0; f < hard.getFaceCount(); ++f) {
        const Vector3 fn = hard.getFaceNormal(f);
        const PackedElement& e = hard.getElement(f);
        for (int k = 0; k < e.count; ++k) {
            const Vector3 n = hard.getNormal(hard.corners[e.first + k]);
            EXPECT_NEAR(n[0] * fn[0] + n[1] * fn[1] + n[2] * fn[2], 1.0, 1e-6);
        }
    }
    // The original indices keep their places; the copies come after them.
    const PackedObjDB before = makeCube();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(hard.getVertex(i), before.getVertex(i));

    // 180 smooths everything and never splits.
    PackedObjDB smooth = makeCube();
    smooth.computeVertexNormals(180.0);
    EXPECT_EQ(smooth.getVertexCount(), 8);
    const double c = 1.0 / std::sqrt(3.0);
    const Vector3 n7 = smooth.getNormal(findVertex(smooth, {1, 1, 1}));
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(n7[k], c, 1e-6);

    // Keeping the vertex count: no split even at a crease.
    PackedObjDB kept = makeCube();
    kept.computeVertexNormals(30.0, true);
    EXPECT_EQ(kept.getVertexCount(), 8);

    // Separate vertices at one position still smooth together within the crease: a gentle fold
    // of two quads that share an edge by position only.
    PackedObjDB fold;
    const float h = 0.1f;
    const int a0 = fold.addPackedVertex(0, 0, 0, 0, 0, 0, 0, 0),
              a1 = fold.addPackedVertex(1, 0, h, 0, 0, 0, 0, 0),
              a2 = fold.addPackedVertex(1, 1, h, 0, 0, 0, 0, 0),
              a3 = fold.addPackedVertex(0, 1, 0, 0, 0, 0, 0, 0);
    const int b0 = fold.addPackedVertex(1, 0, h, 0, 0, 0, 0, 0),
              b1 = fold.addPackedVertex(2, 0, 0, 0, 0, 0, 0, 0),
              b2 = fold.addPackedVertex(2, 1, 0, 0, 0, 0, 0, 0),
              b3 = fold.addPackedVertex(1, 1, h, 0, 0, 0, 0, 0);
    const int qa[4] = {a0, a1, a2, a3}, qb[4] = {b0, b1, b2, b3};
    fold.addElement(4, qa, 0, 0, -1);
    fold.addElement(4, qb, 0, 0, -1);
    fold.computeVertexNormals(45.0);
    EXPECT_EQ(fold.getVertexCount(), 8);
    EXPECT_NEAR(fold.getNormal(a1)[0], 0.0, 1e-6);  // averaged across the ridge
    EXPECT_EQ(fold.getNormal(a1), fold.getNormal(b0));
    fold.computeVertexNormals(5.0);  // now the ridge is a crease
    EXPECT_LT(fold.getNormal(a1)[0], -0.05);
    EXPECT_GT(fold.getNormal(b0)[0], 0.05);
}

TEST(PackedObjDB, SplitByPlaneKeepsSidesAndClosesSolids) {
    const PackedObjDB cube = makeCube();
    Plane plane;
    // The plane x = 0.3 with its normal towards -x: out1 is the low-x side.
    ASSERT_EQ(plane.setFromPoints({0.3, 0, 0}, {0.3, 1, 0}, {0.3, 0, -1}), 0);
    PackedObjDB near, far;
    near.addPackedVertex(5, 5, 5, 0, 0, 0, 0, 0);  // emptied first
    EXPECT_EQ(cube.splitByPlane(true, 4, plane, near, far), 1);
    EXPECT_EQ(near.bounds.minX, 0.0);
    EXPECT_NEAR(near.bounds.maxX, 0.3, 1e-6);
    EXPECT_EQ(near.bounds.maxZ, 1.0);
    EXPECT_NEAR(far.bounds.minX, 0.3, 1e-6);
    EXPECT_EQ(far.bounds.maxX, 1.0);
    EXPECT_TRUE(meshtest::isClosedSurface(near));
    EXPECT_TRUE(meshtest::isClosedSurface(far));
    EXPECT_NEAR(meshtest::enclosedVolume(near), 0.3, 1e-6);
    EXPECT_NEAR(meshtest::enclosedVolume(far), 0.7, 1e-6);
    // The closing faces carry the material index and face out of each part.
    int closing = 0;
    for (int f = 0; f < near.getFaceCount(); ++f) {
        if (near.getElement(f).part != 4) continue;
        ++closing;
        EXPECT_NEAR(near.getFaceNormal(f)[0], 1.0, 1e-9);
    }
    EXPECT_GT(closing, 0);

    // Without the solid flag the parts stay open.
    EXPECT_EQ(cube.splitByPlane(false, 4, plane, near, far), 1);
    EXPECT_FALSE(meshtest::isClosedSurface(near));
    EXPECT_EQ(near.getFaceCount(), 5);
    // A plane that misses the mesh leaves everything on one side.
    ASSERT_EQ(plane.setFromPoints({5, 0, 0}, {5, 1, 0}, {5, 0, -1}), 0);
    EXPECT_EQ(cube.splitByPlane(true, 4, plane, near, far), 0);
    EXPECT_EQ(near.getFaceCount(), 6);
    EXPECT_EQ(far.getFaceCount(), 0);
}

TEST(PackedObjDB, SplitThroughVerticesOnThePlane) {
    // The plane x = y holds two cube edges: corners exactly on it belong to both parts.
    const PackedObjDB cube = makeCube();
    Plane plane;
    ASSERT_EQ(plane.setFromPoints({0, 0, 0}, {0, 0, 1}, {1, 1, 0}), 0);  // normal (-1, 1, 0)/sqrt2
    PackedObjDB below, above;
    ASSERT_EQ(cube.splitByPlane(true, 2, plane, below, above), 1);
    EXPECT_TRUE(meshtest::isClosedSurface(below));
    EXPECT_TRUE(meshtest::isClosedSurface(above));
    EXPECT_NEAR(meshtest::enclosedVolume(below), 0.5, 1e-6);
    EXPECT_NEAR(meshtest::enclosedVolume(above), 0.5, 1e-6);
    for (const PackedVertex& v : below.vertices)
        EXPECT_GE(v.y - v.x, -1e-6);  // the normal's side
    for (const PackedVertex& v : above.vertices)
        EXPECT_LE(v.y - v.x, 1e-6);
}

// A square ring (a block with a square hole along z): its cut across z is a face with a hole.
PackedObjDB makeRing() {
    PackedObjDB m;
    const double outer[4][2] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}};
    const double inner[4][2] = {{1, 1}, {2, 1}, {2, 2}, {1, 2}};
    for (int z = 0; z < 2; ++z) {
        for (const auto& p : outer)
            m.addVertex({p[0], p[1], double(z)});
        for (const auto& p : inner)
            m.addVertex({p[0], p[1], double(z)});
    }
    auto O = [](int k, int z) { return z * 8 + (k % 4); };
    auto I = [](int k, int z) { return z * 8 + 4 + (k % 4); };
    auto quad = [&](int a, int b, int c, int d) {
        const int q[4] = {a, b, c, d};
        m.addFace(kElementFace, 0, 4, q, 0, nullptr, 0, nullptr, -1);
    };
    for (int k = 0; k < 4; ++k) {
        quad(O(k, 1), O(k + 1, 1), I(k + 1, 1), I(k, 1));  // top
        quad(O(k + 1, 0), O(k, 0), I(k, 0), I(k + 1, 0));  // bottom
        quad(O(k, 0), O(k + 1, 0), O(k + 1, 1), O(k, 1));  // outer wall
        quad(I(k + 1, 0), I(k, 0), I(k, 1), I(k + 1, 1));  // inner wall
    }
    m.endBuild();
    return m;
}

TEST(PackedObjDB, SplitClosesCutsWithHoles) {
    const PackedObjDB ring = makeRing();
    ASSERT_TRUE(meshtest::isClosedSurface(ring));
    ASSERT_NEAR(meshtest::enclosedVolume(ring), 8.0, 1e-9);
    Plane plane{0, 0, 1, -0.25};  // z = 0.25, normal +z: out1 is the upper part
    PackedObjDB upper, lower;
    ASSERT_EQ(ring.splitByPlane(true, 1, plane, upper, lower), 1);
    EXPECT_TRUE(meshtest::isClosedSurface(upper));
    EXPECT_TRUE(meshtest::isClosedSurface(lower));
    EXPECT_NEAR(meshtest::enclosedVolume(upper), 6.0, 1e-5);
    EXPECT_NEAR(meshtest::enclosedVolume(lower), 2.0, 1e-5);
}

TEST(PackedObjDB, SegmentCrossingFindsTheFace) {
    const PackedObjDB cube = makeCube();
    Vector3F hit = {0, 0, 0};
    EXPECT_TRUE(cube.intersectSegment({0.5f, 0.5f, -1}, {0.5f, 0.5f, 0.5f}, hit));
    EXPECT_EQ(hit, (Vector3F{0.5f, 0.5f, 0}));
    EXPECT_FALSE(cube.intersectSegment({0.5f, 0.5f, -1}, {0.5f, 0.5f, -0.1f}, hit));
    EXPECT_FALSE(cube.intersectSegment({0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, hit));
    // Through the whole cube: the face of lowest index wins (face 0 is z = 0, face 1 z = 1).
    EXPECT_TRUE(cube.intersectSegment({0.25f, 0.5f, 2}, {0.25f, 0.5f, -2}, hit));
    EXPECT_FLOAT_EQ(hit[2], 0.0f);
}

TEST(PackedObjDB, RebuildAfterCutDropsUnusedAndFlatPieces) {
    PackedObjDB cube = makeCube();
    PackedObjDB out;
    EXPECT_FALSE(cube.rebuildAfterCut(out, 1));    // nothing to do
    cube.addPackedVertex(7, 7, 7, 0, 0, 0, 0, 0);  // unused
    const int sliver[3] = {0, 1, 0};
    cube.addElement(3, sliver, 0, 0, -1);
    EXPECT_TRUE(cube.rebuildAfterCut(out, 1));
    EXPECT_EQ(out.getVertexCount(), 8);
    EXPECT_EQ(out.getFaceCount(), 6);
    EXPECT_EQ(out.bounds, Bounds3D({0, 0, 0}, {1, 1, 1}));
    EXPECT_TRUE(meshtest::isClosedSurface(out));
    // Flag 0 leaves flat faces in.
    EXPECT_TRUE(cube.rebuildAfterCut(out, 0));
    EXPECT_EQ(out.getFaceCount(), 7);
}

TEST(PackedObjDB, DisplayShadingAndSorts) {
    PackedObjDB m;
    // Two unit triangles facing +z, parts 1 and 0, at z = 0 and z = 5.
    for (int z : {0, 5}) {
        const int a = m.addPackedVertex(0, 0, float(z), 0.5f, 0.5f, 0, 0, 1);
        const int b = m.addPackedVertex(1, 0, float(z), 0.5f, 0.5f, 0, 0, 1);
        const int c = m.addPackedVertex(0, 1, float(z), 0.5f, 0.5f, 0, 0, 1);
        const int tri[3] = {a, b, c};
        m.addElement(3, tri, z == 0 ? 1 : 0, 0, z);
    }
    ByteArray shaded;
    shaded.append(0);
    shaded.append(1);  // only part 1 shades by view
    m.applyViewShading(Matrix4(), {0, 0, 1}, shaded);
    EXPECT_FLOAT_EQ(m.vertices[0].u, 0.99f);  // clamped
    EXPECT_FLOAT_EQ(m.vertices[3].u, 0.5f);   // part 0 untouched
    m.applyViewShading(makeEulerRotationMatrix(90, 0, 0), {0, 0, 1}, shaded);
    EXPECT_FLOAT_EQ(m.vertices[1].v, 0.01f);

    m.sortElementsByPart();
    EXPECT_EQ(m.getElement(0).part, 0);
    EXPECT_EQ(m.getElement(0).extra, 5);
    m.sortElementsBackToFront({0, 0, -10});  // farthest first: z = 5
    EXPECT_EQ(m.getElement(0).extra, 5);
    m.sortElementsBackToFront({0, 0, 20});
    EXPECT_EQ(m.getElement(0).extra, 0);
}

TEST(PackedObjDB, WorldCopyAndPartTexCoords) {
    PackedObjDB m = makeCube();
    m.elementLists.setCount(m.getFaceCount());
    m.elementLists[0].append(1.5f);
    m.transformWorldCopy(makeTranslationMatrix(0, 0, 10), Matrix4());
    EXPECT_EQ(m.worldVertices.count(), 8);
    EXPECT_TRUE(m.isWorldVertexDone(7));
    EXPECT_EQ(m.worldVertices[findVertex(m, {1, 1, 1})], (Vector3F{1, 1, 11}));
    m.dropRayCaches();
    EXPECT_EQ(m.worldVertices.count() + m.worldDone.count(), 0);
    EXPECT_EQ(m.elementLists.count(), 0);

    EXPECT_EQ(m.restorePartTexCoords(0), -1);
    m.partTexCoords.setCount(1);
    for (int i = 0; i < 8; ++i)
        m.partTexCoords[0].append({float(i), 0.5f, 0});
    EXPECT_EQ(m.restorePartTexCoords(0), 0);
    EXPECT_EQ(m.getTexCoord(6), (Vector3{6, 0.5, 0}));

    // Loose vertices: positions with no element become packed vertices.
    PackedObjDB loose;
    loose.addVertex({1, 2, 3});
    loose.addVertex({4, 5, 6});
    EXPECT_EQ(loose.packLooseVertices(), 2);
    EXPECT_EQ(loose.getVertex(1), (Vector3{4, 5, 6}));
    EXPECT_EQ(loose.packLooseVertices(), 0);  // already packed
}

}  // namespace
