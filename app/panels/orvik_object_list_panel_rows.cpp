// The Object List's rows and the scene: the rows made again from the tracks (with the tracks'
// names and missing nodes put right first), the scene's object array in the rows' order, the
// child rows of one node, the parent-choice menu and the queries about rows.

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "animation/anim_track.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_list.h"
#include "app/panels/orvik_object_list_panel.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "objects/base/object.h"
#include "objects/primitives/object_p.h"
#include "toolkit/controls/vq_menu.h"

namespace {

// The name a track's node takes: the track's name less a trailing "_AnimTrack" (a name that is
// only the suffix keeps it whole).
AString trackBaseName(const char* trackName) {
    const size_t suffix = std::strlen(AnimTrack::kNameSuffix);
    const size_t length = std::strlen(trackName);
    if (length > suffix && std::strcmp(trackName + length - suffix, AnimTrack::kNameSuffix) == 0)
        return AString(trackName, int(length - suffix));
    return AString(trackName);
}

// The track and its node take the pattern "<base>_AnimTrack" and "<base>"; an object track
// without a node gets a new open null of the base name. The node, or null for a track that
// keeps none.
DAGNode* putTrackInPattern(SceneX& scene, AnimTrack& track) {
    const AString base = trackBaseName(track.getName());
    AString trackName = base;
    trackName += AnimTrack::kNameSuffix;
    if (trackName != track.getName()) track.setName(trackName.c_str());
    DAGNode* node = track.getTrackNode();
    if (node) {
        if (base != node->getName()) node->setName(base.c_str());
        return node;
    }
    if (track.getTrackType() != AnimTrack::kObjectTrack) return nullptr;
    ObjectP* null = ObjectP::createNullObject(&scene, base.c_str(), 0);
    null->linkParent(scene.getRoot());
    null->setOpenHierarchy(true);
    track.setTrackNode(null);
    return null;
}

// The track whose node the row stands for; null for a row of no track.
AnimTrack* trackOfTopRow(SceneX* scene, const OrvikLayer& row) {
    const DAGNode* node = row.getMemberNode();
    for (int i = 0; node && i < getTrackCount(scene); ++i) {
        AnimTrack* track = getTrack(scene, i);
        if (track && track->getTrackNode() == node) return track;
    }
    return nullptr;
}

bool isClusterNode(DAGNode* node) {
    const Object* object = Object::fromMember(node);
    return object && object->getObjectKind() == Object::kKindCluster;
}

}  // namespace

void OrvikObjectListPanel::rebuildLayerList(bool reorder) {
    SceneX* scene = documentScene();
    bool renamed = false;
    for (int i = 0; scene && i < getTrackCount(scene); ++i) {
        AnimTrack* track = getTrack(scene, i);
        if (!track) continue;
        const AString trackBefore(track->getName());
        const DAGNode* nodeBefore = track->getTrackNode();
        const AString nodeNameBefore(nodeBefore ? nodeBefore->getName() : "");
        const DAGNode* node = putTrackInPattern(*scene, *track);
        renamed = renamed || trackBefore != track->getName() || node != nodeBefore ||
                  (node && nodeNameBefore != node->getName());
    }
    list_->rebuildFromScene();
    if (reorder) reorderSceneObjects();
    list_->updateScrollRange();
    // The views and panels that show names hear of the new ones (the list has them already).
    if (renamed && scene) scene->announce(ChangeKind::renamed, nullptr);
}

void OrvikObjectListPanel::reorderSceneObjects() {
    SceneX* scene = documentScene();
    if (!scene) return;
    PtrArray<OrvikLayer*> rows;
    list_->collectRows(rows);
    // From the last row to the first, each object goes to the front: the array ends in the
    // rows' order, the objects no row shows after them.
    for (int i = rows.count() - 1; i >= 0; --i) {
        SceneMember* member = rows[i]->getSceneMember();
        if (!member || !Object::fromMember(member)) continue;
        if (!scene->removeMember(member, kMemberTypeObject)) continue;
        scene->insertMember(member, kMemberTypeObject, -1);
    }
}

void OrvikObjectListPanel::rebuildChildRows(DAGNode* node) {
    OrvikLayer* row = node ? list_->rowForMember(node) : nullptr;
    if (!row) return;
    for (int i = row->getChildCount() - 1; i >= 0; --i) {
        OrvikLayer* child = row->getChild(i);
        row->detachRow(child);
        delete child;
    }
    const bool cluster = isClusterNode(node);
    for (int i = 0; i < node->countChildren(false); ++i) {
        OrvikLayer* child = list_->appendLayer(OrvikLayer::kObjectRow);
        child->setMember(node->getChild(i));
        row->addChildRow(child, nullptr, false);
        if (cluster) child->hide();
    }
    // A cluster's parts are no rows of their own to open.
    if (cluster) row->setExpanderHidden(true);
    list_->refreshRows();
    list_->layoutRows();
    list_->invalidate();
}

void OrvikObjectListPanel::buildParentMenu(vqMenu* menu, const AnimTrack* excludedTrack) {
    if (!menu) return;
    menu->clear();
    menu->addItem("No Parent", kNoParentValue);
    menu->addSeparator();
    menu->addItem("Camera", kCameraParentValue);
    int next = kFirstLayerValue;
    SceneX* scene = documentScene();
    if (list_->getLayerCount() > 0) {
        menu->addSeparator();
        for (int i = 0; i < list_->getLayerCount(); ++i) {
            OrvikLayer* row = list_->getLayer(i);
            const AnimTrack* track = row ? trackOfTopRow(scene, *row) : nullptr;
            if (!track || track == excludedTrack || track->getTrackType() != AnimTrack::kObjectTrack)
                continue;
            row->addToParentMenu(menu, 0, &next);
        }
    }
    // The trackers are numbers the scene manager keeps in its list.
    PtrArray<void*>& trackers = scenes_.getExternalTrackerList();
    if (trackers.count() == 0) return;
    menu->addSeparator();
    for (void* entry : trackers) {
        const int n = int(reinterpret_cast<intptr_t>(entry));
        char text[40];
        std::snprintf(text, sizeof text, "External Tracker %d", n);
        menu->addItem(text, kExternalTrackerBase + n);
    }
}

bool OrvikObjectListPanel::hasLayerFor(const SceneMember* member) {
    return list_->containsMember(member);
}

bool OrvikObjectListPanel::isLayerVisible(const SceneMember* member) {
    OrvikLayer* row = list_->rowForMember(member);
    return row && row->isVisibleOn();
}

void OrvikObjectListPanel::syncTrackOrder() {
    list_->applyRowOrder();
}
