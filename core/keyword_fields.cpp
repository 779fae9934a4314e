#include "core/keyword_fields.h"

namespace {

// Reads into a local value first, so a failed read leaves the field as it was.
template <typename Value, typename Read>
int readInto(Value& field, Read read) {
    Value value{};
    if (read(value) != 0) return -1;
    field = value;
    return 0;
}

}  // namespace

int readField(CommandIO& io, int32_t& field) {
    return readInto(field, [&](int32_t& v) { return io.readOnOff(v); });
}

int readField(CommandIO& io, uint32_t& field) {
    return readInto(field, [&](uint32_t& v) { return io.readUnsignedLong(v); });
}

int readField(CommandIO& io, double& field) {
    return readInto(field, [&](double& v) { return io.readDouble(v); });
}

int readField(CommandIO& io, float& field) {
    return readInto(field, [&](float& v) { return io.readFloats(&v, 1); });
}

int readField(CommandIO& io, Vector2& field) {
    return readInto(field, [&](Vector2& v) { return io.readVector2(v); });
}

int readField(CommandIO& io, Vector3& field) {
    return readInto(field, [&](Vector3& v) { return io.readVector3(v); });
}

int readField(CommandIO& io, AString& field) {
    char text[kMaxFieldText + 1];
    if (io.readToken(text, sizeof text) < 0) return -1;
    field = text;
    return 0;
}

int readFlag(CommandIO& io, uint8_t& field) {
    int value = 0;
    if (io.readOnOff(value) != 0) return -1;
    field = value != 0 ? 1 : 0;
    return 0;
}

int readFlag(CommandIO& io, bool& field) {
    int value = 0;
    if (io.readOnOff(value) != 0) return -1;
    field = value != 0;
    return 0;
}
