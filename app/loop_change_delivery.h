#pragma once
// Delivers the document's change announcements once per turn of the event loop: the first
// notice of a delivery starts a loop timer that is due at once, and when the loop takes it every
// notice announced meanwhile (a whole command's, coalesced) goes to the listeners together.

#include "core/change_notices.h"

class LoopChangeDelivery : public ChangeAnnouncer::DeliveryRequest {
  public:
    LoopChangeDelivery() = default;
    LoopChangeDelivery(const LoopChangeDelivery&) = delete;
    LoopChangeDelivery& operator=(const LoopChangeDelivery&) = delete;
    ~LoopChangeDelivery() override;

    void requestDelivery(ChangeAnnouncer& announcer) override;
    bool isScheduled() const { return timer_ > 0; }

  private:
    int timer_ = 0;
};
