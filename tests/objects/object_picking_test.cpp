// Picking with rays (against a brute-force reference over thousands of random rays, and the hit's
// point, texture coordinate and normal), marquee volumes that just touch and just miss, and the
// ray data and face test the tracer uses.

#include "objects/base/object_picking.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "objects/base/object.h"
#include "objects/base/object_ports.h"
#include "tests/objects/fake_object_services.h"
#include "tests/objects/picking_meshes.h"
#include "tests/objects/test_mesh_object.h"
#include "tests/objects/test_meshes.h"
#include "tests/support/fake_materials.h"

using picktest::scale;

namespace {

class PickingTest : public ::testing::Test {
  protected:
    PickingTest() : services_(fake) { new FakeMaterial(&scene, "defaultMtl"); }

    // An object under a rotated, scaled and moved parent, itself turned and moved.
    TestMeshObject* placedObject(const PackedObjDB& mesh) {
        auto* parent = new TestMeshObject(&scene, "Parent");
        parent->getTransform().setRotate({20, -35, 10});
        parent->getTransform().setScale({1.5, 0.75, 1.25});
        parent->getTransform().setTranslate({3, -2, 7});
        auto* o = new TestMeshObject(&scene, "Picked");
        o->setParentByName("Parent");
        o->getTransform().setRotate({0, 0, 40});
        o->getTransform().setTranslate({-1, 0.5, 2});
        o->setMesh(mesh);
        o->updateWorldCoordinates(0);
        return o;
    }

    // The quad (0, 0) to (2, 2) in z = 0; corner 1 has an odd texture coordinate and normal, so
    // a hit in the triangle (0, 1, 2) reads them and one in (0, 2, 3) does not.
    static PackedObjDB oddQuad() {
        PackedObjDB mesh;
        addTestFace(mesh, {{{0, 0, 0}, {0, 0}, {0, 0, 1}},
                           {{2, 0, 0}, {0.3, 0.9}, {1, 0, 0}},
                           {{2, 2, 0}, {1, 1}, {0, 0, 1}},
                           {{0, 2, 0}, {0, 1}, {0, 0, 1}}});
        return mesh;
    }

    ScopedFakeMaterials materials;
    FakeObjectServices fake;
    ScopedService<ObjectServices> services_;
    SceneX scene;
};

void expectPickNear(const Vector3& got, const Vector3& want, double tolerance, const char* label) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[i], want[i], tolerance) << label << " [" << i << "]";
}

// Runs rays through the object in both picking forms and compares each with the reference.
void comparePicksWithReference(TestMeshObject& o, const PackedObjDB& mesh, bool asTriangles,
                               int rays, unsigned seed) {
    std::mt19937 rng(seed);
    const Matrix4 world = o.getWorldMatrix();
    const picktest::WorldMesh reference(mesh, world);
    int hits = 0;
    int edgeCases = 0;
    for (int r = 0; r < rays; ++r) {
        // From around the object towards a point within it, sometimes stopping short.
        const Vector3 centre = transformPoint(world, {0, 0, 0});
        const Vector3 start = addVectors3(centre, scale(picktest::randomUnit(rng), 40.0));
        const Vector3 end = addVectors3(centre, picktest::randomPoint(rng, 14.0));
        const Vector3 d = subtractVectors3(end, start);
        const picktest::ReferenceHit want = picktest::bruteForceHit(reference, start, d, 0, 1);

        int face = -1;
        double t = 1.0;
        Vector3 point{}, uv{}, normal{};
        o.hitTestRayDetailed(start, end, face, t, asTriangles ? &point : nullptr,
                             asTriangles ? &uv : nullptr, asTriangles ? &normal : nullptr, false,
                             false);
        if (face == want.face) {
            if (face >= 0) {
                ++hits;
                EXPECT_NEAR(t, want.t, 1e-6) << "ray " << r;
                if (asTriangles)
                    expectPickNear(point, addVectors3(start, scale(d, want.t)), 1e-5, "point");
            }
            continue;
        }
        // A disagreement is allowed only for a ray that grazes an edge of one of the two faces.
        const double wantEdge = want.face >= 0 ? std::fabs(want.edgeWeight) : 1.0;
        const double gotEdge =
            face >= 0 ? std::fabs(picktest::faceEdgeWeight(reference, start, d, face)) : 1.0;
        EXPECT_LT(std::fmin(wantEdge, gotEdge), 1e-5)
            << "ray " << r << ": picked " << face << " at " << t << ", reference " << want.face
            << " at " << want.t;
        ++edgeCases;
    }
    EXPECT_GT(hits, rays / 10) << "too few rays hit to compare";
    EXPECT_LT(edgeCases, rays / 100 + 1);
}

}  // namespace

TEST_F(PickingTest, RandomRaysPickTheReferenceFaceAndDistance) {
    std::mt19937 rng(7);
    const PackedObjDB soup = picktest::makeTriangleSoup(rng, 150, 8.0, 2.0);
    TestMeshObject* o = placedObject(soup);
    comparePicksWithReference(*o, soup, true, 3000, 11);
    comparePicksWithReference(*o, soup, false, 3000, 12);
}

TEST_F(PickingTest, RandomRaysPickPlanarPolygonsAsWholes) {
    std::mt19937 rng(8);
    const PackedObjDB polygons = picktest::makePlanarPolygons(rng, 120, 8.0, 2.5);
    TestMeshObject* o = placedObject(polygons);
    comparePicksWithReference(*o, polygons, false, 3000, 21);
    comparePicksWithReference(*o, polygons, true, 2000, 22);
}

TEST_F(PickingTest, HitGivesThePointTextureCoordinateAndTurnedNormalOfTheTriangle) {
    TestMeshObject* o = placedObject(oddQuad());
    const Matrix4 world = o->getWorldMatrix();
    struct Case {
        const char* label;
        Vector3 local;
        Vector3 uv;
        Vector3 normal;  // local, before the world rotation
    };
    const Case cases[] = {
        {"upper triangle (0, 2, 3)", {0.5, 1.5, 0}, {0.25, 0.75, 0}, {0, 0, 1}},
        {"lower triangle (0, 1, 2)", {1.5, 0.5, 0}, {0.4, 0.7, 0}, {0.5, 0, 0.5}},
    };
    for (const Case& c : cases) {
        const Vector3 start = transformPoint(world, addVectors3(c.local, {0, 0, 5}));
        const Vector3 end = transformPoint(world, addVectors3(c.local, {0, 0, -3}));
        int face = -1;
        double t = 1.0;
        Vector3 point{}, uv{}, normal{};
        o->hitTestRayDetailed(start, end, face, t, &point, &uv, &normal, false, false);
        EXPECT_EQ(face, 0) << c.label;
        EXPECT_NEAR(t, 5.0 / 8.0, 1e-9) << c.label;
        expectPickNear(point, transformPoint(world, c.local), 1e-9, c.label);
        expectPickNear(uv, c.uv, 1e-6, c.label);
        // The world frame here has a non-uniform scale: the normal is turned by its rotation.
        Transform wt;
        expectPickNear(normal,
                       transformVector(o->getWorldTransform(wt).getRotationMatrix(), c.normal),
                       1e-6, c.label);

        // Without the point outputs the quad is tested whole, with the same answer.
        int whole = -1;
        double wholeT = 1.0;
        EXPECT_TRUE(o->hitTestRay(start, end, wholeT)) << c.label;
        o->hitTestRayDetailed(start, end, whole, wholeT = 1.0, nullptr, nullptr, nullptr, false,
                              false);
        EXPECT_EQ(whole, 0) << c.label;
        EXPECT_NEAR(wholeT, 5.0 / 8.0, 1e-9) << c.label;
    }
}

TEST_F(PickingTest, RaysThroughSharedEdgesAndCornersHitTheFrontFaces) {
    // Two quads side by side in z = 0 facing the rays, and one quad facing away at z = -1 behind
    // both: rays through the shared edge, the shared corners and a quad's own diagonal must meet
    // the front, not the face behind it.
    PackedObjDB mesh;
    addTestFace(mesh, {{{0, 0, 0}, {0, 0}, {0, 0, 1}},
                       {{1, 0, 0}, {1, 0}, {0, 0, 1}},
                       {{1, 2, 0}, {1, 1}, {0, 0, 1}},
                       {{0, 2, 0}, {0, 1}, {0, 0, 1}}});
    addTestFace(mesh, {{{1, 0, 0}, {0, 0}, {0, 0, 1}},
                       {{2, 0, 0}, {1, 0}, {0, 0, 1}},
                       {{2, 2, 0}, {1, 1}, {0, 0, 1}},
                       {{1, 2, 0}, {0, 1}, {0, 0, 1}}});
    addTestFace(mesh, {{{0, 0, -1}, {0, 0}, {0, 0, -1}},
                       {{0, 2, -1}, {0, 1}, {0, 0, -1}},
                       {{2, 2, -1}, {1, 1}, {0, 0, -1}},
                       {{2, 0, -1}, {1, 0}, {0, 0, -1}}});
    auto* o = new TestMeshObject(&scene, "Edges");
    o->setMesh(mesh);
    o->updateWorldCoordinates(0);
    const double xs[][2] = {{1, 1}, {1, 0}, {1, 2}, {0.5, 1}, {1.5, 1}};
    for (const auto& xy : xs) {
        for (bool asTriangles : {false, true}) {
            int face = -1;
            double t = 1.0;
            Vector3 point{};
            o->hitTestRayDetailed({xy[0], xy[1], 5}, {xy[0], xy[1], -5}, face, t,
                                  asTriangles ? &point : nullptr, nullptr, nullptr, false, false);
            EXPECT_TRUE(face == 0 || face == 1)
                << "(" << xy[0] << ", " << xy[1] << ") triangles " << asTriangles << ": face "
                << face;
            EXPECT_NEAR(t, 0.5, 1e-12) << "(" << xy[0] << ", " << xy[1] << ")";
        }
    }
}

TEST_F(PickingTest, SegmentsThatStopShortOrAreNotNumbersHitNothing) {
    TestMeshObject* o = placedObject(oddQuad());
    const Matrix4 world = o->getWorldMatrix();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* label;
        Vector3 start, end;  // local
        double best;         // the best parameter so far
        bool identity;
    };
    const Case cases[] = {
        {"stops above the quad", {1, 1, 5}, {1, 1, 0.01}, 1.0, false},
        {"starts below the quad", {1, 1, -0.01}, {1, 1, -5}, 1.0, false},
        {"passes beside it", {3, 1, 5}, {3, 1, -5}, 1.0, false},
        {"nearer hit known already", {1, 1, 5}, {1, 1, -5}, 0.4, false},
        {"not a number", {nan, 1, 5}, {1, 1, -5}, 1.0, false},
        {"given in world space but read as local", {1, 1, 5}, {1, 1, -5}, 1.0, true},
    };
    for (const Case& c : cases) {
        int face = 7;
        double t = c.best;
        Vector3 point{};
        o->hitTestRayDetailed(transformPoint(world, c.start), transformPoint(world, c.end), face,
                              t, &point, nullptr, nullptr, c.identity, false);
        EXPECT_EQ(face, -1) << c.label;
        EXPECT_EQ(t, c.best) << c.label;
    }
    // The same segment in the object's own frame hits with useIdentity; so does Preview2D.
    for (bool preview2D : {false, true}) {
        int face = -1;
        double t = 1.0;
        o->hitTestRayDetailed({1, 1, 5}, {1, 1, -5}, face, t, nullptr, nullptr, nullptr, true,
                              preview2D);
        EXPECT_EQ(face, 0) << preview2D;
        EXPECT_NEAR(t, 0.5, 1e-12);
    }
    // An object without faces is never hit.
    auto* empty = new TestMeshObject(&scene, "Empty");
    double t = 1.0;
    EXPECT_FALSE(empty->hitTestRay({0, 0, 5}, {0, 0, -5}, t));
}

TEST_F(PickingTest, MarqueeVolumesThatJustTouchSelectAndThoseThatJustMissDoNot) {
    // A 20 x 20 square in z = 0 around the origin, moved to x = 100.
    PackedObjDB mesh;
    addTestRectangle(mesh, -10, -10, 20, 20);
    auto* o = new TestMeshObject(&scene, "Sheet");
    o->setMesh(mesh);
    o->getTransform().setTranslate({100, 0, 0});

    struct Case {
        const char* label;
        Bounds3D local;  // the volume as a box in the object's frame
        bool selects;
    };
    const Case cases[] = {
        {"holds a corner", Bounds3D({9, 9, -1}, {11, 11, 1}), true},
        {"corner on its edge", Bounds3D({10, 10, -1}, {12, 12, 1}), true},
        {"corner just beyond", Bounds3D({10.001, 10, -1}, {12, 12, 1}), false},
        {"crosses the face, no corner inside", Bounds3D({-1, -1, -1}, {1, 1, 1}), true},
        {"face just inside its near side", Bounds3D({-1, -1, -0.001}, {1, 1, 1}), true},
        {"face just below its near side", Bounds3D({-1, -1, 0.001}, {1, 1, 1}), false},
        {"beside the square in its plane", Bounds3D({10.5, -1, -1}, {12, 1, 1}), false},
        {"around the whole square", Bounds3D({-20, -20, -5}, {20, 20, 5}), true},
    };
    const Matrix4 world = o->getWorldMatrix();
    for (const Case& c : cases) {
        const auto corners = getBoxCorners(c.local);
        Vector3 worldCorners[8];
        for (int i = 0; i < 8; ++i)
            worldCorners[i] = transformPoint(world, corners[i]);
        EXPECT_EQ(o->intersectsVolume(worldCorners, false), c.selects) << c.label;
        // Read as the object's own frame, the world corners lie 100 away from the square.
        EXPECT_FALSE(o->intersectsVolume(worldCorners, true)) << c.label;
        EXPECT_EQ(o->intersectsVolume(corners.data(), true), c.selects) << c.label;
    }
}

TEST_F(PickingTest, ConvexVolumeFromFourRaysFacesOutward) {
    // A frustum along +z: a small near square at z = 1 and a large far one at z = 10, each in
    // the order of a box's corners.
    const Vector3 nearPoints[4] = {{-1, -1, 1}, {1, -1, 1}, {-1, 1, 1}, {1, 1, 1}};
    const Vector3 farPoints[4] = {{-10, -10, 10}, {10, -10, 10}, {-10, 10, 10}, {10, 10, 10}};
    const ConvexVolume v(nearPoints, farPoints);
    EXPECT_EQ(v.corners[2], nearPoints[2]);
    EXPECT_EQ(v.corners[6], farPoints[2]);
    for (const Plane& p : v.planes)
        EXPECT_NEAR(std::sqrt(p.a * p.a + p.b * p.b + p.c * p.c), 1.0, 1e-12);
    struct Case {
        Vector3 p;
        int code;
    };
    const Case cases[] = {
        {{0, 0, 5}, ConvexVolume::kAllInside},
        {{4, 0, 5}, ConvexVolume::kAllInside},
        {{6, 0, 5}, ConvexVolume::kAllInside & ~0x8},   // beyond the +x side (plane 3)
        {{0, 0, 0.5}, ConvexVolume::kAllInside & ~0x1},  // before the near side (plane 0)
        {{0, 0, 11}, ConvexVolume::kAllInside & ~0x2},   // past the far side (plane 1)
        {{1, 1, 1}, ConvexVolume::kAllInside},           // a corner counts as inside
    };
    for (const Case& c : cases)
        EXPECT_EQ(v.insideCode(c.p), c.code) << c.p[0] << " " << c.p[1] << " " << c.p[2];

    // A triangle that crosses the volume with every corner outside is kept by the clipping.
    const Vector3 crossing[3] = {{-50, -1, 5}, {50, -1, 5}, {0, 50, 5}};
    EXPECT_TRUE(v.clipPolygon(crossing, 3));
    const Vector3 beside[3] = {{20, 0, 5}, {30, 0, 5}, {25, 5, 5}};
    EXPECT_FALSE(v.clipPolygon(beside, 3));
    EXPECT_FALSE(v.clipPolygon(crossing, 2));
    EXPECT_FALSE(v.intersectsGeometry(nullptr));
    const PackedObjDB empty;
    EXPECT_FALSE(v.intersectsGeometry(&empty));
}

TEST_F(PickingTest, RayDataAreWorldFacesBoxedOnceAndTheTreeIsAsked) {
    std::mt19937 rng(3);
    const PackedObjDB soup = picktest::makeTriangleSoup(rng, 60, 5.0, 1.5);
    TestMeshObject* o = placedObject(soup);
    ObjectRayTree* tree = o->prepareForRayTracing();
    EXPECT_NE(tree, nullptr);
    EXPECT_EQ(o->getRayTree(), tree);
    EXPECT_EQ(fake.treesBuilt, 1);
    EXPECT_EQ(fake.lastTreeObject, o);

    const Matrix4 world = o->getWorldMatrix();
    EXPECT_EQ(o->renderWorldMatrix(), world);
    const PackedObjDB* render = o->getDynamicGeometry(kQualityRender, nullptr);
    ASSERT_NE(render, nullptr);
    ASSERT_EQ(render->worldVertices.count(), render->getVertexCount());
    ASSERT_EQ(o->getFaceBoxes().count(), soup.getFaceCount());
    IntArray corners;
    for (int f = 0; f < soup.getFaceCount(); ++f) {
        Bounds3D want;
        int kind = 0, part = 0;
        corners.setCount(0);
        soup.getElementCorners(f, kind, part, corners);
        for (int c : corners) {
            const Vector3 p = transformPoint(world, soup.getVertex(c));
            want.extend(p);
            const Vector3F& w = render->worldVertices[c];
            expectPickNear({w[0], w[1], w[2]}, p, 1e-4, "world vertex");
        }
        const Bounds3D& got = o->getFaceBoxes()[f];
        EXPECT_NEAR(got.minX, want.minX, 1e-4);
        EXPECT_NEAR(got.maxY, want.maxY, 1e-4);
        EXPECT_NEAR(got.maxZ, want.maxZ, 1e-4);
    }
    // Without a tree builder the ray data are still made.
    fake.buildTrees = false;
    o->dropRayTracingCaches();
    EXPECT_EQ(o->prepareForRayTracing(), nullptr);
    EXPECT_EQ(o->getFaceBoxes().count(), soup.getFaceCount());
}

TEST_F(PickingTest, FaceTestAgreesWithTheReferenceInSinglePrecision) {
    std::mt19937 rng(5);
    const PackedObjDB soup = picktest::makeTriangleSoup(rng, 100, 6.0, 2.0);
    TestMeshObject* o = placedObject(soup);
    o->prepareForRayTracing();
    const Matrix4 world = o->getWorldMatrix();
    const picktest::WorldMesh reference(soup, world);
    int hits = 0;
    for (int r = 0; r < 1500; ++r) {
        ObjectRayHit ray;
        ray.origin = addVectors3(transformPoint(world, {0, 0, 0}), scale(picktest::randomUnit(rng), 30));
        ray.direction = normalizeVector3(
            subtractVectors3(addVectors3(transformPoint(world, {0, 0, 0}), picktest::randomPoint(rng, 8)), ray.origin));
        ray.skipDetail = 1;
        int best = -1;
        double bestT = 0;
        for (int f = 0; f < soup.getFaceCount(); ++f) {
            ObjectRayHit h = ray;
            if (o->intersectRayFace(f, h, -1.0) && (best < 0 || h.distance < bestT)) {
                best = f;
                bestT = h.distance;
            }
        }
        const picktest::ReferenceHit want =
            picktest::bruteForceHit(reference, ray.origin, ray.direction, 0.001, 1e9);
        if (best == want.face) {
            if (best >= 0) {
                ++hits;
                EXPECT_NEAR(bestT, want.t, 1e-3 * want.t) << r;
            }
        } else {
            const double gotEdge =
                best >= 0
                    ? std::fabs(picktest::faceEdgeWeight(reference, ray.origin, ray.direction, best))
                    : 1.0;
            EXPECT_LT(std::fmin(want.face >= 0 ? std::fabs(want.edgeWeight) : 1.0, gotEdge), 1e-3)
                << r;
        }
    }
    EXPECT_GT(hits, 300);
}

// The number of faces of the object the ray meets.
int facesMet(TestMeshObject& o, const Vector3& origin, const Vector3& direction) {
    int met = 0;
    for (int f = 0; f < o.getFaceBoxes().count(); ++f) {
        ObjectRayHit h;
        h.origin = origin;
        h.direction = direction;
        h.skipDetail = 1;
        if (o.intersectRayFace(f, h, -1.0)) ++met;
    }
    return met;
}

// A ray through an edge or a corner that faces, or a quad's two fan triangles, share meets
// exactly one of them: none slips through between two faces and none is met twice.
TEST_F(PickingTest, FaceTestIsWatertightAtSharedEdgesAndCorners) {
    // On a sheet of integer grid points seen straight down, the ray passes exactly over the
    // corners, the edges and the quads' diagonals.
    auto* flat = new TestMeshObject(&scene, "Sheet");
    flat->setMesh(picktest::makeWavyGrid(6, 3.0));
    flat->updateWorldCoordinates(0);
    flat->prepareForRayTracing();
    for (double y = -2.5; y <= 2.5; y += 0.5) {
        for (double x = -2.5; x <= 2.5; x += 0.5) {
            for (double sign : {1.0, -1.0})
                EXPECT_EQ(facesMet(*flat, {x, y, 5.0 * sign}, {0, 0, -sign}), 1) << x << ", " << y;
        }
        // Along a diagonal of the quad (0, 0) to (1, 1).
        EXPECT_EQ(facesMet(*flat, {0.25 + y / 10, 0.25 + y / 10, 5.0}, {0, 0, -1}), 1) << y;
    }

    // The same sheet placed at odd angles, met from odd directions through its shared corners,
    // the middles of its edges and points on its quads' diagonals.
    PackedObjDB grid = picktest::makeWavyGrid(6, 3.0);
    TestMeshObject* o = placedObject(grid);
    o->prepareForRayTracing();
    const Vector3FArray& world = o->getDynamicGeometry(kQualityRender, nullptr)->worldVertices;
    auto at = [&](int i, int j) {
        const Vector3F& p = world[j * 7 + i];
        return Vector3{p[0], p[1], p[2]};
    };
    std::mt19937 rng(11);
    int rays = 0;
    for (int j = 1; j < 6; ++j) {
        for (int i = 1; i < 6; ++i) {
            const Vector3 corner = at(i, j);
            const Vector3 targets[] = {
                corner,
                scale(addVectors3(corner, at(i + 1, j)), 0.5),
                scale(addVectors3(corner, at(i, j + 1)), 0.5),
                addVectors3(scale(corner, 0.3), scale(at(i + 1, j + 1), 0.7)),
            };
            for (const Vector3& target : targets) {
                for (int k = 0; k < 3; ++k) {
                    // Steeper than any slope of the sheet, so the ray crosses it once.
                    const Vector3 down = transformVector(o->getWorldMatrix(), {0, 0, -1});
                    const Vector3 d = normalizeVector3(
                        addVectors3(scale(down, 1.0 / picktest::length(down)),
                                    scale(picktest::randomUnit(rng), 0.2)));
                    EXPECT_EQ(facesMet(*o, subtractVectors3(target, scale(d, 20.0)), d), 1)
                        << i << ", " << j << " ray " << k;
                    ++rays;
                }
            }
        }
    }
    EXPECT_EQ(rays, 300);

    // A face of any size is met.
    PackedObjDB tiny;
    addTestRectangle(tiny, 0, 0, 0.001, 0.001);
    auto* speck = new TestMeshObject(&scene, "Speck");
    speck->setMesh(tiny);
    speck->updateWorldCoordinates(0);
    speck->prepareForRayTracing();
    EXPECT_EQ(facesMet(*speck, {0.0004, 0.0003, 1.0}, {0, 0, -1}), 1);
}

TEST_F(PickingTest, FaceTestGradientsFollowTheTextureDirections) {
    // u = x / 4 and v = y / 2 over the rectangle: the gradients are the frame's x and y.
    PackedObjDB rectangle;
    addTestRectangle(rectangle, 0, 0, 4, 2);
    TestMeshObject* o = placedObject(rectangle);
    o->prepareForRayTracing();
    const Matrix4 world = o->getWorldMatrix();
    ObjectRayHit hit;
    hit.origin = transformPoint(world, {1, 1, 3});
    hit.direction = subtractVectors3(transformPoint(world, {1, 1, 0}), hit.origin);
    ASSERT_TRUE(o->intersectRayFace(0, hit, -1.0));
    expectPickNear(hit.gradientU, {1, 0, 0}, 1e-5, "u");
    expectPickNear(hit.gradientV, {0, 1, 0}, 1e-5, "v");
    expectPickNear(hit.hitTexCoord, {0.25, 0.5, 0}, 1e-5, "uv");
    EXPECT_EQ(hit.hitValue, -1.0);  // no per-vertex values
}

TEST_F(PickingTest, FaceTestFillsTheHitAndHonoursDetailAndLimit) {
    PackedObjDB quad = oddQuad();
    quad.vertexValues.append(0.0);
    quad.vertexValues.append(1.0);
    quad.vertexValues.append(2.0);
    quad.vertexValues.append(3.0);
    TestMeshObject* o = placedObject(quad);
    const Matrix4 world = o->getWorldMatrix();
    ObjectRayHit before;
    EXPECT_FALSE(o->intersectRayFace(0, before, -1.0));  // no ray data yet
    o->prepareForRayTracing();

    const Vector3 local{0.5, 1.5, 0};
    ObjectRayHit ray;
    ray.origin = transformPoint(world, {0.5, 1.5, 4});
    ray.direction = subtractVectors3(transformPoint(world, local), ray.origin);  // the hit at t = 1
    ObjectRayHit hit = ray;
    ASSERT_TRUE(o->intersectRayFace(0, hit, -1.0));
    EXPECT_EQ(hit.hitObject, o);
    EXPECT_EQ(hit.hitFace, 0);
    EXPECT_NEAR(hit.distance, 1.0, 1e-5);
    expectPickNear(hit.hitPoint, transformPoint(world, local), 1e-4, "point");
    expectPickNear(hit.hitTexCoord, {0.25, 0.75, 0}, 1e-5, "uv");
    EXPECT_NEAR(hit.hitValue, 0.25 * 0 + 0.5 * 3 + 0.25 * 2, 1e-5);  // weights of 0, 3, 2
    Transform wt;
    const Matrix4 rotation = o->getWorldTransform(wt).getRotationMatrix();
    expectPickNear(hit.hitNormal, transformVector(rotation, {0, 0, 1}), 1e-5, "normal");
    // The gradients are the Gradients port's (in the object's frame), interpolated and made
    // unit length.
    EXPECT_NEAR(picktest::length(hit.gradientU), 1.0, 1e-5);
    EXPECT_NEAR(picktest::length(hit.gradientV), 1.0, 1e-5);

    struct Case {
        const char* label;
        double limit;
        bool hits;
    };
    const Case cases[] = {
        {"no limit", -1.0, true},     {"limit beyond", 1.5, true},
        {"limit before", 0.5, false}, {"limit of 1e6 and more ignored", 1e6, true},
    };
    for (const Case& c : cases) {
        ObjectRayHit h = ray;
        h.skipDetail = 1;
        EXPECT_EQ(o->intersectRayFace(0, h, c.limit), c.hits) << c.label;
        EXPECT_EQ(h.hitPoint, (Vector3{0, 0, 0})) << c.label;  // no detail asked
    }
    // A ray starting on the face, one pointing away, one not a number, a face that is not there.
    ObjectRayHit onFace;
    onFace.origin = transformPoint(world, local);
    onFace.direction = ray.direction;
    EXPECT_FALSE(o->intersectRayFace(0, onFace, -1.0));
    ObjectRayHit away = ray;
    away.direction = scale(ray.direction, -1.0);
    EXPECT_FALSE(o->intersectRayFace(0, away, -1.0));
    ObjectRayHit nan = ray;
    nan.direction[1] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(o->intersectRayFace(0, nan, -1.0));
    EXPECT_FALSE(o->intersectRayFace(1, hit, -1.0));
    EXPECT_FALSE(o->intersectRayFace(-1, hit, -1.0));
    // Dropped ray data answer nothing until prepared again.
    o->dropRayTracingCaches();
    ObjectRayHit again = ray;
    EXPECT_FALSE(o->intersectRayFace(0, again, -1.0));
}

TEST_F(PickingTest, FacesNamingMissingVerticesAreLeftOut) {
    // A damaged mesh: the second face's corners run to a vertex that does not exist.
    PackedObjDB mesh;
    addTestRectangle(mesh, -1, -1, 2, 2);
    const int bad[3] = {0, 1, 99};
    mesh.addElement(3, bad, 0, 0, -1);
    auto* o = new TestMeshObject(&scene, "Damaged");
    o->setMesh(mesh);

    int face = -1;
    double t = 1.0;
    Vector3 point{};
    o->hitTestRayDetailed({0.3, -0.2, 5}, {0.3, -0.2, -5}, face, t, &point, nullptr, nullptr,
                          true, false);
    EXPECT_EQ(face, 0);
    const auto corners = getBoxCorners(Bounds3D({-0.5, -0.5, -0.5}, {0.5, 0.5, 0.5}));
    EXPECT_TRUE(o->intersectsVolume(corners.data(), true));
    o->prepareForRayTracing();
    ObjectRayHit hit;
    hit.origin = {0, 0, 5};
    hit.direction = {0, 0, -1};
    EXPECT_TRUE(o->intersectRayFace(0, hit, -1.0));
    EXPECT_FALSE(o->intersectRayFace(1, hit, -1.0));
}
