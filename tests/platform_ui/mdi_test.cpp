// Document windows without a display: the client in its frame, the children's frames and
// gestures, activation, the window list, maximising and the client's keys.

#include "platform/ui/mdi.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/backend_headless.h"
#include "platform/ui/cursor.h"
#include "platform/ui/key.h"
#include "platform/ui/menu.h"
#include "platform/ui/paint.h"
#include "platform/ui/test_input.h"
#include "platform/ui/window_focus.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

using test::MouseAction;

constexpr int kFirstChildId = 5004;
constexpr Rgb kClientGrey{238, 238, 238};

// File, Edit, Object, Panel and Window (About 5001, Help 5002), as a frame's bar.
std::unique_ptr<Menu> fiveMenuBar() {
    auto bar = std::make_unique<Menu>();
    for (const char* name : {"&File", "&Edit", "&Object", "&Panel"})
        bar->appendSubmenu(name)->appendItem(1, "Item");
    Menu* window = bar->appendSubmenu("&Window");
    window->appendItem(5001, "About...");
    window->appendItem(5002, "Help...");
    return bar;
}

class MdiTest : public UiTest {
  protected:
    // The frame (with or without a bar whose Window menu gets the list) and its client.
    void makeFrame(bool withBar) {
        frame = top("frame", {50, 50, 850, 650});
        ASSERT_NE(frame, nullptr);
        if (withBar) {
            ASSERT_TRUE(MenuBar::attach(frame, fiveMenuBar()));
            windowMenu = MenuBar::of(frame)->submenuAt(4);
        }
        client = createMdiClient(frame, 3244, windowMenu, kFirstChildId);
        ASSERT_NE(client, nullptr);
        rec.hooks[frame] = [this](Win* w, Msg& m) -> std::optional<intptr_t> {
            return defFrameProc(w, client, m);
        };
        // Document windows take the default document handling.
        rec.all = [](Win* w, Msg& m) -> std::optional<intptr_t> {
            if (mdiClientOf(w)) return defMdiChildProc(w, m);
            return std::nullopt;
        };
        setActive(frame);
    }

    Win* doc(const std::string& name, Rect r = {20, 20, 320, 260}, const std::string& cls = "rec") {
        return child(name, client, r, cls);
    }

    // The window list's entries after the Window menu's own two items, as "text/id/checked".
    std::vector<std::string> listEntries() {
        std::vector<std::string> out;
        for (int i = 2; i < windowMenu->count(); ++i) {
            const Menu::Item& item = windowMenu->at(i);
            if (item.kind == Menu::Kind::Separator) {
                out.push_back("---");
                continue;
            }
            out.push_back(item.text + "/" + std::to_string(item.id) +
                          ((item.flags & MenuItemFlag::Checked) ? "/x" : ""));
        }
        return out;
    }

    // A point of a document window's caption, in its client coordinates.
    static Point captionPoint(int x = 40) {
        return {x - kMdiChildInsets.left, -kMdiCaptionHeight / 2};
    }

    // Pixel of a document window's frame, x and y from its rectangle's top-left corner.
    std::optional<Rgb> framePixel(Win* w, int x, int y) {
        Rect r = winRect(w);
        return windowPixel(client, {r.left + x, r.top + y});
    }

    std::vector<std::string> activationLog() {
        std::vector<std::string> out;
        for (size_t i = 0; i < rec.msgs.size(); ++i) {
            const Msg& m = rec.msgs[i];
            if (m.kind != MsgKind::MdiActivate) continue;
            out.push_back(rec.nameOf(m.win) + ":" + rec.nameOf(m.source) + ">" +
                          rec.nameOf(reinterpret_cast<Win*>(m.param)));
        }
        rec.take();
        return out;
    }

    Win* frame = nullptr;
    Win* client = nullptr;
    Menu* windowMenu = nullptr;
};

TEST_F(MdiTest, ClientFillsTheFramesClientAreaBelowTheBarAndFollowsItsSize) {
    struct Case {
        bool bar;
        int top;
    };
    for (Case c : {Case{false, 0}, Case{true, kPlainMenuBarHeight}}) {
        SCOPED_TRACE(c.bar);
        makeFrame(c.bar);
        EXPECT_EQ(winClassName(client), kMdiClientClass);
        EXPECT_EQ(winId(client), 3244);
        EXPECT_TRUE(isVisible(client));
        EXPECT_EQ(windowRect(client), (Rect{50, 50 + c.top, 850, 650}));

        setRect(frame, {50, 50, 650, 450});
        EXPECT_EQ(windowRect(client), (Rect{50, 50 + c.top, 650, 450}));
        test::pumpUntilIdle();
        EXPECT_EQ(windowPixel(client, {10, 10}), kClientGrey);
        destroyWin(frame);
        windowMenu = nullptr;
    }
}

TEST_F(MdiTest, ClientRefitsWhenTheBarComesAfterIt) {
    makeFrame(false);
    ASSERT_TRUE(MenuBar::attach(frame, fiveMenuBar()));
    EXPECT_EQ(windowRect(client), (Rect{50, 50 + kPlainMenuBarHeight, 850, 650}));
}

TEST_F(MdiTest, ChildrenOfTheClientGetAFrameOthersDoNot) {
    makeFrame(false);
    Win* d = doc("d", {20, 30, 320, 260});
    EXPECT_EQ(frameInsets(d), kMdiChildInsets);
    EXPECT_EQ(clientRect(d), (Rect{0, 0, 300 - 8, 230 - 28}));
    EXPECT_EQ(mdiClientOf(d), client);
    // The first Size the window hears already gives its client area.
    bool sawSize = false;
    for (const Msg& m : rec.msgs) {
        if (m.win == d && m.kind == MsgKind::Size) {
            EXPECT_EQ(m.pt, (Point{292, 202}));
            sawSize = true;
            break;
        }
    }
    EXPECT_TRUE(sawSize);

    Win* plain = child("plain", frame, {0, 0, 50, 50});
    EXPECT_EQ(frameInsets(plain), Insets{});
    EXPECT_EQ(mdiClientOf(plain), nullptr);
    Win* inner = child("inner", d, {0, 0, 50, 50});
    EXPECT_EQ(frameInsets(inner), Insets{});
    EXPECT_EQ(mdiChildren(client), std::vector<Win*>{d});
}

TEST_F(MdiTest, ActivationFollowsShowingPressingAndDestroying) {
    makeFrame(false);
    rec.take();
    Win* a = doc("A", {10, 10, 310, 250});
    EXPECT_EQ(activationLog(), std::vector<std::string>{"A:?>A"});
    Win* b = doc("B", {200, 100, 500, 340});
    EXPECT_EQ(activationLog(), (std::vector<std::string>{"A:A>B", "B:A>B"}));
    EXPECT_EQ(mdiActiveChild(client), b);
    EXPECT_EQ(children(client).front(), b);
    EXPECT_EQ(focusWin(), b);

    // A press in A's client area, where B does not cover it.
    test::mouse(a, MouseAction::LeftClick, {20, 20});
    test::pumpUntilIdle();
    EXPECT_EQ(activationLog(), (std::vector<std::string>{"B:B>A", "A:B>A"}));
    EXPECT_EQ(children(client).front(), a);

    // A press deep inside B: its descendants count as B.
    Win* field = child("field", b, {200, 150, 280, 200});
    Win* button = child("button", field, {5, 5, 40, 30});
    test::mouse(button, MouseAction::LeftClick, {3, 3});
    test::pumpUntilIdle();
    EXPECT_EQ(activationLog(), (std::vector<std::string>{"A:A>B", "B:A>B"}));
    EXPECT_EQ(mdiActiveChild(client), b);

    // A press on an inactive window's caption activates it too.
    test::mouse(a, MouseAction::LeftClick, captionPoint());
    test::pumpUntilIdle();
    EXPECT_EQ(mdiActiveChild(client), a);
    rec.take();

    // Destroying the active window activates the one below it; the last one leaves none.
    destroyWin(a);
    EXPECT_EQ(activationLog(), (std::vector<std::string>{"A:A>B", "B:A>B"}));
    EXPECT_EQ(mdiActiveChild(client), b);
    destroyWin(b);
    EXPECT_EQ(activationLog(), std::vector<std::string>{"B:B>?"});
    EXPECT_EQ(mdiActiveChild(client), nullptr);
    EXPECT_TRUE(mdiChildren(client).empty());
}

TEST_F(MdiTest, HidingTheActiveWindowHandsTheActivationOn) {
    makeFrame(false);
    Win* a = doc("A");
    Win* b = doc("B");
    showWin(b, false);
    EXPECT_EQ(mdiActiveChild(client), a);
    showWin(b, true);
    EXPECT_EQ(mdiActiveChild(client), b);
}

TEST_F(MdiTest, DefaultProceduresPassTheFocusOnAndCarryOutSystemCommands) {
    makeFrame(false);
    Win* a = doc("A");
    Win* b = doc("B");
    setFocus(frame);
    EXPECT_EQ(focusWin(), b);  // the frame hands the keyboard to the active document
    setFocus(a);
    EXPECT_EQ(mdiActiveChild(client), a);  // the keyboard going into a document activates it

    struct Step {
        int code;
        bool maximized;
        bool alive;
    };
    for (Step step : {Step{SysCmd::Maximize, true, true}, Step{SysCmd::Restore, false, true},
                      Step{SysCmd::Close, false, false}}) {
        SCOPED_TRACE(step.code);
        Msg m{.kind = MsgKind::SysCommand, .code = step.code};
        EventLoop::send(a, m);
        EXPECT_EQ(isWin(a), step.alive);
        if (step.alive) {
            EXPECT_EQ(mdiIsMaximized(a), step.maximized);
        }
    }
    EXPECT_EQ(mdiActiveChild(client), b);
}

TEST_F(MdiTest, WindowListFollowsCreationTitlesActivationAndDestruction) {
    makeFrame(true);
    EXPECT_EQ(windowMenu->count(), 2);  // no separator without windows

    Win* scene = doc("scene");
    setWinText(scene, "Untitled");
    EXPECT_EQ(listEntries(), (std::vector<std::string>{"---", "&1 Untitled/5004/x"}));

    Win* render = doc("render");
    setWinText(render, "Render 1");
    EXPECT_EQ(listEntries(),
              (std::vector<std::string>{"---", "&1 Untitled/5004", "&2 Render 1/5005/x"}));
    setWinText(render, "Render 2");
    mdiActivate(client, scene);
    EXPECT_EQ(listEntries(),
              (std::vector<std::string>{"---", "&1 Untitled/5004/x", "&2 Render 2/5005"}));

    // Choosing an entry activates its window.
    Msg choose{.kind = MsgKind::Command, .id = 5005};
    EXPECT_EQ(EventLoop::send(frame, choose), 0);
    EXPECT_EQ(mdiActiveChild(client), render);

    destroyWin(scene);
    EXPECT_EQ(listEntries(), (std::vector<std::string>{"---", "&1 Render 2/5004/x"}));
    destroyWin(render);
    EXPECT_EQ(listEntries(), std::vector<std::string>{});
    EXPECT_EQ(windowMenu->at(1).text, "Help...");
}

TEST_F(MdiTest, TheFrameShowsTheClientsTitleAfterItsOwn) {
    makeFrame(false);
    auto* headless = dynamic_cast<HeadlessBackend*>(backend());
    ASSERT_NE(headless, nullptr);
    setWinText(frame, "Tolbrent");
    Win* render = doc("render");
    setWinText(render, "Render 1");
    EXPECT_EQ(shownCaption(frame), "Tolbrent");  // a document window's title is its own

    // The display is told each time the client's title changes, and shows it after the frame's.
    const int told = headless->changeCount(TopLevelChange::Title);
    setWinText(client, "Rendering 2 of 10");
    EXPECT_EQ(headless->changeCount(TopLevelChange::Title), told + 1);
    EXPECT_EQ(shownCaption(frame), "Tolbrent - Rendering 2 of 10");
    setWinText(frame, "Other");
    EXPECT_EQ(shownCaption(frame), "Other - Rendering 2 of 10");
    setWinText(client, "");
    EXPECT_EQ(headless->changeCount(TopLevelChange::Title), told + 3);
    EXPECT_EQ(shownCaption(frame), "Other");
}

TEST_F(MdiTest, WindowListNumbersOnlyTheFirstNine) {
    makeFrame(true);
    for (int i = 1; i <= 10; ++i) {
        Win* w = doc("w");
        setWinText(w, "W" + std::to_string(i));
    }
    std::vector<std::string> list = listEntries();
    ASSERT_EQ(list.size(), 11u);
    EXPECT_EQ(list[9], "&9 W9/5012");
    EXPECT_EQ(list[10], "W10/5013/x");
}

TEST_F(MdiTest, WindowListLeavesAReplacedBarAlone) {
    makeFrame(true);
    doc("a");
    ASSERT_TRUE(MenuBar::attach(frame, fiveMenuBar()));
    windowMenu = MenuBar::of(frame)->submenuAt(4);
    doc("b");  // the old Window menu is gone: nothing may touch it
    EXPECT_EQ(windowMenu->count(), 2);
}

TEST_F(MdiTest, MaximisingShiftsTheBarsMenusByOneAndRestoringUndoesIt) {
    makeFrame(true);
    Menu* bar = MenuBar::of(frame);
    Menu* file = bar->submenuAt(0);
    Win* a = doc("A", {30, 40, 330, 280});
    Win* b = doc("B", {60, 70, 360, 310});

    ASSERT_TRUE(mdiMaximize(b));
    EXPECT_TRUE(mdiIsMaximized(b));
    ASSERT_EQ(bar->count(), 6);
    EXPECT_EQ(bar->submenuAt(1), file);
    EXPECT_EQ(bar->submenuAt(5), windowMenu);
    Menu* own = bar->submenuAt(0);
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->count(), 2);
    EXPECT_EQ(plainMenuLabel(splitMenuText(own->at(0).text).label), "Restore");
    EXPECT_EQ(plainMenuLabel(splitMenuText(own->at(1).text).label), "Close");
    EXPECT_EQ(clientRect(b), clientRect(client));
    EXPECT_EQ(clientOrigin(b), clientOrigin(client));

    // The maximised window follows the frame's size.
    setRect(frame, {50, 50, 650, 550});
    EXPECT_EQ(clientRect(b), clientRect(client));

    // Another window activated takes the maximised place; the first goes back.
    mdiActivate(client, a);
    EXPECT_FALSE(mdiIsMaximized(b));
    EXPECT_EQ(winRect(b), (Rect{60, 70, 360, 310}));
    EXPECT_TRUE(mdiIsMaximized(a));
    EXPECT_EQ(bar->count(), 6);

    // Restore from the bar's entry, through the frame's default procedure.
    ASSERT_TRUE(MenuBar::choose(frame, MdiCommand::Restore));
    test::pumpUntilIdle();
    EXPECT_FALSE(mdiIsMaximized(a));
    EXPECT_EQ(winRect(a), (Rect{30, 40, 330, 280}));
    EXPECT_EQ(bar->count(), 5);
    EXPECT_EQ(bar->submenuAt(0), file);
    EXPECT_FALSE(mdiRestore(a));
}

TEST_F(MdiTest, DestroyingAMaximisedWindowHandsItsPlaceOnAndTheLastOneTakesTheMenuAway) {
    makeFrame(true);
    Win* a = doc("A", {30, 40, 330, 280});
    Win* b = doc("B");
    mdiMaximize(b);
    ASSERT_EQ(MenuBar::of(frame)->count(), 6);
    destroyWin(b);
    EXPECT_TRUE(mdiIsMaximized(a));
    EXPECT_EQ(clientRect(a), clientRect(client));
    EXPECT_EQ(MenuBar::of(frame)->count(), 6);

    ASSERT_TRUE(MenuBar::choose(frame, MdiCommand::Close));
    test::pumpUntilIdle();
    EXPECT_FALSE(isWin(a));
    EXPECT_EQ(MenuBar::of(frame)->count(), 5);
    EXPECT_EQ(MenuBar::of(frame)->submenuAt(4), windowMenu);
}

TEST_F(MdiTest, DoubleClickOnTheCaptionMaximisesAndRestores) {
    // With and without double clicks of the class: the frame sees both kinds of second press.
    for (const char* cls : {"rec", "recdbl"}) {
        SCOPED_TRACE(cls);
        makeFrame(true);
        Win* a = doc("A", {30, 40, 330, 280}, cls);
        test::mouse(a, MouseAction::LeftDoubleClick, captionPoint());
        test::pumpUntilIdle();
        EXPECT_TRUE(mdiIsMaximized(a));
        // The caption is outside the client now; restore by the menu's command.
        mdiRestore(a);
        test::mouse(a, MouseAction::LeftDoubleClick, captionPoint());
        test::pumpUntilIdle();
        EXPECT_TRUE(mdiIsMaximized(a));
        destroyWin(frame);
        windowMenu = nullptr;
    }
}

TEST_F(MdiTest, CaptionDragMovesAndBorderDragSizesWithoutTheWindowSeeingThePointer) {
    makeFrame(false);
    Win* a = doc("A", {30, 40, 330, 280});
    test::pumpUntilIdle();
    rec.take();
    rec.only = {MsgKind::LButtonDown, MsgKind::LButtonUp, MsgKind::MouseMove, MsgKind::Size};

    Point grab = mapPoint(a, nullptr, captionPoint());
    test::mouseAt(grab, MouseAction::LeftDown);
    test::mouseAt(grab + (Point{30, 20}), MouseAction::Move);
    test::mouseAt(grab + (Point{30, 20}), MouseAction::LeftUp);
    test::pumpUntilIdle();
    EXPECT_EQ(winRect(a), (Rect{60, 60, 360, 300}));
    EXPECT_TRUE(rec.take().empty());

    // The bottom-right corner sizes both ways; the left border is held to the least width.
    Rect w = windowRect(a);
    test::mouseAt({w.right - 2, w.bottom - 2}, MouseAction::LeftDown);
    test::mouseAt({w.right + 38, w.bottom + 28}, MouseAction::Move);
    test::mouseAt({w.right + 38, w.bottom + 28}, MouseAction::LeftUp);
    test::pumpUntilIdle();
    EXPECT_EQ(winRect(a), (Rect{60, 60, 400, 330}));
    EXPECT_EQ(rec.take(), std::vector<std::string>{"A:Size"});

    w = windowRect(a);
    test::mouseAt({w.left + 1, w.top + 100}, MouseAction::LeftDown);
    test::mouseAt({w.left + 500, w.top + 100}, MouseAction::Move);
    test::mouseAt({w.left + 500, w.top + 100}, MouseAction::LeftUp);
    test::pumpUntilIdle();
    EXPECT_EQ(winRect(a), (Rect{300, 60, 400, 330}));
    EXPECT_EQ(captureWin(), nullptr);
    EXPECT_EQ(rec.take(), std::vector<std::string>{"A:Size"});

    // Over the border the pointer shows the way a drag sizes the window.
    auto* headless = dynamic_cast<HeadlessBackend*>(backend());
    ASSERT_NE(headless, nullptr);
    w = windowRect(a);
    struct Shape {
        Point at;
        StdCursor cursor;
    };
    for (Shape c : {Shape{{w.left + 1, w.top + 100}, StdCursor::SizeWE},
                    Shape{{w.left + 50, w.bottom - 1}, StdCursor::SizeNS},
                    Shape{{w.right - 1, w.bottom - 1}, StdCursor::SizeAll},
                    Shape{{w.left + 30, w.top + 10}, StdCursor::Arrow}}) {
        test::mouseAt(c.at, MouseAction::Move);
        test::pumpUntilIdle();
        EXPECT_EQ(headless->cursor(), Cursor::of(c.cursor)) << c.at.x << "," << c.at.y;
    }

    // The client area still hears the pointer.
    rec.only = {MsgKind::LButtonDown, MsgKind::LButtonUp};
    test::mouse(a, MouseAction::LeftClick, {5, 5});
    test::pumpUntilIdle();
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"A:LButtonDown", "A:LButtonUp"}));

    // A window holding the capture hears the pointer over its own frame as well.
    rec.only = {MsgKind::MouseMove};
    setCapture(a);
    test::mouseAt(mapPoint(a, nullptr, captionPoint()), MouseAction::Move);
    test::pumpUntilIdle();
    releaseCapture();
    EXPECT_EQ(rec.take(), std::vector<std::string>{"A:MouseMove"});
}

TEST_F(MdiTest, CloseBoxClosesOnlyWhenReleasedOnIt) {
    makeFrame(false);
    Win* a = doc("A", {30, 40, 330, 280});
    Rect w = windowRect(a);
    Point box{w.right - kMdiBorder - 8, w.top + kMdiBorder + 8};

    test::mouseAt(box, MouseAction::LeftDown);
    test::mouseAt(box - (Point{100, 0}), MouseAction::Move);
    test::mouseAt(box - (Point{100, 0}), MouseAction::LeftUp);
    test::pumpUntilIdle();
    EXPECT_TRUE(isWin(a));
    EXPECT_EQ(winRect(a), (Rect{30, 40, 330, 280}));

    rec.take();
    rec.only = {MsgKind::Close, MsgKind::LButtonDown, MsgKind::LButtonUp, MsgKind::Destroy};
    test::mouseAt(box, MouseAction::LeftClick);
    test::pumpUntilIdle();
    EXPECT_FALSE(isWin(a));
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"A:Close", "A:Destroy"}));
}

TEST_F(MdiTest, ClientKeysCloseAndCycleTheWindows) {
    makeFrame(false);
    Win* a = doc("A");
    Win* b = doc("B");
    Win* c = doc("C");
    Win* dialog = top("dialog", {0, 0, 100, 100});
    struct Case {
        int key;
        uint32_t mods;
        Win* target;
        bool taken;
        Win* activeAfter;
    };
    const Case cases[] = {
        {Key::function(6), Mod::Ctrl, c, true, a},
        {Key::Tab, Mod::Ctrl, a, true, b},
        {Key::Tab, Mod::Ctrl | Mod::Shift, b, true, a},
        {Key::function(6), Mod::Ctrl | Mod::Shift, a, true, c},
        {Key::function(6), 0, c, false, c},
        {Key::function(4), Mod::Ctrl, dialog, false, c},  // another top-level window's key
        {Key::function(4), Mod::Ctrl | Mod::Alt, c, false, c},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.key);
        Msg m{.kind = MsgKind::KeyDown, .win = k.target, .key = k.key, .mods = k.mods};
        EXPECT_EQ(translateMdiSysAccel(client, m), k.taken);
        EXPECT_EQ(mdiActiveChild(client), k.activeAfter);
    }

    // Ctrl+F4 closes the active window (its Close goes through the default procedure).
    Msg close{.kind = MsgKind::KeyDown, .win = c, .key = Key::function(4), .mods = Mod::Ctrl};
    EXPECT_TRUE(translateMdiSysAccel(client, close));
    EXPECT_FALSE(isWin(c));
    EXPECT_EQ(mdiActiveChild(client), a);  // the one below it, as the last activations left them
    EXPECT_FALSE(translateMdiSysAccel(frame, close));  // not a client
}

TEST_F(MdiTest, CaptionsShowWhichWindowIsActive) {
    makeFrame(false);
    Win* a = doc("A", {10, 10, 210, 150});
    Win* b = doc("B", {300, 10, 500, 150});
    test::pumpUntilIdle();
    // Right of the title, left of the close box.
    const int x = 200 - kMdiBorder - 30;
    const int y = kMdiBorder + 2;
    std::optional<Rgb> activeColour = framePixel(b, x, y);
    std::optional<Rgb> inactiveColour = framePixel(a, x, y);
    ASSERT_TRUE(activeColour && inactiveColour);
    EXPECT_NE(*activeColour, *inactiveColour);
    EXPECT_NE(*activeColour, kClientGrey);

    mdiActivate(client, a);
    test::pumpUntilIdle();
    EXPECT_EQ(framePixel(a, x, y), activeColour);
    EXPECT_EQ(framePixel(b, x, y), inactiveColour);

    // A window moved away from over another shows the other's frame again: the active caption
    // that lay over the lower part of B's caption is gone.
    setRect(a, {300, 20, 500, 160});
    test::pumpUntilIdle();
    ASSERT_EQ(framePixel(b, x, 15), activeColour);  // A's caption, over B's
    setRect(a, {10, 10, 210, 150});
    test::pumpUntilIdle();
    EXPECT_EQ(framePixel(b, x, 15), inactiveColour);
}

}  // namespace
}  // namespace uitest
