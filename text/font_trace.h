#pragma once
// The font readers' diagnostic trace.
//
// Readers report their steps (tables found, glyph kinds, charstring operators) through fontTrace.
// The installed Service<FontTraceSink> (core/services.h) says whether it wants the trace, and by
// default it does not: the trace is for developers, never shown to the user. While it is off a
// call costs one question. A line is formatted into a buffer of 1024 characters and handed to the
// sink.

#include "core/services.h"

namespace tolbrent {

// Where formatted trace text goes.
class FontTraceSink {
  public:
    virtual ~FontTraceSink() = default;
    // Whether the readers trace their steps now. No.
    virtual bool wantsTrace() { return false; }
    // One piece of trace text (a line, or a part of one). Dropped.
    virtual void write(const char* /*text*/) {}
};

namespace detail {
void emitFontTrace(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Steps of this thread that are kept out of the trace (FontTracePause).
inline thread_local int fontTracePauses = 0;
}  // namespace detail

inline bool isFontTraceEnabled() {
    return detail::fontTracePauses == 0 && Service<FontTraceSink>::get().wantsTrace();
}

// Keeps one step of the reader on this thread out of the trace while it exists (a subroutine's
// operators within the operator that called it).
class FontTracePause {
  public:
    FontTracePause() { ++detail::fontTracePauses; }
    ~FontTracePause() { --detail::fontTracePauses; }
    FontTracePause(const FontTracePause&) = delete;
    FontTracePause& operator=(const FontTracePause&) = delete;
};

#define fontTrace(...)                                                                        \
    do {                                                                                      \
        if (::tolbrent::isFontTraceEnabled()) ::tolbrent::detail::emitFontTrace(__VA_ARGS__); \
    } while (0)

}  // namespace tolbrent
