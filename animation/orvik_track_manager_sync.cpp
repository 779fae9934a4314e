// The scene's selection and the timeline's selection kept in step: the selected nodes carried to
// their rows and to the segments under the time marker (syncSegmentSelection) and the selected
// rows carried back to the scene (selectNodesOfSelectedRows, selectTrackElements). Without a
// timeline the row operations change nothing. What only the panel asks of the selection is
// managers/timeline_selection.h.

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/animation_services.h"
#include "animation/current_scene_animation.h"
#include "animation/object_selection_services.h"
#include "animation/orvik_track_manager.h"
#include "animation/timeline_controls.h"
#include "animation/track_change_notices.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/user_messages.h"

namespace {

// The node a selected member stands for on the timeline: a group its first child (none when it
// has no children), any other node itself.
DAGNode* timelineNodeOf(SceneMember* member) {
    DAGNode* node = DAGNode::fromMember(member);
    if (!node || node->getMemberType() != kMemberTypeGroup) return node;
    return node->countChildren(false) > 0 ? node->getChild(0) : nullptr;
}

// The scene's selection emptied through the object manager (which also refreshes its panels), by
// the scene itself without one.
void emptySelection(SceneX& scene) {
    if (!objectSelectionServices().clearObjectSelection()) scene.clearSelection(true);
}

}  // namespace

// ---------------------------------------------------------------- scene to timeline

int OrvikTrackManager::syncSegmentSelection() {
    SceneX* scene = getScene();
    if (!timeline_ || !scene) return 0;
    const int frame = truncateToInt32(getSceneCurrentFrame());
    OrvikTrackSegmentControl* current = findCurrentSegment();
    const AnimTrackSegment* currentSegment = current ? current->getSegment() : nullptr;
    clearRowSelection(nullptr);

    OrvikTrackSegmentControl* first = nullptr;
    bool currentStaysSelected = false;
    for (int m = 0; m < scene->getSelectionCount(); ++m) {
        const DAGNode* node = timelineNodeOf(scene->getSelected(m));
        if (!node) continue;
        OrvikTrackControl* row = nullptr;
        for (int r = 0; r < getRowCount() && !row; ++r) {
            OrvikTrackControl* candidate = getTrackControl(r);
            if (candidate->getTrack() && candidate->getTrack()->containsNode(node, nullptr, -1.0))
                row = candidate;
        }
        if (!row) continue;
        row->getTrack()->setSelected(true);
        int index = -1;
        const AnimTrackSegment* covering = row->getTrack()->getSegmentCovering(frame, &index);
        OrvikTrackSegmentControl* control = row->getSegmentControlAt(index);
        if (!covering || !control) continue;
        if (!first) first = control;
        if (currentSegment && covering == currentSegment) currentStaysSelected = true;
        control->setSelected(true);
    }
    // The current mark stays where it was when its segment is among those selected now.
    if (first && !currentStaysSelected) {
        first->setCurrent(true);
    } else if (current) {
        current->setCurrent(true);
    }
    announceAnimationChange(ChangeKind::timelineSelection);
    return 0;
}

// ---------------------------------------------------------------- remembered states

// ---------------------------------------------------------------- rows and segments

int OrvikTrackManager::selectRows(int index, bool flag) {
    if (!timeline_) return 0;
    const OrvikTrackSegmentControl* current = findCurrentSegment();
    for (int r = 0; r < getRowCount(); ++r) {
        OrvikTrackControl* row = getTrackControl(r);
        // The rows' own selection goes only with the flag: a press on a track's name selects
        // its row and then clears every bar with (-1, false), and the row must stay selected.
        if (flag) row->setSelected(false);
        for (int s = 0; s < row->getSegmentControlCount(); ++s)
            if (row->getSegmentControlAt(s)->isSelected())
                row->getSegmentControlAt(s)->setSelected(false);
    }
    // Every segment of the asked rows selected (of every row deselected with -1 and flag off);
    // the rows' track flags stay as they are.
    const bool select = index >= 0 || flag;
    OrvikTrackSegmentControl* firstSelected = nullptr;
    for (int r = 0; r < getRowCount(); ++r) {
        if (index >= 0 && r != index) continue;
        OrvikTrackControl* row = getTrackControl(r);
        for (int s = 0; s < row->getSegmentControlCount(); ++s) {
            OrvikTrackSegmentControl* control = row->getSegmentControlAt(s);
            control->setSelected(select);
            if (select && !firstSelected) firstSelected = control;
        }
    }
    // One current control: the one before while it stays selected, else the first selected.
    if (!(current && current->isSelected())) {
        for (int r = 0; r < getRowCount(); ++r) {
            OrvikTrackControl* row = getTrackControl(r);
            for (int s = 0; s < row->getSegmentControlCount(); ++s)
                if (row->getSegmentControlAt(s)->isCurrent())
                    row->getSegmentControlAt(s)->setCurrent(false);
        }
        if (firstSelected) firstSelected->setCurrent(true);
    }
    announceAnimationChange(ChangeKind::timelineSelection);
    return 0;
}

int OrvikTrackManager::clearRowSelection(OrvikTrackControl* row) {
    for (int r = 0; r < getRowCount(); ++r) {
        OrvikTrackControl* each = getTrackControl(r);
        if (each->getTrack()) each->getTrack()->setSelected(false);
        if (row && each != row) continue;
        for (int s = 0; s < each->getSegmentControlCount(); ++s) {
            OrvikTrackSegmentControl* control = each->getSegmentControlAt(s);
            control->setCurrent(false);
            control->setSelected(false);
        }
    }
    return 0;
}

// ---------------------------------------------------------------- timeline to scene

namespace {

// The node joins the selection unless its track is locked.
void selectIfUnlocked(const OrvikTrackManager& tracks, SceneX& scene, DAGNode* node) {
    if (!node || tracks.getNodeLockState(node) != 1) return;
    scene.addToSelection(node);
}

}  // namespace

int OrvikTrackManager::selectNodesOfSelectedRows(DAGNode* object) {
    SceneX* scene = getScene();
    if (!scene) return 0;
    emptySelection(*scene);
    const double frame = getSceneCurrentFrame();
    PtrArray<DAGNode*> elements{0, 10};
    for (int r = getRowCount() - 1; r >= 0; --r) {
        const OrvikTrackControl* row = getTrackControl(r);
        if (!row->isSelected()) continue;
        for (DAGNode* node : getRowTrackElements(row, elements, frame))
            selectIfUnlocked(*this, *scene, node);
    }
    if (object) scene->removeFromSelection(object);
    announceAnimationChange(ChangeKind::selection);
    return 0;
}

int OrvikTrackManager::selectTrackElements(AnimTrack* track, bool keepSelection,
                                           bool includeFirst) {
    SceneX* scene = getScene();
    if (!scene) return 0;
    if (!keepSelection) emptySelection(*scene);
    const double frame = getSceneCurrentFrame();
    PtrArray<DAGNode*> elements{0, 10};
    for (int r = getRowCount() - 1; r >= 0; --r) {
        const OrvikTrackControl* row = getTrackControl(r);
        if (!track || row->getTrack() != track) continue;
        getRowTrackElements(row, elements, frame);
        for (int i = includeFirst ? 0 : 1; i < elements.count(); ++i)
            selectIfUnlocked(*this, *scene, elements[i]);
    }
    return 0;
}

