// The readers on small fonts made by the tests: what each format's cases should give, and the
// named errors of damaged files.

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "core/busy_cursor.h"
#include "tests/support/busy_cursor_recorder.h"
#include "font_builder.h"
#include "font_test_support.h"
#include "tests/support/installed_test_fonts.h"
#include "text/font.h"
#include "text/font_trace.h"

namespace {

using namespace fonttest;
using tolbrent::CharCodeArray;
using tolbrent::Font;
using tolbrent::GlyphRecord;

std::vector<Pt> pointsOf(const GlyphRecord& record, int contour) {
    std::vector<Pt> out;
    for (const auto& p : record.contours[contour])
        out.push_back({p.x, p.y, p.onCurve != 0});
    return out;
}

bool samePoints(const std::vector<Pt>& a, const std::vector<Pt>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].on != b[i].on) return false;
    }
    return true;
}

// ---- Font ----

TEST(Font, FileKindByExtension) {
    struct Case {
        const char* path;
        bool type1, trueType;
    } cases[] = {{"a.pfa", true, false},        {"/x/B.PFB", true, false},   {"c.ttf", false, true},
                 {"d.OtF", false, true},        {"e.ttc", false, true},      {"f.t1", false, false},
                 {"noextension", false, false}, {"g.ttf.bak", false, false}, {".pfb", true, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(Font::isType1File(c.path), c.type1) << c.path;
        EXPECT_EQ(Font::isTrueTypeFile(c.path), c.trueType) << c.path;
    }
}

TEST(Font, WindowsCodesBecomeMacRoman) {
    EXPECT_EQ(Font::mapCharCode(0xE9), 0x8E);  // e acute
    EXPECT_EQ(Font::mapCharCode(0xA4), 0xDB);  // currency sign
    EXPECT_EQ(Font::mapCharCode(0x41), 0x41);
    EXPECT_EQ(Font::mapCharCode(300), 300);
    for (int kept : {0x80, 0x81, 0x8A, 0x8D, 0x8E, 0x8F, 0x90, 0x9A, 0x9D, 0x9E, 0xA6, 0xAD, 0xB2,
                     0xB3, 0xB9, 0xBC, 0xBD, 0xBE, 0xD0, 0xD7, 0xDD, 0xDE, 0xF0, 0xFD, 0xFE}) {
        EXPECT_EQ(Font::mapCharCode(kept), kept) << kept;
        // ... as their characters are not in Mac Roman at all.
        EXPECT_EQ(Font::macRomanOf(kept), -1) << kept;
    }
}

TEST(Font, CodesAsCharacters) {
    // Codes 0-255 are Windows-1252; above, Unicode.
    struct Case {
        int code, unicode, macRoman;
    } cases[] = {{'A', 'A', 'A'},      {0xE9, 0xE9, 0x8E},     {0x80, 0x20AC, -1},
                 {0x8A, 0x160, -1},    {0x92, 0x2019, 0xD5},   {0x81, 0x81, -1},
                 {0xA4, 0xA4, 0xDB},   {0xA2, 0xA2, 0xA2},     {0x2122, 0x2122, 0xAA},
                 {0x3A9, 0x3A9, 0xBD}, {0xF8FF, 0xF8FF, 0xF0}, {0x416, 0x416, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(Font::unicodeOf(c.code), c.unicode) << c.code;
        EXPECT_EQ(Font::macRomanOf(c.code), c.macRoman) << c.code;
    }
    // The Mac Roman code of every Windows-1252 character that Mac Roman has is the one the
    // conversion table gives.
    for (int code = 0x80; code <= 0xFF; ++code) {
        if (Font::macRomanOf(code) >= 0) {
            EXPECT_EQ(Font::macRomanOf(code), Font::mapCharCode(code)) << code;
        }
    }
}

TEST(Font, ErrorStatesAndUnreadableFiles) {
    Font empty;
    EXPECT_STREQ(empty.getErrorMessage(), "Font parsed successfully.");
    EXPECT_EQ(empty.slotCount(), 256);
    empty.parseFailed = 1;
    EXPECT_STREQ(empty.getErrorMessage(), "Error parsing font file.");
    empty.setError("Broken.");
    EXPECT_STREQ(empty.getErrorMessage(), "Broken.");

    for (int kind : {tolbrent::kFontFileType1, tolbrent::kFontFileTrueType}) {
        Font font(false, kind, "X", "/nonexistent/font.file", nullptr);
        EXPECT_TRUE(font.parseFailed);
        EXPECT_STREQ(font.getErrorMessage(), "Unable to open file for reading.");
        EXPECT_EQ(font.getAdvanceWidth('A'), 0.0f);
    }
    Font unknown(false, 7, "X", "/nonexistent/font.file", nullptr);
    EXPECT_FALSE(unknown.parseFailed);
    EXPECT_EQ(unknown.glyphs.count(), 0);
}

// ---- TrueType ----

// Glyphs: 0 empty, 1 a square, 2 the square halved and moved, 3 glyph 2 moved again (a
// composite of a composite), 4 two squares joined by matching points, 5 and 6 empty (6 of
// zero width).
Bytes compositeTestFont() {
    Bytes square = simpleGlyph({{{0, 0}, {0, 100}, {100, 100, false}, {100, 0}}});
    Bytes halved = compositeGlyph({{1, 0x0002 | 0x0008, 1000, 50, {0x2000}}});
    Bytes nested = compositeGlyph({{2, 0x0002, 10, 20, {}}});
    // Second square placed so that its point 0 lands on point 2 of the first.
    Bytes matched = compositeGlyph({{1, 0x0002, 0, 0, {}}, {1, 0, 2, 0, {}}});
    return trueTypeFont(
        {Bytes(), square, halved, nested, matched, Bytes(), Bytes()},
        {500, 600, 700, 800, 900, 250, 0},
        cmapTable({cmapFormat4(
            {{'A', 1}, {'B', 2}, {'C', 3}, {'D', 1}, {'E', 4}, {13, 5}, {32, 6}, {'F', 9}})}));
}

TEST(TrueType, SimpleAndCompositeGlyphs) {
    Bytes file = compositeTestFont();
    CharCodeArray list = codes({'A', 'B', 'C', 'D', 'E', 13, 32, 'F', 'Z'});
    Font font(true, tolbrent::kFontFileTrueType, "Test", file.data(), file.size(), &list);
    ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
    ASSERT_EQ(font.glyphs.count(), 9);
    EXPECT_EQ(font.unitsPerEm, 1000);

    const std::vector<Pt> square = {{0, 0}, {0, 100}, {100, 100, false}, {100, 0}, {0, 0}};
    const GlyphRecord& a = font.glyphs[0];
    EXPECT_EQ(a.charCode, 'A');
    ASSERT_EQ(a.contours.count(), 1);
    EXPECT_TRUE(samePoints(pointsOf(a, 0), square));

    const std::vector<Pt> halved = {
        {1000, 50}, {1000, 100}, {1050, 100, false}, {1050, 50}, {1000, 50}};
    EXPECT_TRUE(samePoints(pointsOf(font.glyphs[1], 0), halved));
    // A composite made of a composite keeps every outline.
    std::vector<Pt> nested = halved;
    for (Pt& p : nested)
        p.x += 10, p.y += 20;
    ASSERT_EQ(font.glyphs[2].contours.count(), 1);
    EXPECT_TRUE(samePoints(pointsOf(font.glyphs[2], 0), nested));
    // Two codes of one glyph both get its outline and its advance.
    EXPECT_TRUE(samePoints(pointsOf(font.glyphs[3], 0), square));
    EXPECT_EQ(font.glyphs[3].advanceWidth, 600);
    // Matched points: the second square's point 0 sits on the first one's point 2.
    ASSERT_EQ(font.glyphs[4].contours.count(), 2);
    EXPECT_EQ(font.glyphs[4].contours[1][0].x, 100);
    EXPECT_EQ(font.glyphs[4].contours[1][0].y, 100);
    // A zero-width space takes the width of the return character; codes without a glyph and
    // glyph numbers beyond the font read glyph 0.
    EXPECT_EQ(font.glyphs[5].advanceWidth, 250);
    EXPECT_EQ(font.glyphs[6].advanceWidth, 250);
    EXPECT_EQ(font.glyphs[7].advanceWidth, 500);
    EXPECT_EQ(font.glyphs[8].advanceWidth, 500);

    font.buildOutlines();
    EXPECT_FLOAT_EQ(font.getAdvanceWidth('A'), 0.6f);
    EXPECT_FLOAT_EQ(font.getAdvanceWidth('D'), 0.6f);
    EXPECT_EQ(font.getAdvanceWidth('Q'), 0.0f);
}

// The readers' trace reaches the installed sink only while it is switched on.
TEST(TrueType, TraceGoesToTheInstalledSinkWhileOn) {
    struct Collected : tolbrent::FontTraceSink {
        std::string text;
        bool on = false;
        bool wantsTrace() override { return on; }
        void write(const char* piece) override { text += piece; }
    } sink;
    ScopedService<tolbrent::FontTraceSink> installed(sink);
    Bytes file = compositeTestFont();
    CharCodeArray list = codes({'A'});
    for (bool on : {false, true}) {
        sink.text.clear();
        sink.on = on;
        Font font(true, tolbrent::kFontFileTrueType, "Test", file.data(), file.size(), &list);
        ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
        if (on)
            EXPECT_NE(sink.text.find("units per em: 1000"), std::string::npos) << sink.text;
        else
            EXPECT_EQ(sink.text, "");
    }
}

TEST(TrueType, CompositeCoordinatesBeyondTheIntegerRangeAreHeldAtItsEnds) {
    // Each level doubles both axes and adds them: the corner grows fourfold per level and passes
    // the int32 range at the ninth.
    std::vector<Bytes> glyphs = {Bytes(),
                                 simpleGlyph({{{0, 0}, {0, 30000}, {30000, 30000}, {30000, 0}}})};
    for (int level = 1; level <= 9; ++level) {
        glyphs.push_back(
            compositeGlyph({{level, 0x0002 | 0x0080, 0, 0, {0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF}}}));
    }
    // One more level moves the grown glyph by a point offset that is itself out of range.
    glyphs.push_back(compositeGlyph({{10, 0x0002, 0, 0, {}}, {10, 0, 2, 0, {}}}));
    Bytes file = trueTypeFont(glyphs, std::vector<int>(glyphs.size(), 500),
                              cmapTable({cmapFormat4({{'A', 10}, {'B', 11}})}));
    CharCodeArray list = codes({'A', 'B'});
    Font font(true, tolbrent::kFontFileTrueType, "Test", file.data(), file.size(), &list);
    ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
    const GlyphRecord& grown = font.glyphs[0];
    ASSERT_EQ(grown.contours.count(), 1);
    EXPECT_EQ(grown.contours[0][0].x, 0);
    EXPECT_EQ(grown.contours[0][2].x, INT32_MAX);
    EXPECT_EQ(grown.contours[0][2].y, INT32_MAX);
    const GlyphRecord& moved = font.glyphs[1];
    ASSERT_EQ(moved.contours.count(), 2);
    EXPECT_EQ(moved.contours[1][0].x, INT32_MAX);
    EXPECT_EQ(moved.contours[1][2].x, INT32_MAX);
}

// A font without a Unicode, symbol or Macintosh Roman subtable (here all are PRC-encoded): the
// subtables are read in file order into one map, which answers by Mac Roman code.
TEST(TrueType, CharacterMapSubtablesInFileOrder) {
    Bytes square = simpleGlyph({{{0, 0}, {0, 10}, {10, 0}}});
    std::vector<Bytes> glyphs(4, square);
    std::vector<int> advances = {100, 200, 300, 400};
    struct Case {
        const char* what;
        std::vector<Bytes> subtables;
        int code;
        int advance;
    } cases[] = {
        {"format 0 after format 4 overwrites",
         {cmapFormat4({{'A', 1}}), cmapFormat0({{'A', 2}})},
         'A',
         300},
        {"format 4 after format 0 adds nothing below 256",
         {cmapFormat0({{'A', 2}}), cmapFormat4({{'A', 1}})},
         'A',
         300},
        {"format 6 from its first code", {cmapFormat6(0x8E, {3})}, 0xE9, 400},
        {"format 6 leaves lower codes empty", {cmapFormat6(0x8E, {3})}, 'A', 100},
    };
    for (const Case& c : cases) {
        std::vector<LabelledSubtable> labelled;
        for (const Bytes& subtable : c.subtables)
            labelled.push_back({3, 3, subtable});
        Bytes file = trueTypeFont(glyphs, advances, labelledCmapTable(labelled));
        Font font(false, tolbrent::kFontFileTrueType, "T", file.data(), file.size(), nullptr);
        ASSERT_FALSE(font.parseFailed) << c.what;
        EXPECT_FLOAT_EQ(font.getAdvanceWidth(c.code), c.advance / 1000.0f) << c.what;
    }
}

// A typed character is looked up in the subtable of its own encoding, whatever the order and
// meaning of the others: the Unicode one, else a Windows symbol one (its one-byte codes at 0xF000
// and up), else the Macintosh Roman one. Glyph g has the advance (g + 1) x 100.
TEST(TrueType, CharactersAreLookedUpInTheirOwnEncoding) {
    Bytes square = simpleGlyph({{{0, 0}, {0, 10}, {10, 0}}});
    std::vector<Bytes> glyphs(6, square);
    std::vector<int> advances = {100, 200, 300, 400, 500, 600};
    const Bytes mac = cmapFormat0({{'A', 1}, {0x8E, 4}, {0x8A, 5}, {0xE9, 3}, {0xAA, 2}});
    const Bytes unicode =
        cmapFormat4({{'A', 1}, {0xE9, 2}, {0xC8, 3}, {0x8A, 4}, {0x160, 5}, {0xE4, 3}});
    struct Case {
        const char* what;
        std::vector<LabelledSubtable> subtables;
        std::vector<std::pair<int, int>> glyphOfCode;
    } cases[] = {
        {"Unicode after Macintosh Roman",
         {{1, 0, mac}, {3, 1, unicode}},
         {{'A', 1}, {0xE9, 2}, {0xC8, 3}, {0x8A, 5}, {0xE4, 3}}},
        {"Unicode before Macintosh Roman (format 6)",
         {{0, 3, unicode},
          {1, 0, cmapFormat6(0x80, {5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5, 5})}},
         {{'A', 1}, {0xE9, 2}, {0x8A, 5}, {0x160, 5}}},
        {"only Unicode: kept Windows codes are characters too",
         {{3, 1, unicode}},
         {{0xE9, 2}, {0x8A, 5}, {0xE4, 3}, {0x80, 0}, {0x81, 0}}},
        {"only Macintosh Roman: a character it lacks has no glyph",
         {{1, 0, mac}},
         {{'A', 1}, {0xE9, 4}, {0xE4, 5}, {0x8A, 0}, {0x8E, 0}, {0x2122, 2}, {0x416, 0}}},
        {"a full Unicode map comes before the BMP one",
         {{3, 1, unicode}, {3, 10, cmapFormat12({{'A', 4}, {0xE9, 5}})}},
         {{'A', 4}, {0xE9, 5}, {0xC8, 0}}},
        {"a Unicode map of a format that cannot be read is passed over",
         {{3, 10, Bytes{0, 13, 0, 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0}}, {3, 1, unicode}},
         {{'A', 1}, {0xE9, 2}}},
        {"a symbol font takes its codes as they are",
         {{3, 0, cmapFormat4({{0xF041, 1}, {0xF0E9, 2}, {0x8A, 3}})}, {1, 0, mac}},
         {{'A', 1}, {0xE9, 2}, {0x8A, 3}, {'B', 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = trueTypeFont(glyphs, advances, labelledCmapTable(c.subtables));
        CharCodeArray list;
        for (auto [code, glyph] : c.glyphOfCode)
            list.append(uint16_t(code));
        Font listed(false, tolbrent::kFontFileTrueType, "T", file.data(), file.size(), &list);
        Font unlisted(false, tolbrent::kFontFileTrueType, "T", file.data(), file.size(), nullptr);
        ASSERT_FALSE(listed.parseFailed) << listed.getErrorMessage();
        ASSERT_FALSE(unlisted.parseFailed) << unlisted.getErrorMessage();
        for (auto [code, glyph] : c.glyphOfCode) {
            const float advance = float(glyph + 1) / 10;
            EXPECT_FLOAT_EQ(listed.getAdvanceWidth(code), advance) << std::hex << code;
            if (code <= 0xFF) {
                EXPECT_FLOAT_EQ(unlisted.getAdvanceWidth(code), advance) << std::hex << code;
            }
        }
    }
}

TEST(TrueType, DamagedFilesFailWithNamedErrors) {
    Bytes good = compositeTestFont();
    Bytes selfReference = trueTypeFont({Bytes(), compositeGlyph({{1, 0x0002, 5, 5, {}}})},
                                       {100, 100}, cmapTable({cmapFormat4({{'A', 1}})}));
    Bytes truncated(good.begin(), good.begin() + good.size() / 2);
    Bytes badOffset = good;
    badOffset[12 + 16 * 1 + 8] = 0x7F;  // "glyf" table offset far beyond the file
    struct Case {
        const char* what;
        Bytes file;
        const char* message;
    } cases[] = {
        {"composite of itself", selfReference,
         "Invalid TrueType font (composite glyphs nested too deeply)."},
        {"truncated", truncated, "Invalid TrueType font (table outside the file)."},
        {"table offset", badOffset, "Invalid TrueType font (table outside the file)."},
        {"too short", Bytes(8, 0), "Invalid TrueType font (file too short)."},
    };
    for (const Case& c : cases) {
        CharCodeArray list = codes({'A', 'B'});
        Font font(false, tolbrent::kFontFileTrueType, "T", c.file.data(), c.file.size(), &list);
        EXPECT_TRUE(font.parseFailed) << c.what;
        EXPECT_STREQ(font.getErrorMessage(), c.message) << c.what;
        EXPECT_EQ(font.getAdvanceWidth('A'), 0.0f) << c.what;
    }
}

// A "name" table holding one full name (id 4, Windows, US English).
Bytes nameTable(const std::string& name) {
    Bytes t;
    put16(t, 0);
    put16(t, 1);
    put16(t, 18);
    put16(t, 3);
    put16(t, 1);
    put16(t, 1033);
    put16(t, 4);
    put16(t, int(name.size() * 2));
    put16(t, 0);
    for (char c : name)
        put16(t, c);
    return t;
}

// A font whose only glyph has the given advance, named by its "name" table.
Bytes namedFont(const std::string& name, int advance) {
    Bytes glyf = simpleGlyph({{{0, 0}, {0, 10}, {10, 0}}});
    Bytes loca;
    put32(loca, 0);
    put32(loca, uint32_t(glyf.size()));
    Bytes plain = trueTypeFont({glyf}, {advance}, cmapTable({cmapFormat4({{'A', 0}})}));
    // Rebuild with a name table added.
    std::vector<Table> tables;
    int count = (plain[4] << 8) | plain[5];
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = plain.data() + 12 + 16 * i;
        uint32_t off = (e[8] << 24) | (e[9] << 16) | (e[10] << 8) | e[11];
        uint32_t len = (e[12] << 24) | (e[13] << 16) | (e[14] << 8) | e[15];
        tables.push_back(
            {std::string(e, e + 4), Bytes(plain.begin() + off, plain.begin() + off + len)});
    }
    tables.push_back({"name", nameTable(name)});
    return buildSfnt(0x00010000, tables);
}

TEST(TrueType, CollectionMemberByIndexOrName) {
    Bytes file =
        testfonts::fontCollection({namedFont("Test Regular", 111), namedFont("Test Medium", 222),
                                   namedFont("Test ExtraBold", 333)});
    struct Case {
        const char* name;
        int index;
        int advance;
    } cases[] = {{"Test Regular", -1, 111},
                 {"Test", -1, 222},
                 {"Test Bold", -1, 333},
                 {"", 1, 222},
                 {"Test Regular", 2, 333}};
    for (const Case& c : cases) {
        Font font(false, tolbrent::kFontFileTrueType, c.name, file.data(), file.size(), nullptr,
                  c.index);
        ASSERT_FALSE(font.parseFailed) << c.name << " " << font.getErrorMessage();
        EXPECT_FLOAT_EQ(font.getAdvanceWidth('A'), c.advance / 1000.0f) << c.name;
    }
    Font missing(false, tolbrent::kFontFileTrueType, "Other", file.data(), file.size(), nullptr);
    EXPECT_STREQ(missing.getErrorMessage(),
                 "Invalid TrueType font (no collection member of that name).");
}

// Reading the glyphs of an sfnt font shows the progress cursor, one frame more every 100 glyphs,
// and puts the arrow back afterwards.
TEST(TrueType, ProgressCursorWhileGlyphsAreRead) {
    BusyCursorRecorder display;
    CharCodeArray list;
    for (int code = 0; code < 250; ++code)
        list.append(uint16_t(code));
    Bytes glyf = trueTypeFont({Bytes(), simpleGlyph({{{0, 0}, {0, 10}, {10, 0}}})}, {100, 200},
                              cmapTable({cmapFormat4({{'A', 1}})}));
    CffSpec spec;
    spec.charStrings = {Bytes{14}, Bytes{14}};
    Bytes cff = cffFont(spec, {100, 200}, cmapTable({cmapFormat4({{'A', 1}})}));
    for (const Bytes* file : {&glyf, &cff}) {
        display.shown.clear();
        display.arrows = 0;
        Font font(false, tolbrent::kFontFileTrueType, "T", file->data(), file->size(), &list);
        ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
        EXPECT_EQ(display.shown, (std::vector<int>{600, 601, 602}));  // at once, 100, 200
        EXPECT_EQ(display.arrows, 1);
    }
}

// ---- CFF ----

Bytes charString(std::initializer_list<int> numbersThenOps) {
    // Values >= 1000 stand for operators (1000 + op, 2000 + escaped op).
    Bytes out;
    for (int v : numbersThenOps) {
        if (v >= 2000) {
            out.push_back(12);
            out.push_back(uint8_t(v - 2000));
        } else if (v >= 1000) {
            out.push_back(uint8_t(v - 1000));
        } else {
            t2Number(out, v);
        }
    }
    return out;
}

constexpr int kReaderRmoveto = 1021, kReaderRlineto = 1005, kReaderEndchar = 1014, kHstem = 1001;
constexpr int kCallsubr = 1010, kIfelse = 2022;

TEST(Cff, OperandsAndOperators) {
    CffSpec spec;
    spec.charStrings.push_back(charString({kReaderEndchar}));
    // 28-form operand 0xFA24 is -1500; a 16.16 operand of 1.5 pushes 1.
    Bytes big = {28, 0xFA, 0x24, 255, 0, 1, 0x80, 0};
    big.push_back(21);  // rmoveto
    Bytes tail = charString({10, 0, kReaderRlineto, kReaderEndchar});
    big.insert(big.end(), tail.begin(), tail.end());
    spec.charStrings.push_back(big);
    // A first stem with an odd count: the first operand is the width.
    spec.charStrings.push_back(charString(
        {999, 10, 20, kHstem, 5, 6, kReaderRmoveto, 10, 0, kReaderRlineto, kReaderEndchar}));
    // ifelse with equal values leaves s1; the line goes to (7, 0).
    spec.charStrings.push_back(
        charString({7, 9, 3, 3, kIfelse, 0, kReaderRlineto, kReaderEndchar}));
    Bytes file = cffFont(spec, {100, 200, 300, 400},
                         cmapTable({cmapFormat4({{'A', 1}, {'B', 2}, {'C', 3}})}));
    CharCodeArray list = codes({'A', 'B', 'C'});
    Font font(true, tolbrent::kFontFileOpenType, "Test", file.data(), file.size(), &list);
    ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
    ASSERT_EQ(font.glyphs.count(), 3);

    const GlyphRecord& a = font.glyphs[0];
    ASSERT_EQ(a.contours.count(), 1);
    EXPECT_EQ(a.contours[0][0].x, -1500);
    EXPECT_EQ(a.contours[0][0].y, 1);
    // A line is on, off, off, on with the controls on its ends, then closed back to the start.
    EXPECT_TRUE(samePoints(pointsOf(a, 0), {{-1500, 1},
                                            {-1500, 1, false},
                                            {-1490, 1, false},
                                            {-1490, 1},
                                            {-1490, 1, false},
                                            {-1500, 1, false},
                                            {-1500, 1}}));
    EXPECT_EQ(font.glyphs[1].contours[0][0].x, 5);
    EXPECT_EQ(font.glyphs[1].contours[0][0].y, 6);
    EXPECT_EQ(font.glyphs[1].advanceWidth, 300);  // from "hmtx", not the charstring
    EXPECT_EQ(font.glyphs[2].contours[0][3].x, 7);
}

TEST(Cff, CoordinatesBeyondTheIntegerRangeAreHeldAtItsEnds) {
    constexpr int kMul = 2024, kHflex = 2034;
    auto encode = [](const std::vector<int>& program) {
        Bytes out;
        for (int v : program) {
            Bytes one = charString({v});
            out.insert(out.end(), one.begin(), one.end());
        }
        return out;
    };
    // 999^4 is held at INT32_MAX by the arithmetic; a move there and a line as long again stay
    // at the range's end rather than wrapping to negative.
    const std::vector<int> huge = {999, 999, kMul, 999, kMul, 999, kMul};
    std::vector<int> far = huge;
    far.insert(far.end(), {0, kReaderRmoveto});
    far.insert(far.end(), huge.begin(), huge.end());
    far.insert(far.end(), {0, kReaderRlineto, kReaderEndchar});
    // An hflex whose middle height is INT32_MIN comes back up by its negation.
    std::vector<int> flex = {0, 0, kReaderRmoveto, 10, 10, -999, 999, kMul, 999, kMul, 999, kMul};
    flex.insert(flex.end(), {10, 10, 10, 10, kHflex, kReaderEndchar});
    CffSpec spec;
    spec.charStrings = {charString({kReaderEndchar}), encode(far), encode(flex)};
    Bytes file = cffFont(spec, {100, 100, 100}, cmapTable({cmapFormat4({{'A', 1}, {'B', 2}})}));
    CharCodeArray list = codes({'A', 'B'});
    Font font(true, tolbrent::kFontFileOpenType, "Test", file.data(), file.size(), &list);
    ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
    const GlyphRecord& a = font.glyphs[0];
    ASSERT_EQ(a.contours.count(), 1);
    EXPECT_EQ(a.contours[0][0].x, INT32_MAX);
    EXPECT_EQ(a.contours[0][3].x, INT32_MAX);
    const GlyphRecord& b = font.glyphs[1];
    ASSERT_EQ(b.contours.count(), 1);
    EXPECT_EQ(b.contours[0][2].y, INT32_MIN);
    EXPECT_EQ(b.contours[0][5].y, -1);  // INT32_MIN + INT32_MAX
}

TEST(Cff, CidFontUsesTheFontDictionaryOfEachGlyph) {
    // FDSelect as two ranges and as one entry per glyph.
    for (bool perGlyph : {false, true}) {
        SCOPED_TRACE(perGlyph ? "format 0" : "format 3");
        CffSpec spec;
        spec.cid = true;
        spec.fdSelectFormat0 = perGlyph;
        spec.secondFdFrom = 2;
        spec.subrs = {charString({10, 10, kReaderRmoveto, 1011})};  // first dictionary: to (10, 10)
        spec.subrs2 = {charString({20, 20, kReaderRmoveto, 1011})};  // second: move to (20, 20)
        Bytes body = charString({-107, kCallsubr, 5, 0, kReaderRlineto, kReaderEndchar});
        spec.charStrings = {charString({kReaderEndchar}), body, body, body};
        Bytes file = cffFont(spec, {100, 100, 100, 100},
                             cmapTable({cmapFormat4({{'A', 1}, {'B', 2}, {'C', 3}})}));
        CharCodeArray list = codes({'A', 'B', 'C'});
        Font font(true, tolbrent::kFontFileOpenType, "Test", file.data(), file.size(), &list);
        ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
        ASSERT_EQ(font.glyphs.count(), 3);
        EXPECT_EQ(font.glyphs[0].contours[0][0].x, 10);
        EXPECT_EQ(font.glyphs[1].contours[0][0].x, 20);  // glyph 2 starts the second range
        EXPECT_EQ(font.glyphs[2].contours[0][0].x, 20);
    }
}

TEST(Cff, RunawayCharstringsFailWithNamedErrors) {
    struct Case {
        const char* what;
        CffSpec spec;
        const char* message;
    };
    CffSpec recursive;
    recursive.subrs = {charString({-107, kCallsubr})};
    recursive.charStrings = {charString({kReaderEndchar}),
                             charString({-107, kCallsubr, kReaderEndchar})};
    CffSpec overflow;
    Bytes many;
    for (int i = 0; i < 60; ++i)
        t2Number(many, i);
    overflow.charStrings = {charString({kReaderEndchar}), many};
    CffSpec missing;
    missing.charStrings = {charString({kReaderEndchar}),
                           charString({5, kCallsubr, kReaderEndchar})};
    Case cases[] = {
        {"a subroutine calling itself", recursive,
         "Invalid CFF font (subroutines nested too deeply)."},
        {"stack overflow", overflow, "Invalid CFF font (charstring stack overflow)."},
        {"missing subroutine", missing, "Invalid CFF font (call of a missing subroutine)."},
    };
    for (const Case& c : cases) {
        Bytes file = cffFont(c.spec, {100, 100}, cmapTable({cmapFormat4({{'A', 1}})}));
        CharCodeArray list = codes({'A'});
        Font font(false, tolbrent::kFontFileOpenType, "Test", file.data(), file.size(), &list);
        EXPECT_STREQ(font.getErrorMessage(), c.message) << c.what;
    }
}

// ---- Type 1 ----

Type1Spec basicType1() {
    Type1Spec spec;
    spec.charStrings = {
        {".notdef", "0 500 hsbw endchar"},
        {"A", "10 600 hsbw 0 0 rmoveto 100 0 rlineto 0 100 rlineto closepath endchar"},
        {"acute", "50 300 hsbw 0 500 rmoveto 20 0 rlineto 0 20 rlineto closepath endchar"},
        {"Aacute", "10 600 hsbw 50 30 40 65 194 seac"},
        {"quoteright", "0 111 hsbw endchar"},
        {"quotesingle", "0 222 hsbw endchar"},
        {"B", "0 100 0 div hsbw endchar"},
    };
    return spec;
}

TEST(Type1, PfaAndPfbReadAlike) {
    Type1Spec spec = basicType1();
    Bytes pfa = type1Font(spec, false), pfb = type1Font(spec, true);
    Font a(true, tolbrent::kFontFileType1, "", pfa.data(), pfa.size(), nullptr);
    Font b(true, tolbrent::kFontFileType1, "", pfb.data(), pfb.size(), nullptr);
    ASSERT_FALSE(a.parseFailed) << a.getErrorMessage();
    ASSERT_FALSE(b.parseFailed) << b.getErrorMessage();
    // .notdef has no code; quoteright has two (39 and 146 in the standard table).
    ASSERT_EQ(a.glyphs.count(), 7);
    ASSERT_EQ(b.glyphs.count(), a.glyphs.count());
    for (int i = 0; i < a.glyphs.count(); ++i) {
        EXPECT_TRUE(a.glyphs[i].glyphName == b.glyphs[i].glyphName);
        EXPECT_EQ(a.glyphs[i].advanceWidth, b.glyphs[i].advanceWidth);
        ASSERT_EQ(a.glyphs[i].contours.count(), b.glyphs[i].contours.count());
    }
    const GlyphRecord* glyphA = a.findGlyph('A');
    ASSERT_NE(glyphA, nullptr);
    EXPECT_TRUE(glyphA->glyphName == "A");
    EXPECT_TRUE(samePoints(pointsOf(*glyphA, 0), {{10, 0},
                                                  {10, 0, false},
                                                  {110, 0, false},
                                                  {110, 0},
                                                  {110, 0, false},
                                                  {110, 100, false},
                                                  {110, 100},
                                                  {110, 100, false},
                                                  {10, 0, false},
                                                  {10, 0}}));
    // Division by zero pushes the largest integer.
    EXPECT_EQ(a.findGlyph('B')->advanceWidth, INT_MAX);
    // quoteright and quotesingle share code 39: the later charstring wins the slot.
    a.buildOutlines();
    EXPECT_FLOAT_EQ(a.getAdvanceWidth(39), 0.222f);
}

TEST(Type1, AccentedCharacterFromBaseAndAccent) {
    Bytes pfa = type1Font(basicType1(), false);
    Font font(true, tolbrent::kFontFileType1, "", pfa.data(), pfa.size(), nullptr);
    const GlyphRecord* composed = font.findGlyph(0xC1);  // Aacute in the standard table
    ASSERT_NE(composed, nullptr);
    ASSERT_EQ(composed->contours.count(), 2);
    EXPECT_EQ(composed->advanceWidth, 600);
    EXPECT_EQ(composed->contours[0][0].x, 10);  // the base, as drawn
    // The accent's side-bearing point lands at (adx, ady) from the character's: 10 + 30.
    EXPECT_EQ(composed->contours[1][0].x, 40);
    EXPECT_EQ(composed->contours[1][0].y, 540);
}

TEST(Type1, FontMatrixFlexAndSubroutines) {
    Type1Spec spec;
    spec.fontMatrix = "[0.002 0 0 0.002 0 0]";
    spec.subrs = {"3 0 callothersubr pop pop setcurrentpoint return", "0 1 callothersubr return",
                  "0 2 callothersubr return", "4 callsubr return", "return"};
    spec.charStrings = {
        {"A", "0 500 hsbw 10 20 rmoveto 30 0 rlineto closepath endchar"},
        // A flex of only 16 numbers draws nothing.
        {"B",
         "0 500 hsbw 0 0 rmoveto 1 callsubr 1 1 rmoveto 2 callsubr 1 1 rmoveto 2 callsubr "
         "1 1 rmoveto 2 callsubr 1 1 rmoveto 2 callsubr 1 1 rmoveto 2 callsubr 1 1 rmoveto "
         "2 callsubr 1 1 rmoveto 2 callsubr 50 0 callsubr 5 5 rlineto closepath endchar"},
        // A subroutine that calls itself stops at the nesting limit.
        {"C", "0 500 hsbw 3 callsubr 0 0 rmoveto 5 0 rlineto closepath endchar"},
    };
    Bytes pfa = type1Font(spec, false);
    Font font(true, tolbrent::kFontFileType1, "", pfa.data(), pfa.size(), nullptr);
    ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
    const GlyphRecord* a = font.findGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->contours[0][0].x, 20);  // doubled
    EXPECT_EQ(a->contours[0][0].y, 40);
    EXPECT_EQ(a->contours[0][3].x, 80);
    const GlyphRecord* b = font.findGlyph('B');
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->contours.count(), 1);
    EXPECT_EQ(b->contours[0].count(), 7);  // only the closing line after the failed flex
    ASSERT_NE(font.findGlyph('C'), nullptr);
}

TEST(Type1, CoordinatesBeyondTheIntegerRangeAreHeldAtItsEnds) {
    Type1Spec spec;
    spec.charStrings = {{"A",
                         "0 500 hsbw 2000000000 0 rmoveto 2000000000 0 rlineto closepath "
                         "endchar"}};
    Bytes pfa = type1Font(spec, false);
    Font font(true, tolbrent::kFontFileType1, "", pfa.data(), pfa.size(), nullptr);
    ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
    const GlyphRecord* a = font.findGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->contours[0][0].x, 2000000000);
    EXPECT_EQ(a->contours[0][3].x, INT32_MAX);

    // A font matrix far beyond any real one maps every delta out of range.
    spec.fontMatrix = "[1e30 0 0 -1e30 0 0]";
    spec.charStrings = {{"A", "0 500 hsbw 10 20 rmoveto 30 0 rlineto closepath endchar"}};
    pfa = type1Font(spec, false);
    Font scaled(true, tolbrent::kFontFileType1, "", pfa.data(), pfa.size(), nullptr);
    ASSERT_FALSE(scaled.parseFailed) << scaled.getErrorMessage();
    a = scaled.findGlyph('A');
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->contours[0][0].x, INT32_MAX);
    EXPECT_EQ(a->contours[0][0].y, INT32_MIN);
}

TEST(Type1, DamagedFilesFailWithNamedErrors) {
    Bytes good = type1Font(basicType1(), true);
    Bytes noHeader = good;
    noHeader[0] = 'x';
    Bytes notPostScript = type1Font(basicType1(), false);
    notPostScript[1] = '?';
    Bytes truncated(good.begin(), good.begin() + 200);
    std::string clearOnly = "%!PS-AdobeFont-1.0: Test\n/FontName /T def\n";
    struct Case {
        const char* what;
        Bytes file;
        const char* message;
    } cases[] = {
        {"bad first byte", noHeader, "Invalid Type 1 font (2)."},
        {"not PostScript", notPostScript, "Invalid Type 1 font (3)."},
        {"truncated segment", truncated, "Invalid Type 1 font (truncated segment)."},
        {"no eexec part", Bytes(clearOnly.begin(), clearOnly.end()),
         "Unable to locate font outline data."},
    };
    for (const Case& c : cases) {
        Font font(false, tolbrent::kFontFileType1, "", c.file.data(), c.file.size(), nullptr);
        EXPECT_TRUE(font.parseFailed) << c.what;
        EXPECT_STREQ(font.getErrorMessage(), c.message) << c.what;
    }
}

}  // namespace
