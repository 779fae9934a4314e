// The layer list on the headless window layer over a scene of tracks with a real track manager:
// the rows follow the scene's tracks and hierarchy (and a render queue), scrolling, the
// selection both ways, toggles handed on to the selected rows, drops that reorder the tracks
// with undo, and the drops and toggles that must change nothing.

#include "app/layers/orvik_layer_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/anim_globals.h"
#include "animation/current_scene_animation.h"
#include "animation/track_change_notices.h"
#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_holder.h"
#include "app/services/app_shell_services.h"
#include "document/render_item.h"
#include "document/undo_snapshots.h"
#include "objects/primitives/object_p.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/resources.h"
#include "resources/product_resources.h"
#include "tests/animation/track_fixture.h"
#include "tests/document/document_test_classes.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_scroll_bar.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_event.h"

namespace orvik_layer_list_test {

// Tracks A (a1, a2 with a21 below it), B (b1) and C, each on a null of its name under the root;
// every node open (its rows show their children).
class OrvikLayerListTest : public TrackSceneTest {
  protected:
    static void SetUpTestSuite() {
        TrackSceneTest::SetUpTestSuite();
        registerDocumentTestClasses();
    }
    void SetUp() override {
        platform::Options options;
        options.testClock = true;
        ASSERT_EQ(platform::init(options), 0);
        platform::Resources::install(&productResources());
        installedShell_.emplace(shell_);
        vqWindowOptions topOptions;
        topOptions.topLevel = true;
        top_ = std::make_unique<vqWindow>(vqRect(0, 0, 400, 400), nullptr, "top", topOptions);
        top_->create();
        setSceneUndoDepth(scene, 10);
    }
    void TearDown() override {
        list.reset();
        top_.reset();
        installedShell_.reset();
        freePictureCache();
        platform::shutdown();
        platform::Resources::install(nullptr);
    }

    // An open null of the name under the parent (the root without one).
    DAGNode* openNull(const char* name, DAGNode* parent = nullptr) {
        ObjectP* node = ObjectP::createNullObject(&scene, name, 0);
        node->linkParent(parent ? parent : scene.getRoot());
        node->setOpenHierarchy(true);
        return node;
    }
    // A track on the node, holding it and the elements (in hierarchy order).
    AnimTrack* addTrack(DAGNode* node, std::initializer_list<DAGNode*> elements) {
        auto* t = new AnimTrack(&scene, (std::string(node->getName()) + "_AnimTrack").c_str(),
                                AnimTrack::kObjectTrack);
        t->setTrackNode(node);
        PtrArray<DAGNode*> list = nodeList(elements);
        list.insertAfter(node, -1);
        t->setAssociatedObjects(list);
        return t;
    }
    void buildThreeTracks() {
        DAGNode* a = openNull("A");
        DAGNode* a1 = openNull("a1", a);
        DAGNode* a2 = openNull("a2", a);
        addTrack(a, {a1, a2, openNull("a21", a2)});
        DAGNode* b = openNull("B");
        addTrack(b, {openNull("b1", b)});
        addTrack(openNull("C"), {});
    }
    DAGNode* findNode(const char* name) {
        return DAGNode::fromMember(scene.findMemberByName(name));
    }
    void makeList(int kind, bool withScrollBar = false, int height = 300) {
        OrvikLayerListOptions options;
        options.kind = kind;
        options.withScrollBar = withScrollBar;
        options.tracks = &manager;
        options.announcer = &changes;
        list =
            std::make_unique<OrvikLayerList>(vqRect(0, 0, 200, height), top_.get(), 10028, options);
        list->setRect(vqRect(0, 0, 200, height));
        list->rebuildFromScene();
    }
    // The rows as text: each row's member name, its children in parentheses.
    static std::string describe(OrvikLayer* row) {
        SceneMember* member = row->getSceneMember();
        std::string out = member ? member->getName() : "?";
        if (row->getChildCount() == 0) return out;
        out += "(";
        for (int i = 0; i < row->getChildCount(); ++i)
            out += (i ? " " : "") + describe(row->getChild(i));
        return out + ")";
    }
    std::string rows() {
        std::string out;
        for (int i = 0; i < list->getLayerCount(); ++i)
            out += (i ? " " : "") + describe(list->getLayer(i));
        return out;
    }
    std::string trackOrder() {
        std::string out;
        for (int i = 0; i < getSceneTrackCount(); ++i)
            out += (i ? " " : "") + std::string(getSceneTrack(i)->getTrackNode()->getName());
        return out;
    }
    OrvikLayer* row(const char* name) { return list->rowForMember(scene.findMemberByName(name)); }
    // What the row's id reports under: its place in depth-first order, in steps of 16.
    int idOf(const char* name) { return list->indexOfRow(row(name)) * OrvikLayer::idStride(); }
    // Kind 2 rows are selected through their tracks; the others through the scene.
    void selectRow(const char* name) {
        OrvikLayer* r = row(name);
        if (list->getKind() != OrvikLayerList::kTimeline) {
            // The member alone, not the unit it belongs to.
            scene.addToSelection(r->getSceneMember(), 1, false);
            r->setSelectedFlag(true);
            return;
        }
        for (int i = 0; i < getSceneTrackCount(); ++i)
            if (getSceneTrack(i)->getTrackNode() == r->getMemberNode())
                getSceneTrack(i)->setSelected(true);
    }
    std::string selectedRows() {
        PtrArray<OrvikLayer*> all;
        list->collectRows(all);
        std::string out;
        for (OrvikLayer* r : all)
            if (r->isSelected() && r->getSceneMember())
                out += (out.empty() ? "" : " ") + std::string(r->getSceneMember()->getName());
        return out;
    }

    OrvikTrackManager manager;
    std::unique_ptr<OrvikLayerList> list;

  private:
    AppShellServices shell_;
    std::optional<ScopedService<vqShellServices>> installedShell_;
    std::unique_ptr<vqWindow> top_;
};

// ---------------------------------------------------------------------------- building

// Both scene kinds show the tracks' nodes nested by hierarchy; the timeline's track rows never
// open, so it shows one line per track.
TEST_F(OrvikLayerListTest, RowsFollowTheTracksAndTheHierarchy) {
    buildThreeTracks();
    struct Case {
        int kind;
        int visibleRows;
    };
    for (const Case c :
         {Case{OrvikLayerList::kObjectList, 7}, Case{OrvikLayerList::kTimeline, 3}}) {
        SCOPED_TRACE(c.kind);
        makeList(c.kind);
        EXPECT_EQ(rows(), "A(a1 a2(a21)) B(b1) C");
        EXPECT_EQ(list->countRows(false), 7);
        EXPECT_EQ(list->countRows(true), c.visibleRows);
        // Depth-first numbering counts every row, shown or not.
        EXPECT_EQ(list->rowAt(3), row("a21"));
        EXPECT_EQ(list->indexOfRow(row("b1")), 5);
        EXPECT_EQ(list->getLayer(-1), nullptr);
        EXPECT_EQ(list->getLayer(3), nullptr);
        int index = -1;
        EXPECT_EQ(list->findParentRow(row("a21"), &index), row("a2"));
        EXPECT_EQ(index, 0);
    }
}

// A closed row hides its descendants and keeps them numbered; the state lives in the node, so a
// rebuild (after any change of the tracks) shows the row closed again.
TEST_F(OrvikLayerListTest, ACollapsedRowStaysCollapsedAcrossARebuild) {
    buildThreeTracks();
    makeList(OrvikLayerList::kObjectList);
    row("A")->setExpanded(false);
    list->layoutRows();
    EXPECT_EQ(list->countRows(true), 4);
    EXPECT_EQ(list->visibleRowAt(1), row("B"));
    EXPECT_EQ(list->visibleIndexOf(row("a2")), -1);
    EXPECT_EQ(list->indexOfRow(row("a2")), 2);

    scene.announce(ChangeKind::tracks);
    changes.deliver();
    ASSERT_EQ(rows(), "A(a1 a2(a21)) B(b1) C");
    EXPECT_FALSE(row("A")->isExpanded());
    EXPECT_EQ(list->countRows(true), 4);
}

// The scroll bar's range and page follow the shown rows; the timeline's list scrolls by its
// offset; the wheel moves whole rows.
TEST_F(OrvikLayerListTest, ScrollingByBarOffsetAndWheel) {
    DAGNode* node = openNull("T");
    AnimTrack* t = addTrack(node, {});
    PtrArray<DAGNode*> elements = nodeList({node});
    for (int i = 0; i < 29; ++i)
        elements.append(openNull(("n" + std::to_string(i)).c_str(), node));
    t->setAssociatedObjects(elements);

    makeList(OrvikLayerList::kObjectList, true, 422);  // 400 pixels of rows
    EXPECT_EQ(list->countRows(true), 30);
    EXPECT_EQ(list->getScrollBar()->getMaximum(), 10);
    EXPECT_EQ(list->getScrollBar()->getPageSize(), 20);
    list->onMouseWheel(0, -0.5f);
    EXPECT_EQ(list->scrollPosition(), 0);
    list->onMouseWheel(0, -2.0f);
    EXPECT_EQ(list->scrollPosition(), 2);
    vqRect at;
    list->getLayer(0)->getRect(at);
    EXPECT_EQ(at.top(), -40);

    makeList(OrvikLayerList::kTimeline, false, 100);
    EXPECT_EQ(list->getScrollBar(), nullptr);
    EXPECT_FALSE(list->onMouseWheel(0, -2.0f));
    list->setScrollOffset(1);
    list->getLayer(0)->getRect(at);
    EXPECT_EQ(at.top(), -20);
}

// The render queue shows one render-item row per item, named after its project file, each with
// its own copy of the item.
TEST_F(OrvikLayerListTest, TheRenderQueueShowsItsItems) {
    makeList(OrvikLayerList::kRenderQueue, true);
    std::vector<RenderItemUnit> items(2);
    items[0].ProjectPath = "/home/u/Titles/Intro.tol";
    items[1].ProjectPath = "/home/u/Titles/Credits.tol";
    items[1].Selected = true;
    list->rebuildFromQueue(items);
    ASSERT_EQ(list->getLayerCount(), 2);
    for (int i = 0; i < 2; ++i) {
        OrvikLayer* r = list->getLayer(i);
        EXPECT_EQ(r->getKind(), OrvikLayer::kRenderItemRow);
        ASSERT_NE(r->getRenderItem(), nullptr);
        EXPECT_NE(r->getRenderItem(), &items[i]);
        EXPECT_STREQ(r->getRenderItem()->ProjectPath.c_str(), items[i].ProjectPath.c_str());
    }
    EXPECT_STREQ(list->getLayer(0)->getLabel().c_str(), "Intro.tol");
    EXPECT_FALSE(list->getLayer(0)->isSelected());
    EXPECT_TRUE(list->getLayer(1)->isSelected());
}

// ---------------------------------------------------------------------------- selection

// A selection made elsewhere (a click in the 3D Preview) reaches the rows at the next delivery;
// a press on the empty area clears the scene's selection and the rows'.
TEST_F(OrvikLayerListTest, TheRowsFollowTheSceneSelectionAndClearIt) {
    buildThreeTracks();
    makeList(OrvikLayerList::kObjectList);
    // As a view selects: the scene's selection, then its announcement.
    scene.addToSelection(findNode("b1"), 1, false);
    scene.announce(ChangeKind::selection);
    changes.deliver();
    EXPECT_EQ(selectedRows(), "b1");
    scene.addToSelection(findNode("a2"), 1, false);
    scene.announce(ChangeKind::selection);
    changes.deliver();
    EXPECT_EQ(selectedRows(), "a2 b1");

    list->getHolder()->sendCommand(OrvikLayerList::kHolderId, OrvikLayerList::kEmptyAreaClick);
    EXPECT_EQ(scene.getSelectionCount(), 0);
    EXPECT_EQ(selectedRows(), "");
}

// A press on a row's name selects its member in the scene, as a click in the 3D Preview would,
// and says so to the views:
// in the Object List the row selects it itself, in the timeline (whose track manager has no rows
// of its own here) the list selects the row's track and its node.
TEST_F(OrvikLayerListTest, APressOnARowSelectsItsMember) {
    buildThreeTracks();
    for (const int kind : {OrvikLayerList::kObjectList, OrvikLayerList::kTimeline}) {
        SCOPED_TRACE(kind);
        scene.clearSelection(false);
        makeList(kind);
        changes.discardPending();
        vqEvent press;
        press.type = kEventMouseDown;
        press.point = vqPoint(150, 10);
        row("B")->onMouseDown(press);
        press.type = kEventMouseUp;
        row("B")->onMouseUp(press);
        EXPECT_TRUE(findNode("B")->isSelected());
        EXPECT_FALSE(findNode("A")->isSelected());
        EXPECT_TRUE(row("B")->isSelected());
        EXPECT_FALSE(row("A")->isSelected());
        // The views hear of it as of a selection made in a view.
        EXPECT_EQ(announced(ChangeKind::selection), 1);
    }
}

// ---------------------------------------------------------------------------- toggles

// A toggle changed on a selected row goes to the other selected rows, but not to a row whose
// parent is selected (it follows its parent) nor to an ancestor of the changed row.
TEST_F(OrvikLayerListTest, AToggleGoesOnToTheOtherSelectedRows) {
    buildThreeTracks();
    makeList(OrvikLayerList::kObjectList);
    for (const char* name : {"A", "a21", "B", "b1", "C"})
        selectRow(name);
    OrvikLayer* source = row("a21");
    source->setVisibleOn(false);
    list->handleCommand(idOf("a21") + OrvikLayer::kVisibility, OrvikLayer::kApplyToSelected, false,
                        false);
    struct Expect {
        const char* name;
        bool visible;
    };
    for (const Expect e :
         {Expect{"A", true}, Expect{"a1", true}, Expect{"a2", true}, Expect{"a21", false},
          Expect{"B", false}, Expect{"b1", true}, Expect{"C", false}}) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(row(e.name)->isVisibleOn(), e.visible);
    }
}

// A member deleted while its row still shows (the rows are rebuilt at the next delivery): a
// toggle handed on to its row changes nothing else and does not fail; the rebuild drops it.
TEST_F(OrvikLayerListTest, AToggleOverADeletedMemberChangesNothingElse) {
    buildThreeTracks();
    makeList(OrvikLayerList::kObjectList);
    selectRow("a1");
    selectRow("b1");
    OrvikLayer* gone = row("b1");
    deleteSceneMemberAnnounced(findNode("b1"));
    EXPECT_EQ(gone->getSceneMember(), nullptr);

    row("a1")->setLockedOn(true);
    list->handleCommand(idOf("a1") + OrvikLayer::kLock, OrvikLayer::kApplyToSelected, false, false);
    EXPECT_TRUE(row("a1")->isLockedOn());
    for (const char* name : {"A", "a2", "a21", "B", "C"})
        EXPECT_FALSE(row(name)->isLockedOn()) << name;

    changes.deliver();
    EXPECT_EQ(rows(), "A(a1 a2(a21)) B C");
}

// A rename typed into a row's field is one undo step, however it ends (the list commits it, or
// the pointer leaves the row); the name held by another member is made unique by the row, and
// undo gives the first name back.
TEST_F(OrvikLayerListTest, ARenameIsOneUndoStep) {
    buildThreeTracks();
    makeList(OrvikLayerList::kObjectList);
    DAGNode* a1 = findNode("a1");
    const DAGNode* b1 = findNode("b1");
    struct Case {
        const char* typed;
        bool heldElsewhere;
        bool pointerLeaves;
    };
    for (const Case c : {Case{"Star", false, false}, Case{"b1", true, false},
                         Case{"Moon", false, true}, Case{"b1", true, true}}) {
        SCOPED_TRACE(std::string(c.typed) + (c.pointerLeaves ? ", pointer left" : ", committed"));
        OrvikLayer* r = list->rowForMember(a1);
        r->beginRename();
        ASSERT_TRUE(r->isRenaming());
        r->getNameField()->setText(c.typed);
        if (c.pointerLeaves)
            r->onMouseLeave(vqPoint(-5, -5));
        else
            list->commitRenames();
        EXPECT_FALSE(r->isRenaming());
        int undoCount = 0, redoCount = 0;
        getSceneUndoCounts(scene, undoCount, redoCount);
        EXPECT_EQ(undoCount, 1);
        // A held name is made unique by a suffix; the other member keeps its own.
        EXPECT_EQ(std::string(a1->getName()).rfind(c.typed, 0), 0u);
        EXPECT_EQ(std::string(a1->getName()) == c.typed, !c.heldElsewhere);
        EXPECT_STREQ(b1->getName(), "b1");
        EXPECT_EQ(announced(ChangeKind::renamed, a1), 1);
        ASSERT_TRUE(applyUndoSnapshot(scene));
        EXPECT_STREQ(a1->getName(), "a1");
        changes.deliver();
    }
}

// ---------------------------------------------------------------------------- drops

// A track row dropped below another moves its track there; undo gives the order back and the
// rows follow it at the next delivery.
TEST_F(OrvikLayerListTest, DroppingATrackRowReordersTheTracksWithUndo) {
    buildThreeTracks();
    makeList(OrvikLayerList::kTimeline);
    selectRow("C");
    // The row reports the drop on A (below it: no above or onto mark).
    list->getHolder()->sendCommand(idOf("A"), OrvikLayer::kDropBeside);
    EXPECT_EQ(trackOrder(), "A C B");
    EXPECT_EQ(rows(), "A(a1 a2(a21)) C B(b1)");
    EXPECT_EQ(findNode("C")->getParent(), scene.getRoot());

    ASSERT_TRUE(applyUndoSnapshot(scene));
    changes.deliver();
    EXPECT_EQ(trackOrder(), "A B C");
    EXPECT_EQ(rows(), "A(a1 a2(a21)) B(b1) C");
}

// Drops that must not happen: each shows its message and leaves the rows, the tracks, the
// hierarchy and the undo history as they were.
TEST_F(OrvikLayerListTest, RefusedDropsChangeNothing) {
    struct Case {
        const char* what;
        int kind;
        const char* moving;
        const char* target;
        bool onto;
        int code;
    };
    const Case cases[] = {
        {"onto itself", OrvikLayerList::kTimeline, "B", "B", true, OrvikLayerList::kTargetSelected},
        {"a track onto a node", OrvikLayerList::kObjectList, "B", "a1", true,
         OrvikLayerList::kTracksBesideTracks},
        {"onto its own child", OrvikLayerList::kObjectList, "a2", "a21", true,
         OrvikLayerList::kHierarchyLoop},
        {"a locked row", OrvikLayerList::kObjectList, "a1", "b1", true,
         OrvikLayerList::kLockedRows},
    };
    buildThreeTracks();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene.clearSelection(false);
        for (int i = 0; i < getSceneTrackCount(); ++i)
            getSceneTrack(i)->setSelected(false);
        makeList(c.kind);
        selectRow(c.moving);
        if (c.code == OrvikLayerList::kLockedRows) row(c.moving)->setLockedOn(true);
        services.messages.clear();

        // Dropped as the row reports it: a refused drop is no undo step.
        clearSceneUndo(scene);
        list->getHolder()->sendCommand(idOf(c.target),
                                       c.onto ? OrvikLayer::kDropOnto : OrvikLayer::kDropBeside);
        int undoCount = 0, redoCount = 0;
        getSceneUndoCounts(scene, undoCount, redoCount);
        EXPECT_EQ(undoCount, 0);
        ASSERT_EQ(services.messages.size(), 1u);
        EXPECT_EQ(services.messages[0], OrvikLayerList::dropRefusalText(c.code));
        EXPECT_EQ(rows(), "A(a1 a2(a21)) B(b1) C");
        EXPECT_EQ(trackOrder(), "A B C");
        EXPECT_EQ(findNode("a2")->getParent(), findNode("A"));
        EXPECT_EQ(findNode("B")->getParent(), scene.getRoot());
        row(c.moving)->setLockedOn(false);
    }
}

// A node row dropped onto another track's node becomes its child in the rows and in the scene.
TEST_F(OrvikLayerListTest, DroppingANodeOntoAnotherMakesItAChild) {
    buildThreeTracks();
    makeList(OrvikLayerList::kObjectList);
    selectRow("a1");
    EXPECT_EQ(list->dropRows(row("b1"), false, true), 0);
    EXPECT_EQ(rows(), "A(a2(a21)) B(b1(a1)) C");
    EXPECT_EQ(findNode("a1")->getParent(), findNode("b1"));
}

}  // namespace orvik_layer_list_test
