#pragma once
// PixelBitmap: a plain block of display pixels, laid out as the drawing layer expects them: 24 bits
// (B, G, R) or 32 bits (B, G, R, A) a pixel, rows padded to a multiple of 4 bytes, stored top row
// first or bottom row first.
//
// In-memory images hand their pixels to the display through it (an image's "DIB"), and pictures
// come back from the interface as one. It owns its bytes and knows nothing of windows or drawing.

#include <cstddef>
#include <cstdint>
#include <vector>

class PixelBitmap {
  public:
    PixelBitmap() = default;
    // A zero-filled bitmap; bitsPerPixel is 24 or 32 (any other depth is taken as 32). A size
    // below 1 gives an empty bitmap. Allocation failure raises AllocationFailure.
    PixelBitmap(int width, int height, int bitsPerPixel, bool topDown);

    int width() const { return width_; }
    int height() const { return height_; }
    int bitsPerPixel() const { return bitsPerPixel_; }
    int bytesPerPixel() const { return bitsPerPixel_ / 8; }
    bool topDown() const { return topDown_; }
    // Bytes from one row to the next: width x bytes per pixel rounded up to a multiple of 4.
    int stride() const { return stride_; }
    bool isEmpty() const { return width_ < 1 || height_ < 1; }

    uint8_t* bytes() { return bytes_.data(); }
    const uint8_t* bytes() const { return bytes_.data(); }
    int64_t byteCount() const { return int64_t(bytes_.size()); }

    // Address of pixel (x, y) counted from the top row, whichever way the rows are stored; null
    // outside the bitmap.
    uint8_t* pixelAddress(int x, int y);
    const uint8_t* pixelAddress(int x, int y) const;

  private:
    int width_ = 0;
    int height_ = 0;
    int bitsPerPixel_ = 32;
    bool topDown_ = true;
    int stride_ = 0;
    std::vector<uint8_t> bytes_;
};
