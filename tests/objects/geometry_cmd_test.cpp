// The mesh text block: what the writer writes (only used vertices, renumbered in order of first
// use), both dialects of the reader with the corner forms and all-field faces, and damaged blocks
// (missing slashes, miscounted and short lines, indices beyond the vertices, values that are not
// numbers, a wrong end name) that cost only their own lines.

#include "objects/primitives/geometry_cmd.h"

#include <gtest/gtest.h>

#include <string>

#include "geometry/packed_obj_db.h"
#include "tests/objects/mesh_corners.h"
#include "tests/support/keyword_blocks.h"

namespace {

// Reads the block text into a fresh mesh.
LoadResult readMesh(const std::string& body, PackedObjDB& mesh) {
    GeometryCmd reader(&mesh);
    return readBlockInto("begin GeometryCmd\n" + body + "end GeometryCmd\n", reader);
}

}  // namespace

TEST(GeometryCmd, WritesUsedVerticesInOrderOfFirstUse) {
    PackedObjDB empty;
    GeometryCmd emptyWriter(&empty);
    EXPECT_EQ(blockText(emptyWriter),
              "begin GeometryCmd\n # 0 packed vertices\n # 0 elements\nend GeometryCmd\n");

    PackedObjDB m;
    for (int i = 0; i < 5; ++i)
        m.addPackedVertex(float(i), float(i) * 2, 0.5f, 0.25f * float(i), 1.0f, 0, 0, 1);
    const int tri[3] = {3, 1, 4};  // vertex 0 and 2 unused at first
    const int quad[4] = {1, 2, 3, 4};
    const int five[5] = {4, 3, 2, 1, 0};
    m.addElement(3, tri, 2, 2, -1);
    m.addElement(4, quad, 0, 0, -1);
    m.addElement(5, five, 7, 7, -1);
    GeometryCmd writer(&m);
    EXPECT_EQ(blockText(writer),
              "begin GeometryCmd\n"
              " pv 3 6 0.5 0.75 1 0 0 1\n"
              " pv 1 2 0.5 0.25 1 0 0 1\n"
              " pv 4 8 0.5 1 1 0 0 1\n"
              " pv 2 4 0.5 0.5 1 0 0 1\n"
              " pv 0 0 0.5 0 1 0 0 1\n"
              " # 5 packed vertices\n"
              " pf3 2 0 1 2\n"
              " pf4 0 1 3 0 2\n"
              " pfn 5 7 2 0 3 1 4\n"
              " # 3 elements\n"
              "end GeometryCmd\n");
}

TEST(GeometryCmd, ReadsBothDialectsAndAllFields) {
    PackedObjDB m;
    LoadResult r = readMesh(
        " v 0 0 0\n v 1 0 0\n v 1 1 0\n v 0 1 0\n v 5 5 5\n v 6 6 6\n v 7 7 7\n"
        " vt 0 0 0\n vt 1 0 0\n vt 1 1 0\n vt 0 1 0\n vt 0.5 0.5 0\n vt 0 0 0\n vt 0 0 0\n"
        " vt 0.25 0.75 0\n"
        " vn 0 0 1\n vn 0 0 1\n vn 0 0 1\n vn 0 0 1\n vn 1 0 0\n vn 0 1 0\n"
        " f3 0 1/2/3 4//5 6/7/\n"
        " f4 3 0/0/0 1/1/1 2/2/2 3/3/3\n"
        " l2 1 0/0/0 1/1/1\n"
        " p 4 2/2/2\n",
        m);
    EXPECT_EQ(r.failures, 0) << r.errors;
    EXPECT_EQ(r.errors, "");
    ASSERT_EQ(m.elements.count(), 4);
    // (1, 2, 3), (4, -, 5), (6, 7, -): three packed vertices carrying those values.
    const std::vector<int> first = cornersOf(m, 0);
    ASSERT_EQ(first.size(), 3u);
    // A corner form given on some corners only gives the element none of that kind: positions
    // stay right.
    EXPECT_EQ(m.getVertex(first[0]), (Vector3{1, 0, 0}));
    EXPECT_EQ(m.getVertex(first[1]), (Vector3{5, 5, 5}));
    EXPECT_EQ(m.getVertex(first[2]), (Vector3{7, 7, 7}));
    const std::vector<int> quad = cornersOf(m, 1);
    EXPECT_EQ(m.elements[1].part, 3);
    EXPECT_EQ(m.getTexCoord(quad[2]), (Vector3{1, 1, 0}));
    EXPECT_EQ(m.getNormal(quad[3]), (Vector3{0, 0, 1}));
    EXPECT_EQ(m.elements[2].kind, kElementPolyline);
    EXPECT_EQ(m.elements[3].kind, kElementPointSet);
    // Equal corners share one packed vertex.
    EXPECT_EQ(cornersOf(m, 2)[0], quad[0]);

    PackedObjDB packed;
    r = readMesh(
        " pv 0 0 0 0 0 0 0 1\n pv 1 0 0 1 0 0 0 1\n pv 1 1 0 1 1 0 0 1\n"
        " pf3 2 0 1 2\n Pf3 2 2 0 0 0 1 2\n Pf3 2 5 1 0 0 1 2\n Pf4 on 3 off on 0 1 2 0\n"
        " pfn 0 4\n Pfn 3 1 1 0 0 2 1 0\n",
        packed);
    EXPECT_EQ(r.failures, 0) << r.errors;
    ASSERT_EQ(packed.elements.count(), 6);
    const PackedElement& a = packed.elements[0];
    const PackedElement& b = packed.elements[1];
    EXPECT_EQ(cornersOf(packed, 0), cornersOf(packed, 1));
    EXPECT_EQ(std::tie(a.part, a.part2, a.extra, a.flagA, a.flagB),
              std::tie(b.part, b.part2, b.extra, b.flagA, b.flagB));
    EXPECT_EQ(packed.elements[2].part2, 5);
    EXPECT_EQ(packed.elements[2].flagA, 1);
    EXPECT_EQ(packed.elements[2].flagB, 0);
    EXPECT_EQ(packed.elements[3].part, 1);
    EXPECT_EQ(packed.elements[3].part2, 3);
    EXPECT_EQ(packed.elements[3].flagB, 1);
    EXPECT_EQ(packed.elements[4].count, 0);
    EXPECT_EQ(packed.elements[4].part, 4);
    EXPECT_EQ(cornersOf(packed, 5), (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(packed.getVertex(1), (Vector3{1, 0, 0}));
    EXPECT_EQ(packed.getTexCoord(2), (Vector3{1, 1, 0}));
}

TEST(GeometryCmd, DamagedLinesCostOnlyThemselves) {
    struct Case {
        const char* label;
        const char* body;
        int elements;        // that stay
        const char* error;   // a part of the first message, "" for none
    } cases[] = {
        {"corner without slashes", " v 0 0 0\n f3 0 1 2 3\n pv 0 0 0 0 0 0 0 1\n pf3 0 0 0 0\n", 1,
         "not vertex/texture/normal"},
        {"index beyond the vertices",
         " pv 0 0 0 0 0 0 0 1\n pv 1 0 0 0 0 0 0 1\n pf3 0 0 1 7\n pf3 0 0 1 -1\n pf3 1 0 1 1\n",
         1, ""},
        {"short line", " pv 0 0 0 0 0 0 0 1\n pf4 0 0 0\n pf3 1 0 0 0\n", 1, "packed face"},
        {"miscounted line", " pv 0 0 0 0 0 0 0 1\n pfn 60000 0 0 0\n pf3 1 0 0 0\n", 1,
         "packed face"},
        {"count beyond an element", " pv 0 0 0 0 0 0 0 1\n pfn 70000 0 0 0 0\n pf3 1 0 0 0\n", 1,
         "70000 corners"},
        {"not a number", " pv nan 1 inf 0 0 0 0 1\n pv 1 2 3 x 0 0 0 1\n pf3 0 0 0 0\n", 1,
         "not a number"},
        {"unknown keyword", " pv 0 0 0 0 0 0 0 1\n bogus 1 2 3\n pf3 0 0 0 0\n", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PackedObjDB m;
        const LoadResult r = readMesh(c.body, m);
        EXPECT_EQ(m.elements.count(), c.elements);
        EXPECT_EQ(r.finalDepth, 1);  // the block ended
        if (c.error[0]) {
            EXPECT_NE(r.firstError.find(c.error), std::string::npos) << r.firstError;
        }
        for (const PackedVertex& v : m.vertices)
            for (float value : {v.x, v.y, v.z, v.u, v.v, v.nx, v.ny, v.nz})
                EXPECT_TRUE(std::isfinite(value));
        // Whatever stayed names vertices that exist.
        PackedObjDB copy = m;
        EXPECT_EQ(copy.removeInvalidElements(), 0);
    }
    // The values that are not numbers became 0, and the vertex kept its place.
    PackedObjDB m;
    readMesh(" pv nan 1 inf 0 0 0 0 1\n pv 4 5 6 0 0 0 0 1\n", m);
    ASSERT_EQ(m.getVertexCount(), 2);
    EXPECT_EQ(m.getVertex(0), (Vector3{0, 1, 0}));
    EXPECT_EQ(m.getVertex(1), (Vector3{4, 5, 6}));

    // An end line naming another block fails and leaves the block open.
    PackedObjDB open;
    GeometryCmd reader(&open);
    const LoadResult r = readBlockInto("begin GeometryCmd\n pv 0 0 0 0 0 0 0 1\nend Geometry\n",
                                       reader);
    EXPECT_EQ(r.failures, 1);
    EXPECT_EQ(r.finalDepth, 2);
}

TEST(GeometryCmd, ReadBackEqualsAndRewritesTheSameBytes) {
    PackedObjDB m;
    for (int i = 0; i < 9; ++i)
        m.addPackedVertex(0.1f * float(i) - 3.3f, 12345.678f / float(i + 1), -float(i) * 0.37f,
                          float(i) / 9.0f, 1.0f - float(i) / 9.0f, 0.0f, 0.6f, 0.8f);
    const int a[4] = {0, 1, 2, 3}, b[3] = {3, 2, 8}, c[6] = {8, 7, 6, 5, 4, 0};
    m.addElement(4, a, 0, 0, -1);
    m.addElement(3, b, 5, 5, -1);
    m.addElement(6, c, 2, 2, -1);
    GeometryCmd writer(&m);
    const std::string first = blockText(writer);
    PackedObjDB again;
    GeometryCmd reader(&again);
    ASSERT_EQ(readBlockInto(first, reader).failures, 0);
    ASSERT_EQ(again.getVertexCount(), m.getVertexCount());
    ASSERT_EQ(again.elements.count(), m.elements.count());
    // The vertices come back renumbered in order of first use: compared corner by corner.
    for (int f = 0; f < m.elements.count(); ++f) {
        const std::vector<int> mine = cornersOf(m, f), read = cornersOf(again, f);
        ASSERT_EQ(read.size(), mine.size());
        EXPECT_EQ(again.elements[f].part, m.elements[f].part);
        for (size_t k = 0; k < mine.size(); ++k) {
            const PackedVertex& p = m.vertices[mine[k]];
            const PackedVertex& q = again.vertices[read[k]];
            for (auto [x, y] : {std::pair{p.x, q.x}, {p.y, q.y}, {p.z, q.z}, {p.u, q.u},
                                {p.v, q.v}, {p.nx, q.nx}, {p.ny, q.ny}, {p.nz, q.nz}})
                EXPECT_NEAR(x, y, 5e-7 + std::fabs(x) * 1e-7);
        }
    }
    GeometryCmd rewriter(&again);
    EXPECT_EQ(blockText(rewriter), first);
}
