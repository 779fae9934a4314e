#pragma once
// A new random seed for the animation records: the platform's millisecond tick count taken as a
// signed 32-bit value. A record stores the seed it took, so its random layout or motion stays the
// same once the seed is saved.

#include <cstdint>

#include "platform/clock.h"

inline int32_t newAnimSeed() {
    return static_cast<int32_t>(platform::tickCount());
}
