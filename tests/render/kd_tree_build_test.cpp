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

// The part of a triangle within a clip box: its box, widened by the pad and kept in the clip box,
// or nothing when the triangle passes the box by.
TEST(KdTreeBuild, ClippedTriangleBoxesHoldThePartWithinTheClipBox) {
    const KdBox unit = {0, 0, 0, 1, 1, 1};
    const double pad = 1e-9;
    struct ClipCase {
        const char* name;
        Vector3 a, b, c;
        bool meets;
        KdBox expected;  // without the pad
    };
    const ClipCase cases[] = {
        {"inside", {0.2, 0.2, 0.5}, {0.8, 0.2, 0.5}, {0.2, 0.8, 0.5}, true,
         {0.2, 0.2, 0.5, 0.8, 0.8, 0.5}},
        {"across a corner", {-1, 1.5, 0.5}, {1.5, -1, 0.5}, {-1, -1, 0.5}, true,
         {0, 0, 0.5, 0.5, 0.5, 0.5}},
        {"its box overlaps, the triangle passes by", {0.6, 2, 0.5}, {2, 0.6, 0.5}, {2, 2, 0.5},
         false, {}},
        {"a slanted sliver through the box", {-1, -1, -1}, {2, 2, 2}, {2, 2.1, 2}, true,
         {0, 0, 0, 1, 1, 1}},
        {"touching a side", {1, 0.2, 0.2}, {2, 0.2, 0.2}, {1, 0.8, 0.8}, true,
         {1, 0.2, 0.2, 1, 0.8, 0.8}},
        {"beyond the pad", {1.001, 0.2, 0.2}, {2, 0.2, 0.2}, {1.001, 0.8, 0.8}, false, {}},
    };
    for (const ClipCase& c : cases) {
        KdBox box;
        const bool meets = clippedTriangleBox(c.a, c.b, c.c, unit, pad, box);
        ASSERT_EQ(meets, c.meets) << c.name;
        if (!meets) continue;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_LE(box[axis], c.expected[axis]) << c.name << " axis " << axis;
            EXPECT_GE(box[axis], std::max(unit[axis], c.expected[axis] - 2 * pad) - 1e-12)
                << c.name << " axis " << axis;
            EXPECT_GE(box[axis + 3], c.expected[axis + 3]) << c.name << " axis " << axis;
            EXPECT_LE(box[axis + 3], std::min(unit[axis + 3], c.expected[axis + 3] + 2 * pad) +
                                         1e-12)
                << c.name << " axis " << axis;
        }
    }
}

// The walk's eight-byte nodes describe the tree of the nodes: the same planes (each a float), the
// same leaves, children in pairs on even places, a missing child an empty leaf.
TEST(KdTreeBuild, WalkNodesDescribeTheSameTree) {
    RayTestScene scene;
    scene.add(raytest::bumpyTorusTriangles(60, 20));
    scene.add(waveGrid(24));
    scene.rebuild();
    for (const auto& object : scene.objects) {
        const KdTree& tree = *object->faceTree();
        const std::vector<KdWalkNode>& walk = tree.getWalkNodes();
        ASSERT_GT(tree.getNodeCount(), 100);
        std::vector<std::pair<uint32_t, uint32_t>> pending = {{0u, 0u}};
        int splits = 0, missing = 0;
        while (!pending.empty()) {
            auto [index, place] = pending.back();
            pending.pop_back();
            ASSERT_LT(place, walk.size());
            const KdWalkNode& w = walk[place];
            if (index == KdNode::kNone) {
                EXPECT_EQ(w.tagged, KdWalkNode::kLeafTag);
                ++missing;
                continue;
            }
            const KdNode& node = tree.getNode(static_cast<int>(index));
            ASSERT_EQ(w.tag(), node.kind);
            if (node.kind == KdNode::kLeaf) {
                EXPECT_EQ(w.word, node.left);
                EXPECT_EQ(w.upper(), node.right);
                continue;
            }
            ++splits;
            EXPECT_EQ(w.split(), node.split);
            EXPECT_EQ(static_cast<double>(static_cast<float>(node.split)), node.split);
            EXPECT_EQ(w.upper() % 2, 0u);
            pending.push_back({node.left, w.upper()});
            pending.push_back({node.right, w.upper() + 1});
        }
        EXPECT_GT(splits, 50);
        EXPECT_EQ(walk.size(), 2 + 2 * static_cast<size_t>(splits));
        EXPECT_EQ(static_cast<int>(walk.size()), tree.getNodeCount() + missing + 1);
    }
}

// A node's sorted events are carried to its children when every object costs the same; objects
// whose costs come from a callback have their events sorted afresh at every node. Given the same
// costs both builds must choose the same planes and fill the same leaves.
TEST(KdTreeBuild, CarriedEventsChooseTheSplitsOfEventsSortedAtEveryNode) {
    for (const Triangles& mesh : {raytest::bumpyTorusTriangles(60, 20), waveGrid(24)}) {
        raytest::TriangleRayObject object(mesh);
        object.prepareRayData();
        KdTree fixed, called;
        fixed.setObjects(&object, nullptr, 0);
        fixed.setFixedCost(kRayTreeObjectCost);
        called.setObjects(&object, nullptr, 0);
        called.setCostCallback([](void*, int) { return kRayTreeObjectCost; });
        const int faces = object.getRayFaceCount();
        fixed.build(faces, faceBounds, faceClippedBounds);
        called.build(faces, faceBounds, faceClippedBounds);
        ASSERT_GT(fixed.getNodeCount(), 100);
        ASSERT_EQ(fixed.getNodeCount(), called.getNodeCount());
        for (int i = 0; i < fixed.getNodeCount(); ++i) {
            const KdNode& a = fixed.getNode(i);
            const KdNode& b = called.getNode(i);
            ASSERT_EQ(a.kind, b.kind) << "node " << i;
            ASSERT_EQ(a.left, b.left) << "node " << i;
            ASSERT_EQ(a.right, b.right) << "node " << i;
            if (a.kind == KdNode::kLeaf) {
                const int* objectsA = fixed.getLeafObjects(a);
                const int* objectsB = called.getLeafObjects(b);
                ASSERT_EQ(std::vector<int>(objectsA, objectsA + a.right),
                          std::vector<int>(objectsB, objectsB + b.right))
                    << "leaf " << i;
            } else {
                ASSERT_EQ(a.split, b.split) << "node " << i;
            }
        }
    }
}

}  // namespace kd_tree_build_test
