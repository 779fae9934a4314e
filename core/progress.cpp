#include "core/progress.h"

#include <atomic>

#include "core/user_messages.h"

namespace {

// The argument is stored before the callback and read after it, so a reader that sees a new
// callback also sees its argument.
std::atomic<ProgressFunction> progressCallback{nullptr};
std::atomic<void*> progressArgument{nullptr};
std::atomic<bool> cancelFlag{false};
std::atomic<int> cancelCode{0};

}  // namespace

void setProgressCallback(ProgressFunction callback, void* argument) {
    progressArgument.store(argument, std::memory_order_relaxed);
    progressCallback.store(callback, std::memory_order_release);
}

void setCancelState(bool cancelled, int code) {
    cancelCode.store(code, std::memory_order_relaxed);
    cancelFlag.store(cancelled, std::memory_order_release);
}

bool reportProgress(int done, int total) {
    if (ProgressFunction callback = progressCallback.load(std::memory_order_acquire))
        callback(progressArgument.load(std::memory_order_relaxed), done, total);
    return isCancelRequested();
}

int getCancelCode() {
    return cancelCode.load(std::memory_order_acquire);
}

bool isCancelRequested() {
    return cancelFlag.load(std::memory_order_acquire);
}

ProgressFunction getProgressCallback() {
    return progressCallback.load(std::memory_order_acquire);
}

void* getProgressArgument() {
    return progressArgument.load(std::memory_order_relaxed);
}

ProgressSession::ProgressSession(ProgressFunction callback, void* argument)
    : previousCallback_(getProgressCallback()), previousArgument_(getProgressArgument()) {
    setProgressCallback(callback, argument);
    setCancelState(false, kCancelByUser);
}

ProgressSession::~ProgressSession() {
    setCancelState(false, kCancelByUser);
    setProgressCallback(previousCallback_, previousArgument_);
}

void EscapeKeyProgress::callback(void* argument, int /*done*/, int /*total*/) {
    auto* self = static_cast<EscapeKeyProgress*>(argument);
    if (self == nullptr || std::this_thread::get_id() != self->owner_) return;
    if (userMessages().isEscapeKeyDown()) setCancelState(true, kCancelByUser);
}
