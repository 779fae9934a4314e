#pragma once
// The helpers keyword records share: enumerations written by name (1-based values with a
// fallback), unquoted name lines, and unsigned numbers read from a token.

#include <cstddef>
#include <cstdint>
#include <cstring>

class CommandIO;

// The name of value v (1-based) of a name list; value 1's name outside the list.
template <size_t N>
const char* enumerationName(const char* const (&names)[N], int value) {
    return value >= 1 && value <= int(N) ? names[value - 1] : names[0];
}

// The value (1-based) of a text in a name list, compared exactly; the fallback for any other text.
template <size_t N>
int enumerationValue(const char* const (&names)[N], const char* text, int fallback) {
    if (!text) return fallback;
    for (size_t i = 0; i < N; ++i) {
        if (std::strcmp(names[i], text) == 0) return int(i) + 1;
    }
    return fallback;
}

// Writes "<keyword> <name>\n" without quotes. 0, or -1 when the output failed.
int writeUnquotedName(CommandIO& io, const char* keyword, const char* name);

// An optional sign and decimal digits, as "%lu" reads them: a minus negates modulo 2^32, a number
// too large gives the largest value. false when the token does not start with a number.
bool parseUnsignedToken(const char* token, uint32_t& out);
