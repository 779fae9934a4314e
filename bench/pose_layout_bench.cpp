// Arranging character elements (0.6 wide, 1 high, 0.2 deep, as a line of text leaves them) with
// each layout of a pose, at 1,000, 10,000 and 100,000 elements: the fitted complexity shows the
// cost per element staying the same as the count grows (the arc of the circles is searched by
// halving, the rows of the lines are kept by row number).

#include <benchmark/benchmark.h>

#include "animation/anim_path_action.h"
#include "animation/anim_pose_settings.h"
#include "tests/animation/pose_layout_fake_nodes.h"

namespace {

using S = AnimPoseSettings;

void arrangeCharacters(benchmark::State& state, int32_t type) {
    const int count = int(state.range(0));
    FakeLayoutNodes nodes = FakeLayoutNodes::row(count, {0.6, 1.0, 0.2}, 0.0, 0.6);
    AnimPoseSettings settings;
    settings.distributeType = type;
    settings.distributeSize = 400;
    settings.distributeParam1 = 8;  // rows of the lines, flattening of the other shapes
    settings.distributeParam2 = 20;
    settings.distributeParam2b = -340;
    settings.distributeSeed = 3;
    settings.randomizeDistance = 0.5;  // every layout also draws a random displacement
    settings.randomizeSeed = 11;
    settings.globalCenterRotation = {0, 0, 5};
    AnimPathAction action;
    Vector3 centre{0, 0, 0};
    for (auto _ : state) {
        arrangePoseElements(nodes, settings, false, action, centre);
        benchmark::DoNotOptimize(nodes.nodes.data());
    }
    state.SetComplexityN(count);
    state.SetItemsProcessed(int64_t(state.iterations()) * count);
}

#define LAYOUT_BENCHMARK(Type)                                                          \
    void BM_##Type(benchmark::State& state) { arrangeCharacters(state, S::k##Type); }   \
    BENCHMARK(BM_##Type)                                                                \
        ->Arg(1000)                                                                     \
        ->Arg(10000)                                                                    \
        ->Arg(100000)                                                                   \
        ->Unit(benchmark::kMillisecond)                                                 \
        ->Complexity(benchmark::oN)

LAYOUT_BENCHMARK(DistributeNone);
LAYOUT_BENCHMARK(HorizontalLine);
LAYOUT_BENCHMARK(VerticalLine);
LAYOUT_BENCHMARK(DepthLine);
LAYOUT_BENCHMARK(CircleX);
LAYOUT_BENCHMARK(CircleY);
LAYOUT_BENCHMARK(CircleZ);
LAYOUT_BENCHMARK(SquareX);
LAYOUT_BENCHMARK(SquareY);
LAYOUT_BENCHMARK(SquareZ);
LAYOUT_BENCHMARK(FilledCircleX);
LAYOUT_BENCHMARK(FilledCircleY);
LAYOUT_BENCHMARK(FilledCircleZ);
LAYOUT_BENCHMARK(FilledSquareX);
LAYOUT_BENCHMARK(FilledSquareY);
LAYOUT_BENCHMARK(FilledSquareZ);
LAYOUT_BENCHMARK(PushOut);
LAYOUT_BENCHMARK(SpreadOnGround);
LAYOUT_BENCHMARK(SpreadOnWall);
LAYOUT_BENCHMARK(Cylinder);

}  // namespace
