#include "platform/beep.h"

#include <unistd.h>

#include <atomic>
#include <utility>

namespace platform {

namespace {
BeepHandler& handlerSlot() {
    static BeepHandler handler;
    return handler;
}
std::atomic<int> beeps{0};
}  // namespace

void beep() {
    ++beeps;
    if (BeepHandler& handler = handlerSlot()) {
        handler();
    } else if (isatty(STDERR_FILENO)) {
        [[maybe_unused]] ssize_t written = write(STDERR_FILENO, "\a", 1);
    }
}

BeepHandler setBeepHandler(BeepHandler handler) { return std::exchange(handlerSlot(), std::move(handler)); }

int beepCount() { return beeps; }

}  // namespace platform
