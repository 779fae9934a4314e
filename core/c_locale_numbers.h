#pragma once
// The C library's number conversions in the "C" locale, whatever locale the process has: the
// program's files (keyword text, DXF, Illustrator) write and read "1.5" also for a user whose
// locale writes "1,5". std::to_chars and std::from_chars never look at the locale and come
// first; these serve the forms those do not cover (printf's flags and widths, strtod's leading
// '+' and hexadecimal). Each call sets the locale for its own thread only.

#include <cstdarg>
#include <cstddef>

double strtodInC(const char* text, char** end);
float strtofInC(const char* text, char** end);
int vsnprintfInC(char* out, size_t size, const char* format, va_list args);
int snprintfInC(char* out, size_t size, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
