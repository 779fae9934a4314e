#pragma once
// What the window layer needs of a display: somewhere to show top-level windows, a way to wait
// for the display's events, and the pointer's shape. The layer keeps the window tree, the queue
// and all window state itself; a backend only mirrors top-level windows and feeds input back
// through injectInput (platform/ui/input.h).
//
// Two backends exist: the headless one (tests, no display) and the GTK one (an X display). A
// backend is told about changes after the layer made them, so it can read the new state through
// the public window functions (windowRect, winText, isVisible, ...). What the display reports
// (input, a window closed, moved or activated by the user) reaches the layer only between the
// layer's own calls: in poll() and wait(), never from inside a layer operation.

#include <cstdint>
#include <optional>

#include "platform/rect.h"
#include "platform/ui/cursor.h"

namespace platform {

class Bitmap;
struct Win;

enum class TopLevelChange { Geometry, Visibility, Title, ZOrder, Activation };

inline constexpr uint32_t WaitForever = UINT32_MAX;

class Backend {
  public:
    virtual ~Backend() = default;

    virtual const char* name() const = 0;
    virtual Size screenSize() const = 0;
    virtual int screenDepth() const { return 24; }

    // A top-level or pop-up window was made (still hidden), changed, or is going away.
    virtual void topLevelCreated(Win* win) = 0;
    virtual void topLevelChanged(Win* win, TopLevelChange change) = 0;
    virtual void topLevelDestroyed(Win* win) = 0;

    // Painting ended in `area` of the top-level window `topLevel` (window coordinates of the
    // top-level): the display should show that part again.
    virtual void damage(Win* topLevel, const Rect& area) = 0;

    virtual void setCursor(const Cursor& cursor) = 0;

    // Takes what the display has queued (handing input to injectInput) without waiting; every
    // peek starts with it, so loops that only peek and sleep still see the display's input.
    virtual void poll() {}

    // Waits for the display's events for at most timeoutMs milliseconds (WaitForever: without
    // limit), handing any input to injectInput. Answers false when nothing can ever arrive, so
    // that a loop with nothing to do ends instead of hanging (the headless backend without work).
    virtual bool wait(uint32_t timeoutMs) = 0;

    // The keyboard and pointer as the display sees them now; nothing when the display cannot
    // tell, and the layer then answers from the input it was given.
    virtual std::optional<bool> keyState(int /*key*/) const { return std::nullopt; }
    virtual std::optional<Point> pointerPosition() const { return std::nullopt; }

    // The pixels the display shows in `area` (screen coordinates) as a 32-bit top-down bitmap;
    // false when the display cannot tell, and the layer then composes its own windows.
    virtual bool grabScreen(const Rect& /*area*/, Bitmap& /*out*/) const { return false; }

    // Shows what was painted, then takes what the display answers until it has been quiet for a
    // moment (at most timeoutMs): after it, a shown window is on the screen as drawn, and the
    // input the display had is queued. Tests call it; loops never need to.
    virtual void flush(uint32_t /*timeoutMs*/) {}
};

}  // namespace platform
