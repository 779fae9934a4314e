// OBJ files of a million triangles: reading into a plain mesh, the scene import (one packed mesh
// cut into objects), the export of the imported objects, and, beside them, the Open Asset Import
// Library's reading of the same file (no post-processing; when the library is installed).
//
// The file is a grid of 708 x 708 squares, two triangles each (1,002,528 triangles), with
// positions, texture coordinates and normals and four groups, made once in a temporary folder.
//
// With OBJ_BENCH_HUGE=1 the file is repeated to about 1 GB and read once through the mesh
// reader into a target that only counts, reporting the process's peak resident memory before
// and its growth during the read (run it alone: the other benchmarks raise the peak first).

#include <benchmark/benchmark.h>
#ifdef TOLBRENT_BENCH_ASSIMP
#include <assimp/scene.h>
#include <assimp/Importer.hpp>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/model_bench_scene.h"
#include "geometry/obj_db.h"
#include "io/obj_export.h"
#include "io/obj_import.h"
#include "tests/io/obj_files_fixture.h"

namespace {

constexpr int kGrid = 708;

// The generated file, made on first use and removed at exit.
class BenchFiles {
  public:
    BenchFiles() : folder_("obj"), grid_(folder_.path("grid.obj")) { writeGrid(grid_); }
    const std::string& grid() const { return grid_; }
    std::string path(const char* name) const { return folder_.path(name); }

  private:
    static void writeGrid(const std::string& path) {
        std::ofstream out(path, std::ios::binary);
        char line[128];
        const int n = kGrid + 1;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const double x = i * 0.5, z = j * 0.5, y = model_bench::gridHeight(i, j);
                out.write(line, std::snprintf(line, sizeof line, "v %.4f %.4f %.4f\n", x, y, z));
            }
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                out.write(line, std::snprintf(line, sizeof line, "vt %.5f %.5f\n",
                                              double(i) / kGrid, double(j) / kGrid));
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i)
                out.write(line, std::snprintf(line, sizeof line, "vn %.4f %.4f %.4f\n",
                                              0.1 * ((i % 5) - 2), 1.0, 0.1 * ((j % 3) - 1)));
        for (int j = 0; j < kGrid; ++j) {
            if (j % (kGrid / 4) == 0)
                out.write(line, std::snprintf(line, sizeof line, "g band%d\n", j / (kGrid / 4)));
            for (int i = 0; i < kGrid; ++i) {
                const int a = j * n + i + 1, b = a + 1, c = a + n + 1, d = a + n;
                out.write(line, std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n",
                                              a, a, a, b, b, b, c, c, c));
                out.write(line, std::snprintf(line, sizeof line, "f %d/%d/%d %d/%d/%d %d/%d/%d\n",
                                              a, a, a, c, c, c, d, d, d));
            }
        }
    }

    model_bench::BenchFolder folder_;
    std::string grid_;
};

BenchFiles& files() {
    static BenchFiles made;
    return made;
}

void BM_ReadOBJMesh(benchmark::State& state) {
    const std::string& path = files().grid();
    for (auto _ : state) {
        ObjDB mesh;
        readOBJMesh(mesh, path.c_str(), nullptr);
        benchmark::DoNotOptimize(mesh.getFaceCount());
    }
    state.SetLabel("1,002,528 triangles");
}
BENCHMARK(BM_ReadOBJMesh)->Unit(benchmark::kMillisecond);

void BM_ImportOBJFile(benchmark::State& state) {
    const std::string& path = files().grid();
    for (auto _ : state) {
        auto scene = model_bench::newScene();
        PtrArray<Object*> created;
        importOBJFile(path.c_str(), scene->getRoot(), created);
        benchmark::DoNotOptimize(created.count());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportOBJFile)->Unit(benchmark::kMillisecond);

void BM_ExportOBJFile(benchmark::State& state) {
    auto scene = model_bench::newScene();
    PtrArray<Object*> created;
    importOBJFile(files().grid().c_str(), scene->getRoot(), created);
    const std::string out = files().path("export.obj");
    for (auto _ : state)
        benchmark::DoNotOptimize(exportOBJFile(out.c_str(), created, kQualityRender, true, "\r\n"));
}
BENCHMARK(BM_ExportOBJFile)->Unit(benchmark::kMillisecond);

#ifdef TOLBRENT_BENCH_ASSIMP
void BM_AssimpReadFile(benchmark::State& state) {
    const std::string& path = files().grid();
    for (auto _ : state) {
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(path, 0);
        benchmark::DoNotOptimize(scene ? scene->mNumMeshes : 0u);
    }
}
BENCHMARK(BM_AssimpReadFile)->Unit(benchmark::kMillisecond);
#endif

using model_bench::peakResidentKilobytes;

void BM_StreamOneGigabyte(benchmark::State& state) {
    const std::string huge = files().path("huge.obj");
    {
        // The grid file repeated: later copies name the first copy's items, which is all the
        // counting target needs.
        // Copied a megabyte at a time, so the process never holds the file.
        std::ofstream out(huge, std::ios::binary);
        std::vector<char> chunk(size_t(1) << 20);
        size_t written = 0;
        while (written < (size_t(1) << 30)) {
            std::ifstream in(files().grid(), std::ios::binary);
            while (in.read(chunk.data(), std::streamsize(chunk.size())) || in.gcount() > 0) {
                out.write(chunk.data(), in.gcount());
                written += size_t(in.gcount());
            }
        }
    }
    const long before = peakResidentKilobytes();
    for (auto _ : state) {
        obj_files_fixture::CountingMesh counted;
        readOBJMesh(counted, huge.c_str(), nullptr);
        state.counters["faces"] = double(counted.faces);
    }
    state.counters["file_MB"] = double(std::filesystem::file_size(huge)) / 1e6;
    state.counters["peak_RSS_MB_before"] = double(before) / 1024.0;
    state.counters["peak_RSS_growth_MB"] = double(peakResidentKilobytes() - before) / 1024.0;
    std::filesystem::remove(huge);
}

const bool kHugeRegistered = [] {
    const char* on = std::getenv("OBJ_BENCH_HUGE");
    if (on && on[0] == '1') {
        benchmark::RegisterBenchmark("BM_StreamOneGigabyte", BM_StreamOneGigabyte)
            ->Unit(benchmark::kSecond)
            ->Iterations(1);
    }
    return true;
}();

}  // namespace
