// Placing nodes by their pivots: the world pivot under translated, turned and scaled parents, a
// pivot moved onto a world point exactly whatever lies above it, groups centred on the origin
// keeping their relative placement, and the pivot of an object set's object.

#include "document/node_pivots.h"

#include <gtest/gtest.h>

#include <string>

#include "core/scene_x.h"
#include "document/object_set_names.h"
#include "geometry/vector_helpers.h"
#include "materials/material_x.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "tests/document/document_test_classes.h"

namespace node_pivots_test {

struct Placement {
    Vector3 translate{0, 0, 0};
    Vector3 rotate{0, 0, 0};
    Vector3 scale{1, 1, 1};
    Vector3 origin{0, 0, 0};
    const char* order = "trs";
};

class NodePivotsTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { registerDocumentTestClasses(); }
    NodePivotsTest() { new MaterialX(&scene, Object::kDefaultMaterialName); }

    // A box of the size centred on its own origin, placed, under the parent when given.
    ObjectP* box(const char* name, const Vector3& size, const Placement& p,
                 DAGNode* parent = nullptr) {
        auto* o = new ObjectP(&scene, name);
        o->setPrimitiveType(kPrimitiveCube);
        o->setPrimVal1(size[0]);
        o->setPrimVal2(size[1]);
        o->setPrimVal3(size[2]);
        place(*o, p, parent);
        return o;
    }
    // A null that only places its children.
    ObjectP* null(const char* name, const Placement& p, DAGNode* parent = nullptr) {
        auto* o = new ObjectP(&scene, name);
        o->setPrimitiveType(kPrimitiveNull);
        place(*o, p, parent);
        return o;
    }
    static void place(DAGNode& node, const Placement& p, DAGNode* parent) {
        if (parent) node.linkParent(parent);
        Transform& t = node.getTransform();
        t.setTransformOrder(p.order);
        t.setTranslate(p.translate);
        t.setRotate(p.rotate);
        t.setScale(p.scale);
        t.setOrigin(p.origin);
    }

    SceneX scene;
};

void expectNear(const Vector3& got, const Vector3& want, double tolerance, const std::string& label) {
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(got[size_t(i)], want[size_t(i)], tolerance) << label << " [" << i << "]";
}

Vector3 centreOf(const Bounds3D& b) {
    return {(b.minX + b.maxX) / 2, (b.minY + b.maxY) / 2, (b.minZ + b.maxZ) / 2};
}

// The combined world box of the nodes.
Bounds3D worldBox(std::initializer_list<DAGNode*> nodes) {
    Bounds3D all;
    for (DAGNode* node : nodes) {
        Bounds3D b;
        node->getWorldBounds(b);
        all.extend({b.minX, b.minY, b.minZ});
        all.extend({b.maxX, b.maxY, b.maxZ});
    }
    return all;
}

// A node under up to two placed ancestors; the pivot's world position worked out by hand.
struct PivotCase {
    const char* label;
    Placement grandparent, parent, node;
    bool hasGrandparent, hasParent;
    Vector3 worldPivot;
};

const PivotCase kPivotCases[] = {
    {"top level: the pivot lands on origin + translate whatever turns and scales",
     {}, {}, {{1, 2, 3}, {30, 40, 50}, {2, 3, 4}, {4, 5, 6}}, false, false, {5, 7, 9}},
    {"translated parent", {}, {{10, -5, 2}}, {{1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}},
     false, true, {12, -2, 6}},
    {"parent turned a quarter about z", {}, {{0, 0, 0}, {0, 0, 90}},
     {{2, 0, 0}, {0, 0, 0}, {1, 1, 1}, {0, 1, 0}}, false, true, {-1, 2, 0}},
    {"parent scaled unevenly and moved", {}, {{1, 1, 1}, {0, 0, 0}, {2, 3, 4}},
     {{1, 1, 1}, {15, 0, 0}, {0.5, 2, 1}}, false, true, {3, 4, 5}},
    {"grandparent turned about x above a moved parent", {{0, 0, 0}, {90, 0, 0}}, {{0, 5, 0}},
     {{0, 0, 1}}, true, true, {0, -1, 5}},
    {"node that turns before it translates, under a turned and scaled parent", {},
     {{3, -1, 2}, {10, 20, 30}, {1.5, 0.5, 2}}, {{1, 2, -1}, {0, 45, 0}, {2, 1, 1}, {1, 0, 1},
                                                 "rts"},
     false, true, {0, 0, 0}},  // translate turned by the node itself: only the move is checked
};

TEST_F(NodePivotsTest, WorldPivotAndMovingThePivotOntoAPoint) {
    const Vector3 targets[] = {{7, -3, 11}, {0, 0, 0}, {-250.5, 1e3, 0.125}};
    for (const PivotCase& c : kPivotCases) {
        DAGNode* grandparent = c.hasGrandparent ? null("Grandparent", c.grandparent) : nullptr;
        DAGNode* parent = c.hasParent ? null("Parent", c.parent, grandparent) : nullptr;
        ObjectP* node = box("Node", {2, 2, 2}, c.node, parent);
        ObjectP* sibling = box("Sibling", {2, 2, 2}, {{4, 4, 4}}, parent);
        // Turns are made with pi to 8 digits: a quarter turn is off by a few 1e-8.
        if (std::string(c.node.order) == "trs")
            expectNear(getNodeWorldPivot(*node), c.worldPivot, 1e-6, c.label);

        const Vector3 rotate = node->getTransform().getRotate();
        const Vector3 scale = node->getTransform().getScale();
        const Vector3 siblingPivot = getNodeWorldPivot(*sibling);
        for (const Vector3& target : targets) {
            EXPECT_EQ(moveNodePivotTo(*node, target[0], target[1], target[2]), 0);
            expectNear(getNodeWorldPivot(*node), target, 1e-9, c.label);
        }
        EXPECT_EQ(node->getTransform().getRotate(), rotate) << c.label;
        EXPECT_EQ(node->getTransform().getScale(), scale) << c.label;
        EXPECT_EQ(getNodeWorldPivot(*sibling), siblingPivot) << c.label;

        // Onto where it already is: the translate does not move by a hair.
        const Vector3 translate = node->getTransform().getTranslate();
        const Vector3 here = getNodeWorldPivot(*node);
        moveNodePivotTo(*node, here[0], here[1], here[2]);
        EXPECT_EQ(node->getTransform().getTranslate(), translate) << c.label;

        for (DAGNode* n : {static_cast<DAGNode*>(sibling), static_cast<DAGNode*>(node), parent,
                           grandparent})
            if (n) deleteSceneMember(n);
    }
}

TEST_F(NodePivotsTest, OneBoxIsCentredWithOrWithoutItsDepth) {
    // x from 10 to 30, y from 1 to 5, z from 4 to 8.
    for (const bool keepZ : {false, true}) {
        ObjectP* o = box("Box", {20, 4, 4}, {{20, 3, 6}, {0, 0, 0}, {1, 1, 1}, {0, 0, 0}});
        PtrArray<DAGNode*> nodes;
        nodes.append(o);
        EXPECT_EQ(centreNodesAtOrigin(nodes, keepZ), 0);
        expectNear(o->getTransform().getTranslate(), {0, 0, keepZ ? 6.0 : 0.0}, 1e-9,
                   keepZ ? "keep z" : "all axes");
        deleteSceneMember(o);
    }
}

TEST_F(NodePivotsTest, AGroupIsCentredAsOneKeepingItsPlacement) {
    ObjectP* a = box("A", {4, 4, 4}, {{10, 0, 0}, {0, 30, 0}});
    ObjectP* b = box("B", {2, 6, 2}, {{30, 10, -5}, {0, 0, 0}, {2, 1, 1}});
    ObjectP* c = box("C", {2, 2, 2}, {{5, 5, 5}, {10, 0, 0}}, b);  // only below B
    const Vector3 ab = subtractVectors3(getNodeWorldPivot(*b), getNodeWorldPivot(*a));
    const Vector3 bc = subtractVectors3(getNodeWorldPivot(*c), getNodeWorldPivot(*b));
    const Matrix4 cLocal = c->getTransform().getMatrix();

    PtrArray<DAGNode*> nodes;
    nodes.append(a);
    nodes.append(b);
    EXPECT_EQ(centreNodesAtOrigin(nodes, false), 0);

    expectNear(centreOf(worldBox({a, b, c})), {0, 0, 0}, 1e-9, "centre of the group");
    expectNear(subtractVectors3(getNodeWorldPivot(*b), getNodeWorldPivot(*a)), ab, 1e-9, "A to B");
    expectNear(subtractVectors3(getNodeWorldPivot(*c), getNodeWorldPivot(*b)), bc, 1e-9, "B to C");
    EXPECT_EQ(c->getTransform().getMatrix(), cLocal);
}

TEST_F(NodePivotsTest, ANodeInsideATurnedGroupMovesAloneAndLandsOnTheOrigin) {
    ObjectP* group = null("Group", {{40, -10, 3}, {0, 0, 60}, {2, 2, 2}});
    ObjectP* o = box("Box", {3, 5, 7}, {{4, 2, 1}, {20, 0, 0}}, group);
    const Matrix4 groupMatrix = group->getTransform().getMatrix();
    PtrArray<DAGNode*> nodes;
    nodes.append(o);
    centreNodesAtOrigin(nodes, false);
    EXPECT_EQ(group->getTransform().getMatrix(), groupMatrix);
    EXPECT_EQ(o->getParent(), group);
    expectNear(centreOf(worldBox({o})), {0, 0, 0}, 1e-9, "box centre");
}

TEST_F(NodePivotsTest, ANodeListedTwiceOrBelowAnotherListedNodeMovesOnce) {
    ObjectP* parent = box("Parent", {2, 2, 2}, {{20, 0, 0}});
    ObjectP* child = box("Child", {2, 2, 2}, {{10, 8, 0}}, parent);
    PtrArray<DAGNode*> nodes;
    for (DAGNode* n : {static_cast<DAGNode*>(child), static_cast<DAGNode*>(parent),
                       static_cast<DAGNode*>(parent), static_cast<DAGNode*>(nullptr)})
        nodes.append(n);
    const Vector3 apart = subtractVectors3(getNodeWorldPivot(*child), getNodeWorldPivot(*parent));
    centreNodesAtOrigin(nodes, false);
    expectNear(centreOf(worldBox({parent, child})), {0, 0, 0}, 1e-9, "centre");
    expectNear(subtractVectors3(getNodeWorldPivot(*child), getNodeWorldPivot(*parent)), apart,
               1e-9, "child keeps its place under the parent");
}

TEST_F(NodePivotsTest, ObjectSetPivotIsCentredOnlyForARealSetThatHasItsObject) {
    ObjectP* defaultSet = null("Default Set", {{100, 0, 0}});
    box("Member", {10, 10, 10}, {{-20, 4, 6}}, defaultSet);
    ObjectP* set3 = box("Set 3", {4, 4, 4}, {{0, 2, 0}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}});
    struct Case {
        int32_t index;
        int32_t result;
    };
    const Case cases[] = {{-1, -1}, {16, -1}, {5, -1}, {3, 0}, {0, 0}};
    for (const Case& c : cases) {
        const Vector3 before3 = getNodeWorldPivot(*set3);
        const Vector3 beforeDefault = getNodeWorldPivot(*defaultSet);
        EXPECT_EQ(centreObjectSetPivot(&scene, c.index), c.result) << c.index;
        if (c.result != 0) {
            EXPECT_EQ(getNodeWorldPivot(*set3), before3) << c.index;
            EXPECT_EQ(getNodeWorldPivot(*defaultSet), beforeDefault) << c.index;
        }
    }
    EXPECT_EQ(centreObjectSetPivot(nullptr, 0), -1);
    // The set's object and what hangs below it, boxed in the world.
    expectNear(getNodeWorldPivot(*set3), {0, 2, 0}, 1e-9, "Set 3");
    expectNear(getNodeWorldPivot(*defaultSet), {80, 4, 6}, 1e-9, "Default Set");
}

TEST(ObjectSetNamesTest, NamesOfSetsAndOfIndicesOutsideThem) {
    struct Case {
        int32_t index;
        const char* name;
        bool isSet;
    };
    const Case cases[] = {{0, "Default Set", true}, {1, "Set 1", true}, {15, "Set 15", true},
                          {16, "Set 16", false},    {-1, "Set -1", false},
                          {-2147483647 - 1, "Set -2147483648", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(getObjectSetName(c.index), c.name) << c.index;
        char buffer[256] = "junk";
        getObjectSetName(c.index, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.name) << c.index;
        EXPECT_EQ(isObjectSetIndex(c.index), c.isSet) << c.index;
    }
    // A short buffer keeps what fits, ended.
    char shortBuffer[5] = "xxxx";
    getObjectSetName(0, shortBuffer, sizeof shortBuffer);
    EXPECT_STREQ(shortBuffer, "Defa");
}

}  // namespace node_pivots_test
