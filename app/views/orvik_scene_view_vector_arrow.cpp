// The vector view's Arrow tool: selecting at object, path or point level by click, Shift-click
// and rubber band; a press on a point starts dragging it, a press on the selection frame starts
// a frame drag (orvik_scene_view_vector_frame_drag.cpp).

#include <algorithm>

#include "app/views/orvik_scene_view_vector.h"
#include "profiles/composite_curve2.h"
#include "profiles/outline_point_drag.h"
#include "profiles/profile.h"
#include "toolkit/dialogs/vq_alert.h"

namespace {

bool isAutoCurve(Profile* profile) {
    const InputProfile2* outline = profile ? profile->getOutline() : nullptr;
    return outline && outline->autoHandle != 0;
}

bool grabsPoint(const VectorHit& hit) {
    return hit.point && (hit.part == frameparts::kNone || hit.part == frameparts::kInside);
}

// Every composite that holds a selected point is marked selected, so that the path is drawn and
// moved as the one being edited.
void markPathsOfSelectedPoints(InputProfile2& outline) {
    for (CompositeCurve2& path : outline.composites())
        for (Curve2& curve : path.curves())
            for (const Curve2Point& point : curve.points())
                if (point.selected) path.selected = 1;
}

}  // namespace

int OrvikSceneViewVector::selectionLevel() const {
    if (isPointTool(tool_, subTool_)) return toolids::kPointSelect;
    if (isCurveTool(tool_, subTool_)) return toolids::kCurveSelect;
    return toolids::kObjectSelect;
}

void OrvikSceneViewVector::arrowTool(vqEvent&, int phase, int, bool shift, bool ctrl, bool alt) {
    applyCursor();
    // Ctrl+Alt on a handle keeps a smooth pair smooth (the Alt-click alone breaks it).
    const bool breakHandles = alt && !ctrl;
    if (phase == 0) {
        // A Ctrl drag of an Auto Curve anchor starts from the anchor's own tightness.
        if (ctrl && hit_.anchor && isAutoCurve(hit_.profile))
            pressTightness_ = hit_.anchor->pPointTightness;
        if (selectionLevel() == toolids::kPointSelect)
            arrowPointPress(shift, breakHandles);
        else
            arrowPress(shift, alt);
    } else if (phase == 1) {
        // An Alt drag of the frame's inside or rotate handle moves a copy of the selection away
        // from the selection itself, made once at the drag's first step.
        const bool copies = dragMode_ == frameparts::kInside || dragMode_ == frameparts::kRotate;
        if (alt && copies && !moved_ && !altDuplicated_) altDuplicated_ = duplicateInPlace();
        if (dragMode_ == frameparts::kNone && tightensAutoCurve(ctrl, alt))
            dragTightness();
        else if (dragMode_ != frameparts::kNone)
            frameDragStep(shift, alt);
        else if (hit_.point && !pointDrag_.isEmpty() && selectionLevel() == toolids::kPointSelect)
            dragSelectedPoints({shift, ctrl, alt});
        else
            marqueeEnd_ = currentPoint_;
    } else if (phase == 2) {
        arrowRelease(shift, alt);
    }
}

// Object and path level.
void OrvikSceneViewVector::arrowPress(bool shift, bool alt) {
    InputProfile2* outline = getShownOutline();
    if (!outline) return;
    // A frame part grabs the frame, except where the press falls on a path not yet selected.
    const bool picksNewPath = hit_.curveDirect && !hit_.curveDirect->selected &&
                              (hit_.part == frameparts::kNone || hit_.part == frameparts::kInside);
    if (hit_.part != frameparts::kNone && !picksNewPath) {
        dragMode_ = hit_.part;
        return;
    }
    const bool curveLevel = selectionLevel() == toolids::kCurveSelect;
    if (!hit_.curve) {
        if (!shift) outline->deselectAllPoints();
        rebuildEditState(true);
        return;
    }
    if (curveLevel && shift) {
        if (hit_.curve->selected)
            hit_.curve->deselectAllPoints();
        else
            hit_.curve->selected = 1;
        rebuildEditState(true);
        return;
    }
    if (curveLevel && !hit_.curve->selected) {
        outline->deselectAllPoints();
        hit_.curve->selected = 1;
    } else if (!curveLevel) {
        selectOutline(*outline);
    }
    rebuildEditState(true);
    // The press goes on as a move of what it selected.
    if (!frame_.shown || alt) return;
    frameAtPress_ = frame_;
    dragMode_ = frameparts::kInside;
}

void OrvikSceneViewVector::arrowPointPress(bool shift, bool breakHandles) {
    InputProfile2* outline = getShownOutline();
    if (!outline) return;
    if (shift && grabsPoint(hit_) && hit_.point->isAnchor()) {
        arrowToggleAnchor();
        return;
    }
    if (!grabsPoint(hit_)) {
        const bool onUnselectedPath = !hit_.curveDirect || !hit_.curveDirect->selected;
        if (hit_.part == frameparts::kNone && onUnselectedPath && !shift) {
            outline->deselectAllPoints();
            // A click on a path selects the path alone; with Alt all its points.
            if (hit_.curve) {
                hit_.curve->selected = 1;
                if (breakHandles) hit_.curve->selectAllPoints(nullptr, true);
            }
            rebuildEditState(true);
        } else {
            dragMode_ = hit_.part;
        }
        return;
    }
    if (hit_.curve->isParametric()) {
        // A shape keeps its form: it moves as a whole through the frame.
        outline->deselectAllPoints();
        hit_.curve->selected = 1;
        rebuildEditState(true);
        frameAtPress_ = frame_;
        dragMode_ = frame_.shown ? frameparts::kInside : frameparts::kNone;
        return;
    }
    // An open path pressed at its first anchor is turned round (its shape unchanged), so that the
    // pressed end is the last anchor, where drawing goes on from.
    const Curve2Point* start = hit_.curve->getFirstAnchor();
    if (!hit_.curve->isClosed() && start && (hit_.anchor == start || hit_.joinedAnchor == start)) {
        recordUndoOnce();
        hit_.curve->reverse();
        noteOutlineChanged();
        hitTestVector(pressPoint_);
        if (!grabsPoint(hit_)) return;
    }
    selectHitPoint(breakHandles);
}

// The pressed point alone selected with what moves with it, first in the list: an anchor, then
// its joined anchor and handles; a handle, then its anchor, the opposite handle and the joined
// anchor.
void OrvikSceneViewVector::selectHitPoint(bool breakHandles) {
    InputProfile2& outline = *getShownOutline();
    outline.deselectAllPoints();
    hit_.curve->selected = 1;
    Curve2PointPtrArray order;
    const auto take = [&order](Curve2Point* point) {
        if (point && order.indexOf(point) < 0) {
            point->selected = 1;
            order.append(point);
        }
    };
    Curve2Point* opposite = hit_.point == hit_.handleIn ? hit_.handleOut : hit_.handleIn;
    if (hit_.point->isAnchor()) {
        for (Curve2Point* point : {hit_.anchor, hit_.joinedAnchor, hit_.handleIn, hit_.handleOut})
            take(point);
    } else {
        for (Curve2Point* point : {hit_.point, hit_.anchor, opposite, hit_.joinedAnchor})
            take(point);
        // An Alt-click on a smooth handle breaks the pair; the click is then an edit.
        if (breakHandles && hit_.point->pType == Curve2Point::HANDLE_FIXED) {
            recordUndoOnce();
            hit_.point->pType = Curve2Point::HANDLE_BROKEN;
            if (opposite) opposite->pType = Curve2Point::HANDLE_BROKEN;
            noteOutlineChanged();
        }
    }
    rebuildEditState(true);
    for (Curve2Point* point : selPoints_)
        if (order.indexOf(point) < 0) order.append(point);
    selPoints_ = order;
    collectDragSet();
}

void OrvikSceneViewVector::arrowToggleAnchor() {
    const uint8_t value = hit_.anchor->selected ? 0 : 1;
    hit_.curve->selected = 1;
    for (Curve2Point* point : {hit_.anchor, hit_.joinedAnchor, hit_.handleIn, hit_.handleOut})
        if (point) point->selected = value;
    rebuildEditState(false);
    if (value) {
        selPoints_.removeElement(hit_.anchor);
        selPoints_.insertAfter(hit_.anchor, -1);
    }
    // A drag that goes on from here moves the whole selection.
    if (!frame_.shown) return;
    frameAtPress_ = frame_;
    dragMode_ = frameparts::kInside;
}

// What a drag of the pressed point moves: a handle with its anchor and the opposite handle (the
// handle rules of PointDrag), else the pressed anchor with the selected points and the handles
// that follow them (the whole move set).
void OrvikSceneViewVector::collectDragSet() {
    pointDrag_.clear();
    Profile* profile = getShownProfile();
    if (!profile || !hit_.point) return;
    PointPick pick;
    pick.point = hit_.point;
    pick.anchor = hit_.anchor;
    pick.coincidentAnchor = hit_.joinedAnchor;
    pick.handleBefore = hit_.handleIn;
    pick.handleAfter = hit_.handleOut;
    pick.composite = hit_.curve;
    pointDrag_.beginAt(*profile, pick);
}

void OrvikSceneViewVector::dragSelectedPoints(const DragModifiers& keys) {
    recordUndoOnce();
    // Every step starts from the press, so a drag back to the press point gives the press back.
    pointDrag_.step(pressWorld_, currentWorld_, keys, unitsPerPixel_);
    noteOutlineChanged();
}

bool OrvikSceneViewVector::tightensAutoCurve(bool ctrl, bool alt) const {
    return ctrl && !alt && !selPoints_.isEmpty() && isAutoCurve(hit_.profile) &&
           selectionLevel() == toolids::kPointSelect;
}

// No point moves: the selected anchors all take the tightness the drag gives (the automatic
// handles follow them), measured from the press along the diagonal.
void OrvikSceneViewVector::dragTightness() {
    const double t = tightnessFromDrag(pressTightness_, currentPoint_.x - pressPoint_.x,
                                       currentPoint_.y - pressPoint_.y);
    const auto same = [t](const Curve2Point* point) { return point->pPointTightness == t; };
    if (std::all_of(selPoints_.begin(), selPoints_.end(), same)) return;
    recordUndoOnce();
    for (Curve2Point* point : selPoints_) point->pPointTightness = t;
    noteOutlineChanged();
}

void OrvikSceneViewVector::arrowRelease(bool shift, bool alt) {
    InputProfile2* outline = getShownOutline();
    if (!outline) return;
    const bool changed = !undoPending_;
    if (altDuplicated_) noteAltDuplicateMovement();
    // A text's block goes where the frame took its first character.
    const bool moves = dragMode_ == frameparts::kInside, turns = dragMode_ == frameparts::kRotate;
    if (moved_ && changed && (moves || turns)) {
        ObjectX* shown[] = {getShownObject()};
        moveTextBlocks(shown, pressWorld_, currentWorld_, frameAtPress_.pivot, moves,
                       turns ? frameTurn_ : 0.0);
    }
    if (moved_ && dragMode_ == frameparts::kNone && hit_.point && hit_.point->isAnchor() &&
        !pointDrag_.isEmpty())
        offerJoin(currentPoint_);
    if (moved_ && dragMode_ == frameparts::kNone && !(hit_.point && !pointDrag_.isEmpty()))
        marqueeSelect(shift);
    else if (!moved_ && shift && hit_.curve && !hit_.point &&
             selectionLevel() == toolids::kPointSelect)
        hit_.curve->selected = 1;
    else if (!moved_ && alt && hit_.curve && selectionLevel() == toolids::kCurveSelect)
        hit_.curve->selectAllPoints(nullptr, true);
    else if (!changed && dragMode_ != frameparts::kPivot)
        return;
    // A drag starts the next one from the outline as it now is.
    rebuildEditState(false);
    repeatArmed_ = altDuplicated_;
}

void OrvikSceneViewVector::marqueeSelect(bool shift) {
    Profile* profile = getShownProfile();
    InputProfile2* outline = profile ? profile->getOutline() : nullptr;
    if (!outline) return;
    const int level = selectionLevel();
    // At point level the band also takes anchors just outside it, as a click would.
    const int grow = level == toolids::kPointSelect ? int(SelectionFrame::kGrabPixels) : 0;
    const Vector2 a = toOutline(vqPoint(std::min(pressPoint_.x, currentPoint_.x) - grow,
                                        std::max(pressPoint_.y, currentPoint_.y) + grow));
    const Vector2 b = toOutline(vqPoint(std::max(pressPoint_.x, currentPoint_.x) + grow,
                                        std::min(pressPoint_.y, currentPoint_.y) - grow));
    if (level == toolids::kPointSelect) {
        PtrArray<Profile*> profiles;
        Curve2PointPtrArray points;
        profile->selectPointsInRect(profiles, points, a, b, true, shift);
        markPathsOfSelectedPoints(*outline);
        return;
    }
    if (!shift) outline->deselectAllPoints();
    PtrArray<CompositeCurve2*> touched;
    IntArray indices;
    if (!profile->findCompositesInRect(true, a, b, touched, indices, nullptr, false)) return;
    if (level == toolids::kObjectSelect) {
        selectOutline(*outline);
        return;
    }
    for (CompositeCurve2* path : touched) path->selected = 1;
}

// A dragged end anchor dropped on a free end of an open path (its own other end or another
// path's) offers to close or join there; the ends are made to meet exactly first.
void OrvikSceneViewVector::offerJoin(const vqPoint& at) {
    CompositeCurve2* target = nullptr;
    bool atStart = false;
    CompositeCurve2* dragged = hit_.curve;
    Profile* profile = hit_.profile;
    if (!dragged || !profile || !findJoinTarget(at, target, atStart)) return;
    Curve2Point* end = hit_.anchor;
    const bool isEnd = end == dragged->getFirstAnchor() || end == dragged->getLastAnchor();
    if (!isEnd || dragged->isClosed() || target->isClosed()) return;
    const bool same = target == dragged;
    const auto startsBezier = [](CompositeCurve2* path) {
        return path->getCurveCount() > 0 && path->getCurve(0)->isBezier();
    };
    const bool bezier = startsBezier(dragged) || (!same && startsBezier(target));
    const char* message =
        same ? "\rWould you like to close this curve?" : "\rWould you like to join these curves?";
    const char* refuse = same ? "Don't Close" : "Don't Join";
    const int answer =
        bezier ? vqAlert(this, message, "Smooth Point", "Corner Point", refuse, 0, "")
               : vqAlert(this, message, same ? "Close Curve" : "Join Curves", refuse, nullptr, 0, "");
    if (answer == (bezier ? 3 : 2)) return;
    Curve2Point* meeting = atStart ? target->getFirstAnchor() : target->getLastAnchor();
    recordUndoOnce();
    moveOutlinePoints(pointDrag_.points(), meeting->x - end->x, meeting->y - end->y);
    profile->joinEndPoints(end, meeting);
    profile->deselectAllPoints();
    noteOutlineChanged();
}
