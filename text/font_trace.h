#pragma once
// The font readers' diagnostic trace.
//
// Readers report their steps (tables found, glyph kinds, charstring operators) through fontTrace.
// The trace is off by default; while it is off a call costs one test. A line is formatted into a
// buffer of 1024 characters and handed to the installed Service<FontTraceSink> (core/services.h),
// which by default drops it: the trace is for developers, never shown to the user.

#include <atomic>

#include "core/services.h"

namespace tolbrent {

// Where formatted trace text goes.
class FontTraceSink {
  public:
    virtual ~FontTraceSink() = default;
    // One piece of trace text (a line, or a part of one). Dropped.
    virtual void write(const char* /*text*/) {}
};

namespace detail {
extern std::atomic<bool> fontTraceOn;
void emitFontTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace detail

inline bool isFontTraceEnabled() {
    return detail::fontTraceOn.load(std::memory_order_relaxed);
}
// Returns the previous state, so a reader can switch the trace off around a step and restore it.
bool setFontTraceEnabled(bool on);

#define fontTrace(...)                                                                        \
    do {                                                                                      \
        if (::tolbrent::isFontTraceEnabled()) ::tolbrent::detail::emitFontTrace(__VA_ARGS__); \
    } while (0)

}  // namespace tolbrent
