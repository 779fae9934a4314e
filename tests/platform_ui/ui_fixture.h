#pragma once
// A headless layer with a test clock and a recording window class for the window-layer tests.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/event_loop.h"
#include "platform/ui/msg.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/window.h"
#include "platform/ui/window_geometry.h"

namespace uitest {

using namespace platform;

// Records every message its windows receive as "name:Kind"; a hook per window may answer a
// message itself (returning a value) or let the default procedure run (returning nothing).
class Recorder {
  public:
    using Hook = std::function<std::optional<intptr_t>(Win*, Msg&)>;

    static Recorder*& current() {
        static Recorder* r = nullptr;
        return r;
    }

    static intptr_t proc(Win* win, Msg& msg) {
        Recorder* r = current();
        if (!r) return defProc(win, msg);
        if (msg.kind == MsgKind::Create && !r->pendingName.empty()) {
            r->names[win] = r->pendingName;
            r->pendingName.clear();
        }
        if (r->shouldLog(msg.kind)) {
            r->log.push_back(r->nameOf(win) + ":" + msgKindName(msg.kind));
            r->msgs.push_back(msg);
        }
        if (r->all) {
            Hook h = r->all;
            if (std::optional<intptr_t> answer = h(win, msg)) return *answer;
        }
        auto hook = r->hooks.find(win);
        if (hook != r->hooks.end()) {
            Hook h = hook->second;  // the hook may replace itself
            if (std::optional<intptr_t> answer = h(win, msg)) return *answer;
        }
        return defProc(win, msg);
    }

    std::string nameOf(Win* win) const {
        auto it = names.find(win);
        return it == names.end() ? std::string("?") : it->second;
    }

    bool shouldLog(MsgKind k) const {
        if (only.empty()) return true;
        for (MsgKind o : only) {
            if (o == k) return true;
        }
        return false;
    }

    // The log since the last call, emptied.
    std::vector<std::string> take() {
        std::vector<std::string> out;
        out.swap(log);
        msgs.clear();
        return out;
    }

    std::vector<std::string> log;
    std::vector<Msg> msgs;
    std::vector<MsgKind> only;  // when not empty, only these kinds are logged
    std::map<Win*, std::string> names;
    std::map<Win*, Hook> hooks;
    Hook all;                 // asked first, for every window
    std::string pendingName;  // given to the next window created
};

class UiTest : public testing::Test {
  protected:
    void SetUp() override {
        Options o;
        o.testClock = true;
        ASSERT_EQ(init(o), 0);
        Recorder::current() = &rec;
        ASSERT_EQ(registerClass({.name = "rec", .proc = &Recorder::proc}), 1);
        ASSERT_EQ(
            registerClass(
                {.name = "recdbl", .proc = &Recorder::proc, .styles = ClassStyle::DoubleClicks}),
            1);
    }

    void TearDown() override {
        shutdown();
        Recorder::current() = nullptr;
    }

    Win* top(const std::string& name, Rect r = {100, 100, 500, 400}, const std::string& cls = "rec",
             uint32_t styles = WinStyle::Visible) {
        rec.pendingName = name;
        return createWin(
            {.className = cls, .kind = WinKind::TopLevel, .styles = styles, .rect = r});
    }

    Win* child(const std::string& name, Win* parent, Rect r, const std::string& cls = "rec",
               uint32_t styles = WinStyle::Visible) {
        rec.pendingName = name;
        return createWin({.className = cls,
                          .kind = WinKind::Child,
                          .styles = styles,
                          .rect = r,
                          .parent = parent});
    }

    Recorder rec;
};

}  // namespace uitest
