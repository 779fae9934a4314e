// The vector view's Pen tools. What each sub-tool does to the outline is VectorPenGesture's
// (app/views/vector_pen_gesture.h); here the view feeds it the hit record and the pointer, keeps
// the gesture's one undo step, starts a new object to draw in when nothing is selected to draw
// into, and lets the extrusion and the document follow each change.

#include "app/views/orvik_scene_view_vector.h"
#include "core/alert_beep.h"
#include "managers/orvik_object_manager.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "toolkit/dialogs/vq_alert.h"

namespace {

// The hit record as the profile's pick: only a point or a line under the press counts (the area
// inside a path is no place of the pen's).
PointPick pickOfHit(const VectorHit& hit) {
    PointPick pick;
    if (!hit.curveDirect) return pick;
    pick.composite = hit.curveDirect;
    pick.point = hit.point;
    pick.anchor = hit.anchor;
    pick.coincidentAnchor = hit.joinedAnchor;
    pick.handleBefore = hit.handleIn;
    pick.handleAfter = hit.handleOut;
    return pick;
}

// The Pen's sub-tools run from the drawing pen to the Auto Curve pen; any other is taken as the
// drawing pen.
int penSubTool(int subTool) {
    return subTool >= toolids::kPenSub && subTool <= toolids::kPenAuto ? subTool
                                                                       : toolids::kPenSub;
}

bool isDrawingPen(int subTool) {
    return subTool == toolids::kPenSub || subTool == toolids::kPenAuto;
}

}  // namespace

void OrvikSceneViewVector::penTool(vqEvent&, int phase, int subTool, bool shift, bool ctrl,
                                   bool alt) {
    applyCursor();
    VectorPenGesture::Pointer at;
    at.world = phase == 0 ? pressWorld_ : currentWorld_;
    at.pickMin = hit_.pickMin;
    at.pickMax = hit_.pickMax;
    at.keys = {shift, ctrl, alt};
    at.pixelSize = unitsPerPixel_;
    if (phase == 0) {
        penPress(penSubTool(subTool), at);
        return;
    }
    Profile* profile = getShownProfile();
    if (!profile || !pen_.isActive()) return;
    const bool changed = phase == 1 ? pen_.drag(*profile, at) : pen_.release(*profile, at);
    if (changed) noteOutlineChanged();
    if (phase == 2) rebuildEditState(false);
}

// The drawing pen draws Bezier outlines and the Auto Curve pen Auto Curve ones: a press of the one
// on the other's outline (on its selected free path, or beside it) offers to convert the outline,
// and without the conversion the other pen is taken instead. Either way the press ends there.
bool OrvikSceneViewVector::offerAutoCurveConversion(int subTool) {
    // Away from every path, the outline the pen would draw on: the shown one with a path selected.
    Profile* profile = hit_.profile;
    if (!profile && getShownOutline() && getShownOutline()->getFirstSelectedCurve())
        profile = getShownProfile();
    InputProfile2* outline = profile ? profile->getOutline() : nullptr;
    if (!outline || (hit_.curve && (!hit_.curve->selected || hit_.curve->isParametric())))
        return false;
    const bool automatic = outline->autoHandle != 0;
    const bool toBezier = subTool == toolids::kPenSub && automatic;
    if (!toBezier && !(subTool == toolids::kPenAuto && !automatic)) return false;
    const char* question =
        toBezier ? "\rWould you like to convert this Auto Curve into a Bezier Curve?\r\rYour path "
                   "will not change shape."
                 : "\rWould you like to convert this Bezier Curve into an Auto Curve?\r\rThis may "
                   "change the shape of your path.";
    // A refused alert (another one showing) counts as No.
    if (vqAlert(this, question, "Yes", "No", nullptr, 0, "") == 1) {
        recordUndoOnce();
        profile->setAutoHandle(!toBezier);
        noteOutlineChanged();
    } else {
        const int other = toBezier ? toolids::kPenAuto : toolids::kPenSub;
        if (!toolShelf_ || !toolShelf_->selectTool(toolids::kPen, other, true))
            setTool(toolids::kPen, other);
    }
    rebuildEditState(true);
    return true;
}

void OrvikSceneViewVector::penPress(int subTool, const VectorPenGesture::Pointer& at) {
    if (offerAutoCurveConversion(subTool)) return;
    InputProfile2* outline = getShownOutline();
    CompositeCurve2* drawn = outline ? outline->getFirstSelectedCurve() : nullptr;
    if (drawn) drawn->updateConnections();
    if (isDrawingPen(subTool) && outline && !drawn && hit_.curveDirect) {
        // With no path selected, a press on one selects it: the next clicks go on with it.
        outline->deselectAllPoints();
        hit_.curveDirect->selected = 1;
        rebuildEditState(true);
        return;
    }
    const bool startsObject = isDrawingPen(subTool) &&
                              (!drawn || (drawn->isClosed() && hit_.curveDirect != drawn));
    if (startsObject) {
        if (!startPenObject()) {
            alertBeep();
            return;
        }
        // The creation's step holds the whole gesture: undoing it takes the new object away with
        // the points drawn into it, so the press and its drag record no step of their own.
        undoPending_ = false;
    }
    Profile* profile = getShownProfile();
    if (!profile) {
        alertBeep();
        return;
    }
    pen_.setBeforeChange([this] { recordUndoOnce(); });
    if (!pen_.press(*profile, subTool, pickOfHit(hit_), at)) alertBeep();
    if (pen_.hasChanged()) noteOutlineChanged();
    rebuildEditState(true);
}

bool OrvikSceneViewVector::startPenObject() {
    OrvikObjectManager* objects = objectManager();
    if (!objects) return false;
    if (!objects->createExtrudedObjectOnSelectedTrack(false, false)) return false;
    // The new object is drawn where the user clicks: the view keeps its place and scale.
    const Vector2 centre = centre_;
    const double units = unitsPerPixel_;
    followSelection();
    centre_ = centre;
    unitsPerPixel_ = units;
    resetHit();
    hit_.curveDirect = nullptr;
    return getShownProfile() != nullptr;
}
