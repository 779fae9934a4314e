// Offsetting one loop of 1,000, 10,000 and 100,000 points, as the complex mitre does once per
// bevel point: a circle moved outward by a tenth of its radius (every point tested once, none
// folds) and a crenellated ring moved outward past the depth of its notches (every notch folds
// and is pulled back by halving). The offset reaches across hundreds of edges of the dense
// loops, so the fold test must not look at every edge for every point: the fitted complexity
// shows the cost per point staying about the same as the count grows.

#include <benchmark/benchmark.h>

#include <cmath>

#include "objects/extrusion_geometry/contour_offset.h"

namespace {

constexpr double kRadius = 100.0;

// A counter-clockwise circle of `count` points.
Vector2Array circleLoop(int count) {
    Vector2Array loop;
    for (int i = 0; i < count; ++i) {
        const double a = 2.0 * M_PI * i / count;
        loop.append({kRadius * std::cos(a), kRadius * std::sin(a)});
    }
    return loop;
}

// A counter-clockwise ring of 100 teeth, each half of its arc at the full radius and half sunk
// by a twentieth of it: moved outward by more than the notch's depth, every notch fills up.
Vector2Array crenellatedLoop(int count) {
    Vector2Array loop;
    const int perTooth = std::max(count / 100, 2);
    for (int i = 0; i < count; ++i) {
        const double a = 2.0 * M_PI * i / count;
        const double r = (i % perTooth) < perTooth / 2 ? kRadius : 0.95 * kRadius;
        loop.append({r * std::cos(a), r * std::sin(a)});
    }
    return loop;
}

void offsetLoopOf(benchmark::State& state, const Vector2Array& loop, double distance) {
    Vector2Array out;
    for (auto _ : state) {
        // Repair mode 1: every folded run collapses (mode 2 would leave these wide notches and
        // note each one).
        offsetContour(loop, distance, out, 1);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetComplexityN(loop.count());
    state.SetItemsProcessed(int64_t(state.iterations()) * loop.count());
}

void BM_OffsetCircle(benchmark::State& state) {
    offsetLoopOf(state, circleLoop(int(state.range(0))), 0.1 * kRadius);
}

void BM_OffsetCrenellatedRing(benchmark::State& state) {
    offsetLoopOf(state, crenellatedLoop(int(state.range(0))), 0.08 * kRadius);
}

}  // namespace

BENCHMARK(BM_OffsetCircle)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(BM_OffsetCrenellatedRing)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
