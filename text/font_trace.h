#pragma once
// The font readers' diagnostic trace.
//
// Readers report their steps (tables found, glyph kinds, charstring operators) through fontTrace.
// The trace is off by default; while it is off a call costs one test. A line is formatted into a
// buffer of 1024 characters and handed to the sink, which by default drops it: the trace is for
// developers, never shown to the user.

#include <atomic>

namespace tolbrent {

using FontTraceSink = void (*)(const char* text);

namespace detail {
extern std::atomic<bool> fontTraceOn;
void emitFontTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
}  // namespace detail

inline bool isFontTraceEnabled() {
    return detail::fontTraceOn.load(std::memory_order_relaxed);
}
// Returns the previous state, so a reader can switch the trace off around a step and restore it.
bool setFontTraceEnabled(bool on);
// Where formatted trace text goes; null restores the default, which drops it.
void setFontTraceSink(FontTraceSink sink);

#define fontTrace(...)                                                                        \
    do {                                                                                      \
        if (::tolbrent::isFontTraceEnabled()) ::tolbrent::detail::emitFontTrace(__VA_ARGS__); \
    } while (0)

}  // namespace tolbrent
