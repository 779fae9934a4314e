#pragma once
// A pixel buffer in DIB layout that the program owns: 24 or 32 bits per pixel, rows padded to
// 4 bytes, stored top-down or bottom-up. It is what a picture's pixel section and an off-screen
// drawing buffer hold, and what a Canvas can draw into.

#include <cstdint>
#include <vector>

#include "platform/dib.h"
#include "platform/rgb.h"

namespace platform {

class Bitmap {
  public:
    Bitmap() = default;
    // A black bitmap of 24 or 32 bits per pixel. A negative size counts as 0; a size of 0, or
    // another bit count, gives an empty bitmap that draws nothing. Pixels that cannot be
    // allocated raise std::bad_alloc.
    Bitmap(int width, int height, int bitCount, bool topDown);

    int width() const { return width_; }
    int height() const { return height_; }
    int bitCount() const { return bitCount_; }
    bool topDown() const { return topDown_; }
    int stride() const { return stride_; }
    bool isEmpty() const { return width_ == 0 || height_ == 0; }

    uint8_t* bytes() { return bytes_.data(); }
    const uint8_t* bytes() const { return bytes_.data(); }
    size_t byteCount() const { return bytes_.size(); }

    // Row y counted from the top of the picture, whatever the storage order.
    uint8_t* rowAddress(int y);
    const uint8_t* rowAddress(int y) const;
    // The first byte (blue) of pixel (x, y), y counted from the top; null outside the picture.
    uint8_t* pixelAddress(int x, int y);
    const uint8_t* pixelAddress(int x, int y) const;

    Rgb pixel(int x, int y) const;           // black outside
    void setPixel(int x, int y, Rgb color);  // nothing outside
    void fill(Rgb color);

    DibView view() const;
    // The info header describing the rows: negative height when top-down, sizeImage the
    // padded size of all rows.
    DibHeader header() const;
    // Header followed by the rows, as bitmap resources hold them.
    std::vector<uint8_t> packed() const;

    // Copies any drawable DIB into a new bitmap of bitCount 24 or 32 with the same size and row
    // order, colour tables expanded. Returns 0, or -1 when the source is not drawable.
    static int fromDib(const DibView& source, int bitCount, Bitmap& out);

  private:
    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 24;
    bool topDown_ = false;
    int stride_ = 0;
    std::vector<uint8_t> bytes_;
};

}  // namespace platform
