#pragma once
// Progress and cancel of the program's long operations: one process-wide progress callback with
// its argument, and one process-wide cancel flag with its code.
//
// A long operation (a frame render, a render to files, fragmenting objects) installs a callback
// that knows how to notice the user, clears the cancel state, calls reportProgress between its
// steps and stops as soon as it answers true, then clears the state and removes its callback.
// ProgressSession does the installing and the clearing for the life of a scope. Anything may
// raise the cancel state at any time, also when no callback is installed: the render window does
// so with kCancelRenderWindowClosed when it is closed during a render.
//
// Nothing here ever clears or resets a value on its own: a callback stays installed, and a raised
// flag stays raised, until somebody stores new values.
//
// The sampling renderers poll from their worker threads, so every value is an atomic word and
// reportProgress calls the callback on the calling thread, whichever it is. A callback that must
// only run on one thread (reading the keyboard, pumping a window) checks the thread itself, as
// EscapeKeyProgress does.

#include <thread>

// Called as callback(argument, done, total); (0, 0) is a poll without counts.
using ProgressFunction = void (*)(void* argument, int done, int total);

// Cancel codes.
inline constexpr int kCancelByUser = 0;
// The render window was closed while its render ran: it is gone already, and the render code must
// not unregister or delete it again.
inline constexpr int kCancelRenderWindowClosed = -10000;

// Stores the callback and its argument as given; (null, null) removes the callback. Installing
// replaces the one before: nothing is chained.
void setProgressCallback(ProgressFunction callback, void* argument);
// Stores the cancel flag and code as given: (false, 0) clears, (true, 0) is an ordinary cancel.
void setCancelState(bool cancelled, int code);
// Calls the callback, when one is installed, once with (argument, done, total); then the cancel
// flag as it stands after the call, so that a callback that raised it is heard at once.
bool reportProgress(int done, int total);
// The cancel code last stored.
int getCancelCode();
// The cancel flag, without calling anything: the lock-free poll of inner loops.
bool isCancelRequested();

// The installed callback and argument (to put them back after a nested operation).
ProgressFunction getProgressCallback();
void* getProgressArgument();

// One long operation's use of the facility: installs the callback and clears the cancel state;
// at the end clears the cancel state and puts back the callback and argument that were installed
// before (none for the outermost operation), so that an operation run inside another leaves the
// outer one its callback.
class ProgressSession {
  public:
    explicit ProgressSession(ProgressFunction callback = nullptr, void* argument = nullptr);
    ~ProgressSession();
    ProgressSession(const ProgressSession&) = delete;
    ProgressSession& operator=(const ProgressSession&) = delete;

  private:
    ProgressFunction previousCallback_;
    void* previousArgument_;
};

// The usual callback of an operation run from the interface: Escape held raises an ordinary
// cancel. The key is read only on the thread that made the object (the interface thread); calls
// from worker threads only let the flag be returned. Install it with
// ProgressSession(EscapeKeyProgress::callback, &escape).
class EscapeKeyProgress {
  public:
    EscapeKeyProgress() : owner_(std::this_thread::get_id()) {}
    static void callback(void* argument, int done, int total);

  private:
    std::thread::id owner_;
};
