#include "core/object_serial.h"

#include <atomic>

namespace {

// Atomic, as the port stamps are: objects are made on any thread.
std::atomic<uint64_t> objectSerials{0};

}  // namespace

uint64_t ObjectSerial::next() {
    return objectSerials.fetch_add(1, std::memory_order_relaxed) + 1;
}
