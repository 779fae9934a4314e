#include "core/record_names.h"

#include "core/command_io.h"

int writeUnquotedName(CommandIO& io, const char* keyword, const char* name) {
    return io.writeFormatted("%s %s\n", keyword, name);
}

bool parseUnsignedToken(const char* token, uint32_t& out) {
    const char* p = token;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    uint64_t value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + uint64_t(*p - '0');
        if (value > 0xFFFFFFFFull) {
            out = 0xFFFFFFFFu;
            return true;
        }
    }
    out = negative ? uint32_t(0u - uint32_t(value)) : uint32_t(value);
    return true;
}
