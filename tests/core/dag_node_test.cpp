#include "core/dag_node.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/matrix_ops.h"
#include "tests/core/scene_test_members.h"
#include "tests/support/address_sanitized.h"

namespace {

void expectNear(const Matrix4& a, const Matrix4& b, double tolerance = 1e-9) {
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

std::string childNames(const DAGNode* node) {
    std::string s;
    for (int i = 0; i < node->countChildren(false); ++i)
        s += node->getChild(i)->getName();
    return s;
}

// A small tree under the root: A (B (D), C).
struct Tree {
    Tree() {
        a = new TestNode(&scene, "A", kMemberTypeGroup);
        b = new TestNode(&scene, "B");
        c = new TestNode(&scene, "C");
        d = new TestNode(&scene, "D");
        a->setParentByName("root");
        b->setParentByName("A");
        c->setParentByName("A");
        d->setParentByName("B");
    }
    SceneX scene;
    TestNode *a, *b, *c, *d;
};

TEST(DAGNode, NewNodeIsAnIdentityWithDefaultFlags) {
    SceneX scene;
    TestNode node(&scene, "N");
    EXPECT_EQ(node.getParent(), nullptr);
    EXPECT_EQ(node.countChildren(true), 0);
    EXPECT_EQ(node.getChild(0), nullptr);
    EXPECT_STREQ(node.getTransform().getTransformOrder(), "trs");
    EXPECT_STREQ(node.getTransform().getRotateOrder(), "xyz");
    EXPECT_TRUE(node.getWorldMatrix().isIdentity());
    EXPECT_TRUE(node.isVisible(true));
    EXPECT_TRUE(node.isEditorVisible(true));
    EXPECT_TRUE(node.isOpenHierarchy(false));
    EXPECT_FALSE(node.isLocked(true));
    EXPECT_TRUE(node.isNodeType());
    EXPECT_FALSE(scene.getRoot()->isNodeType());
    EXPECT_TRUE(node.getBounds(kQualityPreview).isEmpty());
    double t = 1;
    EXPECT_FALSE(node.hitTestRay({0, 0, 0}, {0, 0, 1}, t));
}

TEST(DAGNode, ChildrenCountsAndDescendantOrder) {
    Tree t;
    EXPECT_EQ(t.a->getParent(), t.scene.getRoot());
    EXPECT_EQ(childNames(t.a), "BC");
    EXPECT_EQ(t.a->countChildren(false), 2);
    EXPECT_EQ(t.a->countChildren(true), 3);
    EXPECT_EQ(t.scene.getRoot()->countChildren(true), 4);
    EXPECT_TRUE(t.d->isDescendantOf(t.a));
    EXPECT_FALSE(t.a->isDescendantOf(t.d));

    for (bool childrenFirst : {false, true}) {
        NameRefArray out;
        collectDescendantNodes(t.scene.getRoot(), out, childrenFirst);
        std::string order;
        for (const NameRef& ref : out)
            order += ref.getName();
        EXPECT_EQ(order, childrenFirst ? "DBCA" : "ABDC");
    }
    // Handles follow a rename.
    NameRefArray out;
    collectDescendantNodes(t.a, out);
    t.d->setName("Dee");
    EXPECT_STREQ(out[1].getName(), "Dee");
}

TEST(DAGNode, WorldMatrixComposesLocalThenParents) {
    Tree t;
    t.a->getTransform().setTranslate({10, 0, 0});
    t.a->getTransform().setRotate({0, 0, 90});
    t.b->getTransform().setTranslate({1, 0, 0});
    t.d->getTransform().setScale({2, 2, 2});
    Matrix4 expected = multiplyMatrices(
        t.d->getTransform().getMatrix(),
        multiplyMatrices(t.b->getTransform().getMatrix(), t.a->getTransform().getMatrix()));
    expectNear(t.d->getWorldMatrix(), expected);
    // B's origin lands at A's translate plus B's translate turned a quarter about z.
    Vector3 p = transformPoint(t.b->getWorldMatrix(), {0, 0, 0});
    EXPECT_NEAR(p[0], 10, 1e-6);
    EXPECT_NEAR(std::abs(p[1]), 1, 1e-6);
    // The root's own matrix is not applied to its children.
    t.scene.getRoot()->getTransform().setTranslate({100, 0, 0});
    EXPECT_NEAR(transformPoint(t.b->getWorldMatrix(), {0, 0, 0})[0], 10, 1e-6);

    Transform world;
    t.d->getWorldTransform(world);
    expectNear(world.getMatrix(), t.d->getWorldMatrix());
}

TEST(DAGNode, SetParentKeepsTheWorldPlacementAndRefusesLoops) {
    Tree t;
    t.a->getTransform().setTranslate({5, 0, 0});
    t.a->getTransform().setScale({2, 2, 2});
    t.c->getTransform().setTranslate({1, 2, 3});
    t.d->getTransform().setRotate({30, 0, 0});
    Matrix4 world = t.d->getWorldMatrix();
    t.d->setParentByName("C");
    EXPECT_EQ(t.d->getParent(), t.c);
    EXPECT_EQ(childNames(t.b), "");
    EXPECT_EQ(childNames(t.c), "D");
    expectNear(t.d->getWorldMatrix(), world);
    t.d->setParentByName("root");
    expectNear(t.d->getWorldMatrix(), world);
    expectNear(t.d->getTransform().getMatrix(), world);

    // Refused: itself, a descendant, no node, a member that is no node, another scene's node.
    new TestMaterial(&t.scene, "Gold");
    SceneX other;
    TestNode stranger(&other, "Stranger");
    for (const char* name : {"A", "B", "Nowhere", "Gold"}) {
        t.a->setParentByName(name);
        EXPECT_EQ(t.a->getParent(), t.scene.getRoot()) << name;
    }
    t.a->setParent(stranger.getNameRef());
    EXPECT_EQ(t.a->getParent(), t.scene.getRoot());
    EXPECT_FALSE(t.a->linkParent(t.b));
    EXPECT_FALSE(t.b->linkParent(t.b));
    EXPECT_EQ(t.scene.findMemberByName("Nowhere"), nullptr);
}

// Eight thousand nodes made where they stand, then each linked under the one made before it, as a
// command that nests a selection does (each link keeps the node's world placement), moved, saved
// and opened again: each link takes the matrices above it as they were computed for the link
// before, not the whole chain again, so the whole takes about half a second; every level's
// world matrix is right, the moved ones too.
TEST(DAGNodeTimed, EightThousandNestedLevelsLinkAndOpenQuickly) {
    constexpr int kLevels = 8000;
    registerTestMemberClasses();
    const auto start = std::chrono::steady_clock::now();
    SceneX scene;
    std::vector<TestNode*> chain;
    for (int i = 0; i < kLevels; ++i) {
        chain.push_back(new TestNode(&scene, ("Level " + std::to_string(i)).c_str()));
        chain.back()->getTransform().setTranslate({double(i), 1, 0});
    }
    for (int i = 0; i < kLevels; ++i) {
        chain[size_t(i)]->setParentByName(i == 0 ? "root"
                                                 : ("Level " + std::to_string(i - 1)).c_str());
        ASSERT_EQ(chain[size_t(i)]->getParent(), i == 0 ? scene.getRoot() : chain[size_t(i - 1)]);
    }
    // Linked keeping their places: each still where it was put.
    for (int i = 0; i < kLevels; i += 797)
        EXPECT_NEAR(transformPoint(chain[size_t(i)]->getWorldMatrix(), {0, 0, 0})[0], double(i),
                    1e-6);
    // Each level one unit up from the one above: the world height of a level is its depth.
    for (TestNode* node : chain)
        node->getTransform().setTranslate({0, 1, 0});
    EXPECT_NEAR(transformPoint(chain.back()->getWorldMatrix(), {0, 0, 0})[1], kLevels, 1e-6);
    chain[kLevels / 2]->getTransform().setTranslate({0, 11, 0});
    EXPECT_NEAR(transformPoint(chain.back()->getWorldMatrix(), {0, 0, 0})[1], kLevels + 10,
                1e-6);
    EXPECT_NEAR(transformPoint(chain[kLevels / 2 - 1]->getWorldMatrix(), {0, 0, 0})[1],
                kLevels / 2, 1e-6);

    SceneX opened;
    std::string error;
    ASSERT_EQ(loadSceneText(writeSceneText(scene), opened, &error), 0) << error;
    auto* deepest = DAGNode::fromMember(
        opened.findMemberByName(("Level " + std::to_string(kLevels - 1)).c_str()));
    ASSERT_NE(deepest, nullptr);
    int levels = 0;
    for (const DAGNode* at = deepest; at && !at->isRoot(); at = at->getParent())
        ++levels;
    EXPECT_EQ(levels, kLevels);
    EXPECT_NEAR(transformPoint(deepest->getWorldMatrix(), {0, 0, 0})[1], kLevels + 10, 1e-6);
    // Computing the levels anew above each new one took about three seconds in the dev build.
#if TOLBRENT_ADDRESS_SANITIZED
    constexpr double kSeconds = 6.0;  // the sanitizers' checks multiply every walk
#else
    constexpr double kSeconds = 1.5;
#endif
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
              kSeconds);
}

// A chain as deep as a hierarchy may be, its links then changed in each of the ways links change:
// nesting one more level under its bottom must be refused exactly when the bottom lies at the
// limit. The depths a link asks are kept between links, so each way must leave none stale.
TEST(DAGNode, TheDepthLimitHoldsAfterEveryKindOfLinkChange) {
    constexpr int kLevels = DAGNode::kMaxDepth;
    registerTestMemberClasses();
    struct Chain {
        SceneX scene;
        std::vector<TestNode*> levels;  // levels[0] under the root, each next under the one before
        Chain() {
            for (int i = 0; i < kLevels; ++i) {
                levels.push_back(new TestNode(&scene, ("L" + std::to_string(i)).c_str()));
                EXPECT_TRUE(levels.back()->linkParent(i == 0 ? scene.getRoot() : levels[i - 1]));
            }
        }
        TestNode* bottom() const { return levels.back(); }
        // Whether one more level nests under the bottom; the level goes again.
        bool nestsUnderBottom() {
            auto* extra = new TestNode(&scene, "Extra");
            const bool nested = extra->linkParent(bottom());
            delete extra;
            return nested;
        }
    };
    struct Case {
        const char* what;
        std::function<void(Chain&)> change;
        bool nests;
    };
    const Case cases[] = {
        {"nothing", [](Chain&) {}, false},
        {"a level above the bottom deleted", [](Chain& c) { delete c.levels[kLevels / 2]; }, true},
        {"the lower half moved up under the root",
         [](Chain& c) { EXPECT_TRUE(c.levels[kLevels / 2]->linkParent(c.scene.getRoot())); }, true},
        {"moved up, then back where it was",
         [](Chain& c) {
             EXPECT_TRUE(c.levels[kLevels / 2]->linkParent(c.scene.getRoot()));
             EXPECT_TRUE(c.nestsUnderBottom());  // the depths asked, and kept, while moved up
             EXPECT_TRUE(c.levels[kLevels / 2]->linkParent(c.levels[kLevels / 2 - 1]));
         },
         false},
        {"the whole chain refused under one more level",
         [](Chain& c) {
             auto* top = new TestNode(&c.scene, "Top");
             ASSERT_TRUE(top->linkParent(c.scene.getRoot()));
             EXPECT_FALSE(c.levels[0]->linkParent(top));
         },
         false},
        {"the top unlinked, the chain one level shorter for it",
         [](Chain& c) { EXPECT_TRUE(c.levels[0]->linkParent(nullptr)); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Chain chain;
        // Every level's depth asked and kept before the change.
        ASSERT_FALSE(chain.nestsUnderBottom());
        c.change(chain);
        EXPECT_EQ(chain.nestsUnderBottom(), c.nests);
    }

    // Read from a file, which links its nodes as they come and the rest at the end.
    Chain written;
    SceneX opened;
    std::string error;
    ASSERT_EQ(loadSceneText(writeSceneText(written.scene), opened, &error), 0) << error;
    auto* bottom = DAGNode::fromMember(opened.findMemberByName(written.bottom()->getName()));
    ASSERT_NE(bottom, nullptr);
    EXPECT_FALSE((new TestNode(&opened, "Extra"))->linkParent(bottom));
    auto* above =
        DAGNode::fromMember(opened.findMemberByName(written.levels[kLevels - 2]->getName()));
    ASSERT_NE(above, nullptr);
    EXPECT_TRUE((new TestNode(&opened, "Beside"))->linkParent(above));
}

TEST(DAGNode, DeletingANodeHandsItsChildrenToItsParent) {
    Tree t;
    t.b->getTransform().setTranslate({1, 0, 0});
    delete t.b;
    EXPECT_EQ(t.d->getParent(), t.a);
    EXPECT_STREQ(t.d->getParentName(), "A");
    EXPECT_EQ(childNames(t.a), "CD");
    // A top node's children are left without a parent.
    TestNode* top = new TestNode(&t.scene, "Top");
    TestNode* under = new TestNode(&t.scene, "Under");
    under->setParentByName("Top");
    delete top;
    EXPECT_EQ(under->getParent(), nullptr);
    EXPECT_STREQ(under->getParentName(), "");
}

TEST(DAGNode, ChildrenKeepOrderAndIndicesWhileSiblingsComeAndGo) {
    // Children leave one after another (every third, then from the back), others are
    // inserted at positions in between: after each step the order is the expected one and
    // every child knows its own index.
    SceneX scene;
    TestNode* parent = new TestNode(&scene, "P", kMemberTypeGroup);
    TestNode* other = new TestNode(&scene, "Q", kMemberTypeGroup);
    std::vector<TestNode*> expected;
    for (int i = 0; i < 30; ++i) {
        std::string name = "C";
        name += std::to_string(i);
        TestNode* child = new TestNode(&scene, name.c_str());
        ASSERT_TRUE(child->linkParent(parent));
        expected.push_back(child);
    }
    auto check = [&](const char* step) {
        ASSERT_EQ(parent->countChildren(false), static_cast<int>(expected.size())) << step;
        for (int i = 0; i < static_cast<int>(expected.size()); ++i) {
            EXPECT_EQ(parent->getChild(i), expected[i]) << step << " at " << i;
            EXPECT_EQ(parent->indexOfChild(expected[i]), i) << step;
        }
    };
    for (int i = 27; i >= 0; i -= 3) {
        ASSERT_TRUE(expected[i]->linkParent(other));
        expected.erase(expected.begin() + i);
    }
    EXPECT_EQ(parent->indexOfChild(other), -1);
    check("every third moved away");

    TestNode* second = new TestNode(&scene, "Second");
    ASSERT_TRUE(second->linkParent(parent, 1));
    expected.insert(expected.begin() + 1, second);
    TestNode* last = expected.back();
    delete last;
    expected.pop_back();
    TestNode* appended = new TestNode(&scene, "Appended");
    ASSERT_TRUE(appended->linkParent(parent));
    expected.push_back(appended);
    check("inserted, deleted and appended");

    while (expected.size() > 1) {
        ASSERT_TRUE(expected.back()->linkParent(other));
        expected.pop_back();
    }
    check("all but the first moved away");
    EXPECT_EQ(other->countChildren(false), 30);
}

TEST(DAGNode, FlagsWithAncestors) {
    Tree t;
    struct Case {
        unsigned bit;
        bool (DAGNode::*test)(bool) const;
        bool everyAncestor;  // the flag must hold on every ancestor (else: any counts)
    } cases[] = {
        {DAGNode::kVisible, &DAGNode::isVisible, true},
        {DAGNode::kEditorVisible, &DAGNode::isEditorVisible, true},
        {DAGNode::kOpenHierarchy, &DAGNode::isOpenHierarchy, true},
        {DAGNode::kSolo, &DAGNode::isSolo, false},
        {DAGNode::kSoloGhost, &DAGNode::isSoloGhost, false},
        {DAGNode::kLocked, &DAGNode::isLocked, false},
        {DAGNode::kEditorSolo, &DAGNode::isEditorSolo, false},
        {DAGNode::kEditorSoloGhost, &DAGNode::isEditorSoloGhost, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bit);
        for (TestNode* n : {t.a, t.b, t.d})
            n->setFlag(c.bit, c.everyAncestor);
        // The root's flags never count.
        t.scene.getRoot()->setFlag(c.bit, !c.everyAncestor);
        EXPECT_EQ((t.d->*c.test)(true), c.everyAncestor);
        // Flip the grandparent only.
        t.a->setFlag(c.bit, !c.everyAncestor);
        EXPECT_EQ((t.d->*c.test)(false), c.everyAncestor);
        EXPECT_EQ((t.d->*c.test)(true), !c.everyAncestor);
        EXPECT_EQ(t.a->hasFlag(c.bit), !c.everyAncestor);
        t.scene.getRoot()->setFlag(c.bit, c.everyAncestor);
    }
    for (TestNode* n : {t.a, t.b, t.d})
        n->setVisible(true);
    EXPECT_TRUE(t.d->isVisibleInTree());
    EXPECT_TRUE(t.d->isDisplayed());
    t.d->setFlag(DAGNode::kHiddenBySolo, true);
    EXPECT_FALSE(t.d->isDisplayed());
    EXPECT_TRUE(t.d->isVisibleInTree());
    t.d->setFlag(DAGNode::kHiddenBySolo, false);
    t.b->setVisible(false);
    EXPECT_FALSE(t.d->isDisplayed());
    EXPECT_FALSE(t.d->isVisibleInTree());
}

TEST(DAGNode, CopyNodeStateAndPassTransforms) {
    Tree t;
    t.b->setFlag(DAGNode::kLocked | DAGNode::kLinkChildren, true);
    t.b->getTransform().setTranslate({4, 5, 6});
    t.c->copyNodeState(*t.b);
    EXPECT_EQ(t.c->getFlags(), t.b->getFlags());
    EXPECT_TRUE(t.c->getTransform() == t.b->getTransform());
    EXPECT_EQ(t.c->getParent(), t.a);  // the hierarchy is not node state

    t.b->getPassTransforms().setCount(3);
    t.b->getPassTransforms()[2].setTranslate({1, 1, 1});
    TestNode copy(&t.scene, *t.b, 3);
    EXPECT_STREQ(copy.getName(), "B.1");
    EXPECT_EQ(copy.getParent(), t.a);
    EXPECT_EQ(copy.countChildren(false), 0);
    ASSERT_EQ(copy.getPassTransformCount(), 3);
    EXPECT_TRUE(copy.getPassTransforms()[2] == t.b->getPassTransforms()[2]);
}

TEST(DAGNode, WorldBoundsCarryTheOwnBoxIntoTheWorld) {
    struct BoxNode : TestNode {
        using TestNode::TestNode;
        void computeBounds(Bounds3D& out, int) override { out = Bounds3D({-1, -1, -1}, {1, 1, 1}); }
    };
    SceneX scene;
    auto* node = new BoxNode(&scene, "Box");
    node->getTransform().setTranslate({10, 0, 0});
    node->getTransform().setScale({2, 1, 1});
    Bounds3D world;
    node->getWorldBounds(world);
    EXPECT_DOUBLE_EQ(world.minX, 8);
    EXPECT_DOUBLE_EQ(world.maxX, 12);
    EXPECT_DOUBLE_EQ(world.maxY, 1);
}

}  // namespace
