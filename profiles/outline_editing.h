#pragma once
// Outline editing: what the drawing views call to pick, select and change a profile's outline.
//
// Picking (Profile, profile_picking.cpp). Rectangles are min and max corners in outline
// coordinates; the view builds one around the mouse from its pixel size.
//   Profile::pickPoint            the anchor or handle under the rectangle (PointPick below),
//                                 selected composites first; else the composite whose drawn
//                                 outline meets it (only PointPick::composite set)
//   Profile::findCompositesInRect / findCompositeInRect
//                                 composites whose drawn outline meets the rectangle
//   Profile::findCompositeContaining
//                                 the composite whose area encloses a point
// Selection: the selected bytes of CompositeCurve2 and Curve2Point are the lasting state.
//   Profile::deselectAllPoints, selectAllPoints, hasSelectedComposite, isEverythingSelected
//   Profile::selectPointsInRect   rubber band (value or toggle); fills the view's lists
//   Profile::collectMoveSet       what a drag moves: the points, the handles that follow them
//                                 and the selected composites; moveOutlinePoints below moves them
// Edits (Profile, profile_outline_edits.cpp), each ending with Profile::refresh:
//   Profile::appendPenPoint       the Pen: a point at the end of the selected open composite,
//                                 optionally snapped to 45 degrees (snapToEighthTurns below)
//   Profile::splitCurveAtPick     the Split tool: a new anchor where the outline meets the
//                                 rectangle (the curve is cut there, exactly: de Casteljau)
//   Profile::joinEndPoints        two open end anchors joined (one composite closed, or two
//                                 merged)
//   Profile::deleteSelectedPoints Delete: the selected anchors go; joinNeighbours keeps the path
//                                 whole, otherwise it breaks (and falls into composites) there
// The curve-level pieces: Curve2::splitAt, Curve2::nearestParameter, Curve2::anchorIndexOf,
// CompositeCurve2::appendPenPoint, collectMoveSet, splitCurveAtPick, deleteSelectedPoints,
// findCoincidentAnchor, findHandleBefore, findHandleAfter; InputProfile2::joinEndPoints,
// findPointNear, getFirstSelectedCurve.
//
// Undo. The profiles do not record undo themselves (the history lives with the document):
// before an edit the view records the profile member with recordUndoForMember
// (document/undo_snapshots.h), which copies the member with its outline and every selected flag,
// so one edit is one undo step and the undo gives the outline back exactly. Profile::
// snapshotOutline and restoreOutline give the same exact copy without the history (to take back
// an edit a gesture cancels).
//
// Addresses. Every Curve2Point or CompositeCurve2 pointer handed out points into the outline:
// an edit that changes the structure (split, join, delete, pen point, restore) invalidates them,
// so the view rebuilds its lists from the flags after each edit.

#include "core/ptr_array.h"
#include "core/vectors.h"
#include "profiles/curve2.h"

class CompositeCurve2;

// The result of Profile::pickPoint. Every field is null when nothing was hit.
struct PointPick {
    // The anchor or handle hit.
    Curve2Point* point = nullptr;
    // The anchor of point: point itself for an anchor, the anchor a handle belongs to.
    Curve2Point* anchor = nullptr;
    // The end anchor of the neighbouring curve lying exactly on anchor (a joint of two curves).
    Curve2Point* coincidentAnchor = nullptr;
    // The handles entering and leaving anchor (or its coincident anchor); none for a ROUND2
    // corner.
    Curve2Point* handleBefore = nullptr;
    Curve2Point* handleAfter = nullptr;
    // The composite holding point, or the composite whose outline was hit when no point was.
    CompositeCurve2* composite = nullptr;
};

// Moves every listed point by (dx, dy); a pointer listed twice moves once.
void moveOutlinePoints(const Curve2PointPtrArray& points, double dx, double dy);

// The point turned about origin onto the nearest of the eight directions at multiples of 45
// degrees, keeping its distance, when it lies within 22.5 degrees (exclusive) of one and more
// than 0.01 from origin; otherwise the point itself. snapped tells which.
Vector2 snapToEighthTurns(const Vector2& origin, const Vector2& point, bool* snapped = nullptr);
