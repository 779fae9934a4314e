#pragma once
// The short warning sound of the interface.

#include <functional>

namespace platform {

// Sounds the warning beep through the installed sound handler.
void beep();

// The display backend installs the handler that really sounds; without one the beep goes to a
// terminal on standard error, if any. Returns the previous handler.
using BeepHandler = std::function<void()>;
BeepHandler setBeepHandler(BeepHandler handler);

// How many times beep() was called since start-up (tests observe warnings through it).
int beepCount();

}  // namespace platform
