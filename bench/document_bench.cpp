// The project document: making a new document (the default cameras, light rig, material and
// style), and reading a project of 10,000 members through the scene manager's keyword table, as
// opening a file does.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/generated_document.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"

namespace {

// The generated document, written by the scene manager as a project file is.
std::string projectOf(int count) {
    OrvikSceneManager manager;
    manager.setDocument(generatedDocument(count, "Camera"), nullptr);
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    manager.writeCommands(io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

void BM_NewDocument(benchmark::State& state) {
    registerGeneratedDocumentClasses();
    OrvikSceneManager manager;
    for (auto _ : state) {
        manager.startNewDocument("Untitled 1");
        benchmark::DoNotOptimize(manager.getDocumentScene());
        state.PauseTiming();  // closing the document is not making it
        manager.closeDocument(true, false);
        state.ResumeTiming();
    }
}

void BM_LoadProjectThroughSceneManager(benchmark::State& state) {
    registerGeneratedDocumentClasses();
    const int count = int(state.range(0));
    const std::string text = projectOf(count);
    for (auto _ : state) {
        auto manager = std::make_unique<OrvikSceneManager>();
        MemCmdIO io(manager.get());
        io.setInputBytes(text.data(), int64_t(text.size()));
        std::string error;
        runCommands(io, 0, [&](const char* message) {
            if (error.empty()) error = message;
        });
        SceneX* scene = manager->getDocumentScene();
        if (!error.empty() || !scene) {
            state.SkipWithError(("the project did not load: " + error).c_str());
            break;
        }
        benchmark::DoNotOptimize(scene->getMemberCount(kMemberTypeObject));
        state.PauseTiming();  // deleting the document is not loading it
        manager.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

}  // namespace

BENCHMARK(BM_NewDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadProjectThroughSceneManager)->Arg(10000)->Unit(benchmark::kMillisecond);
