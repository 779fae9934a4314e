#pragma once
// Packed device-independent bitmaps, the in-memory form of the program's bitmap resources.

#include <cstdint>
#include <vector>

#include "tools/rescomp/resource_model.h"

namespace rescomp {

// A 40-byte header (size 40, width, positive height, 1 plane, 24 bits, no compression, image
// size, 2835 pixels a metre both ways, no colour table), then the rows bottom first, each pixel
// blue, green, red, each row padded with zeros to a multiple of 4 bytes. The image must be
// opaque: a bitmap has no alpha to keep.
std::vector<uint8_t> packDib(const Image& image, const std::string& fileName);

}  // namespace rescomp
