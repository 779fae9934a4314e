#pragma once
// tolbrent::TrueTypeFontParser: reads an sfnt font file (".ttf", ".otf" or one member of a ".ttc"
// collection) into the glyph records of a Font: the character map chooses each slot's glyph, the
// "glyf" table (or the "CFF " table, through CffReader) gives its contours and "hmtx" its advance.

#include <cstddef>
#include <cstdint>

#include "core/arrays.h"
#include "text/cmap_subtable.h"
#include "text/font.h"
#include "text/font_data.h"
#include "text/font_read_budget.h"

namespace tolbrent {

class TrueTypeFontParser : public Font::Parser {
  public:
    struct LocaEntry {
        uint32_t offset = 0;  // within "glyf"
        uint32_t length = 0;
    };

    // The wait cursor shows its next frame after this many glyphs (here and in the CFF reader).
    static constexpr int kGlyphsPerCursorStep = 100;

    explicit TrueTypeFontParser(Font* font);
    ~TrueTypeFontParser() override;

    void parseData(const uint8_t* data, size_t size) override;

    // Reads these glyph indices, one per slot, in place of the character map's choice (for
    // diagnostics and tests; the font's code list must have as many codes).
    void setGlyphOverride(const IntArray* glyphs) { glyphOverride_ = glyphs; }

    // What the CFF reader needs of the sfnt reader.
    Font* getFont() const { return font; }
    int slotCount() const { return glyphIndices.count(); }
    int slotGlyph(int slot) const { return glyphIndices[slot]; }
    int slotCode(int slot) const;
    void setSlotGlyph(int slot, int glyph) { glyphIndices[slot] = glyph; }

    int32_t numGlyphs = 0;
    int32_t numHMetrics = 0;
    int32_t longLocaFormat = 1;
    PtrArray<LocaEntry> locaEntries;
    // First the character map as read in file order (glyph by code, dense from 0); then the
    // glyph of each slot.
    IntArray glyphIndices;

  private:
    struct TableEntry {
        uint32_t tag = 0;
        uint32_t offset = 0;
        uint32_t length = 0;
    };
    struct GlyphBudget;

    bool fail(const char* message);
    // Records why the glyph being loaded cannot be read; false.
    bool glyphFail(const char* message);
    bool readFont();
    bool chooseCollectionMember(size_t& memberOffset);
    bool memberFullName(size_t memberOffset, AString& name);
    bool readTableDirectory(size_t start);
    const TableEntry* findTable(const char* tag) const;
    bool tableCursor(const TableEntry& table, ByteCursor& out);
    bool requireTable(const char* tag, ByteCursor& out);

    void traceNames();
    bool readMaxp();
    bool readCmap();
    bool readCmapFormat0(ByteCursor& sub);
    bool readCmapFormat2(ByteCursor& sub, size_t available);
    bool readCmapFormat4(ByteCursor& sub, size_t available);
    bool readCmapFormat6(ByteCursor& sub);
    void setMapEntry(int code, int glyph);
    void chooseCharacterMaps(const ByteCursor& cmap, int records);
    int glyphForCode(int code) const;
    void mapCodesToSlots();
    bool readHead();
    bool readHhea();
    bool readLoca();
    bool readGlyphs();
    bool loadGlyph(int glyph, GlyphRecord& out, int depth, GlyphBudget& budget);
    bool loadSimpleGlyph(const uint8_t* p, size_t length, int contourCount, int glyph,
                         GlyphRecord& out, GlyphBudget& budget);
    bool loadCompositeGlyph(const uint8_t* p, size_t length, int glyph, GlyphRecord& out, int depth,
                            GlyphBudget& budget);
    bool readHmtx();

    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
    PtrArray<TableEntry> tables_;
    const uint8_t* glyf_ = nullptr;
    size_t glyfLength_ = 0;
    int firstRecord_ = 0;  // index in font->glyphs of the record of slot 0
    const IntArray* glyphOverride_ = nullptr;
    // The subtables that answer for typed characters, whatever their place in the file: the
    // font's Unicode map, else its Windows symbol map, else its Macintosh Roman map. With none of
    // them, the map read in file order (glyphIndices) answers by Mac Roman code.
    CmapSubtable unicodeMap_;
    CmapSubtable symbolMap_;
    CmapSubtable macRomanMap_;
    ByteArray flagScratch_;        // the flags of the simple glyph being read
    ByteArray coordinateScratch_;  // its coordinate changes, with two bytes to spare
    FontReadBudget fontBudget_;
    const char* glyphError_ = nullptr;
};

}  // namespace tolbrent
