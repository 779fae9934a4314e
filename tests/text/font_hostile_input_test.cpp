// Unusual and hostile font files, each small and made by the test: PostScript text the way
// real encodings write it, fractional charstring arithmetic (checked against FreeType), names
// listed at several codes, damage confined to one glyph, and files built to make a reader work
// or allocate without end.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "../support/test_folders.h"
#include "font_builder.h"
#include "font_test_support.h"
#include "text/font.h"

namespace {

using namespace fonttest;
using tolbrent::CharCodeArray;
using tolbrent::Font;
using tolbrent::GlyphRecord;

Font readType1(const Type1Spec& spec) {
    const Bytes pfb = type1Font(spec, true);
    return Font(true, tolbrent::kFontFileType1, "", pfb.data(), pfb.size(), nullptr);
}

// A Type 1 font with the glyphs "space", "A" and "B" (each with its own width) and the given
// encoding line.
Type1Spec spaceAndLetters(const std::string& encoding) {
    Type1Spec spec;
    spec.encoding = encoding;
    spec.charStrings = {{".notdef", "0 500 hsbw endchar"},
                        {"space", "0 250 hsbw endchar"},
                        {"A", "0 600 hsbw 0 0 rmoveto 100 0 rlineto 0 100 rlineto closepath endchar"},
                        {"B", "0 700 hsbw 0 0 rmoveto 50 0 rlineto 0 50 rlineto closepath endchar"}};
    return spec;
}

TEST(Type1Text, EncodingEntriesAsPostScriptWritesThem) {
    struct Case {
        const char* what;
        std::string encoding;
    } cases[] = {
        {"blanks between the parts", "/Encoding 256 array\ndup 32 /space put\ndup 65 /A put\n"},
        {"a name right after the code", "/Encoding 256 array\ndup 32/space put\ndup 65/A put\n"},
        {"no blanks at all", "/Encoding 256 array dup 32/space put dup 65/A put"},
        {"radix codes", "/Encoding 256 array\ndup 8#40 /space put\ndup 16#41 /A put\n"},
        {"comments and strings among the entries",
         "/Encoding 256 array % dup 66 /B put\n(dup 66 /B put) pop\ndup 32 /space put\n"
         "dup 65 /A put\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Font font = readType1(spaceAndLetters(c.encoding + "readonly def"));
        ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
        EXPECT_STREQ(font.getErrorMessage(), "Font parsed successfully.");
        const GlyphRecord* space = font.findGlyph(32);
        const GlyphRecord* a = font.findGlyph(65);
        ASSERT_NE(space, nullptr);
        ASSERT_NE(a, nullptr);
        EXPECT_TRUE(space->glyphName == "space");
        EXPECT_EQ(a->advanceWidth, 600);
        EXPECT_EQ(font.findGlyph(66), nullptr);
    }
}

TEST(Type1Text, FontsWhoseEncodingGivesNothingSaySo) {
    // An encoding naming none of the font's glyphs leaves nothing to read.
    Font none = readType1(spaceAndLetters("/Encoding 256 array\ndup 65 /Z put\nreadonly def"));
    EXPECT_TRUE(none.parseFailed);
    EXPECT_STREQ(none.getErrorMessage(),
                 "Invalid Type 1 font (no glyph for any code of its encoding).");

    // Entries that cannot be read are passed over, and the font says so without failing.
    Font some = readType1(spaceAndLetters(
        "/Encoding 256 array\ndup 300 /B put\ndup x /B put\ndup 65 A put\ndup 32 /space put\n"
        "readonly def"));
    EXPECT_FALSE(some.parseFailed);
    EXPECT_STREQ(some.getErrorMessage(), "Invalid Type 1 font (unreadable encoding entries).");
    EXPECT_NE(some.findGlyph(32), nullptr);
    EXPECT_EQ(some.findGlyph(65), nullptr);
}

TEST(Type1Text, EveryCodeOfASharedNameGetsTheGlyph) {
    Type1Spec own = spaceAndLetters("/Encoding 256 array\ndup 65 /A put\ndup 97 /A put\n"
                                    "dup 200 /A put\ndup 66 /B put\nreadonly def");
    // The built-in table lists quoteleft at 96 and 145, quoteright at 39 and 146.
    Type1Spec standard;
    standard.charStrings = {
        {"quoteleft", "0 333 hsbw 10 0 rmoveto 20 0 rlineto 0 30 rlineto closepath endchar"},
        {"quoteright", "0 334 hsbw 40 0 rmoveto 20 0 rlineto 0 30 rlineto closepath endchar"}};
    struct Case {
        const char* what;
        Type1Spec spec;
        std::vector<int> sharing;
    } cases[] = {{"own encoding", own, {65, 97, 200}},
                 {"quoteleft, standard table", standard, {96, 145}},
                 {"quoteright, standard table", standard, {39, 146}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Font font = readType1(c.spec);
        ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
        ASSERT_EQ(font.buildOutlines(), 0);
        const InputProfile2& first = *font.getGlyphOutline(c.sharing[0]);
        ASSERT_EQ(first.getCompositeCount(), 1);
        for (int code : c.sharing) {
            EXPECT_TRUE(*font.getGlyphOutline(code) == first) << code;
            EXPECT_EQ(font.getAdvanceWidth(code), font.getAdvanceWidth(c.sharing[0])) << code;
        }
    }
}

// ---- Fractions: ours against FreeType's reading of the same file ----

// The glyph as FreeType loads it, unscaled and unhinted, from the file written out.
std::vector<CubicContour> freeTypeContours(const Bytes& file, const char* name, int glyph,
                                           long* advance) {
    TestFolders folders;
    const std::string path = folders.root() + "/" + name;
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    ReferenceFace reference(path);
    if (!reference.ok() || !reference.load(glyph)) return {};
    *advance = reference.advance(glyph);
    return reference.cubicContours();
}

TEST(Fractions, Type1DivisionIsRealAsFreeTypeReadsIt) {
    Type1Spec spec;
    spec.charStrings = {
        {".notdef", "0 500 hsbw endchar"},
        {"A",
         "19 4750 9 div hsbw 3 2 div 5 2 div rmoveto -3 2 div 0 rlineto 0 -5 2 div rlineto "
         "7 4 div 0 rlineto closepath endchar"},
        {"B",
         "0 500 hsbw -3 2 div -5 2 div rmoveto -5 4 div 0 rlineto 0 -1 4 div rlineto 100 0 "
         "rlineto 10 3 div 20 3 div 1 3 div 5 3 div 7 3 div -11 3 div rrcurveto closepath "
         "endchar"}};
    const Bytes pfb = type1Font(spec, true);
    Font font(true, tolbrent::kFontFileType1, "", pfb.data(), pfb.size(), nullptr);
    ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
    // The width keeps its fraction.
    ASSERT_NE(font.findGlyph('A'), nullptr);
    EXPECT_NEAR(font.findGlyph('A')->advanceWidth, 4750.0 / 9, 1.0 / 65536);
    for (int code : {'A', 'B'}) {
        SCOPED_TRACE(char(code));
        const GlyphRecord& record = *font.findGlyph(code);
        long advance = 0;
        const auto theirs = freeTypeContours(pfb, "Fractions.pfb", code - 'A' + 1, &advance);
        ASSERT_FALSE(theirs.empty());
        const auto ours = cubicContours(record);
        EXPECT_TRUE(ours == theirs) << "ours:\n" << describe(ours) << "FreeType:\n"
                                    << describe(theirs);
        // FreeType keeps whole units of advance.
        EXPECT_EQ(std::lround(record.advanceWidth), advance);
    }
    ASSERT_EQ(font.buildOutlines(), 0);
    EXPECT_FLOAT_EQ(font.getAdvanceWidth('A'), float(4750.0 / 9 / 1000));
}

TEST(Fractions, CffFixedOperandsAndArithmeticAsFreeTypeReadsThem) {
    auto fixed = [](Bytes& out, double value) {
        out.push_back(255);
        put32(out, uint32_t(int32_t(std::lround(value * 65536))));
    };
    auto op = [](Bytes& out, std::initializer_list<int> bytes) {
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    constexpr int kRmoveto = 21, kRlineto = 5, kEndchar = 14, kEscape = 12, kDiv = 12, kMul = 24;
    Bytes positive;
    fixed(positive, 1.5), fixed(positive, 2.5), op(positive, {kRmoveto});
    fixed(positive, -1.5), fixed(positive, 0), op(positive, {kRlineto});
    fixed(positive, 0), fixed(positive, -2.25), op(positive, {kRlineto});
    fixed(positive, 1.75), fixed(positive, -0.75), op(positive, {kRlineto, kEndchar});
    Bytes negative;
    fixed(negative, -1.5), fixed(negative, -2.5), op(negative, {kRmoveto});
    fixed(negative, -1.25), fixed(negative, 0), op(negative, {kRlineto});
    fixed(negative, 0), fixed(negative, -0.25), op(negative, {kRlineto});
    fixed(negative, 100), fixed(negative, 0), op(negative, {kRlineto, kEndchar});
    // 7 2 div = 3.5 and 3 2 div = 1.5; 5 0.5 mul = 2.5.
    Bytes arithmetic = {139 + 7, 139 + 2, kEscape, kDiv, 139, kRmoveto, 139 + 3, 139 + 2,
                        kEscape, kDiv, 139 + 5};
    fixed(arithmetic, 0.5);
    op(arithmetic, {kEscape, kMul, kRlineto, 139, 139 + 10, kRlineto, kEndchar});
    CffSpec spec;
    spec.charStrings = {Bytes{kEndchar}, positive, negative, arithmetic};
    const Bytes file = cffFont(spec, {100, 100, 100, 100},
                               cmapTable({cmapFormat4({{'A', 1}, {'B', 2}, {'C', 3}})}));
    CharCodeArray list = codes({'A', 'B', 'C'});
    Font font(true, tolbrent::kFontFileOpenType, "Test", file.data(), file.size(), &list);
    ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
    for (int glyph = 1; glyph <= 3; ++glyph) {
        SCOPED_TRACE(glyph);
        long advance = 0;
        const auto theirs = freeTypeContours(file, "Fractions.otf", glyph, &advance);
        ASSERT_FALSE(theirs.empty());
        const auto ours = cubicContours(font.glyphs[glyph - 1]);
        EXPECT_TRUE(ours == theirs) << "ours:\n" << describe(ours) << "FreeType:\n"
                                    << describe(theirs);
    }
}

// ---- Damage that stays inside one glyph ----

// Glyph 1 a triangle, glyph 2 a square; 'A' shows glyph 1, 'B' glyph 2.
std::vector<Table> twoGlyphTables() {
    return trueTypeTables({Bytes(), simpleGlyph({{{0, 0}, {0, 100}, {100, 0}}}),
                           simpleGlyph({{{0, 0}, {0, 50}, {50, 50}, {50, 0}}})},
                          {100, 200, 300}, cmapTable({cmapFormat4({{'A', 1}, {'B', 2}})}));
}

Bytes& tableOf(std::vector<Table>& tables, const char* tag) {
    for (Table& table : tables) {
        if (table.tag == tag) return table.data;
    }
    static Bytes none;
    return none;
}

TEST(OneBadGlyph, TrueTypeDamageEmptiesOnlyThatGlyph) {
    struct Case {
        const char* what;
        void (*damage)(std::vector<Table>&);
        int emptied;  // the code whose glyph is lost, 0 for none
        bool advancesKept;
        const char* message;
    } cases[] = {
        {"a decreasing 'loca' entry",
         [](std::vector<Table>& t) {
             Bytes& loca = tableOf(t, "loca");  // long offsets: glyph 1 starts after glyph 2
             loca[4 * 1 + 3] = uint8_t(loca[4 * 2 + 3] + 4);
         },
         'A', true, "Invalid TrueType font (glyph outside the 'glyf' table)."},
        {"a 'loca' entry beyond 'glyf'",
         [](std::vector<Table>& t) { tableOf(t, "loca")[4 * 3 + 1] = 0x7F; },  // glyph 2's end
         'B', true, "Invalid TrueType font (glyph outside the 'glyf' table)."},
        {"an end point beyond the glyph's data",
         [](std::vector<Table>& t) {
             Bytes& glyf = tableOf(t, "glyf");
             glyf[10] = 0xFF;  // glyph 1's only end point: 65 536 points
             glyf[11] = 0xFF;
         },
         'A', true, "Invalid TrueType font (truncated glyph)."},
        {"no 'hmtx'",
         [](std::vector<Table>& t) {
             std::erase_if(t, [](const Table& table) { return table.tag == "hmtx"; });
         },
         0, false, "Invalid TrueType font (no 'hmtx' table)."},
        {"a 'hmtx' cut short",
         [](std::vector<Table>& t) { tableOf(t, "hmtx").resize(6); },
         0, false, "Invalid TrueType font (truncated 'hmtx' table)."},
    };
    CharCodeArray list = codes({'A', 'B'});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Table> tables = twoGlyphTables();
        c.damage(tables);
        const Bytes file = buildSfnt(0x00010000, tables);
        Font font(false, tolbrent::kFontFileTrueType, "T", file.data(), file.size(), &list);
        EXPECT_FALSE(font.parseFailed);
        EXPECT_STREQ(font.getErrorMessage(), c.message);
        for (int code : {'A', 'B'}) {
            EXPECT_EQ(font.getGlyphOutline(code)->getCompositeCount(), code == c.emptied ? 0 : 1)
                << char(code);
        }
        EXPECT_FLOAT_EQ(font.getAdvanceWidth('B'), c.advancesKept ? 0.3f : 0.0f);
    }
    // Without a "name" table nothing is missing.
    const Bytes plain = buildSfnt(0x00010000, twoGlyphTables());
    Font font(false, tolbrent::kFontFileTrueType, "T", plain.data(), plain.size(), &list);
    EXPECT_STREQ(font.getErrorMessage(), "Font parsed successfully.");
}

TEST(OneBadGlyph, CharstringErrorsEmptyOnlyTheirGlyph) {
    // CFF: glyph 2 underflows its stack, glyph 1 draws.
    CffSpec cff;
    cff.charStrings = {Bytes{14}, Bytes{139 + 10, 139 + 10, 21, 139 + 5, 139, 5, 14},
                       Bytes{139 + 10, 21, 14}};
    const Bytes cffFile =
        cffFont(cff, {100, 200, 300}, cmapTable({cmapFormat4({{'A', 1}, {'B', 2}})}));
    CharCodeArray list = codes({'A', 'B'});
    Font fromCff(false, tolbrent::kFontFileOpenType, "Test", cffFile.data(), cffFile.size(), &list);
    EXPECT_FALSE(fromCff.parseFailed);
    EXPECT_STREQ(fromCff.getErrorMessage(), "Invalid CFF font (charstring stack underflow).");
    EXPECT_EQ(fromCff.getGlyphOutline('A')->getCompositeCount(), 1);
    EXPECT_EQ(fromCff.getGlyphOutline('B')->getCompositeCount(), 0);

    // Type 1: "B" calls a subroutine the font does not have; "A" calls one it has.
    Type1Spec type1;
    type1.subrs = {"0 1 callothersubr return", "0 2 callothersubr return", "return",
                   "0 100 rlineto return"};
    type1.charStrings = {
        {"A", "0 600 hsbw 0 0 rmoveto 100 0 rlineto 3 callsubr closepath endchar"},
        {"B", "0 700 hsbw 0 0 rmoveto 100 0 rlineto 7 callsubr closepath endchar"}};
    Font fromType1 = readType1(type1);
    EXPECT_FALSE(fromType1.parseFailed);
    EXPECT_STREQ(fromType1.getErrorMessage(),
                 "Invalid Type 1 font (call of a missing subroutine).");
    ASSERT_NE(fromType1.findGlyph('A'), nullptr);
    ASSERT_NE(fromType1.findGlyph('B'), nullptr);
    EXPECT_EQ(fromType1.findGlyph('A')->contours.count(), 1);
    EXPECT_EQ(fromType1.findGlyph('A')->contours[0][6].y, 100);  // through subroutine 3
    EXPECT_EQ(fromType1.findGlyph('B')->contours.count(), 0);
}

// ---- Work bounded by the font, not by the slot ----

// A TrueType glyph of 65 535 points on one spot: its flags repeat, its coordinates never move,
// so the glyph takes a few hundred bytes.
Bytes hugeGlyph() {
    constexpr int kPoints = 65535;
    Bytes glyph;
    put16(glyph, 1);
    for (int i = 0; i < 4; ++i)
        put16(glyph, 0);
    put16(glyph, kPoints - 1);
    put16(glyph, 0);  // no instructions
    for (int left = kPoints; left > 0; left -= 256) {
        glyph.push_back(0x01 | 0x08 | 0x10 | 0x20);  // on curve, repeated, x and y unchanged
        glyph.push_back(uint8_t(std::min(left, 256) - 1));
    }
    return glyph;
}

TEST(FontBudget, OneExpensiveGlyphFromEverySlotFailsTheFont) {
    // Every code shows the glyph, or a composite of it taken sixteen times.
    std::vector<std::pair<int, int>> allToOne, allToComposite;
    for (int code = 0; code < 256; ++code) {
        allToOne.push_back({code, 1});
        allToComposite.push_back({code, 2});
    }
    const std::vector<Component> sixteen(16, Component{1, 0x0002, 0, 0, {}});
    const std::vector<Bytes> glyphs = {Bytes(), hugeGlyph(), compositeGlyph(sixteen)};
    for (const auto& map : {allToOne, allToComposite}) {
        const Bytes file = trueTypeFont(glyphs, {100, 100, 100}, cmapTable({cmapFormat0(map)}));
        EXPECT_LT(file.size(), 2000u);
        Font font(true, tolbrent::kFontFileTrueType, "T", file.data(), file.size(), nullptr);
        EXPECT_TRUE(font.parseFailed);
        EXPECT_STREQ(font.getErrorMessage(),
                     "Invalid TrueType font (too many points in the font).");
    }
}

TEST(FontBudget, CharstringWorkAddsUpAcrossTheFont) {
    // Subroutine k calls subroutine k - 1 four times over (the ninth three times): some 790 000
    // bytes per glyph, under a glyph's limit, and most of the 256 codes show that glyph.
    constexpr int kCallgsubr = 29, kReturn = 11;
    CffSpec spec;
    spec.globalSubrs.push_back(Bytes{kReturn});
    for (int level = 1; level <= 9; ++level) {
        Bytes subr;
        for (int i = 0; i < (level < 9 ? 4 : 3); ++i) {
            t2Number(subr, level - 1 - 107);
            subr.push_back(kCallgsubr);
        }
        subr.push_back(kReturn);
        spec.globalSubrs.push_back(subr);
    }
    Bytes body;
    t2Number(body, 9 - 107);
    body.push_back(kCallgsubr);
    body.insert(body.end(), {139 + 5, 139 + 5, 21, 139 + 5, 139, 5, 14});
    spec.charStrings = {Bytes{14}, body};
    std::vector<std::pair<int, int>> allToOne;
    for (int code = 0; code < 256; ++code)
        allToOne.push_back({code, 1});
    const Bytes file = cffFont(spec, {100, 100}, cmapTable({cmapFormat0(allToOne)}));
    // One slot reads.
    CharCodeArray one = codes({'A'});
    Font single(true, tolbrent::kFontFileOpenType, "Test", file.data(), file.size(), &one);
    ASSERT_FALSE(single.parseFailed) << single.getErrorMessage();
    ASSERT_EQ(single.glyphs[0].contours.count(), 1);
    // Every slot together is too much.
    Font all(true, tolbrent::kFontFileOpenType, "Test", file.data(), file.size(), nullptr);
    EXPECT_TRUE(all.parseFailed);
    EXPECT_STREQ(all.getErrorMessage(), "Invalid CFF font (charstrings run too long).");
}

TEST(FontBudget, OneGlyphsCharstringLimitsFailItWithTheirNames) {
    // A tree of global subroutines: subroutine k calls subroutine k - 1 four times, subroutine 0
    // is the leaf; the glyph of 'A' moves, then calls the top of the tree.
    constexpr int kCallgsubr = 29, kReturn = 11, kRlineto = 5, kRmoveto = 21, kEndchar = 14;
    auto treeFont = [&](const Bytes& leaf, int levels) {
        CffSpec spec;
        spec.globalSubrs.push_back(leaf);
        for (int level = 1; level <= levels; ++level) {
            Bytes subr;
            for (int i = 0; i < 4; ++i) {
                t2Number(subr, level - 1 - 107);
                subr.push_back(kCallgsubr);
            }
            subr.push_back(kReturn);
            spec.globalSubrs.push_back(subr);
        }
        Bytes body;
        t2Number(body, 0);
        t2Number(body, 0);
        body.push_back(kRmoveto);
        t2Number(body, levels - 107);
        body.push_back(kCallgsubr);
        body.push_back(kEndchar);
        // Glyph 0, which the other codes show, is a readable triangle.
        Bytes triangle;
        for (int value : {0, 0})
            t2Number(triangle, value);
        triangle.push_back(kRmoveto);
        for (int value : {10, 0, 0, 10})
            t2Number(triangle, value);
        triangle.insert(triangle.end(), {kRlineto, kEndchar});
        spec.charStrings = {triangle, body};
        return cffFont(spec, {100, 100}, cmapTable({cmapFormat4({{'A', 1}})}));
    };
    // 24 unit lines (72 points) in 50 bytes.
    Bytes lines;
    for (int i = 0; i < 48; ++i)
        t2Number(lines, 1);
    lines.push_back(kRlineto);
    lines.push_back(kReturn);
    struct Case {
        const char* what;
        Bytes leaf;
        int levels;
        int slots;  // 'A' and codes showing glyph 0; the font's points budget grows with them
        const char* message;
    };
    Bytes idle;  // 4 bytes that draw nothing
    t2Number(idle, 1);
    idle.insert(idle.end(), {12, 18, kReturn});  // drop
    const Case cases[] = {
        // 87 381 subroutines of 9 bytes and 262 144 leaves of 4: 1.8 million bytes to run.
        {"work", idle, 9, 2, "Invalid CFF font (charstring runs too long)."},
        // 16 384 leaves of 72 points in some 860 000 bytes; the font's budget of 600 slots
        // holds more points than one glyph may.
        {"points", lines, 7, 600, "Invalid CFF font (too many points)."},
    };
    for (const Case& c : cases) {
        const Bytes file = treeFont(c.leaf, c.levels);
        CharCodeArray list = codes({'A'});
        for (int code = 256; list.count() < c.slots; ++code)
            list.append(uint16_t(code));
        Font font(true, tolbrent::kFontFileOpenType, "Test", file.data(), file.size(), &list);
        // The glyph is emptied; the font stays readable.
        EXPECT_FALSE(font.parseFailed) << c.what;
        EXPECT_STREQ(font.getErrorMessage(), c.message) << c.what;
        const GlyphRecord* glyph = font.findGlyph('A');
        ASSERT_NE(glyph, nullptr) << c.what;
        EXPECT_EQ(glyph->contours.count(), 0) << c.what;
    }
}

}  // namespace
