#include "objects/keyword_readers.h"

#include <cstring>

#include "core/command_io.h"

int readNamedCode(CommandIO& io, const char* const* names, std::initializer_list<int> order,
                  const char* what) {
    char token[256];
    if (io.readToken(token, sizeof token) < 0) return -1;
    for (int code : order)
        if (std::strcmp(token, names[code]) == 0) return code;
    io.recordError("unknown %s \"%s\"", what, token);
    return -1;
}
