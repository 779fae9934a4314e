#include "render/scene_ray_query.h"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/matrix_ops.h"
#include "render/ray_engine.h"
#include "tests/support/ray_test_meshes.h"

namespace {

using raytest::RayTestScene;
using raytest::Triangle;
using raytest::Triangles;
using raytest::TriangleRayObject;

TraceRay makeRay(const Vector3& origin, const Vector3& direction) {
    TraceRay ray;
    ray.origin = origin;
    ray.direction = direction;
    return ray;
}

// The query answered by the trees must be the brute-force answer: the same object and face, or,
// where several faces are hit at one distance (an edge, a vertex), one of them; the distance equal
// within 1e-9 relative, and the hit data of the face reported.
void expectSameAnswer(RayTestScene& scene, const TraceRay& query, double maxDistance,
                      const std::string& what) {
    TraceRay tree = query;
    TraceRay brute = query;
    bool treeHit = castSceneRay(tree, scene, maxDistance);
    bool bruteHit = raytest::bruteForceRay(brute, scene, maxDistance);
    ASSERT_EQ(treeHit, bruteHit) << what;
    if (!bruteHit) return;
    double tolerance = 1e-9 * std::max(1.0, std::fabs(brute.distance));
    ASSERT_NEAR(tree.distance, brute.distance, tolerance) << what;
    ASSERT_EQ(tree.hitObject, scene.objects[tree.objectIndex].get()) << what;
    if (tree.hitObject != brute.hitObject || tree.hitElement != brute.hitElement) {
        const TriangleRayObject& object = *scene.objects[tree.objectIndex];
        ASSERT_NEAR(object.faceHitDistance(static_cast<int>(tree.hitElement), query),
                    brute.distance, tolerance)
            << what << ": another face than the nearest";
    }
    // The hit data are the reported face's.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(tree.hitData[TraceRay::kHitPoint + k], raytest::pointOnRay(query, tree.distance)[k],
                    1e-9 * (1 + std::fabs(tree.hitData[k])))
            << what;
}

Vector3 randomPoint(std::mt19937& random, double lo, double hi) {
    std::uniform_real_distribution<double> place(lo, hi);
    return {place(random), place(random), place(random)};
}

Matrix4 placement(double rx, double ry, double rz, double s, const Vector3& t) {
    return multiplyMatrices(multiplyMatrices(makeScaleMatrix(s, s, s),
                                             makeEulerRotationMatrix(rx, ry, rz)),
                            makeTranslationMatrix(t[0], t[1], t[2]));
}

// ------------------------------------------------------------------------------ nearest hits

TEST(SceneRayQuery, NearestHitsAgreeWithBruteForceOnOneMesh) {
    RayTestScene scene;
    scene.add(raytest::bumpyTorusTriangles(60, 24));
    scene.rebuild();
    std::mt19937 random(1);
    for (int r = 0; r < 1500; ++r) {
        // From outside the torus, from inside its tube, and aimed at points of it.
        Vector3 origin = randomPoint(random, r % 2 ? -2.0 : -0.5, r % 2 ? 2.0 : 0.5);
        Vector3 direction = raytest::randomDirection(random);
        if (r % 3 == 0) {
            const Triangle& t = scene.objects[0]->triangles()[random() % 2880];
            Vector3 target = raytest::scale(raytest::add(raytest::add(t.a, t.b), t.c), 1.0 / 3);
            direction = raytest::sub(target, origin);
        }
        expectSameAnswer(scene, makeRay(origin, direction), 0, "ray " + std::to_string(r));
    }
}

// Rays that meet the faces at their boundaries, start on them or run along them, over a flat grid
// of whole-numbered coordinates and a grid folded into a ridge.
TEST(SceneRayQuery, BoundaryRaysAgreeWithBruteForce) {
    Triangles ridge;
    for (const Triangle& t : raytest::gridTriangles(6, 6, 0)) {
        auto fold = [](Vector3 p) { return Vector3{p[0], p[1], 3 - std::fabs(p[0] - 3)}; };
        ridge.push_back({fold(t.a), fold(t.b), fold(t.c)});
    }
    struct Mesh {
        const char* name;
        Triangles triangles;
        double size;  // over [0, size]^2
        std::function<double(double, double)> height;
    };
    const Mesh meshes[] = {
        {"flat grid", raytest::gridTriangles(8, 8, 0), 8, [](double, double) { return 0.0; }},
        {"ridge", ridge, 6, [](double x, double) { return 3 - std::fabs(x - 3); }},
    };
    for (const Mesh& mesh : meshes) {
        RayTestScene scene;
        scene.add(mesh.triangles);
        scene.rebuild();
        std::mt19937 random(2);
        const int cells = static_cast<int>(mesh.size);
        std::uniform_int_distribution<int> cell(0, cells);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        auto surfacePoint = [&](double x, double y) { return Vector3{x, y, mesh.height(x, y)}; };
        struct RayCase {
            const char* name;
            std::function<TraceRay()> make;
        };
        std::vector<RayCase> cases = {
            {"through a vertex",
             [&] {
                 Vector3 v = surfacePoint(cell(random), cell(random));
                 Vector3 o = randomPoint(random, -3, 10);
                 o[2] = 5 + 5 * unit(random);
                 return makeRay(o, raytest::sub(v, o));
             }},
            {"through an edge",
             [&] {
                 double a = cell(random), b = (cells - 1) * unit(random);
                 Vector3 p = unit(random) < 0.5 ? surfacePoint(a, b) : surfacePoint(b, a);
                 Vector3 o = randomPoint(random, -3, 10);
                 o[2] = 6;
                 return makeRay(o, raytest::sub(p, o));
             }},
            {"straight down onto a vertex",
             [&] { return makeRay({double(cell(random)), double(cell(random)), 9}, {0, 0, -1}); }},
            {"starting on the surface",
             [&] {
                 Vector3 p = surfacePoint(mesh.size * unit(random), mesh.size * unit(random));
                 return makeRay(p, raytest::randomDirection(random));
             }},
            {"parallel to the flat faces, in their plane",
             [&] {
                 Vector3 d = raytest::randomDirection(random);
                 d[2] = 0;
                 return makeRay({mesh.size * unit(random), mesh.size * unit(random), 0}, d);
             }},
            {"parallel to the flat faces, just above",
             [&] {
                 Vector3 d = raytest::randomDirection(random);
                 d[2] = 0;
                 return makeRay({mesh.size * unit(random), mesh.size * unit(random), 1e-12}, d);
             }},
            {"along a grid line",
             [&] {
                 double line = cell(random);
                 return unit(random) < 0.5 ? makeRay({line, -1, 0.5}, {0, 1, -0.1})
                                           : makeRay({-1, line, 0.5}, {1, 0, -0.1});
             }},
        };
        for (RayCase& c : cases) {
            for (int r = 0; r < 150; ++r)
                expectSameAnswer(scene, c.make(), 0,
                                 std::string(mesh.name) + ", " + c.name + " " + std::to_string(r));
        }
    }
}

TEST(SceneRayQuery, TwoLevelScenesOfPlacedObjectsAgreeWithBruteForce) {
    RayTestScene scene;
    scene.add(raytest::bumpyTorusTriangles(40, 16), placement(30, 0, 10, 1.5, {0, 0, 0}));
    scene.add(raytest::bumpyTorusTriangles(40, 16), placement(90, 45, 0, 1, {1.2, 0.5, 0}));
    scene.add(raytest::randomTriangles(300, 4, 0.3, 7), placement(0, 0, 0, 1, {-2, -2, -2}));
    scene.add(raytest::gridTriangles(5, 6, 0), placement(-90, 0, 0, 1, {-3, -1.5, -3}));
    scene.add(raytest::gridTriangles(3, 2, 0), placement(0, 30, 0, 0.5, {2.5, 2, 1}));
    scene.rebuild();
    ASSERT_NE(scene.getRayTree(), nullptr);
    std::mt19937 random(3);
    int hits = 0;
    for (int r = 0; r < 2000; ++r) {
        // Half of the rays aimed into the middle of the scene.
        Vector3 origin = randomPoint(random, -5, 5);
        Vector3 direction = r % 2 ? raytest::randomDirection(random)
                                  : raytest::sub(randomPoint(random, -2, 2), origin);
        TraceRay ray = makeRay(origin, direction);
        double limit = r % 4 == 0 ? 2.0 : 0.0;
        expectSameAnswer(scene, ray, limit, "ray " + std::to_string(r));
        hits += castSceneRay(ray, scene, limit);
    }
    EXPECT_GT(hits, 600);
}

TEST(SceneRayQuery, FirstHitRaysAgreeWithBruteForceOnOcclusion) {
    RayTestScene scene;
    scene.add(raytest::bumpyTorusTriangles(40, 16));
    scene.add(raytest::randomTriangles(400, 3, 0.2, 5), placement(0, 0, 0, 1, {-1.5, -1.5, -1.5}));
    scene.rebuild();
    std::mt19937 random(4);
    int occluded = 0;
    for (int r = 0; r < 2000; ++r) {
        // A shadow ray from a point towards a light, limited to the light's distance.
        Vector3 point = randomPoint(random, -2, 2);
        Vector3 light = randomPoint(random, -4, 4);
        TraceRay ray = makeRay(point, raytest::sub(light, point));
        ray.flags[TraceRay::kFlagShadow] = 1;
        ray.flags[TraceRay::kFlagFirstHitOnly] = 1;
        TraceRay brute = ray;
        bool hit = castSceneRay(ray, scene, 1.0);
        ASSERT_EQ(hit, raytest::bruteForceRay(brute, scene, 1.0)) << "ray " << r;
        if (!hit) continue;
        ++occluded;
        // Any hit will do, but it must be a real one within the limit.
        ASSERT_LT(ray.distance, 1.0);
        EXPECT_EQ(scene.objects[ray.objectIndex]->faceHitDistance(
                      static_cast<int>(ray.hitElement), ray),
                  ray.distance);
    }
    EXPECT_GT(occluded, 200);
}

TEST(SceneRayQuery, ParallelQueriesGiveTheSerialAnswers) {
    RayTestScene scene;
    scene.add(raytest::bumpyTorusTriangles(80, 30));
    scene.add(raytest::randomTriangles(500, 3, 0.2, 9), placement(0, 0, 0, 1, {-1.5, -1.5, -1.5}));
    scene.rebuild();
    std::mt19937 random(5);
    std::vector<TraceRay> rays;
    for (int r = 0; r < 4000; ++r)
        rays.push_back(makeRay(randomPoint(random, -2, 2), raytest::randomDirection(random)));
    std::vector<TraceRay> serial = rays;
    for (TraceRay& ray : serial)
        castSceneRay(ray, scene, 0);
    std::vector<TraceRay> parallel = rays;
#pragma omp parallel for schedule(dynamic, 16) num_threads(4)
    for (int r = 0; r < static_cast<int>(parallel.size()); ++r)
        castSceneRay(parallel[r], scene, 0);
    for (size_t r = 0; r < rays.size(); ++r) {
        ASSERT_EQ(parallel[r].hitObject, serial[r].hitObject) << r;
        ASSERT_EQ(parallel[r].hitElement, serial[r].hitElement) << r;
        ASSERT_EQ(parallel[r].distance, serial[r].distance) << r;
    }
}

// ------------------------------------------------------------------------------ the query

class SceneRayQueryTest : public ::testing::Test {
  protected:
    // A square at z = 0 and one at z = -2 below it, both over [0, 4]^2; rays come down from z = 5.
    void SetUp() override {
        scene.add(raytest::gridTriangles(2, 4, 0));
        scene.add(raytest::gridTriangles(2, 4, -2));
        scene.rebuild();
    }
    TraceRay down() const { return makeRay({1.1, 1.3, 5}, {0, 0, -1}); }

    RayTestScene scene;
};

TEST_F(SceneRayQueryTest, AMaximumDistanceLimitsTheRayAndNoneAtOrBelowZero) {
    struct Case {
        double maxDistance;
        bool hit;
    };
    for (const Case& c : {Case{-1, true}, Case{0, true}, Case{4.9, false}, Case{5.1, true}}) {
        TraceRay ray = down();
        EXPECT_EQ(castSceneRay(ray, scene, c.maxDistance), c.hit) << c.maxDistance;
        if (c.hit) {
            EXPECT_EQ(ray.distance, 5.0);
            EXPECT_EQ(ray.objectIndex, 0u);
            EXPECT_EQ(ray.hitObject, scene.objects[0].get());
        }
    }
}

TEST_F(SceneRayQueryTest, RaysDeeperThanTheMaximumDepthFindNothing) {
    TraceRay ray = down();
    ray.depth = getMaxRayDepth();
    EXPECT_TRUE(castSceneRay(ray, scene, 0));
    ray = down();
    ray.depth = getMaxRayDepth() + 1;
    EXPECT_FALSE(castSceneRay(ray, scene, 0));
    int saved = getMaxRayDepth();
    setMaxRayDepth(saved + 1);
    EXPECT_TRUE(castSceneRay(ray, scene, 0));
    setMaxRayDepth(saved);
}

TEST_F(SceneRayQueryTest, IgnoredObjectsArePassedWhileTheyFade) {
    TriangleRayObject& top = *scene.objects[0];
    TriangleRayObject& fragment = scene.add(raytest::gridTriangles(1, 4, 1));
    fragment.setFragmentOf(&top);
    scene.rebuild();
    struct Case {
        const char* name;
        double topFade, fragmentFade;
        bool listTop;
        uint32_t expectedIndex;
    };
    const Case cases[] = {
        {"not listed", 0.5, 0.5, false, 2},
        {"listed and shown", 1.0, 1.0, true, 2},
        {"listed and fading, with its fading fragment", 0.5, 0.5, true, 1},
        {"listed and fading, its fragment shown", 0.5, 1.0, true, 2},
        {"listed and shown, its fragment fading", 1.0, 0.5, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        top.setFade(c.topFade);
        fragment.setFade(c.fragmentFade);
        const RayTracedObject* list[] = {&top};
        TraceRay ray = down();
        if (c.listTop) {
            ray.ignoreList = list;
            ray.ignoreCount = 1;
        }
        ASSERT_TRUE(castSceneRay(ray, scene, 0));
        EXPECT_EQ(ray.objectIndex, c.expectedIndex);
    }
}

// On every engine the build has: each object keeps its ray index from pass to pass, so a pass
// must take the moved or changed objects' new ones.
TEST_F(SceneRayQueryTest, RebuildingAfterAChangeSeesTheNewGeometry) {
    std::vector<RayEngine> engines = {RayEngine::kdTree};
    if (kEmbreeRayEngineBuilt) engines.push_back(RayEngine::embree);
    for (RayEngine engine : engines) {
        SCOPED_TRACE(engine == RayEngine::kdTree ? "kd-trees" : "Embree");
        RayTestScene scene;
        scene.add(raytest::gridTriangles(2, 4, 0));
        scene.add(raytest::gridTriangles(2, 4, -2));
        scene.rebuild(engine);
        TraceRay ray = down();
        ASSERT_TRUE(castSceneRay(ray, scene, 0));
        EXPECT_EQ(ray.distance, 5.0);

        // Moved up: the old indices still answer for the old place until the pass rebuilds them.
        scene.objects[0]->setWorldMatrix(makeTranslationMatrix(0, 0, 2));
        scene.rebuild(engine);
        ray = down();
        ASSERT_TRUE(castSceneRay(ray, scene, 0));
        EXPECT_EQ(ray.distance, 3.0);

        // New triangles that leave a hole under the ray: the square below shows through.
        scene.objects[0]->setTriangles({{{2, 0, 0}, {4, 0, 0}, {4, 4, 0}}});
        scene.rebuild(engine);
        ray = down();
        ASSERT_TRUE(castSceneRay(ray, scene, 0));
        EXPECT_EQ(ray.objectIndex, 1u);
        EXPECT_EQ(ray.distance, 7.0);
    }
}

TEST_F(SceneRayQueryTest, ScenesAndObjectsWithoutTreesFindNothing) {
    EXPECT_EQ(buildSceneKdTree(scene, nullptr, 0), nullptr);
    TriangleRayObject empty({});
    empty.prepareRayData();
    EXPECT_EQ(empty.getRayFaceTree(), nullptr);

    RayTestScene bare;
    bare.add(raytest::gridTriangles(1, 4, 0));
    TraceRay ray = down();
    EXPECT_FALSE(castSceneRay(ray, bare, 0));  // no scene tree yet
    bare.rebuild();
    bare.objects[0]->dropRayData();  // the object's face tree gone
    EXPECT_FALSE(castSceneRay(ray, bare, 0));
    EXPECT_EQ(ray.hitObject, nullptr);
}

TEST_F(SceneRayQueryTest, RaysWithoutAUsableDirectionOrOriginFindNothing) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const TraceRay cases[] = {
        makeRay({1, 1, 5}, {0, 0, 0}),         makeRay({1, 1, 5}, {nan, 0, -1}),
        makeRay({1, 1, 5}, {0, 0, -inf}),      makeRay({nan, 1, 5}, {0, 0, -1}),
        makeRay({1, 1, inf}, {0, 0, -1}),      makeRay({1, 1, 5}, {1e-320, 0, 0}),
    };
    for (TraceRay ray : cases) {
        EXPECT_FALSE(castSceneRay(ray, scene, 0));
        EXPECT_FALSE(castSceneRay(ray, scene, nan));
    }
}

// ------------------------------------------------------------------------------ hard meshes

TEST(SceneRayQuery, DegenerateAndBrokenFacesAreNeverHitAndDoNotDisturbTheOthers) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Triangles mesh = raytest::randomTriangles(300, 4, 0.4, 11);
    std::mt19937 random(6);
    for (int i = 0; i < 300; ++i) {
        Vector3 p = randomPoint(random, 0, 4);
        Vector3 q = randomPoint(random, 0, 4);
        mesh.push_back({p, p, p});                                              // a point
        mesh.push_back({p, q, raytest::scale(raytest::add(p, q), 0.5)});        // a segment
        mesh.push_back({p, {p[0] + 1, p[1], p[2]}, {p[0] + 2, p[1], p[2]}});   // along an axis
    }
    mesh.push_back({{nan, 0, 0}, {1, 1, 1}, {2, 0, 1}});
    mesh.push_back({{0, 0, 0}, {1e308, 1e308, 0}, {-1e308, 1e308, 0}});
    RayTestScene scene;
    scene.add(mesh);
    scene.rebuild();
    for (int r = 0; r < 1000; ++r)
        expectSameAnswer(scene,
                         makeRay(randomPoint(random, -1, 5), raytest::randomDirection(random)), 0,
                         "ray " + std::to_string(r));
}

TEST(SceneRayQuery, ManyIdenticalFacesBuildOneShallowTree) {
    Triangles same(200000, Triangle{{0, 0, 0}, {1, 0, 0}, {0, 1, 0.5}});
    RayTestScene scene;
    scene.add(same);
    scene.rebuild();
    KdTreeStatistics stats = scene.objects[0]->faceTree()->getStatistics();
    EXPECT_LE(stats.depth, 2);
    TraceRay ray = makeRay({0.2, 0.2, 5}, {0, 0, -1});
    ASSERT_TRUE(castSceneRay(ray, scene, 0));
    EXPECT_NEAR(ray.distance, 5 - 0.1, 1e-12);
}

}  // namespace
