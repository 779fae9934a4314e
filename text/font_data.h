#pragma once
// Bytes of a font file, a bounds-checked cursor over them, and the clamped arithmetic of the
// coordinates read from them.
//
// Every font reader works on the whole file in memory and reads it only through ByteCursor, whose
// reads never leave the buffer: a read past the end yields zeros and marks the cursor failed, so a
// reader checks failed() once after a group of reads instead of testing every field.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "core/arrays.h"

namespace tolbrent {

// Font files larger than this are refused: no real font comes near it and it keeps every
// offset and length of the file within 32 bits.
constexpr size_t kMaxFontFileSize = size_t(1) << 30;

// Reads the whole file into `out` (through AFile). 0 on success, -1 when it cannot be opened or
// read, is larger than kMaxFontFileSize, or its path is longer than APath::kMaxLength.
int readFontFile(const char* path, ByteArray& out);

// Big-endian values at a pointer the caller has already checked.
inline uint16_t peekU16(const uint8_t* p) {
    return uint16_t((p[0] << 8) | p[1]);
}
inline int16_t peekS16(const uint8_t* p) {
    return int16_t(peekU16(p));
}
inline uint32_t peekU32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Outline coordinates are 32-bit font units. A damaged font can ask for sums, products and
// matrix results beyond that range; the readers hold them at its ends instead of overflowing.
inline int32_t clampToInt32(int64_t value) {
    return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}
inline int32_t addClamped(int32_t a, int32_t b) {
    return clampToInt32(int64_t(a) + b);
}
// Truncated toward zero; a value that is not a number gives 0.
inline int32_t truncToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= double(INT32_MAX)) return INT32_MAX;
    if (value <= double(INT32_MIN)) return INT32_MIN;
    return int32_t(value);
}

class ByteCursor {
  public:
    ByteCursor() = default;
    ByteCursor(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    size_t size() const { return size_; }
    size_t tell() const { return pos_; }
    size_t remaining() const { return size_ - pos_; }
    bool has(size_t n) const { return n <= size_ - pos_; }
    bool failed() const { return failed_; }
    const uint8_t* data() const { return data_; }
    const uint8_t* here() const { return data_ + pos_; }

    // Absolute move; a position beyond the end fails the cursor and leaves it at the end.
    bool seek(size_t position) {
        if (position > size_) return fail();
        pos_ = position;
        return true;
    }
    bool skip(size_t n) {
        if (!has(n)) return fail();
        pos_ += n;
        return true;
    }

    uint8_t u8() {
        if (!has(1)) return fail(), 0;
        return data_[pos_++];
    }
    int8_t s8() { return int8_t(u8()); }
    uint16_t u16() {
        if (!has(2)) return fail(), 0;
        uint16_t v = peekU16(data_ + pos_);
        pos_ += 2;
        return v;
    }
    int16_t s16() { return int16_t(u16()); }
    uint32_t u32() {
        if (!has(4)) return fail(), 0;
        uint32_t v = peekU32(data_ + pos_);
        pos_ += 4;
        return v;
    }
    int32_t s32() { return int32_t(u32()); }

    // An unsigned big-endian number of 1 to 4 bytes (CFF offsets).
    uint32_t uN(int n) {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i)
            v = (v << 8) | u8();
        return v;
    }

    // Copies n bytes out; false (and nothing copied) when they are not all there.
    bool read(void* out, size_t n);

  private:
    bool fail() {
        failed_ = true;
        pos_ = size_;
        return false;
    }

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    size_t pos_ = 0;
    bool failed_ = false;
};

}  // namespace tolbrent
