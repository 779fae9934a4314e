// The scene view's mouse and keys: presses, drags and releases go to the tool state; the letters
// choose the shelf's mode and tool, F and f frame, Escape deselects, the arrows step what the
// tool moves.

#include <cstdlib>

#include "animation/orvik_track_manager.h"
#include "app/views/orvik_scene_view.h"
#include "core/scene_x.h"

namespace {

// Keys other than characters arrive as their virtual-key codes plus 1000.
constexpr int kKeyLeft = 1037, kKeyUp = 1038, kKeyRight = 1039, kKeyDown = 1040;
constexpr int kKeyEscape = 27;

// The letters of the modes and tools, either case. Track falls back to Hand on a shelf that
// has no Track.
struct LetterKey {
    char letter;
    bool isMode;
    int id;
    int fallback;
};
constexpr LetterKey kLetterKeys[] = {
    {'c', true, toolids::kCameraMode, -1}, {'o', true, toolids::kObjectMode, -1},
    {'l', true, toolids::kLightMode, -1},  {'t', false, toolids::kTumble, -1},
    {'r', false, toolids::kRoll, -1},      {'m', false, toolids::kTrack, toolids::kHand},
    {'d', false, toolids::kDolly, -1},     {'s', false, toolids::kScale, -1},
    {'v', false, toolids::kArrow, -1},     {'z', false, toolids::kZoom, -1}};

const LetterKey* letterKey(int code) {
    for (const LetterKey& key : kLetterKeys)
        if (code == key.letter || code == key.letter - 'a' + 'A') return &key;
    return nullptr;
}

// The step direction of an arrow key (0 left, 1 right, 2 up, 3 down), -1 for other keys.
int arrowDirection(int code) {
    switch (code) {
        case kKeyLeft:
            return 0;
        case kKeyRight:
            return 1;
        case kKeyUp:
            return 2;
        case kKeyDown:
            return 3;
        default:
            return -1;
    }
}

void applyLetter(ToolShelfState& shelf, const LetterKey& key) {
    if (key.isMode) {
        shelf.selectMode(key.id);
        return;
    }
    if (!shelf.selectTool(key.id, -1, true) && key.fallback >= 0)
        shelf.selectTool(key.fallback, -1, true);
}

}  // namespace

bool OrvikSceneView::onMouseDown(vqEvent& event) {
    bindToolState();
    if (!documentScene()) return true;
    if (onActivated_) onActivated_(*this);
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
        toolState_->mouseDrag(event.point.x, event.point.y, event.shiftDown, event.controlDown,
                              false, event.altDown, false);
    }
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
    const int key = event.keyCode();
    if (const LetterKey* letter = letterKey(key)) {
        if (toolShelf_) applyLetter(*toolShelf_, *letter);
        return true;
    }
    if (key == 'F' || key == 'f') {
        fitView(key == 'f', false);
        refresh();
        return true;
    }
    if (key == kKeyEscape) {
        if (selectionEnabled_) clearSelection();
        return true;
    }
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
