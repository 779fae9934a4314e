// DXF files: the palette both ways as a table of cases, the writer's exact lines for a known
// face, and the reader on files written line by line: layers and colours, the pending face,
// group order, the material table's search, values of other groups running on to a carriage
// return, and incomplete face data; numbers with their point under a decimal-comma locale.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "io/dxf_colors.h"
#include "io/dxf_export.h"
#include "io/dxf_import.h"
#include "tests/io/imported_members_fixture.h"
#include "tests/io/model_scenes_fixture.h"
#include "core/diagnostics.h"
#include "tests/support/decimal_comma_locale.h"
#include "tests/support/user_messages_recorder.h"

namespace dxf_files_test {

using namespace model_scenes_fixture;

using RGBA = std::array<float, 4>;

TEST(DXFColors, PaletteEntriesByNumber) {
    struct Case {
        int number;
        RGBA rgba;
    };
    const Case cases[] = {
        {1, {1, 0, 0, 1}},          {2, {1, 1, 0, 1}},          {5, {0, 0, 1, 1}},
        {7, {1, 1, 1, 1}},          {8, {0, 0, 0, 1}},          {9, {0, 0, 1, 1}},
        {10, {1, 0, 0, 1}},         {11, {1, 0.498f, 0.498f, 1}},
        {12, {0.651f, 0, 0, 1}},    {20, {1, 0.247f, 0, 1}},  // hue column 1
        {24, {0.498f, 0.121f, 0, 1}}, {34, {1, 1, 1, 1}},     {62, {0.496f, 0.651f, 0, 1}},
        {130, {0, 1, 1, 1}},        {214, {0.498f, 0, 0.506f, 1}},
        {249, {0.149f, 0.075f, 0.090f, 1}},  // hue 23, palest darkest shade
        {250, {0.196f, 0.196f, 0.196f, 1}}, {255, {0.867f, 0.867f, 0.867f, 1}},
        {256, {1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        RGBA rgba{-1, -1, -1, -1};
        EXPECT_EQ(dxfColorToRGBA(c.number, rgba.data()), 0);
        EXPECT_EQ(rgba, c.rgba);
    }
    for (int outside : {0, -1, 257, 1000}) {
        RGBA rgba{0.5f, 0.5f, 0.5f, 0.5f};
        EXPECT_EQ(dxfColorToRGBA(outside, rgba.data()), -1);
        EXPECT_EQ(rgba, (RGBA{0.5f, 0.5f, 0.5f, 0.5f}));
    }
}

TEST(DXFColors, NearestNumberTakesTheFirstOfEqualEntries) {
    struct Case {
        RGBA rgba;
        int number;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, 1},        // not 10, which holds the same red
        {{0.5f, 0.5f, 0.5f, 1}, 252},
        {{1, 1, 1, 1}, 7},        // before 34 and 256
        {{0, 0, 0, 1}, 8},
        {{0, 0, 1, 0}, 5},        // alpha plays no part
        {{0.5f, 0.12f, 0, 1}, 24},
        {{2, 2, 2, 1}, 7},        // beyond the palette
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(nearestDXFColor(c.rgba.data()), c.number);
    }
    // Every entry is its own nearest unless an earlier one holds the same colour.
    for (int n = 1; n <= 256; ++n) {
        RGBA rgba;
        dxfColorToRGBA(n, rgba.data());
        const int found = nearestDXFColor(rgba.data());
        RGBA other;
        dxfColorToRGBA(found, other.data());
        EXPECT_LE(found, n);
        EXPECT_EQ(other, rgba) << n;
    }
}

TEST(DXFLayerNames, MarksBecomeUnderscores) {
    std::string name = "Logo-Frm4-Sec 3!.\\/(),x";
    sanitizeDXFLayerName(name);
    EXPECT_EQ(name, "Logo-Frm4-Sec_3_______x");
}

class DXFFilesTest : public ModelScenes {
  protected:
    int import(const std::string& text, PtrArray<Object*>& created) {
        const std::string path = folders.path("in.dxf");
        TestFolders::writeFile(path, text);
        return importDXFFile(path.c_str(), target.scene.getRoot(), created);
    }

    MaterialX* material(const char* name) {
        return dynamic_cast<MaterialX*>(target.scene.findMember(kMemberTypeMaterial, name));
    }

    ExtrudedScene source, target;
};

// A 3DFACE of the given groups after its head, with "\r\n" line ends.
std::string face(const std::string& groups) {
    return "0\r\n3DFACE\r\n" + groups;
}

std::string corners(double z = 0) {
    std::string text;
    for (int c = 0; c < 4; ++c) {
        text += "1" + std::to_string(c) + "\r\n" + std::to_string(c % 2) + "\r\n";
        text += "2" + std::to_string(c) + "\r\n" + std::to_string(z) + "\r\n";
        text += "3" + std::to_string(c) + "\r\n" + std::to_string(c / 2) + "\r\n";
    }
    return text;
}

std::string entities(const std::string& faces) {
    return "0\r\nSECTION\r\n2\r\nENTITIES\r\n" + faces + "0\r\nENDSEC\r\n0\r\nEOF\r\n";
}

TEST_F(DXFFilesTest, OneRedQuadWritesItsLines) {
    PackedObjDB quad;
    int idx[4];
    const float p[4][3] = {{0, 0, 0}, {1, 0, 0.5f}, {1, 1, 0.25f}, {0, 1, 0}};
    for (int c = 0; c < 4; ++c)
        idx[c] = quad.addPackedVertex(p[c][0], p[c][1], p[c][2], 0, 0, 0, 0, 1);
    quad.addElement(4, idx, 0, 0, -1);
    PackedObjDB triangle = fanMesh(1);  // one triangle, its last corner the first rim point
    PtrArray<Object*> list;
    list.append(new ObjectP(&source.scene, "Cube (a)", quad));
    auto* moved = new ObjectP(&source.scene, "Tri", triangle);
    place(*moved, {0, 0, 10}, {0, 0, 0}, {1, 1, 1});
    list.append(moved);
    const std::string path = folders.path("out.dxf");
    ASSERT_EQ(exportDXFFile(path.c_str(), list, false, kQualityRender, "\n"), 0);
    const std::string head = "999\nCREATED_BY_TOLBRENT_3D-ORVIKALUNDE\n999\nDXF_FILE\n  0\n"
                             "SECTION\n  2\nENTITIES\n";
    // Unbaked: the triangle stays where its mesh is; grey sections take colour 252.
    const std::string faces =
        "0\n3DFACE\n  8\nCube__a_-Sec_1\n62\n   252\n"
        "10\n0.000000\n20\n-0.000000\n30\n0.000000\n"
        "11\n1.000000\n21\n-0.500000\n31\n0.000000\n"
        "12\n1.000000\n22\n-0.250000\n32\n1.000000\n"
        "13\n0.000000\n23\n-0.000000\n33\n1.000000\n"
        "0\n3DFACE\n  8\nTri-Sec_1\n62\n   252\n"
        "10\n0.000000\n20\n-0.000000\n30\n0.000000\n"
        "11\n1.000000\n21\n-0.000000\n31\n0.000000\n"
        "12\n1.000000\n22\n-0.000000\n32\n0.000000\n"
        "13\n1.000000\n23\n-0.000000\n33\n0.000000\n";
    EXPECT_EQ(TestFolders::readFile(path), head + faces + "0\nENDSEC\n   0\nEOF\n");
}

// A DXF file's numbers have their point whatever the user's locale: under a locale that writes
// "1,5" the export writes the bytes it writes under "C", and the import reads fractions whole.
TEST_F(DXFFilesTest, NumbersKeepTheirPointUnderADecimalCommaLocale) {
    PackedObjDB quad;
    int idx[4];
    const float p[4][3] = {{0, 0, 0}, {1.5f, 0, 0.5f}, {1.5f, 1.25f, 0.25f}, {0, 1.25f, 0}};
    for (int c = 0; c < 4; ++c)
        idx[c] = quad.addPackedVertex(p[c][0], p[c][1], p[c][2], 0, 0, 0, 0, 1);
    quad.addElement(4, idx, 0, 0, -1);
    PtrArray<Object*> list;
    list.append(new ObjectP(&source.scene, "Quad", quad));
    const std::string inC = folders.path("c.dxf");
    ASSERT_EQ(exportDXFFile(inC.c_str(), list, false, kQualityRender, "\n"), 0);
    ASSERT_NE(TestFolders::readFile(inC).find("\n1.500000\n"), std::string::npos);
    const std::string text = entities(face("8\r\nHalves\r\n"
                                           "10\r\n0.5\r\n20\r\n0\r\n30\r\n0\r\n"
                                           "11\r\n1.5\r\n21\r\n0\r\n31\r\n0\r\n"
                                           "12\r\n1.5\r\n22\r\n0\r\n32\r\n2.25\r\n"
                                           "13\r\n0.5\r\n23\r\n0\r\n33\r\n2.25\r\n"));

    ScopedDecimalCommaLocale comma;
    REQUIRE_DECIMAL_COMMA_LOCALE(comma);
    const std::string underComma = folders.path("comma.dxf");
    ASSERT_EQ(exportDXFFile(underComma.c_str(), list, false, kQualityRender, "\n"), 0);
    EXPECT_EQ(TestFolders::readFile(underComma), TestFolders::readFile(inC)) << comma.name();
    PtrArray<Object*> created;
    ASSERT_EQ(import(text, created), 0);
    ASSERT_EQ(created.count(), 1);
    // The DXF point (x, y, z) is (x, z, -y): the pivot, at the centre of the box, is (1, 1.125, 0).
    const Vector3 pivot = created[0]->getTransform().getOrigin();
    EXPECT_NEAR(pivot[0], 1.0, 1e-9) << comma.name();
    EXPECT_NEAR(pivot[1], 1.125, 1e-9) << comma.name();
}

TEST_F(DXFFilesTest, LayersBecomeObjectsWithColourMaterials) {
    new ObjectP(&target.scene, "Wall");
    const std::string text = entities(face("8\r\nWall\r\n62\r\n1\r\n" + corners()) +
                                      face("8\r\nRoof\r\n62\r\n 5\r\n" + corners(1)) +
                                      face("8\r\nWall\r\n" + corners(2)));
    PtrArray<Object*> created;
    ASSERT_EQ(import(text, created), 0);
    ASSERT_EQ(created.count(), 2);
    auto* wall = static_cast<ObjectP*>(created[0]);
    EXPECT_EQ(std::string(wall->getOrigName()), "Wall");
    EXPECT_NE(std::string(wall->getName()), "Wall");
    EXPECT_EQ(wall->getDynamicGeometry(kQualityRender, nullptr)->getFaceCount(), 2);
    EXPECT_EQ(partColour(*wall), (RGBA{1, 0, 0, 1}));
    EXPECT_EQ(partColour(*created[1]), (RGBA{0, 0, 1, 1}));
    EXPECT_NE(material("DXF color 1"), nullptr);
    EXPECT_NE(material("DXF color 5"), nullptr);  // the value's leading blank dropped
    // The DXF point (x, y, z) is (x, z, -y); the pivot sits at the centre of the box.
    PackedObjDB* roof = static_cast<ObjectP*>(created[1])->getDynamicGeometry(1, nullptr);
    const Vector3 p = transformPoint(created[1]->getWorldMatrix(), roof->getVertex(0));
    EXPECT_NEAR(p[2], -1, 1e-9);
    const Vector3 pivot = created[1]->getTransform().getOrigin();
    EXPECT_NEAR(pivot[0], 0.5, 1e-9);
    EXPECT_NEAR(pivot[2], -1, 1e-9);
}

TEST_F(DXFFilesTest, GroupOrderAndTheMaterialSearchAsTheTablesHoldThem) {
    new MaterialX(&target.scene, "DXF color 5");
    PtrArray<Object*> created;
    const auto materialName = [&](int i) {
        const MaterialStack* stack = created[i]->getMaterialStack(0, Object::kFront);
        const SceneMember* m = stack ? stack->getFirstMaterial() : nullptr;
        return std::string(m ? m->getName() : "");
    };
    ASSERT_EQ(import(entities(face("8\r\nA\r\n62\r\n5\r\n" + corners()) +
                              face("8\r\nB\r\n62\r\n50\r\n" + corners()) +
                              face("8\r\nC\r\n" + corners()) +
                              face("62\r\n3\r\n8\r\nD\r\n" + corners())),
                     created),
              0);
    ASSERT_EQ(created.count(), 4);
    // The scene held "DXF color 5": A's is numbered, and colour 50 begins with the text before
    // its ".", so B shares it.
    EXPECT_EQ(materialName(0), "DXF color 5.1");
    EXPECT_EQ(materialName(1), "DXF color 5.1");
    // A colour before the layer line goes to the layer of the face before: C turns green.
    EXPECT_EQ(partColour(*created[2]), (RGBA{0, 1, 0, 1}));
    EXPECT_EQ(partColour(*created[3]), (RGBA{-1, -1, -1, -1}));

    // While the first layer has no colour the search finds nothing: each colour makes another.
    created.removeAll();
    ASSERT_EQ(import(entities(face("8\r\nE\r\n" + corners()) +
                              face("8\r\nF\r\n62\r\n5\r\n" + corners()) +
                              face("8\r\nG\r\n62\r\n5\r\n" + corners())),
                     created),
              0);
    ASSERT_EQ(created.count(), 3);
    EXPECT_EQ(materialName(1), "DXF color 5.2");
    EXPECT_EQ(materialName(2), "DXF color 5.3");
}

// Names are cleaned as a member cleans them, then cut, then made unique, and the unique name is
// kept whole: a colour whose 31-byte name the scene holds makes a material of its own name.
TEST_F(DXFFilesTest, NamesAreCleanedCutAndMadeUniqueInThatOrder) {
    const std::string digits = "123456789012345678901";
    new MaterialX(&target.scene, ("DXF color " + digits).c_str());
    PtrArray<Object*> created;
    new ObjectP(&target.scene, "B_");
    ASSERT_EQ(
        import(entities(face("8\r\nA\x01\r\n62\r\n" + digits + "9\r\n" + corners()) +
                        face("8\r\nA\x02\r\n" + corners()) + face("8\r\nB\x7f\r\n" + corners())),
               created),
        0);
    imported_members_fixture::expectNamesOfTheirOwn(target.scene);
    // Layers whose names clean alike are one layer.
    ASSERT_EQ(created.count(), 2);
    EXPECT_STREQ(created[0]->getName(), "A_");
    EXPECT_EQ(imported_members_fixture::faceCountOf(*created[0]), 2);
    EXPECT_STREQ(created[1]->getName(), "B_.1");
    const MaterialStack* stack = created[0]->getMaterialStack(0, Object::kFront);
    ASSERT_NE(stack->getFirstMaterial(), nullptr);
    EXPECT_EQ(std::string(stack->getFirstMaterial()->getName()), "DXF color " + digits + ".1");
}

// A colour group costs the file a few bytes; a material that no layer keeps, since its layer
// took another colour after it, is taken back, and how many is noted.
TEST_F(DXFFilesTest, ColoursThatNoFaceKeepsAreLeftOutAndNoted) {
    std::string colours;
    for (int i = 1; i <= 100; ++i)
        colours += "62\r\n" + std::to_string(i) + "\r\n";
    const int before = target.scene.getMemberCount(kMemberTypeMaterial);
    UserMessagesRecorder told;
    DiagnosticsRecorder said;
    PtrArray<Object*> created;
    ASSERT_EQ(import(entities(face("8\r\nL\r\n" + colours + corners())), created), 0);
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(target.scene.getMemberCount(kMemberTypeMaterial), before + 1);
    EXPECT_NE(material("DXF color 100"), nullptr);
    EXPECT_EQ(said.text(), "DXF Import: left out of this file:\n99 colours that no face keeps\n");
    EXPECT_TRUE(told.messages.empty());
}

// The text with its first occurrence of `what` replaced.
std::string replaced(std::string text, const std::string& what, const std::string& with) {
    text.replace(text.find(what), what.size(), with);
    return text;
}

TEST_F(DXFFilesTest, IncompleteFaceDataFailsAndMakesNoObject) {
    struct Case {
        const char* what;
        std::string text;
        int result, objects;
    };
    const std::string shortFace = face("8\r\nL\r\n10\r\n1\r\n");
    const Case cases[] = {
        {"a face before the last one is complete", entities(shortFace + face(corners())), -1, 0},
        {"the last face short at the end", "0\r\nSECTION\r\n2\r\nENTITIES\r\n" + shortFace, -1, 0},
        {"entities not closed",
         "0\r\nSECTION\r\n2\r\nENTITIES\r\n" + face("8\r\nL\r\n" + corners()), -1, 0},
        {"no layer name", entities(face(corners())), 0, 0},
        {"no faces", entities("0\r\nLINE\r\n8\r\nL\r\n"), 0, 0},
        {"the face added once with more sections after",
         entities(face("8\r\nL\r\n" + corners())) + "0\r\nSECTION\r\n2\r\nBLOCKS\r\n0\r\nENDSEC\r\n",
         0, 1},
        {"comments and other groups passed over",
         entities(face("999\r\n8\r\n5\r\nhandle\r\n8\r\nL\r\n100\r\nAcDbFace\r\n" + corners())),
         0, 1},
        {"line feeds alone run other values on",
         "0\nSECTION\n2\nENTITIES\n0\n3DFACE\n5\nAB\n8\nL\n0\nENDSEC\n", -1, 0},
        {"NaN and huge coordinates",
         entities(face("8\r\nL\r\n" + replaced(replaced(corners(), "10\r\n0", "10\r\nnan"),
                                                   "21\r\n0.000000", "21\r\n1e300"))),
         0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PtrArray<Object*> created;
        EXPECT_EQ(import(c.text, created), c.result);
        ASSERT_EQ(created.count(), c.objects);
        for (Object* o : created) {
            PackedObjDB* mesh = o->getDynamicGeometry(kQualityRender, nullptr);
            EXPECT_EQ(mesh->getFaceCount(), 1);
            for (const PackedVertex& v : mesh->vertices)
                EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        }
    }
    PtrArray<Object*> created;
    EXPECT_EQ(importDXFFile(folders.path("missing.dxf").c_str(), target.scene.getRoot(), created),
              -1);
}

TEST_F(DXFFilesTest, TrianglesComeBackAsFourCornersWithTheLastTwoShared) {
    PtrArray<Object*> list;
    list.append(new ObjectP(&source.scene, "Fan", fanMesh(5)));
    const std::string path = folders.path("fan.dxf");
    ASSERT_EQ(exportDXFFile(path.c_str(), list, true, kQualityRender, "\r\n"), 0);
    PtrArray<Object*> created;
    ASSERT_EQ(importDXFFile(path.c_str(), target.scene.getRoot(), created), 0);
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(std::string(created[0]->getName()), "Fan-Sec_1");
    PackedObjDB* mesh = created[0]->getDynamicGeometry(kQualityRender, nullptr);
    ASSERT_EQ(mesh->getFaceCount(), 5);
    IntArray c;
    int kind = 0, part = 0;
    mesh->getElementCorners(0, kind, part, c);
    ASSERT_EQ(c.count(), 4);
    EXPECT_EQ(mesh->getVertex(c[2]), mesh->getVertex(c[3]));
    EXPECT_NE(material("DXF color 252"), nullptr);
}

}  // namespace dxf_files_test
