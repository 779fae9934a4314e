// Project files: saving a project of 10,000 members to a file (written beside it and renamed into
// place) and opening it again through the scene manager, as the Save and Open commands do.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench/generated_document.h"
#include "document/project_file.h"
#include "document/scene_manager.h"

namespace {

// A private folder for the benchmark's files, removed at the end.
class BenchFolder {
  public:
    BenchFolder() {
        std::string pattern =
            std::filesystem::temp_directory_path().string() + "/project-bench-XXXXXX";
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchFolder() {
        std::error_code error;
        if (!path_.empty()) std::filesystem::remove_all(path_, error);
    }
    std::string file(const char* name) const { return path_ + "/" + name; }
    bool isValid() const { return !path_.empty(); }

  private:
    std::string path_;
};

void BM_SaveProject(benchmark::State& state) {
    registerGeneratedDocumentClasses();
    BenchFolder folder;
    const std::string path = folder.file("show.vqa");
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
    BenchFolder folder;
    const std::string path = folder.file("show.vqa");
    {
        OrvikSceneManager writer;
        writer.setDocument(generatedDocument(int(state.range(0)), kMainCameraName), nullptr);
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
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
    state.SetBytesProcessed(int64_t(state.iterations()) *
                            int64_t(std::filesystem::file_size(path)));
}

}  // namespace

BENCHMARK(BM_SaveProject)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenProject)->Arg(10000)->Unit(benchmark::kMillisecond);
