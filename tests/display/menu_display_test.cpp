// Menus on an X display: pop-up menus of the choice control opened by a click and answered with
// the mouse or the keyboard, the frame's menu bar (InitMenu before a menu opens, Command after a
// choice) and the frame's shortcut table reaching it through the main loop.

// GoogleTest comes before X, whose headers define names such as None and Bool as macros.
#include "display_fixture.h"

#include <algorithm>
#include <functional>
#include <string>

#include "platform/ui/event_loop.h"
#include "platform/ui/key.h"
#include "platform/ui/menu.h"
#include "platform/ui/msg.h"
#include "platform/ui/resources.h"
#include "platform/ui/test_menu.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_menu_slider.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/window/vq_loops.h"

namespace displaytest {
namespace {

namespace test = platform::test;

platform::Point centre(const platform::Rect& r) {
    return {r.left + r.width() / 2, r.top + r.height() / 2};
}

bool has(const Log& log, const std::string& prefix) {
    return std::any_of(log.begin(), log.end(),
                       [&](const std::string& l) { return l.rfind(prefix, 0) == 0; });
}

class MenuDisplayTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        test::onUnansweredPopup([this](const std::string& what) { unanswered.push_back(what); });
    }
    void TearDown() override {
        menu_.reset();
        children_.clear();
        if (guard_) platform::EventLoop::killTimer(nullptr, guard_);
        DisplayTest::TearDown();
    }

    // A window with a choice control of three colours at its top left.
    vqMenu* colourMenu() {
        owner = window("owner", {100, 100, 400, 300});
        owner->logMoves = false;
        owner->logOther = false;
        menu_ = std::make_unique<vqMenu>(vqRect(10, 10, 130, 30), owner, 7);
        menu_->addItem("Red", 10);
        menu_->addSeparator();
        menu_->addItem("Green", 20);
        menu_->addItem("Blue", 30);
        settle();
        take();
        return menu_.get();
    }

    // Should the user's answer never close the menu, Escape does, so that no test hangs.
    void guard() {
        guard_ = platform::EventLoop::setTimer(nullptr, 0, 5000,
                                               [this](platform::Win*, int id, uint32_t) {
                                                   platform::EventLoop::killTimer(nullptr, id);
                                                   guard_ = 0;
                                                   guarded = true;
                                                   xdo({"key", "Escape"});
                                               });
    }

    // Clicks the control; once its pop-up is on the screen, `answer` gives the user's input.
    void openAndAnswer(vqMenu* m, const std::function<void()>& answer) {
        test::respondToPopup([this, answer](const test::PopupRequest&) {
            test::syncDisplay();
            shownOnScreen = gtk->menus().popupShown();
            answer();
            return test::kLetUserAnswer;
        });
        guard();
        platform::Point at = platform::mapPoint(m->getNativeHandle(), nullptr, {20, 10});
        user({"mousemove", std::to_string(at.x), std::to_string(at.y)});
        user({"click", "1"});
        settle();
    }

    // A frame window with the program's menu bar; its native window.
    platform::Win* frameWithTheMenuBar(RecWindow*& frame) {
        frame = window("frame", {100, 100, 600, 400});
        frame->logMoves = false;
        settle();
        platform::Win* win = frame->getNativeHandle();
        EXPECT_TRUE(platform::MenuBar::attach(win, platform::Menu::load(100)));
        settle();
        return win;
    }

    // What the parent heard since the last call.
    std::vector<std::string> notified() { return tktest::changesHeard(take(), "owner", 7); }

    RecWindow* owner = nullptr;
    std::vector<std::string> unanswered;
    bool shownOnScreen = false;
    bool guarded = false;

    RecWindow* child(const std::string& tag, const vqRect& r, vqWindow* parent) {
        children_.push_back(std::make_unique<RecWindow>(log, tag, r, parent));
        return children_.back().get();
    }

  private:
    std::unique_ptr<vqMenu> menu_;
    std::vector<std::unique_ptr<RecWindow>> children_;
    int guard_ = 0;
};

TEST_F(MenuDisplayTest, APopupOpenedByAClickAnsweredWithTheMouse) {
    vqMenu* m = colourMenu();
    platform::Rect item;
    openAndAnswer(m, [&] {
        item = gtk->menus().itemScreenRect(30);
        platform::Point p = centre(item);
        // A moment on the item before the click, as a hand takes.
        xdo({"mousemove", std::to_string(p.x), std::to_string(p.y), "sleep", "0.3", "click", "1"});
    });
    EXPECT_TRUE(shownOnScreen);
    EXPECT_FALSE(item.isEmpty());
    EXPECT_FALSE(guarded);
    EXPECT_EQ(m->getSelectedValue(nullptr), 30);
    EXPECT_EQ(notified(), (std::vector<std::string>{"choice 3 of value 30"}));
    EXPECT_FALSE(gtk->menus().popupShown());
    // The pop-up hung below the control.
    platform::Rect control = platform::windowRect(m->getNativeHandle());
    EXPECT_GE(item.top, control.bottom);

    // Clicked outside, the menu closes with no choice.
    openAndAnswer(m, [&] { xdo({"mousemove", "1200", "900", "sleep", "0.3", "click", "1"}); });
    EXPECT_TRUE(shownOnScreen);
    EXPECT_FALSE(guarded);
    EXPECT_EQ(m->getSelectedValue(nullptr), 30);
    EXPECT_TRUE(notified().empty());
    EXPECT_TRUE(unanswered.empty());
}

TEST_F(MenuDisplayTest, APopupAnsweredWithTheKeyboard) {
    vqMenu* m = colourMenu();
    // Down to Red, over the separator to Green, Return chooses it.
    openAndAnswer(m, [] { xdo({"sleep", "0.2", "key", "Down", "Down", "Return"}); });
    EXPECT_TRUE(shownOnScreen);
    EXPECT_FALSE(guarded);
    EXPECT_EQ(m->getSelectedValue(nullptr), 20);
    EXPECT_EQ(notified(), (std::vector<std::string>{"choice 2 of value 20"}));

    openAndAnswer(m, [] { xdo({"sleep", "0.2", "key", "Escape"}); });
    EXPECT_FALSE(guarded);
    EXPECT_EQ(m->getSelectedValue(nullptr), 20);
    EXPECT_TRUE(notified().empty());
}

TEST_F(MenuDisplayTest, TheMenuBarAsksBeforeItOpensAndCommandsTheFrame) {
    RecWindow* frame = nullptr;
    platform::Win* win = frameWithTheMenuBar(frame);
    int bar = platform::MenuBar::height(win);
    EXPECT_GT(bar, 0);
    vqRect client;
    frame->getClientRect(client);
    EXPECT_EQ(client.height(), 300 - bar);
    take();

    // The File menu opens on a click on its title: the frame hears of it first, also when the
    // click brought the frame to the top.
    platform::Rect file = gtk->menus().barEntryScreenRect(win, 0);
    ASSERT_FALSE(file.isEmpty());
    EXPECT_LT(file.top, platform::windowRect(win).top + bar);
    platform::Point title = centre(file);
    auto openFile = [&] {
        user({"mousemove", std::to_string(title.x), std::to_string(title.y), "click", "1"});
    };
    openFile();
    Log l = take();
    EXPECT_TRUE(has(l, "frame:onOtherMessage(InitMenu)")) << l.size();
    EXPECT_FALSE(has(l, "frame:onCommand("));

    // Render Frame clicked with the mouse.
    platform::Rect render = gtk->menus().itemScreenRect(1014);
    ASSERT_FALSE(render.isEmpty());
    platform::Point p = centre(render);
    user({"mousemove", std::to_string(p.x), std::to_string(p.y), "sleep", "0.3", "click", "1"});
    l = take();
    EXPECT_TRUE(has(l, "frame:onCommand(1014,")) << l.size();
    EXPECT_FALSE(has(l, "frame:onOtherMessage(InitMenu)"));
    EXPECT_TRUE(gtk->menus().itemScreenRect(1014).isEmpty());

    // The application greys Save Scene As while the menu is open: the display follows, and the
    // keys step over it. From the top: New, Open, Open Recent, Close, Save, (Save As), Save
    // Picture.
    openFile();
    EXPECT_TRUE(has(take(), "frame:onOtherMessage(InitMenu)"));
    platform::MenuBar::of(win)->enable(1008, false);
    settle();
    user({"key", "Down", "Down", "Down", "Down", "Down", "Down", "Return"});
    l = take();
    EXPECT_TRUE(has(l, "frame:onCommand(1009,")) << l.size();
    EXPECT_TRUE(gtk->menus().itemScreenRect(1014).isEmpty());

    // Alt with the access key of Edit opens it from the keyboard; Escape twice leaves the bar.
    user({"key", "alt+e"});
    l = take();
    EXPECT_TRUE(has(l, "frame:onOtherMessage(InitMenu)")) << l.size();
    EXPECT_FALSE(gtk->menus().itemScreenRect(2001).isEmpty());
    user({"key", "Escape", "Escape"});
    EXPECT_TRUE(gtk->menus().itemScreenRect(2001).isEmpty());
}

// A choice whose command marks its item (as a panel's item in the Panel menu is marked when the
// panel shows) is heard once: the item's changed mark must not pass for a second choice.
TEST_F(MenuDisplayTest, AnItemMarkedByItsCommandIsChosenOnce) {
    RecWindow* frame = nullptr;
    platform::Win* win = frameWithTheMenuBar(frame);
    platform::Menu* bar = platform::MenuBar::of(win);
    int commands = 0;
    frame->hooks["onCommand"] = [&](vqEvent&) -> std::optional<bool> {
        ++commands;
        bar->check(1014, !(bar->flags(1014) & platform::MenuItemFlag::Checked));
        return true;
    };
    platform::Point title = centre(gtk->menus().barEntryScreenRect(win, 0));
    for (int choice = 1; choice <= 3; ++choice) {
        user({"mousemove", std::to_string(title.x), std::to_string(title.y), "click", "1"});
        platform::Rect render = gtk->menus().itemScreenRect(1014);
        ASSERT_FALSE(render.isEmpty()) << choice;
        platform::Point p = centre(render);
        user({"mousemove", std::to_string(p.x), std::to_string(p.y), "sleep", "0.3", "click", "1"});
        settle();
        EXPECT_EQ(commands, choice);
        EXPECT_EQ(bool(bar->flags(1014) & platform::MenuItemFlag::Checked), choice % 2 == 1);
    }
}

// An access letter typed in an open menu of the bar chooses the item it marks, in a menu opened
// by a click (no item selected yet) as in one opened from the keyboard; a letter that marks two
// items selects the next of them and chooses nothing.
TEST_F(MenuDisplayTest, AccessLettersInAnOpenMenuOfTheBarChooseItsItems) {
    RecWindow* frame = nullptr;
    platform::Win* win = frameWithTheMenuBar(frame);
    take();
    platform::Rect file = gtk->menus().barEntryScreenRect(win, 0);
    ASSERT_FALSE(file.isEmpty());
    const platform::Point title = centre(file);
    auto openFile = [&] {
        user({"mousemove", std::to_string(title.x), std::to_string(title.y), "click", "1"});
        ASSERT_FALSE(gtk->menus().itemScreenRect(1014).isEmpty());
    };

    // "Render &Frame".
    openFile();
    take();
    user({"key", "f"});
    Log l = take();
    EXPECT_TRUE(has(l, "frame:onCommand(1014,")) << l.size();
    EXPECT_TRUE(gtk->menus().itemScreenRect(1014).isEmpty());

    // Upper case too: "E&xit".
    openFile();
    take();
    user({"key", "X"});
    l = take();
    EXPECT_TRUE(has(l, "frame:onCommand(1019,")) << l.size();

    // "&Close" and "&Collect Files..." share their letter: the first is selected, nothing chosen;
    // Return then chooses it.
    openFile();
    take();
    user({"key", "c"});
    l = take();
    EXPECT_FALSE(has(l, "frame:onCommand(")) << l.size();
    EXPECT_FALSE(gtk->menus().itemScreenRect(1006).isEmpty());
    user({"key", "Return"});
    l = take();
    EXPECT_TRUE(has(l, "frame:onCommand(1006,")) << l.size();

    // Opened from the keyboard.
    user({"key", "alt+e"});
    EXPECT_FALSE(gtk->menus().itemScreenRect(2001).isEmpty());
    take();
    user({"key", "r"});
    l = take();
    EXPECT_TRUE(has(l, "frame:onCommand(2002,")) << l.size();
}

TEST_F(MenuDisplayTest, ShortcutsOfTheFrameTableReachTheFrame) {
    RecWindow* frame = window("frame", {100, 100, 600, 400});
    frame->logMoves = false;
    RecWindow* client = child("client", {0, 0, 500, 300}, frame);
    settle();
    // A frame table of one shortcut, Ctrl+R giving the frame 1014.
    static constexpr platform::AccelEntry kShortcuts[] = {
        {platform::Mod::Ctrl, platform::Key::letter('R'), 1014}};
    static constexpr platform::AccelResource kShortcutTable{1, kShortcuts, 1};
    vqSetAppWindows(frame->getNativeHandle(), client->getNativeHandle(), &kShortcutTable);
    platform::setForeground(frame->getNativeHandle());
    client->setKeyboardFocus(client);
    settle();
    take();

    // Typed while the main loop runs; the loop ends once the frame had its command.
    frame->hooks["onCommand"] = [](vqEvent&) -> std::optional<bool> {
        vqEndLoop();
        return std::nullopt;
    };
    bool typed = false;
    platform::EventLoop::setTimer(nullptr, 0, 100, [&](platform::Win*, int id, uint32_t) {
        platform::EventLoop::killTimer(nullptr, id);
        typed = xdo({"key", "ctrl+r"});
    });
    platform::EventLoop::setTimer(nullptr, 0, 5000, [](platform::Win*, int id, uint32_t) {
        platform::EventLoop::killTimer(nullptr, id);
        vqEndLoop();
    });
    vqRunMainLoop(frame);
    vqSetAppWindows(nullptr, nullptr, nullptr);
    EXPECT_TRUE(typed);
    Log l = take();
    EXPECT_TRUE(has(l, "frame:onCommand(1014,")) << l.size();
    // The shortcut was used up: the focused window never saw the R.
    EXPECT_FALSE(has(l, "client:onKeyDown(82)"));
}

TEST_F(MenuDisplayTest, TheMenuSlidersValueChangesByDragging) {
    RecWindow* panel = window("panel", {100, 100, 400, 300});
    panel->logMoves = false;
    panel->logOther = false;
    vqMenuSlider slider(
        vqRect(20, 20, 220, 60), panel, 9,
        {.minimum = 0.0, .maximum = 100.0, .value = 50.0, .topSlider = true, .bottomSlider = true});
    slider.getMenu()->addItem("Linear", 1);
    settle();
    take();
    vqSlider* bottom = slider.getSlider3();
    // From the handle (its value's pixel) a quarter of the track to the right.
    int from = bottom->positionFromValue();
    int quarter = bottom->getTrackLength() / 4;
    platform::Point start = platform::mapPoint(bottom->getNativeHandle(), nullptr, {from, 3});
    user({"mousemove", std::to_string(start.x), std::to_string(start.y)});
    user({"mousedown", "1"});
    user({"mousemove", std::to_string(start.x + quarter / 2), std::to_string(start.y)});
    user({"mousemove", std::to_string(start.x + quarter), std::to_string(start.y)});
    user({"mouseup", "1"});
    EXPECT_NEAR(slider.getValue(false), 75.0, 100.0 / bottom->getTrackLength());
    EXPECT_EQ(slider.getValue(true), 50.0);
    // The bottom slider's drag, told as the menu slider's, from its beginning to its end.
    const std::vector<std::string> heard = tktest::changesHeard(take(), "panel", 9);
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard.front(), "begins part 5002: double 50");
    EXPECT_EQ(heard.back(),
              "ends part 5002: " + changetext::valueText(vqChangeValue{slider.getValue(false)}));
    for (const std::string& change : heard)
        EXPECT_EQ(change.find("part 5000"), std::string::npos) << change;
}

}  // namespace
}  // namespace displaytest
