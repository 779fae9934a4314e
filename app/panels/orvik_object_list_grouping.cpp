// The command bar's Group and Ungroup: the selected rows wrapped in a new group null, or the
// selected groups' rows lifted one level with the groups left empty deleted. Both move the rows
// as a drop does (OrvikLayerList::dropRows), so the nodes change parents in the scene and in
// every pose of their track with their world placement kept; each is one undo step of the whole
// scene, recorded before anything changes.

#include <string>
#include <vector>

#include "animation/orvik_track_manager.h"
#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_list.h"
#include "app/panels/orvik_object_list_command_bar.h"
#include "core/alert_beep.h"
#include "core/dag_node.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "toolkit/dialogs/vq_message.h"

namespace {

constexpr UndoAction kGroupLayersUndo{"Group Layers", {ChangeKind::hierarchy}};
constexpr UndoAction kUngroupLayersUndo{"Ungroup Layers", {ChangeKind::hierarchy}};

// A node a track stands for (directly under the root): its row is a track's, never grouped.
bool isTrackNode(const DAGNode* node) {
    const DAGNode* parent = node ? node->getParent() : nullptr;
    return !parent || parent->isRoot();
}

bool isGroupNull(const DAGNode* node) {
    const auto* primitive = dynamic_cast<const ObjectP*>(node);
    return primitive && primitive->getPrimitiveType() == kPrimitiveGroupNull;
}

// The rows of the named members selected alone, in the list and in the scene.
void selectRowsOf(OrvikLayerList& list, SceneX& scene, const std::vector<std::string>& names) {
    list.deselectAll();
    scene.clearSelection(true);
    for (const std::string& name : names) {
        SceneMember* member = scene.findMemberByName(name.c_str());
        OrvikLayer* row = member ? list.rowForMember(member) : nullptr;
        if (!row) continue;
        scene.addToSelection(member, 1, false);
        row->setSelectedFlag(true);
    }
}

}  // namespace

void OrvikObjectListCommandBar::groupSelection() {
    SceneX& scene = *services_.scene();
    if (!scene.getFirstSelected()) {
        vqMessage(kNothingSelectedMessage, getParent());
        return;
    }
    // The selected rows below the tracks' own, each with the rows it holds.
    PtrArray<OrvikLayer*> moving;
    list_.collectMovingRows(moving, false);
    std::vector<std::string> members;
    DAGNode* parent = nullptr;
    AnimTrack* track = nullptr;
    for (OrvikLayer* row : moving) {
        DAGNode* node = row->getMemberNode();
        if (isTrackNode(node)) continue;
        AnimTrack* nodeTrack = services_.tracks ? services_.tracks->findTrackOfNode(node) : nullptr;
        if (!members.empty() && nodeTrack != track) {
            vqMessage(kDifferentTracksMessage, getParent());
            return;
        }
        if (members.empty()) {
            parent = node->getParent();
            track = nodeTrack;
        }
        members.emplace_back(node->getName());
    }
    if (members.empty()) {
        alertBeep();
        return;
    }
    recordSceneUndo(scene, true, kGroupLayersUndo);
    // The group is made on the first member's track (the object manager offers the selection's
    // track), then hung under the first member's parent.
    selectRowsOf(list_, scene, {members.front()});
    ObjectP* group = nullptr;
    services_.objects->createPrimitiveObject(&scene, true, kPrimitiveGroupNull, false, false,
                                             nullptr, nullptr, &group);
    if (!group) return;
    if (group->getParent() != parent) {
        if (services_.tracks) services_.tracks->reparentNodeInPoses(parent, group);
        group->setParentByName(parent->getName());
    }
    group->setOpenHierarchy(true);
    const std::string groupName = group->getName();
    // The members' rows dropped onto the group's row.
    list_.rebuildFromScene();
    selectRowsOf(list_, scene, members);
    OrvikLayer* groupRow = list_.rowForMember(group);
    if (groupRow) list_.dropRows(groupRow, false, true);
    // The group and its members stay selected.
    members.insert(members.begin(), groupName);
    selectRowsOf(list_, scene, members);
    finishRegrouping(scene);
}

void OrvikObjectListCommandBar::ungroupSelection() {
    SceneX& scene = *services_.scene();
    if (!scene.getFirstSelected()) {
        vqMessage(kNothingSelectedMessage, getParent());
        return;
    }
    PtrArray<OrvikLayer*> selected;
    list_.collectMovingRows(selected, false);
    // Each selected group gives its children a level up; a selected member of a group leaves it.
    std::vector<std::string> groups;
    for (OrvikLayer* row : selected) {
        DAGNode* node = row->getMemberNode();
        if (!isTrackNode(node) && row->getChildCount() > 0) groups.emplace_back(node->getName());
    }
    if (groups.empty()) {
        alertBeep();
        return;
    }
    recordSceneUndo(scene, true, kUngroupLayersUndo);
    std::vector<std::string> lifted, emptied;
    for (const std::string& name : groups) {
        OrvikLayer* groupRow = list_.rowForMember(scene.findMemberByName(name.c_str()));
        if (!groupRow) continue;
        std::vector<std::string> children;
        for (int i = 0; i < groupRow->getChildCount(); ++i)
            if (DAGNode* child = groupRow->getChild(i)->getMemberNode())
                children.emplace_back(child->getName());
        // The children go right after the group, beside it.
        selectRowsOf(list_, scene, children);
        if (list_.dropRows(groupRow, false, false) != 0) continue;
        lifted.insert(lifted.end(), children.begin(), children.end());
        if (isGroupNull(groupRow->getMemberNode()) && groupRow->getChildCount() == 0)
            emptied.push_back(name);
    }
    // The groups left empty go, within the same undo step.
    if (!emptied.empty()) {
        selectRowsOf(list_, scene, emptied);
        services_.objects->deleteSelection(OrvikObjectManager::EmptiedTracks::keep, false, false);
        list_.rebuildFromScene();
    }
    selectRowsOf(list_, scene, lifted);
    finishRegrouping(scene);
}

void OrvikObjectListCommandBar::finishRegrouping(SceneX& scene) {
    if (services_.objects) services_.objects->updateSelection(true);
    scene.announce(ChangeKind::hierarchy, nullptr);
    scene.announce(ChangeKind::selection, nullptr);
    if (services_.changed) services_.changed();
}
