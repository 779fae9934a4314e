// OrvikLayer: the toggles' states and the member flags behind them, and the row's selection.
// Every getter answers from the control; every setter sets the control, then the member's flag
// through the resolved member, so an unbound row (or one whose member is gone) changes nothing
// in the scene.

#include "animation/anim_track.h"
#include "animation/orvik_track_manager.h"
#include "animation/track_rows.h"
#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_host.h"
#include "core/dag_node.h"
#include "core/scene.h"
#include "core/scene_member.h"
#include "document/render_item.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"

namespace {

void setLayerButton(vqPictureButton* button, bool on) {
    if (!button) return;
    if (on)
        button->setOn();
    else
        button->setOff();
}

int layerSoloGhostState(bool solo, bool ghost) {
    return ghost ? 2 : (solo ? 1 : 0);
}

}  // namespace

AnimTrack* OrvikLayer::findMemberTrack() const {
    const SceneMember* member = getSceneMember();
    if (!member || !member->getScene()) return nullptr;
    AString name(member->getName());
    name += AnimTrack::kNameSuffix;
    return static_cast<AnimTrack*>(member->getScene()->findMember(kMemberTypeTrack, name.c_str()));
}

void OrvikLayer::setMemberFlag(unsigned bits, bool on) {
    if (DAGNode* node = getMemberNode()) node->setFlag(bits, on);
}

bool OrvikLayer::isExpanded() const {
    return expander_ && !expanderHidden_ && expander_->isOn();
}

void OrvikLayer::setExpanded(bool open) {
    setLayerButton(expander_, open);
    if (DAGNode* node = getMemberNode()) node->setOpenHierarchy(open);
}

void OrvikLayer::setExpanderHidden(bool hidden) {
    expanderHidden_ = hidden;
    if (!expander_) return;
    if (hidden)
        expander_->hide();
    else
        placeExpander();
}

bool OrvikLayer::isVisibleOn() const {
    return !visibilityToggle_ || visibilityToggle_->isOn();
}

void OrvikLayer::setVisibleOn(bool on) {
    setLayerButton(visibilityToggle_, on);
    setMemberFlag(DAGNode::kVisible, on);
}

bool OrvikLayer::isLockedOn() const {
    return lockToggle_ && lockToggle_->isOn();
}

void OrvikLayer::setLockedOn(bool on) {
    setLayerButton(lockToggle_, on);
    SceneMember* member = getSceneMember();
    if (!member) return;
    setMemberFlag(DAGNode::kLocked, on);
    // A locked track can take no edits: its row and its bars leave the timeline's selection.
    if (on && kind_ == kTrackRow && host_) {
        if (OrvikTrackManager* tracks = host_->trackManager()) {
            AString trackName(member->getName());
            trackName += AnimTrack::kNameSuffix;
            if (AnimTrack* row = tracks->findRowByTrackName(trackName.c_str())) {
                setTrackActive(*row, false);
            }
        }
    }
}

bool OrvikLayer::isTrackSolo() const {
    return trackSoloToggle_ && trackSoloToggle_->getState() == 1;
}
bool OrvikLayer::isTrackGhost() const {
    return trackSoloToggle_ && trackSoloToggle_->getState() == 2;
}

void OrvikLayer::setTrackSoloGhost(bool solo, bool ghost) {
    if (trackSoloToggle_) trackSoloToggle_->setState(layerSoloGhostState(solo, ghost));
    setMemberFlag(DAGNode::kSolo, solo && !ghost);
    setMemberFlag(DAGNode::kSoloGhost, ghost);
}

bool OrvikLayer::isDrawingVisibleOn() const {
    return !drawingVisibilityToggle_ || drawingVisibilityToggle_->isOn();
}

void OrvikLayer::setDrawingVisibleOn(bool on) {
    setLayerButton(drawingVisibilityToggle_, on);
    setMemberFlag(DAGNode::kEditorVisible, on);
}

bool OrvikLayer::isEditorSolo() const {
    return editorSoloToggle_ && editorSoloToggle_->getState() == 1;
}
bool OrvikLayer::isEditorGhost() const {
    return editorSoloToggle_ && editorSoloToggle_->getState() == 2;
}

void OrvikLayer::setEditorSoloGhost(bool solo, bool ghost) {
    if (editorSoloToggle_) editorSoloToggle_->setState(layerSoloGhostState(solo, ghost));
    setMemberFlag(DAGNode::kEditorSolo, solo && !ghost);
    setMemberFlag(DAGNode::kEditorSoloGhost, ghost);
}

namespace {

// Takes a control out of sight for good: no pictures, no texts, disabled and hidden.
void retireLayerControl(vqControl* control) {
    if (!control) return;
    control->disable();
    control->setToolTip("", true);
    control->setHelpText("", true);
    control->hide();
}

}  // namespace

void OrvikLayer::removeVisibilityToggle() {
    if (!visibilityToggle_) return;
    for (auto set : {&vqPictureButton::setNormalPicture, &vqPictureButton::setOnPicture,
                     &vqPictureButton::setDisabledPicture})
        (visibilityToggle_->*set)(0);
    retireLayerControl(visibilityToggle_);
}

void OrvikLayer::removeTrackSoloToggle() {
    if (!trackSoloToggle_) return;
    for (auto set : {&vqTriPictureButton::setPicture1, &vqTriPictureButton::setPicture2,
                     &vqTriPictureButton::setPicture3, &vqTriPictureButton::setPicture4})
        (trackSoloToggle_->*set)(0);
    retireLayerControl(trackSoloToggle_);
}

void OrvikLayer::removeDrawingVisibilityToggle() {
    if (!drawingVisibilityToggle_) return;
    for (auto set : {&vqPictureButton::setNormalPicture, &vqPictureButton::setOnPicture,
                     &vqPictureButton::setDisabledPicture})
        (drawingVisibilityToggle_->*set)(0);
    retireLayerControl(drawingVisibilityToggle_);
}

void OrvikLayer::removeEditorSoloToggle() {
    if (!editorSoloToggle_) return;
    for (auto set : {&vqTriPictureButton::setPicture1, &vqTriPictureButton::setPicture2,
                     &vqTriPictureButton::setPicture3, &vqTriPictureButton::setPicture4})
        (editorSoloToggle_->*set)(0);
    retireLayerControl(editorSoloToggle_);
}

void OrvikLayer::removeAnimationMenu() {
    retireLayerControl(animationMenu_);
}

void OrvikLayer::copyToggleFrom(int offset, const OrvikLayer& source) {
    switch (offset) {
        case kVisibility:
            setVisibleOn(source.isVisibleOn());
            break;
        case kLock:
            setLockedOn(source.isLockedOn());
            break;
        case kTrackSolo:
            setTrackSoloGhost(source.isTrackSolo(), source.isTrackGhost());
            break;
        case kDrawingVisibility:
            setDrawingVisibleOn(source.isDrawingVisibleOn());
            break;
        case kEditorSolo:
            setEditorSoloGhost(source.isEditorSolo(), source.isEditorGhost());
            break;
        default:
            break;
    }
}

void OrvikLayer::refreshFromMember() {
    refreshTreeFromMember();
}

bool OrvikLayer::refreshTreeFromMember() {
    DAGNode* node = getMemberNode();
    if (node) {
        if (expander_) {
            if (!expanderHidden_ && children_.count() > 0 && !isCluster()) {
                placeExpander();
                setLayerButton(expander_, node->isOpenHierarchy(false));
            } else {
                expander_->hide();
            }
        }
        setLayerButton(visibilityToggle_, node->isVisible(false));
        setLayerButton(lockToggle_, node->isLocked(false));
        if (trackSoloToggle_ && !warpRow_)
            trackSoloToggle_->setState(
                layerSoloGhostState(node->isSolo(false), node->isSoloGhost(false)));
        // A locked member cannot stay selected: nothing may edit it.
        if (node->isSelected() && node->isLocked(true) && node->getScene())
            node->getScene()->toggleSelection(node, true);
        setLayerButton(drawingVisibilityToggle_, node->isEditorVisible(false));
        if (editorSoloToggle_)
            editorSoloToggle_->setState(
                layerSoloGhostState(node->isEditorSolo(false), node->isEditorSoloGhost(false)));
        setSelectedFlag(node->isSelected());
    }
    bool selectedBelow = false;
    for (OrvikLayer* child : children_)
        if (child->refreshTreeFromMember()) selectedBelow = true;
    if (node) hasSelectedDescendant_ = !isSelected() && selectedBelow;
    return isMemberSelected(false, nullptr) || selectedBelow;
}

// ---------------------------------------------------------------- selection

void OrvikLayer::setSelectedFlag(bool selected) {
    selected_ = selected;
    if (renderItem_) renderItem_->Selected = selected;
}

void OrvikLayer::setSelected(bool selected, bool syncScene) {
    SceneMember* member = syncScene ? getSceneMember() : nullptr;
    if (member && member->getScene()) {
        Scene* scene = member->getScene();
        if (selected && !member->isSelected())
            scene->addToSelection(member);
        else if (!selected && member->isSelected())
            scene->toggleSelection(member, true);
    }
    setSelectedFlag(selected);
}

bool OrvikLayer::isSelected() const {
    if (kind_ == kTrackRow) {
        const AnimTrack* track = findMemberTrack();
        return track && track->isSelected();
    }
    return selected_;
}

bool OrvikLayer::isMemberSelected(bool recurse, bool* anyBelow) const {
    bool selected = false;
    if (kind_ == kTrackRow || kind_ == kRenderItemRow) {
        selected = isSelected();
    } else if (const SceneMember* member = getSceneMember()) {
        selected = member->isSelected();
    }
    if (anyBelow) {
        *anyBelow = false;
        if (recurse) {
            for (const OrvikLayer* child : children_) {
                bool below = false;
                if (child->isMemberSelected(true, &below) || below) {
                    *anyBelow = true;
                    break;
                }
            }
        }
    }
    return selected;
}

void OrvikLayer::refreshSelection(bool recurse) {
    if (const SceneMember* member = getSceneMember()) {
        setSelectedFlag(member->isSelected());
        hasSelectedDescendant_ = false;
    } else if (kind_ != kRenderItemRow) {
        bool anyBelow = false;
        isMemberSelected(true, &anyBelow);
        if (!anyBelow) setSelectedFlag(false);
        hasSelectedDescendant_ = !isSelected() && anyBelow;
    }
    if (recurse)
        for (OrvikLayer* child : children_)
            child->refreshSelection(true);
}

void OrvikLayer::deselectTree() {
    if (SceneMember* member = getSceneMember())
        if (member->isSelected() && member->getScene())
            member->getScene()->toggleSelection(member, true);
    setSelectedFlag(false);
    hasSelectedDescendant_ = false;
    for (OrvikLayer* child : children_)
        child->deselectTree();
}
