#pragma once
// BlockPool: records handed out from blocks of a fixed number of entries, so that structures
// that make many small records (edge sets, merge lists) allocate rarely. The records live until
// the pool is reset.

#include "core/ptr_array.h"

template <typename T, int BlockSize = 1024>
class BlockPool {
  public:
    BlockPool() = default;
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;
    ~BlockPool() { reset(); }

    // A default-constructed record from the current block; a new block when it is used up.
    T* take() {
        if (blocks_.isEmpty() || used_ == BlockSize) {
            T* block = new T[BlockSize]();
            blocks_.append(block);
            used_ = 0;
        }
        return &blocks_[blocks_.count() - 1][used_++];
    }

    // Frees every block and empties the block list.
    void reset() {
        for (T* block : blocks_)
            delete[] block;
        blocks_.clear();
        used_ = 0;
    }

    int blockCount() const { return blocks_.count(); }

  private:
    PtrArray<T*> blocks_ = PtrArray<T*>(0, 256);  // the block list grows 256 at a time
    int used_ = 0;
};
