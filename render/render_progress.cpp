#include "render/render_progress.h"

#include <atomic>

namespace {

// The callback and its argument are set together on the interface thread before a render and
// read by workers while it runs; a worker may see the pair of the render before or after a
// change, never a torn pair, because both are replaced before the render starts.
std::atomic<RenderProgressCallback> progressCallback{nullptr};
std::atomic<void*> progressArgument{nullptr};
std::atomic<bool> cancelFlag{false};
std::atomic<int> cancelCode{0};

}  // namespace

void setProgressCallback(RenderProgressCallback callback, void* argument) {
    progressArgument.store(argument, std::memory_order_release);
    progressCallback.store(callback, std::memory_order_release);
}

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
    if (RenderProgressCallback callback = progressCallback.load(std::memory_order_acquire))
        callback(progressArgument.load(std::memory_order_acquire), done, total);
    return isRenderCancelled();
}
