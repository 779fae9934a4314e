#include "core/keyword_fields.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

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

int readField(CommandIO& io, Vector3F& field) {
    return readInto(field, [&](Vector3F& v) { return io.readFloats(v.data(), int(v.size())); });
}

int readField(CommandIO& io, ColorF& field) {
    return readInto(field, [&](ColorF& v) { return io.readFloats(v.data(), int(v.size())); });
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

// ==================================================================== writing

ShortestText::ShortestText(double value) {
    auto result = std::to_chars(text_, text_ + sizeof text_ - 1, value);
    *result.ptr = '\0';
}

ShortestText::ShortestText(float value) {
    auto result = std::to_chars(text_, text_ + sizeof text_ - 1, value);
    *result.ptr = '\0';
    // The readers take a number as a double and round that to a float. For one float in about
    // two thousand million the two roundings miss it (7.038531e-26 reads as its neighbour): such
    // a float is written as the double it is, which reads back exactly.
    double read = 0.0;
    std::from_chars(text_, result.ptr, read);
    if (std::fabs(read) > double(FLT_MAX)) read = std::copysign(double(FLT_MAX), read);
    if (!std::isnan(value) && float(read) != value) {
        result = std::to_chars(text_, text_ + sizeof text_ - 1, double(value));
        *result.ptr = '\0';
    }
}

void appendNumbers(CommandIO& io, const double* values, int count) {
    for (int i = 0; i < count; ++i)
        io.appendLine(i == 0 ? "%s" : " %s", ShortestText(values[i]).c_str());
}

namespace {

// Writes the text in double quotes, escaped, at out (which holds escapedLength(text) + 2 bytes);
// the length written.
int putQuoted(const char* text, char* out) {
    const int escaped = escapedLength(text);
    out[0] = '"';
    escapeQuotesInto(text, out + 1);
    out[escaped + 1] = '"';
    return escaped + 2;
}

}  // namespace

QuotedText::QuotedText(const char* text) {
    // Made in one piece, so that the string is allocated once.
    char local[256];
    std::vector<char> large;
    char* buffer = local;
    const int length = escapedLength(text) + 2;
    if (length > int(sizeof local)) {
        large.resize(size_t(length));
        buffer = large.data();
    }
    text_ = AString(buffer, putQuoted(text, buffer));
}

namespace detail {

namespace {

// Starts the line with the keyword.
void beginLine(CommandIO& io, const char* keyword) {
    io.formatLine("%s", keyword);
}

int endLine(CommandIO& io) {
    io.appendLine("\n");
    return io.writeLine();
}

// One number after a blank, in its shortest exact text: the one written form of numbers.
template <typename Number>
void appendNumber(CommandIO& io, Number value) {
    io.appendLine(" %s", ShortestText(value).c_str());
}

}  // namespace

int writeValue(CommandIO& io, const char* keyword, const FieldForm& form, int value) {
    beginLine(io, keyword);
    io.appendLine(" ");
    io.appendLine(form.conversion ? form.conversion : "%d", value);
    return endLine(io);
}

int writeValue(CommandIO& io, const char* keyword, const FieldForm& form, unsigned value) {
    beginLine(io, keyword);
    io.appendLine(" ");
    io.appendLine(form.conversion ? form.conversion : "%u", value);
    return endLine(io);
}

int writeValue(CommandIO& io, const char* keyword, const FieldForm& /*form*/, const double* values,
               int count) {
    beginLine(io, keyword);
    for (int i = 0; i < count; ++i)
        appendNumber(io, values[i]);
    return endLine(io);
}

int writeValue(CommandIO& io, const char* keyword, const FieldForm& /*form*/, const float* values,
               int count) {
    beginLine(io, keyword);
    for (int i = 0; i < count; ++i)
        appendNumber(io, values[i]);
    return endLine(io);
}

int writeValue(CommandIO& io, const char* keyword, const FieldForm& /*form*/, const char* text) {
    // Quotes and trailing backslashes are escaped so that the reader gets the text back whole.
    beginLine(io, keyword);
    // Straight into the line buffer: a text field written costs no allocation.
    const int at = int(std::strlen(io.lineBuffer()));
    const int length = escapedLength(text) + 3;
    io.reserveLineBuffer(at + length + 1);
    char* out = io.lineBuffer() + at;
    out[0] = ' ';
    out[1 + putQuoted(text, out + 1)] = '\0';
    return endLine(io);
}

int writeFlagValue(CommandIO& io, const char* keyword, const FieldForm& form, bool on) {
    beginLine(io, keyword);
    if (form.style == FieldStyle::onOff) {
        io.appendLine(on ? " on" : " off");
    } else {
        io.appendLine(on ? " 1" : " 0");
    }
    return endLine(io);
}

}  // namespace detail

int writeFields(CommandIO& io, CommandEnabler& object) {
    CommandTable* table = object.getCommandTable();
    return table ? table->writeKeywords(io, object) : 0;
}
