// The vector view's Corner tool: anchors get a bevelled, round or inverted round corner whose
// radius is the drag's distance from the anchor. A press on an anchor selects it (as the Arrow
// does) and a drag from it sets the corner of every selected point; a press on an anchor's
// corner circle grabs that corner (it takes the tool's type at once) and selects its anchor; a
// click on a selected anchor gives the selected anchors the radius dragged last. The corners are
// the anchors' own attributes: the outline's corner modification builds the curves from them.
// Each gesture is one undo step.

#include <cmath>

#include "app/views/orvik_scene_view_vector.h"
#include "geometry/vector_helpers.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/profile.h"
#include "toolkit/dialogs/vq_alert.h"

namespace {

// A press within this many pixels of an anchor's corner circle grabs it.
constexpr double kCornerCirclePixels = 3.0;
// A drag radius below this many pixels takes the corner away.
constexpr double kNoCornerPixels = 5.0;

// The corner type each sub-tool writes; the round corner for any other.
int32_t cornerTypeOf(int subTool) {
    switch (subTool) {
        case toolids::kBevelCorner: return Curve2Point::BEVEL;
        case toolids::kRoundCorner2: return Curve2Point::ROUND2;
        default: return Curve2Point::ROUND;
    }
}

void setCorner(Curve2Point& p, int32_t type, double radius) {
    p.pCornerType = radius > 0.0 ? type : int32_t(Curve2Point::NONE);
    p.pCornerRadius = radius > 0.0 ? radius : 0.0;
}

// The anchor and the anchor lying on it at the joint of two curves, selected or let go.
void selectJoint(CompositeCurve2& path, Curve2Point& anchor, bool on) {
    anchor.selected = on ? 1 : 0;
    if (Curve2Point* joined = path.findCoincidentAnchor(&anchor)) joined->selected = on ? 1 : 0;
}

}  // namespace

void OrvikSceneViewVector::cornerTool(vqEvent& event, int phase, int subTool, bool shift,
                                      bool ctrl, bool alt) {
    applyCursor();
    if (cornerAsArrow_) {
        // A press on nothing goes on as the Arrow's rubber band.
        arrowTool(event, phase, toolids::kPointSelect, shift, ctrl, alt);
        return;
    }
    const int32_t type = cornerTypeOf(subTool);
    if (phase == 0) {
        cornerPress(event, type, shift, ctrl, alt);
    } else if (phase == 1) {
        cornerDrag(type);
    } else {
        cornerRelease(type, shift);
    }
}

void OrvikSceneViewVector::cornerPress(vqEvent& event, int32_t type, bool shift, bool ctrl,
                                       bool alt) {
    cornerPoint_.reset();
    cornerGrab_ = nullptr;
    cornerGrabPath_ = nullptr;
    InputProfile2* outline = getShownOutline();
    if (!outline) return;
    if (hit_.curve && hit_.curve->isParametric()) {
        offerShapeConversion();
        return;
    }
    if (hit_.anchor && hit_.point == hit_.anchor) {
        cornerPoint_ = *hit_.anchor;
        arrowTool(event, 0, toolids::kPointSelect, shift, ctrl, alt);
        return;
    }
    // The corner circles: the first anchor whose circle passes under the press.
    const double reach = kCornerCirclePixels * unitsPerPixel_;
    for (CompositeCurve2& path : outline->composites()) {
        for (Curve2& curve : path.curves()) {
            for (Curve2Point& p : curve.points()) {
                if (!p.isAnchor() || cornerGrab_) continue;
                const double d = distance2D(pressWorld_, p.position());
                if (std::fabs(d - p.pCornerRadius) >= reach) continue;
                recordUndoOnce();
                p.pCornerType = type;
                cornerPoint_ = p;
                cornerGrab_ = &p;
                cornerGrabPath_ = &path;
            }
        }
    }
    if (!cornerGrab_) {
        cornerAsArrow_ = true;
        arrowTool(event, 0, toolids::kPointSelect, shift, ctrl, alt);
        return;
    }
    if (!cornerGrab_->selected) {
        if (!shift) deselectAll();
        selectJoint(*cornerGrabPath_, *cornerGrab_, true);
        cornerGrabPath_->selected = 1;
        if (!shift) rebuildEditState(true);
    } else if (shift) {
        selectJoint(*cornerGrabPath_, *cornerGrab_, false);
        rebuildEditState(true);
    }
    applyCorners();
}

void OrvikSceneViewVector::offerShapeConversion() {
    const char* question = "\rBefore you can use the Corner Tool on a parametric shape you must "
                           "first convert it to outlines. Would you like to do this now?";
    // A refused alert (another one showing) counts as No.
    if (vqAlert(this, question, "Yes", "No", nullptr, 0, "") != 1) return;
    recordUndoOnce();
    InputProfile2* outline = getShownOutline();
    // The shape pressed on goes with the selected ones: it is the one the user means.
    hit_.curve->selected = 1;
    for (CompositeCurve2& path : outline->composites())
        if (path.selected && path.isParametric()) path.convertToOutline();
    deselectAll();
    resetHit();
    hit_.curveDirect = nullptr;
    noteOutlineChanged();
    rebuildEditState(true);
}

void OrvikSceneViewVector::cornerDrag(int32_t type) {
    if (!cornerPoint_ || !(moved_ || movedFarFromPress())) return;
    InputProfile2* outline = getShownOutline();
    if (!outline) return;
    double r = distance2D(currentWorld_, cornerPoint_->position());
    if (r < kNoCornerPixels * unitsPerPixel_) r = 0.0;
    recordUndoOnce();
    // A drag sets every selected point, handles too, so that they keep what their anchor shows.
    for (CompositeCurve2& path : outline->composites())
        for (Curve2& curve : path.curves())
            for (Curve2Point& p : curve.points())
                if (p.selected) setCorner(p, type, r);
    cornerRadius_ = r;
    applyCorners();
}

void OrvikSceneViewVector::cornerRelease(int32_t type, bool shift) {
    InputProfile2* outline = getShownOutline();
    if (!outline) return;
    if (!moved_ && !cornerGrab_) {
        // A click gives the selected anchors the radius dragged last.
        bool any = false;
        for (CompositeCurve2& path : outline->composites())
            for (Curve2& curve : path.curves())
                for (Curve2Point& p : curve.points())
                    if (p.selected && p.isAnchor()) {
                        if (!any) recordUndoOnce();
                        any = true;
                        setCorner(p, type, cornerRadius_);
                    }
    } else if (!moved_ && cornerGrab_ && !shift) {
        deselectAll();
        selectJoint(*cornerGrabPath_, *cornerGrab_, true);
        cornerGrabPath_->selected = 1;
        rebuildEditState(true);
    }
    // Only a gesture that changed a corner has an undo step, and only it rebuilds the outline.
    if (!undoPending_) applyCorners();
    cornerPoint_.reset();
    cornerGrab_ = nullptr;
    cornerGrabPath_ = nullptr;
}

void OrvikSceneViewVector::applyCorners() {
    InputProfile2* outline = getShownOutline();
    if (!outline) return;
    if (outline->updatePointModification()) outline->applyPointModification();
    noteOutlineChanged();
}
