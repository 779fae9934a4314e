// Nested chains: nodes linked one level under the next, as a command that nests a selection
// does, and clusters each the only member of the one before, read from keyword text, bounded,
// used as a preview uses every object, and deleted. Each level must cost the same whatever its depth, so the figures grow linearly with
// the number of levels. A chain stops at the deepest hierarchy a scene takes (DAGNode::kMaxDepth):
// past it the levels form further chains of that length.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench/project_opening_bench.h"
#include "app/startup.h"
#include "core/dag_node.h"
#include "core/scene_x.h"
#include "document/project_file.h"
#include "document/scene_manager.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "objects/groups/object_c.h"
#include "objects/primitives/object_p.h"
#include "tests/core/scene_test_members.h"

namespace {

int chainLengthFor(int levels) {
    return std::min(levels, DAGNode::kMaxDepth);
}

std::string levelName(const char* prefix, int index) {
    return prefix + std::to_string(index);
}

// A new scene read from the text, with the default material its objects take; null, and the
// benchmark told why, when it does not load.
SceneX* loadedScene(const std::string& text, benchmark::State& state) {
    auto* scene = new SceneX;
    new MaterialX(scene, "defaultMtl");
    std::string error;
    if (loadSceneText(text, *scene, &error) != 0 || !error.empty()) {
        state.SkipWithError(("the scene did not load: " + error).c_str());
        delete scene;
        return nullptr;
    }
    return scene;
}

// Nodes made where they stand (untimed), then each linked under the one made before it in its
// chain, keeping its world placement.
void BM_NestLevelByLevel(benchmark::State& state) {
    registerTestMemberClasses();
    const int levels = int(state.range(0));
    const int chainLength = chainLengthFor(levels);
    for (auto _ : state) {
        state.PauseTiming();
        auto* scene = new SceneX;
        std::vector<TestNode*> nodes;
        nodes.reserve(size_t(levels));
        for (int i = 0; i < levels; ++i) {
            nodes.push_back(new TestNode(scene, levelName("N", i).c_str()));
            nodes.back()->getTransform().setTranslate({double(i), 1, 0});
        }
        state.ResumeTiming();
        for (int i = 0; i < levels; ++i)
            nodes[size_t(i)]->setParentByName(i % chainLength == 0 ? "root"
                                                                   : levelName("N", i - 1).c_str());
        if (nodes.back()->getParent() == scene->getRoot() && chainLength > 1)
            state.SkipWithError("the chain was not linked");
        state.PauseTiming();
        delete scene;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * levels);
}

// The text of chains of clusters: "C<i>" names "C<i+1>" as its only member, the last of each
// chain none, and each member lies under its cluster's node, as the program writes them.
std::string nestedClustersText(int levels, int chainLength) {
    std::string text = "begin SceneX\n";
    for (int i = 0; i < levels; ++i) {
        text += "begin ObjectC\nname \"" + levelName("C", i) + "\"\n";
        if (i % chainLength != 0) text += "parent \"" + levelName("C", i - 1) + "\"\n";
        if ((i + 1) % chainLength != 0 && i + 1 < levels)
            text += "object \"" + levelName("C", i + 1) + "\"\n";
        text += "end ObjectC\n";
    }
    text += "end SceneX\n";
    return text;
}

// Clusters nested in chains read from a file, each chain's top bounded (every level's box
// brought up to date), then each top deleted, which destroys its chain, deepest level first. The
// second argument picks the order of the chains: 0 the last chain first, whose members stand last
// in the scene's arrays; 1 the first chain first, so that every member taken out stands before
// all the other chains' members.
void BM_NestedClusters(benchmark::State& state) {
    static StartedProgram program;
    const int levels = int(state.range(0));
    const bool firstChainFirst = state.range(1) != 0;
    const int chainLength = chainLengthFor(levels);
    const std::string text = nestedClustersText(levels, chainLength);
    for (auto _ : state) {
        SceneX* scene = loadedScene(text, state);
        if (!scene) break;
        std::vector<int> tops;
        for (int top = 0; top < levels; top += chainLength)
            tops.push_back(top);
        if (!firstChainFirst) std::reverse(tops.begin(), tops.end());
        for (int top : tops) {
            ObjectC* cluster = ObjectC::fromMember(
                scene->findMember(kMemberTypeObject, levelName("C", top).c_str()));
            if (!cluster) {
                state.SkipWithError("a chain's top is missing");
                break;
            }
            Bounds3D box;
            cluster->computeBounds(box, 0);
            benchmark::DoNotOptimize(box);
            deleteSceneMember(cluster);
        }
        if (scene->getMemberCount(kMemberTypeObject) != 0)
            state.SkipWithError("clusters outlived their chain's top");
        state.PauseTiming();
        delete scene;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * levels);
}

// What a preview or a render asks of every object of a scene of nested clusters read from a file:
// its world matrix, its box, whether its geometry is ready and its geometry (the ports), once
// from the deepest level up and once from the top down. The second argument gives every cluster
// a cube of its own beside the next cluster. Each level must cost the same whatever its depth:
// a cluster that the walk of another has brought up to date, and that nothing changed since,
// answers from what it holds.
void BM_UseNestedClusters(benchmark::State& state) {
    static StartedProgram program;
    const int levels = int(state.range(0));
    const bool withCubes = state.range(1) != 0;
    const std::string text = nestedClustersText(levels, chainLengthFor(levels));
    for (auto _ : state) {
        state.PauseTiming();
        SceneX* scene = loadedScene(text, state);
        if (!scene) break;
        std::vector<Object*> clusters;
        for (int i = 0; i < levels; ++i)
            clusters.push_back(Object::fromMember(
                scene->findMember(kMemberTypeObject, levelName("C", i).c_str())));
        if (withCubes) {
            for (int i = 0; i < levels; ++i) {
                const std::string cube = levelName("Cube", i);
                ObjectP::createCubeObject(scene, cube.c_str(), 1, 1, 1)
                    ->getTransform()
                    .setTranslate({double(i), 0, 0});
                ObjectC::fromMember(clusters[size_t(i)])->addMember(cube.c_str());
            }
        }
        state.ResumeTiming();
        auto use = [](Object* object) {
            benchmark::DoNotOptimize(object->getWorldMatrix());
            benchmark::DoNotOptimize(object->getBounds(0));
            benchmark::DoNotOptimize(object->chooseReadyQuality(0));
            benchmark::DoNotOptimize(object->getDynamicGeometry(0, nullptr));
        };
        for (auto it = clusters.rbegin(); it != clusters.rend(); ++it)
            use(*it);
        for (Object* cluster : clusters)
            use(cluster);
        state.PauseTiming();
        delete scene;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * levels);
}

// A project holding the chains of clusters, opened through the scene manager as File > Open does
// (what it prepares of each object included).
void BM_OpenProjectOfNestedClusters(benchmark::State& state) {
    static StartedProgram program;
    const int levels = int(state.range(0));
    auto scene = std::make_unique<SceneX>("Nested");
    new CameraX(scene.get(), kMainCameraName);
    new MaterialX(scene.get(), "defaultMtl");
    std::string error;
    if (loadSceneText(nestedClustersText(levels, chainLengthFor(levels)), *scene, &error) != 0 ||
        !error.empty()) {
        state.SkipWithError(("the scene did not load: " + error).c_str());
        return;
    }
    benchfixture::timeProjectOpening(state, std::move(scene), levels);
}

}  // namespace

BENCHMARK(BM_OpenProjectOfNestedClusters)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_UseNestedClusters)
    ->ArgsProduct({{1000, 4000, 10000}, {0, 1}})
    ->ArgNames({"levels", "cubes"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestLevelByLevel)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NestedClusters)
    ->ArgsProduct({{1000, 10000, 100000}, {0, 1}})
    ->ArgNames({"levels", "firstChainFirst"})
    ->Unit(benchmark::kMillisecond);
