#pragma once
// The layer's state behind the public window, loop and input functions. Internal to platform/ui.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/draw/region.h"
#include "platform/ui/backend.h"
#include "platform/ui/backing_surface.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "platform/ui/paint.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/window.h"
#include "platform/ui/window_geometry.h"

namespace platform::detail {

struct ClassRec {
    ClassSpec spec;
    int users = 0;
    int windows = 0;  // windows of the class that exist
};

struct WinRec {
    Win* handle = nullptr;
    std::shared_ptr<ClassRec> cls;
    WinProc proc = nullptr;
    WinKind kind = WinKind::Child;
    bool visible = false;  // the window's own flag (isVisible also asks the ancestors)
    bool enabled = true;
    bool topMost = false;
    bool destroying = false;  // destroyWin has begun; no second destruction, no new children
    Rect rect;                // parent's client coordinates, or the screen
    Insets insets;
    Win* parent = nullptr;
    Win* owner = nullptr;
    // How many top-level windows this one owns: destroying a window that owns none skips the
    // search of every top-level window for its owned ones (each tool tip is a top-level window).
    int ownedCount = 0;
    std::vector<Win*> children;  // topmost first
    int id = 0;
    std::string text;
    std::vector<std::pair<std::string, void*>> props;
    intptr_t userData = 0;
    uint32_t controlStyles = 0;
    // What a predefined control (edit field, button, tool tip, dialog) keeps for the window; it
    // goes with the record, also when the layer shuts down without messages.
    std::shared_ptr<void> classData;
    Region update;  // client coordinates
    bool eraseNeeded = false;
    uint64_t paintSessions = 0;  // counts beginPaint, so dispatch can see a Paint went unanswered
    BackingSurface surface;      // top-level kinds: the pixels of the window and all inside it
    // A frame the layer draws itself in the window's frame insets (a document window's caption
    // and border), in window coordinates (0, 0 the rectangle's top-left corner); and whether it
    // is to be drawn again at the next paint.
    void (*framePainter)(Win* win, Canvas& canvas) = nullptr;
    bool frameDirty = false;

    Rect clientSize() const {
        return {0, 0, rect.width() - insets.left - insets.right,
                rect.height() - insets.top - insets.bottom};
    }
};

struct TimerRec {
    Win* win = nullptr;
    int id = 0;
    uint32_t interval = 1;
    uint32_t last = 0;  // tick count when it was started or last handed out
    TimerProc proc;
};

struct RouterState {
    bool keys[Key::Count] = {};
    Point pointer{};
    bool pointerKnown = false;
    Win* leaveTracked = nullptr;
    // The press that a next press may complete into a double click.
    Win* lastPressWin = nullptr;
    int lastPressButton = -1;
    uint32_t lastPressTime = 0;
    Point lastPressPt{};
    bool lastPressWasDouble = false;
    // Where injected pointer input left the pointer (test helpers move it before a press).
    Point injectedPointer{};
    bool injectedPointerKnown = false;
};

struct UiState {
    Options options;
    std::unique_ptr<Backend> backend;
    std::unique_ptr<TestClock> clock;

    std::unordered_map<std::string, std::shared_ptr<ClassRec>> classes;
    std::unordered_map<uintptr_t, std::shared_ptr<WinRec>> windows;
    std::vector<Win*> topLevels;  // topmost first
    uintptr_t nextHandle = 0x10000;

    Win* focus = nullptr;
    Win* capture = nullptr;
    Win* active = nullptr;
    Cursor cursor;
    std::shared_ptr<void> menus;  // menu bars and the open pop-up (menu_state.h)

    // The calls of EventLoop::postCall not yet run, in the order posted.
    struct PostedCall {
        int id = 0;
        std::function<void()> call;
        bool handedOut = false;  // taken by a loop and not dispatched yet
    };
    std::deque<PostedCall> calls;
    int nextCallId = 1;
    std::deque<Msg> posted;
    std::deque<InputEvent> input;
    bool quitPending = false;
    int quitCode = 0;
    std::vector<TimerRec> timers;
    int nextLoopTimerId = 1;

    RouterState router;
    std::string clipboard;  // the clipboard of a display that has none
    std::shared_ptr<void> tooltips;  // the tool tips' shared state (tooltip.cpp)
    std::shared_ptr<void> dialogs;   // the running dialogs and test responders (dialog.cpp)
    std::shared_ptr<void> mdi;       // the multiple-document clients (mdi_state.h)
};

// The running layer's state; null outside init/shutdown.
UiState* state();

// The record of a window; null when win is not a window (or the layer is not running).
WinRec* rec(Win* win);
// The same record, kept alive by the caller across messages that may destroy the window.
std::shared_ptr<WinRec> hold(Win* win);

inline uintptr_t handleKey(Win* win) {
    return reinterpret_cast<uintptr_t>(win);
}

// The list a window stands in among its siblings: its parent's children, or the top-level
// windows; null for a child whose parent is gone.
std::vector<Win*>* siblingList(UiState& s, const WinRec& r);

// Sends a message to a window that exists; 0 otherwise.
intptr_t sendTo(Win* win, Msg& msg);

// Housekeeping when a window stops existing: its timers, queued messages, router references.
void forgetWindowInLoop(Win* win);
void forgetWindowInRouter(Win* win);

// Where the Move message puts the window: its client origin in its parent's client coordinates
// (on the screen for top-level kinds).
Point movePoint(const WinRec& r);

// Invalidates `area` (client coordinates of `win`) in win and every shown descendant it covers:
// what becomes visible when something above it moves away or goes.
void exposeArea(Win* win, const Rect& area);
// Exposes what a window covered in its parent (or, for a top-level one, tells the display).
void exposeWindowArea(WinRec& r);
// After a window moved or changed size: its and its descendants' update regions keep only what
// can still be seen.
void clipUpdateRegions(Win* win);
// The window and its shown descendants lose their update regions (hidden windows paint nothing).
void clearUpdateRegions(Win* win);
// The first shown window, top-level windows in z-order and each tree parent first, with a
// non-empty update region; null when none.
Win* windowToPaint();

// Asks for the self-drawn frame of a shown window to be drawn again (nothing for windows without
// one), and draws it now when it is due.
void invalidateFrame(Win* win);
void paintFrameIfDue(Win* win);

// Sends Paint to a window; when the procedure opened no paint session, the region is validated so
// that an unanswered Paint is not made up again forever.
intptr_t deliverPaint(Win* win);

// The default erase: fills the session's area with the class's background colour; false when
// the class has none.
bool paintBackground(Win* win, PaintSession& session);

// The deepest shown, enabled window under a screen point, starting at a top-level window that
// contains it.
Win* deepestAt(Win* topLevel, Point screenPt);

// When the active window hides or goes: it is deactivated, and its owner (if it can be) becomes
// active instead.
void handOverActivation(Win* win);

// Posts the MouseLeave that pointer input about to be taken causes, so that it arrives before the
// input itself; answers whether it posted one.
bool postLeaveFor(const InputEvent& event);

// Posts the MouseLeave a tracking window is owed when the pointer is no longer over it (after the
// capture that held it back ends).
void checkLeaveTracking();

// Moves the focus out of the subtree of win (to its parent when `toParent`, else nowhere).
void moveFocusOutOf(Win* win, bool toParent);
// Releases the capture when it lies in the subtree of win.
void releaseCaptureIn(Win* win);

// How routeInput treats the state it reads.
enum class RouteMode {
    Look,     // nothing changes (peek without remove)
    Take,     // the event is handed out: key state, pointer, leave tracking and double-click
              // state move on, a press activates its top-level window, the class cursor is set
    Discard,  // the event is thrown away: only the key state, pointer and leave tracking move on
};

// The kind of message an input event becomes before routing decides double clicks and Alt:
// enough to choose what drop() removes.
MsgKind nominalKind(const InputEvent& event);

// Routes one input event to a message. Answers false when the input goes to no window.
bool routeInput(const InputEvent& event, Msg& out, RouteMode mode);

}  // namespace platform::detail
