// Window placements: the sentinel that keeps a stored value, the capture at a save, and the
// start-up check of windows left off the screen with its question, its reset and its switch.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/orvik_track_manager.h"
#include "core/a_file.h"
#include "core/keyboard_state.h"
#include "core/scene_x.h"
#include "document/document_dialogs.h"
#include "document/scene_manager.h"
#include "tests/document/document_program.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"
#include "document/window_geometry.h"
#include "text/orvik_text_manager.h"

namespace window_placement_test {

// A screen, a workspace window and the keyboard as the test sets them; the questions asked.
class ScreenServices : public SceneManagerServices,
                       public WindowGeometry,
                       public DocumentDialogs,
                       public KeyboardState {
  public:
    bool screenSize(int32_t& width, int32_t& height) override {
        width = screenWidth;
        height = screenHeight;
        return true;
    }
    bool workspaceWindowRect(int32_t (&rect)[4]) override {
        for (int i = 0; i < 4; ++i) rect[i] = workspace[i];
        return hasWorkspace;
    }
    void placeWorkspaceWindow(int32_t x, int32_t y, int32_t width, int32_t height) override {
        placed = {x, y, width, height};
    }
    bool controlDown() override { return ctrlHeld; }
    int askThreeButtonQuestion(const char* text, const char* button1, const char* button2,
                               const char* button3, const char* title) override {
        asked.push_back(std::string(text) + "|" + button1 + "|" + button2 + "|" + button3 + "|" +
                        title);
        return answer;
    }
    OrvikTextManager* textManager() override { return &text; }
    OrvikTrackManager* trackManager() override { return tracks; }
    bool frameWindowRect(int32_t (&rect)[4], bool& maximized) override {
        for (int i = 0; i < 4; ++i) rect[i] = frame[i];
        maximized = frameMaximized;
        return true;
    }

    int32_t screenWidth = 1920;
    int32_t screenHeight = 1080;
    bool hasWorkspace = true;
    int32_t workspace[4] = {100, 100, 1000, 700};
    bool ctrlHeld = false;
    int answer = 1;
    std::vector<std::string> asked;
    std::vector<int32_t> placed;
    OrvikTextManager text;
    OrvikTrackManager* tracks = nullptr;
    int32_t frame[4] = {};
    bool frameMaximized = false;
};

class WindowPlacementTest : public ::testing::Test {
  protected:
    void SetUp() override {
        manager.fragDialogX = manager.fragDialogY = 200;
        screen.text.setTextDialogPos(300, 300);
        screen.text.setTextDialogSize(400, 400);
    }

    DocumentProgram program;
    UserMessagesRecorder messages;
    ScreenServices screen;
    ScopedService<SceneManagerServices> installed{screen};
    ScopedService<WindowGeometry> installedGeometry{screen};
    ScopedService<DocumentDialogs> installedDialogs{screen};
    ScopedService<KeyboardState> installedKeys{screen};
    OrvikSceneManager manager;
};

// The edges of the screen, 1920 x 1080, each side of where a window counts as lost.
TEST_F(WindowPlacementTest, WindowsCountAsOffscreenPastTheEdges) {
    struct Case {
        const char* name;
        int32_t workspace[4];  // left, top, right, bottom
        int32_t fragX;
        bool offscreen;
    };
    const Case cases[] = {
        {"on the screen", {100, 100, 1000, 700}, 200, false},
        {"left edge far away is not looked at", {30000, 100, 31000, 700}, 200, false},
        {"left edge far away on the other side", {-30000, 100, -29000, 700}, 200, false},
        {"left edge 24 from the right side", {1896, 100, 2500, 700}, 200, true},
        {"left edge 25 from the right side", {1895, 100, 2500, 700}, 200, false},
        {"right edge at 24", {-900, 100, 24, 700}, 200, true},
        {"right edge at 25", {-900, 100, 25, 700}, 200, false},
        {"top at -21", {100, -21, 1000, 700}, 200, true},
        {"top at -20", {100, -20, 1000, 700}, 200, false},
        {"top 24 from the bottom", {100, 1056, 1000, 1500}, 200, true},
        {"top 25 from the bottom", {100, 1055, 1000, 1500}, 200, false},
        {"bottom at 24", {100, -10, 1000, 24}, 200, true},
        {"fragmentation dialog 24 from the right side", {100, 100, 1000, 700}, 1896, true},
        {"fragmentation dialog 25 from the right side", {100, 100, 1000, 700}, 1895, false},
        {"fragmentation dialog showing 24 pixels", {100, 100, 1000, 700}, -76, true},
        {"fragmentation dialog showing 25 pixels", {100, 100, 1000, 700}, -75, false},
        {"fragmentation dialog far away", {100, 100, 1000, 700}, -20000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i < 4; ++i) screen.workspace[i] = c.workspace[i];
        manager.fragDialogX = c.fragX;
        manager.offscreenCheckDone = false;
        screen.asked.clear();
        manager.checkOffscreenWindows();
        EXPECT_TRUE(manager.offscreenCheckDone);
        EXPECT_EQ(screen.asked.size(), c.offscreen ? 1u : 0u);
    }
}

TEST_F(WindowPlacementTest, TheQuestionIsAskedOnceAndItsAnswersAct) {
    screen.workspace[1] = -500;
    manager.outerWindowX = 7;
    manager.checkOffscreenWindows();
    ASSERT_EQ(screen.asked.size(), 1u);
    EXPECT_EQ(screen.asked[0],
              "\rOne or more windows may be offscreen.\r\rWould you like to Continue, Reset the "
              "Window Sizes, or Stop Showing This Alert?|Continue|Reset|Stop Asking|Offscreen "
              "Windows");
    // "Continue" changes nothing, and the check does not ask again until it is re-armed.
    EXPECT_EQ(manager.outerWindowX, 7);
    EXPECT_TRUE(screen.placed.empty());
    manager.checkOffscreenWindows();
    EXPECT_EQ(screen.asked.size(), 1u);

    // "Stop Asking" turns the alert off and says how to reset later.
    screen.answer = 3;
    manager.offscreenCheckDone = false;
    manager.checkOffscreenWindows();
    EXPECT_FALSE(manager.preferences().alertUsersOfOffscreenWindows);
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0],
              "\rYou can always reset the windows by holding down the Control key while a project "
              "is loading.");
    EXPECT_TRUE(screen.placed.empty());
    // Off: never asked again.
    manager.offscreenCheckDone = false;
    manager.checkOffscreenWindows();
    EXPECT_EQ(screen.asked.size(), 2u);
}

TEST_F(WindowPlacementTest, ResetPutsEveryWindowWhereAFirstStartHasIt) {
    screen.workspace[0] = 5000;
    screen.answer = 2;
    manager.checkOffscreenWindows();
    ASSERT_EQ(screen.asked.size(), 1u);
    // Both sides of the frame follow the screen's width.
    EXPECT_EQ(manager.outerWindowX, 20);
    EXPECT_EQ(manager.outerWindowY, 20);
    EXPECT_EQ(manager.outerWindowWidth, 1880);
    EXPECT_EQ(manager.outerWindowHeight, 1880);
    EXPECT_TRUE(manager.restoreOuterWindow);
    EXPECT_EQ(screen.placed, (std::vector<int32_t>{10, 50, 950, 560}));
    int x = 0, y = 0, width = 0, height = 0;
    screen.text.getTextDialogPos(x, y);
    screen.text.getTextDialogSize(width, height);
    EXPECT_EQ((std::vector<int>{x, y, width, height}), (std::vector<int>{50, 100, 960, 500}));
    EXPECT_EQ(manager.fragDialogX, 50);
    EXPECT_EQ(manager.fragDialogY, 100);
}

// Ctrl held alone resets without a question, with the alert off too; without a workspace window
// nothing happens at all.
TEST_F(WindowPlacementTest, CtrlResetsAtOnceAndNoWorkspaceMeansNoCheck) {
    struct Case {
        const char* name;
        bool alertOn;
        bool hasWorkspace;
        bool offscreen;
        bool reset;
    };
    const Case cases[] = {
        {"alert on, window on the screen", true, true, false, true},
        {"alert on, window off the screen", true, true, true, true},
        {"alert off", false, true, true, true},
        {"no workspace window", true, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvikSceneManager fresh;
        manager.preferences().alertUsersOfOffscreenWindows = c.alertOn;
        screen.ctrlHeld = true;
        screen.hasWorkspace = c.hasWorkspace;
        screen.workspace[1] = c.offscreen ? -500 : 100;
        screen.asked.clear();
        screen.placed.clear();
        fresh.checkOffscreenWindows();
        EXPECT_TRUE(screen.asked.empty());
        EXPECT_EQ(fresh.outerWindowWidth, c.reset ? 1880 : 0);
        EXPECT_EQ(screen.placed.empty(), !c.reset);
    }
}

TEST_F(WindowPlacementTest, StoredPlacementsKeepTheirValueAtTheSentinel) {
    manager.storeOuterWindowPlacement(10, 20, 30, 40);
    manager.storeOuterWindowPlacement(-10000, -9999, -20000, 55);
    EXPECT_EQ(manager.outerWindowX, 10);
    EXPECT_EQ(manager.outerWindowY, -9999);
    EXPECT_EQ(manager.outerWindowWidth, 30);
    EXPECT_EQ(manager.outerWindowHeight, 55);
    EXPECT_TRUE(manager.restoreOuterWindow);
}

// A save captures the frame window's rectangle under the sentinel rule, and the workspace's
// maximized state exactly as it is.
TEST_F(WindowPlacementTest, ASaveCapturesTheFrameWindow) {
    TestFolders folders;
    OrvikTrackManager tracks;
    screen.tracks = &tracks;
    manager.setDocument(std::make_unique<SceneX>("Show"), nullptr);
    manager.innerWindowMaximized = true;
    manager.outerWindowY = 33;
    screen.frame[0] = 40;
    screen.frame[1] = -12000;
    screen.frame[2] = 1240;
    screen.frame[3] = 900;
    screen.frameMaximized = false;
    ASSERT_EQ(manager.saveProjectToPath(folders.path("show.vqa").c_str(), true), 0);
    EXPECT_EQ(manager.outerWindowX, 40);
    EXPECT_EQ(manager.outerWindowY, 33);
    EXPECT_EQ(manager.outerWindowWidth, 1200);
    EXPECT_EQ(manager.outerWindowHeight, 12900);
    EXPECT_TRUE(manager.restoreOuterWindow);
    EXPECT_FALSE(manager.innerWindowMaximized);

    screen.frameMaximized = true;
    ASSERT_EQ(manager.saveProjectToPath(folders.path("show.vqa").c_str(), true), 0);
    EXPECT_TRUE(manager.innerWindowMaximized);
}

}  // namespace window_placement_test
