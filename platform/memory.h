#pragma once
// How much memory the machine has, so that image readers and pixel stores can refuse a block
// that could never be held instead of letting the allocator fail late or the system start
// swapping.

#include <cstdint>

namespace platform {

// The machine's physical memory in bytes; 0 when it cannot be told.
int64_t physicalMemoryBytes();

}  // namespace platform
