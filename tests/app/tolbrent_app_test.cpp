// The application object: what it makes and deletes and in which order, the save question before
// the document goes, quitting, and the keyword lines it routes to the scene manager.

#include "app/tolbrent_app.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/app_services.h"
#include "app/panels/vq_panel_child.h"
#include "app/shell/document_changed_mark.h"
#include "app/shell/frame_manager.h"
#include "app/shell/render_window_registry.h"
#include "app/services/app_managers.h"
#include "app/startup.h"
#include "app/ui_strings.h"
#include "core/strings_io.h"
#include "core/undo_actions.h"
#include "document/preferences.h"
#include "objects/extrusion/object_x_style.h"
#include "profiles/profile.h"
#include "document/preferences_file.h"
#include "document/swatch_preview_scenes.h"
#include "document/project_file_services.h"
#include "document/undo_snapshots.h"
#include "objects/primitives/object_p.h"
#include "platform/ui/window.h"
#include "managers/manager_services.h"
#include "platform/ui/resources.h"
#include "tests/app/app_test_fixture.h"
#include "tests/support/timeline_playback_recorder.h"
#include "toolkit/dialogs/vq_alert.h"

namespace tolbrent_app_test {

namespace T = platform::test;

// ---------------------------------------------------------------------------- life

// The application's start reads the preferences and the user's bevels from a home of the test's
// own.
class TolbrentAppLife : public ::testing::Test {
  protected:
    TestFolders folders;
};

TEST_F(TolbrentAppLife, MakesEveryObjectInItsOrderAndDeletesThemInTheirs) {
    const std::vector<std::string> kMade = {
        "vqStringTable",          "OrvikSceneManager",      "OrvikCameraManager",
        "OrvikObjectManager",     "OrvikObjectStyleManager",
        "OrvikMaterialManager",   "OrvikLightManager",
        "OrvikLightingStyleManager", "OrvikTrackManager",
        "OrvikTextManager",       "OrvikFlagUnitManager",
        "OrvikFrameManager",      "OrvikForcesManager",
        "ObjectScrap",
    };
    const std::vector<std::string> kDeleted = {
        "OrvikTrackManager",    "OrvikTextManager",
        "OrvikFlagUnitManager", "OrvikLightManager",    "OrvikLightingStyleManager",
        "OrvikMaterialManager", "OrvikObjectStyleManager", "OrvikObjectManager",
        "OrvikCameraManager",   "OrvikFrameManager",    "OrvikForcesManager",
        "OrvikSceneManager",    "vqStringTable",        "ObjectScrap",
    };
    std::vector<std::string> made;
    std::vector<std::string> deleted;
    // Whether, as each object went, the services no longer reached it.
    std::vector<std::string> stillReached;
    ASSERT_EQ(getApp(), nullptr);
    {
        TolbrentApp app;
        EXPECT_EQ(getApp(), &app);
        EXPECT_TRUE(isTolbrentStarted()) << "the application starts the program";
        EXPECT_EQ(app.sceneManager(), nullptr) << "no manager before init";
        app.setLifecycleTrace([&](std::string_view what, bool isMade) {
            (isMade ? made : deleted).emplace_back(what);
            if (isMade) return;
            const AppManagers& managers = *startedAppManagers();
            const bool reached = (what == "OrvikObjectManager" && managers.objectManager) ||
                                 (what == "OrvikCameraManager" && managers.cameraManager) ||
                                 (what == "OrvikSceneManager" &&
                                  (sceneManagerServices().sceneManager() ||
                                   managers.preferences));
            if (reached) stillReached.emplace_back(what);
        });
        ASSERT_TRUE(app.init());
        EXPECT_EQ(made, kMade);
        const std::pair<const char*, const void*> kObjects[] = {
            {"string table", app.stringTable()},
            {"preferences", app.preferences()},
            {"scene manager", app.sceneManager()},
            {"camera manager", app.cameraManager()},
            {"object manager", app.objectManager()},
            {"object-style manager", app.objectStyleManager()},
            {"material manager", app.materialManager()},
            {"light manager", app.lightManager()},
            {"lighting-style manager", app.lightingStyleManager()},
            {"track manager", app.trackManager()},
            {"text manager", app.textManager()},
            {"flag-unit manager", app.flagUnitManager()},
            {"frame manager", app.frameManager()},
            {"forces manager", app.forcesManager()},
            {"scrap", app.scrap()},
            {"host push-pop scene", app.hostPushPopScene()},
            {"options push-pop scene", app.optionsPushPopScene()},
        };
        for (const auto& [name, object] : kObjects)
            EXPECT_NE(object, nullptr) << name;
        EXPECT_TRUE(deleted.empty());
    }
    EXPECT_EQ(deleted, kDeleted);
    EXPECT_TRUE(stillReached.empty()) << stillReached.front();
    EXPECT_EQ(getApp(), nullptr);
    EXPECT_FALSE(isTolbrentStarted()) << "the application stops the program it started";

    // A program started before the application stays started after it.
    StartedProgram program;
    { TolbrentApp app; }
    EXPECT_TRUE(isTolbrentStarted());
}

// The program's own scene is read at start-up: a new document's style is bevelled by the
// library's medium bevel, whose outline the installed library serves, and the swatch pictures
// exist; the library goes with the application.
TEST_F(TolbrentAppLife, StartingLoadsTheBuiltInSceneThatANewDocumentTakesItsBevelFrom) {
    {
        TolbrentApp app;
        ASSERT_TRUE(app.init());
        ASSERT_NE(app.builtInScene().getScene(), nullptr) << app.builtInScene().getLoadError();
        EXPECT_EQ(getProfileLibrary(), &app.builtInScene());
        EXPECT_NE(app.builtInScene().getPicture(kMaterialSwatchBackdrop), nullptr);
        // The material swatches' preview scene, made at start-up, holds the ball it copies from
        // the built-in scene.
        SceneX* preview = app.preferences()->getMaterialPreviewScene();
        ASSERT_NE(preview, nullptr);
        EXPECT_NE(preview->findMember(kMemberTypeObject, kSwatchBallName), nullptr);

        app.sceneManager()->startNewDocument("Untitled");
        SceneX* document = app.documentScene();
        ASSERT_NE(document, nullptr);
        ObjectXStyle* style = findObjectXStyle(*document, "defaultObjXStyle");
        ASSERT_NE(style, nullptr);
        Profile* bevel = style->getPerimProfile();
        ASSERT_NE(bevel, nullptr) << "the default style is unbevelled";
        EXPECT_STREQ(bevel->getName(), "Bevel, Medium");
        EXPECT_EQ(style->getHoleProfile(), bevel);
        const int index = app.builtInScene().findProfileIndex("Bevel, Medium");
        ASSERT_GE(index, 0);
        EXPECT_EQ(getLibraryProfile(index), app.builtInScene().getProfile(index));
    }
    EXPECT_EQ(getProfileLibrary(), nullptr) << "the library went with the application";
}

TEST_F(TolbrentAppLife, TheInterfaceTextsComeFromTheApplicationsTable) {
    StartedProgram program;
    vqStringTable* started = uiStringTable();
    ASSERT_NE(started, nullptr);
    TolbrentApp app;
    EXPECT_EQ(uiStringTable(), started) << "before init the started program's table";
    ASSERT_TRUE(app.init());
    EXPECT_EQ(uiStringTable(), app.stringTable());
    EXPECT_NE(GetUIString(platform::Resources::strings().front().id), nullptr);
}

// ---------------------------------------------------------------------------- save question

class TolbrentAppTest : public apptest::AppTest {};

TEST_F(TolbrentAppTest, AskSaveChangesAsksOnlyAfterAnEditAndAnswersWhetherTheDocumentMayGo) {
    enum class Save { none, cancel, path };
    struct Case {
        const char* name;
        bool edited;
        int button;  // the alert's button clicked; 0: no alert expected
        Save save;
        bool expected;
    };
    const Case cases[] = {
        {"fresh document", false, 0, Save::none, true},
        {"Cancel", true, kAlertButton3, Save::none, false},
        {"No", true, kAlertButton2, Save::none, true},
        {"Yes, the save cancelled", true, kAlertButton1, Save::cancel, false},
        {"Yes, saved", true, kAlertButton1, Save::path, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneX& document = newDocument();
        app->currentFile = ProjectFileChoice{};
        if (c.edited) {
            setSceneUndoDepth(document, 8);
            recordSceneUndo(document, true, undoactions::kDuplicate);
        }
        std::string asked;
        if (c.button) T::respond(clickAlertButton(c.button, &asked));
        const std::string saved = folders.path(std::string(c.name) + ".vqa");
        if (c.save == Save::cancel) T::respond(T::answerCancel());
        if (c.save == Save::path) T::respond(T::answerPath(saved));

        EXPECT_EQ(app->askSaveChanges(), c.expected);
        EXPECT_EQ(T::pendingResponders(), 0);
        T::clearResponders();
        EXPECT_EQ(asked, c.button ? TolbrentApp::kSaveChangesQuestion : "");
        EXPECT_EQ(std::filesystem::exists(saved), c.save == Save::path);
    }
}

// The workspace window of a mark test: the registry's host.
struct MarkedWorkspaceHost : RenderWindowHost {
    vqWindow* window = nullptr;
    vqWindow* workspaceWindow() override { return window; }
};

// A save keeps the history: Ctrl+Z still takes the edit back, which leaves the document changed
// since its save (the question comes again, the title shows the mark), and Ctrl+Y back to the
// save leaves nothing to save.
TEST_F(TolbrentAppTest, AfterASaveUndoAndRedoStepAwayFromTheSaveAndBackToIt) {
    SceneX& document = newDocument();
    setSceneUndoDepth(document, 8);
    vqWindow workspace(vqRect(0, 0, 300, 200), nullptr, "Untitled", apptest::FrameAndClient::topLevel());
    workspace.create();
    MarkedWorkspaceHost host;
    host.window = &workspace;
    RenderWindowRegistry titles(host);
    DocumentChangedMark mark(sceneManager(), titles);
    titles.renameProjectInTitles("", "Untitled");
    const auto shownTitle = [&] {
        sceneManager().changes().deliver();
        return platform::winText(workspace.getNativeHandle());
    };
    EXPECT_EQ(shownTitle(), "Untitled");

    ObjectP* cube = ObjectP::createCubeObject(&document, "Cube", 1, 2, 3);
    recordUndoForMember(cube, false, undoactions::kMove);
    cube->getTransform().setTranslate({5, 0, 0});
    EXPECT_EQ(shownTitle(), "*Untitled");
    const std::string path = folders.path("show.vqa");
    app->currentFile.path = path;
    app->currentFile.name = "show.vqa";
    ASSERT_EQ(app->saveProject(), 0);
    EXPECT_EQ(shownTitle(), "Untitled");
    int undoCount = 0, redoCount = 0;
    getSceneUndoCounts(document, undoCount, redoCount);
    EXPECT_EQ(undoCount, 1);
    EXPECT_TRUE(app->askSaveChanges());  // no question: as saved

    sceneManager().undo();
    EXPECT_EQ(cube->getTransform().getTranslate()[0], 0);
    EXPECT_EQ(shownTitle(), "*Untitled");
    std::string asked;
    T::respond(clickAlertButton(kAlertButton2, &asked));
    EXPECT_TRUE(app->askSaveChanges());
    EXPECT_EQ(asked, TolbrentApp::kSaveChangesQuestion);

    sceneManager().redo();
    EXPECT_EQ(shownTitle(), "Untitled");
    EXPECT_TRUE(app->askSaveChanges());  // back at the save: no question
}

TEST_F(TolbrentAppTest, ARefusedSaveQuestionLetsTheDocumentGo) {
    SceneX& document = newDocument();
    setSceneUndoDepth(document, 8);
    recordSceneUndo(document, true, undoactions::kDuplicate);
    // Another alert on screen: this one is refused at once.
    vqSetAlertShowing(true);
    EXPECT_TRUE(app->askSaveChanges());
    vqSetAlertShowing(false);
}

// ---------------------------------------------------------------------------- quitting

TEST_F(TolbrentAppTest, QuitAfterCancelKeepsTheLoopAndQuitWithoutAskingEndsIt) {
    SceneX& document = newDocument();
    setSceneUndoDepth(document, 8);
    recordSceneUndo(document, true, undoactions::kDuplicate);

    int stepsRun = 0;
    // Inside the main loop: the cancelled quit leaves it running (the next step still runs), the
    // quit without a question ends it.
    nextIdleStep = [&] {
        ++stepsRun;
        T::respond(clickAlertButton(kAlertButton3, nullptr));
        EXPECT_FALSE(app->quit(true));
        nextIdleStep = [&] {
            ++stepsRun;
            EXPECT_TRUE(app->quit(false));
        };
    };
    EXPECT_EQ(vqRunMainLoop(nullptr), 0);
    EXPECT_FALSE(runaway);
    EXPECT_EQ(stepsRun, 2);
}

// The playback is stopped through the program's TimelinePlayback, and only once the workspace
// holds the Animation Timeline panel, which answers it: About, quit and the menu commands stop it.
TEST_F(TolbrentAppTest, PlaybackIsStoppedOnlyWhenTheTimelinePanelExists) {
    class TimelineStandIn : public vqPanelChild {
      public:
        TimelineStandIn() : vqPanelChild(vqRect(0, 0, 50, 50), nullptr, "timeline") {}
        void updatePanel() override {}
        void refreshPanel() override {}
    };
    TimelinePlaybackRecorder playback;
    playback.playing = true;
    ScopedService<TimelinePlayback> installed(playback);
    apptest::FrameAndClient windows;
    app->frameManager()->createFrameWindow(false, false);
    // The workspace's placeholder for the timeline taken out: no timeline panel.
    app->frameManager()->adoptPanel(2, nullptr);

    app->stopPlaybackIfPlaying();
    EXPECT_EQ(playback.playbackStops, 0) << "no timeline panel";
    app->frameManager()->adoptPanel(2, std::make_unique<TimelineStandIn>());
    app->stopPlaybackIfPlaying();
    EXPECT_TRUE(app->quit(false));
    EXPECT_EQ(playback.playbackStops, 2);
    app->frameManager()->destroyPanels();
}

// ---------------------------------------------------------------------------- keyword lines

TEST_F(TolbrentAppTest, TheSceneManagersBlockGoesToTheSceneManagerAndOtherBlocksFail) {
    newDocument();
    const char* const lines[] = {
        "begin OrvikSceneManager", "  TextVariableBatchNumber 4", "end OrvikSceneManager",
        "begin Elsewhere",         "end Elsewhere",               nullptr,
    };
    StringsIO io(app.get());
    ASSERT_EQ(io.attachInputLines(lines), 0);
    sceneManager().textVariableBatchNumber = 0;

    ASSERT_EQ(io.runOneCommand(), 0);
    EXPECT_EQ(io.topTarget(), app->sceneManager());
    ASSERT_EQ(io.runOneCommand(), 0);
    EXPECT_EQ(sceneManager().textVariableBatchNumber, 4);
    ASSERT_EQ(io.runOneCommand(), 0);
    EXPECT_EQ(io.topTarget(), app.get());
    EXPECT_EQ(io.runOneCommand(), -1) << "a block the application has no place for";
    EXPECT_EQ(io.runOneCommand(), -1) << "an end naming another class";
    EXPECT_EQ(io.topTarget(), app.get());
}

// ---------------------------------------------------------------------------- preferences

TEST_F(TolbrentAppTest, ThePreferencesAreSavedFromTheApplicationsSceneManager) {
    newDocument();
    app->preferences()->pushRecent("/projects/Show.vqa");
    const std::string path = projectFileServices().preferencesFilePath();
    ASSERT_FALSE(path.empty());
    ASSERT_FALSE(std::filesystem::exists(path));
    projectFileServices().savePreferences();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_NE(TestFolders::readFile(path).find("/projects/Show.vqa"), std::string::npos);
}

// ---------------------------------------------------------------------------- help and about

TEST_F(TolbrentAppTest, HelpAndAboutAnswerInTheMessageBox) {
    app->showHelp();
    app->showAbout();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], TolbrentApp::kNoHelpMessage);
    EXPECT_EQ(messages[1].find(TolbrentApp::kProductName), 1u) << messages[1];
}

}  // namespace tolbrent_app_test
