#include "app/loop_change_delivery.h"

#include <utility>

#include "platform/ui/event_loop.h"
#include "platform/ui/paint.h"

LoopChangeDelivery::LoopChangeDelivery()
    : replacedBeforePaint_(platform::setBeforePaint([this] { deliverBeforePaint(); })) {}

LoopChangeDelivery::~LoopChangeDelivery() {
    if (call_ > 0) platform::EventLoop::cancelCall(call_);
    platform::setBeforePaint(std::move(replacedBeforePaint_));
}

void LoopChangeDelivery::hold(bool held) {
    held_ = held;
    resumeIfFree();
}

void LoopChangeDelivery::waitForWorkspace(bool waiting) {
    awaitingWorkspace_ = waiting;
    resumeIfFree();
}

void LoopChangeDelivery::resumeIfFree() {
    if (isHeld() || !waiting_) return;
    ChangeAnnouncer* announcer = waiting_;
    waiting_ = nullptr;
    requestDelivery(*announcer);
}

void LoopChangeDelivery::requestDelivery(ChangeAnnouncer& announcer) {
    waiting_ = &announcer;
    if (isHeld() || call_ > 0) return;
    call_ = platform::EventLoop::postCall([this] {
        call_ = 0;
        if (isHeld() || !waiting_) return;
        ChangeAnnouncer* announcer = std::exchange(waiting_, nullptr);
        announcer->deliver();
    });
    // Without a running loop nothing would ever deliver: deliver now rather than lose the notices.
    if (call_ <= 0) std::exchange(waiting_, nullptr)->deliver();
}

void LoopChangeDelivery::deliverBeforePaint() {
    if (isHeld() || !waiting_) return;
    if (call_ > 0) platform::EventLoop::cancelCall(std::exchange(call_, 0));
    std::exchange(waiting_, nullptr)->deliver();
}
