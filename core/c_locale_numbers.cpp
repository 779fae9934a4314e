#include "core/c_locale_numbers.h"

#include <locale.h>
#include <stdlib.h>

#include <cstdio>

#include "core/errors.h"

namespace {

// Made once and kept. The "C" locale always exists: only a failed allocation refuses it.
locale_t cLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    if (!c) throwAllocationFailure();
    return c;
}

}  // namespace

double strtodInC(const char* text, char** end) {
    return strtod_l(text, end, cLocale());
}

float strtofInC(const char* text, char** end) {
    return strtof_l(text, end, cLocale());
}

int vsnprintfInC(char* out, size_t size, const char* format, va_list args) {
    const locale_t before = uselocale(cLocale());
    const int n = std::vsnprintf(out, size, format, args);
    uselocale(before);
    return n;
}

int snprintfInC(char* out, size_t size, const char* format, ...) {
    va_list args;
    va_start(args, format);
    const int n = vsnprintfInC(out, size, format, args);
    va_end(args);
    return n;
}
