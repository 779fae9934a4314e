// Warping a mesh: vertices per second for each family of styles on a plane of 256 x 256 vertices
// (65,536), one warp per iteration on a fresh copy of the unwarped positions, local mode (element
// matrices kept per vertex) and global mode. The "ns_per_vertex" counter is what a title pays per
// vertex and warp at every frame a warp track moves; the smoothed styles read their weight curve
// per vertex.

#include <benchmark/benchmark.h>

#include "dynamics/warp_evaluation.h"
#include "geometry/packed_obj_db.h"
#include "objects/warps/warp_instance.h"
#include "objects/warps/warp_unit.h"

namespace {

constexpr int kSide = 256;

PackedObjDB makePlane() {
    PackedObjDB mesh;
    for (int j = 0; j < kSide; ++j)
        for (int i = 0; i < kSide; ++i)
            mesh.addPackedVertex(float(-200 + 400.0 * i / (kSide - 1)),
                                 float(-150 + 300.0 * j / (kSide - 1)), 0.0f, 0, 0, 0, 0, 1);
    return mesh;
}

void BM_Warp(benchmark::State& state) {
    static const PackedObjDB plane = makePlane();
    static const WarpUnit layer;
    WarpInstance warp;
    warp.style = int(state.range(0));
    warp.axis = kWarpAxisZ;
    warp.amount = 40;
    warp.limits = 150;
    warp.smoothing = 0.3;
    warp.globLoc = state.range(1) ? kWarpGlobal : kWarpLocal;
    PackedObjDB out = plane;
    Matrix4Array elements;
    for (auto _ : state) {
        elements.setCount(0);
        applyWarp(layer, warp, out, plane, elements, Matrix4(), Matrix4(), nullptr);
        benchmark::DoNotOptimize(out.vertices.data());
    }
    state.SetLabel(warpStyleName(warp.style));
    const double vertices = double(state.iterations()) * plane.getVertexCount();
    state.counters["ns_per_vertex"] =
        benchmark::Counter(vertices, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_Warp)
    ->ArgsProduct({{kWarpBendFromCenter, kWarpFoldFromCenter, kWarpTwistFromCenter, kWarpBulge,
                    kWarpFlatten, kWarpLinearWave, kWarpRadialWave, kWarpSpherify,
                    kWarpAdventure},
                   {0, 1}})
    ->ArgNames({"style", "global"})
    ->Unit(benchmark::kMillisecond);

}  // namespace
