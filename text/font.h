#pragma once
// tolbrent::Font: one font file read into per-character outlines in ems with advance widths.
//
// A font is made for one file and one list of character codes (or, without a list, for the codes
// 0-255). The constructor picks the file reader by kind, lets it append one GlyphRecord per slot,
// and then turns the records into one InputProfile2 per slot in buildOutlines(), releasing them
// (each slot's outline is built from its record's contours when first read: see GlyphOutlines).
// Coordinates in the records are font units; the outlines and widths handed out are in ems (font
// units / unitsPerEm), y up, contours in the direction the file stores them.
//
// A text block stores its fonts as "Font" blocks holding only the name (and the path, which is
// not read back); a font read from a block is rebuilt from the installed-font catalogue.

#include <cstddef>
#include <cstdint>

#include "core/a_string.h"
#include "core/arrays.h"
#include "core/command_enabler.h"
#include "core/ptr_array.h"
#include "profiles/input_profile2.h"
#include "text/glyph_outlines.h"
#include "text/glyph_record.h"

class CommandIO;

namespace tolbrent {

// The kinds of font file: fileKind of a Font.
enum FontFileKind : int32_t {
    kFontFileType1 = 0,
    kFontFileTrueType = 1,
    kFontFileOpenType = 2,  // an sfnt file with CFF or TrueType outlines
    kFontFileNone = 3,
};

using GlyphRecordArray = PtrArray<GlyphRecord>;
using CharCodeArray = PtrArray<uint16_t>;

class Font : public CommandEnabler {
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

        // Takes the bytes of the file at `path` (through FontFileCache, so that fonts made from
        // one file in a row read it once) and hands them to parseData; a file that cannot be
        // read sets the font's error.
        virtual void parseFile(const char* path, bool buildOnly);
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
    ~Font() override;

    // Copies kind, names, units per em, the code list, the outlines and the advance widths; the
    // target's glyph records are released, parseFailed is the source's and errorMessage becomes
    // null.
    Font& operator=(const Font& other);
    Font(const Font&) = delete;

    // ---- the "Font" keyword block
    // Writes the lines fontName "<name>" and fontInfo "<path>" 0 0 (two numbers the line keeps
    // for its readers, which drop them).
    int writeCommands(CommandIO& io) override;
    CommandTable* getCommandTable() override;
    const char* getClassName() override { return "Font"; }

    // The outline of the code's slot, in ems. Codes are as the text holds them (0-255
    // Windows-1252, above Unicode; Type 1 fonts: the font's own encoding). A code without a slot
    // gives slot 0's outline (an empty outline when the font has no slot at all). Callers copy
    // what they keep.
    const InputProfile2* getGlyphOutline(int code) const;
    // Advance width of the code's slot in ems; 0 for a code without a slot.
    float getAdvanceWidth(int code) const;
    // The glyph record whose charCode is `code`, or null.
    GlyphRecord* findGlyph(int code);
    const GlyphRecord* findGlyph(int code) const;

    // Marks the read failed with `message` (static text) and writes it to the trace.
    void setError(const char* message);
    // Reports damage that left part of the font unread (a glyph emptied, encoding entries
    // passed over) without failing it: the first such message becomes the error message while
    // parseFailed stays 0. Written to the trace too.
    void setWarning(const char* message);
    const char* getErrorMessage() const;

    // Extension tests, case-insensitive: ".pfa" / ".pfb"; ".ttf" / ".otf" / ".ttc".
    static bool isType1File(const char* path);
    static bool isTrueTypeFile(const char* path);

    // Windows-1252 code -> Mac OS Roman code for 128-255 (Mac Roman before the euro sign);
    // codes whose character Mac Roman lacks, the unassigned ones and codes outside 128-255 are
    // returned unchanged.
    static int mapCharCode(int code);
    // The Unicode character of a code as the text holds it: 0-255 are Windows-1252 (an
    // unassigned code gives the control character of its number), higher codes are Unicode.
    static int unicodeOf(int code);
    // The Mac OS Roman code (before the euro sign) of the character of a code as the text holds
    // it; -1 when Mac Roman has no such character.
    static int macRomanOf(int code);

    // The slot of a code as the text holds it, which is also the charCode of the slot's record:
    // its position in charCodes with a code list, the code itself (0-255) without; -1 when it
    // has none.
    int slotOfCode(int code) const;
    int slotCount() const { return advanceWidths.count(); }

    // Turns every glyph record into its slot's outline (built when the slot is first read) and
    // advance width, then releases the records. -1 when the read failed (every slot keeps its empty outline and zero width, and
    // the records stay), else 0. Every slot's outline is cleared first, so a second call, with
    // the records gone, leaves every slot empty.
    int buildOutlines();

    // Fields, in the order the font keeps them.
    int32_t fileKind = kFontFileNone;
    AString fontName;
    AString filePath;
    int32_t unitsPerEm = 2048;
    GlyphRecordArray glyphs;
    int32_t parseFailed = 0;
    const char* errorMessage = nullptr;
    bool hasCharCodes = false;
    CharCodeArray charCodes;
    GlyphOutlines outlines;  // one per slot, each built when first read
    FloatArray advanceWidths;
    // Collection member to read (-1: chosen by fontName).
    int32_t faceIndex = -1;
    // Set by the sfnt reader when the records came from a "CFF " table: cubic contours, whatever
    // the file kind says.
    bool hasCffOutlines = false;

  private:
    void registerCommands();
    void setUpSlots(const CharCodeArray* codeList);
    Parser* makeParser();
    void finishLoad(bool buildOnly);
};

}  // namespace tolbrent
