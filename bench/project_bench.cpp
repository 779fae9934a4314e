// Project files: saving a project of 10,000 members to a file (written beside it and renamed into
// place) and opening it again through the scene manager, as the Save and Open commands do.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_folder.h"
#include "bench/generated_document.h"
#include "bench/project_opening_bench.h"
#include "document/project_file.h"
#include "document/scene_manager.h"

namespace {

void BM_SaveProject(benchmark::State& state) {
    registerGeneratedDocumentClasses();
    benchfixture::BenchFolder folder("project");
    const std::string path = folder.path("show.vqa");
    OrvikSceneManager manager;
    manager.setDocument(generatedDocument(int(state.range(0)), kMainCameraName), nullptr);
    for (auto _ : state) {
        if (manager.saveProjectToPath(path.c_str(), true) != 0) {
            state.SkipWithError("the project could not be saved");
            break;
        }
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetBytesProcessed(int64_t(state.iterations()) *
                            int64_t(std::filesystem::file_size(path)));
}

void BM_OpenProject(benchmark::State& state) {
    registerGeneratedDocumentClasses();
    benchfixture::timeProjectOpening(
        state, generatedDocument(int(state.range(0)), kMainCameraName), state.range(0));
}

}  // namespace

BENCHMARK(BM_SaveProject)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProject)->Arg(10000)->Unit(benchmark::kMillisecond);
