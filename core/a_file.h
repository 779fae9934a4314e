#pragma once
// AFile: a file of raw bytes over a POSIX file descriptor (no line-end translation).
//
// An AFile is made on a path and opens nothing until asked. Made on an APath it keeps a pointer
// to it (the path may change until the file is opened, and must outlive the AFile); made on text
// it keeps its own copy. The destructor closes an open file.
//
// Reading goes through an internal buffer, so line and byte readers stay cheap; writes go
// straight to the file. Mixing reads, writes and seeks is allowed: the position is the logical
// one the caller sees.
//
// Results follow the program's convention: 0 success, -1 failure (a missing or unreadable file
// is a failure, never a crash); the read and write operations return byte counts.

#include <cstdint>
#include <memory>

#include "core/a_path.h"

class AFile {
  public:
    explicit AFile(const APath& path);
    AFile(const APath&& path) = delete;  // would keep a pointer to a temporary
    explicit AFile(const char* path);
    ~AFile();
    AFile(const AFile&) = delete;
    AFile& operator=(const AFile&) = delete;

    const APath& path() const { return *path_; }
    bool isOpen() const { return fd_ >= 0; }

    // Opens the existing file for reading (not a folder). The argument, a buffer size some
    // readers pass, is not used: the read buffer is the file's own. 0, or -1.
    int openRead(int bufferSize = 0);

    // Creates the file, or empties an existing one, for writing. The arguments (file type,
    // creator and buffer size or flags) are not used. 0, or -1.
    int create(int fileType = 0, int creator = 0, int sizeOrFlags = 0);

    // Opens the file for writing at its end (created when missing). 0, or -1.
    int openAppend();

    // Opens the file for reading and writing, creating it when missing. 0, or -1.
    int openReadWrite();

    void close();

    // The size in bytes; 0 without an open file.
    int64_t getSize();

    // Up to n bytes; the count read, 0 at the end or on failure.
    int read(void* buf, int n);

    // The count written (less than n when the file system refused the rest).
    int write(const void* buf, int n);

    // The current position; -1 without an open file.
    int64_t tell() const;

    // Remembers the current position. 0, or -1 without an open file.
    int markPosition();
    // The remembered position.
    int64_t markedPosition() const { return mark_; }
    // Moves to the remembered position plus the offset (negative moves back). 0, or -1.
    int seekFromMark(int64_t offset);

    // Big-endian readers and writers. Readers leave bytes that could not be read as they were in
    // *out (a short read at the end changes only the bytes read). All return 0.
    int readByte(uint8_t* out);
    int readBigEndian16(uint16_t* out);
    int readBigEndian32(uint32_t* out);
    int readBigEndianFloat(float* out);
    int readBigEndian16(int16_t* out) { return readBigEndian16(reinterpret_cast<uint16_t*>(out)); }
    int readBigEndian32(int32_t* out) { return readBigEndian32(reinterpret_cast<uint32_t*>(out)); }
    int writeByte(int value);  // the low byte
    int writeBigEndian16(uint16_t value);
    int writeBigEndian32(uint32_t value);
    int writeBigEndianFloat(float value);

    // One line of text. CR and LF bytes before the first other byte are passed over (empty lines
    // are skipped); a CR or LF after it ends the line and is consumed. At most size bytes are
    // stored, then a NUL, so buf must hold size + 1 bytes; a longer line continues at the next
    // call. Returns the count stored, 0 at the end of the file.
    int readLine(char* buf, int size);

    // One raw line: the bytes up to a CR, LF or CR LF, which is consumed and not stored. A line
    // break met first gives a single space (an empty line reads as " "). At most max bytes are
    // stored, then a NUL (buf must hold max + 1 bytes); a longer line returns max and the rest
    // comes at the next call. Returns the count stored, 0 at the end of the file.
    int readRawLine(char* buf, int max);

  private:
    static constexpr int kReadBufferSize = 64 * 1024;

    int openWith(int flags);
    // Makes bytes available in the read buffer; false at the end of the file or on failure.
    bool fill();
    // Drops unread buffered bytes, moving the descriptor back to the logical position.
    bool dropReadBuffer();
    // The next byte, -1 at the end.
    int nextByte() {
        return (pos_ < len_ || fill()) ? static_cast<unsigned char>(buffer_[pos_++]) : -1;
    }
    int peekByte() {
        return (pos_ < len_ || fill()) ? static_cast<unsigned char>(buffer_[pos_]) : -1;
    }
    int readExact(uint8_t* bytes, int n);

    std::unique_ptr<APath> ownPath_;  // set when made on text
    const APath* path_;
    int fd_ = -1;
    int64_t mark_ = 0;

    // Read buffer: bytes [pos_, len_) are unread; buffer_[0] stands at file offset bufferStart_.
    std::unique_ptr<char[]> buffer_;
    int pos_ = 0;
    int len_ = 0;
    int64_t bufferStart_ = 0;
};
