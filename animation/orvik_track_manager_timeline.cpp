// The track manager's glue to the timeline control and its rows (each with a guard for a missing
// row or control), its queries over all tracks of the scene, and the removal of every track.

#include "animation/anim_track.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/timeline_controls.h"
#include "animation/track_change_notices.h"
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

int OrvikTrackManager::indexOfRowSegmentControl(const OrvikTrackControl* row,
                                                const OrvikTrackSegmentControl* control) const {
    return row ? row->indexOfSegmentControl(control) : -1;
}

int OrvikTrackManager::firstSelectedSegmentOfRow(const OrvikTrackControl* row) const {
    return row ? row->findFirstSelected() : -1;
}

int OrvikTrackManager::lastSelectedSegmentOfRow(const OrvikTrackControl* row) const {
    return row ? row->findLastSelected() : -1;
}

int OrvikTrackManager::getRowLockState(const OrvikTrackControl* row) const {
    return row && row->getTrack() ? row->getTrack()->getLockState() : AnimTrack::kStateOff;
}

int OrvikTrackManager::refreshTimeline(OrvikTrackControl* /*row*/) const {
    // The rows draw their bars' marks from the segments when they hear of it.
    if (timeline_) announceAnimationChange(ChangeKind::timelineSelection);
    return 0;
}

void OrvikTrackManager::moveTrackRow(int from, int to, bool after, bool recordUndo) const {
    if (timeline_) timeline_->moveTrackRow(from, to, after, recordUndo);
}

int OrvikTrackManager::removeRowSegmentsInRange(OrvikTrackControl* row, int first,
                                                int last) const {
    if (!row) return -1;
    showFirstPoseOfRow(row, first);
    row->removeSegmentsInRange(first, last);
    return 0;
}

bool OrvikTrackManager::removeNodesFromRow(const PtrArray<DAGNode*>& nodes,
                                           OrvikTrackControl* row) const {
    if (row) row->removeNodes(nodes);
    return true;
}

void OrvikTrackManager::removeAllTracks(bool deleteTracks) {
    if (timeline_) {
        timeline_->removeAllRows(deleteTracks);
        return;
    }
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
