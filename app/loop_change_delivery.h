#pragma once
// Delivers the document's change announcements once per turn of the event loop, and before every
// paint. The first notice of a delivery posts a call to the loop, and when the loop runs it (at its
// next turn, before the next input is taken) every notice announced meanwhile (a whole command's,
// coalesced) goes to the listeners together. So the user's next click or key always meets panels
// and views that have caught up with the last command, however much input is already waiting.
// A paint that comes first (a window painted at once by a command, a nested loop's paint) delivers
// what waits before anything draws, so no view or panel ever paints a state older than the model.

#include "core/change_notices.h"

#include <functional>

class LoopChangeDelivery : public ChangeAnnouncer::DeliveryRequest {
  public:
    // Takes the layer's before-paint call for its life (giving the one it replaced back after).
    LoopChangeDelivery();
    LoopChangeDelivery(const LoopChangeDelivery&) = delete;
    LoopChangeDelivery& operator=(const LoopChangeDelivery&) = delete;
    ~LoopChangeDelivery() override;

    void requestDelivery(ChangeAnnouncer& announcer) override;
    bool isScheduled() const { return call_ > 0; }

    // While held (a render stepping the document through its frames) nothing is delivered, not
    // even before a paint: the notices keep gathering, and letting go schedules their delivery,
    // all together.
    void hold(bool held);
    // The same for the program's start: a document opened before the workspace is made is news
    // for the workspace's panels, which take the document when they hear of its replacement. The
    // frame window paints before they exist, and would deliver that news to no panel: the
    // notices wait until the workspace has its panels. Apart from a render's hold.
    void waitForWorkspace(bool waiting);
    bool isHeld() const { return held_ || awaitingWorkspace_; }

  private:
    // A hold or the wait for the workspace changed: what waits is scheduled once neither stops it.
    void resumeIfFree();
    // What waits is delivered now (before a paint), in place of the loop's turn.
    void deliverBeforePaint();

    int call_ = 0;
    bool held_ = false;
    bool awaitingWorkspace_ = false;
    // The announcer whose notices wait for the loop's turn or for the hold to end.
    ChangeAnnouncer* waiting_ = nullptr;
    std::function<void()> replacedBeforePaint_;
};
