#include "platform/ui/backend_headless.h"

#include "platform/clock.h"

namespace platform {

bool HeadlessBackend::wait(uint32_t timeoutMs) {
    if (idle_) {
        // The handler may replace itself; keep it alive while it runs.
        std::function<bool()> handler = idle_;
        if (handler()) return true;
    }
    if (timeoutMs == WaitForever) return false;
    sleepMs(timeoutMs);
    return true;
}

}  // namespace platform
