#pragma once
// The window tree of the layer: classes, creation and destruction, the parent/child tree and the
// attributes of a window (id, text, properties, user data, procedure).
//
// The tree is the layer's own; only top-level and pop-up windows are shown by the display backend.
// Creation and destruction send their messages synchronously, as the toolkit expects:
//   createWin:  Create (data = create parameter), Size, Move, then ShowWindow when visible;
//   destroyWin: Destroy to the window, then to its children (parent first, while every child
//               still exists); then NcDestroy to the children (children first) and last to the
//               window itself; windows owned by a top-level window are destroyed before it.
// Geometry, visibility and z-order are in window_geometry.h; focus, capture, activation and
// enabling in window_focus.h; update regions and painting in paint.h.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rect.h"
#include "platform/rgb.h"
#include "platform/ui/cursor.h"
#include "platform/ui/msg.h"

namespace platform {

// ---- Classes ----

namespace ClassStyle {
inline constexpr uint32_t DoubleClicks = 1;  // a second press soon after the first is a DblClk
inline constexpr uint32_t NoClose = 2;       // the display offers no close button
}  // namespace ClassStyle

struct ClassSpec {
    std::string name{};
    WinProc proc = nullptr;
    uint32_t styles = 0;
    std::optional<Cursor> cursor{};   // set at each pointer move over the window; none: left alone
    std::optional<Rgb> background{};  // filled by the default EraseBkgnd; none: nothing is erased
    int icon = 0;  // icon resource the display shows for top-level windows of the class
};

// Registers a class, or counts one more user of a class of that name (the first definition
// stays). Answers the class's user count, or -1 for a spec without name or procedure.
int registerClass(const ClassSpec& spec);
// Counts one user less; the class goes with its last user. The last user cannot leave while
// windows of the class exist (-1, nothing changes). Answers the users left, -1 if unknown.
int unregisterClass(std::string_view name);
int classUsers(std::string_view name);  // 0 when not registered

// ---- Creation and destruction ----

enum class WinKind {
    Child,     // inside its parent's client area, clipped by it
    TopLevel,  // a window of its own on the screen (framed by the display)
    Popup,     // a top-level window without frame (tool tips, pop-ups, splash)
};

namespace WinStyle {
inline constexpr uint32_t Visible = 1;   // shown once created
inline constexpr uint32_t Disabled = 2;  // created disabled
inline constexpr uint32_t TopMost = 4;   // top-level kinds: stays above the others
}  // namespace WinStyle

struct WinSpec {
    std::string className{};
    WinKind kind = WinKind::Child;
    uint32_t styles = WinStyle::Visible;
    Rect rect{};            // Child: in the parent's client coordinates; others: on the screen
    Win* parent = nullptr;  // Child: the parent (required); others: the owner (optional)
    int id = 0;
    std::string title{};
    void* createParam = nullptr;  // handed to the Create message in Msg::data
    // The class's own style bits: those of the predefined controls (controls.h), free for others.
    uint32_t controlStyles = 0;
};

// Makes a window. Null when the class is unknown, a child has no living parent, the parent is
// being destroyed, or the procedure answered Create with -1 (the window is then destroyed again,
// with its Destroy and NcDestroy messages).
Win* createWin(const WinSpec& spec);

// Destroys a window and everything below it (see the order above). False when win is not a
// window or is being destroyed already; a window may destroy itself inside its own procedure.
bool destroyWin(Win* win);

// True while win is a window (from its creation until its NcDestroy has been sent).
bool isWin(Win* win);
int liveWindowCount();

// ---- Tree ----

WinKind winKind(Win* win);
Win* parentOf(Win* win);    // null for top-level kinds
Win* ownerOf(Win* win);     // top-level kinds: the owning top-level window, or null
Win* topLevelOf(Win* win);  // the top-level ancestor (win itself for top-level kinds)
bool isDescendant(Win* ancestor, Win* win);  // win below ancestor (not ancestor itself)

// Children of win in z-order, topmost first (a new child goes to the bottom, so creation order);
// with win null, the top-level and pop-up windows, topmost first.
std::vector<Win*> children(Win* win);
// Every window below win, depth first: a child, its descendants, then the next child.
std::vector<Win*> descendants(Win* win);

// Moves a window under another parent (or, with null, to the top level), keeping its rectangle's
// coordinates. Answers the previous parent; null without change when win is not a window, the new
// parent is not one, or it lies below win.
Win* setParent(Win* win, Win* newParent);

// ---- Attributes ----

int winId(Win* win);
void setWinId(Win* win, int id);

std::string winText(Win* win);
bool setWinText(Win* win, std::string_view text);
// Sends SetText, so that a control redraws (and an edit field resets its caret) with its new
// text; the default procedure stores it. False when win is not a window.
bool sendText(Win* win, std::string_view text);

std::string winClassName(Win* win);
uint32_t winClassStyles(Win* win);  // ClassStyle bits
int winClassIcon(Win* win);         // the class's icon resource, 0 for none
// The window's WinStyle bits as they are now (Visible: its own flag, see isVisible).
uint32_t winStyles(Win* win);
// The controlStyles the window was made with.
uint32_t winControlStyles(Win* win);

// Named properties. setProp answers false when win is not a window; removeProp answers the value.
bool setProp(Win* win, std::string_view name, void* value);
void* getProp(Win* win, std::string_view name);
void* removeProp(Win* win, std::string_view name);

intptr_t setUserData(Win* win, intptr_t value);  // answers the previous value
intptr_t userData(Win* win);

// The window's procedure (its class's at creation). setWinProc answers the previous one, which
// the new procedure passes unhandled messages to with callProc.
WinProc setWinProc(Win* win, WinProc proc);
WinProc winProc(Win* win);

}  // namespace platform
