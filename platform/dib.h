#pragma once
// Device-independent pixel rows: the layout shared by the program's pictures, bitmap resources
// and off-screen buffers. A packed DIB is an info header (40 bytes, or the 12-byte core header of
// old files), a colour table for 8 or fewer bits per pixel, then the pixel rows. Each row is
// padded to a multiple of 4 bytes; rows are stored bottom-up when the height is positive and
// top-down when it is negative. Pixels are blue, green, red (and a fourth byte at 32 bits).

#include <cstddef>
#include <cstdint>
#include <span>

namespace platform {

// Bytes of one pixel row, padded to a multiple of 4; 0 for rows too long to hold.
int dibStride(int width, int bitCount);

// The 40-byte info header, read and written field by field in little-endian order.
struct DibHeader {
    static constexpr int Size = 40;
    int32_t width = 0;
    int32_t height = 0;  // > 0 bottom-up, < 0 top-down
    uint16_t planes = 1;
    uint16_t bitCount = 24;
    uint32_t compression = 0;  // 0: uncompressed; nothing else is drawn
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;

    void write(uint8_t* out) const;  // Size bytes
    static DibHeader read(const uint8_t* in);
};

// Pixel rows in DIB layout, not owned: what blits read.
struct DibView {
    int width = 0;
    int height = 0;  // > 0 bottom-up, < 0 top-down
    int bitCount = 0;
    const uint8_t* bits = nullptr;
    size_t bitsSize = 0;              // bytes readable at bits
    const uint8_t* colors = nullptr;  // colour table: blue, green, red (, reserved)
    int colorCount = 0;
    int colorEntrySize = 4;  // 3 in files with the core header

    int rows() const { return height < 0 ? -height : height; }
    bool topDown() const { return height < 0; }
    int stride() const { return dibStride(width, bitCount); }
    // A drawable layout: a supported bit count and a colour table where one is needed.
    bool hasDrawableFormat() const;
    // Drawable with all rows present.
    bool isValid() const;
    // Colour of the pixel in column x of the stored row (storage order, not picture order), as
    // 0x00RRGGBB; the caller keeps x and row inside the picture.
    uint32_t pixelRgb(int x, int storedRow) const;
};

// Reads a packed DIB in place. Returns 0, or -1 when the header, colour table or rows do not
// fit in data or the layout is not drawable (compressed, planes other than 1, a bit count other
// than 1, 4, 8, 24 or 32).
int readPackedDib(std::span<const uint8_t> data, DibView& out);

}  // namespace platform
