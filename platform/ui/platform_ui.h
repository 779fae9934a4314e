#pragma once
// Entry to the window layer: starting it on a display backend and shutting it down.
//
// Everything in platform/ui works on the one user-interface thread, after init() and before
// shutdown(). Called outside that span every operation fails quietly (null, false, 0).

#include <cstdint>
#include <memory>

#include "platform/clock.h"
#include "platform/rect.h"
#include "platform/ui/backend.h"

namespace platform {

enum class BackendKind {
    Headless,  // no display: tests
    Gtk,       // an X display through GTK; without one the layer runs headless
    Auto,      // GTK when a display is there, else headless
};

// The exit status of a program whose display connection was lost (after a message on stderr).
inline constexpr int DisplayLostExitCode = 3;

struct Options {
    BackendKind backend = BackendKind::Headless;
    Size screenSize{1280, 1024};  // the headless screen; the GTK backend asks the display
    bool testClock = false;       // install a TestClock that only moves when told (testClock())
    uint32_t testClockStart = 1000;
    uint32_t doubleClickMs = 500;  // longest time between the two presses of a double click
    int doubleClickDistance = 4;   // width and height of the box the second press must hit
    // Called when the display's connection is lost, before the program ends with
    // DisplayLostExitCode: the last chance to save what can be saved. It must not return to the
    // display (the connection is gone) and must not throw.
    void (*displayLost)() = nullptr;
};

// Starts the layer. `backend` replaces the one Options names (a test's own backend). Asked for GTK
// without a display to reach, the layer runs headless (backend()->name() tells which one runs).
// Answers 0, or -1 when the layer runs already.
int init(const Options& options, std::unique_ptr<Backend> backend = nullptr);

// Ends the layer: remaining windows are dropped without messages (their procedures may belong to
// objects that are gone), classes, timers and queued messages with them.
void shutdown();

bool isInitialised();
const Options& options();
Backend* backend();

// The layer's own test clock when Options::testClock was set, else null.
TestClock* testClock();

// Size of the (primary) screen in pixels, and its colour depth in bits a pixel.
Size screenSize();
int screenDepth();

}  // namespace platform
