#include "core/busy_cursor.h"

#include "core/core_services.h"

BusyCursor::BusyCursor(bool showNow, bool progressStyle)
    : firstCursorId_(progressStyle ? kProgressFirstCursorId : kPlainFirstCursorId) {
    if (showNow) coreServices().showBusyCursor(currentCursorId());
}

BusyCursor::~BusyCursor() {
    coreServices().restoreArrowCursor();
}

void BusyCursor::advance(int step) {
    int previous = frame_.load();
    int next;
    do {
        // The step is reduced first, so no step can overflow the sum.
        next = (previous + step % kFrameCount + kFrameCount) % kFrameCount;
    } while (!frame_.compare_exchange_weak(previous, next));
    coreServices().showBusyCursor(firstCursorId_ + next);
}

int BusyCursor::currentCursorId() const { return firstCursorId_ + frame_; }
