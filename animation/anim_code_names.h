#pragma once
// The animation records hold their enumerated settings as integer codes and write them by name;
// a table of code-name pairs serves both directions.

#include <cstddef>
#include <cstdint>
#include <cstring>

struct AnimCodeName {
    int32_t code;
    const char* name;
};

// The name of the code in the table; fallback when the table does not list it.
template <size_t N>
const char* animCodeName(const AnimCodeName (&table)[N], int32_t code, const char* fallback) {
    for (const AnimCodeName& entry : table) {
        if (entry.code == code) return entry.name;
    }
    return fallback;
}

// The code of the name (compared exactly); fallback for any other text.
template <size_t N>
int32_t animCodeOf(const AnimCodeName (&table)[N], const char* name, int32_t fallback) {
    if (!name) return fallback;
    for (const AnimCodeName& entry : table) {
        if (std::strcmp(entry.name, name) == 0) return entry.code;
    }
    return fallback;
}
