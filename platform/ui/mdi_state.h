#pragma once
// Inside the window layer: the multiple-document clients' records and the points where the
// window tree, the painting and the loop hand document windows to them. Internal to platform/ui.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/rect.h"
#include "platform/ui/msg.h"

namespace platform {
class Canvas;
class Menu;
}  // namespace platform

namespace platform::detail {

struct WinRec;

struct MdiClientRec {
    Win* client = nullptr;
    Win* frame = nullptr;
    Menu* windowMenu = nullptr;  // null when none, or once it left the frame's menu bar
    bool windowMenuInBar = false;
    int firstChildId = 0;
    int listedItems = 0;         // entries appended to the window menu (separator included)
    std::vector<Win*> children;  // creation order
    Win* active = nullptr;
    Win* maximized = nullptr;   // the child shown filling the client, if any
    Rect restoreRect{};         // where the maximised child goes back to
    Menu* childMenu = nullptr;  // the maximised child's entry at the menu bar's front
};

// A gesture on a document window's frame, from the press to the release.
struct MdiFrameDrag {
    enum class Kind { Idle, Move, Size, CloseBox };
    Kind kind = Kind::Idle;
    Win* child = nullptr;
    unsigned edges = 0;  // FrameEdge bits of a resize
    Point startScreen{};
    Rect startRect{};
};

struct MdiState {
    std::vector<std::unique_ptr<MdiClientRec>> clients;
    MdiFrameDrag drag;
    // The last press on a caption, which a second one soon after makes a double click.
    Win* captionPressWin = nullptr;
    uint32_t captionPressTime = 0;
    Point captionPressPt{};
};

// The running layer's document-window state; null before the first client was made.
MdiState* mdiState();
// The client record of a client window, or of the client a child window stands in.
MdiClientRec* mdiClientRec(Win* client);
MdiClientRec* mdiClientOfChild(Win* child);

// ---- Hooks of the window tree, the painting and the loop ----

// A child window about to get Create: under a client it gets its frame.
void mdiPrepareChild(WinRec& r);
// A child window made (after Create, Size and Move): it joins its client's list.
void mdiChildCreated(Win* win);
// A document window shown (activated) or hidden (handing the activation on).
void mdiChildShown(Win* win, bool shown);
// A window about to be destroyed: a document window hands the activation on.
void mdiChildDestroying(Win* win);
// A window gone: out of every list; a client's record goes.
void mdiForgetWindow(Win* win);
// A window's title changed: the window list and the caption follow (a client's own title: its
// frame's caption).
void mdiTitleChanged(Win* win);
// A pointer message about to be dispatched: presses activate the document window they fall in;
// input on a document window's frame is taken here. True when the message was taken.
bool mdiTakePointer(Msg& msg);

// ---- Between the client and the frame of its children (mdi.cpp, mdi_frame.cpp) ----

void paintMdiFrame(Win* child, Canvas& canvas);
// Answers whether the pointer message on the child's frame was taken by a frame gesture.
bool mdiFrameTakesPointer(Msg& msg);
// Where a press at a window point (0, 0 the rectangle's top-left corner) lands on a frame.
enum class FrameHit { Client, Caption, CloseBox, Border };
FrameHit mdiFrameHit(Win* child, Point windowPt, unsigned* edges);
// Called by the gestures: the double click on a caption.
void mdiToggleMaximized(Win* child);

}  // namespace platform::detail
