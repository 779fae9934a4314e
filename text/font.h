#pragma once
// tolbrent::Font: one font file read into glyph records, one per character slot.
//
// A font is made for one file and one list of character codes (or, without a list, for the codes
// 0-255). The constructor picks the file reader by kind, lets it append one GlyphRecord per slot,
// and then builds the per-slot tables from the records in buildOutlines(). Coordinates in the
// records are font units; the tables handed out are in ems (font units / unitsPerEm), y up.

#include <cstddef>
#include <cstdint>

#include "core/a_string.h"
#include "core/arrays.h"
#include "core/ptr_array.h"

namespace tolbrent {

// The kinds of font file: fileKind of a Font.
enum FontFileKind : int32_t {
    kFontFileType1 = 0,
    kFontFileTrueType = 1,
    kFontFileOpenType = 2,  // an sfnt file with CFF or TrueType outlines
    kFontFileNone = 3,
};

struct GlyphPoint {
    int32_t x = 0;
    int32_t y = 0;
    uint8_t onCurve = 0;

    bool operator==(const GlyphPoint& other) const = default;
};

// One closed contour. TrueType contours hold on-curve points and quadratic control points and
// repeat their first point at the end; Type 1 and CFF contours are cubic segments (on, off, off,
// on ...), a straight line being a cubic whose controls lie on its ends, closed back to the start.
using GlyphContour = PtrArray<GlyphPoint>;

// What a reader produces for one glyph.
struct GlyphRecord {
    int32_t charCode = 0;             // the code whose slot receives the glyph
    AString glyphName;                // PostScript name without "/" (Type 1 only)
    PtrArray<GlyphContour> contours;  // in file order
    int32_t advanceWidth = 0;         // font units
};

using GlyphRecordArray = PtrArray<GlyphRecord>;
using CharCodeArray = PtrArray<uint16_t>;

class Font {
  public:
    // A file reader. The font constructor creates one for the file's kind, calls parseFile and
    // deletes it. A reader appends one GlyphRecord per glyph it reads to font->glyphs, sets their
    // codes, contours and advance widths, sets font->unitsPerEm, and calls font->setError on a
    // fatal error (after which the font builds nothing).
    class Parser {
      public:
        explicit Parser(Font* font) : font(font) {}
        virtual ~Parser() = default;
        Parser(const Parser&) = delete;
        Parser& operator=(const Parser&) = delete;

        // Reads the file at `path`; a file that cannot be read sets the font's error.
        virtual void parseFile(const char* path, bool buildOnly) = 0;
        // Reads a font file already in memory; `data` must stay valid during the call.
        virtual void parseData(const uint8_t* data, size_t size) = 0;

      protected:
        Font* font;
    };

    static constexpr int kMaxNameLength = 255;
    static constexpr int kDefaultSlots = 256;

    // An empty font: kind none, 256 empty slots.
    Font();
    // Loads the file. `codeList` may be null (Type 1 fonts are made without one). `faceIndex`
    // picks a member of a font collection by its position; -1 picks it by fontName. buildOnly
    // stops after reading, keeping the glyph records and building no slot tables.
    Font(bool buildOnly, int fileKind, const char* fontName, const char* filePath,
         const CharCodeArray* codeList, int faceIndex = -1);
    // The same from a file image in memory (filePath stays empty).
    Font(bool buildOnly, int fileKind, const char* fontName, const uint8_t* data, size_t size,
         const CharCodeArray* codeList, int faceIndex = -1);
    ~Font();

    // Copies kind, names, units per em, the code list and the slot tables; the target's glyph
    // records are released, parseFailed is the source's and errorMessage becomes null.
    Font& operator=(const Font& other);
    Font(const Font&) = delete;

    // Advance width of the code's slot in ems; 0 for a code without a slot.
    float getAdvanceWidth(int code) const;
    // The glyph record whose charCode is `code`, or null.
    GlyphRecord* findGlyph(int code);
    const GlyphRecord* findGlyph(int code) const;

    // Marks the read failed with `message` (static text) and writes it to the trace.
    void setError(const char* message);
    const char* getErrorMessage() const;

    // Extension tests, case-insensitive: ".pfa" / ".pfb"; ".ttf" / ".otf" / ".ttc".
    static bool isType1File(const char* path);
    static bool isTrueTypeFile(const char* path);

    // Windows-1252 code -> Mac OS Roman code for 128-255; other codes are returned unchanged.
    static int mapCharCode(int code);

    // The slot of a record's charCode: its position in charCodes with a code list, the code itself
    // (0-255) without; -1 when it has none.
    int slotOfCode(int code) const;
    // The slot a caller's character code reads from (codes 128-255 mapped first); -1 for none.
    int slotForLookup(int code) const;
    int slotCount() const { return advanceWidths.count(); }

    // Builds the per-slot tables from the glyph records. -1 when the read failed (every slot
    // keeps its empty state), else 0.
    int buildOutlines();

    // Fields, in the order the font keeps them.
    int32_t reserved1 = 0;  // written as the numbers of "fontInfo", never used
    int32_t reserved2 = 0;
    int32_t fileKind = kFontFileNone;
    AString fontName;
    AString filePath;
    int32_t unitsPerEm = 2048;
    GlyphRecordArray glyphs;
    int32_t parseFailed = 0;
    const char* errorMessage = nullptr;
    bool hasCharCodes = false;
    CharCodeArray charCodes;
    FloatArray advanceWidths;
    // Collection member to read (-1: chosen by fontName).
    int32_t faceIndex = -1;

  private:
    void setUpSlots(const CharCodeArray* codeList);
    Parser* makeParser();
    void finishLoad(bool buildOnly);
};

}  // namespace tolbrent
