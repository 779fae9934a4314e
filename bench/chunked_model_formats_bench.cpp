// Model files of a million triangles in the 3DS and LWO formats, with OBJ of the same scene as
// the reference: the export of the objects and the import of the file written.
//
// The scene is 16 imported-mesh objects, each a grid of 177 x 177 squares of two triangles
// (62,658 triangles and 31,684 points each: within the 3DS format's 16-bit counts),
// 1,002,528 triangles in all, with texture coordinates. Each benchmark reports the process's
// peak resident memory after it ran (peak_RSS_MB; getrusage's maximum, so run one format per
// process to read it per format):
//   build/dev/bench/bench_chunked_model_formats --benchmark_filter='LWO' --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true
//
// Then files of 10 MB of small chunks, as a hostile sender would make them, one benchmark each
// (BM_ImportSmallChunks/<file>): every chunk as small as the format allows that asks the reader
// to make a member (an empty material, surface or group, a colour group) or to look a name up in
// a table of 20,000 (a face of its own layer or material). Each must be read, or refused, in
// well under 5 s and 500 MB; run one per process for its peak memory:
//   for f in 3DS_materials 3DS_material_table 3DS_objects C4D_materials C4D_objects DXF_colours
//            DXF_layers DXF_coloured_layers FACT_groups FACT_triangle_groups LWO_surfaces
//            LWO_layers LWO_tag_table; do
//     taskset -c 12 build/release/bench/bench_chunked_model_formats
//       --benchmark_filter="SmallChunks/$f\$" --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true; done

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/model_bench_scene.h"
#include "core/diagnostics.h"
#include "core/member_types.h"
#include "io/model_file_formats.h"

namespace {

using model_bench::peakResidentKilobytes;

constexpr int kTiles = 16;
constexpr int kGrid = 177;

// The scene of tiles and a folder for the files, made on first use.
struct BenchScene {
    BenchScene() : scene(model_bench::newScene()), folder("chunked-model") {
        for (int t = 0; t < kTiles; ++t) {
            const std::string name = "Tile" + std::to_string(t);
            const double x0 = (t % 4) * kGrid * 0.5, z0 = (t / 4) * kGrid * 0.5;
            objects.append(
                new ObjectP(scene.get(), name.c_str(), model_bench::gridMesh(kGrid, x0, z0)));
        }
    }
    std::string path(const char* extension) const {
        return folder.path(std::string("scene") + extension);
    }

    std::unique_ptr<SceneX> scene;
    PtrArray<Object*> objects;
    model_bench::BenchFolder folder;
};

BenchScene& benchScene() {
    static BenchScene made;
    return made;
}

void BM_Export(benchmark::State& state, const char* extension) {
    BenchScene& s = benchScene();
    const std::string path = s.path(extension);
    for (auto _ : state) {
        if (exportModelFile(path.c_str(), s.objects, ModelExportOptions{}) != 0)
            state.SkipWithError("the export failed");
    }
    state.counters["file_MB"] = double(std::filesystem::file_size(path)) / 1e6;
    state.counters["peak_RSS_MB"] = double(peakResidentKilobytes()) / 1024.0;
}

void BM_Import(benchmark::State& state, const char* extension) {
    BenchScene& s = benchScene();
    const std::string path = s.path(extension);
    if (!std::filesystem::exists(path))
        exportModelFile(path.c_str(), s.objects, ModelExportOptions{});
    for (auto _ : state) {
        auto scene = model_bench::newScene();
        PtrArray<Object*> created;
        importModelFile(path.c_str(), scene->getRoot(), created);
        benchmark::DoNotOptimize(created.count());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["peak_RSS_MB"] = double(peakResidentKilobytes()) / 1024.0;
}

// ----------------------------------------------------------------------------- small chunks

constexpr size_t kSmallChunkFileBytes = 10u << 20;
constexpr int kTableEntries = 20000;

// Bytes of a file in the making, numbers in either byte order.
struct FileBytes {
    explicit FileBytes(bool little) : little(little) {}
    FileBytes& number(uint32_t v, int n) {
        for (int i = 0; i < n; ++i)
            data.push_back(char(little ? v >> (8 * i) : v >> (8 * (n - 1 - i))));
        return *this;
    }
    FileBytes& u16(uint32_t v) { return number(v, 2); }
    FileBytes& u32(uint32_t v) { return number(v, 4); }
    FileBytes& text(const std::string& t) {
        data += t;
        return *this;
    }
    // A name of a letter and a number: "M17".
    FileBytes& numbered(const char* prefix, int n) {
        data += prefix;
        data += std::to_string(n);
        return *this;
    }
    FileBytes& zero() {
        data.push_back('\0');
        return *this;
    }
    // Sets the 32-bit number at the offset.
    void patch(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            data[at + size_t(i)] = char(little ? v >> (8 * i) : v >> (8 * (3 - i)));
    }
    bool full() const { return data.size() >= kSmallChunkFileBytes; }

    std::string data;
    bool little;
};

// A 3DS chunk of the body's bytes, its length (header included) set after.
template <typename Body>
void chunk3DS(FileBytes& b, uint16_t id, Body body) {
    const size_t start = b.data.size();
    b.u16(id).u32(0);
    body();
    b.patch(start + 2, uint32_t(b.data.size() - start));
}

// An IFF chunk (LWO, FACT) of the body's bytes, its length (of the data) set after.
template <typename Body>
void chunkIff(FileBytes& b, const char* id, Body body) {
    const size_t start = b.data.size();
    b.text(std::string(id, 4)).u32(0);
    body();
    b.patch(start + 4, uint32_t(b.data.size() - start - 8));
}

void lwoString(FileBytes& b, const std::string& text) {
    b.text(text).zero();
    if (text.size() % 2 == 0) b.zero();
}

// 3DS: empty material blocks, 6 bytes each.
std::string threeDSMaterials() {
    FileBytes b(true);
    chunk3DS(b, 0x3D3D, [&] {
        while (!b.full())
            b.u16(0xAFFF).u32(6);
    });
    return b.data;
}

// 3DS: 20,000 materials, then meshes of 65,535 faces each, every face in a group of its own
// naming one of the materials in turn: each group a look-up in the material table.
std::string threeDSMaterialTable() {
    FileBytes b(true);
    chunk3DS(b, 0x3D3D, [&] {
        for (int m = 0; m < kTableEntries; ++m)
            chunk3DS(b, 0xAFFF, [&] { chunk3DS(b, 0xA000, [&] { b.numbered("M", m).zero(); }); });
        for (int mesh = 0, material = 0; !b.full(); ++mesh) {
            chunk3DS(b, 0x4000, [&] {
                b.numbered("Mesh", mesh).zero();
                chunk3DS(b, 0x4100, [&] {
                    chunk3DS(b, 0x4110, [&] {
                        b.u16(3);
                        for (uint32_t v : {0u, 0u, 0u, 0x3F800000u, 0u, 0u, 0u, 0x3F800000u, 0u})
                            b.u32(v);
                    });
                    chunk3DS(b, 0x4120, [&] {
                        const int faces = 65535;
                        b.u16(faces);
                        for (int f = 0; f < faces; ++f)
                            b.u16(0).u16(1).u16(2).u16(0);
                        for (int f = 0; f < faces && !b.full(); ++f, ++material)
                            chunk3DS(b, 0x4130, [&] {
                                b.numbered("M", material % kTableEntries).zero();
                                b.u16(1).u16(f);
                            });
                    });
                });
            });
        }
    });
    return b.data;
}

// C4D: empty material chunks, 8 bytes each.
std::string c4dMaterials() {
    FileBytes b(false);
    b.text("MC50").u32(0).text("DOK5").u32(5190);
    while (!b.full())
        b.u32(0x1647).u32(0);
    b.u32(0).u32(0);
    return b.data;
}

// DXF: one face of ever other colour groups, about 11 bytes each, then its corners.
std::string dxfColours() {
    std::string text = "0\r\nSECTION\r\n2\r\nENTITIES\r\n0\r\n3DFACE\r\n8\r\nL\r\n";
    for (int colour = 0; text.size() < kSmallChunkFileBytes; ++colour)
        text += "62\r\n" + std::to_string(colour) + "\r\n";
    for (int c = 0; c < 12; ++c)
        text += std::to_string(10 + (c % 3) * 10 + c / 3) + "\r\n" + std::to_string(c % 2) + "\r\n";
    return text + "0\r\nENDSEC\r\n0\r\nEOF\r\n";
}

// DXF: faces on 20,000 layers in turn, each face's layer a look-up in the layer table.
std::string dxfLayers() {
    std::string text = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    for (int face = 0; text.size() < kSmallChunkFileBytes; ++face) {
        text += "0\r\n3DFACE\r\n8\r\nL" + std::to_string(face % kTableEntries) + "\r\n";
        for (int c = 0; c < 12; ++c)
            text +=
                std::to_string(10 + (c % 3) * 10 + c / 3) + "\r\n" + std::to_string(c % 2) + "\r\n";
    }
    return text + "0\r\nENDSEC\r\n0\r\nEOF\r\n";
}

// DXF: faces on 20,000 layers in turn, each layer of a colour of its own: a material each.
std::string dxfColouredLayers() {
    std::string text = "0\r\nSECTION\r\n2\r\nENTITIES\r\n";
    for (int face = 0; text.size() < kSmallChunkFileBytes; ++face) {
        const std::string layer = std::to_string(face % kTableEntries);
        text += "0\r\n3DFACE\r\n8\r\nL" + layer + "\r\n62\r\n" + layer + "\r\n";
        for (int c = 0; c < 12; ++c)
            text +=
                std::to_string(10 + (c % 3) * 10 + c / 3) + "\r\n" + std::to_string(c % 2) + "\r\n";
    }
    return text + "0\r\nENDSEC\r\n0\r\nEOF\r\n";
}

// 3DS: named objects of one triangle each, about 70 bytes an object.
std::string threeDSObjects() {
    FileBytes b(true);
    chunk3DS(b, 0x3D3D, [&] {
        for (int object = 0; !b.full(); ++object)
            chunk3DS(b, 0x4000, [&] {
                b.numbered("O", object).zero();
                chunk3DS(b, 0x4100, [&] {
                    chunk3DS(b, 0x4110, [&] {
                        b.u16(3);
                        for (uint32_t v : {0u, 0u, 0u, 0x3F800000u, 0u, 0u, 0u, 0x3F800000u, 0u})
                            b.u32(v);
                    });
                    chunk3DS(b, 0x4120, [&] { b.u16(1).u16(0).u16(1).u16(2).u16(0); });
                });
            });
    });
    return b.data;
}

// C4D: objects of one triangle each, 90 bytes an object.
std::string c4dObjects() {
    FileBytes b(false);
    b.text("MC50").u32(0).text("DOK5").u32(5190);
    while (!b.full()) {
        b.u32(0x139C).u32((8 + 44) + (8 + 14) + 8);
        b.u32(0x15E0).u32(44).u32(3).u32(0);
        for (uint32_t v : {0u, 0u, 0u, 0x3F800000u, 0u, 0u, 0u, 0x3F800000u, 0u})
            b.u32(v);
        b.u32(0x15E1).u32(14).u32(1).u32(0).u16(0).u16(1).u16(2);
        b.u32(0).u32(0);
    }
    b.u32(0).u32(0);
    return b.data;
}

// FACT: groups of one triangle each.
std::string factTriangleGroups() {
    FileBytes b(false);
    chunkIff(b, "FORM", [&] {
        b.text("3DFL");
        while (!b.full())
            chunkIff(b, "FORM", [&] {
                b.text("GRUP");
                chunkIff(b, "CORD", [&] {
                    for (uint32_t v : {0u, 0u, 0u, 0x3F800000u, 0u, 0u, 0u, 0x3F800000u, 0u})
                        b.u32(v);
                });
                chunkIff(b, "ELEM", [&] { b.u16(0).u32(0).number(0x01020300, 4); });
            });
    });
    return b.data;
}

// FACT: empty group forms, 16 bytes each (their type and an empty chunk).
std::string factGroups() {
    FileBytes b(false);
    chunkIff(b, "FORM", [&] {
        b.text("3DFL");
        while (!b.full())
            b.text("FORM").u32(12).text("GRUPXXXX").u32(0);
    });
    return b.data;
}

// LWO: empty surfaces, 8 bytes each.
std::string lwoSurfaces() {
    FileBytes b(false);
    chunkIff(b, "FORM", [&] {
        b.text("LWO2");
        chunkIff(b, "TAGS", [&] { lwoString(b, "T"); });
        while (!b.full())
            b.text("SURF").u32(0);
    });
    return b.data;
}

// LWO: layers of nothing, 26 bytes each.
std::string lwoLayers() {
    FileBytes b(false);
    chunkIff(b, "FORM", [&] {
        b.text("LWO2");
        chunkIff(b, "TAGS", [&] { lwoString(b, "T"); });
        while (!b.full())
            chunkIff(b, "LAYR", [&] { b.u16(0).u16(0).u32(0).u32(0).u32(0).u16(0); });
    });
    return b.data;
}

// LWO: 20,000 tags and one layer of triangles, each tagged with the next tag in turn: an object
// per tag, each made of its own faces.
std::string lwoTagTable() {
    FileBytes b(false);
    chunkIff(b, "FORM", [&] {
        b.text("LWO2");
        chunkIff(b, "TAGS", [&] {
            for (int t = 0; t < kTableEntries; ++t)
                lwoString(b, std::string("T").append(std::to_string(t)));
        });
        chunkIff(b, "LAYR", [&] { b.u16(0).u16(0).u32(0).u32(0).u32(0).u16(0); });
        chunkIff(b, "PNTS", [&] {
            for (uint32_t v : {0u, 0u, 0u, 0x3F800000u, 0u, 0u, 0u, 0x3F800000u, 0u})
                b.u32(v);
        });
        const size_t polygonBytes = 8, tagBytes = 4;
        const int polygons =
            int((kSmallChunkFileBytes - b.data.size()) / (polygonBytes + tagBytes));
        chunkIff(b, "POLS", [&] {
            b.text("FACE");
            for (int p = 0; p < polygons; ++p)
                b.u16(3).u16(0).u16(1).u16(2);
        });
        chunkIff(b, "PTAG", [&] {
            b.text("SURF");
            for (int p = 0; p < polygons; ++p) {
                if (p < 0xFF00) {
                    b.u16(uint32_t(p));
                } else {
                    b.u32(uint32_t(p) | 0xFF000000u);
                }
                b.u16(uint32_t(p % kTableEntries));
            }
        });
    });
    return b.data;
}

// Reads the file, made once, into a fresh scene per run: the objects made and the messages shown
// counted as the reader left them.
void BM_ImportSmallChunks(benchmark::State& state, const char* file, const char* extension,
                          std::string (*make)()) {
    static model_bench::BenchFolder folder("small-chunk-models");  // not the big scene's
    const std::string path = folder.path(std::string(file) + extension);
    if (!std::filesystem::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        const std::string bytes = make();
        out.write(bytes.data(), std::streamsize(bytes.size()));
    }
    int objects = 0, materials = 0;
    for (auto _ : state) {
        auto scene = model_bench::newScene();
        PtrArray<Object*> created;
        importModelFile(path.c_str(), scene->getRoot(), created);
        objects = created.count();
        materials = scene->getMemberCount(kMemberTypeMaterial) - 1;
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(std::filesystem::file_size(path)) / 1e6;
    state.counters["objects"] = objects;
    state.counters["materials"] = materials;
    state.counters["peak_RSS_MB"] = double(peakResidentKilobytes()) / 1024.0;
}

BENCHMARK_CAPTURE(BM_ImportSmallChunks, 3DS_materials, "3DS_materials", ".3ds", &threeDSMaterials)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportSmallChunks, 3DS_material_table, "3DS_material_table", ".3ds",
                  &threeDSMaterialTable)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportSmallChunks, C4D_materials, "C4D_materials", ".c4d", &c4dMaterials)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportSmallChunks, DXF_colours, "DXF_colours", ".dxf", &dxfColours)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportSmallChunks, DXF_layers, "DXF_layers", ".dxf", &dxfLayers)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportSmallChunks, DXF_coloured_layers, "DXF_coloured_layers", ".dxf",
                  &dxfColouredLayers)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportSmallChunks, 3DS_objects, "3DS_objects", ".3ds", &threeDSObjects)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportSmallChunks, C4D_objects, "C4D_objects", ".c4d", &c4dObjects)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportSmallChunks, FACT_triangle_groups, "FACT_triangle_groups", ".fac",
                  &factTriangleGroups)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportSmallChunks, FACT_groups, "FACT_groups", ".fac", &factGroups)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportSmallChunks, LWO_surfaces, "LWO_surfaces", ".lwo", &lwoSurfaces)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportSmallChunks, LWO_layers, "LWO_layers", ".lwo", &lwoLayers)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ImportSmallChunks, LWO_tag_table, "LWO_tag_table", ".lwo", &lwoTagTable)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(BM_Export, OBJ, ".obj")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, LWO, ".lwo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, 3DS, ".3ds")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, OBJ, ".obj")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, LWO, ".lwo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, 3DS, ".3ds")->Unit(benchmark::kMillisecond);

}  // namespace
