#pragma once
// AFileReader: sequential input through a 512000-byte buffer, from a file (through AFile) or from
// a memory block, with one byte of push-back and absolute seeking. Fast scanners (the keyword
// reader) look at the buffered bytes directly through window() and consume them with skip().

#include <cstdint>
#include <memory>

#include "core/a_file.h"
#include "core/a_path.h"

class AFileReader {
  public:
    static constexpr int kBufferSize = 512000;

    // Over the file at the path; isOpen() tells whether it could be opened.
    explicit AFileReader(const APath& path);
    // Over an open file that the caller owns and keeps open, from its current position on.
    explicit AFileReader(AFile& file);
    // Over a memory block of the given length, which the caller keeps alive; nothing is copied.
    AFileReader(const void* block, int64_t length);
    ~AFileReader();
    AFileReader(const AFileReader&) = delete;
    AFileReader& operator=(const AFileReader&) = delete;

    bool isOpen() const { return file_ != nullptr || block_ != nullptr; }

    // The bytes buffered from the current position on (at least one, reading more when the
    // buffer is used up), or null with *length 0 at the end. They stay valid until the next
    // call that moves or reads; skip (n) consumes them. A pushed-back byte is not part of the
    // window, so use it only while none is pushed back.
    const uint8_t* window(int64_t* length);

    // True while bytes remain, counting a pushed-back byte.
    bool hasInput() const;

    // Copies up to n bytes; the count copied.
    int read(void* buf, int n);

    // The next byte (0..255), or -1 at the end.
    int readByte();

    // Pushes one byte back: the next read returns it first. A second push-back replaces it.
    void unread(int byte);

    // Passes over n bytes (a pushed-back byte counts as the first).
    void skip(int64_t n);

    // Moves to an absolute position and clears the push-back. 0, or -1 for a negative position.
    int seek(int64_t position);

    // The position of the next byte from the input, one less while a byte is pushed back.
    int64_t tell() const;

    // Skips blanks (space, tab, CR, LF, FF, VT) and reads up to the next blank, which is
    // consumed. At most size - 1 bytes are stored, then a NUL; the rest of a longer token is
    // passed over. The token's length, or -1 when the input ends before a token.
    int readToken(char* buf, int size);

  private:
    // Makes bytes available at position_; false at the end.
    bool fill();

    std::unique_ptr<APath> path_;
    std::unique_ptr<AFile> ownFile_;
    AFile* file_ = nullptr;  // ownFile_, or the caller's open file
    std::unique_ptr<uint8_t[]> buffer_;
    const uint8_t* block_ = nullptr;  // the memory block, or the buffer's bytes for a file

    int64_t size_ = 0;         // bytes in the input
    int64_t position_ = 0;     // position of the next byte from the input
    int64_t blockStart_ = 0;   // input position of block_[0]
    int64_t blockLength_ = 0;  // bytes valid in block_
    int pushedBack_ = -1;      // the pushed-back byte, or -1
};
