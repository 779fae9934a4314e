// The frame tree: its keyword block read and written, the factory layouts fitted to windows of
// three sizes, damaged layouts mended or refused, splits and removals of frames, and the rails:
// found under the pointer, pushed, clamped at the least frame sizes, and refitted on resize.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "app/workspace/layout_repair.h"
#include "core/diagnostics.h"
#include "tests/app/workspace_fixture.h"

namespace {

using workspacetest::describe;
using workspacetest::WorkspaceTest;

// The stored two-frame button workspace, as the writer emits it.
const std::string kButtonWorkspaceText = R"(begin vqFrameTree
 Name "Button 1"
 TreeType "Button"
 ThreeDPanelViewType "Two Vertical"
 ThreeDPanelHorizSplit 0.5
 ThreeDPanelVertSplit 0.5
 ThreeDPanelCamera1 "dflt_cam"
 ThreeDPanelCamera2 "dflt_cam"
 ThreeDPanelCamera3 "dflt_cam"
 ThreeDPanelCamera4 "dflt_cam"
 begin vqFrameTreeNode
  SplitDirection 1
  FrameRect 4 4 796 556
  SplitAmount 600
  begin vqFrameTreeNode
   SplitDirection 0
   FrameRect 4 4 604 556
   SplitAmount 300
   Panel 1
   SelectedPanel 0
  end vqFrameTreeNode
  begin vqFrameTreeNode
   SplitDirection 0
   FrameRect 604 4 796 556
   SplitAmount 96
   Panel 4
   Panel 5
   SelectedPanel 1
  end vqFrameTreeNode
 end vqFrameTreeNode
end vqFrameTree
)";

// A tree's block with the given root node lines (indented by the test as the writer would).
std::string treeWithRoot(const std::string& rootLines) {
    return "begin vqFrameTree\n Name \"Damaged\"\n TreeType \"User\"\n" + rootLines +
           "end vqFrameTree\n";
}

std::string leafLines(const char* rect, const std::string& panels, const char* indent = " ") {
    const std::string in = indent;
    return in + "begin vqFrameTreeNode\n" + in + " SplitDirection 0\n" + in + " FrameRect " + rect +
           "\n" + in + " SplitAmount 0\n" + panels + in + "end vqFrameTreeNode\n";
}

std::vector<vqFrameTreeNode*> leavesOf(vqFrameTree& tree) {
    std::vector<vqFrameTreeNode*> leaves;
    tree.root->visitPreOrder([&](vqFrameTreeNode& node) {
        if (node.isLeaf()) leaves.push_back(&node);
        return true;
    });
    return leaves;
}

// ---------------------------------------------------------------------------- keyword block

TEST(FrameTreeKeywords, TheButtonWorkspaceReadsIntoItsFieldsAndWritesBackTheSameText) {
    std::string message;
    std::unique_ptr<vqFrameTree> tree = readFrameTreeText(kButtonWorkspaceText, &message);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(message, "");
    EXPECT_STREQ(tree->name.c_str(), "Button 1");
    EXPECT_EQ(tree->treeType, vqFrameTree::kButton);
    EXPECT_EQ(tree->threeDPanelViewType, 2);
    EXPECT_STREQ(tree->threeDPanelCameras[3].c_str(), "dflt_cam");
    ASSERT_NE(tree->root, nullptr);
    EXPECT_EQ(tree->root->splitDirection, kSplitSideBySide);
    EXPECT_EQ(tree->root->splitAmount, 600);
    ASSERT_TRUE(tree->root->first && tree->root->second);
    EXPECT_EQ(tree->root->second->panelIds, (std::vector<int>{4, 5}));
    EXPECT_EQ(tree->root->second->selectedPanel, 1);
    EXPECT_EQ(tree->root->second->frameRect, vqRect(604, 4, 796, 556));
    EXPECT_EQ(writeFrameTreeText(*tree), kButtonWorkspaceText);
}

TEST(FrameTreeKeywords, ValuesOutsideTheirWordsAndNumbersReadAsTheFormatSays) {
    const std::string text = treeWithRoot(
        " ThreeDPanelViewType \"Undefined\"\n ThreeDPanelHorizSplit 0.333333333\n"
        " begin vqFrameTreeNode\n  SplitDirection on\n  FrameRect 4 4 404 304\n"
        "  SplitAmount -7\n"
        "  begin vqFrameTreeNode\n   FrameRect 4 4 4 304\n  end vqFrameTreeNode\n"
        "  begin vqFrameTreeNode\n   FrameRect 4 4 404 304\n  end vqFrameTreeNode\n"
        " end vqFrameTreeNode\n");
    std::unique_ptr<vqFrameTree> tree = readFrameTreeText(text, nullptr);
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->root->splitDirection, kSplitSideBySide) << "\"on\" is 1";
    EXPECT_EQ(tree->root->splitAmount, 0) << "a negative amount is 0";
    EXPECT_EQ(tree->threeDPanelViewType, 0);
    const std::string written = writeFrameTreeText(*tree);
    EXPECT_NE(written.find("ThreeDPanelViewType \"Undefined\"\n"), std::string::npos);
    EXPECT_NE(written.find("ThreeDPanelHorizSplit 0.333333\n"), std::string::npos);
    EXPECT_NE(written.find("ThreeDPanelVertSplit 0.5\n"), std::string::npos);

    struct TypeCase {
        const char* word;
        int type;
    };
    for (const TypeCase& c : {TypeCase{"System", 1}, TypeCase{"Sytem", 0}, TypeCase{"user", 0},
                              TypeCase{"Button", 3}, TypeCase{"Current", 0}}) {
        const std::string typed =
            "begin vqFrameTree\n TreeType \"" + std::string(c.word) + "\"\nend vqFrameTree\n";
        std::unique_ptr<vqFrameTree> read = readFrameTreeText(typed, nullptr);
        ASSERT_NE(read, nullptr) << c.word;
        EXPECT_EQ(read->treeType, c.type) << c.word;
        EXPECT_EQ(read->root, nullptr) << "a tree without a root block has none";
        // Nine keyword lines and no node block.
        const std::string again = writeFrameTreeText(*read);
        EXPECT_EQ(std::count(again.begin(), again.end(), '\n'), 11) << again;
    }
}

TEST(FrameTreeKeywords, BlocksTheFormatHasNoPlaceForAreRefusedWithoutLosingWhatWasRead) {
    struct Case {
        const char* what;
        std::string text;
        const char* said;
    };
    const std::string twoChildren = leafLines("4 4 104 304", "   Panel 1\n", "  ") +
                                    leafLines("104 4 404 304", "   Panel 2\n", "  ");
    const Case cases[] = {
        {"a third child",
         treeWithRoot(" begin vqFrameTreeNode\n  SplitDirection 1\n  FrameRect 4 4 404 304\n"
                      "  SplitAmount 100\n" +
                      twoChildren + leafLines("4 4 404 304", "   Panel 3\n", "  ") +
                      " end vqFrameTreeNode\n"),
         "more than two children"},
        {"a second root",
         treeWithRoot(leafLines("4 4 404 304", "  Panel 1\n") +
                      leafLines("4 4 404 304", "  Panel 2\n")),
         "second root"},
        {"an unknown keyword", treeWithRoot(leafLines("4 4 404 304", "  Colour 3 4\n  Panel 1\n")),
         "Colour"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string message;
        std::unique_ptr<vqFrameTree> tree = readFrameTreeText(c.text, &message);
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(tree->root, nullptr);
        EXPECT_NE(message.find(c.said), std::string::npos) << message;
        // What came before the fault is kept: the first child, or the first root, whole.
        vqFrameTreeNode* kept = tree->root->isInner() ? tree->root->first.get() : tree->root.get();
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->panelIds, (std::vector<int>{1}));
        if (tree->root->isInner()) {
            EXPECT_EQ(tree->root->second->panelIds, (std::vector<int>{2}));
        }
    }
}

// ---------------------------------------------------------------------------- factory layouts

class FactoryLayoutTest : public WorkspaceTest {};

TEST_F(FactoryLayoutTest, EveryFactoryLayoutReadsWritesBackAndTilesWindowsOfThreeSizes) {
    struct Size {
        int width, height;
    };
    const Size kSizes[] = {{800, 600}, {1280, 800}, {1920, 1080}};
    ASSERT_GE(factoryLayoutCount(), 3);
    for (int index = 0; index < factoryLayoutCount(); ++index) {
        const FactoryLayout& factory = *factoryLayout(index);
        SCOPED_TRACE(factory.name);
        std::string message;
        std::unique_ptr<vqFrameTree> layout = readFrameTreeText(factory.text, &message);
        ASSERT_NE(layout, nullptr);
        EXPECT_EQ(message, "");
        EXPECT_EQ(writeFrameTreeText(*layout), factory.text);
        LayoutReport report;
        EXPECT_TRUE(repairFrameTree(
            *layout, vqRect(4, 4, 796, 556),
            [](int id) { return findPanelType(programPanels(), id) != nullptr; }, report));
        EXPECT_EQ(report.text, "") << "a factory layout needs no mending";

        for (const Size& size : kSizes) {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
            showLayout(*layout, size.width, size.height);
            const vqRect area(4, 4, size.width - 4,
                              size.height - vqFrameWindow::kBottomBarHeight - 4);
            EXPECT_EQ(window->getFramesArea(), area);
            int64_t covered = 0;
            std::set<int> placed;
            for (vqFrameTreeNode* leaf : leavesOf(tree())) {
                ASSERT_NE(leaf->frame, nullptr) << "every leaf is a frame";
                const vqRect r = tktest::placeInParent(leaf->frame.get());
                EXPECT_EQ(r, leaf->frameRect) << describe(r);
                EXPECT_GE(r.width(), MinFrameWidth) << describe(r);
                EXPECT_GE(r.height(), MinFrameHeight) << describe(r);
                vqRect inside = r;
                inside.intersectWith(area);
                EXPECT_EQ(inside, r) << describe(r) << " lies outside the area";
                covered += r.area();
                for (int i = 0; i < leaf->frame->panelCount(); ++i)
                    EXPECT_TRUE(placed.insert(leaf->frame->getPanelAt(i)->getPanelId()).second);
                EXPECT_GE(leaf->frame->getSelectedIndex(), 0);
            }
            EXPECT_EQ(covered, area.area()) << "the frames tile the area";
            // What the window shows writes back as the layout's shape at the window's size.
            std::unique_ptr<vqFrameTree> again =
                readFrameTreeText(writeFrameTreeText(tree()), &message);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(leavesOf(*again).size(), leavesOf(*layout).size());
        }
    }
}

TEST_F(FactoryLayoutTest, TheStandardLayoutsFramesAtThreeWindowSizes) {
    struct Case {
        int width, height;
        std::vector<vqRect> frames;  // leaves in pre-order
    };
    // Scaled from its 792 x 552 area with each edge truncated; edges on the border stay on it.
    const Case kCases[] = {
        {800,
         600,
         {{4, 4, 480, 389}, {4, 389, 480, 576}, {480, 4, 796, 290}, {480, 290, 796, 576}}},
        {1280,
         800,
         {{4, 4, 768, 524}, {4, 524, 768, 776}, {768, 4, 1276, 390}, {768, 390, 1276, 776}}},
        {1920,
         1080,
         {{4, 4, 1153, 712}, {4, 712, 1153, 1056}, {1153, 4, 1916, 530}, {1153, 530, 1916, 1056}}},
    };
    std::unique_ptr<vqFrameTree> standard = makeFactoryLayout(0);
    ASSERT_NE(standard, nullptr);
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        showLayout(*standard, c.width, c.height);
        std::vector<vqRect> frames;
        for (vqFrameTreeNode* leaf : leavesOf(tree()))
            frames.push_back(tktest::placeInParent(leaf->frame.get()));
        ASSERT_EQ(frames.size(), c.frames.size());
        for (size_t i = 0; i < frames.size(); ++i)
            EXPECT_EQ(frames[i], c.frames[i]) << i << ": " << describe(frames[i]);
        EXPECT_EQ(tree().root->first->first->frame->getPanelAt(0), holder(1)) << "3D Preview";
    }
}

// ---------------------------------------------------------------------------- damaged layouts

class DamagedLayoutTest : public WorkspaceTest {};

TEST_F(DamagedLayoutTest, WhatCanBeMendedIsMendedAndWhatCannotBeShownIsRefused) {
    const auto split = [](const char* rect, int amount, const std::string& children) {
        return std::string(" begin vqFrameTreeNode\n  SplitDirection 1\n  FrameRect ") + rect +
               "\n  SplitAmount " + std::to_string(amount) + "\n" + children +
               " end vqFrameTreeNode\n";
    };
    std::string manyColumns = leafLines("4 4 796 556", "  Panel 1\n");
    for (int i = 0; i < 16; ++i)
        manyColumns =
            split("4 4 796 556", 40, leafLines("4 4 44 556", "  Panel 2\n", "  ") + manyColumns);
    std::string deepSplits = leafLines("4 4 796 556", "  Panel 1\n");
    for (int i = 0; i < 30; ++i)
        deepSplits = split("4 4 796 556", 20, leafLines("4 4 24 556", "", "  ") + deepSplits);
    struct Case {
        const char* what;
        std::string text;
        bool showable;
        const char* said;
    };
    const Case cases[] = {
        {"splits nested too deep", treeWithRoot(deepSplits), false, "nested deeper than 24 splits"},
        {"unknown panels",
         treeWithRoot(leafLines("4 4 796 556", "  Panel 99\n  Panel 13\n  Panel 1\n")), true,
         "the panel 99 does not exist"},
        {"a panel twice",
         treeWithRoot(split("4 4 796 556", 400,
                            leafLines("4 4 404 556", "   Panel 1\n", "  ") +
                                leafLines("404 4 796 556", "   Panel 1\n   Panel 2\n", "  "))),
         true, "the panel 1 is placed twice"},
        {"an amount beyond its frame",
         treeWithRoot(split("4 4 796 556", 5000,
                            leafLines("4 4 404 556", "   Panel 1\n", "  ") +
                                leafLines("404 4 796 556", "   Panel 2\n", "  "))),
         true, "split amount of 5000"},
        {"a frame of no width", treeWithRoot(leafLines("4 4 4 556", "  Panel 1\n")), false,
         "no area (0 x 552)"},
        {"a negative height", treeWithRoot(leafLines("4 556 796 4", "  Panel 1\n")), false,
         "no area"},
        {"a split with one side",
         treeWithRoot(split("4 4 796 556", 400, leafLines("4 4 404 556", "   Panel 1\n", "  "))),
         false, "only one side"},
        {"more columns than the window holds", treeWithRoot(manyColumns), false,
         "17 columns and 1 rows of frames do not fit"},
        {"no frames at all", "begin vqFrameTree\nend vqFrameTree\n", false, "holds no frames"},
    };
    const auto known = [](int id) { return findPanelType(programPanels(), id) != nullptr; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<vqFrameTree> layout = readFrameTreeText(c.text, nullptr);
        ASSERT_NE(layout, nullptr);
        LayoutReport report;
        EXPECT_EQ(repairFrameTree(*layout, vqRect(4, 4, 796, 556), known, report), c.showable);
        EXPECT_NE(report.text.find(c.said), std::string::npos) << report.text;
        EXPECT_EQ(report.text.rfind("Layout ", 0), 0u) << report.text;
        if (!c.showable) continue;
        // A mended layout shows every leaf as a frame, each panel once.
        showLayout(*layout, 800, 576);
        std::multiset<int> ids;
        for (vqFrame* frame : tree().frames()) {
            for (int i = 0; i < frame->panelCount(); ++i)
                ids.insert(frame->getPanelAt(i)->getPanelId());
        }
        for (int id : ids)
            EXPECT_EQ(ids.count(id), 1u) << id;
        EXPECT_EQ(ids.count(99), 0u);
    }
}

TEST_F(DamagedLayoutTest, RealizingLeavesWithMissingOrRepeatedPanelsStillGivesEveryLeafAFrame) {
    const std::string text = treeWithRoot(
        " begin vqFrameTreeNode\n  SplitDirection 1\n  FrameRect 4 4 796 556\n  SplitAmount 300\n" +
        leafLines("4 4 304 556", "   Panel 13\n   SelectedPanel 3\n", "  ") +
        leafLines("304 4 796 556", "   Panel 4\n   Panel 5\n   Panel 4\n   SelectedPanel 3\n",
                  "  ") +
        " end vqFrameTreeNode\n");
    std::unique_ptr<vqFrameTree> layout = readFrameTreeText(text, nullptr);
    ASSERT_NE(layout, nullptr);
    showLayout(*layout, 800, 580);
    vqFrame* empty = tree().root->first->frame.get();
    vqFrame* full = tree().root->second->frame.get();
    ASSERT_NE(empty, nullptr) << "a leaf whose panels are all missing is an empty frame";
    EXPECT_EQ(empty->panelCount(), 0);
    EXPECT_EQ(empty->getSelectedIndex(), -1);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->panelCount(), 2) << "the repeated panel is placed once";
    EXPECT_EQ(full->getSelectedIndex(), 0) << "a selected tab beyond the tabs selects the first";
}

// ---------------------------------------------------------------------------- shape

class FrameTreeShapeTest : public WorkspaceTest {};

TEST_F(FrameTreeShapeTest, SplittingGivesTheNewFrameItsFractionAndRemovingLetsTheSiblingGrow) {
    openWindow(812, 428);  // frames area (4, 4) to (808, 404): 804 x 400
    vqFrameTreeNode* root = tree().root.get();
    singleFrame({4});
    ASSERT_EQ(root->frameRect, vqRect(4, 4, 808, 404));
    tree().splitNode(1, root, holder(5), 0.25);
    ASSERT_TRUE(root->isInner());
    EXPECT_EQ(root->splitDirection, kSplitStacked);
    EXPECT_EQ(root->splitAmount, 100);
    EXPECT_EQ(tktest::placeInParent(root->first->frame.get()), vqRect(4, 4, 808, 104));
    EXPECT_EQ(tktest::placeInParent(root->second->frame.get()), vqRect(4, 104, 808, 404));
    EXPECT_EQ(root->first->frame->getPanelAt(0), holder(5));

    // A fraction outside (0, 1) splits in halves.
    vqFrameTreeNode* lower = root->second.get();
    tree().splitNode(4, lower, holder(6), 1.0);
    EXPECT_EQ(lower->splitAmount, 402);
    EXPECT_EQ(tktest::placeInParent(lower->second->frame.get()), vqRect(406, 104, 808, 404));

    // The frame emptied goes; the frame beside it grows over its place.
    lower->second->frame->removePanelAt(0);
    EXPECT_TRUE(tree().removeEmptyFrame());
    EXPECT_TRUE(lower->isLeaf());
    EXPECT_EQ(tktest::placeInParent(lower->frame.get()), vqRect(4, 104, 808, 404));
    EXPECT_EQ(tree().retiredFrameCount(), 1);
    tree().deleteRetiredFrames();
    EXPECT_EQ(tree().retiredFrameCount(), 0);

    // Two empty frames: one call removes one of them; the root frame is never removed.
    root->first->frame->removePanelAt(0);
    lower->frame->removePanelAt(0);
    EXPECT_TRUE(tree().removeEmptyFrame());
    EXPECT_TRUE(root->isLeaf());
    EXPECT_FALSE(tree().removeEmptyFrame());
    EXPECT_NE(root->frame, nullptr);

    // A second root is refused with its message.
    auto* extra = new vqFrameTreeNode();
    EXPECT_FALSE(tree().splitNode(0, extra, nullptr, 1.0));
    delete extra;
    ASSERT_FALSE(shell.messages.empty());
    EXPECT_EQ(shell.messages.back(), kBadTreeTopText);
}

TEST_F(FrameTreeShapeTest, SplittingAtTheBottomTruncatesTheOldFramesShare) {
    openWindow(808, 429);  // frames area (4, 4) to (804, 405): 401 high
    vqFrameTreeNode* root = tree().root.get();
    singleFrame({4});
    tree().splitNode(2, root, holder(5), 0.3);
    EXPECT_EQ(tktest::placeInParent(root->first->frame.get()), vqRect(4, 4, 804, 284));
    EXPECT_EQ(tktest::placeInParent(root->second->frame.get()), vqRect(4, 284, 804, 405));
    EXPECT_EQ(root->splitAmount, 280);
}

TEST_F(FrameTreeShapeTest, ScaledCopiesKeepOrHalveRectanglesAndSnapToTheArea) {
    openWindow(412, 324);  // area (4, 4) to (408, 300)
    singleFrame({4});
    tree().splitNode(4, tree().root.get(), holder(5), 0.5);
    const vqRect area = tree().root->frameRect;
    vqFrameTree same(tree(), 1.0, 1.0, area);
    EXPECT_EQ(same.root->frameRect, area);
    EXPECT_EQ(same.root->splitAmount, tree().root->splitAmount);
    EXPECT_EQ(same.root->second->panelIds, (std::vector<int>{5}));
    EXPECT_EQ(same.root->second->selectedPanel, 0);

    vqFrameTree half(tree(), 0.5, 1.0, area);
    EXPECT_EQ(half.root->splitAmount, 101);
    EXPECT_EQ(half.root->first->frameRect, vqRect(4, 4, 105, 300));
    // (408 - 4) / 2 + 4 = 206: not within 4 of the area's right edge, so it is not snapped.
    EXPECT_EQ(half.root->second->frameRect.right(), 206);
    vqFrameTree almost(tree(), 0.995, 1.0, area);
    EXPECT_EQ(almost.root->frameRect.right(), 408) << "an edge mapped within 4 lands on the area";
}

// ---------------------------------------------------------------------------- rails

class FrameRailsTest : public WorkspaceTest {
  protected:
    // Two frames side by side in a 404-wide area from x 4 to 408, split at x 206.
    void twoColumns() {
        openWindow(412, 324);
        singleFrame({4});
        tree().splitNode(4, tree().root.get(), holder(5), 0.5);
    }
    std::vector<vqFrameTreeNode*> railsAt(int x, int y) {
        std::vector<vqFrameTreeNode*> rails;
        window->collectRailsAt(x, y, rails);
        return rails;
    }
    int dragTo(vqFrameTreeNode* rail, int x, int y) {
        vqPoint p(x, y);
        rail->dragRail(p, tree().root.get());
        window->layoutDirty();
        return rail->splitDirection == kSplitSideBySide ? p.x : p.y;
    }
};

TEST_F(FrameRailsTest, AVerticalRailStopsAtTheLeastFrameWidthOnEitherSide) {
    twoColumns();
    vqFrameTreeNode* root = tree().root.get();
    ASSERT_EQ(root->splitLine(), 206);
    ASSERT_EQ(railsAt(206, 100).size(), 1u);
    struct Case {
        int to, stops;
    };
    for (const Case& c :
         {Case{20, 54}, Case{400, 358}, Case{-500, 54}, Case{5000, 358}, Case{300, 300}}) {
        SCOPED_TRACE(c.to);
        EXPECT_EQ(dragTo(root, c.to, 100), c.stops);
        EXPECT_EQ(root->splitLine(), c.stops);
        EXPECT_EQ(tktest::placeInParent(root->first->frame.get()).right(), c.stops);
        EXPECT_EQ(tktest::placeInParent(root->second->frame.get()).left(), c.stops);
    }
    // A move onto the rail's own place changes nothing.
    const vqRect before = tktest::placeInParent(root->first->frame.get());
    EXPECT_EQ(dragTo(root, 300, 100), 300);
    EXPECT_EQ(tktest::placeInParent(root->first->frame.get()), before);
}

TEST_F(FrameRailsTest, RailsAreFoundWithinThreePixelsAndNotFour) {
    twoColumns();
    vqFrameTreeNode* root = tree().root.get();
    for (int off : {-3, 0, 3})
        EXPECT_EQ(railsAt(206 + off, 100).size(), 1u) << off;
    for (int off : {-4, 4})
        EXPECT_TRUE(railsAt(206 + off, 100).empty()) << off;
    EXPECT_TRUE(railsAt(206, 301).empty()) << "beyond the node's extent";
    for (int off : {-3, 3}) {
        std::vector<vqFrameTreeNode*> marked;
        window->markRailsAt(206 + off, 100, marked);
        ASSERT_EQ(marked.size(), 1u) << off;
        EXPECT_EQ(root->railFlags & kRailOwnLine, kRailOwnLine);
    }
    std::vector<vqFrameTreeNode*> marked;
    window->markRailsAt(210, 100, marked);
    EXPECT_TRUE(marked.empty());
    EXPECT_EQ(root->railFlags, 0) << "marking clears the old flags";
}

TEST_F(FrameRailsTest, EdgeModeClampsEveryMarkedRailAndMovesThemTogether) {
    twoColumns();
    vqFrameTreeNode* root = tree().root.get();
    std::vector<vqFrameTreeNode*> marked;
    window->markRailsAt(206, 100, marked);
    ASSERT_EQ(marked.size(), 1u);
    for (int to : {0, 1000}) {
        vqPoint p(to, 100);
        for (vqFrameTreeNode* rail : marked)
            rail->clampDrag(p);
        for (vqFrameTreeNode* rail : marked)
            rail->applyDrag(p);
        window->layoutDirty();
        const int expected = to == 0 ? 54 : 358;
        EXPECT_EQ(p.x, expected);
        EXPECT_EQ(tktest::placeInParent(root->second->frame.get()).left(), expected);
    }
}

TEST_F(FrameRailsTest, PushingARailSqueezesTheNextFrameToItsLeastWidthAndMovesItsRail) {
    openWindow(808, 324);  // area (4, 4) to (804, 300)
    singleFrame({4});
    vqFrameTreeNode* root = tree().root.get();
    tree().splitNode(4, root, holder(6), 0.5);               // third column 404 .. 804
    tree().splitNode(4, root->first.get(), holder(5), 0.5);  // 4 .. 204 .. 404
    ASSERT_EQ(root->splitLine(), 404);
    ASSERT_EQ(root->first->splitLine(), 204);
    EXPECT_EQ(dragTo(root, 200, 100), 200);
    const vqRect left = tktest::placeInParent(root->first->first->frame.get());
    const vqRect middle = tktest::placeInParent(root->first->second->frame.get());
    const vqRect right = tktest::placeInParent(root->second->frame.get());
    EXPECT_EQ(left, vqRect(4, 4, 150, 300));
    EXPECT_EQ(middle, vqRect(150, 4, 200, 300)) << "squeezed to exactly 50";
    EXPECT_EQ(right, vqRect(200, 4, 804, 300));
    // One split to its left: the rail keeps two least widths from the span's left edge.
    EXPECT_EQ(dragTo(root, 10, 100), 104);
    EXPECT_EQ(tktest::placeInParent(root->first->first->frame.get()).width(), 50);
    EXPECT_EQ(tktest::placeInParent(root->first->second->frame.get()).width(), 50);
    EXPECT_TRUE(shell.messages.empty()) << shell.messages.front();
}

TEST_F(FrameRailsTest, ASpanTooSmallForItsFramesKeepsItsRailsInsteadOfGoingNegative) {
    openWindow(608, 324);
    singleFrame({4});
    vqFrameTreeNode* root = tree().root.get();
    tree().splitNode(4, root, holder(6), 0.5);
    tree().splitNode(4, root->first.get(), holder(5), 0.5);
    // The window shrinks below three least widths: the refit keeps every rail inside the area.
    window->setClientSize(120, 324);
    const int line = root->splitLine();
    EXPECT_EQ(dragTo(root, 5, 100), line);
    root->visitPreOrder([](vqFrameTreeNode& node) {
        EXPECT_GE(node.frameRect.width(), 0) << describe(node.frameRect);
        EXPECT_GE(node.frameRect.left(), 0) << describe(node.frameRect);
        return true;
    });
}

TEST_F(FrameRailsTest, ResizingRefitsSplitsProportionallyAndKeepsRoomForEveryFrame) {
    openWindow(808, 324);  // area 4 .. 804: 800 wide
    singleFrame({4});
    vqFrameTreeNode* root = tree().root.get();
    tree().splitNode(4, root, holder(5), 500.0 / 800.0);
    ASSERT_EQ(root->splitAmount, 300);
    struct Case {
        int clientWidth, amount;
    };
    for (const Case& c : {Case{408, 150}, Case{808, 300}, Case{1608, 600}, Case{108, 50}}) {
        SCOPED_TRACE(c.clientWidth);
        window->setClientSize(c.clientWidth, 324);
        EXPECT_EQ(root->frameRect, vqRect(4, 4, c.clientWidth - 4, 300))
            << "edges stay on the border";
        EXPECT_EQ(root->splitAmount, c.amount);
        EXPECT_EQ(tktest::placeInParent(root->second->frame.get()).right(), c.clientWidth - 4);
    }
}

}  // namespace
