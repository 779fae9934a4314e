#pragma once
// A headless window layer with a test clock, and a window that records the virtual operations
// the toolkit calls on it and the changes its controls report, for the toolkit's tests.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/event_loop.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/resources.h"
#include "platform/ui/test_input.h"
#include "platform/ui/test_modal.h"
#include "platform/ui/window.h"
#include "resources/product_resources.h"
#include "tests/support/control_change_text.h"
#include "tests/support/timeline_playback_recorder.h"
#include "tests/support/user_messages_recorder.h"
#include "toolkit/window/vq_shell_services.h"
#include "toolkit/controls/vq_tabbed_window.h"
#include "toolkit/dialogs/vq_user_messages.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_loops.h"
#include "toolkit/window/vq_window.h"

namespace tktest {

using Log = std::vector<std::string>;

// Records "tag:operation(arguments)" for each event operation, then answers what a hook for that
// operation says, or what the base class answers. A control's change is recorded as
// "tag:onControlChange(id:text)" with the text of changetext::describe.
class RecWindow : public vqTabbedWindow {
  public:
    using Hook = std::function<std::optional<bool>(vqEvent&)>;
    using ChangeHook = std::function<void(vqControl&, const vqControlChange&)>;

    struct Options : vqWindowOptions {
        bool center = false;  // centre a top-level window on the screen when created
        bool create = true;
    };

    RecWindow(Log& log, std::string tag, const vqRect& r, vqWindow* parent, Options o)
        : vqTabbedWindow(r, parent, tag.c_str(), o), log_(log), tag_(std::move(tag)) {
        setCenterOnCreate(o.center);
        if (o.create) create();
    }
    RecWindow(Log& log, std::string tag, const vqRect& r, vqWindow* parent)
        : RecWindow(log, std::move(tag), r, parent, Options{}) {}

    std::map<std::string, Hook> hooks;
    // Runs after a change is recorded (it may delete the control).
    ChangeHook changeHook;
    std::function<void()> onIdleHook;
    std::function<void(vqEvent&)> drawHook;  // replaces the base drawing
    bool logMoves = true;
    bool logOther = true;

    const std::string& tag() const { return tag_; }

    bool onMouseUp(vqEvent& e) override {
        return call("onMouseUp", e, pt(e), [&] { return vqWindow::onMouseUp(e); });
    }
    bool onMouseDown(vqEvent& e) override {
        return call("onMouseDown", e, pt(e), [&] { return vqWindow::onMouseDown(e); });
    }
    bool onMouseMove(vqEvent& e) override {
        if (!logMoves) return vqWindow::onMouseMove(e);
        return call("onMouseMove", e, pt(e), [&] { return vqWindow::onMouseMove(e); });
    }
    bool onDoubleClick(vqEvent& e) override {
        return call("onDoubleClick", e, pt(e), [&] { return vqWindow::onDoubleClick(e); });
    }
    bool onCommand(vqEvent& e) override {
        // A command's value, or a scroll event's position.
        const vqScrollData* scroll = e.get<vqScrollData>();
        const int value = scroll ? scroll->position : e.commandValue();
        return call(
            "onCommand", e,
            std::to_string(e.id) + "," + std::to_string(value) + ",t" + std::to_string(e.type),
            [&] { return vqWindow::onCommand(e); });
    }
    bool onControlChange(vqControl& control, const vqControlChange& change) override {
        log_.push_back(tag_ + ":onControlChange(" + std::to_string(change.id) + ":" +
                       changetext::describe(change) + ")");
        bool handled = vqTabbedWindow::onControlChange(control, change);
        if (changeHook) changeHook(control, change);
        return handled;
    }
    bool draw(vqEvent& e) override {
        return call("draw", e, "", [&] {
            if (drawHook) {
                drawHook(e);
                return false;
            }
            return vqWindow::draw(e);
        });
    }
    bool onDestroy(vqEvent& e) override {
        return call("onDestroy", e, "", [&] { return vqWindow::onDestroy(e); });
    }
    bool onResize(vqEvent& e) override {
        return call("onResize", e, "", [&] { return vqWindow::onResize(e); });
    }
    bool onKeyDown(vqEvent& e) override {
        return call("onKeyDown", e, std::to_string(e.keyCode()),
                    [&] { return vqWindow::onKeyDown(e); });
    }
    bool onKeyUp(vqEvent& e) override {
        return call("onKeyUp", e, std::to_string(e.keyCode()),
                    [&] { return vqWindow::onKeyUp(e); });
    }
    bool onCreate(vqEvent& e) override {
        return call("onCreate", e, "", [&] { return vqWindow::onCreate(e); });
    }
    bool onMouseWheel(float dx, float dy) override {
        char text[64];
        std::snprintf(text, sizeof text, "%g,%g", dx, dy);
        vqEvent e;
        return call("onMouseWheel", e, text, [&] { return vqWindow::onMouseWheel(dx, dy); });
    }
    void onFocusLost() override { log_.push_back(tag_ + ":onFocusLost"); }
    void onFocusGained() override { log_.push_back(tag_ + ":onFocusGained"); }
    bool onOtherMessage(vqEvent& e) override {
        if (!logOther) return vqWindow::onOtherMessage(e);
        const platform::Msg* msg = e.layerMessage();
        return call("onOtherMessage", e, msg ? platform::msgKindName(msg->kind) : "",
                    [&] { return vqWindow::onOtherMessage(e); });
    }
    void onIdle() override {
        log_.push_back(tag_ + ":onIdle");
        if (onIdleHook) onIdleHook();
    }

  private:
    static std::string pt(const vqEvent& e) {
        return std::to_string(e.point.x) + "," + std::to_string(e.point.y);
    }

    template <typename Base>
    bool call(const std::string& op, vqEvent& e, const std::string& args, Base base) {
        log_.push_back(tag_ + ":" + op + "(" + args + ")");
        auto it = hooks.find(op);
        if (it != hooks.end()) {
            Hook h = it->second;  // the hook may delete the window
            if (std::optional<bool> answer = h(e)) return *answer;
        }
        return base();
    }

    Log& log_;
    std::string tag_;
};

// The changes `tag` heard from the control `id`, in order, as changetext::describe writes them:
// the lines "tag:onControlChange(id:text)" of a log.
inline std::vector<std::string> changesHeard(const Log& log, const std::string& tag, int id) {
    std::vector<std::string> out;
    std::string prefix = tag + ":onControlChange(" + std::to_string(id) + ":";
    for (const std::string& line : log) {
        if (line.rfind(prefix, 0) == 0)
            out.push_back(line.substr(prefix.size(), line.size() - prefix.size() - 1));
    }
    return out;
}

// The window's rectangle in its parent's client coordinates.
inline vqRect placeInParent(const vqWindow* w) {
    vqRect r;
    w->getRect(r);
    return r;
}

// Records the shell's answers the toolkit asks for.
// The messages shown are the recorder's.
// A top-level tabbed panel that logs the changes its controls report as "id:text", the commands
// it receives as "command id:value" and, when asked, the keys its fields hand on to it as
// "key:N".
class LoggingPanel : public vqTabbedWindow {
  public:
    LoggingPanel(Log& log, const vqRect& rect, bool logKeys = false)
        : vqTabbedWindow(rect, nullptr, "panel", vqWindowOptions{.topLevel = true}),
          log_(log),
          logKeys_(logKeys) {
        setCenterOnCreate(false);
        create();
    }
    bool onControlChange(vqControl& control, const vqControlChange& change) override {
        log_.push_back(std::to_string(change.id) + ":" + changetext::describe(change));
        return vqTabbedWindow::onControlChange(control, change);
    }
    bool onCommand(vqEvent& e) override {
        log_.push_back("command " + std::to_string(e.id) + ":" + std::to_string(e.commandValue()));
        return vqTabbedWindow::onCommand(e);
    }
    bool onKeyDown(vqEvent& e) override {
        if (!logKeys_) return vqTabbedWindow::onKeyDown(e);
        log_.push_back("key:" + std::to_string(e.keyCode()));
        return false;
    }

  private:
    Log& log_;
    bool logKeys_;
};

class FakeShell : public vqShellServices,
                  public UserMessagesRecorder,
                  public TimelinePlaybackRecorder {
  public:
    bool realtimeSliders() override { return realtime; }
    bool realtime = true;  // the real-time sliders preference
};

class ToolkitTest : public testing::Test {
  protected:
    void SetUp() override {
        platform::Options o;
        o.testClock = true;
        ASSERT_EQ(platform::init(o), 0);
        platform::Resources::install(&productResources());
        vqSetAppWindows(nullptr, nullptr, nullptr);
        // A dialog no responder answers fails the test instead of blocking it.
        platform::test::onUnanswered([](const std::string& what) { ADD_FAILURE() << what; });
    }

    void TearDown() override {
        EXPECT_EQ(platform::test::pendingResponders(), 0) << "an expected dialog did not come";
        // Children first: the objects are owned here, not by their parents.
        for (auto it = owned_.rbegin(); it != owned_.rend(); ++it)
            it->reset();
        owned_.clear();
        // The controls' stock pictures stay cached for the program's life; a test ends it.
        freePictureCache();
        vqSetAppWindows(nullptr, nullptr, nullptr);
        vqIdleRedrawList().clear();
        platform::shutdown();
        platform::Resources::install(nullptr);
    }

    RecWindow* make(const std::string& tag, const vqRect& r, vqWindow* parent,
                    RecWindow::Options o = {}) {
        owned_.push_back(std::make_unique<RecWindow>(log, tag, r, parent, o));
        return owned_.back().get();
    }
    RecWindow* top(const std::string& tag, const vqRect& r = {100, 100, 500, 400}) {
        RecWindow::Options o;
        o.topLevel = true;
        return make(tag, r, nullptr, o);
    }
    // Deletes a window made by make() before the test ends.
    void destroy(vqWindow* w) {
        for (auto& p : owned_) {
            if (p.get() == w) p.reset();
        }
    }

    // The log since the last call, emptied.
    Log take() {
        Log out;
        out.swap(log);
        return out;
    }

    Log log;
    FakeShell shell;
    ScopedService<vqShellServices> installedShell_{shell};
    ScopedService<TimelinePlayback> installedPlayback_{shell};
    // The toolkit's own message box in place of the recording shell, as the program has it.
    vqUserMessages toolkitBox;
    std::optional<ScopedService<UserMessages>> toolkitBoxInstalled_;
    void useToolkitMessageBox() { toolkitBoxInstalled_.emplace(toolkitBox); }

  private:
    std::vector<std::unique_ptr<RecWindow>> owned_;
};

// A top-level window "parent" that logs everything but moves and other messages, for the
// controls a test puts into it.
class ControlHostTest : public ToolkitTest {
  protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        parent = top("parent", {100, 100, 400, 300});
        parent->logMoves = false;
        parent->logOther = false;
        platform::test::pumpUntilIdle();
        take();
    }

    RecWindow* parent = nullptr;
};

}  // namespace tktest
