// Distance-only rays cast together (castSceneRayDistances) must answer exactly as each ray cast
// alone through castSceneRay: the same hit or miss, the same distance to the last bit, the same
// object and face, whatever batch the ray came in and whichever engine answers. The rays are
// those that find the differences of a packet kernel if any: bundles over the hemisphere from
// surface points (as ambient occlusion casts them), rays through the shared edges and corners of
// a grid and along its plane, rays ending just before and just after a face, rays from inside
// closed meshes, unusable rays mixed in, ignore lists and rays too deep. Then ambient occlusion,
// which casts its rays that way, against the same sum taken one ray at a time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "render/object_ray_data.h"
#include "render/ray_engine.h"
#include "render/sampling_scene.h"
#include "render/scene_ray_distances.h"
#include "render/scene_ray_query.h"
#include "render/software/ray_tracer.h"
#include "render/software/sampling_preparation.h"
#include "tests/render/ray_trace_fixture.h"
#include "tests/support/ray_test_meshes.h"
#include "tests/support/render_test_scene.h"

namespace {

struct PacketTestRay {
    Vector3 origin;
    Vector3 direction;
};
using PacketTestRays = std::vector<PacketTestRay>;

// The batch sizes the rays are cast in: single rays, part packets of each width, full packets
// and more than one packet with a remainder.
constexpr int kPacketTestBatches[] = {1, 3, 5, 8, 13, 16, 37, 100};

// Every ray alone and in batches of each size; true answers counted, so that a table row whose
// rays all miss cannot pass unnoticed.
int expectBatchesAnswerAsAlone(RayTracedScene& scene, const PacketTestRays& rays,
                               double maxDistance, const TraceRay& like = TraceRay()) {
    std::vector<RayDistance> alone(rays.size());
    int hits = 0;
    for (size_t i = 0; i < rays.size(); ++i) {
        TraceRay ray = like;
        ray.flags[TraceRay::kFlagDistanceOnly] = 1;
        ray.origin = rays[i].origin;
        ray.direction = rays[i].direction;
        if (!castSceneRay(ray, scene, maxDistance)) continue;
        alone[i] = {ray.distance, ray.hitObject, ray.objectIndex, ray.hitElement};
        ++hits;
    }
    std::vector<Vector3> origins, directions;
    for (const PacketTestRay& r : rays) {
        origins.push_back(r.origin);
        directions.push_back(r.direction);
    }
    for (int batch : kPacketTestBatches) {
        std::vector<RayDistance> together(rays.size());
        for (size_t first = 0; first < rays.size(); first += size_t(batch)) {
            const int n = int(std::min(rays.size() - first, size_t(batch)));
            castSceneRayDistances(like, &origins[first], &directions[first], n, scene, maxDistance,
                                  &together[first]);
        }
        for (size_t i = 0; i < rays.size(); ++i) {
            SCOPED_TRACE("batch " + std::to_string(batch) + " ray " + std::to_string(i));
            EXPECT_EQ(together[i].object, alone[i].object);
            if (!alone[i].object || together[i].object != alone[i].object) continue;
            EXPECT_EQ(together[i].distance, alone[i].distance);
            EXPECT_EQ(together[i].objectIndex, alone[i].objectIndex);
            EXPECT_EQ(together[i].face, alone[i].face);
        }
    }
    return hits;
}

// The occlusion set of count directions over the hemisphere around the normal, each ray starting
// just off the point, as ambient occlusion casts them.
void addHemisphere(PacketTestRays& rays, const Vector3& point, const Vector3& normal, int count) {
    const Matrix4 turn = makeRotationBetweenVectors({0, 1, 0}, normalizeVector3(normal));
    for (const Vector3& d : occlusionDirectionSet(count)) {
        const Vector3 r = transformVector(turn, d);
        rays.push_back({raytest::add(point, raytest::scale(r, 0.01)), r});
    }
}

// Hemispheres from the points where rays from above the box (and from its side) meet the
// scene's surfaces, and rays from random points in the box in random directions (inside closed
// objects, too).
PacketTestRays surfaceBundlesAndRandomRays(RayTracedScene& scene, const Bounds3D& box,
                                           unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    auto inside = [&] {
        return Vector3{box.minX + unit(random) * (box.maxX - box.minX),
                       box.minY + unit(random) * (box.maxY - box.minY),
                       box.minZ + unit(random) * (box.maxZ - box.minZ)};
    };
    const double size = box.maxX - box.minX + box.maxY - box.minY + box.maxZ - box.minZ;
    PacketTestRays rays;
    int bundles = 0;
    for (int i = 0; i < 400 && bundles < 40; ++i) {
        TraceRay probe;
        const Vector3 target = inside();
        probe.origin = raytest::add(target, raytest::scale(raytest::randomDirection(random), size));
        probe.direction = raytest::sub(target, probe.origin);
        if (!castSceneRay(probe, scene, 0.0)) continue;
        const Vector3 point = raytest::pointOnRay(probe, probe.distance);
        Vector3 normal = {probe.hitData[TraceRay::kHitNormal],
                          probe.hitData[TraceRay::kHitNormal + 1],
                          probe.hitData[TraceRay::kHitNormal + 2]};
        if (dotVector3(normal, probe.direction) > 0) normal = raytest::scale(normal, -1.0);
        addHemisphere(rays, point, normal, bundles++ % 2 ? 16 : 64);
    }
    EXPECT_EQ(bundles, 40);
    for (int i = 0; i < 300; ++i)
        rays.push_back({inside(), raytest::randomDirection(random)});
    return rays;
}

// The limits each ray set is cast under: none, a part of the scene, less than the nearest a face
// may be.
int expectAllLimitsAnswerAsAlone(RayTracedScene& scene, const PacketTestRays& rays, double size) {
    int hits = 0;
    for (double limit : {0.0, 0.2 * size, 0.0005}) {
        SCOPED_TRACE("limit " + std::to_string(limit));
        hits += expectBatchesAnswerAsAlone(scene, rays, limit);
    }
    return hits;
}

// The engines the program is built with: the kd-trees always, Embree when it was installed.
std::vector<RayEngine> packetTestEngines() {
    if (!kEmbreeRayEngineBuilt) return {RayEngine::kdTree};
    return {RayEngine::kdTree, RayEngine::embree};
}

const char* packetTestEngineName(RayEngine engine) {
    return engine == RayEngine::kdTree ? "kd-trees" : "Embree";
}

// The real objects of a prepared scene, through each engine's index.
void expectPreparedSceneAnswersAsAlone(SceneX& scene, int minimumHits) {
    prepareSceneForSampling(scene, raytrace::frameParams(8, 8), true);
    const SamplingScene* prepared = findSamplingScene(&scene);
    ASSERT_TRUE(prepared && prepared->rays);
    const std::vector<int> indices = prepared->rays->objectIndices();
    for (RayEngine engine : packetTestEngines()) {
        SCOPED_TRACE(packetTestEngineName(engine));
        SceneRayTree rays(scene, indices, engine);
        const Bounds3D box = raytest::rayObjectsBox(rays, indices);
        const double size = box.maxX - box.minX;
        const PacketTestRays bundles = surfaceBundlesAndRandomRays(rays, box, 21);
        EXPECT_GT(expectAllLimitsAnswerAsAlone(rays, bundles, size), minimumHits);
    }
    releaseSamplingPreparation(scene);
}

}  // namespace

TEST(RayPackets, ATitleOfExtrudedCharacters) {
    rendertest::SceneOptions options;
    options.text = "Quick Bevel Title 20";
    options.withFloor = false;  // its box would leave the characters a speck of the rays
    std::string why;
    auto made = rendertest::RenderTestScene::make(options, why);
    if (!made) GTEST_SKIP() << why;
    expectPreparedSceneAnswersAsAlone(*made->scene, 600);
}

TEST(RayPackets, Primitives) {
    raytrace::Stage stage;
    Scene* scene = stage.scene.get();
    ObjectP::createSphereObject(scene, "Sphere", 20)->getTransform().setTranslate({0, 30, 0});
    ObjectP::createCylinderObject(scene, "Cylinder", 10, 40)
        ->getTransform()
        .setTranslate({50, 20, 0});
    ObjectP::createConeObject(scene, "Cone", 15, 30)->getTransform().setTranslate({-50, 15, 10});
    ObjectP::createCubeObject(scene, "Cube", 20, 25, 30)->getTransform().setTranslate({0, 12, 60});
    ObjectP::createPlaneObject(scene, "Plane", 60, 40, 0)
        ->getTransform()
        .setTranslate({0, 20, -60});
    ObjectP::createFloorObject(scene, "Floor", 160, 160, 0);
    expectPreparedSceneAnswersAsAlone(*stage.scene, 400);
}

TEST(RayPackets, TriangleMeshesEdgesAndInsides) {
    // A grid whose shared edges and corners the rays aim at, a torus the rays leave from inside,
    // and a cloud of small random triangles.
    for (RayEngine engine : packetTestEngines()) {
        SCOPED_TRACE(packetTestEngineName(engine));
        raytest::RayTestScene scene;
        scene.add(raytest::gridTriangles(8, 8.0, 0.0));
        scene.add(raytest::bumpyTorusTriangles(40, 20), makeTranslationMatrix(4.0, 4.0, 3.0));
        scene.add(raytest::randomTriangles(300, 8.0, 0.6, 5), makeTranslationMatrix(0, 0, 6.0));
        scene.rebuild(engine);

        PacketTestRays rays;
        // Straight down and slanted through every grid line crossing (a corner of up to six
        // triangles) and every cell's middle edge points; along the grid's own plane.
        for (int i = 0; i <= 8; ++i)
            for (int j = 0; j <= 8; ++j) {
                rays.push_back({{double(i), double(j), 2.0}, {0, 0, -1}});
                rays.push_back({{i + 0.5, double(j), 2.0}, {0, 0, -1}});
                rays.push_back({{i + 0.5, j + 0.5, 2.0}, {0.25, 0.25, -1}});
            }
        for (int j = 0; j <= 8; ++j)
            rays.push_back({{-1.0, double(j), 0.0}, {1, 0, 0}});
        // From the torus's tube outwards, and from the torus's centre through its hole.
        std::mt19937 random(9);
        for (int i = 0; i < 64; ++i)
            rays.push_back({{5.0, 4.0, 3.0}, raytest::randomDirection(random)});
        for (int i = 0; i < 16; ++i)
            rays.push_back({{4.0, 4.0, 3.0}, raytest::randomDirection(random)});
        // Unusable rays among them find nothing, as alone.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        rays.push_back({{1, 1, 2}, {0, 0, 0}});
        rays.push_back({{nan, 1, 2}, {0, 0, -1}});
        rays.push_back({{1, 1, 2}, {0, std::numeric_limits<double>::infinity(), -1}});

        const Bounds3D box = raytest::rayObjectsBox(scene, {0, 1, 2});
        int hits = expectAllLimitsAnswerAsAlone(scene, rays, 10.0);
        const PacketTestRays bundles = surfaceBundlesAndRandomRays(scene, box, 23);
        hits += expectAllLimitsAnswerAsAlone(scene, bundles, 10.0);
        EXPECT_GT(hits, 500);
    }
}

TEST(RayPackets, CoincidentFacesOfTwoObjects) {
    // Two grids in one plane, one over part of the other: the one-ray query chooses between their
    // faces by the tie rule, and the packets must answer every such ray as it does. Hemispheres
    // from above and below the shared part, and from points off it.
    for (RayEngine engine : packetTestEngines()) {
        SCOPED_TRACE(packetTestEngineName(engine));
        raytest::RayTestScene scene;
        scene.add(raytest::gridTriangles(4, 10.0, 0.0));
        scene.add(raytest::gridTriangles(3, 6.0, 0.0), makeTranslationMatrix(5.0, 3.0, 0.0));
        scene.rebuild(engine);
        PacketTestRays rays;
        for (double x : {5.7, 7.3, 9.1, 12.0})
            for (double y : {3.4, 6.2, 8.8}) {
                addHemisphere(rays, {x, y, 1.5}, {0, 0, -1}, 64);
                addHemisphere(rays, {x, y, -0.7}, {0, 0, 1}, 16);
            }
        EXPECT_GT(expectAllLimitsAnswerAsAlone(scene, rays, 10.0), 400);
    }
}

TEST(RayPackets, RaysEndingJustBeforeAndJustAfterAFace) {
    // Rays straight down onto the grid from 5 above: the face is 5 away, the limits straddle it
    // by less than a float's step at 5 and by more.
    for (RayEngine engine : packetTestEngines()) {
        SCOPED_TRACE(packetTestEngineName(engine));
        raytest::RayTestScene scene;
        scene.add(raytest::gridTriangles(4, 4.0, 0.0));
        scene.rebuild(engine);
        PacketTestRays rays;
        for (int i = 0; i < 20; ++i)
            rays.push_back({{0.1 + 0.19 * i, 0.3 + 0.17 * i, 5.0}, {0, 0, -1}});
        for (double limit : {4.999, 4.9999999, 5.0, 5.0000001, 5.001}) {
            SCOPED_TRACE("limit " + std::to_string(limit));
            expectBatchesAnswerAsAlone(scene, rays, limit);
        }
        EXPECT_EQ(expectBatchesAnswerAsAlone(scene, rays, 5.001), 20);
        EXPECT_EQ(expectBatchesAnswerAsAlone(scene, rays, 4.999), 0);
    }
}

TEST(RayPackets, RaysStartingAboutTheNearestDistanceOffAFace) {
    // A face nearer than kRayFaceMinDistance is passed for the one behind it: rays start at
    // heights about that distance over a grid with another grid 1 below.
    for (RayEngine engine : packetTestEngines()) {
        SCOPED_TRACE(packetTestEngineName(engine));
        raytest::RayTestScene scene;
        scene.add(raytest::gridTriangles(4, 4.0, 0.0));
        scene.add(raytest::gridTriangles(4, 4.0, -1.0));
        scene.rebuild(engine);
        PacketTestRays rays;
        for (double height : {0.00099, 0.0009999, 0.000999985, 0.001, 0.0010001, 0.00101})
            for (int i = 0; i < 6; ++i)
                rays.push_back({{0.1 + 0.61 * i, 0.3 + 0.53 * i, height}, {0, 0, -1}});
        EXPECT_EQ(expectBatchesAnswerAsAlone(scene, rays, 0.0), int(rays.size()));
    }
}

TEST(RayPackets, IgnoreListsAndDepthAnswerAsAlone) {
    // A fading pane over a wall: listed, the batch passes it (and its fragment) as a ray alone
    // does; rays deeper than the maximum depth find nothing.
    for (RayEngine engine : packetTestEngines()) {
        SCOPED_TRACE(packetTestEngineName(engine));
        raytest::RayTestScene scene;
        scene.add(raytest::gridTriangles(4, 10.0, 0.0));
        scene.add(raytest::gridTriangles(4, 10.0, 5.0));
        scene.add(raytest::gridTriangles(1, 10.0, 3.0));
        scene.objects[2]->setFragmentOf(scene.objects[1].get());
        scene.objects[1]->setFade(0.5);
        scene.objects[2]->setFade(0.5);
        scene.rebuild(engine);
        PacketTestRays rays;
        for (int i = 0; i < 24; ++i)
            rays.push_back({{0.3 + 0.4 * i, 9.5 - 0.35 * i, 9.0}, {0.01, 0.02, -1.0}});

        const RayTracedObject* listed[] = {scene.objects[1].get()};
        TraceRay passing;
        passing.ignoreList = listed;
        passing.ignoreCount = 1;
        EXPECT_EQ(expectBatchesAnswerAsAlone(scene, rays, 0.0, passing), 24);
        std::vector<Vector3> origins, directions;
        for (const PacketTestRay& r : rays) {
            origins.push_back(r.origin);
            directions.push_back(r.direction);
        }
        std::vector<RayDistance> answers(rays.size());
        castSceneRayDistances(passing, origins.data(), directions.data(), int(rays.size()), scene,
                              0.0, answers.data());
        for (const RayDistance& answer : answers)
            EXPECT_EQ(answer.objectIndex, 0u);

        TraceRay deep;
        deep.depth = getMaxRayDepth() + 1;
        EXPECT_EQ(expectBatchesAnswerAsAlone(scene, rays, 0.0, deep), 0);
        deep.depth = getMaxRayDepth();
        EXPECT_EQ(expectBatchesAnswerAsAlone(scene, rays, 0.0, deep), 24);
    }
}

namespace {

// Ambient occlusion as one ray at a time adds it up: each direction of the set turned so that +y
// is the normal, those above the tangent plane cast alone from just off the point, the mean of
// the occluder distances over the limit squared.
double occlusionOneRayAtATime(RayTracedScene& rays, int count, double limit, const Object& object,
                              const Vector3& surfaceNormal, const Vector3& point,
                              int excludedFace) {
    const Vector3 normal = normalizeVector3(surfaceNormal);
    const bool asIs = std::fabs(normal[1] - 1.0) < 0.00001;
    const bool negate = std::fabs(normal[1] + 1.0) < 0.00001;
    const Matrix4 turn = makeRotationBetweenVectors({0, 1, 0}, normal);
    const RayTracedObject* self = ObjectRayData::of(&object);
    const Vector3Array& set = occlusionDirectionSet(count);
    double sum = 0.0;
    for (const Vector3& d : set) {
        const Vector3 r = negate ? raytest::scale(d, -1.0) : asIs ? d : transformVector(turn, d);
        double visibility = 1.0;
        if (dotVector3(normal, r) > 0.0) {
            TraceRay ray;
            ray.origin = raytest::add(point, raytest::scale(r, 0.01));
            ray.direction = r;
            ray.flags[TraceRay::kFlagDistanceOnly] = 1;
            double reach = limit;
            if (castSceneRay(ray, rays, limit) && ray.distance < limit &&
                !(ray.hitObject == self && int(ray.hitElement) == excludedFace))
                reach = ray.distance;
            visibility = reach / limit;
        }
        sum += visibility;
    }
    const double mean = sum / double(set.count());
    return mean * mean;
}

}  // namespace

TEST(RayPackets, AmbientOcclusionEqualsTheSumOneRayAtATime) {
    rendertest::SceneOptions options;
    options.text = "Occl 8";
    std::string why;
    auto made = rendertest::RenderTestScene::make(options, why);
    if (!made) GTEST_SKIP() << why;
    SceneX& scene = *made->scene;
    prepareSceneForSampling(scene, raytrace::frameParams(8, 8), true);
    SamplingScene* prepared = findSamplingScene(&scene);
    ASSERT_TRUE(prepared && prepared->rays);
    const std::vector<int> indices = prepared->rays->objectIndices();
    // Points on the characters, the sphere and the floor: where rays from around and above
    // meet them, with the face met excluded as the ray tracer excludes it, and a point on the
    // floor straight under the text, whose normal is +y (the set as it is).
    std::mt19937 random(31);
    for (RayEngine engine : packetTestEngines()) {
        SCOPED_TRACE(packetTestEngineName(engine));
        prepared->rays = std::make_unique<SceneRayTree>(scene, indices, engine);
        SceneRayTree& rays = *prepared->rays;
        int occluded = 0, compared = 0;
        for (int i = 0; i < 60; ++i) {
            TraceRay probe;
            const Vector3 target = {made->textWidth * (i / 60.0), 2.0 + 0.5 * (i % 40), 0.0};
            const Vector3 away = raytest::randomDirection(random);
            probe.origin = raytest::add(target, raytest::scale(away, 300.0));
            if (i % 10 == 0) probe.origin = {target[0], 300.0, 30.0};
            probe.direction = raytest::sub(target, probe.origin);
            if (!castSceneRay(probe, rays, 0.0)) continue;
            const Object& object = static_cast<ObjectRayData*>(probe.hitObject)->object();
            const Vector3 point = raytest::pointOnRay(probe, probe.distance);
            Vector3 normal = {probe.hitData[TraceRay::kHitNormal],
                              probe.hitData[TraceRay::kHitNormal + 1],
                              probe.hitData[TraceRay::kHitNormal + 2]};
            if (dotVector3(normal, probe.direction) > 0) normal = raytest::scale(normal, -1.0);
            for (int count : {4, 16, 36, 64, 144, 256})
                for (double limit : {20.0, 200.0}) {
                    SCOPED_TRACE("point " + std::to_string(i) + " rays " + std::to_string(count));
                    const int face = i % 3 == 0 ? -1 : int(probe.hitElement);
                    const double expected =
                        occlusionOneRayAtATime(rays, count, limit, object, normal, point, face);
                    EXPECT_EQ(
                        sampleOcclusion(count, limit, &object, normal, point, face, nullptr, false),
                        expected);
                    ++compared;
                    occluded += expected < 1.0;
                }
        }
        EXPECT_GT(compared, 300);
        EXPECT_GT(occluded, compared / 4);
    }
    releaseSamplingPreparation(scene);
}
