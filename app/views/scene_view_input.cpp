// The scene view's mouse and keys: presses, drags and releases go to the tool state; the keys the
// keymap binds for a scene view run their commands (the letters choose the shelf's mode and
// tool, F and f frame, Escape deselects: app/command_lists/view_commands.cpp); the arrows step what
// the tool moves.

#include <cstdlib>

#include "animation/orvik_track_manager.h"
#include "app/commands/keymap.h"
#include "app/commands/ui_context.h"
#include "app/commands/ui_notices.h"
#include "app/views/orvik_scene_view.h"
#include "app/views/tweak_warning.h"
#include "core/scene_x.h"
#include "toolkit/window/vq_keys.h"

namespace {

// The step direction of an arrow key (0 left, 1 right, 2 up, 3 down), -1 for other keys.
int arrowDirection(int code) {
    switch (code) {
        case vqkeys::kLeft:
            return 0;
        case vqkeys::kRight:
            return 1;
        case vqkeys::kUp:
            return 2;
        case vqkeys::kDown:
            return 3;
        default:
            return -1;
    }
}

}  // namespace

bool OrvikSceneView::onMouseDown(vqEvent& event) {
    setShowRenderedPicture(false);
    bindToolState();
    if (!documentScene()) return true;
    if (onActivated_) onActivated_(*this);
    if (commandContext_ && commandContext_->notices)
        commandContext_->notices->announce(UiNotice{.kind = UiNotice::Kind::sceneViewPressed});
    renderParams_.highlightViewBorder = 1;
    pressed_ = true;
    moved_ = false;
    pressPoint_ = currentPoint_ = event.point;
    setKeyboardFocus(this);
    captureMouse();
    toolState_->mouseDown(event.point.x, event.point.y, event.shiftDown, event.controlDown,
                          event.altDown);
    return true;
}

bool OrvikSceneView::onMouseMove(vqEvent& event) {
    if (!pressed_) return vqGLWindow::onMouseMove(event);
    currentPoint_ = event.point;
    if (std::abs(event.point.x - pressPoint_.x) > kDragThreshold ||
        std::abs(event.point.y - pressPoint_.y) > kDragThreshold) {
        moved_ = true;
    }
    // A view that does not edit only moves its camera.
    if (!editingEnabled_ && toolState_->getTarget() != viewtool::kTargetCamera) return true;
    if (moved_) {
        if (dragGivesWayToTweakWarning(event)) return false;
        toolState_->mouseDrag(event.point.x, event.point.y, event.shiftDown, event.controlDown,
                              false, event.altDown, false);
    }
    return true;
}

bool OrvikSceneView::dragGivesWayToTweakWarning(vqEvent& event) {
    if (!tracks_ || toolState_->isSetMode() || !tweakWarningDue(scenes_, tracks_)) return false;
    if (toolState_->getTarget() != viewtool::kTargetObjects) return false;
    // Zooming, a selection frame and the split tool move no object.
    const int mode = toolState_->getMouseMode();
    if (mode == viewtool::kZoomMode || mode == viewtool::kSelectionMode ||
        mode == viewtool::kSplitMode)
        return false;
    SceneX* scene = documentScene();
    if (!scene || scene->getSelectionList().count() == 0) return false;
    // A step away and back: the tool state has moved, so its release selects nothing anew, but
    // nothing is where it was not.
    toolState_->mouseDrag(pressPoint_.x + 1, pressPoint_.y, false, false, false, false, false);
    toolState_->mouseDrag(pressPoint_.x, pressPoint_.y, false, false, false, false, false);
    onMouseUp(event);
    showTweakWarning(scenes_);
    return true;
}

// The release ends the press wherever the pointer is: the view holds the mouse from the press.
bool OrvikSceneView::onMouseUp(vqEvent& event) {
    if (isMouseCaptured()) releaseMouse();
    if (!pressed_) return true;
    pressed_ = false;
    currentPoint_ = event.point;
    // The release selects on a click; with Alt it also picks the node's timeline row.
    if (selectionEnabled_) toolState_->mouseUp(event.altDown);
    return true;
}

bool OrvikSceneView::onKeyDown(vqEvent& event) {
    if (handleViewKey(event)) return true;
    return getParent() ? getParent()->onKeyDown(event) : false;
}

bool OrvikSceneView::handleViewKey(vqEvent& event) {
    // A view without keys swallows them all.
    if (!keyboardEnabled_) return true;
    if (event.controlDown) return false;
    // A bound key is the view's whether or not its command can run now.
    if (runBoundKey(commandContext_, KeyContext::sceneView, event, this)) return true;
    const int key = event.keyCode();
    const int direction = arrowDirection(key);
    if (direction < 0) return false;
    // Alt with an arrow steps through the timeline's segments, which the timeline panel does.
    if (event.altDown) return false;
    if (editingEnabled_ && !pressed_) {
        bindToolState();
        // The step records its undo and, at a pose, its tweak, as a drag's release does.
        toolState_->nudge(direction, event.shiftDown);
        refresh();
    }
    return true;
}

void OrvikSceneView::clearSelection() {
    if (!selectionEnabled_) return;
    SceneX* scene = documentScene();
    if (!scene) return;
    scene->clearSelection(true);
    if (tracks_) tracks_->syncSegmentSelection();
    scene->announce(ChangeKind::selection);
}

void OrvikSceneView::setObjectAxisMode(bool on) {
    toolState_->setLocalAxes(on ? 1 : 0);
    scenes_.setObjectAxisMode(on);
}

void OrvikSceneView::setInsets(double left, double top, double right, double bottom) {
    inset_[0] = left;
    inset_[1] = top;
    inset_[2] = right;
    inset_[3] = bottom;
}
