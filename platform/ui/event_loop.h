#pragma once
// The message queue and the loop primitives every loop of the program is built from.
//
// Order of what peek/get hand out, as the toolkit relies on it:
//   1. Call for a call of postCall, in the order posted (made up; only dispatching ends it);
//   2. posted messages, in the order posted;
//   3. input (pointer, keyboard, text), routed to its window when taken: to the capture window or
//      the window under the pointer, keys to the focus window; input for a window that does not
//      accept input (a disabled top-level window, e.g. behind a modal dialog) is dropped;
//   4. the quit request;
//   5. Paint for a shown window with an update region (made up, never queued);
//   6. Timer for a due timer (made up, never queued).
// Paint and Timer therefore appear only when nothing else is waiting; a call runs before any
// input that waits behind it, however busy the queue.
//
// send() calls the procedure at once and may nest to any depth; a window destroyed meanwhile is
// no longer a window, and messages to it are dropped.

#include <cstdint>
#include <functional>

#include "platform/ui/msg.h"

namespace platform {

// A timer's callback replaces the Timer message's delivery to the window procedure.
using TimerProc = std::function<void(Win* win, int timerId, uint32_t time)>;

enum class LoopEnd {
    Done,     // the condition became true
    Quit,     // a quit request arrived; it was posted again for the enclosing loop
    Stalled,  // nothing to do and nothing can arrive (headless backend without work)
};

class EventLoop {
  public:
    // Calls win's procedure now; answers its result, 0 when win is not a window.
    static intptr_t send(Win* win, Msg& msg);
    static intptr_t send(Win* win, MsgKind kind);
    // Queues a message for win (null: for the loop itself); false when win is not a window.
    static bool post(Win* win, const Msg& msg);
    static bool post(Win* win, MsgKind kind);
    // Asks the running loop to end with `code` once everything posted before is handled.
    static void postQuit(int code);
    // Runs `call` at the loop's next turn, before the next input is taken: work a command leaves
    // for once it has ended (the document's announcements), done before the user's next step
    // acts on what the command changed. Nested loops run it too, and no drop() takes it away.
    // Answers the call's id (> 0), or 0 when the layer is not running.
    static int postCall(std::function<void()> call);
    // Forgets a call not yet run; false when there is none of that id.
    static bool cancelCall(int id);

    // The next message in the order above; false when there is none. With remove false the
    // message stays (a later peek or get hands out the same one).
    static bool peek(Msg& out, bool remove = true);
    // Waits for the next message: 1 a message, 0 the quit request (out.value = code), -1 when
    // nothing can arrive.
    static int get(Msg& out);
    // Posts Char (or SysChar) for a KeyDown (SysKeyDown) that types a character; true if it did.
    static bool translate(const Msg& msg);
    // Hands a message to its window (or its timer's callback); answers the procedure's result.
    static intptr_t dispatch(Msg& msg);
    // Removes every waiting message (posted or input) of a kind in [first, last]; input taken
    // out this way still counts for the key and button state. Answers how many went.
    static int drop(MsgKind first, MsgKind last);

    // The idle sleep of loops that peek: waits up to ms for the display's events (a test's idle
    // handler on the headless backend) and returns early when something arrived. With a test
    // clock and nothing arriving, the clock moves on by ms.
    static void sleep(uint32_t ms);

    // Runs get/translate/dispatch until done() is true (asked before each message). A quit
    // request ends the loop and is posted again, so that the enclosing loop sees it too.
    static LoopEnd runNested(const std::function<bool()>& done);
    // Runs until the quit request; answers its code (-1 when the loop stalled).
    static int run();

    // Starts (or restarts) timer `id` of win (win null: a loop timer; id 0 then picks a new id).
    // The first Timer comes `ms` milliseconds later (at least 1). Answers the id, -1 when win is
    // not a window.
    static int setTimer(Win* win, int id, uint32_t ms, TimerProc proc = {});
    static bool killTimer(Win* win, int id);

    // Milliseconds until the next timer is due (0: due now); WaitForever when none runs.
    static uint32_t nextTimerDelay();
};

}  // namespace platform
