// The readers' glyphs against FreeType's unscaled, unhinted outlines of the same installed
// fonts: same contours, same points, same advance widths; and the outlines built from them
// against FreeType's outline decomposition scaled to ems. Fonts that are not installed are
// skipped with a message. A run reads a sample of the installed fonts and glyphs (all the glyphs
// of the first font, a spread of the others); TOLBRENT_FONT_SWEEP=1 reads every one of them.

#include <cmath>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "font_test_support.h"
#include "text/true_type_font_parser.h"
#include "text/type1_font_parser.h"

namespace {

using fonttest::ReferenceFace;

// Reads the given glyph indices of an sfnt font, one slot each (slot codes start above the
// codes the reader treats specially).
void readGlyphsByIndex(const std::vector<uint8_t>& bytes, int kind, const IntArray& glyphs,
                       tolbrent::Font& font) {
    font.fileKind = kind;
    font.hasCharCodes = true;
    font.charCodes.removeAll();
    for (int i = 0; i < glyphs.count(); ++i)
        font.charCodes.append(uint16_t(256 + i));
    font.outlines.setCount(glyphs.count());
    font.advanceWidths.setCount(glyphs.count());
    for (int i = 0; i < glyphs.count(); ++i) {
        font.outlines[i].clear();
        font.advanceWidths[i] = 0;
    }
    tolbrent::TrueTypeFontParser parser(&font);
    parser.setGlyphOverride(&glyphs);
    parser.parseData(bytes.data(), bytes.size());
}

// Glyph indices to compare: all of them in the first fonts of a list, a spread in the others
// (each font starting at another offset), which keeps the whole comparison to a few seconds.
IntArray sampleGlyphs(int glyphCount, int fontIndex) {
    IntArray glyphs;
    const bool full = fonttest::fullFontSweep();
    const int step = fontIndex < (full ? 2 : 1) ? 1 : (full ? 5 : 23) + fontIndex % 3;
    for (int g = fontIndex % step; g < glyphCount && g < 65000; g += step)
        glyphs.append(g);
    return glyphs;
}

void compareSfntFonts(const std::vector<std::string>& installed, int kind, bool cubic) {
    const std::vector<std::string> fonts = fonttest::sampledFonts(installed, 10);
    int compared = 0;
    for (size_t f = 0; f < fonts.size(); ++f) {
        SCOPED_TRACE(fonts[f]);
        ReferenceFace reference(fonts[f]);
        ASSERT_TRUE(reference.ok());
        std::vector<uint8_t> bytes = testfonts::readFile(fonts[f]);
        IntArray glyphs = sampleGlyphs(reference.glyphCount(), int(f));
        tolbrent::Font font;
        readGlyphsByIndex(bytes, kind, glyphs, font);
        ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
        ASSERT_EQ(font.glyphs.count(), glyphs.count());
        EXPECT_EQ(font.unitsPerEm, reference.face()->units_per_EM);
        int failures = 0;
        for (int i = 0; i < glyphs.count() && failures < 5; ++i) {
            const int g = glyphs[i];
            const tolbrent::GlyphRecord& record = font.glyphs[i];
            ASSERT_TRUE(reference.load(g)) << "glyph " << g;
            bool same;
            std::string ours, theirs;
            if (cubic) {
                auto a = fonttest::cubicContours(record);
                auto b = reference.cubicContours();
                same = a == b;
                if (!same) ours = fonttest::describe(a), theirs = fonttest::describe(b);
            } else {
                auto a = fonttest::rawContours(record);
                auto b = reference.rawContours();
                // FreeType places the glyph so that its box starts at the "hmtx" side bearing.
                int shift = fonttest::trueTypeOriginShift(bytes, g);
                if (shift == fonttest::kCompositeShift) {
                    // One shift for the whole glyph, of a unit or two at most.
                    shift = !a.empty() && !a[0].empty() && !b.empty() && !b[0].empty()
                                ? a[0][0].x - b[0][0].x
                                : 0;
                    EXPECT_LE(std::abs(shift), 2) << "glyph " << g;
                }
                for (auto& contour : b) {
                    for (auto& point : contour)
                        point.x += shift;
                }
                same = a == b;
                if (!same) ours = fonttest::describe(a), theirs = fonttest::describe(b);
            }
            EXPECT_TRUE(same) << "glyph " << g << "\nours:\n" << ours << "FreeType:\n" << theirs;
            EXPECT_EQ(record.advanceWidth, reference.advance(g)) << "glyph " << g;
            if (!same || record.advanceWidth != reference.advance(g)) ++failures;
            ++compared;
        }
    }
    if (compared == 0) GTEST_SKIP() << "no installed fonts of this kind";
}

TEST(FontReference, TrueTypeGlyphsMatchFreeType) {
    auto fonts = fonttest::installedTrueTypeFonts();
    if (fonts.empty()) GTEST_SKIP() << "no TrueType fonts installed (fonts-dejavu-core)";
    compareSfntFonts(fonts, tolbrent::kFontFileTrueType, false);
}

TEST(FontReference, CffGlyphsMatchFreeType) {
    auto fonts = fonttest::installedCffFonts();
    if (fonts.empty()) GTEST_SKIP() << "no OpenType CFF fonts installed (fonts-urw-base35)";
    compareSfntFonts(fonts, tolbrent::kFontFileOpenType, true);
}

TEST(FontReference, Type1GlyphsMatchFreeType) {
    auto fonts = fonttest::installedType1Fonts();
    if (fonts.empty()) GTEST_SKIP() << "no Type 1 fonts installed (fonts-urw-base35)";
    int compared = 0;
    for (const std::string& path : fonttest::sampledFonts(fonts, 6)) {
        SCOPED_TRACE(path);
        ReferenceFace reference(path);
        ASSERT_TRUE(reference.ok());
        std::vector<uint8_t> bytes = testfonts::readFile(path);
        tolbrent::Font font(true, tolbrent::kFontFileType1, "", bytes.data(), bytes.size(),
                            nullptr);
        ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
        ASSERT_GT(font.glyphs.count(), 50);
        EXPECT_EQ(font.unitsPerEm, 1000);
        int failures = 0;
        for (const tolbrent::GlyphRecord& record : font.glyphs) {
            if (failures >= 5) break;
            int g = reference.glyphOfName(record.glyphName.c_str());
            ASSERT_TRUE(g > 0 || record.glyphName == ".notdef") << record.glyphName.c_str();
            ASSERT_TRUE(reference.load(g));
            auto a = fonttest::cubicContours(record);
            auto b = reference.cubicContours();
            EXPECT_TRUE(a == b) << record.glyphName.c_str() << "\nours:\n"
                                << fonttest::describe(a) << "FreeType:\n"
                                << fonttest::describe(b);
            // A charstring's width may carry a fraction (a "div" in hsbw, as Latin Modern's
            // have); FreeType gives unscaled advances in whole font units, rounded.
            const bool sameAdvance = std::abs(record.advanceWidth - reference.advance(g)) <= 0.5;
            EXPECT_TRUE(sameAdvance) << record.glyphName.c_str() << ": " << record.advanceWidth
                                     << " against " << reference.advance(g);
            if (!(a == b) || !sameAdvance) ++failures;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

// What a user types in Windows-1252 (and, above 255, in Unicode) must come out as the character
// typed: each code's slot shows the glyph that FreeType's Unicode character map gives for the
// character, read here through the glyph override. A wrong glyph is reported with the character
// whose glyph it shows, when it is one of those asked for.
void compareTypedCharacters(const std::vector<std::string>& fonts, int kind) {
    const auto characters = fonttest::windows1252Characters(32);
    ASSERT_GT(characters.size(), 200u);
    std::vector<std::pair<int, uint32_t>> typed = characters;
    for (uint32_t above : {0x0152u, 0x0160u, 0x20ACu, 0x2122u, 0x03A9u, 0x0416u, 0xFB01u})
        typed.emplace_back(int(above), above);
    tolbrent::CharCodeArray codes;
    for (auto [code, character] : typed)
        codes.append(uint16_t(code));

    for (const std::string& path : fonttest::sampledFonts(fonts, 4)) {
        SCOPED_TRACE(path);
        ReferenceFace reference(path);
        ASSERT_TRUE(reference.ok());
        std::vector<uint8_t> bytes = testfonts::readFile(path);
        IntArray expectedGlyphs;
        for (auto [code, character] : typed)
            expectedGlyphs.append(reference.glyphOfCharacter(character));
        tolbrent::Font expected;
        readGlyphsByIndex(bytes, kind, expectedGlyphs, expected);
        ASSERT_FALSE(expected.parseFailed) << expected.getErrorMessage();
        ASSERT_EQ(expected.buildOutlines(), 0);

        tolbrent::Font listed(false, kind, "", bytes.data(), bytes.size(), &codes);
        tolbrent::Font unlisted(false, kind, "", bytes.data(), bytes.size(), nullptr);
        for (const tolbrent::Font* font : {&listed, &unlisted}) {
            SCOPED_TRACE(font == &listed ? "with a code list" : "without a code list");
            ASSERT_FALSE(font->parseFailed) << font->getErrorMessage();
            std::string wrong;
            int wrongCount = 0;
            for (size_t i = 0; i < typed.size(); ++i) {
                const int code = typed[i].first;
                if (font == &unlisted && code > 255) continue;
                const InputProfile2& outline = *font->getGlyphOutline(code);
                const bool same = outline == expected.outlines[int(i)] &&
                                  font->getAdvanceWidth(code) == expected.advanceWidths[int(i)];
                if (same) continue;
                ++wrongCount;
                char line[160];
                std::snprintf(line, sizeof line, "  code %#x (U+%04X, glyph %d) shows", code,
                              unsigned(typed[i].second), expectedGlyphs[int(i)]);
                wrong += line;
                bool named = false;
                for (size_t j = 0; j < typed.size() && !named && outline.getCompositeCount() > 0;
                     ++j) {
                    if (expectedGlyphs[int(j)] != 0 && outline == expected.outlines[int(j)]) {
                        std::snprintf(line, sizeof line, " the glyph of U+%04X\n",
                                      unsigned(typed[j].second));
                        wrong += line;
                        named = true;
                    }
                }
                if (!named)
                    wrong += outline.getCompositeCount() > 0 ? " another glyph\n" : " nothing\n";
            }
            EXPECT_EQ(wrongCount, 0) << "characters that come out wrong:\n" << wrong;
        }
    }
}

TEST(FontReference, TypedTrueTypeCharactersAreFreeTypesGlyphs) {
    auto fonts = fonttest::installedTrueTypeFonts();
    if (fonts.empty()) GTEST_SKIP() << "no TrueType fonts installed (fonts-dejavu-core)";
    compareTypedCharacters(fonts, tolbrent::kFontFileTrueType);
}

TEST(FontReference, TypedCffCharactersAreFreeTypesGlyphs) {
    auto fonts = fonttest::installedCffFonts();
    if (fonts.empty()) GTEST_SKIP() << "no OpenType CFF fonts installed (fonts-urw-base35)";
    compareTypedCharacters(fonts, tolbrent::kFontFileOpenType);
}

// Every slot's outline is closed, made of pieces joined end to start, and, when it is the only
// piece of its contour, marked closed itself.
void expectClosedContours(const InputProfile2& outline, const std::string& what) {
    for (const CompositeCurve2& composite : outline.composites()) {
        EXPECT_TRUE(composite.isClosed()) << what;
        const int n = composite.getCurveCount();
        for (int k = 0; k < n; ++k) {
            const Curve2& curve = *composite.getCurve(k);
            EXPECT_EQ(curve.hasFlag(Curve2::AttachedHead), k > 0) << what << " piece " << k;
            EXPECT_EQ(curve.hasFlag(Curve2::AttachedTail), k < n - 1) << what << " piece " << k;
            EXPECT_EQ(curve.hasFlag(Curve2::Closed), n == 1) << what << " piece " << k;
        }
    }
}

// Builds the outlines of a sample of an sfnt font's glyphs and compares each with FreeType's
// decomposition of the glyph in ems. Quadratic outlines allow half a font unit: FreeType puts
// the implied point between two control points on whole units.
void compareSfntOutlines(const std::vector<std::string>& fonts, int kind, bool quadratic) {
    int compared = 0;
    for (size_t f = 0; f < fonts.size() && f < 3; ++f) {
        SCOPED_TRACE(fonts[f]);
        ReferenceFace reference(fonts[f]);
        ASSERT_TRUE(reference.ok());
        std::vector<uint8_t> bytes = testfonts::readFile(fonts[f]);
        IntArray glyphs;
        const int step = fonttest::fullFontSweep() ? 3 : 7;
        for (int g = int(f) % step; g < reference.glyphCount() && g < 65000; g += step)
            glyphs.append(g);
        tolbrent::Font font;
        readGlyphsByIndex(bytes, kind, glyphs, font);
        ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
        ASSERT_EQ(font.glyphs.count(), glyphs.count());

        // FreeType's placement of each TrueType glyph, found from the records while they exist.
        std::vector<int> shifts(size_t(glyphs.count()), 0);
        std::vector<long> advances(size_t(glyphs.count()));
        for (int i = 0; i < glyphs.count(); ++i) {
            advances[i] = font.glyphs[i].advanceWidth;
            if (!quadratic) continue;
            int shift = fonttest::trueTypeOriginShift(bytes, glyphs[i]);
            if (shift == fonttest::kCompositeShift) {
                ASSERT_TRUE(reference.load(glyphs[i]));
                auto a = fonttest::rawContours(font.glyphs[i]);
                auto b = reference.rawContours();
                shift = !a.empty() && !a[0].empty() && !b.empty() && !b[0].empty()
                            ? a[0][0].x - b[0][0].x
                            : 0;
            }
            shifts[i] = shift;
        }

        ASSERT_EQ(font.buildOutlines(), 0);
        EXPECT_EQ(font.glyphs.count(), 0);
        const double scale = 1.0 / font.unitsPerEm;
        const double tolerance = (quadratic ? 0.5 : 0.0) * scale + 1e-12;
        int failures = 0;
        for (int i = 0; i < glyphs.count() && failures < 5; ++i) {
            const int g = glyphs[i];
            ASSERT_TRUE(reference.load(g)) << "glyph " << g;
            const InputProfile2& outline = font.outlines[i];
            auto ours = fonttest::emContours(outline);
            auto theirs = reference.emContours(scale, shifts[i]);
            std::string why;
            const bool same = fonttest::sameEmContours(ours, theirs, tolerance, &why);
            EXPECT_TRUE(same) << "glyph " << g << ": " << why << "\nours:\n"
                              << fonttest::describe(ours) << "FreeType:\n"
                              << fonttest::describe(theirs);
            expectClosedContours(outline, "glyph " + std::to_string(g));
            EXPECT_FLOAT_EQ(font.advanceWidths[i], float(advances[i] * scale)) << "glyph " << g;
            if (!same) ++failures;
            ++compared;
        }
    }
    if (compared == 0) GTEST_SKIP() << "no installed fonts of this kind";
}

TEST(FontReference, TrueTypeOutlinesMatchFreeTypeInEms) {
    auto fonts = fonttest::installedTrueTypeFonts();
    if (fonts.empty()) GTEST_SKIP() << "no TrueType fonts installed (fonts-dejavu-core)";
    compareSfntOutlines(fonts, tolbrent::kFontFileTrueType, true);
}

TEST(FontReference, CffOutlinesMatchFreeTypeInEms) {
    auto fonts = fonttest::installedCffFonts();
    if (fonts.empty()) GTEST_SKIP() << "no OpenType CFF fonts installed (fonts-urw-base35)";
    compareSfntOutlines(fonts, tolbrent::kFontFileOpenType, false);
}

TEST(FontReference, Type1OutlinesMatchFreeTypeInEms) {
    auto fonts = fonttest::installedType1Fonts();
    if (fonts.empty()) GTEST_SKIP() << "no Type 1 fonts installed (fonts-urw-base35)";
    int compared = 0;
    for (size_t f = 0; f < fonts.size() && f < 3; ++f) {
        const std::string& path = fonts[f];
        SCOPED_TRACE(path);
        ReferenceFace reference(path);
        ASSERT_TRUE(reference.ok());
        std::vector<uint8_t> bytes = testfonts::readFile(path);
        tolbrent::Font font(true, tolbrent::kFontFileType1, "", bytes.data(), bytes.size(),
                            nullptr);
        ASSERT_FALSE(font.parseFailed) << font.getErrorMessage();
        // Each code's glyph: the last record of the code has the slot.
        std::vector<std::string> names(256);
        std::vector<long> advances(256, 0);
        for (const tolbrent::GlyphRecord& record : font.glyphs) {
            if (record.charCode < 0 || record.charCode > 255) continue;
            names[record.charCode] = record.glyphName.c_str();
            advances[record.charCode] = record.advanceWidth;
        }
        ASSERT_EQ(font.buildOutlines(), 0);
        int failures = 0;
        for (int code = 0; code < 256 && failures < 5; ++code) {
            if (names[code].empty()) continue;
            const int g = reference.glyphOfName(names[code].c_str());
            ASSERT_TRUE(reference.load(g)) << names[code];
            // Type 1 codes are the font's own: no conversion on the way to the slot.
            const InputProfile2* outline = font.getGlyphOutline(code);
            ASSERT_EQ(outline, &font.outlines[code]);
            auto ours = fonttest::emContours(*outline);
            auto theirs = reference.emContours(1.0 / 1000);
            std::string why;
            const bool same = fonttest::sameEmContours(ours, theirs, 1e-12, &why);
            EXPECT_TRUE(same) << names[code] << ": " << why << "\nours:\n"
                              << fonttest::describe(ours) << "FreeType:\n"
                              << fonttest::describe(theirs);
            expectClosedContours(*outline, names[code]);
            EXPECT_FLOAT_EQ(font.getAdvanceWidth(code), float(advances[code] / 1000.0));
            if (!same) ++failures;
            ++compared;
        }
    }
    EXPECT_GT(compared, 0);
}

}  // namespace
