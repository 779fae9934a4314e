// The Material Editor's selection in its rows and the shader clipboard, over the application's
// own clipboard: what is selected and what the Material Commands menu offers for it, copy and
// paste of a whole stack, a block and a shader between rows (each paste one undo step), a block
// duplicated and deleted, Cut that never cuts, and the Edit menu asking the editor before the
// objects.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/materials_ui/orvik_material_channel.h"
#include "app/materials_ui/orvik_shader_block.h"
#include "app/commands/menu_command_ids.h"
#include "app/commands/ui_context.h"
#include "app/commands/ui_notices.h"
#include "app/panels/orvik_material_panel.h"
#include "document/object_scrap.h"
#include "materials/material_channel.h"
#include "materials/material_x.h"
#include "materials/shader_block.h"
#include "tests/app/panels/material_editor_fixture.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_frame.h"

namespace orvik_material_panel_clipboard_test {

using Panel = OrvikMaterialPanel;

// Public: the table cases below reach the fixture through lambdas.
class MaterialClipboardTest : public material_editor_test::MaterialEditorTest {
  public:
    void SetUp() override {
        MaterialEditorTest::SetUp();
        // Two layers in the colour channel, one in the bump channel, told apart by their
        // amounts; the rows show them.
        MaterialX& m = *panel->editedMaterial();
        for (double amount : {0.3, 0.7}) {
            MaterialChannel& color = *m.colorChannel();
            color.addLayer(color.getDefaultLayer())->setBlendingAmount(amount);
        }
        MaterialChannel& bump = *m.bumpChannel();
        bump.addLayer(bump.getDefaultLayer())->setBlendingAmount(0.5);
        panel->showEditedMaterial();
    }

    MaterialX& material() { return *panel->editedMaterial(); }
    OrvikMaterialChannel& row(int index) { return *panel->getRow(index); }
    ObjectScrap& clipboard() { return *app->scrap(); }
    std::vector<double> amounts(int channel) {
        std::vector<double> out;
        const MaterialChannel& c = *material().getChannel(channel);
        for (int i = 0; i < c.getLayerCount(); ++i)
            out.push_back(c.getLayer(i)->getBlendingAmount());
        return out;
    }
    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(document(), undo, redo);
        return undo;
    }
    void selectChannel(int index) { row(index).getThumbnail()->setSelected(true, false); }
    void selectBlock(int index, int block) { row(index).getBlock(block)->selectBlock(); }
    void selectColorShader(int index, int block) {
        row(index).getBlock(block)->rgbThumbnail()->setSelected(true, false);
    }
    bool menuOffers(int item) { return panel->getCommandMenu()->isItemEnabled(item); }
};

TEST_F(MaterialClipboardTest, TheMenuOffersWhatTheSelectionAndTheClipboardAllow) {
    struct Case {
        const char* label;
        std::function<void(MaterialClipboardTest&)> select;
        int kind;
        bool deletes, copies;
    };
    const Case cases[] = {
        {"nothing", [](MaterialClipboardTest&) {}, Panel::kNothingSelected, false, false},
        {"a channel", [](MaterialClipboardTest& t) { t.selectChannel(0); },
         Panel::kChannelSelected, false, true},
        {"a block", [](MaterialClipboardTest& t) { t.selectBlock(0, 1); }, Panel::kBlockSelected,
         true, true},
        {"a shader", [](MaterialClipboardTest& t) { t.selectColorShader(2, 0); },
         Panel::kShaderSelected, false, true},
        // A row the style hides still counts: a block selected in the second colour row of a
        // Fresnel material, which then becomes a Standard one.
        {"a block in a hidden row", [](MaterialClipboardTest& t) {
             t.material().colorChannel(1)->addLayer();
             t.material().setStyle(MaterialX::kFresnel);
             t.panel->showEditedMaterial();
             t.selectBlock(5, 0);
             t.material().setStyle(MaterialX::kStandard);
             t.panel->showEditedMaterial();
         },
         Panel::kBlockSelected, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        panel->deselectAllShaderBlocks();
        c.select(*this);
        EXPECT_EQ(panel->getSelectionKind(), c.kind);
        panel->updateCommandMenu();
        EXPECT_EQ(menuOffers(Panel::kDeleteSelectedShaderBlock), c.deletes);
        EXPECT_EQ(menuOffers(Panel::kDuplicateSelectedShaderBlock), c.deletes);
        EXPECT_EQ(menuOffers(Panel::kCopySelection), c.copies);
        // The clipboard is empty: nothing to paste.
        EXPECT_FALSE(menuOffers(Panel::kPasteSelection));
    }
    // A block on the clipboard pastes into a selected block, not into a selected channel.
    panel->deselectAllShaderBlocks();
    selectBlock(0, 0);
    ASSERT_TRUE(panel->copy());
    panel->updateCommandMenu();
    EXPECT_TRUE(menuOffers(Panel::kPasteSelection));
    panel->deselectAllShaderBlocks();
    selectChannel(2);
    panel->updateCommandMenu();
    EXPECT_FALSE(menuOffers(Panel::kPasteSelection));
    EXPECT_FALSE(panel->pasteSelection());
}

TEST_F(MaterialClipboardTest, PastingAStackABlockOrAShaderIsOneUndoStepIntoTheSelection) {
    struct Case {
        const char* label;
        std::function<void(MaterialClipboardTest&)> copyFrom, pasteTo;
        int channel;
        std::vector<double> after;
    };
    const Case cases[] = {
        {"the colour stack over the bump stack",
         [](MaterialClipboardTest& t) { t.selectChannel(0); },
         [](MaterialClipboardTest& t) { t.selectChannel(2); }, 2, {0.3, 0.7}},
        {"the second colour block over the bump block",
         [](MaterialClipboardTest& t) { t.selectBlock(0, 1); },
         [](MaterialClipboardTest& t) { t.selectBlock(2, 0); }, 2, {0.7}},
        {"a colour block over the other colour block",
         [](MaterialClipboardTest& t) { t.selectBlock(0, 1); },
         [](MaterialClipboardTest& t) { t.selectBlock(0, 0); }, 0, {0.7, 0.7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::vector<double> before = amounts(c.channel);
        panel->deselectAllShaderBlocks();
        c.copyFrom(*this);
        ASSERT_TRUE(panel->copy());
        panel->deselectAllShaderBlocks();
        c.pasteTo(*this);
        const int undoBefore = undoCount();
        ASSERT_TRUE(panel->pasteSelection());
        EXPECT_EQ(amounts(c.channel), c.after);
        EXPECT_EQ(undoCount(), undoBefore + 1);
        // The row shows what its channel now holds.
        EXPECT_EQ(row(c.channel).getBlockCount(), int(c.after.size()));
        deliver();
        applyUndoSnapshot(document());
        deliver();
        EXPECT_EQ(amounts(c.channel), before);
        EXPECT_EQ(row(c.channel).getBlockCount(), int(before.size()));
    }
    // A shader pasted into a selected shader slot: the bump block's colour shader becomes a copy
    // of the colour block's.
    panel->deselectAllShaderBlocks();
    selectColorShader(0, 0);
    ASSERT_TRUE(panel->copy());
    ASSERT_NE(clipboard().getCopiedShader(), nullptr);
    panel->deselectAllShaderBlocks();
    selectColorShader(2, 0);
    ASSERT_TRUE(panel->pasteSelection());
    ASSERT_NE(material().bumpChannel()->getLayer(0)->getColorShader(), nullptr);
    EXPECT_STREQ(material().bumpChannel()->getLayer(0)->getColorShader()->getClassName(),
                 clipboard().getCopiedShader()->getClassName());
}

TEST_F(MaterialClipboardTest, DuplicateDeleteAndCutActOnTheSelectedBlockOnly) {
    // Duplicating block 0 of two: three blocks, the copy after it, selected.
    selectBlock(0, 0);
    int undoBefore = undoCount();
    ASSERT_TRUE(panel->duplicate());
    EXPECT_EQ(amounts(0), (std::vector<double>{0.3, 0.3, 0.7}));
    EXPECT_EQ(undoCount(), undoBefore + 1);
    EXPECT_EQ(panel->getSelectionKind(), Panel::kBlockSelected);
    int selectedAt = -1;
    row(0).getSelectedBlockControl(&selectedAt);
    EXPECT_EQ(selectedAt, 1);

    // Cut never cuts: with a block selected it is taken (a beep), and nothing goes.
    EXPECT_TRUE(panel->cut());
    EXPECT_EQ(amounts(0).size(), 3u);

    // Delete: the selected block goes; with a channel selected only a beep; with nothing
    // selected the key goes on to the objects.
    undoBefore = undoCount();
    EXPECT_TRUE(panel->deleteSelection());
    EXPECT_EQ(amounts(0), (std::vector<double>{0.3, 0.7}));
    EXPECT_EQ(undoCount(), undoBefore + 1);
    panel->deselectAllShaderBlocks();
    selectChannel(0);
    EXPECT_TRUE(panel->deleteSelection());
    EXPECT_EQ(amounts(0).size(), 2u);
    panel->deselectAllShaderBlocks();
    EXPECT_FALSE(panel->deleteSelection());
    EXPECT_FALSE(panel->cut());
    EXPECT_FALSE(panel->duplicate());
}

// The Edit menu offers its clipboard commands and the Delete key to the editor first: taken
// while something is selected in it, else they go on as before.
TEST_F(MaterialClipboardTest, TheEditMenuAsksTheEditorBeforeTheObjects) {
    selectBlock(0, 1);
    app->runMenuCommand(menu_ids::kCopy);
    ASSERT_NE(clipboard().getCopiedLayer(), nullptr);
    EXPECT_EQ(clipboard().getCopiedLayer()->getBlendingAmount(), 0.7);
    panel->deselectAllShaderBlocks();
    selectBlock(2, 0);
    app->runMenuCommand(menu_ids::kPaste);
    EXPECT_EQ(amounts(2), std::vector<double>{0.7});
    selectBlock(2, 0);
    app->runMenuCommand(menu_ids::kDelete);
    EXPECT_TRUE(amounts(2).empty());
}

// A press in a 3D view takes the selection out of the rows: the Edit commands then act on the
// scene's objects, and the Delete key leaves the layers alone.
TEST_F(MaterialClipboardTest, APressInASceneViewLeavesTheEditCommandsToTheObjects) {
    selectBlock(0, 1);
    ASSERT_EQ(panel->getSelectionKind(), Panel::kBlockSelected);
    UiContext* context = panel->commandContext();
    ASSERT_NE(context, nullptr);
    ASSERT_NE(context->notices, nullptr);
    context->notices->announce(UiNotice{.kind = UiNotice::Kind::sceneViewPressed});
    EXPECT_EQ(panel->getSelectionKind(), Panel::kNothingSelected);
    app->runMenuCommand(menu_ids::kDelete);
    EXPECT_EQ(amounts(0), (std::vector<double>{0.3, 0.7}));
    // Another panel's notice leaves a selection as it is.
    selectBlock(0, 0);
    context->notices->announce(UiNotice{.kind = UiNotice::Kind::lightChosen, .value = 1});
    EXPECT_EQ(panel->getSelectionKind(), Panel::kBlockSelected);
}

}  // namespace orvik_material_panel_clipboard_test
