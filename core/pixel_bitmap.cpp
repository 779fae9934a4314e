#include "core/pixel_bitmap.h"

#include <cstddef>
#include <new>

#include "core/errors.h"

PixelBitmap::PixelBitmap(int width, int height, int bitsPerPixel, bool topDown)
    : bitsPerPixel_(bitsPerPixel == 24 ? 24 : 32), topDown_(topDown) {
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
    const int64_t rowBytes = (int64_t(width) * bytesPerPixel() + 3) / 4 * 4;
    if (rowBytes > INT32_MAX) throwAllocationFailure();
    stride_ = int(rowBytes);
    try {
        bytes_.assign(size_t(rowBytes) * size_t(height), 0);
    } catch (const std::bad_alloc&) {
        throwAllocationFailure();
    }
}

const uint8_t* PixelBitmap::pixelAddress(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return nullptr;
    const int row = topDown_ ? y : height_ - 1 - y;
    return bytes_.data() + size_t(row) * size_t(stride_) + size_t(x) * size_t(bytesPerPixel());
}

uint8_t* PixelBitmap::pixelAddress(int x, int y) {
    return const_cast<uint8_t*>(static_cast<const PixelBitmap&>(*this).pixelAddress(x, y));
}
