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

namespace {

// One line of keyword text built in the stream's line buffer, its length kept as it grows, so
// that no piece of it is formatted or measured twice: each field line is written this way.
class FieldLine {
  public:
    // A new line starting with the text.
    FieldLine(CommandIO& io, const char* text) : io_(io) { put(text, std::strlen(text)); }
    // The line the buffer holds, continued.
    explicit FieldLine(CommandIO& io) : io_(io), at_(std::strlen(io.lineBuffer())) {}

    void put(const char* text, size_t n) {
        char* out = room(n);
        std::memcpy(out, text, n);
        grew(n);
    }
    // Room for n more bytes and the NUL after them, at the line's end.
    char* room(size_t n) {
        io_.reserveLineBuffer(int(at_ + n + 1));
        return io_.lineBuffer() + at_;
    }
    // n bytes were written at the line's end.
    void grew(size_t n) {
        at_ += n;
        io_.lineBuffer()[at_] = '\0';
    }
    // A number in its shortest exact text.
    template <typename Number>
    void number(Number value) {
        const ShortestText text(value);
        put(text.c_str(), std::strlen(text.c_str()));
    }
    // An integer in the field's conversion: "%d" and "%u" as std::to_chars writes them, the
    // others through the stream's formatter.
    template <typename Integer>
    void integer(const char* conversion, Integer value) {
        if (std::strcmp(conversion, "%d") == 0 || std::strcmp(conversion, "%u") == 0) {
            char digits[24];
            const auto written = std::to_chars(digits, digits + sizeof digits, value);
            put(digits, size_t(written.ptr - digits));
            return;
        }
        io_.appendLine(conversion, value);
        at_ = std::strlen(io_.lineBuffer());
    }
    // Ends the line and writes it.
    int end() {
        put("\n", 1);
        return io_.writeLine();
    }

  private:
    CommandIO& io_;
    size_t at_ = 0;
};

}  // namespace

void appendNumbers(CommandIO& io, const double* values, int count) {
    FieldLine line(io);
    for (int i = 0; i < count; ++i) {
        if (i > 0) line.put(" ", 1);
        line.number(values[i]);
    }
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

int writeValue(CommandIO& io, const char* keyword, const FieldForm& form, int value) {
    FieldLine line(io, keyword);
    line.put(" ", 1);
    line.integer(form.conversion ? form.conversion : "%d", value);
    return line.end();
}

int writeValue(CommandIO& io, const char* keyword, const FieldForm& form, unsigned value) {
    FieldLine line(io, keyword);
    line.put(" ", 1);
    line.integer(form.conversion ? form.conversion : "%u", value);
    return line.end();
}

int writeValue(CommandIO& io, const char* keyword, const FieldForm& /*form*/, const double* values,
               int count) {
    FieldLine line(io, keyword);
    for (int i = 0; i < count; ++i) {
        line.put(" ", 1);
        line.number(values[i]);
    }
    return line.end();
}

int writeValue(CommandIO& io, const char* keyword, const FieldForm& /*form*/, const float* values,
               int count) {
    FieldLine line(io, keyword);
    for (int i = 0; i < count; ++i) {
        line.put(" ", 1);
        line.number(values[i]);
    }
    return line.end();
}

int writeValue(CommandIO& io, const char* keyword, const FieldForm& /*form*/, const char* text) {
    // Quotes and trailing backslashes are escaped so that the reader gets the text back whole.
    FieldLine line(io, keyword);
    // Straight into the line buffer: a text field written costs no allocation.
    char* out = line.room(size_t(escapedLength(text)) + 3);
    out[0] = ' ';
    line.grew(size_t(1 + putQuoted(text, out + 1)));
    return line.end();
}

int writeFlagValue(CommandIO& io, const char* keyword, const FieldForm& form, bool on) {
    FieldLine line(io, keyword);
    if (form.style == FieldStyle::onOff) {
        line.put(on ? " on" : " off", on ? 3 : 4);
    } else {
        line.put(on ? " 1" : " 0", 2);
    }
    return line.end();
}

}  // namespace detail

int writeFields(CommandIO& io, CommandEnabler& object) {
    CommandTable* table = object.getCommandTable();
    return table ? table->writeKeywords(io, object) : 0;
}
