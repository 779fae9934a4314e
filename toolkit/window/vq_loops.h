#pragma once
// The message loops of the program, on the window layer's queue: the application's main loop,
// the nested modal loop of dialogs (with the other top-level windows disabled), the request that
// ends the innermost loop, the pump that long operations run between steps, and the key-state
// queries that controls and long operations poll. Everything runs on the interface thread.
//
// After each message the loops run an idle pass: the idle operations of the window tree that
// holds the keyboard focus, then the redraws marked in the loop window's tree and in the trees of
// the windows of the idle-redraw list. With nothing to do a loop sleeps until a message, a timer
// or a paint is due; idle work that waits on the clock (a caret's blink, a type-ahead's expiry, a
// held button's repeat) asks for its next pass with vqRequestIdlePass.

#include <cstdint>

#include "core/ptr_array.h"
#include "platform/ui/resources.h"

namespace platform {
struct Win;
}

class vqWindow;

// Registers the application's frame window, its multiple-document client window and the
// accelerator table the main loop translates keys with (each may be null).
void vqSetAppWindows(platform::Win* frame, platform::Win* mdiClient,
                     const platform::AccelResource* accelerators);
platform::Win* vqGetFrameWindow();
platform::Win* vqGetMDIClientWindow();

// Runs the application's loop until a quit request; returns the quit code.
int vqRunMainLoop(vqWindow* mainWindow);
// Runs a nested loop for a shown dialog until vqEndLoop (or a quit request, which ends this loop
// only). The other top-level windows are disabled meanwhile. Returns the value of the last
// message taken (the quit code when a quit request ended it); dialogs read their outcome from
// the dialog itself.
int vqRunModalLoop(vqWindow* dialog);
// Ends the innermost loop: inside a modal loop that loop ends at its next turn; outside any
// modal loop a quit request with code 0 ends the main loop.
void vqEndLoop();
// Disables (enable false) or enables every top-level window but dialog around a modal loop; when
// enabling with an enclosing modal loop still running, only that loop's dialog stays enabled.
// Always true.
bool vqDisableThreadWindows(platform::Win* dialog, bool enable);
// Dispatches what is waiting during a long operation; stops (removing it, not dispatching it) at
// a command, close or destroy message, or at a pointer message for another window than window's
// (any pointer message when window is null). Never waits.
void vqPumpPendingMessages(vqWindow* window);

// The window of the innermost running loop (null outside any loop), and how many modal loops run.
vqWindow* vqGetLoopWindow();
int vqGetModalDepth();

// Further top-level windows (the open render windows) whose marked redraws the loops carry out;
// the application keeps it current.
PtrArray<vqWindow*>& vqIdleRedrawList();

// The idle pass: idle operations of the focused window tree, then the marked redraws.
void vqRunIdlePass();
// Asks the loops for an idle pass within withinMs milliseconds, waking a loop that sleeps; one
// pass serves every request due by then. An idle operation that still waits asks again.
void vqRequestIdlePass(uint32_t withinMs);

// The loops' references to a window that is being deleted are dropped (called by ~vqWindow).
void vqForgetWindowInLoops(vqWindow* window);

// Key and button state at the moment of the call, as the keyboard and mouse are now (what long
// operations poll between steps), not as of the message being handled.
bool vqIsMouseButtonDown();  // left or right
bool vqIsShiftKeyDown();
bool vqIsAltKeyDown();
bool vqIsControlKeyDown();
bool vqIsCommandKeyDown();  // Ctrl, asked for command-key combinations
bool vqIsSpaceKeyDown();
bool vqIsEscapeKeyDown();
bool vqIsCapsLockDown();  // pressed, not its toggle state
