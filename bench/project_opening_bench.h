#pragma once
// What the project benches share: a document saved to a temporary project file, then opened
// through the scene manager as File > Open does, once per iteration.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_folder.h"
#include "core/scene_x.h"
#include "document/project_file.h"
#include "document/scene_manager.h"

namespace benchfixture {

inline void timeProjectOpening(benchmark::State& state, std::unique_ptr<SceneX> document,
                               int64_t itemsPerOpening) {
    BenchFolder folder("project-opening");
    const std::string path = folder.path("show.vqa");
    {
        OrvikSceneManager writer;
        writer.setDocument(std::move(document), nullptr);
        if (writer.saveProjectToPath(path.c_str(), true) != 0) {
            state.SkipWithError("the project could not be saved");
            return;
        }
    }
    OrvikSceneManager manager;
    for (auto _ : state) {
        if (manager.openProject(path.c_str(), ProjectOpenOptions{}) != 0) {
            state.SkipWithError("the project did not open");
            break;
        }
        benchmark::DoNotOptimize(manager.getDocumentScene());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * itemsPerOpening);
}

}  // namespace benchfixture
