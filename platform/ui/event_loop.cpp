#include "platform/ui/event_loop.h"

#include <algorithm>

#include "platform/clock.h"
#include "platform/ui/mdi_state.h"
#include "platform/ui/ui_state.h"

namespace platform {

using detail::rec;
using detail::state;
using detail::UiState;

namespace {

detail::TimerRec* findTimer(UiState& s, Win* win, int id) {
    for (detail::TimerRec& t : s.timers) {
        if (t.win == win && t.id == id) return &t;
    }
    return nullptr;
}

// Takes the next input event that goes to a window; events that go nowhere leave only their
// effects on the key state behind.
bool takeInput(UiState& s, Msg& out, bool remove) {
    while (!s.input.empty()) {
        InputEvent event = s.input.front();
        // Leaving one window comes before arriving in the next, as a posted MouseLeave.
        if (detail::postLeaveFor(event)) return false;
        Msg m;
        if (!detail::routeInput(event, m, detail::RouteMode::Look)) {
            s.input.pop_front();
            detail::routeInput(event, m, detail::RouteMode::Discard);
            if (!s.posted.empty()) return false;  // e.g. a MouseLeave it caused comes first
            continue;
        }
        if (!remove) {
            out = m;
            return true;
        }
        s.input.pop_front();
        if (detail::routeInput(event, m, detail::RouteMode::Take)) {
            out = m;
            return true;
        }
    }
    return false;
}

}  // namespace

namespace detail {

void forgetWindowInLoop(Win* win) {
    UiState* s = state();
    if (!s) return;
    std::erase_if(s->timers, [win](const TimerRec& t) { return t.win == win; });
    std::erase_if(s->posted, [win](const Msg& m) { return m.win == win; });
}

}  // namespace detail

intptr_t EventLoop::send(Win* win, Msg& msg) {
    return detail::sendTo(win, msg);
}

intptr_t EventLoop::send(Win* win, MsgKind kind) {
    Msg m{.kind = kind};
    return detail::sendTo(win, m);
}

bool EventLoop::post(Win* win, const Msg& msg) {
    UiState* s = state();
    if (!s || (win && !rec(win))) return false;
    Msg m = msg;
    m.win = win;
    if (m.time == 0) m.time = tickCount();
    s->posted.push_back(m);
    return true;
}

bool EventLoop::post(Win* win, MsgKind kind) {
    return post(win, Msg{.kind = kind});
}

void EventLoop::postQuit(int code) {
    UiState* s = state();
    if (!s) return;
    s->quitPending = true;
    s->quitCode = code;
}

int EventLoop::postCall(std::function<void()> call) {
    UiState* s = state();
    if (!s) return 0;
    const int id = s->nextCallId++;
    if (s->nextCallId <= 0) s->nextCallId = 1;
    s->calls.push_back({id, std::move(call)});
    return id;
}

bool EventLoop::cancelCall(int id) {
    UiState* s = state();
    if (!s) return false;
    return std::erase_if(s->calls, [id](const UiState::PostedCall& c) { return c.id == id; }) > 0;
}

bool EventLoop::peek(Msg& out, bool remove) {
    UiState* s = state();
    if (!s) return false;
    s->backend->poll();
    // A call is made up from its record, which only dispatching takes away. A loop that takes
    // one and leaves it undispatched (a test draining the queue) is handed it again at the turn
    // after the queue ran dry, as a due timer comes again: no call is lost, and no such loop
    // spins.
    for (UiState::PostedCall& c : s->calls) {
        if (c.handedOut) continue;
        out = Msg{.kind = MsgKind::Call, .id = c.id, .time = tickCount()};
        if (remove) c.handedOut = true;
        return true;
    }
    for (;;) {
        if (!s->posted.empty()) {
            out = s->posted.front();
            if (remove) s->posted.pop_front();
            return true;
        }
        if (takeInput(*s, out, remove)) return true;
        if (s->posted.empty()) break;
    }
    if (s->quitPending) {
        out = Msg{.kind = MsgKind::Quit, .value = s->quitCode, .time = tickCount()};
        if (remove) s->quitPending = false;
        return true;
    }
    for (UiState::PostedCall& c : s->calls)
        c.handedOut = false;
    if (Win* win = detail::windowToPaint()) {
        out = Msg{.kind = MsgKind::Paint, .win = win, .time = tickCount()};
        return true;
    }
    // The timer that has waited longest past its time.
    uint32_t now = tickCount();
    detail::TimerRec* due = nullptr;
    uint32_t longest = 0;
    for (detail::TimerRec& t : s->timers) {
        uint32_t elapsed = now - t.last;  // wraps with the tick count
        if (elapsed < t.interval) continue;
        if (!due || elapsed - t.interval > longest) {
            due = &t;
            longest = elapsed - t.interval;
        }
    }
    if (due) {
        out = Msg{.kind = MsgKind::Timer, .win = due->win, .id = due->id, .time = now};
        if (remove) due->last = now;
        return true;
    }
    return false;
}

int EventLoop::get(Msg& out) {
    for (;;) {
        UiState* s = state();
        if (!s) return -1;
        if (peek(out, true)) return out.kind == MsgKind::Quit ? 0 : 1;
        if (!s->backend->wait(nextTimerDelay())) {
            if (peek(out, true)) return out.kind == MsgKind::Quit ? 0 : 1;
            return -1;
        }
    }
}

bool EventLoop::translate(const Msg& msg) {
    if (msg.ch == 0) return false;
    MsgKind kind;
    if (msg.kind == MsgKind::KeyDown) {
        kind = MsgKind::Char;
    } else if (msg.kind == MsgKind::SysKeyDown) {
        kind = MsgKind::SysChar;
    } else {
        return false;
    }
    Msg m{.kind = kind, .key = msg.key, .ch = msg.ch, .mods = msg.mods, .time = msg.time};
    m.screenPt = msg.screenPt;
    return post(msg.win, m);
}

intptr_t EventLoop::dispatch(Msg& msg) {
    UiState* s = state();
    if (!s) return 0;
    if (msg.kind == MsgKind::Call) {
        auto at = std::find_if(s->calls.begin(), s->calls.end(),
                               [&](const UiState::PostedCall& c) { return c.id == msg.id; });
        if (at == s->calls.end()) return 0;
        // Out of the queue before it runs: the call may post or cancel calls of its own.
        std::function<void()> call = std::move(at->call);
        s->calls.erase(at);
        call();
        return 0;
    }
    if (msg.kind == MsgKind::Timer) {
        detail::TimerRec* t = findTimer(*s, msg.win, msg.id);
        if (t && t->proc) {
            TimerProc proc = t->proc;  // the callback may kill or restart its own timer
            proc(msg.win, msg.id, msg.time);
            return 0;
        }
    }
    if (!msg.win || !rec(msg.win)) return 0;
    if (msg.kind == MsgKind::Paint) return detail::deliverPaint(msg.win);
    // Presses activate document windows; their self-drawn frames take the pointer themselves.
    if (isMouseMsg(msg.kind) && detail::mdiTakePointer(msg)) return 0;
    return detail::sendTo(msg.win, msg);
}

int EventLoop::drop(MsgKind first, MsgKind last) {
    UiState* s = state();
    if (!s) return 0;
    size_t before = s->posted.size();
    std::erase_if(s->posted, [&](const Msg& m) { return inRange(m.kind, first, last); });
    int dropped = int(before - s->posted.size());

    std::deque<InputEvent> kept;
    while (!s->input.empty()) {
        InputEvent event = s->input.front();
        s->input.pop_front();
        Msg m;
        bool routed = detail::routeInput(event, m, detail::RouteMode::Look);
        MsgKind kind = routed ? m.kind : detail::nominalKind(event);
        if (inRange(kind, first, last)) {
            detail::routeInput(event, m, detail::RouteMode::Discard);  // key state follows
            ++dropped;
        } else {
            kept.push_back(event);
        }
    }
    // Routing may have queued input of its own meanwhile (it never does today); keep the order.
    kept.insert(kept.end(), s->input.begin(), s->input.end());
    s->input.swap(kept);
    return dropped;
}

void EventLoop::sleep(uint32_t ms) {
    UiState* s = state();
    if (!s) {
        sleepMs(ms);
        return;
    }
    if (!s->backend->wait(ms)) sleepMs(ms);
}

LoopEnd EventLoop::runNested(const std::function<bool()>& done) {
    Msg m;
    for (;;) {
        if (done()) return LoopEnd::Done;
        int got = get(m);
        if (got == 0) {
            postQuit(m.value);
            return LoopEnd::Quit;
        }
        if (got < 0) return LoopEnd::Stalled;
        translate(m);
        dispatch(m);
    }
}

int EventLoop::run() {
    Msg m;
    for (;;) {
        int got = get(m);
        if (got == 0) return m.value;
        if (got < 0) return -1;
        translate(m);
        dispatch(m);
    }
}

int EventLoop::setTimer(Win* win, int id, uint32_t ms, TimerProc proc) {
    UiState* s = state();
    if (!s || (win && !rec(win))) return -1;
    if (!win && id == 0) {
        do {
            id = s->nextLoopTimerId++;
        } while (findTimer(*s, nullptr, id));
    }
    uint32_t interval = std::max<uint32_t>(ms, 1);
    if (detail::TimerRec* t = findTimer(*s, win, id)) {
        t->interval = interval;
        t->last = tickCount();
        t->proc = std::move(proc);
        return id;
    }
    s->timers.push_back({win, id, interval, tickCount(), std::move(proc)});
    return id;
}

bool EventLoop::killTimer(Win* win, int id) {
    UiState* s = state();
    if (!s) return false;
    auto it = std::find_if(s->timers.begin(), s->timers.end(),
                           [&](const detail::TimerRec& t) { return t.win == win && t.id == id; });
    if (it == s->timers.end()) return false;
    s->timers.erase(it);
    return true;
}

uint32_t EventLoop::nextTimerDelay() {
    UiState* s = state();
    if (!s || s->timers.empty()) return WaitForever;
    uint32_t now = tickCount();
    uint32_t best = WaitForever;
    for (const detail::TimerRec& t : s->timers) {
        uint32_t elapsed = now - t.last;
        best = std::min(best, elapsed >= t.interval ? 0u : t.interval - elapsed);
    }
    return best;
}

}  // namespace platform
