#include "render/render_progress.h"

#include <atomic>

#include "render/render_services.h"

namespace {

std::atomic<bool> cancelFlag{false};
std::atomic<int> cancelCode{0};

}  // namespace

void setCancelState(bool cancelled, int code) {
    cancelCode.store(code, std::memory_order_relaxed);
    cancelFlag.store(cancelled, std::memory_order_release);
}

bool isRenderCancelled() {
    return cancelFlag.load(std::memory_order_acquire);
}

int getCancelCode() {
    return cancelCode.load(std::memory_order_relaxed);
}

bool reportProgress(int done, int total) {
    renderServices().renderProgress(done, total);
    return isRenderCancelled();
}
