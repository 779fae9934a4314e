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
