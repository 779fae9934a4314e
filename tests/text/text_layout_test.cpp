// Text layout against the installed font files: line widths are the sums of the characters'
// screen-font advances plus tracking and kerning, baselines step by the leadings, lines wrap at
// the wrap width and align, and hit points give back the characters they were taken from.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fonts/screen_font.h"
#include "tests/support/installed_test_fonts.h"
#include "tests/text/text_block_support.h"
#include "text/font_catalogue.h"
#include "text/orvik_text_manager.h"
#include "text/text_block.h"
#include "text/text_layout.h"

namespace {

struct RunLook {
    const char* font = "DejaVu Sans";
    double size = 40.0;
    int alignment = 0;
    double spacing = 0.0;
    double kerning = 0.0;
};

class TextLayout : public ::testing::Test {
  protected:
    void SetUp() override {
        getFontList().deleteAll();
        OrvikTextManager manager;
        manager.buildFontList(nullptr, true);
    }
    void TearDown() override { getFontList().deleteAll(); }

    // A block whose characters take the runs given by the digits of `runs` (all run 0 when
    // empty); \r in the text is a paragraph break.
    TextBlock* makeBlock(const std::string& text, const std::vector<RunLook>& looks,
                         const std::string& runs = "") {
        auto* block = new TextBlock(&scene, "Layout Block");
        for (const RunLook& look : looks) {
            TextAttr* run = block->addAttr();
            run->Name = look.font;
            run->Size = look.size;
            run->Alignment = look.alignment;
            run->Spacing = look.spacing;
            run->Kerning = look.kerning;
            run->EmWidth = run->measureEmWidth();
        }
        for (size_t i = 0; i < text.size(); ++i)
            textblocks::appendText(*block, text.substr(i, 1), runs.empty() ? 0 : runs[i] - '0');
        return block;
    }

    // The advance of a character read independently from the font file's screen font.
    static int advanceOf(const char* font, double size, int code) {
        bool found = false;
        const int index = findInstalledFont(font, found);
        EXPECT_TRUE(found) << font;
        const InstalledFont& entry = *getFontList()[index];
        auto screen = platform::fonts::ScreenFont::create(entry.faceName.c_str(), -int(size),
                                                          entry.weight, entry.italic != 0);
        return screen ? screen->charWidth(code) : 0;
    }

    static int emOf(const char* font, double size) { return advanceOf(font, size, 'M'); }

    // The width breaking gives a word: each character's advance plus tracking and kerning,
    // truncated after each.
    static int wordWidth(const std::string& word, const RunLook& look) {
        double width = 0;
        for (unsigned char c : word) {
            const double extra = (look.spacing + look.kerning) * emOf(look.font, look.size) * 0.001;
            width = int(width + advanceOf(look.font, look.size, c) + extra);
        }
        return int(width);
    }

    static std::unique_ptr<platform::fonts::ScreenFont> screenFont(const char* font, double size) {
        bool found = false;
        const InstalledFont& entry = *getFontList()[findInstalledFont(font, found)];
        return platform::fonts::ScreenFont::create(entry.faceName.c_str(), -int(size), entry.weight,
                                                   entry.italic != 0);
    }

    SceneX scene;
    TextAttr fallback;
};

TEST_F(TextLayout, LineWidthsAreTheSumsOfTheFontsAdvances) {
    REQUIRE_TEST_FONT_PACKAGES();
    const RunLook sans{"DejaVu Sans", 40};
    const RunLook serif{"Liberation Serif", 60};
    const RunLook tracked{"Liberation Sans", 36, 0, 50, 30};
    struct Case {
        const char* label;
        std::string text;
        std::vector<RunLook> runs;
        std::string runIndices;
        int expectedWidth;
    };
    const Case cases[] = {
        {"one font",
         "Hello World",
         {sans},
         "",
         wordWidth("Hello", sans) + advanceOf("DejaVu Sans", 40, ' ') + wordWidth("World", sans)},
        {"mixed fonts and sizes",
         "AbCd",
         {sans, serif},
         "0011",
         wordWidth("Ab", sans) + wordWidth("Cd", serif)},
        {"tracking and kerning", "Tracked", {tracked}, "", wordWidth("Tracked", tracked)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TextBlock* block = makeBlock(c.text, c.runs, c.runIndices);
        LineTable lines;
        layoutTextBlock(*block, lines, 5000, fallback);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].width, c.expectedWidth);
        EXPECT_GT(lines[0].width, 0);
        // Left-aligned characters stand one after the other from the left edge of the wrap width.
        double x = 0;
        for (int i = 0; i < block->getCharCount(); ++i) {
            EXPECT_NEAR(block->getChar(i)->CharPosX, x + 2.5 - 5000 * 0.5, 0.01) << i;
            x = int(x + block->getChar(i)->CharWidth);
        }
    }
}

TEST_F(TextLayout, CharacterTheFontLacksMeasuresAsItsMissingGlyphBox) {
    REQUIRE_TEST_FONT_PACKAGES();
    TextBlock* block = makeBlock("a?z", {RunLook{"DejaVu Sans", 40}});
    const int missing = 0x4E2D;  // a CJK character DejaVu Sans does not hold
    block->getChar(1)->Char = missing;
    LineTable lines;
    layoutTextBlock(*block, lines, 5000, fallback);
    const int box = advanceOf("DejaVu Sans", 40, missing);
    EXPECT_GT(box, 0);
    EXPECT_EQ(lines[0].width,
              advanceOf("DejaVu Sans", 40, 'a') + box + advanceOf("DejaVu Sans", 40, 'z'));
}

TEST_F(TextLayout, BaselinesStepByTheLargestLeadingOfEachLine) {
    REQUIRE_TEST_FONT_PACKAGES();
    const RunLook small{"DejaVu Sans", 20};
    const RunLook large{"Liberation Serif", 50};
    // Line 0 holds both sizes; line 1 is an empty paragraph in the large run; line 2 the small.
    TextBlock* block = makeBlock("ab\r\rc", {small, large}, "01110");
    LineTable lines;
    layoutTextBlock(*block, lines, 2000, fallback);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].leading, 60.0);  // 1.2 x 50, the larger of the line
    EXPECT_EQ(lines[1].start, 3);
    EXPECT_EQ(lines[1].width, 0);
    EXPECT_EQ(lines[1].leading, 60.0);  // the second return's run
    EXPECT_EQ(lines[2].start, 4);
    // The paragraph's first word sets the line's leading, not the return before it.
    EXPECT_EQ(lines[2].leading, 24.0);
    auto largeFont = screenFont("Liberation Serif", 50);
    ASSERT_NE(largeFont, nullptr);
    EXPECT_EQ(lines[1].ascent, largeFont->metrics().ascent);
    EXPECT_EQ(lines[1].paragraphStart, 1);
    EXPECT_EQ(block->getChar(0)->CharPosY, 60.0);
    EXPECT_EQ(block->getChar(1)->CharPosY, 60.0);
    EXPECT_EQ(block->getChar(4)->CharPosY, 144.0);
    EXPECT_EQ(layoutTextHeight(lines),
              144 + std::max({lines[0].descent, lines[1].descent, lines[2].descent}));
}

TEST_F(TextLayout, WordsWrapAtTheWidthAndALongWordKeepsItsOwnLine) {
    REQUIRE_TEST_FONT_PACKAGES();
    const RunLook run{"DejaVu Sans", 30};
    const int longWord = wordWidth("Extraordinarily", run);
    const int wrap = longWord / 2;  // narrower than the long word
    TextBlock* block = makeBlock("Extraordinarily big   text", {run});
    LineTable lines;
    layoutTextBlock(*block, lines, wrap, fallback);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].start, 0);
    EXPECT_EQ(lines[0].width, longWord);  // the trailing space does not count
    EXPECT_EQ(lines[1].start, 16);
    EXPECT_EQ(lines[1].width, wordWidth("big", run));  // three trailing spaces dropped
    EXPECT_EQ(lines[1].paragraphStart, 0);
    EXPECT_EQ(lines[2].start, 22);
    EXPECT_EQ(lines[2].width, wordWidth("text", run));
    EXPECT_EQ(block->getChar(16)->CharPosY, 36 + 36);
}

TEST_F(TextLayout, RightAndCentredLinesStandAtTheirOffsets) {
    REQUIRE_TEST_FONT_PACKAGES();
    struct Case {
        int alignment;
        int wrap;
    };
    for (const Case c : {Case{1, 600}, Case{2, 600}, Case{1, 601}, Case{2, 333}}) {
        SCOPED_TRACE(c.alignment * 10000 + c.wrap);
        const RunLook run{"Liberation Sans", 32, c.alignment};
        TextBlock* block = makeBlock("Top\rBottom line", {run});
        LineTable lines;
        layoutTextBlock(*block, lines, c.wrap, fallback);
        ASSERT_EQ(lines.size(), 2u);
        for (int k = 0; k < 2; ++k) {
            const int width = lines[k].width;
            const int expected =
                c.alignment == 1 ? int((c.wrap - width - 5) * 0.5) : c.wrap - width - 5;
            EXPECT_EQ(lines[k].xOffset, expected) << k;
            EXPECT_NEAR(block->getChar(lines[k].start == 0 ? 0 : 4)->CharPosX,
                        expected + 2.5 - c.wrap * 0.5, 0.01);
        }
        EXPECT_EQ(lines[1].width, wordWidth("Bottom", run) + advanceOf("Liberation Sans", 32, ' ') +
                                      wordWidth("line", run));
    }
}

TEST_F(TextLayout, JustifiedLinesFillTheWidthButNotTheParagraphsLast) {
    REQUIRE_TEST_FONT_PACKAGES();
    for (int alignment : {3, 4}) {
        SCOPED_TRACE(alignment);
        const RunLook run{"DejaVu Sans", 24, alignment};
        const int wrap = wordWidth("one two", run) + 40;
        TextBlock* block = makeBlock("one two three four\rsolo", {run});
        LineTable lines;
        layoutTextBlock(*block, lines, wrap, fallback);
        ASSERT_GE(lines.size(), 3u);
        double filled = 0;
        for (int i = lines[0].start; i < lines[1].start - 1; ++i)
            filled = int(filled + block->getChar(i)->CharWidth);
        EXPECT_EQ(int(filled), wrap - 5);
        // The last line of the paragraph ("solo" after the return) is justified only by 4,
        // which spreads the room between its letters.
        const int solo = int(lines.size()) - 1;
        double soloWidth = 0;
        for (int i = lines[solo].start; i < block->getCharCount(); ++i)
            soloWidth = int(soloWidth + block->getChar(i)->CharWidth);
        if (alignment == 4)
            EXPECT_EQ(int(soloWidth), wrap - 5);
        else
            EXPECT_EQ(int(soloWidth), wordWidth("solo", run));
    }
}

TEST_F(TextLayout, EmptyBlockHasOneLineFromASpaceOfTheDefaultRun) {
    REQUIRE_TEST_FONT_PACKAGES();
    TextBlock* block = makeBlock("", {});
    fallback.Name = "Liberation Serif";
    fallback.Size = 50;
    fallback.Alignment = 2;
    fallback.makeScreenFont();
    LineTable lines;
    layoutTextBlock(*block, lines, 400, fallback);
    ASSERT_EQ(lines.size(), 1u);
    auto font = screenFont("Liberation Serif", 50);
    EXPECT_EQ(lines[0].ascent, font->metrics().ascent);
    EXPECT_EQ(lines[0].leading, 60.0);
    EXPECT_EQ(lines[0].width, 0);
    EXPECT_EQ(lines[0].xOffset, 395);
    EXPECT_EQ(textIndexAtPoint(*block, lines, 10, 10, false), 0);
}

TEST_F(TextLayout, HitPointsGiveBackTheCharactersTheyWereTakenFrom) {
    REQUIRE_TEST_FONT_PACKAGES();
    for (int alignment : {0, 1, 2}) {
        SCOPED_TRACE(alignment);
        const RunLook run{"DejaVu Sans", 28, alignment};
        TextBlock* block = makeBlock("Caret walks\rover two lines", {run});
        LineTable lines;
        std::vector<PlacedChar> placed;
        layoutTextBlock(*block, lines, 300, fallback,
                        [&](const PlacedChar& p) { placed.push_back(p); });
        ASSERT_EQ(int(placed.size()), block->getCharCount());
        int top = 0;
        std::vector<int> tops;
        for (const LineInfo& line : lines) {
            tops.push_back(top);
            top += int(line.leading);
        }
        for (const PlacedChar& p : placed) {
            const double width = block->getChar(p.index)->CharWidth;
            if (width < 2) continue;  // returns and other zero-width characters
            const int y = tops[p.line] + 5;
            EXPECT_EQ(textIndexAtPoint(*block, lines, p.x + 0, y, false), p.index) << p.index;
            EXPECT_EQ(textIndexAtPoint(*block, lines, p.x + int(width) - 1, y, false), p.index + 1)
                << p.index;
        }
        const int end = block->getCharCount();
        EXPECT_EQ(textIndexAtPoint(*block, lines, 5, -3, false), 0);
        EXPECT_EQ(textIndexAtPoint(*block, lines, 5, top + 10, false), end);
        // Right of the first line's end: its return with a drag, the return itself without.
        EXPECT_EQ(textIndexAtPoint(*block, lines, 1000, tops[0] + 5, true), lines[1].start);
        EXPECT_EQ(textIndexAtPoint(*block, lines, 1000, tops[0] + 5, false), 11);
        EXPECT_EQ(textIndexAtPoint(*block, lines, -50, tops[1] + 5, false), lines[1].start);
    }
}

TEST_F(TextLayout, BadSizesWidthsAndMissingFontsKeepTheText) {
    REQUIRE_TEST_FONT_PACKAGES();
    struct Case {
        double size;
        int wrap;
    };
    for (const Case c : {Case{0, 300}, Case{-12, 300}, Case{30, 0}, Case{30, -200}}) {
        SCOPED_TRACE(c.size * 1000 + c.wrap);
        const RunLook run{"DejaVu Sans", c.size};
        TextBlock* block = makeBlock("two words", {run});
        LineTable lines;
        layoutTextBlock(*block, lines, c.wrap, fallback);
        ASSERT_FALSE(lines.empty());
        EXPECT_LE(lines.size(), 2u);
        EXPECT_EQ(block->getCharCount(), 9);
        if (c.wrap <= 0) {
            ASSERT_EQ(lines.size(), 2u);  // every word that does not start a line wraps
            EXPECT_EQ(lines[1].start, 4);
        }
    }
    // A run naming no installed font falls back to the first installed one.
    TextBlock* unknown = makeBlock("xyz", {RunLook{"No Such Font", 30}});
    LineTable lines;
    layoutTextBlock(*unknown, lines, 300, fallback);
    EXPECT_EQ(unknown->getAttr(0)->Index, 0);
    EXPECT_GT(lines[0].width, 0);
}

TEST(TextLayoutWithoutFonts, CharactersMeasureZeroWide) {
    textblocks::EmptyCatalogue none;
    SceneX scene;
    auto* block = new TextBlock(&scene, "Bare");
    block->addAttr();
    textblocks::appendText(*block, "ab c\rd");
    TextAttr fallback;
    LineTable lines;
    layoutTextBlock(*block, lines, 300, fallback);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].width, 0);
    EXPECT_EQ(lines[0].height, 0);
    for (int i = 0; i < block->getCharCount(); ++i)
        EXPECT_EQ(block->getChar(i)->CharWidth, 0.0);
    // Placeholders and line feeds are stepped over rather than looping for ever.
    textblocks::appendText(*block, "\x01\n e");
    layoutTextBlock(*block, lines, 300, fallback);
    EXPECT_EQ(lines.size(), 2u);
}

}  // namespace
