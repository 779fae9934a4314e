// Undo and redo: 1,000 edits of a document of a few hundred members (moves, material changes,
// renames and a whole-scene state every fiftieth edit), recorded, then undone all the way back and
// redone all the way forward. Recording is timed on its own; undo and redo are timed together.
// Then whole-scene states of documents of 100 to 10,000 members: a step, an undo and a redo, the
// resident memory over 100 steps, and the reference of a copy of the whole scene per state (below).

#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "core/undo_history.h"
#include "document/member_copier.h"
#include "document/undo_snapshots.h"
#include "materials/material_classes.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "objects/primitives/object_p.h"
#include "tests/document/document_program.h"
#include "tests/document/text_objects.h"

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

// ------------------------------------------------------------------------ whole-scene states
//
// Whole-scene states of a document of n members (objects, text blocks and tracks, the members such
// a state holds): twenty-character titles (a block, its editor block and one extruded object per
// character, each on its own face) and cubes, each on a track, every object under the root. A step is what an editing session
// does between two structural commands: one cube moves, then the command records the whole scene.
// The copy reference is what every step cost when each state held copies of all the members: one
// copy of every member into a new snapshot scene, and the oldest state's copies freed.

namespace {

constexpr int kTitleMembers = 22;  // a block, its editor block and twenty characters

std::unique_ptr<SceneX> wholeSceneDocument(int members) {
    auto scene = std::make_unique<SceneX>();
    new ObjectXStyle(scene.get(), "Letters");
    const int titles = members / 100 * 2;
    std::vector<ObjectX*> characters;
    for (int i = 0; i < titles; ++i)
        texttest::addTextObjects(*scene, ("Title " + std::to_string(i)).c_str(),
                                 "ABCDEFGHIJKLMNOPQRST", "Letters", true, &characters);
    for (ObjectX* character : characters)
        character->linkParent(scene->getRoot());
    for (int i = 0; i < (members - titles * kTitleMembers) / 2; ++i) {
        const std::string name = "Cube " + std::to_string(i);
        ObjectP* cube = ObjectP::createCubeObject(scene.get(), name.c_str(), 1, 2, 3);
        cube->linkParent(scene->getRoot());
        auto* track = new AnimTrack(scene.get(), (name + "_AnimTrack").c_str(),
                                    AnimTrack::kObjectTrack);
        track->setTrackNode(cube->getNameRef());
    }
    return scene;
}

int recordedMemberCount(const SceneX& scene) {
    return scene.getMemberCount(kMemberTypeObject) + scene.getMemberCount(kMemberTypeTextBlock) +
           scene.getMemberCount(kMemberTypeTrack);
}

// The edit between two structural commands: one cube moves (one of the first thousand, by the
// step's number).
void moveOneCube(SceneX& scene, int step) {
    const std::string name = "Cube " + std::to_string(step % 1000);
    if (auto* cube = dynamic_cast<ObjectP*>(scene.findMember(kMemberTypeObject, name.c_str())))
        cube->getTransform().setTranslate({double(step), 1.0, 2.0});
}

long residentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

void BM_WholeSceneStep(benchmark::State& state) {
    DocumentProgram program;
    auto scene = wholeSceneDocument(int(state.range(0)));
    setSceneUndoDepth(*scene, UndoHistory::kDefaultDepth);
    // The first state copies every member; the steps after it share what did not change.
    recordSceneUndo(*scene, true, undoactions::kCreateObject);
    int step = 0;
    for (auto _ : state) {
        moveOneCube(*scene, step++);
        recordSceneUndo(*scene, true, undoactions::kCreateObject);
    }
    state.counters["members"] = recordedMemberCount(*scene);
}
BENCHMARK(BM_WholeSceneStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
// Ten steps a repetition at 10,000 members: where every state holds a copy of the whole scene,
// more would hold gigabytes.
BENCHMARK(BM_WholeSceneStep)->Arg(10000)->Iterations(10)->Unit(benchmark::kMillisecond);

// The undo (or the redo) of the state a creation recorded: the scene is as the state holds it but
// for the new cube, which goes (or comes back).
void wholeSceneUndoRedo(benchmark::State& state, bool timeUndo) {
    DocumentProgram program;
    auto scene = wholeSceneDocument(int(state.range(0)));
    setSceneUndoDepth(*scene, UndoHistory::kDefaultDepth);
    recordSceneUndo(*scene, true, undoactions::kCreateObject);
    ObjectP::createCubeObject(scene.get(), "Made", 1, 1, 1);
    for (auto _ : state) {
        if (!timeUndo) state.PauseTiming();
        benchmark::DoNotOptimize(applyUndoSnapshot(*scene));
        if (timeUndo) state.PauseTiming();
        if (!timeUndo) state.ResumeTiming();
        benchmark::DoNotOptimize(applyRedoSnapshot(*scene));
        if (timeUndo) state.ResumeTiming();
    }
    state.counters["members"] = recordedMemberCount(*scene);
}
void BM_WholeSceneUndo(benchmark::State& state) {
    wholeSceneUndoRedo(state, true);
}
void BM_WholeSceneRedo(benchmark::State& state) {
    wholeSceneUndoRedo(state, false);
}
BENCHMARK(BM_WholeSceneUndo)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeSceneRedo)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The reference: a copy of every member a whole-scene state holds into a new snapshot scene, and
// the copies of the state the depth drops freed.
void BM_WholeSceneCopyReference(benchmark::State& state) {
    DocumentProgram program;
    auto scene = wholeSceneDocument(int(state.range(0)));
    std::vector<SceneMember*> members;
    for (int type : {int(kMemberTypeObject), int(kMemberTypeTextBlock), int(kMemberTypeTrack)})
        for (int i = 0; i < scene->getMemberCount(type); ++i)
            members.push_back(scene->getMember(type, i));
    auto oldest = std::make_unique<SceneX>();
    for (auto _ : state) {
        auto snapshot = std::make_unique<SceneX>();
        for (SceneMember* member : members)
            copyMember(*snapshot, *member, kCopyCopy);
        oldest = std::move(snapshot);
    }
    state.counters["members"] = double(members.size());
}
BENCHMARK(BM_WholeSceneCopyReference)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

// Resident memory over 100 steps, each moving the number of cubes given, at the depth given (the
// preferences' undo levels): what the first state took (every member copied), what each later
// step added on average, and all the states at the end. The reference keeps four copies of the
// whole scene, as four states did, and gives what each took.
void BM_WholeSceneMemory(benchmark::State& state) {
    DocumentProgram program;
    auto scene = wholeSceneDocument(int(state.range(0)));
    setSceneUndoDepth(*scene, int(state.range(1)));
    const int moved = int(state.range(2));
    const long start = residentKilobytes();
    recordSceneUndo(*scene, true, undoactions::kCreateObject);
    const long first = residentKilobytes();
    constexpr int kSteps = 100;
    for (auto _ : state) {
        for (int step = 1; step < kSteps; ++step) {
            for (int k = 0; k < moved; ++k)
                moveOneCube(*scene, step * moved + k);
            recordSceneUndo(*scene, true, undoactions::kCreateObject);
        }
    }
    const long end = residentKilobytes();
    state.counters["first_state_MB"] = double(first - start) / 1024.0;
    state.counters["per_step_KB"] = double(end - first) / (kSteps - 1);
    state.counters["all_states_MB"] = double(end - start) / 1024.0;
    state.counters["members"] = recordedMemberCount(*scene);
}
BENCHMARK(BM_WholeSceneMemory)
    ->Args({10000, 30, 1})
    ->Args({10000, 100, 1})
    ->Args({10000, 100, 10})
    ->Args({10000, 100, 100})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_WholeSceneCopyMemory(benchmark::State& state) {
    DocumentProgram program;
    auto scene = wholeSceneDocument(int(state.range(0)));
    std::vector<std::unique_ptr<SceneX>> states;
    constexpr int kStates = 4;
    const long start = residentKilobytes();
    for (auto _ : state) {
        for (int i = 0; i < kStates; ++i) {
            states.push_back(std::make_unique<SceneX>());
            for (int type :
                 {int(kMemberTypeObject), int(kMemberTypeTextBlock), int(kMemberTypeTrack)})
                for (int k = 0; k < scene->getMemberCount(type); ++k)
                    copyMember(*states.back(), *scene->getMember(type, k), kCopyCopy);
        }
    }
    state.counters["per_state_MB"] = double(residentKilobytes() - start) / 1024.0 / kStates;
    state.counters["members"] = recordedMemberCount(*scene);
}
BENCHMARK(BM_WholeSceneCopyMemory)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
