#include "materials/pixel_buffer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/diagnostics.h"
#include "core/errors.h"
#include "materials/paged_pixel_store.h"
#include "materials/pixel_compositing.h"
#include "platform/memory.h"

namespace {

int64_t blockBytes(int width, int height, int bytesPerPixel) {
    return int64_t(std::max(0, width)) * int64_t(std::max(0, height)) * bytesPerPixel;
}

}  // namespace

bool PixelBuffer::fitsInMemory(int64_t bytes) {
    const int64_t physical = platform::physicalMemoryBytes();
    return physical <= 0 || bytes <= physical;
}

PixelBuffer::PixelBuffer(int width, int height, const void* source, int bytesPerPixel)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      bytesPerPixel_(bytesPerPixel == kBytePixelBytes ? kBytePixelBytes : kFloatPixelBytes) {
    const int64_t bytes = blockBytes(width_, height_, bytesPerPixel_);
    checkFitsInMemory(bytes);
    void* block = source ? memory_.alloc(size_t(bytes)) : memory_.allocZeroed(size_t(bytes), 1);
    if (!block) throwAllocationFailure();
    if (source && bytes > 0) std::memcpy(block, source, size_t(bytes));
    data_ = static_cast<uint8_t*>(block);
}

PixelBuffer::PixelBuffer(int width, int height, int bytesPerPixel, Unfilled)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      bytesPerPixel_(bytesPerPixel == kBytePixelBytes ? kBytePixelBytes : kFloatPixelBytes) {
    const int64_t bytes = blockBytes(width_, height_, bytesPerPixel_);
    checkFitsInMemory(bytes);
    // Clearing a block that is about to be overwritten costs as much as a second writing of it.
    data_ = static_cast<uint8_t*>(memory_.alloc(size_t(bytes)));
    if (!data_) throwAllocationFailure();
}

void PixelBuffer::checkFitsInMemory(int64_t bytes) const {
    if (fitsInMemory(bytes)) return;
    diagnostic("An image of %d x %d pixels needs %lld bytes, more than this computer's memory\n",
               width_, height_, static_cast<long long>(bytes));
    throwAllocationFailure();
}

PixelBuffer::PixelBuffer(int width, int height, int bytesPerPixel, int tileSize, int maxResident,
                         const std::string& tempFolder)
    : width_(std::max(0, width)),
      height_(std::max(0, height)),
      bytesPerPixel_(bytesPerPixel == kBytePixelBytes ? kBytePixelBytes : kFloatPixelBytes) {
    paged_ = std::make_unique<PagedPixelStore>(tempFolder, width_, height_, tileSize, tileSize,
                                               bytesPerPixel_, maxResident);
    if (!paged_->isUsable()) throwAllocationFailure();
}

PixelBuffer::~PixelBuffer() = default;

bool PixelBuffer::clamp(int& x, int& y) const {
    const int cx = std::clamp(x, 0, std::max(0, width_ - 1));
    const int cy = std::clamp(y, 0, std::max(0, height_ - 1));
    const bool moved = cx != x || cy != y;
    x = cx;
    y = cy;
    return moved;
}

bool PixelBuffer::readPixelBytes(int x, int y, void* out) const {
    if (width_ == 0 || height_ == 0) {
        std::memset(out, 0, size_t(bytesPerPixel_));
        return false;
    }
    if (paged_) {
        const uint8_t* address = paged_->pixelAddress(x, y);
        if (!address) {
            std::memset(out, 0, size_t(bytesPerPixel_));
            return false;
        }
        std::memcpy(out, address, size_t(bytesPerPixel_));
        return true;
    }
    std::memcpy(out, data_ + (size_t(y) * size_t(width_) + size_t(x)) * size_t(bytesPerPixel_),
                size_t(bytesPerPixel_));
    return true;
}

bool PixelBuffer::writePixelBytes(int x, int y, const void* in) {
    if (width_ == 0 || height_ == 0) return false;
    if (paged_) return paged_->writePixel(x, y, in) == 0;
    std::memcpy(data_ + (size_t(y) * size_t(width_) + size_t(x)) * size_t(bytesPerPixel_), in,
                size_t(bytesPerPixel_));
    return true;
}

bool PixelBuffer::readRowBytes(int y, void* out) const {
    if (paged_) return paged_->readRect(0, y, width_ - 1, y, out) == 0;
    const size_t rowBytes = size_t(width_) * size_t(bytesPerPixel_);
    std::memcpy(out, data_ + size_t(y) * rowBytes, rowBytes);
    return true;
}

bool PixelBuffer::writeRowBytes(int y, const void* in) {
    if (paged_) return paged_->writeRect(0, y, width_ - 1, y, in) == 0;
    const size_t rowBytes = size_t(width_) * size_t(bytesPerPixel_);
    std::memcpy(data_ + size_t(y) * rowBytes, in, rowBytes);
    return true;
}

int PixelBuffer::getPixel(int x, int y, float* out) const {
    const bool clamped = clamp(x, y);
    if (bytesPerPixel_ == kFloatPixelBytes) {
        readPixelBytes(x, y, out);
    } else {
        uint8_t bytes[4];
        readPixelBytes(x, y, bytes);
        bytesToFloat(bytes, out);
    }
    return clamped ? -1 : 0;
}

int PixelBuffer::setPixel(int x, int y, const float* in) {
    const bool clamped = clamp(x, y);
    if (bytesPerPixel_ == kFloatPixelBytes) {
        writePixelBytes(x, y, in);
    } else {
        uint8_t bytes[4];
        floatToBytes(in, bytes);
        writePixelBytes(x, y, bytes);
    }
    return clamped ? -1 : 0;
}

int PixelBuffer::readRow(int y, float* out) const {
    if (y < 0 || y >= height_) return -1;
    if (bytesPerPixel_ == kFloatPixelBytes) {
        readRowBytes(y, out);
        return 0;
    }
    const uint8_t* bytes;
    std::vector<uint8_t> row;
    if (paged_) {
        row.resize(size_t(width_) * 4);
        readRowBytes(y, row.data());
        bytes = row.data();
    } else {
        bytes = data_ + size_t(y) * size_t(width_) * 4;
    }
    for (int x = 0; x < width_; ++x)
        bytesToFloat(bytes + 4 * x, out + 4 * x);
    return 0;
}

int PixelBuffer::writeRow(int y, const float* in) {
    if (y < 0 || y >= height_) return -1;
    if (bytesPerPixel_ == kFloatPixelBytes) {
        writeRowBytes(y, in);
        return 0;
    }
    // An in-memory row takes the bytes in place; a paged one goes through a row of its own.
    std::vector<uint8_t> row;
    uint8_t* bytes;
    if (paged_) {
        row.resize(size_t(width_) * 4);
        bytes = row.data();
    } else {
        bytes = data_ + size_t(y) * size_t(width_) * 4;
    }
    for (int x = 0; x < width_; ++x)
        floatToBytes(in + 4 * x, bytes + 4 * x);
    if (paged_) writeRowBytes(y, bytes);
    return 0;
}

void PixelBuffer::flipRows() {
    const size_t rowBytes = size_t(width_) * size_t(bytesPerPixel_);
    std::vector<uint8_t> top(rowBytes);
    std::vector<uint8_t> bottom(rowBytes);
    for (int i = 0, j = height_ - 1; i < j; ++i, --j) {
        readRowBytes(i, top.data());
        readRowBytes(j, bottom.data());
        writeRowBytes(i, bottom.data());
        writeRowBytes(j, top.data());
    }
}
