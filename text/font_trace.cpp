#include "text/font_trace.h"

#include <cstdarg>
#include <cstdio>

namespace tolbrent {

namespace detail {

void emitFontTrace(const char* format, ...) {
    char line[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    Service<FontTraceSink>::get().write(line);
}
}  // namespace detail

}  // namespace tolbrent
