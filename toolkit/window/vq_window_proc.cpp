// The toolkit's window procedures and the dispatch of a message to a vqWindow's operations.

#include "toolkit/window/vq_window_proc.h"

#include "platform/ui/event_loop.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "platform/ui/mdi.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_keys.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_window.h"

using platform::Msg;
using platform::MsgKind;
using platform::Win;
namespace Key = platform::Key;

namespace {

vqWindow* activeWindow = nullptr;
int activeAux = 0;

bool ctrlDown() {
    return platform::isKeyDown(Key::Ctrl);
}

// Navigation keys that always reach onKeyDown, as 1000 + their code.
bool isNavigationKey(int key) {
    return key == Key::Tab || (key >= Key::PageUp && key <= Key::Down) || key == Key::Delete;
}

bool isDigitKey(int key) {
    return key >= Key::digit(0) && key <= Key::digit(9);
}

// An ordinary window's key rewriting of a KeyDown or SysKeyDown; false when the key makes no
// event.
bool rewriteKeyDown(Msg& msg) {
    if (isNavigationKey(msg.key) ||
        ((isDigitKey(msg.key) || msg.key == Key::NumMul) && ctrlDown())) {
        msg.key += vqkeys::kNavigationOffset;
        return true;
    }
    return false;
}

// A character becomes a key-down event carrying it; with Ctrl, 1 to 26 become 'a' to 'z'.
void charToKeyDown(Msg& msg) {
    int c = int(msg.ch);
    if (ctrlDown() && c >= 1 && c <= 26) c += 96;
    msg.kind = MsgKind::KeyDown;
    msg.key = c;
}

// The control characters a multiple-document window turns into letters, Ctrl held or not.
int mdiLetterOf(int c) {
    switch (c) {
        case 26:
            return 'z';
        case 25:
            return 'y';
        case 3:
            return 'c';
        case 24:
            return 'x';
        case 22:
            return 'v';
        case 1:
            return 'a';
        case 14:
            return 'n';
        case 15:
            return 'o';
        case 6:
            return 'f';
        case 12:
            return 'l';
        case 5:
            return 'e';
        case 9:
            return 'i';
        case 16:
            return 'p';
        case 20:
            return 't';
        default:
            return c;
    }
}

void recordActivation(Win* win, const Msg& msg, bool raise) {
    activeWindow = nullptr;
    activeAux = 0;
    if (msg.code != 0) {
        if (raise) platform::raiseWin(win);
        activeWindow = vqWindowFromNative(win);
    } else if (msg.source) {
        activeWindow = vqWindowFromNative(win);
    }
}

// Answers the dispatch's result, or the default procedure's when the operation let it run.
intptr_t dispatchOrDefault(vqWindow* object, Win* win, Msg& msg,
                           platform::WinProc fallback = &platform::defProc) {
    intptr_t result = 1;
    if (object && !vqDispatchEvent(object, msg, &result)) return result;
    return fallback(win, msg);
}

}  // namespace

bool vqDispatchBuiltEvent(vqWindow* w, vqEvent& e) {
    if (!w || e.type < 1 || e.type > 22) return true;
    switch (e.type) {
        case kEventMouseUp:
            return w->onMouseUp(e);
        case kEventMouseDown:
            return w->onMouseDown(e);
        case kEventMouseMove:
            return w->onMouseMove(e);
        case kEventMouseLeave:
            if (vqIsMouseButtonDown()) return true;
            e.point.set(-100, -100);
            return w->onMouseMove(e);
        case kEventDoubleClick:
            return w->onDoubleClick(e);
        case kEventCommand:
            return e.id > 0 ? w->onCommand(e) : true;
        case kEventPaint: {
            if (w->isHidden()) return true;
            std::shared_ptr<const bool> alive = w->lifeToken();
            w->draw(e);
            // What is drawn through this window shows over what it painted.
            if (*alive) w->paintWindowlessChildren();
            return true;
        }
        case kEventEraseBackground:
            return false;
        case kEventDestroy:
            return w->onDestroy(e);
        case kEventResize:
            return w->isCreated() ? w->onResize(e) : true;
        case kEventKeyDown:
            return w->onKeyDown(e);
        case kEventKeyUp:
            return w->onKeyUp(e);
        case kEventCreate:
            return w->onCreate(e);
        case kEventScrollLineDown:
        case kEventScrollLineUp:
        case kEventScrollPageDown:
        case kEventScrollPageUp:
        case kEventScrollToPosition:
            return w->onCommand(e);
        case kEventScrollJump:
            return true;
        case kEventWheel: {
            const vqWheelData* wheel = e.get<vqWheelData>();
            return wheel ? w->onMouseWheel(wheel->dx, wheel->dy) : true;
        }
        case kEventFocusLost:
            w->onFocusLost();
            return false;
        default:
            break;
    }
    // Alt+Space would open the system menu: the toolkit's windows have none.
    const Msg* layer = e.layerMessage();
    if (layer && layer->kind == MsgKind::SysCommand && layer->code == platform::SysCmd::KeyMenu &&
        layer->ch == U' ') {
        return false;
    }
    return w->onOtherMessage(e);
}

bool vqDispatchEvent(vqWindow* w, const Msg& msg, intptr_t* result) {
    vqEvent e(w, msg);
    e.result = int(*result);
    bool answer = vqDispatchBuiltEvent(w, e);
    *result = e.result;
    return answer;
}

intptr_t vqWindowProc(Win* win, Msg& original) {
    Msg msg = original;
    switch (msg.kind) {
        case MsgKind::Activate:
            recordActivation(win, msg, true);
            break;
        case MsgKind::ImeResult:
            // Only what is one character of the interface's 16-bit text becomes a character.
            if (msg.ch == 0 || msg.ch > 0xFFFF) return platform::defProc(win, msg);
            charToKeyDown(msg);
            break;
        case MsgKind::KeyDown:
        case MsgKind::SysKeyDown:
            if (!rewriteKeyDown(msg)) return platform::defProc(win, msg);
            break;
        case MsgKind::Char:
            charToKeyDown(msg);
            break;
        case MsgKind::Create:
            if (msg.data) platform::setProp(win, kWindowPropertyName, msg.data);
            break;
        case MsgKind::Destroy:
        case MsgKind::NcDestroy:
            if (platform::getProp(win, kWindowPropertyName)) {
                platform::setProp(win, kWindowPropertyName, nullptr);
            }
            return platform::defProc(win, msg);
        default:
            break;
    }
    return dispatchOrDefault(vqWindowFromNative(win), win, msg);
}

intptr_t vqMDIWindowProc(Win* win, Msg& original) {
    Msg msg = original;
    vqWindow* object = vqWindowFromNative(win);
    switch (msg.kind) {
        case MsgKind::KeyDown:
            if (isNavigationKey(msg.key) || isDigitKey(msg.key)) {
                msg.key += vqkeys::kNavigationOffset;
            } else {
                return platform::defProc(win, msg);
            }
            break;
        case MsgKind::Char:
            msg.kind = MsgKind::KeyDown;
            msg.key = mdiLetterOf(int(msg.ch));
            break;
        case MsgKind::LButtonUp:
            if (object) {
                // The host hears of a press where the release happened.
                vqWindow* host = object->getWindowedHost();
                Win* hostWin = host ? host->getNativeHandle() : nullptr;
                Msg press = msg;
                press.kind = MsgKind::LButtonDown;
                press.pt = platform::mapPoint(win, hostWin, msg.pt);
                platform::EventLoop::post(hostWin, press);
            }
            break;
        case MsgKind::Create:
            if (msg.data) {
                platform::setProp(win, kWindowPropertyName, msg.data);
                object = vqWindowFromNative(win);
            }
            break;
        case MsgKind::Activate:
            recordActivation(win, msg, false);
            break;
        case MsgKind::MdiActivate:
            activeWindow = nullptr;
            activeAux = 0;
            if ((msg.source || msg.param) && object && !object->getParent()) activeWindow = object;
            break;
        default:
            break;
    }
    if (!object) return platform::defMdiChildProc(win, msg);
    // While a modal loop keeps it disabled, nothing reaches the window.
    if (!platform::isEnabled(win)) return 1;
    if ((msg.kind == MsgKind::KeyDown || msg.kind == MsgKind::KeyUp ||
         msg.kind == MsgKind::SysKeyUp) &&
        !platform::isVisible(vqGetFrameWindow())) {
        return platform::defMdiChildProc(win, msg);
    }
    return dispatchOrDefault(object, win, msg, &platform::defMdiChildProc);
}

void vqWindow::sendCommand(int id, int value) {
    vqEvent e;
    e.window = this;
    e.id = id;
    e.data = vqCommandData{value};
    e.type = kEventCommand;
    e.controlDown = platform::isKeyDown(Key::Ctrl);
    e.shiftDown = platform::isKeyDown(Key::Shift);
    e.altDown = platform::isKeyDown(Key::Alt);
    onCommand(e);
}

vqWindow* vqGetActiveWindow() {
    return activeWindow;
}

int vqGetActiveWindowAux() {
    return activeAux;
}

// The active-window record forgets a window that is being deleted.
void vqForgetActiveWindow(vqWindow* window) {
    if (activeWindow == window) activeWindow = nullptr;
}
