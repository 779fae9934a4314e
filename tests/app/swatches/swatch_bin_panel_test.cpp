// The swatch bins' layout and rows over the real libraries: the columns and rows for a pane's
// width, the scroll range for its height (one row too many scrolls one line), the scroll value
// kept within it as the panel shrinks, the material bin's unplaced swatches left out with the
// ids closing up, the object-style bin's names and notes shown and hidden without new controls;
// clicks and Shift-clicks selecting; renaming and describing a swatch in its fields (and the
// refusals); the persisted scroll position; a damaged or missing swatch file in a library.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/swatches/orvik_lighting_style_panel.h"
#include "app/swatches/orvik_material_style_panel.h"
#include "app/swatches/orvik_object_style_panel.h"
#include "app/swatches/orvik_pane.h"
#include "app/swatches/orvik_swatch_bin_ui_state.h"
#include "core/a_string.h"
#include "core/global_mem_block.h"
#include "core/mem_cmd_io.h"
#include "platform/ui/dialog.h"
#include "platform/ui/key.h"
#include "tests/app/swatches/swatch_panel_fixture.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_scroll_bar.h"

namespace swatch_bin_panel_test {

using platform::test::MouseAction;
using swatchpanels::indexLines;
using swatchpanels::SwatchDocument;
using swatchpanels::swatchFiles;

class SwatchBinPanelTest : public swatchpanels::SwatchPanelTest {
  protected:
    void releaseWindows() override { bin.reset(); }

    OrvikSwatchBinPanel& materialBin(int swatches) {
        for (int i = 0; i < swatches; ++i)
            document->material(("M" + std::to_string(i)).c_str());
        bin = std::make_unique<OrvikMaterialStylePanel>(vqRect(0, 0, 316, 415), parent,
                                                        document->materials, document->peers);
        bin->show();
        return *bin;
    }
    OrvikSwatchBinPanel& lightingBin(std::initializer_list<const char*> names) {
        for (const char* name : names)
            document->lightingStyle(name);
        saveSwatchLibrary(SwatchKind::lightingStyle, nullptr, false);
        bin = std::make_unique<OrvikLightingStylePanel>(vqRect(0, 0, 316, 415), parent,
                                                        document->lightingStyles, document->peers);
        bin->show();
        bin->setRect(vqRect(0, 0, 316, 415));
        return *bin;
    }
    // The client size of the panel becomes width x height (the panel lays itself out).
    void resize(int width, int height) { bin->setRect(vqRect(0, 0, width, height)); }
    vqRect cellOf(int k) {
        vqRect r;
        bin->swatchControlAt(k)->getRect(r);
        return r;
    }
    SwatchList& list() { return bin->library().swatches(); }

    std::unique_ptr<OrvikSwatchBinPanel> bin;
};

TEST_F(SwatchBinPanelTest, ColumnsRowsAndTheScrollRangeFollowThePanesSize) {
    struct Case {
        const char* name;
        int swatches, width, height;
        int columns, scrollMaximum, visibleRows;
    };
    // The pane is the panel less 16 (the scroll bar) wide and 25 (the header) high.
    const Case cases[] = {
        {"an empty library: one row", 0, 316, 415, 5, 0, 1},
        {"a pane narrower than a cell still shows one column", 3, 16 + 40, 415, 1, 0, 3},
        {"75 wide: one column", 3, 16 + 75, 415, 1, 0, 3},
        {"135 wide: two", 3, 16 + 135, 415, 2, 0, 2},
        {"the bin exactly as high as its rows does not scroll", 10, 316, 25 + 120, 5, 0, 2},
        {"a pixel less scrolls one line", 10, 316, 25 + 119, 5, 1, 1},
        {"seven rows in three", 35, 316, 25 + 180, 5, 4, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OrvikSwatchBinPanel& panel = materialBin(c.swatches);
        resize(c.width, c.height);
        EXPECT_EQ(panel.rowCount(), c.swatches);
        EXPECT_EQ(panel.columnCount(), c.columns);
        EXPECT_EQ(panel.scrollBar()->getMaximum(), c.scrollMaximum);
        EXPECT_EQ(panel.visibleRows(), c.visibleRows);
        EXPECT_EQ(panel.visibleBinHeight(), c.height - 25);
        // Row by row, left to right, 60 pixels a cell.
        for (int k = 0; k < c.swatches; ++k) {
            EXPECT_EQ(cellOf(k), vqRect((k % c.columns) * 60, (k / c.columns) * 60,
                                        (k % c.columns) * 60 + 60, (k / c.columns) * 60 + 60))
                << k;
            EXPECT_EQ(panel.swatchControlAt(k)->getId(), 11200 + k);
        }
        bin.reset();
        document.emplace();
    }
}

TEST_F(SwatchBinPanelTest, ScrollingMovesTheRowsAndShrinkingKeepsTheLastRowInView) {
    OrvikSwatchBinPanel& panel = materialBin(35);
    resize(316, 25 + 180);
    ASSERT_EQ(panel.scrollBar()->getMaximum(), 4);
    // Two lines down by the bar's arrow steps, a third by the wheel.
    panel.onControlChange(*panel.scrollBar(),
                          vqControlChange{vqScrollStep{vqScrollAction::lineForward}});
    panel.onControlChange(*panel.scrollBar(),
                          vqControlChange{vqScrollStep{vqScrollAction::lineForward}});
    panel.onMouseWheel(0, 1);
    EXPECT_EQ(panel.scrollBar()->getValue(), 3);
    EXPECT_EQ(cellOf(15).top(), 0) << "the fourth row is the top one";
    int row = -9, column = -9;
    panel.swatchControlAt(15)->getBinPosition(row, column);
    EXPECT_EQ(row, 0);
    panel.swatchControlAt(0)->getBinPosition(row, column);
    EXPECT_EQ(row, -3);

    // Taller: nothing to scroll, the view comes back to the top; shorter again does not bring the
    // old value back.
    resize(316, 25 + 420);
    EXPECT_EQ(panel.scrollBar()->getMaximum(), 0);
    EXPECT_EQ(panel.scrollBar()->getValue(), 0);
    resize(316, 25 + 180);
    EXPECT_EQ(panel.scrollBar()->getValue(), 0);
    // Scrolled to the end, then shrunk: the value follows the smaller maximum.
    panel.onControlChange(*panel.scrollBar(),
                          vqControlChange{vqScrollStep{vqScrollAction::position, 4}});
    resize(316, 25 + 240);
    EXPECT_EQ(panel.scrollBar()->getMaximum(), 3);
    EXPECT_EQ(panel.scrollBar()->getValue(), 3);
    EXPECT_EQ(cellOf(34).bottom(), 240) << "the last row stays in view, at the bin's bottom";
}

TEST_F(SwatchBinPanelTest, TheMaterialBinLeavesOutUnplacedSwatchesAndItsIdsCloseUp) {
    OrvikSwatchBinPanel& panel = materialBin(4);
    list().at(1)->setBinPosition(SwatchList::kUnplacedRow, SwatchList::kUnplacedRow);
    panel.refreshPanel();
    ASSERT_EQ(panel.rowCount(), 3);
    EXPECT_EQ(panel.swatchControlAt(0)->shownSwatch(), list().at(0));
    EXPECT_EQ(panel.swatchControlAt(1)->shownSwatch(), list().at(2));
    EXPECT_EQ(panel.swatchControlAt(1)->getId(), 11201);
    EXPECT_EQ(panel.swatchControlAt(2)->getId(), 11202);
}

TEST_F(SwatchBinPanelTest, ClicksSelectAndShiftClicksAddOrTakeOut) {
    OrvikSwatchBinPanel& panel = materialBin(3);
    resize(316, 415);
    auto click = [&](int k, uint32_t mods) {
        mouse(*panel.swatchControlAt(k), MouseAction::LeftClick, {30, 30}, mods);
    };
    std::vector<int> marks;
    auto read = [&] {
        marks.clear();
        for (int i = 0; i < list().count(); ++i)
            marks.push_back(list().at(i)->getMark());
        return marks;
    };
    click(1, 0);
    EXPECT_EQ(read(), (std::vector<int>{0, 1, 0}));
    click(2, platform::Mod::Shift);
    EXPECT_EQ(read(), (std::vector<int>{0, 1, 2}));
    click(1, platform::Mod::Shift);
    EXPECT_EQ(read(), (std::vector<int>{0, 0, 2}));
    click(2, platform::Mod::Shift);
    EXPECT_EQ(read(), (std::vector<int>{0, 0, 0})) << "the only selected swatch taken out";
    EXPECT_EQ(list().markedCount(), 0);
    click(0, 0);
    EXPECT_EQ(read(), (std::vector<int>{1, 0, 0}));
    // The index is written at each click.
    EXPECT_EQ(indexLines(SwatchKind::material), (std::vector<std::string>{"M0", "M1", "M2"}));
}

TEST_F(SwatchBinPanelTest, NamesAndNotesShowAndHideOnTheSameControls) {
    for (const char* name : {"Gold", "Chrome"})
        document->objectStyle(name);
    auto panel = std::make_unique<OrvikObjectStylePanel>(
        vqRect(0, 0, 316, 415), parent, document->styles, document->peers, nullptr);
    panel->show();
    panel->setRect(vqRect(0, 0, 316, 415));
    ASSERT_EQ(panel->rowCount(), 2);
    const OrvikSwatchControl* first = panel->swatchControlAt(0);
    EXPECT_EQ(panel->columnCount(), 4) << "a grid of 74-pixel cells in a 300-pixel pane";
    EXPECT_TRUE(panel->nameFieldAt(0)->isHidden());
    AString label;
    panel->commandMenu()->getItemTextString(OrvikObjectStylePanel::kNamesAndNotesItem, label);
    EXPECT_STREQ(label.c_str(), "Show Names and Notes");

    panel->onMenuCommand(OrvikObjectStylePanel::kShowNamesAndNotes);
    EXPECT_EQ(panel->swatchControlAt(0), first) << "no control was made anew";
    EXPECT_EQ(panel->columnCount(), 1);
    EXPECT_FALSE(panel->nameFieldAt(1)->isHidden());
    vqRect name, notes;
    panel->nameFieldAt(1)->getRect(name);
    panel->notesFieldAt(1)->getRect(notes);
    EXPECT_EQ(name, vqRect(76, 83, 300, 101));
    EXPECT_EQ(notes, vqRect(76, 100, 300, 164));
    char text[vqEditField::kTextCapacity] = {};
    panel->nameFieldAt(1)->getText(text);
    EXPECT_STREQ(text, "Chrome");
    panel->commandMenu()->getItemTextString(OrvikObjectStylePanel::kNamesAndNotesItem, label);
    EXPECT_STREQ(label.c_str(), "Hide Names and Notes");

    panel->onMenuCommand(OrvikObjectStylePanel::kShowNamesAndNotes);
    EXPECT_EQ(panel->swatchControlAt(0), first);
    EXPECT_EQ(panel->columnCount(), 4);
    EXPECT_TRUE(panel->notesFieldAt(0)->isHidden());
    panel.reset();
}

TEST_F(SwatchBinPanelTest, AFieldRenamesOrDescribesTheSwatchAndItsFileOrRefusesAndKeepsBoth) {
    OrvikSwatchBinPanel& panel = lightingBin({"Dawn", "Noon"});
    auto type = [&](vqEditField& field, const char* text) {
        field.setText(text);
        panel.onControlChange(field, vqControlChange{std::string(text)});
    };
    struct Case {
        const char* name;
        const char* typed;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {"its own name: nothing", "Dawn", {"Dawn", "Noon"}},
        {"empty: nothing", "", {"Dawn", "Noon"}},
        {"a new name moves the file", "Sunrise", {"Noon", "Sunrise"}},
    };
    // Another swatch's name: the check says so and asks for another; given the typed name back,
    // the user gives up and nothing changes.
    namespace T = platform::test;
    T::respond([](const T::ModalRequest&) {
        T::key(platform::Key::A, platform::Mod::Ctrl);
        T::text("Noon");
        T::key(platform::Key::Return);
    });
    type(*panel.nameFieldAt(0), "Noon");
    ASSERT_FALSE(answers.messages.empty());
    EXPECT_NE(answers.messages.back().find("already exists"), std::string::npos);
    EXPECT_STREQ(list().at(0)->getName(), "Dawn");
    EXPECT_EQ(swatchFiles(SwatchKind::lightingStyle), (std::vector<std::string>{"Dawn", "Noon"}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        type(*panel.nameFieldAt(0), c.typed);
        EXPECT_EQ(swatchFiles(SwatchKind::lightingStyle), c.files);
        EXPECT_EQ(list().at(0)->getMark(), 1) << "the row's swatch is selected";
    }
    EXPECT_STREQ(list().at(0)->getName(), "Sunrise");
    EXPECT_EQ(indexLines(SwatchKind::lightingStyle), (std::vector<std::string>{"Sunrise", "Noon"}));

    // Notes: taken and written to the swatch's file; one of 255 characters or more is not.
    type(*panel.notesFieldAt(1), "Warm and low");
    auto* noon = static_cast<OrvikLightingStyle*>(list().at(1));
    EXPECT_STREQ(noon->getDescription(), "Warm and low");
    const std::string file = swatchpanels::swatchFolder(SwatchKind::lightingStyle) + "/Noon.vqi";
    EXPECT_NE(TestFolders::readFile(file).find("Warm and low"), std::string::npos);
    type(*panel.notesFieldAt(1), std::string(255, 'x').c_str());
    EXPECT_STREQ(noon->getDescription(), "Warm and low");
}

TEST_F(SwatchBinPanelTest, TheScrollPositionIsKeptInTheBinsRecordAndReadBack) {
    OrvikSwatchBinPanel& panel = materialBin(35);
    resize(316, 25 + 180);
    panel.onControlChange(*panel.scrollBar(),
                          vqControlChange{vqScrollStep{vqScrollAction::position, 2}});
    OrvikMaterialStylePanelUIState saved;
    panel.saveUIState(&saved);
    EXPECT_EQ(saved.binScrollPos, 2);

    GlobalMemBlock memory;
    MemCmdIO out(nullptr);
    out.setOutputBlock(&memory);
    ASSERT_EQ(writeBlock(&saved, out), 0);
    const std::string text(static_cast<const char*>(memory.data()), size_t(out.outputEnd()));
    EXPECT_EQ(text,
              "begin OrvikMaterialStylePanelUIState\n BinScrollPos 2\nend "
              "OrvikMaterialStylePanelUIState\n");

    struct Lines {
        const char* name;
        std::string body;
        int read;
    };
    const Lines kLines[] = {{"a number", " BinScrollPos 3\n", 3},
                            {"on", " BinScrollPos on\n", 1},
                            {"unreadable", " BinScrollPos many\n", -1}};
    for (const Lines& l : kLines) {
        SCOPED_TRACE(l.name);
        OrvikMaterialStylePanelUIState read;
        const std::string block = l.body + "end OrvikMaterialStylePanelUIState\n";
        MemCmdIO in(nullptr);
        in.setInputBytes(block.data(), int64_t(block.size()));
        in.pushTarget(&read);
        while (in.hasInput() && in.targetDepth() > 0)
            if (in.runOneCommand() == -3) break;
        EXPECT_EQ(read.binScrollPos, l.read);
    }
    // Restored, the value waits for the next layout to fit it into the rows there are.
    OrvikMaterialStylePanelUIState far;
    far.binScrollPos = 9;
    panel.restoreUIState(&far);
    panel.refreshPanel();
    EXPECT_EQ(panel.scrollBar()->getValue(), 4);
}

TEST_F(SwatchBinPanelTest, ADamagedOrMissingSwatchFileLeavesTheOtherSwatchesInTheBin) {
    for (const char* name : {"Amber", "Basalt", "Coral"})
        document->material(name);
    saveSwatchLibrary(SwatchKind::material, nullptr, false);
    const std::string folder = swatchpanels::swatchFolder(SwatchKind::material);
    // Basalt's file lost its member's block; Coral's is gone.
    const std::string basalt = folder + "/Basalt.vqm";
    const std::string text = TestFolders::readFile(basalt);
    ASSERT_NE(text.find("begin SceneX"), std::string::npos);
    TestFolders::writeFile(basalt, text.substr(0, text.find("begin SceneX")) + "begin Sce");
    std::filesystem::remove(folder + "/Coral.vqm");
    document->materials.removeSwatches(false, false);
    ASSERT_EQ(document->materials.swatches().count(), 0);

    ASSERT_EQ(loadSwatchLibrary(document->sceneManager, SwatchKind::material, nullptr, true, false),
              0);
    bin = std::make_unique<OrvikMaterialStylePanel>(vqRect(0, 0, 316, 415), parent,
                                                    document->materials, document->peers);
    bin->show();
    resize(316, 415);
    ASSERT_EQ(bin->rowCount(), 1);
    EXPECT_STREQ(bin->swatchControlAt(0)->shownSwatch()->getName(), "Amber");
    // The damaged file was told of, and kept for the user to look at.
    EXPECT_FALSE(answers.messages.empty());
    EXPECT_TRUE(std::filesystem::exists(basalt));
}

}  // namespace swatch_bin_panel_test
