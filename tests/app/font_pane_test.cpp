// The font pane over the text manager's list of installed fonts and the preferences' favourites:
// its rows, choosing with the mouse and the keys, type-ahead, deleting a favourite, the grips,
// and a font whose file goes while it is listed.

#include "app/text/orvik_font_pane.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/text/preferences_text_favourites.h"
#include "document/preferences.h"
#include "platform/clock.h"
#include "platform/ui/dialog.h"
#include "platform/ui/key.h"
#include "platform/ui/test_modal.h"
#include "tests/support/installed_test_fonts.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "text/font_catalogue.h"
#include "text/orvik_text_manager.h"
#include "text/text_attr.h"
#include "toolkit/dialogs/vq_alert.h"

namespace {

namespace T = platform::test;
namespace Key = platform::Key;
namespace Mod = platform::Mod;

constexpr int kPaneId = 34;

class FontPaneTest : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        getFontList().deleteAll();
    }
    void TearDown() override {
        pane.reset();
        ControlHostTest::TearDown();
        getFontList().deleteAll();
    }

    void addFavourite(const char* name, const char* font) {
        TextAttr favourite;
        favourite.DisplayName = name;
        favourite.Name = font;
        favourite.Alignment = -1;
        prefs.addTextFavourite(favourite);
    }

    OrvikFontPane* open(bool rescan = true) {
        pane.reset();
        manager.setTextFavourites(&favourites);
        manager.buildFontList(nullptr, rescan);
        pane = std::make_unique<OrvikFontPane>(vqRect(0, 0, 290, 200), parent, kPaneId,
                                               manager.getMenuFonts(),
                                               prefs.getTextFavouriteCount(), &prefs);
        T::pumpUntilIdle();
        take();
        return pane.get();
    }

    // The first row whose text is the family's name.
    int rowOf(const std::string& text) const {
        for (int row = 0; row < pane->getRowCount(); ++row)
            if (pane->getRowText(row) == text) return row;
        return -1;
    }
    void clickRow(int row, bool styleColumn = false, int style = 0) {
        const int top = (styleColumn ? style : row - pane->getFirstFamilyRowShown()) *
                        OrvikFontPane::kRowHeight;
        const int x = styleColumn ? 20 : pane->getDividerX() + 30;
        T::mouse(pane->getNativeHandle(), T::MouseAction::LeftClick, {x, top + 10});
        T::pumpUntilIdle();
    }
    static void press(int key, uint32_t mods = 0) {
        T::key(key, mods);
        T::pumpUntilIdle();
    }
    std::vector<std::string> heard() { return tktest::changesHeard(take(), "parent", kPaneId); }

    OrvikPrefs prefs;
    PreferencesTextFavourites favourites{prefs};
    OrvikTextManager manager;
    std::unique_ptr<OrvikFontPane> pane;
};

TEST_F(FontPaneTest, RowsAreTheFavouritesASeparatorAndTheFamiliesWithTheirStyles) {
    REQUIRE_TEST_FONT_PACKAGES();
    addFavourite("Headline", "Liberation Serif Bold");
    addFavourite("Body", "DejaVu Sans");
    open();
    ASSERT_GT(pane->getRowCount(), 5);
    EXPECT_EQ(pane->getRowText(0), "Headline");
    EXPECT_EQ(pane->getRowText(1), "Body");
    EXPECT_EQ(pane->getRowText(2), "---");
    EXPECT_EQ(pane->getRowText(pane->getRowCount()), "<unknown font>");
    // Every entry of the list is a row or a style of one, in the list's order.
    int entries = 0;
    for (int row = 0; row < pane->getRowCount(); ++row)
        entries += std::max(pane->styleRowsOf(row), 1);
    EXPECT_EQ(entries, manager.getMenuFonts().count());
    const int dejavu = rowOf("DejaVu Sans");
    ASSERT_GE(dejavu, 0);
    EXPECT_GE(pane->styleRowsOf(dejavu), 2);
    EXPECT_EQ(pane->getStyleText(dejavu, 1).empty(), false);
}

TEST_F(FontPaneTest, ChoosingARowOrAStyleTellsTheParentWhichFont) {
    REQUIRE_TEST_FONT_PACKAGES();
    addFavourite("Headline", "Liberation Serif Bold");
    open();
    const int dejavu = rowOf("DejaVu Sans");
    clickRow(0);  // the favourite
    EXPECT_EQ(heard(), (std::vector<std::string>{"int 0"}));
    EXPECT_EQ(pane->getSelectedFontName(), "Liberation Serif Bold");
    // Scrolled into view, then clicked.
    while (pane->getFirstFamilyRowShown() + 9 < dejavu) pane->onMouseWheel(0, 5);
    clickRow(dejavu);
    std::vector<std::string> said = heard();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front(), "int -1");
    const std::string family = pane->getSelectedFontName();
    EXPECT_EQ(family.rfind("DejaVu Sans", 0), 0u);
    clickRow(dejavu, true, 1);
    EXPECT_NE(pane->getSelectedFontName(), family);
    EXPECT_EQ(pane->getSelectedFontName().rfind("DejaVu Sans", 0), 0u);
    EXPECT_EQ(pane->getSelectedFontIndex(),
              manager.findMenuFont(pane->getSelectedFontName().c_str()));
    // A press below the last row keeps the family with no entry chosen.
    T::mouse(pane->getNativeHandle(), T::MouseAction::LeftClick,
             {pane->getDividerX() + 30, 199});
    T::pumpUntilIdle();
    if (pane->getFirstFamilyRowShown() + 9 >= pane->getRowCount()) {
        EXPECT_EQ(pane->getSelectedFontIndex(), -1);
        EXPECT_EQ(pane->getSelectedFontName(), "multiple selected");
    }
}

TEST_F(FontPaneTest, KeysSkipTheSeparatorAndTypeAheadFindsAFamily) {
    REQUIRE_TEST_FONT_PACKAGES();
    addFavourite("One", "DejaVu Sans");
    addFavourite("Two", "DejaVu Serif");
    open();
    clickRow(1);
    take();
    press(Key::Down);  // from the last favourite over the separator
    EXPECT_EQ(pane->getCursorFamily(), 3);
    press(Key::Up);
    EXPECT_EQ(pane->getCursorFamily(), 1);
    press(Key::End);
    EXPECT_EQ(pane->getCursorFamily(), pane->getRowCount() - 1);
    press(Key::Home);
    EXPECT_EQ(pane->getCursorFamily(), 0);
    take();
    press(Key::letter('L'));
    press(Key::letter('I'));
    EXPECT_EQ(pane->getSelectedFontName().rfind("Liberation", 0), 0u);
    EXPECT_GT(pane->getSelectedFamily(), 2);  // favourites are not searched
    // After a second without keys a new search starts.
    platform::test::advance(1100);
    pane->onIdle();
    for (char c : {'D', 'E', 'J'}) press(Key::letter(c));
    EXPECT_EQ(pane->getSelectedFontName().rfind("DejaVu", 0), 0u);
    press(Key::Return);
    const std::vector<std::string> said = heard();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "int 1002");
    // Ctrl+Z is the text window's keymap's (the editor's undo): the pane alone says nothing.
    press(Key::letter('Z'), Mod::Ctrl);
    EXPECT_EQ(heard(), std::vector<std::string>{});
}

TEST_F(FontPaneTest, DeletingAFavouriteAsksFirst) {
    REQUIRE_TEST_FONT_PACKAGES();
    addFavourite("Keep", "DejaVu Sans");
    addFavourite("Drop", "DejaVu Serif");
    open();
    clickRow(1);
    take();
    for (int answer : {2, 1}) {
        T::respond([&](const T::ModalRequest& r) {
            EXPECT_EQ(r.dialogId, kAlertDialogId);
            platform::endDialog(r.dialog, answer);
        });
        press(Key::Back);
        if (answer == 2) {
            EXPECT_EQ(prefs.getTextFavouriteCount(), 2);  // "No" leaves it
            EXPECT_TRUE(heard().empty());
        }
    }
    ASSERT_EQ(prefs.getTextFavouriteCount(), 1);
    EXPECT_EQ(std::string(prefs.getTextFavourite(0)->DisplayName.c_str()), "Keep");
    const std::vector<std::string> said = heard();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front(), "int 1003");
}

TEST_F(FontPaneTest, NewFavouritesMoveTheSelectedFamilyDown) {
    REQUIRE_TEST_FONT_PACKAGES();
    open();
    clickRow(2);
    const std::string chosen = pane->getSelectedFontName();
    addFavourite("A", "DejaVu Sans");
    addFavourite("B", "DejaVu Serif");
    manager.buildFontList(nullptr, false);
    pane->setFavouriteCount(2, true);
    EXPECT_EQ(pane->getSelectedFamily(), 5);  // two favourites and the separator
    EXPECT_EQ(pane->getSelectedFontName(), chosen);
}

TEST_F(FontPaneTest, TheGripsStopAtTheirLimits) {
    REQUIRE_TEST_FONT_PACKAGES();
    open();
    pane->setMaxWidth(280);
    const int divider = pane->getDividerX();
    T::mouse(pane->getNativeHandle(), T::MouseAction::LeftDown, {divider + 2, 100});
    T::mouse(pane->getNativeHandle(), T::MouseAction::Move, {5, 100});
    T::mouse(pane->getNativeHandle(), T::MouseAction::LeftUp, {5, 100});
    T::pumpUntilIdle();
    EXPECT_EQ(pane->getDividerX(), 66);
    T::mouse(pane->getNativeHandle(), T::MouseAction::LeftDown, {66 + 2, 100});
    T::mouse(pane->getNativeHandle(), T::MouseAction::Move, {289, 100});
    T::mouse(pane->getNativeHandle(), T::MouseAction::LeftUp, {289, 100});
    T::pumpUntilIdle();
    EXPECT_EQ(pane->getDividerX(), 290 - 76);
    take();
    T::mouse(pane->getNativeHandle(), T::MouseAction::LeftDown, {288, 100});
    T::mouse(pane->getNativeHandle(), T::MouseAction::Move, {20, 100});
    T::mouse(pane->getNativeHandle(), T::MouseAction::LeftUp, {20, 100});
    T::pumpUntilIdle();
    vqRect r;
    pane->getRect(r);
    EXPECT_EQ(r.width(), 142);
    const std::vector<std::string> said = heard();
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.back(), "int 1000");
}

TEST_F(FontPaneTest, AFontFileRemovedWhileListedStillDrawsAndChooses) {
    REQUIRE_TEST_FONT_PACKAGES();
    testfonts::TemporaryFontConfiguration configuration;
    const std::string copy = configuration.fontFolder() + "/Vanishing.ttf";
    std::filesystem::copy_file(std::string(testfonts::kDejaVu) + "/DejaVuSansMono.ttf", copy);
    configuration.use({});
    open(true);
    ASSERT_GT(pane->getRowCount(), 0);
    std::filesystem::remove(copy);
    for (bool previews : {true, false}) {
        pane->setShowPreviews(previews);
        pane->requestRedraw();
        parent->redrawMarked(true);
        T::pumpUntilIdle();
        clickRow(0);
        EXPECT_EQ(pane->getSelectedFontName().rfind("DejaVu Sans Mono", 0), 0u);
    }
}

}  // namespace
