#pragma once
// ModelFileOut: the bytes of a model file, written through a buffer into a temporary file beside
// the destination, which takes the destination's place only once everything was written. A
// failed write (a full disk) leaves whatever the destination held.
//
// Numbers go out big-endian, as the binary model formats keep them. A length field written
// before its chunk's content is known is patched afterwards, wherever it stands.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/temp_file.h"

class ModelFileOut {
  public:
    // prefix names the temporary file (".tolbrent-c4d-").
    ModelFileOut(const char* path, const char* prefix);

    bool isOpen() const { return temp_.isValid(); }
    const std::string& path() const { return path_; }

    void bytes(std::span<const unsigned char> data);
    void text(std::string_view text);
    void byte(int value) {
        const unsigned char b = static_cast<unsigned char>(value);
        bytes({&b, 1});
    }
    void bigEndian16(uint16_t value);
    void bigEndian32(uint32_t value);
    void bigEndianFloat(float value);
    void bigEndianDouble(double value);
    // n zero bytes.
    void zeros(int n);

    // The count of bytes written so far: the offset of the next byte.
    int64_t position() const { return flushed_ + int64_t(buffer_.size()); }
    // Writes the value at an earlier offset (a chunk's length field).
    void patchBigEndian32(int64_t offset, uint32_t value);

    // Puts the file in the destination's place. 0, or -1 when some write failed (the temporary
    // file is removed, the destination untouched).
    int finish();

  private:
    void flush();
    void writeAt(int64_t offset, const unsigned char* data, size_t n);

    std::string path_;
    platform::TempFile temp_;
    std::string buffer_;
    int64_t flushed_ = 0;
    bool failed_ = false;
};
