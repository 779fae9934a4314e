// The message loops: the main loop and its idle pass, nested modal loops, quitting, timers on
// the test clock, made-up pointer moves, pumping during long work, Escape polling, shortcuts and
// the busy cursor.

#include <algorithm>
#include <thread>

#include "core/busy_cursor.h"
#include "core/core_services.h"
#include "platform/clock.h"
#include "platform/ui/cursor.h"
#include "platform/ui/input.h"
#include "platform/ui/key.h"
#include "platform/ui/mdi.h"
#include "platform/ui/paint.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_focus.h"
#include "toolkit/window/vq_busy_cursor.h"
#include "toolkit/window/vq_window_proc.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::EventLoop;
using platform::Msg;
using platform::MsgKind;
namespace Key = platform::Key;

bool loopLogContains(const Log& log, const std::string& entry) {
    return std::find(log.begin(), log.end(), entry) != log.end();
}

void postCommand(vqWindow* w, int id, int value = 0) {
    EventLoop::post(w->getNativeHandle(),
                    Msg{.kind = kToolkitCommandMsg, .id = id, .value = value});
}

// Runs one step each time a loop has nothing to do; when the steps are used up it answers
// false, so that the loop sleeps (moving the test clock). A loop that never ends is stopped.
class Script {
  public:
    explicit Script(std::vector<std::function<void()>> steps) : steps_(std::move(steps)) {
        platform::test::whenIdle([this] { return next(); });
    }
    ~Script() { platform::test::whenIdle(nullptr); }
    // Called on idle turns after the steps: true when it made something happen.
    std::function<bool()> then;
    bool runaway = false;

  private:
    bool next() {
        if (index_ < steps_.size()) {
            steps_[index_++]();
            return true;
        }
        if (then && then()) return true;
        if (++idleTurns_ > 20000) {
            runaway = true;
            EventLoop::postQuit(-99);
            return true;
        }
        return false;
    }
    std::vector<std::function<void()>> steps_;
    size_t index_ = 0;
    int idleTurns_ = 0;
};

class LoopTest : public ToolkitTest {
  protected:
    void endOn(RecWindow* w, int id) {
        w->hooks["onCommand"] = [id](vqEvent& e) -> std::optional<bool> {
            if (e.id == id) vqEndLoop();
            return std::nullopt;
        };
    }
};

TEST_F(LoopTest, MainLoopDispatchesRunsTheIdlePassAndEndsWithTheQuitCode) {
    RecWindow* m = top("m");
    m->logOther = false;
    platform::test::pumpUntilIdle();
    m->setKeyboardFocus(nullptr);
    m->clearRedrawMarks();
    m->drawHook = [](vqEvent&) {};
    endOn(m, 9);
    take();
    uint32_t start = platform::tickCount();
    Script script({[&] { postCommand(m, 1); }, [&] {}, [&] { postCommand(m, 9); }});
    EXPECT_EQ(vqRunMainLoop(m), 0);
    EXPECT_FALSE(script.runaway);
    EXPECT_EQ(vqGetLoopWindow(), nullptr);
    Log got = take();
    // The focused window's idle work ran as the loop began, after each message and at the quit;
    // the idle turn between the two commands (the empty step) ran none.
    EXPECT_EQ(got, (Log{"m:onIdle", "m:onCommand(1,0,t6)", "m:onIdle", "m:onCommand(9,0,t6)",
                        "m:onIdle", "m:onIdle"}));
    // Nothing was due: the loop waited for the steps without sleeping.
    EXPECT_EQ(platform::tickCount(), start);
}

// With nothing to do the loop sleeps until the next thing due, in one wait each, and runs idle
// work only when a message came or a pass was asked for: an idle program costs nothing.
TEST_F(LoopTest, AnIdleLoopSleepsUntilSomethingIsDueAndRunsIdleWorkOnlyWhenAsked) {
    RecWindow* m = top("m");
    platform::test::pumpUntilIdle();
    m->setKeyboardFocus(nullptr);
    const uint32_t start = platform::tickCount();
    std::vector<uint32_t> idleAt;
    m->onIdleHook = [&] { idleAt.push_back(platform::tickCount() - start); };
    m->hooks["onOtherMessage"] = [&](vqEvent& e) -> std::optional<bool> {
        const platform::Msg* msg = e.layerMessage();
        if (msg && msg->kind == MsgKind::Timer && msg->id == 5) {
            EventLoop::killTimer(m->getNativeHandle(), 5);
            vqEndLoop();
        }
        return std::nullopt;
    };
    EventLoop::setTimer(m->getNativeHandle(), 5, 1000);
    // Two requests: the later one is served by the pass the sooner one brings.
    vqRequestIdlePass(400);
    vqRequestIdlePass(250);
    int waits = 0;
    Script script({});
    script.then = [&] {
        ++waits;
        return false;
    };
    EXPECT_EQ(vqRunMainLoop(m), 0);
    EXPECT_FALSE(script.runaway);
    // As the loop began, the pass asked for, after the timer's message, at the quit.
    EXPECT_EQ(idleAt, (std::vector<uint32_t>{0, 250, 1000, 1000}));
    EXPECT_EQ(platform::tickCount() - start, 1000u);
    EXPECT_LE(waits, 3);  // once for the pass asked for, once for the timer

    // A loop with nothing due and nothing that could arrive ends instead of waiting for ever.
    EXPECT_EQ(vqRunMainLoop(m), -1);
}

TEST_F(LoopTest, MarkedRedrawsFollowEachMessageWhileLayerPaintsWaitForAnEmptyQueue) {
    RecWindow* m = top("m");
    m->logOther = false;
    platform::test::pumpUntilIdle();
    m->clearRedrawMarks();
    m->drawHook = [](vqEvent&) {};
    m->hooks["onCommand"] = [&](vqEvent& e) -> std::optional<bool> {
        if (e.id == 1) {
            // Several marks in one message give one redraw.
            m->markForRedraw();
            m->requestRedraw();
            m->invalidate();
        }
        if (e.id == 9) vqEndLoop();
        return std::nullopt;
    };
    take();
    Script script({[&] { postCommand(m, 1); },
                   [&] {
                       postCommand(m, 2);
                       platform::invalidate(m->getNativeHandle());  // a layer paint request
                       postCommand(m, 3);
                   },
                   [&] { postCommand(m, 9); }});
    vqRunMainLoop(m);
    EXPECT_EQ(take(), (Log{"m:onCommand(1,0,t6)", "m:draw()", "m:onCommand(2,0,t6)",
                           "m:onCommand(3,0,t6)", "m:draw()", "m:onCommand(9,0,t6)"}));
}

TEST_F(LoopTest, NestedModalLoopsDisableTheOtherWindowsAndEndOneAtATime) {
    RecWindow* m = top("m", {0, 0, 200, 200});
    RecWindow* d1 = top("d1", {300, 0, 400, 100});
    RecWindow* d2 = nullptr;  // made by the first dialog, as dialogs are
    m->logOther = d1->logOther = false;
    auto enabled = [](RecWindow* w) { return w && platform::isEnabled(w->getNativeHandle()); };
    std::vector<std::string> states;
    auto note = [&](const std::string& when) {
        states.push_back(when + ":" + (enabled(m) ? "M" : "m") + (enabled(d1) ? "D" : "d") +
                         (enabled(d2) ? "E" : "e") + std::to_string(vqGetModalDepth()));
    };
    m->hooks["onCommand"] = [&](vqEvent& e) -> std::optional<bool> {
        if (e.id == 1) {
            vqRunModalLoop(d1);
            note("after d1");
            EXPECT_EQ(vqGetLoopWindow(), m);
        }
        if (e.id == 5) vqEndLoop();
        return std::nullopt;
    };
    d1->hooks["onCommand"] = [&](vqEvent& e) -> std::optional<bool> {
        if (e.id == 2) {
            d2 = top("d2", {500, 0, 600, 100});
            d2->logOther = false;
            d2->hooks["onCommand"] = [&](vqEvent& e2) -> std::optional<bool> {
                if (e2.id == 3) {
                    note("in d2");
                    vqEndLoop();  // ends d2's loop at its next turn, not the program
                    note("d2 ending");
                }
                return std::nullopt;
            };
            note("in d1");
            EXPECT_EQ(vqGetLoopWindow(), d1);
            vqRunModalLoop(d2);
            note("after d2");
            EXPECT_EQ(vqGetLoopWindow(), d1);
        }
        if (e.id == 4) vqEndLoop();
        return std::nullopt;
    };
    take();
    Script script({[&] { postCommand(m, 1); }, [&] { postCommand(d1, 2); },
                   [&] { postCommand(d2, 3); }, [&] { postCommand(d1, 4); },
                   [&] { postCommand(m, 5); }});
    EXPECT_EQ(vqRunMainLoop(m), 0);
    EXPECT_FALSE(script.runaway);
    EXPECT_EQ(states, (std::vector<std::string>{"in d1:mDE1", "in d2:mdE2", "d2 ending:mdE2",
                                                "after d2:mDe1", "after d1:MDE0"}));
    EXPECT_EQ(shell.playbackStops, 2);
    EXPECT_EQ(vqGetModalDepth(), 0);
}

// A dialog shown before its loop starts, wholly over a window the loop disables and while a loop
// call waits, is painted by the loop before its first idle turn; so is a window shown later in
// it (a tool tip over the dialog).
TEST_F(LoopTest, AModalLoopPaintsItsDialogAndTheWindowsShownDuringIt) {
    RecWindow* frame = top("f", {0, 0, 800, 600});
    RecWindow* d = top("d", {200, 150, 494, 436});
    frame->logOther = d->logOther = false;
    d->hide();
    platform::test::pumpUntilIdle();
    RecWindow* tip = nullptr;
    bool callRan = false;
    std::vector<std::string> seen;
    auto drawn = [&](const std::string& tag) {
        Log got = take();
        return std::count(got.begin(), got.end(), tag + ":draw()") > 0;
    };
    endOn(d, 2);
    take();
    Script script({[&] {
                       seen.push_back(std::string("dialog ") + (drawn("d") ? "drawn" : "blank") +
                                      (callRan ? ", call ran" : ", call waits"));
                       tip = top("t", {300, 200, 400, 240});
                       tip->logOther = false;
                   },
                   [&] {
                       seen.push_back(std::string("tip ") + (drawn("t") ? "drawn" : "blank"));
                       postCommand(d, 2);
                   }});
    d->show();
    EventLoop::postCall([&] { callRan = true; });
    vqRunModalLoop(d);
    EXPECT_FALSE(script.runaway);
    EXPECT_EQ(seen, (std::vector<std::string>{"dialog drawn, call ran", "tip drawn"}));
}

TEST_F(LoopTest, AQuitInsideAModalLoopEndsThatLoopOnly) {
    RecWindow* m = top("m", {0, 0, 200, 200});
    RecWindow* d = top("d", {300, 0, 400, 100});
    m->logOther = d->logOther = false;
    int modalResult = -1;
    m->hooks["onCommand"] = [&](vqEvent& e) -> std::optional<bool> {
        if (e.id == 1) modalResult = vqRunModalLoop(d);
        if (e.id == 9) vqEndLoop();
        return std::nullopt;
    };
    Script script(
        {[&] { postCommand(m, 1); }, [&] { EventLoop::postQuit(7); }, [&] { postCommand(m, 9); }});
    EXPECT_EQ(vqRunMainLoop(m), 0);
    EXPECT_EQ(modalResult, 7);
    EXPECT_FALSE(script.runaway);
}

TEST_F(LoopTest, ClicksMadeBeforeAModalDialogShowsAreDropped) {
    RecWindow* m = top("m", {0, 0, 200, 200});
    RecWindow* d = top("d", {300, 0, 400, 100});
    m->logOther = d->logOther = false;
    m->logMoves = d->logMoves = false;
    endOn(d, 2);
    m->hooks["onCommand"] = [&](vqEvent& e) -> std::optional<bool> {
        if (e.id == 1) {
            platform::test::mouse(d->getNativeHandle(), platform::test::MouseAction::LeftClick,
                                  {5, 5});
            vqRunModalLoop(d);
            platform::test::mouse(d->getNativeHandle(), platform::test::MouseAction::LeftClick,
                                  {6, 6});
        }
        if (e.id == 9) vqEndLoop();
        return std::nullopt;
    };
    take();
    Script script(
        {[&] { postCommand(m, 1); }, [&] { postCommand(d, 2); }, [&] { postCommand(m, 9); }});
    vqRunMainLoop(m);
    Log got = take();
    EXPECT_FALSE(loopLogContains(got, "d:onMouseDown(5,5)"));
    EXPECT_TRUE(loopLogContains(got, "d:onMouseDown(6,6)"));  // after the loop, clicks count again
}

TEST_F(LoopTest, TimersFollowTheTestClockInTheMainLoop) {
    RecWindow* m = top("m");
    std::vector<uint32_t> ticks;
    std::vector<uint32_t> callbackTicks;
    m->hooks["onOtherMessage"] = [&](vqEvent& e) -> std::optional<bool> {
        const platform::Msg* msg = e.layerMessage();
        if (msg && msg->kind == MsgKind::Timer && msg->id == 5) ticks.push_back(msg->time);
        return std::nullopt;
    };
    platform::test::pumpUntilIdle();
    uint32_t start = platform::tickCount();
    EventLoop::setTimer(m->getNativeHandle(), 5, 100);
    EventLoop::setTimer(nullptr, 0, 300,
                        [&](platform::Win*, int, uint32_t now) { callbackTicks.push_back(now); });
    Script script({});
    script.then = [&] {
        if (ticks.size() < 5) return false;
        vqEndLoop();
        return true;
    };
    vqRunMainLoop(m);
    ASSERT_EQ(ticks.size(), 5u);
    for (size_t i = 0; i < ticks.size(); ++i)
        EXPECT_EQ(ticks[i] - start, 100u * (i + 1));
    EXPECT_EQ(callbackTicks, (std::vector<uint32_t>{start + 300}));
}

TEST_F(LoopTest, HeldButtonsAndDragsGetMadeUpPointerMoves) {
    // Main loop: a focused window that tracks while idle has its host sent a move every turn
    // while a button is held (a drag resting), and none without one, when the loop sleeps.
    RecWindow* m = top("m", {0, 0, 300, 300});
    RecWindow* f = make("f", {10, 10, 60, 60}, m);
    m->logOther = f->logOther = false;
    platform::test::pumpUntilIdle();
    f->setKeyboardFocus(nullptr);
    f->setTrackWhileIdle(true);
    int hostMoves = 0;
    m->hooks["onMouseMove"] = [&](vqEvent&) -> std::optional<bool> {
        ++hostMoves;
        return std::nullopt;
    };
    {
        const uint32_t start = platform::tickCount();
        int turns = 0;
        Script script({[&] {
            platform::test::mouse(f->getNativeHandle(), platform::test::MouseAction::LeftDown,
                                  {5, 5});
            hostMoves = 0;
        }});
        script.then = [&] {
            if (++turns < 10) return false;
            if (turns > 10) return false;
            platform::test::mouse(f->getNativeHandle(), platform::test::MouseAction::LeftUp,
                                  {5, 5});
            return true;
        };
        EXPECT_EQ(vqRunMainLoop(m), -1);  // nothing more could come once the button was up
        EXPECT_EQ(platform::tickCount() - start, 9u);  // a look every 1 ms while it was held
    }
    EXPECT_GE(hostMoves, 9);
    EXPECT_LE(hostMoves, 11);

    // Modal loop: only while a button is held, and at most one move every 100 ms.
    RecWindow* d = top("d", {400, 0, 600, 200});
    RecWindow* g = make("g", {10, 10, 60, 60}, d);
    d->logOther = g->logOther = false;
    std::vector<uint32_t> moves;
    g->hooks["onMouseMove"] = [&](vqEvent& e) -> std::optional<bool> {
        if (e.type == kEventMouseMove) moves.push_back(platform::tickCount());
        return std::nullopt;
    };
    m->hooks["onCommand"] = [&](vqEvent& e) -> std::optional<bool> {
        if (e.id == 1) vqRunModalLoop(d);
        if (e.id == 9) vqEndLoop();
        return std::nullopt;
    };
    uint32_t pressed = 0;
    uint32_t released = 0;
    Script script({[&] { postCommand(m, 1); },
                   [&] {
                       g->setKeyboardFocus(nullptr);
                       g->setTrackWhileIdle(true);
                       platform::test::mouse(g->getNativeHandle(),
                                             platform::test::MouseAction::Move, {5, 5});
                   }});
    script.then = [&] {
        uint32_t now = platform::tickCount();
        if (!pressed) {
            pressed = now;
            moves.clear();  // the pointer's arrival
            platform::test::mouse(g->getNativeHandle(), platform::test::MouseAction::LeftDown,
                                  {5, 5});
            return true;
        }
        if (!released && now - pressed >= 1000) {
            released = now;
            platform::test::mouse(g->getNativeHandle(), platform::test::MouseAction::LeftUp,
                                  {5, 5});
            // A timer half a second on: the loop sleeps until then, and no move comes meanwhile.
            EventLoop::setTimer(nullptr, 0, 500, [&](platform::Win*, int id, uint32_t) {
                EventLoop::killTimer(nullptr, id);
                vqEndLoop();
                postCommand(m, 9);
            });
            return true;
        }
        return false;
    };
    vqRunMainLoop(m);
    // Each of the loop's two repeat timers (after a message, on an idle turn) allows one move
    // per 100 ms.
    ASSERT_GE(moves.size(), 5u);
    EXPECT_LE(moves.size(), 22u);
    for (size_t i = 2; i < moves.size(); ++i)
        EXPECT_GT(moves[i] - moves[i - 2], 100u);
    for (uint32_t t : moves) {
        EXPECT_GT(t, pressed);
        EXPECT_LE(t, released);
    }
}

TEST_F(LoopTest, PumpingDuringLongWorkStopsWhereTheWorkShouldLook) {
    RecWindow* t = top("t", {0, 0, 300, 300});
    RecWindow* r = make("r", {0, 0, 100, 100}, t);
    RecWindow* o = make("o", {150, 0, 250, 100}, t);
    for (RecWindow* w : {t, r, o}) {
        w->logOther = false;
        w->logMoves = false;
    }
    platform::test::pumpUntilIdle();
    r->setKeyboardFocus(nullptr);
    take();

    // Input for the window at work is handled; a click elsewhere stops the pump, and each of
    // its messages that stops it is gone.
    platform::test::mouse(r->getNativeHandle(), platform::test::MouseAction::LeftClick, {5, 5});
    platform::test::mouse(o->getNativeHandle(), platform::test::MouseAction::LeftClick, {5, 5});
    vqPumpPendingMessages(r);
    Log got = take();
    EXPECT_TRUE(loopLogContains(got, "r:onMouseDown(5,5)"));
    EXPECT_TRUE(loopLogContains(got, "r:onMouseUp(5,5)"));
    Msg next;
    ASSERT_TRUE(EventLoop::peek(next, false));
    EXPECT_EQ(next.kind, MsgKind::LButtonDown);  // stopped at the move into the other window
    vqPumpPendingMessages(r);
    vqPumpPendingMessages(r);
    EXPECT_FALSE(EventLoop::peek(next, false));
    EXPECT_EQ(take(), Log{});  // the other window saw nothing of the click

    // A command of the layer (a button, a menu) stops it and is not handled.
    EventLoop::post(o->getNativeHandle(), Msg{.kind = MsgKind::Command, .id = 4});
    postCommand(r, 3);
    vqPumpPendingMessages(r);
    EXPECT_EQ(take(), Log{});
    vqPumpPendingMessages(r);
    EXPECT_EQ(take(), Log{"r:onCommand(3,0,t6)"});

    // Escape pressed during the work is seen by polling after a pump.
    EXPECT_FALSE(vqIsEscapeKeyDown());
    platform::test::keyDown(Key::Escape);
    vqPumpPendingMessages(r);
    EXPECT_TRUE(vqIsEscapeKeyDown());
    platform::test::keyUp(Key::Escape);
    vqPumpPendingMessages(r);
    EXPECT_FALSE(vqIsEscapeKeyDown());
    take();

    // A quit request stays for the loop that owns it.
    EventLoop::postQuit(3);
    postCommand(r, 5);
    vqPumpPendingMessages(nullptr);
    ASSERT_TRUE(EventLoop::peek(next, false));
    EXPECT_EQ(next.kind, MsgKind::Quit);
    EXPECT_EQ(next.value, 3);
    EXPECT_EQ(vqRunMainLoop(t), 3);

    // Without a window every pointer message stops it.
    r->logMoves = true;
    take();
    platform::test::mouse(r->getNativeHandle(), platform::test::MouseAction::Move, {7, 7});
    vqPumpPendingMessages(nullptr);
    EXPECT_EQ(take(), Log{});
    EXPECT_FALSE(EventLoop::peek(next, false));
}

TEST_F(LoopTest, KeyStateQueriesAndShortcutsOfTheFrame) {
    struct Case {
        int key;
        bool (*query)();
    };
    for (Case c : {Case{Key::Shift, vqIsShiftKeyDown}, Case{Key::Ctrl, vqIsControlKeyDown},
                   Case{Key::Ctrl, vqIsCommandKeyDown}, Case{Key::Alt, vqIsAltKeyDown},
                   Case{Key::Space, vqIsSpaceKeyDown}, Case{Key::Escape, vqIsEscapeKeyDown},
                   Case{Key::CapsLock, vqIsCapsLockDown}, Case{Key::LButton, vqIsMouseButtonDown},
                   Case{Key::RButton, vqIsMouseButtonDown}}) {
        EXPECT_FALSE(c.query()) << c.key;
        platform::test::setKeyState(c.key, true);
        EXPECT_TRUE(c.query()) << c.key;
        platform::test::setKeyState(c.key, false);
    }

    RecWindow* frame = top("frame", {0, 0, 300, 300});
    RecWindow* client = make("client", {0, 0, 300, 300}, frame);
    RecWindow* w = make("w", {0, 0, 50, 50}, client);
    vqSetAppWindows(frame->getNativeHandle(), client->getNativeHandle(),
                    platform::Resources::accel(209));
    for (RecWindow* x : {frame, client, w})
        x->logOther = false;
    platform::test::pumpUntilIdle();
    w->setKeyboardFocus(nullptr);
    endOn(frame, 9);
    take();
    Script script({[&] { platform::test::key(Key::letter('M'), platform::Mod::Ctrl); },
                   [&] { platform::test::key(Key::letter('Q'), platform::Mod::Ctrl); },
                   [&] { postCommand(frame, 9); }});
    vqRunMainLoop(frame);
    Log got = take();
    EXPECT_TRUE(loopLogContains(got, "frame:onCommand(1015,0,t6)"));
    EXPECT_FALSE(loopLogContains(got, "w:onKeyDown(109)"));  // the shortcut used the key up
    EXPECT_TRUE(loopLogContains(got, "w:onKeyDown(113)"));   // not a shortcut: typed
}

TEST_F(LoopTest, MainLoopGivesTheDocumentWindowsTheirKeysBeforeTheShortcuts) {
    RecWindow* frame = top("frame", {0, 0, 400, 300});
    frame->logOther = false;
    platform::Win* client =
        platform::createMdiClient(frame->getNativeHandle(), 3244, nullptr, 5004);
    ASSERT_NE(client, nullptr);
    vqSetAppWindows(frame->getNativeHandle(), client, platform::Resources::accel(209));
    RecWindow::Options o;
    o.mdiChild = true;
    RecWindow* a = make("a", {0, 0, 100, 80}, nullptr, o);
    RecWindow* b = make("b", {0, 0, 100, 80}, nullptr, o);
    platform::setActive(frame->getNativeHandle());
    platform::test::pumpUntilIdle();
    ASSERT_EQ(platform::mdiActiveChild(client), b->getNativeHandle());

    endOn(frame, 9);
    Script script({[&] { platform::test::key(Key::function(6), platform::Mod::Ctrl); },
                   [&] { postCommand(frame, 9); }});
    vqRunMainLoop(frame);
    EXPECT_EQ(platform::mdiActiveChild(client), a->getNativeHandle());
    // The toolkit's active window follows the document windows' activation.
    EXPECT_EQ(vqGetActiveWindow(), a);
}

TEST_F(LoopTest, RenderWindowsOfTheIdleListAreRedrawnAndLeaveItWhenDeleted) {
    RecWindow* m = top("m", {0, 0, 100, 100});
    RecWindow* render = top("render", {200, 0, 300, 100});
    m->logOther = render->logOther = false;
    m->drawHook = render->drawHook = [](vqEvent&) {};
    platform::test::pumpUntilIdle();
    m->clearRedrawMarks();
    render->clearRedrawMarks();
    vqIdleRedrawList().append(render);
    take();
    render->markForRedraw();
    vqRunIdlePass();
    EXPECT_EQ(take(), Log{"render:draw()"});
    vqRunIdlePass();
    EXPECT_EQ(take(), Log{});
    destroy(render);
    EXPECT_EQ(vqIdleRedrawList().count(), 0);
    vqRunIdlePass();
}

TEST_F(LoopTest, BusyCursorShowsThroughTheLayerFromAnyThread) {
    // The application hands Core's busy cursor to the toolkit's display.
    struct ToolkitCursor : CoreServices {
        vqBusyCursorDisplay display;
        void showBusyCursor(int cursorId) override { display.showCursor(cursorId); }
        void restoreArrowCursor() override { display.restoreArrow(); }
    } services;
    ScopedService<CoreServices> installed(services);
    const platform::Cursor wait = platform::Cursor::of(platform::StdCursor::Wait);
    const platform::Cursor arrow = platform::Cursor::of(platform::StdCursor::Arrow);
    {
        BusyCursor busy(true);
        // The program has no art for the busy frames: the display's wait cursor stands in.
        EXPECT_EQ(platform::currentCursor(), wait);
        platform::setCursor(arrow);
        std::thread worker([&] { busy.advance(); });
        worker.join();
        EXPECT_EQ(platform::currentCursor(), arrow);  // not from another thread
        vqPumpPendingMessages(nullptr);
        EXPECT_EQ(platform::currentCursor(), wait);
    }
    EXPECT_EQ(platform::currentCursor(), arrow);
    // A frame the program has art for is shown as it is.
    vqBusyCursorDisplay display;
    display.showCursor(360);
    EXPECT_EQ(platform::currentCursor(), platform::Cursor::fromResource(360));
}

}  // namespace
}  // namespace tktest
