#pragma once
// vqTabbedWindow: a vqWindow with an ordered list of the controls among which Tab moves the
// keyboard focus. Every control and panel derives from it. When an edit field inside it reports
// Tab (a command with value 2), the focus goes to the next control of the list that takes it,
// or, with Shift held, to the previous one. The list refers to the controls; it does not own them.

#include "core/ptr_array.h"
#include "toolkit/window/vq_window.h"

// The command value an edit field sends its parent when Tab is typed in it.
inline constexpr int kTabCommandValue = 2;

class vqTabbedWindow : public vqWindow {
  public:
    vqTabbedWindow(const vqRect& rect, vqWindow* parent, const char* name,
                   const vqWindowOptions& options = {});
    ~vqTabbedWindow() override;

    // The Tab command: moves the focus along the list from the sender (matched by control id or
    // window id, shown and enabled) and answers whether a sender was found; any other command
    // is not handled (false).
    bool onCommand(vqEvent& event) override;

    virtual void removeAllControls();
    // Removes the first entry equal to control, keeping the order of the rest.
    virtual void removeControl(vqWindow* control);
    // Appends control; -1 for null or when a listed control has both the same getId and the same
    // getWindowId (the list is then unchanged), 0 otherwise.
    virtual int addControl(vqWindow* control);

    int controlCount() const { return controls_.count(); }
    vqWindow* controlAt(int index) const { return controls_[index]; }

  private:
    PtrArray<vqWindow*> controls_{0, 10};
};
