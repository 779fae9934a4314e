#pragma once
// BinaryOutput: a model file (binary in either byte order, or text) written into a temporary file
// beside the destination, which takes the destination's place only when everything was written
// (finish), so a failed write (a full disk) never leaves a half-written file under the final name.
// Bytes pass through a fixed buffer; a chunk length known only once the chunk is written is
// patched at its offset, in the buffer or in the file.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "io/binary_input.h"
#include "platform/temp_file.h"

class BinaryOutput {
  public:
    using ByteOrder = BinaryInput::ByteOrder;

    // tempPrefix starts the temporary file's name, so a scratch file left by a crash says what
    // was being written.
    BinaryOutput(const char* path, ByteOrder order, const char* tempPrefix = ".tolbrent-model-");
    ~BinaryOutput();
    BinaryOutput(const BinaryOutput&) = delete;
    BinaryOutput& operator=(const BinaryOutput&) = delete;

    // False when the temporary file could not be made (a missing or read-only folder).
    bool isOpen() const { return temp_.isValid(); }
    // The bytes written so far: the offset of the next one.
    int64_t tell() const { return flushed_ + int64_t(buffer_.size()); }

    void u8(uint8_t value);
    void u16(uint16_t value);
    void u32(uint32_t value);
    void f32(float value);
    void f64(double value);
    void bytes(const void* data, size_t n);
    void bytes(std::span<const uint8_t> data) { bytes(data.data(), data.size()); }
    // n zero bytes.
    void zeros(int n);
    // The text without a terminator.
    void text(std::string_view text) { bytes(text.data(), text.size()); }
    // The text and its zero byte.
    void cString(const char* text);

    // Overwrites 4 bytes (or 2) at an offset already written.
    void patchU32(int64_t offset, uint32_t value);
    void patchU16(int64_t offset, uint16_t value);

    // Writes the rest and puts the file in the destination's place. 0, or -1 when some write
    // failed ("Cannot write '<path>'." on the diagnostics channel); the destination is then
    // untouched and the temporary file removed.
    int finish();

  private:
    void flush();
    void patch(int64_t offset, const uint8_t* data, size_t n);

    std::string path_;
    platform::TempFile temp_;
    ByteOrder order_;
    std::vector<uint8_t> buffer_;
    int64_t flushed_ = 0;
    bool failed_ = false;
};
