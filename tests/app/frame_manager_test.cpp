// The frame manager: the panels of its records in the Panel menu's order, the workspace window
// made in the frame's client, shown, hidden and destroyed, the panels it holds by id, the Panel
// menu's toggle, layouts that cannot be shown, and the walk that lets windows drop the scene
// before it goes.

#include "app/command_lists/program_panels.h"
#include "app/shell/frame_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/panels/vq_panel.h"
#include "app/workspace/factory_layouts.h"
#include "app/workspace/vq_frame.h"
#include "app/workspace/vq_frame_tree.h"
#include "app/workspace/vq_frame_window.h"
#include "core/diagnostics.h"
#include "core/scene_x.h"
#include "document/scene_manager.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"
#include "resources/product_resources.h"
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
    OrvikFrameManager frames{programPanels()};
    EXPECT_EQ(frames.panelCount(), 16);
    for (const Case& c : kPlaces) {
        EXPECT_EQ(frames.panelIdAt(c.index), c.id) << c.index;
        EXPECT_EQ(frames.indexOfPanelId(c.id), c.index) << c.id;
    }
    for (int index : {-1, 16, 17})
        EXPECT_EQ(frames.panelIdAt(index), -1) << index;
    for (int id : {13, 17, -1})
        EXPECT_EQ(frames.indexOfPanelId(id), -1) << id;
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
    OrvikFrameManager frames{programPanels()};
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
    OrvikFrameManager frames{programPanels()};
    frames.createFrameWindow(false, false);
    ASSERT_NE(frames.getFrameWindow(), nullptr);
    EXPECT_EQ(frames.getFrameWindow()->getNativeHandle(), nullptr);
    frames.showFrameWindow();
    frames.destroyPanels();
    EXPECT_EQ(frames.getFrameWindow(), nullptr);
}

// The workspace as the program makes it: the product's pictures, a frame and its client.
class FrameManagerWorkspaceTest : public apptest::HeadlessLayerTest {
  protected:
    void SetUp() override {
        HeadlessLayerTest::SetUp();
        platform::Resources::install(&productResources());
        windows = std::make_unique<apptest::FrameAndClient>();
        frames.createFrameWindow(false, false);
        ASSERT_NE(frames.getWorkspace(), nullptr);
    }
    void TearDown() override {
        frames.destroyPanels();
        windows.reset();
        platform::Resources::install(nullptr);
        HeadlessLayerTest::TearDown();
    }

    std::unique_ptr<apptest::FrameAndClient> windows;
    OrvikFrameManager frames{programPanels()};
};

TEST_F(FrameManagerWorkspaceTest, EveryPanelOfTheMenuIsMadeWithItsTitleAndShownInTheLayout) {
    struct Case {
        int id;
        const char* title;
        int contentWidth, contentHeight;
        bool horizontal, vertical;
    };
    const Case kCases[] = {
        {0, "Output", 0, 0, false, false},
        {1, "3D Preview", 0, 0, false, false},
        {2, "Animation Timeline", 975, 400, true, false},
        {3, "Animation Controls", 975, 411, true, true},
        {4, "Object Controls", 336, 520, true, true},
        {5, "Object Style Swatches", 316, 415, false, false},
        {6, "Material Editor", 358, 270, true, true},
        {7, "Material Docks", 302, 160, true, true},
        {8, "Material Swatches", 316, 415, false, false},
        {9, "Light Editor", 360, 410, true, true},
        {10, "Light Swatches", 316, 415, false, false},
        {11, "Lighting Style Swatches", 316, 415, false, false},
        {12, "Material Splits", 0, 0, false, false},
        {14, "Object Drawing", 350, 300, false, false},
        {15, "Object List", 300, 300, false, false},
        {16, "Batch Project Rendering", 300, 300, false, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.title);
        vqPanelChild* panel = frames.getPanel(c.id);
        ASSERT_NE(panel, nullptr);
        EXPECT_STREQ(panel->getTitle(), c.title);
        EXPECT_STREQ(frames.panelTitle(c.id), c.title);
        EXPECT_EQ(panel->getContentWidth(), c.contentWidth);
        EXPECT_EQ(panel->getContentHeight(), c.contentHeight);
        vqPanel* holder = frames.getPanelHolder(c.id, false);
        ASSERT_NE(holder, nullptr);
        EXPECT_EQ(holder->getContent(), panel);
        EXPECT_STREQ(holder->getName(), c.title);
        EXPECT_EQ(holder->getPanelId(), c.id);
        EXPECT_EQ(holder->isHorizontalEnabled(), c.horizontal);
        EXPECT_EQ(holder->isVerticalEnabled(), c.vertical);
        EXPECT_TRUE(frames.isPanelShown(c.id)) << "the factory layout places every panel";
    }
    // The Forces panel is not offered, and ids outside the table name nothing.
    for (int id : {13, 17, -1}) {
        EXPECT_EQ(frames.getPanel(id), nullptr) << id;
        EXPECT_EQ(frames.getPanelHolder(id, true), nullptr) << id;
        EXPECT_FALSE(frames.isPanelShown(id)) << id;
        frames.togglePanel(id);
        frames.showPanel(id);
    }
    // The holder of an unavailable panel is only given when asked for it.
    vqPanel* controls = frames.getPanelHolder(4, false);
    controls->setAvailable(false);
    EXPECT_EQ(frames.getPanelHolder(4, false), nullptr);
    EXPECT_EQ(frames.getPanelHolder(4, true), controls);
    EXPECT_NE(frames.getPanel(4), nullptr) << "the panel itself still answers";
    controls->setAvailable(true);
}

TEST_F(FrameManagerWorkspaceTest, ThePanelMenuClosesTheSelectedTabAndReopensItNearItsPlace) {
    vqFrameWindow* workspace = frames.getWorkspace();
    vqPanel* list = frames.getPanelHolder(15, false);
    bool selected = true;
    ASSERT_TRUE(workspace->findFrameWithPanel(list, &selected));
    ASSERT_FALSE(selected) << "the Object List is a back tab of the standard layout";
    const size_t framesBefore = workspace->getTree()->frames().size();

    frames.togglePanel(15);  // a back tab comes to the front
    ASSERT_TRUE(workspace->findFrameWithPanel(list, &selected));
    EXPECT_TRUE(selected);
    frames.togglePanel(15);  // the front tab goes
    EXPECT_FALSE(frames.isPanelShown(15));
    EXPECT_TRUE(list->isHidden());
    frames.togglePanel(15);  // and comes back into the frame it left, selected
    ASSERT_TRUE(workspace->findFrameWithPanel(list, &selected));
    EXPECT_TRUE(selected);
    EXPECT_EQ(workspace->getTree()->frames().size(), framesBefore);
    frames.showPanel(15);  // already in front: nothing changes
    EXPECT_TRUE(frames.isPanelShown(15));

    // The last panel of its frame: the frame goes with it, and the panel comes back as a tab of
    // the frame that took its place.
    const vqRect area = workspace->getFramesArea();
    const vqPoint corner(area.left() + 10, area.top() + 10);
    frames.togglePanel(1);
    frames.togglePanel(0);
    EXPECT_FALSE(frames.isPanelShown(1));
    EXPECT_FALSE(frames.isPanelShown(0));
    EXPECT_EQ(workspace->getTree()->frames().size(), framesBefore - 1);
    frames.togglePanel(1);
    EXPECT_TRUE(frames.isPanelShown(1));
    vqFrameTreeNode* node = workspace->getTree()->findNodeAt(corner);
    ASSERT_TRUE(node && node->frame);
    bool front = false;
    EXPECT_TRUE(node->frame->findPanel(frames.getPanelHolder(1, false), &front));
    EXPECT_TRUE(front);
}

TEST_F(FrameManagerWorkspaceTest, ALayoutThatCannotBeShownGivesTheStandardLayoutAndSaysWhy) {
    DiagnosticsRecorder said;
    std::unique_ptr<vqFrameTree> broken = readFrameTreeText(
        "begin vqFrameTree\n Name \"Broken\"\n begin vqFrameTreeNode\n  SplitDirection 1\n"
        "  FrameRect 4 4 796 556\n  SplitAmount 100\n end vqFrameTreeNode\nend vqFrameTree\n",
        nullptr);
    ASSERT_NE(broken, nullptr);
    EXPECT_FALSE(frames.applyLayout(*broken));
    EXPECT_NE(said.text().find("Layout Broken: a split has only one side"), std::string::npos)
        << said.text();
    for (const PanelType& type : programPanels())
        EXPECT_TRUE(frames.isPanelShown(int(type.id))) << type.title;

    // One naming a panel twice and one that does not exist is shown, mended.
    std::unique_ptr<vqFrameTree> mended = readFrameTreeText(
        "begin vqFrameTree\n Name \"Twice\"\n begin vqFrameTreeNode\n  SplitDirection 0\n"
        "  FrameRect 4 4 796 556\n  Panel 4\n  Panel 4\n  Panel 42\n end vqFrameTreeNode\n"
        "end vqFrameTree\n",
        nullptr);
    ASSERT_NE(mended, nullptr);
    EXPECT_TRUE(frames.applyLayout(*mended));
    EXPECT_NE(said.text().find("the panel 4 is placed twice"), std::string::npos);
    EXPECT_NE(said.text().find("the panel 42 does not exist"), std::string::npos);
    EXPECT_TRUE(frames.isPanelShown(4));
    EXPECT_FALSE(frames.isPanelShown(1));
    EXPECT_EQ(mended->root->panelIds.size(), 3u) << "the stored layout is left as it was read";
}

// A panel made hidden and unplaced, as a panel adopted after the frames took its holder comes.
class LatePanel : public vqPanelChild {
  public:
    LatePanel() : vqPanelChild(vqRect(0, 0, 50, 50), nullptr, "late", hiddenOptions()) { create(); }
    void updatePanel() override {}
    void refreshPanel() override {}

  private:
    static vqWindowOptions hiddenOptions() {
        vqWindowOptions options;
        options.visible = false;
        return options;
    }
};

TEST_F(FrameManagerWorkspaceTest, APanelAdoptedAfterTheFramesTookItsHolderIsShownAndPlacedAsTheirs) {
    // One holder that is its frame's selected tab and one behind another tab. The selected one
    // scrolls in no direction: a holder that scrolls places content by its content size, which
    // the late panel does not share with the placeholder.
    int selectedId = -1, behindId = -1;
    for (int index = 0; index < frames.panelCount(); ++index) {
        const int id = frames.panelIdAt(index);
        bool selected = false;
        ASSERT_TRUE(frames.getWorkspace()->findFrameWithPanel(frames.getPanelHolder(id, true),
                                                              &selected));
        const PanelType* type = findPanelType(programPanels(), id);
        if (!selected) behindId = id;
        else if (!type->horizontalBar && !type->verticalBar) selectedId = id;
    }
    ASSERT_GE(selectedId, 0);
    ASSERT_GE(behindId, 0);
    for (int id : {selectedId, behindId}) {
        SCOPED_TRACE(frames.panelTitle(id));
        vqPanelChild* original = frames.getPanel(id);
        vqRect originalPlace;
        original->getRect(originalPlace);
        const bool originalHidden = original->isHidden();

        frames.adoptPanel(id, std::make_unique<LatePanel>());
        vqPanelChild* late = frames.getPanel(id);
        ASSERT_NE(late, original);
        EXPECT_EQ(frames.getPanelHolder(id, true)->getContent(), late);
        EXPECT_EQ(late->getParent(), frames.getPanelHolder(id, true));
        EXPECT_EQ(late->isHidden(), originalHidden) << "shown as the frames showed the first";
        if (id != selectedId) continue;
        vqRect place;
        late->getRect(place);
        EXPECT_EQ(place, originalPlace) << "placed over the selected holder's area";
        EXPECT_GT(place.width(), 50);
    }
}

// A panel that keeps the document scene, as a view does, and notes its name and the scene it
// held when it is asked to drop it: the name is read from the scene, so a scene already freed
// shows under the address sanitizer.
class SceneHoldingPanel : public vqPanelChild {
  public:
    SceneHoldingPanel(std::vector<std::string>& order, const char* name)
        : vqPanelChild(vqRect(0, 0, 50, 50), nullptr, name), order_(order) {
        create();
    }
    void updatePanel() override {}
    void refreshPanel() override {}
    void releaseSceneReferences() override {
        order_.push_back(std::string(getName()) + (held ? std::string(" ") + held->getSceneName() : ""));
        held = nullptr;
    }
    SceneX* held = nullptr;

  private:
    std::vector<std::string>& order_;
};

TEST_F(FrameManagerWorkspaceTest, EveryPanelDropsTheSceneWhileItIsAliveChildrenBeforeParents) {
    OrvikSceneManager scenes;
    scenes.addReplacementListener(frames);
    std::vector<std::string> order;
    auto preview = std::make_unique<SceneHoldingPanel>(order, "preview");
    auto list = std::make_unique<SceneHoldingPanel>(order, "list");
    std::vector<SceneHoldingPanel*> panels = {preview.get(), list.get()};
    frames.adoptPanel(1, std::move(preview));
    frames.adoptPanel(15, std::move(list));
    // A child window of the preview: asked before the preview itself.
    SceneHoldingPanel inner(order, "inner");
    inner.setParent(frames.getPanel(1));
    panels.push_back(&inner);
    const auto holdDocument = [&] {
        for (SceneHoldingPanel* panel : panels) panel->held = scenes.getDocumentScene();
    };

    scenes.setDocument(std::make_unique<SceneX>("First"), nullptr);
    EXPECT_TRUE(order.empty()) << "no scene went";
    holdDocument();
    scenes.getDocumentScene()->announce(ChangeKind::selection);
    scenes.changes().deliver();
    EXPECT_TRUE(order.empty()) << "other changes leave the scene's holders alone";

    scenes.setDocument(std::make_unique<SceneX>("Second"), nullptr);
    ASSERT_EQ(order.size(), 3u);
    const auto at = [&](const std::string& name) { return std::find(order.begin(), order.end(), name); };
    EXPECT_LT(at("inner First"), at("preview First"));
    EXPECT_NE(at("list First"), order.end());

    // Closed the same way, at once: nothing waits for the announcement's delivery.
    order.clear();
    holdDocument();
    scenes.closeDocument(false, false);
    EXPECT_EQ(order.size(), 3u);
    EXPECT_NE(at("list Second"), order.end());
    inner.setParent(nullptr);
    // Closing the workspace lets the panels drop the scene before they go.
    order.clear();
    frames.destroyPanels();
    EXPECT_EQ(order, (std::vector<std::string>{"preview", "list"}));
    scenes.removeReplacementListener(frames);
}

}  // namespace frame_manager_test
