// Ray queries through the kd-trees beside Intel Embree on the same triangles and rays: the build
// of a 180,000-triangle mesh's face tree, and nearest-hit rays per second (items_per_second) for
// coherent camera rays and random rays, on one thread and on all cores.
//
// The kd-tree side is the renderers' full path: castSceneRay through the scene tree and the
// object's face tree, with the face test of the ray-query fake (Moller-Trumbore in double
// precision). Embree answers rtcIntersect1 on the same triangles in single precision. The
// program's query built with the Embree engine ("Engine": the pass's Embree scene over the
// objects' geometries, the face test describing the hit) is measured beside bare Embree, for its
// rays and for the build of a frame's ray structure, and in both forms a large object may take in
// a pass's scene ("EngineForm": its triangles built into the pass's tree, or an instance of its
// own scene). Built only when Embree is installed
// (Debian's libembree-dev).

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>
#include <omp.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "bench/embree_rays.h"
#include "core/matrix_ops.h"
#include "geometry/packed_obj_db.h"
#include "render/ray_engine.h"
#include "tests/support/ray_test_meshes.h"
#include "tests/support/render_test_scene.h"

namespace {

using raytest::RayTestScene;
using raytest::Triangles;

struct Ray {
    Vector3 origin;
    Vector3 direction;
};

// The corners at floats, as an object keeps its world vertices (and as Embree reads them).
Triangles withFloatCorners(Triangles triangles) {
    auto round = [](Vector3& p) {
        for (int k = 0; k < 3; ++k)
            p[k] = static_cast<float>(p[k]);
    };
    for (raytest::Triangle& t : triangles) {
        round(t.a);
        round(t.b);
        round(t.c);
    }
    return triangles;
}

const Triangles& mesh() {
    static const Triangles triangles = withFloatCorners(raytest::bumpyTorusTriangles(600, 150));
    return triangles;
}

// A pinhole camera's rays over 600 x 300 pixels, looking down at the torus.
const std::vector<Ray>& coherentRays() {
    static const std::vector<Ray> rays = [] {
        std::vector<Ray> out;
        const Vector3 eye = {0, -3.2, 1.8};
        const Vector3 forward = normalizeVector3(raytest::sub({0, 0, 0}, eye));
        const Vector3 right = normalizeVector3(crossVector3(forward, {0, 0, 1}));
        const Vector3 up = crossVector3(right, forward);
        const int width = 600, height = 300;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                double u = (x + 0.5) / width * 2 - 1;
                double v = ((y + 0.5) / height * 2 - 1) * 0.5;
                Vector3 d = raytest::add(forward, raytest::add(raytest::scale(right, u * 0.8),
                                                               raytest::scale(up, v * 0.8)));
                out.push_back({eye, normalizeVector3(d)});
            }
        }
        return out;
    }();
    return rays;
}

// 180,000 rays from points around and inside the torus in directions uniform over the sphere.
const std::vector<Ray>& randomRays() {
    static const std::vector<Ray> rays = [] {
        std::mt19937 random(12345);
        std::uniform_real_distribution<double> xy(-1.6, 1.6), z(-0.6, 0.6);
        std::vector<Ray> out;
        for (int i = 0; i < 180000; ++i)
            out.push_back({{xy(random), xy(random), z(random)}, raytest::randomDirection(random)});
        return out;
    }();
    return rays;
}

const std::vector<Ray>& raysOf(int kind) {
    return kind == 0 ? coherentRays() : randomRays();
}

RayTestScene& kdScene() {
    static RayTestScene* scene = [] {
        auto* s = new RayTestScene;
        s->add(mesh());
        s->rebuild();
        return s;
    }();
    return *scene;
}

// The same mesh through the program's query built with the Embree engine: the pass of that one
// object walks the object's own Embree scene, the object's face test describing each hit.
RayTestScene& engineScene() {
    static RayTestScene* scene = [] {
        auto* s = new RayTestScene;
        s->add(mesh());
        s->rebuild(RayEngine::embree);
        return s;
    }();
    return *scene;
}

// ------------------------------------------------------------------------------ Embree

// Embree's devices: its default one, which builds on all cores, and one held to a single thread.
RTCDevice embreeDevice(bool singleThread = false) {
    static RTCDevice device = rtcNewDevice(nullptr);
    static RTCDevice singleThreadDevice = rtcNewDevice("threads=1");
    return singleThread ? singleThreadDevice : device;
}

// The triangles as one Embree geometry, committed.
RTCGeometry newTriangleGeometry(RTCDevice device, const Triangles& triangles) {
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* vertices = static_cast<float*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float),
        3 * triangles.size()));
    auto* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned),
        triangles.size()));
    for (size_t i = 0; i < triangles.size(); ++i) {
        const raytest::Triangle& t = triangles[i];
        const Vector3* corners[3] = {&t.a, &t.b, &t.c};
        for (int c = 0; c < 3; ++c) {
            for (int k = 0; k < 3; ++k)
                vertices[9 * i + 3 * c + k] = static_cast<float>((*corners[c])[k]);
            indices[3 * i + c] = static_cast<unsigned>(3 * i + c);
        }
    }
    rtcCommitGeometry(geometry);
    return geometry;
}

// One scene over the meshes, a geometry each.
RTCScene buildEmbreeScene(const std::vector<const Triangles*>& meshes, bool singleThread,
                          RTCSceneFlags flags) {
    RTCDevice device = embreeDevice(singleThread);
    RTCScene scene = rtcNewScene(device);
    rtcSetSceneFlags(scene, flags);
    for (const Triangles* triangles : meshes) {
        RTCGeometry geometry = newTriangleGeometry(device, *triangles);
        rtcAttachGeometry(scene, geometry);
        rtcReleaseGeometry(geometry);
    }
    rtcCommitScene(scene);
    return scene;
}

RTCScene buildEmbreeScene(const Triangles& triangles, bool singleThread = false,
                          RTCSceneFlags flags = RTC_SCENE_FLAG_NONE) {
    return buildEmbreeScene(std::vector<const Triangles*>{&triangles}, singleThread, flags);
}

RTCScene embreeScene() {
    static RTCScene scene = buildEmbreeScene(mesh());
    return scene;
}

// Bare Embree held to the engine's hit rules, step by step: the robust triangle test (0), which is
// the scene the engine walks for a pass of this one object, and that scene as the one instance of
// a scene over it (1), as the engine places a large object among others. Between bare Embree and
// the engine, these say what the rules and the instance level cost and what the interface adds.
RTCScene embreeScene(int rules) {
    static RTCScene robust = buildEmbreeScene(mesh(), false, RTC_SCENE_FLAG_ROBUST);
    static RTCScene instanced = [] {
        RTCDevice device = embreeDevice();
        RTCScene top = rtcNewScene(device);
        RTCGeometry instance = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_INSTANCE);
        rtcSetGeometryInstancedScene(instance, robust);
        rtcCommitGeometry(instance);
        rtcAttachGeometry(top, instance);
        rtcReleaseGeometry(instance);
        rtcCommitScene(top);
        return top;
    }();
    return rules == 0 ? robust : instanced;
}

bool embreeNearest(RTCScene scene, const Ray& r, float& distance) {
    return embreerays::nearest(scene, r.origin, r.direction, distance);
}

bool queryNearest(RayTestScene& scene, const Ray& r, double& distance) {
    TraceRay ray;
    ray.origin = r.origin;
    ray.direction = r.direction;
    bool hit = castSceneRay(ray, scene, 0);
    distance = ray.distance;
    return hit;
}

// ------------------------------------------------------------------------------ builds

void BM_KdTreeBuild(benchmark::State& state) {
    raytest::TriangleRayObject object(mesh());
    object.prepareRayData();
    for (auto _ : state) {
        std::unique_ptr<KdTree> tree = buildObjectKdTree(object);
        benchmark::DoNotOptimize(tree.get());
    }
    KdTreeStatistics stats = object.faceTree()->getStatistics();
    state.counters["nodes"] = static_cast<double>(stats.nodes);
    state.counters["depth"] = static_cast<double>(stats.depth);
    state.counters["refs_per_face"] = static_cast<double>(stats.objectsAtLeaves) / mesh().size();
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mesh().size()));
}
BENCHMARK(BM_KdTreeBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// The extruded 20-character title of the ray tracer's benchmark: every object's render triangles
// in the world, one mesh per object (none when the title's font is not installed).
const std::vector<Triangles>& titleObjectMeshes() {
    static const std::vector<Triangles> meshes = [] {
        std::vector<Triangles> objects;
        rendertest::SceneOptions options;
        options.text = "TitleRenderBench2024";
        std::string why;
        std::unique_ptr<rendertest::RenderTestScene> title =
            rendertest::RenderTestScene::make(options, why);
        if (!title) return objects;
        SceneX& scene = *title->scene;
        for (int i = 0; i < scene.getMemberCount(kMemberTypeObject); ++i) {
            Triangles out;
            Object* object = Object::fromMember(scene.getMember(kMemberTypeObject, i));
            const PackedObjDB* mesh = object->getDynamicGeometry(kQualityRender, nullptr);
            if (!mesh) continue;
            const Matrix4 world = object->getWorldMatrix();
            auto corner = [&](int c) {
                const PackedVertex& p = mesh->vertices[mesh->corners[c]];
                return transformPoint(world, {p.x, p.y, p.z});
            };
            for (int f = 0; f < mesh->getFaceCount(); ++f) {
                const PackedElement& e = mesh->elements[f];
                const int first = static_cast<int>(e.first);
                for (int k = 0; k + 2 < static_cast<int>(e.count); ++k)
                    out.push_back({corner(first), corner(first + k + 1), corner(first + k + 2)});
            }
            if (!out.empty()) objects.push_back(withFloatCorners(out));
        }
        return objects;
    }();
    return meshes;
}

// The title's objects as one mesh.
const Triangles& titleMesh() {
    static const Triangles triangles = [] {
        Triangles out;
        for (const Triangles& object : titleObjectMeshes())
            out.insert(out.end(), object.begin(), object.end());
        return out;
    }();
    return triangles;
}

void BM_KdTreeBuildTitle(benchmark::State& state) {
    if (titleMesh().empty()) {
        state.SkipWithError("the title's font is not installed");
        return;
    }
    raytest::TriangleRayObject object(titleMesh());
    object.prepareRayData();
    for (auto _ : state) {
        std::unique_ptr<KdTree> tree = buildObjectKdTree(object);
        benchmark::DoNotOptimize(tree.get());
    }
    KdTreeStatistics stats = object.faceTree()->getStatistics();
    state.counters["faces"] = static_cast<double>(titleMesh().size());
    state.counters["nodes"] = static_cast<double>(stats.nodes);
    state.counters["depth"] = static_cast<double>(stats.depth);
    state.counters["refs_per_face"] =
        static_cast<double>(stats.objectsAtLeaves) / titleMesh().size();
}
BENCHMARK(BM_KdTreeBuildTitle)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument 1: one thread, 0: all cores.
void BM_EmbreeBuildTitle(benchmark::State& state) {
    if (titleMesh().empty()) {
        state.SkipWithError("the title's font is not installed");
        return;
    }
    const bool single = state.range(0) == 1;
    for (auto _ : state) {
        RTCScene scene = buildEmbreeScene(titleMesh(), single);
        rtcReleaseScene(scene);
    }
    state.SetLabel(single ? "one thread" : "all cores");
}
BENCHMARK(BM_EmbreeBuildTitle)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// The title's objects, a geometry each, in one robust scene: what the engine builds for a pass
// in which every object moved, built bare. Argument 1: one thread, 0: all cores.
void BM_EmbreeBuildTitleRobust(benchmark::State& state) {
    if (titleMesh().empty()) {
        state.SkipWithError("the title's font is not installed");
        return;
    }
    std::vector<const Triangles*> objects;
    for (const Triangles& object : titleObjectMeshes())
        objects.push_back(&object);
    const bool single = state.range(0) == 1;
    for (auto _ : state) {
        RTCScene scene = buildEmbreeScene(objects, single, RTC_SCENE_FLAG_ROBUST);
        rtcReleaseScene(scene);
    }
    state.SetLabel(single ? "one thread, robust, a geometry an object"
                          : "all cores, robust, a geometry an object");
}
BENCHMARK(BM_EmbreeBuildTitleRobust)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A frame's ray structure of the title through the Embree engine, as a frame in which every
// object moved builds it: each object's world triangles and face boxes, its Embree geometry, and
// the pass's scene over them (on the engine's device, which builds on all cores).
void BM_EngineBuildTitle(benchmark::State& state) {
    if (!kEmbreeRayEngineBuilt || titleMesh().empty()) {
        state.SkipWithError("no Embree engine, or the title's font is not installed");
        return;
    }
    RayTestScene scene;
    for (const Triangles& object : titleObjectMeshes())
        scene.add(object);
    for (auto _ : state) {
        for (auto& object : scene.objects)
            object->dropRayData();
        scene.rebuild(RayEngine::embree);
        benchmark::DoNotOptimize(scene.getRayEmbreeIndex());
    }
    state.counters["objects"] = static_cast<double>(scene.objects.size());
    state.counters["faces"] = static_cast<double>(titleMesh().size());
}
BENCHMARK(BM_EngineBuildTitle)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same for the 180,000-triangle mesh alone: a pass of that object walks the object's own
// scene.
void BM_EngineBuild(benchmark::State& state) {
    if (!kEmbreeRayEngineBuilt) {
        state.SkipWithError("the program is built without the Embree engine");
        return;
    }
    RayTestScene scene;
    scene.add(mesh());
    for (auto _ : state) {
        scene.objects[0]->dropRayData();
        scene.rebuild(RayEngine::embree);
        benchmark::DoNotOptimize(scene.getRayEmbreeIndex());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mesh().size()));
}
BENCHMARK(BM_EngineBuild)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument 1: one thread, 0: all cores (the kd-tree builds on one thread only).
void BM_EmbreeBuild(benchmark::State& state) {
    const bool single = state.range(0) == 1;
    for (auto _ : state) {
        RTCScene scene = buildEmbreeScene(mesh(), single);
        rtcReleaseScene(scene);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mesh().size()));
    state.SetLabel(single ? "one thread" : "all cores");
}
BENCHMARK(BM_EmbreeBuild)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

// ------------------------------------------------------------------------------ rays
// Argument 0: 0 coherent, 1 random rays. Argument 1: 1 one thread, 0 all cores.

template <class Trace>
void runRays(benchmark::State& state, Trace&& trace) {
    const std::vector<Ray>& rays = raysOf(static_cast<int>(state.range(0)));
    const bool single = state.range(1) == 1;
    const int count = static_cast<int>(rays.size());
    long hits = 0;
    for (auto _ : state) {
        hits = 0;
        if (single) {
            for (int i = 0; i < count; ++i)
                hits += trace(rays[i]);
        } else {
#pragma omp parallel for schedule(dynamic, 256) reduction(+ : hits)
            for (int i = 0; i < count; ++i)
                hits += trace(rays[i]);
        }
    }
    state.counters["hit_fraction"] = static_cast<double>(hits) / count;
    state.counters["threads"] = single ? 1 : omp_get_max_threads();
    state.SetItemsProcessed(state.iterations() * count);
    state.SetLabel(std::string(state.range(0) == 0 ? "coherent" : "random") +
                   (single ? ", one thread" : ", all cores"));
}

void BM_KdTreeNearest(benchmark::State& state) {
    RayTestScene& scene = kdScene();
    runRays(state, [&](const Ray& r) {
        double distance;
        return queryNearest(scene, r, distance) ? 1 : 0;
    });
}
BENCHMARK(BM_KdTreeNearest)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_EmbreeNearest(benchmark::State& state) {
    RTCScene scene = embreeScene();
    runRays(state, [&](const Ray& r) {
        float distance;
        return embreeNearest(scene, r, distance) ? 1 : 0;
    });
}
BENCHMARK(BM_EmbreeNearest)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Argument 2: 0 the robust test, 1 the robust test under an instance (one thread only).
void BM_EmbreeRulesNearest(benchmark::State& state) {
    RTCScene scene = embreeScene(static_cast<int>(state.range(2)));
    runRays(state, [&](const Ray& r) {
        float distance;
        return embreeNearest(scene, r, distance) ? 1 : 0;
    });
    state.SetLabel(std::string(state.range(0) == 0 ? "coherent" : "random") +
                   (state.range(2) == 0 ? ", one thread, robust" : ", one thread, robust, instanced"));
}
BENCHMARK(BM_EmbreeRulesNearest)
    ->ArgsProduct({{0, 1}, {1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The program's query with the Embree engine, beside bare Embree above.
void BM_EngineNearest(benchmark::State& state) {
    if (!kEmbreeRayEngineBuilt) {
        state.SkipWithError("the program is built without the Embree engine");
        return;
    }
    RayTestScene& scene = engineScene();
    runRays(state, [&](const Ray& r) {
        double distance;
        return queryNearest(scene, r, distance) ? 1 : 0;
    });
}
BENCHMARK(BM_EngineNearest)
    ->ArgsProduct({{0, 1}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ------------------------------------------------------------------------------ flat or instanced
// What decides how a large object goes into a pass's Embree scene: the mesh beside one small far
// triangle (so that the pass is not the mesh's alone and walks a scene of its own), the mesh's
// triangles built into the pass's tree (argument "form" 0) or the mesh placed as an instance of its
// own scene (1), which the mesh keeps from pass to pass. The build rows give what a pass pays for
// the flat form, the ray rows what the instance level costs the rays.
int formThreshold(int instanced) {
    return instanced == 1 ? 0 : std::numeric_limits<int>::max();
}

RayTestScene& formScene(int instanced) {
    auto make = [](int form) {
        auto* s = new RayTestScene;
        s->add(mesh());
        s->add({{{100, 100, 100}, {100.1, 100, 100}, {100, 100.1, 100}}});
        s->rebuild(RayEngine::embree, formThreshold(form));
        return s;
    };
    static RayTestScene* scenes[] = {make(0), make(1)};
    return *scenes[instanced];
}

// A pass's build of its scene over the two objects, whose ray data are kept. Argument: the form.
void BM_EngineFormBuild(benchmark::State& state) {
    if (!kEmbreeRayEngineBuilt) {
        state.SkipWithError("the program is built without the Embree engine");
        return;
    }
    const int form = static_cast<int>(state.range(0));
    RayTestScene& scene = formScene(form);
    for (auto _ : state) {
        scene.rebuild(RayEngine::embree, formThreshold(form));
        benchmark::DoNotOptimize(scene.getRayEmbreeIndex());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(mesh().size()));
    state.SetLabel(form == 1 ? "instanced" : "flat");
}
BENCHMARK(BM_EngineFormBuild)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Argument 2: the form; the distance only is asked, so that the rows differ by the scene alone.
void BM_EngineFormNearest(benchmark::State& state) {
    if (!kEmbreeRayEngineBuilt) {
        state.SkipWithError("the program is built without the Embree engine");
        return;
    }
    RayTestScene& scene = formScene(static_cast<int>(state.range(2)));
    runRays(state, [&](const Ray& r) {
        TraceRay ray;
        ray.origin = r.origin;
        ray.direction = r.direction;
        ray.flags[TraceRay::kFlagDistanceOnly] = 1;
        return castSceneRay(ray, scene, 0) ? 1 : 0;
    });
    state.SetLabel(std::string(state.range(0) == 0 ? "coherent" : "random") +
                   (state.range(2) == 1 ? ", instanced" : ", flat"));
}
BENCHMARK(BM_EngineFormNearest)
    ->ArgsProduct({{0, 1}, {1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The object's face tree alone (no scene level), on one thread, with what a ray visits on average.
void BM_KdFaceTreeNearest(benchmark::State& state) {
    RayTestScene& scene = kdScene();
    const raytest::TriangleRayObject& object = *scene.objects[0];
    const KdTree& tree = *object.faceTree();
    const std::vector<Ray>& rays = raysOf(static_cast<int>(state.range(0)));
    KdStack stack;
    long hits = 0;
    for (auto _ : state) {
        stack.resetCounters();
        hits = 0;
        for (const Ray& r : rays) {
            TraceRay ray;
            ray.origin = r.origin;
            ray.direction = r.direction;
            hits += tree.traverseObjects(&ray, stack, r.origin, r.direction, intersectFaceCallback,
                                         0, false);
        }
    }
    double count = static_cast<double>(rays.size());
    state.counters["nodes_per_ray"] = stack.nodesTraversed / count;
    state.counters["leaves_per_ray"] = stack.leavesTraversed / count;
    state.counters["faces_per_ray"] = stack.objectsTested / count;
    state.counters["hit_fraction"] = hits / count;
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(rays.size()));
}
BENCHMARK(BM_KdFaceTreeNearest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Both answer the same rays alike: the share of rays on which they differ in hitting or in the
// distance (beyond Embree's single precision).
void BM_AgreementWithEmbree(benchmark::State& state) {
    RayTestScene& scene = kdScene();
    RTCScene embree = embreeScene();
    const std::vector<Ray>& rays = raysOf(static_cast<int>(state.range(0)));
    long differ = 0;
    for (auto _ : state) {
        differ = 0;
        for (const Ray& r : rays) {
            double kd;
            float em;
            bool a = queryNearest(scene, r, kd);
            bool b = embreeNearest(embree, r, em);
            if (a != b || (a && std::fabs(kd - em) > 1e-4 * (1 + kd))) ++differ;
        }
    }
    state.counters["differing_fraction"] = static_cast<double>(differ) / rays.size();
}
BENCHMARK(BM_AgreementWithEmbree)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
