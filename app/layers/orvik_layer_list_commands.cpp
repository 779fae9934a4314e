// What the rows and the holder report to their layer list, turned into scene operations, and the
// document's notices turned into rows again.
//
// A row changes its own member first (its selection, its toggle, its name) and then reports;
// the list does what concerns the other rows: the selection panels and the timeline's rows
// follow, a toggle goes on to the other selected rows, a drop moves the rows and the tracks.

#include <algorithm>

#include "animation/anim_globals.h"
#include "animation/anim_track.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_holder.h"
#include "app/layers/orvik_layer_list.h"
#include "core/alert_beep.h"
#include "core/dag_node.h"
#include "core/scene_x.h"
#include "core/undo_history.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "toolkit/controls/vq_scroll_bar.h"
#include "toolkit/window/vq_event.h"

namespace {

// A drop of rows: the whole scene is recorded, since nodes change parents and tracks their order.
constexpr UndoAction kMoveLayersUndo{"Move Layers", {ChangeKind::hierarchy}};

// The largest sweep a toggle reports: values from -99 to -1 and above 0 are sweeps (14 and 15
// are drops and come first).
bool isLayerSweep(int value) {
    return (value >= -99 && value <= -1) || value > 0;
}

// The toggles whose new state goes on to the other selected rows.
bool isSharedToggle(int offset) {
    return offset == OrvikLayer::kVisibility || offset == OrvikLayer::kLock ||
           offset == OrvikLayer::kDrawingVisibility || offset == OrvikLayer::kEditorSolo;
}

}  // namespace

bool OrvikLayerList::onCommand(vqEvent& event) {
    return handleCommand(event.id, event.commandValue(), event.shiftDown, event.controlDown);
}

bool OrvikLayerList::onControlChange(vqControl& control, const vqControlChange& change) {
    if (scrollBar_ && &control == scrollBar_.get()) {
        if (const vqScrollStep* step = change.get<vqScrollStep>()) {
            commitRenames();
            scrollBar_->applyStep(*step);
            layoutRows();
            invalidate();
        }
        return true;
    }
    return vqControl::onControlChange(control, change);
}

bool OrvikLayerList::handleCommand(int id, int value, bool shift, bool ctrl) {
    // Below -1000: notices the list does not take.
    if (value < -1000) return false;
    ++commandDepth_;
    bool handled = true;
    if (id >= 0 && id < kFirstOwnId) {
        if (rows_.count() > 0) handled = handleRowCommand(id, value, shift, ctrl);
    } else {
        handleOwnCommand(id, value);
    }
    --commandDepth_;
    return handled;
}

void OrvikLayerList::afterRowChange() {
    refreshRows();
    notifyOwner(kSelectionChanged);
    layoutRows();
    invalidate();
}

bool OrvikLayerList::handleRowCommand(int id, int value, bool shift, bool ctrl) {
    const int stride = OrvikLayer::idStride();
    const int offset = id % stride;
    OrvikLayer* row = rowAt(id / stride);
    commitRenames();

    // Arrow keys: the row above or below becomes the selection (extended with Shift).
    if (value == OrvikLayer::kMoveUp || value == OrvikLayer::kMoveDown) {
        if (!shift) deselectAll();
        const int at = row ? visibleIndexOf(row) : -1;
        OrvikLayer* next =
            at < 0 ? nullptr : visibleRowAt(at + (value == OrvikLayer::kMoveUp ? -1 : 1));
        if (next) {
            if (kind_ == kRenderQueue) {
                next->setSelected(true, false);
            } else if (SceneMember* member = next->getSceneMember()) {
                if (objects_) {
                    objects_->selectMemberIfUnlocked(member->getName(), shift);
                } else {
                    next->setSelected(true, true);
                }
                announceSelection();
            }
            next->setFocus(0);
        }
        afterRowChange();
        return true;
    }
    if (value == kEmptyAreaClick) {
        if (kind_ == kRenderQueue) {
            deselectAll();
        } else {
            clearSceneSelection();
        }
        afterRowChange();
        return true;
    }
    if (offset == OrvikLayer::kNameField) {
        notifyOwner(kSelectionChanged);
        return true;
    }
    if (value == OrvikLayer::kDropBeside || value == OrvikLayer::kDropOnto) {
        if (!row) return true;
        SceneX* scene = currentScene();
        if (kind_ != kRenderQueue && scene) recordSceneUndo(*scene, true, kMoveLayersUndo);
        const int frame = scene ? getSceneAnimGlobals()->getCurrFrame() : 0;
        const int result =
            dropRows(row, row->isDropAbove(), row->isDropInto() || value == OrvikLayer::kDropOnto);
        // A refused drop, or one that left every row where it was, is no step.
        if (kind_ != kRenderQueue && scene) dropUnchangedUndoState(*scene);
        if (tracks_ && scene) tracks_->goToTime(frame, true, false, true);
        if (result == 0) notifyOwner(kHierarchyChanged);
        refreshRows();
        layoutRows();
        invalidate();
        return true;
    }
    if (offset == OrvikLayer::kAnimationMenu) {
        notifyOwner(kExpansionChanged);
        return true;
    }
    if (!row) return true;
    if (value == OrvikLayer::kApplyToSelected && offset == OrvikLayer::kExpander) {
        refreshRows();
        notifyOwner(kExpansionChanged);
        layoutRows();
        invalidate();
        return false;
    }
    if (value == OrvikLayer::kApplyToSelected) {
        handToSelectedRows(row, offset);
    } else if (isLayerSweep(value)) {
        copyAcrossSweep(row, offset, value);
    } else if (value == OrvikLayer::kClicked && offset == OrvikLayer::kRowItself) {
        if (kind_ == kTimeline) selectTrackRowByClick(row, shift, ctrl);
        if (kind_ != kRenderQueue) announceSelection();
    }
    afterRowChange();
    return true;
}

void OrvikLayerList::handleOwnCommand(int id, int value) {
    commitRenames();
    if (id != kHolderId) return;
    if (value == kEmptyAreaClick) {
        if (kind_ == kRenderQueue) {
            deselectAll();
        } else {
            clearSceneSelection();
        }
    }
    // A drop on the empty area moves objects to a new track in the Object List; the timeline and
    // the render queue take nothing there.
    refreshRows();
    invalidate();
    holder_->setFocus(0);
}

void OrvikLayerList::clearSceneSelection() {
    if (objects_) {
        objects_->clearSelection();
    } else if (SceneX* scene = currentScene()) {
        scene->clearSelection(true);
    }
    deselectAll();
    if (tracks_) tracks_->clearRowSelection();
    announceSelection();
}

void OrvikLayerList::announceSelection() {
    // The rows changed the scene's selection themselves: the panels that show it follow, and the
    // views hear of it as of a selection made in a view.
    if (objects_) objects_->updateSelection(true);
    if (SceneX* scene = currentScene()) scene->announce(ChangeKind::selection);
}

void OrvikLayerList::selectTrackRowByClick(OrvikLayer* row, bool shift, bool ctrl) {
    // With the timeline's rows the row has selected its track through them already.
    DAGNode* node = row->getMemberNode();
    if (!node || (tracks_ && tracks_->findTrackControlForNode(node, nullptr))) return;
    AnimTrack* track = trackOfRow(row);
    SceneX* scene = currentScene();
    if (!track || !scene) return;
    if (ctrl) {
        track->setSelected(!track->isSelected());
        if (track->isSelected() != node->isSelected()) scene->toggleSelection(node, true);
    } else if (shift) {
        track->setSelected(true);
        scene->addToSelection(node);
    } else {
        for (OrvikLayer* top : rows_)
            if (AnimTrack* other = trackOfRow(top)) other->setSelected(false);
        track->setSelected(true);
        scene->selectOnly(node, true);
    }
    scene->announce(ChangeKind::timelineSelection, nullptr);
}

void OrvikLayerList::followSceneSelectionInTracks() {
    // Without the timeline's rows nothing else keeps a track's selection with its node's.
    if (kind_ != kTimeline) return;
    for (OrvikLayer* top : rows_) {
        DAGNode* node = top->getMemberNode();
        AnimTrack* track = trackOfRow(top);
        if (!node || !track || (tracks_ && tracks_->findTrackControlForNode(node, nullptr)))
            continue;
        track->setSelected(node->isSelected());
    }
}

void OrvikLayerList::handToSelectedRows(OrvikLayer* source, int offset) {
    if (!isSharedToggle(offset)) return;
    const DAGNode* sourceNode = source->getMemberNode();
    PtrArray<OrvikLayer*> all;
    collectRows(all);
    for (OrvikLayer* other : all) {
        if (other == source || !other->isSelected()) continue;
        // A row whose parent is selected follows its parent; an ancestor of the clicked row
        // would undo the click.
        const DAGNode* node = other->getMemberNode();
        const DAGNode* parent = node ? node->getParent() : nullptr;
        if (parent && parent->isSelected()) continue;
        if (node && sourceNode && sourceNode->isDescendantOf(node)) continue;
        other->copyToggleFrom(offset, *source);
    }
}

void OrvikLayerList::copyAcrossSweep(OrvikLayer* source, int offset, int rows) {
    const int from = visibleIndexOf(source);
    if (from < 0) return;
    const int step = rows > 0 ? 1 : -1;
    for (int i = from + step; i != from + rows + step; i += step) {
        OrvikLayer* other = visibleRowAt(i);
        if (!other) break;
        other->copyToggleFrom(offset, *source);
    }
}

// ---------------------------------------------------------------------------- the document

void OrvikLayerList::onChanges(const ChangeSet& changes) {
    if (kind_ == kRenderQueue) return;
    if (changes.hasAny({ChangeKind::tracks, ChangeKind::hierarchy, ChangeKind::memberAdded,
                        ChangeKind::memberRemoved, ChangeKind::renamed,
                        ChangeKind::sceneReplaced})) {
        rebuildWanted_ = true;
        // Never under a row's own command: the row would be deleted under its caller.
        if (commandDepth_ == 0) rebuildFromScene();
        return;
    }
    if (changes.hasAny(
            {ChangeKind::selection, ChangeKind::visibility, ChangeKind::timelineSelection})) {
        if (changes.has(ChangeKind::selection)) followSceneSelectionInTracks();
        refreshRows();
        invalidate();
    }
}

void OrvikLayerList::sceneAboutToBeReplaced(SceneX&) {
    rows_.deleteAll();
    rebuildWanted_ = true;
    layoutRows();
}

void OrvikLayerList::onIdle() {
    if (rebuildWanted_ && commandDepth_ == 0) rebuildFromScene();
}
