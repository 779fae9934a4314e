// The layer's menus without a display: the model, pop-ups answered by test responders, menu bars
// and the keys that open them.

#include "platform/ui/menu.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/backend_headless.h"
#include "platform/ui/key.h"
#include "platform/ui/resources.h"
#include "platform/ui/test_input.h"
#include "platform/ui/test_menu.h"
#include "platform/ui/window_focus.h"
#include "resources/product_resources.h"
#include "ui_fixture.h"

namespace uitest {
namespace {

namespace Flag = MenuItemFlag;

// File (New 11, Open 12, ---, Recent > (One 21, Two 22)), Edit (Undo 31 greyed, Zero 0, Undo 32).
std::unique_ptr<Menu> sampleBar() {
    auto bar = std::make_unique<Menu>();
    Menu* file = bar->appendSubmenu("&File");
    file->appendItem(11, "&New\tCtrl+N");
    file->appendItem(12, "&Open...");
    file->appendSeparator();
    Menu* recent = file->appendSubmenu("Recent");
    recent->appendItem(21, "One");
    recent->appendItem(22, "Two");
    Menu* edit = bar->appendSubmenu("&Edit");
    edit->appendItem(31, "Undo", Flag::Grayed);
    edit->appendItem(0, "Zero");
    edit->appendItem(32, "Undo again");
    return bar;
}

TEST(MenuModel, BuildsFindsAndChangesItemsDepthFirst) {
    std::unique_ptr<Menu> bar = sampleBar();
    Menu* file = bar->submenuAt(0);
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->parent(), bar.get());
    EXPECT_EQ(file->submenuAt(3)->root(), bar.get());
    EXPECT_EQ(bar->submenuAt(5), nullptr);
    EXPECT_EQ(file->submenuAt(0), nullptr);  // an item, not a sub-menu

    Menu::Place p = bar->find(22);
    ASSERT_TRUE(p);
    EXPECT_EQ(p.menu, file->submenuAt(3));
    EXPECT_EQ(p.index, 1);
    EXPECT_FALSE(bar->find(99));
    // Separators and sub-menu entries carry the id 0 but are not items: the item Zero is found.
    EXPECT_EQ(bar->find(0).item().text, "Zero");

    // A repeated id: the first one in item order counts, as choosing it from the display does.
    bar->submenuAt(1)->appendItem(11, "Again");
    EXPECT_EQ(bar->find(11).menu, file);

    uint64_t before = bar->revision();
    EXPECT_TRUE(bar->enable(12, false));
    EXPECT_EQ(bar->flags(12), Flag::Grayed | Flag::Disabled);
    EXPECT_FALSE(bar->find(12).item().choosable());
    EXPECT_TRUE(bar->check(21, true));
    EXPECT_TRUE(bar->setText(22, "Deux"));
    EXPECT_EQ(bar->text(22), "Deux");
    EXPECT_GT(bar->revision(), before);
    // Changes below reach the root's revision; a change to nothing moves nothing.
    before = bar->revision();
    EXPECT_TRUE(bar->check(21, true));
    EXPECT_EQ(bar->revision(), before);
    EXPECT_FALSE(bar->check(99, true));
    // Sub-menu entries and separators take no check mark and no text of an item.
    EXPECT_TRUE(file->setFlagsAt(3, Flag::Checked, true));
    EXPECT_EQ(file->at(3).flags & Flag::Checked, 0u);
    EXPECT_FALSE(file->setTextAt(2, "x"));

    EXPECT_TRUE(bar->removeItem(21));
    EXPECT_EQ(file->submenuAt(3)->count(), 1);
    EXPECT_FALSE(bar->removeAt(7));
    EXPECT_EQ(file->insertItem(0, 10, "First"), 0);
    int last = file->insertItem(99, 19, "Last");
    EXPECT_EQ(last, file->count() - 1);

    // A sub-menu cannot be placed twice, nor a menu inside itself.
    Menu* recent = file->submenuAt(4);
    auto own = std::make_unique<Menu>();
    Menu* held = own.get();
    EXPECT_EQ(bar->appendSubmenu("Mine", std::move(own)), held);
    EXPECT_EQ(recent->root(), bar.get());
}

TEST(MenuModel, ItemTextsAndShortcuts) {
    struct TextCase {
        const char* text;
        const char* label;
        const char* plain;
        const char* shortcut;
        char32_t key;
    };
    for (const TextCase& c : {
             TextCase{"&Save Scene\tCtrl+S", "&Save Scene", "Save Scene", "Ctrl+S", U's'},
             TextCase{"Cu&t", "Cu&t", "Cut", "", U't'},
             TextCase{"Fish && &Chips", "Fish && &Chips", "Fish & Chips", "", U'c'},
             TextCase{"No key\tF5", "No key", "No key", "F5", 0},
             TextCase{"Trailing&", "Trailing&", "Trailing", "", 0},
         }) {
        MenuText t = splitMenuText(c.text);
        EXPECT_EQ(t.label, c.label) << c.text;
        EXPECT_EQ(plainMenuLabel(t.label), c.plain) << c.text;
        EXPECT_EQ(t.shortcut, c.shortcut) << c.text;
        EXPECT_EQ(t.accessKey, c.key) << c.text;
    }

    struct ShortcutCase {
        const char* text;
        bool parses;
        uint32_t mods;
        int key;
    };
    for (const ShortcutCase& c : {
             ShortcutCase{"Ctrl+N", true, Mod::Ctrl, Key::letter('N')},
             ShortcutCase{"ctrl+shift+c", true, Mod::Ctrl | Mod::Shift, Key::letter('C')},
             ShortcutCase{"Alt+F4", true, Mod::Alt, Key::function(4)},
             ShortcutCase{"Backspace", true, 0, Key::Back},
             ShortcutCase{"Num7", true, 0, Key::Numpad0 + 7},
             ShortcutCase{"", false, 0, 0},
             ShortcutCase{"Ctrl+", false, 0, 0},
             ShortcutCase{"Ctrl+Ctrl+A", false, 0, 0},
             ShortcutCase{"Meta+A", false, 0, 0},
             ShortcutCase{"Ctrl+Hyper", false, 0, 0},
             ShortcutCase{"F25", false, 0, 0},
         }) {
        std::optional<Shortcut> s = parseShortcut(c.text);
        ASSERT_EQ(s.has_value(), c.parses) << c.text;
        if (!s) continue;
        EXPECT_EQ(s->mods, c.mods) << c.text;
        EXPECT_EQ(s->key, c.key) << c.text;
    }
}

TEST(MenuModel, TheFrameMenuFromItsResource) {
    const ResourceTables* previous = Resources::install(&productResources());
    std::unique_ptr<Menu> bar = Menu::load(100);
    Resources::install(previous);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 5);
    EXPECT_EQ(bar->at(2).text, "&Object");
    EXPECT_EQ(bar->text(7001), "Sphere\tCtrl+P");
    EXPECT_EQ(bar->find(7001).menu, bar->submenuAt(2)->submenuAt(5));
    EXPECT_EQ(bar->text(201), "<none>");
    EXPECT_EQ(Menu::load(4242), nullptr);
    // Every shortcut a menu shows names a key.
    std::vector<const Menu*> open{bar.get()};
    int shown = 0;
    while (!open.empty()) {
        const Menu* m = open.back();
        open.pop_back();
        for (int i = 0; i < m->count(); ++i) {
            if (m->at(i).submenu) open.push_back(m->at(i).submenu.get());
            std::string s = splitMenuText(m->at(i).text).shortcut;
            if (s.empty()) continue;
            ++shown;
            EXPECT_TRUE(parseShortcut(s)) << m->at(i).text;
        }
    }
    EXPECT_GT(shown, 10);
}

// ---- Pop-ups ----

class PopupTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        owner = top("owner");
        test::onUnansweredPopup([this](const std::string& what) { unanswered.push_back(what); });
        rec.only = {MsgKind::InitMenu, MsgKind::Command};
        rec.take();
    }

    Win* owner = nullptr;
    std::vector<std::string> unanswered;
};

TEST_F(PopupTest, AnswersTheChosenItemOrNothing) {
    std::unique_ptr<Menu> bar = sampleBar();
    Menu& file = *bar->submenuAt(0);
    struct Case {
        const char* what;
        int answer;  // the responder's
        int expected;
    };
    for (const Case& c : {
             Case{"an item", 12, 12},
             Case{"an item of a nested sub-menu", 22, 22},
             Case{"dismissed", 0, 0},
             Case{"an item of another menu", 31, 0},
             Case{"no such item", 77, 0},
         }) {
        const Menu* seen = nullptr;
        test::respondToPopup([&](const test::PopupRequest& r) {
            seen = r.menu;
            EXPECT_EQ(r.owner, owner);
            EXPECT_EQ(r.screenPt, (Point{300, 200}));
            return c.answer;
        });
        EXPECT_EQ(file.trackPopup(owner, {300, 200}), c.expected) << c.what;
        EXPECT_EQ(seen, &file) << c.what;
        // The owner heard of the menu before it opened; a pop-up's choice is not a Command.
        ASSERT_EQ(rec.msgs.size(), 1u) << c.what;
        EXPECT_EQ(rec.msgs[0].kind, MsgKind::InitMenu);
        EXPECT_EQ(rec.msgs[0].data, &file);
        rec.take();
    }
    // The responder finds nested items by their places.
    EXPECT_EQ(test::itemIdAt(file, {3, 1}), 22);
    EXPECT_EQ(test::itemIdAt(file, {2}), 0);     // a separator
    EXPECT_EQ(test::itemIdAt(file, {3}), 0);     // a sub-menu entry
    EXPECT_EQ(test::itemIdAt(file, {3, 5}), 0);  // past the end
    EXPECT_TRUE(unanswered.empty());
}

TEST_F(PopupTest, ItemsThatCannotBeChosenAnswerNothing) {
    std::unique_ptr<Menu> bar = sampleBar();
    Menu& edit = *bar->submenuAt(1);
    for (int answer : {31, 0}) {  // greyed; the id 0
        test::respondToPopup([answer](const test::PopupRequest&) { return answer; });
        EXPECT_EQ(edit.trackPopup(owner, {0, 0}), 0) << answer;
    }
    edit.enable(31, true);
    test::respondToPopup([](const test::PopupRequest&) { return 31; });
    EXPECT_EQ(edit.trackPopup(owner, {0, 0}), 31);
}

TEST_F(PopupTest, BadOwnersEmptyMenusAndUnansweredPopups) {
    Menu empty;
    test::respondToPopup([](const test::PopupRequest&) { return 1; });
    // Nothing is shown: the responder stays for the next pop-up.
    EXPECT_EQ(empty.trackPopup(owner, {0, 0}), 0);
    EXPECT_EQ(test::pendingPopupResponders(), 1);
    test::clearPopupResponders();

    // The owner may fill an empty menu when it hears of it.
    rec.hooks[owner] = [&](Win*, Msg& m) -> std::optional<intptr_t> {
        if (m.kind == MsgKind::InitMenu) static_cast<Menu*>(m.data)->appendItem(5, "Filled");
        return std::nullopt;
    };
    test::respondToPopup([](const test::PopupRequest& r) { return r.menu->at(0).id; });
    EXPECT_EQ(empty.trackPopup(owner, {0, 0}), 5);
    rec.hooks.erase(owner);

    Menu menu;
    menu.appendItem(1, "One");
    EXPECT_EQ(menu.trackPopup(nullptr, {0, 0}), 0);

    // Nobody answers: the menu reports itself and answers nothing instead of waiting.
    EXPECT_EQ(menu.trackPopup(owner, {0, 0}), 0);
    ASSERT_EQ(unanswered.size(), 1u);
    EXPECT_NE(unanswered[0].find("no responder"), std::string::npos);

    // The owner goes while the menu is open: nothing is chosen.
    test::respondToPopup([this](const test::PopupRequest&) {
        destroyWin(owner);
        return 1;
    });
    EXPECT_EQ(menu.trackPopup(owner, {0, 0}), 0);
    EXPECT_FALSE(isWin(owner));
}

TEST_F(PopupTest, OnePopupAtATime) {
    Menu outer, inner;
    outer.appendItem(1, "Outer");
    inner.appendItem(2, "Inner");
    int innerAnswer = -1;
    test::respondToPopup([&](const test::PopupRequest&) {
        innerAnswer = inner.trackPopup(owner, {0, 0});
        return 1;
    });
    EXPECT_EQ(outer.trackPopup(owner, {0, 0}), 1);
    EXPECT_EQ(innerAnswer, 0);
    // The next pop-up opens as usual.
    test::respondToPopup([](const test::PopupRequest&) { return 2; });
    EXPECT_EQ(inner.trackPopup(owner, {0, 0}), 2);
}

TEST_F(PopupTest, ALongMenu) {
    Menu menu;
    for (int i = 1; i <= 2000; ++i)
        menu.appendItem(i, "Item " + std::to_string(i));
    test::respondToPopup([](const test::PopupRequest& r) { return r.menu->at(1999).id; });
    EXPECT_EQ(menu.trackPopup(owner, {0, 0}), 2000);
    EXPECT_EQ(menu.find(1500).index, 1499);
}

// ---- Menu bars ----

// The headless display, telling which bar entries the keyboard opened.
class BarBackend : public HeadlessBackend {
  public:
    BarBackend() : HeadlessBackend({1280, 1024}) {}
    bool openMenuBar(Win* win, int index) override {
        opened.push_back({win, index});
        return true;
    }
    std::vector<std::pair<Win*, int>> opened;
};

class MenuBarTest : public UiTest {
  protected:
    void SetUp() override {
        Options o;
        o.testClock = true;
        auto b = std::make_unique<BarBackend>();
        backend = b.get();
        ASSERT_EQ(init(o, std::move(b)), 0);
        Recorder::current() = &rec;
        ASSERT_EQ(registerClass({.name = "rec", .proc = &Recorder::proc}), 1);
        frame = top("frame", {100, 100, 500, 400});
        rec.only = {MsgKind::InitMenu, MsgKind::Command, MsgKind::Size};
        rec.take();
    }

    BarBackend* backend = nullptr;
    Win* frame = nullptr;
};

TEST_F(MenuBarTest, TheBarTakesTheTopOfTheFrame) {
    EXPECT_EQ(clientRect(frame), (Rect{0, 0, 400, 300}));
    ASSERT_TRUE(MenuBar::attach(frame, sampleBar()));
    EXPECT_EQ(MenuBar::height(frame), kPlainMenuBarHeight);
    EXPECT_EQ(clientRect(frame), (Rect{0, 0, 400, 300 - kPlainMenuBarHeight}));
    EXPECT_EQ(windowRect(frame), (Rect{100, 100, 500, 400}));
    EXPECT_EQ(clientOrigin(frame), (Point{100, 100 + kPlainMenuBarHeight}));
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"frame:Size"}));
    ASSERT_NE(MenuBar::of(frame), nullptr);

    // Taken away, the client area is whole again.
    EXPECT_TRUE(MenuBar::attach(frame, nullptr));
    EXPECT_EQ(MenuBar::of(frame), nullptr);
    EXPECT_EQ(MenuBar::height(frame), 0);
    EXPECT_EQ(clientRect(frame), (Rect{0, 0, 400, 300}));

    // Only top-level windows have bars, and a sub-menu of another menu is no bar.
    Win* inner = child("inner", frame, {0, 0, 50, 50});
    EXPECT_FALSE(MenuBar::attach(inner, sampleBar()));
    std::unique_ptr<Menu> bar = sampleBar();
    EXPECT_FALSE(MenuBar::attach(nullptr, std::move(bar)));

    // The bar goes with its window.
    ASSERT_TRUE(MenuBar::attach(frame, sampleBar()));
    destroyWin(frame);
    EXPECT_EQ(MenuBar::of(frame), nullptr);
}

TEST_F(MenuBarTest, InitMenuOnEnteringAndCommandsForChoices) {
    ASSERT_TRUE(MenuBar::attach(frame, sampleBar()));
    Menu* bar = MenuBar::of(frame);
    rec.take();

    MenuBar::enter(frame);
    MenuBar::enter(frame);  // a second menu of the same visit
    ASSERT_EQ(rec.msgs.size(), 1u);
    EXPECT_EQ(rec.msgs[0].kind, MsgKind::InitMenu);
    EXPECT_EQ(rec.msgs[0].data, bar);
    MenuBar::leave(frame);
    MenuBar::enter(frame);
    EXPECT_EQ(rec.take(), (std::vector<std::string>{"frame:InitMenu", "frame:InitMenu"}));

    struct Case {
        int id;
        bool posted;
    };
    for (Case c : {Case{12, true}, Case{22, true}, Case{31, false}, Case{0, false},
                   Case{99, false}}) {
        EXPECT_EQ(MenuBar::choose(frame, c.id), c.posted) << c.id;
        test::pumpUntilIdle();
        if (c.posted) {
            ASSERT_EQ(rec.msgs.size(), 1u) << c.id;
            EXPECT_EQ(rec.msgs[0].kind, MsgKind::Command);
            EXPECT_EQ(rec.msgs[0].id, c.id);
            EXPECT_EQ(rec.msgs[0].code, 0);
        } else {
            EXPECT_TRUE(rec.msgs.empty()) << c.id;
        }
        rec.take();
    }
}

TEST_F(MenuBarTest, KeysOpenTheBar) {
    ASSERT_TRUE(MenuBar::attach(frame, sampleBar()));
    Win* inner = child("inner", frame, {10, 10, 100, 100});
    setActive(frame);
    setFocus(inner);
    struct Case {
        int key;
        uint32_t mods;
        int opened;  // index, -1 none
    };
    for (Case c : {Case{Key::letter('E'), Mod::Alt, 1}, Case{Key::letter('F'), Mod::Alt, 0},
                   Case{Key::function(10), 0, 0}, Case{Key::letter('Q'), Mod::Alt, -1},
                   Case{Key::letter('E'), 0, -1}}) {
        backend->opened.clear();
        test::key(c.key, c.mods);
        test::pumpUntilIdle();
        if (c.opened < 0) {
            EXPECT_TRUE(backend->opened.empty()) << c.key;
        } else {
            ASSERT_EQ(backend->opened.size(), 1u) << c.key;
            EXPECT_EQ(backend->opened[0], (std::pair<Win*, int>{frame, c.opened}));
        }
    }
}

}  // namespace
}  // namespace uitest
