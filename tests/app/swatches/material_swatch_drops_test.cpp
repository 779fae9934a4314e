// The material panels' drop rules over the material manager of a real document: drops among the
// bin's cells, the docks and the editor's control, and a double click, each with what the library,
// the docks, the editor's swatch, the marks and the questions end up with; refused drops change
// nothing.
#include "app/swatches/material_swatch_drops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/editing_state.h"
#include "document/swatch_style.h"
#include "tests/managers/material_manager_fixture.h"

namespace material_swatch_drops_test {

using material_fixture::Cell;
using material_fixture::Control;
using material_fixture::MaterialManagerTest;

// The bin's cell controls (id 11200 + i) show what the bin holds; the docks (10801 + part) and
// the editor's control copy their swatch on a drop only when told.
class MaterialSwatchDropTest : public MaterialManagerTest {
  protected:
    MaterialSwatchDropTest() {
        for (const char* name : {"A", "B", "C", "D"})
            placed(name);
        openOnly({EditingPanel::materialDocks, EditingPanel::materialEditor});
    }
    Control binCell(int row, int column) {
        return Control(OrvikMaterialManager::kFirstBinCellId + row * 5 + column, row, column, false,
                       swatches().swatchAt(row, column));
    }
    static Control dock(int part, OrvikStyle* shown, bool copies = false) {
        return Control(OrvikMaterialManager::kFirstDockId + part, -1, -1, copies, shown);
    }
    int dropDragging(OrvikStyle* dragged, Control& source, Control* target) {
        SwatchControlView::setDraggedSwatch(dragged);
        return MaterialSwatchDrops(manager).dropAmongControls(source, target);
    }

    Control editor{10700, -1, -1, false, nullptr, true};
};

TEST_F(MaterialSwatchDropTest, DroppingOnAFilledCellPutsTheSwatchInFrontOfIt) {
    Control source = binCell(0, 3);
    Control target = binCell(0, 1);
    EXPECT_EQ(dropDragging(swatch("D"), source, &target), 1);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"A", "D", "B", "C"}));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(swatches().at(i)->getBinColumn(), i);
    EXPECT_EQ(swatches().rowCount(), 1);
    EXPECT_TRUE(has(announced(), ChangeKind::swatches));

    // An unplaced swatch from a dock goes in front of the target the same way.
    OrvikMaterialStyle* loose = manager.addSwatchForMaterial(*material("Loose", 0.5f));
    Control fromDock = dock(2, loose);
    Control onA = binCell(0, 0);
    EXPECT_EQ(dropDragging(loose, fromDock, &onA), 1);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Loose", "A", "D", "B", "C"}));
    EXPECT_EQ(cellOf("C"), (Cell{0, 4}));
}

TEST_F(MaterialSwatchDropTest, DroppingTheEditorsPlacedSwatchOnAnEmptyCellAsksAboutACopy) {
    for (const int answer : {2, 1}) {
        SCOPED_TRACE(answer);
        questions.answer = answer;
        questions.asked.clear();
        OrvikStyle* b = swatch("B");
        editing().setEditedMaterial(static_cast<OrvikMaterialStyle*>(b));
        const int before = swatches().count();
        editor.show(b);
        Control empty = binCell(1, 2);
        EXPECT_EQ(dropDragging(b, editor, &empty), 1);
        ASSERT_EQ(questions.asked.size(), 1u);
        if (answer == 2) {
            // "No": the swatch itself moves (the bin closes up behind it).
            EXPECT_EQ(swatches().count(), before);
            EXPECT_EQ(editing().editedMaterial(), b);
            EXPECT_EQ(listedNames().back(), "B");
        } else {
            // "Yes": a copy is placed and edited; the original stays where it was.
            ASSERT_EQ(swatches().count(), before + 1);
            EXPECT_NE(editing().editedMaterial(), b);
            EXPECT_GE(swatches().indexOf(editing().editedMaterial()), 0);
            EXPECT_GE(editing().editedMaterial()->getBinRow(), 0);
            EXPECT_NE(std::string(editing().editedMaterial()->getName()), "B");
            EXPECT_NE(documentMaterial(editing().editedMaterial()->getName()), nullptr);
            EXPECT_GE(b->getBinRow(), 0);
        }
    }
}

TEST_F(MaterialSwatchDropTest, DockOntoDockMovesOrCopiesTheSwatch) {
    OrvikStyle* a = swatch("A");
    // The docks show what the editing state gives them.
    editing().setDockMaterial(0, static_cast<OrvikMaterialStyle*>(a));
    Control moving = dock(0, a);
    Control target = dock(3, nullptr);
    EXPECT_EQ(dropDragging(a, moving, &target), 1);
    EXPECT_EQ(editing().dockMaterial(3), a);
    EXPECT_EQ(editing().dockMaterial(0), nullptr) << "the swatch moved out of dock 1";

    const int before = swatches().count();
    editing().setDockMaterial(1, static_cast<OrvikMaterialStyle*>(a));
    Control copying = dock(1, a, true);
    Control other = dock(4, nullptr);
    EXPECT_EQ(dropDragging(a, copying, &other), 1);
    ASSERT_NE(editing().dockMaterial(4), nullptr);
    EXPECT_NE(editing().dockMaterial(4), a);
    EXPECT_EQ(swatches().count(), before + 1);
    EXPECT_EQ(editing().dockMaterial(4)->getBinRow(), -1);
    EXPECT_EQ(editing().dockMaterial(1), a) << "a copying dock keeps its swatch";
}

TEST_F(MaterialSwatchDropTest, ADoubleClickOnABinCellOpensItInTheEditor) {
    Control cell = binCell(0, 2);
    EXPECT_EQ(dropDragging(swatch("C"), cell, nullptr), 1);
    EXPECT_EQ(editing().editedMaterial(), swatch("C"));
    EXPECT_EQ(editing().showRequests(EditingPanel::materialEditor), 1)
        << "the editor is asked to come forward";
    EXPECT_EQ(swatch("C")->getMark(), 1);
    EXPECT_EQ(swatches().markedCount(), 1);
}

TEST_F(MaterialSwatchDropTest, RefusedDropsChangeNothing) {
    class OtherKind : public Control {
      public:
        using Control::Control;
        int controlKind() const override { return kLightKind; }
    };
    OrvikStyle* a = swatch("A");
    OtherKind light(11200, 0, 0, false, a);
    Control cell = binCell(0, 1);
    Control onItself = binCell(0, 0);
    Control fromCell = binCell(0, 0);
    EXPECT_EQ(dropDragging(a, light, &cell), 0);
    EXPECT_EQ(dropDragging(a, cell, &light), 0);
    EXPECT_EQ(dropDragging(a, fromCell, &onItself), 0);
    EXPECT_EQ(dropDragging(nullptr, fromCell, &cell), 0);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_EQ(editing().editedMaterial(), nullptr) << "the editor is given nothing";
    EXPECT_EQ(editing().showRequests(EditingPanel::materialEditor), 0);
}

}  // namespace material_swatch_drops_test
