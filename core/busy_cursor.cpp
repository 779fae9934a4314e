#include "core/busy_cursor.h"

namespace {
std::atomic<BusyCursorDisplay*> installedDisplay{nullptr};
}

BusyCursor::BusyCursor(bool showNow, bool progressStyle, int)
    : firstCursorId_(progressStyle ? kProgressFirstCursorId : kPlainFirstCursorId) {
    if (showNow) {
        if (BusyCursorDisplay* display = installedDisplay) display->showCursor(currentCursorId());
    }
}

BusyCursor::~BusyCursor() {
    if (BusyCursorDisplay* display = installedDisplay) display->restoreArrow();
}

void BusyCursor::advance(int step) {
    int previous = frame_.load();
    int next;
    do {
        // The step is reduced first, so no step can overflow the sum.
        next = (previous + step % kFrameCount + kFrameCount) % kFrameCount;
    } while (!frame_.compare_exchange_weak(previous, next));
    if (BusyCursorDisplay* display = installedDisplay) display->showCursor(firstCursorId_ + next);
}

int BusyCursor::currentCursorId() const { return firstCursorId_ + frame_; }

BusyCursorDisplay* BusyCursor::setDisplay(BusyCursorDisplay* display) {
    return installedDisplay.exchange(display);
}
