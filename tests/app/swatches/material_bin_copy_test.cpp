// A placed material dragged from a dock or from the Material Editor onto an empty cell of the
// bin, and the user's "Yes" to making a copy: the cell shows a swatch of the copy's material, its
// file is saved, and a dock's part takes the copy in one undo step; also when a swatch outside
// the bin still bears the name the copy takes (its material purged as unused), which then
// stands for the copy instead of the copy being thrown away.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "materials/material_x.h"
#include "objects/primitives/object_p.h"
#include "tests/app/swatches/material_docks_fixture.h"

namespace material_bin_copy_test {

using swatchpanels::redOf;

class MaterialBinCopyTest : public swatchpanels::MaterialDocksTest {
  protected:
    void SetUp() override {
        MaterialDocksTest::SetUp();
        window = top("bin and editor", {500, 100, 800, 300});
        editor = control(kEditorId, false);
        document->panels.editorControl = editor.get();
        document->panels.panels.insert(PanelId::materialEditor);
    }
    void releaseWindows() override {
        document->panels.editorControl = nullptr;
        cells.clear();
        editor.reset();
        MaterialDocksTest::releaseWindows();
    }
    std::unique_ptr<OrvikSwatchControl> control(int id, bool insertable) {
        const int k = int(cells.size()) + 1;
        return std::make_unique<OrvikSwatchControl>(
            vqRect(k * 60, 0, k * 60 + 60, 60), window, id,
            OrvikSwatchControlOptions{.kind = SwatchControlView::kMaterialKind,
                                      .replaceable = !insertable,
                                      .insertable = insertable,
                                      .manager = &document->materials});
    }
    // The bin's cell (0, column), showing what the library places there.
    OrvikSwatchControl& binCell(int column) {
        cells.push_back(control(kFirstBinCellId + column, true));
        cells.back()->setBinPosition(0, column);
        cells.back()->setSwatch(document->materials.swatches().swatchAt(0, column), true);
        return *cells.back();
    }
    int listedNamed(const std::string& name) {
        const std::vector<std::string> listed =
            swatchpanels::SwatchDocument::names(document->materials.swatches());
        return int(std::count(listed.begin(), listed.end(), name));
    }

    enum class Source { dock, editor };
    // Gold, placed and on dock 0 (part 0 of the selected box) and in the editor, dragged from
    // the source onto the bin's first empty cell, and "Yes" answered.
    void copyOntoAnEmptyCell(Source source, bool namesake) {
        OrvikMaterialStyle* gold = document->material("Gold", 0.9f);
        OrvikMaterialStyle* stale = nullptr;
        if (namesake) {
            stale = document->materials.addSwatchForMaterial(
                *new MaterialX(&document->scene(), "Gold.1"));
            ASSERT_NE(stale, nullptr);
            document->scene().purgeUnusedMembers(1, true);
            ASSERT_EQ(stale->getMember(), nullptr) << "the namesake outlives its material";
        }
        ObjectP* box = document->addPrimitive("Box");
        box->setPartMaterial(0, "Gold", Object::kFront);
        document->select({box});
        document->objectManager.updateSelection(true);
        docks->refreshPanel();
        ASSERT_EQ(docks->dock(0)->shownSwatch(), gold);
        document->panels.editedMaterial = gold;
        editor->setSwatch(gold, true);
        binCell(0);
        OrvikSwatchControl& empty = binCell(1);
        ASSERT_EQ(empty.shownSwatch(), nullptr);
        const int undoBefore = undoCount();
        answers.answer = 1;

        const bool fromDock = source == Source::dock;
        dragOnto(fromDock ? static_cast<vqWindow&>(*docks->dock(0)) : *editor, empty);
        ASSERT_EQ(answers.asked.size(), 1u) << "the copy question";
        OrvikStyle* copy = document->materials.swatches().swatchAt(0, 1);
        ASSERT_NE(copy, nullptr) << "the copy was thrown away";
        EXPECT_NE(copy, gold);
        if (namesake) {
            EXPECT_EQ(copy, stale) << "the namesake stands for the copy";
        }
        EXPECT_EQ(listedNamed(copy->getName()), 1);
        EXPECT_FLOAT_EQ(redOf(copy), 0.9f) << "the user's material, not another";
        EXPECT_EQ(gold->getBinRow(), 0);
        EXPECT_EQ(gold->getBinColumn(), 0);
        const std::vector<std::string> files = swatchpanels::swatchFiles(SwatchKind::material);
        EXPECT_NE(std::find(files.begin(), files.end(), copy->getName()), files.end());
        if (fromDock) {
            EXPECT_EQ(docks->dock(0)->shownSwatch(), copy);
            EXPECT_EQ(frontMaterial(box, 0), copy->getName());
            EXPECT_EQ(undoCount(), undoBefore + 1);
        } else {
            EXPECT_EQ(document->panels.editedMaterial, copy);
            EXPECT_EQ(frontMaterial(box, 0), "Gold");
        }
        // A placed swatch's material is kept by a save's purge.
        document->scene().purgeUnusedMembers(1, true);
        EXPECT_FLOAT_EQ(redOf(copy), 0.9f);
    }

    static constexpr int kEditorId = 10700;
    static constexpr int kFirstBinCellId = 11200;
    tktest::RecWindow* window = nullptr;
    std::unique_ptr<OrvikSwatchControl> editor;
    std::vector<std::unique_ptr<OrvikSwatchControl>> cells;
};

TEST_F(MaterialBinCopyTest, YesToCopyingADocksSwatchPutsTheCopyInTheCellAndOnTheDock) {
    copyOntoAnEmptyCell(Source::dock, false);
}

TEST_F(MaterialBinCopyTest, YesToCopyingADocksSwatchBesideANamesakeKeepsTheCopy) {
    copyOntoAnEmptyCell(Source::dock, true);
}

TEST_F(MaterialBinCopyTest, YesToCopyingTheEditorsSwatchPutsTheCopyInTheCellAndEditsIt) {
    copyOntoAnEmptyCell(Source::editor, false);
}

TEST_F(MaterialBinCopyTest, YesToCopyingTheEditorsSwatchBesideANamesakeKeepsTheCopy) {
    copyOntoAnEmptyCell(Source::editor, true);
}

}  // namespace material_bin_copy_test
