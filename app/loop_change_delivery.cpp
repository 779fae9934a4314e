#include "app/loop_change_delivery.h"

#include "platform/ui/event_loop.h"

LoopChangeDelivery::~LoopChangeDelivery() {
    if (call_ > 0) platform::EventLoop::cancelCall(call_);
}

void LoopChangeDelivery::hold(bool held) {
    held_ = held;
    if (held_ || !waiting_) return;
    ChangeAnnouncer* announcer = waiting_;
    waiting_ = nullptr;
    requestDelivery(*announcer);
}

void LoopChangeDelivery::requestDelivery(ChangeAnnouncer& announcer) {
    if (held_) {
        waiting_ = &announcer;
        return;
    }
    if (call_ > 0) return;
    call_ = platform::EventLoop::postCall([this, &announcer] {
        call_ = 0;
        if (held_) {
            waiting_ = &announcer;
            return;
        }
        announcer.deliver();
    });
    // Without a running loop nothing would ever deliver: deliver now rather than lose the notices.
    if (call_ <= 0) announcer.deliver();
}
