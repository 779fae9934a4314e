#pragma once
// Pictures for thumbnail tests: smooth ramps, which JPEG keeps close, and the largest difference
// of one channel between two pictures' pixels.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "toolkit/graphics/vq_picture.h"

namespace picturetest {

// Red rises across, green down; blue is fixed.
inline std::unique_ptr<vqPicture> rampPicture(int width, int height) {
    auto picture = std::make_unique<vqPicture>(width, height, 24);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            float rgba[4] = {float(x) / float(width), float(y) / float(height), 0.5f, 1};
            picture->setPixel(x, y, rgba);
        }
    }
    return picture;
}

inline int largestChannelDifference(const vqPicture& a, const vqPicture& b, int x, int y) {
    const int64_t p = a.pixel(x, y), q = b.pixel(x, y);
    int worst = 0;
    for (int shift : {0, 8, 16})
        worst = std::max(worst, std::abs(int((p >> shift) & 0xff) - int((q >> shift) & 0xff)));
    return worst;
}

}  // namespace picturetest
