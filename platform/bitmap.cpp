#include "platform/bitmap.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace platform {

Bitmap::Bitmap(int width, int height, int bitCount, bool topDown)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      bitCount_(bitCount),
      topDown_(topDown) {
    if (width_ == 0 || height_ == 0 || (bitCount != 24 && bitCount != 32)) {
        width_ = height_ = 0;
        return;
    }
    stride_ = dibStride(width_, bitCount_);
    if (stride_ == 0) throw std::bad_alloc();
    bytes_.assign(static_cast<size_t>(stride_) * static_cast<size_t>(height_), 0);
}

uint8_t* Bitmap::rowAddress(int y) {
    return const_cast<uint8_t*>(static_cast<const Bitmap*>(this)->rowAddress(y));
}

const uint8_t* Bitmap::rowAddress(int y) const {
    if (y < 0 || y >= height_) return nullptr;
    const int stored = topDown_ ? y : height_ - 1 - y;
    return bytes_.data() + static_cast<size_t>(stride_) * static_cast<size_t>(stored);
}

uint8_t* Bitmap::pixelAddress(int x, int y) {
    return const_cast<uint8_t*>(static_cast<const Bitmap*>(this)->pixelAddress(x, y));
}

const uint8_t* Bitmap::pixelAddress(int x, int y) const {
    if (x < 0 || x >= width_) return nullptr;
    const uint8_t* row = rowAddress(y);
    return row ? row + static_cast<size_t>(x) * (bitCount_ / 8) : nullptr;
}

Rgb Bitmap::pixel(int x, int y) const {
    const uint8_t* p = pixelAddress(x, y);
    return p ? Rgb{p[2], p[1], p[0]} : Rgb{};
}

void Bitmap::setPixel(int x, int y, Rgb color) {
    if (uint8_t* p = pixelAddress(x, y)) {
        p[0] = color.b;
        p[1] = color.g;
        p[2] = color.r;
    }
}

void Bitmap::fill(Rgb color) {
    const int bpp = bitCount_ / 8;
    for (int y = 0; y < height_; ++y) {
        uint8_t* p = rowAddress(y);
        for (int x = 0; x < width_; ++x, p += bpp) {
            p[0] = color.b;
            p[1] = color.g;
            p[2] = color.r;
        }
    }
}

DibView Bitmap::view() const {
    DibView v;
    v.width = width_;
    v.height = topDown_ ? -height_ : height_;
    v.bitCount = bitCount_;
    v.bits = bytes_.data();
    v.bitsSize = bytes_.size();
    return v;
}

DibHeader Bitmap::header() const {
    DibHeader h;
    h.width = width_;
    h.height = topDown_ ? -height_ : height_;
    h.bitCount = static_cast<uint16_t>(bitCount_);
    h.sizeImage = static_cast<uint32_t>(bytes_.size());
    return h;
}

std::vector<uint8_t> Bitmap::packed() const {
    std::vector<uint8_t> out(DibHeader::Size + bytes_.size());
    header().write(out.data());
    if (!bytes_.empty()) std::memcpy(out.data() + DibHeader::Size, bytes_.data(), bytes_.size());
    return out;
}

int Bitmap::fromDib(const DibView& source, int bitCount, Bitmap& out) {
    if (!source.isValid() || (bitCount != 24 && bitCount != 32)) return -1;
    Bitmap b(source.width, source.rows(), bitCount, source.topDown());
    const int bpp = bitCount / 8;
    // Both share the row order, so stored row r of the source is stored row r of the copy.
    for (int r = 0; r < b.height_; ++r) {
        uint8_t* p = b.bytes_.data() + static_cast<size_t>(b.stride_) * r;
        for (int x = 0; x < b.width_; ++x, p += bpp) {
            const uint32_t rgb = source.pixelRgb(x, r);
            p[0] = static_cast<uint8_t>(rgb);
            p[1] = static_cast<uint8_t>(rgb >> 8);
            p[2] = static_cast<uint8_t>(rgb >> 16);
        }
    }
    out = std::move(b);
    return 0;
}

}  // namespace platform
