#pragma once
// An opaque colour of 8-bit channels, as pens, brushes, text and pixels use it.

#include <cstdint>

namespace platform {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;

    static constexpr Rgb grey(uint8_t level) { return {level, level, level}; }
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

}  // namespace platform
