#pragma once
// CffReader: the glyphs of an OpenType font with PostScript outlines. It reads the "CFF " table
// (header, INDEXes, top and private dictionaries, CID font dictionaries and FDSelect) and
// interprets the Type 2 charstring of every requested glyph into the glyph record of its slot:
// contours of on-curve points and cubic control points in font units. The character map, units
// per em and advance widths come from the sfnt tables the TrueType reader reads.

#include <cstddef>
#include <cstdint>
#include <utility>

#include "core/arrays.h"
#include "text/cff_charstring.h"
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
    // Interprets the charstring of every slot's glyph into a new glyph record. A glyph whose
    // charstring cannot be interpreted is left empty; false (with the font's error set) when no
    // glyph could be read or the font's budget ran out.
    bool readCffGlyphs();

    using Index = CffIndex;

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
    struct Operand {
        bool isReal = false;
        double value = 0;
    };

    bool fail(const char* message);
    bool readIndex(size_t at, Index& out, size_t* end = nullptr);
    bool readDict(size_t start, size_t length, bool isTop, TopDict* top, PrivateDict* priv);
    // The DICT operand whose first byte b0 was read, p moved past it; false when the DICT's end
    // cuts it off or b0 starts no operand (either ends the DICT).
    static bool readDictOperand(int b0, const uint8_t*& p, const uint8_t* end, Operand& out);
    // An operator of the top DICT or of a private DICT taking the operands before it; the
    // others are skipped.
    static void applyTopOperator(int op, const Operand* operands, int count, bool firstOperator,
                                 TopDict& top);
    static void applyPrivateOperator(int op, const Operand* operands, int count, PrivateDict& priv);
    bool readPrivate(uint32_t size, uint32_t offset, Index& subrs, int& bias, bool& present);
    bool readFdSelect();
    // The font dictionary of a glyph of a CID-keyed font (-1 for none), by binary search over
    // the FDSelect ranges.
    int fdForGlyph(int glyph) const;
    // The local subroutines a glyph's charstring calls: the font's own, or those of the glyph's
    // font dictionary.
    CffSubrs localSubrsFor(int glyph) const;
    static int biasFor(int count);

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
    // FDSelect ranges (first glyph, font dictionary), ending with (glyph count or sentinel, -1).
    PtrArray<std::pair<int, int>> fdRanges;
    PtrArray<FdSubrs> fdSubrs;
    // FontMatrix scaled by 1000, its linear part applied to every delta when the top dictionary
    // held one.
    bool hasFontMatrix = false;
    double glyphMatrix[6] = {1, 0, 0, 1, 0, 0};
};

}  // namespace tolbrent
