// Building the event record of a layer message.

#include "toolkit/window/vq_event.h"

#include <strings.h>

#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "platform/ui/window.h"
#include "platform/ui/window_focus.h"
#include "toolkit/window/vq_window.h"

using platform::MsgKind;

namespace {

// Kept as two 16-bit coordinates, as the pointer position of the messages it comes from.
int16_t lastMouseX = 0;
int16_t lastMouseY = 0;

// The scroll codes 0 to 4 (line up, line down, page up, page down, thumb position).
constexpr int kScrollTypes[5] = {kEventScrollLineUp, kEventScrollLineDown, kEventScrollPageUp,
                                 kEventScrollPageDown, kEventScrollToPosition};

void buildCommand(vqEvent& e, const platform::Msg& m) {
    e.type = kEventCommand;
    e.id = m.id;
    switch (m.code) {
        case 3:
        case 7:
        case 8:
        case 9:
            e.type = kEventIgnored;  // notifications the toolkit does not answer
            return;
        case 0:
            // Native buttons never keep the focus: it goes back to the receiving window's host.
            if (e.window && m.source &&
                strcasecmp(platform::winClassName(m.source).c_str(), "button") == 0) {
                platform::setFocus(e.window->getWindowedHost()->getNativeHandle());
            }
            e.data = vqCommandData{m.value};
            return;
        case 1:
            if (auto* menu = dynamic_cast<vqSelectedValueSource*>(vqWindowFromNative(m.source))) {
                e.data = vqCommandData{menu->getSelectedValue()};
                return;
            }
            break;
        default:
            break;
    }
    // A command that names no control carries its value itself (menus, shortcuts, code).
    e.data = vqCommandData{m.source ? kEventNoValue : m.value};
}

void buildScroll(vqEvent& e, const platform::Msg& m) {
    vqWindow* bar = vqWindowFromNative(m.source);
    if (!bar) {
        e.type = kEventIgnored;
        return;
    }
    e.id = bar->getId();
    if (m.code < 0 || m.code > 4) return;  // other codes stay type 22
    e.type = kScrollTypes[m.code];
    e.data = vqScrollData{e.type == kEventScrollToPosition ? m.value : kEventNoValue};
}

}  // namespace

vqPoint vqGetLastMousePoint() {
    return {lastMouseX, lastMouseY};
}

vqEvent::vqEvent() = default;

vqEvent::vqEvent(vqWindow* w, const platform::Msg& m) {
    window = w;
    point.set(int16_t(m.pt.x), int16_t(m.pt.y));
    altDown = platform::isKeyDown(platform::Key::Alt);
    controlDown = platform::isKeyDown(platform::Key::Ctrl);
    shiftDown = platform::isKeyDown(platform::Key::Shift);
    type = kEventOther;
    if (w) id = w->getId();

    bool pointerOwn = m.kind == MsgKind::MouseMove || m.kind == MsgKind::LButtonDown ||
                      m.kind == MsgKind::LButtonUp;
    if (pointerOwn) {
        lastMouseX = int16_t(point.x);
        lastMouseY = int16_t(point.y);
    } else {
        point.set(lastMouseX, lastMouseY);
    }

    switch (m.kind) {
        case MsgKind::LButtonUp:
            type = kEventMouseUp;
            break;
        case MsgKind::LButtonDown:
            type = kEventMouseDown;
            break;
        case MsgKind::MouseMove:
            type = kEventMouseMove;
            // A MouseLeave follows when the pointer leaves the native window.
            if (w) platform::trackLeave(w->getNativeHandle());
            break;
        case MsgKind::MouseLeave:
            type = kEventMouseLeave;
            break;
        case MsgKind::LButtonDblClk:
            type = kEventDoubleClick;
            break;
        case MsgKind::Command:
            buildCommand(*this, m);
            break;
        case MsgKind::Paint:
            type = kEventPaint;
            break;
        case MsgKind::EraseBkgnd:
            type = kEventEraseBackground;
            break;
        case MsgKind::Destroy:
            type = kEventDestroy;
            break;
        case MsgKind::Size:
            type = kEventResize;
            break;
        case MsgKind::KeyDown:
        case MsgKind::SysKeyDown:
            type = kEventKeyDown;
            data = vqKeyData{m.key};
            break;
        case MsgKind::KeyUp:
            type = kEventKeyUp;
            data = vqKeyData{m.key};
            break;
        case MsgKind::Create:
            type = kEventCreate;
            break;
        case MsgKind::HScroll:
        case MsgKind::VScroll:
            buildScroll(*this, m);
            break;
        case MsgKind::Wheel:
            type = w ? kEventWheel : kEventIgnored;
            data = vqWheelData{0.0f, -float(m.wheel) / 120.0f};
            break;
        case MsgKind::KillFocus:
            type = kEventFocusLost;
            break;
        default:
            if (m.kind == kToolkitCommandMsg) {
                type = kEventCommand;
                id = m.id;
                data = vqCommandData{m.value};
            }
            break;
    }
    if (type == kEventOther) data = vqLayerData{&m};
}

int vqEvent::keyCode() const {
    const vqKeyData* k = get<vqKeyData>();
    return k ? k->key : 0;
}

int vqEvent::commandValue() const {
    const vqCommandData* c = get<vqCommandData>();
    return c ? c->value : kEventNoValue;
}

const platform::Msg* vqEvent::layerMessage() const {
    const vqLayerData* l = get<vqLayerData>();
    return l ? l->msg : nullptr;
}

int vqEvent::setResult(int r) {
    result = r;
    return r;
}
