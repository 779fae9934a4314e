#include "text/type1_font_parser.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "text/font_data.h"
#include "text/font_trace.h"
#include "text/type1_encodings.h"

namespace tolbrent {

namespace {

// Decryption constants of the Type 1 format.
constexpr uint16_t kEexecKey = 55665;
constexpr uint16_t kCharStringKey = 4330;
constexpr uint16_t kC1 = 52845;
constexpr uint16_t kC2 = 22719;

// Limits that keep a damaged font from running away: the operand stack, the subroutine nesting
// (deeper calls are ignored), the bytes one glyph may interpret with its subroutines, the points
// of one glyph, and the number of Subrs and CharStrings entries.
constexpr int kMaxStack = 256;
constexpr int kMaxCallDepth = 10;
constexpr long kMaxGlyphWork = 1 << 20;
constexpr int kMaxGlyphPoints = 1 << 20;
constexpr int kMaxEntries = 1 << 16;

bool isBlank(uint8_t c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == 0;
}

int hexValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void decrypt(const uint8_t* in, size_t n, uint16_t key, ByteArray& out) {
    out.setCount(int(n));
    uint16_t r = key;
    for (size_t i = 0; i < n; ++i) {
        uint8_t c = in[i];
        out[int(i)] = uint8_t(c ^ (r >> 8));
        r = uint16_t((c + r) * kC1 + kC2);
    }
}

// Parses a decimal integer token as atoi does: leading sign and digits, anything after ignored.
int tokenToInt(std::string_view token) {
    long value = 0;
    size_t i = 0;
    bool negative = false;
    if (i < token.size() && (token[i] == '-' || token[i] == '+')) negative = token[i++] == '-';
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        value = value * 10 + (token[i] - '0');
        if (value > INT_MAX) return negative ? INT_MIN : INT_MAX;
    }
    return int(negative ? -value : value);
}

bool contains(std::string_view token, const char* what) {
    return token.find(what) != std::string_view::npos;
}

const char* commandName(int op) {
    static const char* const names[32] = {
        nullptr,   "hstem",     nullptr,     "vstem",    "vmoveto", "rlineto", "hlineto",
        "vlineto", "rrcurveto", "closepath", "callsubr", "return",  nullptr,   "hsbw",
        "endchar", nullptr,     nullptr,     nullptr,    nullptr,   nullptr,   nullptr,
        "rmoveto", "hmoveto",   nullptr,     nullptr,    nullptr,   nullptr,   nullptr,
        nullptr,   nullptr,     "vhcurveto", "hvcurveto"};
    switch (op) {
        case 1200:
            return "dotsection";
        case 1201:
            return "vstem3";
        case 1202:
            return "hstem3";
        case 1206:
            return "seac";
        case 1207:
            return "sbw";
        case 1212:
            return "div";
        case 1216:
            return "callothersubr";
        case 1217:
            return "pop";
        case 1233:
            return "setcurrentpoint";
        default:
            return op >= 0 && op < 32 ? names[op] : nullptr;
    }
}

}  // namespace

// Whitespace-separated tokens over a byte range, with the binary strings that follow "RD".
class Type1FontParser::Tokens {
  public:
    Tokens(const uint8_t* begin, const uint8_t* end) : p_(begin), end_(end) {}

    bool next(std::string_view& token) {
        while (p_ < end_ && isBlank(*p_))
            ++p_;
        const uint8_t* start = p_;
        while (p_ < end_ && !isBlank(*p_))
            ++p_;
        token = std::string_view(reinterpret_cast<const char*>(start), size_t(p_ - start));
        return !token.empty();
    }

    // The n bytes after the one blank that ends an RD token.
    bool takeBytes(size_t n, const uint8_t*& out) {
        if (p_ >= end_) return false;
        ++p_;
        if (size_t(end_ - p_) < n) return false;
        out = p_;
        p_ += n;
        return true;
    }

    const uint8_t* position() const { return p_; }
    const uint8_t* end() const { return end_; }
    void moveTo(const uint8_t* p) { p_ = p; }

  private:
    const uint8_t* p_;
    const uint8_t* end_;
};

// The path and stacks of one glyph being interpreted.
struct Type1FontParser::Interp {
    GlyphRecord* record = nullptr;
    int32_t x = 0, y = 0;
    bool needContour = true;  // the next point begins a contour
    bool lastWasMove = false;
    int32_t stack[kMaxStack];
    int count = 0;
    int32_t psStack[kMaxStack];
    int psCount = 0;
    long work = 0;
    int points = 0;
    // Accent placement inside an accented character; components keep the glyph's advance.
    int32_t originX = 0, originY = 0;
    bool component = false;
};

Type1FontParser::Type1FontParser(Font* font, int /*spare1*/, int /*spare2*/) : Font::Parser(font) {
    font->unitsPerEm = 1000;
    setStandardEncoding(kType1StandardTable);
}

Type1FontParser::~Type1FontParser() = default;

bool Type1FontParser::fail(const char* message) {
    font->setError(message);
    return false;
}

void Type1FontParser::parseData(const uint8_t* data, size_t size) {
    data_ = data;
    size_ = size;
    ByteArray clearText, encrypted;
    if (splitSegments(clearText, encrypted) && readClearText(clearText)) {
        if (encrypted.count() < 4) {
            fontTrace("Unable to locate \"eexec\" section.\n");
            fail("Unable to locate font outline data.");
        } else {
            ByteArray plain;
            decrypt(encrypted.data(), size_t(encrypted.count()), kEexecKey, plain);
            cryptKey = kEexecKey;
            readPrivate(plain);
        }
    }
    data_ = nullptr;
    size_ = 0;
}

// ---- Segments ----

bool Type1FontParser::splitSegments(ByteArray& clearText, ByteArray& encrypted) {
    static const char* const formatNames[4] = {"Unknown", "Basic Postscript", "Mac Format",
                                               "PC Format"};
    static const char* const dataNames[3] = {"ASCII", "Binary", "End-of-file"};
    auto traceHeader = [&]() {
        fontTrace("----------------------------------------\n");
        fontTrace("  TYPE 1 SEGMENT HEADER: %s: %s, length: %d\n", formatNames[segmentFormat],
                  dataNames[segmentData], segmentLength);
        fontTrace("----------------------------------------\n");
    };
    auto checkFirstLine = [&](const uint8_t* p, const uint8_t* end) -> bool {
        while (p < end && (*p == ' ' || *p == '\t'))
            ++p;
        const uint8_t* line = p;
        while (p < end && *p != '\r' && *p != '\n')
            ++p;
        if (isFontTraceEnabled()) {
            fontTrace("%.*s\n", int(std::min<size_t>(size_t(p - line), 1000)), line);
        }
        if (p - line < 2 || line[0] != '%' || line[1] != '!') {
            return fail("Invalid Type 1 font (3).");
        }
        return true;
    };
    if (size_ == 0) return fail("Invalid Type 1 font (2).");

    if (data_[0] == '%') {
        // PFA: one text; the encrypted part follows "eexec", as hexadecimal digits or raw bytes.
        segmentFormat = kFormatPfa;
        segmentData = kDataAscii;
        segmentLength = INT_MAX;
        segmentEnd = size_;
        traceHeader();
        if (!checkFirstLine(data_, data_ + size_)) return false;
        Tokens tokens(data_, data_ + size_);
        std::string_view token;
        while (tokens.next(token) && token != "eexec") {
        }
        const uint8_t* p = tokens.position();
        clearText.setCount(int(p - data_));
        if (p > data_) std::memcpy(clearText.data(), data_, size_t(p - data_));
        const uint8_t* end = data_ + size_;
        while (p < end && isBlank(*p))
            ++p;
        bool hex = end - p >= 4;
        for (int i = 0; i < 4 && hex; ++i)
            hex = hexValue(p[i]) >= 0;
        if (hex) {
            encrypted.setCapacity(int((end - p) / 2));
            int high = -1;
            for (; p < end; ++p) {
                if (isBlank(*p)) continue;
                int v = hexValue(*p);
                if (v < 0) break;
                if (high < 0) {
                    high = v;
                } else {
                    encrypted.append(uint8_t(high * 16 + v));
                    high = -1;
                }
            }
        } else if (p < end) {
            encrypted.setCount(int(end - p));
            std::memcpy(encrypted.data(), p, size_t(end - p));
        }
        return true;
    }

    // PFB: segments of 0x80, kind, 32-bit little-endian length. The clear text is the first
    // ASCII segment; the binary segments that follow hold the encrypted part.
    size_t pos = 0;
    bool first = true;
    while (pos < size_) {
        if (data_[pos] != 0x80) {
            if (first) {
                fontTrace("Unexpected first byte: '%c' (0x%02x).\n", data_[pos], data_[pos]);
                return fail("Invalid Type 1 font (2).");
            }
            break;  // whatever follows the segments is not the font's
        }
        if (size_ - pos < 2) return fail("Invalid Type 1 font (truncated segment header).");
        segmentFormat = kFormatPfb;
        int kind = data_[pos + 1];
        if (kind != 1 && kind != 2) {
            segmentData = kDataEndOfFile;
            segmentLength = 0;
            traceHeader();
            break;
        }
        if (size_ - pos < 6) return fail("Invalid Type 1 font (truncated segment header).");
        uint32_t length = uint32_t(data_[pos + 2]) | (uint32_t(data_[pos + 3]) << 8) |
                          (uint32_t(data_[pos + 4]) << 16) | (uint32_t(data_[pos + 5]) << 24);
        pos += 6;
        if (length > size_ - pos) return fail("Invalid Type 1 font (truncated segment).");
        segmentData = kind == 1 ? kDataAscii : kDataBinary;
        segmentLength = int32_t(length);
        segmentEnd = pos + length;
        traceHeader();
        const uint8_t* bytes = data_ + pos;
        if (kind == 1) {
            if (first && !checkFirstLine(bytes, bytes + length)) return false;
            if (encrypted.isEmpty()) {
                int at = clearText.count();
                clearText.setCount(at + int(length));
                if (length) std::memcpy(clearText.data() + at, bytes, length);
            }
        } else {
            if (first) return fail("Invalid Type 1 font (3).");
            int at = encrypted.count();
            encrypted.setCount(at + int(length));
            if (length) std::memcpy(encrypted.data() + at, bytes, length);
        }
        first = false;
        pos += length;
    }
    return true;
}

// ---- Clear text ----

void Type1FontParser::setStandardEncoding(const Type1EncodingEntry* table) {
    encoding.removeAll();
    encodingNames.removeAll();
    for (const Type1EncodingEntry* entry = table; entry->code >= 0; ++entry) {
        EncodingEntry own;
        own.code = entry->code;
        own.name = entry->name;
        encoding.append(own);
    }
}

bool Type1FontParser::readClearText(const ByteArray& clearText) {
    Tokens tokens(clearText.data(), clearText.data() + clearText.count());
    std::string_view token;
    while (tokens.next(token)) {
        if (isFontTraceEnabled()) fontTrace("%.*s\n", int(token.size()), token.data());
        if (token == "/Encoding") {
            if (!tokens.next(token)) break;
            if (token == "StandardEncoding") {
                setStandardEncoding(kType1StandardTable);
            } else if (token == "ISOLatin1Encoding") {
                setStandardEncoding(kType1IsoLatin1Table);
            } else {
                readOwnEncoding(tokens, tokenToInt(token));
            }
        } else if (token == "/FontMatrix") {
            readFontMatrix(tokens);
        } else if (token == "eexec") {
            break;
        }
    }
    return true;
}

void Type1FontParser::readOwnEncoding(Tokens& tokens, int size) {
    AString names[256];
    std::string_view token;
    int entries = 0;
    while (entries < size && tokens.next(token)) {
        if (token == "eexec" || token == "def") break;
        if (token != "dup") continue;
        std::string_view codeToken, nameToken;
        if (!tokens.next(codeToken) || !tokens.next(nameToken)) break;
        int code = tokenToInt(codeToken);
        ++entries;
        if (code < 0 || code > 255 || nameToken.empty() || nameToken[0] != '/') continue;
        names[code] = AString(nameToken.data() + 1, int(nameToken.size() - 1));
    }
    encoding.removeAll();
    encodingNames.removeAll();
    for (int code = 0; code < 256; ++code) {
        if (names[code].isEmpty()) continue;
        encodingNames.append(names[code]);
        EncodingEntry entry;
        entry.code = code;
        entry.name = names[code];
        encoding.append(entry);
    }
}

bool Type1FontParser::readFontMatrix(Tokens& tokens) {
    const uint8_t* p = tokens.position();
    const uint8_t* end = tokens.end();
    int skipped = 0;
    while (p < end && *p != '[' && *p != '{' && skipped++ < 25)
        ++p;
    if (p >= end || (*p != '[' && *p != '{')) return false;
    const uint8_t* open = ++p;
    while (p < end && *p != ']' && *p != '}' && p - open < 100)
        ++p;
    if (p >= end || (*p != ']' && *p != '}')) return false;
    tokens.moveTo(p + 1);

    double m[6];
    const char* q = reinterpret_cast<const char*>(open);
    const char* qEnd = reinterpret_cast<const char*>(p);
    for (double& value : m) {
        while (q < qEnd && isBlank(uint8_t(*q)))
            ++q;
        auto result = std::from_chars(q, qEnd, value);
        if (result.ec != std::errc()) return false;
        q = result.ptr;
    }
    const bool standard = std::fabs(m[0] - 0.001) < 1e-6 && std::fabs(m[3] - 0.001) < 1e-6 &&
                          std::fabs(m[1]) < 1e-6 && std::fabs(m[2]) < 1e-6 &&
                          std::fabs(m[4]) < 1e-6 && std::fabs(m[5]) < 1e-6;
    hasMatrix = !standard;
    for (int i = 0; i < 6; ++i)
        glyphMatrix[i] = standard ? (i == 0 || i == 3) : m[i] * 1000.0;
    return true;
}

// ---- Private part ----

bool Type1FontParser::readPrivate(const ByteArray& plain) {
    // The first four decrypted bytes are random padding.
    Tokens tokens(plain.data() + 4, plain.data() + plain.count());
    lenIV = 4;
    std::string_view token;
    auto charStringBytes = [&](const uint8_t* bytes, size_t n, ByteArray& out) {
        if (lenIV < 0) {
            // Charstrings stored in the clear, as the format allows.
            out.setCount(int(n));
            if (n) std::memcpy(out.data(), bytes, n);
        } else {
            decrypt(bytes, n, kCharStringKey, out);
        }
    };

    while (tokens.next(token)) {
        if (contains(token, "/lenIV")) {
            if (tokens.next(token)) lenIV = tokenToInt(token);
        } else if (contains(token, "/Subrs")) {
            if (!tokens.next(token)) break;
            int count = tokenToInt(token);
            if (count > kMaxEntries) return fail("Invalid Type 1 font (too many Subrs).");
            subrs.setCapacity(std::max(count, 0));
            for (int i = 0; i < count; ++i) {
                while (tokens.next(token) && token != "dup") {
                }
                std::string_view number, length, rd;
                if (token != "dup" || !tokens.next(number) || !tokens.next(length) ||
                    !tokens.next(rd)) {
                    return fail("Invalid Type 1 font (truncated Subrs).");
                }
                int n = tokenToInt(length);
                const uint8_t* bytes;
                if (n < 0 || !tokens.takeBytes(size_t(n), bytes)) {
                    return fail("Invalid Type 1 font (truncated Subrs).");
                }
                Subr subr;
                subr.number = tokenToInt(number);
                charStringBytes(bytes, size_t(n), subr.bytes);
                subrs.append(std::move(subr));
            }
        } else if (contains(token, "/CharStrings")) {
            int count = -1;
            while (tokens.next(token)) {
                if (token.find_first_not_of("0123456789") == std::string_view::npos) {
                    count = tokenToInt(token);
                    break;
                }
            }
            if (count > kMaxEntries) return fail("Invalid Type 1 font (too many CharStrings).");
            for (int i = 0; i < 3; ++i)
                tokens.next(token);  // dict dup begin
            charStrings_.setCapacity(std::max(count, 0));
            for (int i = 0; i < count; ++i) {
                std::string_view name, length, rd, end;
                // The dictionary ends early in some fonts: its "end" comes where a name would.
                if (!tokens.next(name) || name[0] != '/') break;
                if (!tokens.next(length) || !tokens.next(rd)) {
                    return fail("Invalid Type 1 font (truncated CharStrings).");
                }
                int n = tokenToInt(length);
                const uint8_t* bytes;
                if (n < 0 || !tokens.takeBytes(size_t(n), bytes)) {
                    return fail("Invalid Type 1 font (truncated CharStrings).");
                }
                CharString entry;
                entry.name = AString(name.data() + 1, int(name.size() - 1));
                charStringBytes(bytes, size_t(n), entry.bytes);
                charStrings_.append(std::move(entry));
                tokens.next(end);  // ND
            }
            break;
        }
    }

    // Every charstring whose name the encoding holds becomes the glyph of that code.
    font->glyphs.setCapacity(font->glyphs.count() + charStrings_.count());
    for (const CharString& entry : charStrings_) {
        int code = codeOfName(entry.name.c_str(), entry.name.length());
        if (code < 0) {
            fontTrace("## Unable to find '%s' in the encoding vector. ## ", entry.name.c_str());
            continue;
        }
        GlyphRecord& record = font->glyphs[font->glyphs.append(GlyphRecord())];
        record.charCode = code;
        record.glyphName = entry.name;
        if (!interpretGlyph(entry.bytes, record)) return false;
    }
    return true;
}

int Type1FontParser::codeOfName(const char* name, int length) const {
    for (const EncodingEntry& entry : encoding) {
        if (entry.name.length() == length &&
            std::memcmp(entry.name.c_str(), name, size_t(length)) == 0) {
            return entry.code;
        }
    }
    return -1;
}

const Type1FontParser::CharString* Type1FontParser::findCharString(const char* name) const {
    for (const CharString& entry : charStrings_) {
        if (entry.name == name) return &entry;
    }
    return nullptr;
}

const Type1FontParser::Subr* Type1FontParser::findSubr(int number) const {
    // Subrs are nearly always stored in order: try the entry at that position first.
    if (number >= 0 && number < subrs.count() && subrs[number].number == number) {
        return &subrs[number];
    }
    for (const Subr& subr : subrs) {
        if (subr.number == number) return &subr;
    }
    return nullptr;
}

// ---- Charstrings ----

bool Type1FontParser::interpretGlyph(const ByteArray& charString, GlyphRecord& record) {
    Interp state;
    state.record = &record;
    callDepth = 0;
    inFlex = 0;
    if (!run(state, charString)) return false;
    closeContour(state);
    return true;
}

void Type1FontParser::closeContour(Interp& s) {
    if (s.needContour) return;
    s.needContour = true;
    s.lastWasMove = false;
    GlyphContour& contour = *s.record->contours.fromEnd(0);
    if (contour.count() < 2) {
        // A move that drew nothing is no contour.
        s.record->contours.remove(s.record->contours.count() - 1);
        return;
    }
    GlyphPoint first = contour[0];
    GlyphPoint last = *contour.fromEnd(0);
    if (first.x != last.x || first.y != last.y) {
        contour.append(GlyphPoint{last.x, last.y, 0});
        contour.append(GlyphPoint{first.x, first.y, 0});
        contour.append(GlyphPoint{first.x, first.y, 1});
    }
}

bool Type1FontParser::run(Interp& s, const ByteArray& code) {
    GlyphRecord& record = *s.record;
    const uint8_t* p = code.data() + std::min(std::max(lenIV, 0), code.count());
    const uint8_t* end = code.data() + code.count();
    const bool trace = isFontTraceEnabled();

    // The font matrix (times 1000) maps deltas by its linear part and absolute points in full.
    auto mapDelta = [&](int32_t& dx, int32_t& dy) {
        if (!hasMatrix) return;
        double x = dx, y = dy;
        dx = truncToInt32(glyphMatrix[0] * x + glyphMatrix[2] * y);
        dy = truncToInt32(glyphMatrix[1] * x + glyphMatrix[3] * y);
    };
    auto setPoint = [&](int32_t x, int32_t y) {
        if (hasMatrix) {
            double fx = x, fy = y;
            x = truncToInt32(glyphMatrix[0] * fx + glyphMatrix[2] * fy + glyphMatrix[4]);
            y = truncToInt32(glyphMatrix[1] * fx + glyphMatrix[3] * fy + glyphMatrix[5]);
        }
        s.x = addClamped(x, s.originX);
        s.y = addClamped(y, s.originY);
    };
    auto addPoint = [&](bool onCurve) {
        if (s.needContour) {
            record.contours.append(GlyphContour());
            s.needContour = false;
        }
        record.contours.fromEnd(0)->append(GlyphPoint{s.x, s.y, uint8_t(onCurve)});
        ++s.points;
    };
    auto moveBy = [&](int32_t dx, int32_t dy) {
        mapDelta(dx, dy);
        s.x = addClamped(s.x, dx);
        s.y = addClamped(s.y, dy);
        if (s.lastWasMove && !s.needContour) {
            GlyphPoint* last = record.contours.fromEnd(0)->fromEnd(0);
            last->x = s.x;
            last->y = s.y;
            return;
        }
        // A move after drawing without closepath still starts a new contour.
        closeContour(s);
        addPoint(true);
        s.lastWasMove = true;
    };
    auto lineBy = [&](int32_t dx, int32_t dy) {
        mapDelta(dx, dy);
        if (s.needContour) addPoint(true);
        addPoint(false);
        s.x = addClamped(s.x, dx);
        s.y = addClamped(s.y, dy);
        addPoint(false);
        addPoint(true);
        s.lastWasMove = false;
    };
    auto curveBy = [&](int32_t dx1, int32_t dy1, int32_t dx2, int32_t dy2, int32_t dx3,
                       int32_t dy3) {
        mapDelta(dx1, dy1);
        mapDelta(dx2, dy2);
        mapDelta(dx3, dy3);
        if (s.needContour) addPoint(true);
        s.x = addClamped(s.x, dx1);
        s.y = addClamped(s.y, dy1);
        addPoint(false);
        s.x = addClamped(s.x, dx2);
        s.y = addClamped(s.y, dy2);
        addPoint(false);
        s.x = addClamped(s.x, dx3);
        s.y = addClamped(s.y, dy3);
        addPoint(true);
        s.lastWasMove = false;
    };
    auto arg = [&](int i) -> int32_t { return i < s.count ? s.stack[i] : 0; };

    while (p < end) {
        if (++s.work > kMaxGlyphWork)
            return fail("Invalid Type 1 font (charstring runs too long).");
        if (s.points > kMaxGlyphPoints) return fail("Invalid Type 1 font (too many points).");
        const int v = *p++;
        if (v >= 32) {
            int32_t value;
            if (v <= 246) {
                value = v - 139;
            } else if (v <= 254) {
                if (p >= end) break;
                int w = *p++;
                value = v <= 250 ? (v - 247) * 256 + w + 108 : -(v - 251) * 256 - w - 108;
            } else {
                if (end - p < 4) break;
                value = int32_t(peekU32(p));
                p += 4;
            }
            if (s.count >= kMaxStack)
                return fail("Invalid Type 1 font (charstring stack overflow).");
            s.stack[s.count++] = value;
            if (trace) fontTrace(" %d", value);
            continue;
        }
        int op = v;
        if (v == 12) {
            if (p >= end) break;
            op = 1200 + *p++;
        }
        if (trace) {
            const char* name = commandName(op);
            if (name) {
                fontTrace(" %s", name);
            } else {
                fontTrace(" UNKNOWN_CMD(%d,%d)", op >= 1200 ? 12 : op, op >= 1200 ? op - 1200 : 0);
            }
        }
        bool keepStack = false;
        const int n = s.count;
        switch (op) {
            case 1:     // hstem
            case 3:     // vstem
            case 1200:  // dotsection
            case 1201:  // vstem3
            case 1202:  // hstem3
            case 11:    // return
            case 14:    // endchar
                keepStack = op == 11;
                break;
            case 4:  // vmoveto
                if (inFlex) {
                    int32_t dy = arg(n - 1);
                    if (n >= 1) s.count--;
                    if (s.count + 2 > kMaxStack)
                        return fail("Invalid Type 1 font (charstring stack overflow).");
                    s.stack[s.count++] = 0;
                    s.stack[s.count++] = dy;
                } else {
                    moveBy(0, arg(0));
                }
                break;
            case 21:  // rmoveto
                if (!inFlex) moveBy(arg(0), arg(1));
                break;
            case 22:  // hmoveto
                if (inFlex) {
                    if (n < 1) break;
                    if (s.count + 1 > kMaxStack)
                        return fail("Invalid Type 1 font (charstring stack overflow).");
                    s.stack[s.count++] = 0;
                } else {
                    moveBy(arg(0), 0);
                }
                break;
            case 5:  // rlineto
                lineBy(arg(0), arg(1));
                break;
            case 6:  // hlineto
                lineBy(arg(0), 0);
                break;
            case 7:  // vlineto
                lineBy(0, arg(0));
                break;
            case 8:  // rrcurveto
                curveBy(arg(0), arg(1), arg(2), arg(3), arg(4), arg(5));
                break;
            case 30:  // vhcurveto
                curveBy(0, arg(0), arg(1), arg(2), arg(3), 0);
                break;
            case 31:  // hvcurveto
                curveBy(arg(0), 0, arg(1), arg(2), 0, arg(3));
                break;
            case 9:  // closepath
                closeContour(s);
                break;
            case 10: {  // callsubr
                keepStack = true;
                if (s.count < 1 || callDepth > kMaxCallDepth) break;
                int number = s.stack[--s.count];
                if (number == 1) {
                    inFlex = 1;
                    s.count = 0;
                    if (trace) fontTrace(" FLEX[");
                } else if (number == 0) {
                    if (s.count != 17) {
                        fontTrace(" >> ERROR: expecting 17 flex points, found: %d <<", s.count);
                    }
                    if (s.count >= 17) {
                        // Pairs: the reference point, six control and end points; then the
                        // flex height and the end point, which the curves already reach.
                        const int32_t* a = s.stack;
                        inFlex = 0;
                        curveBy(addClamped(a[0], a[2]), addClamped(a[1], a[3]), a[4], a[5], a[6],
                                a[7]);
                        curveBy(a[8], a[9], a[10], a[11], a[12], a[13]);
                    }
                    s.count = 0;
                    inFlex = 0;
                    if (trace) fontTrace("]FLEX");
                } else if (number != 2) {
                    const Subr* subr = findSubr(number);
                    if (!subr) {
                        fontTrace(" >> ERROR: can't find subr: %d <<", number);
                        break;
                    }
                    bool wasTracing = setFontTraceEnabled(false);
                    ++callDepth;
                    bool ok = run(s, subr->bytes);
                    --callDepth;
                    setFontTraceEnabled(wasTracing);
                    if (!ok) return false;
                }
                break;
            }
            case 1206: {  // seac
                SeacRecord seac{arg(0), arg(1), arg(2), arg(3), arg(4)};
                if (!s.component && !composeAccented(s, seac)) return false;
                break;
            }
            case 1207:  // sbw
                if (!s.component) record.advanceWidth = arg(2);
                setPoint(arg(0), arg(1));
                break;
            case 13:  // hsbw
                if (!s.component) record.advanceWidth = arg(1);
                setPoint(arg(0), 0);
                break;
            case 1212: {  // div
                keepStack = true;
                if (s.count < 2) break;
                int64_t num2 = s.stack[--s.count];
                int64_t num1 = s.stack[s.count - 1];
                int64_t q = num2 == 0 ? INT32_MAX : num1 / num2;
                s.stack[s.count - 1] = int32_t(std::clamp<int64_t>(q, INT32_MIN, INT32_MAX));
                break;
            }
            case 1216: {  // callothersubr
                keepStack = true;
                if (s.count < 2) break;
                s.psCount = 0;
                s.count--;  // the other-subroutine number
                int k = s.stack[--s.count];
                for (int i = 0; i < k && s.count > 0; ++i)
                    s.psStack[s.psCount++] = s.stack[--s.count];
                break;
            }
            case 1217:  // pop
                keepStack = true;
                if (s.count >= kMaxStack)
                    return fail("Invalid Type 1 font (charstring stack overflow).");
                s.stack[s.count++] = s.psCount > 0 ? s.psStack[--s.psCount] : -1;
                break;
            case 1233:  // setcurrentpoint
                setPoint(arg(0), arg(1));
                break;
            default:
                break;
        }
        if (!keepStack && !inFlex) s.count = 0;
    }
    return true;
}

bool Type1FontParser::composeAccented(Interp& s, const SeacRecord& seac) {
    // The base and the accent are named by their Adobe StandardEncoding codes, whatever the
    // font's own encoding. The base keeps its own side bearing; the accent's side-bearing point
    // lands (adx, ady) from the accented character's, which hsbw has just made the current point.
    struct Part {
        int code;
        int32_t x, y;
    };
    const Part parts[2] = {
        {seac.bchar, 0, 0},
        {seac.achar, clampToInt32(int64_t(seac.adx) - seac.asb + s.x), seac.ady}};
    closeContour(s);
    for (const Part& part : parts) {
        const char* name = adobeStandardEncodingName(part.code);
        const CharString* charString = name ? findCharString(name) : nullptr;
        if (!charString) {
            fontTrace(" >> ERROR: no glyph for seac code %d <<", part.code);
            continue;
        }
        Interp component;
        component.record = s.record;
        component.component = true;
        component.originX = part.x;
        component.originY = part.y;
        component.work = s.work;
        int savedDepth = callDepth;
        uint8_t savedFlex = inFlex;
        callDepth = 0;
        inFlex = 0;
        bool ok = run(component, charString->bytes);
        callDepth = savedDepth;
        inFlex = savedFlex;
        if (!ok) return false;
        closeContour(component);
        s.work = component.work;
    }
    return true;
}

}  // namespace tolbrent
