#include "objects/base/keyword_readers.h"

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

namespace {
int dropOnOff(CommandIO& io, CommandEnabler&) {
    int value = 0;
    io.readOnOff(value);
    return 0;
}

int dropVector(CommandIO& io, CommandEnabler&) {
    Vector3 value{};
    io.readVector3(value);
    return 0;
}

int dropToken(CommandIO& io, CommandEnabler&) {
    char token[256];
    io.readToken(token, sizeof token);
    return 0;
}
}  // namespace

void registerDroppedTexturePlacement(CommandEnabler* object) {
    registerCommand(object, "mapType", &dropToken);
    for (const char* keyword : {"mapAutoFit", "mapRepeatX", "mapRepeatY", "mapMirrorX",
                                "mapMirrorY", "mapProportional"})
        registerCommand(object, keyword, &dropOnOff);
    for (const char* keyword : {"mapScale", "mapPosition", "mapRotation"})
        registerCommand(object, keyword, &dropVector);
}
