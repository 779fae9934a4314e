#include <gtest/gtest.h>

#include "platform/ui/backend_headless.h"
#include "platform/ui/cursor.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "platform/ui/test_input.h"
#include "platform/ui/window_focus.h"
#include "tests/platform_ui/ui_fixture.h"

namespace uitest {
namespace {

using Log = std::vector<std::string>;
using test::MouseAction;

// A top-level window at (100, 100) with four children:
//   a (10,10)-(110,110) shown and enabled, with its child ag (0,0)-(20,20);
//   hid (50,50)-(150,150) hidden, overlapping a;
//   dis (200,10)-(300,110) disabled, with an enabled child dg (0,0)-(50,50).
class InputTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        t = top("t", {100, 100, 500, 400});
        a = child("a", t, {10, 10, 110, 110});
        ag = child("ag", a, {0, 0, 20, 20});
        hid = child("hid", t, {50, 50, 150, 150}, "rec", 0);
        dis = child("dis", t, {200, 10, 300, 110}, "rec", WinStyle::Visible | WinStyle::Disabled);
        dg = child("dg", dis, {0, 0, 50, 50});
        test::pumpUntilIdle();
        rec.only = {MsgKind::MouseMove,     MsgKind::LButtonDown, MsgKind::LButtonUp,
                    MsgKind::LButtonDblClk, MsgKind::RButtonDown, MsgKind::RButtonUp,
                    MsgKind::MouseLeave,    MsgKind::Wheel,       MsgKind::CaptureChanged};
        rec.take();
    }

    Point screen(Win* w, Point p) { return mapPoint(w, nullptr, p); }

    Win* t = nullptr;
    Win* a = nullptr;
    Win* ag = nullptr;
    Win* hid = nullptr;
    Win* dis = nullptr;
    Win* dg = nullptr;
};

TEST_F(InputTest, HitTestingSkipsHiddenWindowsAndPassesThroughDisabledOnes) {
    // (point in t's client area) -> window that takes the pointer there
    const std::vector<std::pair<Point, Win*>> cases = {
        {{15, 15}, ag},   // deepest first
        {{60, 60}, a},    // hid lies above a here but is hidden
        {{120, 120}, t},  // only hid is here
        {{210, 20}, t},   // dis is disabled: its parent takes it, dg is never reached
        {{350, 20}, t},
    };
    for (auto [pt, expected] : cases) {
        EXPECT_EQ(winAt(screen(t, pt)), expected) << pt.x << "," << pt.y;
    }
    EXPECT_EQ(winAt({50, 50}), nullptr);  // outside every window of the program

    EXPECT_EQ(childAt(t, {120, 120}), hid);
    EXPECT_EQ(childAt(t, {120, 120}, ChildAt::SkipHidden), t);
    EXPECT_EQ(childAt(t, {210, 20}), dis);
    EXPECT_EQ(childAt(t, {210, 20}, ChildAt::SkipDisabled), t);
    EXPECT_EQ(childAt(t, {15, 15}), a);  // direct children only
    EXPECT_EQ(childAt(t, {-1, 5}), nullptr);

    // A click on the disabled child reaches its parent; the disabled windows hear nothing.
    test::mouse(t, MouseAction::LeftClick, {210, 20});
    test::pumpUntilIdle();
    ASSERT_EQ(rec.msgs.size(), 3u);
    EXPECT_EQ(rec.msgs[1].pt, (Point{210, 20}));
    EXPECT_EQ(rec.take(), (Log{"t:MouseMove", "t:LButtonDown", "t:LButtonUp"}));
}

TEST_F(InputTest, InputForADisabledTopLevelWindowIsDroppedButTheKeyStateFollows) {
    setFocus(a);
    enableWin(t, false);  // as a modal dialog does to the windows behind it
    EXPECT_EQ(focusWin(), nullptr);
    rec.only.push_back(MsgKind::KeyDown);
    rec.take();
    test::mouse(a, MouseAction::LeftDown, {5, 5});
    test::keyDown(Key::Escape);
    EXPECT_EQ(test::pumpUntilIdle(), 0);
    EXPECT_TRUE(rec.take().empty());
    EXPECT_TRUE(isKeyDown(Key::LButton));
    EXPECT_TRUE(isKeyDown(Key::Escape));
    EXPECT_TRUE(isButtonDown());
    EXPECT_EQ(cursorPos(), screen(a, {5, 5}));
}

TEST_F(InputTest, CaptureTakesThePointerEverywhereUntilReleased) {
    rec.hooks[a] = [&](Win* w, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == MsgKind::LButtonDown) setCapture(w);
        if (m.kind == MsgKind::LButtonUp) releaseCapture();
        return std::nullopt;
    };
    // Pumped after each step: moves still waiting would fold into one.
    test::mouse(a, MouseAction::LeftDown, {50, 50});
    test::pumpUntilIdle();
    test::mouseAt({20, 30}, MouseAction::Move);  // off the program's windows
    test::pumpUntilIdle();
    test::mouse(t, MouseAction::Move, {150, 150});
    test::pumpUntilIdle();
    test::mouseAt({20, 30}, MouseAction::LeftUp);
    test::pumpUntilIdle();
    test::mouse(t, MouseAction::Move, {150, 150});
    test::pumpUntilIdle();
    ASSERT_EQ(rec.msgs.size(), 8u);
    EXPECT_EQ(rec.msgs[2].pt, (Point{20 - 110, 30 - 110}));  // a's client coordinates
    EXPECT_EQ(rec.msgs[2].mods, Mod::LButton);
    EXPECT_EQ(rec.msgs[3].pt, (Point{140, 140}));
    EXPECT_EQ(rec.msgs[6].source, nullptr);
    EXPECT_EQ(rec.take(), (Log{"a:MouseMove", "a:LButtonDown", "a:MouseMove", "a:MouseMove",
                               "a:MouseMove", "a:LButtonUp", "a:CaptureChanged", "t:MouseMove"}));
    EXPECT_EQ(captureWin(), nullptr);
}

TEST_F(InputTest, LeaveIsReportedOnceWhenThePointerLeavesATrackingWindow) {
    rec.hooks[a] = [&](Win* w, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == MsgKind::MouseMove) trackLeave(w);
        return std::nullopt;
    };
    test::mouse(a, MouseAction::Move, {50, 50});
    test::pumpUntilIdle();
    test::mouse(a, MouseAction::Move, {60, 60});  // still inside: nothing
    test::pumpUntilIdle();
    test::mouse(ag, MouseAction::Move, {5, 5});  // into a's child: a is left
    test::pumpUntilIdle();
    test::mouse(t, MouseAction::Move, {300, 200});
    test::pumpUntilIdle();
    EXPECT_EQ(rec.take(),
              (Log{"a:MouseMove", "a:MouseMove", "a:MouseLeave", "ag:MouseMove", "t:MouseMove"}));

    // Asked for while the pointer is elsewhere, it comes at once.
    EXPECT_TRUE(trackLeave(a));
    test::pumpUntilIdle();
    EXPECT_EQ(rec.take(), (Log{"a:MouseLeave"}));
}

TEST_F(InputTest, LeaveWaitsForTheCaptureToEnd) {
    rec.hooks[a] = [&](Win* w, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == MsgKind::MouseMove) trackLeave(w);
        if (m.kind == MsgKind::LButtonDown) setCapture(w);
        if (m.kind == MsgKind::LButtonUp) releaseCapture();
        return std::nullopt;
    };
    test::mouse(a, MouseAction::LeftDown, {50, 50});
    test::mouse(t, MouseAction::Move, {300, 200});  // dragged out while holding the capture
    test::pumpUntilIdle();
    EXPECT_EQ(rec.take(), (Log{"a:MouseMove", "a:LButtonDown", "a:MouseMove"}));
    test::mouse(t, MouseAction::LeftUp, {300, 200});
    test::pumpUntilIdle();
    EXPECT_EQ(rec.take(), (Log{"a:LButtonUp", "a:CaptureChanged", "a:MouseLeave"}));
}

TEST_F(InputTest, DoubleClicksOnlyForClassesThatAskAndWithinTimeAndDistance) {
    rec.pendingName = "d";
    Win* d = createWin(
        {.className = "recdbl", .kind = WinKind::Child, .rect = {10, 150, 110, 250}, .parent = t});
    test::pumpUntilIdle();
    rec.only = {MsgKind::LButtonDown, MsgKind::LButtonDblClk, MsgKind::RButtonDown};
    rec.take();

    struct Case {
        const char* what;
        Win* win;
        uint32_t pause;  // between the two clicks
        Point second;    // where the second click lands
        Log expected;
    };
    const Case cases[] = {
        {"quick, same place", d, 0, {20, 20}, {"d:LButtonDown", "d:LButtonDblClk"}},
        {"at the time limit", d, 500, {20, 20}, {"d:LButtonDown", "d:LButtonDblClk"}},
        {"too slow", d, 501, {20, 20}, {"d:LButtonDown", "d:LButtonDown"}},
        {"within the box", d, 100, {22, 18}, {"d:LButtonDown", "d:LButtonDblClk"}},
        {"outside the box", d, 100, {23, 20}, {"d:LButtonDown", "d:LButtonDown"}},
        {"class without double clicks", a, 0, {20, 20}, {"a:LButtonDown", "a:LButtonDown"}},
    };
    for (const Case& c : cases) {
        test::advance(1000);  // no click of the previous case counts
        test::mouse(c.win, MouseAction::LeftClick, {20, 20});
        test::advance(c.pause);
        test::mouse(c.win, MouseAction::LeftClick, c.second);
        test::pumpUntilIdle();
        EXPECT_EQ(rec.take(), c.expected) << c.what;
    }

    // A third click starts over; a right press between two left ones breaks the pair.
    test::advance(1000);
    test::mouse(d, MouseAction::LeftDoubleClick, {20, 20});
    test::mouse(d, MouseAction::LeftClick, {20, 20});
    test::pumpUntilIdle();
    EXPECT_EQ(rec.take(), (Log{"d:LButtonDown", "d:LButtonDblClk", "d:LButtonDown"}));
    test::advance(1000);
    test::mouse(d, MouseAction::LeftClick, {20, 20});
    test::mouse(d, MouseAction::RightClick, {20, 20});
    test::mouse(d, MouseAction::LeftClick, {20, 20});
    test::pumpUntilIdle();
    EXPECT_EQ(rec.take(), (Log{"d:LButtonDown", "d:RButtonDown", "d:LButtonDown"}));
}

TEST_F(InputTest, WheelGoesToTheWindowUnderThePointerAndUpToItsParent) {
    setFocus(ag);
    rec.only = {MsgKind::Wheel};
    rec.take();
    rec.hooks[t] = [](Win*, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == MsgKind::Wheel) return 1;  // t scrolls; a passes it on
        return std::nullopt;
    };
    test::wheel(a, {50, 60}, -2);
    test::pumpUntilIdle();
    ASSERT_EQ(rec.msgs.size(), 2u);
    EXPECT_EQ(rec.msgs[0].wheel, -240);
    EXPECT_EQ(rec.msgs[0].pt, (Point{50, 60}));
    EXPECT_EQ(rec.msgs[1].pt, (Point{60, 70}));  // in t's client coordinates
    EXPECT_EQ(rec.take(), (Log{"a:Wheel", "t:Wheel"}));
}

TEST_F(InputTest, KeysGoToTheFocusWindowWithTheModifiersHeldThen) {
    setFocus(ag);
    rec.only = {MsgKind::KeyDown, MsgKind::KeyUp,   MsgKind::SysKeyDown, MsgKind::SysKeyUp,
                MsgKind::Char,    MsgKind::SysChar, MsgKind::SysCommand, MsgKind::ImeResult};
    rec.take();
    std::vector<bool> ctrlSeen;
    std::vector<uint32_t> modsSeen;
    rec.hooks[ag] = [&](Win*, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == MsgKind::KeyDown && m.key == Key::letter('S')) {
            ctrlSeen.push_back(isKeyDown(Key::Ctrl));
            modsSeen.push_back(m.mods);
        }
        return std::nullopt;
    };
    // Both presses wait in the queue; each handler still sees the state of its own moment.
    test::key(Key::letter('S'), Mod::Ctrl);
    test::key(Key::letter('S'));
    test::pumpUntilIdle();
    EXPECT_EQ(ctrlSeen, (std::vector<bool>{true, false}));
    EXPECT_EQ(modsSeen, (std::vector<uint32_t>{Mod::Ctrl, 0}));
    EXPECT_FALSE(isKeyDown(Key::Ctrl));
    ASSERT_EQ(rec.msgs.size(), 8u);
    EXPECT_EQ(rec.msgs[0].key, Key::Ctrl);
    EXPECT_EQ(rec.msgs[2].ch, U'\x13');  // Ctrl+S types 19
    EXPECT_EQ(rec.msgs[6].ch, U's');
    EXPECT_EQ(rec.take(), (Log{"ag:KeyDown", "ag:KeyDown", "ag:Char", "ag:KeyUp", "ag:KeyUp",
                               "ag:KeyDown", "ag:Char", "ag:KeyUp"}));

    // Alt makes system keys; the typed letter becomes the key-menu request.
    test::key(Key::letter('X'), Mod::Alt);
    test::pumpUntilIdle();
    // The child hands the request up to its top-level window, which holds the menu bar.
    ASSERT_EQ(rec.msgs.size(), 7u);
    EXPECT_EQ(rec.msgs[3].code, SysCmd::KeyMenu);
    EXPECT_EQ(rec.msgs[3].ch, U'x');
    EXPECT_EQ(rec.msgs[4].code, SysCmd::KeyMenu);
    EXPECT_EQ(rec.msgs[4].ch, U'x');
    EXPECT_EQ(rec.take(), (Log{"ag:SysKeyDown", "ag:SysKeyDown", "ag:SysChar", "ag:SysCommand",
                               "t:SysCommand", "ag:SysKeyUp", "ag:SysKeyUp"}));

    // Text from an input method arrives character by character.
    test::text("a\xC3\xA9\xE2\x82\xAC");
    test::pumpUntilIdle();
    ASSERT_EQ(rec.msgs.size(), 3u);
    EXPECT_EQ(rec.msgs[1].ch, U'\u00E9');
    EXPECT_EQ(rec.msgs[2].ch, U'\u20AC');
    rec.take();

    // Without a focus window keys go to the active window.
    setFocus(nullptr);
    rec.take();
    test::key(Key::Escape);
    test::pumpUntilIdle();
    EXPECT_EQ(rec.take(), (Log{"t:KeyDown", "t:Char", "t:KeyUp"}));
}

TEST(TypedChar, FollowsAUsKeyboard) {
    struct Case {
        int key;
        uint32_t mods;
        char32_t ch;
    };
    const Case cases[] = {
        {Key::letter('A'), 0, 'a'},
        {Key::letter('A'), Mod::Shift, 'A'},
        {Key::letter('A'), Mod::Ctrl, 1},
        {Key::letter('Z'), Mod::Ctrl, 26},
        {Key::digit(5), 0, '5'},
        {Key::digit(5), Mod::Ctrl, 0},
        {Key::digit(1), Mod::Shift, '!'},
        {Key::digit(0), Mod::Shift, ')'},
        {Key::Numpad0 + 7, 0, '7'},
        {Key::NumMul, 0, '*'},
        {Key::NumMul, Mod::Ctrl, 0},
        {Key::Return, 0, 13},
        {Key::Back, 0, 8},
        {Key::Tab, 0, 9},
        {Key::Escape, 0, 27},
        {Key::Space, Mod::Ctrl, ' '},
        {Key::Semicolon, Mod::Shift, ':'},
        {Key::Backslash, 0, '\\'},
        {Key::LBracket, Mod::Ctrl, 27},
        {Key::Delete, 0, 0},
        {Key::Left, 0, 0},
        {Key::function(10), 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(test::typedChar(c.key, c.mods), c.ch) << c.key << " mods " << c.mods;
    }
}

TEST_F(InputTest, FocusMovesWithKillFocusBeforeSetFocus) {
    Win* other = top("other", {600, 100, 800, 300});
    test::pumpUntilIdle();
    rec.only = {MsgKind::SetFocus, MsgKind::KillFocus, MsgKind::Activate};
    rec.take();

    // Focus into a window of an inactive top-level window activates that first, and the default
    // activation hands that window the focus on the way.
    EXPECT_EQ(setFocus(a), nullptr);
    ASSERT_EQ(rec.msgs.size(), 4u);
    EXPECT_EQ(rec.msgs[0].code, 1);
    EXPECT_EQ(rec.msgs[2].source, a);  // KillFocus names the window receiving the focus
    EXPECT_EQ(rec.msgs[3].source, t);  // SetFocus names the window that lost it
    EXPECT_EQ(rec.take(), (Log{"t:Activate", "t:SetFocus", "t:KillFocus", "a:SetFocus"}));
    EXPECT_EQ(setFocus(a), a);
    EXPECT_TRUE(rec.take().empty());
    EXPECT_EQ(setFocus(dg), nullptr);  // under a disabled window
    EXPECT_EQ(focusWin(), a);

    // The focus is known to have moved when KillFocus arrives.
    Win* focusInKill = nullptr;
    rec.hooks[a] = [&](Win*, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == MsgKind::KillFocus) focusInKill = focusWin();
        return std::nullopt;
    };
    EXPECT_EQ(setActive(other), t);
    EXPECT_EQ(focusInKill, other);
    EXPECT_EQ(rec.take(), (Log{"t:Activate", "other:Activate", "a:KillFocus", "other:SetFocus"}));

    // A press in an inactive window activates its top-level window before it arrives.
    rec.only.push_back(MsgKind::LButtonDown);
    test::mouse(ag, MouseAction::LeftClick, {5, 5});
    test::pumpUntilIdle();
    EXPECT_EQ(activeWin(), t);
    EXPECT_EQ(rec.take(), (Log{"other:Activate", "t:Activate", "other:KillFocus", "t:SetFocus",
                               "ag:LButtonDown"}));

    // Hiding or disabling the focus window takes the focus away.
    setFocus(ag);
    rec.take();
    showWin(a, false);
    EXPECT_EQ(focusWin(), t);
    EXPECT_EQ(rec.take(), (Log{"ag:KillFocus", "t:SetFocus"}));
    enableWin(t, false);
    EXPECT_EQ(focusWin(), nullptr);
    EXPECT_EQ(rec.take(), (Log{"t:KillFocus"}));
}

TEST_F(InputTest, TheClassCursorIsSetAsThePointerMovesOverTheWindow) {
    registerClass({.name = "sizer", .proc = &Recorder::proc, .cursor = Cursor::fromResource(363)});
    Win* s = createWin(
        {.className = "sizer", .kind = WinKind::Child, .rect = {10, 200, 60, 250}, .parent = t});
    auto* headless = dynamic_cast<HeadlessBackend*>(backend());
    ASSERT_NE(headless, nullptr);
    setCursor(Cursor::of(StdCursor::Wait));
    test::mouse(a, MouseAction::Move, {1, 1});  // a's class names no cursor: left alone
    test::pumpUntilIdle();
    EXPECT_EQ(currentCursor(), Cursor::of(StdCursor::Wait));
    test::mouse(s, MouseAction::Move, {1, 1});
    test::pumpUntilIdle();
    EXPECT_EQ(currentCursor(), Cursor::fromResource(363));
    EXPECT_EQ(headless->cursor(), Cursor::fromResource(363));
}

}  // namespace
}  // namespace uitest
