// The display's event stamps as ticks: an event read late keeps the time it happened.

#include "platform/ui/display_clock.h"

#include <gtest/gtest.h>

namespace {

TEST(DisplayClock, EventsReadLateKeepTheTimeTheyHappenedAcrossTheClocksWrapping) {
    struct Step {
        uint32_t displayTime;
        uint32_t readAt;
        uint32_t tick;
    };
    // The display's clock runs 5,000 ms behind the ticks; the first event is read 30 ms late,
    // the second at once, the rest later and later: each gets the tick it happened at, once
    // the least lag is known (the first, before any better one, keeps its lag).
    const uint32_t behind = 5000;
    const Step steps[] = {
        {1000, 1000 + behind + 30, 1000 + behind + 30},
        {2000, 2000 + behind, 2000 + behind},
        {2600, 2600 + behind + 500, 2600 + behind},  // a click read with the next one
        {2700, 2700 + behind + 400, 2700 + behind},
        // The ticks wrap past 2^32 and the display's clock with them.
        {0xFFFFFF00u - behind, 0xFFFFFF00u + 10, 0xFFFFFF00u},
        {0x00000100u - behind, 0x00000100u + 10, 0x00000100u},
    };
    platform::DisplayClock clock;
    for (const Step& step : steps) {
        EXPECT_EQ(clock.tickOf(step.displayTime, step.readAt), step.tick)
            << "the event stamped " << step.displayTime;
    }
}

TEST(DisplayClock, NoEventIsLaterThanItsReadingAndNoneIsTickZero) {
    platform::DisplayClock clock;
    // A display clock that gains on the ticks: an event never lands after the moment it is read.
    EXPECT_EQ(clock.tickOf(100, 600), 600u);
    EXPECT_EQ(clock.tickOf(400, 800), 800u);
    EXPECT_LE(clock.tickOf(900, 1200), 1200u);
    platform::DisplayClock atZero;
    EXPECT_EQ(atZero.tickOf(0, 0), 1u);
}

}  // namespace
