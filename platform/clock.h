#pragma once
// Time as the program sees it: a wrapping 32-bit millisecond tick count, sleeping and wall time.
// Tests may install a clock of their own so that time-driven behaviour is deterministic.

#include <cstdint>

namespace platform {

// Milliseconds since an arbitrary start, wrapping at 2^32 like the tick counter the code expects.
uint32_t tickCount();

// Seconds since the epoch (wall-clock time for logs and file stamps).
double wallSeconds();

// Sleeps the calling thread; with a test clock installed the test clock advances instead.
void sleepMs(uint32_t milliseconds);

// A clock that only moves when told to. While installed, tickCount() and sleepMs() use it.
class TestClock {
public:
    explicit TestClock(uint32_t startTicks = 0);
    ~TestClock();
    TestClock(const TestClock&) = delete;
    TestClock& operator=(const TestClock&) = delete;

    void advance(uint32_t milliseconds) { ticks_ += milliseconds; }
    void set(uint32_t ticks) { ticks_ = ticks; }
    uint32_t ticks() const { return ticks_; }

private:
    uint32_t ticks_;
    TestClock* previous_;
};

}  // namespace platform
