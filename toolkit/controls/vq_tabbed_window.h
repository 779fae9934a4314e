#pragma once
// vqTabbedWindow: a vqWindow that holds controls. It hears what its controls change
// (onControlChange, the one way a control reports to its parent) and keeps the ordered list of
// the controls among which Tab moves the keyboard focus. Every control and panel derives from
// it. When a field inside it reports Tab (a vqTabOut change), the focus goes to the next control
// of the list that takes it, or, backwards, to the previous one. The list refers to the
// controls; it does not own them.

#include "core/ptr_array.h"
#include "toolkit/controls/vq_control_change.h"
#include "toolkit/window/vq_window.h"

class vqControl;

class vqTabbedWindow : public vqWindow {
  public:
    vqTabbedWindow(const vqRect& rect, vqWindow* parent, const char* name,
                   const vqWindowOptions& options = {});
    ~vqTabbedWindow() override;

    // A control of this window changed (vq_control_change.h); runs inside the control's own
    // handler. True when the change was taken care of. Here: a Tab from a listed control moves
    // the focus along the list from the sender (matched by change id or window id, shown and
    // enabled), true when a sender was found; any other change is not handled (false).
    virtual bool onControlChange(vqControl& control, const vqControlChange& change);

    void removeAllControls();
    // Removes the first entry equal to control, keeping the order of the rest.
    void removeControl(vqWindow* control);
    // Appends control; -1 for null or when a listed control has both the same getId and the same
    // getWindowId (the list is then unchanged), 0 otherwise.
    int addControl(vqWindow* control);

    int controlCount() const { return controls_.count(); }
    vqWindow* controlAt(int index) const { return controls_[index]; }

  private:
    // Moves the focus on from the listed control the id names; false when none is listed.
    bool moveFocusFrom(int senderId, bool backwards);

    PtrArray<vqWindow*> controls_{0, 10};
};

// Hands a change on to a window that holds controls: its answer, or false when the window holds
// no controls (or is null).
bool vqPassControlChange(vqWindow* window, vqControl& control, const vqControlChange& change);
