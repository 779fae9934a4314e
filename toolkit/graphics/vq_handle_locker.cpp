// The handle locker: a lock held for the life of a scope.

#include "toolkit/graphics/vq_handle_locker.h"

vqHandleLocker::vqHandleLocker(void* handle, bool isResource)
    : handle_(handle), isResource_(isResource) {
    if (handle_) lock();
}

vqHandleLocker::~vqHandleLocker() {
    // Named explicitly: a subclass is already gone when the base's destructor runs.
    vqHandleLocker::unlock();
}

void vqHandleLocker::detach() {
    handle_ = nullptr;
    pointer_ = nullptr;
    isResource_ = false;
}

void* vqHandleLocker::lock() {
    if (!handle_) return nullptr;
    // The locker holds one lock at most: a second lock would outlive the locker.
    unlock();
    pointer_ = isResource_ ? handle_ : static_cast<vqMemoryHandle*>(handle_)->lock();
    return pointer_;
}

void vqHandleLocker::unlock() {
    if (handle_ && pointer_ && !isResource_) static_cast<vqMemoryHandle*>(handle_)->unlock();
    pointer_ = nullptr;
}
