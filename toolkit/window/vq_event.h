#pragma once
// vqEvent: the event record the toolkit's windows receive, built from a message of the window
// layer, the numbering of its types and the data each type carries (a key, the wheel's turn, a
// scroll position, a command's value, the device to draw on, or for any other message the layer's
// message itself). The window procedures (vq_window_proc.h) build one per message and hand it to
// one virtual operation of the window; the table of which type reaches which operation is in
// vqDispatchEvent.

#include <cstdint>
#include <variant>

#include "core/vq_rect.h"
#include "platform/ui/msg.h"

class vqDevice;
class vqWindow;

// Event types.
enum vqEventType : int {
    kEventIgnored = 0,
    kEventMouseUp = 1,  // left button
    kEventMouseDown = 2,
    kEventMouseMove = 3,
    kEventMouseLeave = 4,
    kEventDoubleClick = 5,
    kEventCommand = 6,
    kEventPaint = 7,
    kEventEraseBackground = 8,
    kEventDestroy = 9,
    kEventResize = 10,
    kEventKeyDown = 11,
    kEventKeyUp = 12,
    kEventCreate = 13,
    kEventScrollLineDown = 14,
    kEventScrollLineUp = 15,
    kEventScrollPageDown = 16,
    kEventScrollPageUp = 17,
    kEventScrollToPosition = 18,
    kEventScrollJump = 19,  // not produced by messages (the toolkit's bars report a vqScrollStep)
    kEventWheel = 20,
    kEventFocusLost = 21,
    kEventOther = 22,
};

// The value of a command that carries none.
inline constexpr int kEventNoValue = -10000;

// The toolkit's own command message: id = command id, value = command value. Controls and
// long-running code post it to reach a window's onCommand through the queue.
inline constexpr platform::MsgKind kToolkitCommandMsg = platform::userMsg(100);

// What an event carries besides its window, id, point and modifier keys, by event type:
// Key events: the key code (key down: the toolkit's code, see vq_window_proc.h; key up: the
// plain key code).
struct vqKeyData {
    int key = 0;
};
// The wheel: notches turned, towards the user positive.
struct vqWheelData {
    float dx = 0;
    float dy = 0;
};
// Scroll events of a native scroll bar: its position (for scroll to position).
struct vqScrollData {
    int position = kEventNoValue;
};
// Commands: the command's value (kEventNoValue when it carries none).
struct vqCommandData {
    int value = kEventNoValue;
};
// drawOnDevice: the device to draw on, held by the caller.
struct vqDrawData {
    vqDevice* device = nullptr;
};
// Any other message (type 22): the layer's message as it came, alive for the dispatch.
struct vqLayerData {
    const platform::Msg* msg = nullptr;
};
using vqEventData = std::variant<std::monostate, vqKeyData, vqWheelData, vqScrollData,
                                 vqCommandData, vqDrawData, vqLayerData>;

class vqEvent {
  public:
    // An empty event: no window, type 22, point (0, 0), no modifiers, no data, id 0.
    vqEvent();
    // The event of a layer message for window (null when the message's window carries none).
    vqEvent(vqWindow* window, const platform::Msg& msg);
    vqEvent(const vqEvent& other) = default;
    vqEvent& operator=(const vqEvent& other) = default;
    virtual ~vqEvent() = default;

    virtual int setResult(int result);
    virtual int getResult() const { return result; }

    // The data when it is a T; null otherwise.
    template <typename T>
    const T* get() const {
        return std::get_if<T>(&data);
    }
    // The key of a key event; 0 for any other event.
    int keyCode() const;
    // The value of a command; kEventNoValue for any other event.
    int commandValue() const;
    // The layer message of an event of type 22; null for any other event.
    const platform::Msg* layerMessage() const;

    vqWindow* window = nullptr;
    int type = kEventOther;
    vqPoint point;
    bool controlDown = false;
    bool shiftDown = false;
    bool altDown = false;
    int id = 0;
    int result = 1;
    vqEventData data;
};

// The pointer position remembered from the last move, press or release, in the client
// coordinates of the window that received it; every other event carries it.
vqPoint vqGetLastMousePoint();

// Implemented by a toolkit control that reports a chosen value with its command notification
// (code 1), such as the pop-up menu; the event of that notification carries the value.
class vqSelectedValueSource {
  public:
    virtual ~vqSelectedValueSource() = default;
    virtual int getSelectedValue() = 0;
};
