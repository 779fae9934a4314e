// The Material Editor in the initialised application on the headless window layer, over the real
// material library and a fresh document: the edited swatch handed over and let go of (the
// temporary swatch kept or dropped, the questions asked), the material manager reaching the
// editor through the application's services, the style boxes with their undo, renaming with the
// name checks and the swatch file, the Material Commands menu, and a swatch or material removed
// while edited.

#include "app/panels/orvik_material_panel.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/materials_ui/orvik_material_channel.h"
#include "app/swatches/orvik_swatch_control.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/default_scene.h"
#include "document/scene_naming.h"
#include "document/swatch_library.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "managers/manager_services.h"
#include "managers/orvik_material_manager.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "objects/primitives/object_p.h"
#include "platform/ui/msg.h"
#include "platform/ui/test_input.h"
#include "platform/ui/window_geometry.h"
#include "tests/app/panels/material_editor_fixture.h"
#include "tests/support/user_messages_recorder.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/dialogs/vq_input_dialog.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_event.h"

namespace orvik_material_panel_test {

namespace T = platform::test;
using Panel = OrvikMaterialPanel;
using OrvikMaterialPanelTest = material_editor_test::MaterialEditorTest;

// ---------------------------------------------------------------------------- the edited swatch

TEST_F(OrvikMaterialPanelTest, ANewDocumentStartsTheEditorOnAnUntouchedNewMaterial) {
    OrvikMaterialStyle* swatch = panel->editedSwatch();
    ASSERT_NE(swatch, nullptr);
    ASSERT_NE(panel->editedMaterial(), nullptr);
    EXPECT_EQ(std::string(swatch->getName()).rfind("New Material.", 0), 0u) << swatch->getName();
    EXPECT_EQ(swatch->getBinRow(), SwatchList::kUnplacedRow);
    EXPECT_TRUE(panel->isUntouchedNewMaterial());
    EXPECT_TRUE(panel->editedMaterial()->isPermanent());
    // A copy of the document's default material, shown by name.
    SceneMember* pristine = document().findMember(kMemberTypeMaterial, kDefaultMaterialName);
    ASSERT_NE(pristine, nullptr);
    EXPECT_TRUE(panel->editedMaterial()->isEqual(*pristine));
    EXPECT_STREQ(panel->getNameField()->committedText(), swatch->getName());

    // A project loaded again leaves the untouched one without a question, for another new one.
    const std::string first = swatch->getName();
    panel->resetForNewScene();
    EXPECT_TRUE(questions->asked.empty());
    EXPECT_FALSE(listed(swatch));
    ASSERT_NE(panel->editedSwatch(), nullptr);
    EXPECT_NE(first, panel->editedSwatch()->getName());
    EXPECT_TRUE(panel->isUntouchedNewMaterial());
}

// What becomes of the editor's temporary swatch when the editor moves on to another one.
TEST_F(OrvikMaterialPanelTest, TheTemporarySwatchIsKeptOrDroppedAsTheUserAndItsUsersSay) {
    struct Case {
        const char* label;
        bool touched;
        bool usedByObject;
        int answer;               // to "Do you want to save the material..."
        bool toNewMaterial;       // else to a swatch of the bin
        bool asked;
        bool keptInBin;           // else the temporary swatch left the library
    };
    const Case cases[] = {
        {"untouched, to a new material", false, false, 1, true, false, false},
        {"untouched, to a bin swatch", false, false, 1, false, false, false},
        {"changed, kept", true, false, 1, true, true, true},
        {"changed, let go", true, false, 2, true, true, false},
        {"changed, kept on the way to a bin swatch", true, false, 1, false, true, true},
        {"changed and worn by an object", true, true, 1, true, false, false},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        panel->setEditedSwatch(nullptr);
        questions->asked.clear();
        questions->answer = c.answer;
        OrvikMaterialStyle* temporary = panel->editedSwatch();
        ASSERT_NE(temporary, nullptr);
        const std::string name = temporary->getName();
        if (c.touched) touchEditedMaterial();
        if (c.usedByObject) cubeWearing(*panel->editedMaterial());
        OrvikMaterialStyle* target =
            c.toNewMaterial ? nullptr : placed(("Bin " + std::to_string(round++)).c_str(), 0.7f);

        panel->setEditedSwatch(target);

        EXPECT_EQ(questions->asked.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(listed(temporary), c.keptInBin);
        if (c.keptInBin) {
            EXPECT_GE(temporary->getBinRow(), 0);
        }
        // The material stays in the document; only a kept one stays permanent.
        MaterialX* material = documentMaterial(name);
        ASSERT_NE(material, nullptr);
        EXPECT_EQ(material->isPermanent(), c.keptInBin);
        if (c.toNewMaterial) {
            ASSERT_NE(panel->editedSwatch(), nullptr);
            EXPECT_NE(panel->editedSwatch(), temporary);
            EXPECT_TRUE(panel->isUntouchedNewMaterial());
        } else {
            EXPECT_EQ(panel->editedSwatch(), target);
            EXPECT_FALSE(panel->isUntouchedNewMaterial());
        }
        EXPECT_TRUE(panel->editedMaterial()->isPermanent());
    }
}

TEST_F(OrvikMaterialPanelTest, AChoiceThatCannotReplaceTheEditedSwatchLeavesItAlone) {
    touchEditedMaterial();
    OrvikMaterialStyle* edited = panel->editedSwatch();
    OrvikMaterialStyle* gold = placed("Gold", 0.9f);
    // A swatch whose material is gone, one the library does not list, the edited one itself.
    OrvikMaterialStyle* empty = placed("Empty", 0.2f);
    deleteSceneMember(empty->getMaterial());
    OrvikMaterialStyle unlisted(&document(), *gold, "Unlisted", kCopyDuplicate);
    for (OrvikMaterialStyle* swatch : {empty, &unlisted, edited}) {
        panel->setEditedSwatch(swatch);
        EXPECT_EQ(panel->editedSwatch(), edited);
        EXPECT_TRUE(listed(edited));
        EXPECT_TRUE(panel->editedMaterial()->isPermanent());
    }
    EXPECT_TRUE(questions->asked.empty());
    // A bin swatch handed over twice: the second time shows it again.
    panel->setEditedSwatch(gold);
    panel->setEditedSwatch(gold);
    EXPECT_EQ(panel->editedSwatch(), gold);
    EXPECT_STREQ(panel->getNameField()->committedText(), "Gold");
}

TEST_F(OrvikMaterialPanelTest, ASwatchOrMaterialRemovedWhileEditedIsNeverTouchedAgain) {
    // The library deletes the edited swatch behind the editor's back (the document closing).
    OrvikMaterialStyle* gold = placed("Gold", 0.9f);
    panel->setEditedSwatch(gold);
    swatches().remove(gold);
    EXPECT_EQ(panel->editedSwatch(), nullptr);
    EXPECT_EQ(panel->editedMaterial(), nullptr);
    panel->refreshPanel();
    panel->showEditedMaterial();
    EXPECT_FALSE(command(Panel::kFirstStyleBoxId + 2, 0));
    // A click that records the material for undo (the Options button's) finds none to record.
    int undosBefore = 0, redos = 0, undos = 0;
    getSceneUndoCounts(document(), undosBefore, redos);
    vqPictureButton& options = *panel->getOptionsButton();
    EXPECT_TRUE(panel->onControlChange(options, {vqClick{1}, vqChangePhase::single,
                                                 Panel::kOptionsButtonId, 0}));
    getSceneUndoCounts(document(), undos, redos);
    EXPECT_EQ(undos, undosBefore);
    typeName("Brass");
    EXPECT_EQ(documentMaterial("Brass"), nullptr);
    // The next choice starts a new material.
    OrvikMaterialStyle* silver = placed("Silver", 0.8f);
    panel->setEditedSwatch(silver);
    ASSERT_NE(panel->editedSwatch(), nullptr);
    EXPECT_TRUE(panel->isUntouchedNewMaterial());

    // The material of the edited swatch deleted: the swatch has nothing to edit, and the next
    // choice drops it for a new material.
    OrvikMaterialStyle* temporary = panel->editedSwatch();
    deleteSceneMember(temporary->getMaterial());
    EXPECT_EQ(panel->editedMaterial(), nullptr);
    EXPECT_FALSE(command(Panel::kFirstStyleBoxId + 3, 0));
    panel->setEditedSwatch(silver);
    EXPECT_FALSE(listed(temporary));
    ASSERT_NE(panel->editedMaterial(), nullptr);
    EXPECT_TRUE(questions->asked.empty());
}

// A new document replaces the one whose material the editor showed: whatever the libraries keep
// of the old one, the editor lets go of it before the document goes and starts the new one on a
// new material.
TEST_F(OrvikMaterialPanelTest, ANewDocumentReplacingTheOldOneStartsTheEditorAfresh) {
    OrvikMaterialStyle* gold = placed("Gold", 0.9f);
    panel->setEditedSwatch(gold);
    touchEditedMaterial();
    // File > New: the libraries are loaded again for the new document.
    sceneManager().openProject(nullptr, TolbrentApp::projectOpenOptions(true));
    EXPECT_EQ(panel->editedSwatch(), nullptr);
    EXPECT_TRUE(panel->getVisibleRows().empty());
    deliver();
    ASSERT_NE(panel->editedMaterial(), nullptr);
    EXPECT_EQ(panel->editedMaterial()->getScene(), &document());
    EXPECT_TRUE(panel->isUntouchedNewMaterial());
    EXPECT_EQ(panel->getVisibleRows().size(), 5u);
    EXPECT_TRUE(questions->asked.empty());
}

// The material manager reaches the editor through the application's services: it hands swatches
// over, finds the edited one, and keeps it when it removes the library's swatches.
TEST_F(OrvikMaterialPanelTest, TheMaterialLibraryReachesTheEditorThroughTheServices) {
    OrvikMaterialStyle* gold = placed("Gold", 0.9f);
    ManagerServices& services = managerServices();
    EXPECT_TRUE(services.hasPanel(PanelId::materialEditor));
    EXPECT_EQ(services.editedMaterialSwatch(), panel->editedSwatch());
    services.setEditedMaterialSwatch(gold);
    EXPECT_EQ(panel->editedSwatch(), gold);
    EXPECT_EQ(services.editedMaterialSwatch(), gold);

    // Removing the library's swatches keeps the edited one, out of the bin, and its material.
    OrvikMaterialStyle* silver = placed("Silver", 0.8f);
    materials().removeSwatches(false, false);
    EXPECT_FALSE(listed(silver));
    EXPECT_EQ(panel->editedSwatch(), gold);
    EXPECT_LT(gold->getBinRow(), 0);
    ASSERT_NE(panel->editedMaterial(), nullptr);
    EXPECT_TRUE(panel->editedMaterial()->isPermanent());
}

// ---------------------------------------------------------------------------- style boxes

TEST_F(OrvikMaterialPanelTest, EachStyleBoxSetsItsStyleInOneUndoStep) {
    for (int i = 0; i < Panel::kStyleBoxCount; ++i) {
        const Panel::StyleBox& box = Panel::kStyleBoxes[size_t(i)];
        SCOPED_TRACE(box.label);
        MaterialX& material = *panel->editedMaterial();
        // From Standard each time, so that every box changes the style.
        material.setStyle(MaterialX::kStandard);
        panel->showEditedMaterial();
        int undoBefore = 0, redo = 0;
        getSceneUndoCounts(document(), undoBefore, redo);

        clickStyleBox(i);
        EXPECT_EQ(material.getStyle(), box.style);
        EXPECT_EQ(checkedStyleBoxes(), std::vector<int>{i});
        EXPECT_FALSE(panel->isUntouchedNewMaterial());
        int undoAfter = 0;
        getSceneUndoCounts(document(), undoAfter, redo);
        EXPECT_EQ(undoAfter, undoBefore + 1);
        deliver();

        // One undo brings Standard back, and the boxes show it once the change is heard.
        applyUndoSnapshot(document());
        EXPECT_EQ(panel->editedMaterial()->getStyle(), MaterialX::kStandard);
        deliver();
        EXPECT_EQ(checkedStyleBoxes(), std::vector<int>{0});
    }
}

TEST_F(OrvikMaterialPanelTest, TheStyleBoxesShowEveryStoredStyleAsTheirOwnOrAsStandard) {
    struct Case {
        int stored;
        int box;
    };
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {7, 3},  {5, 4},
                          {6, 5}, {3, 6}, {4, 7}, {8, 0}, {-1, 0}};
    for (const Case& c : cases) {
        panel->editedMaterial()->setStyle(c.stored);
        panel->showEditedMaterial();
        EXPECT_EQ(checkedStyleBoxes(), std::vector<int>{c.box}) << c.stored;
        // The options dialog is not in the program: the button stays greyed for every style.
        EXPECT_TRUE(panel->getOptionsButton()->isDisabled());
    }
    // A click on the box already checked unchecks it for a moment: it is checked again, and the
    // style set again.
    panel->editedMaterial()->setStyle(MaterialX::kCartoon);
    panel->showEditedMaterial();
    clickStyleBox(2);
    EXPECT_EQ(checkedStyleBoxes(), std::vector<int>{2});
    EXPECT_EQ(panel->editedMaterial()->getStyle(), MaterialX::kCartoon);
}

// ---------------------------------------------------------------------------- renaming

TEST_F(OrvikMaterialPanelTest, RenamingChecksTheNameAndMovesThePlacedSwatchsFile) {
    new MaterialX(&document(), "Chrome");
    struct Case {
        const char* label;
        const char* typed;
        std::vector<std::optional<std::string>> dialogAnswers;
        const char* expected;  // the swatch's name afterwards
        size_t messages;
    };
    const Case cases[] = {
        {"a free name", "Brass", {}, "Brass", 0},
        {"empty", "", {}, "Brass", 0},
        {"the same name", "Brass", {}, "Brass", 0},
        {"illegal characters, mended in the dialog", "Gold/Leaf", {"Gold Leaf"}, "Gold Leaf", 1},
        {"a name the document has, the suggestion taken", "Chrome", {std::nullopt}, "Chrome.1",
         1},
        {"the user types the first name back", "Chrome", {"Chrome"}, "Chrome.1", 1},
    };
    OrvikMaterialStyle* swatch = placed("Copper", 0.6f);
    saveSwatchLibrary(SwatchKind::material, swatch, false);
    ASSERT_TRUE(swatchFileExists(SwatchKind::material, "Copper"));
    panel->setEditedSwatch(swatch);
    std::string before = "Copper";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        questions->messages.clear();
        for (const auto& answer : c.dialogAnswers)
            answerNameDialog(answer);
        typeName(c.typed);
        EXPECT_EQ(T::pendingResponders(), 0);
        EXPECT_STREQ(swatch->getName(), c.expected);
        // The editor's swatch control names the swatch in its tool tip.
        EXPECT_STREQ(panel->getSwatchControl()->getToolTip(), c.expected);
        EXPECT_NE(documentMaterial(c.expected), nullptr);
        EXPECT_EQ(questions->messages.size(), c.messages);
        // The file moved with the name; the old one is gone.
        EXPECT_TRUE(swatchFileExists(SwatchKind::material, c.expected));
        if (before != c.expected) {
            EXPECT_FALSE(swatchFileExists(SwatchKind::material, before.c_str()));
        }
        before = c.expected;
    }
    // The field keeps the text the user gave up on, to mend it.
    EXPECT_STREQ(panel->getNameField()->committedText(), "Chrome");
    // A rename is one undo step, which the field shows once it is heard of.
    deliver();
    applyUndoSnapshot(document());
    EXPECT_STREQ(swatch->getName(), "Gold Leaf");
    deliver();
    EXPECT_STREQ(panel->getNameField()->committedText(), "Gold Leaf");
    // The library, renaming the swatch itself, has the editor show the name again.
    char renamed[Scene::kNameBufferSize] = "Bronze";
    ASSERT_TRUE(swatch->setName(renamed, int(sizeof renamed)));
    EXPECT_TRUE(panel->refreshSwatchName(true));
    EXPECT_STREQ(panel->getNameField()->committedText(), "Bronze");
}

// ---------------------------------------------------------------------------- the menu

TEST_F(OrvikMaterialPanelTest, TheMaterialCommandsMenuMakesDuplicatesAndSavesToTheBin) {
    touchEditedMaterial();
    OrvikMaterialStyle* temporary = panel->editedSwatch();
    const std::string name = temporary->getName();

    // Save to the bin: placed, its file written; a second time changes nothing.
    command(Panel::kCommandMenuId, Panel::kSaveMaterialToBin);
    EXPECT_EQ(panel->editedSwatch(), temporary);
    const int row = temporary->getBinRow(), column = temporary->getBinColumn();
    EXPECT_GE(row, 0);
    EXPECT_TRUE(swatchFileExists(SwatchKind::material, name.c_str()));
    command(Panel::kCommandMenuId, Panel::kSaveMaterialToBin);
    EXPECT_EQ(temporary->getBinRow(), row);
    EXPECT_EQ(temporary->getBinColumn(), column);
    EXPECT_EQ(panel->getCommandMenu()->getFirstIndex(), 0);

    // Duplicate: a temporary copy with the same settings under a name of its own.
    command(Panel::kCommandMenuId, Panel::kDuplicateMaterial);
    OrvikMaterialStyle* copy = panel->editedSwatch();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, temporary);
    EXPECT_NE(std::string(copy->getName()), name);
    EXPECT_EQ(copy->getBinRow(), SwatchList::kUnplacedRow);
    EXPECT_TRUE(copy->getMaterial()->isEqual(*temporary->getMaterial()));
    EXPECT_TRUE(copy->getMaterial()->isPermanent());
    EXPECT_TRUE(listed(temporary));

    // New Material: the copy differs from the default material, so leaving it asks; "No" drops
    // it.
    questions->answer = 2;
    command(Panel::kCommandMenuId, Panel::kNewMaterial);
    EXPECT_EQ(questions->asked.size(), 1u);
    EXPECT_FALSE(listed(copy));
    EXPECT_TRUE(panel->isUntouchedNewMaterial());

    // The shader-block items find no selection: nothing changes.
    OrvikMaterialStyle* edited = panel->editedSwatch();
    const int count = swatches().count();
    for (int item : {Panel::kDeleteSelectedShaderBlock, Panel::kDuplicateSelectedShaderBlock,
                     Panel::kCopySelection, Panel::kPasteSelection}) {
        command(Panel::kCommandMenuId, item);
        EXPECT_EQ(panel->editedSwatch(), edited);
        EXPECT_EQ(swatches().count(), count);
    }
}

TEST_F(OrvikMaterialPanelTest, AClickOnTheThumbnailSelectsTheSwatchAndOneOnThePanelClearsIt) {
    OrvikMaterialStyle* gold = placed("Gold", 0.9f);
    OrvikMaterialStyle* silver = placed("Silver", 0.8f);
    panel->setEditedSwatch(gold);
    swatches().selectSwatch(silver, false);
    command(Panel::kSwatchControlId, 0);
    EXPECT_EQ(gold->getMark(), 1);
    EXPECT_EQ(silver->getMark(), 0);
    swatches().selectSwatch(silver, false);
    command(Panel::kSwatchControlId, 0, true);
    EXPECT_EQ(gold->getMark(), 2);
    EXPECT_EQ(swatches().markedCount(), 2);
    vqEvent press;
    press.window = panel;
    panel->onMouseDown(press);
    EXPECT_EQ(gold->getMark() + silver->getMark(), 0);
    EXPECT_EQ(swatches().markedCount(), 0);
}

// ---------------------------------------------------------------------------- the swatch control

float redOf(const MaterialX& material) {
    float rgba[4] = {};
    material.getColor(rgba);
    return rgba[0];
}

// A bin's swatch of Gold dragged with the pointer onto the editor's swatch control: the library
// hands Gold to the editor, which changes no material; dragged with Alt, the edited material takes
// Gold's settings in one undo step instead.
TEST_F(OrvikMaterialPanelTest, ASwatchDroppedOnTheEditorsControlIsEditedOrWithAltApplied) {
    namespace T = platform::test;
    struct Case {
        const char* label;
        uint32_t mods;
        bool edited;  // else applied to the edited material
    };
    const Case cases[] = {{"dropped", 0, true}, {"dropped with Alt", platform::Mod::Alt, false}};
    app->frameManager()->showFrameWindow();
    app->frameManager()->showPanel(Panel::kPanelId);
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        panel->setEditedSwatch(nullptr);
        OrvikMaterialStyle* before = panel->editedSwatch();
        ASSERT_NE(before, nullptr);
        const float beforeRed = redOf(*before->getMaterial());
        OrvikMaterialStyle* gold = placed(("Gold " + std::to_string(round++)).c_str(), 0.9f);
        // The bin's cell that shows it, in the free place beside the editor's own control.
        OrvikSwatchControl cell(vqRect(75, 62, 110, 97), panel, 11200,
                                OrvikSwatchControlOptions{.kind = SwatchControlView::kMaterialKind,
                                                          .insertable = true,
                                                          .manager = &materials()});
        cell.setBinPosition(gold->getBinRow(), gold->getBinColumn());
        cell.setSwatch(gold, false);
        cell.show();
        int undoBefore = 0, redo = 0;
        getSceneUndoCounts(document(), undoBefore, redo);

        OrvikSwatchControl& editor = *panel->getSwatchControl();
        const platform::Point end = platform::mapPoint(editor.getNativeHandle(),
                                                       cell.getNativeHandle(), {30, 30});
        for (auto [action, at] : {std::pair{T::MouseAction::LeftDown, platform::Point{17, 17}},
                                  std::pair{T::MouseAction::Move, platform::Point{25, 25}},
                                  std::pair{T::MouseAction::Move, end},
                                  std::pair{T::MouseAction::LeftUp, end}}) {
            T::mouse(cell.getNativeHandle(), action, at, c.mods);
            T::pumpUntilIdle();
        }
        deliver();

        int undoAfter = 0;
        getSceneUndoCounts(document(), undoAfter, redo);
        const float nowRed = redOf(*panel->editedMaterial());
        if (c.edited) {
            EXPECT_EQ(panel->editedSwatch(), gold);
            EXPECT_EQ(editor.shownSwatch(), gold);
            EXPECT_STREQ(editor.getToolTip(), gold->getName());
            EXPECT_FLOAT_EQ(nowRed, 0.9f);
            // Handing the editor a swatch is no edit; the dropped one stays unmarked.
            EXPECT_EQ(undoAfter, undoBefore);
            EXPECT_EQ(swatches().markedCount(), 0);
        } else {
            EXPECT_EQ(panel->editedSwatch(), before);
            EXPECT_EQ(editor.shownSwatch(), before);
            EXPECT_FLOAT_EQ(nowRed, 0.9f);
            EXPECT_EQ(undoAfter, undoBefore + 1);
            applyUndoSnapshot(document());
            deliver();
            EXPECT_FLOAT_EQ(redOf(*panel->editedMaterial()), beforeRed);
        }
        // Gold itself is as it was.
        EXPECT_FLOAT_EQ(redOf(*gold->getMaterial()), 0.9f);
        EXPECT_EQ(managerServices().materialEditorControl(), &editor);
    }
}

// The control's own click selects the edited swatch in the library, Shift at the press adding it.
TEST_F(OrvikMaterialPanelTest, AClickOnTheEditorsControlSelectsTheEditedSwatch) {
    namespace T = platform::test;
    app->frameManager()->showFrameWindow();
    app->frameManager()->showPanel(Panel::kPanelId);
    OrvikMaterialStyle* gold = placed("Gold", 0.9f);
    OrvikMaterialStyle* silver = placed("Silver", 0.8f);
    panel->setEditedSwatch(gold);
    swatches().selectSwatch(silver, false);
    OrvikSwatchControl& editor = *panel->getSwatchControl();
    T::mouse(editor.getNativeHandle(), T::MouseAction::LeftClick, {30, 30});
    T::pumpUntilIdle();
    EXPECT_EQ(gold->getMark(), 1);
    EXPECT_EQ(silver->getMark(), 0);
    // The frame follows the mark.
    EXPECT_EQ(&editor.currentFrameColors(), &OrvikSwatchControl::primaryFrameColors());
    swatches().selectSwatch(silver, false);
    T::advance(1000);
    T::mouse(editor.getNativeHandle(), T::MouseAction::LeftClick, {30, 30}, platform::Mod::Shift);
    T::pumpUntilIdle();
    EXPECT_EQ(swatches().markedCount(), 2);
    EXPECT_NE(gold->getMark(), 0);
}

}  // namespace orvik_material_panel_test
