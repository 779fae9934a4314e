// Attribute runs and characters: defaults, comparison, their keyword blocks, and the screen fonts
// the runs make from the installed-font catalogue.

#include <gtest/gtest.h>

#include <string>

#include "platform/fonts/screen_font.h"
#include "tests/support/installed_test_fonts.h"
#include "tests/text/text_block_support.h"
#include "text/font_catalogue.h"
#include "text/orvik_text_manager.h"
#include "text/text_attr.h"
#include "text/text_char.h"

using textblocks::readInto;

namespace {

TEST(TextAttr, AutomaticLeadingIsComputedButKeptInTheFile) {
    textblocks::EmptyCatalogue catalogue;
    TextAttr run;
    EXPECT_TRUE(run.hasAutoLeading());
    EXPECT_DOUBLE_EQ(run.getLeading(), 86.4);
    EXPECT_DOUBLE_EQ(run.getNegatedLeading(), -86.4);

    TextAttr read;
    read.Leading = 12.0;
    ASSERT_EQ(readInto(read, "Size 50\nLeading -1000\nend TextAttr\n"), 0);
    EXPECT_DOUBLE_EQ(read.getLeading(), 60.0);
    EXPECT_DOUBLE_EQ(read.getNegatedLeading(), -60.0);
    EXPECT_NE(textblocks::blockText(read).find("Leading -1000\n"), std::string::npos);

    // A set leading is answered as it is by both, never negated.
    read.Leading = 30.0;
    EXPECT_DOUBLE_EQ(read.getLeading(), 30.0);
    EXPECT_DOUBLE_EQ(read.getNegatedLeading(), 30.0);
}

TEST(TextAttr, EqualityLeavesOutTheDisplayNameIndexAndEmWidth) {
    textblocks::EmptyCatalogue catalogue;
    struct Case {
        const char* change;
        void (*apply)(TextAttr&);
        bool equal;
    };
    const Case cases[] = {
        {"DisplayName", [](TextAttr& a) { a.DisplayName = "Title"; }, true},
        {"Index", [](TextAttr& a) { a.Index = 7; }, true},
        {"EmWidth", [](TextAttr& a) { a.EmWidth = 40; }, true},
        {"Name", [](TextAttr& a) { a.Name = "Times New Roman "; }, false},
        {"Alignment", [](TextAttr& a) { a.Alignment = TextAttr::kAlignRight; }, false},
        {"Size", [](TextAttr& a) { a.Size = 72.5; }, false},
        {"Leading", [](TextAttr& a) { a.Leading = 86.4; }, false},
        {"Spacing", [](TextAttr& a) { a.Spacing = 1; }, false},
        {"WidthScale", [](TextAttr& a) { a.WidthScale = 90; }, false},
        {"HeightScale", [](TextAttr& a) { a.HeightScale = 90; }, false},
        {"BaseShift", [](TextAttr& a) { a.BaseShift = -2; }, false},
        {"Kerning", [](TextAttr& a) { a.Kerning = 5; }, false},
    };
    for (const Case& c : cases) {
        TextAttr a, b;
        c.apply(b);
        EXPECT_EQ(a == b, c.equal) << c.change;
    }
}

TEST(TextAttr, CopiesTakeTheFieldsEqualityLeavesOut) {
    textblocks::EmptyCatalogue catalogue;
    TextAttr run;
    run.DisplayName = "Title";
    run.Index = 7;
    run.EmWidth = 40;
    run.Kerning = 5;
    TextAttr built(run);
    TextAttr assigned;
    assigned = run;
    for (const TextAttr* copy : {&built, &assigned}) {
        EXPECT_EQ(copy->DisplayName, run.DisplayName);
        EXPECT_EQ(copy->Index, 7);
        EXPECT_EQ(copy->EmWidth, 40);
        EXPECT_EQ(copy->Kerning, 5);
    }
}

TEST(TextAttr, KeywordBlockRoundTripsEveryPersistentField) {
    textblocks::EmptyCatalogue catalogue;
    TextAttr run;
    run.DisplayName = "Headline \"bold\"";
    run.Name = "Liberation Serif Bold";
    run.Index = 12;
    run.Alignment = TextAttr::kAlignJustifyAll;
    run.Size = 36.25;
    run.Leading = 40.5;
    run.Spacing = 25;
    run.WidthScale = 80;
    run.HeightScale = 120;
    run.BaseShift = -3.5;
    run.Kerning = 12;
    run.EmWidth = 33;

    const std::string text = textblocks::blockText(run);
    EXPECT_EQ(text.rfind("begin TextAttr\n DisplayName ", 0), 0u) << text;
    TextAttr back;
    ASSERT_EQ(readInto(back, text), 0) << text;
    EXPECT_EQ(back.DisplayName, run.DisplayName);
    EXPECT_EQ(back.Index, 12);
    EXPECT_EQ(back.EmWidth, 33);
    EXPECT_TRUE(back == run);
    EXPECT_EQ(textblocks::blockText(back), text);
}

TEST(TextAttr, UnreadableValueFailsTheLineAndKeepsTheField) {
    textblocks::EmptyCatalogue catalogue;
    TextAttr run;
    std::string message;
    EXPECT_NE(readInto(run, "Size big\n", &message), 0);
    EXPECT_DOUBLE_EQ(run.Size, 72.0);
    EXPECT_NE(message.find("<<Size>>"), std::string::npos) << message;
    // "on" and "off" read as 1 and 0 where an integer is asked for.
    ASSERT_EQ(readInto(run, "Index on\nEmWidth off\nend TextAttr\n"), 0);
    EXPECT_EQ(run.Index, 1);
    EXPECT_EQ(run.EmWidth, 0);
}

TEST(TextChar, BlockWithOnlyACodeKeepsTheDefaults) {
    TextChar character;
    ASSERT_EQ(readInto(character, "Char 65\nend TextChar\n"), 0);
    EXPECT_EQ(character.Char, 'A');
    EXPECT_EQ(character.AttrIndex, 0);
    EXPECT_EQ(character.OrigIndex, -1);
    EXPECT_EQ(character.ProfileScale, (Vector3{1, 1, 1}));
    EXPECT_EQ(character.ProfileOffset, (Vector3{0, 0, 0}));

    // Codes are kept to 16 bits.
    ASSERT_EQ(readInto(character, "Char 65601\nend TextChar\n"), 0);
    EXPECT_EQ(character.Char, 65);
}

TEST(TextChar, EndNamingAnotherClassFails) {
    TextChar character;
    EXPECT_EQ(readInto(character, "Char 66\nend TextAttr\n"), -1);
    EXPECT_EQ(character.Char, 'B');
}

TEST(TextChar, KeywordBlockRoundTripsTheWrittenFields) {
    TextChar character;
    character.Char = 233;
    character.AttrIndex = 3;
    character.OrigIndex = 17;
    character.CharPosX = 12.5;
    character.CharPosY = -86.25;
    character.CharWidth = 40.125;
    character.CharBaseY = -86;
    character.CharBaseShift = 2.5;
    character.ProfileOffset = {1.5, -2, 0.25};
    character.ProfileScale = {2, 1, 0.5};
    character.NewFlag = 0;
    character.InVariable = 1;
    character.GlyphMetrics = {1, 2, 3, 4, 5};

    const std::string text = textblocks::blockText(character);
    EXPECT_EQ(text,
              "begin TextChar\n Char 233\n AttrIndex 3\n CharPosX 12.5\n"
              " CharPosY -86.25\n CharWidth 40.125\n CharBaseY -86\n"
              " CharBaseShift 2.5\n OrigIndex 17\n ProfileOffset 1.5 -2 0.25\n"
              " ProfileScale 2 1 0.5\nend TextChar\n");
    TextChar back;
    ASSERT_EQ(readInto(back, text), 0);
    EXPECT_EQ(textblocks::blockText(back), text);
    // What the block does not hold stays at its default.
    EXPECT_EQ(back.NewFlag, 1);
    EXPECT_EQ(back.InVariable, 0);
    EXPECT_EQ(back.GlyphMetrics[0], 0.0);
}

TEST(TextChar, CopyTakesEverythingButTheVariableMark) {
    TextChar source(88);
    source.AttrIndex = 2;
    source.OrigIndex = -100000;
    source.NewFlag = 0;
    source.InVariable = 1;
    source.GlyphMetrics = {5, 4, 3, 2, 1};
    source.ProfileScale = {3, 3, 3};
    TextChar copy;
    copy.copyFrom(source);
    EXPECT_EQ(copy.Char, 88);
    EXPECT_EQ(copy.AttrIndex, 2);
    EXPECT_EQ(copy.OrigIndex, -100000);
    EXPECT_EQ(copy.NewFlag, 0);
    EXPECT_EQ(copy.GlyphMetrics, source.GlyphMetrics);
    EXPECT_EQ(copy.ProfileScale, source.ProfileScale);
    EXPECT_EQ(copy.InVariable, 0);
}

TEST(TextChar, WhitespaceIsSpacePlaceholderReturnAndLineFeed) {
    const struct {
        int code;
        bool whitespace;
    } cases[] = {{32, true}, {1, true},  {13, true},  {10, true},
                 {9, false}, {0, false}, {65, false}, {160, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(TextChar::isWhitespace(c.code), c.whitespace) << c.code;
        EXPECT_EQ(TextChar(uint16_t(c.code)).isWhitespace(), c.whitespace) << c.code;
    }
    EXPECT_TRUE(TextChar::isPlaceholder(1));
    EXPECT_FALSE(TextChar(32).isPlaceholder());
}

// ------------------------------------------------------------------------------ screen fonts

class TextAttrScreenFont : public ::testing::Test {
  protected:
    void SetUp() override {
        getFontList().deleteAll();
        ASSERT_FALSE(Service<InstalledFontSource>::isInstalled());  // the system's fonts
    }
    void TearDown() override { getFontList().deleteAll(); }

    static void buildCatalogue() {
        OrvikTextManager manager;
        manager.buildFontList(nullptr, true);
    }
};

TEST_F(TextAttrScreenFont, MadeFromTheCatalogueEntryAtTheRunsSize) {
    REQUIRE_TEST_FONT_PACKAGES();
    buildCatalogue();
    bool found = false;
    const int index = findInstalledFont("DejaVu Sans Bold", found);
    ASSERT_TRUE(found);
    const InstalledFont& entry = *getFontList()[index];
    EXPECT_EQ(entry.weight, 700);

    TextAttr run;
    run.Name = "DejaVu Sans Bold";
    run.Size = 40.9;  // truncated toward zero: 40 pixels
    ASSERT_NE(run.makeScreenFont(), nullptr);
    auto expected = platform::fonts::ScreenFont::create(entry.faceName.c_str(), -40, 700, false);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(run.getScreenFont()->file(), expected->file());
    EXPECT_EQ(run.ScreenAscent, expected->metrics().ascent);
    EXPECT_EQ(run.ScreenDescent, expected->metrics().descent);
    EXPECT_EQ(run.ScreenMaxCharWidth, expected->metrics().maxCharWidth);
    EXPECT_EQ(run.measureEmWidth(), expected->charWidth('M'));
    EXPECT_GT(run.measureEmWidth(), 20);
    // Measuring leaves EmWidth to the caller.
    EXPECT_EQ(run.EmWidth, 72);

    // Assignment re-makes the screen font for the new settings.
    TextAttr other;
    other = run;
    ASSERT_NE(other.getScreenFont(), nullptr);
    EXPECT_EQ(other.ScreenAscent, run.ScreenAscent);
}

TEST_F(TextAttrScreenFont, NameMissingFromTheCatalogueTakesTheFirstFont) {
    REQUIRE_TEST_FONT_PACKAGES();
    buildCatalogue();
    ASSERT_GT(getFontList().count(), 0);
    const InstalledFont& first = *getFontList()[0];

    TextAttr run;
    run.Name = "No Such Font";
    run.Size = 30;
    ASSERT_NE(run.makeScreenFont(), nullptr);
    auto expected = platform::fonts::ScreenFont::create(first.faceName.c_str(), -30, first.weight,
                                                        first.italic != 0);
    ASSERT_NE(expected, nullptr);
    EXPECT_EQ(run.getScreenFont()->file(), expected->file());
    EXPECT_EQ(run.Name, "No Such Font");
}

TEST_F(TextAttrScreenFont, EmptyCatalogueLeavesTheRunWithoutOne) {
    TextAttr run;
    EXPECT_EQ(run.getScreenFont(), nullptr);
    EXPECT_EQ(run.makeScreenFont(), nullptr);
    EXPECT_EQ(run.measureEmWidth(), 0);
}

TEST_F(TextAttrScreenFont, SizesFromDamagedFilesStayUsable) {
    REQUIRE_TEST_FONT_PACKAGES();
    buildCatalogue();
    for (const char* size : {"nan", "inf", "-inf", "1e300", "-72", "0"}) {
        TextAttr run;
        ASSERT_EQ(readInto(run, std::string("Size ") + size + "\nend TextAttr\n"), 0) << size;
        run.makeScreenFont();
        EXPECT_GE(run.measureEmWidth(), 0) << size;
    }
}

}  // namespace

TEST(TextAttr, TheBlockAsWritten) {
    textblocks::EmptyCatalogue catalogue;
    TextAttr run;
    run.DisplayName = "Say \"hi\" \\";
    run.Name = "DejaVu Sans";
    run.Index = 2;
    run.Alignment = TextAttr::kAlignRight;
    run.Size = 36.5;
    run.Leading = -1000;
    run.Spacing = 1.0 / 3.0;
    run.WidthScale = 80;
    run.HeightScale = 120;
    run.BaseShift = -4.25;
    run.Kerning = 1e-7;
    run.EmWidth = 11;
    EXPECT_EQ(textblocks::blockText(run),
              "begin TextAttr\n"
              " DisplayName \"Say \\\"hi\\\" \\\\\"\n"
              " Name \"DejaVu Sans\"\n"
              " Index 2\n"
              " Alignment 2\n"
              " Size 36.5\n"
              " Leading -1000\n"
              " Spacing 0.3333333333333333\n"
              " WidthScale 80\n"
              " HeightScale 120\n"
              " BaseShift -4.25\n"
              " Kerning 1e-07\n"
              " EmWidth 11\n"
              "end TextAttr\n");
}
