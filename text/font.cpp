#include "text/font.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/diagnostics.h"
#include "core/keyword_fields.h"
#include "platform/utf8.h"
#include "text/font_data.h"
#include "text/font_file_cache.h"
#include "text/font_trace.h"
#include "text/true_type_font_parser.h"
#include "text/type1_font_parser.h"

namespace tolbrent {

namespace {

// Windows-1252 codes 128-255 as Mac OS Roman codes, with Mac Roman as it stood before the euro
// sign (0xDB is the currency sign). Characters Mac Roman lacks, and the unassigned codes, keep
// their code.
constexpr uint8_t kWindowsToMacRoman[128] = {
    0x80, 0x81, 0xE2, 0xC4, 0xE3, 0xC9, 0xA0, 0xE0, 0xF6, 0xE4, 0x8A, 0xDC, 0xCE, 0x8D, 0x8E, 0x8F,
    0x90, 0xD4, 0xD5, 0xD2, 0xD3, 0xA5, 0xD0, 0xD1, 0xF7, 0xAA, 0x9A, 0xDD, 0xCF, 0x9D, 0x9E, 0xD9,
    0xCA, 0xC1, 0xA2, 0xA3, 0xDB, 0xB4, 0xA6, 0xA4, 0xAC, 0xA9, 0xBB, 0xC7, 0xC2, 0xAD, 0xA8, 0xF8,
    0xA1, 0xB1, 0xB2, 0xB3, 0xAB, 0xB5, 0xA6, 0xE1, 0xFC, 0xB9, 0xBC, 0xC8, 0xBC, 0xBD, 0xBE, 0xC0,
    0xCB, 0xE7, 0xE5, 0xCC, 0x80, 0x81, 0xAE, 0x82, 0xE9, 0x83, 0xE6, 0xE8, 0xED, 0xEA, 0xEB, 0xEC,
    0xD0, 0x84, 0xF1, 0xEE, 0xEF, 0xCD, 0x85, 0xD7, 0xAF, 0xF4, 0xF2, 0xF3, 0x86, 0xDD, 0xDE, 0xA7,
    0x88, 0x87, 0x89, 0x8B, 0x8A, 0x8C, 0xBE, 0x8D, 0x8F, 0x8E, 0x90, 0x91, 0x93, 0x92, 0x94, 0x95,
    0xF0, 0x96, 0x98, 0x97, 0x99, 0x9B, 0x9A, 0xD6, 0xBF, 0x9D, 0x9C, 0x9E, 0x9F, 0xFD, 0xFE, 0xD8,
};

// Mac OS Roman codes 0x80-0xFF as Unicode, before the euro sign took 0xDB from the currency sign.
constexpr uint16_t kMacRomanUnicode[128] = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3,
    0x00E5, 0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3,
    0x00F2, 0x00F4, 0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3,
    0x00A7, 0x2022, 0x00B6, 0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8,
    0x221E, 0x00B1, 0x2264, 0x2265, 0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA,
    0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF, 0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB,
    0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5, 0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D,
    0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044, 0x00A4, 0x2039, 0x203A, 0xFB01, 0xFB02,
    0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1, 0x00CB, 0x00C8, 0x00CD, 0x00CE,
    0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9, 0x0131, 0x02C6, 0x02DC,
    0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

AString limitedText(const char* text) {
    if (!text) return AString();
    size_t length = strnlen(text, Font::kMaxNameLength);
    return AString(text, int(length));
}

bool extensionIs(const char* path, std::initializer_list<const char*> extensions) {
    if (!path) return false;
    const char* dot = std::strrchr(path, '.');
    if (!dot) return false;
    size_t length = std::strlen(dot);
    for (const char* extension : extensions) {
        if (std::strlen(extension) != length) continue;
        bool same = true;
        for (size_t i = 0; i < length && same; ++i) {
            same = std::tolower(static_cast<unsigned char>(dot[i])) == extension[i];
        }
        if (same) return true;
    }
    return false;
}

// "fontInfo": the path and the two numbers are read and dropped; the font is rebuilt from the
// catalogue by its name.
int readFontInfo(CommandIO& io, Font&) {
    char path[1024];
    int first = 0, second = 0;
    if (io.readToken(path, sizeof path) < 0) return -1;
    if (io.readOnOff(first) != 0 || io.readOnOff(second) != 0) return -1;
    return 0;
}

}  // namespace

void Font::Parser::parseFile(const char* path, bool /*buildOnly*/) {
    const FontFileBytes bytes = FontFileCache::load(path);
    if (!bytes) {
        font->setError("Unable to open file for reading.");
        return;
    }
    parseData(bytes->data(), size_t(bytes->count()));
}

Font::Font() : glyphs(kDefaultSlots) {
    setUpSlots(nullptr);
    registerOncePerClass(this, &Font::registerCommands);
}

Font::Font(bool buildOnly, int kind, const char* name, const char* path,
           const CharCodeArray* codeList, int member)
    : fileKind(kind),
      fontName(limitedText(name)),
      filePath(limitedText(path)),
      glyphs(kDefaultSlots),
      faceIndex(member) {
    setUpSlots(codeList);
    registerOncePerClass(this, &Font::registerCommands);
    Parser* parser = makeParser();
    if (parser) {
        parser->parseFile(filePath.c_str(), buildOnly);
        delete parser;
    }
    finishLoad(buildOnly);
}

Font::Font(bool buildOnly, int kind, const char* name, const uint8_t* data, size_t size,
           const CharCodeArray* codeList, int member)
    : fileKind(kind), fontName(limitedText(name)), glyphs(kDefaultSlots), faceIndex(member) {
    setUpSlots(codeList);
    registerOncePerClass(this, &Font::registerCommands);
    Parser* parser = makeParser();
    if (parser) {
        parser->parseData(data, size);
        delete parser;
    }
    finishLoad(buildOnly);
}

Font::~Font() = default;

void Font::registerCommands() {
    static_assert(kMaxNameLength == kMaxFieldText,
                  "a name line reads as many bytes as a font keeps");
    registerField<&Font::fontName>(this, "fontName");
    registerCommand(
        this, "fontInfo", &readFontInfo, +[](CommandIO& io, Font& font, const char* keyword) {
            return io.writeFormatted("%s \"%s\" 0 0\n", keyword,
                                     escapeQuotes(font.filePath.c_str()).c_str());
        });
    registerCommand(this, "end", &readBlockEnd);
}

CommandTable* Font::getCommandTable() {
    return classCommandTable<Font>();
}

int Font::writeCommands(CommandIO& io) {
    return writeFields(io, *this);
}

void Font::setUpSlots(const CharCodeArray* codeList) {
    int slots = kDefaultSlots;
    if (codeList) {
        hasCharCodes = true;
        // The codes stay as the text holds them: they key the slots, and the readers turn them
        // into the font's own codes while they look them up. (Converted codes would collide:
        // Windows-1252 0x8A and 0xE4 are both 0x8A once mapped to Mac Roman.)
        charCodes = *codeList;
        slots = charCodes.count();
    }
    outlines.setCount(slots);
    outlines.clearAll();
    advanceWidths.setCount(slots);
    for (float& width : advanceWidths)
        width = 0.0f;
}

Font::Parser* Font::makeParser() {
    switch (fileKind) {
        case kFontFileType1:
            return new Type1FontParser(this);
        case kFontFileTrueType:
        case kFontFileOpenType:
            return new TrueTypeFontParser(this);
        default:
            diagnostic("Unrecognized font file type: %s\n", filePath.c_str());
            return nullptr;
    }
}

void Font::finishLoad(bool buildOnly) {
    if (!buildOnly) buildOutlines();
}

Font& Font::operator=(const Font& other) {
    if (this == &other) return *this;
    fileKind = other.fileKind;
    fontName = other.fontName;
    filePath = other.filePath;
    unitsPerEm = other.unitsPerEm;
    faceIndex = other.faceIndex;
    hasCffOutlines = other.hasCffOutlines;
    hasCharCodes = other.hasCharCodes;
    charCodes = other.charCodes;
    // Emptied first, so that outlines beyond the source's slot count do not linger in storage.
    outlines.removeAll();
    outlines = other.outlines;
    advanceWidths = other.advanceWidths;
    glyphs.clear();
    parseFailed = other.parseFailed;
    errorMessage = nullptr;
    return *this;
}

int Font::mapCharCode(int code) {
    if (code >= 128 && code <= 255) return kWindowsToMacRoman[code - 128];
    return code;
}

int Font::unicodeOf(int code) {
    if (code >= 0x80 && code <= 0xFF) return int(platform::fromWindows1252(uint8_t(code)));
    return code;
}

int Font::macRomanOf(int code) {
    const int character = unicodeOf(code);
    if (character >= 0 && character < 0x80) return character;
    for (int i = 0; i < 128; ++i) {
        if (kMacRomanUnicode[i] == character) return 0x80 + i;
    }
    return -1;
}

int Font::slotOfCode(int code) const {
    if (hasCharCodes) {
        for (int i = 0; i < charCodes.count(); ++i) {
            if (charCodes[i] == code) return i;
        }
        return -1;
    }
    return code >= 0 && code < advanceWidths.count() ? code : -1;
}

const InputProfile2* Font::getGlyphOutline(int code) const {
    // A font without slots (an empty code list) still answers with an outline to copy.
    static const InputProfile2 kNoOutline;
    if (outlines.count() == 0) return &kNoOutline;
    const int slot = slotOfCode(code);
    return &outlines[slot >= 0 && slot < outlines.count() ? slot : 0];
}

float Font::getAdvanceWidth(int code) const {
    int slot = slotOfCode(code);
    return slot >= 0 && slot < advanceWidths.count() ? advanceWidths[slot] : 0.0f;
}

GlyphRecord* Font::findGlyph(int code) {
    for (GlyphRecord& record : glyphs) {
        if (record.charCode == code) return &record;
    }
    return nullptr;
}

const GlyphRecord* Font::findGlyph(int code) const {
    return const_cast<Font*>(this)->findGlyph(code);
}

void Font::setError(const char* message) {
    parseFailed = 1;
    errorMessage = message;
    fontTrace("%s\n", message ? message : "");
}

void Font::setWarning(const char* message) {
    if (!errorMessage) errorMessage = message;
    fontTrace("%s\n", message ? message : "");
}

const char* Font::getErrorMessage() const {
    if (errorMessage) return errorMessage;
    return parseFailed ? "Error parsing font file." : "Font parsed successfully.";
}

bool Font::isType1File(const char* path) {
    return extensionIs(path, {".pfa", ".pfb"});
}

bool Font::isTrueTypeFile(const char* path) {
    return extensionIs(path, {".ttf", ".otf", ".ttc"});
}

int Font::buildOutlines() {
    if (parseFailed || unitsPerEm <= 0) return -1;
    const double scale = 1.0 / unitsPerEm;
    outlines.clearAll();
    for (float& width : advanceWidths)
        width = 0.0f;

    // The contours' kind follows what the reader read, not the kind the catalogue gave: an sfnt
    // file of either kind may hold "glyf" (quadratic) or "CFF " (cubic) outlines.
    GlyphContourKind contourKind = GlyphContourKind::Quadratic;
    if (fileKind == kFontFileType1) {
        contourKind = GlyphContourKind::Type1Cubic;
    } else if (hasCffOutlines) {
        contourKind = GlyphContourKind::SfntCubic;
    }

    // With a code list the slot of a code is its first position in the list: the pairs of code
    // and position, sorted, the first of each code found by binary search.
    std::vector<std::pair<int, int>> codeSlots;
    if (hasCharCodes) {
        codeSlots.reserve(size_t(charCodes.count()));
        for (int i = 0; i < charCodes.count(); ++i)
            codeSlots.emplace_back(charCodes[i], i);
        std::sort(codeSlots.begin(), codeSlots.end());
    }
    auto firstSlot = [&](int code) {
        auto found = std::lower_bound(codeSlots.begin(), codeSlots.end(), std::make_pair(code, 0));
        return found != codeSlots.end() && found->first == code ? found->second : -1;
    };
    const int slots = std::min(outlines.count(), advanceWidths.count());
    for (GlyphRecord& record : glyphs) {
        int slot;
        if (hasCharCodes) {
            slot = firstSlot(record.charCode);
        } else {
            slot = record.charCode;
        }
        if (slot < 0 || slot >= slots) continue;
        // A later record of the same slot replaces an earlier one.
        advanceWidths[slot] = float(record.advanceWidth * scale);
        outlines.setGlyph(slot, std::move(record.contours), scale, contourKind);
    }
    glyphs.clear();
    return 0;
}

}  // namespace tolbrent
