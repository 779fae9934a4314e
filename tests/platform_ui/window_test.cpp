#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/event_loop.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "platform/ui/paint.h"
#include "platform/ui/test_input.h"
#include "platform/ui/window_focus.h"
#include "tests/platform_ui/ui_fixture.h"

namespace uitest {
namespace {

using Log = std::vector<std::string>;

TEST(WindowLayer, EverythingFailsQuietlyBeforeInit) {
    ASSERT_FALSE(isInitialised());
    EXPECT_EQ(registerClass({.name = "x", .proc = &defProc}), -1);
    EXPECT_EQ(createWin({.className = "x"}), nullptr);
    EXPECT_FALSE(EventLoop::post(nullptr, MsgKind::User));
    Msg m;
    EXPECT_FALSE(EventLoop::peek(m));
    EXPECT_EQ(EventLoop::get(m), -1);
    EXPECT_EQ(EventLoop::setTimer(nullptr, 0, 10), -1);
    EXPECT_EQ(screenSize(), (Size{0, 0}));
    EXPECT_FALSE(isKeyDown(Key::Shift));
}

TEST(WindowLayer, InitTwiceFailsAndNoDisplayFallsBackToHeadless) {
    // Without a display to reach, asking for GTK (or for the best there is) runs headless.
    const char* display = std::getenv("DISPLAY");
    std::string saved = display ? display : "";
    unsetenv("DISPLAY");
    for (BackendKind kind : {BackendKind::Gtk, BackendKind::Auto}) {
        ASSERT_EQ(init({.backend = kind}), 0);
        EXPECT_STREQ(backend()->name(), "headless");
        EXPECT_EQ(screenDepth(), 24);
        shutdown();
    }
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    EXPECT_FALSE(isInitialised());
    ASSERT_EQ(init({}), 0);
    EXPECT_EQ(init({}), -1);
    EXPECT_EQ(screenSize(), (Size{1280, 1024}));
    EXPECT_EQ(testClock(), nullptr);
    shutdown();
    EXPECT_FALSE(isInitialised());
}

TEST_F(UiTest, CreationSendsCreateSizeMoveAndShowSynchronously) {
    int param = 42;
    rec.pendingName = "a";
    Win* a = createWin({.className = "rec",
                        .kind = WinKind::TopLevel,
                        .rect = {100, 50, 500, 350},
                        .title = "Title",
                        .createParam = &param});
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(rec.msgs.size(), 4u);
    EXPECT_EQ(rec.msgs[0].data, &param);
    EXPECT_EQ(rec.msgs[1].pt, (Point{400, 300}));  // Size: the client size
    EXPECT_EQ(rec.msgs[2].pt, (Point{100, 50}));   // Move: the client origin on the screen
    EXPECT_EQ(rec.msgs[3].code, 1);
    EXPECT_EQ(rec.take(), (Log{"a:Create", "a:Size", "a:Move", "a:ShowWindow"}));
    EXPECT_EQ(winText(a), "Title");

    Win* c = child("c", a, {10, 20, 110, 70}, "rec", 0);  // created hidden
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(rec.msgs.size(), 3u);
    EXPECT_EQ(rec.msgs[2].pt, (Point{10, 20}));  // a child's origin is in its parent's client area
    EXPECT_EQ(rec.take(), (Log{"c:Create", "c:Size", "c:Move"}));
    EXPECT_FALSE(isVisible(c));
    EXPECT_EQ(parentOf(c), a);
    EXPECT_EQ(topLevelOf(c), a);
    EXPECT_EQ(liveWindowCount(), 2);
}

TEST_F(UiTest, CreationRefusedByItsProcedureDestroysTheWindowAgain) {
    rec.all = [](Win*, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == MsgKind::Create) return -1;
        return std::nullopt;
    };
    EXPECT_EQ(top("x"), nullptr);
    EXPECT_EQ(rec.take(), (Log{"x:Create", "x:Destroy", "x:NcDestroy"}));
    EXPECT_EQ(liveWindowCount(), 0);
}

TEST_F(UiTest, CreationNeedsAKnownClassAndALivingParent) {
    EXPECT_EQ(createWin({.className = "nope", .kind = WinKind::TopLevel}), nullptr);
    EXPECT_EQ(createWin({.className = "rec", .kind = WinKind::Child}), nullptr);
    Win* a = top("a");
    destroyWin(a);
    EXPECT_EQ(child("c", a, {0, 0, 10, 10}), nullptr);
}

TEST_F(UiTest, DestructionSendsDestroyParentFirstAndNcDestroyChildrenFirst) {
    Win* p = top("p");
    Win* c1 = child("c1", p, {0, 0, 50, 50});
    Win* g = child("g", c1, {0, 0, 10, 10});
    Win* c2 = child("c2", p, {60, 0, 100, 50});
    rec.pendingName = "owned";
    Win* owned = createWin({.className = "rec",
                            .kind = WinKind::Popup,
                            .rect = {0, 0, 10, 10},
                            .parent = c1});  // owned by c1's top-level window, p
    ASSERT_EQ(ownerOf(owned), p);
    rec.only = {MsgKind::Destroy, MsgKind::NcDestroy};
    rec.take();

    bool childrenAliveInDestroy = false;
    rec.hooks[p] = [&](Win*, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == MsgKind::Destroy) {
            childrenAliveInDestroy = isWin(c1) && isWin(g) && isWin(c2) && children(p).size() == 2;
        }
        return std::nullopt;
    };
    EXPECT_TRUE(destroyWin(p));
    EXPECT_TRUE(childrenAliveInDestroy);
    EXPECT_EQ(rec.take(),
              (Log{"owned:Destroy", "owned:NcDestroy", "p:Destroy", "c1:Destroy", "g:Destroy",
                   "c2:Destroy", "g:NcDestroy", "c1:NcDestroy", "c2:NcDestroy", "p:NcDestroy"}));
    for (Win* w : {p, c1, g, c2, owned})
        EXPECT_FALSE(isWin(w));
    EXPECT_EQ(liveWindowCount(), 0);
    EXPECT_FALSE(destroyWin(p));
}

TEST_F(UiTest, DestroyingAChildRepaintsWhatItCoveredAndMovesTheFocusToItsParent) {
    Win* p = top("p");
    Win* c = child("c", p, {10, 10, 60, 60});
    test::pumpUntilIdle();
    ASSERT_EQ(setFocus(c), nullptr);  // activating p on the way gave p the focus first
    rec.take();
    destroyWin(c);
    EXPECT_EQ(focusWin(), p);
    Rect dirty;
    EXPECT_TRUE(updateRect(p, &dirty));
    EXPECT_EQ(dirty, (Rect{10, 10, 60, 60}));
    Log log = rec.take();
    ASSERT_GE(log.size(), 4u);  // the focus leaves before Destroy arrives
    EXPECT_EQ(Log(log.begin(), log.begin() + 2), (Log{"c:KillFocus", "p:SetFocus"}));
    EXPECT_EQ(Log(log.end() - 2, log.end()), (Log{"c:Destroy", "c:NcDestroy"}));
}

TEST_F(UiTest, WindowsDestroyedInsideTheirOwnHandlersNeverCrashTheLoop) {
    Win* a = top("a");
    Win* b = child("b", a, {0, 0, 100, 100});
    Win* c = child("c", a, {100, 0, 200, 100});
    test::pumpUntilIdle();

    // b destroys itself on a click; a message it posted to itself just before never arrives.
    rec.hooks[b] = [&](Win* w, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == MsgKind::LButtonDown) {
            EXPECT_TRUE(EventLoop::post(w, userMsg(1)));
            EXPECT_TRUE(destroyWin(w));
            EXPECT_FALSE(destroyWin(w));
            EXPECT_FALSE(isWin(w));
            return 0;
        }
        return std::nullopt;
    };
    test::mouse(b, test::MouseAction::LeftClick, {5, 5});
    rec.only = {MsgKind::LButtonDown, MsgKind::LButtonUp, userMsg(1), MsgKind::Destroy};
    rec.take();
    EXPECT_GE(test::pumpUntilIdle(), 1);
    // The release after b went lands on a, which is under the pointer now.
    EXPECT_EQ(rec.take(), (Log{"b:LButtonDown", "b:Destroy", "a:LButtonUp"}));

    // c destroys its parent while a nested send to it is still running in a.
    rec.hooks[a] = [&](Win* w, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == userMsg(2)) {
            EventLoop::send(c, userMsg(3));
            EXPECT_FALSE(isWin(w));
            EXPECT_EQ(winText(w), "");  // still safe to ask about
            return 7;
        }
        return std::nullopt;
    };
    rec.hooks[c] = [&](Win*, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == userMsg(3)) destroyWin(a);
        return std::nullopt;
    };
    Msg m{.kind = userMsg(2)};
    EXPECT_EQ(EventLoop::send(a, m), 7);
    EXPECT_FALSE(isWin(c));
    EXPECT_EQ(test::pumpUntilIdle(), 0);
}

TEST_F(UiTest, EveryOperationOnAGoneWindowFailsWithoutEffect) {
    Win* a = top("a");
    Win* gone = child("gone", a, {0, 0, 10, 10});
    destroyWin(gone);
    rec.take();
    Msg m{.kind = userMsg(1)};
    EXPECT_EQ(EventLoop::send(gone, m), 0);
    EXPECT_FALSE(EventLoop::post(gone, m));
    EXPECT_FALSE(setRect(gone, {0, 0, 5, 5}));
    EXPECT_EQ(winRect(gone), Rect{});
    EXPECT_FALSE(showWin(gone, true));
    EXPECT_FALSE(isVisible(gone));
    EXPECT_FALSE(invalidate(gone));
    EXPECT_FALSE(beginPaint(gone).isOpen());
    EXPECT_EQ(setFocus(gone), nullptr);
    EXPECT_EQ(setCapture(gone), nullptr);
    EXPECT_FALSE(enableWin(gone, true));
    EXPECT_FALSE(setProp(gone, "VQPROP", &m));
    EXPECT_EQ(getProp(gone, "VQPROP"), nullptr);
    EXPECT_EQ(userData(gone), 0);
    EXPECT_EQ(EventLoop::setTimer(gone, 1, 10), -1);
    EXPECT_FALSE(trackLeave(gone));
    EXPECT_EQ(setParent(gone, a), nullptr);
    EXPECT_EQ(setParent(a, gone), nullptr);
    EXPECT_EQ(childAt(gone, {1, 1}), nullptr);
    Point p{3, 4};
    EXPECT_FALSE(mapPoints(gone, nullptr, {&p, 1}));
    EXPECT_EQ(p, (Point{3, 4}));
    EXPECT_TRUE(rec.take().empty());
}

TEST_F(UiTest, ClassesCountTheirUsersAndStayWhileWindowsUseThem) {
    EXPECT_EQ(registerClass({.name = "rec", .proc = &defProc}), 2);  // the first definition stays
    EXPECT_EQ(registerClass({.name = "rec", .proc = &defProc}), 3);
    EXPECT_EQ(registerClass({.name = "", .proc = &defProc}), -1);
    EXPECT_EQ(registerClass({.name = "noproc"}), -1);
    EXPECT_EQ(unregisterClass("rec"), 2);
    EXPECT_EQ(unregisterClass("rec"), 1);
    Win* a = top("a");
    EXPECT_EQ(winClassName(a), "rec");
    EXPECT_EQ(unregisterClass("rec"), -1);  // a window still uses it
    EXPECT_EQ(classUsers("rec"), 1);
    destroyWin(a);
    EXPECT_EQ(unregisterClass("rec"), 0);
    EXPECT_EQ(classUsers("rec"), 0);
    EXPECT_EQ(unregisterClass("rec"), -1);
    EXPECT_EQ(top("b"), nullptr);
}

TEST_F(UiTest, PropertiesUserDataIdsAndSubclassing) {
    Win* a = top("a");
    int object = 0;
    EXPECT_TRUE(setProp(a, "VQPROP", &object));
    EXPECT_EQ(getProp(a, "VQPROP"), &object);
    EXPECT_EQ(getProp(a, "OTHER"), nullptr);
    EXPECT_TRUE(setProp(a, "VQPROP", nullptr));
    EXPECT_EQ(getProp(a, "VQPROP"), nullptr);
    EXPECT_EQ(removeProp(a, "VQPROP"), nullptr);
    setProp(a, "X", &object);
    EXPECT_EQ(removeProp(a, "X"), &object);
    EXPECT_EQ(getProp(a, "X"), nullptr);

    EXPECT_EQ(setUserData(a, 99), 0);
    EXPECT_EQ(setUserData(a, 5), 99);
    EXPECT_EQ(userData(a), 5);
    setWinId(a, 3244);
    EXPECT_EQ(winId(a), 3244);

    // A replacing procedure sees messages first and hands the rest to the one it replaced.
    static WinProc previous = nullptr;
    static int seen = 0;
    previous = setWinProc(a, [](Win* w, Msg& m) -> intptr_t {
        if (m.kind == userMsg(1)) return ++seen;
        return callProc(previous, w, m);
    });
    EXPECT_EQ(previous, &Recorder::proc);
    rec.take();
    EXPECT_EQ(EventLoop::send(a, userMsg(1)), 1);
    EventLoop::send(a, userMsg(2));
    EXPECT_EQ(rec.take(), (Log{"a:User+2"}));
}

TEST_F(UiTest, GeometryChangesSendMoveThenSizeOnlyForWhatChanged) {
    Win* a = top("a", {0, 0, 400, 300});
    Win* c = child("c", a, {10, 10, 110, 60});
    rec.only = {MsgKind::Move, MsgKind::Size};
    rec.take();
    EXPECT_TRUE(setRect(c, {20, 10, 120, 60}));
    EXPECT_EQ(rec.take(), (Log{"c:Move"}));
    EXPECT_TRUE(setRect(c, {20, 10, 220, 60}));
    EXPECT_EQ(rec.take(), (Log{"c:Size"}));
    EXPECT_TRUE(setRect(c, {0, 0, 50, 50}));
    ASSERT_EQ(rec.msgs.size(), 2u);
    EXPECT_EQ(rec.msgs[0].pt, (Point{0, 0}));
    EXPECT_EQ(rec.msgs[1].pt, (Point{50, 50}));
    EXPECT_EQ(rec.take(), (Log{"c:Move", "c:Size"}));
    EXPECT_TRUE(setRect(c, {0, 0, 50, 50}));
    EXPECT_TRUE(rec.take().empty());

    // Geometry is in place when the messages arrive.
    rec.hooks[c] = [&](Win* w, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == MsgKind::Size) {
            EXPECT_EQ(clientRect(w), (Rect{0, 0, m.pt.x, m.pt.y}));
        }
        return std::nullopt;
    };
    moveWin(c, {5, 6});
    resizeWin(c, {30, 40});
    EXPECT_EQ(winRect(c), (Rect{5, 6, 35, 46}));
    EXPECT_EQ(rec.take(), (Log{"c:Move", "c:Size"}));

    // Frame insets shrink the client area and move its origin.
    EXPECT_TRUE(setFrameInsets(a, {0, 20, 0, 0}));
    EXPECT_EQ(rec.take(), (Log{"a:Move", "a:Size"}));
    EXPECT_EQ(clientRect(a), (Rect{0, 0, 400, 280}));
    EXPECT_EQ(windowRect(c), (Rect{5, 26, 35, 66}));
}

TEST_F(UiTest, PointsMapBetweenNestedWindowsAndTheScreen) {
    Win* a = top("a", {100, 50, 500, 350});
    Win* c = child("c", a, {10, 20, 210, 120});
    Win* g = child("g", c, {5, 5, 50, 50});
    Win* b = top("b", {600, 600, 700, 700});
    EXPECT_EQ(clientOrigin(g), (Point{115, 75}));
    EXPECT_EQ(windowRect(g), (Rect{115, 75, 160, 120}));
    EXPECT_EQ(mapPoint(g, nullptr, {1, 2}), (Point{116, 77}));
    EXPECT_EQ(mapPoint(nullptr, g, {116, 77}), (Point{1, 2}));
    EXPECT_EQ(mapPoint(g, a, {0, 0}), (Point{15, 25}));
    EXPECT_EQ(mapPoint(g, b, {0, 0}), (Point{-485, -525}));
    EXPECT_EQ(mapRect(c, a, {0, 0, 10, 10}), (Rect{10, 20, 20, 30}));
    Point pts[2] = {{0, 0}, {1, 1}};
    EXPECT_TRUE(mapPoints(a, c, pts));
    EXPECT_EQ(pts[0], (Point{-10, -20}));
    EXPECT_EQ(pts[1], (Point{-9, -19}));
}

TEST_F(UiTest, ReparentingKeepsCoordinatesAndRefusesCycles) {
    Win* a = top("a");
    Win* b = top("b", {0, 0, 100, 100});
    Win* c = child("c", a, {10, 10, 20, 20});
    Win* g = child("g", c, {1, 1, 5, 5});
    EXPECT_EQ(setParent(c, g), nullptr);  // below itself
    EXPECT_EQ(setParent(c, c), nullptr);
    EXPECT_EQ(parentOf(c), a);
    EXPECT_EQ(setParent(c, b), a);
    EXPECT_EQ(parentOf(c), b);
    EXPECT_EQ(children(b), (std::vector<Win*>{c}));
    EXPECT_TRUE(children(a).empty());
    EXPECT_EQ(winRect(c), (Rect{10, 10, 20, 20}));
    EXPECT_TRUE(isDescendant(b, g));
    EXPECT_FALSE(isDescendant(a, g));
    EXPECT_EQ(setParent(c, nullptr), b);  // becomes a top-level window
    EXPECT_EQ(winKind(c), WinKind::TopLevel);
    EXPECT_EQ(topLevelOf(g), c);
    EXPECT_EQ(children(nullptr).front(), c);
}

TEST_F(UiTest, ZOrderNewChildrenBelowTopLevelsOnTopTopMostAbove) {
    Win* a = top("a");
    Win* c1 = child("c1", a, {0, 0, 10, 10});
    Win* c2 = child("c2", a, {0, 0, 10, 10});
    Win* c3 = child("c3", a, {0, 0, 10, 10});
    EXPECT_EQ(children(a), (std::vector<Win*>{c1, c2, c3}));
    raiseWin(c3);
    EXPECT_EQ(children(a), (std::vector<Win*>{c3, c1, c2}));
    lowerWin(c3);
    EXPECT_EQ(children(a), (std::vector<Win*>{c1, c2, c3}));
    EXPECT_EQ(descendants(a), (std::vector<Win*>{c1, c2, c3}));

    rec.pendingName = "tip";
    Win* tip = createWin({.className = "rec",
                          .kind = WinKind::Popup,
                          .styles = WinStyle::Visible | WinStyle::TopMost,
                          .rect = {0, 0, 5, 5}});
    Win* b = top("b");
    EXPECT_EQ(winStyles(tip), WinStyle::Visible | WinStyle::TopMost);
    EXPECT_EQ(winStyles(b), WinStyle::Visible);
    enableWin(b, false);
    EXPECT_EQ(winStyles(b), WinStyle::Visible | WinStyle::Disabled);
    EXPECT_EQ(children(nullptr), (std::vector<Win*>{tip, b, a}));
    raiseWin(a);
    EXPECT_EQ(children(nullptr), (std::vector<Win*>{tip, a, b}));
    lowerWin(tip);
    EXPECT_EQ(children(nullptr), (std::vector<Win*>{tip, a, b}));  // stays above the others
}

}  // namespace
}  // namespace uitest
