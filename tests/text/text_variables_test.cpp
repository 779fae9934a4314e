// Text variables: an object block rebuilt from its editor with the fields of one row of a
// text-variable file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/text/text_block_support.h"
#include "text/font.h"
#include "text/text_block.h"

using textblocks::appendText;
using textblocks::runsAreConsistent;
using textblocks::textOf;

namespace {

class TextVariables : public ::testing::Test {
  protected:
    // An object block named "Card Block" whose editor holds the text in one run.
    TextBlock* makePair(const std::string& editorText) {
        auto* block = new TextBlock(&scene, "Card Block");
        block->setOfficialName("Card");
        TextBlock* editor = block->findEditorBlock();
        TextAttr* run = editor->addAttr();
        run->Name = "DejaVu Sans";
        run->Size = 48;
        appendText(*editor, editorText);
        return block;
    }

    static AStringArray row(const std::vector<std::string>& fields) {
        AStringArray values;
        for (const std::string& field : fields)
            values.append(AString(field.data(), int(field.size())));
        return values;
    }

    textblocks::EmptyCatalogue catalogue;
    SceneX scene;
};

TEST_F(TextVariables, FieldsReplaceTheVariables) {
    const struct {
        const char* editor;
        std::vector<std::string> fields;
        const char* text;
    } cases[] = {
        {"Name: <<1>>!", {"Ann"}, "Name: Ann!"},
        {"A<<2:city>>B", {"Ann"}, "AB"},                // a missing field: nothing
        {"<<x>> and <<>>", {"Ann"}, "<<x>> and <<>>"},  // no number: the text stays
        {"<< 1>>", {"Ann"}, "Ann"},                     // blanks before the number
        {"<<\r1>>", {"Ann"}, "Ann"},
        {"<<1:city>>", {"Ann"}, "Ann"},                        // the description is dropped
        {"<<01>>/<<2>>", {"Ann", "Bob", "extra"}, "Ann/Bob"},  // extra fields are not used
        {"[<<1>>]", {""}, "[]"},                               // an empty field
        {"<<2x>>", {"a", "b"}, "b"},                           // the number as atoi reads it
        {"<<0>><<-1>><<3>>!", {"a", "b"}, "<<-1>>!"},          // out of range, not a number
        {"<<99999999999>>.", {"a"}, "."},                      // too large for any row
        {"<<1<<2>>", {"a", "b"}, "<<1b"},                      // a second opening
        {"a>>b<c", {"z"}, "a>>b<c"},
        {"<<1>>\xe9", {"\xc0\xff"}, "\xc0\xff\xe9"},  // bytes as codes 0-255
    };
    for (const auto& c : cases) {
        TextBlock* block = makePair(c.editor);
        AString error;
        EXPECT_TRUE(block->substituteVariables(row(c.fields), error)) << c.editor;
        EXPECT_EQ(textOf(*block), c.text) << c.editor;
        EXPECT_TRUE(error.isEmpty()) << c.editor;
        EXPECT_EQ(block->HasVariables, std::string(c.editor).find("<<") != std::string::npos)
            << c.editor;
        EXPECT_TRUE(runsAreConsistent(*block)) << c.editor;
        delete block;
    }
}

TEST_F(TextVariables, EditorCharactersOfAVariableAreMarkedAndTheRestPointAtTheirCopies) {
    TextBlock* block = makePair("Name: <<1>>!");
    TextBlock* editor = block->findEditorBlock();
    AString error;
    ASSERT_TRUE(block->substituteVariables(row({"Ann"}), error));
    ASSERT_EQ(textOf(*block), "Name: Ann!");
    for (int i = 0; i < editor->getCharCount(); ++i) {
        const int orig = editor->getChar(i)->OrigIndex;
        if (i >= 6 && i <= 10) {
            EXPECT_EQ(orig, TextChar::kVariableOrigIndex) << i;
        } else {
            const int expected = i < 6 ? i : 9;  // "!" follows the three letters of the value
            EXPECT_EQ(orig, expected) << i;
        }
    }
    // The rebuilt characters are new to the object block; the value takes the variable's run.
    EXPECT_EQ(block->getChar(0)->OrigIndex, -1);
    EXPECT_EQ(block->getCharAttr(7)->Name, "DejaVu Sans");
    EXPECT_DOUBLE_EQ(block->getCharAttr(7)->Size, 48);
    // The official names follow the object block's member name.
    EXPECT_STREQ(block->getOfficialName(true).c_str(), "Card");
    EXPECT_STREQ(editor->getOfficialName(true).c_str(), "Card");
}

TEST_F(TextVariables, UnclosedVariableIsReportedAndLeftOut) {
    TextBlock* block = makePair("Hi <<1");
    AString error;
    EXPECT_FALSE(block->substituteVariables(row({"Ann"}), error));
    EXPECT_STREQ(error.c_str(), "<<1");
    EXPECT_EQ(textOf(*block), "Hi ");

    TextBlock* only = makePair("<<1:name");
    EXPECT_FALSE(only->substituteVariables(row({"Ann"}), error));
    EXPECT_STREQ(error.c_str(), "<<1:name");
    // Nothing else came out: the placeholder stands in.
    EXPECT_EQ(textOf(*only), " ");
    EXPECT_EQ(only->PlaceholderAdded, 1);
}

TEST_F(TextVariables, WithoutFieldsTheEditorTextIsCopiedAsItIs) {
    TextBlock* block = makePair("Hi <<1>>");
    TextBlock* editor = block->findEditorBlock();
    for (int i = 0; i < editor->getCharCount(); ++i) {
        editor->getChar(i)->CharPosX = 10.0 * i;
        editor->getChar(i)->OrigIndex = 100 + i;
        editor->getChar(i)->NewFlag = 0;
        editor->getChar(i)->GlyphMetrics = {1, 2, 3, 4, double(i)};
    }
    AString error;
    EXPECT_TRUE(block->substituteVariables(AStringArray(), error));
    EXPECT_EQ(textOf(*block), "Hi <<1>>");
    EXPECT_EQ(block->HasVariables, 0);
    for (int i = 0; i < block->getCharCount(); ++i) {
        EXPECT_EQ(block->getChar(i)->CharPosX, 10.0 * i);
        EXPECT_EQ(block->getChar(i)->OrigIndex, 100 + i);
        EXPECT_EQ(block->getChar(i)->NewFlag, 0);
        EXPECT_EQ(block->getChar(i)->GlyphMetrics[4], double(i));
        EXPECT_EQ(editor->getChar(i)->OrigIndex, i);
    }
}

TEST_F(TextVariables, BlockLeftEmptyByItsVariablesHoldsAPlaceholderSpace) {
    TextBlock* block = makePair("<<9>>");
    AString error;
    EXPECT_TRUE(block->substituteVariables(row({"a", "b"}), error));
    EXPECT_EQ(textOf(*block), " ");
    EXPECT_EQ(block->HasVariables, 1);
    EXPECT_EQ(block->PlaceholderAdded, 1);
    char name[256] = "";
    EXPECT_TRUE(block->makeCharProfileName(' ', name, true));
    EXPECT_STREQ(name, "Card Empty Placeholder");

    // The next rebuild starts afresh.
    EXPECT_TRUE(
        block->substituteVariables(row({"a", "b", "c", "d", "e", "f", "g", "h", "i"}), error));
    EXPECT_EQ(textOf(*block), "i");
    EXPECT_EQ(block->PlaceholderAdded, 0);

    // An editor with no text and no variables gives an empty block.
    TextBlock* empty = makePair("");
    EXPECT_TRUE(empty->substituteVariables(row({"a"}), error));
    EXPECT_EQ(empty->getCharCount(), 0);
    EXPECT_EQ(empty->PlaceholderAdded, 0);
}

TEST_F(TextVariables, BlockWithoutAnEditorIsLeftAlone) {
    TextBlock* block = makePair("x");
    delete block->findEditorBlock();
    block->addAttr();
    appendText(*block, "kept");
    AString error;
    EXPECT_FALSE(block->substituteVariables(row({"Ann"}), error));
    EXPECT_EQ(textOf(*block), "kept");
}

TEST_F(TextVariables, RebuildTakesTheEditorsRunsAndFonts) {
    TextBlock* block = makePair("ab");
    TextBlock* editor = block->findEditorBlock();
    TextAttr* big = editor->addAttr();
    big->Size = 96;
    appendText(*editor, "<<1>>c", 1);
    editor->addFont()->fontName = "DejaVu Sans";
    block->Origin = {4, 5, 6};
    AString error;
    ASSERT_TRUE(block->substituteVariables(row({"XY"}), error));
    EXPECT_EQ(textOf(*block), "abXYc");
    EXPECT_EQ(editor->Origin, block->Origin);
    EXPECT_DOUBLE_EQ(block->getCharAttr(1)->Size, 48);
    EXPECT_DOUBLE_EQ(block->getCharAttr(2)->Size, 96);
    EXPECT_DOUBLE_EQ(block->getCharAttr(4)->Size, 96);
    EXPECT_EQ(block->getFontCount(), 1);
    EXPECT_STREQ(block->getLastFontName(), "DejaVu Sans");
    EXPECT_TRUE(runsAreConsistent(*block));
}

}  // namespace
