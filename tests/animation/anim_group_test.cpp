// Animation groups: their block in project files and presets, the group node they name or make,
// their member operations and their copies across scenes.

#include "animation/anim_group.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/animation/anim_fixture.h"
#include "tests/objects/test_meshes.h"

namespace {

using AnimGroupTest = AnimSceneTest;

PtrArray<DAGNode*> nodes(std::initializer_list<DAGNode*> list) {
    PtrArray<DAGNode*> out;
    for (DAGNode* n : list)
        out.append(n);
    return out;
}

}  // namespace

TEST_F(AnimGroupTest, HardGroupWrittenToProjectsAndPresets) {
    object("Filler");
    TestMeshObject* a = object("A");
    TestMeshObject* b = object("B");
    AnimGroup group(&scene, "Word 1", 1);
    group.addMember(b);
    group.addMember(a);
    EXPECT_EQ(group.addMember(a), -1);  // already a member
    EXPECT_EQ(blockText(group),
              "begin AnimGroup\n"
              " groupName \"Word 1\"\n"
              " groupType \"hard\"\n"
              " autoGroup 0\n"
              " groupObject \"B\"\n"
              " groupObject \"A\"\n"
              "end AnimGroup\n");
    EXPECT_EQ(presetBlockText(group),
              "begin AnimGroup\n"
              " groupName \"Word 1\"\n"
              " groupType \"hard\"\n"
              " autoGroup 0\n"
              " groupObject \"2\"\n"
              " groupObject \"1\"\n"
              "end AnimGroup\n");

    // Read back into a group made under another name.
    AnimGroup again(&scene, "__grp", 0);
    ASSERT_EQ(readBlockInto(blockText(group), again).failures, 0);
    EXPECT_EQ(again.getGroupNode(), group.getGroupNode());
    EXPECT_EQ(again.getGroupType(), 1);
    int index = -1;
    EXPECT_TRUE(again.isMember(a, &index));
    EXPECT_EQ(index, 1);
    EXPECT_EQ(blockText(again), blockText(group));

    // A preset's index names resolve to the scene's objects.
    AnimGroup fromPreset(&scene, "P", 0);
    ASSERT_EQ(readPresetBlockInto(presetBlockText(group), fromPreset), 0);
    PtrArray<DAGNode*> resolved;
    fromPreset.resolveIndexMembers(&scene, resolved);
    ASSERT_EQ(resolved.count(), 2);
    EXPECT_EQ(resolved[0], b);
    EXPECT_EQ(resolved[1], a);
}

TEST_F(AnimGroupTest, ReadersSkipOrMakeWhatTheyDoNotFind) {
    struct Case {
        const char* type;
        int code;
    };
    for (const Case& c : {Case{"hard", 1}, Case{"soft", 0}, Case{"HARD", 0}, Case{"firm", 0}}) {
        AnimGroup group(&scene, "G", 1);
        readBlockInto(std::string("begin AnimGroup\ngroupType \"") + c.type + "\"\nend AnimGroup\n",
                      group);
        EXPECT_EQ(group.getGroupType(), c.code) << c.type;
    }
    const std::string text =
        "begin AnimGroup\ngroupName \"Elsewhere\"\ngroupObject \"Nobody\"\nend AnimGroup\n";
    AnimGroup plain(&scene, "Mine", 0);
    ASSERT_EQ(readBlockInto(text, plain).failures, 0);
    EXPECT_STREQ(plain.getGroupName().getName(), "Mine");
    EXPECT_EQ(plain.getMemberNames().count(), 0);
    EXPECT_EQ(scene.findMember(kMemberTypeGroup, "Elsewhere"), nullptr);

    AnimGroup preset(&scene, "Mine", 0);
    ASSERT_EQ(readPresetBlockInto(text, preset), 0);
    EXPECT_NE(preset.getGroupNode(), nullptr);
    EXPECT_STREQ(preset.getGroupNode()->getName(), "Elsewhere");
    ASSERT_EQ(preset.getMemberNames().count(), 1);
    EXPECT_NE(scene.findMember(kMemberTypeObject, "Nobody"), nullptr);
}

TEST_F(AnimGroupTest, GroupNodeIsFoundOrMadeOnce) {
    TestNode* existing = groupNode("Line");
    const int groups = scene.getMemberCount(kMemberTypeGroup);
    AnimGroup first(&scene, "Line", 0);
    EXPECT_EQ(first.getGroupNode(), existing);
    EXPECT_EQ(scene.getMemberCount(kMemberTypeGroup), groups);
    AnimGroup fresh(&scene, "Para", 0);
    ASSERT_NE(fresh.getGroupNode(), nullptr);
    EXPECT_EQ(scene.getMemberCount(kMemberTypeGroup), groups + 1);
    // A node deleted under the group is made again on demand.
    deleteSceneMember(fresh.getGroupNode());
    EXPECT_EQ(fresh.getGroupNode(), nullptr);
    fresh.ensureGroupNode();
    ASSERT_NE(fresh.getGroupNode(), nullptr);
    EXPECT_STREQ(fresh.getGroupNode()->getName(), "Para");
}

TEST_F(AnimGroupTest, MemberOperationsAndParents) {
    TestNode* node = groupNode("G");
    TestMeshObject* a = object("A");
    TestMeshObject* b = object("B");
    TestMeshObject* outsider = object("Outsider");
    a->linkParent(node);
    outsider->linkParent(node);
    AnimGroup group(&scene, "G", 0);
    group.setMembers(nodes({a, b}));
    group.removeMembers(nodes({outsider}));  // not a member: still re-parented
    EXPECT_EQ(outsider->getParent(), scene.getRoot());
    EXPECT_EQ(group.getMemberNames().count(), 2);
    group.removeMembers(nodes({a}));
    EXPECT_EQ(a->getParent(), scene.getRoot());
    EXPECT_FALSE(group.isMember(a));
    group.appendMembers(nodes({b}));  // no duplicate test
    EXPECT_EQ(group.getMemberNames().count(), 2);
    group.removeMembersKeepParents(nodes({b}));
    EXPECT_EQ(group.getMemberNames().count(), 0);
}

TEST_F(AnimGroupTest, GroupNodePlacedAtTheMembersCentre) {
    TestMeshObject* a = object("A");
    TestMeshObject* b = object("B");
    const PackedObjDB cube = makeTestCube();  // -1 to 1
    a->setMesh(cube);
    b->setMesh(cube);
    b->getTransform().setTranslate({4, 0, 0});
    AnimGroup group(&scene, "G", 0);
    group.setMembers(nodes({a, b}));
    DAGNode* node = group.getGroupNode();
    node->getTransform().setOrigin({1, 1, 1});
    group.placeGroupNode(false);
    // The box runs from (-1, -1, -1) to (5, 1, 1): its centre is (2, 0, 0).
    EXPECT_EQ(node->getTransform().getOrigin(), (Vector3{1, 1, 1}));
    EXPECT_EQ(node->getTransform().getTranslate(), (Vector3{1, -1, -1}));
    group.placeGroupNode(true);
    EXPECT_EQ(node->getTransform().getOrigin(), (Vector3{2, 0, 0}));
    EXPECT_EQ(node->getTransform().getTranslate(), (Vector3{0, 0, 0}));
}

TEST_F(AnimGroupTest, CopiesAcrossScenesBringTheirNode) {
    TestNode* node = groupNode("Word");
    node->getTransform().setTranslate({7, 0, 0});
    TestMeshObject* a = object("A");
    AnimGroup group(&scene, "Word", 1);
    group.addMember(a);
    group.setAutoGroup(true);

    AnimGroup same(&scene, "__grp", 0);
    same.assignFrom(group);
    EXPECT_EQ(same.getGroupNode(), node);
    EXPECT_FALSE(same.getAutoGroup());  // not copied
    EXPECT_EQ(same.getGroupType(), 1);

    AnimGroup there(&other, "__grp", 0);
    there.assignFrom(group);
    DAGNode* copy = there.getGroupNode();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getScene(), &other);
    EXPECT_EQ(copy->getTransform().getTranslate(), (Vector3{7, 0, 0}));
    EXPECT_STREQ(there.getMemberNames()[0].getName(), "A");
    EXPECT_FALSE(there.isMember(a));  // names resolve in their own scene
}
