// The text editor control, driven through the window layer as a user would: typing and input-
// method text, caret moves and Shift selection, deleting, the private and the system clipboard,
// undo and redo, attribute changes on the selection, the mouse, and what it paints.

#include "app/text/orvik_text_edit.h"

#include <memory>
#include <string>
#include <vector>

#include "core/scene_x.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/key.h"
#include "platform/ui/paint.h"
#include "platform/ui/window.h"
#include "tests/support/installed_test_fonts.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "text/font_catalogue.h"
#include "text/orvik_text_manager.h"
#include "text/text_block.h"
#include "text/text_char.h"

namespace {

namespace T = platform::test;
namespace Key = platform::Key;
namespace Mod = platform::Mod;

constexpr int kEditId = 30;

class TextEditTest : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        getFontList().deleteAll();
        OrvikTextManager manager;
        manager.buildFontList(nullptr, true);
        typing.Name = "DejaVu Sans";
        typing.Size = 24;
        typing.EmWidth = typing.measureEmWidth();
    }
    void TearDown() override {
        edit.reset();
        ControlHostTest::TearDown();
        getFontList().deleteAll();
    }

    // An editor on an object block whose editor block holds the text in the typing attribute.
    OrvikTextEdit* open(const std::string& text, int maxWidth = 360) {
        auto* object = new TextBlock(&scene, "Title Block");
        TextBlock* editor = object->findEditorBlock();
        for (char c : text)
            editor->insertChar(editor->getCharCount(), c == '\n' ? 13 : c, typing, false);
        edit = std::make_unique<OrvikTextEdit>(vqRect(10, 10, 290, 190), parent, kEditId, maxWidth,
                                               *object, typing);
        edit->setKeyboardFocus(edit.get());
        T::pumpUntilIdle();
        take();
        return edit.get();
    }

    std::string text() const {
        std::string out;
        const TextBlock* block = edit->getTextBlock();
        for (int i = 0; i < block->getCharCount(); ++i) {
            const int code = block->getChar(i)->Char;
            out += code == 13 ? '\n' : code < 256 ? char(code) : '?';
        }
        return out;
    }
    static void press(int key, uint32_t mods = 0) {
        T::key(key, mods);
        T::pumpUntilIdle();
    }
    static void type(std::string_view utf8) {
        T::text(utf8);
        T::pumpUntilIdle();
    }
    std::vector<std::string> heard() { return tktest::changesHeard(take(), "parent", kEditId); }
    // The caret and selection as "caret+size", with "<" when the active end is the left one.
    std::string selection() const {
        return std::to_string(edit->getCaret()) + "+" +
               std::to_string(edit->getSelectionLength()) + (edit->isCaretAtEnd() ? "" : "<");
    }

    SceneX scene;  // declared first: the editor's blocks live in it and go before it
    TextAttr typing;
    std::unique_ptr<OrvikTextEdit> edit;
};

TEST_F(TextEditTest, OpensWithTheCaretAtTheEndAndOneStateWithText) {
    REQUIRE_TEST_FONT_PACKAGES();
    open("Hi there");
    EXPECT_EQ(text(), "Hi there");
    EXPECT_EQ(selection(), "8+0");
    EXPECT_EQ(edit->getHistoryCount(), 1);
    EXPECT_EQ(edit->getHistoryPos(), 0);
    EXPECT_EQ(std::string(edit->getCurrentAttr().Name.c_str()), "DejaVu Sans");
    edit->selectAll();
    EXPECT_EQ(selection(), "0+8");
    // The copy is the editor's own: the document's block is untouched by typing.
    press(Key::Delete);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(findTextBlock(&scene, "Title Block")->findEditorBlock()->getCharCount(), 8);
}

TEST_F(TextEditTest, TypingCutAndPastingTwiceThenUndoingEachStep) {
    REQUIRE_TEST_FONT_PACKAGES();
    open("");
    type("Hello World");
    EXPECT_EQ(text(), "Hello World");
    press(Key::Home);
    press(Key::End, Mod::Shift);
    EXPECT_EQ(selection(), "0+11");
    press(Key::letter('X'), Mod::Ctrl);
    EXPECT_EQ(text(), "");
    press(Key::letter('V'), Mod::Ctrl);
    press(Key::letter('V'), Mod::Ctrl);
    EXPECT_EQ(text(), "Hello WorldHello World");
    const TextBlock& block = *edit->getTextBlock();
    for (int i = 0; i < block.getCharCount(); ++i) {
        ASSERT_NE(block.getCharAttr(i), nullptr);
        EXPECT_TRUE(*block.getCharAttr(i) == typing) << i;
    }
    // The system clipboard holds the plain text.
    EXPECT_EQ(platform::clipboardText(), "Hello World");
    const std::vector<std::string> steps = {"Hello World", "", "Hello World"};
    for (const std::string& expected : steps) {
        press(Key::letter('Z'), Mod::Ctrl);
        EXPECT_EQ(text(), expected);
    }
    EXPECT_EQ(selection(), "0+11");  // before the cut, the whole line was selected
    press(Key::letter('Y'), Mod::Ctrl);
    press(Key::letter('Y'), Mod::Ctrl);
    press(Key::letter('Y'), Mod::Ctrl);
    EXPECT_EQ(text(), "Hello WorldHello World");
}

TEST_F(TextEditTest, KeysMoveTheCaretAndShiftExtendsFromTheAnchor) {
    REQUIRE_TEST_FONT_PACKAGES();
    struct Case {
        int start;
        std::vector<std::pair<int, uint32_t>> keys;
        std::string expected;
    };
    // "one two" is line 0 (a paragraph), "three four" line 1. Up and Down go to the character
    // boundary nearest to the caret's x on the other line.
    const Case cases[] = {
        {3, {{Key::Left, 0}}, "2+0"},
        {0, {{Key::Left, 0}}, "0+0"},
        {3, {{Key::Right, 0}, {Key::Right, 0}}, "5+0"},
        {18, {{Key::Right, 0}}, "18+0"},
        {5, {{Key::Home, 0}}, "0+0"},
        {9, {{Key::Home, 0}}, "8+0"},
        {2, {{Key::End, 0}}, "7+0"},
        {10, {{Key::End, 0}}, "18+0"},
        {3, {{Key::Right, Mod::Shift}, {Key::Right, Mod::Shift}}, "3+2"},
        {3, {{Key::Left, Mod::Shift}, {Key::Left, Mod::Shift}}, "1+2<"},
        {3, {{Key::Left, Mod::Shift}, {Key::Right, Mod::Shift}}, "3+0<"},
        {3, {{Key::End, Mod::Shift}, {Key::Home, Mod::Shift}}, "0+3<"},
        {18, {{Key::Right, Mod::Shift}}, "18+0"},  // never past the end
        {2, {{Key::Down, 0}}, "11+0"},  // "on" is wider than "th": nearest to its x
        {10, {{Key::Up, 0}}, "2+0"},
        {2, {{Key::Up, 0}}, "0+0"},
        {10, {{Key::Down, 0}}, "18+0"},
        {2, {{Key::Down, Mod::Shift}}, "2+9"},
        {12, {{Key::PageUp, 0}}, "8+0"},
        {8, {{Key::PageUp, 0}}, "0+0"},
        {2, {{Key::PageDown, 0}}, "7+0"},
        {7, {{Key::PageDown, 0}}, "18+0"},
        {4, {{Key::Right, Mod::Shift}, {Key::Left, 0}}, "4+0"},
        {4, {{Key::Right, Mod::Shift}, {Key::Right, 0}}, "5+0"},
    };
    open("one two\nthree four", 2000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        edit->setSelection(c.start, 0);
        std::string keys;
        for (auto [key, mods] : c.keys) press(key, mods);
        EXPECT_EQ(selection(), c.expected);
    }
}

TEST_F(TextEditTest, DeletingKeysAndAnEmptyText) {
    REQUIRE_TEST_FONT_PACKAGES();
    open("abcdef");
    edit->setSelection(2, 2);
    press(Key::Back);
    EXPECT_EQ(text(), "abef");
    EXPECT_EQ(selection(), "2+0");
    press(Key::Back);
    EXPECT_EQ(text(), "aef");
    press(Key::Delete);
    EXPECT_EQ(text(), "af");
    edit->setSelection(0, 2);
    press(Key::Delete);
    EXPECT_EQ(text(), "");
    const int states = edit->getHistoryCount();
    press(Key::Back);
    press(Key::Delete);
    press(Key::End);
    EXPECT_EQ(edit->getHistoryCount(), states);  // an empty text records nothing
    EXPECT_EQ(selection(), "0+0");
}

TEST_F(TextEditTest, TypedCharactersRecordWhereTheyWereInserted) {
    REQUIRE_TEST_FONT_PACKAGES();
    open("ab");
    edit->setSelection(1, 0);
    type("XY");
    press(Key::Return);
    type("Z");
    const TextBlock& block = *edit->getTextBlock();
    EXPECT_EQ(text(), "aXY\nZb");
    // After original character 0: -100; after inserted ones the same code again.
    EXPECT_EQ(block.getChar(0)->OrigIndex, 0);
    EXPECT_EQ(block.getChar(1)->OrigIndex, -100);
    EXPECT_EQ(block.getChar(2)->OrigIndex, -100);
    EXPECT_EQ(block.getChar(3)->OrigIndex, -100);
    EXPECT_EQ(block.getChar(5)->OrigIndex, 1);
    // A return typed with Enter and the character after it start runs of their own.
    EXPECT_NE(block.getChar(3)->AttrIndex, block.getChar(2)->AttrIndex);
    // Letters record no state, a space and Enter do.
    const int states = edit->getHistoryCount();
    type("cd");
    EXPECT_EQ(edit->getHistoryCount(), states);
    type(" ");
    EXPECT_EQ(edit->getHistoryCount(), states + 1);
    // The window's shortcuts are its keymap's, not the editor's: alone, the editor types and
    // records nothing for them.
    const std::string typed = text();
    press(Key::Escape);
    press(Key::letter('F'), Mod::Ctrl);
    press(Key::Digit0 + 3, Mod::Ctrl);
    press(Key::Return, Mod::Ctrl);
    EXPECT_EQ(text(), typed);
    EXPECT_EQ(edit->getHistoryCount(), states + 1);
}

TEST_F(TextEditTest, PastesFromTheSystemClipboard) {
    REQUIRE_TEST_FONT_PACKAGES();
    struct Case {
        std::string clipboard;
        std::string expected;
    };
    const Case cases[] = {
        {"plain", "<plain>"},
        {"two\r\nlines\nhere", "<two\nlines\nhere>"},
        {"caf\xc3\xa9", "<caf\xe9>"},   // UTF-8 becomes the character
        {"bad\xff\xfe!", "<bad\xff\xfe!>"},  // stray bytes are Windows-1252 characters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clipboard);
        open("<>");
        edit->setSelection(1, 0);
        ASSERT_TRUE(platform::setClipboardText(c.clipboard));
        press(Key::letter('V'), Mod::Ctrl);
        EXPECT_EQ(text(), c.expected);
    }
    // Text copied in another program wins over the editor's own earlier copy.
    open("keep");
    edit->selectAll();
    press(Key::letter('C'), Mod::Ctrl);
    ASSERT_TRUE(platform::setClipboardText("other"));
    edit->setSelection(4, 0);
    press(Key::letter('V'), Mod::Ctrl);
    EXPECT_EQ(text(), "keepother");
}

TEST_F(TextEditTest, ThePrivateClipboardOutlivesTheEditor) {
    REQUIRE_TEST_FONT_PACKAGES();
    open("abcd");
    edit->setSelection(1, 2);
    edit->setSize(40);
    press(Key::letter('C'), Mod::Ctrl);
    std::unique_ptr<TextBlock> kept;
    int start = -1;
    int count = -1;
    edit->copyScrap(kept, start, count);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(start, 1);
    EXPECT_EQ(count, 2);
    // The next editor is handed the block and pastes it with its attributes while the system
    // clipboard still holds its text.
    open("xy");
    edit->setScrap(*kept, start, count);
    kept.reset();
    edit->setSelection(1, 0);
    press(Key::letter('V'), Mod::Ctrl);
    EXPECT_EQ(text(), "xbcy");
    EXPECT_EQ(edit->getTextBlock()->getCharAttr(1)->Size, 40);
    EXPECT_EQ(edit->getTextBlock()->getCharAttr(3)->Size, 24);
    // Once another program copies, its text is what a paste takes.
    ASSERT_TRUE(platform::setClipboardText("new"));
    press(Key::letter('V'), Mod::Ctrl);
    EXPECT_EQ(text(), "xbcnewy");
}

TEST_F(TextEditTest, AHundredThousandCharacterPasteKeepsTheText) {
    REQUIRE_TEST_FONT_PACKAGES();
    open("[]");
    edit->setSelection(1, 0);
    const std::string big(100000, 'w');
    ASSERT_TRUE(platform::setClipboardText(big));
    press(Key::letter('V'), Mod::Ctrl);
    ASSERT_EQ(edit->getTextBlock()->getCharCount(), 100002);
    EXPECT_EQ(edit->getCaret(), 100001);
    EXPECT_EQ(edit->getTextBlock()->getChar(100001)->Char, ']');
    press(Key::letter('Z'), Mod::Ctrl);
    EXPECT_EQ(text(), "[]");
}

TEST_F(TextEditTest, AttributeChangesReachOnlyTheSelectionAndUndo) {
    REQUIRE_TEST_FONT_PACKAGES();
    open("abcdef");
    edit->setSelection(2, 2);
    edit->setSize(40);
    edit->setFontName("Liberation Serif");
    const TextBlock& block = *edit->getTextBlock();
    for (int i = 0; i < 6; ++i) {
        const bool inside = i == 2 || i == 3;
        EXPECT_EQ(block.getCharAttr(i)->Size, inside ? 40 : 24) << i;
        EXPECT_EQ(std::string(block.getCharAttr(i)->Name.c_str()),
                  inside ? "Liberation Serif" : "DejaVu Sans") << i;
    }
    EXPECT_EQ(block.getCharAttr(2)->Index, findInstalledFontIndex("Liberation Serif"));
    bool uniform = false;
    EXPECT_EQ(edit->getSelectionSize(&uniform), 40);
    EXPECT_TRUE(uniform);
    edit->setSelection(1, 3);
    EXPECT_EQ(edit->getSelectionSize(&uniform), 40);
    EXPECT_FALSE(uniform);
    // Leading: zero or less is automatic, tiny values are held at 0.1.
    edit->setLeading(0.01);
    EXPECT_EQ(block.getCharAttr(2)->Leading, 0.1);
    edit->setLeading(-3);
    EXPECT_TRUE(block.getCharAttr(2)->hasAutoLeading());
    EXPECT_EQ(edit->getSelectionLeading(), -48);  // automatic reads as -1.2 x Size
    // A favourite's alignment of -1 keeps each character's own.
    TextAttr favourite = typing;
    favourite.Size = 30;
    favourite.Alignment = -1;
    edit->setAlignment(2);
    edit->applyAttributes(favourite);
    EXPECT_EQ(block.getCharAttr(1)->Size, 30);
    EXPECT_EQ(block.getCharAttr(1)->Alignment, 2);
    // Undo walks back through every change, the text's attributes included.
    for (int i = 0; i < 6; ++i) press(Key::letter('Z'), Mod::Ctrl);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(edit->getTextBlock()->getCharAttr(i)->Size, 24) << i;
}

TEST_F(TextEditTest, AltArrowsNudgeSpacingKerningAndLeading) {
    REQUIRE_TEST_FONT_PACKAGES();
    open("abc");
    press(Key::Right, Mod::Alt);  // no selection: kerning of the character before the caret
    EXPECT_EQ(edit->getTextBlock()->getCharAttr(2)->Kerning, 20);
    edit->setSelection(0, 2);
    press(Key::Left, Mod::Alt | Mod::Ctrl);
    EXPECT_EQ(edit->getTextBlock()->getCharAttr(0)->Spacing, -100);
    press(Key::Down, Mod::Alt);  // automatic 28.8 becomes an explicit 30.8
    EXPECT_NEAR(edit->getTextBlock()->getCharAttr(0)->Leading, 30.8, 1e-9);
}

TEST_F(TextEditTest, TheMousePlacesTheCaretAndDragsASelection) {
    REQUIRE_TEST_FONT_PACKAGES();
    open("Pointer words", 2000);
    edit->setSelection(0, 0);
    edit->relayout();
    const TextBlock& block = *edit->getTextBlock();
    auto screenX = [&](int index) {
        return int(block.getChar(index)->CharPosX + 2000 * 0.5 - 2.5) + OrvikTextEdit::kMargin;
    };
    const int y = 20;
    T::mouse(edit->getNativeHandle(), T::MouseAction::LeftClick, {screenX(3) + 1, y});
    T::pumpUntilIdle();
    EXPECT_EQ(selection(), "3+0");
    T::mouse(edit->getNativeHandle(), T::MouseAction::LeftDown, {screenX(2) + 1, y});
    T::mouse(edit->getNativeHandle(), T::MouseAction::Move, {screenX(9) + 1, y});
    T::mouse(edit->getNativeHandle(), T::MouseAction::LeftUp, {screenX(9) + 1, y});
    T::pumpUntilIdle();
    EXPECT_EQ(selection(), "2+7");
    // Above the text is index 0, below it the end.
    EXPECT_EQ(edit->indexAtPoint(40, -20, false), 0);
    EXPECT_EQ(edit->indexAtPoint(40, 170, false), 13);
    // Each press elsewhere recorded a state without text: undo brings the caret back first.
    press(Key::letter('Z'), Mod::Ctrl);
    EXPECT_EQ(selection(), "3+0");
    press(Key::letter('Z'), Mod::Ctrl);
    EXPECT_EQ(selection(), "0+0");
    EXPECT_EQ(text(), "Pointer words");
}

TEST_F(TextEditTest, TheHistoryDropsItsOldestStateAtTheLimit) {
    REQUIRE_TEST_FONT_PACKAGES();
    open("");
    edit->setUndoLimit(3);
    type("a b c d e");  // four spaces: four states after the first
    EXPECT_EQ(edit->getHistoryCount(), 3);
    for (int i = 0; i < 5; ++i) press(Key::letter('Z'), Mod::Ctrl);
    EXPECT_EQ(text(), "a b");  // the oldest text states are gone
}

TEST_F(TextEditTest, PaintsTheWrapMarginTheTextAndTheCaret) {
    REQUIRE_TEST_FONT_PACKAGES();
    open("MMM", 200);
    edit->setSelection(3, 0);
    edit->requestRedraw();
    parent->redrawMarked(true);
    T::pumpUntilIdle();
    auto pixel = [&](int x, int y) {
        std::optional<platform::Rgb> p = platform::windowPixel(edit->getNativeHandle(), {x, y});
        return p ? (p->r << 16 | p->g << 8 | p->b) : -1;
    };
    EXPECT_EQ(pixel(250, 100), 0x808080);  // beyond the wrap width
    EXPECT_EQ(pixel(100, 100), 0xEEEEEE);  // paper
    EXPECT_EQ(pixel(0, 0), 0x646464);      // frame
    // The ink of the letters: black, and how far right it reaches.
    auto ink = [&](int colour, int& rightmost) {
        int count = 0;
        rightmost = 0;
        for (int x = 5; x < 200; ++x)
            for (int y = 5; y < 40; ++y)
                if (pixel(x, y) == colour) {
                    ++count;
                    rightmost = x;
                }
        return count;
    };
    int plainRight = 0;
    EXPECT_GT(ink(0x000000, plainRight), 50);  // the three letters
    // Widened by half, the letters are stretched and combined by exclusive or with the paper.
    edit->selectAll();
    edit->setWidthScale(150);
    edit->setSelection(3, 0);
    parent->redrawMarked(true);
    T::pumpUntilIdle();
    int scaledRight = 0;
    int unused = 0;
    EXPECT_GT(ink(0xEEEEEE ^ 0xFFFFFF, scaledRight), 50);
    EXPECT_LT(ink(0x000000, unused), 35);  // the caret's line alone is black
    EXPECT_GT(scaledRight, plainRight + 20);
}

TEST_F(TextEditTest, ReleasedTextLeavesNothingToEditOrPaint) {
    REQUIRE_TEST_FONT_PACKAGES();
    open("gone");
    edit->releaseText();
    EXPECT_EQ(edit->getTextBlock(), nullptr);
    EXPECT_EQ(edit->getHistoryCount(), 0);
    press(Key::letter('A'));
    press(Key::letter('Z'), Mod::Ctrl);
    edit->requestRedraw();
    T::pumpUntilIdle();
    EXPECT_EQ(edit->indexAtPoint(10, 10, false), 0);
}

}  // namespace
