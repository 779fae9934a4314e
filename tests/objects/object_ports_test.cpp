// The output ports of an object: what each delivers, and that each recomputes only when its
// input or settings change.

#include "objects/base/object_ports.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/matrix_ops.h"
#include "core/scene_x.h"
#include "tests/objects/test_mesh_object.h"
#include "tests/objects/test_meshes.h"
#include "tests/support/fake_materials.h"

namespace {

double dot(const Vector3& a, const Vector3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

Vector3 toDouble(const Vector3F& v) {
    return {v[0], v[1], v[2]};
}

// Moves every vertex along x by the warp's amount, measured from the reference mesh.
class ShiftByAmount : public WarpDeformer {
  public:
    bool deform(const WarpUnit&, const WarpInstance& warp, PackedObjDB& target,
                const PackedObjDB& reference, Matrix4Array&, const Matrix4&, const Matrix4&,
                const Matrix4&, const Vector3&) override {
        for (int i = 0; i < target.getVertexCount(); ++i) {
            Vector3 p = reference.getVertex(i);
            p[0] += warp.amount;
            target.setVertexPosition(i, p);
        }
        return true;
    }
};

// A simulation that lifts every vertex by its change counter and counts its calls.
class FakeSimulation : public AttachedSimulation {
  public:
    uint32_t getChangeCounter() const override { return counter; }
    void simulateToFrame(int frame, int, int, int) override { lastFrame = frame; }
    void computeBounds(PackedObjDB&) override { ++bounds; }
    void deformVertices(PackedObjDB& mesh) override {
        ++deforms;
        for (int i = 0; i < mesh.getVertexCount(); ++i) {
            Vector3 p = mesh.getVertex(i);
            p[2] += counter;
            mesh.setVertexPosition(i, p);
        }
    }
    uint32_t counter = 1;
    int lastFrame = -99;
    int bounds = 0;
    int deforms = 0;
};

class ObjectPortsTest : public ::testing::Test {
  protected:
    ObjectPortsTest() {
        defaultMtl = new FakeMaterial(&scene, "defaultMtl");
        object = new TestMeshObject(&scene, "Thing");
        PackedObjDB mesh;
        addTestRectangle(mesh, 0, 0, 2, 1);
        object->setMesh(mesh);
    }

    ScopedFakeMaterials materials;
    SceneX scene;
    FakeMaterial* defaultMtl = nullptr;
    TestMeshObject* object = nullptr;
};

}  // namespace

TEST_F(ObjectPortsTest, PortsAreNamedByKindAndQuality) {
    struct Case {
        int quality;
        const char* bounds;
        const char* gradients;
    } cases[] = {{kQualityPreview2D, "Preview2DBounds", "Preview2DGradients"},
                 {kQualityPreview, "PreviewBounds", "PreviewGradients"},
                 {kQualityRender, "RenderBounds", "RenderGradients"},
                 {7, "RenderBounds", "RenderGradients"},  // no such quality: Render
                 {-1, "RenderBounds", "RenderGradients"}};
    for (const Case& c : cases) {
        EXPECT_STREQ(object->getBoundsPort(c.quality)->getName(), c.bounds) << c.quality;
        EXPECT_STREQ(object->getGradientsPort(c.quality)->getName(), c.gradients) << c.quality;
        EXPECT_EQ(object->findPort(c.bounds), object->getBoundsPort(c.quality));
    }
    // Fifteen base ports, a mesh port and three dynamic-geometry ports.
    EXPECT_EQ(object->getPortCount(), 19);
    EXPECT_STREQ(object->getPort(0)->getName(), "Preview2DBounds");
    EXPECT_STREQ(object->getPort(14)->getName(), "RenderGradients");
}

TEST_F(ObjectPortsTest, EachPortRecomputesOnlyWhenItsInputsChange) {
    auto bounds = object->getBoundsPort(kQualityPreview);
    auto vertices = object->getWorldVertexPort(kQualityPreview);
    auto normals = object->getWorldNormalPort(kQualityPreview);
    auto gradients = object->getGradientsPort(kQualityPreview);
    auto display = object->getDisplayGeometryPort(kQualityPreview);
    ObjectPortBase* all[] = {bounds, vertices, normals, gradients, display};
    for (int round = 0; round < 3; ++round) {
        for (ObjectPortBase* port : all)
            ASSERT_NE(port->getOutput(), nullptr) << port->getName();
    }
    for (ObjectPortBase* port : all)
        EXPECT_EQ(port->getComputeCount(), 1) << port->getName();
    // Nothing of the other qualities was computed.
    EXPECT_EQ(object->getBoundsPort(kQualityRender)->getComputeCount(), 0);
    EXPECT_EQ(object->dynPort(kQualityRender).getComputeCount(), 0);

    // Moving the object changes only the world ports' settings.
    object->getTransform().setTranslate({5, 0, 0});
    object->updateWorldCoordinates(0);
    object->updatePortSettings();  // the same settings again change nothing
    for (ObjectPortBase* port : all)
        port->getOutput();
    EXPECT_EQ(bounds->getComputeCount(), 1);
    EXPECT_EQ(gradients->getComputeCount(), 1);
    EXPECT_EQ(display->getComputeCount(), 1);
    EXPECT_EQ(vertices->getComputeCount(), 2);
    EXPECT_EQ(normals->getComputeCount(), 2);

    // New geometry reaches every port, through the dynamic geometry.
    PackedObjDB bigger;
    addTestRectangle(bigger, 0, 0, 4, 4);
    object->setMesh(bigger);
    for (ObjectPortBase* port : all) {
        port->getOutput();
        port->getOutput();
    }
    for (ObjectPortBase* port : all)
        EXPECT_EQ(port->getComputeCount(), port == vertices || port == normals ? 3 : 2)
            << port->getName();
    EXPECT_EQ(object->dynPort(kQualityPreview).getComputeCount(), 2);
    EXPECT_EQ(bounds->box().maxX, 4.0);
}

TEST_F(ObjectPortsTest, BoundsBoxTheVerticesAndAreZeroForAnEmptyGeometry) {
    PackedObjDB mesh;
    addTestRectangle(mesh, -1, 2, 3, 4, -5);
    object->setMesh(mesh);
    Bounds3D box;
    object->computeBounds(box, kQualityRender);
    EXPECT_EQ(box, Bounds3D(Vector3{-1, 2, -5}, Vector3{2, 6, -5}));

    object->setMesh(PackedObjDB());
    object->computeBounds(box, kQualityRender);
    EXPECT_EQ(box, Bounds3D(Vector3{0, 0, 0}, Vector3{0, 0, 0}));

    // An object whose ports cannot link (it has no name of its own) yields nothing.
    auto* nameless = new TestMeshObject(&scene, nullptr);
    nameless->setMesh(mesh);
    EXPECT_EQ(nameless->getBoundsPort(kQualityPreview)->getOutput(), nullptr);
    EXPECT_EQ(nameless->getDisplayGeometry(kQualityPreview, nullptr), nullptr);
    EXPECT_EQ(nameless->getWorldVertexPort(kQualityRender)->getOutput(), nullptr);
}

TEST_F(ObjectPortsTest, BoundsDropTheRayTracingCaches) {
    struct CountingTree : ObjectRayTree {
        explicit CountingTree(int* clears) : clears(clears) {}
        void clear() override { ++*clears; }
        int* clears;
    };
    int clears = 0;
    object->setRayTree(std::make_unique<CountingTree>(&clears));
    object->getFaceBoxes().append(Bounds3D());
    PackedObjDB* render = object->getDynamicGeometry(kQualityRender, nullptr);
    ASSERT_NE(render, nullptr);
    render->prepareWorldCopy();
    ASSERT_GT(render->worldVertices.count(), 0);
    object->getBoundsPort(kQualityPreview)->getOutput();
    EXPECT_EQ(clears, 1);
    EXPECT_EQ(object->getRayTree(), nullptr);
    EXPECT_EQ(object->getFaceBoxes().count(), 0);
    EXPECT_EQ(render->worldVertices.count(), 0);
}

TEST_F(ObjectPortsTest, WorldCoordinatesFollowParentsAndMirrors) {
    auto* parent = new TestMeshObject(&scene, "Parent");
    parent->getTransform().setTranslate({10, 0, 0});
    parent->getTransform().setScale({-1, 2, 1});  // a mirror, and not uniform
    object->setParentByName("Parent");
    object->getTransform().setRotate({0, 0, 90});
    object->getTransform().setTranslate({0, 5, 1});
    object->updateWorldCoordinates(0);

    const Matrix4 world =
        multiplyMatrices(object->getTransform().getMatrix(), parent->getTransform().getMatrix());
    const PackedObjDB* local = object->getDynamicGeometry(kQualityPreview, nullptr);
    ASSERT_NE(local, nullptr);
    const auto* points =
        static_cast<const Vector3FArray*>(object->getWorldVertexPort(kQualityPreview)->getOutput());
    const auto* normals =
        static_cast<const Vector3FArray*>(object->getWorldNormalPort(kQualityPreview)->getOutput());
    ASSERT_NE(points, nullptr);
    ASSERT_NE(normals, nullptr);
    ASSERT_EQ(points->count(), local->getVertexCount());
    ASSERT_EQ(normals->count(), local->getVertexCount());
    for (int i = 0; i < points->count(); ++i) {
        const Vector3 expected = transformPoint(world, local->getVertex(i));
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR((*points)[i][k], expected[k], 1e-5) << i;
    }
    // The world normal stands perpendicular to the face's world edges.
    const Vector3 p0 = toDouble((*points)[0]), p1 = toDouble((*points)[1]),
                  p3 = toDouble((*points)[3]);
    const Vector3 e1{p1[0] - p0[0], p1[1] - p0[1], p1[2] - p0[2]};
    const Vector3 e2{p3[0] - p0[0], p3[1] - p0[1], p3[2] - p0[2]};
    const Vector3 n = toDouble((*normals)[0]);
    EXPECT_NEAR(dot(n, e1), 0.0, 1e-5);
    EXPECT_NEAR(dot(n, e2), 0.0, 1e-5);
    EXPECT_GT(n[2], 0.0);
    const Vector3 rotated = transformVector(transposeMatrix(invertMatrix(world)), {0, 0, 1});
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(n[k], rotated[k], 1e-6);

    // A scale along the normal's own direction leaves it shorter than a unit (not renormalised).
    parent->getTransform().setScale({-1, 2, 4});
    object->updateWorldCoordinates(0);
    normals =
        static_cast<const Vector3FArray*>(object->getWorldNormalPort(kQualityPreview)->getOutput());
    const Vector3 scaled = toDouble((*normals)[0]);
    EXPECT_NEAR(std::sqrt(dot(scaled, scaled)), 0.25, 1e-6);
}

TEST(ObjectGradientsTest, TriangleGradientsGiveTheRateOfEachCoordinate) {
    Vector3 gu, gv;
    ASSERT_TRUE(triangleGradients({0, 0, 0}, {2, 0, 0}, {0, 4, 0}, {0, 0}, {1, 0}, {0, 1}, gu, gv));
    EXPECT_NEAR(gu[0], 0.5, 1e-12);
    EXPECT_NEAR(gu[1], 0.0, 1e-12);
    EXPECT_NEAR(gv[1], 0.25, 1e-12);
    EXPECT_NEAR(gv[0], 0.0, 1e-12);
    // Tilted out of the plane, the gradients stay in the triangle's plane.
    ASSERT_TRUE(triangleGradients({0, 0, 0}, {1, 0, 1}, {0, 1, 0}, {0, 0}, {1, 0}, {0, 1}, gu, gv));
    EXPECT_NEAR(dot(gu, Vector3{1, 0, -1}), 0.0, 1e-12);  // the normal is (-1, 0, 1) / sqrt 2
    EXPECT_NEAR(dot(gu, Vector3{1, 0, 1}), 1.0, 1e-12);   // u grows by 1 along the first edge
    // No area, no gradients.
    EXPECT_FALSE(
        triangleGradients({0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {0, 0}, {1, 0}, {0, 1}, gu, gv));
    EXPECT_FALSE(
        triangleGradients({0, 0, 0}, {1e-4, 0, 0}, {0, 1e-4, 0}, {0, 0}, {1, 0}, {0, 1}, gu, gv));
}

TEST_F(ObjectPortsTest, GradientsAreUnitDirectionsAndSkipDegenerateFaces) {
    PackedObjDB mesh;
    addTestRectangle(mesh, 0, 0, 8, 2);  // u = x / 8, v = y / 2
    // A quad whose corners lie on one line.
    addTestFace(
        mesh, {{{0, 0, 1}, {0, 0}}, {{1, 1, 1}, {1, 0}}, {{2, 2, 1}, {1, 1}}, {{3, 3, 1}, {0, 1}}});
    // A pentagon in the plane z = 2, with u = x and v = y.
    std::initializer_list<TestCorner> pentagon = {{{1, 0, 2}, {1, 0}},
                                                  {{0.309, 0.951, 2}, {0.309, 0.951}},
                                                  {{-0.809, 0.588, 2}, {-0.809, 0.588}},
                                                  {{-0.809, -0.588, 2}, {-0.809, -0.588}},
                                                  {{0.309, -0.951, 2}, {0.309, -0.951}}};
    addTestFace(mesh, pentagon);
    object->setMesh(mesh);
    const auto* g = static_cast<const Object::GradientsPort::Gradients*>(
        object->getGradientsPort(kQualityRender)->getOutput());
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->u.count(), 13);
    for (int i : {0, 1, 2, 3, 8, 9, 10, 11, 12}) {
        EXPECT_NEAR(g->u[i][0], 1.0f, 1e-5f) << i;
        EXPECT_NEAR(g->u[i][1], 0.0f, 1e-5f) << i;
        EXPECT_NEAR(g->v[i][1], 1.0f, 1e-5f) << i;
        EXPECT_NEAR(g->v[i][0], 0.0f, 1e-5f) << i;
    }
    for (int i = 4; i < 8; ++i) {
        EXPECT_EQ(g->u[i], (Vector3F{0, 0, 0})) << i;
        EXPECT_EQ(g->v[i], (Vector3F{0, 0, 0})) << i;
    }

    // A mesh without texture coordinates has no gradients.
    mesh.flags &= ~PackedObjDB::kHasTexCoords;
    object->setMesh(mesh);
    g = static_cast<const Object::GradientsPort::Gradients*>(
        object->getGradientsPort(kQualityRender)->getOutput());
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->u.count(), 0);
}

TEST_F(ObjectPortsTest, DisplayGeometryPassesTheGeometryThroughUnlessAskedForMore) {
    const PackedObjDB* geometry = object->getDynamicGeometry(kQualityPreview, nullptr);
    Object::DisplayGeometry* record = object->getDisplayGeometry(kQualityPreview, nullptr);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->drawMesh, geometry);
    EXPECT_EQ(record->mesh.getVertexCount(), 0);

    // The force bit makes each request that passes it compute, and alone still draws the input.
    auto* port = object->getDisplayGeometryPort(kQualityPreview);
    Object::DisplayGeometrySettings force;
    force.flags = Object::DisplayGeometrySettings::kForce;
    for (int i = 0; i < 3; ++i) {
        record = object->getDisplayGeometry(kQualityPreview, &force);
        EXPECT_EQ(record->drawMesh, geometry);
    }
    EXPECT_EQ(port->getComputeCount(), 4);
    Object::DisplayGeometrySettings plain;
    object->getDisplayGeometry(kQualityPreview, &plain);
    EXPECT_EQ(port->getComputeCount(), 4);

    // Sorting asks for a copy; sorted back to front from an eye above, the lower face comes first.
    PackedObjDB mesh;
    addTestRectangle(mesh, 0, 0, 1, 1, 5.0, 1);
    addTestRectangle(mesh, 0, 0, 1, 1, -5.0, 0);
    object->setMesh(mesh);
    Object::DisplayGeometrySettings sort;
    sort.flags = Object::DisplayGeometrySettings::kSortBackToFront;
    sort.eyePoint = {0, 0, 100};
    record = object->getDisplayGeometry(kQualityPreview, &sort);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->drawMesh, &record->mesh);
    EXPECT_EQ(record->mesh.getVertex(record->mesh.corners[record->mesh.elements[0].first])[2],
              -5.0);
    // Another eye point recomputes; moving the view's translation alone does not.
    sort.eyePoint = {0, 0, -100};
    record = object->getDisplayGeometry(kQualityPreview, &sort);
    EXPECT_EQ(record->mesh.getVertex(record->mesh.corners[record->mesh.elements[0].first])[2], 5.0);
    const int computed = port->getComputeCount();
    sort.viewMatrix[12] = 50;
    object->getDisplayGeometry(kQualityPreview, &sort);
    EXPECT_EQ(port->getComputeCount(), computed);
    // Any other request sorts by part.
    Object::DisplayGeometrySettings outlines;
    outlines.flags = Object::DisplayGeometrySettings::kElementOutlines;
    record = object->getDisplayGeometry(kQualityPreview, &outlines);
    EXPECT_EQ(record->mesh.elements[0].part, 0);
}

TEST_F(ObjectPortsTest, ElementOutlinesBoundTheFacesOfEachElement) {
    PackedObjDB mesh;
    // Two unit squares of element 7 side by side, sharing the edge x = 1 (by their corner
    // indices), and one face of no element.
    const int a[] = {
        mesh.addPackedVertex(0, 0, 0, 0, 0, 0, 0, 1), mesh.addPackedVertex(1, 0, 0, 0, 0, 0, 0, 1),
        mesh.addPackedVertex(1, 1, 0, 0, 0, 0, 0, 1), mesh.addPackedVertex(0, 1, 0, 0, 0, 0, 0, 1),
        mesh.addPackedVertex(2, 0, 0, 0, 0, 0, 0, 1), mesh.addPackedVertex(2, 1, 0, 0, 0, 0, 0, 1)};
    const int left[] = {a[0], a[1], a[2], a[3]};
    const int right[] = {a[1], a[4], a[5], a[2]};
    mesh.addElement(4, left, 0, 0, 7);
    mesh.addElement(4, right, 0, 0, 7);
    addTestRectangle(mesh, 5, 5, 1, 1);
    object->setMesh(mesh);

    Object::DisplayGeometrySettings s;
    s.flags = Object::DisplayGeometrySettings::kElementOutlines;
    Object::DisplayGeometry* record = object->getDisplayGeometry(kQualityRender, &s);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->getElementOutlineCount(), 8);
    for (int id = 0; id < 7; ++id)
        EXPECT_EQ(record->getElementOutline(id)->count(), 0) << id;
    EXPECT_EQ(record->getElementOutline(8), nullptr);
    const Object::DisplayGeometry::EdgeList& edges = *record->getElementOutline(7);
    ASSERT_EQ(edges.count(), 6);
    // Each boundary edge once, directed as its face walks it; the shared edge is gone.
    for (const auto& e : edges) {
        EXPECT_FALSE((e[0] == a[1] && e[1] == a[2]) || (e[0] == a[2] && e[1] == a[1]));
    }
    EXPECT_NE(edges.indexOf({a[4], a[5]}), -1);
    EXPECT_NE(edges.indexOf({a[3], a[0]}), -1);
}

TEST_F(ObjectPortsTest, SilhouetteAndViewShadingFollowTheirSettings) {
    object->setMesh(makeTestCube());
    const Matrix4 view = makeRotationBetweenVectors(Vector3{1, 1, 1}, Vector3{0, 0, 1});
    Object::DisplayGeometrySettings s;
    s.flags = Object::DisplayGeometrySettings::kSilhouette;
    s.silhouetteInput = viewPositions(makeTestCube(), view);
    Object::DisplayGeometry* record = object->getDisplayGeometry(kQualityPreview, &s);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->silhouette.edgeCount(), 6);

    // View shading reaches the parts whose front material shades by the view (style 2).
    auto* toon = new FakeMaterial(&scene, "Toon");
    toon->style = 2;
    MaterialStack shaded;
    shaded.appendItem()->setMaterialName(scene.getNameTable(), "Toon");
    object->setWorkingMaterialStack(1, &shaded, Object::kFront);
    Object::DisplayGeometrySettings light;
    light.flags = Object::DisplayGeometrySettings::kViewShading;
    light.lightDirection = {1, 0, 0};
    record = object->getDisplayGeometry(kQualityPreview, &light);
    ASSERT_NE(record, nullptr);
    const PackedObjDB& mesh = record->mesh;
    for (int e = 0; e < mesh.elements.count(); ++e) {
        const PackedElement& element = mesh.elements[e];
        const PackedVertex& v = mesh.vertices[mesh.corners[element.first]];
        if (element.part == 1) {
            // Part 1 is the -x face: turned away from the light, clamped to 0.01.
            EXPECT_FLOAT_EQ(v.u, 0.01f);
            EXPECT_FLOAT_EQ(v.v, 0.01f);
        } else {
            EXPECT_TRUE(v.u == 0.0f || v.u == 1.0f) << e;
        }
    }
}

TEST_F(ObjectPortsTest, DynamicGeometryAppliesWarpsThroughTheInstalledDeformer) {
    PackedObjDB* plain = object->getDynamicGeometry(kQualityPreview, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getVertex(1)[0], 2.0);

    WarpInstance warp;
    warp.amount = 5;
    object->addWarpInstance(warp);
    object->updateAfterWarps();
    EXPECT_TRUE(object->hasUpdateFlag(Object::kUpdateDeformation));
    {
        // Without a deformer the warps leave the geometry as it is.
        PackedObjDB* mesh = object->getDynamicGeometry(kQualityPreview, nullptr);
        EXPECT_EQ(mesh->getVertex(1)[0], 2.0);
    }
    ShiftByAmount shift;
    ScopedService<WarpDeformer> deformer(shift);
    object->dynPort(kQualityPreview).markDirty();  // installing a deformer changes no setting
    PackedObjDB* warped = object->getDynamicGeometry(kQualityPreview, nullptr);
    EXPECT_EQ(warped->getVertex(1)[0], 7.0);
    const int computed = object->dynPort(kQualityPreview).getComputeCount();

    // The same warps again change nothing; another warp recomputes.
    object->setWarpInstances(object->getWarpInstances());
    object->updateAfterWarps();
    object->getDynamicGeometry(kQualityPreview, nullptr);
    EXPECT_EQ(object->dynPort(kQualityPreview).getComputeCount(), computed);
    WarpInstanceArray two;
    two.append(warp);
    warp.amount = 1;
    two.append(warp);
    object->setWarpInstances(two);
    object->updateAfterWarps();
    warped = object->getDynamicGeometry(kQualityPreview, nullptr);
    EXPECT_EQ(object->dynPort(kQualityPreview).getComputeCount(), computed + 1);
    // Each warp reads the reference geometry: the last one decides.
    EXPECT_EQ(warped->getVertex(1)[0], 3.0);

    // A fragment whose parent does not animate its fragments keeps its undeformed copy.
    auto* whole = new TestMeshObject(&scene, "Whole");
    whole->setStateFlag(Object::kStateAnimateFragments, false);
    object->setParentByName("Whole");
    object->setStateFlag(Object::kStateIsFragment, true);
    object->dynPort(kQualityPreview).markDirty();
    EXPECT_EQ(object->getDynamicGeometry(kQualityPreview, nullptr)->getVertex(1)[0], 2.0);
}

TEST_F(ObjectPortsTest, AnAttachedSimulationDeformsAndPlacesTheGeometry) {
    FakeSimulation simulation;
    object->getTransform().setTranslate({3, 4, 5});
    object->setSpringSystem(&simulation);
    object->updatePortSettings();
    EXPECT_TRUE(object->getWorldMatrix().isIdentity());
    PackedObjDB* mesh = object->getDynamicGeometry(kQualityPreview, nullptr);
    EXPECT_EQ(mesh->getVertex(0)[2], 1.0);
    EXPECT_EQ(simulation.deforms, 1);
    object->updatePortSettings();
    object->getDynamicGeometry(kQualityPreview, nullptr);
    EXPECT_EQ(simulation.deforms, 1);

    // A step of the simulation moves its counter: the next settings recompute.
    simulation.counter = 4;
    object->updatePortSettings();
    mesh = object->getDynamicGeometry(kQualityPreview, nullptr);
    EXPECT_EQ(simulation.deforms, 2);
    EXPECT_EQ(mesh->getVertex(0)[2], 4.0);

    struct Case {
        double time;
        bool on;
        int frame;
    } cases[] = {{12.9, true, 12},
                 {12.9, false, 0},
                 {-3.5, true, -3},
                 {std::nan(""), true, 0},
                 {1e300, true, 2000000000}};
    for (const Case& c : cases) {
        object->simulateToTime(c.time, c.on);
        EXPECT_EQ(simulation.lastFrame, c.frame) << c.time;
    }
    object->setSpringSystem(nullptr);
    EXPECT_EQ(object->getWorldMatrix().getTranslation(), (Vector3{3, 4, 5}));
}

TEST_F(ObjectPortsTest, ReseededDynamicGeometryTakesBackItsPreviousResult) {
    Object::ObjectDynSettings reseed = object->makeObjectDynSettings(true);
    FakeSimulation cage;
    reseed.springSystem = &cage;
    reseed.springStamp = cage.counter;
    Object::ObjectDynPort& port = object->dynPort(kQualityRender);
    port.setSettings(&reseed);
    ASSERT_NE(port.getOutput(), nullptr);
    // The source loses its vertices: the previous result goes back into it.
    object->setMesh(PackedObjDB());
    auto* mesh = static_cast<PackedObjDB*>(port.getOutput());
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getVertexCount(), 4);
    EXPECT_EQ(cage.bounds, 1);
    EXPECT_EQ(static_cast<PackedObjDB*>(object->findPort("Mesh")->getOutput())->getVertexCount(),
              4);
}
