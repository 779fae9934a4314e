// Reading OBJ text: the statements and index rules of both readers (a table of small files read
// into a plain mesh), what the scene import makes of groups, names, normals and pivots, and bad
// input: indices out of range, numbers that are no numbers or too large, a missing file, lines
// beyond the line limit, and a generated file read through the fixed buffer.

#include "io/obj_import.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/matrix_ops.h"
#include "io/obj_text_lines.h"
#include "objects/primitives/object_p_ports.h"
#include "tests/io/imported_members_fixture.h"
#include "tests/io/obj_files_fixture.h"

namespace obj_import_test {

using namespace obj_files_fixture;

constexpr const char* kTriangle = "v 0 0 0\nv 4 0 0\nv 0 2 0\n";

class ObjImportTest : public ::testing::Test {
  protected:
    // The file read into a fresh plain mesh.
    ObjDB readText(const std::string& text) {
        ObjDB mesh;
        EXPECT_EQ(readOBJMesh(mesh, fixture.file("mesh.obj", text).c_str(), nullptr), 0);
        return mesh;
    }

    int import(const std::string& text) {
        return importOBJFile(fixture.file("scene.obj", text).c_str(), fixture.scene.getRoot(),
                             created);
    }

    ObjScene fixture;
    PtrArray<Object*> created;
};

// ------------------------------------------------------------------------------- statements

TEST_F(ObjImportTest, StatementsAndCornersReadAsWritten) {
    struct Case {
        const char* what;
        std::string text;
        const char* elements;
        const char* notes;
    };
    const std::string quad = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    const std::string uvs = "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n";
    const std::string normals = "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\n";
    const Case cases[] = {
        {"plain triangle", std::string(kTriangle) + "f 1 2 3\n", "f 0 1 2\n", ""},
        {"relative indices", std::string(kTriangle) + "f -3 -2 -1\n", "f 0 1 2\n", ""},
        {"polygon with all three", quad + uvs + normals + "f 1/1/1 2/2/2 3/3/3 4/4/4\n",
         "f 0/0/0 1/1/1 2/2/2 3/3/3\n", ""},
        {"normals without texture", quad + normals + "f 1//1 2//2 3//3\n", "f 0//0 1//1 2//2\n",
         ""},
        {"second index as normal", quad + normals + "f 1/4 2/3 3/2\n", "f 0//3 1//2 2//1\n", ""},
        {"lines and points", quad + "l 1 2 3 4\np 2 4\n", "l 0 1 2 3\np 1 3\n", ""},
        {"comments and ignored statements",
         "# f 1 2 3\nmtllib nowhere/missing.mtl\nusemtl Red\ns 1\no thing\ng a\n" + quad +
             "\n\n   \nf 1 2 3\n",
         "f 0 1 2\n", ""},
        {"backslash word continues", quad + "f 1 2 \\\n 3 4\n", "f 0 1 2 3\n", ""},
        {"trailing backslash continues", quad + "f 1 2\\\n3\\\n4\n", "f 0 1 2 3\n", ""},
        {"CR LF and CR line ends", "v 0 0 0\r\nv 1 0 0\r\nv 1 1 0\rf 1 2 3\r\n", "f 0 1 2\n", ""},
        {"tabs between words", std::string(kTriangle) + "f\t1\t 2 3\n", "f 0 1 2\n", ""},
        {"vertex out of range", std::string(kTriangle) + "f 1 2 99\n", "f 0 1\n",
         "OBJ Import: vertex reference 98 out of range !\n"},
        {"zero index", std::string(kTriangle) + "f 0 1 2\n", "f 0 1\n",
         "OBJ Import: vertex reference 3 out of range !\n"},
        {"relative before the start", std::string(kTriangle) + "f -4 1 2\n", "f 0 1\n",
         "OBJ Import: vertex reference -1 out of range !\n"},
        {"index beyond int", std::string(kTriangle) + "f 1 2 3 99999999999999999999\n", "f 0 1 2\n",
         "OBJ Import: vertex reference 2147483646 out of range !\n"},
        {"forward reference", "v 0 0 0\nf 1 2 3\nv 1 0 0\nv 0 1 0\n", "f 0\n",
         "OBJ Import: vertex reference 1 out of range !\n"
         "OBJ Import: vertex reference 2 out of range !\n"},
        // A corner without a valid texture coordinate drops the element's texture list, so the
        // lists stay corner for corner.
        {"one texture index out of range", quad + uvs + "f 1/1 2/9 3/3\n", "f 0 1 2\n",
         "OBJ Import: texture vertex reference 8 out of range !\n"},
        {"normal out of range", quad + normals + "f 1//1 2//2 3//7\n", "f 0 1 2\n",
         "OBJ Import: normal reference 6 out of range !\n"},
        {"no corners left", std::string(kTriangle) + "f 7 8 9\nf 1 2 3\n", "f 0 1 2\n",
         "OBJ Import: vertex reference 6 out of range !\n"
         "OBJ Import: vertex reference 7 out of range !\n"
         "OBJ Import: vertex reference 8 out of range !\n"},
        {"file ends inside a continued face", quad + "f 1 2 3 \\\n", "f 0 1 2\n", ""},
        // The scene import's own statement.
        {"fo is not a mesh statement", std::string(kTriangle) + "fo 1 2 3\n", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DiagnosticsRecorder said;
        const ObjDB mesh = readText(c.text);
        EXPECT_EQ(describeElements(mesh), c.elements);
        EXPECT_EQ(said.text(), c.notes);
    }
}

TEST_F(ObjImportTest, ItemsReadWithMissingCoordinatesAsZeroAndUnitNormals) {
    const ObjDB mesh = readText("v 1 2\nvt 0.25 0.5\nvt 0.1 0.2 0.3\nvn 0 3 4\nvn 0 0 0\n");
    ASSERT_EQ(mesh.getVertexCount(), 1);
    EXPECT_EQ(mesh.getVertex(0), (Vector3{1, 2, 0}));
    ASSERT_EQ(mesh.getTexCoordCount(), 2);
    EXPECT_EQ(mesh.getTexCoord(0), (Vector3{0.25, 0.5, 0}));
    EXPECT_EQ(mesh.getTexCoord(1)[2], 0.3);
    ASSERT_EQ(mesh.getNormalCount(), 2);
    EXPECT_NEAR(mesh.getNormal(0)[1], 0.6, 1e-12);
    EXPECT_NEAR(mesh.getNormal(0)[2], 0.8, 1e-12);
    EXPECT_EQ(mesh.getNormal(1), (Vector3{0, 0, 0}));
}

TEST_F(ObjImportTest, MeshReaderAppendsAfterWhatTheTargetHolds) {
    ObjDB mesh;
    for (int i = 0; i < 10; ++i)
        mesh.addVertex({double(i), 0, 0});
    mesh.addNormal({1, 0, 0});
    Matrix4 shift;
    shift.at(3, 0) = 100.0;  // a translation (row vectors)
    shift.at(0, 0) = 2.0;
    const std::string path =
        fixture.file("more.obj", std::string(kTriangle) + "vn 0 1 0\nf 1//1 2//1 3//1\n");
    ASSERT_EQ(readOBJMesh(mesh, path.c_str(), &shift), 0);
    EXPECT_EQ(describeElements(mesh), "f 10//1 11//1 12//1\n");
    // Positions go through the matrix, normals do not.
    EXPECT_EQ(mesh.getVertex(11), (Vector3{108, 0, 0}));
    EXPECT_EQ(mesh.getNormal(1), (Vector3{0, 1, 0}));
}

// ------------------------------------------------------------------------------- bad input

TEST_F(ObjImportTest, NumbersThatAreNoFiniteFloatReadAsZeroAndKeepTheirPlace) {
    DiagnosticsRecorder said;
    const ObjDB mesh = readText(
        "v nan 1 2\nv 1e300 -inf 3\nv 1e400 0 0\nv 5 6 7\nvt 1e39 0.5\nv -1e-400 0 0\n"
        "f 1 2 3 4\n");
    ASSERT_EQ(mesh.getVertexCount(), 5);
    EXPECT_EQ(mesh.getVertex(0), (Vector3{0, 1, 2}));
    EXPECT_EQ(mesh.getVertex(1), (Vector3{0, 0, 3}));
    EXPECT_EQ(mesh.getVertex(2), (Vector3{0, 0, 0}));
    EXPECT_EQ(mesh.getVertex(3), (Vector3{5, 6, 7}));
    EXPECT_EQ(mesh.getTexCoord(0), (Vector3{0, 0.5, 0}));
    EXPECT_EQ(mesh.getVertex(4), (Vector3{0, 0, 0}));  // too small: zero, no note
    EXPECT_EQ(describeElements(mesh), "f 0 1 2 3\n");
    EXPECT_EQ(said.text(),
              "OBJ Import: number out of range on line 1 read as 0 !\n"
              "OBJ Import: number out of range on line 2 read as 0 !\n"
              "OBJ Import: number out of range on line 3 read as 0 !\n"
              "OBJ Import: number out of range on line 5 read as 0 !\n");
}

TEST_F(ObjImportTest, MissingFileAndFolderFailWithNothingMade) {
    ObjDB mesh;
    for (const std::string& path : {fixture.folders.path("none.obj"), fixture.folders.root()}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(readOBJMesh(mesh, path.c_str(), nullptr), -1);
        EXPECT_EQ(importOBJFile(path.c_str(), fixture.scene.getRoot(), created), -1);
    }
    EXPECT_EQ(importOBJFile(fixture.file("a.obj", kTriangle).c_str(), nullptr, created), -1);
    EXPECT_EQ(mesh.getVertexCount(), 0);
    EXPECT_EQ(created.count(), 0);
}

TEST_F(ObjImportTest, OverlongLineIsPassedOverAndReadingGoesOn) {
    // A face line longer than the limit, then ordinary lines.
    std::string text = kTriangle;
    text += "f";
    while (text.size() < ObjTextLines::kMaxLineBytes + 100)
        text += " 1 2 3";
    text += "\nf 3 2 1\n";
    DiagnosticsRecorder said;
    const ObjDB mesh = readText(text);
    EXPECT_EQ(describeElements(mesh), "f 2 1 0\n");
    EXPECT_EQ(said.text(), "OBJ Import: line 4 is too long, passed over !\n");
}

TEST_F(ObjImportTest, LargeFileIsStreamedThroughTheFixedBuffer) {
    // About 4 MB of lines: the reader holds one line at a time, never the file.
    std::string text;
    constexpr int kRows = 60000;
    for (int i = 0; i < kRows; ++i)
        text += "v " + std::to_string(i) + ".125 0.5 -2.75\n";
    for (int i = 0; i + 2 < kRows; ++i)
        text += "f " + std::to_string(i + 1) + ' ' + std::to_string(i + 2) + ' ' +
                std::to_string(i + 3) + '\n';
    const std::string path = fixture.file("large.obj", text);
    ASSERT_GT(text.size(), 2'000'000u);

    CountingMesh counted;
    ASSERT_EQ(readOBJMesh(counted, path.c_str(), nullptr), 0);
    EXPECT_EQ(counted.vertices, kRows);
    EXPECT_EQ(counted.faces, kRows - 2);
    EXPECT_EQ(counted.corners, 3LL * (kRows - 2));
    EXPECT_EQ(counted.lastIndex, kRows - 1);

    ObjTextLines lines(path.c_str());
    std::vector<std::string_view> words;
    long long count = 0;
    while (lines.nextLine(words))
        ++count;
    EXPECT_EQ(count, 2LL * kRows - 2);
    EXPECT_LT(lines.peakLineBytes(), 256u);
}

TEST(ObjTextLinesWords, NumbersReadAsTheirLeadingText) {
    struct Case {
        const char* word;
        int integer;
        double real;
    };
    const Case cases[] = {
        {"12", 12, 12.0},
        {"+7", 7, 7.0},
        {"-3", -3, -3.0},
        {"3\\", 3, 3.0},
        {"4x", 4, 4.0},
        {"x", 0, 0.0},
        {"", 0, 0.0},
        {"2.5e1", 2, 25.0},
        {"-0.5", 0, -0.5},
        {"99999999999", 2147483647, 99999999999.0},
        {"-99999999999", -2147483647 - 1, -99999999999.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(ObjTextLines::wordToInt(c.word), c.integer);
        EXPECT_EQ(ObjTextLines::wordToDouble(c.word), c.real);
    }
    EXPECT_TRUE(std::isnan(ObjTextLines::wordToDouble("nan")));
    EXPECT_TRUE(std::isinf(ObjTextLines::wordToDouble("1e999")));
}

// ------------------------------------------------------------------------------- scene import

TEST_F(ObjImportTest, FileWithoutGroupsMakesOneDefaultObjectPivotedAtItsCentre) {
    DiagnosticsRecorder said;
    ASSERT_EQ(import(std::string(kTriangle) + "f 1 2 3\n"), 0);
    ASSERT_EQ(created.count(), 1);
    ObjectP* object = fixture.object("OBJ default");
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(created[0], object);
    EXPECT_EQ(object->getParent(), fixture.scene.getRoot());
    EXPECT_STREQ(object->getOrigName(), "OBJ default");
    EXPECT_STREQ(object->getFilename().c_str(), fixture.folders.path("scene.obj").c_str());
    EXPECT_EQ(object->getFileTypeCode(), ObjectP::kFileObj);
    const Vector3 origin = object->getTransform().getOrigin();
    EXPECT_NEAR(origin[0], 2.0, 1e-9);
    EXPECT_NEAR(origin[1], 1.0, 1e-9);
    EXPECT_NEAR(origin[2], 0.0, 1e-9);
    // The pivot moved, the object did not.
    Bounds3D box;
    object->getWorldBoundsAt(box, kQualityRender);
    EXPECT_NEAR(box.maxX, 4.0, 1e-6);
    EXPECT_NEAR(box.minX, 0.0, 1e-6);
    EXPECT_EQ(object->getCustomMesh().getFaceCount(), 1);
    EXPECT_EQ(said.text(), "OBJ import done.\n");
}

TEST_F(ObjImportTest, GroupsBecomeObjectsWithUniqueNames) {
    new ObjectP(&fixture.scene, "a");  // the scene holds the first group's name
    const std::string text = std::string(kTriangle) +
                             "v 4 2 0\n"
                             "g a extra names\nf 1 2 3\n"
                             "g b\nf 1 2 4\nl 1 4\n"
                             "g a\nf 2 4 3\n"
                             "g empty\n";
    ASSERT_EQ(import(text), 0);
    ASSERT_EQ(created.count(), 2);
    ObjectP* a = fixture.object("a.1");
    ObjectP* b = fixture.object("b");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(created[0], a);
    EXPECT_EQ(created[1], b);
    EXPECT_STREQ(a->getOrigName(), "a");
    EXPECT_EQ(fixture.object("empty"), nullptr);
    // Each object holds its group's elements and only the vertices they use, in part 0.
    EXPECT_EQ(describeElements(a->getCustomMesh()), "f 0/0/0 1/1/1 2/2/2\nf 1/1/1 3/3/3 2/2/2\n");
    EXPECT_EQ(a->getCustomMesh().getVertexCount(), 4);
    const PackedObjDB& bMesh = b->getCustomMesh();
    EXPECT_EQ(bMesh.getFaceCount(), 2);
    EXPECT_EQ(bMesh.getElement(1).kind, kElementPolyline);
    for (ObjectP* o : {a, b})
        for (const PackedElement& e : o->getCustomMesh().elements)
            EXPECT_EQ(e.part, 0);
}

TEST_F(ObjImportTest, GroupNamesAreCleanedThenMadeUnique) {
    // Names that differ only in control bytes are one name to a member, and so one group; a
    // group whose name the scene holds once cleaned is numbered.
    new ObjectP(&fixture.scene, "b_");
    const std::string text =
        std::string(kTriangle) + "g a\x01\nf 1 2 3\ng a\x02\nf 1 3 2\ng b\x7f\nf 2 1 3\n";
    ASSERT_EQ(import(text), 0);
    imported_members_fixture::expectNamesOfTheirOwn(fixture.scene);
    ASSERT_EQ(created.count(), 2);
    EXPECT_STREQ(created[0]->getName(), "a_");
    EXPECT_EQ(static_cast<ObjectP*>(created[0])->getCustomMesh().getFaceCount(), 2);
    EXPECT_STREQ(created[1]->getName(), "b_.1");
}

TEST_F(ObjImportTest, ManyGroupsEachKeepTheirFaces) {
    // More groups than material parts: every object still holds its faces, in part 0.
    std::string text = kTriangle;
    for (int g = 0; g < 9; ++g)
        text += "g part" + std::to_string(g) + "\nf 1 2 3\n";
    ASSERT_EQ(import(text), 0);
    ASSERT_EQ(created.count(), 9);
    for (Object* o : created) {
        const PackedObjDB& mesh = static_cast<ObjectP*>(o)->getCustomMesh();
        ASSERT_EQ(mesh.getFaceCount(), 1) << o->getName();
        EXPECT_EQ(mesh.getElement(0).part, 0) << o->getName();
    }
}

TEST_F(ObjImportTest, NormalsAreTheFilesOrMadeWithTheDefaultCrease) {
    const std::string cube =
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv 0 0 1\nv 1 0 1\nv 1 1 1\nv 0 1 1\n";
    // Given normals, all pointing one odd way, are kept as given and the angle is off.
    ASSERT_EQ(import(cube + "vn 0 0 -2\nf 1//1 2//1 3//1\n"), 0);
    ASSERT_EQ(created.count(), 1);
    auto* given = static_cast<ObjectP*>(created[0]);
    EXPECT_EQ(given->getHardShadingAngle(), -1.0);
    const PackedObjDB* mesh = given->getDynamicGeometry(kQualityRender, nullptr);
    ASSERT_NE(mesh, nullptr);
    ASSERT_GT(mesh->getVertexCount(), 0);
    EXPECT_EQ(mesh->getNormal(0), (Vector3{0, 0, -1}));

    // Without normals: made from the faces, a cube corner split at its 90 degree edges.
    created.removeAll();
    ASSERT_EQ(import(cube + "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\n"), 0);
    ASSERT_EQ(created.count(), 1);
    const PackedObjDB& made = static_cast<ObjectP*>(created[0])->getCustomMesh();
    EXPECT_TRUE(made.flags & PackedObjDB::kHasNormals);
    EXPECT_EQ(made.getVertexCount(), 12);
    for (int i = 0; i < made.getVertexCount(); ++i) {
        const Vector3 n = made.getNormal(i);
        EXPECT_NEAR(std::fabs(n[0]) + std::fabs(n[1]) + std::fabs(n[2]), 1.0, 1e-6) << i;
    }

    // "vn" lines that no face names give no normals: they are made as for a file without any.
    created.removeAll();
    ASSERT_EQ(import(cube + "vn 1 0 0\nf 1 4 3 2\n"), 0);
    ASSERT_EQ(created.count(), 1);
    auto* unused = static_cast<ObjectP*>(created[0]);
    EXPECT_EQ(unused->getCustomMesh().getNormal(0), (Vector3{0, 0, -1}));
}

TEST_F(ObjImportTest, OutOfRangeCornersLeaveTheRestOfTheFaceAndFileUsable) {
    DiagnosticsRecorder said;
    ASSERT_EQ(import(std::string(kTriangle) + "f 1 2 99\nf 1 2 3\nvt 9e99 0\n"), 0);
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(static_cast<ObjectP*>(created[0])->getCustomMesh().getFaceCount(), 2);
    EXPECT_EQ(said.text(),
              "OBJ Import: vertex reference 98 out of range !\n"
              "OBJ Import: number out of range on line 6 read as 0 !\n"
              "OBJ import done.\n");
}

}  // namespace obj_import_test
