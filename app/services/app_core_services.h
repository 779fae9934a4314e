#pragma once
// Core's busy cursor shown through the toolkit's display (made on the interface thread: the
// thread that starts the program).

#include "core/core_services.h"
#include "toolkit/window/vq_busy_cursor.h"

class AppCoreServices : public CoreServices {
  public:
    void showBusyCursor(int cursorId) override { cursor_.showCursor(cursorId); }
    void restoreArrowCursor() override { cursor_.restoreArrow(); }

  private:
    vqBusyCursorDisplay cursor_;
};
