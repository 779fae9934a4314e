// One layer row over a real scene: where its name box and icons go for each kind, the text it
// shows, which flag bits each toggle changes and what it tells the list, selection by click,
// renaming (empty, same, duplicate names), the drop rules, and the colours of its name box.

#include <string>
#include <vector>

#include "animation/anim_track.h"
#include "document/render_item.h"
#include "platform/clock.h"
#include "platform/ui/key.h"
#include "platform/ui/paint.h"
#include "platform/ui/platform_ui.h"
#include "platform/ui/test_input.h"
#include "tests/app/layers/layer_row_fixture.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/window/vq_keys.h"

namespace layer_rows {
namespace {

class LayerRow : public LayerRowTest {
  protected:
    OrvikLayer* lone(DAGNode* node, int kind) {
        rows.emplace_back(rowFor(node, kind));
        list.tops.push_back(rows.back().get());
        list.layout(kListWidth);
        return rows.back().get();
    }
    static int nameLeft(const OrvikLayer* row) { return row->nameBox().left(); }
    static int nameRight(const OrvikLayer* row) { return row->nameBox().right(); }
};

// ---------------------------------------------------------------- layout and text

TEST_F(LayerRow, NameBoxAndIconsByKindDepthAndMember) {
    buildFixtureScene();
    struct Case {
        const char* what;
        int kind;
        DAGNode* node;
        int depth;
        bool warp;
        int left, rightGap;  // the name box's left edge, and its distance from the right edge
    };
    // A text-block null with children shows its link and select-children columns: five icons.
    DAGNode* fragments = null3D("Fragments");
    const Case cases[] = {
        {"object row", OrvikLayer::kObjectRow, camera, 1, false, 52, 60},
        {"object row, two levels in", OrvikLayer::kObjectRow, ring, 2, false, 64, 60},
        {"track row", OrvikLayer::kTrackRow, camera, 1, false, 72, 0},
        {"warp track row", OrvikLayer::kTrackRow, camera, 1, true, 84, 0},
        {"render item row", OrvikLayer::kRenderItemRow, nullptr, 1, false, 12, 0},
        {"text block with characters", OrvikLayer::kObjectRow, hello, 1, false, 52, 100},
        {"group with children", OrvikLayer::kObjectRow, logo, 1, false, 52, 80},
        {"plain null", OrvikLayer::kObjectRow, fragments, 1, false, 52, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto row = std::make_unique<OrvikLayer>(vqRect(0, 0, kListWidth, 20), holder.get(),
                                                "OrvikLayer", 32, c.kind);
        row->setMember(c.node);
        row->setWarpRow(c.warp);
        int x = 0, y = 0;
        row->layoutTree(&x, &y, c.depth - 1, kListWidth, false);
        EXPECT_EQ(nameLeft(row.get()), c.left);
        EXPECT_EQ(kListWidth - nameRight(row.get()), c.rightGap);
        if (c.warp) {
            EXPECT_TRUE(row->getTrackSoloToggle()->isDisabled());
        }
        // Every shown toggle has its pictures among the program's bitmaps.
        for (vqPictureButton* toggle : {row->getVisibilityToggle(), row->getLockToggle(),
                                        row->getExpander(), row->getDrawingVisibilityToggle()}) {
            if (!toggle) continue;
            EXPECT_NE(toggle->getNormalPicture(), nullptr);
            EXPECT_NE(toggle->getOnPicture(), nullptr);
        }
        if (vqTriPictureButton* solo = row->getTrackSoloToggle()) {
            EXPECT_NE(solo->getPicture1(), nullptr);
            EXPECT_NE(solo->getPicture3(), nullptr);
        }
    }
}

// The factory binds a new row to a null it makes under the given name, or leaves it unbound.
TEST_F(LayerRow, TheFactoryMakesTheGroupNullItNames) {
    std::unique_ptr<OrvikLayer> grouped(
        OrvikLayer::createLayerRow(vqRect(0, 0, kListWidth, 20), holder.get(), 48, "Group 1",
                                   OrvikLayer::kObjectRow, scene.get()));
    const ObjectP* made = ObjectP::fromMember(grouped->getSceneMember());
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->getName(), "Group 1");
    EXPECT_EQ(made->getNullType(), ObjectP::kNull3D);
    EXPECT_EQ(grouped->getId(), 48);
    EXPECT_EQ(grouped->getVisibilityToggle()->getId(), 48 + OrvikLayer::kVisibility);
    std::unique_ptr<OrvikLayer> plain(
        OrvikLayer::createLayerRow(vqRect(0, 0, kListWidth, 20), holder.get(), 64, nullptr,
                                   OrvikLayer::kTrackRow, scene.get()));
    EXPECT_EQ(plain->getSceneMember(), nullptr);
    EXPECT_NE(plain->getTrackSoloToggle(), nullptr);
    EXPECT_EQ(plain->getDrawingVisibilityToggle(), nullptr);
}

TEST_F(LayerRow, RenderItemRowsShowTheOutputFileAndBatch) {
    struct Case {
        const char* label;
        const char* outputPath;
        int outputType;
        int batch;
        int status;
        const char* text;
        int shownIcon;
    };
    const int tga = RenderItemUnit::parseOutputType("TGA");
    const int mov = RenderItemUnit::parseOutputType("MOV");
    const Case cases[] = {
        {"Intro", "/renders/intro", tga, -1, RenderItemUnit::NotRendered,
         "Intro    [intro_0000.tga]", 0},
        {"Intro", "/renders/intro", tga, 2, RenderItemUnit::RenderedOK,
         "Intro    [intro_0000.tga]    (2)", 5},
        {"Outro", "out", mov, -1, RenderItemUnit::RenderedPartial, "Outro    [out.mov]", 4},
        {"Odd", "odd", mov, -1, 7, "Odd    [odd.mov]", 0},  // an unknown status shows Queued
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto row = std::make_unique<OrvikLayer>(vqRect(0, 0, kListWidth, 20), holder.get(),
                                                "OrvikLayer", 0, OrvikLayer::kRenderItemRow);
        row->rename(AString(c.label));
        auto* item = new RenderItemUnit();
        item->OutputPath = APath(c.outputPath);
        item->OutputType = c.outputType;
        item->VariableIndex = c.batch;
        item->RenderStatus = c.status;
        row->setRenderItem(item);
        row->setRect(vqRect(0, 0, kListWidth, 20));
        AString text;
        row->getDisplayText(text);
        EXPECT_STREQ(text.c_str(), c.text);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(!row->getStatusIcon(i)->isHidden(), i == c.shownIcon) << i;
        row->setSelectedFlag(true);
        EXPECT_TRUE(item->Selected);
    }
}

// ---------------------------------------------------------------- toggles

// Each toggle changes exactly its own flag bits, announces the change first and, on a selected
// row, asks the list to carry it to the other selected rows.
TEST_F(LayerRow, TogglesChangeExactlyTheirFlagBits) {
    buildFixtureScene();
    struct Click {
        int offset;
        unsigned setAfter;    // the toggle's bits set after the click
        unsigned toggleBits;  // the bits the toggle owns
    };
    const unsigned solo = DAGNode::kSolo | DAGNode::kSoloGhost;
    const unsigned editorSolo = DAGNode::kEditorSolo | DAGNode::kEditorSoloGhost;
    struct Case {
        const char* what;
        int kind;
        std::vector<Click> clicks;
    };
    const Case cases[] = {
        {"visibility off and on",
         OrvikLayer::kObjectRow,
         {{OrvikLayer::kVisibility, 0, DAGNode::kVisible},
          {OrvikLayer::kVisibility, DAGNode::kVisible, DAGNode::kVisible}}},
        {"lock on and off",
         OrvikLayer::kObjectRow,
         {{OrvikLayer::kLock, DAGNode::kLocked, DAGNode::kLocked},
          {OrvikLayer::kLock, 0, DAGNode::kLocked}}},
        {"track solo cycles off, solo, ghost, off",
         OrvikLayer::kTrackRow,
         {{OrvikLayer::kTrackSolo, DAGNode::kSolo, solo},
          {OrvikLayer::kTrackSolo, DAGNode::kSoloGhost, solo},
          {OrvikLayer::kTrackSolo, 0, solo}}},
        {"drawing visibility",
         OrvikLayer::kObjectRow,
         {{OrvikLayer::kDrawingVisibility, 0, DAGNode::kEditorVisible}}},
        {"2D solo cycles",
         OrvikLayer::kObjectRow,
         {{OrvikLayer::kEditorSolo, DAGNode::kEditorSolo, editorSolo},
          {OrvikLayer::kEditorSolo, DAGNode::kEditorSoloGhost, editorSolo},
          {OrvikLayer::kEditorSolo, 0, editorSolo}}},
        {"expander",
         OrvikLayer::kObjectRow,
         {{OrvikLayer::kExpander, 0, DAGNode::kOpenHierarchy},
          {OrvikLayer::kExpander, DAGNode::kOpenHierarchy, DAGNode::kOpenHierarchy}}},
    };
    for (const bool selected : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (selected ? ", selected row" : ""));
            list.tops.clear();
            rows.clear();
            OrvikLayer* row = lone(logo, c.kind);
            row->setSelectedFlag(selected);
            commandsHeard();
            for (const Click& click : c.clicks) {
                const unsigned before = logo->getFlags();
                const int id = row->getId() + click.offset;
                // What the toggle's press tells the row.
                vqControlChange change;
                change.value = vqClick{1};
                change.id = id;
                row->onControlChange(*row, change);
                EXPECT_EQ(logo->getFlags() & ~click.toggleBits, before & ~click.toggleBits);
                EXPECT_EQ(logo->getFlags() & click.toggleBits, click.setAfter);

                // A toggle's change begins before the row acts and ends after; the expander's
                // is no change of the member's.
                const bool toggle = click.offset != OrvikLayer::kExpander;
                const std::string fromRow = "change " + std::to_string(row->getId()) + ":";
                const std::string part = "part " + std::to_string(id) + ": click";
                std::vector<std::string> expected;
                if (toggle) expected.push_back(fromRow + "begins " + part);
                // The expander always asks; the others on a selected row, and visibility only
                // on rows other than track rows.
                const bool spread = click.offset == OrvikLayer::kExpander ||
                                    (selected && !(click.offset == OrvikLayer::kVisibility &&
                                                   c.kind == OrvikLayer::kTrackRow));
                if (spread) expected.push_back(cmd(id, -102));
                expected.push_back(cmd(id, 0));
                if (toggle) expected.push_back(fromRow + "ends " + part);
                EXPECT_EQ(heard(), expected);
            }
        }
    }
}

// Ghost wins over solo, in both solo toggles, whatever the flags were.
TEST_F(LayerRow, SoloSettersLetGhostWin) {
    buildFixtureScene();
    OrvikLayer* track = lone(logo, OrvikLayer::kTrackRow);
    OrvikLayer* object = lone(camera, OrvikLayer::kObjectRow);
    struct Case {
        bool solo, ghost;
        int state;
        bool soloFlag, ghostFlag;
    };
    const Case cases[] = {
        {true, true, 2, false, true},
        {false, true, 2, false, true},
        {true, false, 1, true, false},
        {false, false, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.solo) + std::to_string(c.ghost));
        logo->setFlag(DAGNode::kSolo | DAGNode::kSoloGhost, true);
        camera->setFlag(DAGNode::kEditorSolo | DAGNode::kEditorSoloGhost, true);
        track->setTrackSoloGhost(c.solo, c.ghost);
        object->setEditorSoloGhost(c.solo, c.ghost);
        EXPECT_EQ(track->getTrackSoloToggle()->getState(), c.state);
        EXPECT_EQ(object->getEditorSoloToggle()->getState(), c.state);
        EXPECT_EQ(logo->hasFlag(DAGNode::kSolo), c.soloFlag);
        EXPECT_EQ(logo->hasFlag(DAGNode::kSoloGhost), c.ghostFlag);
        EXPECT_EQ(camera->hasFlag(DAGNode::kEditorSolo), c.soloFlag);
        EXPECT_EQ(camera->hasFlag(DAGNode::kEditorSoloGhost), c.ghostFlag);
        EXPECT_EQ(track->isTrackGhost(), c.ghostFlag);
        EXPECT_EQ(object->isEditorSolo(), c.soloFlag);
    }
}

TEST_F(LayerRow, WarpRowsIgnoreTheirSoloToggleAndRefreshReadsTheFlags) {
    buildFixtureScene();
    OrvikLayer* row = lone(logo, OrvikLayer::kTrackRow);
    row->setWarpRow(true);
    commandsHeard();
    const unsigned before = logo->getFlags();
    row->handleCommand(row->getId() + OrvikLayer::kTrackSolo, 0, false, false, false);
    EXPECT_EQ(logo->getFlags(), before);
    EXPECT_TRUE(commandsHeard().empty());

    // Flags set on the node come back to the toggles; a locked member leaves the selection.
    logo->setFlag(DAGNode::kVisible, false);
    logo->setFlag(DAGNode::kLocked | DAGNode::kSoloGhost, true);
    scene->addToSelection(logo);
    row->refreshFromMember();
    EXPECT_FALSE(row->isVisibleOn());
    EXPECT_TRUE(row->isLockedOn());
    EXPECT_FALSE(logo->isSelected());

    // The list copies a toggle from one row to another, with the flags.
    OrvikLayer* other = lone(camera, OrvikLayer::kTrackRow);
    other->copyToggleFrom(OrvikLayer::kVisibility, *row);
    other->copyToggleFrom(OrvikLayer::kLock, *row);
    EXPECT_FALSE(camera->isVisible(false));
    EXPECT_TRUE(camera->isLocked(false));
}

// ---------------------------------------------------------------- selection

TEST_F(LayerRow, ClicksSelectRowsWithTheirSubtrees) {
    buildFixtureScene();
    buildRows();
    auto selectedNames = [&] {
        std::vector<std::string> out;
        for (int i = 0; i < scene->getSelectionCount(); ++i)
            out.push_back(scene->getSelected(i)->getName());
        std::sort(out.begin(), out.end());
        return out;
    };
    OrvikLayer* starRow = rowOf(star);
    commandsHeard();
    starRow->handleCommand(starRow->getId(), 0, false, false, false);
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"Spark", "Star"}));
    EXPECT_TRUE(rowOf(spark)->getSelectedFlag());
    EXPECT_EQ(commandsHeard(),
              (std::vector<std::string>{cmd(starRow->getId(), -100), cmd(starRow->getId(), 0)}));

    // Ctrl inverts the row (and its subtree follows it).
    starRow->handleCommand(starRow->getId(), 0, false, true, false);
    EXPECT_TRUE(selectedNames().empty());

    // Shift selects the visible run from the first selected row to this one.
    OrvikLayer* ringRow = rowOf(ring);
    ringRow->handleCommand(ringRow->getId(), 0, false, false, false);
    rowOf(camera)->handleCommand(rowOf(camera)->getId(), 0, true, false, false);
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"Camera", "H", "Hello", "Ring", "Spark",
                                                         "Star", "e", "l", "l.1", "o"}));
    EXPECT_FALSE(rowOf(light)->getSelectedFlag());

    // Alt selects everything below the top-level row and makes the clicked member primary.
    list.deselectAll();
    EXPECT_TRUE(selectedNames().empty());
    rowOf(characters[2])->handleCommand(rowOf(characters[2])->getId(), 0, false, false, true);
    EXPECT_EQ(scene->getFirstSelected(), characters[2]);
    EXPECT_EQ(selectedNames(), (std::vector<std::string>{"H", "e", "l", "l.1", "o"}));
}

// A press on an unselected row selects it at once and its release clicks no more; a row that was
// selected already is clicked at the release, unless it is locked or the pointer moved 5 pixels.
TEST_F(LayerRow, PressAndReleaseClickOnce) {
    using platform::test::MouseAction;
    buildFixtureScene();
    buildRows();
    OrvikLayer* row = rowOf(camera);
    const int id = row->getId();
    auto press = [&](MouseAction action, int x) {
        // Far enough apart that no two presses make a double click.
        if (action == MouseAction::LeftDown) platform::testClock()->advance(2000);
        platform::test::mouse(row->getNativeHandle(), action, {x, 10});
        platform::test::pumpUntilIdle();
    };
    commandsHeard();
    press(MouseAction::LeftDown, 100);
    EXPECT_TRUE(camera->isSelected());
    EXPECT_EQ(commandsHeard(), (std::vector<std::string>{cmd(id, -100), cmd(id, 0), cmd(id, 0)}));
    press(MouseAction::LeftUp, 100);
    EXPECT_TRUE(commandsHeard().empty());
    EXPECT_TRUE(camera->isSelected());

    struct Case {
        const char* what;
        bool locked;
        int releaseX;
        bool clicked;
    };
    const Case cases[] = {
        {"released where pressed", false, 100, true},
        {"released 4 pixels away", false, 104, true},
        {"moved 5 pixels: a drag", false, 105, false},
        {"locked", true, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        row->setSelected(true, true);
        row->setLockedOn(c.locked);
        commandsHeard();
        press(MouseAction::LeftDown, 100);
        EXPECT_TRUE(commandsHeard().empty());  // a selected row waits for the release
        press(MouseAction::Move, c.releaseX);
        press(MouseAction::LeftUp, c.releaseX);
        const std::vector<std::string> click{cmd(id, -100), cmd(id, 0)};
        EXPECT_EQ(commandsHeard(), c.clicked ? click : std::vector<std::string>{});
    }
    row->setLockedOn(false);

    // A press on the icon strip only tells the list.
    row->setSelected(false, true);
    commandsHeard();
    press(MouseAction::LeftDown, OrvikLayer::kIconWidth * 2 + 5);
    press(MouseAction::LeftUp, OrvikLayer::kIconWidth * 2 + 5);
    EXPECT_EQ(commandsHeard(), (std::vector<std::string>{cmd(id, -100)}));
    EXPECT_FALSE(camera->isSelected());
}

// Keys: the arrows tell the list and go on to the frame window's shortcuts; Delete and
// Backspace ask a render queue to remove its item and go on from any other row.
TEST_F(LayerRow, KeysTellTheListOrGoOnToTheShortcuts) {
    buildFixtureScene();
    OrvikLayer* object = lone(camera, OrvikLayer::kObjectRow);
    OrvikLayer* item = lone(light, OrvikLayer::kRenderItemRow);
    struct Case {
        OrvikLayer* row;
        int key;
        int notice;  // 0: none
        bool forwarded;
    };
    const Case cases[] = {
        {object, vqkeys::kUp, OrvikLayer::kMoveUp, true},
        {object, vqkeys::kDown, OrvikLayer::kMoveDown, true},
        {object, vqkeys::kDelete, 0, true},
        {object, 'A', 0, true},
        {item, vqkeys::kDelete, OrvikLayer::kRenderItemDeleted, false},
        {item, vqkeys::kBackspace, OrvikLayer::kRenderItemDeleted, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row->getKind()) + " key " + std::to_string(c.key));
        list.keysForwarded.clear();
        commandsHeard();
        vqEvent key;
        key.type = kEventKeyDown;
        key.data = vqKeyData{c.key};
        c.row->onKeyDown(key);
        const std::vector<std::string> heard = commandsHeard();
        if (c.notice)
            EXPECT_EQ(heard, (std::vector<std::string>{cmd(c.row->getId(), c.notice)}));
        else
            EXPECT_TRUE(heard.empty());
        EXPECT_EQ(list.keysForwarded, c.forwarded ? std::vector<int>{c.key} : std::vector<int>{});
    }
}

// ---------------------------------------------------------------- renaming

TEST_F(LayerRow, RenamingKeepsNamesUniqueAndNeverEmpty) {
    buildFixtureScene();
    struct Case {
        const char* typed;
        const char* result;
        bool told;  // the list hears of the rename
    };
    const Case cases[] = {
        {"Emblem", "Emblem", true},   {"Emblem", "Emblem", false},  // the same name: nothing
        {"", "Emblem", false},         // an empty name would leave the member nameless
        {"Ring", "Ring.1", true},      // held by another member
        {"CAMERA", "CAMERA.1", true},  // held in another case
        {"ring.1", "ring.1", true},    // its own name in another case is no clash
    };
    OrvikLayer* row = lone(logo, OrvikLayer::kObjectRow);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
        commandsHeard();
        row->rename(AString(c.typed));
        EXPECT_STREQ(logo->getName(), c.result);
        AString shown;
        row->getDisplayText(shown);
        EXPECT_STREQ(shown.c_str(), c.result);
        EXPECT_EQ(commandsHeard().size(), c.told ? 1u : 0u);
    }
    EXPECT_STREQ(ring->getName(), "Ring");
}

TEST_F(LayerRow, RenamingInPlaceGoesThroughTheField) {
    buildFixtureScene();
    buildRows();
    OrvikLayer* row = rowOf(star);
    row->beginRename();
    ASSERT_TRUE(row->isRenaming());
    EXPECT_STREQ(row->getNameField()->committedText(), "Star");
    EXPECT_EQ(row->getNameField()->getWindowId(), row->getId() + OrvikLayer::kNameField);
    row->getNameField()->setText("Light");
    // Any use of another row's control ends the renames in progress.
    OrvikLayer* other = rowOf(ring);
    other->handleCommand(other->getId() + OrvikLayer::kLock, 0, false, false, false);
    EXPECT_FALSE(row->isRenaming());
    EXPECT_STREQ(star->getName(), "Light.1");
}

// A double click on the name opens the field on the name; Return commits the typed name.
TEST_F(LayerRow, DoubleClickRenamesAndReturnCommits) {
    buildFixtureScene();
    buildRows();
    OrvikLayer* row = rowOf(ring);
    platform::test::mouse(row->getNativeHandle(), platform::test::MouseAction::LeftDoubleClick,
                          {150, 10});
    platform::test::pumpUntilIdle();
    ASSERT_TRUE(row->isRenaming());
    EXPECT_STREQ(row->getNameField()->committedText(), "Ring");
    vqRect field;
    row->getNameField()->getRect(field);
    EXPECT_EQ(field.left(), row->nameBox().left() + 1);
    row->getNameField()->setText("Camera");
    platform::test::key(platform::Key::Return);
    platform::test::pumpUntilIdle();
    EXPECT_FALSE(row->isRenaming());
    EXPECT_STREQ(ring->getName(), "Camera.1");
    EXPECT_STREQ(camera->getName(), "Camera");
}

TEST_F(LayerRow, ATrackRowRenamesItsTrackWithItsNode) {
    buildFixtureScene();
    auto* track = new AnimTrack(scene.get(), "Logo_AnimTrack", AnimTrack::kObjectTrack);
    track->setTrackNode(logo);
    OrvikLayer* row = lone(logo, OrvikLayer::kTrackRow);
    row->setTrackRow(true);
    row->rename(AString("Badge"));
    EXPECT_STREQ(logo->getName(), "Badge");
    EXPECT_STREQ(track->getName(), "Badge_AnimTrack");
    // The track's selected flag is the row's selection.
    EXPECT_FALSE(row->isSelected());
    track->setSelected(true);
    EXPECT_TRUE(row->isSelected());

    // Without its track a track row changes no name.
    delete track;
    row->rename(AString("Crest"));
    EXPECT_STREQ(logo->getName(), "Badge");
}

// ---------------------------------------------------------------- drag and drop

TEST_F(LayerRow, DropPlacesByThePointerAndTheRowKinds) {
    buildFixtureScene();
    buildRows();
    struct Case {
        const char* what;
        bool sourceTrack, sourceObjectTrack, targetTrack, targetObjectTrack;
        int y;
        bool accepted, above, into;
    };
    const Case cases[] = {
        {"plain row, top 5 pixels", false, true, false, true, 5, true, true, false},
        {"plain row, middle", false, true, false, true, 10, true, false, true},
        {"plain row, bottom 5 pixels", false, true, false, true, 15, true, false, false},
        {"track onto track, upper half", true, true, true, true, 10, true, true, false},
        {"track onto track, lower half", true, true, true, true, 11, true, false, false},
        {"object track above a camera track", true, true, true, false, 4, false, false, false},
        {"object track below a camera track", true, true, true, false, 15, true, false, false},
        {"track onto a plain row", true, true, false, true, 10, false, false, false},
        {"plain row onto a track", false, true, true, true, 3, true, false, true},
        {"plain row onto a camera track", false, true, true, false, 10, false, false, false},
    };
    OrvikLayer* source = rowOf(ring);
    OrvikLayer* target = rowOf(camera);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        source->setTrackRow(c.sourceTrack);
        source->setObjectTrackRow(c.sourceObjectTrack);
        target->setTrackRow(c.targetTrack);
        target->setObjectTrackRow(c.targetObjectTrack);
        vqEvent over;
        over.point = vqPoint(100, c.y);
        bool feedback = true;
        EXPECT_EQ(target->onDragOver(source, over, &feedback), c.accepted);
        EXPECT_EQ(target->isDropActive(), c.accepted);
        EXPECT_EQ(target->isDropAbove(), c.above);
        EXPECT_EQ(target->isDropInto(), c.into);
        target->onDragLeave(source, over);
    }
    // Over the icon strip nothing is accepted.
    source->setTrackRow(false);
    target->setTrackRow(false);
    vqEvent icons;
    icons.point = vqPoint(10, 10);
    bool feedback = true;
    EXPECT_FALSE(target->onDragOver(source, icons, &feedback));
}

TEST_F(LayerRow, DropsTellTheListAndRefuseTheDraggedSubtree) {
    buildFixtureScene();
    buildRows();
    OrvikLayer* starRow = rowOf(star);
    OrvikLayer* sparkRow = rowOf(spark);
    OrvikLayer* cameraRow = rowOf(camera);
    vqEvent middle;
    middle.point = vqPoint(150, 10);
    vqEvent top;
    top.point = vqPoint(150, 2);
    bool feedback = true;
    struct Case {
        const char* what;
        OrvikLayer* source;
        OrvikLayer* target;
        const vqEvent* at;
        std::vector<std::string> heard;
    };
    const Case cases[] = {
        {"onto another row", starRow, cameraRow, &middle, {cmd(cameraRow->getId(), 15)}},
        {"before another row", starRow, cameraRow, &top, {cmd(cameraRow->getId(), 14)}},
        {"onto its own child", starRow, sparkRow, &middle, {}},
        {"beside its own child", starRow, sparkRow, &top, {}},
        {"onto itself", starRow, starRow, &middle, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vqEvent at = *c.at;
        EXPECT_TRUE(c.target->canAcceptDrop(c.source, at));
        commandsHeard();
        c.target->onDrop(c.source, at);
        EXPECT_EQ(commandsHeard(), c.heard);
        EXPECT_FALSE(c.target->isDropActive());
    }
    // A selected row takes no rows onto itself.
    cameraRow->setSelectedFlag(true);
    cameraRow->onDragOver(starRow, middle, &feedback);
    commandsHeard();
    cameraRow->onDrop(starRow, middle);
    EXPECT_TRUE(commandsHeard().empty());
    // A locked member takes no drops at all.
    camera->setLocked(true);
    EXPECT_FALSE(cameraRow->canAcceptDrop(starRow, middle));
    // A drop on the icon strip of an object row asks for a new track.
    camera->setLocked(false);
    vqEvent icons;
    icons.point = vqPoint(5, 10);
    cameraRow->onDrop(starRow, icons);
    EXPECT_EQ(list.moveToNewTrackRequests, 1);
}

// ---------------------------------------------------------------- looks

TEST_F(LayerRow, NameBoxColoursFollowSelectionLockAndDrops) {
    buildFixtureScene();
    buildRows();
    using Rgb = OrvikLayer::Rgb;
    OrvikLayer* row = rowOf(star);
    struct Case {
        const char* what;
        bool selected, locked, visible, ancestorSelected;
        Rgb fill, text;
    };
    const Case cases[] = {
        {"unselected", false, false, true, false, {238, 238, 238}, {0, 0, 0}},
        {"selected", true, false, true, false, {85, 149, 110}, {255, 255, 255}},
        {"selected and locked", true, true, true, false, {157, 157, 157}, {255, 255, 255}},
        {"selected and hidden", true, false, false, false, {157, 157, 157}, {255, 255, 255}},
        {"inside a selected group", false, false, true, true, {120, 106, 214}, {255, 255, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        scene->clearSelection(false);
        if (c.ancestorSelected) scene->addToSelection(logo);
        row->setSelectedFlag(c.selected);
        row->setLockedOn(c.locked);
        row->setVisibleOn(c.visible);
        const OrvikLayer::NameBoxLook look = row->nameBoxLook();
        EXPECT_EQ(look.fill, c.fill);
        EXPECT_EQ(look.text, c.text);
    }
    // A row with a selected row below it shows partly selected.
    scene->clearSelection(false);
    row->setSelectedFlag(false);
    row->setLockedOn(false);
    scene->addToSelection(spark);
    rowOf(logo)->refreshFromMember();
    EXPECT_TRUE(row->hasSelectedDescendant());
    EXPECT_EQ(row->nameBoxLook().fill, (Rgb{192, 167, 167}));
}

// What the row paints: the grey indent strip, the name box in the colour of its look with its
// dark frame, and the yellow band of a drop beside it.
TEST_F(LayerRow, PaintsTheNameBoxInTheColourOfItsLook) {
    buildFixtureScene();
    buildRows();
    OrvikLayer* row = rowOf(camera);
    const vqRect box = row->nameBox();
    auto pixelAt = [&](int x, int y) {
        platform::test::pumpUntilIdle();
        holder->redrawMarked(true);
        platform::test::pumpUntilIdle();
        std::optional<platform::Rgb> c = platform::windowPixel(row->getNativeHandle(), {x, y});
        return c ? OrvikLayer::Rgb{c->r, c->g, c->b} : OrvikLayer::Rgb{-1, -1, -1};
    };
    using Rgb = OrvikLayer::Rgb;
    const int inside = box.right() - 4;
    EXPECT_EQ(pixelAt(inside, 2), (Rgb{238, 238, 238}));
    EXPECT_EQ(pixelAt(box.left(), 10), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixelAt(inside, box.bottom() - 1), (Rgb{0, 0, 0}));
    EXPECT_EQ(pixelAt(inside, 0), (Rgb{100, 100, 100}));
    EXPECT_EQ(pixelAt(box.left() - 6, 10), (Rgb{126, 126, 126}));
    // The toggles show over the row: the open eye's pupil.
    EXPECT_EQ(pixelAt(10, 10), (Rgb{20, 20, 20}));
    row->setSelected(true, true);
    row->redraw();
    EXPECT_EQ(pixelAt(inside, 2), (Rgb{85, 149, 110}));

    // A drop before the row shows the band along its top.
    vqEvent over;
    over.point = vqPoint(inside, 2);
    bool feedback = true;
    ASSERT_TRUE(row->onDragOver(rowOf(ring), over, &feedback));
    EXPECT_EQ(pixelAt(inside, 1), (Rgb{255, 232, 0}));
    EXPECT_EQ(pixelAt(inside, box.bottom() - 3), (Rgb{85, 149, 110}));
}

}  // namespace
}  // namespace layer_rows
