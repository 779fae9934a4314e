#include "text/type1_font_parser.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>
#include <utility>

#include "profiles/outline_storage.h"
#include "text/font_trace.h"
#include "text/postscript_tokens.h"
#include "text/type1_encodings.h"

namespace tolbrent {

namespace {

// Decryption constants of the Type 1 format.
constexpr uint16_t kEexecKey = 55665;
constexpr uint16_t kCharStringKey = 4330;
constexpr uint32_t kC1 = 52845;
constexpr uint32_t kC2 = 22719;

// Entries of the Subrs array and of the CharStrings dictionary a font may have.
constexpr int kMaxEntries = 1 << 16;

bool isBlank(uint8_t c) {
    return PostScriptTokens::isBlank(c);
}

constexpr int hexValue(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// What each byte is in the hexadecimal form of the encrypted part: a digit's value, kHexBlank
// for white space, kHexOther for anything else. The part is most of a PFA file, read a byte at a
// time: one look-up a byte rather than a row of comparisons.
constexpr int8_t kHexBlank = -1;
constexpr int8_t kHexOther = -2;
constexpr std::array<int8_t, 256> hexDigitTable() {
    std::array<int8_t, 256> table{};
    for (int c = 0; c < 256; ++c) {
        const int value = hexValue(uint8_t(c));
        table[size_t(c)] = value >= 0                              ? int8_t(value)
                           : PostScriptTokens::isBlank(uint8_t(c)) ? kHexBlank
                                                                   : kHexOther;
    }
    return table;
}
constexpr std::array<int8_t, 256> kHexDigits = hexDigitTable();

// The format's cipher: a plain byte is the cipher byte XOR the key's high byte, and the key
// then moves on with the cipher byte (the arithmetic modulo 2^16, never signed).
class Type1Cipher {
  public:
    explicit Type1Cipher(uint16_t key) : key_(key) {}
    uint8_t decrypt(uint8_t cipher) {
        const uint8_t plain = uint8_t(cipher ^ (key_ >> 8));
        key_ = uint16_t((uint32_t(cipher) + key_) * kC1 + kC2);
        return plain;
    }

  private:
    uint16_t key_;
};

void decryptInPlace(uint8_t* bytes, size_t n, uint16_t key) {
    Type1Cipher cipher(key);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = cipher.decrypt(bytes[i]);
}

bool contains(std::string_view token, const char* what) {
    return token.find(what) != std::string_view::npos;
}

constexpr const char* kParserBudgetSpent = "Invalid Type 1 font (charstrings run too long).";

}  // namespace

// Decrypts the eexec part as it is found, appending the plain bytes.
class Type1FontParser::EexecDecryptor {
  public:
    explicit EexecDecryptor(ByteArray& out) : out_(out) {}

    // The loops below work on a copy of the cipher and a plain pointer: the bytes they store
    // could otherwise alias the key and the array, which would be stored and read again at every
    // byte of a part that is most of the file.
    void add(const uint8_t* bytes, size_t n) {
        const int at = out_.count();
        out_.setCount(at + int(n));
        uint8_t* to = out_.data() + at;
        Type1Cipher cipher = cipher_;
        for (size_t i = 0; i < n; ++i)
            to[i] = cipher.decrypt(bytes[i]);
        cipher_ = cipher;
    }
    // The bytes written as pairs of hexadecimal digits from p on, white space passed over, up to
    // the first byte that is neither (a digit left without its pair is dropped).
    void addHex(const uint8_t* p, const uint8_t* end) {
        const int at = out_.count();
        out_.setCount(at + int((end - p) / 2));
        uint8_t* const first = out_.data() + at;
        uint8_t* to = first;
        Type1Cipher cipher = cipher_;
        int high = -1;
        for (; p < end; ++p) {
            const int v = kHexDigits[*p];
            if (v < 0) {
                if (v == kHexBlank) continue;
                break;
            }
            if (high < 0) {
                high = v;
            } else {
                *to++ = cipher.decrypt(uint8_t(high * 16 + v));
                high = -1;
            }
        }
        cipher_ = cipher;
        out_.setCount(at + int(to - first));
    }

  private:
    ByteArray& out_;
    Type1Cipher cipher_{kEexecKey};
};

Type1FontParser::Type1FontParser(Font* font) : Font::Parser(font) {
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
    ClearText clearText;
    ByteArray plain;
    if (splitSegments(clearText, plain) && readClearText(clearText)) {
        if (plain.count() < 4) {
            fontTrace("Unable to locate \"eexec\" section.\n");
            fail("Unable to locate font outline data.");
        } else if (readPrivate(plain)) {
            // The glyphs' contours are read together and kept together until their outlines
            // are built.
            OutlineStorage::Batch batch;
            readGlyphs();
        }
    }
    data_ = nullptr;
    size_ = 0;
}

// ---- Segments ----

namespace {

const char* const kFormatNames[4] = {"Unknown", "Basic Postscript", "Mac Format", "PC Format"};
const char* const kDataNames[3] = {"ASCII", "Binary", "End-of-file"};

}  // namespace

void Type1FontParser::traceSegmentHeader() const {
    fontTrace("----------------------------------------\n");
    fontTrace("  TYPE 1 SEGMENT HEADER: %s: %s, length: %d\n", kFormatNames[segmentFormat],
              kDataNames[segmentData], segmentLength);
    fontTrace("----------------------------------------\n");
}

bool Type1FontParser::checkFirstLine(const uint8_t* p, const uint8_t* end) {
    // A PostScript font's text begins "%!" (after blanks).
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    const uint8_t* line = p;
    while (p < end && *p != '\r' && *p != '\n')
        ++p;
    if (isFontTraceEnabled()) {
        fontTrace("%.*s\n", int(std::min<size_t>(size_t(p - line), 1000)), line);
    }
    if (p - line < 2 || line[0] != '%' || line[1] != '!') return fail("Invalid Type 1 font (3).");
    return true;
}

bool Type1FontParser::splitSegments(ClearText& clearText, ByteArray& plain) {
    if (size_ == 0) return fail("Invalid Type 1 font (2).");
    if (data_[0] == '%') return splitPfa(clearText, plain);

    // PFB: segments of 0x80, kind, 32-bit little-endian length. The clear text is the first
    // ASCII segments; the binary segments that follow hold the encrypted part.
    EexecDecryptor decryptor(plain);
    bool encrypted = false;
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
        const int kind = data_[pos + 1];
        if (kind != 1 && kind != 2) {
            segmentData = kDataEndOfFile;
            segmentLength = 0;
            traceSegmentHeader();
            break;
        }
        if (size_ - pos < 6) return fail("Invalid Type 1 font (truncated segment header).");
        const uint32_t length = uint32_t(data_[pos + 2]) | (uint32_t(data_[pos + 3]) << 8) |
                                (uint32_t(data_[pos + 4]) << 16) |
                                (uint32_t(data_[pos + 5]) << 24);
        pos += 6;
        if (length > size_ - pos) return fail("Invalid Type 1 font (truncated segment).");
        segmentData = kind == 1 ? kDataAscii : kDataBinary;
        segmentLength = int32_t(length);
        segmentEnd = pos + length;
        traceSegmentHeader();
        const uint8_t* bytes = data_ + pos;
        if (kind == 1) {
            if (first && !checkFirstLine(bytes, bytes + length)) return false;
            // ASCII segments after the encrypted part (the trailer) are not the font's text.
            if (!encrypted) {
                if (!clearText.begin) {
                    clearText.begin = bytes;
                    clearText.end = bytes + length;
                } else {
                    // A clear text in several segments is gathered into one.
                    ByteArray& gathered = clearText.gathered;
                    if (gathered.isEmpty()) {
                        gathered.setCount(int(clearText.end - clearText.begin));
                        std::memcpy(gathered.data(), clearText.begin, size_t(gathered.count()));
                    }
                    const int at = gathered.count();
                    gathered.setCount(at + int(length));
                    if (length) std::memcpy(gathered.data() + at, bytes, length);
                    clearText.begin = gathered.data();
                    clearText.end = gathered.data() + gathered.count();
                }
            }
        } else {
            if (first) return fail("Invalid Type 1 font (3).");
            decryptor.add(bytes, length);
            encrypted = true;
        }
        first = false;
        pos += length;
    }
    return true;
}

bool Type1FontParser::splitPfa(ClearText& clearText, ByteArray& plain) {
    // One text; the encrypted part follows "eexec", as hexadecimal digits or raw bytes.
    segmentFormat = kFormatPfa;
    segmentData = kDataAscii;
    segmentLength = INT_MAX;
    segmentEnd = size_;
    traceSegmentHeader();
    const uint8_t* end = data_ + size_;
    if (!checkFirstLine(data_, end)) return false;
    PostScriptTokens tokens(data_, end);
    std::string_view token;
    while (tokens.next(token) && token != "eexec") {
    }
    const uint8_t* p = tokens.position();
    clearText.begin = data_;
    clearText.end = p;
    while (p < end && isBlank(*p))
        ++p;
    bool hex = end - p >= 4;
    for (int i = 0; i < 4 && hex; ++i)
        hex = hexValue(p[i]) >= 0;
    EexecDecryptor decryptor(plain);
    if (hex) {
        plain.setCapacity(int((end - p) / 2));
        decryptor.addHex(p, end);
    } else if (p < end) {
        decryptor.add(p, size_t(end - p));
    }
    return true;
}

// ---- Clear text ----

void Type1FontParser::setStandardEncoding(const Type1EncodingEntry* table) {
    encoding_.removeAll();
    for (const Type1EncodingEntry* entry = table; entry->code >= 0; ++entry) {
        EncodingEntry own;
        own.code = entry->code;
        own.name = entry->name;
        encoding_.append(std::move(own));
    }
}

bool Type1FontParser::readClearText(const ClearText& clearText) {
    PostScriptTokens tokens(clearText.begin, clearText.end);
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
                readOwnEncoding(tokens, postScriptInteger(token));
            }
        } else if (token == "/FontMatrix") {
            readFontMatrix(tokens);
        } else if (token == "eexec") {
            break;
        }
    }
    return true;
}

void Type1FontParser::readOwnEncoding(PostScriptTokens& tokens, int size) {
    // "dup <code> /<name> put" entries, the last one of a code counting.
    AString names[256];
    std::string_view token;
    int entries = 0;
    while (entries < size && tokens.next(token)) {
        if (token == "eexec" || token == "def") break;
        if (token != "dup") continue;
        std::string_view codeToken, nameToken;
        if (!tokens.next(codeToken) || !tokens.next(nameToken)) break;
        const int code = postScriptInteger(codeToken);
        ++entries;
        const bool isCode = !codeToken.empty() && (std::isdigit(uint8_t(codeToken[0])) ||
                                                   codeToken[0] == '+' || codeToken[0] == '-');
        if (!isCode || code < 0 || code > 255 || nameToken.size() < 2 || nameToken[0] != '/') {
            ++unreadableEncodingEntries_;
            continue;
        }
        names[code] = AString(nameToken.data() + 1, int(nameToken.size() - 1));
    }
    encoding_.removeAll();
    for (int code = 0; code < 256; ++code) {
        if (names[code].isEmpty()) continue;
        EncodingEntry entry;
        entry.code = code;
        entry.name = std::move(names[code]);
        encoding_.append(std::move(entry));
    }
}

bool Type1FontParser::readFontMatrix(PostScriptTokens& tokens) {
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
    program_.hasMatrix = !standard;
    for (int i = 0; i < 6; ++i)
        program_.matrix[i] = standard ? (i == 0 || i == 3) : m[i] * 1000.0;
    return true;
}

// ---- Private part ----

bool Type1FontParser::takeCharstring(PostScriptTokens& tokens, std::string_view length,
                                     ByteSpan& out) {
    // The charstring is decrypted where it lies in the decrypted private part, which the program
    // then views.
    const int n = postScriptInteger(length);
    const uint8_t* bytes;
    if (n < 0 || !tokens.takeBytes(size_t(n), bytes)) return false;
    uint8_t* own = const_cast<uint8_t*>(bytes);
    if (program_.lenIV >= 0) decryptInPlace(own, size_t(n), kCharStringKey);
    out = ByteSpan(bytes, size_t(n));
    return true;
}

bool Type1FontParser::readPrivate(ByteArray& plain) {
    // The first four decrypted bytes are random padding.
    PostScriptTokens tokens(plain.data() + 4, plain.data() + plain.count());
    program_.lenIV = 4;
    std::string_view token;
    while (tokens.next(token)) {
        if (contains(token, "/lenIV")) {
            if (tokens.next(token)) program_.lenIV = postScriptInteger(token);
        } else if (contains(token, "/Subrs")) {
            if (!readSubrs(tokens)) return false;
        } else if (contains(token, "/CharStrings")) {
            return readCharStrings(tokens);
        }
    }
    return true;
}

bool Type1FontParser::readSubrs(PostScriptTokens& tokens) {
    // "dup <number> <length> RD <bytes> NP" entries, kept by number; a later entry of a number
    // replaces an earlier one, as "put" does.
    std::string_view token;
    if (!tokens.next(token)) return true;
    const int count = postScriptInteger(token);
    if (count > kMaxEntries) return fail("Invalid Type 1 font (too many Subrs).");
    PtrArray<ByteSpan>& subrs = program_.subrs;
    subrs.setCapacity(std::max(count, 0));
    subrs.setCount(std::max(count, 0));
    for (ByteSpan& subr : subrs)
        subr = ByteSpan();
    for (int i = 0; i < count; ++i) {
        while (tokens.next(token) && token != "dup") {
        }
        std::string_view number, length, rd;
        if (token != "dup" || !tokens.next(number) || !tokens.next(length) || !tokens.next(rd)) {
            return fail("Invalid Type 1 font (truncated Subrs).");
        }
        ByteSpan bytes;
        if (!takeCharstring(tokens, length, bytes)) {
            return fail("Invalid Type 1 font (truncated Subrs).");
        }
        const int at = postScriptInteger(number);
        if (at < 0 || at >= kMaxEntries) continue;
        if (at >= subrs.count()) {
            const int old = subrs.count();
            subrs.setCount(at + 1);
            for (int k = old; k < subrs.count(); ++k)
                subrs[k] = ByteSpan();
        }
        subrs[at] = bytes;
    }
    return true;
}

bool Type1FontParser::readCharStrings(PostScriptTokens& tokens) {
    std::string_view token;
    int count = -1;
    while (tokens.next(token)) {
        if (token.find_first_not_of("0123456789") == std::string_view::npos) {
            count = postScriptInteger(token);
            break;
        }
    }
    if (count > kMaxEntries) return fail("Invalid Type 1 font (too many CharStrings).");
    for (int i = 0; i < 3; ++i)
        tokens.next(token);  // dict dup begin
    program_.glyphs.setCapacity(std::max(count, 0));
    for (int i = 0; i < count; ++i) {
        std::string_view name, length, rd, end;
        // The dictionary ends early in some fonts: its "end" comes where a name would.
        if (!tokens.next(name) || name[0] != '/') break;
        if (!tokens.next(length) || !tokens.next(rd)) {
            return fail("Invalid Type 1 font (truncated CharStrings).");
        }
        Type1Charstrings::Glyph glyph;
        if (!takeCharstring(tokens, length, glyph.bytes)) {
            return fail("Invalid Type 1 font (truncated CharStrings).");
        }
        glyph.name = AString(name.data() + 1, int(name.size() - 1));
        program_.glyphs.append(std::move(glyph));
        tokens.next(end);  // ND
    }
    return true;
}

// ---- Glyphs ----

bool Type1FontParser::readGlyphs() {
    // Each glyph goes to every code whose name in the encoding is the glyph's: the pairs of
    // glyph and code, in glyph order and then code order.
    program_.indexNames();
    PtrArray<std::pair<int, int>> codesOfGlyphs(encoding_.count());
    for (const EncodingEntry& entry : encoding_) {
        const int glyph = program_.findGlyph(
            std::string_view(entry.name.c_str(), size_t(entry.name.length())));
        if (glyph >= 0) codesOfGlyphs.append({glyph, entry.code});
    }
    std::sort(codesOfGlyphs.begin(), codesOfGlyphs.end());
    auto last = std::unique(codesOfGlyphs.begin(), codesOfGlyphs.end());
    const int pairs = int(last - codesOfGlyphs.begin());

    const int firstRecord = font->glyphs.count();
    font->glyphs.setCapacity(firstRecord + pairs);
    budget_ = FontReadBudget(pairs);
    Type1CharstringInterpreter interpreter(program_, budget_);
    GlyphFailures failures;
    int pair = 0;
    for (int glyph = 0; glyph < program_.glyphs.count(); ++glyph) {
        const AString& name = program_.glyphs[glyph].name;
        if (pair >= pairs || codesOfGlyphs[pair].first != glyph) {
            fontTrace("## Unable to find '%s' in the encoding vector. ## ", name.c_str());
            continue;
        }
        // Drawn once, copied to the glyph's other codes.
        const int drawn = font->glyphs.append(GlyphRecord());
        GlyphRecord& record = font->glyphs[drawn];
        record.charCode = codesOfGlyphs[pair++].second;
        record.glyphName = name;
        const char* error = interpreter.interpret(glyph, record);
        if (budget_.spent()) return fail(kParserBudgetSpent);
        failures.settle(record, error);
        long points = 0;
        for (const GlyphContour& contour : record.contours)
            points += contour.count();
        for (; pair < pairs && codesOfGlyphs[pair].first == glyph; ++pair) {
            if (!budget_.spendPoints(points)) return fail(kParserBudgetSpent);
            GlyphRecord copy = font->glyphs[drawn];
            copy.charCode = codesOfGlyphs[pair].second;
            font->glyphs.append(std::move(copy));
        }
    }
    if (font->glyphs.count() == firstRecord) {
        return fail("Invalid Type 1 font (no glyph for any code of its encoding).");
    }
    failures.report(*font);
    if (!font->parseFailed && unreadableEncodingEntries_ > 0) {
        font->setWarning("Invalid Type 1 font (unreadable encoding entries).");
    }
    return !font->parseFailed;
}

}  // namespace tolbrent
