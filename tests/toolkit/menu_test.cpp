// The pop-up menu control: its items and lookups, choices from the pop-up (answered by the
// layer's test responders), keys and type-ahead, and its face.

#include "toolkit/controls/vq_menu.h"

#include <cstring>

#include "core/a_string.h"
#include "platform/ui/key.h"
#include "platform/ui/menu.h"
#include "platform/ui/paint.h"
#include "platform/ui/test_menu.h"
#include "platform/ui/window_focus.h"
#include "toolkit/window/vq_shell_services.h"
#include "toolkit_fixture.h"

namespace tktest {
namespace {

using platform::test::MouseAction;
namespace test = platform::test;

class MenuTest : public ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        test::onUnansweredPopup([this](const std::string& what) { unanswered.push_back(what); });
    }
    void TearDown() override {
        menus_.clear();
        ControlHostTest::TearDown();
    }

    vqMenu* menu(const vqRect& r = {10, 10, 130, 30}, const vqColor* color = nullptr) {
        vqMenuOptions options;
        if (color) options.color = *color;
        menus_.push_back(std::make_unique<vqMenu>(r, parent, 7, options));
        return menus_.back().get();
    }
    vqMenu* submenu() { return new vqMenu({0, 0, 0, 0}, parent, -1, {.isSubmenu = true}); }
    void drop(vqMenu* m) {
        std::erase_if(menus_, [m](const std::unique_ptr<vqMenu>& p) { return p.get() == m; });
    }

    // Presses the menu; the pop-up is answered with `answer` (0: dismissed). The menu the pop-up
    // showed is kept in `shown` (texts and flags by id).
    void choose(vqMenu* m, int answer) {
        test::respondToPopup([this, answer](const test::PopupRequest& r) {
            shown.clear();
            record(*r.menu, "");
            return answer;
        });
        // Apart in time, so that two choices are no double click.
        test::advance(1000);
        test::mouse(m->getNativeHandle(), MouseAction::LeftClick, {5, 5});
        test::pumpUntilIdle();
    }
    void record(const platform::Menu& m, const std::string& path) {
        for (int i = 0; i < m.count(); ++i) {
            const platform::Menu::Item& item = m.at(i);
            if (item.kind == platform::Menu::Kind::Separator) {
                shown.push_back(path + "---");
            } else if (item.submenu) {
                shown.push_back(path + item.text + ">");
                record(*item.submenu, path + "  ");
            } else {
                std::string marks;
                if (item.flags & platform::MenuItemFlag::Checked) marks += "*";
                if (item.flags & platform::MenuItemFlag::Grayed) marks += "~";
                shown.push_back(path + item.text + "=" + std::to_string(item.id) + marks);
            }
        }
    }
    // What the parent heard since the last call.
    std::vector<std::string> notified() { return changesHeard(take(), "parent", 7); }

    std::vector<std::string> shown;
    std::vector<std::string> unanswered;

  private:
    std::vector<std::unique_ptr<vqMenu>> menus_;
};

TEST_F(MenuTest, ChoosingNotifiesOnceAndDismissingNotNothing) {
    vqMenu* m = menu();
    m->addItem("Red", 10);
    m->addSeparator();
    m->addItem("Green", 20);
    choose(m, 20);
    // Nothing is chosen yet: the current value is 0, which no item has.
    EXPECT_EQ(shown, (std::vector<std::string>{"Red=10", "---", "Green=20"}));
    EXPECT_EQ(m->getFirstIndex(), 2);
    EXPECT_EQ(m->getSelectedValue(nullptr), 20);
    EXPECT_EQ(notified(), (std::vector<std::string>{"choice 2 of value 20"}));
    EXPECT_FALSE(m->isOn());
    EXPECT_FALSE(m->isMouseDown());

    choose(m, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"Red=10", "---", "Green=20*"}));
    EXPECT_EQ(m->getFirstIndex(), 2);
    EXPECT_TRUE(notified().empty());
    // The owner's own selection changes notify nothing either.
    m->selectIndex(0);
    m->selectItemById(20);
    EXPECT_TRUE(notified().empty());
    EXPECT_TRUE(unanswered.empty());
}

TEST_F(MenuTest, TwoSelectionGroupsAndToggleItems) {
    vqMenu* m = menu();
    m->addItem("Small", 1);
    m->addItem("Large", 2);
    m->addSeparator();
    m->addItem("Bold", 3);
    m->addItem("Plain", 4);
    m->setGroupBoundary(3);
    m->selectIndex(0);
    choose(m, 4);
    EXPECT_EQ(m->getFirstIndex(), 0);
    EXPECT_EQ(m->getSecondIndex(), 4);
    int second = 0;
    EXPECT_EQ(m->getSelectedValue(&second), 1);
    EXPECT_EQ(second, 4);
    choose(m, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"Small=1*", "Large=2", "---", "Bold=3", "Plain=4*"}));

    vqMenu* t = menu({10, 40, 130, 60});
    t->setToggleItems(true);
    t->addItem("Grid", 5);
    t->addItem("Axes", 6);
    choose(t, 6);
    choose(t, 5);
    EXPECT_TRUE(t->isItemChecked(0));
    EXPECT_TRUE(t->isItemChecked(1));
    choose(t, 6);
    EXPECT_FALSE(t->isItemChecked(1));
    choose(t, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"Grid=5*", "Axes=6"}));
    EXPECT_FALSE(t->isItemChecked(9));
    t->setItemChecked(9, true);  // beyond the check list: ignored
}

TEST_F(MenuTest, SubMenusHoldTheChoice) {
    vqMenu* m = menu();
    m->addItem("None", 1);
    vqMenu* colors = submenu();
    colors->addItem("Blue", 11);
    colors->addItem("Size: Large", 12);
    m->addSubmenuItem("Colors", colors);
    m->addItem("Other", 2);
    EXPECT_EQ(m->valueAt(1), kMenuSubmenuValue);

    choose(m, 12);
    EXPECT_EQ(m->getSubmenuIndex(), 1);
    EXPECT_EQ(m->getSelectedValue(nullptr), 12);
    EXPECT_EQ(notified(), (std::vector<std::string>{"choice 1 of value 12"}));  // in the sub-menu
    // The face shows the text after the colon; the pop-up shows it whole, with ">" on the entry
    // that holds the choice and the check mark inside it.
    EXPECT_EQ(m->labelText(), " Large");
    choose(m, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{"None=1", ">Colors>", "  Blue=11",
                                               "  Size: Large=12*", "Other=2"}));
    m->setMarkCurrentSubmenu(false);
    choose(m, 0);
    EXPECT_EQ(shown[1], "Colors>");

    // Lookups reach into the sub-menu.
    bool found = false;
    EXPECT_EQ(m->getValueByText("BLUE", &found), 11);
    EXPECT_TRUE(found);
    EXPECT_EQ(m->getValueByText("Mauve", &found), -1);
    EXPECT_FALSE(found);
    char text[256];
    EXPECT_TRUE(m->getTextByValue(11, text));
    EXPECT_STREQ(text, "Blue");
    m->setTextByValue(11, "Navy");
    EXPECT_EQ(m->findItemRecord(11), colors->getItemRecord(0));
    EXPECT_EQ(m->findIndexOfValue(11), -1);  // top-level items only

    // Selecting by text: the item's own text, or its path of entry texts.
    struct Case {
        const char* text;
        bool path;
        bool prefix;
        int value;
    };
    for (const Case& c : {Case{"navy", false, false, 11}, Case{"colors navy", true, false, 11},
                          Case{"colors na", true, true, 11}, Case{"colors na", true, false, -1},
                          Case{"other", true, false, 2}, Case{"Navy", true, false, -1}}) {
        EXPECT_EQ(m->selectItemByText(c.text, c.path, c.prefix), c.value) << c.text;
    }
    // No match: the first item, no sub-menu, and its value with it, so that the value read
    // back is the one the face shows.
    EXPECT_EQ(m->getFirstIndex(), 0);
    EXPECT_EQ(m->getSubmenuIndex(), -1);
    EXPECT_EQ(m->getSelectedValue(nullptr), 1);
    EXPECT_EQ(m->labelText(), "None");
    m->selectItemById(11);
    EXPECT_EQ(m->getSubmenuIndex(), 1);
    EXPECT_EQ(m->getSelectedValue(nullptr), 11);
    EXPECT_TRUE(notified().empty());
}

TEST_F(MenuTest, TypeAheadAndArrowKeys) {
    vqMenu* m = menu();
    m->addItem("Blue", 1);
    m->addItem("Red", 2);
    m->addItem("Rust", 3);
    m->addItem("Grey", 4);
    m->setItemEnabled(3, false);
    platform::setFocus(m->getNativeHandle());
    test::pumpUntilIdle();
    take();

    test::key(platform::Key::letter('R'));
    test::key(platform::Key::letter('E'));
    EXPECT_TRUE(notified().empty());
    test::key(platform::Key::letter('D'));
    test::pumpUntilIdle();
    EXPECT_EQ(m->getFirstIndex(), 1);
    EXPECT_EQ(notified(), (std::vector<std::string>{"choice 1 of value 2"}));

    // After a pause of more than a second the typing starts again.
    test::advance(1100);
    test::key(platform::Key::letter('G'));
    test::key(platform::Key::letter('R'));
    test::key(platform::Key::letter('E'));
    test::key(platform::Key::letter('Y'));
    test::pumpUntilIdle();
    EXPECT_EQ(m->getFirstIndex(), 3);
    EXPECT_EQ(notified(), (std::vector<std::string>{"choice 3 of value 4"}));

    // Up from Grey steps over the disabled Rust; Down on the last item changes nothing.
    vqEvent up;
    up.data = vqKeyData{1038};
    m->onKeyDown(up);
    EXPECT_EQ(m->getSelectedValue(nullptr), 2);
    EXPECT_EQ(notified(), (std::vector<std::string>{"choice 1 of value 2"}));
    vqEvent down;
    down.data = vqKeyData{1040};
    m->selectIndex(3);
    m->onKeyDown(down);
    EXPECT_EQ(m->getSelectedValue(nullptr), 4);
    EXPECT_TRUE(notified().empty());
    // Up from Blue: nothing above.
    m->selectIndex(0);
    m->onKeyDown(up);
    EXPECT_EQ(m->getSelectedValue(nullptr), 1);
    EXPECT_TRUE(notified().empty());
}

TEST_F(MenuTest, ArrowsStepThroughSubMenusAndOverSeparators) {
    vqMenu* m = menu();
    m->addItem("A", 1);
    m->addSeparator();
    vqMenu* sub = submenu();
    sub->addItem("B", 2);
    sub->addItem("C", 3);
    m->addSubmenuItem("Sub", sub);
    m->addItem("D", 4);
    vqEvent down;
    down.data = vqKeyData{1040};
    std::vector<int> values;
    for (int i = 0; i < 4; ++i) {
        m->onKeyDown(down);
        values.push_back(m->getSelectedValue(nullptr));
    }
    EXPECT_EQ(values, (std::vector<int>{2, 3, 4, 4}));
    vqEvent left;
    left.data = vqKeyData{1037};
    m->onKeyDown(left);
    EXPECT_EQ(m->getSubmenuIndex(), 2);
    EXPECT_EQ(m->getSelectedValue(nullptr), 3);
}

TEST_F(MenuTest, RecordsFlagsAndTheZeroValue) {
    vqMenu* m = menu();
    m->addItem("One", 1);
    m->addItem("Two", 2);
    EXPECT_EQ(m->getItemRecord(0)->value, 1);
    EXPECT_EQ(m->getItemRecord(2), nullptr);
    EXPECT_EQ(m->getItemRecord(-1), nullptr);
    m->setItemFlags(2, true, true, false);
    EXPECT_TRUE(m->getItemRecord(1)->bold);
    m->clearAllItemFlags();
    EXPECT_FALSE(m->getItemRecord(1)->bold || m->getItemRecord(1)->italic);
    EXPECT_TRUE(m->isItemEnabled(99));
    m->setItemEnabledAt(0, false);
    EXPECT_FALSE(m->isItemEnabled(1));

    // 0 is no value a pop-up can answer: a message each time, and the item is still added.
    m->addItem("Nothing", 0);
    m->addItem("Nothing either", 0);
    EXPECT_EQ(shell.messages, (std::vector<std::string>{kZeroValueMessage, kZeroValueMessage}));
    EXPECT_EQ(m->itemCount(), 4);
    choose(m, 0);
    EXPECT_EQ(m->getFirstIndex(), 0);

    // Texts are cut to 255 characters.
    std::string longText(400, 'x');
    m->setItemText(0, longText.c_str());
    AString out;
    m->getItemTextString(0, out);
    EXPECT_EQ(std::strlen(out.c_str()), 255u);
    m->setTitle(longText.c_str(), true, false);
    EXPECT_EQ(std::strlen(m->getTitle()), 255u);

    m->clear();
    EXPECT_EQ(m->itemCount(), 0);
    EXPECT_EQ(m->getSelectedValue(nullptr), -1);
}

TEST_F(MenuTest, BarStyleTitleAndDisabledMenus) {
    struct CountingShell : vqShellServices {
        int updates = 0;
        void updateMenus() override { ++updates; }
    } shell;
    ScopedService<vqShellServices> installed(shell);
    const int& updates = shell.updates;
    vqMenu* m = menu();
    m->addItem("One", 1);
    m->addItem("Two", 2);
    choose(m, 0);
    EXPECT_EQ(updates, 0);
    m->setMenuBarStyle();
    choose(m, 0);
    EXPECT_EQ(updates, 1);

    m->setTitle("View", true, true);
    EXPECT_EQ(m->labelText(), "View");
    m->selectIndex(1);
    EXPECT_EQ(m->labelText(), "Two");

    // A disabled menu opens nothing.
    m->disable();
    test::respondToPopup([](const test::PopupRequest&) { return 1; });
    test::mouse(m->getNativeHandle(), MouseAction::LeftClick, {5, 5});
    test::pumpUntilIdle();
    EXPECT_EQ(test::pendingPopupResponders(), 1);
    test::clearPopupResponders();
    EXPECT_TRUE(notified().empty());
}

TEST_F(MenuTest, TheMenuGoesWhileItsPopupIsOpen) {
    vqMenu* m = menu();
    m->addItem("One", 1);
    test::respondToPopup([this, m](const test::PopupRequest&) {
        drop(m);
        return 1;
    });
    test::mouse(m->getNativeHandle(), MouseAction::LeftClick, {5, 5});
    test::pumpUntilIdle();
    EXPECT_TRUE(notified().empty());
}

TEST_F(MenuTest, TheFace) {
    vqColor blue(0, 0, 0xffff, vqColor::kRGB);
    vqMenu* m = menu({10, 10, 130, 30});
    m->addItem("Red", 1);
    test::pumpUntilIdle();
    platform::Win* w = m->getNativeHandle();
    auto px = [w](int x, int y) { return platform::windowPixel(w, {x, y}).value_or(platform::Rgb{}); };
    EXPECT_EQ(px(0, 0), (platform::Rgb{64, 64, 64}));
    EXPECT_EQ(px(1, 5), (platform::Rgb{255, 255, 255}));
    EXPECT_EQ(px(118, 5), (platform::Rgb{119, 119, 119}));
    EXPECT_EQ(px(4, 4), (platform::Rgb{180, 180, 180}));
    // The dividers at the arrow area (19 wide below 18 pixels of height, else 22).
    EXPECT_EQ(px(120 - 22, 10), (platform::Rgb{238, 238, 238}));
    EXPECT_EQ(px(120 - 23, 10), (platform::Rgb{170, 170, 170}));

    m->disable();
    m->redrawMarked(false);
    EXPECT_EQ(px(0, 0), (platform::Rgb{7, 0, 0}));
    EXPECT_EQ(px(1, 1), (platform::Rgb{180, 180, 180}));

    vqMenu* bar = menu({10, 40, 130, 60}, &blue);
    bar->setMenuBarStyle();
    bar->addItem("File", 1);
    test::pumpUntilIdle();
    EXPECT_EQ(platform::windowPixel(bar->getNativeHandle(), {0, 0}), (platform::Rgb{0, 0, 255}));
}

}  // namespace
}  // namespace tktest
