// Project files: saving a project of 10,000 members to a file (written beside it and renamed into
// place) and opening it again through the scene manager, as the Save and Open commands do.

#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/scene_x.h"
#include "document/project_file.h"
#include "document/scene_manager.h"
#include "materials/material_classes.h"
#include "materials/material_x.h"
#include "objects/camera.h"
#include "objects/group.h"
#include "objects/light.h"
#include "objects/object_p.h"
#include "objects/object_x.h"

namespace {

void registerProjectClasses() {
    registerMaterialClasses();
    registerCameraClass();
    registerLightClass();
    registerObjectXClasses();
    registerGroupClass();
    registerObjectPClass();
}

// A document of `count` members: the main camera, a light, then groups in chains of ten with a
// cube under the group before it one member in two hundred, and one material in a hundred.
std::unique_ptr<SceneX> documentOf(int count) {
    auto scene = std::make_unique<SceneX>();
    new CameraX(scene.get(), kMainCameraName);
    new LightX(scene.get(), "Light");
    Group* parent = nullptr;
    for (int i = 2; i < count; ++i) {
        const std::string number = std::to_string(i);
        if (i % 100 == 0) {
            new MaterialX(scene.get(), ("Paint " + number).c_str());
        } else if (i % 200 == 1 && parent) {
            ObjectP::createCubeObject(scene.get(), ("C" + number).c_str(), 2, 2, 2)
                ->linkParent(parent);
        } else {
            auto* group = new Group(scene.get(), ("G" + number).c_str());
            if (parent && i % 10 != 2) group->linkParent(parent);
            group->getTransform().setTranslate({1.0, 0.5, 0.0});
            parent = group;
        }
    }
    // Every member is written, so the saves and opens handle all of them.
    scene->setWriteAllMembers(true);
    return scene;
}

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
    registerProjectClasses();
    BenchFolder folder;
    const std::string path = folder.file("show.vqa");
    OrvikSceneManager manager;
    manager.setDocument(documentOf(int(state.range(0))), nullptr);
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
    registerProjectClasses();
    BenchFolder folder;
    const std::string path = folder.file("show.vqa");
    {
        OrvikSceneManager writer;
        writer.setDocument(documentOf(int(state.range(0))), nullptr);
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
