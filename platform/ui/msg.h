#pragma once
// The message record of the window layer: what a window procedure receives, what the queue holds.
//
// Messages reach a window in two ways. Sent messages call the window procedure at once and return
// its result (creation, destruction, geometry, focus, activation, painting asked for with
// updateNow). Posted messages and input wait in the event loop's queue and are dispatched by
// whoever runs the loop; Paint and Timer messages are made up by the loop only when nothing else
// is waiting. The numbering is stable so that logs and tests can show it.

#include <cstdint>
#include <string>

#include "platform/rect.h"

namespace platform {

// A window of the layer. The handle is opaque and never reused: a handle that outlived its window
// is simply no longer a window, and every operation on it fails without effect.
struct Win;

enum class MsgKind : uint32_t {
    Null = 0,

    // Life of a window (sent).
    Create = 1,     // data = the create parameter; a result of -1 refuses the creation
    Destroy = 2,    // the window and its children still exist
    NcDestroy = 3,  // last message; the children are gone already
    Close = 4,      // a request to close; the default procedure destroys the window

    // Geometry and state (sent).
    Move = 10,            // pt = client-area origin (parent's client coordinates, or the screen)
    Size = 11,            // pt = (client width, client height)
    ShowWindow = 12,      // code = 1 shown, 0 hidden
    Enable = 13,          // code = 1 enabled, 0 disabled
    Activate = 14,        // code = 1 activated, 0 deactivated; source = the other window
    MdiActivate = 15,     // source = the child deactivated, param = the child activated
    SetFocus = 16,        // source = the window that lost the focus
    KillFocus = 17,       // source = the window that receives the focus (may be null)
    CaptureChanged = 18,  // source = the window that takes the capture (may be null)

    // Painting.
    Paint = 20,       // made up when the window has an update region; use beginPaint/endPaint
    EraseBkgnd = 21,  // sent by beginPaint; data = the PaintSession; nonzero result = erased

    // Keyboard (queued, to the focus window).
    KeyDown = 30,     // key, ch = the character the key types (0 none), mods
    KeyUp = 31,       // key, mods
    SysKeyDown = 32,  // as KeyDown, with Alt held (or F10)
    SysKeyUp = 33,
    Char = 34,       // ch; posted by translate() for a KeyDown that types a character
    SysChar = 35,    // ch; posted by translate() for a SysKeyDown
    ImeResult = 36,  // ch = one character of text committed by an input method

    // Pointer (queued, to the window under the pointer or the capture window). One contiguous
    // range, MouseFirst to MouseLast, so that loops can drop them together; MouseLeave lies
    // outside it on purpose, as the loops that drop or stop at pointer messages expect.
    MouseMove = 40,  // pt = client coordinates, screenPt, mods with the buttons held
    LButtonDown = 41,
    LButtonUp = 42,
    LButtonDblClk = 43,  // only for classes with ClassStyle::DoubleClicks
    RButtonDown = 44,
    RButtonUp = 45,
    RButtonDblClk = 46,
    MButtonDown = 47,
    MButtonUp = 48,
    MButtonDblClk = 49,
    Wheel = 50,       // wheel = delta, +120 a notch away from the user; pt as for moves
    HWheel = 51,      // wheel = delta, +120 a notch to the right
    MouseLeave = 60,  // the pointer left a window that asked with trackLeave()

    // Commands and notifications.
    Command = 70,     // id, code = notification code, value, source = the control
    SysCommand = 71,  // code = a SysCmd value; ch = the key of SysCmd::KeyMenu
    HScroll = 72,     // code = scroll code, value = position, source = the scroll bar
    VScroll = 73,
    InitMenu = 74,  // data = the menu about to open
    Timer = 75,     // id = timer id, time = now; a timer with a callback calls it instead

    // Control requests (sent, except where a caller posts one).
    SetText = 80,    // data = const std::string* (UTF-8): the window's text becomes it
    SetFont = 81,    // data = const Font*: the control draws its text in that font
    EditSetSel = 82, // value = first byte, param = end byte (-1: to the end); value -1 deselects

    Quit = 90,  // value = exit code; ends the loop that takes it
    Call = 91,  // id = a call of EventLoop::postCall; dispatching it runs the call (made up)

    User = 0x8000,  // User + n: the program's own messages
};

inline constexpr MsgKind MouseFirst = MsgKind::MouseMove;
inline constexpr MsgKind MouseLast = MsgKind::HWheel;
inline constexpr MsgKind KeyFirst = MsgKind::KeyDown;
inline constexpr MsgKind KeyLast = MsgKind::ImeResult;

constexpr MsgKind userMsg(uint32_t n) {
    return MsgKind(uint32_t(MsgKind::User) + n);
}
constexpr bool inRange(MsgKind k, MsgKind first, MsgKind last) {
    return uint32_t(k) >= uint32_t(first) && uint32_t(k) <= uint32_t(last);
}
constexpr bool isMouseMsg(MsgKind k) {
    return inRange(k, MouseFirst, MouseLast);
}
constexpr bool isKeyMsg(MsgKind k) {
    return inRange(k, KeyFirst, KeyLast);
}

// Modifier keys and mouse buttons held when a message was made (Msg::mods).
namespace Mod {
inline constexpr uint32_t Shift = 1;
inline constexpr uint32_t Ctrl = 2;
inline constexpr uint32_t Alt = 4;
inline constexpr uint32_t LButton = 8;
inline constexpr uint32_t RButton = 16;
inline constexpr uint32_t MButton = 32;
// Key messages only: the key is on the numeric keypad (its Enter is the main Return otherwise).
inline constexpr uint32_t Keypad = 64;
inline constexpr uint32_t Keys = Shift | Ctrl | Alt;
inline constexpr uint32_t Buttons = LButton | RButton | MButton;
}  // namespace Mod

// Codes of SysCommand messages.
namespace SysCmd {
inline constexpr int Close = 1;
inline constexpr int KeyMenu = 2;  // Alt with a key (ch), or Alt alone (ch 0)
inline constexpr int Minimize = 3;
inline constexpr int Maximize = 4;
inline constexpr int Restore = 5;
}  // namespace SysCmd

// Codes of HScroll and VScroll messages (what the user did with the scroll bar).
namespace ScrollCode {
inline constexpr int LineUp = 0;  // line up or left
inline constexpr int LineDown = 1;
inline constexpr int PageUp = 2;
inline constexpr int PageDown = 3;
inline constexpr int ThumbPosition = 4;  // the thumb was released at value
inline constexpr int ThumbTrack = 5;     // the thumb is being dragged through value
inline constexpr int Top = 6;
inline constexpr int Bottom = 7;
inline constexpr int EndScroll = 8;
}  // namespace ScrollCode

struct Msg {
    MsgKind kind = MsgKind::Null;
    Win* win = nullptr;     // the window the message is for (null for a loop-wide message)
    Point pt{};             // see the kind; client coordinates of win for pointer messages
    Point screenPt{};       // pointer position on the screen when the message was made
    int key = 0;            // key code (platform/ui/key.h) of key messages
    char32_t ch = 0;        // character of Char, SysChar, ImeResult; typed character of KeyDown
    uint32_t mods = 0;      // Mod bits held when the message was made
    int wheel = 0;          // wheel delta
    int id = 0;             // command id, timer id, or free for User messages
    int code = 0;           // notification, scroll, activation, show or SysCommand code
    int value = 0;          // command value, scroll position, exit code of Quit
    Win* source = nullptr;  // the other window concerned (control, focus partner, ...)
    intptr_t param = 0;     // free integer payload
    void* data = nullptr;   // pointer payload (create parameter, paint session, menu)
    uint32_t time = 0;      // tick count when the message was posted or the input happened
};

// A window procedure. It answers every message sent or dispatched to its windows; what it does
// not handle itself it passes to defProc.
using WinProc = intptr_t (*)(Win* win, Msg& msg);

// The default handling: Paint validates through a paint session, EraseBkgnd fills with the class
// background when there is one, Close destroys the window, Activate gives the activated window
// the focus unless the focus is inside it already, SysChar becomes SysCommand KeyMenu, a wheel
// message goes on to the parent. Everything else answers 0.
intptr_t defProc(Win* win, Msg& msg);

// Calls a procedure (for example the one a subclassing procedure replaced) on a message.
intptr_t callProc(WinProc proc, Win* win, Msg& msg);

// The kind's name ("LButtonDown", "User+3"), for logs and test messages.
std::string msgKindName(MsgKind kind);

}  // namespace platform
