// Building each primitive at the Render quality (smoothness 50, the default), at a fine quality
// (200), and at the largest mesh a primitive is built with.

#include <benchmark/benchmark.h>

#include "geometry/packed_obj_db.h"
#include "objects/primitives/primitive_meshes.h"

namespace {

struct Kind {
    const char* name;
    int32_t kind;
    double p1, p2, p3;
};

// The sizes the object manager gives new primitives.
constexpr Kind kKinds[] = {
    {"sphere", kPrimitiveSphere, 50, 50, 50},   {"plane", kPrimitivePlane, 100, 100, 100},
    {"floor", kPrimitiveFloor, 100, 100, 100},  {"cube", kPrimitiveCube, 100, 100, 100},
    {"slab", kPrimitiveSlab, 100, 5, 100},      {"cylinder", kPrimitiveCylinder, 50, 100, 50},
    {"cone", kPrimitiveCone, 50, 100, 50},      {"torus", kPrimitiveTorus, 50, 50, 12},
    {"pyramid3", kPrimitivePyramid3, 100, 100, 100},
    {"pyramid4", kPrimitivePyramid4, 100, 100, 100},
};

void BM_BuildPrimitive(benchmark::State& state) {
    const Kind& k = kKinds[state.range(0)];
    PrimitiveShape shape;
    shape.kind = k.kind;
    shape.p1 = k.p1;
    shape.p2 = k.p2;
    shape.p3 = k.p3;
    shape.segments = int32_t(state.range(1));
    PackedObjDB mesh;
    for (auto _ : state) {
        buildPrimitiveMesh(shape, mesh);
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.SetLabel(k.name);
    state.counters["vertices"] = double(mesh.getVertexCount());
    state.counters["elements"] = double(mesh.elements.count());
    state.counters["vertices/s"] = benchmark::Counter(double(mesh.getVertexCount()),
                                                      benchmark::Counter::kIsIterationInvariantRate);
}

void kindsAt(benchmark::internal::Benchmark* b) {
    for (int segments : {50, 200})
        for (int k = 0; k < int(sizeof kKinds / sizeof kKinds[0]); ++k)
            b->Args({k, segments});
}

BENCHMARK(BM_BuildPrimitive)->Apply(kindsAt)->Unit(benchmark::kMicrosecond);

// A segment count far beyond any mesh: the build at the vertex bound.
BENCHMARK(BM_BuildPrimitive)->Args({3, 100000})->Unit(benchmark::kMillisecond);

}  // namespace
