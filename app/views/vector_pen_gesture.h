#pragma once
// One gesture of the Pen tools in the vector drawing view, from the press to the release, on the
// outline of the shown profile (the curve operations are in profiles/pen_path_builder.h):
//
//   PenSub (the drawing pen)  a click adds a corner anchor at the end of the selected open path
//                             (or starts a path), a click on the path's first anchor closes it,
//                             a drag right after pulls the new anchor's handles out (smooth); a
//                             press on another anchor or a handle selects it and drags it
//   PenAuto                   the same on an Auto Curve outline (handles derived from the
//                             anchors): the drag moves the new anchor instead of pulling handles
//   PenAdd                    a click on a path inserts an anchor there (dragged on at once)
//   PenSubtract               a click on an anchor removes it, its neighbours joined
//   PenConvert                a click on an anchor puts its handles back on it (a corner), a drag
//                             pulls new smooth ones; on a handle it breaks the pair and drags it
// Handles pulled less than 5 pixels count as not pulled: the drawing pen's click stays a plain
// corner, and the convert pen's handles fall back onto their anchors.
//
// The view picks, converts the pointer to outline units and keeps the undo step: the gesture
// only changes the outline, calls the view's hook just before each change (the view records its
// one undo step of the gesture there), refreshes the profile after each change and says whether
// it changed anything.

#include <functional>
#include <utility>

#include "profiles/input_profile2.h"
#include "profiles/outline_editing.h"
#include "profiles/outline_point_drag.h"
#include "profiles/pen_path_builder.h"

class Profile;

class VectorPenGesture {
  public:
    // The pointer of one event.
    struct Pointer {
        Vector2 world = {0.0, 0.0};  // in outline units
        // The pick square around it (PenAdd cuts the path that crosses it).
        Vector2 pickMin = {0.0, 0.0}, pickMax = {0.0, 0.0};
        DragModifiers keys;
        double pixelSize = 1.0;  // outline units per pixel
    };

    // Starts the gesture of the sub-tool with what was picked under the press. False when the
    // press does nothing (the view beeps): PenSubtract or PenConvert away from any point, an
    // outline the pen cannot draw in.
    bool press(Profile& profile, int subTool, const PointPick& pick, const Pointer& at);
    // A drag step; true when the outline changed.
    bool drag(Profile& profile, const Pointer& at);
    // Ends the gesture; true when the release changed the outline.
    bool release(Profile& profile, const Pointer& at);

    // Called just before every change of the outline (it may be called more than once a gesture).
    void setBeforeChange(std::function<void()> hook) { beforeChange_ = std::move(hook); }

    bool isActive() const { return active_; }
    // Whether anything the gesture did changed the outline.
    bool hasChanged() const { return changed_; }

  private:
    bool pressDrawing(Profile& profile, const PointPick& pick, const Pointer& at);
    bool pressAdd(Profile& profile, const PointPick& pick, const Pointer& at);
    // Selects the picked point (and its path alone) and makes the gesture drag it.
    bool grabPoint(Profile& profile, const PointPick& pick);
    void aboutToChange() const {
        if (beforeChange_) beforeChange_();
    }

    std::function<void()> beforeChange_;
    int subTool_ = 0;
    bool active_ = false;
    bool changed_ = false;
    // A click that added or closed waits for the first drag step to pull handles.
    PenClickResult click_;
    bool pullPending_ = false;
    bool collapseAtRelease_ = false;
    // A pen pull that ends shorter than the limit gives back the outline as the click left it.
    bool restoreShortPull_ = false;
    InputProfile2 beforePull_;
    Vector2 press_ = {0.0, 0.0};
    PointDrag drag_;
    PenDragFlags flags_;
};
