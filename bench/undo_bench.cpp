// Undo and redo: 1,000 edits of a document of a few hundred members (moves, material changes,
// renames and a whole-scene state every fiftieth edit), recorded, then undone all the way back and
// redone all the way forward. Recording is timed on its own; undo and redo are timed together.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/undo_snapshots.h"
#include "materials/material_classes.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/primitives/object_p.h"

namespace {

constexpr int kEdits = 1000;
constexpr int kObjects = 200;
constexpr int kMaterials = 20;

void registerUndoBenchClasses() {
    registerMaterialClasses();
    registerCameraClass();
    registerLightClass();
    registerObjectPClass();
}

std::unique_ptr<SceneX> documentForUndo() {
    auto scene = std::make_unique<SceneX>();
    new CameraX(scene.get(), "Camera");
    new LightX(scene.get(), "Light");
    for (int i = 0; i < kMaterials; ++i)
        new MaterialX(scene.get(), ("Paint " + std::to_string(i)).c_str());
    for (int i = 0; i < kObjects; ++i)
        ObjectP::createCubeObject(scene.get(), ("Box " + std::to_string(i)).c_str(), 1, 2, 3);
    setSceneUndoDepth(*scene, kEdits);
    return scene;
}

// Edit i, recorded before it is made.
void editForUndo(SceneX& scene, int i) {
    if (i % 50 == 49) {
        recordSceneUndo(scene, true, undoactions::kDuplicate);
        return;
    }
    switch (i % 3) {
        case 0: {
            SceneMember* box = scene.getMember(kMemberTypeObject, (i * 7) % kObjects);
            recordUndoForMember(box, false, undoactions::kMove);
            static_cast<ObjectP*>(box)->getTransform().setTranslate({double(i), 1.0, 2.0});
            break;
        }
        case 1: {
            auto* paint =
                static_cast<MaterialX*>(scene.getMember(kMemberTypeMaterial, i % kMaterials));
            recordUndoForMember(paint, false, undoactions::kApplyMaterial);
            const float rgba[4] = {float(i % 256) / 255.0f, 0.5f, 0.25f, 1.0f};
            paint->setColor(rgba);
            break;
        }
        default: {
            SceneMember* box = scene.getMember(kMemberTypeObject, (i * 13) % kObjects);
            const std::string old = box->getName();
            const std::string name = "Renamed " + std::to_string(i);
            recordRenameUndo(scene, old.c_str(), name.c_str(), undoactions::kRename);
            box->setName(name.c_str());
            break;
        }
    }
}

void BM_Record1000Edits(benchmark::State& state) {
    registerUndoBenchClasses();
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = documentForUndo();
        state.ResumeTiming();
        for (int i = 0; i < kEdits; ++i)
            editForUndo(*scene, i);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEdits);
}
BENCHMARK(BM_Record1000Edits)->Unit(benchmark::kMillisecond);

void BM_UndoAndRedo1000Edits(benchmark::State& state) {
    registerUndoBenchClasses();
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = documentForUndo();
        for (int i = 0; i < kEdits; ++i)
            editForUndo(*scene, i);
        state.ResumeTiming();
        for (int i = 0; i < kEdits; ++i)
            benchmark::DoNotOptimize(applyUndoSnapshot(*scene));
        for (int i = 0; i < kEdits; ++i)
            benchmark::DoNotOptimize(applyRedoSnapshot(*scene));
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * 2 * kEdits);
}
BENCHMARK(BM_UndoAndRedo1000Edits)->Unit(benchmark::kMillisecond);

}  // namespace
