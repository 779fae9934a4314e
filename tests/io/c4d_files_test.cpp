// C4D files: the writer's chunk layout (sizes that add up, the sub-chunks and their order, the
// placement vectors, index widths, material chunks written once and numbered), and the reader on
// files written byte by byte (header checks, chunks skipped by size whatever their level,
// texture coordinates only when they come first, material numbers, names taken in the scene) and
// on damaged files (cut anywhere, sizes and counts past the end, indices out of range, NaN).

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "io/c4d_chunks.h"
#include "io/c4d_export.h"
#include "io/c4d_import.h"
#include "tests/io/big_endian_bytes.h"
#include "tests/io/imported_members_fixture.h"
#include "tests/io/model_scenes_fixture.h"
#include "tests/support/user_messages_recorder.h"
#include "core/diagnostics.h"

namespace c4d_files_test {

using namespace big_endian_bytes;
using namespace model_scenes_fixture;

struct Chunk {
    uint32_t id;
    size_t data;  // offset of the content
    uint32_t size;
};

// The chunks of a list from the offset up to its end marker; each must fit before `end`.
std::vector<Chunk> chunkList(const std::string& file, size_t at, size_t end) {
    std::vector<Chunk> chunks;
    while (at + 8 <= end) {
        const Chunk c{u32At(file, at) & 0xFFFFFF, at + 8, u32At(file, at + 4)};
        if (c.id == 0) {
            EXPECT_EQ(c.size, 0u);
            EXPECT_EQ(at + 8, end) << "the end marker closes the list";
            return chunks;
        }
        EXPECT_LE(c.data + c.size, end);
        chunks.push_back(c);
        at = c.data + c.size;
    }
    ADD_FAILURE() << "a list without end marker";
    return chunks;
}

std::vector<uint32_t> ids(const std::vector<Chunk>& chunks) {
    std::vector<uint32_t> out;
    for (const Chunk& c : chunks)
        out.push_back(c.id);
    return out;
}

const Chunk* find(const std::vector<Chunk>& chunks, uint32_t id) {
    for (const Chunk& c : chunks)
        if (c.id == id) return &c;
    return nullptr;
}

class C4DFilesTest : public ModelScenes {
  protected:
    std::string written(PtrArray<Object*> objects, double angle = 40.0) {
        const std::string path = folders.path("out.c4d");
        EXPECT_EQ(exportC4DFile(path.c_str(), std::move(objects), angle, kQualityRender), 0);
        return TestFolders::readFile(path);
    }

    // The file's top-level chunks, after checking the header.
    static std::vector<Chunk> body(const std::string& file) {
        EXPECT_EQ(file.substr(0, 4), "MC50");
        EXPECT_EQ(file.substr(8, 4), "DOK5");
        EXPECT_EQ(u32At(file, 12), 5190u);
        EXPECT_EQ(u32At(file, 4), file.size() - 16);
        return chunkList(file, 16, file.size());
    }

    int import(const std::string& bytes, PtrArray<Object*>& created) {
        const std::string path = folders.path("in.c4d");
        TestFolders::writeFile(path, bytes);
        return importC4DFile(path.c_str(), target.scene.getRoot(), created);
    }

    ObjectP* object(const char* name) {
        return ObjectP::fromMember(target.scene.findMember(kMemberTypeObject, name));
    }

    ExtrudedScene source, target;
};

TEST_F(C4DFilesTest, OneCubeWritesItsObjectChunkAndTheFixedChunks) {
    const std::string file = written(cubeScene(source));
    const std::vector<Chunk> top = body(file);
    ASSERT_EQ(ids(top), (std::vector<uint32_t>{kC4DObject, kC4DCamera, kC4DSettings}));
    EXPECT_EQ(top[1].size, 132u);
    EXPECT_EQ(top[2].size, 163u);

    const std::vector<Chunk> parts = chunkList(file, top[0].data, top[0].data + top[0].size);
    EXPECT_EQ(ids(parts), (std::vector<uint32_t>{kC4DObjectHeader, kC4DPlacement, kC4DQuads16,
                                                  kC4DTexCoords, kC4DPoints, kC4DPhong,
                                                  kC4DTexture}));
    // 24 corners of distinct normals, 6 quadrangles, the name "Cube-Section 1".
    const uint32_t v = 24, q = 6, l = 14;
    EXPECT_EQ(top[0].size, l + 20 * v + 251 + 8 * q + 16);
    const Chunk& placement = *find(parts, kC4DPlacement);
    EXPECT_EQ(u32At(file, placement.data), 0u);  // part 0
    EXPECT_EQ(u32At(file, placement.data + 4), 4u);
    EXPECT_EQ(file.substr(placement.data + 8 + 84 + 2, l), "Cube-Section 1");
    EXPECT_EQ(u32At(file, find(parts, kC4DQuads16)->data), q);
    EXPECT_EQ(u32At(file, find(parts, kC4DPoints)->data), v);
    EXPECT_FLOAT_EQ(f32At(file, find(parts, kC4DPhong)->data + 8), 3.4906583f);
    const Chunk& texture = *find(parts, kC4DTexture);
    EXPECT_EQ(u32At(file, texture.data + 67), 0u);  // no material
}

TEST_F(C4DFilesTest, SharedMaterialIsWrittenOnceAndPartSectionsAreMarked) {
    PtrArray<Object*> list = extrudedScene(source);
    auto* second = new ObjectX(&source.scene, "Second");
    second->setFace("Letter");
    second->setStyle(ObjectXStyle::kDefaultStyleName);
    second->setPartMaterial(0, "Title Red", Object::kFront);
    list.append(second);
    // An imported mesh with polygons in parts 0 and 2, placed off the origin.
    PackedObjDB twoParts = boxMesh({0, 0, 0}, {1, 1, 1});
    for (int e = 3; e < 6; ++e)
        twoParts.elements[e].part = 2;
    auto* parts = new ObjectP(&source.scene, "Parts", twoParts);
    place(*parts, {3, 0, 0}, {0, 45, 0}, {1, 1, 1});
    list.append(parts);
    const std::string file = written(list);
    const std::vector<Chunk> top = body(file);
    ASSERT_GE(top.size(), 4u);
    ASSERT_EQ(top[0].id, kC4DMaterial);
    EXPECT_EQ(top[0].size, 9 + 1058 + 195u);  // "Title Red" and the preview picture
    int objects = 0, firstSections = 0;
    for (size_t i = 1; i < top.size(); ++i) {
        if (top[i].id == kC4DMaterial) ADD_FAILURE() << "a second material chunk";
        if (top[i].id != kC4DObject) continue;
        ++objects;
        const std::vector<Chunk> parts = chunkList(file, top[i].data, top[i].data + top[i].size);
        const size_t placementAt = find(parts, kC4DPlacement)->data;
        const std::string name = file.substr(placementAt + 8 + 84 + 2, 
                                             u16At(file, placementAt + 8 + 84));
        SCOPED_TRACE(name);
        const bool partZero = name.ends_with("-Section 1");
        EXPECT_EQ(u32At(file, placementAt), partZero ? 0u : 1u);
        EXPECT_EQ(find(parts, kC4DPartMark) != nullptr, !partZero);
        const uint32_t number = u32At(file, find(parts, kC4DTexture)->data + 67);
        // Only the extruded objects carry their material.
        EXPECT_EQ(number, name.starts_with("Parts") ? 0u : 1u);
        // Later sections of an object are placed by the identity: unit axes.
        const bool first = partZero;
        firstSections += first ? 1 : 0;
        if (!first) {
            EXPECT_EQ(f32At(file, placementAt + 8 + 12), 1.0f);
            EXPECT_EQ(u32At(file, placementAt + 8 + 20), 0x80000000u);  // -0.0
        }
    }
    EXPECT_EQ(firstSections, 3);
    EXPECT_EQ(objects, 4);
}

TEST_F(C4DFilesTest, PlacementVectorsAndPointsAreInTheFilesFrame) {
    auto* box = new ObjectP(&source.scene, "Box", boxMesh({1, 2, 3}, {2, 3, 4}));
    box->getTransform().setOrigin({0.5, 0, 1});
    PtrArray<Object*> list;
    list.append(box);
    const std::string file = written(list, 0.0);
    const std::vector<Chunk> top = body(file);
    const std::vector<Chunk> parts = chunkList(file, top[0].data, top[0].data + top[0].size);
    const size_t at = find(parts, kC4DPlacement)->data + 8;
    const float expected[21] = {0.5f, 0, -1.0f, 1, 0, -0.0f, 0, 1, -0.0f, -0.0f, -0.0f, 1,
                                0.5f, 0, -1.0f, 1, 1, 1,     0, 0, -0.0f};
    for (int i = 0; i < 21; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(u32At(file, at + 4 * size_t(i)), std::bit_cast<uint32_t>(expected[i]));
    }
    // The first point (1, 2, 4) of the +z side, relative to the pivot, z negated.
    const size_t points = find(parts, kC4DPoints)->data + 8;
    EXPECT_EQ(f32At(file, points), 0.5f);
    EXPECT_EQ(f32At(file, points + 4), 2.0f);
    EXPECT_EQ(f32At(file, points + 8), -3.0f);
    EXPECT_EQ(f32At(file, find(parts, kC4DPhong)->data + 8), 0.0f);
}

TEST_F(C4DFilesTest, IndexWidthFollowsTheVertexCount) {
    struct Case {
        int quads, triangles;
        std::vector<uint32_t> polygonChunks;
    };
    // Every corner its own vertex: 4 per quad, 3 per triangle.
    const Case cases[] = {
        {16383, 1, {kC4DQuads16, kC4DTriangles16}},  // 65,535 vertices
        {17500, 0, {kC4DQuads32}},                   // 70,000
        {0, 30, {kC4DTriangles16}},
        {0, 21846, {kC4DTriangles32}},  // 65,538
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.quads * 4 + c.triangles * 3);
        PackedObjDB mesh;
        for (int i = 0; i < c.quads + c.triangles; ++i) {
            const int n = i < c.quads ? 4 : 3;
            int idx[4];
            for (int k = 0; k < n; ++k)
                idx[k] = mesh.addPackedVertex(float(i), float(k), float(k % 2), 0, 0, 0, 0, 1);
            mesh.addElement(n, idx, 0, 0, -1);
        }
        mesh.flags = PackedObjDB::kHasNormals | PackedObjDB::kHasTexCoords;
        PtrArray<Object*> list;
        list.append(new ObjectP(&source.scene, "Many", mesh));
        const std::string file = written(list);
        const std::vector<Chunk> top = body(file);
        const std::vector<Chunk> parts = chunkList(file, top[0].data, top[0].data + top[0].size);
        std::vector<uint32_t> polygons;
        for (uint32_t id : ids(parts))
            if (id == kC4DQuads16 || id == kC4DQuads32 || id == kC4DTriangles16 ||
                id == kC4DTriangles32)
                polygons.push_back(id);
        EXPECT_EQ(polygons, c.polygonChunks);
    }
}

// ----------------------------------------------------------------------------- reading

Bytes chunk(uint32_t id, const Bytes& content, int level = 0) {
    Bytes b;
    b.u32((uint32_t(level) << 24) | id).u32(uint32_t(content.size())).bytes(content);
    return b;
}

// The chunks in order, then the end marker.
Bytes list(std::initializer_list<Bytes> chunks) {
    Bytes b;
    for (const Bytes& c : chunks)
        b.bytes(c);
    return b.zeros(8);
}

Bytes c4dFile(const Bytes& body, uint32_t version = 5190, const char* magic = "MC50",
              const char* type = "DOK5") {
    Bytes b;
    b.text(magic).u32(uint32_t(body.size())).text(type).u32(version).bytes(body);
    return b;
}

Bytes placement(const std::string& name, std::array<float, 3> position = {0, 0, 0}) {
    Bytes b;
    b.u32(0).u32(4);
    const float vectors[7][3] = {{position[0], position[1], position[2]},
                                 {1, 0, 0},
                                 {0, 1, 0},
                                 {0, 0, 1},
                                 {0, 0, 0},
                                 {1, 1, 1},
                                 {0, 0, 0}};
    for (const auto& v : vectors)
        b.f32(v[0]).f32(v[1]).f32(v[2]);
    return chunk(kC4DPlacement, b.string16(name));
}

Bytes points(const std::vector<std::array<float, 3>>& ps) {
    Bytes b;
    b.u32(uint32_t(ps.size())).u32(0);
    for (const auto& p : ps)
        b.f32(p[0]).f32(p[1]).f32(p[2]);
    return chunk(kC4DPoints, b);
}

Bytes triangles(const std::vector<std::array<uint32_t, 3>>& ts, bool wide = false) {
    Bytes b;
    b.u32(uint32_t(ts.size())).u32(0);
    for (const auto& t : ts)
        for (uint32_t i : t)
            wide ? b.u32(i) : b.u16(i);
    return chunk(wide ? kC4DTriangles32 : kC4DTriangles16, b);
}

Bytes texCoords(const std::vector<std::array<float, 2>>& uvs) {
    Bytes b;
    b.u32(uint32_t(uvs.size())).u32(0).u16(0);
    for (const auto& uv : uvs)
        b.f32(uv[0]).f32(uv[1]);
    return chunk(kC4DTexCoords, b);
}

Bytes texture(uint32_t material) {
    Bytes b;
    b.u32(0).u32(0);
    for (int i = 0; i < 13; ++i)
        b.f32(0);
    return chunk(kC4DTexture, b.u8(1).u8(0).u8(0).u32(2).u32(material));
}

const std::vector<std::array<float, 3>> kTrianglePoints = {{0, 0, 0}, {1, 0, 0}, {0, 1, 2}};

Bytes triangleObject(const std::string& name, uint32_t material = 0) {
    return chunk(kC4DObject, list({chunk(kC4DObjectHeader, {}), placement(name),
                                   triangles({{0, 1, 2}}), points(kTrianglePoints),
                                   texture(material)}));
}

// A material chunk: its name and, when given, its colour chunk.
Bytes material(const std::string& name, const float* rgb = nullptr) {
    Bytes head;
    head.string16(name).zeros(12).u8(1).u32(3).text("abc");
    Bytes colour;
    if (rgb) {
        colour.f32(rgb[0]).f32(rgb[1]).f32(rgb[2]).f32(1).u16(0).f32(0).u32(2);
        colour.f32(0.5f).f32(0.5f).f32(0.5f).zeros(28);
    }
    return chunk(kC4DMaterial, rgb ? list({chunk(kC4DMaterialName, head),
                                           chunk(kC4DMaterialColour, colour)})
                                   : list({chunk(kC4DMaterialName, head)}));
}

MaterialX* materialOf(Object& object) {
    const MaterialStack* stack = object.getMaterialStack(0, Object::kFront);
    return stack ? dynamic_cast<MaterialX*>(stack->getFirstMaterial()) : nullptr;
}

TEST_F(C4DFilesTest, HeaderDecidesWhetherTheFileIsRead) {
    struct Case {
        uint32_t version;
        const char* magic;
        const char* type;
        int result;
    };
    const Case cases[] = {{4999, "MC50", "DOK5", -1}, {5000, "MC50", "DOK5", 0},
                          {5190, "MC50", "DOK5", 0},  {5190, "MC51", "DOK5", -1},
                          {5190, "MC50", "DOK4", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + c.magic + c.type);
        PtrArray<Object*> created;
        EXPECT_EQ(import(c4dFile(list({triangleObject("T")}), c.version, c.magic, c.type).data,
                         created),
                  c.result);
        EXPECT_EQ(created.count(), c.result == 0 ? 1 : 0);
        while (created.count() > 0)
            delete created[created.count() - 1], created.remove(created.count() - 1);
    }
    PtrArray<Object*> created;
    EXPECT_EQ(import("MC50", created), -1);
    EXPECT_EQ(importC4DFile(folders.path("missing.c4d").c_str(), target.scene.getRoot(), created),
              -1);
}

TEST_F(C4DFilesTest, ObjectsReadWithNamesPointsAndSkippedChunks) {
    new ObjectP(&target.scene, "Cube");  // the scene holds the name already
    const Bytes body = list({
        chunk(kC4DCamera, Bytes().zeros(132), 3),
        chunk(0x123456, Bytes().text("anything")),
        chunk(kC4DObject,
              list({placement("Cube", {5, 0, 1}), chunk(0x15AA, Bytes().zeros(5)),
                    triangles({{0, 1, 2}}), points(kTrianglePoints)}),
              7),  // a level byte changes nothing
        chunk(kC4DObject, list({placement("PointsOnly"), points(kTrianglePoints)})),
        chunk(kC4DSettings, Bytes().zeros(163)),
    });
    PtrArray<Object*> created;
    ASSERT_EQ(import(c4dFile(body).data, created), 0);
    ASSERT_EQ(created.count(), 1);
    auto* cube = static_cast<ObjectP*>(created[0]);
    EXPECT_NE(std::string(cube->getName()), "Cube");
    EXPECT_EQ(std::string(cube->getOrigName()), "Cube");
    EXPECT_EQ(cube->getFileTypeCode(), ObjectP::kFileC4D);
    PackedObjDB* mesh = cube->getDynamicGeometry(kQualityRender, nullptr);
    ASSERT_EQ(mesh->getFaceCount(), 1);
    // The point (0, 1, 2) is the program's (0, 1, -2), placed at (5, 0, -1).
    const Vector3 p = transformPoint(cube->getWorldMatrix(), mesh->getVertex(2));
    EXPECT_NEAR(p[0], 5, 1e-6);
    EXPECT_NEAR(p[1], 1, 1e-6);
    EXPECT_NEAR(p[2], -3, 1e-6);
}

TEST_F(C4DFilesTest, TextureCoordinatesServeOnlyFacesReadAfterThem) {
    const std::vector<std::array<float, 2>> uvs = {{0, 0}, {1, 0}, {0.25f, 1}};
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first);
        const Bytes object =
            first ? chunk(kC4DObject, list({placement("UV"), texCoords(uvs),
                                            triangles({{0, 1, 2}}), points(kTrianglePoints)}))
                  : chunk(kC4DObject, list({placement("UV"), triangles({{0, 1, 2}}),
                                            texCoords(uvs), points(kTrianglePoints)}));
        PtrArray<Object*> created;
        ASSERT_EQ(import(c4dFile(list({object})).data, created), 0);
        ASSERT_EQ(created.count(), 1);
        PackedObjDB* mesh =
            static_cast<ObjectP*>(created[0])->getDynamicGeometry(kQualityRender, nullptr);
        float us[3];
        for (int i = 0; i < 3; ++i)
            us[i] = mesh->vertices[i].u + mesh->vertices[i].v;
        if (first) {
            EXPECT_EQ(us[0] + us[1] + us[2], 0 + 1 + 1.25f);
        } else {
            EXPECT_EQ(us[0] + us[1] + us[2], 0.0f);
        }
    }
}

TEST_F(C4DFilesTest, MaterialsAreNumberedInFileOrderAndTakeSceneNames) {
    new MaterialX(&target.scene, "Paint2");
    const float green[3] = {0, 1, 0};
    const Bytes body = list({material("Plain"), material("Paint2", green),
                             triangleObject("A", 2), triangleObject("B", 9),
                             triangleObject("C", 1)});
    PtrArray<Object*> created;
    ASSERT_EQ(import(c4dFile(body).data, created), 0);
    ASSERT_EQ(created.count(), 3);
    // The second material chunk, named anew since the scene held "Paint2".
    MaterialX* a = materialOf(*created[0]);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(std::string(a->getName()).rfind("Paint2.", 0), 0u) << a->getName();
    float rgba[4];
    a->getColor(rgba);
    EXPECT_EQ((std::array<float, 4>{rgba[0], rgba[1], rgba[2], rgba[3]}),
              (std::array<float, 4>{0, 1, 0, 1}));
    EXPECT_EQ(materialOf(*created[1]), nullptr);  // number 9: beyond the materials read
    // A material without colour chunks: black, clear, sharpness 200, brightness 0.
    MaterialX* plain = materialOf(*created[2]);
    ASSERT_NE(plain, nullptr);
    plain->getColor(rgba);
    EXPECT_EQ(rgba[0] + rgba[1] + rgba[2], 0.0f);
    EXPECT_EQ(plain->getTransparency(true), 0.0);
    double sharpness = 0, brightness = 1;
    plain->getSpecular(sharpness, brightness, true);
    EXPECT_EQ(sharpness, 200.0);
    EXPECT_EQ(brightness, 0.0);
}

// Names are cleaned as a member cleans them, then cut, then made unique; an empty name is the
// reader's "C4D Object" or "C4D Material".
TEST_F(C4DFilesTest, NamesAreCleanedCutAndMadeUniqueInThatOrder) {
    const std::string longName(31, 'L');
    const Bytes body =
        list({material(""), material(std::string("M\x01")), material(std::string("M\x02")),
              triangleObject(std::string("A\x01"), 1), triangleObject(std::string("A\x02"), 2),
              triangleObject(std::string("A\0z", 3), 3), triangleObject("", 1),
              triangleObject(longName + "x", 0), triangleObject(longName + "y", 0)});
    PtrArray<Object*> created;
    ASSERT_EQ(import(c4dFile(body).data, created), 0);
    imported_members_fixture::expectNamesOfTheirOwn(target.scene);
    ASSERT_EQ(created.count(), 6);
    const char* names[] = {"A_", "A_.1", "A", "C4D Object", nullptr, nullptr};
    for (int i = 0; i < 4; ++i)
        EXPECT_STREQ(created[i]->getName(), names[i]);
    EXPECT_EQ(std::string(created[4]->getName()), longName);
    EXPECT_EQ(std::string(created[5]->getName()), longName + ".1");
    EXPECT_STREQ(materialOf(*created[0])->getName(), "C4D Material");
    EXPECT_STREQ(materialOf(*created[1])->getName(), "M_");
    EXPECT_STREQ(materialOf(*created[2])->getName(), "M_.1");
}

// A material chunk costs the file 8 bytes; only those that an object with faces takes are made,
// and how many were left out is noted. The table holds 20,000: those past it are cut, and since
// an object may have named them the user is told.
TEST_F(C4DFilesTest, MaterialsThatNoObjectTakesAreLeftOutAndNoted) {
    Bytes body;
    for (int i = 0; i < 100; ++i)
        body.bytes(chunk(kC4DMaterial, {}));
    body.bytes(chunk(kC4DObject, list({placement("Empty"), texture(2)})));
    body.bytes(triangleObject("A", 100));
    const int before = target.scene.getMemberCount(kMemberTypeMaterial);
    UserMessagesRecorder told;
    DiagnosticsRecorder said;
    PtrArray<Object*> created;
    ASSERT_EQ(import(c4dFile(list({body})).data, created), 0);
    ASSERT_EQ(created.count(), 1);
    EXPECT_EQ(target.scene.getMemberCount(kMemberTypeMaterial), before + 1);
    EXPECT_EQ(said.text(), "C4D Import: left out of this file:\n99 materials that no object uses\n");
    EXPECT_TRUE(told.messages.empty());

    Bytes full;
    for (int i = 0; i < 20001; ++i)
        full.bytes(chunk(kC4DMaterial, {}));
    PtrArray<Object*> none;
    ASSERT_EQ(import(c4dFile(list({full})).data, none), 0);
    EXPECT_EQ(told.messages, std::vector<std::string>{"\rC4D Import: left out of this file:\r1 "
                                                      "materials past the 20000 a file may hold"});
}

TEST_F(C4DFilesTest, DamagedFilesReadWhatTheyHoldAndNeverMore) {
    const float nan = std::nanf("");
    struct Case {
        const char* what;
        Bytes file;
        int objects;
    };
    Bytes hugeCount;
    hugeCount.u32(0x7FFFFFFF).u32(0).f32(1).f32(2).f32(3);
    Bytes hugeSize;
    hugeSize.u32(kC4DObject).u32(0xFFFFFFF0).bytes(list({placement("Big"),
                                                          triangles({{0, 1, 2}}),
                                                          points(kTrianglePoints)}));
    const Case cases[] = {
        {"index out of range",
         c4dFile(list({chunk(kC4DObject, list({triangles({{0, 1, 7}, {0, 1, 2}}, true),
                                               points(kTrianglePoints)}))})),
         1},
        {"only faces out of range",
         c4dFile(list({chunk(kC4DObject,
                             list({triangles({{0, 1, 3}}), points(kTrianglePoints)}))})),
         0},
        {"count past the chunk",
         c4dFile(list({chunk(kC4DObject, list({triangles({{0, 0, 0}}),
                                               chunk(kC4DPoints, hugeCount)}))})),
         1},
        {"size past the file", c4dFile(hugeSize), 1},
        {"NaN point",
         c4dFile(list({chunk(kC4DObject, list({triangles({{0, 1, 2}}),
                                               points({{nan, 0, 0}, {1, nan, 0}, {0, 1, nan}})}))})),
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PtrArray<Object*> created;
        EXPECT_EQ(import(c.file.data, created), 0);
        ASSERT_EQ(created.count(), c.objects);
        for (Object* o : created) {
            PackedObjDB* mesh = o->getDynamicGeometry(kQualityRender, nullptr);
            EXPECT_EQ(mesh->getFaceCount(), 1);
            for (const PackedVertex& v : mesh->vertices)
                EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
        }
    }
}

TEST_F(C4DFilesTest, AFileCutAnywhereIsReadWithoutHarm) {
    const std::string whole = written(cubeScene(source));
    for (size_t length = 0; length < whole.size(); length += 7) {
        SCOPED_TRACE(length);
        PtrArray<Object*> created;
        const int result = import(whole.substr(0, length), created);
        EXPECT_EQ(result, length < 16 ? -1 : 0);
        for (Object* o : created)
            EXPECT_GT(o->getDynamicGeometry(kQualityRender, nullptr)->getFaceCount(), 0);
    }
}

}  // namespace c4d_files_test
