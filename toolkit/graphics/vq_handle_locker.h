#pragma once
// vqHandleLocker: keeps a loaded resource or a movable memory block locked while it lives, so
// that a picture can read the bits of a bitmap resource or of a memory block safely.
//
// On this system a loaded resource is its bytes, which never move: its handle is the address of
// its first byte, locking it gives that address back and it needs no unlocking. A movable memory
// block is a vqMemoryHandle, which counts the locks held on it; a block is not to be resized or
// freed while it is locked.

#include <cstddef>

#include "core/global_mem_block.h"

// A movable memory block (clipboard data, keyword text in memory) and the count of its locks.
class vqMemoryHandle {
  public:
    GlobalMemBlock& block() { return block_; }
    // The block's address, one lock more.
    void* lock() {
        ++locks_;
        return block_.data();
    }
    // One lock less; false when it was not locked.
    bool unlock() {
        if (locks_ == 0) return false;
        --locks_;
        return true;
    }
    int lockCount() const { return locks_; }

  private:
    GlobalMemBlock block_;
    int locks_ = 0;
};

class vqHandleLocker {
  public:
    // handle: a resource's address (isResource) or a vqMemoryHandle*. Locks at once when the
    // handle is not null; a null handle makes the locker inert.
    vqHandleLocker(void* handle, bool isResource);
    // As unlock.
    virtual ~vqHandleLocker();
    vqHandleLocker(const vqHandleLocker&) = delete;
    vqHandleLocker& operator=(const vqHandleLocker&) = delete;

    // Forgets handle, address and kind: destruction then does nothing.
    virtual void detach();
    // Null without a handle; otherwise locks again (the lock it held is given back first, so a
    // locker never holds more than one) and returns the new address.
    virtual void* lock();
    // With a handle and an address: a memory block loses one lock (a resource needs none); the
    // address is forgotten.
    virtual void unlock();

    void* getPointer() const { return pointer_; }
    void* getHandle() const { return handle_; }
    bool isResource() const { return isResource_; }

  private:
    void* handle_ = nullptr;
    void* pointer_ = nullptr;
    bool isResource_ = false;
};
