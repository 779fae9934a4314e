#pragma once
// The animated wait cursor of long work, shown through the window layer's cursors.
//
// Core's BusyCursor counts frames and asks the application (CoreServices::showBusyCursor) to show
// cursor resources by id; the application hands that to this display. The sampling renderers
// advance the cursor from worker threads, and the layer belongs to the interface thread, so a
// frame asked for from another thread is kept and shown by the interface thread at its next pump
// or idle pass. A frame whose cursor resource the program lacks shows the display's standard
// wait cursor.

class vqBusyCursorDisplay {
  public:
    // The interface thread is the thread that makes the display.
    vqBusyCursorDisplay();
    void showCursor(int cursorId);
    void restoreArrow();
};

// Shows the frame other threads asked for meanwhile; called by the loops and the pump.
void vqApplyPendingBusyCursor();
