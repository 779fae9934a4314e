#pragma once
// BigEndianInput: the binary model readers' view of a file: big-endian numbers and byte runs read
// through AFile's buffer, with the end of the file noticed. A read past the end gives zeros and
// marks the input as ended, so that every loop over counts or chunks the file states stops at the
// file's real end, however large the stated numbers are.

#include <cstdint>
#include <string>

#include "core/a_file.h"

class BigEndianInput {
  public:
    explicit BigEndianInput(AFile& file);

    // True once a read went past the end of the file.
    bool ended() const { return ended_; }
    int64_t position() const { return position_; }
    int64_t size() const { return size_; }
    int64_t remaining() const { return size_ > position_ ? size_ - position_ : 0; }

    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32();
    double f64();
    // n bytes into out (zeros past the end).
    void read(void* out, int64_t n);
    // A 16-bit length and that many bytes, at most maxKept of them kept.
    std::string string16(size_t maxKept);

    // Moves to an absolute position (clamped to the file; beyond it the input has ended).
    void seek(int64_t position);
    void skip(int64_t n) { seek(position_ + (n > 0 ? n : 0)); }

  private:
    AFile& file_;
    int64_t size_;
    int64_t position_;
    bool ended_ = false;
};
