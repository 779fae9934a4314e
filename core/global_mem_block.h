#pragma once
// GlobalMemBlock: the owner of one block of memory for pixel stores and summed-area tables.
//
// A block is plain heap memory: holding it "locked" is simply using its address. Allocation
// failure gives null (callers of these large blocks check for it) rather than an exception.
//
// Fresh memory is costly where every new page faults in from the host, so one freed block of
// 1 MB to 64 MB is kept (process-wide) and taken by the next block that grows past its own
// memory: a keyword text written into memory after another of a like size touches no fresh page.
// A block grown within the memory it holds keeps it; shrinking cuts the memory as before.

#include <cstddef>

class GlobalMemBlock {
  public:
    GlobalMemBlock() = default;
    ~GlobalMemBlock();
    GlobalMemBlock(const GlobalMemBlock&) = delete;
    GlobalMemBlock& operator=(const GlobalMemBlock&) = delete;
    GlobalMemBlock(GlobalMemBlock&& other) noexcept;
    GlobalMemBlock& operator=(GlobalMemBlock&& other) noexcept;

    // Frees the held block, then allocates one of size bytes (contents undefined). The block's
    // address, or null when it could not be allocated.
    void* alloc(size_t size);

    // The same for count * size bytes, zero-filled; null also when count * size overflows.
    void* allocZeroed(size_t count, size_t size);

    // Changes the size of the held block keeping its first bytes (as many as both sizes hold);
    // with no block held it allocates one. The new address, or null when the memory could not be
    // had, in which case the old block stays as it was.
    void* resize(size_t size);

    void free();

    void* data() const { return data_; }
    size_t size() const { return size_; }

  private:
    void* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;  // bytes the held memory has (at least size_)
};
