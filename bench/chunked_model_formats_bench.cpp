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

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/model_bench_scene.h"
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

BENCHMARK_CAPTURE(BM_Export, OBJ, ".obj")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, LWO, ".lwo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Export, 3DS, ".3ds")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, OBJ, ".obj")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, LWO, ".lwo")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Import, 3DS, ".3ds")->Unit(benchmark::kMillisecond);

}  // namespace
