// The pose layout over scene nodes: transforms written on the nodes themselves, group members
// found once and left out of the global turn, the scene's cameras, the centre handed in.

#include "animation/pose_layout_scene_nodes.h"

#include <gtest/gtest.h>

#include "animation/anim_group.h"
#include "animation/anim_path_action.h"
#include "animation/anim_pose.h"
#include "animation/anim_pose_settings.h"
#include "tests/animation/anim_fixture.h"
#include "tests/animation/test_segment.h"

namespace {

using PoseLayoutSceneNodesTest = AnimSceneTest;

}  // namespace

TEST_F(PoseLayoutSceneNodesTest, TheLayoutMovesTheScenesNodesAndSparesGroupMembers) {
    PtrArray<DAGNode*> nodes;
    for (const char* name : {"a", "b", "c"})
        nodes.append(object(name));
    AnimGroup group(&scene, "word", 0);
    group.addMember(nodes[2]);
    nodes.insertAfter(nullptr, 0);  // an element whose node was deleted
    PtrArray<AnimGroup*> groups;
    groups.append(&group);
    int centreCalls = 0;
    ScenePoseLayoutNodes view(&scene, nodes, groups, [&](const PtrArray<DAGNode*>& asked) {
        ++centreCalls;
        EXPECT_EQ(asked.count(), 3);
        return Vector3{10, 0, 0};
    });
    EXPECT_EQ(view.count(), 3);
    nodes.remove(1);
    EXPECT_EQ(&view.transform(1), &nodes[1]->getTransform());
    EXPECT_FALSE(view.inGroup(0));
    EXPECT_TRUE(view.inGroup(2));
    EXPECT_EQ(view.cameraCount(), 0);
    camera("cam");
    EXPECT_EQ(view.cameraCount(), 1);

    AnimPoseSettings settings;
    settings.globalCenterRotation = {0, 0, 180};
    AnimPathAction action;
    Vector3 centre{0, 0, 0};
    nodes[0]->getTransform().setTranslate({12, 0, 0});
    nodes[2]->getTransform().setTranslate({12, 0, 0});
    arrangePoseElements(view, settings, false, action, centre);
    EXPECT_EQ(centreCalls, 1);
    EXPECT_EQ(centre, (Vector3{10, 0, 0}));
    const Vector3 turned = nodes[0]->getTransform().getTranslate();
    EXPECT_NEAR(turned[0], 8, 1e-5);  // half a turn about (10, 0, 0)
    EXPECT_NEAR(nodes[2]->getTransform().getTranslate()[0], 12, 0);  // the group member stays
}

TEST_F(PoseLayoutSceneNodesTest, ASegmentsNodesTurnAboutItsCentreUnlessTheyAreInItsGroups) {
    TestSegment segment(&scene);
    DAGNode* letter = object("letter");
    letter->getTransform().setTranslate({2, 3, 0});
    PtrArray<DAGNode*> nodes;
    nodes.append(letter);
    AnimPoseSettings settings;
    settings.globalCenterRotation = {0, 0, 90};
    AnimPathAction action;
    Vector3 centre{0, 0, 0};
    arrangeSegmentNodes(segment, nodes, settings, action, centre);
    // One node: the centre is its pivot, about which it turns in place.
    EXPECT_EQ(centre, (Vector3{2, 3, 0}));
    EXPECT_EQ(action.actionCenter, centre);
    const Vector3 r = letter->getTransform().getRotate(), t = letter->getTransform().getTranslate();
    EXPECT_NEAR(r[2], 90, 1e-5);
    EXPECT_NEAR(t[0], 2, 1e-6);
    EXPECT_NEAR(t[1], 3, 1e-6);

    letter->getTransform() = Transform();
    segment.addGroup("word")->addMember(letter);
    arrangeSegmentNodes(segment, nodes, settings, action, centre);
    EXPECT_EQ(letter->getTransform().getRotate(), (Vector3{0, 0, 0}));
}

TEST_F(PoseLayoutSceneNodesTest, APoseArrangesItsNodesAndKeepsTheCentreForItsAction) {
    AnimPose pose(&scene);
    DAGNode* a = object("a");
    a->getTransform().setTranslate({1, 2, 3});
    PtrArray<DAGNode*> nodes;
    nodes.append(a);
    pose.getPoseSettings().moveDistance = 5;
    pose.getPoseSettings().moveDirectionVector = {0, 0, 1};
    pose.getPoseSettings().localCenterRotation = {0, 30, 0};
    pose.getPathAction().actionType = AnimPathAction::kPoseSpin;
    pose.getPathAction().useCommonCenter = true;
    pose.arrangeElements(nodes);
    EXPECT_EQ(a->getTransform().getTranslate(), (Vector3{1, 2, 8}));
    EXPECT_EQ(a->getTransform().getRotate(), (Vector3{0, 30, 0}));
    // No shape: the centre is the segment's centre of the nodes (the one node's pivot).
    EXPECT_EQ(pose.getLayoutCenter(), (Vector3{1, 2, 8}));
    EXPECT_EQ(pose.getPathAction().actionCenter, pose.getLayoutCenter());
}
