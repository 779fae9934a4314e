// Mesh building and point transforms at the sizes of large imported models.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "core/matrix_ops.h"
#include "geometry/packed_obj_db.h"

namespace {

// A grid of n x n quads, each two triangles: 2 n^2 triangles over (n + 1)^2 positions, every
// corner naming its position, texture coordinate and normal by the same index, so the merge
// leaves one packed vertex per position.
void buildGrid(PackedObjDB& m, int n) {
    for (int j = 0; j <= n; ++j) {
        for (int i = 0; i <= n; ++i) {
            m.addVertex({double(i), double(j), std::sin(i * 0.01) * std::cos(j * 0.01)});
            m.addTexCoord({double(i) / n, double(j) / n, 0});
            m.addNormal({0, 0, 1});
        }
    }
    const int row = n + 1;
    for (int j = 0; j < n; ++j) {
        for (int i = 0; i < n; ++i) {
            const int a = j * row + i, b = a + 1, c = a + row + 1, d = a + row;
            const int t1[3] = {a, b, c}, t2[3] = {a, c, d};
            m.addFace(kElementFace, 0, 3, t1, 3, t1, 3, t1, -1);
            m.addFace(kElementFace, 0, 3, t2, 3, t2, 3, t2, -1);
        }
    }
    m.endBuild();
}

constexpr int kGrid = 708;  // 1,002,528 triangles

void BM_BuildPackedMeshMillionTriangles(benchmark::State& state) {
    for (auto _ : state) {
        PackedObjDB m;
        buildGrid(m, kGrid);
        benchmark::DoNotOptimize(m.vertices.data());
        if (m.getVertexCount() != (kGrid + 1) * (kGrid + 1)) state.SkipWithError("merge failed");
    }
    state.SetItemsProcessed(state.iterations() * 2LL * kGrid * kGrid);
}
BENCHMARK(BM_BuildPackedMeshMillionTriangles)->Unit(benchmark::kMillisecond);

void BM_VertexNormalsMillionTriangles(benchmark::State& state) {
    PackedObjDB m;
    buildGrid(m, kGrid);
    const double crease = double(state.range(0));
    for (auto _ : state) {
        m.computeVertexNormals(crease, true);
        benchmark::DoNotOptimize(m.vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * 2LL * kGrid * kGrid);
}
BENCHMARK(BM_VertexNormalsMillionTriangles)->Arg(180)->Arg(60)->Unit(benchmark::kMillisecond);

// 10 million transformPoint calls: 100 passes over 100,000 points (a buffer that stays in cache
// level 2/3, as a mesh's positions do during a transform).
void BM_TransformPoints10M(benchmark::State& state) {
    constexpr int kPoints = 100000, kPasses = 100;
    std::vector<Vector3> in(kPoints), out(kPoints);
    for (int i = 0; i < kPoints; ++i)
        in[i] = {i * 0.5, i * 0.25, -i * 0.125};
    const Matrix4 m =
        multiplyMatrices(makeEulerRotationMatrix(10, 20, 30), makeTranslationMatrix(1, 2, 3));
    for (auto _ : state) {
        for (int pass = 0; pass < kPasses; ++pass) {
            for (int i = 0; i < kPoints; ++i)
                out[i] = transformPoint(m, in[i]);
            benchmark::ClobberMemory();
        }
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(state.iterations() * int64_t(kPoints) * kPasses);
}
BENCHMARK(BM_TransformPoints10M)->Unit(benchmark::kMillisecond);

void BM_PackedMeshTransformMillionVertices(benchmark::State& state) {
    PackedObjDB m;
    buildGrid(m, 999);  // 1,000,000 packed vertices
    const Matrix4 t = makeEulerRotationMatrix(0.01, 0.02, 0.03);
    for (auto _ : state) {
        m.transform(t);
        benchmark::DoNotOptimize(m.vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * m.getVertexCount());
}
BENCHMARK(BM_PackedMeshTransformMillionVertices)->Unit(benchmark::kMillisecond);

}  // namespace
