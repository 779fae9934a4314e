#include "platform/ui/msg.h"

#include "platform/ui/key.h"
#include "platform/ui/menu.h"
#include "platform/ui/paint.h"
#include "platform/ui/ui_state.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"

namespace platform {

intptr_t defProc(Win* win, Msg& msg) {
    switch (msg.kind) {
        case MsgKind::Paint: {
            PaintSession session = beginPaint(win);
            endPaint(session);
            return 0;
        }
        case MsgKind::EraseBkgnd: {
            auto* session = static_cast<PaintSession*>(msg.data);
            return session && detail::paintBackground(win, *session) ? 1 : 0;
        }
        case MsgKind::Close:
            destroyWin(win);
            return 0;
        case MsgKind::SetText:
            if (auto* text = static_cast<const std::string*>(msg.data)) setWinText(win, *text);
            return 1;
        case MsgKind::Activate: {
            Win* focus = focusWin();
            if (msg.code != 0 && focus != win && !isDescendant(win, focus)) setFocus(win);
            return 0;
        }
        case MsgKind::SysChar: {
            Msg m{.kind = MsgKind::SysCommand, .ch = msg.ch, .code = SysCmd::KeyMenu};
            return detail::sendTo(win, m);
        }
        case MsgKind::SysKeyDown:
            // F10 enters the menu bar as Alt alone does.
            if (msg.key == Key::function(10) && !(msg.mods & (Mod::Ctrl | Mod::Alt))) {
                Msg m{.kind = MsgKind::SysCommand, .code = SysCmd::KeyMenu};
                return detail::sendTo(win, m);
            }
            return 0;
        case MsgKind::SysCommand:
            if (msg.code == SysCmd::Close) {
                Msg m{.kind = MsgKind::Close};
                detail::sendTo(win, m);
            } else if (msg.code == SysCmd::KeyMenu) {
                // The menu bar is the top-level window's: a child hands the key up to it.
                Win* top = topLevelOf(win);
                if (top && top != win) return detail::sendTo(top, msg);
                MenuBar::openByKey(win, msg.ch);
            }
            return 0;
        case MsgKind::Wheel:
        case MsgKind::HWheel: {
            // Unhandled wheel turns go up to the parent, which may scroll.
            Win* parent = parentOf(win);
            if (!parent) return 0;
            Msg m = msg;
            m.pt = mapPoint(win, parent, msg.pt);
            return detail::sendTo(parent, m);
        }
        default:
            return 0;
    }
}

intptr_t callProc(WinProc proc, Win* win, Msg& msg) {
    if (!isWin(win)) return 0;
    msg.win = win;
    return proc ? proc(win, msg) : defProc(win, msg);
}

std::string msgKindName(MsgKind kind) {
    switch (kind) {
#define TOLBRENT_MSG_NAME(k) \
    case MsgKind::k:         \
        return #k;
        TOLBRENT_MSG_NAME(Null)
        TOLBRENT_MSG_NAME(Create)
        TOLBRENT_MSG_NAME(Destroy)
        TOLBRENT_MSG_NAME(NcDestroy)
        TOLBRENT_MSG_NAME(Close)
        TOLBRENT_MSG_NAME(Move)
        TOLBRENT_MSG_NAME(Size)
        TOLBRENT_MSG_NAME(ShowWindow)
        TOLBRENT_MSG_NAME(Enable)
        TOLBRENT_MSG_NAME(Activate)
        TOLBRENT_MSG_NAME(MdiActivate)
        TOLBRENT_MSG_NAME(SetFocus)
        TOLBRENT_MSG_NAME(KillFocus)
        TOLBRENT_MSG_NAME(CaptureChanged)
        TOLBRENT_MSG_NAME(Paint)
        TOLBRENT_MSG_NAME(EraseBkgnd)
        TOLBRENT_MSG_NAME(KeyDown)
        TOLBRENT_MSG_NAME(KeyUp)
        TOLBRENT_MSG_NAME(SysKeyDown)
        TOLBRENT_MSG_NAME(SysKeyUp)
        TOLBRENT_MSG_NAME(Char)
        TOLBRENT_MSG_NAME(SysChar)
        TOLBRENT_MSG_NAME(ImeResult)
        TOLBRENT_MSG_NAME(MouseMove)
        TOLBRENT_MSG_NAME(LButtonDown)
        TOLBRENT_MSG_NAME(LButtonUp)
        TOLBRENT_MSG_NAME(LButtonDblClk)
        TOLBRENT_MSG_NAME(RButtonDown)
        TOLBRENT_MSG_NAME(RButtonUp)
        TOLBRENT_MSG_NAME(RButtonDblClk)
        TOLBRENT_MSG_NAME(MButtonDown)
        TOLBRENT_MSG_NAME(MButtonUp)
        TOLBRENT_MSG_NAME(MButtonDblClk)
        TOLBRENT_MSG_NAME(Wheel)
        TOLBRENT_MSG_NAME(HWheel)
        TOLBRENT_MSG_NAME(MouseLeave)
        TOLBRENT_MSG_NAME(Command)
        TOLBRENT_MSG_NAME(SysCommand)
        TOLBRENT_MSG_NAME(HScroll)
        TOLBRENT_MSG_NAME(VScroll)
        TOLBRENT_MSG_NAME(InitMenu)
        TOLBRENT_MSG_NAME(Timer)
        TOLBRENT_MSG_NAME(SetText)
        TOLBRENT_MSG_NAME(SetFont)
        TOLBRENT_MSG_NAME(EditSetSel)
        TOLBRENT_MSG_NAME(Quit)
        TOLBRENT_MSG_NAME(Call)
        TOLBRENT_MSG_NAME(User)
#undef TOLBRENT_MSG_NAME
    }
    uint32_t n = uint32_t(kind);
    if (n > uint32_t(MsgKind::User)) return "User+" + std::to_string(n - uint32_t(MsgKind::User));
    return "Msg" + std::to_string(n);
}

}  // namespace platform
