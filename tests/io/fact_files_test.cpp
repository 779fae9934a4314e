// FACT files: the extended number both ways, the mirror of matrices, the writer's chunks (lengths
// that add up, groups per section with their names, child counts and link flags, polygons split
// into quadrangles and triangles, index widths, names cut), and the reader on files written byte
// by byte (groups, names, colours, corners, coordinates, skipped chunks) and on damaged ones.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "io/fact_export.h"
#include "io/fact_import.h"
#include "io/fact_numbers.h"
#include "tests/io/big_endian_bytes.h"
#include "tests/io/imported_members_fixture.h"
#include "tests/io/model_scenes_fixture.h"
#include "tests/support/user_messages_recorder.h"
#include "core/diagnostics.h"

namespace fact_files_test {

using namespace big_endian_bytes;
using namespace model_scenes_fixture;

TEST(FactNumbers, ExtendedNumbersKeepEveryDouble) {
    // 1.0: the significand's integer bit alone, the exponent the bias.
    const FactExtended one = doubleToExtended(1.0);
    EXPECT_EQ(one, (FactExtended{0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0xFF, 0x3F}));
    const FactExtended minusTwo = doubleToExtended(-2.0);
    EXPECT_EQ(minusTwo, (FactExtended{0, 0, 0, 0, 0, 0, 0, 0x80, 0, 0, 0x00, 0xC0}));
    EXPECT_EQ(doubleToExtended(0.0), FactExtended{});
    EXPECT_EQ(doubleToExtended(std::nan("")), FactExtended{});
    const double values[] = {1.0,     -2.0,    0.1,    -123456.789, 1e-300, 4.9e-324,
                             1.7e308, 1.0 / 3, -0.0625, 65536.5};
    for (double v : values) {
        SCOPED_TRACE(v);
        EXPECT_EQ(extendedToDouble(doubleToExtended(v).data()), v);
    }
    EXPECT_EQ(extendedToDouble(doubleToExtended(HUGE_VAL).data()), HUGE_VAL);
    EXPECT_EQ(extendedToDouble(doubleToExtended(-HUGE_VAL).data()), -HUGE_VAL);
}

TEST(FactNumbers, MirrorNegatesWhatCrossesTheZAxis) {
    Matrix4 m;
    for (int i = 0; i < 16; ++i)
        m[i] = i + 1;
    const Matrix4 mirrored = mirrorFactMatrix(m);
    const double expected[16] = {1, 2, -3, 4, 5, 6, -7, 8, -9, -10, 11, -12, 13, 14, -15, 16};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(mirrored[i], expected[i]) << i;
    EXPECT_EQ(mirrorFactMatrix(mirrored), m);
}

// ----------------------------------------------------------------------------- the writer

struct Chunk {
    std::string id;  // the form type for a FORM
    size_t data;     // offset of the content (after a form's type)
    size_t length;   // of the content
    int depth;
};

// Every chunk and form of the file in order, checking that each fits its form.
void walk(const std::string& file, size_t at, size_t end, int depth, std::vector<Chunk>& out) {
    while (at + 8 <= end) {
        std::string id = file.substr(at, 4);
        size_t length = u32At(file, at + 4);
        size_t data = at + 8;
        ASSERT_LE(data + length, end) << id;
        const size_t next = data + length;
        if (id == "FORM") {
            id = file.substr(data, 4);
            data += 4;
            length -= 4;
            out.push_back({id, data, length, depth});
            walk(file, data, next, depth + 1, out);
        } else {
            out.push_back({id, data, length, depth});
        }
        at = next;
    }
    EXPECT_EQ(at, end);
}

std::vector<Chunk> chunksOf(const std::string& file) {
    std::vector<Chunk> out;
    walk(file, 0, file.size(), 0, out);
    return out;
}

std::vector<const Chunk*> all(const std::vector<Chunk>& chunks, const char* id) {
    std::vector<const Chunk*> out;
    for (const Chunk& c : chunks)
        if (c.id == id) out.push_back(&c);
    return out;
}

std::string nameIn(const std::string& file, const Chunk& info) {
    return file.substr(info.data + 41, uint8_t(file[info.data + 40]));
}

// A polygon of n corners around the origin, each corner its own vertex.
PackedObjDB polygonMesh(int n, int copies = 1) {
    PackedObjDB mesh;
    for (int k = 0; k < copies; ++k) {
        std::vector<int> idx;
        for (int i = 0; i < n; ++i) {
            const double a = 2 * M_PI * i / n;
            idx.push_back(mesh.addPackedVertex(float(std::cos(a)), float(std::sin(a)), float(k),
                                               0, 0, 0, 0, 1));
        }
        mesh.addElement(n, idx.data(), 0, 0, -1);
    }
    mesh.flags = PackedObjDB::kHasNormals | PackedObjDB::kHasTexCoords;
    return mesh;
}

class FactFilesTest : public ModelScenes {
  protected:
    std::string written(PtrArray<Object*> objects) {
        const std::string path = folders.path("out.fac");
        EXPECT_EQ(writeFactFile(path.c_str(), std::move(objects), kQualityRender), 0);
        return TestFolders::readFile(path);
    }
    std::string writtenMesh(const char* name, const PackedObjDB& mesh) {
        PtrArray<Object*> list;
        list.append(new ObjectP(&source.scene, name, mesh));
        return written(list);
    }

    int import(const std::string& bytes, PtrArray<Object*>& created) {
        const std::string path = folders.path("in.fac");
        TestFolders::writeFile(path, bytes);
        return importFactFile(path.c_str(), target.scene.getRoot(), created);
    }

    ExtrudedScene source, target;
};

TEST_F(FactFilesTest, GroupsFollowTheSectionsWithTheirNamesAndLinks) {
    PackedObjDB twoParts = boxMesh({0, 0, 0}, {1, 1, 1});
    for (int e = 3; e < 6; ++e)
        twoParts.elements[e].part = 2;
    PackedObjDB noPart = boxMesh({0, 0, 0}, {1, 1, 1}, -1);
    PtrArray<Object*> list;
    list.append(new ObjectP(&source.scene, "Parts", twoParts));
    list.append(new ObjectP(&source.scene, "Loose", noPart));
    const std::string file = written(list);
    const std::vector<Chunk> chunks = chunksOf(file);
    ASSERT_EQ(chunks[0].id, "3DFL");
    EXPECT_EQ(u32At(file, 4), file.size() - 8);
    EXPECT_EQ(chunks[1].id, "FHDR");
    const std::vector<const Chunk*> infos = all(chunks, "GINF");
    ASSERT_EQ(all(chunks, "GRUP").size(), 3u);
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_EQ(nameIn(file, *infos[0]), "Parts-Section 1");
    EXPECT_EQ(nameIn(file, *infos[1]), "Parts-Section 3");
    EXPECT_EQ(nameIn(file, *infos[2]), "Orvik Export");
    const uint32_t expectedChildren[3] = {1, 0, 0};
    const uint16_t expectedLink[3] = {0, 9, 9};
    const std::vector<const Chunk*> links = all(chunks, "GLNK");
    for (size_t g = 0; g < 3; ++g) {
        SCOPED_TRACE(g);
        EXPECT_EQ(infos[g]->length, 858u);
        // Quads of 4 distinct corners each: 3 per part section, all 6 without parts.
        EXPECT_EQ(u32At(file, infos[g]->data), g < 2 ? 12u : 24u);
        EXPECT_EQ(u32At(file, infos[g]->data + 4), g < 2 ? 3u : 6u);
        EXPECT_EQ(u32At(file, infos[g]->data + 846), expectedChildren[g]);
        EXPECT_EQ(u16At(file, links[g]->data), expectedLink[g]);
    }
    EXPECT_TRUE(all(chunks, "GATR").empty());  // imported meshes carry no material
    for (const char* list : {"CORD", "NVRT", "TVRT"})
        EXPECT_EQ(all(chunks, list)[0]->length, 12u * 12);
}

TEST_F(FactFilesTest, PolygonsSplitIntoQuadranglesAndTriangles) {
    struct Case {
        int corners;
        std::vector<std::vector<int>> records;  // 1-based corners, 0 for none
    };
    const Case cases[] = {{3, {{1, 2, 3, 0}}},
                          {4, {{1, 2, 3, 4}}},
                          {5, {{1, 2, 3, 4}, {1, 4, 5, 0}}},
                          {6, {{1, 2, 3, 4}, {1, 4, 5, 6}}},
                          {7, {{1, 2, 3, 4}, {1, 4, 5, 6}, {1, 6, 7, 0}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corners);
        const std::string file = writtenMesh("Poly", polygonMesh(c.corners));
        const std::vector<Chunk> chunks = chunksOf(file);
        const Chunk& elements = *all(chunks, "ELEM")[0];
        ASSERT_EQ(elements.length, c.records.size() * 10);
        for (size_t r = 0; r < c.records.size(); ++r) {
            const size_t at = elements.data + 10 * r;
            // Grey: 0.5 x 255.99 truncated.
            EXPECT_EQ(file.substr(at, 6), std::string("\x00\x00\xFF\x7F\x7F\x7F", 6));
            for (size_t k = 0; k < 4; ++k)
                EXPECT_EQ(uint8_t(file[at + 6 + k]), c.records[r][k]) << r << " " << k;
        }
    }
}

TEST_F(FactFilesTest, IndexWidthFollowsTheVertexCountAndNamesAreCut) {
    // 100 triangles of 3 corners: 300 vertices, indices of 2 bytes.
    const std::string name(40, 'n');
    const std::string file = writtenMesh(name.c_str(), polygonMesh(3, 100));
    const std::vector<Chunk> chunks = chunksOf(file);
    EXPECT_EQ(all(chunks, "ELEM")[0]->length, 100u * 14);
    const Chunk& info = *all(chunks, "GINF")[0];
    EXPECT_EQ(uint8_t(file[info.data + 40]), 31);
    EXPECT_EQ(nameIn(file, info), name.substr(0, 31));
}

// ----------------------------------------------------------------------------- the reader

Bytes chunk(const char* id, const Bytes& content) {
    Bytes b;
    return b.text(id).u32(uint32_t(content.size())).bytes(content);
}

Bytes form(const char* type, std::initializer_list<Bytes> chunks) {
    Bytes content;
    content.text(type);
    for (const Bytes& c : chunks)
        content.bytes(c);
    return chunk("FORM", content);
}

Bytes extendedBytes(double v) {
    Bytes b;
    for (uint8_t byte : doubleToExtended(v))
        b.u8(byte);
    return b;
}

Bytes matrix(const Matrix4& m) {
    Bytes b;
    for (int i = 0; i < 16; ++i)
        b.bytes(extendedBytes(m[i]));
    return b;
}

Bytes groupInfo(const std::string& name, uint32_t children, const Matrix4& world = Matrix4()) {
    Bytes b;
    b.u32(0).u32(0).u32(0).zeros(24).u32(0).u8(int(name.size())).text(name);
    b.zeros(31 - int(name.size())).u32(0).u16(0).bytes(matrix(mirrorFactMatrix(world)));
    b.zeros(3 * 192).u32(children).u32(children).u32(0);
    return chunk("GINF", b);
}

Bytes attributes(int flags, std::array<uint8_t, 4> colour1, std::array<uint8_t, 4> colour8) {
    Bytes b;
    const auto colour = [&b](const std::array<uint8_t, 4>& c) {
        for (uint8_t v : c)
            b.u8(v);
    };
    const std::array<uint8_t, 4> grey{255, 9, 9, 9};
    b.u16(uint32_t(flags));
    colour(colour1);
    colour(grey);
    colour(grey);
    b.f32(0);
    colour(grey);  // colour 4: its alpha gives the transparency
    b.f32(0);
    colour(grey);
    colour(grey);
    b.f32(0).f32(0);
    colour(grey);
    colour(colour8);
    b.f32(1).f32(1);
    return chunk("GATR", b);
}

Bytes coordinates(const std::vector<std::array<float, 3>>& ps) {
    Bytes b;
    for (const auto& p : ps)
        b.f32(p[0]).f32(p[1]).f32(p[2]);
    return chunk("CORD", b);
}

// One-byte polygon records.
Bytes elements(const std::vector<std::array<int, 4>>& polygons) {
    Bytes b;
    for (const auto& p : polygons) {
        b.u8(0).u8(0).u32(0xFF808080);
        for (int i : p)
            b.u8(i);
    }
    return chunk("ELEM", b);
}

const std::vector<std::array<float, 3>> kPoints = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                                   {0, 0, 1}, {1, 0, 1}, {1, 2, 3}};

Bytes group(const std::string& name, uint32_t children, std::initializer_list<Bytes> geometry) {
    Bytes b;
    b.bytes(form("GHDR", {groupInfo(name, children)}));
    for (const Bytes& g : geometry)
        b.bytes(g);
    Bytes content;
    content.text("GRUP").bytes(b);
    return chunk("FORM", content);
}

std::string factFile(std::initializer_list<Bytes> groups) {
    Bytes body;
    body.text("3DFL").bytes(form("FHDR", {chunk("TVER", Bytes().u32(0).u32(0xB663F22F))}));
    for (const Bytes& g : groups)
        body.bytes(g);
    return chunk("FORM", body).data;
}

TEST_F(FactFilesTest, GroupsBecomeObjectsWithTheirNamesCornersAndCoordinates) {
    Bytes doubles;
    for (double v : {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0})
        doubles.f64(v);
    const std::string file = factFile({
        group("Part1", 0, {coordinates(kPoints), chunk("TVRT", Bytes().zeros(12 * 7)),
                           elements({{3, 5, 7, 0}, {1, 2, 3, 4}})}),
        group("Part1", 0, {chunk("DCOR", doubles), elements({{1, 2, 3, 0}})}),
        form("GRUP", {}),  // its type only: passed over
    });
    PtrArray<Object*> created;
    ASSERT_EQ(import(file, created), 0);
    ASSERT_EQ(created.count(), 2);
    EXPECT_EQ(std::string(created[0]->getName()), "Part1");
    EXPECT_EQ(std::string(created[1]->getName()), "Part1.1");
    EXPECT_EQ(std::string(static_cast<ObjectP*>(created[1])->getOrigName()), "Part1.1");
    EXPECT_EQ(static_cast<ObjectP*>(created[0])->getFileTypeCode(), ObjectP::kFileFact);
    PackedObjDB* first = created[0]->getDynamicGeometry(kQualityRender, nullptr);
    ASSERT_EQ(first->getFaceCount(), 2);
    IntArray corners;
    int kind = 0, part = 0;
    first->getElementCorners(0, kind, part, corners);
    ASSERT_EQ(corners.count(), 3);
    // Corners 3, 5, 7 are the points (1, 1, 0), (0, 0, 1) and (1, 2, 3), z negated.
    EXPECT_EQ(first->getVertex(corners[0]), (Vector3{1, 1, 0}));
    EXPECT_EQ(first->getVertex(corners[1]), (Vector3{0, 0, -1}));
    EXPECT_EQ(first->getVertex(corners[2]), (Vector3{1, 2, -3}));
    PackedObjDB* second = created[1]->getDynamicGeometry(kQualityRender, nullptr);
    ASSERT_EQ(second->getFaceCount(), 1);
    corners.clear();
    second->getElementCorners(0, kind, part, corners);
    EXPECT_EQ(second->getVertex(corners[2]), (Vector3{7, 8, -9}));
}

TEST_F(FactFilesTest, AttributeFlagsChooseTheColour) {
    const std::string file = factFile({
        group("Ten", 0, {attributes(10, {255, 255, 0, 0}, {255, 0, 0, 255}), coordinates(kPoints),
                         elements({{1, 2, 3, 0}})}),
        group("Eight", 0, {attributes(8, {255, 255, 0, 0}, {255, 0, 0, 255}),
                           coordinates(kPoints), elements({{1, 2, 3, 0}})}),
    });
    PtrArray<Object*> created;
    ASSERT_EQ(import(file, created), 0);
    ASSERT_EQ(created.count(), 2);
    EXPECT_EQ(partColour(*created[0]), (std::array<float, 4>{1, 0, 0, 1}));
    EXPECT_EQ(partColour(*created[1]), (std::array<float, 4>{0, 0, 1, 1}));
    EXPECT_NE(target.scene.findMember(kMemberTypeMaterial, "Ten Material"), nullptr);
}

// Names are cleaned as a member cleans them, then cut, then made unique; a group whose "GINF"
// name is empty keeps its number.
TEST_F(FactFilesTest, NamesAreCleanedCutAndMadeUniqueInThatOrder) {
    const auto triangle = [](const std::string& name) {
        return group(name, 0, {coordinates(kPoints), elements({{1, 2, 3, 0}})});
    };
    const std::string file =
        factFile({triangle(std::string("A\x01")), triangle(std::string("A\x02")), triangle(""),
                  triangle(std::string("B\0c", 3))});
    PtrArray<Object*> created;
    ASSERT_EQ(import(file, created), 0);
    imported_members_fixture::expectNamesOfTheirOwn(target.scene);
    ASSERT_EQ(created.count(), 4);
    EXPECT_STREQ(created[0]->getName(), "A_");
    EXPECT_STREQ(created[1]->getName(), "A_.1");
    EXPECT_STREQ(created[2]->getName(), "FACT group3");
    EXPECT_STREQ(created[3]->getName(), "B");
}

// A group costs the file 16 bytes; only those with polygons become objects, and how many were
// left out is noted.
TEST_F(FactFilesTest, GroupsWithoutPolygonsAreLeftOutAndNoted) {
    Bytes body;
    body.text("3DFL");
    for (int i = 0; i < 100; ++i)
        body.bytes(form("GRUP", {chunk("XXXX", {})}));
    body.bytes(group("Kept", 0,
                     {attributes(1, {255, 255, 0, 0}, {255, 0, 0, 255}), coordinates(kPoints),
                      elements({{1, 2, 3, 0}})}));
    body.bytes(group("Bare", 0, {attributes(1, {255, 255, 0, 0}, {255, 0, 0, 255})}));
    const int before = target.scene.getMemberCount(kMemberTypeMaterial);
    const int objectsBefore = target.scene.getMemberCount(kMemberTypeObject);
    UserMessagesRecorder told;
    DiagnosticsRecorder said;
    PtrArray<Object*> created;
    ASSERT_EQ(import(chunk("FORM", body).data, created), 0);
    ASSERT_EQ(created.count(), 1);
    EXPECT_STREQ(created[0]->getName(), "Kept");
    EXPECT_EQ(target.scene.getMemberCount(kMemberTypeMaterial), before + 1);
    EXPECT_EQ(target.scene.getMemberCount(kMemberTypeObject), objectsBefore + 1);
    EXPECT_EQ(said.text(), "FACT Import: left out of this file:\n101 groups without polygons\n");
    EXPECT_TRUE(told.messages.empty());
}

TEST_F(FactFilesTest, DamagedFilesReadWhatTheyHoldAndNeverMore) {
    const float nan = std::nanf("");
    Bytes hugeLength;
    hugeLength.text("CORD").u32(0x7FFFFFF0).f32(1).f32(2).f32(3);
    struct Case {
        const char* what;
        std::string file;
        int faces;  // of the one object
    };
    const Case cases[] = {
        {"index out of range",
         factFile({group("G", 0, {coordinates(kPoints), elements({{1, 2, 9, 0}, {1, 2, 3, 0}})})}),
         1},
        {"fewer than three corners",
         factFile({group("G", 0, {coordinates(kPoints), elements({{1, 2, 0, 0}, {1, 2, 3, 0}})})}),
         1},
        {"length past the file",
         factFile({group("G", 0, {coordinates(kPoints), elements({{1, 2, 3, 0}}), hugeLength})}),
         1},
        {"NaN coordinates",
         factFile({group("G", 0,
                         {coordinates({{nan, 0, 0}, {1, nan, 0}, {0, 1, nan}}),
                          elements({{1, 2, 3, 0}})})}),
         1},
        {"child counts that never end",
         factFile({group("G", 0xFFFFFFFF, {coordinates(kPoints), elements({{1, 2, 3, 0}})})}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PtrArray<Object*> created;
        EXPECT_EQ(import(c.file, created), 0);
        ASSERT_EQ(created.count(), 1);
        PackedObjDB* mesh = created[0]->getDynamicGeometry(kQualityRender, nullptr);
        EXPECT_EQ(mesh->getFaceCount(), c.faces);
        for (const PackedVertex& v : mesh->vertices)
            EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
    }
    PtrArray<Object*> created;
    EXPECT_EQ(importFactFile(folders.path("missing.fac").c_str(), target.scene.getRoot(), created),
              -1);
}

TEST_F(FactFilesTest, AFileCutAnywhereIsReadWithoutHarm) {
    const std::string whole = written(cubeScene(source));
    for (size_t length = 0; length < whole.size(); length += 29) {
        SCOPED_TRACE(length);
        PtrArray<Object*> created;
        EXPECT_EQ(import(whole.substr(0, length), created), 0);
        EXPECT_LE(created.count(), 1);
    }
}

TEST_F(FactFilesTest, NormalsAndPlacementComeBack) {
    PtrArray<Object*> list = latheScene(source);
    Object* vase = list[0];
    const std::string path = folders.path("vase.fac");
    ASSERT_EQ(writeFactFile(path.c_str(), list, kQualityRender), 0);
    PtrArray<Object*> created;
    ASSERT_EQ(importFactFile(path.c_str(), target.scene.getRoot(), created), 0);
    ASSERT_EQ(created.count(), 1);
    const Matrix4 before = vase->getWorldMatrix(), after = created[0]->getWorldMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(after[i], before[i], 1e-9) << i;
    // Each vertex keeps its smooth normal: the one written at the same position.
    PackedObjDB* source = vase->getDynamicGeometry(kQualityRender, nullptr);
    PackedObjDB* read = created[0]->getDynamicGeometry(kQualityRender, nullptr);
    ASSERT_EQ(read->getVertexCount(), source->getVertexCount());
    for (int i = 0; i < read->getVertexCount(); ++i) {
        const PackedVertex& r = read->vertices[i];
        const PackedVertex* s = nullptr;
        for (const PackedVertex& candidate : source->vertices)
            if (candidate.x == r.x && candidate.y == r.y && candidate.z == r.z) s = &candidate;
        ASSERT_NE(s, nullptr);
        EXPECT_NEAR(r.nx, s->nx, 1e-6);
        EXPECT_NEAR(r.ny, s->ny, 1e-6);
        EXPECT_NEAR(r.nz, s->nz, 1e-6);
    }
}

}  // namespace fact_files_test
