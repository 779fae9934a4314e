// The vector view's gestures: a press, its drag steps and its release go to the tool in force
// (phase 0, 1 and 2); a drag that leaves the view pans it; a gesture that changes the outline is
// one undo step, recorded just before its first change.

#include <cstdlib>

#include "app/views/orvik_scene_view_vector.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/undo_snapshots.h"
#include "objects/extrusion/object_x.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/profile.h"

namespace {

// How far, in pixels along x or y, the pointer must go from the press before the gesture counts
// as a drag rather than a click.
constexpr int kMovedPixels = 5;

// The undo step of a drag of points or of the selection frame.
constexpr UndoAction kEditOutline{"Edit Outline", {ChangeKind::appearance}};

bool isNavigationTool(int tool) {
    return tool == toolids::kTrack || tool == toolids::kHand;
}

bool isZoomTool(int tool) {
    return tool == toolids::kZoom || tool == toolids::kZoomOut;
}

// The tools whose drags act on the outline; a drag of theirs that leaves the view pans it.
bool isDrawingTool(int tool) {
    return tool >= toolids::kArrow && tool <= toolids::kSplit;
}

}  // namespace

void OrvikSceneViewVector::beginGesture(const vqPoint& point) {
    undoPending_ = true;
    pressed_ = true;
    moved_ = firstMoveDone_ = false;
    pressPoint_ = currentPoint_ = lastPoint_ = point;
    panOffset_ = vqPoint(0, 0);
    pressWorld_ = currentWorld_ = toOutline(point);
    dragMode_ = frameparts::kNone;
    marqueeEnd_.reset();
    // What the last press dragged is no business of this one.
    pointDrag_.clear();
    altDuplicated_ = repeatArmed_ = false;
    frameTurn_ = 0.0;
    pencilOnFrame_ = cornerAsArrow_ = false;
}

bool OrvikSceneViewVector::onMouseDown(vqEvent& event) {
    setKeyboardFocus(this);
    captureMouse();
    beginGesture(event.point);
    hitTestVector(pressPoint_);
    dispatchTool(event, 0);
    invalidate();
    return true;
}

bool OrvikSceneViewVector::onMouseMove(vqEvent& event) {
    if (!pressed_) {
        // The wheel zooms about the pointer.
        lastPoint_ = event.point;
        // The control tells the view when the pointer comes in and goes out.
        vqControl::onMouseMove(event);
        return true;
    }
    vqPoint point = event.point;
    if (isDrawingTool(tool_)) panWhileOutside(point);
    currentPoint_ = point;
    currentWorld_ = toOutline(point);
    firstMoveDone_ = true;
    dispatchTool(event, 1);
    if (movedFarFromPress()) moved_ = true;
    lastPoint_ = event.point;
    invalidate();
    return true;
}

bool OrvikSceneViewVector::onMouseUp(vqEvent& event) {
    if (!pressed_) return true;
    pressed_ = false;
    currentPoint_ = event.point;
    currentWorld_ = toOutline(event.point);
    dispatchTool(event, 2);
    completeSelectedExtrusions();
    rebuildStaleFragments();
    if (isMouseCaptured()) releaseMouse();
    undoPending_ = true;
    marqueeEnd_.reset();
    // A temporary tool lasts while its key is held, over any number of gestures.
    if (toolShelf_ && !temporaryTools_.isActive()) syncToolFromShelf(false, true, true);
    invalidate();
    return true;
}

bool OrvikSceneViewVector::movedFarFromPress() const {
    return std::abs(currentPoint_.x - pressPoint_.x) >= kMovedPixels ||
           std::abs(currentPoint_.y - pressPoint_.y) >= kMovedPixels;
}

void OrvikSceneViewVector::panWhileOutside(vqPoint& point) {
    const int width = viewWidth(), height = viewHeight();
    if (point.x >= 0 && point.y >= 0 && point.x < width && point.y < height) return;
    // A side the pointer has not crossed keeps its last pan for the rest of the press, so the
    // view goes on scrolling while the pointer is held outside.
    if (point.x < 0) panOffset_.x = point.x;
    if (point.x >= width) panOffset_.x = point.x - width;
    if (point.y < 0) panOffset_.y = -point.y;
    if (point.y >= height) panOffset_.y = height - point.y;
    centre_ = {centre_[0] + unitsPerPixel_ * panOffset_.x,
               centre_[1] + unitsPerPixel_ * panOffset_.y};
    // The press stays over the same outline point.
    pressPoint_.x -= panOffset_.x;
    pressPoint_.y += panOffset_.y;
}

void OrvikSceneViewVector::dispatchTool(vqEvent& event, int phase) {
    // The Space bar's Hand is a plain pan, whatever else is held.
    const bool keysCount = !temporaryTools_.isSpaceHand();
    const bool shift = keysCount && event.shiftDown, ctrl = keysCount && event.controlDown,
               alt = keysCount && event.altDown;
    const bool click = phase == 2 && !moved_;
    switch (tool_) {
        case toolids::kArrow: arrowTool(event, phase, subTool_, shift, ctrl, alt); return;
        case toolids::kPen: penTool(event, phase, subTool_, shift, ctrl, alt); return;
        case toolids::kPencil: pencilTool(event, phase, subTool_, shift, ctrl, alt); return;
        case toolids::kCorner: cornerTool(event, phase, subTool_, shift, ctrl, alt); return;
        case toolids::kShape: shapeTool(event, phase, subTool_, shift, ctrl, alt); return;
        case toolids::kText: textTool(event, phase, subTool_, shift, ctrl, alt); return;
        case toolids::kSplit:
            if (click) splitAt(event.point.x, event.point.y);
            return;
        default: break;
    }
    if (phase == 1 && isNavigationTool(tool_))
        panBy(event.point.x - lastPoint_.x, event.point.y - lastPoint_.y);
    if (click && isZoomTool(tool_)) navigateClick(event.point.x, event.point.y, alt);
}

void OrvikSceneViewVector::recordUndoOnce() {
    if (!undoPending_) return;
    Profile* profile = getShownProfile();
    if (!profile) return;
    undoPending_ = false;
    recordUndoForMember(profile, true, kEditOutline);
}

void OrvikSceneViewVector::noteOutlineChanged() {
    Profile* profile = getShownProfile();
    if (!profile) return;
    profile->refresh();
    announceOutlineChange(*profile);
}

void OrvikSceneViewVector::completeSelectedExtrusions() {
    SceneX* scene = documentScene();
    if (!scene) return;
    for (SceneMember* member : scene->getSelectionList()) {
        auto* object = dynamic_cast<ObjectX*>(member);
        ObjectXStyle* style = object ? object->getStyle() : nullptr;
        if (!style) continue;
        // The gesture may have given the perimeter a path of its own.
        style->syncPerimProperties();
        if (object->isLathe()) object->invalidateLatheGeometry();
    }
}

void OrvikSceneViewVector::announceOutlineChange(Profile& profile) {
    SceneX* scene = documentScene();
    if (!scene) return;
    scenes_.changes().announce(ChangeKind::appearance, &profile, scene);
    markFragmentsStale();
    if (ObjectX* object = getShownObject())
        scenes_.changes().announce(ChangeKind::appearance, object, scene);
    invalidate();
}
