// The Object List panel on the headless window layer in the initialised application (its real
// scene, object and track managers): the command bar's operations each one undo step, the rows
// made again from the tracks (the naming pattern, a missing node made, the scene's order), the
// parent menu of a fixture scene, the splitter's limits and the UI state through the panel.

#include "app/panels/orvik_object_list_panel.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "animation/current_scene_animation.h"
#include "animation/orvik_track_manager.h"
#include "animation/timeline_controls.h"
#include "app/layers/orvik_layer.h"
#include "app/layers/orvik_layer_list.h"
#include "app/panels/orvik_object_list_command_bar.h"
#include "app/views/orvik_scene_view.h"
#include "app/views/tool_shelf.h"
#include "core/dag_node.h"
#include "core/member_types.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_object_manager.h"
#include "objects/primitives/object_p.h"
#include "objects/primitives/primitive_meshes.h"
#include "platform/gl/gl_context.h"
#include "platform/gl/gl_display.h"
#include "tests/app/app_test_fixture.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/dialogs/vq_alert.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_event.h"
#include "toolkit/window/vq_keys.h"

namespace orvik_object_list_panel_test {

namespace gl = platform::gl;
using Bar = OrvikObjectListCommandBar;

class OrvikObjectListPanelTest : public apptest::AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        if (!gl::openDisplay()) GTEST_SKIP() << "no OpenGL display: " << gl::lastError();
        windows.emplace();
        newDocument();
        setSceneUndoDepth(scene(), 10);
        panel = std::make_unique<OrvikObjectListPanel>(
            &windows->client, OrvikObjectListPanel::Managers{sceneManager(), app->trackManager(),
                                                             app->objectManager()});
        panel->setRect(vqRect(0, 0, 300, 600));
        panel->show();
        // The bar runs its buttons' commands through the application's registry.
        panel->setCommandContext(&app->commandContext());
    }
    void TearDown() override {
        panel.reset();
        windows.reset();
        gl::makeCurrent(nullptr, nullptr);
        freePictureCache();
        AppTest::TearDown();
    }

    SceneX& scene() { return *sceneManager().getDocumentScene(); }
    // The document's notices delivered, as the loop does once per turn.
    void deliver() { sceneManager().changes().deliver(); }
    int objectCount() { return scene().getMemberCount(kMemberTypeObject); }
    // The top-level rows' members and their children, as "A(a1 a2) B".
    std::string rows() {
        std::string out;
        OrvikLayerList& list = *panel->getLayerList();
        for (int i = 0; i < list.getLayerCount(); ++i)
            out += (i ? " " : "") + describe(list.getLayer(i));
        return out;
    }
    static std::string describe(OrvikLayer* row) {
        SceneMember* member = row->getSceneMember();
        std::string out = member ? member->getName() : "?";
        if (row->getChildCount() == 0) return out;
        out += "(";
        for (int i = 0; i < row->getChildCount(); ++i)
            out += (i ? " " : "") + describe(row->getChild(i));
        return out + ")";
    }
    // A cube on a new track of its own, made by the command bar's primitive menu.
    // (A new track comes with a null of its own, the cube below it.)
    SceneMember* cubeOnNewTrack() {
        EXPECT_TRUE(panel->getCommandBar()->runCommand(Bar::kPrimitiveMenu, kPrimitiveCube, true));
        deliver();
        auto* cube = dynamic_cast<ObjectP*>(scene().getFirstSelected());
        EXPECT_TRUE(cube && cube->getPrimitiveType() == kPrimitiveCube);
        return cube;
    }
    // An object track on a new open null of the name (its elements below it, in order).
    AnimTrack* nullTrack(const char* trackName, const char* nodeName,
                         std::initializer_list<const char*> children = {}) {
        auto* track = new AnimTrack(&scene(), trackName, AnimTrack::kObjectTrack);
        if (!nodeName) return track;
        ObjectP* node = ObjectP::createNullObject(&scene(), nodeName, 0);
        node->linkParent(scene().getRoot());
        node->setOpenHierarchy(true);
        track->setTrackNode(node);
        PtrArray<DAGNode*> elements;
        elements.append(node);
        for (const char* name : children) {
            ObjectP* child = ObjectP::createNullObject(&scene(), name, 0);
            child->linkParent(node);
            elements.append(child);
        }
        track->setAssociatedObjects(elements);
        return track;
    }
    // The menu's items as "text=value", a sub-menu's items after it as "sub>text=value".
    static std::vector<std::string> menuItems(vqMenu& menu, const std::string& prefix = "") {
        std::vector<std::string> items;
        for (int i = 0; i < menu.itemCount(); ++i) {
            AString text;
            menu.getItemTextString(i, text);
            items.push_back(prefix + text.c_str() + "=" + std::to_string(menu.valueAt(i)));
            if (vqMenu* sub = menu.submenuAt(i)) {
                for (std::string& item : menuItems(*sub, prefix + text.c_str() + ">"))
                    items.push_back(std::move(item));
            }
        }
        return items;
    }

    std::optional<apptest::FrameAndClient> windows;
    std::unique_ptr<OrvikObjectListPanel> panel;
};

TEST_F(OrvikObjectListPanelTest, ABuiltPanelHasItsPartsInPlaceAndThePreviewCamera) {
    EXPECT_STREQ(panel->getTitle(), OrvikObjectListPanel::kTitle);
    EXPECT_EQ(panel->getPreviewHeight(), 185);
    EXPECT_TRUE(panel->isAutoFit());
    EXPECT_EQ(panel->getToolShelf()->state().getTool(), toolids::kTumble);
    EXPECT_STREQ(panel->getPreview()->getCameraName().c_str(), "|ObjectPreviewCam");
    EXPECT_NE(panel->getPreview()->getCamera(), nullptr) << "the document got the camera";
    vqRect rect;
    panel->getPreview()->getRect(rect);
    EXPECT_EQ(rect, vqRect(0, 41, 300, 226));
    panel->getLayerList()->getRect(rect);
    EXPECT_EQ(rect, vqRect(0, 261, 300, 600));
    panel->getCommandBar()->getRect(rect);
    EXPECT_EQ(rect, vqRect(0, 317, 284, 339)) << "along the list's bottom, left of its scroll bar";
    EXPECT_EQ(panel->splitterRect(), vqRect(0, 226, 300, 232));
}

// Each command of the bar goes through the object manager and is one undo step; a delete that
// is undone gives the object and its row back.
TEST_F(OrvikObjectListPanelTest, TheCommandBarMakesAndDeletesObjectsOneUndoStepEach) {
    int undo = 0, redo = 0;
    SceneMember* cube = cubeOnNewTrack();
    ASSERT_NE(cube, nullptr);
    const std::string cubeName = cube->getName();
    EXPECT_NE(panel->getLayerList()->rowForMember(cube), nullptr) << rows();
    getSceneUndoCounts(scene(), undo, redo);
    EXPECT_EQ(undo, 1);

    // The null goes on the selected cube's track.
    ASSERT_TRUE(panel->getCommandBar()->runCommand(Bar::kCreateNull, 0, false));
    deliver();
    getSceneUndoCounts(scene(), undo, redo);
    EXPECT_EQ(undo, 2);
    SceneMember* null = scene().getFirstSelected();
    ASSERT_NE(null, nullptr);
    EXPECT_TRUE(dynamic_cast<Object*>(null) && dynamic_cast<Object*>(null)->isNullObject());
    const std::string nullName = null->getName();

    // Delete the null without the question; undo brings it back with its row.
    ASSERT_TRUE(panel->getCommandBar()->runCommand(Bar::kDelete, Bar::kNoQuestion, false));
    deliver();
    EXPECT_EQ(scene().findMemberByName(nullName.c_str()), nullptr);
    EXPECT_EQ(rows().find(nullName), std::string::npos) << rows();
    getSceneUndoCounts(scene(), undo, redo);
    EXPECT_EQ(undo, 3);
    ASSERT_TRUE(applyUndoSnapshot(scene()));
    deliver();
    SceneMember* back = scene().findMemberByName(nullName.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_NE(panel->getLayerList()->rowForMember(back), nullptr) << rows();
    EXPECT_NE(scene().findMemberByName(cubeName.c_str()), nullptr);
}

// The bar's buttons grey as their commands can run: Delete without a selected row, every button
// without a context to run commands in; the primitive menu runs the Object menu's primitives.
TEST_F(OrvikObjectListPanelTest, TheBarsButtonsGreyAsTheirCommandsCanRun) {
    Bar& bar = *panel->getCommandBar();
    const auto greyed = [&bar] {
        std::string out;
        for (int id : {Bar::kDelete, Bar::kGroup, Bar::kCreateNull, Bar::kPrimitiveMenu,
                       Bar::kCreateText})
            out += bar.findControl(id)->isDisabled() ? "-" : "+";
        return out;
    };
    panel->refreshPanel();
    EXPECT_EQ(greyed(), "-++++") << "nothing selected: Delete greyed";
    ASSERT_NE(cubeOnNewTrack(), nullptr);
    panel->refreshPanel();
    EXPECT_EQ(greyed(), "+++++") << "a cube selected";
    panel->setCommandContext(nullptr);
    EXPECT_EQ(greyed(), "-----") << "no context";
    EXPECT_TRUE(bar.runCommand(Bar::kCreateNull, 0, false));
    EXPECT_EQ(objectCount(), 2) << "a button without a context only beeps";
    panel->setCommandContext(&app->commandContext());

    struct Case {
        int id, value;
        const char* command;  // null: none
    };
    const Case cases[] = {
        {Bar::kPrimitiveMenu, kPrimitiveSphere, "object.create.primitive.1"},
        {Bar::kPrimitiveMenu, kPrimitivePyramid4, "object.create.primitive.10"},
        {Bar::kPrimitiveMenu, 0, nullptr},
        {Bar::kCreateNull, 0, "object.create.null"},
        {Bar::kDelete, Bar::kAskFirst, "layers.delete"},
        {0, 0, nullptr},
    };
    for (const Case& c : cases) {
        const char* command = Bar::commandOfControl(c.id, c.value);
        if (c.command) {
            ASSERT_NE(command, nullptr) << c.id;
            EXPECT_STREQ(command, c.command);
            EXPECT_NE(app->commands().find(command), nullptr) << command;
        } else {
            EXPECT_EQ(command, nullptr) << c.id;
        }
    }
}

// A row's keys: the keymap's for a layer list first (Delete runs the Edit menu's Delete on the
// selection), the row's own gesture keys still the row's (Space opens and closes it).
TEST_F(OrvikObjectListPanelTest, ARowsDeleteIsTheKeymapsAndItsSpaceStillTheRows) {
    SceneMember* cube = cubeOnNewTrack();
    ASSERT_NE(cube, nullptr);
    const std::string name = cube->getName();
    OrvikLayer* row = panel->getLayerList()->rowForMember(DAGNode::fromMember(cube));
    ASSERT_NE(row, nullptr);
    const auto press = [](OrvikLayer& at, int code) {
        vqEvent key;
        key.type = kEventKeyDown;
        key.data = vqKeyData{code};
        return at.onKeyDown(key);
    };
    OrvikLayerList& list = *panel->getLayerList();
    OrvikLayer* parentRow = nullptr;
    for (int i = 0; i < list.getLayerCount(); ++i)
        if (list.getLayer(i)->getChildCount() > 0) parentRow = list.getLayer(i);
    ASSERT_NE(parentRow, nullptr) << rows();
    const bool open = parentRow->isExpanded();
    press(*parentRow, vqkeys::kSpace);
    EXPECT_NE(parentRow->isExpanded(), open) << "Space is the row's expander";
    EXPECT_NE(scene().findMemberByName(name.c_str()), nullptr);

    // The emptied track's question, if the deletion asks it, keeps the track.
    std::string asked;
    platform::test::respond(clickAlertButton(kAlertButton2, &asked));
    row = panel->getLayerList()->rowForMember(DAGNode::fromMember(cube));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(press(*row, vqkeys::kDelete));
    platform::test::clearResponders();
    deliver();
    EXPECT_EQ(scene().findMemberByName(name.c_str()), nullptr);
}

// The question comes first; "No" deletes nothing, and with nothing selected the bar only beeps.
TEST_F(OrvikObjectListPanelTest, DeleteAsksFirstAndWithoutASelectionDoesNothing) {
    SceneMember* cube = cubeOnNewTrack();
    ASSERT_NE(cube, nullptr);
    const std::string name = cube->getName();
    std::string asked;
    platform::test::respond(clickAlertButton(kAlertButton2, &asked));
    ASSERT_TRUE(panel->getCommandBar()->runCommand(Bar::kDelete, Bar::kAskFirst, false));
    EXPECT_NE(asked.find("delete the current selection"), std::string::npos) << asked;
    EXPECT_NE(scene().findMemberByName(name.c_str()), nullptr);

    app->objectManager()->clearSelection();
    deliver();
    const int before = objectCount();
    ASSERT_TRUE(panel->getCommandBar()->runCommand(Bar::kDelete, Bar::kNoQuestion, false));
    EXPECT_EQ(objectCount(), before);
}

// After the bar's own question the tracks the deletion empties go with their objects, without a
// second question, and no other track; undo brings both the object and its track back.
TEST_F(OrvikObjectListPanelTest, DeleteTakesTheTracksItEmptiesAfterItsOneQuestion) {
    OrvikMultiTrackControl timeline(*app->trackManager());
    app->trackManager()->setTimeline(&timeline);
    SceneMember* kept = cubeOnNewTrack();
    SceneMember* cube = cubeOnNewTrack();
    ASSERT_TRUE(kept && cube);
    const std::string name = cube->getName(), keptName = kept->getName();
    const AnimTrack* track = app->trackManager()->findTrackOfNode(DAGNode::fromMember(cube));
    ASSERT_NE(track, nullptr);
    const std::string trackName = track->getName();
    const int tracksBefore = scene().getMemberCount(kMemberTypeTrack);

    std::vector<std::string> asked(2);
    platform::test::respond(clickAlertButton(kAlertButton1, &asked[0]));
    // A second question would be answered No, which keeps the track: the check below sees it.
    platform::test::respond(clickAlertButton(kAlertButton2, &asked[1]));
    ASSERT_TRUE(panel->getCommandBar()->runCommand(Bar::kDelete, Bar::kAskFirst, false));
    deliver();
    EXPECT_NE(asked[0].find("delete the current selection"), std::string::npos) << asked[0];
    EXPECT_EQ(platform::test::pendingResponders(), 1) << "asked twice: " << asked[1];
    platform::test::clearResponders();
    EXPECT_EQ(scene().findMemberByName(name.c_str()), nullptr);
    EXPECT_EQ(scene().findMember(kMemberTypeTrack, trackName.c_str()), nullptr);
    EXPECT_EQ(scene().getMemberCount(kMemberTypeTrack), tracksBefore - 1);
    const DAGNode* keptNode = DAGNode::fromMember(scene().findMemberByName(keptName.c_str()));
    ASSERT_NE(keptNode, nullptr);
    EXPECT_NE(app->trackManager()->findTrackOfNode(keptNode), nullptr);

    ASSERT_TRUE(applyUndoSnapshot(scene()));
    deliver();
    EXPECT_NE(scene().findMemberByName(name.c_str()), nullptr);
    EXPECT_NE(scene().findMember(kMemberTypeTrack, trackName.c_str()), nullptr);
    app->trackManager()->setTimeline(nullptr);
}

// Group wraps the selected rows in a new group null under their parent, one undo step, which
// undo takes back whole.
TEST_F(OrvikObjectListPanelTest, GroupWrapsTheSelectedRowsInOneUndoStep) {
    nullTrack("A_AnimTrack", "A", {"a1", "a2", "a3"});
    panel->rebuildLayerList(false);
    const auto node = [&](const char* name) {
        return DAGNode::fromMember(scene().findMemberByName(name));
    };
    const auto selectOnly = [&](std::initializer_list<const char*> names) {
        panel->getLayerList()->deselectAll();
        scene().clearSelection(true);
        for (const char* name : names) {
            scene().addToSelection(scene().findMemberByName(name), 1, false);
            panel->getLayerList()->rowForMember(node(name))->setSelectedFlag(true);
        }
    };
    const auto parentName = [&](const char* name) {
        return std::string(node(name)->getParent()->getName());
    };
    int undo = 0, redo = 0;

    selectOnly({"a1", "a2"});
    ASSERT_TRUE(panel->getCommandBar()->runCommand(Bar::kGroup, 0, false));
    deliver();
    const std::string group = parentName("a1");
    ASSERT_NE(group, "A") << rows();
    EXPECT_EQ(parentName("a2"), group);
    EXPECT_EQ(parentName(group.c_str()), "A");
    EXPECT_EQ(parentName("a3"), "A");
    getSceneUndoCounts(scene(), undo, redo);
    EXPECT_EQ(undo, 1);
    ASSERT_TRUE(applyUndoSnapshot(scene()));
    deliver();
    EXPECT_EQ(parentName("a1"), "A");
    EXPECT_EQ(scene().findMemberByName(group.c_str()), nullptr);
}

// Rebuilding the rows puts each track and its node into the naming pattern and gives an object
// track without a node a new null; a light track without a node has no row.
TEST_F(OrvikObjectListPanelTest, RebuildingTheRowsNamesTracksAndNodesAfterThePattern) {
    struct NameCase {
        const char* track;
        const char* node;
        const char* trackAfter;
        const char* nodeAfter;
    };
    const NameCase cases[] = {
        {"Ship_AnimTrack", "Boat", "Ship_AnimTrack", "Ship"},
        {"Plane", "Wing", "Plane_AnimTrack", "Plane"},
        {"_AnimTrack", "Lone", "_AnimTrack_AnimTrack", "_AnimTrack"},
        {"Orphan_AnimTrack", nullptr, "Orphan_AnimTrack", "Orphan"},
    };
    std::vector<AnimTrack*> tracks;
    for (const NameCase& c : cases) tracks.push_back(nullTrack(c.track, c.node));
    auto* light = new AnimTrack(&scene(), "Lamp_AnimTrack", AnimTrack::kLightTrack);
    panel->rebuildLayerList(false);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].track);
        EXPECT_STREQ(tracks[i]->getName(), cases[i].trackAfter);
        DAGNode* node = tracks[i]->getTrackNode();
        ASSERT_NE(node, nullptr);
        EXPECT_STREQ(node->getName(), cases[i].nodeAfter);
        EXPECT_TRUE(node->isOpenHierarchy(false));
        EXPECT_TRUE(panel->hasLayerFor(node));
    }
    EXPECT_EQ(light->getTrackNode(), nullptr);
    EXPECT_EQ(rows().find("Lamp"), std::string::npos) << rows();
}

// With reorder the scene's objects follow the rows, depth first; objects no row shows follow.
TEST_F(OrvikObjectListPanelTest, TheScenesObjectsFollowTheRowsOrder) {
    nullTrack("B_AnimTrack", "B", {"b1", "b2"});
    nullTrack("A_AnimTrack", "A", {"a1"});
    ObjectP::createNullObject(&scene(), "Loose", 0)->linkParent(scene().getRoot());
    panel->rebuildLayerList(true);
    EXPECT_EQ(rows(), "B(b1 b2) A(a1)");
    std::vector<std::string> order;
    for (int i = 0; i < objectCount(); ++i)
        order.emplace_back(scene().getMember(kMemberTypeObject, i)->getName());
    const std::vector<std::string> rowsFirst{"B", "b1", "b2", "A", "a1"};
    ASSERT_GE(order.size(), rowsFirst.size());
    EXPECT_EQ(std::vector<std::string>(order.begin(), order.begin() + 5), rowsFirst);
    EXPECT_EQ(order.back(), "Loose");
}

// The parent menu lists the object tracks' nodes with their rows, leaves out the excluded track
// and ends with the external trackers; without rows it holds the three fixed items alone.
TEST_F(OrvikObjectListPanelTest, TheParentMenuListsTheObjectTracksRows) {
    vqMenu menu(vqRect(0, 0, 100, 20), &windows->client, 1);
    panel->getLayerList()->removeAllLayers();
    panel->buildParentMenu(&menu, nullptr);
    EXPECT_EQ(menuItems(menu), (std::vector<std::string>{"No Parent=1", "---=9999", "Camera=2"}));

    AnimTrack* first = nullTrack("A_AnimTrack", "A", {"a1"});
    nullTrack("B_AnimTrack", "B");
    panel->rebuildLayerList(false);
    sceneManager().getExternalTrackerList().append(reinterpret_cast<void*>(intptr_t(7)));
    panel->buildParentMenu(&menu, nullptr);
    EXPECT_EQ(menuItems(menu),
              (std::vector<std::string>{"No Parent=1", "---=9999", "Camera=2", "---=9999",
                                        "A=-12345", "A>a1=3", "B=4", "---=9999",
                                        "External Tracker 7=32007"}));
    panel->buildParentMenu(&menu, first);
    EXPECT_EQ(menuItems(menu),
              (std::vector<std::string>{"No Parent=1", "---=9999", "Camera=2", "---=9999", "B=3",
                                        "---=9999", "External Tracker 7=32007"}));
    sceneManager().getExternalTrackerList().setCount(0);
}

// The splitter follows the pointer (the preview's height is the pointer's y less 41 and the grab
// offset), keeps the preview at least 20 high and leaves the list 121 pixels; when the two limits
// cross, the upper one wins.
TEST_F(OrvikObjectListPanelTest, TheSplitterDragStopsAtItsLimits) {
    struct DragCase {
        int panelHeight, dragToY, height;
    };
    const DragCase cases[] = {{500, 1000, 379}, {500, 30, 20}, {500, 300, 259}, {130, 300, 9}};
    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.panelHeight * 10000 + c.dragToY);
        panel->setRect(vqRect(0, 0, 300, c.panelHeight));
        panel->setPreviewHeight(185);
        const vqRect bar = panel->splitterRect();
        vqEvent press;
        press.point = vqPoint(150, bar.top() + 2);
        panel->onMouseDown(press);
        vqEvent move;
        move.point = vqPoint(150, c.dragToY + 2);
        panel->onMouseMove(move);
        panel->onMouseUp(move);
        EXPECT_EQ(panel->getPreviewHeight(), c.height);
    }
}

// What the panel was given comes back when it is asked: its own settings and the View Sets of
// the record, a member no scene has among them.
TEST_F(OrvikObjectListPanelTest, TheUIStateTakenAfterApplyingIsTheRecordApplied) {
    OrvikObjectListPanelUIState given;
    given.previewHeight = 120;
    given.mode = toolids::kCameraMode;
    given.tool = toolids::kDolly;
    given.viewQuality = 0;
    given.autoFit = false;
    given.viewSets.resize(8);
    given.viewSets[2].name = "Set 3";
    given.viewSets[2].items = {{AString("NoSuchObject"), 0x90}};
    panel->restoreUIState(&given);
    EXPECT_EQ(panel->getPreviewHeight(), 120);
    EXPECT_FALSE(panel->isAutoFit());

    OrvikObjectListPanelUIState taken;
    panel->saveUIState(&taken);
    EXPECT_EQ(taken.previewHeight, 120);
    EXPECT_EQ(taken.tool, toolids::kDolly);
    EXPECT_EQ(taken.viewQuality, 0);
    EXPECT_FALSE(taken.autoFit);
    EXPECT_EQ(taken.viewSets, given.viewSets);

    // A reset empties the record's sets and keeps their number.
    panel->syncUIState(&taken);
    ASSERT_EQ(taken.viewSets.size(), 8u);
    EXPECT_TRUE(taken.viewSets[2].isEmpty());
}

}  // namespace orvik_object_list_panel_test
