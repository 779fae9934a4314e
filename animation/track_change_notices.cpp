// The track manager's announcements, sent through the scene the member or the current scene is
// in. The current scene is read from the animation services, as the track manager reads it.

#include "animation/track_change_notices.h"

#include "animation/animation_services.h"
#include "core/dag_node.h"
#include "core/scene_x.h"

void announceAnimationChange(ChangeKind kind, const SceneMember* member) {
    if (SceneX* scene = animationServices().currentScene()) scene->announce(kind, member);
}

void deleteSceneMemberAnnounced(SceneMember* member) {
    if (!member) return;
    if (Scene* scene = member->getScene()) {
        const DAGNode* node = DAGNode::fromMember(member);
        // A node leaves its parent's children, and hands its own to that parent as it goes.
        if (node && (node->getParent() || node->countChildren(false) > 0))
            scene->announce(ChangeKind::hierarchy, node->getParent());
        scene->announce(ChangeKind::memberRemoved, member);
    }
    deleteSceneMember(member);
}
