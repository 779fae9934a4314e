#include "animation/pose_layout_scene_nodes.h"
#include "animation/anim_scene_lookup.h"

#include "animation/anim_group.h"
#include "animation/anim_track_segment.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene.h"
#include "objects/base/object.h"

ScenePoseLayoutNodes::ScenePoseLayoutNodes(Scene* scene, const PtrArray<DAGNode*>& nodes,
                                           const PtrArray<AnimGroup*>& groups,
                                           CenterOfNodes centerOfNodes)
    : scene_(scene), centerOfNodes_(std::move(centerOfNodes)) {
    for (DAGNode* node : nodes) {
        if (node) nodes_.append(node);
    }
    PtrArray<DAGNode*> members;
    for (const AnimGroup* group : groups) {
        if (!group) continue;
        group->getMembers(members);
        for (const DAGNode* member : members) {
            if (member) grouped_.insert(member);
        }
    }
}

Transform& ScenePoseLayoutNodes::transform(int i) {
    return nodes_[i]->getTransform();
}

void ScenePoseLayoutNodes::layoutBounds(int i, bool lineFlag, Bounds3D& box, Vector3& centre) {
    if (Object* object = animlookup::asObject(nodes_[i])) {
        object->getHierarchyBounds(box, centre, lineFlag);
        return;
    }
    Bounds3D world;
    nodes_[i]->getWorldBounds(world);
    if (world.isEmpty()) {
        box = Bounds3D({0, 0, 0}, {0, 0, 0});
        centre = {0, 0, 0};
        return;
    }
    const double w = world.maxX - world.minX, h = world.maxY - world.minY,
                 d = world.maxZ - world.minZ;
    box = Bounds3D({-w / 2, 0, -d / 2}, {w / 2, h, d / 2});
    centre = {0, h / 2, 0};
}

void ScenePoseLayoutNodes::previewBounds(int i, Bounds3D& box) {
    if (Object* object = animlookup::asObject(nodes_[i])) {
        object->getPreviewBounds(box);
        return;
    }
    box = nodes_[i]->getBounds(kQualityPreview);
}

void ScenePoseLayoutNodes::worldBounds(int i, Bounds3D& box) {
    if (Object* object = animlookup::asObject(nodes_[i])) {
        object->getWorldBoundsAt(box, 0);
        return;
    }
    nodes_[i]->getWorldBounds(box);
}

Vector3 ScenePoseLayoutNodes::center() {
    return centerOfNodes_ ? centerOfNodes_(nodes_) : Vector3{0, 0, 0};
}

bool ScenePoseLayoutNodes::inGroup(int i) {
    return grouped_.count(nodes_[i]) != 0;
}

int ScenePoseLayoutNodes::cameraCount() {
    return scene_ ? scene_->getMemberCount(kMemberTypeCamera) : 0;
}

void arrangeSegmentNodes(AnimTrackSegment& segment, const PtrArray<DAGNode*>& nodes,
                         const AnimPoseSettings& settings, AnimPathAction& action,
                         Vector3& layoutCenter) {
    Scene* scene = segment.getScene();
    ScenePoseLayoutNodes view(scene, nodes, segment.getGroups(),
                              [&segment, scene](const PtrArray<DAGNode*>& asked) {
                                  return segment.computeCenter(scene, asked, nullptr, nullptr);
                              });
    arrangePoseElements(view, settings, segment.getVersionMajor() <= 3, action, layoutCenter);
}
