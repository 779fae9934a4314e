#pragma once
// Multiple-document windows: a client window that fills a top-level frame's client area, and the
// document windows inside it.
//
// Every window created as a child of a client is a document window (a child window of its own
// class and procedure). The layer gives it a frame it draws itself: a 4-pixel border around a
// 20-pixel caption with the title and a close box; its rectangle includes that frame. Dragging
// the caption moves it, dragging the border sizes it, the close box sends it Close, and a double
// click on the caption maximises it or restores it.
//
// One document window is active: the last one shown, pressed in (anywhere in it or in its
// descendants), or asked for. Activation raises it, draws both captions again and sends
// MdiActivate (source = the window deactivated, param = the window activated, both possibly
// null) first to the window deactivated, then to the one activated. When the active window is
// hidden or destroyed, the one below it becomes active.
//
// A maximised window fills the client with its frame outside the client's edges, and the frame's
// menu bar gets an entry at its front holding "Restore" and "Close" for it, so that the bar's own
// menus move one place to the right. Activating another window while one is maximised shows
// the new one maximised instead.
//
// The client's own title is shown in its frame's caption, after the frame's title and " - ":
// long operations tell their progress there, where the document windows do not cover it.
//
// The window list: given a window menu, the client appends to it, after the menu's own items, a
// separator and one entry per document window in creation order, id firstChildId + i and text
// "&N Title" for the first nine ("Title" beyond), the active window's entry checked. The list
// follows creation, destruction, title changes and activation.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/msg.h"
#include "platform/ui/window_geometry.h"

namespace platform {

class Menu;

inline constexpr const char* kMdiClientClass = "mdiclient";
inline constexpr int kMdiCaptionHeight = 20;
inline constexpr int kMdiBorder = 4;
inline constexpr Insets kMdiChildInsets{kMdiBorder, kMdiBorder + kMdiCaptionHeight, kMdiBorder,
                                        kMdiBorder};

// Commands of the maximised window's entry in the menu bar, which the frame procedure hands to
// defFrameProc.
namespace MdiCommand {
inline constexpr int Restore = 6201;
inline constexpr int Close = 6202;
}  // namespace MdiCommand

// Makes the client as a child of the top-level `frame` filling its client area, shown. The
// window menu may be null (no window list); when it is a menu of the frame's menu bar it is
// looked for there before each change, so a replaced bar is never touched; any other menu must
// outlive the client. Null when frame is not a top-level window.
Win* createMdiClient(Win* frame, int id, Menu* windowMenu, int firstChildId);

bool isMdiClient(Win* win);
// The caption a top-level window shows: its title, followed by " - " and the title of a client it
// holds when that is not empty.
std::string shownCaption(Win* top);
// The client a document window stands in; null for other windows.
Win* mdiClientOf(Win* child);

// The default handling of the frame's messages: Size makes the client fill the frame's client
// area; Command with an id of the window list activates that window, MdiCommand ids restore or
// close the maximised window (these answer 0); SetFocus passes the focus on to the active
// document window; everything else goes to defProc.
intptr_t defFrameProc(Win* frame, Win* mdiClient, Msg& msg);
// The default handling of a document window's messages: Close destroys it; SysCommand Close,
// Maximize and Restore do what they say; SetFocus activates it; everything else goes to defProc.
intptr_t defMdiChildProc(Win* child, Msg& msg);
// The client's keys, for the loop before anything else sees a KeyDown in the client's top-level
// window: Ctrl+F4 closes the active window, Ctrl+F6 and Ctrl+Tab activate the next one (with
// Shift the previous one). Answers whether it took the key.
bool translateMdiSysAccel(Win* mdiClient, const Msg& msg);

Win* mdiActiveChild(Win* client);
// Activates a document window of the client (see above); nothing for other windows.
void mdiActivate(Win* client, Win* child);
// Activates the next document window after the active one in creation order (previous: before
// it), skipping hidden and disabled ones.
void mdiActivateNext(Win* client, bool previous = false);
// The document windows in creation order.
std::vector<Win*> mdiChildren(Win* client);

bool mdiIsMaximized(Win* child);
bool mdiMaximize(Win* child);
bool mdiRestore(Win* child);

}  // namespace platform
