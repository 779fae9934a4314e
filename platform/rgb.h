#pragma once
// An 8-bit-per-channel colour as the platform layer takes it (window backgrounds, drawing).

#include <cstdint>

namespace platform {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    static constexpr Rgb grey(uint8_t level) { return {level, level, level}; }
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

}  // namespace platform
