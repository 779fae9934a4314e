// The menu state: the enabling rules and the Window menu's check marks over plain inputs, and
// the application's update of the frame window's real menu bar (resource 100): the recent
// projects submenu, Undo and Redo by the document, the commands greyed until the program has
// their targets, the focused render window's entry and the shift of a maximised document window.

#include "app/menu_state.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/menu_command_ids.h"
#include "app/menu_dispatch.h"
#include "app/shell/frame_manager.h"
#include "document/preferences.h"
#include "managers/orvik_object_manager.h"
#include "tests/app/menu_app_fixture.h"

namespace {

using menutest::MenuAppTest;
using platform::Menu;

// The state the rules give the item, or none when they leave it alone.
std::optional<bool> ruledState(const std::vector<MenuItemState>& states, int id) {
    std::optional<bool> out;
    for (const MenuItemState& s : states) {
        if (s.id == id) out = s.enabled;
    }
    return out;
}

// What a menu shows, one line per entry: "id text", "---" or "> text" for a submenu.
std::vector<std::string> menuEntriesOf(const Menu& menu) {
    std::vector<std::string> out;
    for (int i = 0; i < menu.count(); ++i) {
        const Menu::Item& item = menu.at(i);
        switch (item.kind) {
            case Menu::Kind::Separator: out.push_back("---"); break;
            case Menu::Kind::Submenu: out.push_back("> " + item.text); break;
            case Menu::Kind::Item: out.push_back(std::to_string(item.id) + " " + item.text); break;
        }
    }
    return out;
}

bool menuItemEnabled(Menu& menu, int id) {
    return !(menu.flags(id) & (platform::MenuItemFlag::Grayed | platform::MenuItemFlag::Disabled));
}

TEST(MenuStateRulesTest, EachRuleFollowsItsInput) {
    using namespace menu_ids;
    struct Case {
        const char* what;
        std::function<void(MenuStateInputs&)> set;
        int id;
        bool enabled;
    };
    // Each case starts from a workspace with every target present and nothing else true.
    const Case cases[] = {
        {"workspace active: no picture", [](MenuStateInputs& in) { in.activeIsWorkspace = true; },
         kSavePicture, false},
        {"other window active: no picture", [](MenuStateInputs&) {}, kSavePicture, false},
        {"render window active: picture",
         [](MenuStateInputs& in) { in.activeIsRenderWindow = true; }, kSavePicture, true},
        {"workspace active: no close", [](MenuStateInputs& in) { in.activeIsWorkspace = true; },
         kClose, false},
        {"other window active: close", [](MenuStateInputs&) {}, kClose, true},
        {"save always", [](MenuStateInputs& in) { in.activeIsWorkspace = true; }, kSaveScene, true},
        {"save as always", [](MenuStateInputs&) {}, kSaveSceneAs, true},
        {"export always", [](MenuStateInputs&) {}, kExport3DModel, true},
        {"import always", [](MenuStateInputs&) {}, kImport3DModel, true},
        {"nothing to undo", [](MenuStateInputs& in) { in.redoCount = 2; }, kUndo, false},
        {"one undo", [](MenuStateInputs& in) { in.undoCount = 1; }, kUndo, true},
        {"nothing to redo", [](MenuStateInputs& in) { in.undoCount = 2; }, kRedo, false},
        {"one redo", [](MenuStateInputs& in) { in.redoCount = 1; }, kRedo, true},
        {"cannot copy: cut", [](MenuStateInputs& in) { in.editTargetCanPaste = true; }, kCut,
         false},
        {"can copy: cut", [](MenuStateInputs& in) { in.editTargetCanCopy = true; }, kCut, true},
        {"can copy: copy", [](MenuStateInputs& in) { in.editTargetCanCopy = true; }, kCopy, true},
        {"cannot paste", [](MenuStateInputs& in) { in.editTargetCanCopy = true; }, kPaste, false},
        {"can paste", [](MenuStateInputs& in) { in.editTargetCanPaste = true; }, kPaste, true},
        {"no background", [](MenuStateInputs&) {}, kClearBackground, false},
        {"background", [](MenuStateInputs& in) { in.backgroundImageSet = true; }, kClearBackground,
         true},
        {"nothing selected: delete", [](MenuStateInputs&) {}, kDelete, false},
        {"nothing selected: duplicate", [](MenuStateInputs&) {}, kDuplicate, false},
        {"nothing selected: reset", [](MenuStateInputs&) {}, kResetObjectTransform, false},
        {"selected: delete", [](MenuStateInputs& in) { in.selectedObjectCount = 1; }, kDelete,
         true},
        {"selected: duplicate", [](MenuStateInputs& in) { in.selectedObjectCount = 3; },
         kDuplicate, true},
        {"selected: reset", [](MenuStateInputs& in) { in.selectedObjectCount = 1; },
         kResetObjectTransform, true},
        {"nothing selected: transform", [](MenuStateInputs&) {}, kNumericTransform, false},
        {"selected: transform", [](MenuStateInputs& in) { in.selectedObjectCount = 2; },
         kNumericTransform, true},
        {"current not extruded", [](MenuStateInputs& in) { in.currentShowsText = true; },
         kConvertExtrusion, false},
        {"current extruded", [](MenuStateInputs& in) { in.currentIsExtruded = true; },
         kConvertExtrusion, true},
        {"current without text", [](MenuStateInputs& in) { in.currentIsExtruded = true; },
         kConvertTextToOutlines, false},
        {"current with text", [](MenuStateInputs& in) { in.currentShowsText = true; },
         kConvertTextToOutlines, true},
    };
    for (const Case& c : cases) {
        MenuStateInputs in;
        in.hasWorkspace = true;
        in.targets = {true, true, true, true, true, true};
        in.panelsMade = ~0u;
        c.set(in);
        EXPECT_EQ(ruledState(computeMenuItemStates(in), c.id), c.enabled) << c.what;
    }
}

TEST(MenuStateRulesTest, CommandsWithoutTheirTargetStayGreyedWhateverElseHolds) {
    using namespace menu_ids;
    MenuStateInputs in;
    in.hasWorkspace = true;
    in.currentIsExtruded = true;
    in.currentShowsText = true;
    // Every panel but Object Controls, which converts text to outlines.
    in.panelsMade = ~0u & ~(1u << menu_panel_ids::kObjectControls);
    const std::vector<MenuItemState> states = computeMenuItemStates(in);
    for (int id : {kSavePicture, kCollectFiles, kImportImageObject, kImportFolderOfImages,
                   kImport3DModel, kExport3DModel, kConvertExtrusion, kConvertTextToOutlines,
                   kEditSegmentLabel, kPreferences})
        EXPECT_EQ(ruledState(states, id), false) << id;
}

TEST(MenuStateRulesTest, ACommandAPanelCarriesOutWaitsForItsPanel) {
    using namespace menu_ids;
    struct Case {
        int id;
        int panel;
    };
    // A command of each table, a primitive, and Panel menu items (item 4005 toggles panel 15).
    const Case cases[] = {{kRenderFrame, menu_panel_ids::kOutput},
                          {kSelectAll, menu_panel_ids::kObjectControls},
                          {kMoveToNewTrack, menu_panel_ids::kAnimationTimeline},
                          {kResetTweaks, menu_panel_ids::kAnimationControls},
                          {kFirstPrimitive + 3, menu_panel_ids::kObjectControls},
                          {kFirstPanelItem, 0},
                          {kFirstPanelItem + 4, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(panelOfMenuCommand(c.id), c.panel);
        MenuStateInputs in;
        in.hasWorkspace = true;
        in.selectedObjectCount = 1;
        in.panelsMade = ~0u & ~(1u << c.panel);
        EXPECT_EQ(ruledState(computeMenuItemStates(in), c.id), false) << "without its panel";
        in.panelsMade = 1u << c.panel;
        EXPECT_EQ(ruledState(computeMenuItemStates(in), c.id), true) << "with its panel alone";
    }
    // A rule and the panel both hold: Delete needs a selection and the Object Controls panel.
    MenuStateInputs in;
    in.hasWorkspace = true;
    in.panelsMade = ~0u;
    EXPECT_EQ(ruledState(computeMenuItemStates(in), kDelete), false) << "nothing selected";
    // The 3D text window is the application's own.
    for (int id : {kNewScene, kUndo, kCut, kImport3DModel, kExport3DModel, kAbout, kCreate3DText})
        EXPECT_EQ(panelOfMenuCommand(id), -1) << id;
}

TEST(MenuStateRulesTest, WithoutAWorkspaceTheWorkspaceRulesDecideNothing) {
    using namespace menu_ids;
    MenuStateInputs in;
    in.undoCount = 1;
    in.selectedObjectCount = 0;
    in.panelsMade = ~0u;
    const std::vector<MenuItemState> states = computeMenuItemStates(in);
    EXPECT_EQ(ruledState(states, kUndo), true);
    // Had the workspace rules run, each of these would be greyed; the panel rule alone (every
    // panel made) leaves those of the panels enabled.
    for (int id : {kCut, kCopy, kPaste, kClearBackground, kDelete, kDuplicate,
                   kResetObjectTransform, kConvertExtrusion, kConvertTextToOutlines})
        EXPECT_NE(ruledState(states, id), std::optional<bool>(false)) << id;
}

TEST(MenuStateRulesTest, TheWindowMenuMarksTheActiveRenderWindowElseTheWorkspace) {
    struct Case {
        int count;
        int active;
        WindowMenuChecks expected;
    };
    const Case cases[] = {
        {0, -1, {3, 3}}, {2, -1, {5, 3}}, {2, 0, {5, 4}}, {2, 1, {5, 5}}, {2, 2, {5, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(computeWindowMenuChecks(c.count, c.active), c.expected)
            << c.count << " " << c.active;
    }
}

TEST(MenuStateRulesTest, WindowChecksAreAppliedOnlyWithTheClientsWindowList) {
    Menu window;
    window.appendItem(5001, "About...");
    window.appendItem(5002, "Help...");
    window.appendItem(5099, "stale", platform::MenuItemFlag::Checked);
    applyWindowMenuChecks(window, {5, 3});
    EXPECT_TRUE(window.flags(5099) & platform::MenuItemFlag::Checked);

    window.removeItem(5099);
    window.appendSeparator();
    for (int id = 5004; id <= 5006; ++id)
        window.appendItem(id, "entry", id == 5004 ? platform::MenuItemFlag::Checked : 0);
    applyWindowMenuChecks(window, computeWindowMenuChecks(2, 1));
    for (int id = 5004; id <= 5006; ++id)
        EXPECT_EQ(bool(window.flags(id) & platform::MenuItemFlag::Checked), id == 5006) << id;
}

TEST(MenuStateRulesTest, TheRecentSubmenuListsFileNamesThenTheClearEntry) {
    Menu recent;
    recent.appendItem(201, "<none>");
    fillRecentScenesMenu(recent, {});
    EXPECT_TRUE(recent.empty());

    fillRecentScenesMenu(recent, {"C:/Work/A.vqa", "C:/Work/B.vqa"});
    EXPECT_EQ(menuEntriesOf(recent),
              (std::vector<std::string>{"201 A.vqa", "202 B.vqa", "---", "203 Clear Recent Scenes"}));
    // Refilled, not added to.
    fillRecentScenesMenu(recent, {"/home/u/Logo.vqa"});
    EXPECT_EQ(menuEntriesOf(recent),
              (std::vector<std::string>{"201 Logo.vqa", "---", "202 Clear Recent Scenes"}));
}

// ---------------------------------------------------------------------------- the application

TEST_F(MenuAppTest, InitMenusReadsTheFiveSubmenus) {
    EXPECT_EQ(app->fileMenu, bar().submenuAt(0));
    EXPECT_EQ(app->editMenu, bar().submenuAt(1));
    EXPECT_EQ(app->objectMenu, bar().submenuAt(2));
    EXPECT_EQ(app->panelMenu, bar().submenuAt(3));
    EXPECT_EQ(app->windowMenu, bar().submenuAt(4));
}

TEST_F(MenuAppTest, TheUpdateFollowsTheRecentProjectsAndTheUndoHistory) {
    Menu* recent = bar().submenuAt(0)->submenuAt(2);
    Menu* edit = bar().submenuAt(1);
    ASSERT_TRUE(app->updateMenus(-1, 0));
    EXPECT_TRUE(recent->empty());
    EXPECT_FALSE(menuItemEnabled(*edit, menu_ids::kUndo));
    EXPECT_FALSE(menuItemEnabled(*edit, menu_ids::kRedo));

    app->preferences()->pushRecent("/work/B.vqa");
    app->preferences()->pushRecent("/work/A.vqa");
    changeDocument();
    ASSERT_TRUE(app->updateMenus(-1, 0));
    EXPECT_EQ(menuEntriesOf(*recent),
              (std::vector<std::string>{"201 A.vqa", "202 B.vqa", "---", "203 Clear Recent Scenes"}));
    EXPECT_TRUE(menuItemEnabled(*edit, menu_ids::kUndo));
    EXPECT_FALSE(menuItemEnabled(*edit, menu_ids::kRedo));

    app->onEditCommand(menu_ids::kUndo);
    app->updateMenus(-1, 0);
    EXPECT_FALSE(menuItemEnabled(*edit, menu_ids::kUndo));
    EXPECT_TRUE(menuItemEnabled(*edit, menu_ids::kRedo));
}

TEST_F(MenuAppTest, TheFocusedWindowDecidesCloseAndTheWindowMenusCheckMark) {
    app->frameManager()->createFrameWindow(false, false);
    // The client's window list as it stands with two render windows.
    Menu* window = bar().submenuAt(4);
    window->appendSeparator();
    for (int id = 5004; id <= 5006; ++id)
        window->appendItem(id, "entry " + std::to_string(id));
    openRenderWindow("Untitled: 1");
    vqWindow* second = openRenderWindow("Untitled: 2");
    second->setKeyboardFocus(second);

    ASSERT_TRUE(app->updateMenus(-1, 0));
    Menu* file = bar().submenuAt(0);
    EXPECT_TRUE(menuItemEnabled(*file, menu_ids::kClose));
    for (int id = 5004; id <= 5006; ++id)
        EXPECT_EQ(bool(window->flags(id) & platform::MenuItemFlag::Checked), id == 5006) << id;

    // Every command whose target the program does not have yet stays greyed.
    Menu* edit = bar().submenuAt(1);
    Menu* object = bar().submenuAt(2);
    EXPECT_FALSE(menuItemEnabled(*file, menu_ids::kSavePicture));
    EXPECT_FALSE(menuItemEnabled(*file, menu_ids::kCollectFiles));
    EXPECT_FALSE(menuItemEnabled(*edit, menu_ids::kEditSegmentLabel));
    for (int id : {menu_ids::kImportImageObject, menu_ids::kImportFolderOfImages,
                   menu_ids::kConvertExtrusion, menu_ids::kConvertTextToOutlines})
        EXPECT_FALSE(menuItemEnabled(*object, id)) << id;
    // The model import and export are the object manager's.
    for (int id : {menu_ids::kImport3DModel, menu_ids::kExport3DModel})
        EXPECT_EQ(menuItemEnabled(*object, id), app->objectManager() != nullptr) << id;
    // With nothing selected the selection's commands are greyed, and nothing is on the
    // clipboard target to copy.
    for (int id : {menu_ids::kDelete, menu_ids::kDuplicate, menu_ids::kCut, menu_ids::kCopy})
        EXPECT_FALSE(menuItemEnabled(*edit, id)) << id;
    EXPECT_FALSE(menuItemEnabled(*object, menu_ids::kResetObjectTransform));
    EXPECT_TRUE(menuItemEnabled(*file, menu_ids::kSaveScene));

    // The workspace window focused: nothing to close, and its own entry is marked.
    vqWindow* workspace = app->workspaceWindow();
    app->frameManager()->showFrameWindow();
    workspace->setKeyboardFocus(workspace);
    ASSERT_EQ(vqGetFocusWindow(), workspace);
    ASSERT_TRUE(app->updateMenus(-1, 0));
    EXPECT_FALSE(menuItemEnabled(*file, menu_ids::kClose));
    for (int id = 5004; id <= 5006; ++id)
        EXPECT_EQ(bool(window->flags(id) & platform::MenuItemFlag::Checked), id == 5004) << id;
}

TEST_F(MenuAppTest, TheSelectionEnablesDeleteDuplicateAndReset) {
    app->frameManager()->createFrameWindow(false, false);
    makeEveryPanel();
    Menu* edit = bar().submenuAt(1);
    Menu* object = bar().submenuAt(2);
    auto selectionCommands = [&] {
        return std::vector<bool>{menuItemEnabled(*edit, menu_ids::kDelete),
                                 menuItemEnabled(*edit, menu_ids::kDuplicate),
                                 menuItemEnabled(*object, menu_ids::kResetObjectTransform)};
    };
    app->updateMenus(-1, 0);
    EXPECT_EQ(selectionCommands(), (std::vector<bool>{false, false, false}));

    // A placed primitive is selected alone.
    ASSERT_EQ(app->objectManager()->createPrimitiveObject(nullptr, true, 1, false, false), 0);
    ASSERT_EQ(app->objectManager()->countSelectedObjects(), 1);
    app->updateMenus(-1, 0);
    EXPECT_EQ(selectionCommands(), (std::vector<bool>{true, true, true}));

    app->objectManager()->clearSelection();
    app->updateMenus(-1, 0);
    EXPECT_EQ(selectionCommands(), (std::vector<bool>{false, false, false}));
}

TEST_F(MenuAppTest, AMaximisedDocumentWindowsMenuShiftsTheSubmenus) {
    Menu* childMenu = bar().insertSubmenu(0, "child");
    childMenu->appendItem(201, "child's own");
    app->preferences()->pushRecent("/work/A.vqa");
    changeDocument();

    ASSERT_TRUE(app->updateMenus(-1, 0));
    EXPECT_EQ(app->fileMenu, bar().submenuAt(1));
    EXPECT_EQ(app->windowMenu, bar().submenuAt(5));
    EXPECT_EQ(menuEntriesOf(*bar().submenuAt(1)->submenuAt(2)),
              (std::vector<std::string>{"201 A.vqa", "---", "202 Clear Recent Scenes"}));
    EXPECT_TRUE(menuItemEnabled(*bar().submenuAt(2), menu_ids::kUndo));
    EXPECT_EQ(menuEntriesOf(*childMenu), std::vector<std::string>{"201 child's own"});
}

}  // namespace
