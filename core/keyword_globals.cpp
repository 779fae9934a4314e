#include "core/keyword_globals.h"

#include <atomic>
#include <cstdio>

namespace {

char errorText[kCommandErrorTextLength + 1];
std::atomic<bool> saveMode{false};

}  // namespace

void getCommandErrorText(char* buffer, int size) {
    if (!buffer || size <= 0) return;
    std::snprintf(buffer, size_t(size), "%s", errorText);
}

const char* loadErrorMessage() {
    return errorText;
}

const char* keywordErrorText() {
    return errorText;
}

bool hasCommandError() {
    return errorText[0] != '\0';
}

void clearCommandErrorText() {
    errorText[0] = '\0';
}

void recordCommandError(const char* format, ...) {
    if (errorText[0] != '\0' || !format) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(errorText, sizeof errorText, format, args);
    va_end(args);
}

bool getSaveMode() {
    return saveMode.load(std::memory_order_relaxed);
}

void setSaveMode(bool on) {
    saveMode.store(on, std::memory_order_relaxed);
}
