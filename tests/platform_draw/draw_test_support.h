#pragma once
// Shared by the drawing tests: a white bitmap with a canvas on it, and pixel pictures as text.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>

#include "platform/bitmap.h"
#include "platform/draw/canvas.h"

namespace drawtest {

using platform::Bitmap;
using platform::Canvas;
using platform::Rect;
using platform::Rgb;

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};

// The pixels of area as rows of characters: '.' white, '#' black, 'o' anything else.
inline std::string art(const Bitmap& b, const Rect& area) {
    std::string out;
    for (int y = area.top; y < area.bottom; ++y) {
        for (int x = area.left; x < area.right; ++x) {
            const Rgb c = b.pixel(x, y);
            out += c == kWhite ? '.' : c == kBlack ? '#' : 'o';
        }
        out += '\n';
    }
    return out;
}

// Joins rows given one per argument, each ending in a line feed.
template <class... Rows>
std::string rows(Rows... r) {
    return ((std::string(r) + "\n") + ...);
}

inline std::set<std::pair<int, int>> pixelsOf(const Bitmap& b, Rgb color) {
    std::set<std::pair<int, int>> out;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            if (b.pixel(x, y) == color) out.insert({x, y});
        }
    }
    return out;
}

// A white 32-bit top-down bitmap with a canvas drawing into it, black pen, no brush.
class Paper {
  public:
    Paper(int width, int height, int bitCount = 32, bool topDown = true)
        : bitmap(width, height, bitCount, topDown) {
        bitmap.fill(kWhite);
        canvas = Canvas(bitmap);
        canvas.setPen(platform::Pen::solid(1, kBlack));
        canvas.setBrush(platform::Brush::none());
    }
    Bitmap bitmap;
    Canvas canvas;
};

}  // namespace drawtest
