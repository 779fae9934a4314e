// The faces between two rings of packed vertices.

#include "objects/extrusion_geometry/ring_stitching.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

Vector2Array loopOf(std::initializer_list<Vector2> points) {
    Vector2Array out;
    for (const Vector2& p : points)
        out.append(p);
    return out;
}

// Ring A at z = 1, ring B at z = 0, each over the loop; ring B scaled by bScale about the origin.
PackedObjDB twoRings(const Vector2Array& loop, double bScale) {
    PackedObjDB mesh;
    for (const Vector2& p : loop)
        mesh.addPackedVertex(float(p[0]), float(p[1]), 1.0f, 0, 0, 0, 0, 1);
    for (const Vector2& p : loop)
        mesh.addPackedVertex(float(p[0] * bScale), float(p[1] * bScale), 0.0f, 0, 0, 0, 0, 1);
    return mesh;
}

std::vector<int> ringCornersOf(const PackedObjDB& mesh, int e) {
    const PackedElement& el = mesh.elements[e];
    return std::vector<int>(mesh.corners.begin() + el.first,
                            mesh.corners.begin() + el.first + el.count);
}

}  // namespace

TEST(RingQuads, ClosedAndOpenLoops) {
    // The side walls pass closed loops with the first point repeated at the end.
    const Vector2Array square = loopOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
    PackedObjDB mesh = twoRings(square, 1.0);
    ASSERT_EQ(emitRingQuads(square, 3, 0, 5, mesh), 0);
    // Five quads, the fifth joining the repeated point to the first: it has no area and goes.
    ASSERT_EQ(mesh.elements.count(), 4);
    EXPECT_EQ(ringCornersOf(mesh, 0), (std::vector<int>{5, 6, 1, 0}));
    EXPECT_EQ(ringCornersOf(mesh, 3), (std::vector<int>{8, 9, 4, 3}));
    EXPECT_EQ(mesh.elements[0].part, 3);
    EXPECT_EQ(mesh.elements[0].part2, 3);
    EXPECT_EQ(mesh.elements[0].extra, -1);
    EXPECT_EQ(mesh.elements[0].kind, kElementFace);
    // The wall of a counter-clockwise loop, A above B, faces outward.
    const Vector3 n = mesh.getFaceNormal(0);
    EXPECT_NEAR(n[1], -1.0, 1e-6);

    // A loop whose ends differ is open: no quad from the last point back to the first.
    const Vector2Array open = loopOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
    PackedObjDB strip = twoRings(open, 1.0);
    emitRingQuads(open, 0, 0, 4, strip);
    EXPECT_EQ(strip.elements.count(), 3);
    // A closed ring whose ends are one vertex apart in position only (within 1e-6) still closes.
    const Vector2Array nearly = loopOf({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 5e-7}});
    PackedObjDB almost = twoRings(nearly, 1.0);
    emitRingQuads(nearly, 0, 0, 5, almost);
    EXPECT_EQ(almost.elements.count(), 4);
}

TEST(RingQuads, CollapsedRingsGiveTrianglesOrNothing) {
    const Vector2Array square = loopOf({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {-1, -1}});
    // Ring B shrunk to one point: a pointed bevel, a fan of triangles.
    PackedObjDB cone = twoRings(square, 0.0);
    emitRingQuads(square, 0, 0, 5, cone);
    ASSERT_EQ(cone.elements.count(), 4);
    for (const PackedElement& e : cone.elements)
        EXPECT_EQ(e.count, 3);
    // Both rings the same point: nothing to fill.
    const Vector2Array dot = loopOf({{0, 0}, {0, 0}, {0, 0}});
    PackedObjDB none = twoRings(dot, 1.0);
    for (PackedVertex& v : none.vertices)
        v.z = 0.0f;
    emitRingQuads(dot, 0, 0, 3, none);
    EXPECT_EQ(none.elements.count(), 0);
    // Rings that do not fit in the mesh are not read.
    PackedObjDB small = twoRings(square, 1.0);
    emitRingQuads(square, 0, 0, 7, small);
    EXPECT_EQ(small.elements.count(), 0);
}
