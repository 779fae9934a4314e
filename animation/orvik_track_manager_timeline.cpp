// The track manager's row operations (each with a guard for a missing row: the rows are the
// scene's tracks), its queries over all tracks of the scene, and the removal of every track.

#include "animation/anim_track.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_change_notices.h"
#include "animation/track_rows.h"
#include "core/dag_node.h"
#include "core/scene_x.h"
#include "objects/base/object.h"

// ------------------------------------------------------------------------ tracks of the scene

AnimTrack* OrvikTrackManager::findObjectTrackBeforeWarp(const AnimTrack* warp) const {
    AnimTrack* candidate = nullptr;
    PtrArray<AnimTrack*> tracks;
    for (AnimTrack* track : collectSceneTracks(tracks)) {
        if (track->getTrackType() == AnimTrack::kObjectTrack) candidate = track;
        if (track == warp && track->getTrackType() == AnimTrack::kWarpTrack) break;
    }
    return candidate;
}

bool OrvikTrackManager::hasPerSegmentTrack() const {
    PtrArray<AnimTrack*> tracks;
    for (const AnimTrack* track : collectSceneTracks(tracks)) {
        if (track->isPerSegment()) return true;
    }
    return false;
}

bool OrvikTrackManager::anyTrackHasTweaks(const PtrArray<DAGNode*>& nodes) const {
    PtrArray<AnimTrack*> tracks;
    for (const AnimTrack* track : collectSceneTracks(tracks)) {
        if (track->hasTweaks(nodes)) return true;
    }
    return false;
}

bool OrvikTrackManager::deselectNodesOutsideTracks() const {
    SceneX* scene = getScene();
    if (!scene) return false;
    const double now = getSceneCurrentFrame();
    PtrArray<AnimTrack*> tracks;
    collectSceneTracks(tracks);
    bool changed = false;
    for (int i = scene->getSelectionCount() - 1; i >= 0; --i) {
        SceneMember* member = scene->getSelected(i);
        const DAGNode* node = DAGNode::fromMember(member);
        bool held = false;
        for (const AnimTrack* track : tracks) {
            if (node && track->containsNode(node, nullptr, now)) {
                held = true;
                break;
            }
        }
        if (held) continue;
        scene->toggleSelection(member, true);
        changed = true;
    }
    return changed;
}

void OrvikTrackManager::invalidateClusterObjects() const {
    const SceneX* scene = getScene();
    if (!scene) return;
    for (int i = 0; i < scene->getMemberCount(kMemberTypeObject); ++i) {
        auto* object = dynamic_cast<Object*>(scene->getMember(kMemberTypeObject, i));
        if (object && object->getObjectKind() == Object::kKindCluster)
            object->setUpdateFlag(Object::kUpdateDeformation);
    }
}

// ------------------------------------------------------------------------ rows

int OrvikTrackManager::indexOfRowSegment(const AnimTrack* row,
                                         const AnimTrackSegment* control) const {
    return row ? row->indexOfSegment(control) : -1;
}

int OrvikTrackManager::firstSelectedSegmentOfRow(const AnimTrack* row) const {
    return row ? firstSelectedSegment(*row) : -1;
}

int OrvikTrackManager::lastSelectedSegmentOfRow(const AnimTrack* row) const {
    return row ? lastSelectedSegment(*row) : -1;
}

int OrvikTrackManager::getRowLockState(const AnimTrack* row) const {
    return row ? row->getLockState() : AnimTrack::kStateOff;
}

int OrvikTrackManager::refreshTimeline(AnimTrack* /*row*/) const {
    // The rows draw their bars' marks from the segments when they hear of it.
    if (rowsShown_) announceAnimationChange(ChangeKind::timelineSelection);
    return 0;
}

void OrvikTrackManager::moveTrackRow(int from, int to, bool after, bool /*recordUndo*/) const {
    if (from == to || (from == to - 1 && !after)) return;
    AnimTrack* track = getRowTrack(from);
    AnimTrack* anchor = getRowTrack(to);
    Scene* scene = track ? track->getScene() : nullptr;
    if (!scene || !anchor) return;
    scene->removeMember(track, kMemberTypeTrack);
    const int anchorIndex = scene->indexOfMember(anchor, kMemberTypeTrack);
    scene->insertMember(track, kMemberTypeTrack, after ? anchorIndex : anchorIndex - 1);
    scene->announce(ChangeKind::tracks, nullptr);
}

int OrvikTrackManager::removeRowSegmentsInRange(AnimTrack* row, int first, int last) const {
    if (!row) return -1;
    showFirstPoseOfRow(row, first);
    removeSegmentsInRange(*row, first, last);
    return 0;
}

bool OrvikTrackManager::removeNodesFromRow(const PtrArray<DAGNode*>& nodes, AnimTrack* row) const {
    if (row) row->removeNodes(nodes);
    return true;
}

void OrvikTrackManager::removeAllTracks(bool deleteTracks) {
    if (!deleteTracks) return;
    SceneX* scene = getScene();
    if (!scene) return;
    for (int i = getTrackCount(scene) - 1; i >= 0; --i) {
        AnimTrack* track = getTrack(scene, i);
        if (!track) continue;
        if (DAGNode* node = track->getTrackNode()) deleteSceneMemberAnnounced(node);
        scene->removeMember(track, kMemberTypeTrack);
        deleteSceneMemberAnnounced(track);
    }
}
