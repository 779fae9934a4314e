// The element list of a pose at 1,000, 10,000 and 100,000 elements: following another pose's
// list in the reverse order, dropping every other element and putting every element node at the
// pose's arrangement. The fitted complexity shows the cost per element staying the same as the
// count grows (elements are found by hashing, lists compacted in one pass).

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "animation/anim_pose.h"
#include "core/scene_x.h"
#include "tests/core/scene_test_members.h"

namespace {

struct Elements {
    explicit Elements(int count) {
        for (int i = 0; i < count; ++i) {
            // snprintf: GCC 12 warns falsely on the concatenation of a literal and a string.
            char name[16];
            std::snprintf(name, sizeof name, "E%d", i);
            auto* node = new TestNode(&scene, name);
            node->linkParent(scene.getRoot());
            nodes.append(node);
        }
        reversed = nodes;
        reversed.reverse();
    }
    SceneX scene;
    PtrArray<DAGNode*> nodes;
    PtrArray<DAGNode*> reversed;
};

void BM_MatchElementCaches(benchmark::State& state) {
    Elements e(int(state.range(0)));
    AnimPose pose(&e.scene), forward(&e.scene), backward(&e.scene);
    pose.setObjectElements(e.nodes);
    forward.setObjectElements(e.nodes);
    backward.setObjectElements(e.reversed);
    bool flip = false;
    for (auto _ : state) {
        pose.matchElementCaches(flip ? forward : backward);
        flip = !flip;
        benchmark::DoNotOptimize(pose.getElementCaches().data());
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_RemoveEveryOtherElement(benchmark::State& state) {
    Elements e(int(state.range(0)));
    PtrArray<DAGNode*> half;
    for (int i = 0; i < e.nodes.count(); i += 2)
        half.append(e.nodes[i]);
    for (auto _ : state) {
        state.PauseTiming();
        auto pose = std::make_unique<AnimPose>(&e.scene);
        pose->setObjectElements(e.nodes);
        state.ResumeTiming();
        pose->removeElements(half);
        benchmark::DoNotOptimize(pose->getElementCaches().data());
        state.PauseTiming();
        pose.reset();
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_PoseEvaluateAt(benchmark::State& state) {
    Elements e(int(state.range(0)));
    AnimPose pose(&e.scene);
    pose.setDuration(30);
    pose.setObjectElements(e.nodes);
    // The first evaluation puts the nodes under the track's first node once (the track's own
    // hierarchy); later frames only move them.
    pose.evaluateAt(0.0, false, true);
    double frame = 0.0;
    for (auto _ : state) {
        pose.evaluateAt(frame, false, true);
        frame = frame >= 29.0 ? 0.0 : frame + 1.0;
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0));
}

}  // namespace

BENCHMARK(BM_MatchElementCaches)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_RemoveEveryOtherElement)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_PoseEvaluateAt)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
