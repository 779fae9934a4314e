#include "core/keyword_globals.h"

#include <atomic>

namespace {

std::atomic<bool> saveMode{false};

}  // namespace

bool getSaveMode() {
    return saveMode.load(std::memory_order_relaxed);
}

void setSaveMode(bool on) {
    saveMode.store(on, std::memory_order_relaxed);
}
