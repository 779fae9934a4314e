// Writing OBJ text: the file's exact lines for known objects (headers, items, groups by material
// part, running indices, names), baked and local coordinates, a mesh dump that keeps only the
// items in use, a destination that cannot be written, and import, export, import giving the same
// meshes.

#include "io/obj_export.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <string>

#include "core/matrix_ops.h"
#include "io/obj_import.h"
#include "tests/io/obj_files_fixture.h"

namespace obj_export_test {

using namespace obj_files_fixture;

struct Corner {
    float x, y, z, u, v, nx, ny, nz;
};

// A mesh of elements given as (kind, part, corners); every corner a packed vertex of its own.
struct MeshElement {
    int kind;
    int part;
    std::vector<Corner> corners;
};

PackedObjDB meshOf(const std::vector<MeshElement>& elements) {
    PackedObjDB mesh;
    for (const MeshElement& e : elements) {
        std::vector<int> indices;
        for (const Corner& c : e.corners)
            indices.push_back(mesh.addPackedVertex(c.x, c.y, c.z, c.u, c.v, c.nx, c.ny, c.nz));
        const int i = mesh.addElement(int(indices.size()), indices.data(), e.part, 0, -1);
        mesh.elements[i].kind = uint16_t(e.kind);
    }
    mesh.flags = PackedObjDB::kHasTexCoords | PackedObjDB::kHasNormals;
    return mesh;
}

const std::vector<Corner> kTriangle = {
    {0, 0, 0, 0.1f, 0.2f, 0, 0, 1}, {1, 0, 0, 0.5f, 0, 0, 0, 1}, {0, 1, 0, 0, 1, 0, 0, 1}};

class ObjExportTest : public ::testing::Test {
  protected:
    ObjectP* object(const char* name, const std::vector<MeshElement>& elements) {
        return new ObjectP(&fixture.scene, name, meshOf(elements));
    }

    // The export's text, with "\n" line ends so expectations read easily.
    std::string exported(PtrArray<Object*> objects, bool bake = false) {
        const std::string path = fixture.folders.path("out.obj");
        EXPECT_EQ(exportOBJFile(path.c_str(), std::move(objects), kQualityRender, bake, "\n"), 0);
        return TestFolders::readFile(path);
    }

    ObjScene fixture;
};

TEST_F(ObjExportTest, OneObjectGivesHeaderItemsAndItsSection) {
    PtrArray<Object*> list;
    list.append(object("Cube", {{kElementFace, 0, kTriangle}}));
    const std::string path = fixture.folders.path("cube.obj");
    ASSERT_EQ(exportOBJFile(path.c_str(), list, kQualityRender, true, "\r\n"), 0);
    EXPECT_EQ(TestFolders::readFile(path),
              "#\r\n# *** Tolbrent Orvikalunde generated OBJ file ***\r\n#\r\n"
              "# Object 'Cube'\r\n#\r\n# 3 vertices.\r\n# 3 texture vertices.\r\n"
              "# 3 normals.\r\n# 1 polygons.\r\n#\r\n"
              "v 0 0 0\r\n"
              "v 1 0 0\r\n"
              "v 0 1 0\r\n"
              "vt 0.1 0.2 0\r\n"
              "vt 0.5 0 0\r\n"
              "vt 0 1 0\r\n"
              "vn 0 0 1\r\n"
              "vn 0 0 1\r\n"
              "vn 0 0 1\r\n"
              "#\r\ng Cube-Section_1\r\n#\r\n"
              "f 1/1/1 2/2/2 3/3/3\r\n");
}

TEST_F(ObjExportTest, SectionsFollowPartsAndIndicesRunAcrossObjects) {
    PtrArray<Object*> list;
    list.append(object("First", {{kElementFace, 0, kTriangle}}));
    // Parts 0 and 3 with faces, a line in part 3, a face without a part (left out because parts
    // have faces), and a line in part 0 written before the part's face as in the mesh.
    list.append(object("My Logo", {{kElementPolyline, 0, {kTriangle[0], kTriangle[1]}},
                                   {kElementFace, 3, kTriangle},
                                   {kElementFace, -1, kTriangle},
                                   {kElementFace, 0, kTriangle},
                                   {kElementPolyline, 3, {kTriangle[2], kTriangle[0]}}}));
    const std::string text = exported(list);
    const size_t groups = text.find("#\ng My_Logo");
    ASSERT_NE(groups, std::string::npos) << text;
    EXPECT_EQ(text.substr(groups),
              "#\ng My_Logo-Section_1\n#\n"
              "l 4/4/4 5/5/5\n"
              "f 12/12/12 13/13/13 14/14/14\n"
              "#\ng My_Logo-Section_4\n#\n"
              "f 6/6/6 7/7/7 8/8/8\n"
              "l 15/15/15 16/16/16\n");
    EXPECT_NE(text.find("# Object 'My Logo'\n#\n# 13 vertices.\n"), std::string::npos);
}

TEST_F(ObjExportTest, MeshesWithoutPartSectionsTable) {
    struct Case {
        const char* name;
        std::vector<MeshElement> elements;
        const char* groups;  // the text from the first group line on
        const char* notes;
    };
    const Case cases[] = {
        {"No Parts",
         {{kElementFace, -1, kTriangle}, {kElementPolyline, 2, {kTriangle[0], kTriangle[1]}}},
         "#\ng No_Parts\n#\nf 1/1/1 2/2/2 3/3/3\nl 4/4/4 5/5/5\n",
         ""},
        {"Lines",
         {{kElementPolyline, 0, {kTriangle[0], kTriangle[1]}}},
         "",
         "write_obj: no geometry to export!\n"},
        {"High", {{kElementFace, 7, kTriangle}}, "", "write_obj: no geometry to export!\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PtrArray<Object*> list;
        list.append(object(c.name, c.elements));
        DiagnosticsRecorder said;
        const std::string text = exported(list);
        const size_t group = text.find("#\ng ");
        EXPECT_EQ(group == std::string::npos ? "" : text.substr(group), c.groups);
        EXPECT_EQ(said.text(), c.notes);
        // The header and items are there either way.
        EXPECT_NE(text.find(std::string("# Object '") + c.name + "'"), std::string::npos);
        EXPECT_NE(text.find("v 1 0 0\n"), std::string::npos);
    }
}

TEST_F(ObjExportTest, AnObjectWithoutPolygonsStillMovesTheIndices) {
    PtrArray<Object*> list;
    list.append(object("Lines", {{kElementPolyline, 0, {kTriangle[0], kTriangle[1]}}}));
    list.append(object("After", {{kElementFace, 0, kTriangle}}));
    list.append(new ObjectP(&fixture.scene, "Empty"));  // no geometry: passed over
    const std::string text = exported(list);
    EXPECT_NE(text.find("g After-Section_1\n#\nf 3/3/3 4/4/4 5/5/5\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Empty"), std::string::npos);
}

TEST_F(ObjExportTest, BakingWritesWorldPositionsAndNormals) {
    const Corner slanted = {1, 2, 3, 0, 0, 0.6f, 0.8f, 0};
    ObjectP* o = object("Moved", {{kElementFace, 0, {slanted, slanted, slanted}}});
    o->getTransform().setTranslate({10, 0, 0});
    o->getTransform().setScale({2, 1, 1});
    struct Case {
        bool bake;
        Vector3 position, normal;
    };
    // Scaling x by 2 halves the normal's x before it is made unit again.
    const double n = std::sqrt(0.3 * 0.3 + 0.8 * 0.8);
    const Case cases[] = {{false, {1, 2, 3}, {0.6, 0.8, 0}},
                          {true, {12, 2, 3}, {0.3 / n, 0.8 / n, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bake);
        PtrArray<Object*> list;
        list.append(o);
        ObjDB back;
        const std::string text = exported(list, c.bake);
        ASSERT_EQ(readOBJMesh(back, fixture.folders.path("out.obj").c_str(), nullptr), 0);
        ASSERT_EQ(back.getVertexCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(back.getVertex(0)[i], c.position[i], 1e-5);
            EXPECT_NEAR(back.getNormal(0)[i], c.normal[i], 1e-5);
        }
    }
}

TEST_F(ObjExportTest, UnwritableDestinationFailsAndLeavesNothing) {
    PtrArray<Object*> list;
    list.append(object("Cube", {{kElementFace, 0, kTriangle}}));
    const std::string path = fixture.folders.path("no/such/folder/out.obj");
    DiagnosticsRecorder said;
    EXPECT_EQ(exportOBJFile(path.c_str(), list, kQualityRender, true, "\r\n"), -1);
    EXPECT_EQ(said.text(), "Cannot open '" + path + "'.\n");
    EXPECT_EQ(writeOBJMesh(meshOf({{kElementFace, 0, kTriangle}}), path.c_str()), -1);
    EXPECT_FALSE(TestFolders::exists(path));
}

TEST_F(ObjExportTest, FailedWriteKeepsWhatTheDestinationHeld) {
    std::vector<MeshElement> many(200, MeshElement{kElementFace, 0, kTriangle});
    PtrArray<Object*> list;
    list.append(object("Big", many));
    const std::string path = fixture.file("kept.obj", "what was there");
    // A file size limit stands for a full disk: writes past it fail.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 4096;
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    DiagnosticsRecorder said;
    const int exportResult = exportOBJFile(path.c_str(), list, kQualityRender, true, "\r\n");
    const int dumpResult =
        writeOBJMesh(*static_cast<ObjectP*>(list[0])->getDynamicGeometry(1, nullptr), path.c_str());
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);
    EXPECT_EQ(exportResult, -1);
    EXPECT_EQ(dumpResult, -1);
    EXPECT_EQ(said.text(), "Cannot write '" + path + "'.\n");
    EXPECT_EQ(TestFolders::readFile(path), "what was there");
    // No half-written file is left beside it either.
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(fixture.folders.root()))
        entries += entry.path().filename() == "kept.obj" ? 0 : entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 0);
}

TEST_F(ObjExportTest, MeshDumpWritesOnlyUsedItemsInOrderOfUse) {
    ObjDB mesh;
    for (int i = 0; i < 10; ++i)
        mesh.addVertex({double(i), 0, 0});
    const int corners[3] = {7, 2, 9};
    mesh.addFace(kElementFace, 0, 3, corners, 0, nullptr, 0, nullptr, -1);
    const std::string path = fixture.folders.path("dump.obj");
    ASSERT_EQ(writeOBJMesh(mesh, path.c_str()), 0);
    EXPECT_EQ(TestFolders::readFile(path),
              "v 7 0 0\n"
              "v 2 0 0\n"
              "v 9 0 0\n"
              "# 3 vertices\n\n# 0 texture vertices\n\n# 0 normals\n\n"
              "f 1 2 3\n"
              "# 1 elements\n");

    // A mesh with every list reads back to the same corners.
    const PackedObjDB full = meshOf({{kElementFace, 0, kTriangle},
                                     {kElementPolyline, 1, {kTriangle[2], kTriangle[1]}},
                                     {kElementPointSet, 1, {kTriangle[0]}}});
    ASSERT_EQ(writeOBJMesh(full, path.c_str()), 0);
    ObjDB back;
    ASSERT_EQ(readOBJMesh(back, path.c_str(), nullptr), 0);
    EXPECT_EQ(describeCornerValues(back), describeCornerValues(full));
    EXPECT_NE(TestFolders::readFile(path).find("f 1/1/1 2/2/2 3/3/3\nl 4/4/4 5/5/5\np 6/6/6\n"),
              std::string::npos);
}

// The positions and normals of a mesh's vertices, sorted: the reader numbers vertices its own
// way.
std::vector<std::array<float, 6>> pointsAndNormals(const PtrArray<Object*>& objects) {
    std::vector<std::array<float, 6>> values;
    for (Object* object : objects) {
        const PackedObjDB* mesh = object->getDynamicGeometry(kQualityRender, nullptr);
        for (int v = 0; mesh && v < mesh->getVertexCount(); ++v) {
            const PackedVertex& p = mesh->vertices[v];
            values.push_back({p.x, p.y, p.z, p.nx, p.ny, p.nz});
        }
    }
    std::sort(values.begin(), values.end());
    return values;
}

// Positions and normals are written in their shortest exact form: they come back bit for bit,
// however small, round after round.
TEST_F(ObjExportTest, NumbersComeBackBitForBit) {
    struct Case {
        const char* label;
        ObjectP* object;
    };
    const Case cases[] = {
        {"a sphere", ObjectP::createSphereObject(&fixture.scene, "Ball", 3.7)},
        {"a cube 1e-30 thick", ObjectP::createCubeObject(&fixture.scene, "Leaf", 2, 3, 1e-30)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        PtrArray<Object*> written;
        written.append(c.object);
        const auto original = pointsAndNormals(written);
        ASSERT_FALSE(original.empty());
        const std::string path = fixture.folders.path("round.obj");
        std::vector<std::array<float, 6>> rounds[2];
        for (auto& back : rounds) {
            ASSERT_EQ(exportOBJFile(path.c_str(), written, kQualityRender, false, "\n"), 0);
            PtrArray<Object*> read;
            ASSERT_EQ(importOBJFile(path.c_str(), fixture.scene.getRoot(), read), 0);
            back = pointsAndNormals(read);
            written = std::move(read);
        }
        EXPECT_TRUE(rounds[0] == original);
        EXPECT_TRUE(rounds[1] == original);
        // Nothing is flattened: the thin cube keeps its thickness.
        const auto [low, high] = std::minmax_element(
            rounds[1].begin(), rounds[1].end(),
            [](const auto& a, const auto& b) { return a[2] < b[2]; });
        EXPECT_LT((*low)[2], (*high)[2]);
    }
}

TEST_F(ObjExportTest, ImportExportImportGivesTheSameMeshes) {
    const std::string source =
        "# two groups, a quad and triangles, every list\n"
        "mtllib scene.mtl\n"
        "v 0 0 0\nv 2 0 0\nv 2 2 0\nv 0 2 0\nv 1 1 3\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\nvt 0.5 0.5\n"
        "vn 0 0 -1\nvn 0 -0.6 0.8\nvn 0.6 0 0.8\n"
        "g base\nusemtl Grey\nf 1/1/1 4/4/1 3/3/1 2/2/1\n"
        "g roof\nusemtl Red\nf 1/1/2 2/2/2 5/5/2\nf 2/2/3 3/3/3 \\\n 5/5/3\n";
    PtrArray<Object*> first;
    ASSERT_EQ(importOBJFile(fixture.file("in.obj", source).c_str(), fixture.scene.getRoot(), first),
              0);
    ASSERT_EQ(first.count(), 2);
    const std::string path = fixture.folders.path("round.obj");
    ASSERT_EQ(exportOBJFile(path.c_str(), first, kQualityRender, true, "\r\n"), 0);
    PtrArray<Object*> second;
    ASSERT_EQ(importOBJFile(path.c_str(), fixture.scene.getRoot(), second), 0);
    ASSERT_EQ(second.count(), 2);
    const char* names[2] = {"base-Section_1", "roof-Section_1"};
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_STREQ(second[i]->getName(), names[i]);
        const PackedObjDB& a = static_cast<ObjectP*>(first[i])->getCustomMesh();
        const PackedObjDB& b = static_cast<ObjectP*>(second[i])->getCustomMesh();
        EXPECT_EQ(describeCornerValues(b), describeCornerValues(a));
        EXPECT_EQ(b.getVertexCount(), a.getVertexCount());
        EXPECT_EQ(b.flags, a.flags);
        // The file's texture coordinates are the object's own, kept through mappings.
        const auto& saved = static_cast<ObjectP*>(second[i])->getSavedTexCoords();
        ASSERT_EQ(saved.size(), size_t(b.getVertexCount()));
        for (int v = 0; v < b.getVertexCount(); ++v)
            EXPECT_EQ(saved[size_t(v)][0], b.vertices[v].u);
    }
    // The roof's given normals came through: the file's own, not recomputed.
    const PackedObjDB& roof = static_cast<ObjectP*>(second[1])->getCustomMesh();
    EXPECT_NEAR(roof.getNormal(0)[2], 0.8, 1e-6);
}

}  // namespace obj_export_test
