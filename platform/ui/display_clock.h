#pragma once
// The display's clock mapped onto the tick count. The display stamps each event with its own
// clock (milliseconds) when the user acts; a busy program takes the event later. An event's tick
// is its stamp moved by the clocks' difference, estimated as the smallest lag seen so far: two
// clicks far apart in time never make a double click because the program read them together.

#include <cstdint>

namespace platform {

class DisplayClock {
  public:
    // The tick at which the event stamped displayTime happened, read at tick `now`; never 0
    // (which the layer reads as now) and never later than now.
    uint32_t tickOf(uint32_t displayTime, uint32_t now) {
        const uint32_t offset = now - displayTime;
        // The offset seen with the least lag is closest to the clocks' true difference.
        if (!known_ || int32_t(offset - offset_) < 0) {
            offset_ = offset;
            known_ = true;
        }
        const uint32_t tick = displayTime + offset_;
        return tick == 0 ? 1 : tick;
    }

  private:
    uint32_t offset_ = 0;
    bool known_ = false;
};

}  // namespace platform
