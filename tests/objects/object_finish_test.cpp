// The finishing step of object geometry: the working stacks refreshed from the supplying stacks
// (the object's own, or an ancestor's when the mapping is inherited), the saved coordinates per
// part, the fitting of a selected child's first layer, the per-vertex mapping by the first layer
// of each part, and the repair of poles and seams after wrapping mappings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/matrix_ops.h"
#include "materials/material_mapping.h"
#include "objects/base/object.h"
#include "tests/objects/extruded_fixtures.h"
#include "tests/objects/test_mesh_object.h"

namespace {

class FinishTest : public ::testing::Test {
  protected:
    FinishTest() {
        new FakeMaterial(&scene, Object::kDefaultMaterialName);
        new FakeMaterial(&scene, "Wood");
    }

    TestMeshObject* make(const char* name) { return new TestMeshObject(&scene, name); }

    // A stack of one layer of the material with the mapping style.
    MaterialStack stackOf(const char* material, int style, int tiling = kTilingRepeat) {
        MaterialStack stack;
        MaterialStackItem* item = stack.appendItem();
        item->setMaterialName(scene.getNameTable(), material);
        item->mappingStyle = style;
        item->tilingStyle = tiling;
        return stack;
    }

    // A mesh of one face over the given corners (positions, and u, v per corner).
    static PackedObjDB faceMesh(const std::vector<Vector3>& points,
                                const std::vector<Vector2>& uv = {}) {
        PackedObjDB mesh;
        std::vector<int> idx;
        for (size_t i = 0; i < points.size(); ++i) {
            const Vector2 t = i < uv.size() ? uv[i] : Vector2{0, 0};
            idx.push_back(mesh.addPackedVertex(float(points[i][0]), float(points[i][1]),
                                               float(points[i][2]), float(t[0]), float(t[1]), 0, 0,
                                               1));
        }
        mesh.addElement(int(idx.size()), idx.data(), 0, 0, -1);
        mesh.flags = PackedObjDB::kHasTexCoords | PackedObjDB::kHasNormals;
        return mesh;
    }

    static IntArray cornersOf(const PackedObjDB& mesh, int face) {
        IntArray corners;
        int kind = 0, part = 0;
        mesh.getElementCorners(face, kind, part, corners);
        return corners;
    }

    ScopedFakeMaterials materials;
    SceneX scene;
};

}  // namespace

TEST_F(FinishTest, AMeshWithoutFacesIsLeftAlone) {
    TestMeshObject* o = make("Empty");
    o->savedFront[0] = stackOf("Wood", kMappingPlanarZ);
    PackedObjDB mesh;
    mesh.addPackedVertex(1, 2, 3, 0.5f, 0.5f, 0, 0, 1);
    o->finishObjectGeometry(mesh);
    EXPECT_EQ(mesh.vertices[0].u, 0.5f);
    EXPECT_EQ(mesh.partTexCoords.count(), 0);
    EXPECT_TRUE(o->workingFront[0].firstIsDefaultMaterial());
}

TEST_F(FinishTest, PlanarLayerMapsEveryVertexOfTheCube) {
    TestMeshObject* o = make("Cube");
    o->savedFront[0] = stackOf("Wood", kMappingPlanarZ);
    PackedObjDB mesh = boxMesh({-50, -50, -50}, {50, 50, 50});
    for (PackedVertex& v : mesh.vertices)
        v.u = v.v = 0.25f;
    o->finishObjectGeometry(mesh);
    // The working stack is the saved one; the incoming coordinates are kept for the part.
    EXPECT_EQ(o->workingFront[0], o->savedFront[0]);
    ASSERT_EQ(mesh.partTexCoords.count(), 1);
    ASSERT_EQ(mesh.partTexCoords[0].count(), mesh.getVertexCount());
    EXPECT_EQ(mesh.partTexCoords[0][5][0], 0.25f);
    for (const PackedVertex& v : mesh.vertices) {
        // Repeat keeps exactly 1 and 0.
        EXPECT_FLOAT_EQ(v.u, v.x / 100.0f + 0.5f);
        EXPECT_FLOAT_EQ(v.v, v.y / 100.0f + 0.5f);
    }
}

TEST_F(FinishTest, TheFirstLayerMapsButTheUVBitDecidesWhatIsRead) {
    // UV on top of Spherical: the mesh's coordinates stay and nothing wraps.
    TestMeshObject* o = make("Mixed");
    MaterialStack stack = stackOf("Wood", kMappingUV);
    MaterialStackItem* second = stack.appendItem();
    second->setMaterialName(scene.getNameTable(), "Wood");
    second->mappingStyle = kMappingSpherical;
    o->savedFront[0] = stack;
    PackedObjDB mesh =
        faceMesh({{0, 50, 0}, {50, 0, 0}, {0, 0, 50}}, {{0.1, 0.2}, {0.9, 0.2}, {0.95, 0.5}});
    o->finishObjectGeometry(mesh);
    EXPECT_FLOAT_EQ(mesh.vertices[0].u, 0.1f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].u, 0.9f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].u, 0.95f);
}

TEST_F(FinishTest, SeamsAndPolesAreRepairedFaceByFace) {
    PackedObjDB triangle =
        faceMesh({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, {{0.1, 0.3}, {0.9, 0.3}, {0.95, 0.4}});
    repairMappingSeams(triangle, cornersOf(triangle, 0));
    EXPECT_FLOAT_EQ(triangle.vertices[0].u, 1.1f);
    EXPECT_FLOAT_EQ(triangle.vertices[1].u, 0.9f);
    EXPECT_FLOAT_EQ(triangle.vertices[2].u, 0.95f);

    PackedObjDB quad = faceMesh({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                {{0.1, 0.1}, {0.2, 0.1}, {0.9, 0.9}, {0.95, 0.9}});
    repairMappingSeams(quad, cornersOf(quad, 0));
    const float u[4] = {1.1f, 1.2f, 0.9f, 0.95f}, v[4] = {1.1f, 1.1f, 0.9f, 0.9f};
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(quad.vertices[i].u, u[i]) << i;
        EXPECT_FLOAT_EQ(quad.vertices[i].v, v[i]) << i;
    }

    // Poles: a first corner takes the next corner's u, or the last's when the next is level
    // with it; a last corner takes the previous one's, or the first's.
    struct Case {
        const char* label;
        std::vector<Vector2> uv;
        std::vector<float> u;
    } cases[] = {
        {"first takes next", {{0, 1}, {0.3, 0.8}, {0.4, 0.8}}, {0.3f, 0.3f, 0.4f}},
        {"first takes last when next is level", {{0, 1}, {0.3, 1}, {0.4, 0.8}}, {0.4f, 0.3f, 0.4f}},
        {"last takes previous", {{0.2, 0.8}, {0.3, 0.8}, {0, 1}}, {0.2f, 0.3f, 0.3f}},
        {"last takes first when previous is level",
         {{0.2, 0.8}, {0.3, 1}, {0, 1}},
         {0.2f, 0.3f, 0.2f}},
        {"repaired corners feed the next", {{0, 0.5}, {0.6, 1}, {0, 1}}, {0.6f, 0.6f, 0.6f}},
        {"last takes second when first stays 0",
         {{0, 0.3}, {0.6, 0.3}, {0, 1}, {0, 1}},
         {0.0f, 0.6f, 0.6f, 0.6f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<Vector3> square = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        PackedObjDB mesh = faceMesh(
            std::vector<Vector3>(square.begin(), square.begin() + long(c.uv.size())), c.uv);
        repairMappingPoles(mesh, cornersOf(mesh, 0));
        for (int i = 0; i < int(c.u.size()); ++i)
            EXPECT_FLOAT_EQ(mesh.vertices[i].u, c.u[i]) << i;
    }
}

TEST_F(FinishTest, SphericalMappingOfTheSphereRepairsItsPole) {
    TestMeshObject* o = make("Globe");
    o->savedFront[0] = stackOf("Wood", kMappingSpherical);
    // A triangle at the north pole of the sphere of radius 50, towards -x and -z.
    const double r = 50.0, c = std::cos(M_PI / 3), s = std::sin(M_PI / 3);
    const Vector3 a{-r * c, r * s, 0.0}, b{0.0, r * s, -r * c};
    PackedObjDB mesh = faceMesh({{0, r, 0}, a, b});
    o->finishObjectGeometry(mesh);
    double ua = 0, va = 0, ub = 0, vb = 0;
    sphereCoordinates({a[0] / r, a[1] / r, a[2] / r}, ua, va);
    sphereCoordinates({b[0] / r, b[1] / r, b[2] / r}, ub, vb);
    EXPECT_NEAR(va, 5.0 / 6.0, 2e-3);
    EXPECT_FLOAT_EQ(mesh.vertices[1].u, float(ua));
    EXPECT_FLOAT_EQ(mesh.vertices[2].u, float(ub));
    EXPECT_FLOAT_EQ(mesh.vertices[1].v, float(va));
    // The pole's u (0) becomes its neighbour's; its v stays 1.
    EXPECT_FLOAT_EQ(mesh.vertices[0].u, float(ua));
    EXPECT_FLOAT_EQ(mesh.vertices[0].v, 1.0f);
}

TEST_F(FinishTest, InheritedMappingComesFromTheParentInItsSpace) {
    TestMeshObject* parent = make("Parent");
    TestMeshObject* child = make("Child");
    child->linkParent(parent);
    parent->getTransform().setTranslate({100, 0, 0});
    child->getTransform().setTranslate({10, 0, 0});
    parent->savedFront[0] = stackOf("Wood", kMappingPlanarZ, kTilingNone);
    child->setAuxFlag(1);
    PackedObjDB mesh = faceMesh({{0, 0, 0}, {20, 0, 0}, {0, 20, 0}});
    child->finishObjectGeometry(mesh);
    EXPECT_EQ(child->workingFront[0], parent->savedFront[0]);
    EXPECT_FLOAT_EQ(mesh.vertices[0].u, 0.6f);
    EXPECT_FLOAT_EQ(mesh.vertices[1].u, 0.8f);
    EXPECT_FLOAT_EQ(mesh.vertices[2].v, 0.7f);
    // Without the flag the child maps with its own "defaultMtl" stack (UVP: mesh coordinates).
    child->setAuxFlag(0);
    PackedObjDB own = faceMesh({{0, 0, 0}, {20, 0, 0}, {0, 20, 0}}, {{0.5, 0.5}});
    child->finishObjectGeometry(own);
    EXPECT_TRUE(child->workingFront[0].firstIsDefaultMaterial());
    EXPECT_FLOAT_EQ(own.vertices[0].u, 0.5f);
}

TEST_F(FinishTest, ASelectedParentFitsItsChildsFirstLayer) {
    TestMeshObject* parent = make("Holder");
    TestMeshObject* child = make("Plate");
    child->linkParent(parent);
    child->savedFront[0] = stackOf("Wood", kMappingPlanarZ);
    scene.addToSelection(parent);
    PackedObjDB mesh = boxMesh({0, 0, 0}, {40.5, 20, 6});
    child->finishObjectGeometry(mesh);
    const MaterialStackItem* first = child->savedFront[0].getItem(0);
    EXPECT_EQ(first->applyWidth, 40.0);
    EXPECT_EQ(first->applyHeight, 40.0);
    // A fitted (spread) layer is never resized here, nor is a fragment's.
    child->savedFront[0].getItem(0)->applySpread = 1;
    child->savedFront[0].getItem(0)->applyWidth = 7.0;
    PackedObjDB again = boxMesh({0, 0, 0}, {80, 20, 6});
    child->finishObjectGeometry(again);
    EXPECT_EQ(child->savedFront[0].getItem(0)->applyWidth, 7.0);
    child->savedFront[0].getItem(0)->applySpread = 0;
    child->setStateFlag(Object::kStateIsFragment, true);
    child->finishObjectGeometry(again);
    EXPECT_EQ(child->savedFront[0].getItem(0)->applyWidth, 7.0);
}

TEST_F(FinishTest, MappingSpreadOverTheObjectAndItsNeeds) {
    TestMeshObject* o = make("Spread");
    o->setMesh(boxMesh({0, 0, 0}, {40, 20, 6}));
    o->getTransform().setTranslate({10, 0, 0});
    // Default layers are UVP but tiled (Repeat): they need coordinates.
    EXPECT_TRUE(o->needsMappingCoordinates());
    o->savedFront[0].getItem(0)->tilingStyle = kTilingNone;
    o->savedFront[0].getItem(0)->mappingStyle = kMappingUV;
    // Only first layers count.
    MaterialStackItem* second = o->savedFront[0].appendItem();
    second->mappingStyle = kMappingSpherical;
    EXPECT_FALSE(o->needsMappingCoordinates());
    o->savedFront[0].getItem(0)->mappingStyle = kMappingPlanarZ;
    EXPECT_TRUE(o->needsMappingCoordinates());

    o->computeMappingBounds();
    const MaterialStackItem* first = o->savedFront[0].getItem(0);
    EXPECT_EQ(first->applySpread, 1);
    EXPECT_EQ(first->applyWidth, 40.0);
    EXPECT_EQ(first->applyHeight, 20.0);
    EXPECT_EQ(first->applyCenter, (Vector3{30, 10, 3}));
    EXPECT_EQ(first->applyObjectMatrix, o->getWorldMatrix());
    EXPECT_EQ(o->workingFront[0], o->savedFront[0]);
    // A spread layer maps world points: the object's corner at x = 10 maps to u = 0.
    PackedObjDB mesh = boxMesh({0, 0, 0}, {40, 20, 6});
    o->finishObjectGeometry(mesh);
    float lowest = 1.0f;
    for (const PackedVertex& v : mesh.vertices)
        lowest = std::min(lowest, v.u);
    EXPECT_FLOAT_EQ(lowest, 0.0f);

    // The start transforms follow the transforms.
    Transform turned;
    turned.setRotate({0, 0, 15});
    o->savedFront[0].getItem(0)->setTextureTransform(turned);
    o->resetMappingTransforms();
    EXPECT_EQ(o->savedFront[0].getItem(0)->startTransform, turned);
    EXPECT_EQ(o->getMemberPartIndex(o, 3), 3);
}
