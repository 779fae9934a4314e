// Picking against an object of 200,000 faces: rays per second through the whole object (each
// ray tests the object's box, then every face's box, then the faces its segment reaches), in the
// two forms the views use (faces whole; fan triangles with the hit's point, texture coordinate
// and normal), and the tracer's face test over the prepared ray data. The Indexed forms pick
// through the renderer's kd-tree over the faces (built once beforehand, BM_BuildPickIndex); the
// others without an index builder installed, testing every face's box.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

#include "core/scene_x.h"
#include "objects/base/object_picking.h"
#include "render/face_pick_index.h"
#include "render/render_service_bindings.h"
#include "tests/objects/picking_meshes.h"
#include "tests/objects/test_mesh_object.h"

namespace {

constexpr int kGrid = 317;  // 100,489 quads per sheet
constexpr double kHalf = 50.0;

struct PickScene {
    PickScene() {
        // Two sheets of quads, one above the other, 200,978 faces in all.
        PackedObjDB mesh = picktest::makeWavyGrid(kGrid, kHalf);
        const PackedObjDB upper = picktest::makeWavyGrid(kGrid, kHalf);
        const int base = mesh.getVertexCount();
        for (const PackedVertex& v : upper.vertices)
            mesh.addPackedVertex(v.x, v.y, v.z + 5.0f, v.u, v.v, v.nx, v.ny, v.nz);
        IntArray quad;
        for (int f = 0; f < upper.getFaceCount(); ++f) {
            int kind = 0, part = 0;
            quad.setCount(0);
            upper.getElementCorners(f, kind, part, quad);
            for (int& c : quad)
                c += base;
            mesh.addElement(quad.count(), quad.data(), 0, 0, -1);
        }
        object = new TestMeshObject(&scene, "Sheets");
        object->setMesh(mesh);
        object->getTransform().setRotate({10, 0, 5});
        faces = mesh.getFaceCount();
        // Rays from above towards random points of the sheets.
        std::mt19937 rng(1);
        std::uniform_real_distribution<double> d(-kHalf, kHalf);
        for (int i = 0; i < 4096; ++i) {
            const Vector3 target{d(rng), d(rng), 0.0};
            starts.push_back({target[0] * 0.5, target[1] * 0.5, 40.0});
            ends.push_back({target[0], target[1], -20.0});
        }
        // The ports compute once, outside the measured loops.
        Bounds3D b;
        object->computeBounds(b, kQualityPreview);
        object->prepareForRayTracing();
    }

    SceneX scene;
    TestMeshObject* object = nullptr;
    int faces = 0;
    std::vector<Vector3> starts;
    std::vector<Vector3> ends;
};

PickScene& pickScene() {
    static PickScene s;
    return s;
}

// Picks the scene's rays in turn, one per iteration, with the point outputs when detailed.
template <class Scene>
void pickLoop(benchmark::State& state, Scene& s, bool detailed) {
    size_t i = 0;
    int hits = 0;
    for (auto _ : state) {
        int face = -1;
        double t = 1.0;
        Vector3 point{}, uv{}, normal{};
        s.object->hitTestRayDetailed(s.starts[i], s.ends[i], face, t,
                                     detailed ? &point : nullptr, detailed ? &uv : nullptr,
                                     detailed ? &normal : nullptr, false, false);
        hits += face >= 0;
        benchmark::DoNotOptimize(face);
        i = (i + 1) % s.starts.size();
    }
    state.counters["faces"] = s.faces;
    state.counters["rays/s"] = benchmark::Counter(double(state.iterations()),
                                                  benchmark::Counter::kIsRate);
    state.counters["hit%"] = 100.0 * hits / double(state.iterations());
}

void pick(benchmark::State& state, bool detailed, bool indexed) {
    PickScene& s = pickScene();
    RenderObjectServices builder;
    ObjectServices noBuilder;
    ScopedService<ObjectServices> installed(indexed ? static_cast<ObjectServices&>(builder)
                                                    : noBuilder);
    if (indexed && !s.object->preparePickIndex(false)) {
        state.SkipWithError("no picking index");
        return;
    }
    pickLoop(state, s, detailed);
}

void BM_PickFacesWhole(benchmark::State& state) {
    pick(state, false, false);
}
BENCHMARK(BM_PickFacesWhole)->Unit(benchmark::kMillisecond);

void BM_PickTrianglesWithDetail(benchmark::State& state) {
    pick(state, true, false);
}
BENCHMARK(BM_PickTrianglesWithDetail)->Unit(benchmark::kMillisecond);

void BM_PickFacesWholeIndexed(benchmark::State& state) {
    pick(state, false, true);
}
BENCHMARK(BM_PickFacesWholeIndexed)->Unit(benchmark::kMicrosecond);

void BM_PickTrianglesWithDetailIndexed(benchmark::State& state) {
    pick(state, true, true);
}
BENCHMARK(BM_PickTrianglesWithDetailIndexed)->Unit(benchmark::kMicrosecond);

// The index over the sheets' preview geometry, as the object builds it once per geometry state.
void BM_BuildPickIndex(benchmark::State& state) {
    PickScene& s = pickScene();
    const PackedObjDB* mesh = s.object->getDynamicGeometry(kQualityPreview, nullptr);
    for (auto _ : state) {
        KdFacePickIndex index(*mesh);
        benchmark::DoNotOptimize(index.tree().getNodeCount());
    }
    const KdTreeStatistics stats = KdFacePickIndex(*mesh).tree().getStatistics();
    state.counters["faces"] = s.faces;
    state.counters["nodes"] = static_cast<double>(stats.nodes);
    state.counters["depth"] = static_cast<double>(stats.depth);
    state.counters["refs_per_face"] = static_cast<double>(stats.objectsAtLeaves) / s.faces;
}
BENCHMARK(BM_BuildPickIndex)->Unit(benchmark::kMillisecond);

// ------------------------------------------------------------------------------ by size
// One wavy sheet of 32 x 32, 100 x 100 or 317 x 317 quads (about 1k, 10k and 100k faces), picked
// as the views pick: the renderer's index builder installed, the object deciding when to build its
// index (after as many scans as a build costs), the rays through the sheet at random. Scan: no
// builder, every pick tests every face's box; it grows with the faces, the indexed picks with
// their logarithm.

struct SheetScene {
    explicit SheetScene(int grid) {
        object = new TestMeshObject(&scene, "Sheet");
        object->setMesh(picktest::makeWavyGrid(grid, kHalf));
        faces = grid * grid;
        std::mt19937 rng(7);
        std::uniform_real_distribution<double> d(-kHalf, kHalf);
        for (int i = 0; i < 4096; ++i) {
            starts.push_back({d(rng) * 0.5, d(rng) * 0.5, 40.0});
            ends.push_back({d(rng), d(rng), -20.0});
        }
        Bounds3D b;
        object->computeBounds(b, kQualityPreview);
    }

    SceneX scene;
    TestMeshObject* object = nullptr;
    int faces = 0;
    std::vector<Vector3> starts;
    std::vector<Vector3> ends;
};

// One sheet per size and way of picking: an object keeps the index it built.
SheetScene& sheetScene(int grid, bool indexed) {
    static std::map<std::pair<int, bool>, std::unique_ptr<SheetScene>> scenes;
    std::unique_ptr<SheetScene>& s = scenes[{grid, indexed}];
    if (!s) s = std::make_unique<SheetScene>(grid);
    return *s;
}

void pickSheet(benchmark::State& state, bool indexed) {
    SheetScene& s = sheetScene(static_cast<int>(state.range(0)), indexed);
    RenderObjectServices builder;
    ObjectServices noBuilder;
    ScopedService<ObjectServices> installed(indexed ? static_cast<ObjectServices&>(builder)
                                                    : noBuilder);
    pickLoop(state, s, false);
}

void BM_PickBySize(benchmark::State& state) {
    pickSheet(state, true);
}
BENCHMARK(BM_PickBySize)->Arg(32)->Arg(100)->Arg(317)->Unit(benchmark::kMicrosecond);

void BM_PickScanBySize(benchmark::State& state) {
    pickSheet(state, false);
}
BENCHMARK(BM_PickScanBySize)->Arg(32)->Arg(100)->Arg(317)->Unit(benchmark::kMicrosecond);

void BM_BuildPickIndexBySize(benchmark::State& state) {
    SheetScene& s = sheetScene(static_cast<int>(state.range(0)), false);
    const PackedObjDB* mesh = s.object->getDynamicGeometry(kQualityPreview, nullptr);
    for (auto _ : state) {
        KdFacePickIndex index(*mesh);
        benchmark::DoNotOptimize(index.tree().getNodeCount());
    }
    state.counters["faces"] = s.faces;
}
BENCHMARK(BM_BuildPickIndexBySize)->Arg(32)->Arg(100)->Arg(317)->Unit(benchmark::kMillisecond);

void BM_PrepareRayData(benchmark::State& state) {
    PickScene& s = pickScene();
    for (auto _ : state) {
        s.object->dropRayTracingCaches();
        benchmark::DoNotOptimize(s.object->prepareForRayTracing());
    }
    state.counters["faces"] = s.faces;
}
BENCHMARK(BM_PrepareRayData)->Unit(benchmark::kMillisecond);

}  // namespace
