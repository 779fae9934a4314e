#pragma once
// The interface greys as colours: level 0..255 in every channel, each 8-bit level v held as the
// 16-bit channel v × 257 so that it draws as exactly v.

#include "core/vq_color.h"

inline vqColor vqGreyColor(int level) {
    const auto channel = vqColor::from8Bit(static_cast<uint8_t>(level));
    return vqColor(channel, channel, channel, vqColor::kRGB);
}
