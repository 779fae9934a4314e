#include "text/font_trace.h"

#include <cstdarg>
#include <cstdio>

namespace tolbrent {

namespace {
void dropTrace(const char*) {}
std::atomic<FontTraceSink> traceSink{&dropTrace};
}  // namespace

namespace detail {
std::atomic<bool> fontTraceOn{false};

void emitFontTrace(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    traceSink.load()(line);
}
}  // namespace detail

bool setFontTraceEnabled(bool on) {
    return detail::fontTraceOn.exchange(on);
}

void setFontTraceSink(FontTraceSink sink) {
    traceSink.store(sink ? sink : &dropTrace);
}

}  // namespace tolbrent
