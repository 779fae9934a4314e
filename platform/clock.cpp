#include "platform/clock.h"

#include <ctime>

namespace platform {

namespace {
TestClock* activeTestClock = nullptr;
}

uint32_t tickCount() {
    if (activeTestClock) return activeTestClock->ticks();
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    uint64_t ms = uint64_t(now.tv_sec) * 1000u + uint64_t(now.tv_nsec) / 1000000u;
    return uint32_t(ms);  // wraps every 49.7 days, as callers expect
}

double wallSeconds() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

void sleepMs(uint32_t milliseconds) {
    if (activeTestClock) {
        activeTestClock->advance(milliseconds);
        return;
    }
    timespec span{time_t(milliseconds / 1000), long(milliseconds % 1000) * 1000000L};
    while (nanosleep(&span, &span) != 0) {
    }
}

TestClock::TestClock(uint32_t startTicks) : ticks_(startTicks), previous_(activeTestClock) {
    activeTestClock = this;
}

TestClock::~TestClock() { activeTestClock = previous_; }

}  // namespace platform
