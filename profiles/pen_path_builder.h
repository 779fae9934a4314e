#pragma once
// The Pen tools on a profile's outline: what a click and a drag of each pen does to the curves.
// The view picks (Profile::pickPoint), records the undo step and refreshes what shows the
// profile; these functions make the change.
//
//   penClick             the drawing pen (and the Auto Curve pen): a corner anchor at the end of
//                        the selected open path; a click on that path's first anchor closes it;
//                        a click on its last anchor adds nothing (the same spot twice makes no
//                        zero-length curve); with no open path selected a new path starts
//   beginHandlePull      a drag after the click pulls the anchor's handles out: the handle the
//                        pointer holds leaves the anchor in the direction of the drag (so the next
//                        segment leaves that way), its partner mirrors it (smooth)
//   collapseShortHandles at the release, handles pulled less than a few pixels fall back onto
//                        their anchors: a click without a drag leaves a corner
//   penConvertAt         the convert pen on an anchor: its handles go back onto it (a smooth point
//                        becomes a corner) and a drag pulls new smooth ones out; on a handle: the
//                        smooth pair breaks and the handle is dragged alone
//   penSubtractAt        the subtract pen: the anchor under the pick goes, its neighbours joined
//                        (a path left without points goes too)
// Inserting an anchor on a curve (the add pen) is Profile::splitCurveAtPick.
//
// Handles at the end of an open path: the last anchor may carry a handle leaving it with no
// anchor after it yet (a Bezier curve of 3k + 2 points). It leads the next segment the pen adds
// (CompositeCurve2::appendPenPoint takes it), and no segment is drawn for it.
//
// Addresses: each function may change the outline's structure, so pointers into it taken before
// are not valid after (see profiles/outline_editing.h); the drag a pull sets up points into the
// outline as it is after the call.

#include "profiles/outline_point_drag.h"

class CompositeCurve2;
class Profile;
struct PointPick;

struct PenClickResult {
    enum Outcome {
        // Nothing changed: no outline, a point that is not finite, or a parametric path.
        kRefused,
        // A corner anchor ended the selected open path.
        kAdded,
        // A new path began with this anchor (the only selected path now).
        kStarted,
        // The path was closed on its first anchor.
        kClosed,
        // The click was on the selected path's last anchor: nothing added.
        kOnLastAnchor,
    };
    Outcome outcome = kRefused;
    // The index of the path the click went to; -1 when refused.
    int composite = -1;

    bool changed() const { return outcome == kAdded || outcome == kStarted || outcome == kClosed; }
};

// Whether the pick is the first anchor of a selected open path that has a segment (a click there
// closes it), or the last anchor of a selected open path.
bool isPenCloseTarget(const PointPick& pick);
bool isPenLastAnchor(const PointPick& pick);

// A click of the drawing pen at target (outline units) with what was picked there: see the top.
// A picked anchor is taken at its exact place. With snap the new anchor is turned onto a multiple
// of 45 degrees around the last one. Ends with the profile refreshed when it changed.
PenClickResult penClick(Profile& profile, const PointPick& pick, const Vector2& target, bool snap);

// After a click that changed the outline: the drag that pulls the handles of the anchor it left
// (the new end anchor, or the anchor where the path closed), both put onto the anchor first. The
// drag's press is the anchor's place. The view calls it at the first drag step, so that a plain
// click leaves the handles alone. False when there is no handle to pull.
bool beginHandlePull(Profile& profile, const PenClickResult& click, PointDrag& drag,
                     PenDragFlags& flags);

// Handles of the path shorter than minLength go onto their anchors; a trailing handle with no
// anchor after it is removed instead. True when any changed.
bool collapseShortHandles(CompositeCurve2& composite, double minLength);

// The convert pen pressed on the picked point (see the top). For an anchor the drag pulls its
// handles (press at the anchor); for a handle the drag moves it alone from its place (the press
// must be the handle's place). False when nothing was picked or the anchor can have no handles.
bool penConvertAt(Profile& profile, const PointPick& pick, PointDrag& drag, PenDragFlags& flags);

// The subtract pen on the picked anchor (or a handle's anchor). The profile's other selected
// flags are cleared. False when no point was picked.
bool penSubtractAt(Profile& profile, const PointPick& pick);
