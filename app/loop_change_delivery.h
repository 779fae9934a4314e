#pragma once
// Delivers the document's change announcements once per turn of the event loop: the first
// notice of a delivery posts a call to the loop, and when the loop runs it (at its next turn,
// before the next input is taken) every notice announced meanwhile (a whole command's,
// coalesced) goes to the listeners together. So the user's next click or key always meets panels
// and views that have caught up with the last command, however much input is already waiting.

#include "core/change_notices.h"

class LoopChangeDelivery : public ChangeAnnouncer::DeliveryRequest {
  public:
    LoopChangeDelivery() = default;
    LoopChangeDelivery(const LoopChangeDelivery&) = delete;
    LoopChangeDelivery& operator=(const LoopChangeDelivery&) = delete;
    ~LoopChangeDelivery() override;

    void requestDelivery(ChangeAnnouncer& announcer) override;
    bool isScheduled() const { return call_ > 0; }

    // While held (a render stepping the document through its frames) nothing is delivered: the
    // notices keep gathering, and letting go schedules their delivery, all together.
    void hold(bool held);
    bool isHeld() const { return held_; }

  private:
    int call_ = 0;
    bool held_ = false;
    // The announcer whose delivery waits for the hold to end.
    ChangeAnnouncer* waiting_ = nullptr;
};
