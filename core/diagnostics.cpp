#include "core/diagnostics.h"

#include <cstdarg>
#include <cstdio>

void DiagnosticsSink::write(const char* text) {
    // The channel's default: the one place a library writes to a standard stream.
    std::fputs(text, stderr);
}

void diagnostic(const char* format, ...) {
    char small[256];
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return;
    }
    if (size_t(length) < sizeof small) {
        va_end(again);
        Service<DiagnosticsSink>::get().write(small);
        return;
    }
    std::string text(size_t(length), '\0');
    std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    Service<DiagnosticsSink>::get().write(text.c_str());
}

void DiagnosticsRecorder::write(const char* text) {
    std::lock_guard<std::mutex> lock(mutex_);
    text_ += text;
}

std::string DiagnosticsRecorder::text() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return text_;
}
