// The frame window on the headless backend with the real application: what its creation makes,
// the project named on the command line, closing with and without the save, and where the
// commands of no menu go.

#include "app/frame_window.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/commands/menu_command_ids.h"
#include "app/menu_state.h"
#include "app/panels/vq_panel_child.h"
#include "app/shell/frame_manager.h"
#include "app/tolbrent_app.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "core/user_messages.h"
#include "document/preferences_file.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "objects/primitives/object_p.h"
#include "platform/ui/dialog.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/mdi.h"
#include "platform/ui/menu.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/resources.h"
#include "platform/ui/test_input.h"
#include "platform/ui/test_modal.h"
#include "platform/ui/window.h"
#include "platform/ui/window_geometry.h"
#include "tests/app/app_test_fixture.h"
#include "tests/app/frame_key_rows.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/window/vq_loops.h"

namespace {

using platform::Msg;
using platform::MsgKind;
using platform::Win;

intptr_t frameTestChildProc(Win* win, Msg& msg) {
    return platform::defMdiChildProc(win, msg);
}

class FrameWindowTest : public apptest::HeadlessLayerTest {
  protected:
    void SetUp() override {
        HeadlessLayerTest::SetUp();
        app = std::make_unique<TolbrentApp>();
        ASSERT_TRUE(registerAppFrameClass());
        frame = createAppFrameWindow(*app, {1280, 1024});
        ASSERT_NE(frame, nullptr);
        // The program's messages are kept here from now on instead of shown.
        messages = std::make_unique<UserMessagesRecorder>();
    }
    void TearDown() override {
        messages.reset();
        app.reset();
        HeadlessLayerTest::TearDown();
    }

    OrvikSceneManager& scenes() { return *app->sceneManager(); }
    SceneX* document() { return scenes().getDocumentScene(); }

    // A change the save question asks about.
    void editDocument() {
        if (!document()) {
            ASSERT_EQ(scenes().openProject(nullptr, {}), 0);
        }
        ObjectP::createCubeObject(document(), "Cube", 1, 1, 1);
        recordSceneUndo(*document(), true, undoactions::kDuplicate);
    }

    // A document window of the client, as the workspace and render windows are.
    Win* makeDocumentWindow(const char* title) {
        platform::ClassSpec spec{.name = "frameTestChild", .proc = frameTestChildProc};
        platform::registerClass(spec);
        return platform::createWin({.className = "frameTestChild",
                                    .rect = {0, 0, 300, 200},
                                    .parent = app->mdiClient,
                                    .title = title});
    }

    // A project the program wrote: a new document saved.
    std::string savedProject(const std::string& name) {
        EXPECT_EQ(scenes().openProject(nullptr, {}), 0);
        const std::string path = folders.path(name);
        EXPECT_EQ(scenes().saveProjectToPath(path.c_str(), false), 0);
        return path;
    }

    TestFolders folders;
    std::unique_ptr<TolbrentApp> app;
    Win* frame = nullptr;
    std::unique_ptr<UserMessagesRecorder> messages;
};

TEST(AppFrameRect, IsInsetFromTheScreenWhoseSizeIsTakenAs16Bits) {
    struct Case {
        platform::Size screen;
        platform::Rect expected;
    };
    const Case cases[] = {
        {{1280, 1024}, {50, 50, 1230, 974}},
        {{800, 600}, {50, 50, 750, 550}},
        // 70000 is 4464 in 16 bits.
        {{70000, 1024}, {50, 50, 4414, 974}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen.width);
        EXPECT_EQ(appFrameRect(c.screen), c.expected);
    }
}

TEST_F(FrameWindowTest, CreationMakesTheBarTheClientAndTheApplicationsManagers) {
    EXPECT_EQ(app->frameWindow, frame);
    EXPECT_EQ(platform::winClassName(frame), kAppFrameClassName);
    EXPECT_EQ(platform::winText(frame), "Tolbrent");
    EXPECT_EQ(platform::winClassIcon(frame), kAppFrameIconResource);
    EXPECT_EQ(platform::winRect(frame).topLeft(), (platform::Point{50, 50}));
    EXPECT_FALSE(platform::isVisible(frame)) << "shown by the program once the project is open";

    // The menu bar of resource 100, its fifth menu the Window menu.
    platform::Menu* bar = platform::MenuBar::of(frame);
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->count(), 5);
    EXPECT_EQ(bar->at(int(MenuSlot::Window)).text, "&Window");
    // The keymap's frame window rows.
    ASSERT_NE(app->accelerators, nullptr);
    EXPECT_EQ(app->accelerators->all().size(), frameWindowKeyRows());

    // The client fills the frame and is registered with the main loop.
    Win* client = app->mdiClient;
    ASSERT_TRUE(platform::isMdiClient(client));
    EXPECT_EQ(platform::parentOf(client), frame);
    EXPECT_EQ(platform::winId(client), kMdiClientId);
    EXPECT_TRUE(platform::winStyles(client) & platform::WinStyle::Visible);
    EXPECT_EQ(platform::winRect(client).size(), platform::clientRect(frame).size());
    EXPECT_EQ(vqGetFrameWindow(), frame);
    EXPECT_EQ(vqGetMDIClientWindow(), client);

    // Document windows are listed in the Window menu from 5004 on.
    Win* first = makeDocumentWindow("Untitled");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(bar->submenuAt(int(MenuSlot::Window))->contains(menu_ids::kWorkspaceWindowEntry));

    // init ran: every manager is there.
    EXPECT_NE(app->stringTable(), nullptr);
    EXPECT_NE(app->preferences(), nullptr);
    EXPECT_NE(app->sceneManager(), nullptr);
    EXPECT_NE(app->objectManager(), nullptr);
    EXPECT_NE(app->trackManager(), nullptr);
    EXPECT_NE(app->frameManager(), nullptr);

    // The program's file types were made known in the user's data folder.
    const std::string share = folders.path("home/.local/share");
    EXPECT_NE(TestFolders::readFile(share + "/applications/tolbrent.desktop")
                  .find("application/x-tolbrent-dravolenter-project;"),
              std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(share + "/icons/hicolor/48x48/apps/tolbrent.png"));
}

TEST_F(FrameWindowTest, OpeningMenusTellsTheApplicationTheBar) {
    app->menuBar = nullptr;
    platform::MenuBar::enter(frame);
    EXPECT_EQ(app->menuBar, platform::MenuBar::of(frame));
    platform::MenuBar::leave(frame);
}

TEST_F(FrameWindowTest, CommandLineProjectsAreOpenedByTheirExtensionInAnyCase) {
    const std::string good = savedProject("Good.vqa");
    const std::string upper = folders.path("Upper.VQA");
    std::filesystem::copy_file(good, upper);
    const std::string damaged = folders.path("Damaged.vqa");
    TestFolders::writeFile(damaged, "this is\nno project at all\n\x01\x02\x03");
    const std::string refused =
        "\rUnable to open: %s\r\rTry opening the file inside of the application or importing "
        "the file. 0";
    auto refusal = [&](const std::string& name) {
        std::string text = refused;
        return text.replace(text.find("%s"), 2, name);
    };

    struct Case {
        const char* name;
        std::string path;
        bool opened;              // what openCommandLineFile answers
        std::string currentFile;  // "" for an empty one, "unchanged"
        std::string message;      // "" none, "*" any (the scene manager's own), else exactly
    };
    const Case cases[] = {
        {"a project", good, true, good, ""},
        {"upper-case extension", upper, true, upper, ""},
        {"an object icon file", folders.path("Thing.vqo"), false, "unchanged",
         refusal(folders.path("Thing.vqo"))},
        {"three characters", "a.v", false, "unchanged", refusal("a.v")},
        {"a missing project", folders.path("Missing.vqa"), true, "", "*"},
        {"a damaged project", damaged, true, "", "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // As at the program's start: no document yet.
        scenes().closeDocument(true, false);
        ASSERT_EQ(document(), nullptr);
        app->currentFile = ProjectFileChoice::at("/before/Before.vqa");
        messages->messages.clear();
        EXPECT_EQ(openCommandLineFile(c.path.c_str()), c.opened);
        const std::string current = app->currentFile.path;
        if (c.currentFile == "unchanged") {
            EXPECT_EQ(current, "/before/Before.vqa");
            EXPECT_EQ(document(), nullptr) << "nothing was opened";
        } else {
            EXPECT_EQ(current, c.currentFile);
            // A document either way: the project, or a new one when it could not be opened.
            ASSERT_NE(document(), nullptr);
            const std::string name = document()->getSceneName();
            EXPECT_EQ(name.rfind("Untitled", 0) == 0, c.currentFile.empty()) << name;
        }
        if (c.message.empty()) {
            EXPECT_TRUE(messages->messages.empty()) << messages->messages.front();
        } else if (c.message == "*") {
            EXPECT_FALSE(messages->messages.empty());
        } else {
            ASSERT_EQ(messages->messages.size(), 1u);
            EXPECT_EQ(messages->messages[0], c.message);
        }
    }
}

// A panel of the workspace that keeps the document scene, as a view does; asked to drop it, it
// notes the scene's name, read from the scene (a scene already freed shows under the address
// sanitizer).
class SceneKeepingPanel : public vqPanelChild {
  public:
    SceneKeepingPanel() : vqPanelChild(vqRect(0, 0, 50, 50), nullptr, "keeper") { create(); }
    void updatePanel() override {}
    void refreshPanel() override {}
    void releaseSceneReferences() override {
        if (held) dropped.emplace_back(held->getSceneName());
        held = nullptr;
    }
    SceneX* held = nullptr;
    std::vector<std::string> dropped;
};

TEST_F(FrameWindowTest, OpeningASecondProjectLetsTheWindowsDropTheFirstSceneWhileItIsAlive) {
    const std::string second = savedProject("Second.vqa");
    ASSERT_EQ(scenes().openProject(nullptr, {}), 0);
    OrvikFrameManager& frames = *app->frameManager();
    if (!frames.getWorkspace()) frames.createFrameWindow(false, false);
    auto made = std::make_unique<SceneKeepingPanel>();
    SceneKeepingPanel* panel = made.get();
    frames.adoptPanel(1, std::move(made));
    panel->held = document();
    const std::string first = document()->getSceneName();

    // No turn of the event loop in between: the panel lets go during the open itself.
    EXPECT_TRUE(openCommandLineFile(second.c_str()));
    EXPECT_EQ(panel->held, nullptr);
    EXPECT_EQ(panel->dropped, std::vector<std::string>{first});
    ASSERT_NE(document(), nullptr);
}

TEST_F(FrameWindowTest, ACommandLineProjectWaitsForTheSaveQuestion) {
    namespace T = platform::test;
    const std::string project = savedProject("Next.vqa");
    editDocument();
    SceneX* before = document();
    app->currentFile = ProjectFileChoice::at("/before/Before.vqa");
    T::respond([](const T::ModalRequest& r) { platform::endDialog(r.dialog, 3); });  // Cancel
    EXPECT_FALSE(openCommandLineFile(project.c_str()));
    EXPECT_EQ(document(), before);
    EXPECT_EQ(app->currentFile.path, "/before/Before.vqa");
}

TEST_F(FrameWindowTest, ClosingAsksToSaveAndOnlyAConfirmedCloseKeepsThePreferences) {
    namespace T = platform::test;
    struct Case {
        const char* name;
        int button;  // the alert's button the user presses
        bool closes;
    };
    const Case cases[] = {
        {"Cancel", kAlertButton3, false},
        {"No", kAlertButton2, true},
    };
    const std::string prefs = preferencesFilePath();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(prefs);
        editDocument();
        bool asked = false;
        T::respond([&](const T::ModalRequest& r) {
            asked = r.dialogId == kAlertDialogId;
            platform::endDialog(r.dialog, c.button == kAlertButton3 ? 3 : 2);
        });
        platform::EventLoop::send(frame, MsgKind::Close);
        EXPECT_TRUE(asked);
        EXPECT_EQ(platform::isWin(frame), !c.closes);
        EXPECT_EQ(std::filesystem::exists(prefs), c.closes);
    }
    // The destroyed frame asked the loop to end.
    Msg msg;
    int got = 1;
    while ((got = platform::EventLoop::get(msg)) == 1) {
    }
    EXPECT_EQ(got, 0);
}

TEST_F(FrameWindowTest, MenuCommandsReachTheApplicationOnceItHoldsTheFrame) {
    struct Case {
        const char* name;
        bool frameStored;  // the application holds the frame (false: still being made)
        int id;
        bool quits;
    };
    const Case cases[] = {
        {"Exit", true, menu_ids::kExit, true},
        {"Exit while the frame is made", false, menu_ids::kExit, false},
        {"an id of no menu", true, 100, false},
        {"an id above every menu", true, 6000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app->frameWindow = c.frameStored ? frame : nullptr;
        Msg msg{.kind = MsgKind::Command, .id = c.id};
        platform::EventLoop::send(frame, msg);
        // Whether the main loop was asked to end.
        Msg next;
        int got = 1;
        while ((got = platform::EventLoop::get(next)) == 1) {
        }
        EXPECT_EQ(got == 0, c.quits);
    }
}

TEST_F(FrameWindowTest, CommandsOfNoMenuReachTheClientsDefaultHandling) {
    Win* child = makeDocumentWindow("Render");
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(platform::mdiMaximize(child));
    auto command = [&](int id) {
        Msg msg{.kind = MsgKind::Command, .id = id};
        platform::EventLoop::send(frame, msg);
    };
    // Ids of no menu change nothing: not the maximised window's restore or close.
    for (int id : {100, 6000}) {
        SCOPED_TRACE(id);
        command(id);
        EXPECT_TRUE(platform::isWin(child));
        EXPECT_TRUE(platform::mdiIsMaximized(child));
    }
    // The maximised window's own entries are the client's.
    command(platform::MdiCommand::Restore);
    EXPECT_FALSE(platform::mdiIsMaximized(child));
    ASSERT_TRUE(platform::mdiMaximize(child));
    command(platform::MdiCommand::Close);
    EXPECT_FALSE(platform::isWin(child));
}

}  // namespace
