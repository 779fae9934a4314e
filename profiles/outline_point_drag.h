#pragma once
// Dragging anchors and handles of an outline: what the Arrow tool (and the Pen, which pulls new
// handles through the same steps) does at each drag step.
//
// A drag is set up once at the press (PointDrag::beginAt) with the points it moves in a fixed
// order and the position each had then; every step (PointDrag::step) places the points again from
// those press positions and the press-to-pointer offset, so a long drag does not accumulate
// rounding and a drag that comes back to the press point restores the outline (except for the
// handle kinds the handle rules change on the way).
//
// The order of the points matters: the dragged point comes first. For a handle the anchor it
// belongs to is second and the opposite handle at that anchor third (when there is one), and the
// rules below work on these three only. For an anchor the rest of the selection follows with the
// handles of the selected anchors and the anchors joined to them at curve joints.
//
// The rules of a step, the first that applies deciding where the dragged point goes:
//   Shift on a handle          the handle goes to the pointer constrained to 0, 45 or 90 degrees
//                              around its anchor (constrainToAngle)
//   Ctrl on a handle (no Alt)  the handle keeps its direction from the anchor and only changes
//                              length, never passing through the anchor (placeAlongDirection)
//   Shift on an anchor         the pointer's offset constrained to 0, 45 or 90 degrees
//   otherwise                  the press position plus the pointer's offset
// and then, by what is dragged:
//   a smooth handle (HANDLE_FIXED) or a closing pen anchor: the opposite handle turns to stay in
//       line through the anchor, keeping its own length (both lengths equal with Ctrl+Alt, or
//       while the pen pulls handles);
//   a broken handle (HANDLE_BROKEN): the opposite handle stays put (with Ctrl+Alt it takes the
//       dragged handle's length in its own direction; while the pen pulls handles it mirrors the
//       dragged one and both become smooth);
//   anything else (an anchor, a lone handle): every point moves by the offset, and anchors snap
//       within 5 pixels onto the outline's origin and axes (the whole selection shifting by the
//       same correction; handles never snap).
// A handle dragged onto its anchor leaves the opposite handle where it was (there is no
// direction to keep it in line with); nothing becomes NaN.
//
// A step changes the points in place; the caller refreshes the profile afterwards (automatic
// handles, the flattenings and the objects that use it).
//
// Addresses: the drag keeps pointers into the outline, valid until an edit changes the outline's
// structure (see profiles/outline_editing.h); steps change positions and handle kinds only.

#include "core/arrays.h"
#include "core/vectors.h"
#include "profiles/curve2.h"

class Profile;
struct PointPick;

// The modifier keys of a drag step as the tool sees them.
struct DragModifiers {
    bool shift = false;
    bool ctrl = false;
    bool alt = false;
};

// What the Pen tool has set for the gesture (all clear for the Arrow tool).
struct PenDragFlags {
    // The pen pulled fresh handles out of an anchor: they stay mirrored and smooth.
    bool pullsHandles = false;
    // The pen placed or closed with Alt: the closing anchor's handles become broken.
    bool brokenHandles = false;
    // The pen closes a path on its first anchor: the closing anchor's handles follow the drag.
    bool closing = false;
    // Alt was down when closing: the first handle keeps its direction.
    bool closingAlt = false;
};

// Where anchors snap besides the outline's origin and axes: the bevel profile editor's guides.
struct DragSnapGuides {
    // The perimeter's depth lines at x (or y) = 0 and 100 and their corners sit at -20.
    bool perimeterShown = false;
    // The hole's guides at 20, and the depth lines at 0 and 100.
    bool holeShown = false;
    // The editor's pane is turned: the guides run the other way.
    bool turned = false;
};

// The point constrained to 0, 45 or 90 degrees around the anchor: mostly horizontal (|dx / dy|
// above 2) keeps x on the anchor's line, mostly vertical (below 0.5) keeps y, otherwise the
// diagonal keeping the larger offset. A point level with the anchor (dy 0) or straight above it
// comes back unchanged.
Vector2 constrainToAngle(const Vector2& anchor, const Vector2& point);

// The target's distance from origin laid along the direction from origin to reference: at least
// 0.0001, and exactly 0.0001 when the target lies behind the origin.
Vector2 placeAlongDirection(const Vector2& origin, const Vector2& reference, const Vector2& target);

// The Auto Curve tightness a Ctrl-drag gives, from the tightness at the press and the pointer's
// offset in pixels (y down): the offset turned by -45 degrees, 0.01 per pixel of its y taken
// off, so that dragging up or to the right raises it and down or to the left lowers it. Below
// 0.05 it becomes 0 (a corner); it never exceeds 2.
double tightnessFromDrag(double pressTightness, double pixelDx, double pixelDy);

class PointDrag {
  public:
    // The drag of the picked point: a handle with its anchor and opposite handle, or an anchor
    // with the profile's selection (its move set). False, and the drag empty, when nothing was
    // picked.
    bool beginAt(Profile& profile, const PointPick& pick);
    // A drag of the listed points in that order (the first is the dragged one).
    void beginWith(const Curve2PointPtrArray& points);
    void clear();
    bool isEmpty() const { return points_.count() == 0; }

    // Places the points for the pointer at current (the press at press), in outline units;
    // pixelSize is the outline units per pixel (snapping distances are in pixels).
    void step(const Vector2& press, const Vector2& current, const DragModifiers& keys,
              double pixelSize, const PenDragFlags& pen = {}, const DragSnapGuides& guides = {});

    const Curve2PointPtrArray& points() const { return points_; }
    const Vector2Array& origins() const { return origins_; }

  private:
    void appendPoint(Curve2Point* p);
    // Each takes the offset of the dragged point from its press position.
    void stepSmoothHandle(const Vector2& delta, const DragModifiers& keys, const PenDragFlags& pen);
    void stepBrokenHandle(const Vector2& delta, const DragModifiers& keys, const PenDragFlags& pen);
    void moveAll(const Vector2& delta, double pixelSize, const DragSnapGuides& guides);

    Curve2PointPtrArray points_;
    Vector2Array origins_;
};
