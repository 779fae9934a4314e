// Moving rows of a layer list by drag and drop: the selected rows move together before, after or
// onto the row they were dropped on, after a fixed set of rules that keep tracks and the node
// hierarchy sound; the scene's nodes follow the rows' new parents, and the scene's track order
// follows the top-level rows. The command handler records the undo step before the drop.

#include <vector>

#include "animation/anim_track.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_order.h"
#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_list.h"
#include "core/alert_beep.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "core/scene_x.h"
#include "core/user_messages.h"
#include "objects/base/object.h"

const char* OrvikLayerList::dropRefusalText(int code) {
    switch (code) {
        case kTargetSelected:
            return "\rYou cannot move the selected layers to this location\rsince the destination "
                   "layer is selected.";
        case kLockedRows:
            return "\rYou cannot move locked layers.";
        case kHierarchyLoop:
            return "\rChanging the hierarchy in this way would create\ran infinite loop, so it is "
                   "not allowed.";
        case kWarpPlacement:
            return "\rYou cannot move Warp Tracks here.\r\rWarp Tracks can be moved below Object "
                   "Tracks and below other Warp Tracks.";
        case kBetweenWarps:
            return "\rYou cannot move this type of track between Warp Tracks.";
        case kTracksBesideTracks:
            return "\rYou can only move Tracks above or below other Tracks.";
        default:
            return nullptr;
    }
}

void OrvikLayerList::collectMovingRows(PtrArray<OrvikLayer*>& out, bool descend) {
    for (int i = 0; i < rows_.count(); ++i) {
        OrvikLayer* top = rows_[i];
        top->collectSelectedRows(out, descend);
        // An object track drags the warp tracks that follow it along.
        if (!top->isSelected() || top->isWarpRow()) continue;
        for (int j = i + 1; j < rows_.count() && rows_[j]->isWarpRow(); ++j) {
            out.removeElement(rows_[j]);
            out.append(rows_[j]);
        }
    }
}

void OrvikLayerList::adjustDropTarget(OrvikLayer*& target, bool& above, bool& onto) {
    if (!target) return;
    if (kind_ == kTimeline) {
        // A drop below an object track lands below the warp tracks that follow it.
        if (!target->isObjectTrackRow() || above) return;
        const int at = visibleIndexOf(target);
        OrvikLayer* last = target;
        for (int i = at + 1; at >= 0; ++i) {
            OrvikLayer* next = visibleRowAt(i);
            if (!next || (rows_.indexOf(next) >= 0 && next->isObjectTrackRow())) break;
            last = next;
        }
        target = last;
        return;
    }
    int index = -1;
    OrvikLayer* parent = findParentRow(target, &index);
    if (above && !onto) {
        // Above a row is below the row before it.
        if (index > 0) {
            target = parent ? parent->getChild(index - 1) : rows_[index - 1];
        } else {
            target = parent;  // the first child goes right after its parent; the first row: none
        }
        above = false;
        return;
    }
    if (onto) return;
    if (parent) {
        OrvikLayer* last = parent->lastUnselectedChild();
        target = last ? last : parent;
        return;
    }
    target = nullptr;
    for (int i = rows_.count() - 1; i >= 0; --i)
        if (!rows_[i]->isSelected()) {
            target = rows_[i];
            break;
        }
}

int OrvikLayerList::checkDrop(const PtrArray<OrvikLayer*>& moving, OrvikLayer* target, bool above,
                              bool onto) {
    if (moving.count() == 0 || !target) return kDropAllowed;
    if (target->isSelected()) return kTargetSelected;
    if (kind_ == kRenderQueue) return kDropAllowed;

    // Tracks move only beside tracks.
    const DAGNode* targetNode = target->getMemberNode();
    const auto isTop = [](const DAGNode* node) {
        const DAGNode* parent = node ? node->getParent() : nullptr;
        return parent && parent->isRoot();
    };
    for (OrvikLayer* row : moving) {
        if (!isTop(row->getMemberNode())) continue;
        if (onto || !isTop(targetNode)) return kTracksBesideTracks;
        break;
    }

    // The place among the top-level rows the drop goes after (-1: none).
    const int targetIndex = rows_.indexOf(target);
    const int position = targetIndex < 0 ? -1 : (above ? targetIndex - 1 : targetIndex);

    for (OrvikLayer* row : moving)
        if (row->isLockedOn()) return kLockedRows;
    for (OrvikLayer* row : moving)
        if (row->containsRow(target)) return kHierarchyLoop;

    bool allWarps = true, anyWarp = false;
    for (OrvikLayer* row : moving) {
        allWarps = allWarps && row->isWarpRow();
        anyWarp = anyWarp || row->isWarpRow();
    }
    if (position >= 0) {
        if (!allWarps && position + 1 < rows_.count() && rows_[position]->isWarpRow() &&
            rows_[position + 1]->isWarpRow())
            return kBetweenWarps;
        if (allWarps && anyWarp && !rows_[position]->getWarpsMayFollow()) return kWarpPlacement;
    }
    return kDropAllowed;
}

void OrvikLayerList::detachRows(const PtrArray<OrvikLayer*>& rows) {
    for (OrvikLayer* row : rows) {
        if (rows_.removeElement(row)) continue;
        for (OrvikLayer* top : rows_)
            if (top->detachRow(row)) break;
    }
}

namespace {

// The node re-parented under the parent in every pose of its track, then in the scene, keeping
// its world placement; nothing when it is there already.
void moveLayerNode(OrvikTrackManager* tracks, DAGNode* node, DAGNode* parent) {
    if (!node || !parent || node->getParent() == parent) return;
    if (tracks) tracks->reparentNodeInPoses(parent, node);
    node->setParentByName(parent->getName());
}

}  // namespace

void OrvikLayerList::insertRows(const PtrArray<OrvikLayer*>& rows, OrvikLayer* target, bool above,
                                bool onto) {
    if (target && onto) {
        for (OrvikLayer* row : rows) {
            if (tracks_ && row->getMemberNode() && target->getMemberNode())
                tracks_->reparentNodeInPoses(target->getMemberNode(), row->getMemberNode());
            target->addChildRow(row, nullptr, true);
        }
        return;
    }
    if (!target) {
        for (OrvikLayer* row : rows)
            rows_.append(row);
        return;
    }
    PtrArray<OrvikLayer*>* slot = nullptr;
    int index = -1;
    if (!findRowSlot(target, &slot, &index)) {
        for (int i = rows.count() - 1; i >= 0; --i)
            rows_.insertAfter(rows[i], -1);
        return;
    }
    // From the last row to the first, each inserted at the same place: the dragged order stays.
    DAGNode* targetNode = target->getMemberNode();
    for (int i = rows.count() - 1; i >= 0; --i) {
        OrvikLayer* row = rows[i];
        if (targetNode && row->getMemberNode())
            moveLayerNode(tracks_, row->getMemberNode(), targetNode->getParent());
        slot->insertAfter(row, above ? index - 1 : index);
    }
}

int OrvikLayerList::dropRows(OrvikLayer* target, bool above, bool onto) {
    PtrArray<OrvikLayer*> moving;
    collectMovingRows(moving, false);
    if (moving.count() == 0) {
        alertBeep();
        return -1;
    }
    if (kind_ == kTimeline || (target && target->isSelected()))
        adjustDropTarget(target, above, onto);
    if (target) {
        if (const int code = checkDrop(moving, target, above, onto)) {
            showMessage(dropRefusalText(code));
            return code;
        }
    }
    detachRows(moving);
    insertRows(moving, target, above, onto);
    layoutRows();
    if (kind_ != kRenderQueue) applyRowOrder();
    return 0;
}

void OrvikLayerList::applyRowOrder() {
    // The scene's tracks take the top-level rows' order; tracks no row shows keep their places
    // after them. The track manager owns the order (its timeline rows follow); without one the
    // list moves the scene's tracks itself.
    std::vector<AnimTrack*> order;
    for (OrvikLayer* row : rows_)
        if (AnimTrack* track = trackOfRow(row)) order.push_back(track);
    if (tracks_) {
        tracks_->orderTracks(order);
        // The rows' drop may have moved nodes between parents even when no track moved.
        tracks_->recomputeTracks(nullptr);
        return;
    }
    SceneX* scene = currentScene();
    if (scene && orderSceneTracks(*scene, order)) scene->announce(ChangeKind::tracks, nullptr);
}
