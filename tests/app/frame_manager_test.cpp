// The frame manager as the shell uses it before the panels exist: the panel table in the Panel
// menu's order, and the workspace window made in the frame's client, shown, hidden and destroyed.

#include "app/shell/frame_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/window.h"
#include "platform/ui/window_geometry.h"
#include "tests/app/app_test_fixture.h"
#include "toolkit/window/vq_window.h"

namespace frame_manager_test {

TEST(FrameManagerPanels, ThePanelTableFollowsThePanelMenusOrder) {
    struct Case {
        int index;
        int id;
    };
    // Menu position and panel id, both ways; the Forces panel (13) is not offered.
    const Case kPlaces[] = {{0, 0}, {1, 1}, {3, 3}, {4, 15}, {5, 4}, {6, 14}, {10, 12}, {15, 16}};
    OrvikFrameManager frames;
    EXPECT_EQ(OrvikFrameManager::panelCount(), 16);
    for (const Case& c : kPlaces) {
        EXPECT_EQ(OrvikFrameManager::panelIdAt(c.index), c.id) << c.index;
        EXPECT_EQ(OrvikFrameManager::indexOfPanelId(c.id), c.index) << c.id;
    }
    for (int index : {-1, 16, 17})
        EXPECT_EQ(OrvikFrameManager::panelIdAt(index), -1) << index;
    for (int id : {13, 17, -1})
        EXPECT_EQ(OrvikFrameManager::indexOfPanelId(id), -1) << id;
    // No panel is made yet: every id answers none, shown nowhere, and toggling changes nothing.
    for (int id : {-1, 0, 2, 13, 16, 17}) {
        EXPECT_EQ(frames.getPanel(id), nullptr) << id;
        frames.togglePanel(id);
        EXPECT_FALSE(frames.isPanelShown(id)) << id;
    }
}

class FrameManagerWindowTest : public apptest::HeadlessLayerTest {};

TEST_F(FrameManagerWindowTest, TheWorkspaceWindowLivesInTheClientUntilThePanelsGo) {
    apptest::FrameAndClient windows;
    OrvikFrameManager frames;
    EXPECT_EQ(frames.getFrameWindow(), nullptr);
    frames.createFrameWindow(false, false);
    vqWindow* workspace = frames.getFrameWindow();
    ASSERT_NE(workspace, nullptr);
    ASSERT_NE(workspace->getNativeHandle(), nullptr);
    EXPECT_EQ(platform::parentOf(workspace->getNativeHandle()), windows.client.getNativeHandle());
    EXPECT_STREQ(workspace->getName(), OrvikFrameManager::kUntitledWorkspaceName);
    EXPECT_TRUE(workspace->isHidden()) << "made hidden, shown by the run";
    // At its stored place in the client, not where the toolkit starts a document window.
    const platform::Rect placed = platform::windowRect(workspace->getNativeHandle());
    const platform::Point client = platform::clientOrigin(windows.client.getNativeHandle());
    EXPECT_EQ(placed.left - client.x, 25);
    EXPECT_EQ(placed.top - client.y, 25);

    frames.createFrameWindow(false, false);
    EXPECT_EQ(frames.getFrameWindow(), workspace) << "one workspace window";
    frames.showFrameWindow();
    EXPECT_FALSE(workspace->isHidden());
    frames.hideFrameWindow();
    EXPECT_TRUE(workspace->isHidden());
    frames.destroyPanels();
    EXPECT_EQ(frames.getFrameWindow(), nullptr);
    frames.showFrameWindow();  // nothing to show
}

TEST_F(FrameManagerWindowTest, WithoutAClientTheWorkspaceWindowIsMadeWithoutANativeWindow) {
    OrvikFrameManager frames;
    frames.createFrameWindow(false, false);
    ASSERT_NE(frames.getFrameWindow(), nullptr);
    EXPECT_EQ(frames.getFrameWindow()->getNativeHandle(), nullptr);
    frames.showFrameWindow();
    frames.destroyPanels();
    EXPECT_EQ(frames.getFrameWindow(), nullptr);
}

}  // namespace frame_manager_test
