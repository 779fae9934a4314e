#include "platform/utf8.h"

#include <cstring>

namespace platform {

namespace {

// Windows-1252 meanings of 0x80..0x9F; the five unassigned bytes keep their C1 code points.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

}  // namespace

char32_t fromWindows1252(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) return kCp1252High[byte - 0x80];
    return byte;
}

size_t utf8Decode(std::string_view text, size_t pos, char32_t& character) {
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    const unsigned char lead = s[pos];
    if (lead < 0x80) {
        character = lead;
        return 1;
    }
    size_t length = 0;
    char32_t value = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
        least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        least = 0x10000;
    }
    if (length == 0 || pos + length > n) {
        character = fromWindows1252(lead);
        return 1;
    }
    for (size_t i = 1; i < length; ++i) {
        if (!isContinuation(s[pos + i])) {
            character = fromWindows1252(lead);
            return 1;
        }
        value = (value << 6) | (s[pos + i] & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not well formed.
    if (value < least || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) {
        character = fromWindows1252(lead);
        return 1;
    }
    character = value;
    return length;
}

void utf8Append(std::string& out, char32_t c) {
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isValidUtf8(std::string_view text) {
    for (size_t pos = 0; pos < text.size();) {
        char32_t c;
        const size_t length = utf8Decode(text, pos, c);
        if (length == 1 && static_cast<unsigned char>(text[pos]) >= 0x80) return false;
        pos += length;
    }
    return true;
}

std::string toValidUtf8(std::string_view text) {
    if (isValidUtf8(text)) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / 2);
    for (size_t pos = 0; pos < text.size();) {
        char32_t c;
        const size_t length = utf8Decode(text, pos, c);
        if (length == 1) {
            utf8Append(out, c);
        } else {
            out.append(text.substr(pos, length));
        }
        pos += length;
    }
    return out;
}

size_t utf8Truncate(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t c;
        const size_t length = utf8Decode(text, pos, c);
        if (pos + length > maxBytes) break;
        pos += length;
    }
    return pos;
}

size_t copyUtf8(char* dest, size_t destSize, std::string_view text) {
    if (destSize == 0) return 0;
    const size_t length = utf8Truncate(text, destSize - 1);
    std::memmove(dest, text.data(), length);
    dest[length] = '\0';
    return length;
}

}  // namespace platform
