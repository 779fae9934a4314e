// The workspace frame and the frame window under the mouse: tab measures and the scroller, the
// selection as panels come and go, tabs reordered by dragging, the close box, drop zones, tabs
// dragged out onto frames and onto the outer edge, and rails dragged by a frame's edge.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/workspace_fixture.h"

namespace {

using workspacetest::mouseAt;
using workspacetest::WorkspaceTest;

constexpr int kTabRowY = 12;  // inside the tab row when the tabs fit (rows 5 to 21)

class WorkspaceFrameTest : public WorkspaceTest {
  protected:
    // The left edge of each tab of the frame, from the tab row's start.
    std::vector<int> tabStarts(vqFrame* frame) {
        std::vector<int> starts;
        int x = vqFrame::kBorder - frame->getTabScroll();
        for (int i = 0; i < frame->panelCount(); ++i) {
            starts.push_back(x);
            x += frame->tabWidth(frame->getPanelAt(i)->getTabLabelWidth()) + vqFrame::kTabGap;
        }
        return starts;
    }
    int tabWidthOf(vqFrame* frame, int index) {
        return frame->tabWidth(frame->getPanelAt(index)->getTabLabelWidth());
    }
    std::vector<int> idsOf(vqFrame* frame) {
        std::vector<int> ids;
        for (int i = 0; i < frame->panelCount(); ++i)
            ids.push_back(frame->getPanelAt(i)->getPanelId());
        return ids;
    }
    // Presses tab `from` in its middle and moves to x in the tab row.
    void dragTabAlongRow(vqFrame* frame, int from, std::initializer_list<int> xs) {
        const int start = tabStarts(frame)[size_t(from)] + tabWidthOf(frame, from) / 2;
        vqEvent down = mouseAt(start, kTabRowY);
        frame->onMouseDown(down);
        for (int x : xs) {
            vqEvent move = mouseAt(x, kTabRowY);
            frame->onMouseMove(move);
        }
    }
    void release(vqFrame* frame, int x, int y) {
        vqEvent up = mouseAt(x, y);
        frame->onMouseUp(up);
    }
};

TEST_F(WorkspaceFrameTest, TabsAreTheirLabelAnd34PixelsAndTheScrollerAppearsOnePixelShort) {
    openWindow(1000, 400);
    vqFrame* frame = singleFrame({4, 5, 6});
    int total = 2;  // the gaps
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(tabWidthOf(frame, i), frame->getPanelAt(i)->getTabLabelWidth() + 34);
        total += tabWidthOf(frame, i);
    }
    EXPECT_EQ(frame->measureTabs(), total);
    struct Case {
        int width;
        bool overflow;
        int tabRowTop;
        int contentTop;
    };
    for (const Case& c : {Case{total + 6, false, 5, 21}, Case{total + 5, true, 13, 29}}) {
        SCOPED_TRACE(c.width);
        frame->setFrameRect(vqRect(4, 4, 4 + c.width, 300));
        EXPECT_EQ(frame->tabsOverflow(), c.overflow);
        EXPECT_EQ(frame->tabRowTop(), c.tabRowTop);
        EXPECT_EQ(tktest::placeInParent(frame->getPanelAt(0)).top(), c.contentTop)
            << "the panels sit below";
        EXPECT_EQ(tktest::placeInParent(frame->getPanelAt(0)).left(), 3);
    }
    // The thumb is never narrower than its pictures allow, however many tabs there are.
    for (int id : {7, 8, 9, 10, 11, 12, 14, 15})
        frame->addPanel(holder(id), false);
    frame->setFrameRect(vqRect(4, 4, 54, 300));
    EXPECT_TRUE(frame->tabsOverflow());
    EXPECT_EQ(frame->getThumbWidth(), 37);
    // Selecting the last tab scrolls it into view.
    frame->selectPanel(frame->panelCount() - 1, true);
    EXPECT_GT(frame->getTabScroll(), 0);
    EXPECT_EQ(frame->getThumbPos(), 50 - 6 - 37);
}

TEST_F(WorkspaceFrameTest, RemovingPanelsKeepsTheSelectionAtItsPosition) {
    openWindow(1000, 400);
    struct Case {
        int selected, removed;
        int selectedAfter;
        std::vector<int> idsAfter;
    };
    const Case kCases[] = {
        {1, 1, 1, {4, 6}},  // the panel moving into the position is selected
        {2, 2, 1, {4, 5}},  // the last removed: the new last
        {1, 0, 1, {5, 6}},  // one before the selected: the one taking its position
        {0, 2, 0, {4, 5}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.selected) + " remove " + std::to_string(c.removed));
        openWindow(1000, 400);
        vqFrame* frame = singleFrame({4, 5, 6});
        frame->selectPanel(c.selected, false);
        vqPanel* removed = frame->removePanelAt(c.removed);
        ASSERT_NE(removed, nullptr);
        EXPECT_TRUE(removed->isHidden());
        EXPECT_EQ(removed->getParent(), window->getHolder()) << "parked in the holder";
        EXPECT_EQ(frame->getSelectedIndex(), c.selectedAfter);
        EXPECT_EQ(idsOf(frame), c.idsAfter);
        for (int i = 0; i < frame->panelCount(); ++i)
            EXPECT_EQ(frame->getPanelAt(i)->isHidden(), i != c.selectedAfter) << i;
    }
    openWindow(1000, 400);
    vqFrame* frame = singleFrame({4, 5, 6});
    EXPECT_EQ(frame->removePanelAt(3), nullptr);
    EXPECT_EQ(frame->removePanelAt(-1), nullptr);
    while (frame->panelCount() > 0)
        frame->removePanelAt(0);
    EXPECT_EQ(frame->getSelectedIndex(), -1);
}

TEST_F(WorkspaceFrameTest, DraggingATabAlongTheRowReordersItAndKeepsTheSelectedPanel) {
    openWindow(1000, 400);
    vqFrame* frame = singleFrame({4, 5, 6});
    frame->selectPanel(1, false);
    // Tab 0 onto the right half of the last tab, then back onto the left half of the second.
    std::vector<int> starts = tabStarts(frame);
    dragTabAlongRow(frame, 0, {starts[2] + tabWidthOf(frame, 2) * 3 / 4});
    EXPECT_TRUE(frame->isReordering());
    EXPECT_EQ(idsOf(frame), (std::vector<int>{5, 6, 4}));
    EXPECT_EQ(frame->getSelectedIndex(), 0) << "still the panel selected before";
    EXPECT_EQ(frame->getPressedIndex(), 2);
    EXPECT_EQ(frame->getHighlightZone(), vqFrame::kTabHighlight);
    starts = tabStarts(frame);
    vqEvent back = mouseAt(starts[0] + 2, kTabRowY);
    frame->onMouseMove(back);
    EXPECT_EQ(idsOf(frame), (std::vector<int>{4, 5, 6}));
    release(frame, starts[0] + 2, kTabRowY);
    EXPECT_EQ(frame->getHighlightZone(), vqFrame::kNoHighlight);
    EXPECT_FALSE(frame->isReordering());

    // With the last selected, the first dragged onto its left half lands just before it.
    frame->selectPanel(2, false);
    starts = tabStarts(frame);
    dragTabAlongRow(frame, 0, {starts[2] + 3});
    EXPECT_EQ(idsOf(frame), (std::vector<int>{5, 4, 6}));
    EXPECT_EQ(frame->getSelectedIndex(), 2);
    EXPECT_EQ(frame->getPressedIndex(), 1);
    release(frame, starts[2] + 3, kTabRowY);
}

TEST_F(WorkspaceFrameTest, AClickSelectsATabAndTheCloseBoxClosesOnlyWhenReleasedOverIt) {
    openWindow(1000, 400);
    vqFrame* frame = singleFrame({4, 5});
    tree().splitNode(4, tree().root.get(), holder(6), 0.5);
    vqFrame* right = tree().root->second->frame.get();
    std::vector<int> starts = tabStarts(frame);
    // A click on the second tab selects it.
    vqEvent down = mouseAt(starts[1] + 30, kTabRowY);
    frame->onMouseDown(down);
    release(frame, starts[1] + 30, kTabRowY);
    EXPECT_EQ(frame->getSelectedIndex(), 1);

    // The close box of the selected tab: 10 pixels in, rows 11 to 17. A press there dragged away
    // drags no tab and closes nothing.
    const int boxX = starts[1] + 12;
    const int boxY = 5 + 6 + 2;
    down = mouseAt(boxX, boxY);
    frame->onMouseDown(down);
    vqEvent away = mouseAt(boxX, 200);
    frame->onMouseMove(away);
    EXPECT_FALSE(frame->isDraggingOut());
    release(frame, boxX, 200);
    EXPECT_EQ(frame->panelCount(), 2);
    down = mouseAt(boxX, boxY);
    frame->onMouseDown(down);
    release(frame, boxX, boxY);
    EXPECT_EQ(idsOf(frame), (std::vector<int>{4}));
    EXPECT_TRUE(holder(5)->isHidden());

    // Closing the only tab of a frame removes the frame; its neighbour takes the area.
    const int rightBox = tabStarts(right)[0] + 12;
    down = mouseAt(rightBox, boxY);
    right->onMouseDown(down);
    release(right, rightBox, boxY);
    ASSERT_TRUE(tree().root->isLeaf());
    EXPECT_EQ(tree().root->frame.get(), frame);
    EXPECT_EQ(tktest::placeInParent(frame), window->getFramesArea());
}

TEST_F(WorkspaceFrameTest, DropZonesAreTheEdgeStripsAndOnOtherFramesTheWholeFrame) {
    openWindow(812, 424);  // area (4, 4) to (808, 400)
    vqFrame* source = singleFrame({4, 5});
    tree().splitNode(4, tree().root.get(), holder(6), 0.5);
    vqFrame* other = tree().root->second->frame.get();
    const vqRect r = tktest::placeInParent(other);  // (406, 4, 808, 400)
    struct Case {
        int dx, dy, zone;
    };
    const Case kCases[] = {
        {0, 100, vqFrame::kLeftZone},
        {3, 100, vqFrame::kLeftZone},
        {4, 100, vqFrame::kTabZone},
        {r.width() - 3, 100, vqFrame::kRightZone},
        {r.width() - 4, 100, vqFrame::kTabZone},
        {100, 0, vqFrame::kTopZone},
        {100, 3, vqFrame::kTopZone},
        {100, r.height() - 1, vqFrame::kBottomZone},
        {100, 100, vqFrame::kTabZone},
        {r.width(), 100, vqFrame::kNoZone},
        {-1, 100, vqFrame::kNoZone},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(other->dropZoneAt(vqPoint(r.left() + c.dx, r.top() + c.dy)), c.zone)
            << c.dx << ", " << c.dy;
    // The frame a tab is dragged from offers only its edges.
    const int start = tabStarts(source)[1] + 20;
    vqEvent down = mouseAt(start, kTabRowY);
    source->onMouseDown(down);
    vqEvent still = mouseAt(start, 200);
    source->onMouseMove(still);
    EXPECT_FALSE(source->isDraggingOut()) << "no drag while x stays where the press was";
    vqEvent out = mouseAt(start + 1, 200);
    source->onMouseMove(out);
    ASSERT_TRUE(source->isDraggingOut());
    EXPECT_EQ(source->dropZoneAt(vqPoint(100, 100)), vqFrame::kNoZone);
    EXPECT_EQ(source->dropZoneAt(vqPoint(5, 100)), vqFrame::kLeftZone);
    release(source, start, 200);  // dropped on its own middle: nothing moves
    EXPECT_EQ(idsOf(source), (std::vector<int>{4, 5}));
}

TEST_F(WorkspaceFrameTest, ATabDroppedOnAFrameOrItsEdgeMovesOrSplitsAndTheEmptiedFrameGoes) {
    openWindow(812, 424);
    vqFrame* source = singleFrame({4, 5});
    tree().splitNode(4, tree().root.get(), holder(6), 0.5);
    vqFrame* other = tree().root->second->frame.get();
    const vqRect r = tktest::placeInParent(other);
    const vqRect s = tktest::placeInParent(source);
    // Tab 1 of the left frame dropped in the middle of the right frame: a new tab there.
    const int start = tabStarts(source)[1] + 20;
    vqEvent down = mouseAt(start, kTabRowY);
    source->onMouseDown(down);
    vqEvent over = mouseAt(r.left() + 100 - s.left(), 200);
    source->onMouseMove(over);
    EXPECT_EQ(other->getHighlightZone(), vqFrame::kTabHighlight);
    release(source, r.left() + 100 - s.left(), 200);
    EXPECT_EQ(idsOf(other), (std::vector<int>{6, 5}));
    EXPECT_EQ(other->getSelectedIndex(), 1);
    EXPECT_EQ(other->getHighlightZone(), vqFrame::kNoHighlight);

    // The last tab of the left frame dropped on the right frame's bottom edge: that frame splits,
    // the left frame goes and the split takes the whole area.
    const int last = tabStarts(source)[0] + 20;
    down = mouseAt(last, kTabRowY);
    source->onMouseDown(down);
    const int bottomX = r.left() + 50 - s.left();
    const int bottomY = r.bottom() - 2 - s.top();
    vqEvent edge = mouseAt(bottomX, bottomY);
    source->onMouseMove(edge);
    EXPECT_EQ(other->getHighlightZone(), vqFrame::kBottomHighlight);
    release(source, bottomX, bottomY);
    vqFrameTreeNode* root = tree().root.get();
    ASSERT_TRUE(root->isInner());
    EXPECT_EQ(root->splitDirection, kSplitStacked);
    EXPECT_EQ(root->frameRect, window->getFramesArea());
    EXPECT_EQ(root->second->frame->getPanelAt(0), holder(4));
    EXPECT_EQ(root->first->frame.get(), other);
    EXPECT_EQ(tktest::placeInParent(other).width(), window->getFramesArea().width());
    EXPECT_EQ(tree().retiredFrameCount(), 1) << "deleted at the next paint";
}

TEST_F(WorkspaceFrameTest, ATabDraggedToTheOuterEdgeGetsAFullHeightColumnSizedToItsContent) {
    openWindow(1280, 800);  // area 1272 x 772
    vqFrame* frame = singleFrame({1, 4});
    const int start = tabStarts(frame)[1] + 20;
    vqEvent down = mouseAt(start, kTabRowY);
    frame->onMouseDown(down);
    const int edgeX = window->holderWidth() - 2 - tktest::placeInParent(frame).left();
    vqEvent out = mouseAt(edgeX, 300);
    frame->onMouseMove(out);
    EXPECT_EQ(window->getOuterEdge(), 3);
    release(frame, edgeX, 300);
    EXPECT_EQ(window->getOuterEdge(), 0);
    vqFrameTreeNode* root = tree().root.get();
    ASSERT_TRUE(root->isInner());
    EXPECT_EQ(root->splitDirection, kSplitSideBySide);
    vqFrame* column = root->second->frame.get();
    EXPECT_EQ(column->getPanelAt(0), holder(4));
    // Object Controls is 336 wide: its column is the content and 8 pixels.
    const vqRect placed = tktest::placeInParent(column);
    EXPECT_NEAR(placed.width(), 344, 1);
    EXPECT_EQ(placed.top(), 4);
    EXPECT_EQ(placed.bottom(), 776);
    EXPECT_EQ(placed.right(), 1276);
    EXPECT_EQ(idsOf(frame), (std::vector<int>{1}));

    // A frame window too narrow for a second column says so and changes nothing.
    openWindow(100, 300);
    vqFrame* narrow = singleFrame({1, 4});
    const int tab = tabStarts(narrow)[0] + 5;
    ASSERT_TRUE(narrow->tabsOverflow());
    down = mouseAt(tab, narrow->tabRowTop() + 4);  // below the scroller band
    narrow->onMouseDown(down);
    vqEvent left = mouseAt(-2, 150);
    narrow->onMouseMove(left);
    EXPECT_EQ(window->getOuterEdge(), 2);
    release(narrow, -2, 150);
    EXPECT_TRUE(tree().root->isLeaf());
    EXPECT_EQ(narrow->panelCount(), 2);
    ASSERT_FALSE(shell.messages.empty());
    EXPECT_EQ(shell.messages.back(), kNoRoomToSplitText);
}

TEST_F(WorkspaceFrameTest, DraggingAFramesInnerEdgeMovesTheRailAndTheOuterEdgeStaysFixed) {
    openWindow(812, 424);
    vqFrame* left = singleFrame({4});
    tree().splitNode(4, tree().root.get(), holder(6), 0.5);
    vqFrame* right = tree().root->second->frame.get();
    const vqRect leftBefore = tktest::placeInParent(left);
    const vqRect rightBefore = tktest::placeInParent(right);
    const int edgeX = leftBefore.width() - 1;
    vqEvent down = mouseAt(edgeX, 200);
    left->onMouseDown(down);
    vqEvent move = mouseAt(edgeX + 100, 200);
    left->onMouseMove(move);
    release(left, edgeX + 100, 200);
    EXPECT_EQ(tktest::placeInParent(left).width(), leftBefore.width() + 100);
    EXPECT_EQ(tktest::placeInParent(right).width(), rightBefore.width() - 100);
    EXPECT_EQ(tktest::placeInParent(right).left(), rightBefore.left() + 100);

    // The right frame's left edge dragged far left stops at the left frame's least width.
    down = mouseAt(1, 200);
    right->onMouseDown(down);
    vqEvent far = mouseAt(-2000, 200);
    right->onMouseMove(far);
    release(right, -2000, 200);
    EXPECT_EQ(tktest::placeInParent(left).width(), MinFrameWidth);

    // The outer left edge of the workspace grabs nothing.
    const vqRect before = tktest::placeInParent(left);
    down = mouseAt(1, 200);
    left->onMouseDown(down);
    vqEvent drag = mouseAt(60, 200);
    left->onMouseMove(drag);
    release(left, 60, 200);
    EXPECT_EQ(tktest::placeInParent(left), before);
}

}  // namespace
