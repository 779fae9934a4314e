#pragma once
// PixelBuffer: the pixel store of an in-memory image, float RGBA (16 bytes a pixel) or byte RGBA
// (4 bytes), held in one block or paged to a temporary file.
//
// Pixels lie row after row, pixel (x, y) at index y x width + x. The store carries no format tag:
// the owning RasterImage's pixel format chooses the float or the byte accessors. Every accessor
// clamps a coordinate outside the image to the nearest edge pixel, performs the access there and
// returns -1 (0 inside), so filters need no bounds tests. Byte pixels convert with the system's
// conversions (bytesToFloat, floatToBytes).
//
// Distinct pixels of an in-memory store may be read and written from several threads; a paged
// store is used from one thread at a time.

#include <cstdint>
#include <memory>
#include <string>

#include "core/global_mem_block.h"

class PagedPixelStore;

class PixelBuffer {
  public:
    static constexpr int kFloatPixelBytes = 16;
    static constexpr int kBytePixelBytes = 4;

    // An in-memory store of width x height pixels of bytesPerPixel (16 or 4) bytes, zero-filled or
    // copied from source. Allocation failure, or a block larger than the machine's memory (said on
    // the console), raises AllocationFailure.
    PixelBuffer(int width, int height, const void* source = nullptr,
                int bytesPerPixel = kFloatPixelBytes);
    // An in-memory store whose pixels are left as the memory holds them, for a producer that
    // writes every one before anything reads it (an image reader): the block is not cleared
    // first. Failures as above.
    struct Unfilled {};
    PixelBuffer(int width, int height, int bytesPerPixel, Unfilled);
    // A paged store: tiles of tileSize x tileSize pixels in a temporary file in tempFolder (empty:
    // the system's), maxResident of them in memory. A temporary file that cannot be made raises
    // AllocationFailure: the pixels would have nowhere to go.
    PixelBuffer(int width, int height, int bytesPerPixel, int tileSize, int maxResident,
                const std::string& tempFolder = std::string());
    ~PixelBuffer();
    PixelBuffer(const PixelBuffer&) = delete;
    PixelBuffer& operator=(const PixelBuffer&) = delete;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    int bytesPerPixel() const { return bytesPerPixel_; }
    // The pixel block; null when paged (or empty).
    void* data() const { return data_; }
    bool isPaged() const { return paged_ != nullptr; }
    PagedPixelStore* pagedStore() const { return paged_.get(); }

    // True when a block of that many bytes could be held in this machine's memory at all.
    static bool fitsInMemory(int64_t bytes);

    // Pixel and row access in the store's own format, as floats. Byte stores read channel x 1/255
    // and write trunc(v x 256) clamped to 0..255.
    int getPixel(int x, int y, float* out) const;
    int setPixel(int x, int y, const float* in);
    // One row as 4 x width floats; -1 for a row outside 0..height - 1.
    int readRow(int y, float* out) const;
    int writeRow(int y, const float* in);
    void flipRows();

  private:
    // Raises AllocationFailure (said on the console) for a block larger than the machine's memory.
    void checkFitsInMemory(int64_t bytes) const;
    // Clamps (x, y) into the store; true when it had to.
    bool clamp(int& x, int& y) const;
    // Raw pixel bytes in and out (paged or not); false when a paged tile could not be had (the
    // read then gives zeros).
    bool readPixelBytes(int x, int y, void* out) const;
    bool writePixelBytes(int x, int y, const void* in);
    bool readRowBytes(int y, void* out) const;
    bool writeRowBytes(int y, const void* in);

    int width_ = 0;
    int height_ = 0;
    int bytesPerPixel_ = kFloatPixelBytes;
    uint8_t* data_ = nullptr;
    GlobalMemBlock memory_;
    std::unique_ptr<PagedPixelStore> paged_;
};
