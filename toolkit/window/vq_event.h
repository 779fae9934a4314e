#pragma once
// vqEvent: the event record the toolkit's windows receive, built from a message of the window
// layer, and the numbering of its types. The window procedures (vq_window_proc.h) build one per
// message and hand it to one virtual operation of the window; the table of which type reaches
// which operation is in vqDispatchEvent.

#include <cstdint>

#include "core/vq_rect.h"
#include "platform/ui/msg.h"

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
    kEventScrollJump = 19,  // not produced by messages; scroll bars report it themselves
    kEventWheel = 20,
    kEventFocusLost = 21,
    kEventOther = 22,
};

// The value of an event whose message carries none.
inline constexpr int kEventNoValue = -10000;

// The toolkit's own command message: id = command id, value = command value. Controls and
// long-running code post it to reach a window's onCommand through the queue.
inline constexpr platform::MsgKind kToolkitCommandMsg = platform::userMsg(100);

class vqEvent {
  public:
    // An empty event: no window, type 22, point (0, 0), no modifiers, no message, id 0.
    vqEvent();
    // The event of a layer message for window (null when the message's window carries none).
    vqEvent(vqWindow* window, const platform::Msg& msg);
    vqEvent(const vqEvent& other) = default;
    vqEvent& operator=(const vqEvent& other) = default;
    virtual ~vqEvent() = default;

    virtual int setResult(int result);
    virtual int getResult() const { return result; }

    vqWindow* window = nullptr;
    int type = kEventOther;
    vqPoint point;
    bool controlDown = false;
    bool shiftDown = false;
    bool altDown = false;
    int key = 0;
    int id = 0;
    int value = kEventNoValue;
    int result = 1;
    // The layer message the event was built from: its kind (0 for a made-up event), a first and
    // a second parameter (key code of key messages; the device of drawOnDevice), and the message
    // itself (null for a made-up event). The message lives as long as the dispatch.
    uint32_t message = 0;
    uintptr_t wParam = 0;
    intptr_t lParam = 0;
    const platform::Msg* msg = nullptr;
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
