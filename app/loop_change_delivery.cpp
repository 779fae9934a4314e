#include "app/loop_change_delivery.h"

#include "platform/ui/event_loop.h"

LoopChangeDelivery::~LoopChangeDelivery() {
    if (timer_ > 0) platform::EventLoop::killTimer(nullptr, timer_);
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
    if (timer_ > 0) return;
    timer_ = platform::EventLoop::setTimer(nullptr, 0, 1,
                                           [this, &announcer](platform::Win*, int id, uint32_t) {
                                               platform::EventLoop::killTimer(nullptr, id);
                                               timer_ = 0;
                                               if (held_) {
                                                   waiting_ = &announcer;
                                                   return;
                                               }
                                               announcer.deliver();
                                           });
    // Without a loop timer nothing would ever deliver: deliver now rather than lose the notices.
    if (timer_ <= 0) announcer.deliver();
}
