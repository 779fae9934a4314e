// The ray tracer on the title scene: 20 bevelled characters of a real font, a sphere and a floor,
// a directional and a point light with traced shadows, ambient occlusion per shaded sample, a
// glossy (reflecting) text material, at 1920 x 1080. One frame per iteration at anti-alias levels
// 1 and 3 on 1, 2, 4 and 8 threads, through the kd-trees and through the build's engine (the
// pass's preparation included: the scene's tree, the lights, the materials' warm-up); the rays per
// second count the camera, shadow and reflected rays the frame casts (counted in a separate run;
// the occlusion rays, asked of the scene directly, are left out of the count). Beside it the
// frame's primary rays alone (one per pixel centre) through the program's query ("ours") and
// through Intel Embree on the same triangles ("reference"), with the ratio of their times; the
// same for random rays among the characters. "Ours" is the engine the build chose
// (render/ray_engine.h); "ours_distance_only" asks it only for the distance, object and face;
// "embree_robust" is bare Embree under the robust triangle test the engine uses, with every
// object's triangles in one scene as the engine's pass holds the title; "embree_robust_instanced"
// also holds each object in a scene of its own placed as an instance, as the engine places only
// its large objects; "embree_pass_scene" is bare Embree on the scene the engine built for the
// pass. Between them they split the gap into what describing the hit, the interface, the instance
// level, the pass scene's build and the robust test cost. Built only when Embree is installed
// (Debian's libembree-dev).

#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_ratio.h"
#include "bench/embree_rays.h"
#include "core/matrix_ops.h"
#include "core/output_port.h"
#include "core/vector_ops.h"
#include "geometry/packed_obj_db.h"
#include "materials/raster_image.h"
#include "objects/base/object_ports.h"
#include "render/embree_ray_query.h"
#include "render/ray_engine.h"
#include "render/sampling_scene.h"
#include "render/scene_ray_distances.h"
#include "render/scene_ray_query.h"
#include "render/software/ray_tracer.h"
#include "render/software/sampling_job.h"
#include "render/software/sampling_preparation.h"
#include "tests/support/counting_material_rays.h"
#include "tests/support/render_test_scene.h"

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;
constexpr const char* kTitle = "TitleRenderBench2024";

// ------------------------------------------------------------------------------ the scene

rendertest::RenderTestScene* titleScene() {
    static std::unique_ptr<rendertest::RenderTestScene> made = [] {
        rendertest::SceneOptions options;
        options.text = kTitle;
        options.reflectiveText = true;
        std::string why;
        auto scene = rendertest::RenderTestScene::make(options, why);
        if (!scene) {
            std::fprintf(stderr, "no title scene: %s\n", why.c_str());
            return scene;
        }
        scene->objectServices.shadowSettings.rayTraceShadows = true;
        return scene;
    }();
    return made.get();
}

ViewRenderParams frameParams(int antiAlias) {
    ViewRenderParams params;
    params.renderMethod = 3;
    params.outputWidth = params.frameWidth = kWidth;
    params.outputHeight = params.frameHeight = kHeight;
    params.antiAliasLevel = antiAlias;
    // Occlusion per shaded sample: each camera hit also casts the occlusion rays.
    params.ambientOcclusion = 3;
    return params;
}

// One pass: the preparation, the frame, the pass's end. With an engine other than the build's,
// the prepared scene's ray structure is built again with that engine before the frame (the
// objects keep its face indices from pass to pass, as they keep the build's own).
int renderPass(SceneX& scene, const ViewRenderParams& params, RasterImage& image,
               RayTraceCounts* counts, RayEngine engine = kConfiguredRayEngine) {
    prepareSceneForSampling(scene, params, false);
    SamplingScene* prepared = findSamplingScene(&scene);
    if (engine != kConfiguredRayEngine && prepared && prepared->rays) {
        const std::vector<int> indices = prepared->rays->objectIndices();
        prepared->rays = std::make_unique<SceneRayTree>(scene, indices, engine);
    }
    warmUpObjectMaterials(samplingObjectsAt(scene, collectSamplingObjects(scene, params)));
    SamplingJob job;
    job.image = &image;
    job.scene = &scene;
    job.params = std::make_unique<ViewRenderParams>(params);
    int result;
    {
        PortFreeze frozen;
        result = rayTraceFrame(job, counts);
    }
    releaseSamplingPreparation(scene);
    return result;
}

// The services counting the shadow rays they answer (the reflected ones: CountingMaterialRays).
class CountingObjects : public RenderObjectServices {
  public:
    bool traceShadowRay(Scene* scene, const Vector3& origin, const Vector3& direction,
                        double maxDistance, bool firstHitOnly, double& hitDistance,
                        double* hitOpacity) override {
        rays.fetch_add(1, std::memory_order_relaxed);
        return RenderObjectServices::traceShadowRay(scene, origin, direction, maxDistance,
                                                    firstHitOnly, hitDistance, hitOpacity);
    }
    std::atomic<long> rays{0};
};

// Every ray one frame casts at the level.
long raysPerFrame(int antiAlias) {
    static long counted[8] = {};
    if (counted[antiAlias]) return counted[antiAlias];
    rendertest::RenderTestScene* title = titleScene();
    CountingObjects objects;
    objects.shadowSettings = title->objectServices.shadowSettings;
    CountingMaterialRays materials;
    ScopedService<ObjectServices> countObjects(objects);
    ScopedService<MaterialServices> countMaterials(materials);
    RasterImage image(kWidth, kHeight, RasterImage::kFloatRGBA);
    RayTraceCounts counts;
    renderPass(*title->scene, frameParams(antiAlias), image, &counts);
    counted[antiAlias] = counts.cameraRays + objects.rays.load() + materials.rays.load();
    std::printf("level %d: %ld camera rays (%ld pixels supersampled), %ld shadow rays, %ld "
                "reflected rays\n",
                antiAlias, counts.cameraRays, counts.supersampledPixels, objects.rays.load(),
                materials.rays.load());
    return counted[antiAlias];
}

// ------------------------------------------------------------------------------ frames
// Argument 0: the anti-alias level; argument 1: the threads; argument 2: the engine (0 the
// kd-trees, 1 the build's engine).

void BM_RayTraceFrame(benchmark::State& state) {
    rendertest::RenderTestScene* title = titleScene();
    if (!title) {
        state.SkipWithError("the font is not installed");
        return;
    }
    const int antiAlias = int(state.range(0));
    const int threads = int(state.range(1));
    const long rays = raysPerFrame(antiAlias);
    const RayEngine engine = state.range(2) == 0 ? RayEngine::kdTree : kConfiguredRayEngine;
    const ViewRenderParams params = frameParams(antiAlias);
    RasterImage image(kWidth, kHeight, RasterImage::kFloatRGBA);
    const int saved = omp_get_max_threads();
    omp_set_num_threads(threads);
    for (auto _ : state)
        benchmark::DoNotOptimize(renderPass(*title->scene, params, image, nullptr, engine));
    omp_set_num_threads(saved);
    state.SetItemsProcessed(state.iterations() * rays);
    state.counters["rays_per_frame"] = double(rays);
    state.counters["threads"] = threads;
    state.SetLabel(engine == RayEngine::kdTree ? "kd-trees" : "Embree");
}
BENCHMARK(BM_RayTraceFrame)
    ->ArgsProduct({{1, 3}, {1, 2, 4, 8}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ------------------------------------------------------------------------------ primary rays

struct PrimaryRay {
    Vector3 origin;
    Vector3 direction;
};

// The frame's camera rays through the pixel centres, as the ray tracer makes them.
const std::vector<PrimaryRay>& primaryRays() {
    static const std::vector<PrimaryRay> rays = [] {
        std::vector<PrimaryRay> out;
        rendertest::RenderTestScene* title = titleScene();
        if (!title) return out;
        Camera& camera = *title->camera;
        const double saved = camera.getAspect();
        camera.setAspect(double(kWidth) / kHeight);
        const Matrix4 world = camera.getWorldMatrix();
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) {
                const Camera::Ray view = camera.getViewRay((x + 0.5) / kWidth, (y + 0.5) / kHeight);
                const Vector3 origin = transformPoint(world, view.nearPoint);
                out.push_back({origin, normalizeVector3(subtractVectors3(
                                           transformPoint(world, view.farPoint), origin))});
            }
        }
        camera.setAspect(saved);
        return out;
    }();
    return rays;
}

// Rays from points among the characters in directions uniform over the sphere, as many as a
// quarter of the frame's pixels.
const std::vector<PrimaryRay>& randomRays() {
    static const std::vector<PrimaryRay> rays = [] {
        std::vector<PrimaryRay> out;
        rendertest::RenderTestScene* title = titleScene();
        if (!title) return out;
        Bounds3D box;
        for (Object* character : title->characters) {
            Bounds3D own;
            character->getWorldBounds(own, kQualityRender);
            extendBox(box, own);
        }
        std::mt19937 random(2024);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        std::normal_distribution<double> gauss;
        for (int i = 0; i < kWidth * kHeight / 4; ++i) {
            const Vector3 origin = {box.minX + unit(random) * (box.maxX - box.minX),
                                    box.minY + unit(random) * (box.maxY - box.minY),
                                    box.minZ + unit(random) * (box.maxZ - box.minZ)};
            out.push_back(
                {origin, normalizeVector3({gauss(random), gauss(random), gauss(random)})});
        }
        return out;
    }();
    return rays;
}

// Ray set 0: the camera rays; 1: the random rays.
template <class Trace>
void runPrimaryRays(benchmark::State& state, int threads, Trace&& trace) {
    const std::vector<PrimaryRay>& rays = state.range(0) == 0 ? primaryRays() : randomRays();
    const int count = int(rays.size());
    long hits = 0;
    for (auto _ : state) {
        hits = 0;
#pragma omp parallel for num_threads(threads) schedule(dynamic, 256) reduction(+ : hits)
        for (int i = 0; i < count; ++i)
            hits += trace(rays[size_t(i)]);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["hit_fraction"] = double(hits) / count;
    state.counters["threads"] = threads;
}

// The scene's tree as a pass prepares it, kept for the primary-ray runs.
SceneRayTree* preparedTree() {
    static SceneRayTree* tree = [] () -> SceneRayTree* {
        rendertest::RenderTestScene* title = titleScene();
        if (!title) return nullptr;
        prepareSceneForSampling(*title->scene, frameParams(1), true);
        return findSamplingScene(title->scene.get())->rays.get();
    }();
    return tree;
}

// distanceOnly: the query asked only for the nearest hit's distance, object and face, as ambient
// occlusion asks it; beside the full query it tells what describing the hit costs.
void primaryRaysOurs(benchmark::State& state, int threads, bool distanceOnly) {
    SceneRayTree* tree = preparedTree();
    if (!tree) {
        state.SkipWithError("the font is not installed");
        return;
    }
    runPrimaryRays(state, threads, [&](const PrimaryRay& r) {
        TraceRay ray;
        ray.origin = r.origin;
        ray.direction = r.direction;
        ray.flags[TraceRay::kFlagDistanceOnly] = distanceOnly ? 1 : 0;
        return castSceneRay(ray, *tree, 0.0) ? 1 : 0;
    });
}

// How bare Embree holds the title's triangles: as it comes (one scene), under the robust triangle
// test the engine asks for, or also with each object in a scene of its own placed as an instance
// in the top scene, as the engine places large objects.
enum class EmbreeLayout { plain, robust, robustInstanced };

// The same triangles (every object's render geometry in the world) in Embree.
RTCScene buildTitleEmbreeScene(EmbreeLayout layout) {
    RTCDevice device = rtcNewDevice(nullptr);
    RTCScene made = rtcNewScene(device);
    if (layout == EmbreeLayout::robust) rtcSetSceneFlags(made, RTC_SCENE_FLAG_ROBUST);
    SceneX& s = *titleScene()->scene;
    for (int i = 0; i < s.getMemberCount(kMemberTypeObject); ++i) {
        Object* object = Object::fromMember(s.getMember(kMemberTypeObject, i));
        const PackedObjDB* mesh = object->getDynamicGeometry(kQualityRender, nullptr);
        if (!mesh || mesh->getFaceCount() == 0) continue;
        const Matrix4 world = object->getWorldMatrix();
        std::vector<unsigned> triangles;
        for (int f = 0; f < mesh->getFaceCount(); ++f) {
            const PackedElement& e = mesh->elements[f];
            for (int k = 0; k + 2 < int(e.count); ++k)
                for (int c : {0, k + 1, k + 2})
                    triangles.push_back(unsigned(mesh->corners[int(e.first) + c]));
        }
        RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
        auto* vertices = static_cast<float*>(
            rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3,
                                    3 * sizeof(float), size_t(mesh->getVertexCount())));
        for (int v = 0; v < mesh->getVertexCount(); ++v) {
            const PackedVertex& p = mesh->vertices[v];
            const Vector3 w = transformPoint(world, {p.x, p.y, p.z});
            for (int k = 0; k < 3; ++k)
                vertices[3 * v + k] = float(w[k]);
        }
        auto* indices = static_cast<unsigned*>(
            rtcSetNewGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3,
                                    3 * sizeof(unsigned), triangles.size() / 3));
        std::copy(triangles.begin(), triangles.end(), indices);
        rtcCommitGeometry(geometry);
        if (layout != EmbreeLayout::robustInstanced) {
            rtcAttachGeometry(made, geometry);
            rtcReleaseGeometry(geometry);
            continue;
        }
        RTCScene own = rtcNewScene(device);
        rtcSetSceneFlags(own, RTC_SCENE_FLAG_ROBUST);
        rtcAttachGeometry(own, geometry);
        rtcReleaseGeometry(geometry);
        rtcCommitScene(own);
        static constexpr float kIdentity[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
        RTCGeometry instance = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_INSTANCE);
        rtcSetGeometryInstancedScene(instance, own);
        rtcSetGeometryTransform(instance, 0, RTC_FORMAT_FLOAT3X4_COLUMN_MAJOR, kIdentity);
        rtcCommitGeometry(instance);
        rtcAttachGeometry(made, instance);
        rtcReleaseGeometry(instance);
        rtcReleaseScene(own);
    }
    rtcCommitScene(made);
    return made;
}

RTCScene embreeScene(EmbreeLayout layout) {
    static RTCScene scenes[] = {buildTitleEmbreeScene(EmbreeLayout::plain),
                                buildTitleEmbreeScene(EmbreeLayout::robust),
                                buildTitleEmbreeScene(EmbreeLayout::robustInstanced)};
    return scenes[int(layout)];
}

void primaryRaysEmbree(benchmark::State& state, int threads, EmbreeLayout layout) {
    if (!titleScene()) {
        state.SkipWithError("the font is not installed");
        return;
    }
    RTCScene scene = embreeScene(layout);
    runPrimaryRays(state, threads, [&](const PrimaryRay& r) {
        float distance;
        return embreerays::nearest(scene, r.origin, r.direction, distance) ? 1 : 0;
    });
}
}  // namespace

// Bare Embree on the scene the engine built for the pass: beside "embree_robust" it tells what
// the pass scene's build settings cost the rays, beside "ours_distance_only" what the interface
// adds.
void primaryRaysPassScene(benchmark::State& state, int threads) {
    SceneRayTree* tree = preparedTree();
    const EmbreeSceneIndex* index = tree ? tree->getRayEmbreeIndex() : nullptr;
    if (!index) {
        state.SkipWithError("the font is not installed, or the build has no Embree engine");
        return;
    }
    runPrimaryRays(state, threads, [&](const PrimaryRay& r) {
        float distance;
        return embreerays::nearest(index->handle(), r.origin, r.direction, distance) ? 1 : 0;
    });
}

// The camera rays and the random rays through the program's query ("ours": the engine the build
// chose) and through bare Embree ("reference"), on one thread and on eight; the ratio lines after
// the table give Embree's time over ours.
int main(int argc, char** argv) {
    for (int set : {0, 1}) {
        for (int threads : {1, 8}) {
            const std::string name = std::string(set == 0 ? "PrimaryRays_" : "RandomRays_") +
                                     std::to_string(threads) + "_threads";
            for (bool distanceOnly : {false, true})
                benchmark::RegisterBenchmark(
                    (name + (distanceOnly ? "/ours_distance_only" : "/ours")).c_str(),
                    primaryRaysOurs, threads, distanceOnly)
                    ->Arg(set)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            const std::pair<const char*, EmbreeLayout> layouts[] = {
                {"/reference", EmbreeLayout::plain},
                {"/embree_robust", EmbreeLayout::robust},
                {"/embree_robust_instanced", EmbreeLayout::robustInstanced}};
            for (const auto& [suffix, layout] : layouts)
                benchmark::RegisterBenchmark((name + suffix).c_str(), primaryRaysEmbree, threads,
                                             layout)
                    ->Arg(set)
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
            benchmark::RegisterBenchmark((name + "/embree_pass_scene").c_str(),
                                         primaryRaysPassScene, threads)
                ->Arg(set)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    return benchratio::runWithRatios(argc, argv);
}

// ------------------------------------------------------------------------------ occlusion rays
// The occlusion rays of the frame's points: where every fourth camera ray of every fourth row
// meets the scene, the direction set of argument 0 turned to the surface's normal (those above
// the tangent plane), from just off the point, within the frame's occluding distance; argument 1:
// 0 each ray cast alone, 1 each point's rays cast together (castSceneRayDistances). On one
// thread; the rays per second count the rays cast.

namespace {

struct OcclusionBundle {
    std::vector<Vector3> origins;
    std::vector<Vector3> directions;
};

const std::vector<OcclusionBundle>& occlusionBundles(int rayCount) {
    static std::vector<OcclusionBundle> made[257];
    std::vector<OcclusionBundle>& bundles = made[rayCount];
    if (!bundles.empty()) return bundles;
    SceneRayTree* tree = preparedTree();
    const std::vector<PrimaryRay>& rays = primaryRays();
    for (int y = 0; y < kHeight; y += 4) {
        for (int x = 0; x < kWidth; x += 4) {
            const PrimaryRay& r = rays[size_t(y) * kWidth + size_t(x)];
            TraceRay hit;
            hit.origin = r.origin;
            hit.direction = r.direction;
            if (!castSceneRay(hit, *tree, 0.0)) continue;
            Vector3 normal = {hit.hitData[TraceRay::kHitNormal],
                              hit.hitData[TraceRay::kHitNormal + 1],
                              hit.hitData[TraceRay::kHitNormal + 2]};
            if (dotVector3(normal, r.direction) > 0.0)
                normal = {-normal[0], -normal[1], -normal[2]};
            const Vector3 point = {hit.hitData[TraceRay::kHitPoint],
                                   hit.hitData[TraceRay::kHitPoint + 1],
                                   hit.hitData[TraceRay::kHitPoint + 2]};
            const Matrix4 turn = makeRotationBetweenVectors({0, 1, 0}, normalizeVector3(normal));
            OcclusionBundle bundle;
            for (const Vector3& d : occlusionDirectionSet(rayCount)) {
                const Vector3 direction = transformVector(turn, d);
                if (dotVector3(direction, normal) <= 0.0) continue;
                bundle.origins.push_back({point[0] + 0.01 * direction[0],
                                          point[1] + 0.01 * direction[1],
                                          point[2] + 0.01 * direction[2]});
                bundle.directions.push_back(direction);
            }
            bundles.push_back(std::move(bundle));
        }
    }
    return bundles;
}

void BM_OcclusionRays(benchmark::State& state) {
    if (!titleScene()) {
        state.SkipWithError("the font is not installed");
        return;
    }
    SceneRayTree& tree = *preparedTree();
    const std::vector<OcclusionBundle>& bundles = occlusionBundles(int(state.range(0)));
    const bool together = state.range(1) == 1;
    const double limit = frameParams(1).ambientDistance;
    TraceRay like;
    like.flags[TraceRay::kFlagDistanceOnly] = 1;
    long cast = 0, hits = 0;
    std::vector<RayDistance> answers(256);
    for (auto _ : state) {
        for (const OcclusionBundle& b : bundles) {
            const int n = int(b.origins.size());
            if (together) {
                castSceneRayDistances(like, b.origins.data(), b.directions.data(), n, tree, limit,
                                      answers.data());
                for (int i = 0; i < n; ++i)
                    hits += answers[size_t(i)].object != nullptr;
            } else {
                for (int i = 0; i < n; ++i) {
                    TraceRay ray = like;
                    ray.origin = b.origins[size_t(i)];
                    ray.direction = b.directions[size_t(i)];
                    hits += castSceneRay(ray, tree, limit);
                }
            }
            cast += n;
        }
    }
    state.SetItemsProcessed(cast);
    state.counters["hit_fraction"] = cast ? double(hits) / double(cast) : 0.0;
    state.SetLabel(together ? "together" : "alone");
}
BENCHMARK(BM_OcclusionRays)
    ->ArgsProduct({{16, 64}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
