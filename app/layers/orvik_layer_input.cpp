// OrvikLayer: what the row does with the user's input. Its toggles' clicks become flag changes
// on its member, its own clicks become selections, its keys and drops become notifications for
// the list, and a double click on the name opens the rename field.

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "animation/anim_track.h"
#include "animation/orvik_track_manager.h"
#include "app/commands/command_context_holder.h"
#include "app/commands/keymap.h"
#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_host.h"
#include "core/dag_node.h"
#include "core/name_hash_table.h"
#include "core/scene.h"
#include "core/scene_member.h"
#include "managers/orvik_object_manager.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/window/vq_keys.h"

namespace {

bool layerMemberLocked(const OrvikLayer* row) {
    const DAGNode* node = row ? row->getMemberNode() : nullptr;
    return node && node->isLocked(true);
}

// Toggles report their click at the press, as a change that begins before anything changes, so
// that the list may record its undo step first.
bool layerToggleAnnouncesChange(int offset) {
    return offset >= OrvikLayer::kVisibility && offset <= OrvikLayer::kEditorSolo;
}

}  // namespace

void OrvikLayer::notifyParentCommand(int id, int value) {
    if (vqWindow* parent = getParent()) parent->sendCommand(id, value);
}

bool OrvikLayer::inIconArea(const vqPoint& point) const {
    return point.x < iconAreaWidth();
}

// ---------------------------------------------------------------- commands

bool OrvikLayer::onControlChange(vqControl& control, const vqControlChange& change) {
    (void)control;
    const int id = change.id;
    const int offset = id % idStride();
    if (const vqClick* click = change.get<vqClick>()) {
        if (click->count != 1) return true;
        if (!layerToggleAnnouncesChange(offset)) {
            handleCommand(id, kClicked, false, false, false);
            return true;
        }
        // The toggle's change, with the toggle as its part, begins before anything changes (the
        // list may record its undo step there) and ends once the row has carried it out and
        // told the list.
        notifyParent({*click, vqChangePhase::begins, 0, id});
        std::shared_ptr<const bool> alive = lifeToken();
        handleCommand(id, kClicked, false, false, false);
        if (*alive) notifyParent({*click, vqChangePhase::ends, 0, id});
    } else if (const vqRowSweep* sweep = change.get<vqRowSweep>()) {
        handleCommand(id, sweep->rows, false, false, false);
    } else if (change.holds<std::string>() && offset == kNameField) {
        handleCommand(id, kClicked, false, false, false);
    }
    return true;
}

bool OrvikLayer::onCommand(vqEvent& event) {
    return handleCommand(event.id, event.commandValue(), event.shiftDown, event.controlDown,
                         event.altDown);
}

bool OrvikLayer::handleCommand(int id, int value, bool shift, bool ctrl, bool alt) {
    if (id == 0 && value < -1000) return false;
    const int offset = id % idStride();
    if (offset == kRowItself) {
        if (value == kClicked) selectByClick(id, shift, ctrl, alt);
        notifyParentCommand(id, value);
        return true;
    }
    if (offset == kNameField) {
        if (host_)
            host_->commitRenames();
        else
            commitRename();
        return true;
    }
    if (offset >= kExpander && offset <= kEditorSolo) {
        if (host_)
            host_->commitRenames();
        else
            commitRename();
        if (!runToggle(offset, id, value)) return true;
    }
    // The select-children, link and animation-menu buttons, the status icons and the render
    // item's buttons are the list's to act on.
    notifyParentCommand(id, value);
    return true;
}

// A click on one of the row's toggles; false when the click is to be ignored altogether.
bool OrvikLayer::runToggle(int offset, int id, int value) {
    if (offset == kTrackSolo && warpRow_) return false;
    if (value != kClicked) return true;
    switch (offset) {
        case kExpander:
            if (!expander_) return true;
            expander_->toggle();
            setExpanded(expander_->isOn());
            notifyParentCommand(id, kApplyToSelected);
            return true;
        case kVisibility: {
            if (!visibilityToggle_) return true;
            visibilityToggle_->toggle();
            setVisibleOn(visibilityToggle_->isOn());
            if (kind_ != kTrackRow && selected_) notifyParentCommand(id, kApplyToSelected);
            SceneMember* member = getSceneMember();
            OrvikObjectManager* objects = host_ ? host_->objectManager() : nullptr;
            if (!visibilityToggle_->isOn() && member && member->isSelected() && objects)
                objects->updateSelection(true);
            if (OrvikTrackManager* tracks = host_ ? host_->trackManager() : nullptr) {
                AnimTrack* row = nullptr;
                if (kind_ == kTrackRow) {
                    AString name;
                    getDisplayText(name);
                    name += AnimTrack::kNameSuffix;
                    row = tracks->findRowByTrackName(name.c_str());
                } else {
                    row = tracks->findRowTrackOfNode(getMemberNode(), nullptr);
                }
                if (row) tracks->recomputeTracks(row);
            }
            return true;
        }
        case kLock:
            if (!lockToggle_) return true;
            lockToggle_->toggle();
            setLockedOn(lockToggle_->isOn());
            break;
        case kTrackSolo:
            if (!trackSoloToggle_) return true;
            trackSoloToggle_->advanceState();
            setTrackSoloGhost(trackSoloToggle_->getState() == 1, trackSoloToggle_->getState() == 2);
            break;
        case kDrawingVisibility:
            if (!drawingVisibilityToggle_) return true;
            drawingVisibilityToggle_->toggle();
            setDrawingVisibleOn(drawingVisibilityToggle_->isOn());
            break;
        case kEditorSolo:
            if (!editorSoloToggle_) return true;
            editorSoloToggle_->advanceState();
            setEditorSoloGhost(editorSoloToggle_->getState() == 1,
                               editorSoloToggle_->getState() == 2);
            break;
        default:
            return true;
    }
    if (selected_) notifyParentCommand(id, kApplyToSelected);
    return true;
}

void OrvikLayer::selectSubtree(bool selected) {
    setSelected(selected, true);
    for (OrvikLayer* child : children_)
        child->selectSubtree(selected);
}

void OrvikLayer::selectByClick(int id, bool shift, bool ctrl, bool alt) {
    if (shift) {
        OrvikLayer* anchor = host_ ? host_->firstSelectedVisibleRow() : nullptr;
        const int from = anchor ? host_->visibleIndexOf(anchor) : -1;
        const int to = anchor ? host_->visibleIndexOf(this) : -1;
        if (anchor && from >= 0 && to >= 0) {
            host_->deselectAll();
            for (int p = std::min(from, to); p <= std::max(from, to); ++p)
                if (OrvikLayer* row = host_->visibleRowAt(p)) row->selectSubtree(true);
        } else {
            setSelectedFlag(true);
            selectSubtree(isSelected());
        }
    } else if (ctrl) {
        setSelectedFlag(!selected_);
        selectSubtree(isSelected());
    } else if (alt) {
        notifyParentCommand(id, kPressInIcons);
        OrvikLayer* top = this;
        if (host_)
            while (OrvikLayer* up = host_->findParentRow(top))
                top = up;
        for (OrvikLayer* child : top->children_)
            child->selectSubtree(true);
        if (SceneMember* member = getSceneMember())
            if (member->getScene()) member->getScene()->makePrimarySelection(member);
    } else {
        notifyParentCommand(id, kPressInIcons);
        setSelectedFlag(true);
        selectSubtree(true);
    }
}

// ---------------------------------------------------------------- pointer

bool OrvikLayer::isAlreadySelectedForPress() const {
    if (kind_ == kObjectRow) return isSelected();
    if (kind_ == kRenderItemRow) return selected_;
    OrvikTrackManager* tracks = host_ ? host_->trackManager() : nullptr;
    const DAGNode* node = getMemberNode();
    AnimTrack* row = tracks ? tracks->findRowTrackOfNode(node, nullptr) : nullptr;
    AnimTrack* track = row;
    if (!track || !track->isSelected()) return false;
    const DAGNode* trackNode = track->getTrackNode();
    return trackNode && trackNode->isSelected();
}

void OrvikLayer::pressTrackRow(bool shift, bool alt) {
    OrvikTrackManager* tracks = host_ ? host_->trackManager() : nullptr;
    DAGNode* node = getMemberNode();
    AnimTrack* row = tracks ? tracks->findRowTrackOfNode(node, nullptr) : nullptr;
    if (!row) return;
    tracks->selectTimelineRow(row, shift, false);
    tracks->selectRows(-1, false);
    if (AnimTrack* track = row) {
        if (DAGNode* trackNode = track->getTrackNode(); trackNode && trackNode->getScene()) {
            if (shift)
                trackNode->getScene()->addToSelection(trackNode);
            else
                trackNode->getScene()->selectOnly(trackNode, true);
        }
    }
    if (alt) tracks->selectNodesOfSelectedRows(nullptr);
    if (OrvikObjectManager* objects = host_->objectManager()) objects->updateSelection(true);
}

bool OrvikLayer::onMouseDown(vqEvent& event) {
    vqDragCtl::onMouseDown(event);
    pressHandled_ = movedAfterPress_ = false;
    dropActive_ = dropAbove_ = dropInto_ = false;
    if (inIconArea(event.point)) {
        notifyParentCommand(getId(), kPressInIcons);
        return false;
    }
    pressPoint_ = event.point;
    // An already selected row keeps the selection: the press may begin a drag of all of it.
    if (isAlreadySelectedForPress()) return true;
    // The list may build its rows again on any notice: the row checks that it still exists.
    auto alive = lifeToken();
    if (kind_ == kTrackRow) {
        // Ctrl adds a track to the selection as Shift does, as it adds a row in every other list.
        pressTrackRow(event.shiftDown || event.controlDown, event.altDown);
    } else {
        handleCommand(getId(), kClicked, event.shiftDown, event.controlDown, event.altDown);
        if (!*alive) return false;
    }
    notifyParentCommand(getId(), kClicked);
    if (!*alive) return false;
    pressHandled_ = true;
    return true;
}

bool OrvikLayer::onMouseMove(vqEvent& event) {
    if (!isMouseDown()) return false;
    vqDragCtl::onMouseMove(event);
    if (std::abs(event.point.x - pressPoint_.x) >= kDropDistance ||
        std::abs(event.point.y - pressPoint_.y) >= kDropDistance) {
        pressHandled_ = true;
        movedAfterPress_ = true;
    }
    return true;
}

bool OrvikLayer::onMouseUp(vqEvent& event) {
    if (inIconArea(event.point)) {
        endPressQuietly();
        return false;
    }
    if (!pressHandled_ && !isLockedOn()) {
        auto alive = lifeToken();
        handleCommand(getId(), kClicked, event.shiftDown, event.controlDown, event.altDown);
        if (!*alive) return false;
        if (kind_ != kRenderItemRow && host_ && host_->trackManager())
            host_->trackManager()->syncSegmentSelection();
    }
    setKeyboardFocus(this);
    redraw();
    pressHandled_ = movedAfterPress_ = false;
    dropActive_ = dropAbove_ = dropInto_ = false;
    vqDragCtl::onMouseUp(event);
    return true;
}

bool OrvikLayer::onDoubleClick(vqEvent& event) {
    if (inIconArea(event.point)) {
        onMouseUp(event);
        return false;
    }
    auto alive = lifeToken();
    onMouseUp(event);
    if (!*alive) return false;
    if (kind_ == kRenderItemRow) {
        notifyParentCommand(getId(), kRenderItemOpened);
        return true;
    }
    if (host_)
        host_->commitRenames();
    else
        commitRename();
    if (!*alive) return false;
    beginRename();
    return true;
}

void OrvikLayer::onMouseLeave(const vqPoint& point) {
    // The list ends the rename, so that it is one undo step however it ends.
    if (host_)
        host_->commitRenames();
    else
        commitRename();
    vqDragCtl::onMouseLeave(point);
}

// ---------------------------------------------------------------- keys

bool OrvikLayer::onKeyDown(vqEvent& event) {
    const int key = event.keyCode();
    if (key == vqkeys::kUp) notifyParentCommand(getId(), kMoveUp);
    if (key == vqkeys::kDown) notifyParentCommand(getId(), kMoveDown);
    if (key == vqkeys::kSpace) {
        // Space opens or closes the row as its expander does. The command names this row's
        // expander, so that the list, which tells rows apart by id / 16, hears the right row.
        handleCommand(getId() + kExpander, kClicked, false, false, false);
        return false;
    }
    if ((key == vqkeys::kDelete || key == vqkeys::kBackspace) && kind_ == kRenderItemRow) {
        notifyParentCommand(getId(), kRenderItemDeleted);
        return false;
    }
    // The keys that edit what the rows show (Delete) are the keymap's for a layer list.
    if (runBoundKey(commandContextOfWindow(this), KeyContext::layerList, event, this)) return false;
    return host_ ? host_->forwardKeyDown(event) : true;
}

bool OrvikLayer::onKeyUp(vqEvent& event) {
    if (event.keyCode() == vqkeys::kSpace) return false;
    return host_ ? host_->forwardKeyUp(event) : true;
}

// ---------------------------------------------------------------- renaming

void OrvikLayer::rename(const AString& newName) {
    if (kind_ == kRenderItemRow) {
        label_ = newName;
        return;
    }
    SceneMember* member = getSceneMember();
    // An empty name would leave the member nameless, and every reference to it dangling.
    if (!member || newName.isEmpty() || newName == member->getName()) return;
    Scene* scene = member->getScene();
    char name[SceneMember::kNameBufferSize];
    std::snprintf(name, sizeof name, "%s", newName.c_str());
    if (scene) {
        // Another live member holding the name in any case makes it unique; a change of case of
        // the member's own name is not a clash with itself.
        const SceneMember* exact = scene->findMemberByName(name);
        const bool ownInOtherCase = AString(member->getName()).compareNoCase(newName) == 0;
        const bool held = ownInOtherCase ? (exact && exact != member)
                                         : scene->getNameTable()->contains(
                                               name, NameCase::ignoreCase, NullValues::skip);
        if (held) scene->makeUniqueName(name);
    }
    if (trackRow_) {
        AnimTrack* track = findMemberTrack();
        if (!track) return;
        track->rename(name);
    } else {
        member->setName(name);
    }
    notifyParentCommand(getId(), kClicked);
}

void OrvikLayer::beginRename() {
    if (!nameField_) {
        nameField_ = new vqEditField(nameArea(), this, getId() + kNameField);
        nameField_->setCommitOnFocusLoss(true);
        nameField_->hide();
    }
    AString text;
    getDisplayText(text);
    nameField_->setRect(nameArea());
    nameField_->setText(text.c_str());
    nameField_->show();
    renaming_ = true;
    setKeyboardFocus(nameField_);
    nameField_->redraw();
}

bool OrvikLayer::isRenaming() const {
    return nameField_ && renaming_;
}

void OrvikLayer::commitRename() {
    if (!isRenaming()) return;
    char text[vqEditField::kReadLimit] = {};
    nameField_->getText(text);
    renaming_ = false;
    nameField_->hide();
    rename(AString(text));
}

// ---------------------------------------------------------------- drag and drop

namespace {

struct LayerDragSource {
    OrvikLayer* row = nullptr;  // null: the list's holder, or another window of the kind
    bool enabled = true;
};

LayerDragSource layerDragSource(vqDragCtl* source) {
    LayerDragSource s;
    s.row = dynamic_cast<OrvikLayer*>(source);
    if (s.row) s.enabled = s.row->isDragEnabled();
    return s;
}

}  // namespace

bool OrvikLayer::canAcceptDrop(vqDragCtl* source, vqEvent& event) {
    if (!source || source->getDragKind() != kLayerDragKind) return false;
    const LayerDragSource from = layerDragSource(source);
    if (!from.enabled || !dragEnabled_) return false;
    if (layerMemberLocked(this) || layerMemberLocked(from.row)) return false;
    bool feedback = true;
    onDragOver(source, event, &feedback);
    return true;
}

bool OrvikLayer::onDragOver(vqDragCtl* source, vqEvent& event, bool* showFeedback) {
    if (!source || source->getDragKind() != kLayerDragKind) return false;
    const LayerDragSource from = layerDragSource(source);
    if (!from.enabled || !dragEnabled_) return false;
    auto refuse = [this] {
        dropActive_ = dropAbove_ = dropInto_ = false;
        redraw();
        return false;
    };
    if (inIconArea(event.point)) return refuse();
    vqRect r;
    getRect(r);
    const int y = event.point.y;
    const int h = r.height();
    const bool sourceIsTrack = from.row && from.row->isTrackRow();
    const bool sourceIsObjectTrack = !from.row || from.row->isObjectTrackRow();
    if (sourceIsTrack) {
        if (!trackRow_ || (warpRow_ && !from.row->isWarpRow())) return false;
        dropActive_ = true;
        dropAbove_ = y <= h / 2;
        dropInto_ = false;
        // An object track may not go above a track of another kind.
        if (sourceIsObjectTrack && !objectTrackRow_ && dropAbove_) return refuse();
    } else if (trackRow_) {
        dropActive_ = dropInto_ = true;
        dropAbove_ = false;
        if (sourceIsObjectTrack && !objectTrackRow_) return refuse();
    } else {
        dropActive_ = true;
        dropAbove_ = y <= kDropDistance;
        dropInto_ = !dropAbove_ && y < h - kDropDistance;
    }
    if (kind_ == kRenderItemRow) dropInto_ = false;
    if (showFeedback) *showFeedback = false;
    redraw();
    return true;
}

bool OrvikLayer::onDragLeave(vqDragCtl*, vqEvent&) {
    dropActive_ = false;
    redraw();
    return true;
}

bool OrvikLayer::onDrop(vqDragCtl* source, vqEvent& event) {
    OrvikLayer* from = dynamic_cast<OrvikLayer*>(source);
    if (from == this) {
        dropActive_ = dropAbove_ = dropInto_ = false;
        redraw();
        return true;
    }
    if (kind_ == kObjectRow && inIconArea(event.point)) {
        dropActive_ = dropAbove_ = dropInto_ = false;
        if (host_) host_->requestMoveToNewTrack();
        return true;
    }
    // A row cannot go into or beside its own subtree, nor onto a row that is being dragged.
    if ((from && from->containsRow(this)) || (dropInto_ && isSelected())) {
        dropActive_ = dropAbove_ = dropInto_ = false;
        redraw();
        return true;
    }
    if (from) from->redraw();
    redraw();
    if (dropActive_) {
        dropActive_ = false;
        auto alive = lifeToken();
        notifyParentCommand(getId(), dropInto_ ? kDropOnto : kDropBeside);
        if (!*alive) return true;
        dropAbove_ = dropInto_ = false;
    }
    if (kind_ != kRenderItemRow && host_)
        if (OrvikObjectManager* objects = host_->objectManager())
            objects->refreshAfterEdit(true, false);
    return true;
}
