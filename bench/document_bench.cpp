// The project document: making a new document (the default cameras, light rig, material and
// style), and reading a project of 10,000 members through the scene manager's keyword table, as
// opening a file does.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "materials/material_classes.h"
#include "materials/material_x.h"
#include "objects/camera.h"
#include "objects/group.h"
#include "objects/light.h"
#include "objects/object_p.h"
#include "objects/object_x.h"

namespace {

void registerClasses() {
    registerMaterialClasses();
    registerCameraClass();
    registerLightClass();
    registerObjectXClasses();
    registerGroupClass();
    registerObjectPClass();
}

// A project of `count` members: a camera, a light, then groups in chains of ten, one member in
// two hundred a cube under the group before it and one in a hundred a material (many more cubes
// ask one load for more geometry than it builds at full smoothness); written by the scene manager
// as a project file is.
std::string projectOf(int count) {
    OrvikSceneManager manager;
    auto scene = std::make_unique<SceneX>();
    new CameraX(scene.get(), "Camera");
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
    scene->setWriteAllMembers(true);
    manager.setDocument(std::move(scene), nullptr);
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    manager.writeCommands(io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

void BM_NewDocument(benchmark::State& state) {
    registerClasses();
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
    registerClasses();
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
