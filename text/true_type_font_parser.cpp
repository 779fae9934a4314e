#include "text/true_type_font_parser.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/busy_cursor.h"
#include "profiles/outline_storage.h"
#include "text/cff_reader.h"
#include "text/font_trace.h"

namespace tolbrent {

namespace {

constexpr uint32_t makeTag(const char* tag) {
    return (uint32_t(uint8_t(tag[0])) << 24) | (uint32_t(uint8_t(tag[1])) << 16) |
           (uint32_t(uint8_t(tag[2])) << 8) | uint32_t(uint8_t(tag[3]));
}

void tagText(uint32_t tag, char out[5]) {
    for (int i = 0; i < 4; ++i)
        out[i] = char(tag >> (24 - 8 * i));
    out[4] = 0;
}

// Composite glyph component flags.
constexpr uint16_t kArg1And2AreWords = 0x0001;
constexpr uint16_t kArgsAreXYValues = 0x0002;
constexpr uint16_t kWeHaveAScale = 0x0008;
constexpr uint16_t kMoreComponents = 0x0020;
constexpr uint16_t kWeHaveAnXAndYScale = 0x0040;
constexpr uint16_t kWeHaveATwoByTwo = 0x0080;

// Bounds that keep a damaged composite from recursing or multiplying without end. Real fonts
// nest components two or three deep and use a few dozen per glyph.
constexpr int kMaxComponentDepth = 16;
constexpr int kMaxComponentLoads = 4096;
constexpr int kMaxGlyphPoints = 1 << 20;

constexpr const char* kTruncatedGlyph = "Invalid TrueType font (truncated glyph).";
constexpr const char* kPointBudgetSpent = "Invalid TrueType font (too many points in the font).";

constexpr const char* kCmapNames[7] = {"Apple Standard", "INVALID (1)",        "High-byte",
                                       "INVALID (3)",    "Microsoft Standard", "INVALID (5)",
                                       "Trimmed"};

// The text of a "name" record: a Windows name (UTF-16BE) keeps the low byte of each character,
// which is the whole of the Latin names looked for; the other platforms' bytes stand as they are.
AString nameRecordText(int platform, const uint8_t* text, int length) {
    AString name;
    if (platform == 3) {
        for (int j = 1; j < length; j += 2)
            name += char(text[j]);
    } else {
        name.append(reinterpret_cast<const char*>(text), length);
    }
    return name;
}

// The tables no glyph can be read without, with the error their absence gives.
struct RequiredTable {
    const char* tag;
    const char* missing;
};
constexpr RequiredTable kRequiredTables[] = {
    {"maxp", "Invalid TrueType font (no 'maxp' table)."},
    {"cmap", "Invalid TrueType font (no 'cmap' table)."},
    {"head", "Invalid TrueType font (no 'head' table)."},
    {"hhea", "Invalid TrueType font (no 'hhea' table)."},
    {"loca", "Invalid TrueType font (no 'loca' table)."},
    {"glyf", "Invalid TrueType font (no 'glyf' table)."},
};

// 16.16 product rounded half away from zero, sign restored, held to the int32 range.
int32_t mulFix(int32_t p, int32_t q) {
    int64_t a = p < 0 ? -int64_t(p) : p;
    int64_t b = q < 0 ? -int64_t(q) : q;
    int64_t r = (a * b + 32768) >> 16;
    return clampToInt32((p < 0) != (q < 0) ? -r : r);
}

}  // namespace

struct TrueTypeFontParser::GlyphBudget {
    int componentLoads = 0;
    int points = 0;
};

TrueTypeFontParser::TrueTypeFontParser(Font* font) : Font::Parser(font) {}

TrueTypeFontParser::~TrueTypeFontParser() = default;

int TrueTypeFontParser::slotCode(int slot) const {
    return font->hasCharCodes ? font->charCodes[slot] : slot;
}

bool TrueTypeFontParser::fail(const char* message) {
    font->setError(message);
    return false;
}

bool TrueTypeFontParser::glyphFail(const char* message) {
    glyphError_ = message;
    return false;
}

void TrueTypeFontParser::parseData(const uint8_t* data, size_t size) {
    data_ = data;
    size_ = size;
    firstRecord_ = font->glyphs.count();
    // The glyphs' contours are read together and kept together until their outlines are built.
    OutlineStorage::Batch batch;
    readFont();
    data_ = nullptr;
    size_ = 0;
    glyf_ = nullptr;
}

// ---- Table directory and collections ----

bool TrueTypeFontParser::readFont() {
    if (!data_ || size_ < 12) return fail("Invalid TrueType font (file too short).");
    size_t start = 0;
    if (peekU32(data_) == makeTag("ttcf")) {
        if (!chooseCollectionMember(start)) return false;
    }
    if (!readTableDirectory(start)) return false;

    traceNames();
    if (!readMaxp() || !readCmap()) return false;
    mapCodesToSlots();
    if (glyphOverride_) {
        if (!font->hasCharCodes || font->charCodes.count() < glyphOverride_->count()) {
            return fail("Invalid TrueType font (glyph list longer than the code list).");
        }
        glyphIndices = *glyphOverride_;
    }
    if (!readHead() || !readHhea()) return false;

    if (const TableEntry* cff = findTable("CFF ")) {
        ByteCursor table;
        if (!tableCursor(*cff, table)) return false;
        font->hasCffOutlines = true;
        CffReader reader(*this, table.data(), table.size());
        if (!reader.readCffTable() || !reader.readCffGlyphs()) return false;
    } else {
        if (!readLoca() || !readGlyphs()) return false;
    }
    return readHmtx();
}

bool TrueTypeFontParser::chooseCollectionMember(size_t& memberOffset) {
    ByteCursor in(data_, size_);
    in.skip(8);  // tag, version
    uint32_t count = in.u32();
    if (in.failed() || count == 0 || count > in.remaining() / 4) {
        return fail("Invalid TrueType font (bad collection header).");
    }
    PtrArray<uint32_t> offsets{int(count)};
    for (uint32_t i = 0; i < count; ++i)
        offsets.append(in.u32());

    if (font->faceIndex >= 0) {
        if (uint32_t(font->faceIndex) >= count) {
            return fail("Invalid TrueType font (no such collection member).");
        }
        memberOffset = offsets[font->faceIndex];
        return true;
    }

    // By name: the full name (name id 4) in US English, then the same with " Medium" added,
    // then a " Bold" name as " ExtraBold".
    AStringArray names;
    PtrArray<uint32_t> named;
    for (uint32_t offset : offsets) {
        AString name;
        if (!memberFullName(offset, name)) continue;
        if (name == font->fontName) {
            memberOffset = offset;
            return true;
        }
        names.append(name);
        named.append(offset);
    }
    int chosen = -1;
    AString medium = font->fontName + " Medium";
    for (int i = 0; i < names.count(); ++i) {
        if (names[i] == medium) chosen = i;
    }
    const char* bold = " Bold";
    int length = font->fontName.length();
    if (chosen < 0 && length >= 5 && std::strcmp(font->fontName.c_str() + length - 5, bold) == 0) {
        AString extraBold = font->fontName.substring(0, length - 6) + " ExtraBold";
        for (int i = 0; i < names.count(); ++i) {
            if (names[i] == extraBold) chosen = i;
        }
    }
    if (chosen < 0) return fail("Invalid TrueType font (no collection member of that name).");
    memberOffset = named[chosen];
    return true;
}

bool TrueTypeFontParser::memberFullName(size_t memberOffset, AString& name) {
    if (memberOffset > size_) return false;
    ByteCursor in(data_ + memberOffset, size_ - memberOffset);
    in.skip(4);
    uint16_t numTables = in.u16();
    in.skip(6);
    uint32_t nameOffset = 0, nameLength = 0;
    for (int i = 0; i < numTables && !in.failed(); ++i) {
        uint32_t tag = in.u32();
        in.skip(4);
        uint32_t offset = in.u32(), length = in.u32();
        if (tag == makeTag("name")) {
            nameOffset = offset;
            nameLength = length;
            break;
        }
    }
    if (in.failed() || nameOffset == 0 || nameOffset > size_ || nameLength > size_ - nameOffset) {
        return false;
    }
    ByteCursor table(data_ + nameOffset, nameLength);
    table.skip(2);
    uint16_t count = table.u16();
    uint16_t stringOffset = table.u16();
    for (int i = 0; i < count && !table.failed(); ++i) {
        uint16_t platform = table.u16(), encoding = table.u16(), language = table.u16();
        uint16_t nameId = table.u16(), length = table.u16(), offset = table.u16();
        (void)encoding;
        if (platform > 3 || length > 2048 || nameId != 4) continue;
        if (!(language == 1033 || (platform == 1 && language == 0))) return false;
        size_t at = size_t(stringOffset) + offset;
        if (at > nameLength || length > nameLength - at) return false;
        name = nameRecordText(platform, table.data() + at, length);
        return true;
    }
    return false;
}

bool TrueTypeFontParser::readTableDirectory(size_t start) {
    if (start > size_) return fail("Invalid TrueType font (bad collection member offset).");
    ByteCursor in(data_ + start, size_ - start);
    uint32_t version = in.u32();
    fontTrace("sfnt version: %08x\n", version);
    if (version != 0x00010000 && version != makeTag("OTTO") && version != makeTag("true")) {
        return fail("Invalid TrueType font (unknown sfnt version).");
    }
    uint16_t numTables = in.u16();
    in.skip(6);
    if (in.failed() || numTables > in.remaining() / 16) {
        return fail("Invalid TrueType font (truncated table directory).");
    }
    fontTrace("Building font table directory:\n");
    tables_.removeAll();
    tables_.setCapacity(numTables);
    for (int i = 0; i < numTables; ++i) {
        TableEntry entry;
        entry.tag = in.u32();
        in.skip(4);
        entry.offset = in.u32();
        entry.length = in.u32();
        char tag[5];
        tagText(entry.tag, tag);
        fontTrace("  %s @ %d, len: %d\n", tag, int(entry.offset), int(entry.length));
        tables_.append(entry);
    }
    return true;
}

const TrueTypeFontParser::TableEntry* TrueTypeFontParser::findTable(const char* tag) const {
    uint32_t wanted = makeTag(tag);
    for (const TableEntry& entry : tables_) {
        if (entry.tag == wanted) return &entry;
    }
    return nullptr;
}

bool TrueTypeFontParser::tableCursor(const TableEntry& table, ByteCursor& out) {
    if (table.offset > size_ || table.length > size_ - table.offset) {
        return fail("Invalid TrueType font (table outside the file).");
    }
    char tag[5];
    tagText(table.tag, tag);
    fontTrace("Parsing '%s' table:\n", tag);
    out = ByteCursor(data_ + table.offset, table.length);
    return true;
}

bool TrueTypeFontParser::requireTable(const char* tag, ByteCursor& out) {
    if (const TableEntry* table = findTable(tag)) return tableCursor(*table, out);
    for (const RequiredTable& required : kRequiredTables) {
        if (std::strcmp(tag, required.tag) == 0) return fail(required.missing);
    }
    return fail("Invalid TrueType font (a table is missing).");
}

// ---- Small tables ----

void TrueTypeFontParser::traceNames() {
    if (!isFontTraceEnabled()) return;
    const TableEntry* table = findTable("name");
    ByteCursor in;
    if (!table || !tableCursor(*table, in)) return;
    in.skip(2);
    uint16_t count = in.u16(), stringOffset = in.u16();
    for (int i = 0; i < count && !in.failed(); ++i) {
        uint16_t platform = in.u16();
        in.skip(4);
        in.skip(2);
        uint16_t length = in.u16(), offset = in.u16();
        size_t at = size_t(stringOffset) + offset;
        if (platform >= 4 || length >= 2049 || at > in.size() || length > in.size() - at) continue;
        fontTrace("  %s\n", nameRecordText(platform, in.data() + at, length).c_str());
    }
}

bool TrueTypeFontParser::readMaxp() {
    ByteCursor in;
    if (!requireTable("maxp", in)) return false;
    in.skip(4);
    numGlyphs = in.u16();
    if (in.failed()) return fail("Invalid TrueType font (truncated 'maxp' table).");
    if (numGlyphs == 0) return fail("Invalid TrueType font (no glyphs).");
    fontTrace("  num glyphs: %d\n", numGlyphs);
    return true;
}

bool TrueTypeFontParser::readHead() {
    ByteCursor in;
    if (!requireTable("head", in)) return false;
    in.skip(4 * 4 + 2);
    int units = in.u16();
    in.skip(2 * 8);
    int16_t xMin = in.s16(), yMin = in.s16(), xMax = in.s16(), yMax = in.s16();
    in.skip(3 * 2);
    int16_t locaFormat = in.s16();
    if (in.failed()) return fail("Invalid TrueType font (truncated 'head' table).");
    if (units < 16 || units > 16384) return fail("Invalid TrueType font (bad units per em).");
    font->unitsPerEm = units;
    fontTrace("  units per em: %hd\n", int16_t(units));
    fontTrace("  x min: %hd\n", xMin);
    fontTrace("  y min: %hd\n", yMin);
    fontTrace("  x max: %hd\n", xMax);
    fontTrace("  y max: %hd\n", yMax);
    longLocaFormat = locaFormat != 0;
    fontTrace("  location table format: %d\n", locaFormat);
    return true;
}

bool TrueTypeFontParser::readHhea() {
    ByteCursor in;
    if (!requireTable("hhea", in)) return false;
    in.skip(4);
    int16_t values[7];
    for (int16_t& value : values)
        value = in.s16();
    in.skip(8 * 2);
    numHMetrics = in.u16();
    if (in.failed()) return fail("Invalid TrueType font (truncated 'hhea' table).");
    fontTrace("  ascender:  %hd\n", values[0]);
    fontTrace("  descender: %hd\n", values[1]);
    fontTrace("  line gap:  %hd\n", values[2]);
    fontTrace("  advance width max: %hd\n", values[3]);
    fontTrace("  min left sidebearing:  %hd\n", values[4]);
    fontTrace("  min right sidebearing: %hd\n", values[5]);
    fontTrace("  max x extent: %hd\n", values[6]);
    fontTrace("  num horizontal metrics: %d\n", numHMetrics);
    return true;
}

// ---- Character map ----

void TrueTypeFontParser::setMapEntry(int code, int glyph) {
    if (code < glyphIndices.count()) {
        glyphIndices[code] = glyph;
        return;
    }
    while (glyphIndices.count() < code)
        glyphIndices.append(0);
    glyphIndices.append(glyph);
}

bool TrueTypeFontParser::readCmap() {
    ByteCursor in;
    if (!requireTable("cmap", in)) return false;
    in.skip(2);
    uint16_t records = in.u16();
    if (in.failed() || records > in.remaining() / 8) {
        return fail("Invalid TrueType font (truncated 'cmap' table).");
    }
    // Typed characters are looked up in the subtable of their own encoding when the font has
    // one. Only a font without a Unicode, symbol or Macintosh Roman subtable needs the walk
    // below, which reads the subtables in file order into one map whatever their platform and
    // encoding (a later subtable may give a code another meaning).
    glyphIndices.removeAll();
    chooseCharacterMaps(in, records);
    if (unicodeMap_.isOpen() || symbolMap_.isOpen() || macRomanMap_.isOpen()) return true;
    glyphIndices.setCapacity(font->hasCharCodes ? 4096 : 256);
    for (int i = 0; i < records; ++i) {
        in.skip(4);  // platform and encoding
        uint32_t offset = in.u32();
        if (offset > in.size() || in.size() - offset < 6) {
            return fail("Invalid TrueType font (bad 'cmap' subtable offset).");
        }
        ByteCursor sub(in.data() + offset, in.size() - offset);
        uint16_t format = sub.u16();
        uint16_t length = sub.u16();
        sub.skip(2);  // language
        if (i > 0 && format != 0 && format != 4 && format != 6) continue;
        if (format <= 6) {
            fontTrace("  format %d: %s Character Map\n", format, kCmapNames[format]);
        } else {
            fontTrace("  format %d: Unknown Character Map!\n", format);
        }
        // A subtable longer than the 16-bit length field can say (large format 4 maps) runs to
        // the end of the table; the table's end bounds every read.
        size_t available = std::min<size_t>(length < 6 ? 6 : length, sub.size());
        if (format == 0) {
            if (!readCmapFormat0(sub)) return false;
        } else if (format == 4) {
            if (!readCmapFormat4(sub, available)) return false;
        } else if (format == 2) {
            if (!readCmapFormat2(sub, available)) return false;
            break;
        } else if (format == 6) {
            if (!readCmapFormat6(sub)) return false;
            break;
        } else {
            break;
        }
    }
    return true;
}

void TrueTypeFontParser::chooseCharacterMaps(const ByteCursor& cmap, int records) {
    unicodeMap_ = symbolMap_ = macRomanMap_ = CmapSubtable();
    // Among Unicode maps a full-repertoire one (Windows UCS-4, Unicode 2.0 full) comes first,
    // then the Windows BMP one, then the other Unicode encodings; the first of a rank wins.
    int unicodeRank = 0;
    for (int i = 0; i < records; ++i) {
        const uint8_t* record = cmap.data() + 4 + 8 * size_t(i);
        const int platform = peekU16(record), encoding = peekU16(record + 2);
        const uint32_t offset = peekU32(record + 4);
        int rank = 0;
        CmapSubtable* target = nullptr;
        if (platform == 3 && encoding == 10) {
            rank = 4;
        } else if (platform == 0 && (encoding == 4 || encoding == 6)) {
            rank = 3;
        } else if (platform == 3 && encoding == 1) {
            rank = 2;
        } else if (platform == 0 && encoding <= 3) {
            rank = 1;
        } else if (platform == 3 && encoding == 0) {
            target = symbolMap_.isOpen() ? nullptr : &symbolMap_;
        } else if (platform == 1 && encoding == 0) {
            target = macRomanMap_.isOpen() ? nullptr : &macRomanMap_;
        }
        if (rank > unicodeRank) target = &unicodeMap_;
        if (!target || offset >= cmap.size()) continue;
        CmapSubtable subtable;
        if (!subtable.open(cmap.data() + offset, cmap.size() - offset)) continue;
        *target = subtable;
        if (target == &unicodeMap_) unicodeRank = rank;
    }
}

int TrueTypeFontParser::glyphForCode(int code) const {
    if (unicodeMap_.isOpen()) return unicodeMap_.glyphFor(uint32_t(Font::unicodeOf(code)));
    if (symbolMap_.isOpen()) {
        // Symbol fonts put their one-byte codes at 0xF000 and up, a few at the codes themselves.
        const int glyph = code <= 0xFF ? symbolMap_.glyphFor(0xF000u + uint32_t(code)) : 0;
        return glyph ? glyph : symbolMap_.glyphFor(uint32_t(code));
    }
    if (macRomanMap_.isOpen()) {
        const int macRoman = Font::macRomanOf(code);
        return macRoman < 0 ? 0 : macRomanMap_.glyphFor(uint32_t(macRoman));
    }
    const int mapped = Font::mapCharCode(code);
    return mapped >= 0 && mapped < glyphIndices.count() ? glyphIndices[mapped] : 0;
}

bool TrueTypeFontParser::readCmapFormat0(ByteCursor& sub) {
    if (!sub.has(256)) return fail("Invalid TrueType font (truncated 'cmap' format 0).");
    for (int code = 0; code < 256; ++code)
        setMapEntry(code, sub.u8());
    return true;
}

bool TrueTypeFontParser::readCmapFormat2(ByteCursor& sub, size_t available) {
    ByteCursor in(sub.data(), available);
    in.skip(6);
    int keys[256];
    int largest = 0;
    for (int& key : keys) {
        key = in.u16() / 8;
        largest = std::max(largest, key);
    }
    const size_t headersStart = in.tell();
    if (in.failed() || !in.has(size_t(largest + 1) * 8)) {
        return fail("Invalid TrueType font (truncated 'cmap' format 2).");
    }
    // Each subheader: firstCode, entryCount, idDelta, idRangeOffset (from the field itself).
    auto glyphFor = [&](int header, int low) -> int {
        size_t at = headersStart + size_t(header) * 8;
        ByteCursor h(in.data(), available);
        h.seek(at);
        int first = h.u16(), count = h.u16();
        int delta = h.s16();
        size_t rangeField = h.tell();
        int rangeOffset = h.u16();
        if (h.failed() || low < first || low >= first + count) return 0;
        size_t index = rangeField + size_t(rangeOffset) + size_t(low - first) * 2;
        if (index + 2 > available) return 0;
        int glyph = peekU16(in.data() + index);
        return glyph ? (glyph + delta) & 0xFFFF : 0;
    };
    const int lastCode = font->hasCharCodes ? 65535 : 255;
    const int count = glyphIndices.count();
    for (int code = 0; code <= lastCode; ++code) {
        int high = code >> 8, low = code & 0xFF;
        int glyph;
        if (high == 0) {
            glyph = keys[low] == 0 ? glyphFor(0, low) : 0;  // a lead byte is no character
        } else {
            glyph = keys[high] == 0 ? 0 : glyphFor(keys[high], low);
        }
        if (code < count) {
            glyphIndices[code] = glyph;
        } else {
            glyphIndices.append(glyph);
        }
    }
    return true;
}

bool TrueTypeFontParser::readCmapFormat4(ByteCursor& sub, size_t available) {
    ByteCursor in(sub.data(), available);
    in.skip(6);
    int segCount = in.u16() / 2;
    in.skip(6);
    if (in.failed() || segCount == 0 || !in.has(size_t(segCount) * 8 + 2)) {
        return fail("Invalid TrueType font (truncated 'cmap' format 4).");
    }
    const uint8_t* endCodes = in.here();
    const uint8_t* startCodes = endCodes + 2 * segCount + 2;
    const uint8_t* deltas = startCodes + 2 * segCount;
    const uint8_t* rangeOffsets = deltas + 2 * segCount;
    const uint8_t* glyphArray = rangeOffsets + 2 * segCount;
    const size_t glyphCount = (available - size_t(glyphArray - in.data())) / 2;

    const int lastCode = font->hasCharCodes ? 65534 : 255;
    const int count = glyphIndices.count();
    // The segment for a code is the first whose end code reaches it. Codes only grow, so a
    // running maximum of the end codes finds it in one pass even when a damaged table is out of
    // order.
    int segment = 0;
    int reach = peekU16(endCodes);
    for (int code = count; code <= lastCode; ++code) {
        while (reach < code && segment + 1 < segCount) {
            ++segment;
            reach = std::max(reach, int(peekU16(endCodes + 2 * segment)));
        }
        if (reach < code) break;
        // The first segment reaching the code: earlier ones ended below it.
        int first = segment;
        while (first > 0 && peekU16(endCodes + 2 * (first - 1)) >= code)
            --first;
        int end = peekU16(endCodes + 2 * first);
        if (end == 0xFFFF) break;
        int start = peekU16(startCodes + 2 * first);
        int delta = peekU16(deltas + 2 * first);
        int rangeOffset = peekU16(rangeOffsets + 2 * first);
        int glyph = 0;
        if (start <= code) {
            if (rangeOffset == 0) {
                glyph = (delta + code) & 0xFFFF;
            } else {
                long index = long(rangeOffset / 2) + (code - start) - (segCount - first);
                if (index >= 0 && size_t(index) < glyphCount) {
                    int entry = peekU16(glyphArray + 2 * index);
                    if (entry != 0) glyph = (delta + entry) & 0xFFFF;
                }
            }
        }
        glyphIndices.append(glyph);
    }
    return true;
}

bool TrueTypeFontParser::readCmapFormat6(ByteCursor& sub) {
    int firstCode = sub.u16();
    int entryCount = sub.u16();
    if (sub.failed() || !sub.has(size_t(entryCount) * 2)) {
        return fail("Invalid TrueType font (truncated 'cmap' format 6).");
    }
    while (glyphIndices.count() < firstCode)
        glyphIndices.append(0);
    for (int i = 0; i < entryCount; ++i)
        setMapEntry(firstCode + i, sub.u16());
    return true;
}

void TrueTypeFontParser::mapCodesToSlots() {
    const int slots = font->hasCharCodes ? font->charCodes.count() : Font::kDefaultSlots;
    IntArray bySlot(slots);
    for (int slot = 0; slot < slots; ++slot)
        bySlot.append(glyphForCode(slotCode(slot)));
    glyphIndices = std::move(bySlot);
}

// ---- Glyph outlines ----

bool TrueTypeFontParser::readLoca() {
    ByteCursor in;
    if (!requireTable("loca", in)) return false;
    ByteCursor glyf;
    if (!requireTable("glyf", glyf)) return false;
    glyf_ = glyf.data();
    glyfLength_ = glyf.size();

    const size_t entrySize = longLocaFormat ? 4 : 2;
    fontTrace("  num location table entries: %d (should equal: %d + 1)\n",
              int(in.size() / entrySize), numGlyphs);
    if (!in.has((size_t(numGlyphs) + 1) * entrySize)) {
        return fail("Invalid TrueType font (truncated 'loca' table).");
    }
    auto next = [&]() -> uint32_t { return longLocaFormat ? in.u32() : uint32_t(in.u16()) * 2; };
    locaEntries.removeAll();
    locaEntries.setCapacity(numGlyphs);
    uint32_t offset = next();
    for (int g = 0; g < numGlyphs; ++g) {
        uint32_t following = next();
        LocaEntry entry;
        entry.offset = offset;
        // A decreasing offset or one beyond "glyf" is checked when the glyph is read.
        entry.length = following >= offset ? following - offset : 0xFFFFFFFFu;
        locaEntries.append(entry);
        offset = following;
    }
    return true;
}

bool TrueTypeFontParser::readGlyphs() {
    BusyCursor cursor(true, true);
    GlyphFailures failures;
    const int slots = glyphIndices.count();
    fontBudget_ = FontReadBudget(slots);
    font->glyphs.setCapacity(font->glyphs.count() + slots);
    for (int slot = 0; slot < slots; ++slot) {
        if (slot % kGlyphsPerCursorStep == kGlyphsPerCursorStep - 1) cursor.advance();
        int glyph = glyphIndices[slot];
        if (glyph >= numGlyphs) glyph = 0;
        glyphIndices[slot] = glyph;
        GlyphRecord& record = font->glyphs[font->glyphs.append(GlyphRecord())];
        record.charCode = slotCode(slot);
        fontTrace("\n");
        GlyphBudget budget;
        const bool loaded = loadGlyph(glyph, record, 0, budget);
        if (fontBudget_.spent()) return fail(kPointBudgetSpent);
        failures.settle(record, loaded ? nullptr : glyphError_);
    }
    failures.report(*font);
    return !font->parseFailed;
}

bool TrueTypeFontParser::loadGlyph(int glyph, GlyphRecord& out, int depth, GlyphBudget& budget) {
    const LocaEntry& entry = locaEntries[glyph];
    if (entry.length < 1) {
        fontTrace("  %3x empty glyph (A)\n", glyph);
        return true;
    }
    // A decreasing "loca" offset gives the glyph a length beyond the table too.
    if (entry.offset > glyfLength_ || entry.length > glyfLength_ - entry.offset) {
        return glyphFail("Invalid TrueType font (glyph outside the 'glyf' table).");
    }
    if (entry.length < 10) return glyphFail(kTruncatedGlyph);
    const uint8_t* p = glyf_ + entry.offset;
    int contours = peekS16(p);
    if (contours > 0) {
        return loadSimpleGlyph(p, entry.length, contours, glyph, out, budget);
    }
    if (contours == -1) return loadCompositeGlyph(p, entry.length, glyph, out, depth, budget);
    if (contours == 0) {
        fontTrace("  %3x empty glyph (B)\n", glyph);
    } else {
        fontTrace("  unrecognized glyph type (numCountours: %d)\n", contours);
    }
    return true;
}

namespace {

// How a simple glyph's flag stores one coordinate's change: one byte with the sign in the flag,
// two bytes, or none (the same value again). The change is found without branching on the form,
// whose mix in a glyph a processor cannot foresee; it reads two bytes whatever the form.
struct CoordinateForm {
    uint8_t size = 0;
    int8_t byteSign = 0;    // of a one-byte change; 0 otherwise
    int32_t wordMask = 0;   // all ones for a two-byte change

    int32_t delta(const uint8_t* q) const {
        const int32_t word = int32_t(int16_t(uint16_t(q[0] << 8 | q[1])));
        return byteSign * int32_t(q[0]) + (word & wordMask);
    }
};

// The form of a coordinate for each flag, given the flag's "short" and "same or positive" bits.
constexpr std::array<CoordinateForm, 256> coordinateForms(uint8_t shortBit, uint8_t sameBit) {
    std::array<CoordinateForm, 256> forms{};
    for (int flag = 0; flag < 256; ++flag) {
        CoordinateForm& form = forms[size_t(flag)];
        if (flag & shortBit) {
            form.size = 1;
            form.byteSign = (flag & sameBit) ? 1 : -1;
        } else if (!(flag & sameBit)) {
            form.size = 2;
            form.wordMask = -1;
        }
    }
    return forms;
}

constexpr std::array<CoordinateForm, 256> kXForms = coordinateForms(0x02, 0x10);
constexpr std::array<CoordinateForm, 256> kYForms = coordinateForms(0x04, 0x20);

}  // namespace

bool TrueTypeFontParser::loadSimpleGlyph(const uint8_t* p, size_t length, int contourCount,
                                         int glyph, GlyphRecord& out, GlyphBudget& budget) {
    const uint8_t* end = p + length;
    const int xMin = peekS16(p + 2), yMin = peekS16(p + 4);
    const int xMax = peekS16(p + 6), yMax = peekS16(p + 8);
    p += 10;
    if (size_t(end - p) < size_t(contourCount) * 2 + 2) return glyphFail(kTruncatedGlyph);
    const uint8_t* endPoints = p;
    int previous = -1;
    for (int c = 0; c < contourCount; ++c) {
        int endPoint = peekU16(endPoints + 2 * c);
        if (endPoint <= previous) {
            return glyphFail("Invalid TrueType font (bad contour end points).");
        }
        previous = endPoint;
    }
    const int points = previous + 1;
    p += 2 * contourCount;
    const int instructionLength = peekU16(p);
    p += 2;
    if (end - p < instructionLength) return glyphFail(kTruncatedGlyph);
    p += instructionLength;
    budget.points += points + contourCount;
    if (budget.points > kMaxGlyphPoints) {
        return glyphFail("Invalid TrueType font (too many points).");
    }
    if (!fontBudget_.spendPoints(points + contourCount)) return glyphFail(kPointBudgetSpent);
    fontTrace("  %3x simple glyph (%d curves, %d points)\n", glyph, contourCount, points);

    // Flags, with repeats; then the x deltas and the y deltas, whose sizes the flags give.
    // Eight bytes to spare, so that a run of flags is stored eight at a time.
    if (flagScratch_.count() < points + 8) flagScratch_.setCount(points + 8);
    uint8_t* flags = flagScratch_.data();
    size_t xBytes = 0, yBytes = 0;
    for (int i = 0; i < points;) {
        if (p >= end) return glyphFail(kTruncatedGlyph);
        uint8_t flag = *p++;
        int repeat = 1;
        if (flag & 0x08) {
            if (p >= end) return glyphFail(kTruncatedGlyph);
            repeat += *p++;
        }
        if (repeat > points - i) return glyphFail("Invalid TrueType font (bad glyph flags).");
        xBytes += size_t(kXForms[flag].size) * size_t(repeat);
        yBytes += size_t(kYForms[flag].size) * size_t(repeat);
        // Most runs are a single flag: one store of eight covers them without branching on the
        // length, and a longer run goes on where it ends.
        const uint64_t eight = uint64_t(flag) * 0x0101010101010101ull;
        std::memcpy(flags + i, &eight, sizeof eight);
        if (repeat > 8) std::memset(flags + i + 8, flag, size_t(repeat - 8));
        i += repeat;
    }
    if (size_t(end - p) < xBytes + yBytes) return glyphFail(kTruncatedGlyph);
    // The deltas, copied where reading a byte past the last one is safe.
    if (coordinateScratch_.count() < int(xBytes + yBytes) + 2) {
        coordinateScratch_.setCount(int(xBytes + yBytes) + 2);
    }
    uint8_t* xs = coordinateScratch_.data();
    std::memcpy(xs, p, xBytes + yBytes);
    xs[xBytes + yBytes] = xs[xBytes + yBytes + 1] = 0;
    const uint8_t* ys = xs + xBytes;

    const int firstContour = out.contours.count();
    out.contours.setCount(firstContour + contourCount);
    int32_t x = 0, y = 0;
    int point = 0;
    for (int c = 0; c < contourCount; ++c) {
        const int last = peekU16(endPoints + 2 * c);
        // The contour's points, then its first point again, written in place.
        GlyphContour& contour = out.contours[firstContour + c];
        const int count = last - point + 1;
        contour.setCapacity(count + 1);
        contour.setCount(count + 1);
        GlyphPoint* target = contour.data();
        for (; point <= last; ++point) {
            const uint8_t flag = flags[point];
            x += kXForms[flag].delta(xs);
            xs += kXForms[flag].size;
            y += kYForms[flag].delta(ys);
            ys += kYForms[flag].size;
            *target++ = GlyphPoint{x, y, uint8_t(flag & 0x01)};
        }
        *target = contour[0];
    }

    if (isFontTraceEnabled()) {
        for (int c = firstContour; c < out.contours.count(); ++c) {
            fontTrace("    { ");
            for (const GlyphPoint& pt : out.contours[c]) {
                bool outside = pt.x < xMin || pt.x > xMax || pt.y < yMin || pt.y > yMax;
                fontTrace("[%d %d] %s %s", pt.x, pt.y, pt.onCurve ? "()" : "[]",
                          outside ? "!! " : "");
            }
            fontTrace("}\n");
        }
    }
    return true;
}

bool TrueTypeFontParser::loadCompositeGlyph(const uint8_t* p, size_t length, int glyph,
                                            GlyphRecord& out, int depth, GlyphBudget& budget) {
    if (depth >= kMaxComponentDepth) {
        return glyphFail("Invalid TrueType font (composite glyphs nested too deeply).");
    }
    fontTrace("  %3x composite glyph\n", glyph);
    ByteCursor in(p, length);
    in.skip(10);
    uint16_t flags;
    do {
        flags = in.u16();
        int component = in.u16();
        fontTrace("      subglyph: %3d\n", component);
        int32_t arg1, arg2;
        // Offsets are signed, point numbers unsigned.
        const bool offsets = flags & kArgsAreXYValues;
        if (flags & kArg1And2AreWords) {
            arg1 = offsets ? in.s16() : in.u16();
            arg2 = offsets ? in.s16() : in.u16();
        } else {
            arg1 = offsets ? in.s8() : in.u8();
            arg2 = offsets ? in.s8() : in.u8();
        }
        int32_t a = 65536, b = 0, c = 0, d = 65536;
        if (flags & kWeHaveAScale) {
            a = d = in.s16() * 4;
        } else if (flags & kWeHaveAnXAndYScale) {
            a = in.s16() * 4;
            d = in.s16() * 4;
        } else if (flags & kWeHaveATwoByTwo) {
            a = in.s16() * 4;
            b = in.s16() * 4;
            c = in.s16() * 4;
            d = in.s16() * 4;
        }
        if (in.failed()) return glyphFail("Invalid TrueType font (truncated composite glyph).");
        if (component >= numGlyphs) continue;
        if (++budget.componentLoads > kMaxComponentLoads) {
            return glyphFail("Invalid TrueType font (too many glyph components).");
        }

        GlyphRecord part;
        if (!loadGlyph(component, part, depth + 1, budget)) return false;

        const bool transformed = flags & (kWeHaveAScale | kWeHaveAnXAndYScale | kWeHaveATwoByTwo);
        if (transformed) {
            for (GlyphContour& contour : part.contours) {
                for (GlyphPoint& pt : contour) {
                    int32_t px = pt.x, py = pt.y;
                    pt.x = addClamped(mulFix(px, a), mulFix(py, c));
                    pt.y = addClamped(mulFix(px, b), mulFix(py, d));
                }
            }
        }

        // Offset: given, or the difference of two matched points, numbered in glyph order
        // without the repeated closing points.
        int32_t dx = 0, dy = 0;
        if (flags & kArgsAreXYValues) {
            dx = arg1;
            dy = arg2;
        } else {
            auto pointAt = [](const GlyphRecord& record, int number, int firstContour) {
                for (int i = firstContour; i < record.contours.count(); ++i) {
                    const GlyphContour& contour = record.contours[i];
                    int n = contour.count() - 1;
                    if (number < n) return contour[number];
                    number -= n;
                }
                return GlyphPoint{};
            };
            GlyphPoint base = pointAt(out, arg1, 0);
            GlyphPoint own = pointAt(part, arg2, 0);
            dx = clampToInt32(int64_t(base.x) - own.x);
            dy = clampToInt32(int64_t(base.y) - own.y);
        }
        for (GlyphContour& contour : part.contours) {
            if (dx || dy) {
                for (GlyphPoint& pt : contour) {
                    pt.x = addClamped(pt.x, dx);
                    pt.y = addClamped(pt.y, dy);
                }
            }
            out.contours.append(std::move(contour));
        }
    } while (flags & kMoreComponents);
    return true;
}

// ---- Metrics ----

bool TrueTypeFontParser::readHmtx() {
    if (font->glyphs.count() == firstRecord_) return true;
    // Without "hmtx", or past its end, glyphs advance by nothing: the outlines stay readable.
    IntArray advances(numGlyphs);
    advances.setCount(numGlyphs);
    for (int& advance : advances)
        advance = 0;
    const TableEntry* table = findTable("hmtx");
    ByteCursor in;
    if (!table) {
        font->setWarning("Invalid TrueType font (no 'hmtx' table).");
    } else if (!tableCursor(*table, in)) {
        return false;
    } else {
        const int longMetrics = std::min(numHMetrics, numGlyphs);
        if (longMetrics == 0) font->setWarning("Invalid TrueType font (no horizontal metrics).");
        if (!in.has(size_t(longMetrics) * 4)) {
            font->setWarning("Invalid TrueType font (truncated 'hmtx' table).");
        }
        int advance = 0;
        for (int g = 0; g < numGlyphs; ++g) {
            int lsb;
            if (g < longMetrics) {
                if (!in.has(4)) break;
                advance = in.u16();
                lsb = in.s16();
                fontTrace("  %3d: width: %5d, lsb: %5d\n", g, advance, lsb);
            } else {
                // Fonts often cut the trailing side bearings short; only the trace reads them.
                lsb = in.has(2) ? in.s16() : 0;
                fontTrace("- %3d: width: %5d, lsb: %5d\n", g, advance, lsb);
            }
            advances[g] = advance;
        }
    }
    // Every slot showing a glyph carries its advance.
    GlyphRecord* returnRecord = nullptr;
    GlyphRecord* spaceRecord = nullptr;
    for (int slot = 0; slot < glyphIndices.count(); ++slot) {
        GlyphRecord& record = font->glyphs[firstRecord_ + slot];
        int glyph = glyphIndices[slot];
        record.advanceWidth = glyph >= 0 && glyph < numGlyphs ? advances[glyph] : 0;
        if (record.charCode == 13 && !returnRecord) returnRecord = &record;
        if (record.charCode == 32 && !spaceRecord) spaceRecord = &record;
    }
    if (returnRecord && spaceRecord && spaceRecord->advanceWidth == 0) {
        spaceRecord->advanceWidth = returnRecord->advanceWidth;
    }
    return true;
}

}  // namespace tolbrent
