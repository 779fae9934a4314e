// The face trees of meshes large enough that their upper levels choose binned planes: every
// ray must get the answer of testing every face, whatever planes the build chose. The grids put
// whole-numbered vertices and edges exactly on the binned candidate planes.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "render/scene_ray_query.h"
#include "tests/support/ray_test_meshes.h"

namespace kd_tree_build_test {

using raytest::RayTestScene;
using raytest::Triangles;

TraceRay rayOf(const Vector3& origin, const Vector3& direction, bool firstHitOnly = false) {
    TraceRay ray;
    ray.origin = origin;
    ray.direction = direction;
    if (firstHitOnly) ray.flags[TraceRay::kFlagFirstHitOnly] = 1;
    return ray;
}

// The tree's answer against every face's: hit or not alike, the same distance, and the same face
// unless another face is hit at that distance too (an edge, a vertex).
void expectBruteForceAnswer(RayTestScene& scene, const TraceRay& query, double limit,
                            const std::string& what) {
    TraceRay tree = query;
    TraceRay brute = query;
    const bool treeHit = castSceneRay(tree, scene, limit);
    const bool bruteHit = raytest::bruteForceRay(brute, scene, limit);
    ASSERT_EQ(treeHit, bruteHit) << what;
    if (!bruteHit || query.flags[TraceRay::kFlagFirstHitOnly]) return;
    ASSERT_EQ(tree.distance, brute.distance) << what;
    if (tree.hitElement != brute.hitElement) {
        const raytest::TriangleRayObject& object = *scene.objects[tree.objectIndex];
        ASSERT_EQ(object.faceHitDistance(static_cast<int>(tree.hitElement), query),
                  brute.distance)
            << what << ": another face than the nearest";
    }
}

Triangles waveGrid(int cells) {
    Triangles out;
    for (const raytest::Triangle& t : raytest::gridTriangles(cells, cells, 0)) {
        // Whole-numbered cells, every fourth row of vertices raised by a whole unit: faces flat
        // in shared planes beside sloped ones.
        auto lift = [](Vector3 p) {
            return Vector3{p[0], p[1], std::fmod(p[1], 4.0) == 0.0 ? 1.0 : 0.0};
        };
        out.push_back({lift(t.a), lift(t.b), lift(t.c)});
    }
    return out;
}

TEST(KdTreeBuild, LargeMeshesAnswerEveryRayAsTestingEveryFaceDoes) {
    struct Mesh {
        const char* name;
        Triangles triangles;
        double low, high;  // where the rays start, per axis
    };
    const Mesh meshes[] = {
        {"torus", raytest::bumpyTorusTriangles(80, 30), -1.6, 1.6},
        {"random triangles", raytest::randomTriangles(3000, 10, 0.6, 7), -1, 11},
        {"grid on the candidate planes", waveGrid(64), 0, 64},
    };
    for (const Mesh& mesh : meshes) {
        RayTestScene scene;
        scene.add(mesh.triangles);
        scene.rebuild();
        std::mt19937 random(31);
        std::uniform_real_distribution<double> place(mesh.low, mesh.high);
        std::uniform_int_distribution<int> whole(static_cast<int>(mesh.low),
                                                 static_cast<int>(mesh.high));
        auto point = [&] { return Vector3{place(random), place(random), place(random)}; };
        auto vertex = [&] {
            const Triangles& faces = scene.objects[0]->triangles();
            return faces[random() % faces.size()].b;
        };
        struct RayCase {
            const char* name;
            std::function<TraceRay()> make;
            double limit;
        };
        std::vector<RayCase> cases = {
            {"random", [&] { return rayOf(point(), raytest::randomDirection(random)); }, 0},
            {"through a vertex", [&] { return rayOf(point(), raytest::sub(vertex(), point())); },
             0},
            {"at a point inside a face",
             [&] {
                 const Triangles& faces = scene.objects[0]->triangles();
                 const raytest::Triangle& t = faces[random() % faces.size()];
                 std::uniform_real_distribution<double> unit(0.0, 1.0);
                 double u = unit(random), v = unit(random) * (1 - u);
                 Vector3 target = raytest::add(
                     t.a, raytest::add(raytest::scale(raytest::sub(t.b, t.a), u),
                                       raytest::scale(raytest::sub(t.c, t.a), v)));
                 Vector3 o = point();
                 return rayOf(o, raytest::sub(target, o));
             },
             0},
            {"along a whole-numbered line",
             [&] {
                 Vector3 o = {double(whole(random)), mesh.low - 1, double(whole(random) % 2)};
                 return rayOf(o, {0, 1, 0});
             },
             0},
            {"limited", [&] { return rayOf(point(), raytest::randomDirection(random)); }, 0.5},
            {"first hit",
             [&] { return rayOf(point(), raytest::randomDirection(random), true); }, 0},
        };
        for (RayCase& c : cases) {
            for (int r = 0; r < 60; ++r)
                expectBruteForceAnswer(scene, c.make(), c.limit,
                                       std::string(mesh.name) + ", " + c.name + " " +
                                           std::to_string(r));
        }
    }
}

}  // namespace kd_tree_build_test
