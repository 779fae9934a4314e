#pragma once
// BinaryInput: fixed-size numbers read from a binary model file in either byte order (3DS is
// little-endian; LWO, C4D and FACT are big-endian), through the buffered file reader
// (core/a_file_reader.h), so a file of any size is never held in memory. Reads past the end give
// zeros and set a sticky failure mark; a chunk reader checks it (or the position against the
// chunk's end) rather than every read, so loops over counts the file states stop at its real end
// however large those counts are. The same reader works over a memory block for tests and fuzzing.

#include <cstdint>
#include <memory>
#include <string>

class AFile;
class AFileReader;

class BinaryInput {
  public:
    enum class ByteOrder { Little, Big };

    // Over the file at the path; isOpen() tells whether it could be opened.
    BinaryInput(const char* path, ByteOrder order);
    // Over a memory block the caller keeps alive.
    BinaryInput(const void* block, int64_t length, ByteOrder order);
    ~BinaryInput();
    BinaryInput(const BinaryInput&) = delete;
    BinaryInput& operator=(const BinaryInput&) = delete;

    bool isOpen() const;
    int64_t size() const { return size_; }
    int64_t tell() const;
    int64_t remaining() const { return size_ - tell(); }
    bool atEnd() const { return tell() >= size_; }
    // Moves to the position, held within 0..size().
    void seek(int64_t position);
    void skip(int64_t count) { seek(tell() + count); }

    // True once a read ran past the end of the input.
    bool failed() const { return failed_; }

    uint8_t u8();
    uint16_t u16();
    int16_t i16() { return static_cast<int16_t>(u16()); }
    uint32_t u32();
    int32_t i32() { return static_cast<int32_t>(u32()); }
    float f32();
    double f64();
    // A 16-bit length and that many bytes, at most maxKept of them kept.
    std::string string16(size_t maxKept);
    // Copies n bytes; false (the rest zero-filled) when the input ends first.
    bool bytes(void* out, int n);

  private:
    std::unique_ptr<AFile> file_;
    std::unique_ptr<AFileReader> reader_;
    ByteOrder order_;
    int64_t size_ = 0;
    bool failed_ = false;
};
