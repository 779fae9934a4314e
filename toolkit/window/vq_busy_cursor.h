#pragma once
// The animated wait cursor of long work, shown through the window layer's cursors.
//
// Core's BusyCursor counts frames and asks the installed display to show cursor resources by id;
// the sampling renderers advance it from worker threads. The layer belongs to the interface
// thread, so a frame asked for from another thread is kept and shown by the interface thread at
// its next pump or idle pass. A frame whose cursor resource the program lacks shows the display's
// standard wait cursor.

#include "core/busy_cursor.h"

class vqBusyCursorDisplay : public BusyCursorDisplay {
  public:
    void showCursor(int cursorId) override;
    void restoreArrow() override;
};

// Installs the display for every BusyCursor, made on the interface thread (the thread that
// calls this). Returns the display installed before.
BusyCursorDisplay* vqInstallBusyCursorDisplay();
// Takes the toolkit's display out again (when it is the installed one).
void vqRemoveBusyCursorDisplay();

// Shows the frame other threads asked for meanwhile; called by the loops and the pump.
void vqApplyPendingBusyCursor();
