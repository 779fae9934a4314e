// A section of an export working copy: only its part's elements, the packed vertices they use
// numbered in the order they are first used, corners naming no vertex left out, and the texture
// coordinates only where the working copy has them.

#include <gtest/gtest.h>

#include <vector>

#include "geometry/packed_obj_db.h"
#include "io/section_mesh.h"

namespace section_mesh_test {

struct Element {
    int kind;
    int part;
    std::vector<int> corners;
};

PackedObjDB working(const std::vector<Element>& elements, int flags) {
    PackedObjDB mesh;
    for (int i = 0; i < 6; ++i)
        mesh.addPackedVertex(float(i), float(10 * i), float(-i), 0.5f * float(i), 0.25f, 0, 1, 0);
    for (const Element& e : elements) {
        const int index = mesh.addElement(int(e.corners.size()), e.corners.data(), e.part, 0, -1);
        mesh.elements[index].kind = uint16_t(e.kind);
    }
    mesh.flags = flags;
    return mesh;
}

// The section's elements as lists of the working copy's vertices, read back through the section.
std::vector<std::vector<int>> packedCorners(const SectionMesh& section) {
    std::vector<std::vector<int>> out;
    for (const SectionMesh::Element& e : section.elements()) {
        std::vector<int>& corners = out.emplace_back();
        for (uint32_t k = 0; k < e.count; ++k)
            corners.push_back(int(section.vertex(int(section.corners()[e.first + k]))[0]));
    }
    return out;
}

TEST(SectionMesh, TakesItsPartsElementsAndNumbersTheirVerticesByFirstUse) {
    const std::vector<Element> elements = {
        {kElementFace, 0, {3, 1, 2}},
        {kElementFace, 1, {0, 1, 4}},
        {kElementPolyline, 0, {2, 5}},
        {kElementFace, 0, {1, 99, 2, 3}},  // a corner beyond the vertices
        {kElementFace, -1, {4, 5, 0}},
        {7, 0, {0, 4}},  // no element kind: left out, its vertices unused
    };
    const PackedObjDB mesh = working(elements, PackedObjDB::kHasTexCoords);
    struct Case {
        int part;
        std::vector<std::vector<int>> corners;
        std::vector<int> kinds;
        int vertices;
    };
    const Case cases[] = {
        {0, {{3, 1, 2}, {2, 5}, {1, 2, 3}}, {kElementFace, kElementPolyline, kElementFace}, 4},
        {1, {{0, 1, 4}}, {kElementFace}, 3},
        {-1, {{4, 5, 0}}, {kElementFace}, 3},
        {2, {}, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.part);
        const SectionMesh section(mesh, c.part);
        EXPECT_EQ(section.vertexCount(), c.vertices);
        EXPECT_EQ(packedCorners(section), c.corners);
        std::vector<int> kinds;
        for (const SectionMesh::Element& e : section.elements())
            kinds.push_back(e.kind);
        EXPECT_EQ(kinds, c.kinds);
    }
    // Part 0 numbers 3, 1, 2, 5 as 0 to 3, each once.
    const SectionMesh part0(mesh, 0);
    EXPECT_EQ(part0.corners(), (std::vector<uint32_t>{0, 1, 2, 2, 3, 1, 2, 0}));
    EXPECT_EQ(part0.vertex(3), (Vector3{5, 50, -5}));
}

TEST(SectionMesh, TextureCoordinatesOnlyWhereTheWorkingCopyHasThem) {
    const std::vector<Element> elements = {{kElementFace, 0, {2, 4, 0}}};
    for (int flags : {0, PackedObjDB::kHasNormals, PackedObjDB::kHasTexCoords}) {
        SCOPED_TRACE(flags);
        const PackedObjDB mesh = working(elements, flags);
        const SectionMesh section(mesh, 0);
        const bool kept = flags & PackedObjDB::kHasTexCoords;
        float u = -1, v = -1;
        section.texCoord(1, u, v);  // packed vertex 4
        EXPECT_EQ(u, kept ? 2.0f : 0.0f);
        EXPECT_EQ(v, kept ? 0.25f : 0.0f);
    }
}

}  // namespace section_mesh_test
