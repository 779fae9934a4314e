// The timeline's selection as the panel works it: stepping to the next or previous segment of a
// row, the selected bars listed, a track's nodes taken out of the scene's selection, the segment
// whose label is edited, and the selection remembered across an operation that makes the rows or
// the members anew (an undo replaces every member and a rebuild every bar, so the remembered
// states name members by name and the current bar by its row and segment index).

#include "managers/timeline_selection.h"

#include <string>

#include "animation/anim_group.h"
#include "animation/anim_track.h"
#include "animation/anim_track_segment.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/timeline_controls.h"
#include "animation/track_change_notices.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "objects/base/object.h"

namespace {

// Every node below the node joins the selection (the selection is not emptied).
void addDescendantsToSelection(SceneX& scene, DAGNode& node) {
    for (int i = 0; i < node.countChildren(false); ++i) {
        DAGNode* child = node.getChild(i);
        if (!child) continue;
        scene.addToSelection(child, 1, false);
        addDescendantsToSelection(scene, *child);
    }
}

// A bar whose segment lasts at least one frame (zero-length segments are stepped over).
bool isReal(const OrvikTrackSegmentControl* control) {
    return control->getSegment() && control->getSegment()->getDuration() >= 1;
}

}  // namespace

// ---------------------------------------------------------------- remembered states

int TimelineSelection::rememberSegmentStates() {
    rememberedCurrentRow_ = rememberedCurrentSegment_ = -1;
    tracks_.findFirstCurrentSegmentIndex(&rememberedCurrentRow_, &rememberedCurrentSegment_);
    rememberedSegments_.clear();
    rememberedSelection_.clear();
    SceneX* scene = OrvikTrackManager::getScene();
    if (!scene) return 0;
    for (int t = 0; t < getTrackCount(scene); ++t) {
        std::vector<unsigned char>& bytes = rememberedSegments_.emplace_back();
        for (const AnimTrackSegment* segment : getTrack(scene, t)->getSegments())
            bytes.push_back(segment->isSelected() ? 1 : 0);
    }
    for (SceneMember* member : scene->getSelectionList()) {
        const Object* object = Object::fromMember(member);
        if (object && object->hasStateFlag(Object::kStateIsFragment)) continue;
        if (member && member->getName()) rememberedSelection_.emplace_back(member->getName());
    }
    return scene->getSelectionCount();
}

void TimelineSelection::restoreSegmentStates() {
    SceneX* scene = OrvikTrackManager::getScene();
    if (!scene || int(rememberedSegments_.size()) != getTrackCount(scene)) return;
    tracks_.clearRowSelection(nullptr);
    for (int t = 0; t < getTrackCount(scene); ++t) {
        const std::vector<unsigned char>& bytes = rememberedSegments_[t];
        // A track whose segments changed in number ends the restoring here.
        if (int(bytes.size()) != getTrack(scene, t)->getSegmentCount()) return;
        OrvikTrackControl* row = tracks_.getTrackControl(t);
        for (int s = 0; row && s < int(bytes.size()); ++s) {
            OrvikTrackSegmentControl* control = row->getSegmentControlAt(s);
            if (!control) continue;
            control->setSelected(bytes[s] != 0);
            if (t == rememberedCurrentRow_ && s == rememberedCurrentSegment_)
                control->setCurrent(true);
        }
    }

    scene->clearSelection(true);
    for (const std::string& name : rememberedSelection_) {
        SceneMember* member = scene->findMemberByName(name.c_str());
        if (!member) continue;
        scene->addToSelection(member);
        // A fragmented object brings its fragments back with it.
        const Object* object = Object::fromMember(member);
        if (object && object->hasStateFlag(Object::kStateHasFragments))
            addDescendantsToSelection(*scene, *DAGNode::fromMember(member));
    }

    announceAnimationChange(ChangeKind::selection);
    announceAnimationChange(ChangeKind::timelineSelection);
}

// ---------------------------------------------------------------- rows and bars

int TimelineSelection::collectSelectedSegments(PtrArray<OrvikTrackSegmentControl*>& list) const {
    list.setCount(0);
    for (int r = 0; r < tracks_.getRowCount(); ++r)
        tracks_.getTrackControl(r)->collectSelected(list);
    return 0;
}

int TimelineSelection::deselectTrackElements(AnimTrack* track) {
    SceneX* scene = OrvikTrackManager::getScene();
    if (!scene || !track) return 0;
    const double frame = getSceneCurrentFrame();
    PtrArray<DAGNode*> elements{0, 10};
    for (int r = tracks_.getRowCount() - 1; r >= 0; --r) {
        const OrvikTrackControl* row = tracks_.getTrackControl(r);
        if (row->getTrack() != track) continue;
        for (const DAGNode* node : getRowTrackElements(row, elements, frame)) {
            SceneMember* member =
                node ? scene->findMember(kMemberTypeObject, node->getName()) : nullptr;
            if (member && member->isSelected()) scene->toggleSelection(member, true);
        }
        for (int s = 0; s < row->getSegmentControlCount(); ++s) {
            const AnimTrackSegment* segment = row->getSegmentControlAt(s)->getSegment();
            if (!segment) continue;
            for (const AnimGroup* group : segment->getGroups()) {
                DAGNode* groupNode = group ? group->getGroupNode() : nullptr;
                if (groupNode && groupNode->isSelected()) scene->toggleSelection(groupNode, true);
            }
        }
    }
    return 0;
}

// ---------------------------------------------------------------- stepping

int TimelineSelection::selectNextSegment(OrvikTrackControl* row, bool extend) {
    if (!row) return 0;
    int k = row->findLastSelected();
    if (!row->getSegmentControlAt(k + 1)) return 0;
    while (row->getSegmentControlAt(k + 1) && !isReal(row->getSegmentControlAt(k + 1)))
        ++k;
    if (!row->getSegmentControlAt(k + 1) || k < 0) return 0;
    tracks_.selectSegment(row->getSegmentControlAt(k + 1), true, extend, true);
    announceAnimationChange(ChangeKind::timelineSelection);
    return 0;
}

int TimelineSelection::selectPreviousSegment(OrvikTrackControl* row, bool extend) {
    if (!row) return 0;
    int k = row->findFirstSelected();
    if (k < 0 || !row->getSegmentControlAt(k - 1)) return 0;
    while (row->getSegmentControlAt(k - 1) && !isReal(row->getSegmentControlAt(k - 1)))
        --k;
    if (!row->getSegmentControlAt(k - 1)) return 0;
    tracks_.selectSegment(row->getSegmentControlAt(k - 1), true, extend, true);
    announceAnimationChange(ChangeKind::timelineSelection);
    return 0;
}

// ---------------------------------------------------------------- the label editor

OrvikTrackSegmentControl* TimelineSelection::segmentForLabelEdit() {
    if (OrvikTrackSegmentControl* current = tracks_.findCurrentSegment()) return current;
    showMessage(kNoCurrentSegmentMessage);
    return nullptr;
}
