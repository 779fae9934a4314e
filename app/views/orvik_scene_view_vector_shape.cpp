// The vector view's Shape tool: a drag draws a parametric shape (vector_shape_gesture.h) as a new
// vector object, shown as it grows; the release leaves it the selected path, all of its points
// selected, a square, rectangle, circle or ellipse made a free path and the other shapes left
// parametric. A press on the selection frame hands the gesture to the Arrow, so the frame of the
// last shape can be moved and resized without changing tools; a click with the tool selects a
// path as the Arrow's path selection would.

#include "app/views/orvik_scene_view_vector.h"
#include "app/views/vector_shape_gesture.h"
#include "core/alert_beep.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"

namespace {

// A new object could not be made for the shape (the timeline's selected track is hidden): the
// rest of the gesture does not try again, and beeps only once. Cleared at every press.
bool shapeRefused = false;

// The shapes that become free paths at the release; the others keep their parameters.
bool becomesFreePath(int shapeType) {
    return shapeType == CompositeCurve2::SQUARE || shapeType == CompositeCurve2::RECT ||
           shapeType == CompositeCurve2::CIRCLE || shapeType == CompositeCurve2::ELLIPSE;
}

}  // namespace

void OrvikSceneViewVector::shapeTool(vqEvent& event, int phase, int subTool, bool shift,
                                     bool ctrl, bool alt) {
    applyCursor();
    const bool onFrame = hit_.part != frameparts::kNone;
    switch (phase) {
        case 0:
            shapeRefused = false;
            if (onFrame) arrowTool(event, 0, toolids::kObjectSelect, shift, ctrl, alt);
            return;
        case 1:
            shapeDragStep(event, subTool, {shift, ctrl, alt});
            return;
        default:
            if (onFrame) {
                arrowTool(event, 2, toolids::kObjectSelect, shift, ctrl, alt);
                return;
            }
            shapeRelease(event);
            return;
    }
}

void OrvikSceneViewVector::shapeDragStep(vqEvent& event, int subTool, const DragModifiers& keys) {
    // Any drag step counts as a drag. The new object's creation is the gesture's undo step: it
    // takes the object away with the shape drawn into it.
    moved_ = true;
    const bool onFrame = hit_.part != frameparts::kNone;
    const ShapeBox box = shapeBoxForDrag(subTool, pressWorld_, currentWorld_, keys);
    // A shape of no size makes no object: one starts only once the box has a side.
    const bool sized = box.width > 0.0 || box.height > 0.0;
    if (!onFrame && !sized && workingShape_.getCurveCount() == 0) return;
    if (!shapeRefused && workingShape_.getCurveCount() == 0 &&
        workingShape_.shapeType == CompositeCurve2::CUSTOM && !onFrame) {
        if (!startPenObject()) {
            shapeRefused = true;
            alertBeep();
            return;
        }
        undoPending_ = false;
    }
    if (onFrame) {
        arrowTool(event, 1, toolids::kObjectSelect, keys.shift, keys.ctrl, keys.alt);
        return;
    }
    Profile* profile = getShownProfile();
    InputProfile2* outline = profile ? profile->getOutline() : nullptr;
    if (!outline || shapeRefused) return;
    if (workingShape_.getCurveCount() == 0) {
        // The shape starts: a copy of it goes into the outline as its last path, the selected one.
        workingShape_ = CompositeCurve2();
        startShapeForSubTool(workingShape_, subTool);
        deselectAll();
        workingShape_.selected = 1;
        placeShape(workingShape_, box);
        outline->appendComposite(workingShape_);
    }
    placeShape(workingShape_, box);
    CompositeCurve2* drawn = outline->getComposite(outline->getCompositeCount() - 1);
    // The shape starts unturned and a drag only sizes it, so the copy needs no turn.
    *drawn = workingShape_;
    noteOutlineChanged();
}

void OrvikSceneViewVector::shapeRelease(vqEvent& event) {
    const bool drawn = workingShape_.getCurveCount() > 0;
    workingShape_ = CompositeCurve2();
    if (!moved_) {
        // A click selects a path, as the Arrow's path selection does; the release puts the
        // shelf's tool back.
        setTool(toolids::kArrow, toolids::kCurveSelect);
        onMouseDown(event);
        onMouseUp(event);
        return;
    }
    Profile* profile = getShownProfile();
    InputProfile2* outline = profile ? profile->getOutline() : nullptr;
    if (!drawn || !outline || outline->getCompositeCount() == 0) return;
    deselectAll();
    CompositeCurve2* shape = outline->getComposite(outline->getCompositeCount() - 1);
    shape->selected = 1;
    if (becomesFreePath(shape->shapeType)) shape->convertToOutline();
    profile->selectAllPoints(nullptr, true);
    profile->refresh();
    rebuildEditState(true);
    announceOutlineChange(*profile);
}
