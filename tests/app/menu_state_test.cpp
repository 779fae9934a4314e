// The menu state: each item's availability from its command in a table of situations, the Undo and
// Redo texts, the Window menu's check marks over plain inputs, and
// the application's update of the frame window's real menu bar (resource 100): the recent
// projects submenu, Undo and Redo by the document, the commands greyed until the program has
// their targets, the focused render window's entry and the shift of a maximised document window.

#include "app/menu_state.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/commands/menu_command_ids.h"
#include "app/commands/command_registry.h"
#include "app/commands/ui_context.h"
#include "app/shell/frame_manager.h"
#include "document/preferences.h"
#include "managers/orvik_object_manager.h"
#include "tests/app/menu_app_fixture.h"

namespace {

using menutest::MenuAppTest;
using platform::Menu;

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

// The state of each item in a situation, as the menus show it: every item is its command's, and
// the commands greyed in each situation are the ones listed. Situations: a program without a
// document or managers, a new document with the workspace focused and nothing selected, one
// object selected, and the clipboard target able to copy and paste.
TEST_F(MenuAppTest, EachSituationGreysTheItemsItHasNothingFor) {
    using namespace menu_ids;
    app->frameManager()->createFrameWindow(false, false);
    app->frameManager()->showFrameWindow();
    vqWindow* workspace = app->workspaceWindow();
    workspace->setKeyboardFocus(workspace);

    // Greyed whatever the situation: what the program does not have yet, and what needs a
    // window that is not there (no render window is open).
    const std::vector<int> alwaysGreyed = {
        kSavePicture,         kPreferences,        kImportImageObject,
        kImportFolderOfImages, kConvertExtrusion, kConvertTextToOutlines, kEditSegmentLabel,
        kMoveToNewTrack,      kFirstRenderWindowEntry, kClearBackground};
    // The workspace window focused: nothing to close.
    const std::vector<int> workspaceFocused = {kClose};
    const std::vector<int> needSelection = {kDelete, kDuplicate, kResetObjectTransform,
                                            kNumericTransform, kMoveTo3DCenter};
    const std::vector<int> needSelectionButDuplicate = {kDelete, kResetObjectTransform,
                                                        kNumericTransform, kMoveTo3DCenter};
    const std::vector<int> needClipboard = {kCut, kCopy, kPaste};
    std::vector<int> needDocument = {kNewScene, kOpenScene, kSaveScene, kSaveSceneAs,
                                           kCollectFiles, kRevertToSaved, kExit, kClearObjects, kClearScene,
                                           kSelectAll, kDeselectAll, kImport3DModel,
                                           kExport3DModel, kCreate3DText, kFirstPrimitive,
                                           kRenderFrame, kRenderMovie, kResetTweaks,
                                           kPasteOnNewLayer, kSelectInvisible, kCreate3DLathe,
                                           kCreateSphereKey, kCreate3DNull,
                                           kImportIllustratorFile, kFirstRecentScene,
                                           kWorkspaceWindowEntry};
    for (int id = kFirstPrimitive + 1; id <= kLastPrimitive; ++id)
        needDocument.push_back(id);
    auto join = [](std::initializer_list<const std::vector<int>*> lists) {
        std::vector<int> out;
        for (const std::vector<int>* list : lists)
            out.insert(out.end(), list->begin(), list->end());
        std::sort(out.begin(), out.end());
        return out;
    };
    auto greyedIn = [&](const UiContext& context) {
        std::vector<int> greyed;
        for (const MenuItemState& state : computeMenuItemStates(app->commands(), context))
            if (!state.enabled) greyed.push_back(state.id);
        std::sort(greyed.begin(), greyed.end());
        // Beyond the first render window entry, the slots the client may list later.
        std::erase_if(greyed, [](int id) {
            return id > kFirstRenderWindowEntry && id <= kLastWindowEntry;
        });
        // Undo and Redo follow the history, which the table leaves at its start.
        std::erase_if(greyed, [](int id) { return id == kUndo || id == kRedo; });
        // The recent projects: the entry that empties the empty list only.
        std::erase_if(greyed, [](int id) { return id > kFirstRecentScene && id < 300; });
        return greyed;
    };

    struct Situation {
        const char* what;
        std::function<void(UiContext&)> make;
        std::vector<int> greyed;
    };
    menutest::EditTargetWindow field({0, 0, 80, 20}, nullptr, true);
    const Situation situations[] = {
        {"no document nor managers",
         [](UiContext& c) {
             c.document = nullptr;
             c.managers = nullptr;
         },
         join({&alwaysGreyed, &needSelection, &needClipboard, &needDocument})},
        {"nothing selected", [](UiContext&) {},
         join({&alwaysGreyed, &workspaceFocused, &needSelection, &needClipboard})},
        {"an object selected",
         [&](UiContext&) {
             ASSERT_EQ(app->objectManager()->createPrimitiveObject(nullptr, true, 1, false, false),
                       0);
         },
         join({&alwaysGreyed, &workspaceFocused, &needClipboard})},
        {"a field that copies and pastes focused",
         [&](UiContext& c) {
             field.canCopyAnswer = field.canPasteAnswer = true;
             field.setKeyboardFocus(&field);
             c.focus = &field;
         },
         // The field takes Duplicate itself.
         join({&alwaysGreyed, &needSelectionButDuplicate})},
    };
    for (const Situation& situation : situations) {
        SCOPED_TRACE(situation.what);
        newDocument();
        UiContext context = app->commandContext();
        situation.make(context);
        EXPECT_EQ(greyedIn(context), situation.greyed);
    }
}

TEST(MenuStateRulesTest, UndoAndRedoItemsNameTheirStep) {
    EXPECT_EQ(undoItemText("&Undo", "Move", "Ctrl+Z"), "&Undo Move\tCtrl+Z");
    EXPECT_EQ(undoItemText("&Redo", "", "Ctrl+Y"), "&Redo\tCtrl+Y");
    EXPECT_EQ(undoItemText("&Undo", nullptr, "Ctrl+Z"), "&Undo\tCtrl+Z");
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

    // The items name the step they take back.
    EXPECT_EQ(edit->text(menu_ids::kUndo), "&Undo Duplicate\tCtrl+Z");
    EXPECT_EQ(edit->text(menu_ids::kRedo), "&Redo\tCtrl+Y");

    app->runMenuCommand(menu_ids::kUndo);
    app->updateMenus(-1, 0);
    EXPECT_FALSE(menuItemEnabled(*edit, menu_ids::kUndo));
    EXPECT_TRUE(menuItemEnabled(*edit, menu_ids::kRedo));
    EXPECT_EQ(edit->text(menu_ids::kUndo), "&Undo\tCtrl+Z");
    EXPECT_EQ(edit->text(menu_ids::kRedo), "&Redo Duplicate\tCtrl+Y");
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
