#pragma once
// Small font files made by the tests: sfnt files from tables, TrueType glyphs, a CFF table with
// given charstrings, and Type 1 fonts with given charstrings (PFA and PFB).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace fonttest {

using Bytes = std::vector<uint8_t>;

void put16(Bytes& out, int value);
void put32(Bytes& out, uint32_t value);

struct Table {
    std::string tag;
    Bytes data;
};
// An sfnt file of the given tables (tags of four characters), sorted as given.
Bytes buildSfnt(uint32_t version, const std::vector<Table>& tables);

// A TrueType glyph of one contour per list of (x, y, onCurve) points.
struct Pt {
    int x, y;
    bool on = true;
};
Bytes simpleGlyph(const std::vector<std::vector<Pt>>& contours);
// A composite glyph; each component: glyph index, flags, two arguments and a scale (F2Dot14
// values, used with the scale flags).
struct Component {
    int glyph;
    int flags;
    int arg1, arg2;
    std::vector<int> scale;
};
Bytes compositeGlyph(const std::vector<Component>& components);

// cmap subtables.
Bytes cmapFormat0(const std::vector<std::pair<int, int>>& map);
Bytes cmapFormat4(const std::vector<std::pair<int, int>>& map);  // one segment per code
Bytes cmapFormat6(int firstCode, const std::vector<int>& glyphs);
Bytes cmapFormat12(const std::vector<std::pair<int, int>>& map);  // one group per code
// A "cmap" table of these subtables in this order, each labelled Windows Unicode BMP (3, 1).
Bytes cmapTable(const std::vector<Bytes>& subtables);
// The same with each subtable's platform and encoding given.
struct LabelledSubtable {
    int platform;
    int encoding;
    Bytes subtable;
};
Bytes labelledCmapTable(const std::vector<LabelledSubtable>& subtables);

// The tables of a TrueType font of the given glyphs ("glyf" bodies; empty for no outline),
// advances and cmap, for a test to change before buildSfnt; trueTypeFont builds them as they are.
std::vector<Table> trueTypeTables(const std::vector<Bytes>& glyphs, const std::vector<int>& advances,
                                  const Bytes& cmap, int unitsPerEm = 1000);
Bytes trueTypeFont(const std::vector<Bytes>& glyphs, const std::vector<int>& advances,
                   const Bytes& cmap, int unitsPerEm = 1000);

// An OpenType font whose "CFF " table holds these Type 2 charstrings (glyph i = charstring i),
// with optional local and global subroutines; `cid` makes it CID-keyed with two font
// dictionaries (glyphs from `secondFdFrom` on use the second, whose subroutines are `subrs2`).
struct CffSpec {
    std::vector<Bytes> charStrings;
    std::vector<Bytes> subrs;
    std::vector<Bytes> globalSubrs;
    bool cid = false;
    int secondFdFrom = 1;
    std::vector<Bytes> subrs2;
    bool fdSelectFormat0 = false;  // one entry per glyph instead of two ranges
    // Entries written as they stand before and after the builder's own in the top DICT and in
    // every private DICT.
    Bytes topDictBefore, topDictAfter, privateDictBefore, privateDictAfter;
};
Bytes cffFont(const CffSpec& spec, const std::vector<int>& advances, const Bytes& cmap);

// Type 2 charstring operands.
void t2Number(Bytes& out, int value);

// A Type 1 font (PFA) of named charstrings written as text ("0 500 hsbw 10 20 rmoveto ...";
// numbers, operator names and "callsubr"), with the given encoding line and font matrix text.
struct Type1Spec {
    std::string encoding = "/Encoding StandardEncoding def";
    std::string fontMatrix = "[0.001 0 0 0.001 0 0]";
    std::vector<std::string> subrs;
    std::vector<std::pair<std::string, std::string>> charStrings;
    int lenIV = 4;
};
Bytes type1Font(const Type1Spec& spec, bool pfb);
// A charstring in Type 1 encoding from its text form.
Bytes type1CharString(const std::string& text);

}  // namespace fonttest
