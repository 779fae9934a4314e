#pragma once
// What Core asks of the application (the services pattern is in core/services.h). The defaults
// are those of a program without preferences or an interface.

#include "core/services.h"

class CoreServices {
  public:
    virtual ~CoreServices() = default;
    // Whether the application's linked-selection option is on: selecting a text character or a
    // fragment then selects its whole linked group (Scene::extendSelectionToLinked). Off.
    virtual bool linkedSelectionEnabled() { return false; }
    // Shows the cursor picture of the resource id for a busy cursor (BusyCursor), and puts the
    // standard arrow back. Called from any thread: the sampling renderers advance the cursor
    // from their workers. Nothing is shown.
    virtual void showBusyCursor(int /*cursorId*/) {}
    virtual void restoreArrowCursor() {}
};

inline CoreServices& coreServices() {
    return Service<CoreServices>::get();
}
