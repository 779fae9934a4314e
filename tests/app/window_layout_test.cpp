// The layout the frame manager keeps: where the workspace window is made on screens of other
// sizes, its block written and read back (window place, panel places, current layout, interface
// states), the layout shown again after another one, and the block's faulty lines.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/command_lists/program_panels.h"
#include "app/panels/orvik_3d_panel_ui_state.h"
#include "app/panels/vq_panel.h"
#include "app/shell/frame_manager.h"
#include "app/workspace/factory_layouts.h"
#include "app/workspace/vq_frame.h"
#include "app/workspace/vq_frame_tree.h"
#include "app/workspace/vq_frame_window.h"
#include "core/class_registration.h"
#include "core/command_io.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "platform/ui/resources.h"
#include "resources/product_resources.h"
#include "tests/app/app_test_fixture.h"
#include "toolkit/window/vq_window.h"

namespace window_layout_test {

// The frames' rectangles of the live layout, in pre-order.
std::vector<vqRect> frameRects(vqFrameWindow& window) {
    std::vector<vqRect> rects;
    for (vqFrame* frame : window.getTree()->frames()) {
        vqRect rect;
        frame->getRect(rect);
        rects.push_back(rect);
    }
    return rects;
}

// The manager's block as the settings block writes it.
std::string blockText(OrvikFrameManager& frames) {
    GlobalMemBlock block;
    MemCmdIO io(nullptr);
    io.setOutputBlock(&block);
    writeBlock(&frames, io);
    return std::string(static_cast<const char*>(block.data()), size_t(io.outputEnd()));
}

// A file's top level: its "begin OrvikFrameManager" hands the block to the manager.
class BlockRoot : public CommandEnabler {
  public:
    explicit BlockRoot(OrvikFrameManager& frames) : frames_(frames) {
        registerOncePerClass(this, &BlockRoot::registerKeywords);
    }
    int writeCommands(CommandIO&) override { return 0; }
    CommandTable* getCommandTable() override { return classCommandTable<BlockRoot>(); }
    const char* getClassName() override { return "BlockRoot"; }

  private:
    void registerKeywords() { registerCommand(this, "begin", &readBegin); }
    static int readBegin(CommandIO& io, BlockRoot& root) {
        char name[64];
        if (io.readToken(name, int(sizeof name)) < 0) return -1;
        return io.pushTarget(&root.frames_);
    }
    OrvikFrameManager& frames_;
};

// Reads the text into the manager; the first failing command's result, and what was reported.
int readBlock(OrvikFrameManager& frames, const std::string& text, std::string* said = nullptr) {
    BlockRoot root(frames);
    MemCmdIO io(&root);
    io.setInputBytes(text.data(), int64_t(text.size()));
    return runCommands(io, 0, [said](const char* note) {
        if (said) *said += std::string(note) + "\n";
    });
}

TEST(WindowPlaceTest, TheStoredPlaceIsScaledToTheScreenItIsShownOn) {
    struct Case {
        const char* what;
        int origWidth, origHeight;
        OrvikFrameManager::WindowPlace stored;
        int screenWidth, screenHeight;
        vqRect expected;
    };
    const Case kCases[] = {
        {"a smaller screen keeps the proportions", 1920, 1200, {100, 50, 1000, 800}, 1280, 800,
         vqRect(66, 33, 66 + 666, 33 + 533)},
        {"the same screen keeps the place", 1280, 1024, {10, 20, 900, 700}, 1280, 1024,
         vqRect(10, 20, 910, 720)},
        {"a place beyond any screen gives the first start's", 1920, 1200, {20000, 10, 800, 600},
         1280, 800, vqRect(16, 16, 16 + 720, 16 + 383)},
        {"a window too small gives the first start's", 1280, 1024, {0, 0, 99, 500}, 1280, 1024,
         vqRect(25, 25, 25 + 1080, 25 + 799)},
        {"an unknown screen size scales nothing", 0, 0, {40, 40, 600, 400}, 1920, 1080,
         vqRect(40, 40, 640, 440)},
    };
    for (const Case& c : kCases) {
        OrvikFrameManager frames{programPanels()};
        frames.setOrigScreenSize(c.origWidth, c.origHeight);
        const int place[4] = {c.stored.x, c.stored.y, c.stored.width, c.stored.height};
        frames.storeWindowLocation(place);
        const vqRect rect = frames.computeWindowRect(c.screenWidth, c.screenHeight);
        EXPECT_EQ(rect, c.expected) << c.what;
    }
}

class WindowLayoutTest : public apptest::HeadlessLayerTest {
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
    vqFrameWindow& workspace() { return *frames.getWorkspace(); }

    std::unique_ptr<apptest::FrameAndClient> windows;
    OrvikFrameManager frames{programPanels()};
};

TEST_F(WindowLayoutTest, TheBlockBringsBackTheLayoutAsItWasLeft) {
    // The animation layout with its top row's rail moved: not a layout any file holds.
    std::unique_ptr<vqFrameTree> animation = makeFactoryLayout(2);
    ASSERT_TRUE(frames.applyLayout(*animation));
    vqFrameTreeNode* root = workspace().getTree()->root.get();
    ASSERT_TRUE(root && root->first);
    root->first->splitAmount -= 60;
    workspace().layoutAll();
    const std::vector<vqRect> left = frameRects(workspace());
    workspace().moveTo(40, 30);
    auto* record = dynamic_cast<Orvik3DPanelUIState*>(frames.uiState(1));
    ASSERT_NE(record, nullptr);
    record->showFloor = false;
    record->viewQuality = 0;

    frames.recordCurrentLayout(nullptr);
    const OrvikFrameManager::WindowPlace place = frames.storedLocation();
    const double timeline[4] = {frames.panelPlace(2)[0], frames.panelPlace(2)[1],
                                frames.panelPlace(2)[2], frames.panelPlace(2)[3]};
    const std::string text = blockText(frames);
    EXPECT_EQ(text.rfind("begin OrvikFrameManager\n", 0), 0u) << text;
    EXPECT_NE(text.find("begin Orvik3DPanelUIState"), std::string::npos);

    // Another layout, another place and other states; then the block is read again.
    std::unique_ptr<vqFrameTree> standard = makeFactoryLayout(0);
    frames.applyLayout(*standard);
    ASSERT_NE(frameRects(workspace()), left);
    const int elsewhere[4] = {300, 200, 500, 400};
    frames.storeWindowLocation(elsewhere);
    record->showFloor = true;
    record->viewQuality = 2;
    ASSERT_EQ(readBlock(frames, text), 0);

    EXPECT_EQ(frames.storedLocation(), place);
    // Places are written with six significant digits.
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(frames.panelPlace(2)[i], timeline[i], 1e-5) << i;
    EXPECT_FALSE(record->showFloor);
    EXPECT_EQ(record->viewQuality, 0);
    frames.ensureLayout();
    EXPECT_EQ(frameRects(workspace()), left);
    frames.applyWindowLocation();
    frames.storeWindowLocation(nullptr);
    EXPECT_EQ(frames.storedLocation(), place);
}

TEST_F(WindowLayoutTest, FaultyLinesAreRefusedOrLeaveTheirValues) {
    // Panel 3's place starts as (0, 0, 1, 1).
    struct Case {
        const char* line;
        int result;
        int panel;
        double place[4];
    };
    const Case kCases[] = {
        {"PanelLocation 3  -0.5 0 1 1\n", 0, 3, {0, 0, 0, 0}},
        {"PanelLocation 4  0.1 0.2 0.3 0.4\n", 0, 4, {0.1, 0.2, 0.3, 0.4}},
        {"PanelLocation 42  0.1 0.2 0.3 0.4\n", 0, 5, {0, 0, 1, 1}},
        {"PanelLocation 6  0.1 x 0.3 0.4\n", 0, 6, {0, 0, 1, 1}},
        {"begin SomethingElse\nend SomethingElse\n", -1, 7, {0, 0, 1, 1}},
        {"end SomethingElse\n", -1, 8, {0, 0, 1, 1}},
    };
    for (const Case& c : kCases) {
        OrvikFrameManager fresh{programPanels()};
        const std::string text = std::string("begin OrvikFrameManager\n") + c.line;
        EXPECT_EQ(readBlock(fresh, text), c.result) << c.line;
        for (int i = 0; i < 4; ++i)
            EXPECT_DOUBLE_EQ(fresh.panelPlace(c.panel)[i], c.place[i]) << c.line << i;
    }
    // A window place that cannot be read is kept as it was.
    OrvikFrameManager fresh{programPanels()};
    const OrvikFrameManager::WindowPlace before = fresh.storedLocation();
    EXPECT_EQ(readBlock(fresh, "begin OrvikFrameManager\nWindowLocation 1 2 x 4\nend "
                               "OrvikFrameManager\n"),
              0);
    EXPECT_EQ(fresh.storedLocation(), before);
}

TEST_F(WindowLayoutTest, ACurrentLayoutInTheBlockReplacesTheOneKeptAndWorkspacesJoinTheirLists) {
    frames.recordCurrentLayout(nullptr);
    std::unique_ptr<vqFrameTree> current = makeFactoryLayout(1);
    current->setName("Read");
    current->treeType = vqFrameTree::kCurrent;
    std::unique_ptr<vqFrameTree> user = makeFactoryLayout(2);
    user->setName("Mine");
    user->treeType = vqFrameTree::kUser;
    const std::string text = "begin OrvikFrameManager\n" + writeFrameTreeText(*current) +
                             writeFrameTreeText(*user) + "end OrvikFrameManager\n";
    const int usersBefore = frames.workspaces().userCount();
    ASSERT_EQ(readBlock(frames, text), 0);
    ASSERT_NE(frames.currentLayout(), nullptr);
    EXPECT_STREQ(frames.currentLayout()->name.c_str(), "Read");
    EXPECT_EQ(frames.workspaces().userCount(), usersBefore + 1);
    EXPECT_EQ(frames.workspaces().findUser("Mine"), usersBefore);
    // Shown, the layout read is the live one: the modelling layout's four frames.
    frames.ensureLayout();
    EXPECT_EQ(workspace().getTree()->frames().size(), 4u);
}

}  // namespace window_layout_test
