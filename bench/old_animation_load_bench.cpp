// Loading a project whose animation is in the older forms: 1,000 object tracks written without a
// track node, each of two poses holding an animation group of two objects. Each iteration reads
// the project from memory and runs the post-load conversions (groups to nulls, the missing track
// nodes, the text-block nulls' placements), as an open does; the reference in the same run reads
// the same project written after its conversion, where the conversions find nothing to do.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "animation/anim_element_cache.h"
#include "animation/anim_globals.h"
#include "animation/anim_group.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/animation_services.h"
#include "animation/orvik_track_manager.h"
#include "bench/bench_folder.h"
#include "bench/generated_document.h"
#include "core/global_mem_block.h"
#include "core/scene_x.h"
#include "document/project_file.h"
#include "document/scene_manager.h"
#include "objects/primitives/object_p.h"

namespace {

constexpr int kTracks = 1000;

// The document the track manager works on.
class DocumentServices : public AnimationServices {
  public:
    SceneX* currentScene() override { return manager ? manager->getDocumentScene() : nullptr; }
    OrvikSceneManager* manager = nullptr;
};

std::string numbered(const char* pattern, int n) {
    char name[64];
    std::snprintf(name, sizeof name, pattern, n);
    return name;
}

// The older form: tracks without nodes, their poses' elements grouped.
std::unique_ptr<SceneX> oldDocument() {
    auto scene = std::make_unique<SceneX>();
    new CameraX(scene.get(), kMainCameraName);
    for (int t = 0; t < kTracks; ++t) {
        PtrArray<DAGNode*> members;
        for (int m = 0; m < 2; ++m) {
            ObjectP* cube =
                ObjectP::createCubeObject(scene.get(), numbered(m ? "B%d" : "A%d", t).c_str(), 1, 1, 1);
            cube->linkParent(scene->getRoot());
            members.append(cube);
        }
        auto* groupNode = new ObjectP(scene.get(), numbered("Word %d", t).c_str());
        groupNode->becomeNull(ObjectP::kNull3D);
        groupNode->linkParent(scene->getRoot());
        auto* track = new AnimTrack(scene.get(), numbered("Track %d", t).c_str(), AnimTrack::kObjectTrack);
        track->setAssociatedObjects(members);
        for (int pose = 0; pose < 2; ++pose) {
            track->appendPose();
            AnimTrackSegment* segment = track->getSegment(pose);
            segment->setFrameStart(pose * 10);
            segment->setDuration(10);
            AnimGroup* group = segment->addGroup();
            group->setGroupNode(groupNode);
            for (DAGNode* member : members) group->addMember(member);
            segment->addElementCache()->setGroup(groupNode);
            for (DAGNode* member : members) segment->addElementCache()->setObject(member);
        }
    }
    return scene;
}

void convert(OrvikTrackManager& tracks) {
    tracks.convertGroupsToNulls();
    tracks.addMissingTrackNodes();
    tracks.resetTextBlockNullCaches();
}

// The project read from its block and converted, once per iteration.
void timeLoading(benchmark::State& state, bool convertedFirst) {
    registerGeneratedDocumentClasses();
    registerAnimGlobalsClass();
    registerAnimTrackClass();
    DocumentServices services;
    ScopedService<AnimationServices> installed(services);
    OrvikTrackManager tracks;
    OrvikSceneManager manager;
    services.manager = &manager;
    manager.setDocument(oldDocument(), nullptr);
    if (convertedFirst) convert(tracks);
    // Saved as a file holds it (larger than a copy kept in memory may be), then read from memory.
    benchfixture::BenchFolder folder("old-animation");
    const std::string path = folder.path("old.vqa");
    std::string text;
    if (manager.saveProjectToPath(path.c_str(), true) == 0) {
        std::ifstream file(path, std::ios::binary);
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    GlobalMemBlock block;
    if (text.empty() || !block.alloc(text.size())) {
        state.SkipWithError("the project could not be written");
        return;
    }
    std::memcpy(block.data(), text.data(), text.size());
    for (auto _ : state) {
        if (manager.readProjectFromMemory(block, 0, false, false, false) != 0) {
            state.SkipWithError("the project could not be read");
            break;
        }
        convert(tracks);
        benchmark::DoNotOptimize(manager.getDocumentScene());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kTracks);
    state.counters["project_bytes"] = double(text.size());
}

void BM_LoadOldAnimation(benchmark::State& state) {
    timeLoading(state, false);
}
void BM_LoadConvertedAnimation(benchmark::State& state) {
    timeLoading(state, true);
}

}  // namespace

BENCHMARK(BM_LoadOldAnimation)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadConvertedAnimation)->Unit(benchmark::kMillisecond);
