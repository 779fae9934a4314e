// Breaking a closed mesh of about 50,000 triangles into fragments: linear chops giving from 8 to
// about 1,000 fragments (the time grows with the fragments made, each cut splitting only the
// piece in front of it), and radial wedges cut again by the second chop.

#include <benchmark/benchmark.h>

#include "dynamics/fragment_generator.h"
#include "tests/dynamics/closed_meshes.h"

namespace {

// 158 rings of 158 segments: 2 x 158 x 157 = 49,612 triangles once the quads are split.
PackedObjDB& sphere() {
    static PackedObjDB mesh = closedmesh::makeSphere({0, 0, 0}, 1.0, 158, 158);
    return mesh;
}

void fragmentSphere(benchmark::State& state, int style, int cutsPerChop, bool threeChops) {
    PackedObjDB& mesh = sphere();
    const Bounds3D bounds = mesh.computeBounds();
    int fragments = 0;
    for (auto _ : state) {
        FragmentationParams settings;
        settings.Enabled = 1;
        settings.Style = style;
        for (int i = 0; i < 3; ++i)
            settings.chops[i].NumSlices = cutsPerChop;
        settings.chops[2].Enabled = threeChops ? 1 : 0;
        PackedObjDBArray out;
        generateFragments(settings, mesh, out, boxCenter(bounds), bounds, 1);
        fragments = out.count();
        benchmark::DoNotOptimize(out);
    }
    state.counters["fragments"] = fragments;
    int triangles = 0;
    for (const PackedElement& e : mesh.elements)
        triangles += e.count - 2;
    state.counters["triangles"] = triangles;
}

void BM_LinearThreeChops(benchmark::State& state) {
    fragmentSphere(state, kFragmentLinear, int(state.range(0)), true);
}
// 1 to 11 cuts per chop: 8 to 1,728 pieces of the sphere's box, about half of them in the sphere.
BENCHMARK(BM_LinearThreeChops)
    ->Arg(1)
    ->Arg(3)
    ->Arg(5)
    ->Arg(9)
    ->Arg(11)
    ->Unit(benchmark::kMillisecond);

void BM_RadialWedges(benchmark::State& state) {
    fragmentSphere(state, kFragmentRadial, int(state.range(0)), false);
}
BENCHMARK(BM_RadialWedges)->Arg(4)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

}  // namespace
