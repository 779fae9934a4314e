// Loading large scenes: 100,000 nodes read from keyword text, flat under the root or as chains
// thousands of levels deep, and the world matrices of a deep chain asked for again and again.
// Adding a member must not search the member list, linking a node must not walk its ancestors,
// and a world matrix is computed once until a transform changes, so the figures grow linearly.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/dag_node.h"
#include "core/scene_x.h"
#include "tests/core/scene_test_members.h"

namespace {

// The text of a scene of `count` nodes in chains of `chainLength` (1: every node under the root),
// each node parented to the one before it in its chain and moved one unit along x.
std::string sceneOfNodes(int count, int chainLength) {
    std::string text = "begin SceneX\n";
    text.reserve(size_t(count) * 120);
    for (int i = 0; i < count; ++i) {
        const bool chainStart = i % chainLength == 0;
        text += " begin TestNode\n  name \"N";
        text += std::to_string(i);
        text += "\"\n  parent \"";
        if (chainStart) {
            text += "root";
        } else {
            text += 'N';
            text += std::to_string(i - 1);
        }
        text += "\"\n  nodeFlags 4368\n  translate 1 0 0\n  value 0\n end TestNode\n";
    }
    text += "end SceneX\n";
    return text;
}

void loadScene(benchmark::State& state, int chainLength) {
    registerTestMemberClasses();
    const int count = int(state.range(0));
    const std::string text = sceneOfNodes(count, chainLength);
    for (auto _ : state) {
        auto* scene = new SceneX;
        std::string error;
        if (loadSceneText(text, *scene, &error) != 0 || !error.empty()) {
            state.SkipWithError(("the scene did not load: " + error).c_str());
            delete scene;
            break;
        }
        benchmark::DoNotOptimize(scene->getMemberCount(kMemberTypeObject));
        state.PauseTiming();  // deleting the scene is not loading it
        delete scene;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_LoadFlatScene(benchmark::State& state) {
    loadScene(state, 1);
}

void BM_LoadDeepChains(benchmark::State& state) {
    loadScene(state, DAGNode::kMaxDepth);
}

// The world matrix of every node of a 10,000-level chain, bottom first: each is the product of
// all the levels above it, and asked again each comes from its cache.
void BM_WorldMatricesOfDeepChain(benchmark::State& state) {
    registerTestMemberClasses();
    SceneX scene;
    std::string error;
    loadSceneText(sceneOfNodes(DAGNode::kMaxDepth, DAGNode::kMaxDepth), scene, &error);
    const PtrArray<SceneMember*>* nodes = scene.getMemberArray(kMemberTypeObject);
    double sum = 0;
    for (auto _ : state) {
        for (int i = nodes->count() - 1; i >= 0; --i)
            sum += DAGNode::fromMember((*nodes)[i])->getWorldMatrix()[12];
    }
    benchmark::DoNotOptimize(sum);
    state.SetItemsProcessed(int64_t(state.iterations()) * nodes->count());
}

// Members named alike, each given the first free numbered name ("Block.1", "Block.2"...), as
// new text blocks and copies are: the search for a free number must not start over each time.
void BM_NumberedNamesAlike(benchmark::State& state) {
    registerTestMemberClasses();
    const int count = int(state.range(0));
    for (auto _ : state) {
        auto* scene = new SceneX;
        char name[Scene::kNameBufferSize];
        for (int i = 0; i < count; ++i) {
            std::snprintf(name, sizeof name, "Block");
            scene->makeUniqueName(name);
            new TestNode(scene, name);
        }
        state.PauseTiming();
        delete scene;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

// Whether each of a scene's members is in it, as copying and purging ask.
void BM_ContainsMember(benchmark::State& state) {
    registerTestMemberClasses();
    SceneX scene;
    std::string error;
    loadSceneText(sceneOfNodes(int(state.range(0)), 1), scene, &error);
    const PtrArray<SceneMember*>* nodes = scene.getMemberArray(kMemberTypeObject);
    int found = 0;
    for (auto _ : state) {
        for (SceneMember* member : *nodes)
            found += scene.containsMember(member);
    }
    benchmark::DoNotOptimize(found);
    state.SetItemsProcessed(int64_t(state.iterations()) * nodes->count());
}

// A scene read from the text with the timing paused (the caller resumes it): the set-up of the
// benchmarks that time what is done to a loaded scene.
SceneX* loadUntimed(benchmark::State& state, const std::string& text) {
    state.PauseTiming();
    auto* scene = new SceneX;
    std::string error;
    loadSceneText(text, *scene, &error);
    return scene;
}

// The nodes of a flat scene regrouped ten by ten under new groups, as the characters of a text
// are placed under word nulls: taking each child out of the root must not shift the rest.
void BM_RegroupChildren(benchmark::State& state) {
    registerTestMemberClasses();
    const int count = int(state.range(0));
    const std::string text = sceneOfNodes(count, 1);
    for (auto _ : state) {
        SceneX* scene = loadUntimed(state, text);
        std::vector<DAGNode*> nodes;
        for (SceneMember* member : *scene->getMemberArray(kMemberTypeObject))
            nodes.push_back(DAGNode::fromMember(member));
        state.ResumeTiming();
        DAGNode* group = nullptr;
        for (int i = 0; i < count; ++i) {
            if (i % 10 == 0) {
                std::string name = "G";
                name += std::to_string(i);
                group = new TestNode(scene, name.c_str(), kMemberTypeGroup);
                group->linkParent(scene->getRoot());
            }
            nodes[i]->linkParent(group);
        }
        benchmark::DoNotOptimize(scene->getRoot()->countChildren(false));
        state.PauseTiming();
        delete scene;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

// A purge of a scene whose every node is unused, as after clearing the tracks of a long text:
// each deletion takes its member out of the scene's arrays, which must not rescan or close up the
// whole array for every member.
void BM_PurgeUnusedMembers(benchmark::State& state) {
    registerTestMemberClasses();
    const int count = int(state.range(0));
    const std::string text = sceneOfNodes(count, 1);
    for (auto _ : state) {
        SceneX* scene = loadUntimed(state, text);
        state.ResumeTiming();
        scene->purgeUnusedMembers(0, true);
        state.PauseTiming();
        if (scene->getMemberCount(kMemberTypeObject) != 0) state.SkipWithError("nodes were kept");
        delete scene;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

}  // namespace

BENCHMARK(BM_LoadFlatScene)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(25000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NumberedNamesAlike)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ContainsMember)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegroupChildren)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PurgeUnusedMembers)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadDeepChains)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WorldMatricesOfDeepChain)->Unit(benchmark::kMillisecond);
