// The group node: its member type and block, the internal names the member factory gives,
// scenes of groups saved and reloaded, and a block closed by the wrong class.

#include "objects/groups/group.h"

#include <gtest/gtest.h>

#include <string>

#include "core/scene_x.h"
#include "tests/core/scene_test_members.h"
#include "tests/objects/test_mesh_object.h"
#include "tests/support/fake_materials.h"
#include "tests/support/keyword_blocks.h"

namespace {

class GroupTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        registerTestMeshObjectClass();
        registerGroupClass();
    }
    GroupTest() { new FakeMaterial(&scene, "defaultMtl"); }

    ScopedFakeMaterials materials;
    SceneX scene;
};

}  // namespace

TEST_F(GroupTest, GroupIsATypedNodeOfItsOwn) {
    auto* g = new Group(&scene, "Letters");
    EXPECT_EQ(g->getMemberType(), kMemberTypeGroup);
    EXPECT_STREQ(g->getClassName(), "Group");
    EXPECT_STREQ(g->getTransform().getTransformOrder(), "trs");
    EXPECT_EQ(scene.findMember(kMemberTypeGroup, "Letters"), g);
    EXPECT_EQ(scene.findMember(kMemberTypeObject, "Letters"), nullptr);
    EXPECT_EQ(Group::fromMember(g), g);

    // Its mark is its own: a group refers to nothing.
    auto* child = new TestMeshObject(&scene, "A");
    child->setParentByName("Letters");
    g->setInUse(false);
    child->setInUse(false);
    g->markInUse();
    EXPECT_TRUE(g->isInUse());
    EXPECT_FALSE(child->isInUse());

    // A copy takes the node's data, not the children.
    g->getTransform().setTranslate({1, 2, 3});
    g->setLocked(true);
    auto* copy = new Group(&scene, "Letters Copy", *g);
    EXPECT_EQ(copy->getMemberType(), kMemberTypeGroup);
    EXPECT_EQ(copy->getTransform().getTranslate(), (Vector3{1, 2, 3}));
    EXPECT_TRUE(copy->isLocked(false));
    EXPECT_EQ(copy->countChildren(false), 0);
}

TEST_F(GroupTest, FactoryGroupsTakeNumberedInternalNames) {
    SceneMember* first = scene.createMember("Group");
    SceneMember* second = scene.createMember("Group");
    ASSERT_NE(Group::fromMember(first), nullptr);
    ASSERT_NE(Group::fromMember(second), nullptr);
    EXPECT_TRUE(Group::isInternalGroupName(first->getName()));
    const int n = Group::internalGroupNumber(first->getName());
    EXPECT_GT(n, 0);
    EXPECT_EQ(Group::internalGroupNumber(second->getName()), n + 1);
    EXPECT_EQ(std::string(second->getName()), "|ORVIK_GROUP" + std::to_string(n + 1));

    struct Case {
        const char* name;
        bool internal;
        int number;
    };
    const Case cases[] = {
        {"|ORVIK_GROUP42", true, 42}, {"|ORVIK_GROUP", true, 0},   {"|ORVIK_GROUPx7", true, 0},
        {"|ORVIK_GROU", false, 0},    {"x|ORVIK_GROUP3", false, 0}, {"", false, 0},
        {nullptr, false, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Group::isInternalGroupName(c.name), c.internal) << (c.name ? c.name : "null");
        EXPECT_EQ(Group::internalGroupNumber(c.name), c.number) << (c.name ? c.name : "null");
    }
}

TEST_F(GroupTest, SceneOfGroupsSavesAndReloadsEqual) {
    auto* outer = new Group(&scene, "Outer");
    auto* inner = new Group(&scene, "Inner");
    inner->setParentByName("Outer");
    outer->getTransform().setRotate({0, 30, 0});
    inner->getTransform().setScale({2, 2, 2});
    inner->setVisible(false);
    auto* letter = new TestMeshObject(&scene, "Letter");
    letter->setParentByName("Inner");

    const std::string text = writeSceneText(scene);
    SceneX copy;
    std::string error;
    ASSERT_EQ(loadSceneText(text, copy, &error), 0) << error;
    EXPECT_EQ(error, "");
    EXPECT_EQ(writeSceneText(copy), text);

    auto* outer2 = Group::fromMember(copy.findMember(kMemberTypeGroup, "Outer"));
    auto* inner2 = Group::fromMember(copy.findMember(kMemberTypeGroup, "Inner"));
    ASSERT_TRUE(outer2 && inner2);
    EXPECT_EQ(copy.getMemberCount(kMemberTypeGroup), 2);
    EXPECT_EQ(inner2->getParent(), outer2);
    EXPECT_FALSE(inner2->isVisible(false));
    EXPECT_EQ(inner2->getTransform().getScale(), (Vector3{2, 2, 2}));
    EXPECT_EQ(copy.findMember(kMemberTypeObject, "Letter")->getScene(), &copy);
    EXPECT_EQ(static_cast<DAGNode*>(copy.findMember(kMemberTypeObject, "Letter"))->getParent(),
              inner2);
}

TEST_F(GroupTest, EndOfAnotherClassFailsAndLeavesTheGroupTheTarget) {
    Group g(&scene, "Reader");
    const LoadResult r = readBlockInto(
        "begin Group\n"
        "end Object\n"
        "translate 1 2 3\n"
        "end Group\n",
        g);
    EXPECT_EQ(r.failures, 1) << r.errors;
    EXPECT_EQ(r.finalDepth, 1);
    EXPECT_EQ(g.getTransform().getTranslate(), (Vector3{1, 2, 3}));
}
