// LightWave object files: files written byte by byte from the chunk layouts (current and older
// form) read into objects per layer and surface tag with their materials, texture coordinates
// and crease angles; damaged files read without harm; the writer's strings, indices and chunks.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "io/binary_input.h"
#include "io/binary_output.h"
#include "io/lwo_export.h"
#include "io/lwo_import.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/primitives/object_p.h"
#include "tests/io/imported_members_fixture.h"
#include "tests/io/model_bytes_fixture.h"
#include "tests/objects/extruded_fixtures.h"
#include "tests/support/user_messages_recorder.h"
#include "core/diagnostics.h"

namespace lwo_files_test {

using model_bytes_fixture::Bytes;
using obj_files_fixture::ObjScene;

PtrArray<Object*> importInto(ObjScene& s, const Bytes& bytes, size_t length = SIZE_MAX) {
    const std::string path = s.folders.path("model.lwo");
    bytes.save(path, length);
    PtrArray<Object*> created;
    EXPECT_EQ(importLwoFile(path.c_str(), s.scene.getRoot(), created), 0);
    return created;
}

// The same read from memory, for the many damaged variants.
PtrArray<Object*> importBytes(ObjScene& s, const Bytes& bytes, size_t length = SIZE_MAX) {
    PtrArray<Object*> created;
    BinaryInput in(bytes.data.data(), int64_t(std::min(length, bytes.data.size())),
                   BinaryInput::ByteOrder::Big);
    EXPECT_EQ(importLwoInput(in, "model", s.scene.getRoot(), created), 0);
    return created;
}

std::string materialOf(Object* object) {
    SceneMember* m = object->getMaterialStack(0, Object::kFront)->getFirstMaterial();
    return m ? m->getName() : "";
}

void surface(Bytes& b, const std::string& name, float r, float g, float bl, float diffuse) {
    b.chunkIff("SURF", [&](Bytes& s) {
        s.s0(name).s0("");
        s.subChunk("COLR", [&](Bytes& c) { c.floats({r, g, bl}).u16(0); });
        s.subChunk("DIFF", [&](Bytes& c) { c.f32(diffuse).u16(0); });
        s.subChunk("SPEC", [](Bytes& c) { c.f32(0.5f).u16(0); });
        s.subChunk("GLOS", [](Bytes& c) { c.f32(0.5f).u16(0); });
        s.subChunk("XXXX", [](Bytes& c) { c.u32(7).u32(7); });  // unknown: skipped
        s.subChunk("SMAN", [](Bytes& c) { c.f32(0.5f); });
    });
}

// One layer "Flag": a quad (tag 0) and a triangle (tag 2) over five points, texture coordinates
// for points 3 and 1 (out of order), then a tag list and the surfaces.
Bytes currentFile(const std::string& layerName = "Flag") {
    Bytes b(false);
    b.chunkIff("FORM", [&](Bytes& f) {
        f.text("LWO2");
        f.chunkIff("TAGS", [](Bytes& t) { t.s0("Red").s0("Unused").s0("Blue"); });
        f.chunkIff("LAYR", [&](Bytes& l) { l.u16(0).u16(0).floats({1, 2, 3}).s0(layerName); });
        f.chunkIff("PNTS", [](Bytes& p) {
            p.floats({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 5, 5, 1});
        });
        f.chunkIff("BBOX", [](Bytes& x) { x.floats({0, 0, 0, 5, 5, 1}); });
        f.chunkIff("POLS", [](Bytes& p) {
            p.text("FACE").u16(4).u16(0).u16(1).u16(2).u16(3).u16(3).u16(1).u16(4).u16(2);
        });
        f.chunkIff("PTAG", [](Bytes& p) { p.text("SURF").u16(0).u16(0).u16(1).u16(2); });
        f.chunkIff("VMAP", [](Bytes& v) {
            v.text("TXUV").u16(2).s0("uv").u16(3).floats({0.25f, 0.75f}).u16(1).floats({1, 0});
        });
        f.chunkIff("VMAP", [](Bytes& v) { v.text("TXUV").u16(2).s0("uv2").u16(0).floats({9, 9}); });
        f.chunkIff("VMAP", [](Bytes& v) { v.text("WGHT").u16(1).s0("w").u16(0).f32(1); });
        surface(f, "Red", 1, 0, 0, 0.5f);
        surface(f, "Blue", 0, 0, 1, 1.0f);
    });
    return b;
}

TEST(LwoReadTest, EachTagOfALayerBecomesAnObjectWithItsSurface) {
    ObjScene s;
    const PtrArray<Object*> created = importInto(s, currentFile());
    ASSERT_EQ(created.count(), 2);
    EXPECT_STREQ(created[0]->getName(), "Flag");
    EXPECT_STREQ(created[1]->getName(), "Flag.1");
    EXPECT_EQ(materialOf(created[0]), "Red");
    EXPECT_EQ(materialOf(created[1]), "Blue");
    auto* red = dynamic_cast<MaterialX*>(s.scene.findMember(kMemberTypeMaterial, "Red"));
    ASSERT_NE(red, nullptr);
    float rgba[4];
    red->getColor(rgba);
    EXPECT_FLOAT_EQ(rgba[0], 0.5f);  // colour times diffuse
    double sharpness = 0, brightness = 0;
    red->getSpecular(sharpness, brightness, true);
    EXPECT_DOUBLE_EQ(sharpness, 0.5 * 198 + 2);
    EXPECT_DOUBLE_EQ(brightness, 0.5);
    // z is negated; texture coordinates sit at their points whatever the entries' order.
    const auto quad =
        model_bytes_fixture::describeFaces(*created[0], kQualityRender, 1e-4, true, false);
    ASSERT_EQ(quad.size(), 1u);
    EXPECT_EQ(quad[0],
              "(0.0000 0.0000 0.0000 | 0.000 0.000)(0.0000 1.0000 0.0000 | 0.250 0.750)"
              "(1.0000 0.0000 0.0000 | 1.000 0.000)(1.0000 1.0000 0.0000 | 0.000 0.000)");
    const auto triangle =
        model_bytes_fixture::describeFaces(*created[1], kQualityRender, 1e-4, false, false);
    ASSERT_EQ(triangle.size(), 1u);
    EXPECT_NE(triangle[0].find("(5.0000 5.0000 -1.0000)"), std::string::npos);
}

TEST(LwoReadTest, OlderFormLayersSurfacesAndEmptyNames) {
    ObjScene s;
    Bytes b(false);
    b.chunkIff("FORM", [](Bytes& f) {
        f.text("LWOB");
        f.chunkIff("SRFS", [](Bytes& t) { t.s0("Wood"); });
        for (int layer = 0; layer < 2; ++layer) {
            f.chunkIff("PNTS", [](Bytes& p) { p.floats({0, 0, 0, 1, 0, 0, 0, 1, 0}); });
            // Surface number 1 is the first tag.
            f.chunkIff("POLS", [](Bytes& p) { p.u16(3).u16(0).u16(1).u16(2).u16(1); });
        }
        f.chunkIff("SURF", [](Bytes& s) {
            s.s0("Wood");
            s.subChunk("COLR", [](Bytes& c) { c.u8(255).u8(0).u8(0).u8(0); });
            s.subChunk("DIFF", [](Bytes& c) { c.u16(128); });
        });
    });
    const PtrArray<Object*> created = importInto(s, b);
    ASSERT_EQ(created.count(), 2);
    EXPECT_STREQ(created[0]->getName(), "LWO group");
    EXPECT_STREQ(created[1]->getName(), "LWO group.1");
    EXPECT_EQ(materialOf(created[1]), "Wood");
    float rgba[4];
    static_cast<MaterialX*>(s.scene.findMember(kMemberTypeMaterial, "Wood"))->getColor(rgba);
    EXPECT_FLOAT_EQ(rgba[0], 0.5f);

    ObjScene unnamed;
    const PtrArray<Object*> numbered = importInto(unnamed, currentFile(""));
    ASSERT_EQ(numbered.count(), 2);
    EXPECT_STREQ(numbered[0]->getName(), "Object 1");
    EXPECT_STREQ(numbered[1]->getName(), "Object 2");
}

// Names are cleaned as a member cleans them, then cut, then made unique; an empty surface name
// (and the tag that names it) is the reader's "LWO surface".
TEST(LwoReadTest, NamesAreCleanedCutAndMadeUniqueInThatOrder) {
    ObjScene s;
    Bytes b(false);
    b.chunkIff("FORM", [](Bytes& f) {
        f.text("LWO2");
        f.chunkIff("TAGS", [](Bytes& t) { t.s0(std::string("Red\x01")).s0(""); });
        for (int layer = 0; layer < 2; ++layer) {
            f.chunkIff("LAYR", [&](Bytes& l) {
                l.u16(layer).u16(0).floats({0, 0, 0}).s0(std::string("L") + char(1 + layer));
            });
            f.chunkIff("PNTS", [](Bytes& p) { p.floats({0, 0, 0, 1, 0, 0, 0, 1, 0}); });
            f.chunkIff("POLS", [](Bytes& p) { p.text("FACE").u16(3).u16(0).u16(1).u16(2); });
            f.chunkIff("PTAG", [&](Bytes& p) { p.text("SURF").u16(0).u16(layer); });
        }
        surface(f, std::string("Red\x02"), 1, 0, 0, 1);
        surface(f, "", 0, 1, 0, 1);
    });
    const PtrArray<Object*> created = importInto(s, b);
    imported_members_fixture::expectNamesOfTheirOwn(s.scene);
    ASSERT_EQ(created.count(), 2);
    EXPECT_STREQ(created[0]->getName(), "L_");
    EXPECT_STREQ(created[1]->getName(), "L_.1");
    EXPECT_EQ(materialOf(created[0]), "Red_");
    EXPECT_EQ(materialOf(created[1]), "LWO surface");
}

// A surface costs the file a few bytes; only those that some polygon's tag names are made, and
// how many were left out is noted.
TEST(LwoReadTest, SurfacesThatNoPolygonUsesAreLeftOutAndNoted) {
    ObjScene s;
    Bytes b = currentFile();
    for (int i = 0; i < 50; ++i)
        b.chunkIff("SURF", [&](Bytes& f) { f.s0("S" + std::to_string(i)).s0(""); });
    const int before = s.scene.getMemberCount(kMemberTypeMaterial);
    UserMessagesRecorder told;
    DiagnosticsRecorder said;
    const PtrArray<Object*> created = importInto(s, b);
    ASSERT_EQ(created.count(), 2);
    EXPECT_EQ(s.scene.getMemberCount(kMemberTypeMaterial), before + 2);  // Red and Blue
    EXPECT_EQ(said.text(), "LWO Import: left out of this file:\n50 surfaces that no object made uses\n");
    EXPECT_TRUE(told.messages.empty());
}

TEST(LwoReadTest, DamagedFilesReadWithoutHarm) {
    ObjScene s;
    const Bytes good = currentFile();
    for (size_t length = 0; length < good.data.size(); ++length) {
        SCOPED_TRACE(length);
        for (Object* o : importBytes(s, good, length)) {
            PackedObjDB* mesh = o->getDynamicGeometry(1, nullptr);
            ASSERT_NE(mesh, nullptr);
            EXPECT_EQ(mesh->removeInvalidElements(), 0);
        }
    }
    for (size_t at = 0; at + 4 <= good.data.size(); ++at) {
        Bytes changed = good;
        changed.patch(at, 0xFFFFFFF0u);
        importBytes(s, changed);
    }
    Bytes bad(false);
    bad.chunkIff("FORM", [](Bytes& f) {
        f.text("LWO2");
        f.chunkIff("TAGS", [](Bytes& t) { t.s0("T"); });
        f.chunkIff("PNTS", [](Bytes& p) {  // no layer before it
            p.floats({std::nanf(""), 0, 0, 1, 0, 0, 0, 1, 0});
        });
        f.chunkIff("POLS", [](Bytes& p) {
            p.text("FACE").u16(3).u16(0).u16(1).u16(2).u16(3).u16(0).u16(1).u16(0xFE00);
            p.u16(3).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u16(0).u16(1);
        });
        f.chunkIff("PTAG", [](Bytes& p) { p.text("SURF").u16(9000).u16(0).u16(0).u16(0); });
        f.chunkIff("VMAP", [](Bytes& v) {
            v.text("TXUV").u16(2).s0("uv").u8(0xFF).u8(0x7F).u8(0xFF).u8(0xFF).floats({1, 1});
        });
    });
    const PtrArray<Object*> created = importInto(s, bad);
    ASSERT_EQ(created.count(), 1);
    PackedObjDB* mesh = created[0]->getDynamicGeometry(1, nullptr);
    EXPECT_EQ(mesh->getFaceCount(), 1);
    for (const PackedVertex& v : mesh->vertices)
        EXPECT_TRUE(std::isfinite(v.x));

    Bytes noTags(false);
    noTags.chunkIff("FORM", [](Bytes& f) {
        f.text("LWO2");
        f.chunkIff("PNTS", [](Bytes& p) { p.floats({0, 0, 0, 1, 0, 0, 0, 1, 0}); });
        f.chunkIff("POLS", [](Bytes& p) { p.text("FACE").u16(3).u16(0).u16(1).u16(2); });
    });
    EXPECT_EQ(importInto(s, noTags).count(), 0);
    PtrArray<Object*> none;
    EXPECT_EQ(importLwoFile(s.folders.path("missing.lwo").c_str(), s.scene.getRoot(), none), -1);
}

TEST(LwoWriteTest, StringsAndIndicesTakeTheirVariableForms) {
    struct Case {
        const char* what;
        std::string text;
        int index;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"odd name: one zero", "Brass", -1, {'B', 'r', 'a', 's', 's', 0}},
        {"even name: two zeros", "Copper", -1, {'C', 'o', 'p', 'p', 'e', 'r', 0, 0}},
        {"empty name", "", -1, {0, 0}},
        {"small index", "", 0x1234, {0x12, 0x34}},
        {"last two-byte index", "", 0xFEFF, {0xFE, 0xFF}},
        {"0xFF00 takes four", "", 0xFF00, {0xFF, 0x00, 0xFF, 0x00}},
        {"large index", "", 0x123456, {0xFF, 0x12, 0x34, 0x56}},
    };
    TestFolders folders;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folders.path("form.bin");
        BinaryOutput out(path.c_str(), BinaryOutput::ByteOrder::Big);
        if (c.index >= 0) {
            writeLwoIndex(out, c.index);
        } else {
            writeLwoString(out, c.text);
        }
        ASSERT_EQ(out.finish(), 0);
        EXPECT_EQ(model_bytes_fixture::readFileBytes(path), c.bytes);
    }
}

// The chunks of the written file, in order, with their data.
struct IffChunk {
    std::string id;
    std::vector<uint8_t> data;
};

std::vector<IffChunk> chunksOf(const std::vector<uint8_t>& file) {
    std::vector<IffChunk> chunks;
    BinaryInput in(file.data(), int64_t(file.size()), BinaryInput::ByteOrder::Big);
    char id[5] = {};
    in.bytes(id, 4);
    EXPECT_STREQ(id, "FORM");
    EXPECT_EQ(in.u32(), file.size() - 8);
    in.bytes(id, 4);
    EXPECT_STREQ(id, "LWO2");
    while (in.remaining() >= 8) {
        in.bytes(id, 4);
        IffChunk& chunk = chunks.emplace_back();
        chunk.id = id;
        chunk.data.resize(in.u32());
        EXPECT_TRUE(in.bytes(chunk.data.data(), int(chunk.data.size())));
    }
    return chunks;
}

TEST(LwoWriteTest, LayersThenOneSurfacePerSharedTag) {
    ObjScene s;
    auto* brass = new MaterialX(&s.scene, "Brass");
    const float rgba[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    brass->setColor(rgba);
    PackedObjDB quad;
    for (int i = 0; i < 4; ++i)
        quad.addPackedVertex(float(i & 1), float(i >> 1), 2, 0, 0, 0, 0, 1);
    const int corners[4] = {0, 1, 3, 2};
    quad.addElement(4, corners, 0, 0, -1);
    PtrArray<Object*> list;
    for (const char* name : {"A", "B"}) {
        auto* o = new ObjectP(&s.scene, name, quad);
        o->setPartMaterial(0, "Brass", Object::kFront);
        list.append(o);
    }
    const std::string path = s.folders.path("two.lwo");
    ASSERT_EQ(writeLwoFile(path.c_str(), list, 40.0, false, 1), 0);
    const std::vector<IffChunk> chunks = chunksOf(model_bytes_fixture::readFileBytes(path));
    std::string order;
    for (const IffChunk& c : chunks)
        order += c.id + " ";
    EXPECT_EQ(order,
              "TAGS LAYR PNTS BBOX POLS PTAG VMAP LAYR PNTS BBOX POLS PTAG VMAP SURF ");
    EXPECT_EQ(chunks[0].data, (std::vector<uint8_t>{'B', 'r', 'a', 's', 's', 0}));
    // The quad (a, b, c, d) is written d, c, b, a: four points, corner count then indices.
    const std::vector<uint8_t>& pols = chunks[4].data;
    ASSERT_EQ(pols.size(), 4u + 2 + 4 * 2);
    EXPECT_EQ(pols[5], 4);
    EXPECT_EQ((std::vector<uint8_t>(pols.begin() + 6, pols.end())),
              (std::vector<uint8_t>{0, 3, 0, 2, 0, 1, 0, 0}));
    // Points keep the mesh's own coordinates without the bake, z negated.
    BinaryInput points(chunks[2].data.data(), 48, BinaryInput::ByteOrder::Big);
    points.skip(12);
    EXPECT_FLOAT_EQ(points.f32(), 1.0f);
    EXPECT_FLOAT_EQ(points.f32(), 0.0f);
    EXPECT_FLOAT_EQ(points.f32(), -2.0f);
    // The surface: name, empty source, colour.
    BinaryInput surf(chunks.back().data.data(), int64_t(chunks.back().data.size()),
                     BinaryInput::ByteOrder::Big);
    surf.skip(6 + 2);
    char id[5] = {};
    surf.bytes(id, 4);
    EXPECT_STREQ(id, "COLR");
    EXPECT_EQ(surf.u16(), 14);
    EXPECT_FLOAT_EQ(surf.f32(), 1.0f);
    EXPECT_FLOAT_EQ(surf.f32(), 0.5f);
}

TEST(LwoWriteTest, NothingIsLeftUnderTheNameWhenTheWriteFails) {
    ObjScene s;
    PackedObjDB lines;
    for (int i = 0; i < 2; ++i)
        lines.addPackedVertex(float(i), 0, 0, 0, 0, 0, 0, 1);
    const int corners[2] = {0, 1};
    const int e = lines.addElement(2, corners, 0, 0, -1);
    lines.elements[e].kind = kElementPolyline;
    PtrArray<Object*> list;
    list.append(new ObjectP(&s.scene, "Wire", lines));
    const std::string path = s.folders.path("wire.lwo");
    EXPECT_EQ(writeLwoFile(path.c_str(), list, 40.0, true, 1), -1);
    EXPECT_FALSE(TestFolders::exists(path));
    const std::string missing = s.folders.path("no/such/folder/a.lwo");
    list.append(new ObjectP(&s.scene, "Box", boxMesh({0, 0, 0}, {1, 1, 1})));
    EXPECT_EQ(writeLwoFile(missing.c_str(), list, 40.0, true, 1), -1);
}

}  // namespace lwo_files_test
