// Pasting 100 objects from the clipboard into a document: the whole-scene undo state, the copies
// made under unique names, their track and the refresh of the scene at its frame. One paste per
// iteration, each into the document as the previous pastes left it (every paste adds 100 more
// objects, so the later pastes work on the larger scene, as a user's repeated pastes do); and,
// for reference, copying the 100 objects into the clipboard.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "animation/animation_services.h"
#include "animation/orvik_track_manager.h"
#include "core/scene_x.h"
#include "document/default_scene.h"
#include "document/object_scrap.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "managers/manager_services.h"
#include "managers/orvik_object_manager.h"
#include "objects/primitives/object_p.h"
#include "tests/document/document_program.h"

namespace {

constexpr int kCopiedObjects = 100;

class BenchSceneServices : public SceneManagerServices {
  public:
    OrvikSceneManager* sceneManager() override { return manager; }
    OrvikTrackManager* trackManager() override { return tracks; }
    OrvikSceneManager* manager = nullptr;
    OrvikTrackManager* tracks = nullptr;
};

class BenchAnimationServices : public AnimationServices {
  public:
    SceneX* currentScene() override { return manager ? manager->getDocumentScene() : nullptr; }
    OrvikSceneManager* manager = nullptr;
};

// A document of 100 cubes under one null, all selected, with the program's services installed.
class CubesDocument {
  public:
    CubesDocument() {
        sceneManager.setDocument(std::unique_ptr<SceneX>(buildDefaultScene("Bench", nullptr)),
                                 nullptr);
        sceneServices.manager = &sceneManager;
        sceneServices.tracks = &trackManager;
        animationServices.manager = &sceneManager;
        SceneX& scene = *sceneManager.getDocumentScene();
        setSceneUndoDepth(scene, 8);
        ObjectP* group = ObjectP::createNullObject(&scene, "Cubes", ObjectP::kNull3D);
        group->linkParent(scene.getRoot());
        for (int i = 0; i < kCopiedObjects; ++i) {
            ObjectP* cube =
                ObjectP::createCubeObject(&scene, ("Cube " + std::to_string(i)).c_str(), 1, 2, 3);
            cube->linkParent(group);
            scene.addToSelection(cube, 1, true);
        }
        objects.updateSelection(true);
    }

    DocumentProgram program;
    OrvikSceneManager sceneManager;
    OrvikTrackManager trackManager;
    OrvikObjectManager objects;
    BenchSceneServices sceneServices;
    BenchAnimationServices animationServices;
    ManagerServices managers;
    ScopedService<SceneManagerServices> installedScene{sceneServices};
    ScopedService<AnimationServices> installedAnimation{animationServices};
    ScopedService<ManagerServices> installedManagers{managers};
    ObjectScrap clipboard;
};

void BM_CopyHundredObjects(benchmark::State& state) {
    CubesDocument document;
    for (auto _ : state)
        benchmark::DoNotOptimize(document.objects.copySelection(document.clipboard));
}
BENCHMARK(BM_CopyHundredObjects)->Unit(benchmark::kMillisecond);

void BM_PasteHundredObjects(benchmark::State& state) {
    CubesDocument document;
    document.objects.copySelection(document.clipboard);
    size_t pasted = 0;
    for (auto _ : state)
        pasted = document.objects.pasteObjects(document.clipboard, false).size();
    state.counters["pasted"] = double(pasted);
    state.counters["objects"] =
        double(document.sceneManager.getDocumentScene()->getMemberCount(kMemberTypeObject));
}
// Ten pastes: the last one into a document of about 1,000 objects.
BENCHMARK(BM_PasteHundredObjects)->Iterations(10)->Unit(benchmark::kMillisecond);

}  // namespace
