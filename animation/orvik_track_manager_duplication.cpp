// The timeline panel's track commands beside track creation: duplicating the selected object or
// warp track (duplicateSelectedTrack), emptying rows of their segments (resetTracks), reversing
// the selected run of segments of each row (flipSelectedSegments) and selecting a row by index
// (selectRowAt).
//
// A duplicate is made as the scene's last track and row, then moved below its original; the
// warp tracks that follow a duplicated object track are duplicated with it and keep following
// it. The object manager copies an object track's objects (AnimationServices); the duplicate's
// segments are copies of the original's over the copied objects.

#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/timeline_controls.h"
#include "animation/track_change_notices.h"
#include "core/dag_node.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "core/user_messages.h"
#include "objects/base/object.h"

namespace {

bool isTopLevel(SceneX& scene, const DAGNode* node) {
    return node && node->getParent() == scene.getRoot();
}

// The selected nodes that are not top-level, in selection order.
PtrArray<DAGNode*> selectedInnerNodes(SceneX& scene) {
    PtrArray<DAGNode*> nodes{0, 10};
    for (SceneMember* member : scene.getSelectionList()) {
        DAGNode* node = DAGNode::fromMember(member);
        if (node && !isTopLevel(scene, node)) nodes.append(node);
    }
    return nodes;
}

int countSelectedTopLevelNodes(SceneX& scene) {
    int count = 0;
    for (SceneMember* member : scene.getSelectionList())
        if (isTopLevel(scene, DAGNode::fromMember(member))) ++count;
    return count;
}

// The duplicate's track takes the original's segments, each node of oldNodes replaced by the
// node at the same place in newNodes; its row shows them.
void copyTrackFrom(OrvikTrackControl& row, AnimTrack& source, PtrArray<DAGNode*> oldNodes,
                   PtrArray<DAGNode*> newNodes) {
    AnimTrack* copy = row.getTrack();
    if (!copy || copy == &source) return;
    oldNodes.insertAfter(source.getTrackNode(), -1);
    newNodes.insertAfter(copy->getTrackNode(), -1);
    *copy = source;
    copy->copyFromOtherTrack(source, oldNodes, newNodes);
    for (AnimTrackSegment* segment : copy->getSegments())
        segment->setNeedsUpdate(true);
    row.rebuildSegmentControls();
}

// The first row after row whose track is not a warp track; the row count when there is none.
int firstRowAfterWarps(const OrvikTrackManager& tracks, int row) {
    for (int r = row + 1; r < tracks.getRowCount(); ++r) {
        const AnimTrack* track = tracks.getTrackControl(r)->getTrack();
        if (!track || track->getTrackType() != AnimTrack::kWarpTrack) return r;
    }
    return tracks.getRowCount();
}

// The walk over the rows of duplicateSelectedTrack: the warp tracks after a duplicated object
// track follow it.
struct DuplicationWalk {
    bool following = false;
    int lastObjectTarget = 0;
    int warpsSinceObject = 0;
    std::vector<AnimTrack*> duplicates;
    std::vector<int> targets;
};

}  // namespace

// ---------------------------------------------------------------- duplicating a track

int OrvikTrackManager::duplicateSelectedTrack() {
    SceneX* scene = getScene();
    if (!timeline_ || !scene) return -1;
    if (countSelectedTopLevelNodes(*scene) > 1) {
        showMessage(kOneTrackAtATimeAlert);
        return -1;
    }
    animationServices().recordSceneUndo(undoactions::kDuplicateTrack);
    const int n = getRowCount();
    if (n == 0) return 0;
    std::vector<bool> wasSelected(n);
    for (int r = 0; r < n; ++r)
        wasSelected[r] = getTrackControl(r)->isSelected();

    DuplicationWalk walk;
    for (int r = 0; r < n; ++r) {
        AnimTrack* track = getTrackControl(r)->getTrack();
        const int type = track ? track->getTrackType() : -1;
        if (!wasSelected[r] && !(walk.following && type == AnimTrack::kWarpTrack)) {
            if (type == AnimTrack::kObjectTrack) {
                walk.following = false;
                walk.warpsSinceObject = 0;
            }
            continue;
        }
        if (type != AnimTrack::kObjectTrack && type != AnimTrack::kWarpTrack) {
            showMessage(kDuplicableTracksAlert);
            continue;
        }
        selectTrackElements(track, false, true);
        const PtrArray<DAGNode*> oldNodes = selectedInnerNodes(*scene);
        const DAGNode* trackNode = track->getTrackNode();
        const std::string base = trackNode ? trackNode->getName() : track->getName();
        const int tracksBefore = getTrackCount(scene);
        int target = 0;
        if (type == AnimTrack::kWarpTrack) {
            char unique[Scene::kNameBufferSize];
            makeUniqueSceneName(scene, base.c_str(), unique);
            createTrack(unique, PtrArray<DAGNode*>(0, 1), AnimTrack::kWarpTrack, true, true, true,
                        true, -1, true);
            target = walk.following ? walk.lastObjectTarget + walk.warpsSinceObject + 1 : r + 1;
            ++walk.warpsSinceObject;
        } else {
            selectTrackElements(track, false, false);
            if (!animationServices().duplicateObjectsToNewTrack(base.c_str(), oldNodes)) continue;
            target = firstRowAfterWarps(*this, r);
            walk.lastObjectTarget = target;
            walk.following = true;
            walk.warpsSinceObject = 0;
        }
        // The duplicate is the scene's last track; nothing was made when the count stayed.
        if (getTrackCount(scene) == tracksBefore) continue;
        AnimTrack* duplicate = getTrack(scene, getTrackCount(scene) - 1);
        PtrArray<DAGNode*> newNodes{0, 10};
        if (type == AnimTrack::kObjectTrack) {
            selectTrackElements(duplicate, false, true);
            newNodes = selectedInnerNodes(*scene);
        }
        const DAGNode* duplicateNode = duplicate->getTrackNode();
        OrvikTrackControl* duplicateRow =
            findRowByTrackName(duplicateNode ? duplicateNode->getName() : duplicate->getName());
        if (duplicateRow) copyTrackFrom(*duplicateRow, *track, oldNodes, newNodes);
        walk.duplicates.push_back(duplicate);
        walk.targets.push_back(target);
    }

    // Each duplicate below its original, at the index its target names in the rows before.
    for (int k = 0; k < int(walk.targets.size()) && n + k < getRowCount(); ++k)
        timeline_->moveTrackRow(n + k, walk.targets[k] - 1, true, false);

    recomputeTracks(nullptr);
    removeEmptyTracks(false);
    goToTime(getSceneCurrentFrame(), false, false, true);

    bool objectSelected = false;
    for (int k = 0; k < int(walk.duplicates.size()); ++k) {
        OrvikTrackControl* row = nullptr;
        for (int r = 0; r < getRowCount() && !row; ++r)
            if (getTrackControl(r)->getTrack() == walk.duplicates[k]) row = getTrackControl(r);
        if (!row) continue;
        selectTimelineRow(row, k > 0, true);
        if (row->getTrack()->getTrackType() != AnimTrack::kObjectTrack) continue;
        selectTrackElements(row->getTrack(), objectSelected, true);
        objectSelected = true;
    }
    announceAnimationChange(ChangeKind::tracks);
    return 0;
}

// ---------------------------------------------------------------- resetting rows

int OrvikTrackManager::resetTracks(OrvikTrackControl* row) {
    if (!timeline_ || getRowCount() == 0) return 0;
    std::vector<int> marked;
    for (int r = 0; r < getRowCount(); ++r) {
        const OrvikTrackControl* each = getTrackControl(r);
        if (row ? each == row : each->isSelected()) marked.push_back(r);
    }
    for (const int r : marked) {
        OrvikTrackControl* each = getTrackControl(r);
        if (!each) continue;
        selectRows(r, true);
        deleteSelectedSegments();
        // The nodes' fragments follow the track that has no segments now.
        PtrArray<DAGNode*> nodes{0, 10};
        PtrArray<Object*> objects{0, 10};
        if (each->getTrack())
            for (DAGNode* node : each->getTrack()->collectElements(nodes, -1.0))
                if (Object* object = Object::fromMember(node)) objects.append(object);
        if (objects.count() > 0) animationServices().rebuildFragments(objects);
    }
    announceAnimationChange(ChangeKind::tracks);
    return 0;
}

// ---------------------------------------------------------------- flipping segments

namespace {

// A row can be flipped when its selection is empty, or starts and ends with segments of one
// kind (a single selected segment cannot be).
bool canFlipSelection(const OrvikTrackControl& row) {
    const int first = row.findFirstSelected(), last = row.findLastSelected();
    if (first < 0) return true;
    if (first == last) return false;
    const AnimTrackSegment* a = row.getSegmentControlAt(first)->getSegment();
    const AnimTrackSegment* b = row.getSegmentControlAt(last)->getSegment();
    return a && b && a->isTransition() == b->isTransition();
}

// The segments from the first to the last selected one in reverse order, laid out back to back
// from the first one's old start, each keeping its length.
void flipSelection(OrvikTrackControl& row) {
    AnimTrack* track = row.getTrack();
    const int first = row.findFirstSelected(), last = row.findLastSelected();
    if (!track || first < 0 || last <= first) return;
    std::vector<AnimTrackSegment*> run;
    for (int i = last; i >= first; --i)
        run.push_back(track->takeSegmentAt(i));
    int frame = run.back()->getFrameStart();
    for (int k = 0; k < int(run.size()); ++k) {
        run[k]->setFrameStart(frame);
        frame += run[k]->getDuration();
        run[k]->setNeedsUpdate(true);
        track->insertSegmentAt(run[k], first + k);
    }
    row.rebuildSegmentControls();
}

}  // namespace

int OrvikTrackManager::flipSelectedSegments() {
    if (!timeline_) return 0;
    for (int r = 0; r < getRowCount(); ++r) {
        if (canFlipSelection(*getTrackControl(r))) continue;
        showMessage(kFlipRefusedAlert);
        return -1;
    }
    for (int r = 0; r < getRowCount(); ++r) {
        OrvikTrackControl* row = getTrackControl(r);
        const int first = row->findFirstSelected(), last = row->findLastSelected();
        if (first < 0 || last <= first) continue;
        flipSelection(*row);
        recomputeTracks(row);
    }
    announceAnimationChange(ChangeKind::tracks);
    return 0;
}

// ---------------------------------------------------------------- selecting a row

int OrvikTrackManager::selectRowAt(int index) {
    if (!timeline_ || index < 0 || index >= getRowCount()) return 0;
    return selectTimelineRow(getTrackControl(index), false, true);
}
