#include "core/global_mem_block.h"

#include <cstdlib>
#include <utility>

GlobalMemBlock::~GlobalMemBlock() {
    free();
}

GlobalMemBlock::GlobalMemBlock(GlobalMemBlock&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)) {}

GlobalMemBlock& GlobalMemBlock::operator=(GlobalMemBlock&& other) noexcept {
    if (this != &other) {
        free();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

void GlobalMemBlock::free() {
    std::free(data_);
    data_ = nullptr;
    size_ = 0;
}

void* GlobalMemBlock::alloc(size_t size) {
    free();
    // A zero-byte block still has an address: callers take null for a failed allocation.
    data_ = std::malloc(size > 0 ? size : 1);
    if (data_) size_ = size;
    return data_;
}

void* GlobalMemBlock::allocZeroed(size_t count, size_t size) {
    free();
    if (size != 0 && count > size_t(-1) / size) return nullptr;
    size_t total = count * size;
    data_ = std::calloc(total > 0 ? total : 1, 1);
    if (data_) size_ = total;
    return data_;
}

void* GlobalMemBlock::resize(size_t size) {
    void* block = std::realloc(data_, size > 0 ? size : 1);
    if (!block) return nullptr;
    data_ = block;
    size_ = size;
    return data_;
}
