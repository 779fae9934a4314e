// Model files of a million triangles in every format the program writes and reads, OBJ beside
// them as the reference: the export of one imported-mesh object and the scene import of the file
// it wrote. Each run reports the time and, as the counter peak_MB, how far the process's peak
// resident memory rose above its resident memory at the start of the run (the peak is reset
// before each run through /proc/self/clear_refs).
//
// The mesh is a grid of 708 x 708 squares, two triangles each (1,002,528 triangles), with
// texture coordinates and normals, made once. Run pinned, five repetitions, medians:
//   taskset -c 2 build/dev/bench/bench_model_formats --benchmark_repetitions=5
//       --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "bench/model_bench_scene.h"
#include "io/c4d_export.h"
#include "io/c4d_import.h"
#include "io/dxf_export.h"
#include "io/dxf_import.h"
#include "io/fact_export.h"
#include "io/fact_import.h"
#include "io/obj_export.h"
#include "io/obj_import.h"

namespace {

constexpr int kGrid = 708;

struct Format {
    const char* extension;
    int (*write)(const char* path, PtrArray<Object*> objects);
    int (*read)(const char* path, DAGNode* parent, PtrArray<Object*>& created);
};

int writeOBJ(const char* path, PtrArray<Object*> objects) {
    return exportOBJFile(path, std::move(objects), kQualityRender, true, "\r\n");
}
int writeC4D(const char* path, PtrArray<Object*> objects) {
    return exportC4DFile(path, std::move(objects), 40.0, kQualityRender);
}
int writeDXF(const char* path, PtrArray<Object*> objects) {
    return exportDXFFile(path, std::move(objects), true, kQualityRender, "\r\n");
}
int writeFact(const char* path, PtrArray<Object*> objects) {
    return writeFactFile(path, std::move(objects), kQualityRender);
}

const Format kOBJ{".obj", &writeOBJ, &importOBJFile};
const Format kC4D{".c4d", &writeC4D, &importC4DFile};
const Format kDXF{".dxf", &writeDXF, &importDXFFile};
const Format kFact{".fac", &writeFact, &importFactFile};

// The scene of the grid object and the folder of the files, made once, removed at exit.
class BenchScene {
  public:
    BenchScene() : scene_(model_bench::newScene()), folder_("model") {
        objects_.append(new ObjectP(scene_.get(), "Grid", model_bench::gridMesh(kGrid)));
    }
    const PtrArray<Object*>& objects() const { return objects_; }
    std::string path(const Format& format) const {
        return folder_.path(std::string("grid") + format.extension);
    }

  private:
    std::unique_ptr<SceneX> scene_;
    PtrArray<Object*> objects_;
    model_bench::BenchFolder folder_;
};

BenchScene& bench() {
    static BenchScene made;
    return made;
}

long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::strlen(field));
    return 0;
}

// Resets the peak resident memory; the resident memory now, in kilobytes.
long resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
    return statusKilobytes("VmRSS:");
}

void reportPeak(benchmark::State& state, long baseline) {
    state.counters["peak_MB"] = benchmark::Counter(
        double(statusKilobytes("VmHWM:") - baseline) / 1024.0, benchmark::Counter::kAvgIterations);
}

void BM_Export(benchmark::State& state, const Format& format) {
    const std::string path = bench().path(format);
    for (auto _ : state) {
        const long baseline = resetPeak();
        if (format.write(path.c_str(), bench().objects()) != 0) state.SkipWithError("write");
        state.PauseTiming();
        reportPeak(state, baseline);
        state.ResumeTiming();
    }
    state.counters["file_MB"] = double(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
}

void BM_Import(benchmark::State& state, const Format& format) {
    const std::string path = bench().path(format);
    if (!std::filesystem::exists(path)) format.write(path.c_str(), bench().objects());
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = model_bench::newScene();
        state.ResumeTiming();
        const long baseline = resetPeak();
        PtrArray<Object*> created;
        if (format.read(path.c_str(), scene->getRoot(), created) != 0 || created.count() == 0)
            state.SkipWithError("read");
        state.PauseTiming();
        reportPeak(state, baseline);
        scene.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK_CAPTURE(BM_Export, obj, kOBJ)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Import, obj, kOBJ)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Export, c4d, kC4D)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Import, c4d, kC4D)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Export, dxf, kDXF)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Import, dxf, kDXF)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Export, fact, kFact)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_Import, fact, kFact)->Unit(benchmark::kMillisecond)->Iterations(1);
