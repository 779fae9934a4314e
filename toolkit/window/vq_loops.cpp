// The main and modal message loops, the idle pass, pumping during long work and the key state.

#include "toolkit/window/vq_loops.h"

#include <vector>

#include "core/timeline_playback.h"
#include "platform/clock.h"
#include "platform/ui/accel.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "platform/ui/mdi.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/window/vq_busy_cursor.h"
#include "toolkit/window/vq_window.h"
#include "toolkit/window/vq_window_proc.h"

using platform::EventLoop;
using platform::Msg;
using platform::MsgKind;
using platform::Win;
namespace Key = platform::Key;

namespace {

// The two timers of the modal loop's button repeat, set to the tick count when first consulted.
struct RepeatTimer {
    bool set = false;
    uint32_t last = 0;
};

struct LoopState {
    vqWindow* loopWindow = nullptr;
    int modalDepth = 0;
    bool endLoopRequested = false;
    Win* frame = nullptr;
    Win* mdiClient = nullptr;
    const platform::AccelResource* accelerators = nullptr;
    PtrArray<Win*> modalStack{0, 10};  // dialogs of the running modal loops, innermost last
    PtrArray<vqWindow*> idleRedrawList{0, 10};
    // The loop windows the running modal loops put back when they end, innermost last.
    std::vector<vqWindow*> savedLoopWindows;
    RepeatTimer repeatA;  // after a dispatched message
    RepeatTimer repeatB;  // on an idle turn
    // The loop timer that wakes a waiting loop for an idle pass asked for, and when it is due.
    int idleTimer = 0;
    uint32_t idleDue = 0;
};

LoopState& loops() {
    static LoopState s;
    return s;
}

// The pointer position in a window's client coordinates, as a made-up pointer move carries it.
Msg moveAtCursor(Win* win) {
    platform::Point screen = platform::cursorPos();
    return Msg{.kind = MsgKind::MouseMove,
               .pt = platform::mapPoint(nullptr, win, screen),
               .screenPt = screen};
}

// A drag under a held button on a window that tracks while idle (a swatch dragged to a bin's
// edge scrolls it while the pointer rests): the one case in which a loop with nothing to do
// looks again unasked. Without a button held such a window has no drag to keep going.
vqWindow* restingDragWindow() {
    vqWindow* focus = vqGetFocusWindow();
    if (!focus || !focus->getTrackWhileIdle() || !vqIsMouseButtonDown()) return nullptr;
    return focus;
}

// Drags keep running while the pointer rests: the window gets a move every turn. True when one
// was posted.
bool continuousMoveStep() {
    vqWindow* focus = restingDragWindow();
    if (!focus) return false;
    vqWindow* host = focus->getWindowedHost();
    Win* target = host ? host->getNativeHandle() : nullptr;
    return target && EventLoop::post(target, moveAtCursor(target));
}

// In a modal loop the moves come at most every 100 ms, and only while a button is held.
void buttonRepeatStep(RepeatTimer& timer) {
    if (!restingDragWindow()) return;
    uint32_t now = platform::tickCount();
    if (!timer.set) {
        timer.set = true;
        timer.last = now;
    }
    if (now - timer.last <= 100) return;
    timer.last = now;
    Win* target = platform::focusWin();
    EventLoop::post(target, moveAtCursor(target));
}

}  // namespace

void vqSetAppWindows(Win* frame, Win* mdiClient, const platform::AccelResource* accelerators) {
    LoopState& s = loops();
    s.frame = frame;
    s.mdiClient = mdiClient;
    s.accelerators = accelerators;
}

Win* vqGetFrameWindow() {
    return loops().frame;
}

Win* vqGetMDIClientWindow() {
    return loops().mdiClient;
}

vqWindow* vqGetLoopWindow() {
    return loops().loopWindow;
}

int vqGetModalDepth() {
    return loops().modalDepth;
}

PtrArray<vqWindow*>& vqIdleRedrawList() {
    return loops().idleRedrawList;
}

void vqForgetWindowInLoops(vqWindow* window) {
    LoopState& s = loops();
    if (s.loopWindow == window) s.loopWindow = nullptr;
    for (vqWindow*& saved : s.savedLoopWindows) {
        if (saved == window) saved = nullptr;
    }
    while (s.idleRedrawList.removeElement(window)) {
    }
    vqForgetActiveWindow(window);
}

void vqRequestIdlePass(uint32_t withinMs) {
    LoopState& s = loops();
    uint32_t due = platform::tickCount() + withinMs;
    // A pass asked for sooner serves this request too.
    if (s.idleTimer && int32_t(due - s.idleDue) >= 0) return;
    int made = EventLoop::setTimer(nullptr, s.idleTimer, withinMs, [](Win*, int id, uint32_t) {
        // Its message is all it is for: the loop that dispatches it runs the idle pass after it.
        EventLoop::killTimer(nullptr, id);
        if (loops().idleTimer == id) loops().idleTimer = 0;
    });
    if (made <= 0) return;
    s.idleTimer = made;
    s.idleDue = due;
}

void vqRunIdlePass() {
    vqApplyPendingBusyCursor();
    LoopState& s = loops();
    // This pass is the one a request due by now asked for.
    if (s.idleTimer && int32_t(platform::tickCount() - s.idleDue) >= 0) {
        EventLoop::killTimer(nullptr, s.idleTimer);
        s.idleTimer = 0;
    }
    if (vqWindow* focus = vqGetFocusWindow()) focus->idleTree();
    if (s.loopWindow) s.loopWindow->redrawMarked(false);
    // By index: a redraw may delete a window, which takes it out of the list.
    for (int i = 0; i < s.idleRedrawList.count(); ++i)
        s.idleRedrawList[i]->redrawMarked(false);
}

int vqRunMainLoop(vqWindow* mainWindow) {
    LoopState& s = loops();
    s.loopWindow = mainWindow;
    if (s.endLoopRequested) {
        s.loopWindow = nullptr;
        return 0;
    }
    // What was marked and left before the loop began is done before it first waits.
    vqRunIdlePass();
    Msg m;
    for (;;) {
        // With nothing waiting the loop sleeps in get until a message, a timer (an idle pass asked
        // for is one) or a paint is due: an idle program costs nothing. Only a resting drag makes
        // it look again after 1 ms.
        if (!EventLoop::peek(m, false) && continuousMoveStep()) EventLoop::sleep(1);
        int got = EventLoop::get(m);
        if (got <= 0) {
            vqRunIdlePass();
            s.loopWindow = nullptr;
            return got == 0 ? m.value : -1;
        }
        bool taken = false;
        if (s.mdiClient) {
            // The document windows' own keys first, then the application's table.
            taken = platform::translateMdiSysAccel(s.mdiClient, m) ||
                    platform::translateAccel(s.accelerators, s.frame, m);
        }
        if (!taken) {
            EventLoop::translate(m);
            EventLoop::dispatch(m);
        }
        // A shortcut's command was sent at once: what it marked is redrawn now too, for no idle
        // turn comes by later to do it.
        vqRunIdlePass();
        if (s.endLoopRequested) {
            s.loopWindow = nullptr;
            return 0;
        }
    }
}

int vqRunModalLoop(vqWindow* dialog) {
    LoopState& s = loops();
    s.savedLoopWindows.push_back(s.loopWindow);
    platform::releaseCapture();
    timelinePlayback().stop();
    // The dialog may go while its loop runs; its handle stays safe to name.
    Win* dialogWin = dialog ? dialog->getNativeHandle() : nullptr;
    vqDisableThreadWindows(dialogWin, false);
    s.loopWindow = dialog;
    if (dialogWin) platform::setForeground(dialogWin);
    // Clicks made before the dialog showed are not for it.
    EventLoop::drop(platform::MouseFirst, platform::MouseLast);
    ++s.modalDepth;

    int last = 0;
    Msg m;
    // What was marked before the loop began (the dialog itself) is done before it first waits.
    vqRunIdlePass();
    for (;;) {
        // As the main loop, it sleeps in get while nothing happens; a held button on a control
        // that tracks while idle makes it look every 30 ms for the button's repeat.
        while (!s.endLoopRequested && !EventLoop::peek(m, false) && restingDragWindow()) {
            buttonRepeatStep(s.repeatB);
            if (!EventLoop::peek(m, false)) EventLoop::sleep(30);
        }
        if (s.endLoopRequested) break;
        int got = EventLoop::get(m);
        if (got <= 0) {
            // A quit request ends this loop only; it does not reach the enclosing one.
            last = got == 0 ? m.value : -1;
            break;
        }
        last = m.value;
        EventLoop::translate(m);
        EventLoop::dispatch(m);
        buttonRepeatStep(s.repeatA);
        if (!s.endLoopRequested) vqRunIdlePass();
        if (s.endLoopRequested) break;
    }

    vqDisableThreadWindows(dialogWin, true);
    --s.modalDepth;
    s.endLoopRequested = false;
    s.loopWindow = s.savedLoopWindows.back();
    s.savedLoopWindows.pop_back();
    if (s.loopWindow) platform::setActive(s.loopWindow->getNativeHandle());
    platform::releaseCapture();
    return last;
}

void vqEndLoop() {
    LoopState& s = loops();
    if (s.modalDepth > 0) {
        s.endLoopRequested = true;
    } else {
        EventLoop::postQuit(0);
    }
}

bool vqDisableThreadWindows(Win* dialog, bool enable) {
    LoopState& s = loops();
    if (!enable) s.modalStack.append(dialog);
    for (Win* top : platform::children(nullptr)) {
        if (top != dialog && platform::isWin(top)) platform::enableWin(top, enable);
    }
    if (enable) {
        if (!s.modalStack.isEmpty()) s.modalStack.remove(s.modalStack.count() - 1);
        if (!s.modalStack.isEmpty()) {
            // An enclosing modal loop still runs: only its dialog takes input.
            Win* outer = s.modalStack[s.modalStack.count() - 1];
            for (Win* top : platform::children(nullptr)) {
                if (top != outer && platform::isWin(top)) platform::enableWin(top, false);
            }
        }
    }
    return true;
}

void vqPumpPendingMessages(vqWindow* window) {
    vqApplyPendingBusyCursor();
    Win* own = window ? window->getNativeHandle() : nullptr;
    Msg m;
    while (EventLoop::peek(m, true)) {
        if (m.kind == MsgKind::Quit) {
            // Dispatching would lose it: it stays for the loop that owns it.
            EventLoop::postQuit(m.value);
            return;
        }
        if (m.kind == MsgKind::Command || m.kind == MsgKind::Close || m.kind == MsgKind::Destroy) {
            return;
        }
        if (platform::isMouseMsg(m.kind) && (!window || m.win != own)) return;
        EventLoop::translate(m);
        EventLoop::dispatch(m);
    }
}

bool vqIsMouseButtonDown() {
    return platform::isKeyDownNow(Key::LButton) || platform::isKeyDownNow(Key::RButton);
}

bool vqIsShiftKeyDown() {
    return platform::isKeyDownNow(Key::Shift);
}

bool vqIsAltKeyDown() {
    return platform::isKeyDownNow(Key::Alt);
}

bool vqIsControlKeyDown() {
    return platform::isKeyDownNow(Key::Ctrl);
}

bool vqIsCommandKeyDown() {
    return platform::isKeyDownNow(Key::Ctrl);
}

bool vqIsSpaceKeyDown() {
    return platform::isKeyDownNow(Key::Space);
}

bool vqIsEscapeKeyDown() {
    return platform::isKeyDownNow(Key::Escape);
}

bool vqIsCapsLockDown() {
    return platform::isKeyDownNow(Key::CapsLock);
}
