// The layer row tree over a real scene: rows built for a group, a text block with its
// characters, a camera and a light follow the hierarchy row for row in depth-first and visible
// order; collapsing survives a rebuild; insertion and detaching land where asked; pruning removes
// rows whose members are gone; the parent menu numbers only the rows that get an item.

#include <string>
#include <vector>

#include "tests/app/layers/layer_row_fixture.h"
#include "text/text_block.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/window/vq_keys.h"

namespace layer_rows {
namespace {

struct NodeAtDepth {
    DAGNode* node;
    int depth;
};

// The scene's nodes below the root, depth first, with their depth (top level 1); with
// openOnly the children of a node whose open_hierarchy flag is clear are left out.
void walkHierarchy(DAGNode* node, int depth, bool openOnly, std::vector<NodeAtDepth>& out) {
    for (int i = 0; i < node->countChildren(false); ++i) {
        DAGNode* child = node->getChild(i);
        out.push_back({child, depth});
        if (!openOnly || child->isOpenHierarchy(false))
            walkHierarchy(child, depth + 1, openOnly, out);
    }
}

class LayerRowTree : public LayerRowTest {
  protected:
    // Every row of the list in depth-first order (expansion ignored) or visible order.
    std::vector<OrvikLayer*> rowsInOrder(bool visible) {
        std::vector<OrvikLayer*> out;
        int first = 0;
        for (OrvikLayer* top : list.tops) {
            for (int p = first;; ++p) {
                int counter = first;
                OrvikLayer* row =
                    visible ? top->visibleRowAt(p, &counter) : top->rowAt(p, &counter);
                if (!row) break;
                out.push_back(row);
            }
            first += static_cast<int>(out.size()) - first;
        }
        return out;
    }
    void expectRowsFollowHierarchy(bool visible) {
        std::vector<NodeAtDepth> expected;
        walkHierarchy(scene->getRoot(), 1, visible, expected);
        const std::vector<OrvikLayer*> got = rowsInOrder(visible);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i) + " " + expected[i].node->getName());
            EXPECT_EQ(got[i]->getMemberNode(), expected[i].node);
            EXPECT_EQ(got[i]->getDepth(), expected[i].depth);
            EXPECT_EQ(list.visibleIndexOf(got[i]),
                      visible ? static_cast<int>(i) : list.visibleIndexOf(got[i]));
        }
    }
};

TEST_F(LayerRowTree, RowsFollowTheHierarchyInBothOrders) {
    buildFixtureScene();
    buildRows();
    expectRowsFollowHierarchy(false);
    expectRowsFollowHierarchy(true);
    // 4 rows of the group, 6 of the text block, the camera and the light.
    int shown = 0;
    for (OrvikLayer* top : list.tops)
        shown += top->countRows(true);
    EXPECT_EQ(shown, 12);
    EXPECT_EQ(list.tops[0]->countRows(false), 1);
}

// A collapsed row's children are hidden, do not advance y and leave the visible order, but
// keep their ids: numbering covers the whole tree.
TEST_F(LayerRowTree, CollapsedRowsHideTheirSubtreeButKeepTheirIds) {
    buildFixtureScene();
    buildRows();
    rowOf(hello)->setExpanded(false);
    list.layout(kListWidth);
    expectRowsFollowHierarchy(true);

    struct Expect {
        const DAGNode* node;
        int top;  // -1: hidden
        int id;
    };
    const Expect expected[] = {
        {logo, 0, 0},      {ring, 20, 16},          {star, 40, 32},           {spark, 60, 48},
        {hello, 80, 64},   {characters[0], -1, 80}, {characters[4], -1, 144}, {camera, 100, 160},
        {light, 120, 176},
    };
    for (const Expect& e : expected) {
        SCOPED_TRACE(e.node->getName());
        OrvikLayer* row = rowOf(e.node);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getId(), e.id);
        EXPECT_EQ(row->getLockToggle()->getId(), e.id + OrvikLayer::kLock);
        EXPECT_EQ(row->isHidden(), e.top < 0);
        if (e.top >= 0) {
            vqRect r;
            row->getRect(r);
            EXPECT_EQ(r.top(), e.top);
            EXPECT_EQ(r.height(), OrvikLayer::kRowHeight);
        }
    }
    EXPECT_EQ(list.visibleRowAt(5), rowOf(camera));
    EXPECT_EQ(list.visibleIndexOf(rowOf(characters[1])), -1);
}

// The expanded state lives in the node: rows built again after the expander was clicked come
// back closed where they were closed, and only there.
TEST_F(LayerRowTree, ExpandAndCollapseSurviveARebuild) {
    buildFixtureScene();
    buildRows();
    OrvikLayer* starRow = rowOf(star);
    OrvikLayer* helloRow = rowOf(hello);
    ASSERT_TRUE(helloRow->isExpanded());
    helloRow->handleCommand(helloRow->getId() + OrvikLayer::kExpander, 0, false, false, false);
    starRow->handleCommand(starRow->getId() + OrvikLayer::kExpander, 0, false, false, false);
    EXPECT_FALSE(hello->isOpenHierarchy(false));
    EXPECT_FALSE(star->isOpenHierarchy(false));
    EXPECT_TRUE(logo->isOpenHierarchy(false));

    buildRows();
    EXPECT_FALSE(rowOf(hello)->isExpanded());
    EXPECT_FALSE(rowOf(star)->isExpanded());
    EXPECT_TRUE(rowOf(logo)->isExpanded());
    expectRowsFollowHierarchy(true);
    EXPECT_TRUE(rowOf(spark)->isHidden());

    // Space opens the row again, as a click on its expander does.
    OrvikLayer* again = rowOf(hello);
    vqEvent space;
    space.type = kEventKeyDown;
    space.data = vqKeyData{vqkeys::kSpace};
    commandsHeard();
    again->onKeyDown(space);
    EXPECT_TRUE(hello->isOpenHierarchy(false));
    EXPECT_EQ(commandsHeard(),
              (std::vector<std::string>{cmd(again->getId() + OrvikLayer::kExpander, -102),
                                        cmd(again->getId() + OrvikLayer::kExpander, 0)}));
}

// A row whose children are rows of leaves, a childless row, and a cluster show no expander; a
// row with children shows it one indent left of its name.
TEST_F(LayerRowTree, TheExpanderShowsOnlyForRowsWithChildren) {
    buildFixtureScene();
    buildRows();
    vqRect r;
    ASSERT_FALSE(rowOf(logo)->getExpander()->isHidden());
    rowOf(logo)->getExpander()->getRect(r);
    EXPECT_EQ(r.left(), 40);
    rowOf(star)->getExpander()->getRect(r);
    EXPECT_EQ(r.left(), 52);
    EXPECT_TRUE(rowOf(ring)->getExpander()->isHidden());
    EXPECT_TRUE(rowOf(camera)->getExpander()->isHidden());
    rowOf(logo)->setExpanderHidden(true);
    EXPECT_TRUE(rowOf(logo)->getExpander()->isHidden());
    EXPECT_FALSE(rowOf(logo)->isExpanded());
}

// Insertion positions: appended without a place, after min(count - 1, place) with one, in front
// for -1; with re-parenting the nodes move under the row's member and keep their world placement.
TEST_F(LayerRowTree, InsertAndDetachPutRowsWhereAsked) {
    buildFixtureScene();
    buildRows();
    struct Case {
        const char* what;
        int after;  // -2: appended without a place
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"appended", -2, {"Ring", "Star", "Camera"}},
        {"in front", -1, {"Camera", "Ring", "Star"}},
        {"after the first", 0, {"Ring", "Camera", "Star"}},
        {"after the last", 1, {"Ring", "Star", "Camera"}},
        {"beyond the end", 7, {"Ring", "Star", "Camera"}},
    };
    OrvikLayer* logoRow = rowOf(logo);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OrvikLayer* cameraRow = rowOf(camera);
        ASSERT_NE(cameraRow, nullptr);
        // Out of wherever it is (the top level, or the group's children)...
        if (!logoRow->detachRow(cameraRow)) takeTopRow(cameraRow);
        int after = c.after;
        logoRow->addChildRow(cameraRow, c.after == -2 ? nullptr : &after, false);
        std::vector<std::string> order;
        for (int i = 0; i < logoRow->getChildCount(); ++i)
            order.push_back(logoRow->getChild(i)->getMemberNode()->getName());
        EXPECT_EQ(order, c.order);
        EXPECT_EQ(list.findParentRow(cameraRow), logoRow);
    }
    // Detaching finds rows at any depth and never deletes them; a row not below gives false.
    OrvikLayer* sparkRow = rowOf(spark);
    EXPECT_TRUE(logoRow->detachRow(sparkRow));
    EXPECT_FALSE(logoRow->detachRow(sparkRow));
    EXPECT_FALSE(logoRow->containsRow(sparkRow));
    EXPECT_FALSE(logoRow->detachRow(rowOf(light)));

    // Re-parenting: the light's node moves under the group, placed where it was in the world.
    light->getTransform().setTranslate(Vector3{1, 2, 3});
    logo->getTransform().setTranslate(Vector3{5, 0, 0});
    const Matrix4 before = light->getWorldMatrix();
    OrvikLayer* lightRow = rowOf(light);
    logoRow->insertChildFirst(takeTopRow(lightRow));
    EXPECT_EQ(logoRow->getChild(0), lightRow);
    logoRow->detachRow(lightRow);
    logoRow->addChildRow(lightRow, nullptr, true);
    EXPECT_EQ(light->getParent(), logo);
    EXPECT_EQ(light->getWorldMatrix(), before);
    delete sparkRow;
}

// Pruning after members were deleted: unbound leaves go, a group null left without rows is
// unbound and handed back for deletion, and rows of live members stay.
TEST_F(LayerRowTree, PruningRemovesRowsWhoseMembersAreGone) {
    buildFixtureScene();
    buildRows();
    for (DAGNode* character : characters)
        delete character;
    delete spark;
    OrvikLayer* helloRow = rowOf(hello);
    OrvikLayer* logoRow = rowOf(logo);

    PtrArray<DAGNode*> removedGroups;
    EXPECT_TRUE(helloRow->pruneEmptyRows(removedGroups));
    EXPECT_EQ(helloRow->getChildCount(), 0);
    ASSERT_EQ(removedGroups.count(), 1);
    EXPECT_EQ(removedGroups[0], hello);
    EXPECT_EQ(helloRow->getSceneMember(), nullptr);

    PtrArray<DAGNode*> none;
    EXPECT_TRUE(logoRow->pruneEmptyRows(none));
    EXPECT_EQ(none.count(), 0);  // a plain null keeps its node
    EXPECT_EQ(rowOf(star)->getChildCount(), 0);
    EXPECT_EQ(logoRow->getChildCount(), 2);
    EXPECT_FALSE(logoRow->pruneEmptyRows(none));

    // Toggles on a row whose member is gone change nothing and send their notices.
    commandsHeard();
    helloRow->handleCommand(helloRow->getId() + OrvikLayer::kLock, 0, false, false, false);
    EXPECT_TRUE(helloRow->isLockedOn());
    AString text;
    helloRow->getDisplayText(text);
    EXPECT_EQ(text, "");
}

TEST_F(LayerRowTree, CollectionsWalkTheTreeDepthFirst) {
    buildFixtureScene();
    buildRows();
    OrvikLayer* logoRow = rowOf(logo);
    auto names = [](const PtrArray<OrvikLayer*>& rows) {
        std::vector<std::string> out;
        for (OrvikLayer* row : rows)
            out.push_back(row->getMemberNode()->getName());
        return out;
    };
    PtrArray<OrvikLayer*> tree;
    PtrArray<OrvikLayer*> below;
    PtrArray<OrvikLayer*> subtree;
    logoRow->collectTree(tree);
    EXPECT_EQ(names(tree), (std::vector<std::string>{"Logo", "Ring", "Star", "Spark"}));
    logoRow->collectDescendants(below);
    EXPECT_EQ(names(below), (std::vector<std::string>{"Ring", "Star", "Spark"}));
    logoRow->collectSubtreeOf(rowOf(star), subtree);
    EXPECT_EQ(names(subtree), (std::vector<std::string>{"Spark"}));
    rowOf(star)->removeDescendantsFrom(tree);
    EXPECT_EQ(names(tree), (std::vector<std::string>{"Logo", "Ring", "Star"}));
    EXPECT_TRUE(logoRow->treeHasName("Spark"));
    EXPECT_FALSE(logoRow->treeHasName("Hello"));

    // Selected rows: the walk stops at a selected row unless asked to go into it.
    rowOf(star)->setSelected(true, true);
    rowOf(spark)->setSelected(true, true);
    PtrArray<OrvikLayer*> outer;
    PtrArray<OrvikLayer*> all;
    logoRow->collectSelectedRows(outer, false);
    EXPECT_EQ(names(outer), (std::vector<std::string>{"Star"}));
    logoRow->collectSelectedRows(all, true);
    EXPECT_EQ(names(all), (std::vector<std::string>{"Star", "Spark"}));
    EXPECT_TRUE(logoRow->anySelectedInTree());
    EXPECT_EQ(list.firstSelectedVisibleRow(), rowOf(star));
}

// A row finds the text block of its member: the block a text-block null stands for, climbing
// from a character to its block's null; rows outside a text find none.
TEST_F(LayerRowTree, RowsFindTheTextBlockTheyBelongTo) {
    buildFixtureScene();
    buildRows();
    auto* block = new TextBlock(scene.get(), "Block");
    block->setOfficialNameAndName("Hello");
    struct Case {
        const DAGNode* node;
        TextBlock* block;
        bool isNull;
    };
    const Case cases[] = {
        {hello, block, true},    {characters[3], block, false}, {logo, nullptr, false},
        {spark, nullptr, false}, {camera, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node->getName());
        bool isNull = !c.isNull;
        EXPECT_EQ(rowOf(c.node)->findTextBlock(&isNull), c.block);
        EXPECT_EQ(isNull, c.isNull);
    }
}

TEST_F(LayerRowTree, ParentMenuNumbersOnlyTheRowsThatGetAnItem) {
    EXPECT_EQ(indentText("Name", 0), "Name");
    EXPECT_EQ(indentText("Name", 2), "      Name");
    buildFixtureScene();
    buildRows();
    vqMenu menu(vqRect(0, 0, 143, 18), holder.get(), 99);
    int value = 1;
    for (OrvikLayer* top : list.tops)
        top->addToParentMenu(&menu, 0, &value);
    // The group and the text block are top level with children: each is a sub-menu and uses
    // no value. The text-block null gets no item of its own, so its characters stay at depth 0.
    auto texts = [](vqMenu* m) {
        std::vector<std::string> out;
        for (int i = 0; i < m->itemCount(); ++i) {
            char text[256];
            m->getItemText(i, text);
            out.push_back(std::string(text) + "=" + std::to_string(m->valueAt(i)));
        }
        return out;
    };
    const std::string sub = std::to_string(kMenuSubmenuValue);
    EXPECT_EQ(texts(&menu),
              (std::vector<std::string>{"Logo=" + sub, "Hello=" + sub, "Camera=9", "Light=10"}));
    ASSERT_NE(menu.submenuAt(0), nullptr);
    EXPECT_EQ(texts(menu.submenuAt(0)),
              (std::vector<std::string>{"Ring=1", "Star=2", "   Spark=3"}));
    EXPECT_EQ(texts(menu.submenuAt(1)),
              (std::vector<std::string>{"H=4", "e=5", "l=6", "l.1=7", "o=8"}));
}

}  // namespace
}  // namespace layer_rows
