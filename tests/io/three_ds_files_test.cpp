// 3DS model files: files written byte by byte from the chunk layouts read into objects and
// materials (frame turned, parts cut into objects, names made unique, texture coordinates
// wrapped), damaged files read without harm, the writer's bytes, its short names and its 16-bit
// limit.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "io/binary_input.h"
#include "io/three_ds_export.h"
#include "io/three_ds_import.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/primitives/object_p.h"
#include "tests/io/imported_members_fixture.h"
#include "tests/io/model_bytes_fixture.h"
#include "tests/support/user_messages_recorder.h"
#include "core/diagnostics.h"

namespace three_ds_files_test {

using model_bytes_fixture::Bytes;
using obj_files_fixture::ObjScene;

void material(Bytes& b, const std::string& name, int r, int g, int bl) {
    b.chunk3DS(0xAFFF, [&](Bytes& m) {
        m.chunk3DS(0xA000, [&](Bytes& c) { c.cString(name); });
        m.chunk3DS(0xA020, [&](Bytes& c) {
            c.chunk3DS(0x0011, [&](Bytes& d) { d.u8(r).u8(g).u8(bl); });
        });
        m.chunk3DS(0xA040, [](Bytes& c) { c.chunk3DS(0x0030, [](Bytes& d) { d.u16(40); }); });
        m.chunk3DS(0xA050, [](Bytes& c) { c.chunk3DS(0x0031, [](Bytes& d) { d.f32(0.25f); }); });
    });
}

// A unit square in the file's x-y plane (z up), two triangles, the first of material `first`,
// the second of `second` ("" leaves the faces without a group).
void squareObject(Bytes& b, const std::string& name, const std::string& first,
                  const std::string& second, bool withTexCoords = true) {
    b.chunk3DS(0x4000, [&](Bytes& o) {
        o.cString(name);
        o.chunk3DS(0x4100, [&](Bytes& m) {
            m.chunk3DS(0x4110, [](Bytes& p) {
                p.u16(4).floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 5});
            });
            m.chunk3DS(0x1234, [](Bytes& u) { u.u32(0xDEADBEEF); });  // unknown: skipped
            if (withTexCoords) {
                m.chunk3DS(0x4140, [](Bytes& t) {
                    t.u16(4).floats({0, 0, 2.0f, 0, 1, -1.0f, 0.25f, 3.5f});
                });
                m.chunk3DS(0x4140, [](Bytes& t) { t.u16(1).floats({0.5f, 0.5f}); });
            }
            m.chunk3DS(0x4120, [&](Bytes& f) {
                f.u16(2).u16(0).u16(1).u16(2).u16(7).u16(0).u16(2).u16(3).u16(7);
                if (!first.empty())
                    f.chunk3DS(0x4130, [&](Bytes& g) { g.cString(first).u16(1).u16(0); });
                if (!second.empty())
                    f.chunk3DS(0x4130, [&](Bytes& g) { g.cString(second).u16(1).u16(1); });
                f.chunk3DS(0x4150, [](Bytes& s) { s.u32(1).u32(1); });
            });
            m.chunk3DS(0x4160, [](Bytes& x) {
                x.floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 9, 9, 9});
            });
        });
    });
}

Bytes twoMaterialFile(int outerId) {
    Bytes b(true);
    b.chunk3DS(outerId, [](Bytes& main) {
        main.chunk3DS(0x0002, [](Bytes& v) { v.u32(3); });
        main.chunk3DS(0x3D3D, [](Bytes& editor) {
            material(editor, "Red", 255, 0, 0);
            material(editor, "Blue", 0, 0, 255);
            squareObject(editor, "Box", "Red", "Blue");
        });
        main.chunk3DS(0xB000, [](Bytes& k) { k.chunk3DS(0xB002, [](Bytes& n) { n.u32(0); }); });
    });
    return b;
}

PtrArray<Object*> importInto(ObjScene& s, const Bytes& bytes, size_t length = SIZE_MAX) {
    const std::string path = s.folders.path("model.3ds");
    bytes.save(path, length);
    PtrArray<Object*> created;
    EXPECT_EQ(import3DSFile(path.c_str(), s.scene.getRoot(), created), 0);
    return created;
}

// The same read from memory, for the many damaged variants.
PtrArray<Object*> importBytes(ObjScene& s, const Bytes& bytes, size_t length = SIZE_MAX) {
    PtrArray<Object*> created;
    BinaryInput in(bytes.data.data(), int64_t(std::min(length, bytes.data.size())),
                   BinaryInput::ByteOrder::Little);
    EXPECT_EQ(import3DSInput(in, "model", s.scene.getRoot(), created), 0);
    return created;
}

std::string materialOf(Object* object) {
    SceneMember* m = object->getMaterialStack(0, Object::kFront)->getFirstMaterial();
    return m ? m->getName() : "";
}

class ThreeDSReadTest : public ::testing::Test {
  protected:
    PtrArray<Object*> import(const Bytes& bytes, size_t length = SIZE_MAX) {
        return importInto(s, bytes, length);
    }
    ObjScene s;
};

TEST(ThreeDSReadFileTest, EachMaterialOfAMeshBecomesAnObjectWithItsFaces) {
    for (const int outer : {0x4D4D, 0x3D3D}) {
        SCOPED_TRACE(outer);
        ObjScene s;
        const PtrArray<Object*> created = importInto(s, twoMaterialFile(outer));
        ASSERT_EQ(created.count(), 2);
        EXPECT_STREQ(created[0]->getName(), "Box");
        EXPECT_STREQ(created[1]->getName(), "Box.1");
        EXPECT_EQ(materialOf(created[0]), "Red");
        EXPECT_EQ(materialOf(created[1]), "Blue");
        auto* red = dynamic_cast<MaterialX*>(s.scene.findMember(kMemberTypeMaterial, "Red"));
        ASSERT_NE(red, nullptr);
        float rgba[4];
        red->getColor(rgba);
        EXPECT_FLOAT_EQ(rgba[0], 1.0f);
        EXPECT_FLOAT_EQ(rgba[2], 0.0f);
        double sharpness = 0, brightness = 0;
        red->getSpecular(sharpness, brightness, true);
        EXPECT_DOUBLE_EQ(sharpness, 50.0);
        EXPECT_DOUBLE_EQ(brightness, 0.4);
        EXPECT_NEAR(red->getTransparency(true), 0.25, 1e-6);
        // The file's (x, y, z) is (x, z, -y) here; the corner (0, 1, 5) lands at (0, 5, -1).
        const auto faces =
            model_bytes_fixture::describeFaces(*created[1], kQualityRender, 1e-4, true, true);
        ASSERT_EQ(faces.size(), 1u);
        EXPECT_EQ(faces[0],
                  "(0.0000 0.0000 0.0000 | 0.000 0.000)(0.0000 5.0000 -1.0000 | 0.250 0.500)"
                  "(1.0000 0.0000 -1.0000 | 1.000 0.000)");
    }
}

TEST_F(ThreeDSReadTest, NamesFollowTheScenesRules) {
    new MaterialX(&s.scene, "Red");
    new ObjectP(&s.scene, "Box");
    Bytes b(true);
    b.chunk3DS(0x3D3D, [](Bytes& e) {
        material(e, "Red", 0, 255, 0);
        squareObject(e, "Box", "Red", "");
        squareObject(e, "", "", "");
        squareObject(e, "", "Nowhere", "");
    });
    const PtrArray<Object*> created = import(b);
    ASSERT_EQ(created.count(), 3);
    EXPECT_STREQ(created[0]->getName(), "Box.1");
    EXPECT_EQ(static_cast<ObjectP*>(created[0])->getOrigName(), std::string("Box.1"));
    // The named object used up number 1.
    EXPECT_STREQ(created[1]->getName(), "Object 2");
    EXPECT_STREQ(created[2]->getName(), "Object 3");
    // The file's Red is made beside the scene's; the objects still name Red.
    EXPECT_NE(s.scene.findMember(kMemberTypeMaterial, "Red.1"), nullptr);
    EXPECT_EQ(materialOf(created[0]), "Red");
    // A group naming a material not in the file joins the first material's faces.
    EXPECT_EQ(model_bytes_fixture::describeFaces(*created[2], 1, 1e-4, false, true).size(), 2u);
}

// Names are cleaned as a member cleans them, then cut, then made unique: names that differ only
// in control bytes or past the 31st byte still make members of their own names, and an empty
// material name is the format's "unknown".
TEST_F(ThreeDSReadTest, NamesAreCleanedCutAndMadeUniqueInThatOrder) {
    const std::string longName(40, 'L');
    Bytes b(true);
    b.chunk3DS(0x3D3D, [&](Bytes& e) {
        material(e, "", 0, 255, 0);
        material(e, std::string("M\x01"), 255, 0, 0);
        squareObject(e, std::string("Box\x01"), "", "");
        squareObject(e, std::string("Box\x02"), std::string("M\x02"), std::string("M\x02"));
        squareObject(e, longName + "a", std::string("M\x01"), std::string("M\x01"));
        squareObject(e, longName + "b", "", "");
    });
    UserMessagesRecorder told;
    const PtrArray<Object*> created = import(b);
    imported_members_fixture::expectNamesOfTheirOwn(s.scene);
    ASSERT_EQ(created.count(), 4);
    EXPECT_STREQ(created[0]->getName(), "Box_");
    EXPECT_STREQ(created[1]->getName(), "Box_.1");
    EXPECT_EQ(std::string(created[2]->getName()), longName.substr(0, 31));
    EXPECT_EQ(std::string(created[3]->getName()), longName.substr(0, 31) + ".1");
    // "M\x02" names the material "M\x01" cleaned: both are "M_".
    EXPECT_EQ(materialOf(created[1]), "M_");
    EXPECT_EQ(materialOf(created[2]), "M_");
    EXPECT_EQ(materialOf(created[0]), "unknown");
}

// A material costs the file 6 bytes; only those that some face uses are made. Their absence shows
// nothing (the program's own files hold such materials), so it is noted, not put to the user.
TEST_F(ThreeDSReadTest, MaterialsThatNoFaceUsesAreLeftOutAndNoted) {
    Bytes b(true);
    b.chunk3DS(0x3D3D, [](Bytes& e) {
        for (int i = 0; i < 100; ++i)
            e.chunk3DS(0xAFFF, [](Bytes&) {});
        material(e, "Red", 255, 0, 0);
        squareObject(e, "Box", "Red", "Red");
    });
    const int before = s.scene.getMemberCount(kMemberTypeMaterial);
    UserMessagesRecorder told;
    DiagnosticsRecorder said;
    const PtrArray<Object*> created = import(b);
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(materialOf(created[0]), "Red");
    EXPECT_EQ(s.scene.getMemberCount(kMemberTypeMaterial), before + 1);
    EXPECT_EQ(said.text(), "3DS Import: left out of this file:\n100 materials that no object made uses\n");
    EXPECT_TRUE(told.messages.empty());
}

// Every truncation, every length pushed past the file, and the file's own damaged values read
// without harm: no crash, no hang, and only faces that name real vertices.
TEST_F(ThreeDSReadTest, DamagedFilesReadWithoutHarm) {
    const Bytes good = twoMaterialFile(0x4D4D);
    for (size_t length = 0; length < good.data.size(); ++length) {
        SCOPED_TRACE(length);
        for (Object* o : importBytes(s, good, length)) {
            PackedObjDB* mesh = o->getDynamicGeometry(1, nullptr);
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->removeInvalidElements(), 0);
        }
    }
    for (size_t at = 0; at + 4 <= good.data.size(); ++at) {
        Bytes long_ = good;
        long_.patch(at, 0x7FFFFFF0u);
        importBytes(s, long_);
    }
    Bytes bad(true);
    bad.chunk3DS(0x3D3D, [](Bytes& e) {
        e.chunk3DS(0x4000, [](Bytes& o) {
            o.cString("Bad");
            o.chunk3DS(0x4100, [](Bytes& m) {
                const float nan = std::nanf("");
                m.chunk3DS(0x4110, [&](Bytes& p) { p.u16(3).floats({nan, 0, 0, 1, 0, 0, 0, 1, 0}); });
                m.chunk3DS(0x4120, [](Bytes& f) {
                    f.u16(0xFFFF);  // more faces than the chunk holds
                    f.u16(0).u16(1).u16(2).u16(0).u16(0).u16(1).u16(99).u16(0);
                    f.chunk3DS(0x4130, [](Bytes& g) { g.cString("x").u16(2).u16(0).u16(500); });
                });
            });
        });
    });
    const PtrArray<Object*> created = import(bad);
    ASSERT_EQ(created.count(), 1);
    PackedObjDB* mesh = created[0]->getDynamicGeometry(1, nullptr);
    EXPECT_EQ(mesh->getFaceCount(), 1);
    for (const PackedVertex& v : mesh->vertices)
        EXPECT_TRUE(std::isfinite(v.x));
}

TEST_F(ThreeDSReadTest, DeepNestingAndOtherFilesEndQuietly) {
    Bytes deep(true);
    for (int i = 0; i < 20000; ++i)
        deep.u16(0x3D3D).u32(uint32_t(6 * (20000 - i)));
    EXPECT_EQ(import(deep).count(), 0);
    Bytes other(true);
    other.text("not a model at all");
    EXPECT_EQ(import(other).count(), 0);
    PtrArray<Object*> created;
    EXPECT_EQ(import3DSFile(s.folders.path("missing.3ds").c_str(), s.scene.getRoot(), created),
              -1);
}

TEST(ThreeDSNamesTest, NamesAreCutToTheFormatsShortNames) {
    struct Case {
        const char* name;
        int frame, frames;
        const char* written;
    };
    const Case cases[] = {
        {"LongObjectName", -1, 30, "LongObje"}, {"LongObjectName", 0, 30, "LongObj.1"},
        {"LongObjectName", 29, 30, "LongObj.30"}, {"Box", 0, 30, "Box.1"},
        {"Box", 29, 30, "Box.30"}, {"Box", -1, 1, "Box"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(threeDSObjectName(c.name, c.frame, c.frames), c.written) << c.name;
}

// A mesh of `faces` polygons of `corners` corners each over `vertices` vertices.
PackedObjDB polygonMesh(int faces, int vertices, int corners = 3) {
    PackedObjDB mesh;
    for (int i = 0; i < vertices; ++i)
        mesh.addPackedVertex(float(i % 256), float(i / 256), 0, 0, 0, 0, 0, 1);
    std::vector<int> c(size_t(corners), 0);
    for (int f = 0; f < faces; ++f) {
        for (int k = 0; k < corners; ++k)
            c[size_t(k)] = (f + k) % vertices;
        mesh.addElement(corners, c.data(), 0, 0, -1);
    }
    mesh.flags = PackedObjDB::kHasNormals;
    return mesh;
}

TEST(ThreeDSLimitTest, ObjectsBeyondTheSixteenBitCountsAreRefused) {
    struct Case {
        int faces, vertices, corners;
        bool written;
    };
    const Case cases[] = {
        {65534, 100, 3, true},
        {65535, 100, 3, false},
        {100, 65534, 3, true},
        {100, 65535, 3, false},
        {32767, 4, 4, true},   // quads that become 65,534 triangles
        {32768, 4, 4, false},  // and 65,536
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.faces) + " faces, " + std::to_string(c.vertices));
        ObjScene s;
        UserMessagesRecorder messages;
        PtrArray<Object*> list;
        list.append(new ObjectP(&s.scene, "Big", polygonMesh(c.faces, c.vertices, c.corners)));
        const std::string path = s.folders.path("big.3ds");
        EXPECT_EQ(export3DSFile(path.c_str(), list, 1, true), 0);
        EXPECT_EQ(TestFolders::exists(path), c.written);
        ASSERT_EQ(messages.messages.size(), c.written ? 0u : 1u);
        if (!c.written) {
            EXPECT_EQ(messages.messages[0], k3DSTooMuchDataMessage);
        }
    }
}

TEST(ThreeDSWriteTest, TheFileIsOneEditorChunkOfMaterialsThenMeshes) {
    ObjScene s;
    auto* red = new MaterialX(&s.scene, "Red");
    const float rgba[4] = {1.0f, 0.5f, 0.0f, 1.0f};
    red->setColor(rgba);
    red->setSpecular(50, 0.3);
    PackedObjDB quad;
    for (int i = 0; i < 4; ++i)
        quad.addPackedVertex(float(i & 1), float(i >> 1), 2, 0, 0, 0, 0, 1);
    const int corners[4] = {0, 1, 3, 2};
    quad.addElement(4, corners, 0, 0, -1);
    PtrArray<Object*> list;
    for (const char* name : {"A", "B"}) {
        auto* o = new ObjectP(&s.scene, name, quad);
        o->setPartMaterial(0, "Red", Object::kFront);
        list.append(o);
    }
    const std::string path = s.folders.path("two.3ds");
    ASSERT_EQ(export3DSFile(path.c_str(), list, 1, false), 0);
    const std::vector<uint8_t> bytes = model_bytes_fixture::readFileBytes(path);
    BinaryInput in(bytes.data(), int64_t(bytes.size()), BinaryInput::ByteOrder::Little);
    EXPECT_EQ(in.u16(), 0x3D3D);
    EXPECT_EQ(in.u32(), bytes.size());
    // One material block for the material both use: name, colour bytes, white, 30 %, 0 %.
    EXPECT_EQ(in.u16(), 0xAFFF);
    const uint32_t blockLength = in.u32();
    EXPECT_EQ(blockLength, 6u + 10 + 15 + 15 + 14 + 14);
    in.skip(6 + 4);  // the name chunk's header and "Red"
    in.skip(6 + 6);
    EXPECT_EQ(in.u8(), 255);
    EXPECT_EQ(in.u8(), 127);
    EXPECT_EQ(in.u8(), 0);
    in.seek(6 + blockLength);
    EXPECT_EQ(in.u16(), 0x4000);
    in.u32();
    EXPECT_EQ(in.u8(), 'A');
    in.skip(1 + 6);
    EXPECT_EQ(in.u16(), 0x4110);
    EXPECT_EQ(in.u32(), 8u + 12 * 4);
    EXPECT_EQ(in.u16(), 4);
    in.skip(12);
    // The second point (1, 0, 2) is written (x, -z, y).
    EXPECT_FLOAT_EQ(in.f32(), 1.0f);
    EXPECT_FLOAT_EQ(in.f32(), -2.0f);
    EXPECT_FLOAT_EQ(in.f32(), 0.0f);
    in.skip(12 * 2);
    // Texture coordinates may follow; then the quad as two triangles of a fan, flags 0xFFFF.
    uint16_t id = in.u16();
    if (id == 0x4140) {
        in.skip(in.u32() - 6);
        id = in.u16();
    }
    EXPECT_EQ(id, 0x4120);
    in.u32();
    EXPECT_EQ(in.u16(), 2);
    // (The working copy numbers its points in the order the triangles first use them.)
    const int expected[8] = {0, 1, 2, 0xFFFF, 0, 2, 3, 0xFFFF};
    for (int v : expected)
        EXPECT_EQ(in.u16(), v);
    EXPECT_FALSE(in.failed());
}

TEST(ThreeDSWriteTest, AFolderThatCannotTakeTheFileFailsNamingIt) {
    ObjScene s;
    PtrArray<Object*> list;
    list.append(new ObjectP(&s.scene, "A", polygonMesh(1, 3)));
    const std::string path = s.folders.path("no/such/folder/a.3ds");
    EXPECT_EQ(export3DSFile(path.c_str(), list, 1, true), -1);
    EXPECT_FALSE(TestFolders::exists(path));
}

}  // namespace three_ds_files_test
