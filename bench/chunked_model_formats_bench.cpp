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

#include <sys/resource.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "core/scene_x.h"
#include "io/model_file_formats.h"
#include "materials/material_classes.h"
#include "materials/material_x.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"

namespace {

constexpr int kTiles = 16;
constexpr int kGrid = 177;

long peakResidentKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

PackedObjDB tileMesh(int tile) {
    PackedObjDB mesh;
    const int n = kGrid + 1;
    const double x0 = (tile % 4) * kGrid * 0.5, z0 = (tile / 4) * kGrid * 0.5;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i)
            mesh.addPackedVertex(float(x0 + i * 0.5), float(0.25 * ((i * 7 + j * 3) % 11)),
                                 float(z0 + j * 0.5), float(i) / kGrid, float(j) / kGrid, 0, 1, 0);
    for (int j = 0; j < kGrid; ++j)
        for (int i = 0; i < kGrid; ++i) {
            const int a = j * n + i, b = a + 1, c = a + n + 1, d = a + n;
            const int first[3] = {a, b, c}, second[3] = {a, c, d};
            mesh.addElement(3, first, 0, 0, -1);
            mesh.addElement(3, second, 0, 0, -1);
        }
    mesh.flags = PackedObjDB::kHasTexCoords | PackedObjDB::kHasNormals;
    return mesh;
}

std::unique_ptr<SceneX> newScene() {
    static const bool registered = [] {
        registerMaterialClasses();
        registerObjectPClass();
        return true;
    }();
    (void)registered;
    auto scene = std::make_unique<SceneX>();
    new MaterialX(scene.get(), Object::kDefaultMaterialName);
    return scene;
}

// The scene of tiles and a folder for the files, made on first use.
struct BenchScene {
    BenchScene() : scene(newScene()) {
        for (int t = 0; t < kTiles; ++t) {
            const std::string name = "Tile" + std::to_string(t);
            objects.append(new ObjectP(scene.get(), name.c_str(), tileMesh(t)));
        }
        char pattern[] = "/tmp/tolbrent-model-bench-XXXXXX";
        folder = mkdtemp(pattern) ? pattern : "/tmp";
    }
    ~BenchScene() {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string path(const char* extension) const { return folder + "/scene" + extension; }

    std::unique_ptr<SceneX> scene;
    PtrArray<Object*> objects;
    std::string folder;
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
    if (!std::filesystem::exists(path)) exportModelFile(path.c_str(), s.objects, ModelExportOptions{});
    for (auto _ : state) {
        auto scene = newScene();
        PtrArray<Object*> created;
        importModelFile(path.c_str(), scene->getRoot(), created);
        benchmark::DoNotOptimize(created.count());
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.counters["peak_RSS_MB"] = double(peakResidentKilobytes()) / 1024.0;
}

BENCHMARK_CAPTURE(BM_Export, OBJ, ".obj")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, LWO, ".lwo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, 3DS, ".3ds")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, OBJ, ".obj")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, LWO, ".lwo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, 3DS, ".3ds")->Unit(benchmark::kMillisecond);

}  // namespace
