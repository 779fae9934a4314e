#include "platform/fonts/screen_font.h"

#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <string>

#include "tests/support/installed_test_fonts.h"

namespace {

using platform::fonts::ScreenFont;

std::string fileName(const ScreenFont& font) {
    return font.file().substr(font.file().rfind('/') + 1);
}

TEST(ScreenFont, FacesAreFoundByFamilyFullNameOrSubstitute) {
    REQUIRE_TEST_FONT_PACKAGES();
    struct Case {
        const char* face;
        int weight;
        bool italic;
        const char* file;
    } cases[] = {
        {"Liberation Sans", 400, false, "LiberationSans-Regular.ttf"},
        {"liberation sans", 700, false, "LiberationSans-Bold.ttf"},
        {"Liberation Serif", 400, true, "LiberationSerif-Italic.ttf"},
        {"Liberation Serif", 800, true, "LiberationSerif-BoldItalic.ttf"},
        // A full name picks its face whatever the weight asked for.
        {"DejaVu Sans Bold", 400, false, "DejaVuSans-Bold.ttf"},
        {"C059 Bold Italic", 400, false, "C059-BdIta.otf"},
        {"URW Bookman", 400, false, "URWBookman-Light.otf"},
        // Italic asked of a full name takes the italic of the same weight in its family ...
        {"URW Bookman Light", 400, true, "URWBookman-LightItalic.otf"},
        // ... or slants the face itself when the family has none.
        {"DejaVu Sans Bold", 400, true, "DejaVuSans-Bold.ttf"},
        // Classic names through the configuration's aliases.
        {"Times New Roman", 400, false, "LiberationSerif-Regular.ttf"},
        {"Arial", 700, false, "LiberationSans-Bold.ttf"},
    };
    for (const Case& c : cases) {
        auto font = ScreenFont::create(c.face, -20, c.weight, c.italic);
        ASSERT_TRUE(font) << c.face;
        EXPECT_EQ(fileName(*font), c.file) << c.face << " " << c.weight << " " << c.italic;
    }
    // An unknown name still gets an installed TrueType or OpenType face.
    auto unknown = ScreenFont::create("No Such Face Anywhere", -20, 400, false);
    ASSERT_TRUE(unknown);
    EXPECT_NE(fileName(*unknown).find(".t"), std::string::npos);
}

TEST(ScreenFont, CharacterHeightIsTheEm) {
    REQUIRE_TEST_FONT_PACKAGES();
    auto font = ScreenFont::create("Liberation Sans", -72, 400, false);
    ASSERT_TRUE(font);
    const auto& m = font->metrics();
    EXPECT_EQ(font->pixelsPerEm(), 72);
    // Liberation Sans: Windows ascent 1854, descent 434, 2048 units per em.
    EXPECT_EQ(m.ascent, int(std::lround(1854 * 72 / 2048.0)));
    EXPECT_EQ(m.descent, int(std::lround(434 * 72 / 2048.0)));
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_EQ(m.internalLeading, m.height - 72);
    EXPECT_GT(m.maxCharWidth, m.averageCharWidth);
    EXPECT_GT(m.averageCharWidth, 0);
    EXPECT_EQ(m.weight, 400);
    EXPECT_FALSE(m.italic);
    // "M" advances 1706 units: 59.98 pixels, hinted to whole pixels.
    EXPECT_NEAR(font->charWidth('M'), 1706 * 72 / 2048.0, 1.0);
}

TEST(ScreenFont, CellHeightIsAscentPlusDescent) {
    REQUIRE_TEST_FONT_PACKAGES();
    for (const char* face : {"DejaVu Sans", "Liberation Serif", "Nimbus Sans", "P052"}) {
        for (int cell : {11, 16, 40, 200}) {
            auto font = ScreenFont::create(face, cell, 400, false);
            ASSERT_TRUE(font) << face;
            const auto& m = font->metrics();
            EXPECT_EQ(m.ascent + m.descent, cell) << face << " " << cell;
            EXPECT_EQ(m.height, cell);
            EXPECT_GT(m.ascent, m.descent) << face << " " << cell;
            EXPECT_LE(font->pixelsPerEm(), cell) << face;
            EXPECT_GE(font->pixelsPerEm(), cell * 2 / 3) << face;
        }
    }
}

TEST(ScreenFont, WidthsArePositiveAndBoldTextIsNotNarrower) {
    REQUIRE_TEST_FONT_PACKAGES();
    for (const char* face : {"DejaVu Sans", "DejaVu Sans Mono", "Liberation Serif", "C059"}) {
        auto regular = ScreenFont::create(face, -24, 400, false);
        auto bold = ScreenFont::create(face, -24, 700, false);
        ASSERT_TRUE(regular && bold) << face;
        EXPECT_NE(regular->file(), bold->file()) << face;
        // A bold face may draw a character or two narrower; a line of text is not narrower.
        int widths[95], boldWidths[95];
        regular->charWidths(32, 126, widths);
        bold->charWidths(32, 126, boldWidths);
        int total = 0, boldTotal = 0;
        for (int i = 0; i < 95; ++i) {
            EXPECT_GT(widths[i], 0) << face << " " << char(32 + i);
            EXPECT_GT(boldWidths[i], 0) << face << " " << char(32 + i);
            total += widths[i];
            boldTotal += boldWidths[i];
        }
        EXPECT_GE(boldTotal, total) << face;
        EXPECT_GE(bold->metrics().averageCharWidth, regular->metrics().averageCharWidth) << face;
    }
}

TEST(ScreenFont, BoldAskedOfARegularOnlyFaceIsEmboldened) {
    REQUIRE_TEST_FONT_PACKAGES();
    auto regular = ScreenFont::create("Standard Symbols PS", -30, 400, false);
    auto bold = ScreenFont::create("Standard Symbols PS", -30, 700, false);
    ASSERT_TRUE(regular && bold);
    EXPECT_EQ(regular->file(), bold->file());
    EXPECT_EQ(bold->metrics().weight, 700);
    EXPECT_EQ(bold->metrics().overhang, 1);
    EXPECT_EQ(regular->metrics().overhang, 0);
    EXPECT_EQ(bold->metrics().maxCharWidth, regular->metrics().maxCharWidth + 1);
    for (int code : {97, 83, 49, 0xB1})
        EXPECT_EQ(bold->charWidth(code), regular->charWidth(code) + 1) << code;
}

TEST(ScreenFont, SingleByteCodesAreWindows1252) {
    REQUIRE_TEST_FONT_PACKAGES();
    auto font = ScreenFont::create("Liberation Sans", -40, 400, false);
    ASSERT_TRUE(font);
    const std::pair<int, int> same[] = {
        {0x80, 0x20AC}, {0x85, 0x2026}, {0x99, 0x2122}, {0x9F, 0x0178}, {0xE9, 0xE9}};
    for (const auto& [code, unicode] : same) {
        EXPECT_EQ(platform::fonts::unicodeOfWindows1252(code), unicode);
        EXPECT_EQ(font->charWidth(code), font->charWidth(unicode)) << code;
    }
    // The ellipsis is three dots wide, far wider than the missing-glyph box is narrow.
    EXPECT_GT(font->charWidth(0x85), font->charWidth('.') * 2);
}

TEST(ScreenFont, AdvancesMatchTheFontsOwnRoundedToPixels) {
    REQUIRE_TEST_FONT_PACKAGES();
    // FreeType's unhinted advances as the reference: hinting moves them by at most a pixel.
    auto font = ScreenFont::create("DejaVu Serif", -17, 400, false);
    ASSERT_TRUE(font);
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, font->file().c_str(), 0, &face), 0);
    FT_Set_Pixel_Sizes(face, 0, 17);
    for (int code = 33; code < 127; ++code) {
        ASSERT_EQ(FT_Load_Char(face, FT_ULong(code), FT_LOAD_NO_HINTING), 0);
        const double exact = face->glyph->linearHoriAdvance / 65536.0;
        EXPECT_NEAR(font->charWidth(code), exact, 1.0) << char(code);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

}  // namespace
