// Character edits keep the attribute runs consistent: every character names a run, characters
// keep their runs' settings, and runs are split, isolated and pruned as the edits need.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/text/text_block_support.h"
#include "text/text_block.h"

using textblocks::appendText;
using textblocks::runsAreConsistent;
using textblocks::runsOf;
using textblocks::textOf;

namespace {

class TextBlockEdits : public ::testing::Test {
  protected:
    // A block of runs named by their DisplayName and sized 10, 20, 30 ...; the text in runs
    // given by the digits of `runs`.
    TextBlock* makeBlock(const std::string& text, const std::string& runs, int runCount) {
        auto* block = new TextBlock(&scene, "Edit Block");
        for (int i = 0; i < runCount; ++i) {
            TextAttr* run = block->addAttr();
            run->DisplayName = AString(std::string(1, char('A' + i)).c_str());
            run->Size = 10.0 * (i + 1);
        }
        for (size_t i = 0; i < text.size(); ++i)
            appendText(*block, text.substr(i, 1), runs[i] - '0');
        return block;
    }

    // The DisplayName of each character's run ("AABB"); "+" for a run without one (made by an
    // edit from a run asked for), "?" for no run.
    static std::string runNamesOf(const TextBlock& block) {
        std::string names;
        for (int i = 0; i < block.getCharCount(); ++i) {
            const TextAttr* run = block.getCharAttr(i);
            names += !run ? "?" : run->DisplayName.isEmpty() ? "+" : run->DisplayName.c_str();
        }
        return names;
    }

    static TextAttr runOfSize(double size) {
        TextAttr run;
        run.Size = size;
        return run;
    }

    textblocks::EmptyCatalogue catalogue;
    SceneX scene;
};

TEST_F(TextBlockEdits, InsertedCharacterJoinsAnEqualNeighbourOrGetsARunOfItsOwn) {
    struct Case {
        const char* what;
        int index;
        double size;
        bool force;
        const char* text;
        const char* runNames;  // "+" marks a run made by the insertion
        int runCount;
    };
    const Case cases[] = {
        {"joins the run before", 2, 10, false, "abXcd", "AAABB", 2},
        {"joins the run after", 2, 20, false, "abXcd", "AABBB", 2},
        {"gets a new run between two others", 2, 30, false, "abXcd", "AA+BB", 3},
        {"forced to a run of its own", 2, 10, true, "abXcd", "AA+BB", 3},
        {"appended", 4, 20, false, "abcdX", "AABBB", 2},
        {"at the front", 0, 10, false, "Xabcd", "AAABB", 2},
        {"after a return counts the run after it", 2, 10, false, "a\rXb", "AB+B", 4},
    };
    for (const Case& c : cases) {
        TextBlock* block = std::string(c.what).find("return") == std::string::npos
                               ? makeBlock("abcd", "0011", 2)
                               : makeBlock("a\rb", "011", 2);
        block->insertChar(c.index, 'X', runOfSize(c.size), c.force);
        EXPECT_EQ(textOf(*block), c.text) << c.what;
        const std::string names = runNamesOf(*block);
        EXPECT_EQ(names, c.runNames) << c.what;
        // A run made by the insertion is a copy of the run asked for.
        if (names.find('+') != std::string::npos) {
            EXPECT_DOUBLE_EQ(block->getCharAttr(int(names.find('+')))->Size, c.size) << c.what;
        }
        EXPECT_EQ(block->getAttrCount(), c.runCount) << c.what;
        EXPECT_TRUE(runsAreConsistent(*block)) << c.what;
        // Whichever run it took, the character has the attributes asked for.
        EXPECT_DOUBLE_EQ(block->getCharAttr(c.index)->Size, c.size) << c.what;
        delete block;
    }
}

TEST_F(TextBlockEdits, TypingAfterAReturnTakesTheRunTheCaretShows) {
    // The return keeps the run of its paragraph (A, size 10) while it shows the run of the next
    // character (B, size 20): a character typed after it with B's attributes takes B's run.
    struct Case {
        double size;
        const char* runNames;
        int runCount;
    } cases[] = {
        {20, "AABB", 2},
        {10, "AA+B", 4},  // a run of its own; the next paragraph goes on in a copy of B
        {30, "AA+B", 4},
    };
    for (const Case& c : cases) {
        TextBlock* block = makeBlock("a\rb", "001", 2);
        TextChar* typed = block->insertChar(2, 'X', runOfSize(c.size), false);
        EXPECT_EQ(textOf(*block), "a\rXb");
        EXPECT_EQ(block->getChar(2), typed);
        EXPECT_DOUBLE_EQ(block->getCharAttr(2)->Size, c.size) << c.size;
        EXPECT_DOUBLE_EQ(block->getDisplayAttr(1)->Size, c.size) << c.size;
        EXPECT_EQ(runNamesOf(*block), c.runNames) << c.size;
        EXPECT_EQ(block->getAttrCount(), c.runCount) << c.size;
        EXPECT_TRUE(runsAreConsistent(*block)) << c.size;
        delete block;
    }
}

TEST_F(TextBlockEdits, InsertingIntoARunSplitsIt) {
    TextBlock* block = makeBlock("abcdef", "000000", 1);
    block->insertChar(3, 'X', runOfSize(99), false);
    EXPECT_EQ(textOf(*block), "abcXdef");
    // The characters before keep run 0, the new one has a run of its own, and the characters
    // after go on in a copy of run 0.
    EXPECT_EQ(runsOf(*block), "0001222");
    ASSERT_EQ(block->getAttrCount(), 3);
    EXPECT_TRUE(*block->getAttr(2) == *block->getAttr(0));
    EXPECT_DOUBLE_EQ(block->getAttr(1)->Size, 99);

    // So a change to the second half leaves the first alone.
    block->getAttr(2)->Size = 5;
    EXPECT_DOUBLE_EQ(block->getCharAttr(0)->Size, 10);
}

TEST_F(TextBlockEdits, RemovingAnObjectCharacterRemovesItsEditorCharacter) {
    TextBlock* block = makeBlock("abcdefg", "0000000", 1);
    TextBlock* editor = block->findEditorBlock();
    ASSERT_NE(editor, nullptr);
    editor->addAttr();
    appendText(*editor, "xyz");
    editor->getChar(0)->OrigIndex = 4;
    editor->getChar(1)->OrigIndex = 5;
    editor->getChar(2)->OrigIndex = 6;

    EXPECT_FALSE(block->removeChar(5));
    EXPECT_EQ(textOf(*block), "abcdeg");
    EXPECT_EQ(textOf(*editor), "xz");
    EXPECT_EQ(editor->getChar(0)->OrigIndex, 4);
    EXPECT_EQ(editor->getChar(1)->OrigIndex, 5);

    // Out of range nothing changes, and the answer is whether the block is empty.
    EXPECT_FALSE(block->removeChar(6));
    EXPECT_FALSE(block->removeChar(-1));
    EXPECT_EQ(textOf(*block), "abcdeg");
    TextBlock* single = makeBlock("a", "0", 1);
    EXPECT_TRUE(single->removeChar(0));
    EXPECT_TRUE(single->removeChar(0));
}

TEST_F(TextBlockEdits, PruningKeepsEveryCharacterOnItsRun) {
    TextBlock* block = makeBlock("abcde", "02244", 5);
    block->pruneAttrs();
    EXPECT_EQ(block->getAttrCount(), 3);
    EXPECT_EQ(runNamesOf(*block), "ACCEE");
    EXPECT_EQ(runsOf(*block), "01122");

    // Removing characters prunes what they alone used.
    block->removeChars(1, 2);
    EXPECT_EQ(textOf(*block), "ade");
    EXPECT_EQ(runNamesOf(*block), "AEE");
    EXPECT_EQ(block->getAttrCount(), 2);
    block->removeCharBefore(1);
    EXPECT_EQ(textOf(*block), "de");
    EXPECT_EQ(runNamesOf(*block), "EE");
    EXPECT_EQ(block->getAttrCount(), 1);
    block->removeCharBefore(0);
    EXPECT_EQ(textOf(*block), "de");
    // Ranges reaching past either end are held to the block.
    block->removeChars(-3, 4);
    EXPECT_EQ(textOf(*block), "e");
    block->removeChars(0, 10);
    EXPECT_EQ(block->getCharCount(), 0);
    EXPECT_EQ(block->getAttrCount(), 0);
}

TEST_F(TextBlockEdits, IsolatedRangeCanChangeWithoutItsNeighbours) {
    TextBlock* block = makeBlock("abcdefgh", "00000111", 2);
    block->isolateRange(2, 2);
    EXPECT_TRUE(runsAreConsistent(*block));
    EXPECT_EQ(runsOf(*block), "00220111");
    for (int i = 2; i < 4; ++i)
        block->getCharAttr(i)->Size = 72;
    EXPECT_EQ(block->getCharAttr(1)->Size, 10);
    EXPECT_EQ(block->getCharAttr(4)->Size, 10);

    // A range already bounded by other runs gains nothing.
    const int runs = block->getAttrCount();
    block->isolateRange(5, 3);
    EXPECT_EQ(block->getAttrCount(), runs);

    // A run shared across the range's end goes on in a copy after it.
    TextBlock* front = makeBlock("abcdefgh", "00000111", 2);
    front->isolateRange(0, 2);
    EXPECT_EQ(runsOf(*front), "00222111");

    // A return counts with the run of the character after it.
    TextBlock* lines = makeBlock("ab\rcd", "00111", 2);
    lines->isolateRange(3, 2);
    EXPECT_EQ(runsOf(*lines), "00122");
}

TEST_F(TextBlockEdits, DisplayRunOfAReturnIsTheNextCharacters) {
    TextBlock* block = makeBlock("a\rb\r", "0120", 3);
    EXPECT_EQ(block->getCharAttr(1)->DisplayName, "B");
    EXPECT_EQ(block->getDisplayAttr(1)->DisplayName, "C");
    EXPECT_EQ(block->getDisplayAttr(3)->DisplayName, "A");  // nothing follows the last
    EXPECT_EQ(block->getDisplayAttr(4), nullptr);
    EXPECT_EQ(block->indexOfAttr(block->getAttr(2)), 2);
    TextAttr stranger;
    EXPECT_EQ(block->indexOfAttr(&stranger), 0);
}

TEST_F(TextBlockEdits, WordAndParagraphRanges) {
    TextBlock* block = makeBlock("ab cd\ref g", "0000000000", 1);
    const struct {
        int index, wordStart, wordEnd, paragraphStart, paragraphEnd;
    } cases[] = {
        {0, 0, 1, 0, 5}, {1, 0, 1, 0, 5},  {3, 3, 4, 0, 5},  {2, 0, 1, 0, 5},
        {5, 3, 4, 0, 5}, {6, 6, 7, 6, 10}, {9, 9, 9, 6, 10}, {10, 9, 9, 6, 10},
    };
    for (const auto& c : cases) {
        int start = -1, end = -1;
        block->getWordRange(c.index, start, end);
        EXPECT_EQ(start, c.wordStart) << c.index;
        EXPECT_EQ(end, c.wordEnd) << c.index;
        block->getParagraphRange(c.index, start, end);
        EXPECT_EQ(start, c.paragraphStart) << c.index;
        EXPECT_EQ(end, c.paragraphEnd) << c.index;
    }
    TextBlock* empty = makeBlock("", "", 0);
    int start = -1, end = -1;
    empty->getWordRange(0, start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
}

TEST_F(TextBlockEdits, CountsAndAlignment) {
    TextBlock* block = makeBlock("a b\r\x01", "00000", 2);
    EXPECT_EQ(block->countWhitespace(), 3);
    EXPECT_EQ(block->countVisible(), 2);
    EXPECT_FALSE(block->isBlank());
    EXPECT_TRUE(makeBlock(" \r\x01\n", "0000", 1)->isBlank());
    EXPECT_TRUE(makeBlock("", "", 1)->isBlank());

    EXPECT_EQ(block->getUniformAlignment(), TextBlock::kAllLeft);
    block->getAttr(0)->Alignment = TextAttr::kAlignRight;
    EXPECT_EQ(block->getUniformAlignment(), TextBlock::kAllRight);
    block->getChar(0)->AttrIndex = 1;
    EXPECT_EQ(block->getUniformAlignment(), TextBlock::kMixedAlignment);
    EXPECT_EQ(makeBlock("", "", 1)->getUniformAlignment(), TextBlock::kMixedAlignment);
}

TEST_F(TextBlockEdits, PlainTextBreaksAtReturnsAndSoftWraps) {
    TextBlock* block = makeBlock("one two\nthree four", "000000000000000000", 1);
    block->appendLine(0);
    block->appendLine(4);   // "two" soft-wrapped
    block->appendLine(8);   // after the line feed
    block->appendLine(14);  // "four" soft-wrapped
    char text[64];
    EXPECT_EQ(block->getPlainText(text, sizeof text), 20);
    EXPECT_STREQ(text, "one \rtwo\rthree \rfour");
    // Cut to the buffer, always ended.
    EXPECT_EQ(block->getPlainText(text, 6), 5);
    EXPECT_STREQ(text, "one \r");
    EXPECT_EQ(block->getPlainText(text, 1), 0);
    EXPECT_STREQ(text, "");

    // Without line records only the returns break.
    TextBlock* plain = makeBlock("a\rb", "000", 1);
    plain->getChar(0)->Char = 0x141;  // the low byte is written
    EXPECT_EQ(plain->getPlainText(text, sizeof text), 3);
    EXPECT_STREQ(text, "A\rb");
}

TEST_F(TextBlockEdits, OriginalIndicesAndTopBaseline) {
    TextBlock* block = makeBlock("abc", "000", 1);
    block->getChar(1)->CharPosY = -40;
    block->getChar(2)->CharPosY = 12;
    block->computeTopBaseline();
    EXPECT_DOUBLE_EQ(block->TopBaseline, -40);
    block->resetOriginalIndices();
    EXPECT_EQ(block->getChar(2)->OrigIndex, 2);
    EXPECT_EQ(block->getChar(2)->NewFlag, 0);
    block->clearOriginalIndices();
    EXPECT_EQ(block->getChar(2)->OrigIndex, -1);
    TextBlock* empty = makeBlock("", "", 0);
    empty->TopBaseline = 5;
    empty->computeTopBaseline();
    EXPECT_DOUBLE_EQ(empty->TopBaseline, 0);
}

TEST_F(TextBlockEdits, VariablesAreMarkedFromOpeningToClosingBrackets) {
    const struct {
        const char* text;
        const char* marks;
        bool found;
    } cases[] = {
        {"a<<1>>b", "0111110", true}, {"<<1", "111", true}, {"a<b>>c", "000000", false},
        {"<<<a>>>", "1111110", true}, {"x<", "00", false},  {"<<a>><<b>>", "1111111111", true},
    };
    for (const auto& c : cases) {
        TextBlock* block = makeBlock(c.text, std::string(std::strlen(c.text), '0'), 1);
        for (int i = 0; i < block->getCharCount(); ++i)
            block->getChar(i)->InVariable = 1;
        EXPECT_EQ(block->markVariables(), c.found) << c.text;
        std::string marks;
        for (int i = 0; i < block->getCharCount(); ++i)
            marks += char('0' + block->getChar(i)->InVariable);
        EXPECT_EQ(marks, c.marks) << c.text;
        delete block;
    }
}

}  // namespace
