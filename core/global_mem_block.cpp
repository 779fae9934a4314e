#include "core/global_mem_block.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <utility>

namespace {

constexpr size_t kKeptMinimum = size_t(1) << 20;
constexpr size_t kKeptMaximum = size_t(64) << 20;

// The one freed block kept for reuse.
struct KeptBlock {
    std::mutex mutex;
    void* data = nullptr;
    size_t capacity = 0;
};

KeptBlock& keptBlock() {
    static KeptBlock kept;
    return kept;
}

// Frees memory, or keeps it when it is of the kept sizes and at least as large as the kept block.
void release(void* data, size_t capacity) {
    if (data && capacity >= kKeptMinimum && capacity <= kKeptMaximum) {
        KeptBlock& kept = keptBlock();
        std::lock_guard<std::mutex> lock(kept.mutex);
        if (capacity >= kept.capacity) {
            std::swap(kept.data, data);
            std::swap(kept.capacity, capacity);
        }
    }
    std::free(data);
}

// The kept block when it holds at least size bytes (null otherwise); the caller owns it.
void* takeKept(size_t size, size_t* capacity) {
    if (size < kKeptMinimum) return nullptr;
    KeptBlock& kept = keptBlock();
    std::lock_guard<std::mutex> lock(kept.mutex);
    if (!kept.data || kept.capacity < size) return nullptr;
    *capacity = std::exchange(kept.capacity, 0);
    return std::exchange(kept.data, nullptr);
}

}  // namespace

GlobalMemBlock::~GlobalMemBlock() {
    free();
}

GlobalMemBlock::GlobalMemBlock(GlobalMemBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

GlobalMemBlock& GlobalMemBlock::operator=(GlobalMemBlock&& other) noexcept {
    if (this != &other) {
        free();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void GlobalMemBlock::free() {
    release(data_, capacity_);
    data_ = nullptr;
    size_ = 0;
    capacity_ = 0;
}

void* GlobalMemBlock::alloc(size_t size) {
    free();
    // A zero-byte block still has an address: callers take null for a failed allocation.
    data_ = std::malloc(size > 0 ? size : 1);
    if (data_) size_ = capacity_ = size;
    return data_;
}

void* GlobalMemBlock::allocZeroed(size_t count, size_t size) {
    free();
    if (size != 0 && count > size_t(-1) / size) return nullptr;
    size_t total = count * size;
    data_ = std::calloc(total > 0 ? total : 1, 1);
    if (data_) size_ = capacity_ = total;
    return data_;
}

void* GlobalMemBlock::resize(size_t size) {
    if (data_ && size >= size_ && size <= capacity_) {
        size_ = size;
        return data_;
    }
    if (size > size_) {
        size_t capacity = 0;
        if (void* kept = takeKept(size, &capacity)) {
            if (data_) std::memcpy(kept, data_, size_);
            release(data_, capacity_);
            data_ = kept;
            size_ = size;
            capacity_ = capacity;
            return data_;
        }
    }
    void* block = std::realloc(data_, size > 0 ? size : 1);
    if (!block) return nullptr;
    data_ = block;
    size_ = capacity_ = size;
    return data_;
}
