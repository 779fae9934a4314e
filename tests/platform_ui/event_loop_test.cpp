#include <gtest/gtest.h>

#include "platform/ui/backend_headless.h"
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

// Takes (and translates) every message without dispatching it and names them in order.
Log drain() {
    Log out;
    Msg m;
    while (EventLoop::peek(m, true)) {
        out.push_back(msgKindName(m.kind));
        EventLoop::translate(m);
        if (m.kind == MsgKind::Paint) validate(m.win);  // or it would come again
        if (out.size() > 50) break;
    }
    return out;
}

TEST_F(UiTest, SendIsADirectCallThatNestsAndReturnsTheAnswer) {
    Win* a = top("a");
    Win* b = top("b");
    test::pumpUntilIdle();
    // a asks b, b asks a again from inside, and each answer travels back out.
    rec.hooks[a] = [&](Win*, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == userMsg(1)) return 10 + EventLoop::send(b, userMsg(2));
        if (m.kind == userMsg(3)) return 1;
        return std::nullopt;
    };
    rec.hooks[b] = [&](Win*, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == userMsg(2)) return 100 + EventLoop::send(a, userMsg(3));
        return std::nullopt;
    };
    rec.take();
    EXPECT_EQ(EventLoop::send(a, userMsg(1)), 111);
    EXPECT_EQ(rec.take(), (Log{"a:User+1", "b:User+2", "a:User+3"}));
    Msg m;
    EXPECT_FALSE(EventLoop::peek(m));  // nothing went through the queue
}

TEST_F(UiTest, PostedAndInputComeFirstThenQuitThenPaintThenTimers) {
    Win* a = top("a", {0, 0, 200, 200});
    test::pumpUntilIdle();
    setFocus(a);
    test::pumpUntilIdle();

    EventLoop::setTimer(a, 1, 10);
    test::advance(0);
    testClock()->advance(10);  // the timer is due
    invalidate(a);
    test::key(Key::letter('Q'));
    EventLoop::post(a, userMsg(1));
    EventLoop::postQuit(4);
    EventLoop::post(a, userMsg(2));

    Msg m;
    ASSERT_TRUE(EventLoop::peek(m, false));
    EXPECT_EQ(m.kind, userMsg(1));
    ASSERT_TRUE(EventLoop::peek(m, false));  // still there
    EXPECT_EQ(m.kind, userMsg(1));
    EXPECT_EQ(drain(),
              (Log{"User+1", "User+2", "KeyDown", "Char", "KeyUp", "Quit", "Paint", "Timer"}));
}

TEST_F(UiTest, PaintIsMadeOnlyWhenTheQueueIsEmptyAndOnlyForShownWindows) {
    Win* a = top("a", {0, 0, 200, 200});
    Win* c = child("c", a, {10, 10, 60, 60});
    Win* hidden = child("hidden", a, {100, 100, 150, 150}, "rec", 0);
    rec.only = {MsgKind::Paint, MsgKind::EraseBkgnd, userMsg(1)};
    rec.take();

    // Parent before child; each paints once, erasing first as the creation asked.
    EventLoop::post(a, userMsg(1));
    invalidate(hidden);
    EXPECT_EQ(test::pumpUntilIdle(), 3);
    EXPECT_EQ(rec.take(), (Log{"a:User+1", "a:Paint", "a:EraseBkgnd", "c:Paint", "c:EraseBkgnd"}));
    EXPECT_FALSE(updateRect(hidden, nullptr));

    // A procedure that ignores Paint does not get it again forever.
    rec.hooks[c] = [](Win*, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == MsgKind::Paint) return 0;
        return std::nullopt;
    };
    invalidate(c, nullptr, false);
    EXPECT_EQ(test::pumpUntilIdle(), 1);
    EXPECT_EQ(rec.take(), (Log{"c:Paint"}));

    // updateNow paints at once, outside the queue; regions add up and clip to the client area.
    rec.hooks.erase(c);
    Rect r1{0, 0, 10, 10}, r2{40, 40, 90, 90};
    invalidate(c, &r1, false);
    invalidate(c, &r2, false);
    Rect dirty;
    ASSERT_TRUE(updateRect(c, &dirty));
    EXPECT_EQ(dirty, (Rect{0, 0, 50, 50}));
    Rect seenBounds;
    std::vector<Rect> seenRects;
    bool seenErased = true;
    rec.hooks[c] = [&](Win* w, Msg& m) -> std::optional<intptr_t> {
        if (m.kind != MsgKind::Paint) return std::nullopt;
        PaintSession session = beginPaint(w);
        seenBounds = session.bounds;
        seenRects = session.area.rects();
        seenErased = session.erased;
        endPaint(session);
        return 0;
    };
    EXPECT_TRUE(updateNow(c));
    EXPECT_EQ(rec.take(), (Log{"c:Paint"}));
    EXPECT_EQ(seenBounds, (Rect{0, 0, 50, 50}));
    EXPECT_EQ(seenRects, (std::vector<Rect>{{0, 0, 10, 10}, {40, 40, 50, 50}}));
    EXPECT_FALSE(seenErased);
    EXPECT_FALSE(updateNow(c));

    // The display is told what to show again, in the top-level window's coordinates.
    auto* headless = dynamic_cast<HeadlessBackend*>(backend());
    ASSERT_NE(headless, nullptr);
    ASSERT_FALSE(headless->damages().empty());
    EXPECT_EQ(headless->damages().back().topLevel, a);
    EXPECT_EQ(headless->damages().back().area, (Rect{10, 10, 60, 60}));
}

TEST_F(UiTest, ShowingMovingAndHidingChildrenRepaintWhatChanged) {
    Win* a = top("a", {0, 0, 200, 200});
    Win* c = child("c", a, {10, 10, 60, 60});
    Win* g = child("g", c, {0, 0, 20, 20});
    test::pumpUntilIdle();
    setRect(c, {100, 10, 150, 60});
    Rect dirty;
    ASSERT_TRUE(updateRect(a, &dirty));
    EXPECT_EQ(dirty, (Rect{10, 10, 60, 60}));  // where it was
    EXPECT_TRUE(updateRect(c, nullptr));       // and itself where it is, with its children
    EXPECT_TRUE(updateRect(g, nullptr));
    test::pumpUntilIdle();

    // A child reaching past its parent's client area has only its visible part to paint.
    Win* over = child("over", c, {30, 40, 90, 70});
    test::pumpUntilIdle();
    invalidate(over);
    ASSERT_TRUE(updateRect(over, &dirty));
    EXPECT_EQ(dirty, (Rect{0, 0, 20, 10}));
    moveWin(over, {60, 60});  // wholly outside c: nothing of it can show
    EXPECT_FALSE(updateRect(over, nullptr));
    test::pumpUntilIdle();

    showWin(c, false);
    EXPECT_TRUE(updateRect(a, &dirty));
    EXPECT_EQ(dirty, (Rect{100, 10, 150, 60}));
    invalidate(g);  // ignored while hidden
    EXPECT_FALSE(updateRect(g, nullptr));
    test::pumpUntilIdle();
    EXPECT_FALSE(showWin(c, true));
    EXPECT_TRUE(updateRect(c, nullptr));
    EXPECT_TRUE(updateRect(g, nullptr));
}

TEST_F(UiTest, TimersFollowTheTestClockAndCoalesce) {
    Win* a = top("a");
    test::pumpUntilIdle();
    rec.only = {MsgKind::Timer};
    rec.take();
    EXPECT_EQ(EventLoop::setTimer(a, 0, 100), 0);  // id 0 is a valid window timer
    EXPECT_EQ(EventLoop::nextTimerDelay(), 100u);
    EXPECT_EQ(test::advance(99), 0);
    EXPECT_EQ(test::advance(1), 1);
    EXPECT_EQ(rec.take(), (Log{"a:Timer"}));
    EXPECT_EQ(rec.msgs.size(), 0u);
    EXPECT_EQ(test::advance(350), 1);  // late timers come once, not once per period missed
    EXPECT_EQ(test::advance(99), 0);
    EXPECT_EQ(test::advance(1), 1);
    rec.take();

    // Restarting replaces the period; killing stops it; a window's timers go with it.
    EventLoop::setTimer(a, 0, 30);
    EXPECT_EQ(test::advance(30), 1);
    EXPECT_TRUE(EventLoop::killTimer(a, 0));
    EXPECT_FALSE(EventLoop::killTimer(a, 0));
    EXPECT_EQ(test::advance(1000), 0);
    EventLoop::setTimer(a, 5, 10);
    destroyWin(a);
    EXPECT_EQ(EventLoop::nextTimerDelay(), WaitForever);
}

TEST_F(UiTest, TimerCallbacksReplaceTheMessageAndMayKillTheirTimer) {
    Win* a = top("a");
    test::pumpUntilIdle();
    rec.only = {MsgKind::Timer};
    rec.take();
    std::vector<uint32_t> ticks;
    EventLoop::setTimer(a, 7, 40, [&](Win* w, int id, uint32_t time) {
        EXPECT_EQ(w, a);
        EXPECT_EQ(id, 7);
        ticks.push_back(time);
        if (ticks.size() == 3) EventLoop::killTimer(w, id);
    });
    int loopTimer =
        EventLoop::setTimer(nullptr, 0, 25, [&](Win* w, int, uint32_t) { EXPECT_EQ(w, nullptr); });
    EXPECT_GT(loopTimer, 0);
    EXPECT_NE(EventLoop::setTimer(nullptr, 0, 25), loopTimer);
    uint32_t start = testClock()->ticks();
    for (int i = 0; i < 10; ++i)
        test::advance(20);
    EXPECT_EQ(ticks, (std::vector<uint32_t>{start + 40, start + 80, start + 120}));
    EXPECT_TRUE(rec.take().empty());  // the procedure never saw them
}

TEST_F(UiTest, TimersSurviveTheTickCountWrapping) {
    Win* a = top("a");
    test::pumpUntilIdle();
    testClock()->set(0xFFFFFFF0u);
    rec.only = {MsgKind::Timer};
    EventLoop::setTimer(a, 1, 50);
    EXPECT_EQ(test::advance(40), 0);
    EXPECT_EQ(test::advance(10), 1);  // 0xFFFFFFF0 + 50 wrapped to 0x22
    EXPECT_EQ(testClock()->ticks(), 0x22u);
}

TEST_F(UiTest, NestedLoopEndsOnItsConditionOrHandsAQuitToTheOuterLoop) {
    Win* a = top("a");
    test::pumpUntilIdle();

    // A nested loop driven by a timer: the headless backend lets the test clock run to it.
    int fired = 0;
    EventLoop::setTimer(a, 1, 500, [&](Win*, int, uint32_t) { ++fired; });
    uint32_t start = testClock()->ticks();
    EXPECT_EQ(EventLoop::runNested([&] { return fired == 2; }), LoopEnd::Done);
    EXPECT_EQ(testClock()->ticks() - start, 1000u);
    EventLoop::killTimer(a, 1);

    // Nothing to do and nothing that can arrive: the loop says so instead of hanging.
    EXPECT_EQ(EventLoop::runNested([] { return false; }), LoopEnd::Stalled);

    // A quit inside a nested loop (a modal dialog) ends it, then the outer loop with its code.
    std::vector<std::string> order;
    rec.hooks[a] = [&](Win*, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == userMsg(1)) {
            order.push_back("outer handler");
            EventLoop::post(a, userMsg(2));
            EXPECT_EQ(EventLoop::runNested([] { return false; }), LoopEnd::Quit);
            order.push_back("nested loop ended");
        } else if (m.kind == userMsg(2)) {
            order.push_back("quit asked");
            EventLoop::postQuit(3);
        }
        return std::nullopt;
    };
    EventLoop::post(a, userMsg(1));
    EXPECT_EQ(EventLoop::run(), 3);
    EXPECT_EQ(order, (Log{"outer handler", "quit asked", "nested loop ended"}));
    Msg m;
    EXPECT_FALSE(EventLoop::peek(m));  // the quit was taken once by each loop, and is gone
}

TEST_F(UiTest, AnIdleHandlerFeedsAWaitingLoop) {
    Win* a = top("a");
    test::pumpUntilIdle();
    setFocus(a);
    test::pumpUntilIdle();
    std::string typed;
    rec.hooks[a] = [&](Win*, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == MsgKind::Char) typed += char(m.ch);
        return std::nullopt;
    };
    int calls = 0;
    test::whenIdle([&] {
        if (++calls > 1) return false;
        test::key(Key::letter('O'));
        test::key(Key::letter('K'), Mod::Shift);
        return true;
    });
    EXPECT_EQ(EventLoop::runNested([&] { return typed.size() == 2; }), LoopEnd::Done);
    EXPECT_EQ(typed, "oK");
    test::whenIdle(nullptr);
}

TEST_F(UiTest, ALoopThatPeeksAndSleepsMovesTheTestClockAndSeesIdleInput) {
    // The shape of the toolkit's modal loop: peek, dispatch, or sleep 30 ms when idle.
    Win* a = top("a");
    test::pumpUntilIdle();
    setFocus(a);
    test::pumpUntilIdle();
    int ticks = 0;
    bool escape = false;
    EventLoop::setTimer(a, 1, 100, [&](Win*, int, uint32_t) { ++ticks; });
    test::whenIdle([&] {
        if (ticks < 2) return false;  // let the clock run first
        test::whenIdle(nullptr);
        test::key(Key::Escape);
        return true;
    });
    rec.hooks[a] = [&](Win*, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == MsgKind::KeyDown && m.key == Key::Escape) escape = true;
        return std::nullopt;
    };
    uint32_t start = testClock()->ticks();
    Msg m;
    int turns = 0;
    while (!escape && ++turns < 100) {
        if (EventLoop::peek(m, true)) {
            EventLoop::translate(m);
            EventLoop::dispatch(m);
        } else {
            EventLoop::sleep(30);
        }
    }
    EXPECT_TRUE(escape);
    EXPECT_EQ(ticks, 2);
    EXPECT_EQ(testClock()->ticks() - start, 240u);  // the timer came at 120 and 240
}

TEST_F(UiTest, TranslatedCharactersArriveBeforeTheNextKey) {
    Win* a = top("a");
    test::pumpUntilIdle();
    setFocus(a);
    test::pumpUntilIdle();
    rec.only = {MsgKind::KeyDown, MsgKind::KeyUp, MsgKind::Char};
    rec.take();
    test::key(Key::letter('A'));
    test::key(Key::Delete);  // types nothing
    test::key(Key::digit(2), Mod::Shift);
    test::pumpUntilIdle();
    EXPECT_EQ(rec.take(), (Log{"a:KeyDown", "a:Char", "a:KeyUp", "a:KeyDown", "a:KeyUp",
                               "a:KeyDown", "a:KeyDown", "a:Char", "a:KeyUp", "a:KeyUp"}));
}

TEST_F(UiTest, DropRemovesWaitingPointerInputButTheButtonStateFollows) {
    Win* a = top("a", {0, 0, 200, 200});
    test::pumpUntilIdle();
    setFocus(a);
    test::pumpUntilIdle();
    test::mouse(a, test::MouseAction::LeftDown, {10, 10});
    test::key(Key::letter('X'));
    EventLoop::post(a, MsgKind::LButtonDown);              // a posted one in the range goes too
    EventLoop::post(a, MsgKind::MouseLeave);               // outside the range: stays
    EXPECT_EQ(EventLoop::drop(MouseFirst, MouseLast), 3);  // the move, the press, the posted one
    EXPECT_TRUE(isKeyDown(Key::LButton));
    EXPECT_EQ(drain(), (Log{"MouseLeave", "KeyDown", "Char", "KeyUp"}));
}

TEST_F(UiTest, APostedCallRunsBeforeTheWaitingInputOnceAndIsNeverLost) {
    Win* a = top("a", {0, 0, 200, 200});
    test::pumpUntilIdle();
    setFocus(a);
    test::pumpUntilIdle();
    std::vector<std::string> seen;
    rec.hooks[a] = [&](Win*, Msg& msg) -> std::optional<intptr_t> {
        seen.push_back(msgKindName(msg.kind));
        return std::nullopt;
    };
    // Input and a posted message already wait when the calls are posted.
    test::key(Key::letter('X'));
    EventLoop::post(a, userMsg(1));
    EventLoop::postCall([&] {
        seen.push_back("first");
        // A call may post another: it runs in its turn, still before the input.
        EventLoop::postCall([&] { seen.push_back("posted by the first"); });
    });
    const int cancelled = EventLoop::postCall([&] { seen.push_back("cancelled"); });
    EventLoop::postCall([&] { seen.push_back("last"); });
    EXPECT_TRUE(EventLoop::cancelCall(cancelled));
    EXPECT_FALSE(EventLoop::cancelCall(cancelled));
    test::pumpUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"first", "last", "posted by the first", "User+1",
                                              "KeyDown", "Char", "KeyUp"}));

    // A loop that takes a call and leaves it is handed it again at the turn after the queue ran
    // dry (at once, a loop draining the queue would never end).
    seen.clear();
    EventLoop::postCall([&] { seen.push_back("left once"); });
    EventLoop::post(a, userMsg(2));
    Msg m;
    ASSERT_TRUE(EventLoop::peek(m, true));
    EXPECT_EQ(m.kind, MsgKind::Call);
    test::pumpUntilIdle();
    EXPECT_EQ(seen, std::vector<std::string>{"User+2"});
    test::pumpUntilIdle();
    EXPECT_EQ(seen, (std::vector<std::string>{"User+2", "left once"}));

    // Dropping every kind of message leaves the calls.
    seen.clear();
    test::key(Key::letter('Y'));
    EventLoop::postCall([&] { seen.push_back("kept"); });
    EXPECT_EQ(EventLoop::drop(MsgKind::Null, userMsg(100)), 2);
    test::pumpUntilIdle();
    EXPECT_EQ(seen, std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace uitest
