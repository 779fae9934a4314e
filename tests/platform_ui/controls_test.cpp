// The layer's predefined controls: edit fields, buttons, static text and tool tips, driven by
// input through the router and the loop as a user would.

#include <string>

#include "platform/ui/clipboard.h"
#include "platform/ui/controls.h"
#include "platform/ui/edit_control.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "platform/ui/paint.h"
#include "platform/ui/test_input.h"
#include "platform/ui/tooltip.h"
#include "platform/ui/window_focus.h"
#include "platform/utf8.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

namespace T = platform::test;

class ControlsTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        frame = top("frame", {100, 100, 700, 500});
        setActive(frame);
    }

    Win* edit(uint32_t styles = 0, Rect r = {10, 10, 210, 34}) {
        return createWin({.className = kEditClass,
                          .styles = WinStyle::Visible,
                          .rect = r,
                          .parent = frame,
                          .id = 7,
                          .controlStyles = styles});
    }
    Win* button(uint32_t styles, int id, Rect r) {
        return createWin({.className = kButtonClass,
                          .styles = WinStyle::Visible,
                          .rect = r,
                          .parent = frame,
                          .id = id,
                          .title = "Button",
                          .controlStyles = styles});
    }
    // Types text as the input method hands it over.
    static void type(std::string_view text) {
        T::text(text);
        T::pumpUntilIdle();
    }
    static void press(int key, uint32_t mods = 0) {
        T::key(key, mods);
        T::pumpUntilIdle();
    }
    std::vector<std::string> commands() {
        std::vector<std::string> out;
        for (const Msg& m : rec.msgs) {
            if (m.kind == MsgKind::Command) {
                out.push_back(std::to_string(m.id) + ":" + std::to_string(m.code));
            }
        }
        rec.take();
        return out;
    }

    // Moves the pointer there and lets the move be taken (the delays start from it).
    static void hover(Win* w, Point pt) {
        T::mouse(w, T::MouseAction::Move, pt);
        T::pumpUntilIdle();
    }

    Win* frame = nullptr;
};

TEST_F(ControlsTest, TypingMovesTheCaretAndEditsAtIt) {
    Win* e = edit();
    setFocus(e);
    type("helo");
    press(Key::Left);
    type("l");
    EXPECT_EQ(winText(e), "hello");
    EXPECT_EQ(editCaret(e), 4);
    press(Key::Home);
    press(Key::Delete);
    press(Key::End);
    press(Key::Back);
    EXPECT_EQ(winText(e), "ell");
    // Shift extends the selection; typing replaces it; Ctrl moves by words.
    sendText(e, "one two three");
    press(Key::End);
    press(Key::Left, Mod::Ctrl | Mod::Shift);
    EXPECT_EQ(editSelection(e).start, 8);
    EXPECT_EQ(editSelection(e).end, 13);
    type("3");
    EXPECT_EQ(winText(e), "one two 3");
    // A character of several bytes is one step of the caret.
    sendText(e, "a\xC3\xA9z");
    press(Key::End);
    press(Key::Left);
    press(Key::Left);
    EXPECT_EQ(editCaret(e), 1);
    press(Key::Delete);
    EXPECT_EQ(winText(e), "az");
}

TEST_F(ControlsTest, ClipboardKeysCopyCutPasteAndSelectAll) {
    Win* e = edit();
    setFocus(e);
    type("alpha beta");
    press(Key::letter('A'), Mod::Ctrl);
    EXPECT_EQ(editSelection(e).end - editSelection(e).start, 10);
    press(Key::letter('C'), Mod::Ctrl);
    EXPECT_EQ(clipboardText(), "alpha beta");
    press(Key::End);
    press(Key::Left, Mod::Shift | Mod::Ctrl);
    press(Key::letter('X'), Mod::Ctrl);
    EXPECT_EQ(winText(e), "alpha ");
    EXPECT_EQ(clipboardText(), "beta");
    press(Key::Home);
    press(Key::letter('V'), Mod::Ctrl);
    EXPECT_EQ(winText(e), "betaalpha ");
}

TEST_F(ControlsTest, PastedAndStoredTextStaysValidAndWithinTheLimit) {
    Win* e = edit();
    setFocus(e);
    struct Case {
        std::string clipboard;
        int limit;
        std::string expected;
    };
    const Case cases[] = {
        {std::string(1 << 20, 'x'), kDefaultEditLimit, std::string(kDefaultEditLimit, 'x')},
        {"caf\xE9", 100, "caf\xC3\xA9"},                // a stray byte is read as Windows-1252
        {"first line\r\nsecond", 100, "first line"},  // one line in a single-line field
        {"\xE4\xB8\xAD\xE4\xB8\xAD", 4, "\xE4\xB8\xAD"},  // the limit never splits a character
    };
    for (const Case& c : cases) {
        sendText(e, "");
        setEditLimit(e, c.limit);
        setClipboardText(c.clipboard);
        press(Key::letter('V'), Mod::Ctrl);
        EXPECT_EQ(winText(e), c.expected) << c.clipboard.substr(0, 20);
        EXPECT_TRUE(isValidUtf8(winText(e)));
    }
    // Typing at the limit changes nothing; stored invalid text is made valid.
    setEditLimit(e, 3);
    sendText(e, "abc");
    press(Key::End);
    type("d");
    EXPECT_EQ(winText(e), "abc");
    sendText(e, std::string("\xFF\xFE", 2));
    EXPECT_TRUE(isValidUtf8(winText(e)));
}

TEST_F(ControlsTest, NumberAndReadOnlyFieldsRefuseWhatTheyMayNotTake) {
    Win* number = edit(EditStyle::Number);
    setFocus(number);
    type("4a-2.x7");
    EXPECT_EQ(winText(number), "427");
    Win* fixed = edit(EditStyle::ReadOnly, {10, 40, 210, 64});
    sendText(fixed, "fixed");
    setFocus(fixed);
    press(Key::End);
    type("x");
    press(Key::Back);
    press(Key::letter('X'), Mod::Ctrl);
    EXPECT_EQ(winText(fixed), "fixed");
}

TEST_F(ControlsTest, MultilineFieldsBreakLinesAndMoveBetweenThem) {
    Win* e = edit(EditStyle::Multiline, {10, 10, 210, 110});
    setFocus(e);
    type("abc");
    press(Key::Return);
    type("de");
    EXPECT_EQ(winText(e), "abc\r\nde");
    press(Key::Up);
    EXPECT_EQ(editCaret(e), 2);  // below the column it came from
    press(Key::Down);
    press(Key::Home);
    press(Key::Back);  // the line break goes as one character
    EXPECT_EQ(winText(e), "abcde");
    // Pasted line feeds become the field's line breaks; the view follows the caret down.
    std::string many;
    for (int i = 0; i < 40; ++i)
        many += "line\n";
    setClipboardText(many);
    press(Key::letter('V'), Mod::Ctrl);
    EXPECT_NE(winText(e).find("abcline\r\nline\r\n"), std::string::npos);
    EXPECT_GT(editFirstLine(e), 30);
    Point caret = editCaretPoint(e);
    EXPECT_TRUE(clientRect(e).contains(caret));
}

TEST_F(ControlsTest, TheViewScrollsToKeepTheCaretInsideTheField) {
    Win* e = edit(EditStyle::AutoHScroll | ControlStyle::ClientEdge);
    setFocus(e);
    type(std::string(200, 'w'));
    EXPECT_GT(editScrollX(e), 0);
    Point caret = editCaretPoint(e);
    EXPECT_TRUE(clientRect(e).contains(caret)) << caret.x;
    press(Key::Home);
    EXPECT_EQ(editScrollX(e), 0);
    // Short text starts at the left edge, sits in the middle or ends at the right edge (the
    // caret after it, in a field 200 pixels wide).
    struct Aligned {
        uint32_t style;
        int caretMin, caretMax;
    };
    int top = 40;
    for (const Aligned& a : {Aligned{0, 3, 40}, Aligned{EditStyle::Center, 100, 130},
                             Aligned{EditStyle::Right, 190, 200}}) {
        Win* field = edit(a.style, {10, top, 210, top + 24});
        top += 30;
        sendText(field, "12");
        setEditSelection(field, 2, 2);
        int x = editCaretPoint(field).x;
        EXPECT_GE(x, a.caretMin) << a.style;
        EXPECT_LE(x, a.caretMax) << a.style;
    }
}

TEST_F(ControlsTest, TheMouseSelectsByDraggingShiftClickingAndDoubleClicking) {
    Win* e = edit();
    sendText(e, "hello brave world");
    T::mouse(e, T::MouseAction::LeftClick, {2, 12});
    T::pumpUntilIdle();
    EXPECT_EQ(focusWin(), e);
    EXPECT_EQ(editCaret(e), 0);
    T::advance(1000);  // the next press is no double click
    T::mouse(e, T::MouseAction::LeftDown, {2, 12});
    T::mouse(e, T::MouseAction::Move, {195, 12});
    T::mouse(e, T::MouseAction::LeftUp, {195, 12});
    T::pumpUntilIdle();
    EXPECT_EQ(editSelection(e).start, 0);
    EXPECT_EQ(editSelection(e).end, 17);
    EXPECT_EQ(captureWin(), nullptr);
    T::advance(1000);
    // A drag that leaves the field keeps selecting to the end: the field holds the capture.
    T::mouse(e, T::MouseAction::LeftDown, {2, 12});
    T::mouse(e, T::MouseAction::Move, {400, 12});
    T::pumpUntilIdle();
    EXPECT_EQ(captureWin(), e);
    T::mouse(e, T::MouseAction::LeftUp, {400, 12});
    T::pumpUntilIdle();
    EXPECT_EQ(editSelection(e).end, 17);
    T::advance(1000);  // no double click with what follows
    T::mouse(e, T::MouseAction::LeftClick, {2, 12});
    T::mouse(e, T::MouseAction::LeftClick, {190, 12}, Mod::Shift);
    T::pumpUntilIdle();
    EXPECT_EQ(editSelection(e).start, 0);
    T::advance(1000);
    T::mouse(e, T::MouseAction::LeftDoubleClick, {2, 12});
    T::pumpUntilIdle();
    EXPECT_EQ(editSelection(e).start, 0);
    EXPECT_EQ(editSelection(e).end, 5);
}

// A subclass that doubles every character it sees, to show that composed text passes it.
intptr_t doublingProc(Win* win, Msg& msg);
WinProc previousEditProc = nullptr;
intptr_t doublingProc(Win* win, Msg& msg) {
    if (msg.kind == MsgKind::Char && msg.ch >= U'a' && msg.ch <= U'z') {
        Msg upper = msg;
        upper.ch = msg.ch - 32;
        callProc(previousEditProc, win, upper);
    }
    return callProc(previousEditProc, win, msg);
}

TEST_F(ControlsTest, InputMethodTextReachesASubclassAsCharacters) {
    Win* e = edit();
    previousEditProc = setWinProc(e, &doublingProc);
    setFocus(e);
    type("ab\xE2\x82\xAC");  // "ab€"
    EXPECT_EQ(winText(e), "AaBb\xE2\x82\xAC");
    press(Key::letter('C'));
    EXPECT_EQ(winText(e), "AaBb\xE2\x82\xAC" "Cc");
}

TEST_F(ControlsTest, ButtonsClickOnReleaseInsideAndCheckBoxesAndRadiosKeepTheirState) {
    rec.only = {MsgKind::Command};
    Win* push = button(ButtonStyle::Push, 11, {10, 10, 90, 34});
    T::mouse(push, T::MouseAction::LeftClick, {40, 12});
    T::pumpUntilIdle();
    EXPECT_EQ(commands(), (std::vector<std::string>{"11:0"}));
    // Released outside: nothing.
    T::mouse(push, T::MouseAction::LeftDown, {40, 12});
    T::mouse(push, T::MouseAction::Move, {200, 12});
    T::mouse(push, T::MouseAction::LeftUp, {200, 12});
    T::pumpUntilIdle();
    EXPECT_TRUE(commands().empty());
    // Space on the focused button clicks it.
    setFocus(push);
    press(Key::Space);
    EXPECT_EQ(commands(), (std::vector<std::string>{"11:0"}));

    Win* check = button(ButtonStyle::Check, 12, {10, 40, 150, 60});
    EXPECT_TRUE(clickButton(check));
    EXPECT_TRUE(buttonChecked(check));
    EXPECT_TRUE(clickButton(check));
    EXPECT_FALSE(buttonChecked(check));
    Win* r1 = button(ButtonStyle::Radio, 13, {10, 70, 150, 90});
    Win* r2 = button(ButtonStyle::Radio, 14, {10, 100, 150, 120});
    clickButton(r1);
    clickButton(r2);
    EXPECT_FALSE(buttonChecked(r1));
    EXPECT_TRUE(buttonChecked(r2));
    commands();
    // Disabled buttons take no clicks.
    enableWin(push, false);
    EXPECT_FALSE(clickButton(push));
    T::mouse(push, T::MouseAction::LeftClick, {40, 12});
    T::pumpUntilIdle();
    EXPECT_TRUE(commands().empty());
}

TEST_F(ControlsTest, ControlsPaintTheirFacesAndText) {
    Win* e = edit(ControlStyle::ClientEdge);
    Win* push = button(ButtonStyle::DefPush, 1, {10, 40, 90, 64});
    Win* label = createWin({.className = kStaticClass,
                            .styles = WinStyle::Visible,
                            .rect = {10, 70, 200, 100},
                            .parent = frame,
                            .title = "Label"});
    sendText(e, "WWWW");
    T::pumpUntilIdle();
    EXPECT_EQ(windowPixel(e, {100, 12}), (Rgb{255, 255, 255}));  // the field's face
    EXPECT_EQ(windowPixel(e, {0, 0}), (Rgb{160, 160, 160}));     // its sunken edge
    EXPECT_EQ(windowPixel(push, {0, 0}), (Rgb{0, 120, 215}));    // a default button's frame
    EXPECT_EQ(windowPixel(label, {150, 25}), (Rgb{240, 240, 240}));
    // Some dark text pixels in the field and the label.
    auto inked = [](Win* w, Rect r) {
        int dark = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                if (auto p = windowPixel(w, {x, y}); p && p->r < 100) ++dark;
        return dark;
    };
    EXPECT_GT(inked(e, {3, 3, 60, 20}), 10);
    EXPECT_GT(inked(label, {0, 0, 40, 15}), 10);
}

// A field inside a window that a modal dialog disabled is greyed, and takes its own face again
// when the window is enabled (the dialog closed), without being clicked first.
TEST_F(ControlsTest, AFieldFollowsTheEnablingOfTheWindowAroundIt) {
    Win* e = edit(ControlStyle::ClientEdge);
    T::pumpUntilIdle();
    EXPECT_EQ(windowPixel(e, {100, 12}), (Rgb{255, 255, 255}));
    enableWin(frame, false);
    T::pumpUntilIdle();
    EXPECT_EQ(windowPixel(e, {100, 12}), (Rgb{240, 240, 240}));
    enableWin(frame, true);
    T::pumpUntilIdle();
    EXPECT_EQ(windowPixel(e, {100, 12}), (Rgb{255, 255, 255}));
}

TEST_F(ControlsTest, ATipShowsAfterTheHoverDelayAndGoesAgain) {
    Win* tool = child("tool", frame, {20, 20, 620, 320});
    Win* tip = attachTooltip(tool, {0, 0, 500, 20}, "Hint", {.initialMs = 500, .autopopMs = 3000});
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(ownerOf(tip), frame);
    hover(tool, {10, 10});
    T::advance(499);
    EXPECT_FALSE(isVisible(tip));
    T::advance(1);
    EXPECT_TRUE(isVisible(tip));
    Rect shown = windowRect(tip);
    Point pointer = mapPoint(tool, nullptr, {10, 10});
    EXPECT_GE(shown.top, pointer.y);  // under the pointer
    EXPECT_EQ(windowPixel(tip, {shown.width() / 2, 1}), (Rgb{255, 255, 225}));
    T::advance(3000);
    EXPECT_FALSE(isVisible(tip));  // popped after its time
    // It stays away until the pointer has left the area.
    hover(tool, {12, 10});
    T::advance(600);
    EXPECT_FALSE(isVisible(tip));
    hover(tool, {12, 100});
    hover(tool, {12, 10});
    T::advance(600);
    EXPECT_TRUE(isVisible(tip));
    // A press or a key hides it; leaving hides it.
    T::mouse(tool, T::MouseAction::LeftClick, {12, 10});
    T::pumpUntilIdle();
    EXPECT_FALSE(isVisible(tip));
    hover(tool, {12, 100});
    T::advance(600);
    EXPECT_FALSE(isVisible(tip));  // outside the tool's area
    hover(tool, {12, 10});
    T::advance(600);
    ASSERT_TRUE(isVisible(tip));
    hover(tool, {12, 100});
    T::pumpUntilIdle();
    EXPECT_FALSE(isVisible(tip));
}

TEST_F(ControlsTest, ATipNearTheScreenCornerStaysOnTheScreen) {
    Win* corner = top("corner", {1180, 960, 1280, 1024});
    setActive(corner);
    Win* tip = attachTooltip(corner, {0, 0, 100, 64}, "A tip long enough to need room");
    hover(corner, {95, 60});
    T::advance(600);
    ASSERT_TRUE(isVisible(tip));
    Rect r = windowRect(tip);
    EXPECT_LE(r.right, 1280);
    EXPECT_LE(r.bottom, 1024);
    EXPECT_GE(r.left, 0);
    EXPECT_EQ(tooltipText(tip), "A tip long enough to need room");
    EXPECT_TRUE(destroyWin(tip));
    EXPECT_FALSE(isTooltip(tip));
    hover(corner, {90, 60});
    EXPECT_GE(T::advance(600), 0);  // a tip that went leaves nothing behind
}

}  // namespace
}  // namespace uitest
