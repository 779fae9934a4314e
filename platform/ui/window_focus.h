#pragma once
// Enabling, keyboard focus, pointer capture and activation.
//
// All changes send their messages synchronously:
//   setFocus:       KillFocus to the old focus window, then SetFocus to the new one (the focus
//                   has moved already when KillFocus arrives); a window in an inactive top-level
//                   window activates that one first.
//   setActive:      Activate(0) to the old active window, then Activate(1) to the new one.
//   setCapture:     CaptureChanged to the window losing the capture.
//   enableWin:      Enable; disabling also takes the capture and the focus away from the window
//                   and its descendants.

namespace platform {

struct Win;

// Answers whether the window was enabled before.
bool enableWin(Win* win, bool enable);
bool isEnabled(Win* win);  // the window's own flag
// True when the window and every ancestor are enabled: only then does it take input.
bool acceptsInput(Win* win);

// Gives win the keyboard focus (null: no window has it). Fails (answers null, nothing sent) when
// win is not a window or it or an ancestor is disabled. Answers the focus window before the call.
Win* setFocus(Win* win);
Win* focusWin();

// Sends every pointer message to win until released, wherever the pointer is.
Win* setCapture(Win* win);
void releaseCapture();
Win* captureWin();

// Activates win's top-level window. Answers the previously active window.
Win* setActive(Win* win);
Win* activeWin();
// Activates and raises win's top-level window above the others.
bool setForeground(Win* win);

// The activation and the keyboard focus as a modal dialog or chooser found them as it came up,
// to be given back when it closes: the modal's own run takes the focus (disabling its owner takes
// it away, and a dialog of the layer's is active itself), and nothing else brings it back.
struct FocusBeforeModal {
    Win* active = nullptr;
    Win* focus = nullptr;
};
FocusBeforeModal focusBeforeModal();
// After a modal has closed and the windows it kept from input are enabled again: the owner's
// top-level window (with no owner, the window active before) is activated unless it is still
// kept from input, and the focus goes
// back to the window that had it when that is still inside it, shown and taking input. Where the
// activation did not move (a chooser the display shows is no window of the layer's), the display
// is still asked to give that window the keyboard again.
void returnFocusAfterModal(Win* owner, const FocusBeforeModal& before);

}  // namespace platform
