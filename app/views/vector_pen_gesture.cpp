// One gesture of the Pen tools: see app/views/vector_pen_gesture.h.

#include "app/views/vector_pen_gesture.h"

#include <utility>

#include "app/views/tool_modes.h"
#include "geometry/vector_helpers.h"
#include "profiles/composite_curve2.h"
#include "profiles/input_profile2.h"
#include "profiles/outline_picking.h"
#include "profiles/profile.h"
#include "profiles/profile_geometry.h"

namespace {

// Pulled handles shorter than this many pixels fall back onto their anchors at the release.
constexpr double kShortHandlePixels = 5.0;

// The anchor alone selected, with its path (and the anchor lying on it at a joint).
void selectAnchorOnly(InputProfile2& outline, CompositeCurve2& path, Curve2Point* anchor) {
    outline.deselectAllPoints();
    path.selected = 1;
    if (!anchor) return;
    anchor->selected = 1;
    if (Curve2Point* joined = path.findCoincidentAnchor(anchor)) joined->selected = 1;
}

// The full pick of an anchor of the path (its joint and handles), for a drag of it.
PointPick pickOfAnchor(CompositeCurve2& path, Curve2Point* anchor) {
    PointPick pick;
    pick.point = pick.anchor = anchor;
    pick.composite = &path;
    pick.coincidentAnchor = path.findCoincidentAnchor(anchor);
    pick.handleBefore = path.findHandleBefore(anchor, pick.coincidentAnchor);
    pick.handleAfter = path.findHandleAfter(anchor, pick.coincidentAnchor);
    return pick;
}

}  // namespace

bool VectorPenGesture::press(Profile& profile, int subTool, const PointPick& pick,
                             const Pointer& at) {
    std::function<void()> hook = std::move(beforeChange_);
    *this = VectorPenGesture();
    beforeChange_ = std::move(hook);
    subTool_ = subTool;
    press_ = at.world;
    if (!profile.getOutline()) return false;
    bool taken = false;
    switch (subTool) {
        case toolids::kPenSub:
        case toolids::kPenAuto:
            taken = pressDrawing(profile, pick, at);
            break;
        case toolids::kPenAdd:
            taken = pressAdd(profile, pick, at);
            break;
        case toolids::kPenSubtract:
            if (pick.anchor) aboutToChange();
            taken = changed_ = penSubtractAt(profile, pick);
            break;
        case toolids::kPenConvert:
            if (pick.point) aboutToChange();
            taken = changed_ = penConvertAt(profile, pick, drag_, flags_);
            // A pull starts on the anchor, so that the handle meets the pointer.
            if (taken && flags_.pullsHandles) press_ = drag_.origins()[1];
            collapseAtRelease_ = flags_.pullsHandles;
            break;
        default:
            break;
    }
    active_ = taken;
    return taken;
}

bool VectorPenGesture::grabPoint(Profile& profile, const PointPick& pick) {
    InputProfile2* outline = profile.getOutline();
    if (!outline || !pick.anchor || !pick.composite) return false;
    selectAnchorOnly(*outline, *pick.composite, pick.anchor);
    return drag_.beginAt(profile, pick);
}

bool VectorPenGesture::pressDrawing(Profile& profile, const PointPick& pick, const Pointer& at) {
    InputProfile2& outline = *profile.getOutline();
    if (subTool_ == toolids::kPenAuto && !outline.getAutoHandle()) {
        // Only an empty outline becomes an Auto Curve by itself: converting a drawn one changes
        // its shape, which the user decides elsewhere.
        if (outline.getCompositeCount() > 0) return false;
        aboutToChange();
        profile.setAutoHandle(true);
    }
    const bool onLast = isPenLastAnchor(pick);
    if (pick.point && !onLast && !isPenCloseTarget(pick)) return grabPoint(profile, pick);
    if (onLast) {
        // The same spot again adds nothing: the anchor is selected, and a drag pulls its handle.
        click_.outcome = PenClickResult::kOnLastAnchor;
        click_.composite = outline.indexOfComposite(pick.composite);
    } else {
        aboutToChange();
        click_ = penClick(profile, pick, at.world, at.keys.shift);
        if (!click_.changed()) return false;
        changed_ = true;
    }
    CompositeCurve2& path = *outline.getComposite(click_.composite);
    Curve2Point* anchor = path.getLastAnchor();
    selectAnchorOnly(outline, path, anchor);
    if (subTool_ == toolids::kPenSub) {
        pullPending_ = true;
    } else if (anchor) {
        drag_.beginAt(profile, pickOfAnchor(path, anchor));
        press_ = anchor->position();
    }
    profile.refresh();
    return true;
}

bool VectorPenGesture::pressAdd(Profile& profile, const PointPick& pick, const Pointer& at) {
    if (pick.point) return grabPoint(profile, pick);
    if (!pick.composite) return false;
    // A press on nothing drawn (the chord that would close an open path) cuts nothing, and so
    // records no undo step.
    const ProfileGeometry* drawn = profile.getFlattenedProfile(kQualityPreview2D);
    if (!drawn || findDrawnCompositeInRect(*drawn, profile.getOutline()->getCompositeCount(),
                                           at.pickMin, at.pickMax) < 0)
        return false;
    aboutToChange();
    Curve2Point* made = nullptr;
    if (!profile.splitCurveAtPick(at.world, at.pickMin, at.pickMax, &made) || !made) return false;
    changed_ = true;
    InputProfile2& outline = *profile.getOutline();
    CompositeCurve2* path = outline.findCompositeOf(made);
    if (!path) return true;
    selectAnchorOnly(outline, *path, made);
    drag_.beginAt(profile, pickOfAnchor(*path, made));
    press_ = made->position();
    return true;
}

bool VectorPenGesture::drag(Profile& profile, const Pointer& at) {
    if (!active_) return false;
    if (pullPending_) {
        pullPending_ = false;
        InputProfile2 clicked = profile.snapshotOutline();
        aboutToChange();
        if (beginHandlePull(profile, click_, drag_, flags_)) {
            press_ = drag_.origins()[1];
            restoreShortPull_ = true;
            beforePull_ = std::move(clicked);
            changed_ = true;
        }
    }
    if (drag_.isEmpty()) return false;
    aboutToChange();
    drag_.step(press_, at.world, at.keys, at.pixelSize, flags_);
    changed_ = true;
    profile.refresh();
    return true;
}

bool VectorPenGesture::release(Profile& profile, const Pointer& at) {
    if (!active_) return false;
    active_ = false;
    bool changed = false;
    InputProfile2* outline = profile.getOutline();
    const double shortest = kShortHandlePixels * at.pixelSize;
    if (restoreShortPull_ && drag_.points().count() >= 2 &&
        distance2D(drag_.points()[0]->position(), drag_.points()[1]->position()) < shortest) {
        profile.restoreOutline(beforePull_);
        drag_.clear();
        return true;
    }
    if (collapseAtRelease_ && outline && drag_.points().count() >= 2) {
        CompositeCurve2* path = outline->findCompositeOf(drag_.points()[1]);
        if (path && collapseShortHandles(*path, shortest)) {
            changed = changed_ = true;
            profile.refresh();
        }
    }
    drag_.clear();
    return changed;
}
