// Object boxes in their own, parent and world frames, the boxes of nested, rotated and mirrored
// hierarchies against the boxes of their transformed vertices, the hierarchy size box, the
// pivot re-centring and the top-element rule.

#include <gtest/gtest.h>

#include <cmath>

#include "core/matrix_ops.h"
#include "objects/base/object.h"
#include "tests/objects/extruded_fixtures.h"
#include "tests/objects/test_mesh_object.h"

namespace {

class BoundsTest : public ::testing::Test {
  protected:
    BoundsTest() { new FakeMaterial(&scene, Object::kDefaultMaterialName); }

    TestMeshObject* make(const char* name, const Vector3& lo, const Vector3& hi) {
        auto* o = new TestMeshObject(&scene, name);
        o->setMesh(boxMesh(lo, hi));
        return o;
    }

    // The box of the object's mesh vertices carried by its world matrix.
    static void extendByVertices(Bounds3D& box, TestMeshObject& o) {
        const Matrix4 world = o.getWorldMatrix();
        for (const PackedVertex& v :
             o.dynPort(kQualityPreview).input().fetchAs<PackedObjDB>()->vertices)
            box.extend(transformPoint(world, Vector3{v.x, v.y, v.z}));
    }

    static void expectNear(const Bounds3D& a, const Bounds3D& b) {
        EXPECT_NEAR(a.minX, b.minX, 1e-4);
        EXPECT_NEAR(a.maxX, b.maxX, 1e-4);
        EXPECT_NEAR(a.minY, b.minY, 1e-4);
        EXPECT_NEAR(a.maxY, b.maxY, 1e-4);
        EXPECT_NEAR(a.minZ, b.minZ, 1e-4);
        EXPECT_NEAR(a.maxZ, b.maxZ, 1e-4);
    }

    ScopedFakeMaterials materials;
    SceneX scene;
};

}  // namespace

TEST_F(BoundsTest, NestedRotatedAndMirroredHierarchiesMatchTheirVertices) {
    TestMeshObject* top = make("Top", {-1, -2, -3}, {4, 5, 6});
    TestMeshObject* mid = make("Mid", {0, 0, 0}, {2, 1, 1});
    TestMeshObject* leaf = make("Leaf", {-1, -1, -1}, {1, 1, 1});
    mid->linkParent(top);
    leaf->linkParent(mid);
    top->getTransform().setRotate({0, 0, 30});
    top->getTransform().setTranslate({10, 0, 0});
    mid->getTransform().setScale({-1, 1, 1});  // mirrored
    mid->getTransform().setRotate({45, 0, 0});
    mid->getTransform().setTranslate({0, 3, 0});
    leaf->getTransform().setScale({2, 0.5, 1});
    leaf->getTransform().setRotate({0, 60, 0});
    leaf->getTransform().setTranslate({5, 0, -2});

    // A box's corners hold the extremes of its vertices, so each object's world box is exact.
    for (TestMeshObject* o : {top, mid, leaf}) {
        SCOPED_TRACE(o->getName());
        Bounds3D expected;
        extendByVertices(expected, *o);
        Bounds3D world;
        o->getWorldBounds(world, kQualityPreview);
        expectNear(world, expected);
    }
    Bounds3D all;
    for (TestMeshObject* o : {top, mid, leaf})
        extendByVertices(all, *o);
    Bounds3D subtree;
    top->computeSubtreeBounds(subtree, kQualityPreview, false);
    expectNear(subtree, all);
    // Children only: the object and its children, not their descendants.
    Bounds3D children;
    Bounds3D topAndMid;
    extendByVertices(topAndMid, *top);
    extendByVertices(topAndMid, *mid);
    top->computeSubtreeBounds(children, kQualityPreview, true);
    expectNear(children, topAndMid);

    // In the parent's frame: the mid box through its own transform only.
    Bounds3D parentFrame;
    mid->getParentSpaceBounds(parentFrame, kQualityPreview);
    Bounds3D expected;
    for (const Vector3& c : getBoxCorners(Bounds3D(Vector3{0, 0, 0}, Vector3{2, 1, 1})))
        expected.extend(transformPoint(mid->getTransform().getMatrix(), c));
    expectNear(parentFrame, expected);

    // The local box of the top and its children: as if the top had no transform of its own,
    // which it keeps afterwards.
    const Matrix4 before = top->getTransform().getMatrix();
    Bounds3D local;
    top->computeLocalSubtreeBounds(local, kQualityPreview, true, nullptr);
    EXPECT_EQ(top->getTransform().getMatrix(), before);
    Bounds3D untransformed;
    const Matrix4 topWorld = top->getWorldMatrix();
    const Matrix4 back = invertMatrix(topWorld);
    for (TestMeshObject* o : {top, mid}) {
        const Matrix4 world = multiplyMatrices(o->getWorldMatrix(), back);
        for (const PackedVertex& v :
             o->dynPort(kQualityPreview).input().fetchAs<PackedObjDB>()->vertices)
            untransformed.extend(transformPoint(world, Vector3{v.x, v.y, v.z}));
    }
    expectNear(local, untransformed);
}

TEST_F(BoundsTest, OwnBoxesHiddenObjectsAndTheHierarchyStandingOnTheFloor) {
    TestMeshObject* o = make("Block", {-2, 1, 0}, {4, 3, 6});
    Vector3 centre{9, 9, 9};
    Bounds3D standing;
    o->getHierarchyBounds(standing, centre, false);
    EXPECT_EQ(standing, Bounds3D(Vector3{-3, 0, -3}, Vector3{3, 2, 3}));
    EXPECT_EQ(centre, (Vector3{0, 1, 0}));

    o->setVisible(false);
    Bounds3D box;
    o->computeSubtreeBounds(box, kQualityPreview, false);
    EXPECT_TRUE(box.isEmpty());
    o->computeLocalSubtreeBounds(box, kQualityPreview, false, nullptr);
    EXPECT_TRUE(box.isEmpty());
}

TEST_F(BoundsTest, CentringThePivotOnTheOwnBox) {
    TestMeshObject* o = make("Pivot", {2, 4, 6}, {4, 8, 10});
    o->getTransform().setTranslate({100, 0, 0});
    Vector3 centre{};
    o->centerOrigin(centre, nullptr);
    EXPECT_NEAR(centre[0], 3.0, 1e-9);
    EXPECT_NEAR(centre[1], 6.0, 1e-9);
    EXPECT_NEAR(centre[2], 8.0, 1e-9);
    EXPECT_EQ(o->getTransform().getOrigin(), centre);

    // Nodes given are boxed together and put under the object.
    TestMeshObject* a = make("A", {0, 0, 0}, {1, 1, 1});
    TestMeshObject* b = make("B", {10, 0, 0}, {11, 1, 1});
    TestMeshObject* holder = make("Holder", {0, 0, 0}, {0, 0, 0});
    NameRefArray nodes;
    nodes.append(a->getNameRef());
    nodes.append(b->getNameRef());
    holder->centerOrigin(centre, &nodes);
    EXPECT_NEAR(centre[0], 5.5, 1e-9);
    EXPECT_EQ(a->getParent(), holder);
    EXPECT_EQ(b->getParent(), holder);
}

TEST_F(BoundsTest, TopElementsStandRightUnderTheRoot) {
    TestMeshObject* top = make("T", {0, 0, 0}, {1, 1, 1});
    TestMeshObject* child = make("C", {0, 0, 0}, {1, 1, 1});
    top->linkParent(scene.getRoot());
    child->linkParent(top);
    EXPECT_TRUE(Object::isTopElement(top, false));
    EXPECT_FALSE(Object::isTopElement(child, false));
    // A fragment of a fragmented top object that shows its fragments stands for an element.
    top->setStateFlag(Object::kStateHasFragments, true);
    child->setStateFlag(Object::kStateHasFragments, true);
    child->setStateFlag(Object::kStateIsFragment, true);
    EXPECT_TRUE(Object::isTopElement(child, false));
    EXPECT_FALSE(Object::isTopElement(child, true));
    EXPECT_FALSE(Object::isTopElement(nullptr, false));
}
