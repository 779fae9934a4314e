// Glyph records into outlines, on small fonts made by the tests: how each kind of contour is cut
// into Linear and Bezier pieces with their join flags, the scaling to ems, slots and code
// mapping, and the font's copy.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "../support/test_folders.h"
#include "font_builder.h"
#include "font_test_support.h"
#include "core/a_path.h"
#include "text/font.h"
#include "text/font_data.h"
#include "text/font_file_cache.h"

namespace {

using namespace fonttest;
using tolbrent::CharCodeArray;
using tolbrent::Font;

constexpr uint16_t H = Curve2::AttachedHead, T = Curve2::AttachedTail, C = Curve2::Closed;
constexpr int16_t L = Curve2::Linear, B = Curve2::Bezier;

// One expected piece: its type, flags and points in font units as the contour gives them; a
// 3-point Bezier piece is expected raised to the cubic layout.
struct Piece {
    int16_t type;
    uint16_t flags;
    std::vector<std::pair<double, double>> points;
};
using ExpectedContour = std::vector<Piece>;

std::string pieceText(const Curve2& curve) {
    std::string text = std::string(curve.isBezier() ? "B" : "L") + " flags " +
                       std::to_string(curve.getFlags()) + ":";
    for (int i = 0; i < curve.getPointCount(); ++i) {
        text += " (" + std::to_string(curve.getPoint(i)[0]) + "," +
                std::to_string(curve.getPoint(i)[1]) + ")";
    }
    return text;
}

void expectOutline(const InputProfile2& outline, const std::vector<ExpectedContour>& contours,
                   double unitsPerEm) {
    ASSERT_EQ(outline.getCompositeCount(), int(contours.size()));
    for (int c = 0; c < int(contours.size()); ++c) {
        SCOPED_TRACE("contour " + std::to_string(c));
        const CompositeCurve2& composite = *outline.getComposite(c);
        EXPECT_TRUE(composite.isClosed());
        ASSERT_EQ(composite.getCurveCount(), int(contours[c].size()));
        for (int k = 0; k < composite.getCurveCount(); ++k) {
            const Curve2& curve = *composite.getCurve(k);
            const Piece& piece = contours[c][k];
            SCOPED_TRACE("piece " + std::to_string(k) + ": " + pieceText(curve));
            EXPECT_EQ(curve.getType(), piece.type);
            EXPECT_EQ(curve.getFlags(), piece.flags);
            std::vector<std::pair<double, double>> points;
            for (const auto& p : piece.points)
                points.push_back({p.first / unitsPerEm, p.second / unitsPerEm});
            if (piece.type == B && points.size() == 3) {
                const auto a = points[0], q = points[1], b = points[2];
                points = {a,
                          {a.first + 2.0 / 3 * (q.first - a.first),
                           a.second + 2.0 / 3 * (q.second - a.second)},
                          {b.first + 2.0 / 3 * (q.first - b.first),
                           b.second + 2.0 / 3 * (q.second - b.second)},
                          b};
            }
            ASSERT_EQ(curve.getPointCount(), int(points.size()));
            for (int i = 0; i < curve.getPointCount(); ++i) {
                EXPECT_NEAR(curve.getPoint(i)[0], points[i].first, 1e-12) << "point " << i;
                EXPECT_NEAR(curve.getPoint(i)[1], points[i].second, 1e-12) << "point " << i;
            }
        }
    }
}

// A font whose glyph 1 is the given TrueType glyph, for code 'A'.
Bytes oneGlyphTrueType(const std::vector<std::vector<Pt>>& contours, int unitsPerEm = 1000) {
    return trueTypeFont({Bytes(), simpleGlyph(contours)}, {100, 640},
                        cmapTable({cmapFormat4({{'A', 1}})}), unitsPerEm);
}

TEST(GlyphOutline, TrueTypeContoursBecomeJoinedPieces) {
    struct Case {
        const char* what;
        std::vector<Pt> contour;
        int kind;
        ExpectedContour pieces;
    } cases[] = {
        {"line, quadratic, line",
         {{0, 0}, {0, 100}, {100, 100, false}, {100, 0}},
         tolbrent::kFontFileTrueType,
         {{L, T, {{0, 0}, {0, 100}}},
          {B, H | T, {{0, 100}, {100, 100}, {100, 0}}},
          {L, H, {{100, 0}, {0, 0}}}}},
        {"one control point first: dropped, and the contour closes through it",
         {{50, 100, false}, {100, 50}, {50, 0}, {0, 50}},
         tolbrent::kFontFileTrueType,
         {{L, T, {{100, 50}, {50, 0}, {0, 50}}}, {B, H, {{0, 50}, {50, 100}, {100, 50}}}}},
        {"one control point first, then a curve",
         {{0, 100, false}, {100, 100}, {100, 0, false}, {0, 0}},
         tolbrent::kFontFileTrueType,
         {{B, T, {{100, 100}, {100, 0}, {0, 0}}}, {B, H, {{0, 0}, {0, 100}, {100, 100}}}}},
        {"three control points in a row: three pieces joined at the implied points",
         {{0, 0}, {0, 100, false}, {100, 100, false}, {200, 100, false}, {200, 0}},
         tolbrent::kFontFileTrueType,
         {{B, T, {{0, 0}, {0, 100}, {50, 100}}},
          {B, H | T, {{50, 100}, {100, 100}, {150, 100}}},
          {B, H | T, {{150, 100}, {200, 100}, {200, 0}}},
          {L, H, {{200, 0}, {0, 0}}}}},
        {"control points only: starts between the first two",
         {{100, 0, false}, {100, 100, false}, {0, 100, false}, {0, 0, false}},
         tolbrent::kFontFileTrueType,
         {{B, T, {{100, 50}, {100, 100}, {50, 100}}},
          {B, H | T, {{50, 100}, {0, 100}, {0, 50}}},
          {B, H | T, {{0, 50}, {0, 0}, {50, 0}}},
          {B, H, {{50, 0}, {100, 0}, {100, 50}}}}},
        {"straight sides only: one closed piece",
         {{0, 0}, {0, 100}, {100, 0}},
         tolbrent::kFontFileTrueType,
         {{L, C, {{0, 0}, {0, 100}, {100, 0}, {0, 0}}}}},
        // An OpenType file with "glyf" outlines still holds quadratic contours: an on, off, off,
        // on run ending at index 3 is two quadratic pieces, not one cubic.
        {"quadratic run in an OpenType file",
         {{0, 0}, {0, 100, false}, {100, 100, false}, {100, 0}},
         tolbrent::kFontFileOpenType,
         {{B, T, {{0, 0}, {0, 100}, {50, 100}}},
          {B, H | T, {{50, 100}, {100, 100}, {100, 0}}},
          {L, H, {{100, 0}, {0, 0}}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = oneGlyphTrueType({c.contour});
        CharCodeArray list = codes({'A'});
        Font font(false, c.kind, "Test", file.data(), file.size(), &list);
        ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
        EXPECT_EQ(font.glyphs.count(), 0);  // released once the outlines are built
        expectOutline(*font.getGlyphOutline('A'), {c.pieces}, 1000);
        EXPECT_FLOAT_EQ(font.getAdvanceWidth('A'), 0.64f);
    }
}

TEST(GlyphOutline, EmsAreFontUnitsOverUnitsPerEmAndContoursStayInOrder) {
    Bytes file = oneGlyphTrueType(
        {{{0, 0}, {0, 100}, {100, 100, false}, {100, 0}}, {{20, 20}, {80, 20}, {50, 60}}}, 2048);
    CharCodeArray list = codes({'A'});
    Font font(false, tolbrent::kFontFileTrueType, "Test", file.data(), file.size(), &list);
    ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
    expectOutline(*font.getGlyphOutline('A'),
                  {{{L, T, {{0, 0}, {0, 100}}},
                    {B, H | T, {{0, 100}, {100, 100}, {100, 0}}},
                    {L, H, {{100, 0}, {0, 0}}}},
                   {{L, C, {{20, 20}, {80, 20}, {50, 60}, {20, 20}}}}},
                  2048);
    EXPECT_FLOAT_EQ(font.getAdvanceWidth('A'), 640.0f / 2048);
}

Bytes t2(std::initializer_list<int> numbersThenOps) {
    // Values of 1000 and above stand for operators (1000 + op).
    Bytes out;
    for (int v : numbersThenOps) {
        if (v >= 1000) {
            out.push_back(uint8_t(v - 1000));
        } else {
            t2Number(out, v);
        }
    }
    return out;
}
constexpr int kRmoveto = 1021, kRlineto = 1005, kRrcurveto = 1008, kEndchar = 1014;

TEST(GlyphOutline, CffContoursKeepTheirCubicSegments) {
    CffSpec spec;
    spec.charStrings = {
        t2({kEndchar}),
        // A line, a curve and the closing line.
        t2({10, 20, kRmoveto, 100, 0, kRlineto, 0, 50, -50, 50, -50, 0, kRrcurveto, kEndchar}),
        // One curve back to its start: a single closed piece.
        t2({0, 0, kRmoveto, 50, 100, 50, -100, -100, 0, kRrcurveto, kEndchar}),
    };
    Bytes file = cffFont(spec, {100, 500, 600}, cmapTable({cmapFormat4({{'A', 1}, {'B', 2}})}));
    CharCodeArray list = codes({'A', 'B'});
    // Read as either kind, CFF contours are cubic.
    for (int kind : {tolbrent::kFontFileOpenType, tolbrent::kFontFileTrueType}) {
        SCOPED_TRACE(kind);
        Font font(false, kind, "Test", file.data(), file.size(), &list);
        ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
        // A straight segment is a cubic whose handles lie on its anchors.
        expectOutline(*font.getGlyphOutline('A'),
                      {{{B, T, {{10, 20}, {10, 20}, {110, 20}, {110, 20}}},
                        {B, H | T, {{110, 20}, {110, 70}, {60, 120}, {10, 120}}},
                        {B, H, {{10, 120}, {10, 120}, {10, 20}, {10, 20}}}}},
                      1000);
        const Curve2& line = *font.getGlyphOutline('A')->getComposite(0)->getCurve(0);
        EXPECT_EQ(line.getPointRecord(1)->pType, Curve2Point::ANCHOR);
        expectOutline(*font.getGlyphOutline('B'), {{{B, C, {{0, 0}, {50, 100}, {100, 0}, {0, 0}}}}},
                      1000);
        EXPECT_FLOAT_EQ(font.getAdvanceWidth('B'), 0.6f);
    }
}

Type1Spec smallType1() {
    Type1Spec spec;
    spec.charStrings = {
        {".notdef", "0 500 hsbw endchar"},
        {"A", "10 600 hsbw 0 0 rmoveto 100 0 rlineto 0 100 rlineto closepath endchar"},
        {"B", "0 550 hsbw 0 0 rmoveto 50 100 50 -100 -100 0 rrcurveto closepath endchar"},
        {"space", "0 250 hsbw endchar"},
        {"acute", "50 300 hsbw 0 500 rmoveto 20 0 rlineto 0 20 rlineto closepath endchar"},
        {"Aacute", "10 600 hsbw 50 30 40 65 194 seac"},
    };
    return spec;
}

TEST(GlyphOutline, Type1ContoursAndGlyphsWithoutContours) {
    Bytes pfb = type1Font(smallType1(), true);
    Font font(false, tolbrent::kFontFileType1, "Test", pfb.data(), pfb.size(), nullptr);
    ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
    EXPECT_EQ(font.unitsPerEm, 1000);
    expectOutline(*font.getGlyphOutline('A'),
                  {{{B, T, {{10, 0}, {10, 0}, {110, 0}, {110, 0}}},
                    {B, H | T, {{110, 0}, {110, 0}, {110, 100}, {110, 100}}},
                    {B, H, {{110, 100}, {110, 100}, {10, 0}, {10, 0}}}}},
                  1000);
    expectOutline(*font.getGlyphOutline('B'), {{{B, C, {{0, 0}, {50, 100}, {100, 0}, {0, 0}}}}},
                  1000);
    // A glyph without contours keeps its advance.
    EXPECT_EQ(font.getGlyphOutline(' ')->getCompositeCount(), 0);
    EXPECT_FLOAT_EQ(font.getAdvanceWidth(' '), 0.25f);
}

TEST(GlyphOutline, TrueTypeSpaceHasNoOutlineButItsWidth) {
    Bytes file = trueTypeFont({Bytes(), Bytes()}, {100, 250}, cmapTable({cmapFormat4({{32, 1}})}));
    CharCodeArray list = codes({32});
    Font font(false, tolbrent::kFontFileTrueType, "Test", file.data(), file.size(), &list);
    ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
    EXPECT_EQ(font.getGlyphOutline(32)->getCompositeCount(), 0);
    EXPECT_FLOAT_EQ(font.getAdvanceWidth(32), 0.25f);
}

// Glyphs: 1 a square (500), 2 a triangle (600), 3 a line pair (700); the only table, a
// Macintosh Roman one, maps 'A' to 1, the Mac Roman e acute (0x8E) to 2, Mac Roman A diaeresis
// (0x80) to 3, and 0xE9 to 1, which only a lookup that forgot to convert would find.
Bytes mappedFont() {
    Bytes square = simpleGlyph({{{0, 0}, {0, 100}, {100, 100}, {100, 0}}});
    Bytes triangle = simpleGlyph({{{0, 0}, {50, 100}, {100, 0}}});
    Bytes pair = simpleGlyph({{{0, 0}, {0, 10}, {10, 10}}, {{20, 0}, {20, 10}, {30, 10}}});
    return trueTypeFont(
        {Bytes(), square, triangle, pair}, {100, 500, 600, 700},
        labelledCmapTable({{1, 0, cmapFormat0({{'A', 1}, {0x8E, 2}, {0x80, 3}, {0xE9, 1}})}}));
}

TEST(GlyphOutline, CodesAreMappedToSlotsAndMissingOnesReadSlotZero) {
    Bytes file = mappedFont();
    CharCodeArray list = codes({'A', 0xE9, 0x80});
    Font listed(false, tolbrent::kFontFileTrueType, "Test", file.data(), file.size(), &list);
    ASSERT_FALSE(listed.parseFailed) << listed.getErrorMessage();
    Font unlisted(false, tolbrent::kFontFileTrueType, "Test", file.data(), file.size(), nullptr);
    ASSERT_FALSE(unlisted.parseFailed) << unlisted.getErrorMessage();
    EXPECT_EQ(unlisted.slotCount(), 256);

    for (const Font* font : {&listed, &unlisted}) {
        SCOPED_TRACE(font == &listed ? "with a code list" : "without a code list");
        // Windows e acute is looked up as Mac Roman 0x8E. The euro sign, which Mac Roman lacks,
        // gets glyph 0, not the A diaeresis that Mac Roman keeps at its code.
        const InputProfile2* acute = font->getGlyphOutline(0xE9);
        ASSERT_EQ(acute->getCompositeCount(), 1);
        EXPECT_EQ(acute->getComposite(0)->getCurve(0)->getPointCount(), 4);  // the triangle
        EXPECT_FLOAT_EQ(font->getAdvanceWidth(0xE9), 0.6f);
        EXPECT_EQ(font->getGlyphOutline(0x80)->getCompositeCount(), 0);
        EXPECT_FLOAT_EQ(font->getAdvanceWidth(0x80), 0.1f);
        // A diaeresis itself reaches the glyph.
        if (font == &unlisted) {
            EXPECT_FLOAT_EQ(font->getAdvanceWidth(0xC4), 0.7f);
        }
        EXPECT_EQ(font->getGlyphOutline('A')->getComposite(0)->getCurve(0)->getPointCount(), 5);
        EXPECT_FLOAT_EQ(font->getAdvanceWidth('A'), 0.5f);
        // A code without a slot: slot 0's outline, no width ('Z' has a slot without a list).
        for (int missing : {int('Z'), 300, -1, 70000}) {
            if (font == &unlisted && missing == 'Z') continue;
            EXPECT_EQ(font->getGlyphOutline(missing), &font->outlines[0]) << missing;
            EXPECT_EQ(font->getAdvanceWidth(missing), 0.0f) << missing;
        }
    }
    EXPECT_EQ(listed.getGlyphOutline('Z'), listed.getGlyphOutline('A'));  // 'A' is slot 0

    // A font made for no code at all still hands out an (empty) outline.
    CharCodeArray none;
    Font empty(false, tolbrent::kFontFileTrueType, "Test", file.data(), file.size(), &none);
    ASSERT_NE(empty.getGlyphOutline('A'), nullptr);
    EXPECT_EQ(empty.getGlyphOutline('A')->getCompositeCount(), 0);
    EXPECT_EQ(empty.getAdvanceWidth('A'), 0.0f);
}

TEST(GlyphOutline, Type1CodesAreTheFontsOwnAndNotConverted) {
    Bytes pfa = type1Font(smallType1(), false);
    // 0xC1 is Aacute in the font's encoding (its Mac Roman code would be 0xE7).
    Font font(false, tolbrent::kFontFileType1, "Test", pfa.data(), pfa.size(), nullptr);
    ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
    EXPECT_EQ(font.getGlyphOutline(0xC1)->getCompositeCount(), 2);  // base and accent
    EXPECT_FLOAT_EQ(font.getAdvanceWidth(0xC1), 0.6f);
    EXPECT_EQ(font.getGlyphOutline(0xE7)->getCompositeCount(), 0);

    // The same with a code list: the code stays as given.
    CharCodeArray list = codes({'A', 0xC1});
    Font listed(false, tolbrent::kFontFileType1, "Test", pfa.data(), pfa.size(), &list);
    ASSERT_FALSE(listed.parseFailed) << listed.getErrorMessage();
    EXPECT_EQ(listed.charCodes[1], 0xC1);
    EXPECT_EQ(listed.getGlyphOutline(0xC1)->getCompositeCount(), 2);
    EXPECT_FLOAT_EQ(listed.getAdvanceWidth(0xC1), 0.6f);
}

TEST(GlyphOutline, FailedReadsKeepEmptySlotsAndRecordsAreReleasedOnce) {
    Bytes file = mappedFont();
    CharCodeArray list = codes({'A', 0xE9});
    Font font(true, tolbrent::kFontFileTrueType, "Test", file.data(), file.size(), &list);
    ASSERT_EQ(font.glyphs.count(), 2);
    font.parseFailed = 1;
    EXPECT_EQ(font.buildOutlines(), -1);
    EXPECT_EQ(font.glyphs.count(), 2);  // nothing was built from them
    EXPECT_EQ(font.getGlyphOutline('A')->getCompositeCount(), 0);
    EXPECT_EQ(font.getAdvanceWidth('A'), 0.0f);

    font.parseFailed = 0;
    EXPECT_EQ(font.buildOutlines(), 0);
    EXPECT_EQ(font.glyphs.count(), 0);
    EXPECT_EQ(font.glyphs.capacity(), 0);
    EXPECT_EQ(font.getGlyphOutline('A')->getCompositeCount(), 1);

    // A damaged file: the reader's error, and every slot empty.
    Bytes truncated(file.begin(), file.begin() + 40);
    Font broken(false, tolbrent::kFontFileTrueType, "Test", truncated.data(), truncated.size(),
                &list);
    EXPECT_TRUE(broken.parseFailed);
    for (const InputProfile2& outline : broken.outlines)
        EXPECT_EQ(outline.getCompositeCount(), 0);
}

TEST(GlyphOutline, AssignmentCopiesOutlinesAndWidths) {
    Bytes file = mappedFont();
    CharCodeArray list = codes({'A', 0xE9, 0x80});
    Font source(false, tolbrent::kFontFileTrueType, "Test Sans", file.data(), file.size(), &list);
    ASSERT_FALSE(source.parseFailed);
    Bytes pfa = type1Font(smallType1(), false);
    Font target(true, tolbrent::kFontFileType1, "Other", pfa.data(), pfa.size(), nullptr);
    target.setError("Stale.");
    ASSERT_GT(target.glyphs.count(), 0);

    target = source;
    EXPECT_EQ(target.fileKind, tolbrent::kFontFileTrueType);
    EXPECT_TRUE(target.fontName == "Test Sans");
    EXPECT_EQ(target.glyphs.count(), 0);
    EXPECT_EQ(target.parseFailed, 0);
    EXPECT_STREQ(target.getErrorMessage(), "Font parsed successfully.");
    ASSERT_EQ(target.slotCount(), 3);
    for (int code : {int('A'), 0xE9, 0x80}) {
        EXPECT_TRUE(*target.getGlyphOutline(code) == *source.getGlyphOutline(code)) << code;
        EXPECT_NE(target.getGlyphOutline(code), source.getGlyphOutline(code));
        EXPECT_EQ(target.getAdvanceWidth(code), source.getAdvanceWidth(code)) << code;
    }
}

TEST(GlyphOutline, FontFilesAreReadWholeFromTheirPath) {
    TestFolders folders;
    const std::string path = folders.root() + "/Test.ttf";
    const Bytes file = mappedFont();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    }
    ByteArray bytes;
    ASSERT_EQ(tolbrent::readFontFile(path.c_str(), bytes), 0);
    ASSERT_EQ(bytes.count(), int(file.size()));
    EXPECT_TRUE(std::equal(file.begin(), file.end(), bytes.data()));

    CharCodeArray list = codes({'A', 0xE9});
    Font font(false, tolbrent::kFontFileTrueType, "Test", path.c_str(), &list);
    ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
    EXPECT_TRUE(font.filePath == path.c_str());
    EXPECT_EQ(font.getGlyphOutline(0xE9)->getCompositeCount(), 1);

    // Nothing to read: no file, a folder, an empty path, and a path longer than a path can be
    // (it would have to be cut, possibly to another file's name).
    const std::string longPath =
        folders.root() + "/" + std::string(APath::kMaxLength, 'x') + ".ttf";
    for (const std::string& bad :
         {folders.root() + "/missing.ttf", folders.root(), std::string(), longPath}) {
        EXPECT_EQ(tolbrent::readFontFile(bad.c_str(), bytes), -1) << bad;
        EXPECT_EQ(bytes.count(), 0);
    }
    EXPECT_EQ(tolbrent::readFontFile(nullptr, bytes), -1);
}

// Fonts made from one file in a row read it from disk once; a file changed since is read anew.
TEST(GlyphOutline, FontsMadeFromOneFileReadItOnce) {
    TestFolders folders;
    const std::string path = folders.root() + "/Shared.ttf";
    auto write = [&](const Bytes& file) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    };
    write(trueTypeFont({Bytes(), simpleGlyph({{{0, 0}, {0, 100}, {100, 0}}})}, {100, 500},
                       cmapTable({cmapFormat4({{'A', 1}})})));
    const long before = tolbrent::FontFileCache::diskReads();
    CharCodeArray one = codes({'A'}), two = codes({'A', 'B'});
    Font first(false, tolbrent::kFontFileTrueType, "Test", path.c_str(), &one);
    Font second(false, tolbrent::kFontFileTrueType, "Test", path.c_str(), &two);
    Font third(false, tolbrent::kFontFileTrueType, "Test", path.c_str(), nullptr);
    EXPECT_EQ(tolbrent::FontFileCache::diskReads(), before + 1);
    for (const Font* font : {&first, &second, &third})
        EXPECT_FLOAT_EQ(font->getAdvanceWidth('A'), 0.5f);

    // Another file at the same path, one point longer.
    write(trueTypeFont({Bytes(), simpleGlyph({{{0, 0}, {0, 100}, {100, 0}, {50, -20}}})},
                       {100, 700}, cmapTable({cmapFormat4({{'A', 1}})})));
    Font fourth(false, tolbrent::kFontFileTrueType, "Test", path.c_str(), &one);
    EXPECT_EQ(tolbrent::FontFileCache::diskReads(), before + 2);
    EXPECT_FLOAT_EQ(fourth.getAdvanceWidth('A'), 0.7f);
}

}  // namespace
