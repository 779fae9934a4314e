// The Material Editor in a window of its own on an X display, over the application's material
// library and clipboard and a document, driven by xdotool as a user drives it: the rows opened
// with their twirls, a shader layer selected with a click on its block thumbnail, and the
// Material Commands menu's shader items chosen from its pop-up. A colour layer copied and pasted
// onto the bump row's layer gives that layer its settings, in one undo step; a layer duplicated
// comes in after itself, selected; a layer deleted goes; the document's undo takes each back.
// The pop-up offers only what the selection and the clipboard allow.

#include "display_fixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/materials_ui/orvik_material_channel.h"
#include "app/materials_ui/orvik_shader_block.h"
#include "app/panels/orvik_material_panel.h"
#include "core/scene_x.h"
#include "document/object_scrap.h"
#include "document/undo_snapshots.h"
#include "materials/material_channel.h"
#include "materials/material_x.h"
#include "materials/shader_block.h"
#include "platform/ui/test_menu.h"
#include "platform/ui/window_geometry.h"
#include "tests/app/program_with_document.h"
#include "tests/display/program_process.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_picture_button.h"
#include "toolkit/controls/vq_picture_frame.h"
#include "toolkit/graphics/vq_picture.h"

namespace displaytest {
namespace {

using Panel = OrvikMaterialPanel;
constexpr int kColorRow = 0, kBumpRow = 2;

class MaterialClipboardDisplayTest : public DisplayTest {
  protected:
    void SetUp() override {
        DisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        program = std::make_unique<apptest::ProgramWithDocument>();
        TolbrentApp& app = program->program.app;
        setSceneUndoDepth(document(), 20);
        host = window("editor", {50, 50, 50 + Panel::kDefaultWidth + 20, 50 + 760});
        host->logMoves = false;
        host->logOther = false;
        panel = std::make_unique<Panel>(vqRect(0, 0, Panel::kDefaultWidth, 740), host,
                                        Panel::Managers{program->manager, app.materialManager(),
                                                        app.scrap()});
        panel->resetForNewScene();
        ASSERT_NE(panel->editedMaterial(), nullptr);
        // Two colour layers and one bump layer, told apart by their amounts.
        MaterialX& m = *panel->editedMaterial();
        for (double amount : {0.3, 0.7}) {
            MaterialChannel& color = *m.colorChannel();
            color.addLayer(color.getDefaultLayer())->setBlendingAmount(amount);
        }
        MaterialChannel& bump = *m.bumpChannel();
        bump.addLayer(bump.getDefaultLayer())->setBlendingAmount(0.5);
        panel->showEditedMaterial();
        panel->show();
        settle();
    }
    void TearDown() override {
        panel.reset();
        program.reset();
        freePictureCache();
        DisplayTest::TearDown();
    }

    SceneX& document() { return *program->manager.getDocumentScene(); }
    OrvikMaterialChannel& row(int index) { return *panel->getRow(index); }
    std::vector<double> amounts(int channel) {
        std::vector<double> out;
        const MaterialChannel& c = *panel->editedMaterial()->getChannel(channel);
        for (int i = 0; i < c.getLayerCount(); ++i)
            out.push_back(c.getLayer(i)->getBlendingAmount());
        return out;
    }
    int undoCount() {
        int undo = 0, redo = 0;
        getSceneUndoCounts(document(), undo, redo);
        return undo;
    }

    // The document's undo, its changes delivered as the loop delivers them: the editor shows the
    // material again.
    void undo() {
        program->manager.undo();
        program->manager.changes().deliver();
        settle();
    }

    // ---- the user's gestures
    void clickOn(vqWindow* w, int x, int y) {
        const platform::Point s = platform::mapPoint(w->getNativeHandle(), nullptr, {x, y});
        // The double-click time waited out, so that two clicks on one control stay two.
        user({"sleep", "0.6"});
        user({"mousemove", std::to_string(s.x), std::to_string(s.y)});
        user({"click", "1"});
    }
    bool waitFor(const std::function<bool()>& shown) {
        return programtest::programWaitFor(
            [&] {
                settle();
                return shown();
            },
            10000);
    }
    void openRow(int index) {
        OrvikMaterialChannel& r = row(index);
        ASSERT_NE(r.getTwirl(), nullptr);
        clickOn(r.getTwirl(), 5, 5);
        ASSERT_TRUE(waitFor([&] { return r.isOpen(); })) << "row " << index << " did not open";
        // The rows below moved down; the window lays them out on its next pass.
        settle();
    }
    void clickBlock(int index, int block) {
        OrvikShaderBlock* entry = row(index).getBlock(block);
        ASSERT_NE(entry, nullptr);
        clickOn(entry->blockThumbnail(), 8, 8);
        ASSERT_TRUE(waitFor([&] { return row(index).getSelectedShaderBlock() == &entry->getLayer(); }))
            << "block " << block << " of row " << index << " was not selected";
    }
    // The Material Commands menu clicked open; its pop-up answered with the item. What the
    // pop-up offered enabled among the shader items (4 to 7) is noted.
    void chooseCommand(int item) {
        offered.clear();
        bool answered = false;
        platform::test::respondToPopup([&](const platform::test::PopupRequest&) {
            for (int value = Panel::kDeleteSelectedShaderBlock; value <= Panel::kPasteSelection;
                 ++value)
                if (panel->getCommandMenu()->isItemEnabled(value)) offered.push_back(value);
            answered = true;
            return item;
        });
        clickOn(panel->getCommandMenu(), 20, 8);
        ASSERT_TRUE(waitFor([&] { return answered; })) << "the menu did not open";
        settle();
    }

    std::unique_ptr<apptest::ProgramWithDocument> program;
    RecWindow* host = nullptr;
    std::unique_ptr<Panel> panel;
    std::vector<int> offered;
};

TEST_F(MaterialClipboardDisplayTest, ALayerCopiedPastedDuplicatedAndDeletedWithUndo) {
    ASSERT_NO_FATAL_FAILURE(openRow(kColorRow));
    ASSERT_NO_FATAL_FAILURE(openRow(kBumpRow));

    // The second colour layer copied: the menu offers every shader item but Paste.
    ASSERT_NO_FATAL_FAILURE(clickBlock(kColorRow, 1));
    ASSERT_NO_FATAL_FAILURE(chooseCommand(Panel::kCopySelection));
    EXPECT_EQ(offered, (std::vector<int>{Panel::kDeleteSelectedShaderBlock,
                                         Panel::kDuplicateSelectedShaderBlock,
                                         Panel::kCopySelection}));
    ASSERT_NE(program->program.app.scrap()->getCopiedLayer(), nullptr);

    // Pasted onto the bump row's layer: it takes the copied settings, one undo step.
    ASSERT_NO_FATAL_FAILURE(clickBlock(kBumpRow, 0));
    const int undoBefore = undoCount();
    ASSERT_NO_FATAL_FAILURE(chooseCommand(Panel::kPasteSelection));
    EXPECT_EQ(offered, (std::vector<int>{Panel::kDeleteSelectedShaderBlock,
                                         Panel::kDuplicateSelectedShaderBlock,
                                         Panel::kCopySelection, Panel::kPasteSelection}));
    EXPECT_EQ(amounts(kBumpRow), (std::vector<double>{0.7}));
    EXPECT_EQ(amounts(kColorRow), (std::vector<double>{0.3, 0.7}));
    EXPECT_EQ(undoCount(), undoBefore + 1);
    undo();
    EXPECT_EQ(amounts(kBumpRow), (std::vector<double>{0.5}));

    // The first colour layer duplicated: its copy comes in after it, selected; undo takes it out.
    ASSERT_NO_FATAL_FAILURE(clickBlock(kColorRow, 0));
    ASSERT_NO_FATAL_FAILURE(chooseCommand(Panel::kDuplicateSelectedShaderBlock));
    EXPECT_EQ(amounts(kColorRow), (std::vector<double>{0.3, 0.3, 0.7}));
    int selectedAt = -1;
    ASSERT_NE(row(kColorRow).getSelectedBlockControl(&selectedAt), nullptr);
    EXPECT_EQ(selectedAt, 1);
    undo();
    EXPECT_EQ(amounts(kColorRow), (std::vector<double>{0.3, 0.7}));

    // The second colour layer deleted; undo brings it back.
    ASSERT_NO_FATAL_FAILURE(clickBlock(kColorRow, 1));
    ASSERT_NO_FATAL_FAILURE(chooseCommand(Panel::kDeleteSelectedShaderBlock));
    EXPECT_EQ(amounts(kColorRow), (std::vector<double>{0.3}));
    undo();
    EXPECT_EQ(amounts(kColorRow), (std::vector<double>{0.3, 0.7}));
}

}  // namespace
}  // namespace displaytest
