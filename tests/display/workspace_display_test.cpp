// The workspace on a real X display, driven with xdotool as a user drives it: a rail dragged
// 100 pixels, two tabs reordered, a tab dragged out to the right edge of the workspace, and a
// panel closed from its close box; after each gesture the window is compared with its reference.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/panels/vq_panel.h"
#include "app/panels/vq_placeholder_panel.h"
#include "app/command_lists/program_panels.h"
#include "app/shell/frame_manager.h"
#include "app/workspace/factory_layouts.h"
#include "app/workspace/vq_frame.h"
#include "app/workspace/vq_frame_holder_window.h"
#include "app/workspace/vq_frame_tree.h"
#include "app/workspace/vq_frame_window.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"
#include "platform/ui/window_geometry.h"
#include "tests/display/display_fixture.h"
#include "tests/support/reference_pictures.h"
#include "tests/test_folders.h"

namespace displaytest {
namespace {

const std::string kWorkspaceReferences = testDataFolder() + "/reference/workspace";
const std::string kWorkspaceScreenshots = screenshotFolder() + "/workspace";
// Text is drawn by the display's fonts: a few pixels of each label may differ.
constexpr refpictures::Tolerance kWorkspaceTolerance{24, 400};

class WorkspaceDisplayTest : public DisplayTest {
  protected:
    void TearDown() override {
        if (workspace) {
            workspace->getTree()->deleteRootNode();
            workspace->getTree()->deleteRetiredFrames();
            for (auto& holder : holders)
                holder.reset();
            workspace.reset();
        }
        DisplayTest::TearDown();
    }

    // A shown frame window of 800 x 500 at (100, 100) showing the standard layout.
    void openWorkspace() {
        vqFrameWindowOptions options;
        options.topLevel = true;
        options.mdiChild = false;
        options.visible = true;
        workspace = std::make_unique<vqFrameWindow>(vqRect(100, 100, 900, 600), nullptr,
                                                    "Workspace", options, nullptr);
        for (const PanelType& entry : programPanels()) {
            const int id = int(entry.id);
            holders[size_t(id)] = std::make_unique<vqPanel>(
                vqRect(0, 0, 100, 100), workspace->getHolder(), entry.title, id);
            holders[size_t(id)]->setContent(new vqPlaceholderPanel(
                workspace->getHolder(), entry.title, entry.contentWidth, entry.contentHeight));
        }
        std::unique_ptr<vqFrameTree> standard = makeFactoryLayout(0);
        ASSERT_NE(standard, nullptr);
        workspace->adoptTree(*standard, [this](int id) { return holders[size_t(id)].get(); });
        repaint();
    }

    void repaint() {
        settle();
        workspace->markTreeForRedraw();
        workspace->redrawMarked(true);
        settle();
    }

    vqFrameTreeNode& root() { return *workspace->getTree()->root; }
    // A press at one frame-local point, moves to another, the release there: each step a user's.
    void drag(vqFrame* frame, vqPoint from, vqPoint to) {
        const platform::Point a =
            platform::mapPoint(frame->getNativeHandle(), nullptr, {from.x, from.y});
        const platform::Point b =
            platform::mapPoint(frame->getNativeHandle(), nullptr, {to.x, to.y});
        user({"mousemove", std::to_string(a.x), std::to_string(a.y)});
        user({"mousedown", "1"});
        // Two steps, so that the drag is seen moving before it arrives.
        user({"mousemove", std::to_string((a.x + b.x) / 2 + 1), std::to_string((a.y + b.y) / 2)});
        user({"mousemove", std::to_string(b.x), std::to_string(b.y)});
        user({"mouseup", "1"});
        repaint();
    }
    void click(vqFrame* frame, vqPoint at) {
        const platform::Point a =
            platform::mapPoint(frame->getNativeHandle(), nullptr, {at.x, at.y});
        user({"mousemove", std::to_string(a.x), std::to_string(a.y)});
        user({"click", "1"});
        repaint();
    }
    int tabCenter(vqFrame* frame, int index) {
        int x = vqFrame::kBorder - frame->getTabScroll();
        for (int i = 0; i < index; ++i)
            x += frame->tabWidth(frame->getPanelAt(i)->getTabLabelWidth()) + vqFrame::kTabGap;
        return x + frame->tabWidth(frame->getPanelAt(index)->getTabLabelWidth()) / 2;
    }
    int tabRowMiddle(vqFrame* frame) { return frame->tabRowTop() + frame->tabHeight() / 2; }

    // What the workspace window shows, against the reference of that name.
    ::testing::AssertionResult showsReference(const std::string& name) {
        const platform::Rect shown = platform::windowRect(workspace->getNativeHandle());
        platform::Bitmap grabbed = platform::grabScreen(shown);
        refpictures::Picture picture;
        picture.width = grabbed.width();
        picture.height = grabbed.height();
        for (int y = 0; y < grabbed.height(); ++y) {
            for (int x = 0; x < grabbed.width(); ++x) {
                const platform::Rgb p = grabbed.pixel(x, y);
                picture.rgba.insert(picture.rgba.end(), {p.r, p.g, p.b, 255});
            }
        }
        return refpictures::matchesReferenceFile(picture,
                                                 kWorkspaceReferences + "/" + name + ".png", name,
                                                 kWorkspaceTolerance, kWorkspaceScreenshots);
    }

    std::unique_ptr<vqFrameWindow> workspace;
    std::array<std::unique_ptr<vqPanel>, kProgramPanelSlots> holders;
};

TEST_F(WorkspaceDisplayTest, DraggingTheColumnRailMovesBothColumnsByAHundredPixels) {
    openWorkspace();
    EXPECT_TRUE(showsReference("standard-layout"));
    vqFrame* topLeft = root().first->first->frame.get();
    vqFrame* topRight = root().second->first->frame.get();
    vqFrame* bottomLeft = root().first->second->frame.get();
    const vqRect left = tktest::placeInParent(topLeft);
    const vqRect right = tktest::placeInParent(topRight);
    const int edge = left.width() - 1;
    drag(topLeft, {edge, 150}, {edge + 100, 150});
    EXPECT_NEAR(tktest::placeInParent(topLeft).width(), left.width() + 100, 1);
    EXPECT_NEAR(tktest::placeInParent(bottomLeft).width(), left.width() + 100, 1);
    EXPECT_NEAR(tktest::placeInParent(topRight).width(), right.width() - 100, 1);
    EXPECT_EQ(tktest::placeInParent(topRight).right(), right.right()) << "the outer edge stays";
    EXPECT_TRUE(showsReference("rail-dragged"));
}

TEST_F(WorkspaceDisplayTest, DraggingATabAlongTheRowSwapsTwoTabs) {
    openWorkspace();
    vqFrame* frame = root().first->first->frame.get();  // 3D Preview, Output
    ASSERT_EQ(frame->panelCount(), 2);
    const int row = tabRowMiddle(frame);
    drag(frame, {tabCenter(frame, 1), row}, {tabCenter(frame, 0) - 10, row});
    EXPECT_EQ(frame->getPanelAt(0), holders[0].get()) << "Output first";
    EXPECT_EQ(frame->getPanelAt(1), holders[1].get());
    EXPECT_EQ(frame->getSelectedIndex(), 1) << "the 3D Preview stays selected";
    EXPECT_TRUE(showsReference("tabs-reordered"));
}

TEST_F(WorkspaceDisplayTest, ATabDraggedToTheRightEdgeGetsANewColumn) {
    openWorkspace();
    vqFrame* frame = root().first->first->frame.get();
    const int row = tabRowMiddle(frame);
    const vqRect r = tktest::placeInParent(frame);
    // To 2 pixels inside the frame holder's right edge, in the frame's own coordinates.
    const int edge = workspace->holderWidth() - 2 - r.left();
    drag(frame, {tabCenter(frame, 1), row}, {edge, 200});
    ASSERT_TRUE(root().isInner());
    EXPECT_EQ(root().splitDirection, kSplitSideBySide);
    ASSERT_TRUE(root().second->isLiveLeaf()) << "a new column on the right";
    vqFrame* column = root().second->frame.get();
    EXPECT_EQ(column->getPanelAt(0), holders[0].get());
    EXPECT_EQ(tktest::placeInParent(column).right(), workspace->getFramesArea().right());
    EXPECT_EQ(tktest::placeInParent(column).height(), workspace->getFramesArea().height());
    EXPECT_EQ(frame->panelCount(), 1);
    EXPECT_TRUE(showsReference("tab-dragged-out"));
}

TEST_F(WorkspaceDisplayTest, TheCloseBoxClosesTheSelectedPanelAndItReturnsToItsFrame) {
    openWorkspace();
    vqFrame* frame = root().first->first->frame.get();
    const int boxX = vqFrame::kBorder + 10 + 3;  // inside the close box of the first tab
    click(frame, {boxX, frame->tabRowTop() + 6 + 3});
    EXPECT_EQ(frame->panelCount(), 1);
    EXPECT_TRUE(holders[1]->isHidden());
    EXPECT_TRUE(showsReference("panel-closed"));
    workspace->insertPanel(holders[1].get());
    repaint();
    bool selected = false;
    EXPECT_TRUE(frame->findPanel(holders[1].get(), &selected));
    EXPECT_TRUE(selected);
    EXPECT_TRUE(showsReference("panel-reopened"));
}

}  // namespace
}  // namespace displaytest
