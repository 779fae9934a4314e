#pragma once
// FileBytes: the bytes of a file as the header readers see them: its size and reads at an
// offset. Files are read through an open descriptor (so a file is opened once, by its full
// name, however long) and, for the fuzzer and the tests, from memory.

#include <cstddef>
#include <cstdint>
#include <vector>

class FileBytes {
  public:
    virtual ~FileBytes() = default;
    virtual int64_t size() const = 0;
    // Reads up to n bytes at the offset; the count read (short past the end or on an error).
    virtual size_t readAt(int64_t offset, void* out, size_t n) const = 0;
    // True when all n bytes at the offset could be read.
    bool readExactly(int64_t offset, void* out, size_t n) const {
        return offset >= 0 && readAt(offset, out, n) == n;
    }
};

// An open descriptor, read with pread (the file position is left alone) through a small window
// kept in memory, so walking many small records costs few system calls.
class DescriptorBytes : public FileBytes {
  public:
    explicit DescriptorBytes(int fd);
    int64_t size() const override { return size_; }
    size_t readAt(int64_t offset, void* out, size_t n) const override;

  private:
    static constexpr size_t kWindow = 64 * 1024;
    int fd_;
    int64_t size_ = 0;
    mutable std::vector<uint8_t> window_;
    mutable int64_t windowStart_ = -1;
};

// Bytes held in memory (not owned).
class MemoryBytes : public FileBytes {
  public:
    MemoryBytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    int64_t size() const override { return int64_t(size_); }
    size_t readAt(int64_t offset, void* out, size_t n) const override;

  private:
    const uint8_t* data_;
    size_t size_;
};
