// The application's run: the start-up choices carried out on the document, a whole workspace
// run on the headless window layer (its main loop ended by quitting), and the run's guard.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "animation/animation_services.h"
#include "app/dialogs/orvik_startup_dialog.h"
#include "app/panels/orvik_material_panel.h"
#include "app/run_guard.h"
#include "app/shell/frame_manager.h"
#include "app/tolbrent_app.h"
#include "core/errors.h"
#include "core/scene_x.h"
#include "document/document_dialogs.h"
#include "document/preferences.h"
#include "document/preferences_file.h"
#include "managers/manager_services.h"
#include "managers/orvik_camera_manager.h"
#include "objects/cameras/light.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "platform/ui/event_loop.h"
#include "platform/ui/msg.h"
#include "platform/ui/paint.h"
#include "platform/ui/window.h"
#include "tests/app/app_test_fixture.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_window.h"

namespace app_run_test {

namespace T = platform::test;

class AppRunTest : public apptest::AppTest {
  protected:
    // The main camera's view, as the animation records read it.
    CameraView mainCameraView() {
        CameraView view;
        EXPECT_TRUE(animationServices().getCameraView(sceneManager().getFirstCamera(), view));
        return view;
    }
    int objectCount() {
        return app->documentScene()->getMemberCount(kMemberTypeObject);
    }
};

// ---------------------------------------------------------------------------- start-up choices

TEST_F(AppRunTest, StartupChoicesMakeTheirDocument) {
    // A project on disk for the recent entry.
    newDocument("Saved Show");
    const std::string saved = folders.path("Saved Show.vqa");
    ASSERT_EQ(sceneManager().saveProjectToPath(saved.c_str(), false), 0);

    struct Case {
        const char* name;
        int choice;
        int value;
        int recentIndex;
        int result;
        // What the document is afterwards: its name, and whether a sphere was added.
        const char* document;
        bool sphere;
    };
    const Case cases[] = {
        {"a new scene", 1, 0, -1, 0, "Untitled", false},
        {"a new scene with a sphere", 8, kPrimitiveSphere, -1, 0, "Untitled", true},
        {"a recent project", 12, 0, 0, 0, "Saved Show.vqa", false},
        {"a recent index past the list", 12, 0, 1, 0, "Untitled", false},
        {"a negative recent index", 12, 0, -1, 0, "Untitled", false},
        {"quit", 13, 0, -1, -1, nullptr, false},
        {"no choice", 0, 0, -1, -1, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newDocument("Before");
        sceneManager().untitledCounter = 0;
        app->preferences()->clearRecent();
        app->preferences()->pushRecent(saved.c_str());
        app->currentFile = ProjectFileChoice::at(folders.path("Before.vqa").c_str());
        const int objectsBefore = objectCount();

        EXPECT_EQ(app->applyStartupChoice(c.choice, c.value, c.recentIndex), c.result);
        const char* name = app->documentScene()->getSceneName();
        EXPECT_STREQ(name, c.document ? c.document : "Before");
        // A new document has no file (a save asks for one); a recent project is its own.
        const bool recent = c.choice == 12 && c.recentIndex == 0;
        const std::string fileBefore = folders.path("Before.vqa");
        EXPECT_EQ(app->currentFile.path,
                     recent ? saved.c_str() : c.document ? "" : fileBefore.c_str());
        if (!c.document) continue;
        // A sphere comes with the null object of the track it is put on.
        EXPECT_EQ(objectCount(), objectsBefore + (c.sphere ? 2 : 0));
        if (c.sphere) {
            SceneX* document = app->documentScene();
            int spheres = 0;
            for (int i = 0; i < document->getMemberCount(kMemberTypeObject); ++i) {
                const ObjectP* made = ObjectP::fromMember(document->getMember(kMemberTypeObject, i));
                if (made && made->getPrimitiveType() == kPrimitiveSphere) ++spheres;
            }
            EXPECT_EQ(spheres, 1);
            // The camera stands at standard view 5: choosing it again moves nothing.
            const CameraView after = mainCameraView();
            app->cameraManager()->setStandardView(1, false);
            app->cameraManager()->setStandardView(5, false);
            EXPECT_EQ(mainCameraView(), after);
        }
    }
}

// ---------------------------------------------------------------------------- workspace run

class WorkspaceRunTest : public AppRunTest {
  protected:
    void SetUp() override {
        AppRunTest::SetUp();
        windows = std::make_unique<apptest::FrameAndClient>();
    }
    void TearDown() override {
        // The workspace window lives in the client: the application goes first.
        app.reset();
        windows.reset();
        freePictureCache();  // the 3D Preview's tool shelf buttons, freed by the program at exit
        AppRunTest::TearDown();
    }

    // What the main loop showed: checked on its first idle turn, which then quits.
    struct Seen {
        bool looped = false;
        bool shown = false;
        bool inClient = false;
        std::string title;
    };
    void quitOnFirstIdle(Seen& seen) {
        nextIdleStep = [this, &seen] {
            seen.looped = true;
            vqWindow* workspace = app->workspaceWindow();
            if (workspace) {
                seen.shown = !workspace->isHidden();
                seen.inClient = platform::parentOf(workspace->getNativeHandle()) ==
                                windows->client.getNativeHandle();
                seen.title = workspace->getName();
            }
            app->quit(false);
        };
    }

    // Answers the start-up dialog as a user does, with the letter typed with Ctrl held; next runs
    // on the idle turn after.
    void answerStartup(int letter, std::function<void()> next) {
        nextIdleStep = [this, letter, next] {
            startupShown = dynamic_cast<OrvikStartupDialog*>(vqGetLoopWindow()) != nullptr;
            ASSERT_TRUE(startupShown) << "no start-up dialog";
            nextIdleStep = next;
            T::key(letter, platform::Mod::Ctrl);
        };
    }

    std::unique_ptr<apptest::FrameAndClient> windows;
    bool startupShown = false;
};

TEST_F(WorkspaceRunTest, AnOpenDocumentRunsInTheWorkspaceWithItsLaterLightsDirectional) {
    SceneX& document = newDocument("Lit Show");
    const int lights = document.getMemberCount(kMemberTypeLight);
    ASSERT_GE(lights, 3) << "the default document's rig";
    for (int i = 0; i < lights; ++i) {
        LightX* light = LightX::fromMember(document.getMember(kMemberTypeLight, i));
        light->setType(ShadingLight::kPoint);
        light->getTransform().setTranslate({10.0 + i, 20.0, 30.0});
    }
    Seen seen;
    quitOnFirstIdle(seen);

    EXPECT_TRUE(app->runWorkspace());
    EXPECT_FALSE(runaway);
    EXPECT_TRUE(seen.looped);
    EXPECT_TRUE(seen.shown);
    EXPECT_TRUE(seen.inClient);
    EXPECT_EQ(seen.title, "Lit Show");
    EXPECT_EQ(app->workspaceWindow(), nullptr) << "the workspace is taken down after the loop";
    EXPECT_TRUE(messages.empty());

    SceneX* after = app->documentScene();
    ASSERT_EQ(after, &document) << "an open document is kept";
    for (int i = 0; i < lights; ++i) {
        LightX* light = LightX::fromMember(after->getMember(kMemberTypeLight, i));
        const Vector3 place = light->getTransform().getTranslate();
        if (i == 0) {
            EXPECT_EQ(light->getLightType(), ShadingLight::kPoint);
            EXPECT_EQ(place, (Vector3{10.0, 20.0, 30.0}));
        } else {
            EXPECT_EQ(light->getLightType(), ShadingLight::kDirectional) << i;
            EXPECT_EQ(place, (Vector3{0.0, 0.0, 0.0})) << i;
        }
    }
}

// The frame window paints before the run makes the panels: the document opened at the start
// still reaches them, and the Material Editor starts on its first material as for any document.
TEST_F(WorkspaceRunTest, ADocumentOpenedAtTheStartReachesThePanelsMadeAfterTheFirstPaint) {
    newDocument("Opened First");
    const std::string saved = folders.path("Opened First.vqa");
    ASSERT_EQ(sceneManager().saveProjectToPath(saved.c_str(), false), 0);
    struct Case {
        const char* name;
        const char* project;
        bool newScene;
    };
    const Case cases[] = {{"a project named on the command line", saved.c_str(), false},
                          {"a new scene", nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        remake<TolbrentApp>();  // a program started afresh, with no document
        app->openAtStart(c.project, c.newScene);
        ASSERT_NE(app->documentScene(), nullptr);
        platform::invalidate(windows->frame.getNativeHandle());
        platform::updateNow(windows->frame.getNativeHandle());

        bool editorHasMaterial = false;
        nextIdleStep = [&] {
            auto* editor = dynamic_cast<OrvikMaterialPanel*>(
                app->frameManager()->getPanel(int(PanelId::materialEditor)));
            editorHasMaterial = editor && editor->editedMaterial();
            app->quit(false);
        };
        EXPECT_TRUE(app->runWorkspace());
        EXPECT_TRUE(editorHasMaterial);
    }
}

TEST_F(WorkspaceRunTest, WithoutADocumentTheRunStartsAnUntitledScene) {
    ASSERT_EQ(app->documentScene(), nullptr);
    Seen seen;
    quitOnFirstIdle(seen);
    answerStartup('N', nextIdleStep);
    EXPECT_EQ(app->run(), 0);
    EXPECT_TRUE(startupShown);
    EXPECT_TRUE(seen.looped);
    EXPECT_EQ(seen.title, "Untitled");
    ASSERT_NE(app->documentScene(), nullptr);
    EXPECT_STREQ(app->documentScene()->getSceneName(), "Untitled");
    EXPECT_TRUE(messages.empty());
}

// Every picture the start-up dialog and the whole workspace (every panel) ask for is in the
// resources: a missing one would stand as an empty face.
TEST_F(WorkspaceRunTest, EveryPictureTheStartAndTheWorkspaceAskForIsInTheResources) {
    const std::set<int> before = vqPicture::missingResources();
    Seen seen;
    quitOnFirstIdle(seen);
    answerStartup('N', nextIdleStep);
    EXPECT_EQ(app->run(), 0);
    EXPECT_TRUE(startupShown);
    EXPECT_TRUE(seen.looped);
    std::vector<int> missing;
    for (int id : vqPicture::missingResources())
        if (!before.count(id)) missing.push_back(id);
    EXPECT_EQ(missing, std::vector<int>{});
}

TEST_F(WorkspaceRunTest, ARecentProjectChosenAtTheStartNamesTheWorkspaceWindow) {
    newDocument("Saved Show");
    const std::string saved = folders.path("Saved Show.vqa");
    ASSERT_EQ(sceneManager().saveProjectToPath(saved.c_str(), false), 0);
    app->preferences()->clearRecent();
    app->preferences()->pushRecent(saved.c_str());
    ASSERT_EQ(savePrefs(sceneManager()), 0);
    sceneManager().takeDocument();  // the run starts without one: the start-up dialog asks

    Seen seen;
    std::string nativeTitle;
    quitOnFirstIdle(seen);
    std::function<void()> check = nextIdleStep;
    nextIdleStep = [&] {
        auto* dialog = dynamic_cast<OrvikStartupDialog*>(vqGetLoopWindow());
        ASSERT_NE(dialog, nullptr) << "no start-up dialog";
        nextIdleStep = [&, check] {
            if (vqWindow* workspace = app->workspaceWindow())
                nativeTitle = platform::winText(workspace->getNativeHandle());
            check();
        };
        // The first recent entry, as the dialog's recent menu sends it.
        platform::EventLoop::post(dialog->getNativeHandle(),
                                  platform::Msg{.kind = kToolkitCommandMsg,
                                                .id = OrvikStartupDialog::kRecentScene,
                                                .value = 1});
    };
    EXPECT_EQ(app->run(), 0);
    EXPECT_FALSE(runaway);
    ASSERT_TRUE(seen.looped);
    EXPECT_STREQ(app->documentScene()->getSceneName(), "Saved Show.vqa");
    // Not the "Untitled" of the document the dialog stood over.
    EXPECT_EQ(seen.title, "Saved Show.vqa");
    EXPECT_EQ(nativeTitle, "Saved Show.vqa");
    EXPECT_TRUE(messages.empty());
}

TEST_F(WorkspaceRunTest, TheThreeButtonQuestionIsAskedOnlyWhileThereIsAWorkspace) {
    newDocument("Asking");
    // Before the workspace nobody can answer: the first button.
    EXPECT_EQ(documentDialogs().askThreeButtonQuestion("\rReplace?", "Replace", "Rename",
                                                            "Ignore", ""),
              1);
    int answer = 0;
    std::string asked;
    nextIdleStep = [&] {
        T::respond(clickAlertButton(kAlertButton3, &asked));
        answer = documentDialogs().askThreeButtonQuestion("\rReplace?", "Replace", "Rename",
                                                               "Ignore", "");
        app->quit(false);
    };
    EXPECT_TRUE(app->runWorkspace());
    EXPECT_EQ(answer, 3);
    EXPECT_EQ(asked, "\rReplace?");
}

// A start-up choice that raises what no one inside the workspace run catches.
class FailingChoiceApp : public TolbrentApp {
  public:
    int applyStartupChoice(int, int, int) override { throw 5; }
};

TEST_F(WorkspaceRunTest, AnErrorInsideTheWorkspaceRunReachesTheRunsGuardAlone) {
    remake<FailingChoiceApp>();
    answerStartup('N', nullptr);
    EXPECT_EQ(app->run(), kRunFailedResult);
    ASSERT_EQ(messages.size(), 1u) << "one report, by the run's guard";
    EXPECT_EQ(messages[0], kRunFailedText);
}

// ---------------------------------------------------------------------------- the run's guard

// A workspace run that raises what the test gives it, or answers as told.
class GuardedApp : public TolbrentApp {
  public:
    bool runWorkspace() override { return body(); }
    std::function<bool()> body;
};

TEST_F(AppRunTest, TheRunsGuardReportsWhatEscapesByItsKind) {
    struct Case {
        const char* name;
        std::function<bool()> body;
        int result;
        const char* message;  // null: none
    };
    const Case cases[] = {
        {"normal end", [] { return true; }, 0, nullptr},
        {"failed workspace run", [] { return false; }, -1, nullptr},
        {"allocation failure", []() -> bool { throwAllocationFailure(); }, 100,
         kRunProgramErrorText},
        {"numbered error",
         []() -> bool { throw std::system_error(std::make_error_code(std::errc::io_error)); },
         100, nullptr},
        {"library error", []() -> bool { throw std::runtime_error("broken"); }, 100,
         kRunFailedText},
        {"anything", []() -> bool { throw 7; }, 100, kRunFailedText},
    };
    char numbered[128];
    std::snprintf(numbered, sizeof numbered, kRunNumberedErrorFormat, int(std::errc::io_error));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GuardedApp& guarded = remake<GuardedApp>();
        guarded.body = c.body;
        messages.clear();
        EXPECT_EQ(guarded.run(), c.result);
        const bool isNumbered = std::strcmp(c.name, "numbered error") == 0;
        if (c.message || isNumbered) {
            EXPECT_EQ(messages, std::vector<std::string>{isNumbered ? numbered : c.message});
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

}  // namespace app_run_test
