// The Material Editor's UI-state record: the lines it writes for the editor as it stands (none
// while the preferences are written), the lines read back in any order or damaged, and the
// editor brought back to a record: the material shown (found through its swatch, given a swatch
// outside the bin, or a new one when the document lacks it) and the rows opened and closed.

#include "app/panels/orvik_material_panel_ui_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/materials_ui/orvik_material_channel.h"
#include "app/panels/orvik_material_panel.h"
#include "core/command_io.h"
#include "core/scene_x.h"
#include "materials/material_x.h"
#include "tests/app/panels/material_editor_fixture.h"
#include "tests/support/keyword_blocks.h"

namespace orvik_material_panel_ui_state_test {

using MaterialEditorState = OrvikMaterialPanelUIState;

using MaterialEditorStateTest = material_editor_test::MaterialEditorTest;

TEST_F(MaterialEditorStateTest, TheRecordWritesTheMaterialAndTheOpenRowsExceptIntoThePreferences) {
    auto* glass = new MaterialX(&document(), "Glass");
    panel->setEditedSwatch(materials().addSwatchForMaterial(*glass));
    panel->getRow(1)->open(false);
    panel->getRow(2)->open(false);
    MaterialEditorState state;
    panel->saveUIState(&state);
    std::string expected = "begin OrvikMaterialPanelUIState\n CurrentMaterial \"Glass\"\n";
    for (int i = 0; i < 10; ++i)
        expected += " ChannelOpen " + std::to_string(i) + (i == 1 || i == 2 ? " 1\n" : " 0\n");
    expected += "end OrvikMaterialPanelUIState\n";
    EXPECT_EQ(blockText(state), expected);

    document().setWritingPrefs(true);
    EXPECT_EQ(blockText(state), "begin OrvikMaterialPanelUIState\nend OrvikMaterialPanelUIState\n");
    document().setWritingPrefs(false);
}

TEST_F(MaterialEditorStateTest, LinesReadInAnyOrderOrDamagedKeepWhatTheyCan) {
    auto* kept = new MaterialX(&document(), "Kept");
    kept->setPermanent(false);
    struct Case {
        const char* lines;
        int failures;
        const char* material;
        std::vector<bool> open;
    };
    const Case cases[] = {
        {"CurrentMaterial \"Kept\"\nChannelOpen 3 1\nChannelOpen 1 on\nend "
         "OrvikMaterialPanelUIState\n",
         0, "Kept", {false, true, false, true}},
        // Out of order: the count follows the last index read; indices off the rows pass.
        {"ChannelOpen 4 1\nChannelOpen 2 0\nChannelOpen -1 1\nChannelOpen 12 1\nend "
         "OrvikMaterialPanelUIState\n",
         0, "", {false, false, false, false, true}},
        {"ChannelOpen 1 maybe\nend OrvikMaterialPanelUIState\n", 1, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        MaterialEditorState state;
        EXPECT_EQ(readBlockLines(c.lines, state), c.failures);
        EXPECT_STREQ(state.currentMaterial.c_str(), c.material);
        EXPECT_EQ(state.channelOpen, c.open);
    }
    // The material a record names is kept before the editor shows it.
    EXPECT_TRUE(kept->isPermanent());
}

TEST_F(MaterialEditorStateTest, ARecordBringsTheMaterialAndTheRowsBack) {
    auto* glass = new MaterialX(&document(), "Glass");
    OrvikMaterialStyle* listed = materials().addSwatchForMaterial(*glass);
    auto* loose = new MaterialX(&document(), "Loose");
    struct Case {
        const char* material;
        const char* shown;  // null: a new material
        OrvikMaterialStyle* swatch;  // the swatch found, when one was listed
    };
    const Case cases[] = {
        {"Glass", "Glass", listed},
        {"Loose", "Loose", nullptr},
        {"Gone", nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.material);
        MaterialEditorState state;
        state.currentMaterial = c.material;
        state.channelOpen = {true, false, false, true};
        panel->restoreUIState(&state);
        ASSERT_NE(panel->editedMaterial(), nullptr);
        if (c.shown) {
            EXPECT_STREQ(panel->editedMaterial()->getName(), c.shown);
        } else {
            EXPECT_TRUE(panel->isUntouchedNewMaterial());
        }
        if (c.swatch) {
            EXPECT_EQ(panel->editedSwatch(), c.swatch);
        } else if (c.shown) {
            // A material without a swatch is given one outside the bin.
            EXPECT_EQ(panel->editedSwatch(), materials().findSwatchForMember(*loose));
            EXPECT_LT(panel->editedSwatch()->getBinRow(), 0);
        }
        EXPECT_TRUE(panel->getRow(0)->isOpen());
        EXPECT_FALSE(panel->getRow(1)->isOpen());
        EXPECT_TRUE(panel->getRow(3)->isOpen());
    }
}

}  // namespace orvik_material_panel_ui_state_test
