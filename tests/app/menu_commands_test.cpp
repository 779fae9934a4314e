// The application's menu commands through the frame window's routing: which handler each id
// range reaches, the recent-projects commands, the document commands with their save question,
// Revert, Close and the Window menu's entries, and where the clipboard commands go.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_lists/command_lists.h"
#include "app/commands/command_registry.h"
#include "app/commands/menu_command_ids.h"
#include "app/menu_dispatch.h"
#include "app/shell/frame_manager.h"
#include "document/preferences.h"
#include "document/preferences_file.h"
#include "document/scene_manager.h"
#include "document/window_geometry.h"
#include "platform/ui/key.h"
#include "platform/ui/resources.h"
#include "platform/ui/window_focus.h"
#include "platform/ui/window_geometry.h"
#include "tests/app/frame_key_rows.h"
#include "tests/app/menu_app_fixture.h"
#include "tests/support/announced_members.h"
#include "tests/support/change_notice_recorder.h"
#include "toolkit/window/vq_window.h"

namespace {

using menutest::EditTargetWindow;
using menutest::MenuAppTest;

// The ids of every item of the menu and its submenus, depth first.
std::vector<int> itemIdsOf(platform::Menu& menu) {
    std::vector<int> ids;
    for (int i = 0; i < menu.count(); ++i) {
        const platform::Menu::Item& item = menu.at(i);
        if (item.submenu) {
            const std::vector<int> below = itemIdsOf(*item.submenu);
            ids.insert(ids.end(), below.begin(), below.end());
        }
        if (item.kind == platform::Menu::Kind::Item) ids.push_back(item.id);
    }
    return ids;
}

std::vector<std::string> recentPathsOf(const OrvikPrefs& prefs) {
    std::vector<std::string> out;
    for (int i = 0; i < prefs.getRecentCount(); ++i)
        out.emplace_back(prefs.getRecentPath(i));
    return out;
}

// Every item of the menu bar, every accelerator and every entry the menus add at run time (the
// recent projects, the client's window list) is a command of the program's registry, and no two
// commands share an id or an item.
TEST_F(MenuAppTest, EveryMenuItemAndKeyResolvesToACommand) {
    CommandRegistry& registry = app->commands();
    EXPECT_EQ(registry.refusedCount(), 0);

    std::vector<int> ids;
    ids = itemIdsOf(bar());
    const platform::AccelResource* keys = app->frameAccelerators();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->all().size(), frameWindowKeyRows())
        << "every frame window binding has its command's item";
    for (const platform::AccelEntry& key : keys->all())
        ids.push_back(key.command);
    for (int i = 0; i <= 10; ++i)
        ids.push_back(menu_ids::kFirstRecentScene + i);
    for (int i = 0; i < 20; ++i)
        ids.push_back(menu_ids::kFirstRenderWindowEntry + i);
    ids.push_back(menu_ids::kWorkspaceWindowEntry);
    EXPECT_GT(ids.size(), 90u);
    for (int id : ids) {
        const CommandType* command = registry.findByMenuItem(id);
        ASSERT_NE(command, nullptr) << id;
        EXPECT_EQ(registry.find(command->id), command) << command->id;
        EXPECT_TRUE(command->name && *command->name) << command->id;
    }
    for (int id : {0, 100, 200, 1000, 1020, 6000, 7011})
        EXPECT_EQ(registry.findByMenuItem(id), nullptr) << id;
    // A second list with a taken id or item is refused, and counted.
    static constexpr CommandType kTaken[] = {{"file.save", "Again", 0},
                                             {"test.other", "Other", menu_ids::kUndo}};
    registry.add(kTaken);
    EXPECT_EQ(registry.refusedCount(), 2);
    EXPECT_EQ(registry.find("test.other"), nullptr);
    EXPECT_STREQ(registry.findByMenuItem(menu_ids::kUndo)->id, "edit.undo");
}

TEST_F(MenuAppTest, DispatchAnswersWhetherACommandTookTheIdAndRefreshesTheMenusAfterAPanel) {
    for (int id : {6000, 100})
        EXPECT_FALSE(dispatchMenuCommand(*app, id)) << id;
    // The recent submenu still shows the resource's "<none>" until the menus are updated: the
    // Panel command's update is what empties it.
    platform::Menu* recent = bar().submenuAt(0)->submenuAt(2);
    ASSERT_EQ(recent->count(), 1);
    EXPECT_TRUE(dispatchMenuCommand(*app, 4005));
    EXPECT_EQ(recent->count(), 0);

    // Window 5001 shows the About text.
    EXPECT_TRUE(dispatchMenuCommand(*app, 5001));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find(TolbrentApp::kProductName), std::string::npos);
}

TEST_F(MenuAppTest, ClearRecentScenesEmptiesTheListWhateverItsLength) {
    OrvikPrefs& prefs = *app->preferences();
    for (const char* p : {"/work/C.vqa", "/work/B.vqa", "/work/A.vqa"})
        prefs.pushRecent(p);
    ASSERT_EQ(prefs.getRecentCount(), 3);
    // Past the clear entry: nothing.
    EXPECT_TRUE(dispatchMenuCommand(*app, 205));
    EXPECT_EQ(prefs.getRecentCount(), 3);
    EXPECT_TRUE(dispatchMenuCommand(*app, 204));
    EXPECT_EQ(prefs.getRecentCount(), 0);
    EXPECT_TRUE(messages.empty());
}

TEST_F(MenuAppTest, AnUnreadableRecentProjectIsReportedAndDroppedAndTheDocumentKept) {
    OrvikPrefs& prefs = *app->preferences();
    const std::string kept = folders.root() + "/kept.vqa";
    const std::string missing = folders.root() + "/gone.vqa";
    prefs.pushRecent(kept.c_str());
    prefs.pushRecent(missing.c_str());
    SceneX* document = app->documentScene();

    app->runMenuCommand(201);
    EXPECT_EQ(messages, std::vector<std::string>{"\rUnable to open:\r" + missing});
    EXPECT_EQ(recentPathsOf(prefs), std::vector<std::string>{kept});
    EXPECT_EQ(app->documentScene(), document);
    EXPECT_EQ(app->currentFile.path, "");
}

TEST_F(MenuAppTest, TheUnreadableEntryIsDroppedAlsoWhenSavingFirstMovedTheList) {
    OrvikPrefs& prefs = *app->preferences();
    const std::string other = folders.root() + "/other.vqa";
    const std::string missing = folders.root() + "/gone.vqa";
    const std::string current = folders.root() + "/current.vqa";
    prefs.pushRecent(other.c_str());
    prefs.pushRecent(missing.c_str());
    app->currentFile = ProjectFileChoice::at(current.c_str());
    changeDocument();
    answerAlert(kAlertButton1);  // save first: the saved project comes to the list's front

    app->runMenuCommand(201);
    EXPECT_EQ(messages, std::vector<std::string>{"\rUnable to open:\r" + missing});
    EXPECT_EQ(recentPathsOf(prefs), (std::vector<std::string>{current, other}));
}

TEST_F(MenuAppTest, ARecentProjectOpensAndBecomesTheCurrentFile) {
    const std::string path = folders.root() + "/Saved.vqa";
    ASSERT_EQ(app->sceneManager()->saveProjectToPath(path.c_str(), false), 0);
    app->preferences()->pushRecent(path.c_str());
    SceneX* before = app->documentScene();

    app->runMenuCommand(201);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(app->currentFile.path, path);
    EXPECT_NE(app->documentScene(), before);
}

TEST_F(MenuAppTest, ARecentFileThatIsNoProjectLeavesNoCurrentFileToSaveOver) {
    const std::string path = folders.root() + "/not a project.vqa";
    std::ofstream(path) << "nothing of a project\n";
    app->preferences()->pushRecent(path.c_str());

    app->runMenuCommand(201);
    EXPECT_EQ(app->currentFile.path, "");
    // The file is left as it was.
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "nothing of a project");
}

TEST_F(MenuAppTest, NewSceneAsksToSaveAChangedDocumentAndFollowsTheAnswer) {
    struct Case {
        const char* what;
        int button;  // 0: no question expected
        bool changed;
        bool replaced;
    };
    const Case cases[] = {
        {"unchanged", 0, false, true},
        {"changed, No", kAlertButton2, true, true},
        {"changed, Cancel", kAlertButton3, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->currentFile.path = "/before.vqa";
        if (c.changed) changeDocument();
        alerts.clear();
        if (c.button) answerAlert(c.button);
        // The document is known by a name no new document takes: the new one may well be made
        // where the old one was freed, so its address tells nothing.
        constexpr const char* kDocumentBefore = "Document Before New Scene";
        app->documentScene()->setSceneName(kDocumentBefore);
        app->runMenuCommand(menu_ids::kNewScene);
        EXPECT_EQ(platform::test::pendingResponders(), 0);
        EXPECT_EQ(std::vector<std::string>(alerts.begin(), alerts.end()),
                  c.button ? std::vector<std::string>{TolbrentApp::kSaveChangesQuestion}
                           : std::vector<std::string>{});
        EXPECT_EQ(std::string(app->documentScene()->getSceneName()) != kDocumentBefore,
                  c.replaced);
        EXPECT_EQ(app->currentFile.path.empty(), c.replaced);
        if (c.replaced) {
            EXPECT_EQ(undoCount(), 0);
        }
    }
}

TEST_F(MenuAppTest, RevertAsksFirstAndReopensOnlyASavedProject) {
    const std::string path = folders.root() + "/Revert.vqa";
    struct Case {
        const char* what;
        const char* file;
        int button;
        bool reopened;
    };
    const Case cases[] = {
        {"untitled, Yes", "", kAlertButton1, false},
        {"saved, No", path.c_str(), kAlertButton2, false},
        {"saved, Yes", path.c_str(), kAlertButton1, true},
    };
    ASSERT_EQ(app->sceneManager()->saveProjectToPath(path.c_str(), false), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app->currentFile.path = c.file;
        changeDocument();
        SceneX* before = app->documentScene();
        alerts.clear();
        // One question only: a changed document is not offered for saving first.
        answerAlert(c.button);
        app->runMenuCommand(menu_ids::kRevertToSaved);
        EXPECT_EQ(std::vector<std::string>(alerts.begin(), alerts.end()),
                  std::vector<std::string>{
                      "\rAre you sure you want to revert to the last saved scene?\r\rAny "
                      "unsaved changes will be lost."});
        EXPECT_EQ(app->documentScene() != before, c.reopened);
        EXPECT_EQ(undoCount() == 0, c.reopened);
    }
}

// Whether a quit request waits in the queue (taken out with everything before it). Paint and
// Timer come only after it, and are made up again as long as they are not handled.
bool quitRequested() {
    platform::Msg msg;
    while (platform::EventLoop::peek(msg)) {
        if (msg.kind == platform::MsgKind::Quit) return true;
        if (msg.kind == platform::MsgKind::Paint || msg.kind == platform::MsgKind::Timer)
            return false;
    }
    return false;
}

TEST_F(MenuAppTest, ExitWritesThePreferencesAndEndsTheLoopUnlessCancelled) {
    const std::filesystem::path prefsFile = preferencesFilePath();
    struct Case {
        const char* what;
        int button;
        bool ends;
    };
    const Case cases[] = {
        {"changed, Cancel", kAlertButton3, false},
        {"changed, No", kAlertButton2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(prefsFile);
        changeDocument();
        answerAlert(c.button);
        app->runMenuCommand(menu_ids::kExit);
        EXPECT_EQ(std::filesystem::exists(prefsFile), c.ends);
        EXPECT_EQ(quitRequested(), c.ends);
    }
}

TEST_F(MenuAppTest, SavePictureWithoutARenderWindowCannotRun) {
    EXPECT_FALSE(app->commands().run("file.savePicture", app->commandContext()));
    EXPECT_TRUE(app->runMenuCommand(menu_ids::kSavePicture)) << "the item is the command's";
    EXPECT_TRUE(messages.empty());
}

// The document's questions about the windows are the shell's answers: the frame window moved to
// the project's placement, the workspace placed by its client size, and the render windows
// renamed with the project.
TEST_F(MenuAppTest, TheDocumentsWindowGeometryIsTheShells) {
    WindowGeometry& geometry = windowGeometry();
    app->frameManager()->createFrameWindow(false, false);
    app->frameManager()->showFrameWindow();
    platform::Win* workspace = app->workspaceWindow()->getNativeHandle();
    ASSERT_NE(workspace, nullptr);

    int32_t width = 0, height = 0;
    ASSERT_TRUE(geometry.screenSize(width, height));
    EXPECT_EQ(width, vqGetScreenWidth());
    EXPECT_EQ(height, vqGetScreenHeight());

    OrvikSceneManager& manager = *app->sceneManager();
    manager.storeOuterWindowPlacement(40, 30, 700, 500);
    manager.innerWindowMaximized = false;
    geometry.restoreWindowPlacement(manager);
    int32_t rect[4] = {};
    bool maximized = true;
    ASSERT_TRUE(geometry.frameWindowRect(rect, maximized));
    EXPECT_EQ(std::vector<int32_t>(rect, rect + 4), (std::vector<int32_t>{40, 30, 740, 530}));
    EXPECT_FALSE(maximized);

    geometry.placeWorkspaceWindow(10, 20, 300, 200);
    EXPECT_EQ(platform::clientRect(workspace).width(), 300);
    EXPECT_EQ(platform::clientRect(workspace).height(), 200);
    ASSERT_TRUE(geometry.workspaceWindowRect(rect));
    const platform::Rect onScreen = platform::windowRect(workspace);
    EXPECT_EQ(std::vector<int32_t>(rect, rect + 4),
              (std::vector<int32_t>{onScreen.left, onScreen.top, onScreen.right, onScreen.bottom}));

}

// Save As under another name renames the render windows titled after the project; a save that is
// cancelled, or under the same name, leaves them as they are.
TEST_F(MenuAppTest, SaveAsRenamesTheRenderWindowsWithTheProject) {
    platform::test::respond(platform::test::answerPath(folders.path("Take.vqa"), 0));
    app->runMenuCommand(menu_ids::kSaveSceneAs);
    const std::string former = app->projectFile().name;
    ASSERT_EQ(former, "Take.vqa");
    vqWindow* render = openRenderWindow((former + " - Render 1").c_str());
    vqWindow* other = openRenderWindow("Elsewhere - Render 2");

    platform::test::respond(platform::test::answerCancel());
    app->runMenuCommand(menu_ids::kSaveSceneAs);
    EXPECT_STREQ(render->getName(), "Take.vqa - Render 1");

    platform::test::respond(platform::test::answerPath(folders.path("Show.vqa"), 0));
    app->runMenuCommand(menu_ids::kSaveSceneAs);
    ASSERT_EQ(app->projectFile().name, "Show.vqa");
    EXPECT_STREQ(render->getName(), "Show.vqa - Render 1");
    EXPECT_STREQ(other->getName(), "Elsewhere - Render 2");

    // Save keeps the name: nothing to rename.
    app->runMenuCommand(menu_ids::kSaveScene);
    EXPECT_STREQ(render->getName(), "Show.vqa - Render 1");
}

TEST_F(MenuAppTest, CloseDeletesTheFocusedRenderWindowOnly) {
    vqWindow* first = openRenderWindow("Untitled: 1");
    vqWindow* second = openRenderWindow("Untitled: 2");
    EditTargetWindow other({0, 0, 50, 50}, nullptr, false);

    app->frameManager()->createFrameWindow(false, false);
    app->frameManager()->showFrameWindow();
    for (vqWindow* focus : {static_cast<vqWindow*>(&other), app->workspaceWindow()}) {
        focus->setKeyboardFocus(focus);
        app->runMenuCommand(menu_ids::kClose);
        EXPECT_EQ(app->renderWindows().count(), 2);
    }

    first->setKeyboardFocus(first);
    app->runMenuCommand(menu_ids::kClose);
    ASSERT_EQ(app->renderWindows().count(), 1);
    EXPECT_EQ(app->renderWindows().at(0), second);
    std::vector<vqWindow*> redrawn(vqIdleRedrawList().begin(), vqIdleRedrawList().end());
    EXPECT_EQ(redrawn, std::vector<vqWindow*>{second});
}

TEST_F(MenuAppTest, AWindowMenuEntryFocusesItsWindow) {
    vqWindow* first = openRenderWindow("Untitled: 1");
    vqWindow* second = openRenderWindow("Untitled: 2");
    for (int id : {5006, 5005}) {
        app->runMenuCommand(id);
        EXPECT_EQ(vqGetFocusWindow(), id == 5005 ? first : second) << id;
    }
    // An entry past the list changes nothing.
    app->runMenuCommand(5007);
    EXPECT_EQ(vqGetFocusWindow(), first);

    app->frameManager()->createFrameWindow(false, false);
    app->frameManager()->showFrameWindow();
    app->runMenuCommand(5004);
    EXPECT_EQ(vqGetFocusWindow(), app->workspaceWindow());
}

TEST_F(MenuAppTest, ClipboardCommandsGoToTheFocusWindowWhenItTakesThem) {
    app->frameManager()->createFrameWindow(false, false);
    struct Case {
        const char* what;
        bool takes;
        bool shift;
        int id;
        std::vector<std::string> calls;  // on the focus window
    };
    const Case cases[] = {
        {"cut", true, false, menu_ids::kCut, {"cut"}},
        {"copy", true, false, menu_ids::kCopy, {"copy"}},
        {"paste", true, false, menu_ids::kPaste, {"paste(0,0)"}},
        {"duplicate", true, false, menu_ids::kDuplicate, {"duplicate"}},
        // Shift makes it a paste on a new layer, the workspace window's.
        {"shift paste", true, true, menu_ids::kPaste, {}},
        {"paste on new layer", true, false, menu_ids::kPasteOnNewLayer, {}},
        {"not taking: cut", false, false, menu_ids::kCut, {}},
        {"not taking: paste", false, false, menu_ids::kPaste, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditTargetWindow field({0, 0, 80, 20}, nullptr, c.takes);
        // What the field offers is what enables the items.
        field.canCopyAnswer = field.canPasteAnswer = true;
        field.setKeyboardFocus(&field);
        platform::test::setKeyState(platform::Key::Shift, c.shift);
        app->runMenuCommand(c.id);
        EXPECT_EQ(field.calls, c.calls);
    }
}

TEST_F(MenuAppTest, UndoAndRedoStepTheDocument) {
    changeDocument();
    app->runMenuCommand(menu_ids::kUndo);
    int undo = -1;
    int redo = -1;
    getSceneUndoCounts(*app->documentScene(), undo, redo);
    EXPECT_EQ(undo, 0);
    EXPECT_EQ(redo, 1);
    app->runMenuCommand(menu_ids::kRedo);
    getSceneUndoCounts(*app->documentScene(), undo, redo);
    EXPECT_EQ(undo, 1);
    EXPECT_EQ(redo, 0);
}

}  // namespace

// Every item the menus offer on a new document runs to its end: the dialogs it opens are the
// ones listed here (each answered as a user cancelling or declining), the messages it shows are
// the ones listed, nothing is sent to a panel (the commands edit the document themselves), every
// member a command changed is announced, and the program still has its document afterwards. An
// item left enabled that fails, opens an unexpected dialog, reports an error or changes a member
// unannounced fails here. Once without the panels, once with every panel made.
TEST_F(MenuAppTest, EveryEnabledCommandRunsOnANewDocument) {
    app->frameManager()->createFrameWindow(false, false);
    app->frameManager()->showFrameWindow();
    for (bool withPanels : {false, true}) {
        SCOPED_TRACE(withPanels ? "every panel made" : "the workspace's placeholder panels");
        std::vector<menutest::RecordingPanel*> panels;
        if (withPanels) panels = makeEveryPanel();
        const int ran = runEveryEnabledCommand(panels);
        // The commands need no panel: as many run with the placeholders as with every panel.
        EXPECT_GT(ran, 45);
    }
}

int MenuAppTest::runEveryEnabledCommand(const std::vector<menutest::RecordingPanel*>& panels) {

    // The answers the commands with a dialog need, and the messages some show.
    struct Expected {
        int id;
        int alertButton;  // 0: no alert
        bool chooser;     // a file chooser, cancelled
        std::vector<std::string> messages;
    };
    const Expected expected[] = {
        {menu_ids::kOpenScene, 0, true, {}},
        {menu_ids::kSaveScene, 0, true, {}},
        {menu_ids::kSaveSceneAs, 0, true, {}},
        {menu_ids::kImport3DModel, 0, true, {}},
        {menu_ids::kExport3DModel, 0, true, {}},
        {menu_ids::kRevertToSaved, kAlertButton2, false, {}},
        {menu_ids::kClearObjects, kAlertButton2, false, {}},
        {menu_ids::kClearScene, kAlertButton2, false, {}},
        {menu_ids::kImportIllustratorFile, 0, true, {}},
        {menu_ids::kImportImageObject, 0, true, {}},
        {menu_ids::kImportFolderOfImages, 0, true, {}},
        {menu_ids::kRenderMovie, 0, true, {}},
        {menu_ids::kAbout, 0, false, {}},
        {menu_ids::kHelp, 0, false, {"\rNo Help Available."}},
        {menu_ids::kCollectFiles, 0, false, {"You must save your scene before Collecting Files."}},
    };
    auto expectedFor = [&](int id) -> const Expected* {
        for (const Expected& e : expected)
            if (e.id == id) return &e;
        return nullptr;
    };

    std::vector<int> ids;
    EXPECT_TRUE(app->updateMenus(-1, 0));
    ids = itemIdsOf(bar());
    EXPECT_GT(ids.size(), 60u);

    int ran = 0;
    for (int id : ids) {
        SCOPED_TRACE(id);
        newDocument();
        EXPECT_TRUE(app->updateMenus(-1, 0));
        const platform::Menu::Place place = bar().find(id);
        if (!place || !place.item().choosable()) continue;
        const Expected* e = expectedFor(id);
        if (e && e->alertButton) answerAlert(e->alertButton);
        if (e && e->chooser) platform::test::respond(platform::test::answerCancel());
        messages.clear();
        // The 3D text window waits for its text: the user leaves it with Escape.
        if (id == menu_ids::kCreate3DText)
            nextIdleStep = [] { platform::test::key(platform::Key::Escape); };
        // What the command changed in the document is announced: delivered while it ran (its
        // dialogs' loops deliver) or waiting. A command that replaced the scene announced that.
        SceneX* const scene = app->documentScene();
        ChangeAnnouncer& changes = app->sceneManager()->changes();
        const ChangeNoticeRecorder heard(changes);
        const MemberTextsBefore before(*scene);
        EXPECT_TRUE(dispatchMenuCommand(*app, id));
        std::vector<ChangeNotice> notices = heard.heard;
        notices.insert(notices.end(), changes.pending().begin(), changes.pending().end());
        const bool replaced = std::any_of(notices.begin(), notices.end(), [](const ChangeNotice& n) {
            return n.kind == ChangeKind::sceneReplaced;
        });
        if (app->documentScene() == scene && !replaced)
            before.expectChangesAnnounced(notices, "menu command " + std::to_string(id));
        EXPECT_FALSE(runaway);
        EXPECT_EQ(platform::test::pendingResponders(), 0) << "a dialog that did not come";
        platform::test::clearResponders();
        if (id == menu_ids::kAbout) {
            EXPECT_EQ(messages.size(), 1u) << "the program's name and version";
        } else {
            EXPECT_EQ(messages, e ? e->messages : std::vector<std::string>{});
        }
        EXPECT_NE(app->documentScene(), nullptr);
        (void)quitRequested();  // Exit asks for the end of the loop; nothing else may fail
        // The commands edit the document themselves: nothing is sent to a panel.
        for (const menutest::RecordingPanel* panel : panels)
            EXPECT_TRUE(panel->commands.empty());
        ++ran;
    }
    return ran;
}

namespace {

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A command, three ways in: its key through the frame window's accelerator table, its menu
// item, and its id as a button runs it. Each starts from a new document (made ready for the
// command where it needs something to work on) and saves it; the three projects are the same
// file, and differ from the document the command started from.
using menutest::MenuAppTest;

TEST_F(MenuAppTest, AKeyAMenuItemAndAButtonSaveTheSameProject) {
    app->frameManager()->createFrameWindow(false, false);
    app->frameManager()->showFrameWindow();
    const platform::AccelResource* keys = app->frameAccelerators();
    const auto makeSphere = [this] {
        ASSERT_TRUE(app->commands().run("object.create.sphereKey", app->commandContext()));
    };

    struct Case {
        char letter;  // with Ctrl
        int menuItem;
        const char* command;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {'P', menu_ids::kCreateSphereKey, "object.create.sphereKey", [] {}},
        {'L', menu_ids::kCreate3DLathe, "object.create.lathe", [] {}},
        {'Z', menu_ids::kUndo, "edit.undo", makeSphere},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        struct Way {
            const char* what;
            std::function<void()> run;
        };
        const Way ways[] = {
            {"nothing", [] {}},
            {"key",
             [&] {
                 // The frame window's accelerator table, made from the keymap, turns the press
                 // into its command's item, which the frame window dispatches.
                 const int key = platform::Key::A + (c.letter - 'A');
                 int bound = 0;
                 for (const platform::AccelEntry& entry : keys->all())
                     if (entry.key == key && entry.mods == platform::Mod::Ctrl) bound = entry.command;
                 EXPECT_EQ(bound, c.menuItem);
                 EXPECT_TRUE(dispatchMenuCommand(*app, bound));
             }},
            {"menu item", [&] { EXPECT_TRUE(dispatchMenuCommand(*app, c.menuItem)); }},
            {"button", [&] { EXPECT_TRUE(app->commands().run(c.command, app->commandContext())); }},
        };
        std::vector<std::string> saved;
        for (const Way& way : ways) {
            SCOPED_TRACE(way.what);
            newDocument();
            c.prepare();
            way.run();
            const std::string path = folders.root() + "/" + std::to_string(saved.size()) + ".vqa";
            ASSERT_EQ(app->sceneManager()->saveProjectToPath(path.c_str(), false), 0);
            saved.push_back(fileBytes(path));
            EXPECT_FALSE(saved.back().empty());
        }
        // Compared as booleans: a difference would print two whole projects.
        EXPECT_TRUE(saved[1] != saved[0]) << "the key did the command";
        EXPECT_TRUE(saved[2] == saved[1]) << "the menu item's project";
        EXPECT_TRUE(saved[3] == saved[1]) << "the button's project";
    }
}

}  // namespace
