#include "toolkit/window/vq_busy_cursor.h"

#include <atomic>
#include <thread>

#include "platform/ui/cursor.h"
#include "platform/ui/resources.h"

namespace {

constexpr int kNothingPending = 0;
constexpr int kArrowPending = -1;

std::thread::id interfaceThread;
std::atomic<int> pending{kNothingPending};

void showNow(int cursorId) {
    if (cursorId == kArrowPending) {
        platform::setCursor(platform::Cursor::of(platform::StdCursor::Arrow));
    } else if (platform::Resources::cursor(cursorId)) {
        platform::setCursor(platform::Cursor::fromResource(cursorId));
    } else {
        platform::setCursor(platform::Cursor::of(platform::StdCursor::Wait));
    }
}

void request(int cursorId) {
    if (std::this_thread::get_id() == interfaceThread) {
        pending.store(kNothingPending);
        showNow(cursorId);
    } else {
        pending.store(cursorId);
    }
}

}  // namespace

vqBusyCursorDisplay::vqBusyCursorDisplay() {
    interfaceThread = std::this_thread::get_id();
    pending.store(kNothingPending);
}

void vqBusyCursorDisplay::showCursor(int cursorId) {
    request(cursorId);
}

void vqBusyCursorDisplay::restoreArrow() {
    request(kArrowPending);
}

void vqApplyPendingBusyCursor() {
    int id = pending.exchange(kNothingPending);
    if (id != kNothingPending) showNow(id);
}
