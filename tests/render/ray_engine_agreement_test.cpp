// The two ray-query engines side by side: the same scene built once with the kd-trees (the
// reference) and once with Embree must answer every ray alike, on real objects (a title of
// extruded characters over a floor, the primitives) and on triangle meshes (clusters of small
// triangles, a waving flag): the same object and face, the point within a millionth of the
// scene's size, the normal, texture coordinates, gradients and value alike; and an any-hit ray
// is blocked exactly when the nearest-hit ray finds something, by a face that really lies on the
// ray within its limit.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/matrix_ops.h"
#include "core/vector_ops.h"
#include "render/object_ray_data.h"
#include "render/ray_engine.h"
#include "render/sampling_scene.h"
#include "render/scene_ray_query.h"
#include "render/software/sampling_preparation.h"
#include "tests/render/ray_trace_fixture.h"
#include "tests/support/ray_test_meshes.h"
#include "tests/support/render_test_scene.h"

namespace {

struct Ray {
    Vector3 origin;
    Vector3 direction;
    double limit;  // 0: none
};

Vector3 hitPoint(const TraceRay& ray) {
    return {ray.hitData[TraceRay::kHitPoint], ray.hitData[TraceRay::kHitPoint + 1],
            ray.hitData[TraceRay::kHitPoint + 2]};
}

double boxSize(const Bounds3D& box) {
    return std::sqrt((box.maxX - box.minX) * (box.maxX - box.minX) +
                     (box.maxY - box.minY) * (box.maxY - box.minY) +
                     (box.maxZ - box.minZ) * (box.maxZ - box.minZ));
}

// Rays from outside the box through random points in it, rays starting inside it in random
// directions, and some of each with a limit of part of the box's size.
std::vector<Ray> randomRays(const Bounds3D& box, int count, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::normal_distribution<double> gauss;
    const double size = boxSize(box);
    auto inside = [&] {
        return Vector3{box.minX + unit(random) * (box.maxX - box.minX),
                       box.minY + unit(random) * (box.maxY - box.minY),
                       box.minZ + unit(random) * (box.maxZ - box.minZ)};
    };
    const Vector3 centre = boxCenter(box);
    std::vector<Ray> rays;
    for (int i = 0; i < count; ++i) {
        const Vector3 away = normalizeVector3({gauss(random), gauss(random), gauss(random)});
        Ray ray;
        if (i % 2 == 0) {
            ray.origin = raytest::add(centre, raytest::scale(away, 1.5 * size));
            ray.direction = raytest::sub(inside(), ray.origin);
        } else {
            ray.origin = inside();
            ray.direction = away;
        }
        ray.limit = i % 5 == 0 ? 0.3 * size / std::sqrt(dotVector3(ray.direction, ray.direction))
                               : 0.0;
        rays.push_back(ray);
    }
    return rays;
}

// The rest of the hit data, which shading reads: Embree's hit is described at its own
// single-precision coordinates on the triangle, the kd-tree's at the face test's, so they agree
// to about a float's precision of each value's size.
void expectSameDescription(const TraceRay& kd, const TraceRay& eb) {
    static const char* const kNames[] = {"normal", "texture coordinate", "gradient of u",
                                         "gradient of v"};
    for (int at = TraceRay::kHitNormal; at < TraceRay::kHitValue; ++at) {
        const double a = kd.hitData[size_t(at)], b = eb.hitData[size_t(at)];
        EXPECT_NEAR(a, b, 1e-4 * std::max(1.0, std::fabs(a)))
            << kNames[(at - TraceRay::kHitNormal) / 3] << " " << (at - TraceRay::kHitNormal) % 3;
    }
    const double value = kd.hitData[TraceRay::kHitValue];
    EXPECT_NEAR(value, eb.hitData[TraceRay::kHitValue], 1e-4 * std::max(1.0, std::fabs(value)))
        << "value";
}

// Every ray through both scenes, nearest hit and any hit; the counts say how many rays hit, so
// that a table row whose rays all miss cannot pass unnoticed.
void expectEnginesAgree(RayTracedScene& reference, RayTracedScene& embree,
                        const std::vector<Ray>& rays, double sceneSize, int& hits) {
    hits = 0;
    for (size_t i = 0; i < rays.size(); ++i) {
        SCOPED_TRACE("ray " + std::to_string(i));
        const Ray& r = rays[i];
        TraceRay kd, eb;
        kd.origin = eb.origin = r.origin;
        kd.direction = eb.direction = r.direction;
        const bool kdHit = castSceneRay(kd, reference, r.limit);
        const bool ebHit = castSceneRay(eb, embree, r.limit);
        ASSERT_EQ(kdHit, ebHit);
        if (kdHit) {
            ++hits;
            EXPECT_EQ(kd.objectIndex, eb.objectIndex);
            EXPECT_EQ(kd.hitElement, eb.hitElement);
            const Vector3 gap = raytest::sub(hitPoint(kd), hitPoint(eb));
            EXPECT_LE(std::sqrt(dotVector3(gap, gap)), 1e-6 * sceneSize);
            expectSameDescription(kd, eb);
        }

        TraceRay any;
        any.flags[TraceRay::kFlagFirstHitOnly] = 1;
        any.origin = r.origin;
        any.direction = r.direction;
        ASSERT_EQ(castSceneRay(any, embree, r.limit), kdHit) << "any hit";
        if (!kdHit) continue;
        ASSERT_NE(any.hitObject, nullptr);
        EXPECT_EQ(embree.getRayObject(int(any.objectIndex)), any.hitObject);
        if (r.limit > 0) {
            EXPECT_LT(any.distance, r.limit * (1 + 1e-6));
        }
        // The face named lies on the ray where the answer says.
        TraceRay check;
        check.origin = r.origin;
        check.direction = r.direction;
        ASSERT_TRUE(any.hitObject->intersectRayFace(int(any.hitElement), check, 1e300));
        const double length = std::sqrt(dotVector3(r.direction, r.direction));
        EXPECT_NEAR(check.distance * length, any.distance * length, 1e-6 * sceneSize);
    }
}

// The corners at floats, as objects keep their world vertices and as Embree reads them: both
// engines then meet the same triangles.
raytest::Triangles atFloats(raytest::Triangles triangles) {
    for (raytest::Triangle& t : triangles)
        for (Vector3* p : {&t.a, &t.b, &t.c})
            for (int k = 0; k < 3; ++k)
                (*p)[k] = static_cast<float>((*p)[k]);
    return triangles;
}

// Real objects: the pass prepares their ray data; the two scenes are built over the same
// objects, each engine's face index made where the data lack it.
int agreeOnPreparedScene(SceneX& scene, const Bounds3D& rayBox, int rayCount, unsigned seed) {
    prepareSceneForSampling(scene, raytrace::frameParams(8, 8), true);
    const SamplingScene* prepared = findSamplingScene(&scene);
    EXPECT_TRUE(prepared && prepared->rays);
    if (!prepared || !prepared->rays) return 0;
    const std::vector<int> indices = prepared->rays->objectIndices();
    SceneRayTree reference(scene, indices, RayEngine::kdTree);
    SceneRayTree embree(scene, indices, RayEngine::embree);
    EXPECT_NE(reference.getRayTree(), nullptr);
    EXPECT_NE(embree.getRayEmbreeIndex(), nullptr);
    const double size = boxSize(raytest::rayObjectsBox(reference, indices));
    int hits = 0;
    expectEnginesAgree(reference, embree, randomRays(rayBox, rayCount, seed), size, hits);
    releaseSamplingPreparation(scene);
    return hits;
}

// Triangle meshes: random rays over the box of all the objects through both scenes; the number
// of rays that hit.
int agreeOnTriangleScenes(raytest::RayTestScene& reference, raytest::RayTestScene& embree,
                          int rayCount, unsigned seed) {
    std::vector<int> all;
    for (size_t i = 0; i < reference.objects.size(); ++i)
        all.push_back(int(i));
    const Bounds3D box = raytest::rayObjectsBox(reference, all);
    int hits = 0;
    expectEnginesAgree(reference, embree, randomRays(box, rayCount, seed), boxSize(box), hits);
    return hits;
}

class RayEngineAgreement : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!kEmbreeRayEngineBuilt) GTEST_SKIP() << "the program is built without Embree";
    }
};

}  // namespace

TEST_F(RayEngineAgreement, ATitleOfExtrudedCharactersOverAFloor) {
    rendertest::SceneOptions options;
    options.text = "Quick Bevel Title 20";
    std::string why;
    auto made = rendertest::RenderTestScene::make(options, why);
    if (!made) GTEST_SKIP() << why;
    // The rays aim at the characters and the sphere, not at the far floor.
    Bounds3D box;
    for (Object* object : made->characters) {
        Bounds3D own;
        object->getWorldBounds(own, kQualityRender);
        extendBox(box, own);
    }
    box.maxX += 80.0;
    box.minY -= 10.0;
    const int hits = agreeOnPreparedScene(*made->scene, box, 600, 11);
    EXPECT_GT(hits, 300);
}

TEST_F(RayEngineAgreement, Primitives) {
    raytrace::Stage stage;
    Scene* scene = stage.scene.get();
    struct Placed {
        ObjectP* object;
        Vector3 at;
    };
    const Placed placed[] = {
        {ObjectP::createSphereObject(scene, "Sphere", 20), {0, 30, 0}},
        {ObjectP::createCylinderObject(scene, "Cylinder", 10, 40), {50, 20, 0}},
        {ObjectP::createConeObject(scene, "Cone", 15, 30), {-50, 15, 10}},
        {ObjectP::createCubeObject(scene, "Cube", 20, 25, 30), {0, 12, 60}},
        {ObjectP::createPlaneObject(scene, "Plane", 60, 40, 0), {0, 20, -60}},
        {ObjectP::createFloorObject(scene, "Floor", 300, 300, 0), {0, 0, 0}},
    };
    for (const Placed& p : placed)
        p.object->getTransform().setTranslate(p.at);
    Bounds3D box;
    box.extend({-80, -5, -80});
    box.extend({80, 60, 80});
    EXPECT_GT(agreeOnPreparedScene(*stage.scene, box, 800, 12), 400);
}

namespace {

// One object of a scene whose surfaces meet: made in the scene and placed at a point.
struct Part {
    const char* name;
    std::function<ObjectP*(Scene*)> make;
    Vector3 at;
};

// The nearest distance at which the ray meets any face of the object, by its own face test;
// negative when it meets none.
double nearestFaceDistance(const ObjectRayData& object, const Ray& r) {
    double nearest = -1.0;
    for (int face = 0; face < object.getRayFaceCount(); ++face) {
        TraceRay probe;
        probe.origin = r.origin;
        probe.direction = r.direction;
        if (object.intersectRayFace(face, probe, std::numeric_limits<double>::max()) &&
            (nearest < 0.0 || probe.distance < nearest))
            nearest = probe.distance;
    }
    return nearest;
}

// Rays at points of the plane y = height from below and from above it, square to it and at
// slants down to a grazing one (the sine of its angle to the plane 0.02), each starting depth
// below or above the plane, or closer where its path would otherwise start more than room away
// from its point (outside the solid it starts in).
std::vector<Ray> raysAtPlane(double height, const std::vector<std::pair<double, double>>& points,
                             double depth, double room) {
    std::vector<Ray> rays;
    const Vector3 slants[] = {{0, 1, 0}, {0.3, 1, -0.2}, {1, 0.25, 0.4}, {-0.6, 0.02, 1}};
    for (const auto& [x, z] : points) {
        for (const Vector3& slant : slants) {
            for (double side : {-1.0, 1.0}) {
                // Up from below, down from above.
                const Vector3 direction =
                    normalizeVector3({slant[0], -side * slant[1], slant[2]});
                const double back = std::min(depth / std::fabs(direction[1]), room);
                const Vector3 target = {x, height, z};
                rays.push_back({raytest::sub(target, raytest::scale(direction, back)), direction,
                                0.0});
            }
        }
    }
    return rays;
}

// Where the rays of a case aim: the plane y = height that the first two parts share, at points
// at the given shares of the extent along x and z of the box where their world boxes overlap.
struct Aim {
    double height;
    std::vector<std::pair<double, double>> shares;
    double depth;
    double room;
};

// The parts made in the order given; every ray meets the first two at one distance (checked
// through their own face tests, so that no row passes without a tie). Both engines must give the
// same answer, and it must be the one of the two made first: the lower object index.
void expectTiesGoToTheLowerIndex(const std::vector<Part>& parts, const Aim& aim) {
    raytrace::Stage stage;
    std::vector<ObjectP*> made;
    for (const Part& part : parts) {
        made.push_back(part.make(stage.scene.get()));
        made.back()->getTransform().setTranslate(part.at);
    }
    prepareSceneForSampling(*stage.scene, raytrace::frameParams(8, 8), true);
    const SamplingScene* prepared = findSamplingScene(stage.scene.get());
    ASSERT_TRUE(prepared && prepared->rays);
    const std::vector<int> indices = prepared->rays->objectIndices();
    SceneRayTree reference(*stage.scene, indices, RayEngine::kdTree);
    SceneRayTree embree(*stage.scene, indices, RayEngine::embree);
    const ObjectRayData* first = ObjectRayData::of(made[0]);
    const ObjectRayData* second = ObjectRayData::of(made[1]);
    ASSERT_TRUE(first && second);
    Bounds3D a, b;
    first->getRayWorldBounds(a);
    second->getRayWorldBounds(b);
    const Bounds3D shared = {{std::max(a.minX, b.minX), std::max(a.minY, b.minY),
                              std::max(a.minZ, b.minZ)},
                             {std::min(a.maxX, b.maxX), std::min(a.maxY, b.maxY),
                              std::min(a.maxZ, b.maxZ)}};
    ASSERT_FALSE(shared.isEmpty());
    ASSERT_LE(shared.minY, aim.height);
    ASSERT_GE(shared.maxY, aim.height);
    std::vector<std::pair<double, double>> points;
    for (const auto& [x, z] : aim.shares)
        points.emplace_back(shared.minX + x * (shared.maxX - shared.minX),
                            shared.minZ + z * (shared.maxZ - shared.minZ));
    const std::vector<Ray> rays = raysAtPlane(aim.height, points, aim.depth, aim.room);

    const double size = boxSize(raytest::rayObjectsBox(reference, indices));
    for (size_t i = 0; i < rays.size(); ++i) {
        SCOPED_TRACE(std::string(parts[0].name) + " before " + parts[1].name + ", ray " +
                     std::to_string(i));
        const Ray& r = rays[i];
        const double ta = nearestFaceDistance(*first, r), tb = nearestFaceDistance(*second, r);
        ASSERT_GT(ta, 0.0);
        ASSERT_NEAR(ta, tb, 1e-12 * size);
        TraceRay kd, eb;
        kd.origin = eb.origin = r.origin;
        kd.direction = eb.direction = r.direction;
        ASSERT_TRUE(castSceneRay(kd, reference, r.limit));
        ASSERT_TRUE(castSceneRay(eb, embree, r.limit));
        EXPECT_EQ(kd.hitObject, first) << "kd-tree";
        EXPECT_EQ(eb.hitObject, first) << "Embree";
        EXPECT_EQ(kd.objectIndex, eb.objectIndex);
        EXPECT_EQ(kd.hitElement, eb.hitElement);
        const Vector3 gap = raytest::sub(hitPoint(kd), hitPoint(eb));
        EXPECT_LE(std::sqrt(dotVector3(gap, gap)), 1e-6 * size);
        expectSameDescription(kd, eb);
        // A distance-only query names the same face (occlusion tells a point's own face by it).
        TraceRay kdShort, ebShort;
        kdShort.flags[TraceRay::kFlagDistanceOnly] = ebShort.flags[TraceRay::kFlagDistanceOnly] = 1;
        kdShort.origin = ebShort.origin = r.origin;
        kdShort.direction = ebShort.direction = r.direction;
        ASSERT_TRUE(castSceneRay(kdShort, reference, r.limit));
        ASSERT_TRUE(castSceneRay(ebShort, embree, r.limit));
        EXPECT_EQ(kdShort.hitObject, first) << "kd-tree, distance only";
        EXPECT_EQ(ebShort.hitObject, first) << "Embree, distance only";
        EXPECT_EQ(kdShort.hitElement, kd.hitElement);
        EXPECT_EQ(ebShort.hitElement, kd.hitElement);
    }
    releaseSamplingPreparation(*stage.scene);
}

std::vector<Part> reversed(std::vector<Part> parts) {
    std::swap(parts[0], parts[1]);
    return parts;
}

}  // namespace

TEST_F(RayEngineAgreement, CoincidentFacesOfDifferentObjectsGoToTheLowerObjectIndex) {
    // Each pair of objects shares a plane over part of their faces; the rays start inside the
    // solids or beyond the planes, so that the shared plane is the first surface they meet. Each
    // pair is made in both orders: the rule, not the order of making or of the engines' walks,
    // decides.
    const auto cube = [](double w, double h, double d) {
        return [=](Scene* s) { return ObjectP::createCubeObject(s, "Cube", w, h, d); };
    };
    const auto floorOf = [](double w, double d) {
        return [=](Scene* s) { return ObjectP::createFloorObject(s, "Floor", w, d, 0); };
    };
    const auto cylinder = [](double radius, double height) {
        return [=](Scene* s) {
            return ObjectP::createCylinderObject(s, "Cylinder", radius, height);
        };
    };
    struct Case {
        const char* label;
        std::vector<Part> parts;
        Aim aim;
    };
    // The points keep off the edges of the faces' meshes (the cap's spokes, a grid's lines),
    // where the faces of one object meet.
    const std::vector<std::pair<double, double>> across = {
        {0.37, 0.52}, {0.13, 0.81}, {0.77, 0.29}};
    const std::vector<std::pair<double, double>> aroundTheMiddle = {
        {0.46, 0.55}, {0.33, 0.61}, {0.64, 0.42}};
    const Case cases[] = {
        {"a box standing on a floor",
         {{"floor", floorOf(200, 200), {0, 0, 0}}, {"box", cube(20, 20, 20), {0, 10, 0}}},
         {0.0, across, 0.5, 1.5}},
        {"a plane laid over part of a larger one",
         {{"large plane", floorOf(100, 100), {0, 3, 0}},
          {"small plane", floorOf(40, 30), {30, 3, -20}}},
         {3.0, across, 10.0, 1000.0}},
        {"a cylinder's cap on a cube's face",
         {{"cube", cube(40, 20, 40), {0, 10, 0}}, {"cylinder", cylinder(8, 30), {5, 35, -3}}},
         {20.0, aroundTheMiddle, 0.3, 1.0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        expectTiesGoToTheLowerIndex(c.parts, c.aim);
        expectTiesGoToTheLowerIndex(reversed(c.parts), c.aim);
    }
}

TEST_F(RayEngineAgreement, TriangleMeshes) {
    // Clusters: clouds of small random triangles, a few placed apart, some overlapping. A flag:
    // a finely cut sheet in waves, turned and moved off the origin.
    raytest::RayTestScene reference, embree;
    for (raytest::RayTestScene* scene : {&reference, &embree}) {
        for (unsigned c = 0; c < 4; ++c) {
            scene->add(atFloats(raytest::randomTriangles(400, 30.0, 2.0, 100 + c)),
                       makeTranslationMatrix(40.0 * c, 10.0 * (c % 2), -15.0 * c));
        }
        raytest::Triangles flag;
        const int n = 60;
        auto wave = [&](int i, int j) -> Vector3 {
            const double x = 2.0 * i, y = 1.5 * j;
            return {x, y, 4.0 * std::sin(0.2 * x + 0.1 * y) * (x / (2.0 * n))};
        };
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j) {
                flag.push_back({wave(i, j), wave(i + 1, j), wave(i + 1, j + 1)});
                flag.push_back({wave(i, j), wave(i + 1, j + 1), wave(i, j + 1)});
            }
        scene->add(atFloats(flag), multiplyMatrices(makeEulerRotationMatrix(0, 35, 0),
                                                    makeTranslationMatrix(-130.0, -20.0, 40.0)));
    }
    reference.rebuild(RayEngine::kdTree);
    embree.rebuild(RayEngine::embree);
    ASSERT_NE(embree.getRayEmbreeIndex(), nullptr);
    // Two of the clusters leave Embree's hits to their face test: an object that cannot
    // describe a hit at Embree's coordinates answers alike.
    embree.objects[1]->setDescribesTriangleHits(false);
    embree.objects[2]->setDescribesTriangleHits(false);
    EXPECT_GT(agreeOnTriangleScenes(reference, embree, 1500, 13), 250);
}

TEST_F(RayEngineAgreement, ALargeObjectAloneAndAmongSmallOnes) {
    // A large object goes in as an instance among small ones built into the pass's tree, and a
    // pass of that object alone walks its own scene: every ray alike in both forms. "Large" is
    // lowered to the torus's size here, so that the kd-tree reference builds quickly.
    const raytest::Triangles torus = atFloats(raytest::bumpyTorusTriangles(60, 30));
    const int large = int(torus.size()) - 1;
    // The torus comes last, so that its triangles' geometry ID in its own scene (0) is not its
    // place in the pass's list.
    auto fill = [&](raytest::RayTestScene& scene, bool withSmall) {
        for (unsigned c = 0; c < (withSmall ? 3u : 0u); ++c)
            scene.add(atFloats(raytest::randomTriangles(300, 30.0, 2.0, 200 + c)),
                      makeTranslationMatrix(10.0 + 30.0 * c, 20.0, -10.0 * c));
        scene.add(torus, multiplyMatrices(makeScaleMatrix(30.0, 30.0, 30.0),
                                          makeEulerRotationMatrix(20, 10, 0)));
    };
    struct Form {
        const char* label;
        bool withSmall;
        int instanced;
    };
    for (const Form form : {Form{"among small objects", true, 1}, Form{"alone", false, 0}}) {
        SCOPED_TRACE(form.label);
        raytest::RayTestScene reference, embree;
        fill(reference, form.withSmall);
        fill(embree, form.withSmall);
        reference.rebuild(RayEngine::kdTree);
        embree.rebuild(RayEngine::embree, large);
        ASSERT_NE(embree.getRayEmbreeIndex(), nullptr);
        EXPECT_EQ(embree.getRayEmbreeIndex()->instancedCount(), form.instanced);
        EXPECT_EQ(embree.getRayEmbreeIndex()->objectCount(), int(embree.objects.size()));
        EXPECT_GT(agreeOnTriangleScenes(reference, embree, 400, 14), 80);
    }
}

TEST_F(RayEngineAgreement, IgnoredObjectsArePassedAlike) {
    // A fading pane in front of a wall: listed, it is passed (and its fragment with it); not
    // listed, or not fading, it is hit. Both engines, nearest and any hit; the pane and the wall
    // built into the pass's tree, and placed in it as instances.
    struct Case {
        const char* label;
        double paneFade;
        bool listPane;
        int expected;  // object index of the nearest hit from above
    };
    const Case cases[] = {
        {"a fading listed pane and its fragment are passed", 0.5, true, 0},
        {"a listed pane fully shown is hit", 1.0, true, 1},
        {"a fading pane not listed is hit", 0.5, false, 1},
    };
    // The pane has 32 triangles, the wall 32, the fragment 2: "large" from 31 triangles on puts
    // the pane and the wall in as instances.
    for (const int instancedAbove : {kEmbreeInstancedTriangles, 31}) {
        SCOPED_TRACE("instances above " + std::to_string(instancedAbove) + " triangles");
        raytest::RayTestScene scenes[2];
        for (raytest::RayTestScene& scene : scenes) {
            scene.add(raytest::gridTriangles(4, 10.0, 0.0));
            scene.add(raytest::gridTriangles(4, 10.0, 5.0));
            scene.add(raytest::gridTriangles(1, 10.0, 3.0));
            scene.objects[2]->setFragmentOf(scene.objects[1].get());
        }
        scenes[0].rebuild(RayEngine::kdTree);
        scenes[1].rebuild(RayEngine::embree, instancedAbove);
        ASSERT_NE(scenes[1].getRayEmbreeIndex(), nullptr);
        EXPECT_EQ(scenes[1].getRayEmbreeIndex()->instancedCount(), instancedAbove == 31 ? 2 : 0);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.label);
            for (int e = 0; e < 2; ++e) {
                raytest::RayTestScene& scene = scenes[e];
                scene.objects[1]->setFade(c.paneFade);
                scene.objects[2]->setFade(c.paneFade);
                const RayTracedObject* listed[] = {scene.objects[1].get()};
                for (uint8_t anyHit : {uint8_t(0), uint8_t(1)}) {
                    TraceRay ray;
                    ray.flags[TraceRay::kFlagFirstHitOnly] = anyHit;
                    ray.origin = {3.3, 4.1, 9.0};
                    ray.direction = {0.01, 0.02, -1.0};
                    if (c.listPane) {
                        ray.ignoreList = listed;
                        ray.ignoreCount = 1;
                    }
                    ASSERT_TRUE(castSceneRay(ray, scene, 0.0)) << e;
                    const int hit = int(ray.objectIndex);
                    // Any hit may end on the pane's fragment, which lies on the ray behind the
                    // pane whenever the pane is not passed.
                    const bool fragmentBlocks = anyHit && c.expected == 1 && hit == 2;
                    EXPECT_TRUE(hit == c.expected || fragmentBlocks)
                        << "engine " << e << " any hit " << int(anyHit) << ": object " << hit;
                }
            }
        }
    }
}

TEST_F(RayEngineAgreement, NothingAtOrBeyondTheLimitIsHit) {
    // Rays straight down onto a square at z = 0 from heights whose nearest float lies above,
    // below or on them, with limits at the face, just short of it and just past it.
    raytest::RayTestScene reference, embree;
    for (raytest::RayTestScene* scene : {&reference, &embree})
        scene->add(atFloats(raytest::gridTriangles(2, 4, 0)));
    reference.rebuild(RayEngine::kdTree);
    embree.rebuild(RayEngine::embree);
    std::vector<Ray> rays;
    for (double height : {2.0, 0.1, 1.0 / 3.0, 7.3, 1234.5678}) {
        for (double limit : {height, std::nextafter(height, 0.0), height * (1 - 1e-7),
                             height * (1 + 1e-6)})
            rays.push_back({{1.1, 1.3, height}, {0, 0, -1}, limit});
    }
    // The size that holds the square and the rays' origins: any-hit distances are Embree's floats.
    int hits = 0;
    expectEnginesAgree(reference, embree, rays, 1240.0, hits);
    EXPECT_EQ(hits, 5);  // only the limits past the face
}
