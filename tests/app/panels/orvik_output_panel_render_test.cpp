// The Output panel's Render Frame and Render Movie on the headless window layer, over a real scene
// manager and the software renderer: the ball crossing the picture over frames 0 to 9 is rendered
// into the program's render windows (what the render tells them recorded too) and into the files
// the save dialog names. Checked: the
// frame shown is the frame renderer's image of the current frame; the files' names, count and
// pictures; the movie; the progress caption and the note a movie leaves there; and the ways a
// render stops or is refused (Escape, Stop, the window
// closed, a folder that takes no files, a failing write, ranges with no frames), none of which
// leaves a half-written file.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/orvik_track_manager.h"
#include "app/command_lists/command_lists.h"
#include "app/commands/command_registry.h"
#include "app/commands/ui_context.h"
#include "app/panels/orvik_output_panel.h"
#include "app/panels/output_renders.h"
#include "app/render_windows/orvik_render_window.h"
#include "app/render_windows/render_window_follower.h"
#include "app/services/app_managers.h"
#include "core/keyboard_state.h"
#include "app/services/app_shell_services.h"
#include "app/shell/progress_caption.h"
#include "app/shell/render_window_registry.h"
#include "core/file_kind.h"
#include "core/progress.h"
#include "document/document_dialogs.h"
#include "document/project_file.h"
#include "document/project_file_services.h"
#include "document/render_item.h"
#include "materials/image_file_codec.h"
#include "platform/movie/movie_availability.h"
#include "platform/movie/movie_reader.h"
#include "platform/clock.h"
#include "render/render_setups.h"
#include "tests/document/render_to_file_fixture.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/window/vq_event.h"

namespace orvik_output_panel_render_test {

using namespace render_to_file_test;

// The save dialog answers with a path and the entry selected (none: cancelled), and keeps what it
// was asked.
class SaveDialogAnswer : public DocumentDialogs {
  public:
    bool chooseFileToSave(SaveChoice& choice) override {
        ++asked;
        offered = choice.kinds;
        proposed.push_back(choice.proposedName);
        if (!path) return false;
        choice.path = *path;
        choice.chosenKind = kind;
        return true;
    }
    std::optional<std::string> path;
    int kind = kFileKindPng;
    int asked = 0;
    std::vector<int> offered;
    std::vector<std::string> proposed;
};

// The modifier keys as the test holds them.
class HeldModifiers : public KeyboardState {
  public:
    bool shiftDown() override { return shift; }
    bool controlDown() override { return control; }
    bool shift = false;
    bool control = false;
};

// What the renders tell recorded, with the title the program's render window had when each
// frame was told (empty: none); the progress caption as a plain text.
class PanelRenderApp : public RenderApp, public ProgressCaption {
  public:
    void frameReady(const RenderedFrame& frame) override {
        OrvikRenderWindow* window = follower ? follower->window() : nullptr;
        windowTitles.push_back(window ? window->getName() : "");
        RenderApp::frameReady(frame);
    }
    std::string text() const override { return caption; }
    void show(const std::string& text) override {
        caption = text;
        captions.push_back(text);
    }
    void reset() {
        RenderApp::reset();
        windowTitles.clear();
        captions.clear();
    }

    const RenderWindowFollower* follower = nullptr;
    std::vector<std::string> windowTitles;
    // The progress caption, and every text it was given in order.
    std::string caption;
    std::vector<std::string> captions;
};

// The render windows' registry without a workspace.
class NoWorkspace : public RenderWindowHost {
  public:
    vqWindow* workspaceWindow() override { return nullptr; }
};

// Public: the cases of the tables below reach the fixture through lambdas.
class OutputPanelRenderTest : public tktest::ControlHostTest {
  public:
    void SetUp() override {
        ControlHostTest::SetUp();
        animation.manager = manager.get();
        renderWindows.emplace(noWorkspace);
        follower.emplace(*renderWindows, nullptr, nullptr);
        app.follower = &*follower;
        // The program's windows first, so that the recorder sees each frame shown in them.
        following.emplace(manager->renderProgress(), *follower);
        recording.emplace(manager->renderProgress(), app);
        setUpBallDocument(*manager, ProjectOptions{});
        emptyOutputFolder();
        commands.add(fileCommands());
        managers.outputRenders = &renders;
        context.document = manager.get();
        context.managers = &managers;
        context.commands = &commands;
        panel = std::make_unique<OrvikOutputPanel>(parent, *manager);
        panel->setCommandContext(&context);
        panel->setRect(vqRect(0, 0, 295, 233));
        panel->show();
    }
    void TearDown() override {
        panel.reset();
        recording.reset();
        following.reset();
        app.follower = nullptr;
        // Before the window layer goes: the windows the user closed, then those listed.
        follower.reset();
        renderWindows.reset();
        animation.manager = nullptr;
        ControlHostTest::TearDown();
    }

    AnimGlobals& globals() { return *getAnimGlobals(manager->getDocumentScene()); }
    void goTo(double frame) { tracks.goToTime(frame, true, false, true); }
    // The outputs go into a folder of their own (the test folder holds the test's home too).
    std::string out(const std::string& name) const { return folders.path("out/" + name); }
    void emptyOutputFolder() {
        std::filesystem::remove_all(out(""));
        std::filesystem::create_directories(out(""));
    }
    void chooseFile(const std::string& name, int kind = kFileKindPng) {
        dialog.path = out(name);
        dialog.kind = kind;
    }
    // A press of the button, as the user clicks it.
    void press(int id) {
        vqButton* button = id == OrvikOutputPanel::kRenderFrameId ? panel->getRenderFrameButton()
                                                                  : panel->getRenderMovieButton();
        ASSERT_FALSE(button->isDisabled());
        panel->onControlChange(*button, vqControlChange{vqClick{1}, vqChangePhase::single, id, 0});
    }
    // The frame renderer's own picture of the frame, 8-bit RGBA top row first.
    std::vector<uint8_t> frameRendererImage(int frame) {
        goTo(frame);
        OrvikSceneRenderer& renderer = manager->getRenderer();
        ViewRenderParams params = renderer.params;
        params.cameraName = kMainCameraName;
        render_setups::setupOutputRenderParams(params, kWidth, kHeight, renderer.params.pixelAspect);
        int32_t milliseconds = 0;
        auto image = renderer.renderFrame(manager->getDocumentScene(), params, &milliseconds);
        return image ? bytesOf(*image, false) : std::vector<uint8_t>{};
    }
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(out("")))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // The ball's place in a written frame (see ballCentre).
    double ballInFile(const std::string& name) {
        RasterImage read;
        EXPECT_EQ(readImageFile(read, out(name).c_str()), 0) << name;
        return read.hasPixels() ? ballCentre(bytesOf(read, true), kWidth, kHeight, 4) : -2.0;
    }
    // The render ended as every render ends: flag down, labels back, the scene at its frame.
    void expectRenderEndedAt(double frame) {
        EXPECT_FALSE(renders.isRendering());
        EXPECT_STREQ(panel->getRenderFrameButton()->getName(), "Render Frame");
        EXPECT_STREQ(panel->getRenderMovieButton()->getName(), "Render Movie");
        EXPECT_DOUBLE_EQ(globals().getCurrFrame(), frame);
    }

    DocumentProgram program;
    TestFolders folders;
    UserMessagesRecorder messages;
    PanelRenderApp app;
    ScopedService<SceneManagerServices> installedApp{app};
    DocumentAnimation animation;
    ScopedService<AnimationServices> installedAnimation{animation};
    SaveDialogAnswer dialog;
    ScopedService<DocumentDialogs> installedDialog{dialog};
    AppShellServices appShell;
    ScopedService<vqShellServices> installedShell{appShell};
    ImageFilesRunning imageFiles;
    HeldModifiers held;
    ScopedService<KeyboardState> installedKeys{held};
    std::unique_ptr<OrvikSceneManager> manager = std::make_unique<OrvikSceneManager>();
    OrvikTrackManager tracks;
    // The context the panel's buttons and the menu's commands run in.
    OutputRenders renders{*manager, nullptr, app};
    NoWorkspace noWorkspace;
    std::optional<RenderWindowRegistry> renderWindows;
    std::optional<RenderWindowFollower> follower;
    std::optional<ScopedRenderProgressListening> following;
    std::optional<ScopedRenderProgressListening> recording;
    AppManagers managers;
    CommandRegistry commands;
    UiContext context;
    std::unique_ptr<OrvikOutputPanel> panel;
};

TEST_F(OutputPanelRenderTest, RenderFrameShowsTheCurrentFrameInAWindowThatStaysOpen) {
    const std::vector<uint8_t> expected = frameRendererImage(7);
    ASSERT_FALSE(expected.empty());
    goTo(7.4);  // a frame between two whole ones renders the whole one before it
    press(OrvikOutputPanel::kRenderFrameId);

    ASSERT_EQ(app.shown.size(), 1u);
    EXPECT_EQ(bytesOf(*app.shown[0], false), expected);
    EXPECT_GT(ballCentre(expected, kWidth, kHeight, 4), 0.6);  // frame 7 of 9: right of centre
    ASSERT_EQ(app.starts.size(), 1u);
    EXPECT_TRUE(app.starts[0].windowStays);
    // The window stays, numbered among the program's render windows, showing the frame.
    ASSERT_EQ(renderWindows->count(), 1);
    auto* window = dynamic_cast<OrvikRenderWindow*>(renderWindows->at(0));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(std::string(window->getName()).rfind("Untitled - Render 1 - ", 0), 0u)
        << window->getName();
    EXPECT_EQ(window->image(), app.shown[0].get());
    EXPECT_EQ(dialog.asked, 0);
    EXPECT_TRUE(files().empty());
    expectRenderEndedAt(7.4);

    // The menu's command renders alike, into a second window numbered after the first.
    EXPECT_TRUE(commands.run("file.renderFrame", context));
    ASSERT_EQ(app.titles.size(), 2u);
    ASSERT_EQ(renderWindows->count(), 2);
    EXPECT_EQ(std::string(renderWindows->at(1)->getName()).rfind("Untitled - Render 2 - ", 0), 0u)
        << renderWindows->at(1)->getName();
}

// The chosen name gives the sequence's names; each file is its own frame. (The naming cases after
// the first render two frames of the work area.)
TEST_F(OutputPanelRenderTest, RenderMovieWritesOneNumberedFilePerFrame) {
    struct Case {
        const char* chosen;
        int dialogKind;
        const char* base;
        const char* extension;
        int lastFrame;
    };
    const Case cases[] = {
        {"shot.png", kFileKindPng, "shot", ".png", 9},
        {"tiffs.tiff", kFileKindTiff, "tiffs", ".tif", 1},
        // The typed extension wins over the entry the dialog had selected.
        {"typed.tga", kFileKindPng, "typed", ".tga", 1},
        {"take.final", kFileKindTarga, "take.final", ".tga", 1},
    };
    manager->preferences().saveRenderLogs = true;
    manager->getRenderer().params.renderWhat = 1;
    globals().setWorkFrameStart(0);
    app.caption = "Earlier";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen);
        emptyOutputFolder();
        app.reset();
        globals().setWorkFrameEnd(c.lastFrame);
        goTo(3);
        chooseFile(c.chosen, c.dialogKind);
        press(OrvikOutputPanel::kRenderMovieId);

        const std::string base = c.base;
        std::vector<std::string> expected{base + "_####.log"};  // '#' sorts before the digits
        for (int frame = 0; frame <= c.lastFrame; ++frame)
            expected.push_back(base + "_000" + std::to_string(frame) + c.extension);
        EXPECT_EQ(files(), expected);
        EXPECT_LT(ballInFile(expected[1]), 0.4);
        if (c.lastFrame == 9) {
            EXPECT_GT(ballInFile(expected.back()), 0.6);
        }
        EXPECT_EQ(app.renders(), 1);
        EXPECT_EQ(renderWindows->count(), 0);  // Render Movie closes its window
        // The window opened at the first frame numbered among the render windows; each frame
        // after is told with its place in the range.
        ASSERT_EQ(app.windowTitles.size(), size_t(c.lastFrame + 1));
        EXPECT_EQ(app.windowTitles[0].rfind(base + " - Render 1 - ", 0), 0u)
            << app.windowTitles[0];
        const std::string second =
            base + " - Frame 2 of " + std::to_string(c.lastFrame + 1) + " - ";
        EXPECT_EQ(app.titles[1].rfind(second, 0), 0u) << app.titles[1];
        // The caption counts the frames from the second one, is given back as the render found
        // it (the last render's note taken away first), then says the movie is done.
        std::vector<std::string> captions;
        if (&c != &cases[0]) captions.push_back("Earlier");
        const std::string count = std::to_string(c.lastFrame + 1);
        for (int frame = 2; frame <= c.lastFrame + 1; ++frame)
            captions.push_back("Rendering " + std::to_string(frame) + " of " + count +
                               " (press ESCAPE to abort)");
        captions.push_back("Earlier");
        captions.push_back("Movie done: " + base + "_####" + c.extension);
        EXPECT_EQ(app.captions, captions);
        expectRenderEndedAt(3);
    }
    // The project's name first, then the last target's name again.
    EXPECT_EQ(dialog.proposed,
              (std::vector<std::string>{"Untitled", "shot.png", "tiffs.tiff", "typed.tga"}));
}

TEST_F(OutputPanelRenderTest, RenderMovieWritesAMovieOfEveryFrame) {
    if (!platform::movie::available()) GTEST_SKIP() << "no movie writer";
    globals().setFramesPerSecond(12.5f);
    chooseFile("clip.mov", kFileKindQuickTime);
    press(OrvikOutputPanel::kRenderMovieId);

    ASSERT_FALSE(dialog.offered.empty());
    EXPECT_EQ(dialog.offered.front(), kFileKindQuickTime);
    EXPECT_EQ(files(), std::vector<std::string>{"clip.mov"});
    platform::movie::MovieReader movie;
    ASSERT_EQ(movie.open(out("clip.mov")), 0) << movie.error();
    EXPECT_EQ(movie.frameCount(), 10);
    EXPECT_EQ(movie.width(), kWidth);
    EXPECT_EQ(movie.height(), kHeight);
    EXPECT_DOUBLE_EQ(movie.framesPerSecond(), 12.5);  // the project's rate
    expectRenderEndedAt(0);
}

// Ways a render stops part-way: the frames written before stay whole, nothing else is left.
TEST_F(OutputPanelRenderTest, AStoppedRenderKeepsTheFramesItWrote) {
    struct Case {
        const char* name;
        std::function<void(OutputPanelRenderTest&)> atFourthFrame;
    };
    const Case cases[] = {
        {"Escape", [](OutputPanelRenderTest& t) { t.messages.escapeAfter = t.messages.escapePolls; }},
        {"Stop button",
         [](OutputPanelRenderTest& t) { t.press(OrvikOutputPanel::kRenderMovieId); }},
        // The user closes the render window (its native window's destruction, which this
        // layer does not make): it goes by itself, and the render stops.
        {"window closed",
         [](OutputPanelRenderTest& t) {
             vqEvent destroyed;
             t.follower->window()->onDestroy(destroyed);
         }},
    };
    // Render Movie does not start again within 3 seconds of its Stop: each case comes later.
    platform::TestClock clock(100000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clock.advance(OutputRenders::kRestartDelayMs + 1);
        emptyOutputFolder();
        app.reset();
        messages.escapeAfter = -1;
        app.onFrame = [&](int frames) {
            if (frames == 4) c.atFourthFrame(*this);
        };
        chooseFile("part.png");
        press(OrvikOutputPanel::kRenderMovieId);

        const std::vector<std::string> written = files();
        EXPECT_GE(written.size(), 2u);
        EXPECT_LE(written.size(), 4u);
        for (size_t i = 0; i < written.size(); ++i) {
            char expected[32];
            std::snprintf(expected, sizeof expected, "part_%04zu.png", i);
            EXPECT_EQ(written[i], expected);
            EXPECT_GE(ballInFile(written[i]), 0.0);  // a whole picture with the ball in it
        }
        EXPECT_EQ(app.beginsAndEnds(), (std::vector<std::string>{"began", "stopped"}));
        EXPECT_EQ(renderWindows->count(), 0);
        EXPECT_EQ(app.caption, "Movie stopped after " + std::to_string(written.size()) +
                                   " of 10 frames: part_####.png");
        expectRenderEndedAt(0);
    }
}

// The note a Render Movie leaves stays while the program only moves in time or redraws, and goes
// with an edit or the next render, giving the caption back as it was; a caption set meanwhile by
// someone else stays.
TEST_F(OutputPanelRenderTest, TheMoviesNoteStaysUntilTheNextEditOrRender) {
    manager->getRenderer().params.renderWhat = 1;
    globals().setWorkFrameStart(0);
    globals().setWorkFrameEnd(1);
    ChangeAnnouncer& changes = manager->changes();
    changes.deliver();  // the new document's own
    app.caption = "Earlier";
    const auto renderMovie = [&] {
        chooseFile("short.png");
        press(OrvikOutputPanel::kRenderMovieId);
        // What the render announced is delivered: none of it is an edit.
        changes.deliver();
        EXPECT_EQ(app.caption, "Movie done: short_####.png");
        EXPECT_EQ(renders.doneNote(), app.caption);
    };

    renderMovie();
    changes.announce(ChangeKind::currentFrame, nullptr, manager->getDocumentScene());
    changes.deliver();
    EXPECT_EQ(app.caption, "Movie done: short_####.png");
    changes.announce(ChangeKind::documentState);
    changes.deliver();
    EXPECT_EQ(app.caption, "Earlier");
    EXPECT_EQ(renders.doneNote(), "");

    renderMovie();
    press(OrvikOutputPanel::kRenderFrameId);
    EXPECT_EQ(app.caption, "Earlier");
    EXPECT_EQ(renders.doneNote(), "");

    renderMovie();
    app.caption = "Saving";
    changes.announce(ChangeKind::sceneReplaced, nullptr, manager->getDocumentScene());
    changes.deliver();
    EXPECT_EQ(app.caption, "Saving");
    EXPECT_EQ(renders.doneNote(), "");
}

// A Stop on Render Movie holds a new Render Movie off for 3 seconds (Render Frame is not held);
// Ctrl+Shift asks for a view's test render, which renders nothing from this panel. The offline
// camera is off while a render runs and on again afterwards.
TEST_F(OutputPanelRenderTest, RenderMovieStartsAgainOnlyThreeSecondsAfterItsStop) {
    platform::TestClock clock(50000);
    manager->viewOffline = true;
    std::vector<bool> offlineWhileRendering;
    app.onFrame = [&](int frames) {
        offlineWhileRendering.push_back(manager->viewOffline);
        if (frames == 3) press(OrvikOutputPanel::kRenderMovieId);
    };
    chooseFile("held.png");
    press(OrvikOutputPanel::kRenderMovieId);
    expectRenderEndedAt(0);
    EXPECT_EQ(offlineWhileRendering, (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(manager->viewOffline);
    EXPECT_EQ(dialog.asked, 1);
    app.reset();

    clock.advance(OutputRenders::kRestartDelayMs);
    press(OrvikOutputPanel::kRenderMovieId);
    EXPECT_EQ(dialog.asked, 1) << "a press within 3 seconds of the Stop is ignored";
    EXPECT_TRUE(app.titles.empty());
    expectRenderEndedAt(0);

    press(OrvikOutputPanel::kRenderFrameId);
    EXPECT_EQ(app.titles.size(), 1u) << "Render Frame is not held";
    app.reset();

    // Ctrl+Shift held: a test render, which renders nothing here.
    held.control = held.shift = true;
    clock.advance(1);
    press(OrvikOutputPanel::kRenderMovieId);
    held.control = held.shift = false;
    EXPECT_EQ(dialog.asked, 1);
    EXPECT_TRUE(app.titles.empty());
    expectRenderEndedAt(0);

    press(OrvikOutputPanel::kRenderMovieId);
    EXPECT_EQ(dialog.asked, 2);
    EXPECT_EQ(app.renders(), 1);
    expectRenderEndedAt(0);
}

// Renders that cannot write, or have no frames: the message (if any), no window, no file.
TEST_F(OutputPanelRenderTest, RefusedRendersWriteNothing) {
    struct Case {
        const char* name;
        std::function<void(OutputPanelRenderTest&)> setUp;
        const char* message;  // null: none
    };
    const Case cases[] = {
        {"cancelled dialog", [](OutputPanelRenderTest& t) { t.dialog.path.reset(); }, nullptr},
        {"folder that takes no files",
         [](OutputPanelRenderTest& t) { t.dialog.path = t.out("missing/shot.png"); },
         "\rUnable to write to:\r  shot_0000.png\r\rPlease try again."},
        {"work area after the project",
         [](OutputPanelRenderTest& t) {
             t.manager->getRenderer().params.renderWhat = 1;
             t.globals().setWorkFrameStart(20);
             t.globals().setWorkFrameEnd(30);
         },
         nullptr},
        {"work area ending before it begins",
         [](OutputPanelRenderTest& t) {
             t.manager->getRenderer().params.renderWhat = 1;
             t.globals().setWorkFrameStart(6);
             t.globals().setWorkFrameEnd(5);
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        app.reset();
        messages.messages.clear();
        manager->getRenderer().params.renderWhat = 2;
        chooseFile("shot.png");
        c.setUp(*this);
        press(OrvikOutputPanel::kRenderMovieId);

        EXPECT_TRUE(app.shown.empty());
        EXPECT_EQ(renderWindows->count(), 0);
        EXPECT_TRUE(files().empty());
        if (c.message) EXPECT_EQ(messages.messages, std::vector<std::string>{c.message});
        else EXPECT_TRUE(messages.messages.empty());
        expectRenderEndedAt(0);
    }
}

TEST_F(OutputPanelRenderTest, AWorkAreaPastTheProjectRendersTheProjectsFramesInIt) {
    manager->getRenderer().params.renderWhat = 1;
    globals().setWorkFrameStart(7);
    globals().setWorkFrameEnd(40);
    chooseFile("tail.png");
    press(OrvikOutputPanel::kRenderMovieId);
    EXPECT_EQ(files(), (std::vector<std::string>{"tail_0007.png", "tail_0008.png", "tail_0009.png"}));
}

// A write that fails part-way (the folder gone, as a full disk fails a write) ends the render
// with the message, after the frames already written.
TEST_F(OutputPanelRenderTest, AFailingWriteEndsTheRenderWithAMessage) {
    const std::string folder = out("sub");
    std::filesystem::create_directories(folder);
    dialog.path = folder + "/shot.png";
    app.onFrame = [&](int frames) {
        if (frames == 3) std::filesystem::remove_all(folder);
    };
    press(OrvikOutputPanel::kRenderMovieId);

    EXPECT_EQ(messages.messages,
              std::vector<std::string>{"\rUnable to write to:\r  shot_0002.png\r\rPlease try again."});
    EXPECT_LE(app.titles.size(), 3u);  // no frame rendered after the failure
    EXPECT_EQ(app.beginsAndEnds(), (std::vector<std::string>{"began", "stopped"}));
    EXPECT_EQ(renderWindows->count(), 0);
    EXPECT_TRUE(files().empty());
    expectRenderEndedAt(0);
}

// The program's Render Movie and a render of the saved project by a scene manager of its own (no
// panel, no track manager, the program's scene still the current one and standing elsewhere)
// write the same pictures, frame for frame. The project is saved at frame 3, so its objects
// stand where the tracks put them there, not at the frames rendered.
TEST_F(OutputPanelRenderTest, ASavedProjectRenderedWithoutTheInterfaceMatchesRenderMovie) {
    manager->getRenderer().params.renderWhat = 2;
    goTo(3);
    const std::string project = folders.path("ball.vqa");
    ASSERT_EQ(manager->saveProjectToPath(project.c_str(), false), 0);
    chooseFile("program.png");
    press(OrvikOutputPanel::kRenderMovieId);

    goTo(7);
    ProjectFileServices projectFiles;
    ScopedService<ProjectFileServices> installedFiles{projectFiles};
    OrvikSceneManager headless;
    RenderItemUnit item;
    item.ProjectPath = project.c_str();
    item.OutputPath = out("headless").c_str();
    item.OutputType = kFileKindPng;
    item.VariableIndex = -1;
    ASSERT_EQ(headless.renderItemToFile(item, nullptr), 0);
    EXPECT_DOUBLE_EQ(globals().getCurrFrame(), 7.0);

    double previous = 0.0;
    for (int frame = 0; frame <= 9; ++frame) {
        SCOPED_TRACE(frame);
        char suffix[16];
        std::snprintf(suffix, sizeof suffix, "_%04d.png", frame);
        RasterImage programFrame, headlessFrame;
        ASSERT_EQ(readImageFile(programFrame, out(std::string("program") + suffix).c_str()), 0);
        ASSERT_EQ(readImageFile(headlessFrame, out(std::string("headless") + suffix).c_str()), 0);
        const std::vector<uint8_t> expected = bytesOf(programFrame, true);
        EXPECT_EQ(bytesOf(headlessFrame, true), expected);
        // Each frame shows the ball further right than the frame before.
        const double centre = ballCentre(expected, kWidth, kHeight, 4);
        EXPECT_GT(centre, previous);
        previous = centre;
    }
}

}  // namespace orvik_output_panel_render_test
