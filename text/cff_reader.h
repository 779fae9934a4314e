#pragma once
// CffReader: the glyphs of an OpenType font with PostScript outlines. It reads the "CFF " table
// (header, INDEXes, top and private dictionaries, CID font dictionaries and FDSelect) and
// interprets the Type 2 charstring of every requested glyph into the glyph record of its slot:
// contours of on-curve points and cubic control points in font units. The character map, units
// per em and advance widths come from the sfnt tables the TrueType reader reads.

#include <cstddef>
#include <cstdint>

#include "core/arrays.h"
#include "text/font.h"

namespace tolbrent {

class TrueTypeFontParser;

class CffReader {
  public:
    // `table` and `length` are the "CFF " table inside the file image the parser reads.
    CffReader(TrueTypeFontParser& parser, const uint8_t* table, size_t length);
    ~CffReader();

    // Reads header, INDEXes and dictionaries; false (with the font's error set) on failure.
    bool readCffTable();
    // Interprets the charstring of every slot's glyph into a new glyph record.
    bool readCffGlyphs();

    // An INDEX: count items at dataStart + offsets[i] - 1, offsets as stored (from 1).
    struct Index {
        int count = 0;
        PtrArray<uint32_t> offsets;
        size_t dataStart = 0;  // table position of the byte before the first item
        bool item(int i, size_t& start, size_t& length) const;
    };

    struct TopDict {
        int charstringType = 2;
        double fontMatrix[6] = {0.001, 0, 0, 0.001, 0, 0};
        bool hasFontMatrix = false;
        uint32_t charStrings = 0;
        uint32_t privateSize = 0;
        uint32_t privateOffset = 0;
        bool isCid = false;
        uint32_t fdArray = 0;
        uint32_t fdSelect = 0;
        double underlinePosition = -100;
        double underlineThickness = 50;
    };

    struct PrivateDict {
        uint32_t subrs = 0;  // from the private dictionary's start; 0: none
        double defaultWidthX = 0;
        double nominalWidthX = 0;
    };

    // Local subroutines of one CID font dictionary.
    struct FdSubrs {
        int bias = 0;
        Index subrs;
        bool present = false;
    };

  private:
    struct PathState;
    struct Operand {
        bool isReal = false;
        double value = 0;
    };

    bool fail(const char* message);
    bool readIndex(size_t at, Index& out, size_t* end = nullptr);
    bool readDict(size_t start, size_t length, bool isTop, TopDict* top, PrivateDict* priv);
    bool readPrivate(uint32_t size, uint32_t offset, Index& subrs, int& bias, bool& present);
    bool readFdSelect();
    int fdForGlyph(int glyph) const;
    static int biasFor(int count);

    bool interpretGlyph(int glyph, GlyphRecord& record);
    bool run(PathState& state, const uint8_t* code, size_t length, int depth);

    TrueTypeFontParser& parser_;
    Font* font_;
    const uint8_t* table_;
    size_t tableLength_;

    TopDict topDict;
    PrivateDict privateDict;
    Index stringIndex;
    Index globalSubrs;
    int globalSubrBias = 0;
    Index localSubrs;
    int localSubrBias = 0;
    bool hasLocalSubrs = false;
    Index charStrings;
    int currentGlyph = 0;
    // FDSelect ranges (first glyph, font dictionary), ending with (glyph count or sentinel, -1).
    PtrArray<std::pair<int, int>> fdRanges;
    PtrArray<FdSubrs> fdSubrs;
    bool widthPending = false;
    bool firstHintMask = false;
    int hintCount = 0;
    int32_t transientArray[32] = {};
    // FontMatrix scaled by 1000, applied to every delta when the top dictionary held one.
    bool hasFontMatrix = false;
    double glyphMatrix[4] = {1, 0, 0, 1};
    uint32_t randomState_ = 1;
};

}  // namespace tolbrent
