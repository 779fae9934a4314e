// The swatch list of a library bin: cells, adding into taken cells and under listed names,
// packing and sorting into bin order, and the marks of clicks and shift-clicks.
#include "managers/swatch_list.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/scene_x.h"
#include "document/member_copier.h"
#include "document/swatch_style.h"
#include "materials/material_x.h"

namespace swatch_list_test {

using Cell = std::pair<int, int>;

class SwatchListTest : public ::testing::Test {
  protected:
    // A material swatch of a new material of the scene (not yet listed).
    OrvikStyle* swatch(const char* name) {
        auto* material = new MaterialX(&scene_, name);
        return new OrvikMaterialStyle(&scene_, *material, kCopyShare);
    }
    // A swatch listed at the cell.
    OrvikStyle* placed(SwatchList& list, const char* name, int row, int column) {
        OrvikStyle* made = swatch(name);
        EXPECT_TRUE(list.add(made, row, column));
        return made;
    }
    static Cell cellOf(const OrvikStyle* style) {
        return {style->getBinRow(), style->getBinColumn()};
    }
    static std::vector<std::string> order(const SwatchList& list) {
        std::vector<std::string> names;
        for (int i = 0; i < list.count(); ++i)
            names.emplace_back(list.at(i)->getName());
        return names;
    }

    SceneX scene_{"Library"};
};

TEST_F(SwatchListTest, FirstFreeCellWalksTheRowsInUseThenOpensANewRow) {
    SwatchList five(5);
    int row = -9, column = -9;
    five.firstFreeCell(row, column);
    EXPECT_EQ(Cell(row, column), Cell(0, 0));

    for (int i = 0; i < 10; ++i)
        placed(five, ("M" + std::to_string(i)).c_str(), -2, -2);
    EXPECT_EQ(five.rowCount(), 2);
    five.firstFreeCell(row, column);
    EXPECT_EQ(Cell(row, column), Cell(2, 0));

    // A hole in the first row is found before the new row.
    five.remove(five.swatchAt(0, 3));
    five.firstFreeCell(row, column);
    EXPECT_EQ(Cell(row, column), Cell(0, 3));
    // -2 asks for exactly that cell.
    OrvikStyle* filler = placed(five, "Filler", -2, -2);
    EXPECT_EQ(cellOf(filler), Cell(0, 3));
}

TEST_F(SwatchListTest, AddingAtATakenCellUnplacesTheOccupantButKeepsItListed) {
    SwatchList list(5);
    OrvikStyle* gold = placed(list, "Gold", 0, 1);
    OrvikStyle* ruby = placed(list, "Ruby", 0, 1);

    EXPECT_EQ(cellOf(gold), Cell(-1, -1));
    EXPECT_EQ(cellOf(ruby), Cell(0, 1));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.swatchAt(0, 1), ruby);
    EXPECT_EQ(list.find("Gold"), gold);
    // The unplaced swatch's material may be purged again; the placed one is kept.
    EXPECT_FALSE(gold->getMember()->isPermanent());
    EXPECT_TRUE(ruby->getMember()->isPermanent());
}

TEST_F(SwatchListTest, AListedNameKeepsItsCellAndTakesTheNewcomersHandle) {
    SwatchList list(5);
    placed(list, "Filler", -2, -2);
    OrvikStyle* listed = placed(list, "Gold", -2, -2);
    ASSERT_EQ(cellOf(listed), Cell(0, 1));

    // A second record of the same material, as a library file would bring it.
    auto* newcomer = new OrvikMaterialStyle(&scene_);
    newcomer->setMemberRef(listed->getMemberRef(), nullptr);
    EXPECT_FALSE(list.add(newcomer, -2, -2));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(cellOf(listed), Cell(0, 1));
    // The request stays unresolved on the newcomer, which is still its maker's.
    EXPECT_EQ(cellOf(newcomer), Cell(-2, -2));
    EXPECT_EQ(list.find("Gold"), listed);
    delete newcomer;

    // Adding a listed swatch again changes nothing but its cell.
    EXPECT_TRUE(list.add(listed, 3, 2));
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(list.rowCount(), 4);
}

TEST_F(SwatchListTest, PackingClosesGapsInOrderAndSortsUnplacedSwatchesLast) {
    SwatchList list(5);
    OrvikStyle* loose = placed(list, "Loose", -1, -1);
    OrvikStyle* late = placed(list, "Late", 1, 2);  // cell 7
    OrvikStyle* first = placed(list, "First", 0, 0);
    OrvikStyle* middle = placed(list, "Middle", 0, 2);
    EXPECT_EQ(list.rowCount(), 2);

    list.packBinPositions();

    EXPECT_EQ(cellOf(first), Cell(0, 0));
    EXPECT_EQ(cellOf(middle), Cell(0, 1));
    EXPECT_EQ(cellOf(late), Cell(0, 2));
    EXPECT_EQ(cellOf(loose), Cell(-1, -1));
    EXPECT_EQ(list.rowCount(), 1);
    EXPECT_EQ(order(list), (std::vector<std::string>{"First", "Middle", "Late", "Loose"}));
}

TEST_F(SwatchListTest, OneColumnBinsPackRowByRow) {
    SwatchList list(1);
    placed(list, "C", 5, 0);
    placed(list, "A", 1, 0);
    placed(list, "B", 3, 0);
    list.packBinPositions();
    EXPECT_EQ(order(list), (std::vector<std::string>{"A", "B", "C"}));
    for (int i = 0; i < list.count(); ++i)
        EXPECT_EQ(cellOf(list.at(i)), Cell(i, 0));
    EXPECT_EQ(list.rowCount(), 3);
}

TEST_F(SwatchListTest, ClicksAndShiftClicksSetTheMarks) {
    SwatchList list(5);
    OrvikStyle* a = placed(list, "A", -2, -2);
    OrvikStyle* b = placed(list, "B", -2, -2);
    OrvikStyle* c = placed(list, "C", -2, -2);
    auto marks = [&] { return std::vector<int>{a->getMark(), b->getMark(), c->getMark()}; };

    for (OrvikStyle* each : {a, b, c})
        list.selectSwatch(each, true);
    EXPECT_EQ(marks(), (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(list.markedCount(), 3);

    list.selectSwatch(a, true);
    EXPECT_EQ(marks(), (std::vector<int>{0, 2, 2}));
    EXPECT_EQ(list.markedCount(), 2);

    // Removing a marked swatch uncounts it; a plain click marks only the one clicked.
    list.remove(b);
    EXPECT_EQ(list.markedCount(), 1);
    list.selectSwatch(a, false);
    EXPECT_EQ(a->getMark(), 1);
    EXPECT_EQ(c->getMark(), 0);
    EXPECT_EQ(list.markedCount(), 1);
    list.selectSwatch(nullptr, true);
    EXPECT_EQ(list.markedCount(), 1);
    list.selectSwatch(nullptr, false);
    EXPECT_EQ(list.markedCount(), 0);
    EXPECT_EQ(a->getMark(), 0);
}

TEST_F(SwatchListTest, MoveToFrontPutsTheSwatchFirstAndLaysTheRestOutAfterIt) {
    SwatchList list(5);
    placed(list, "A", -2, -2);
    placed(list, "B", -2, -2);
    OrvikStyle* loose = placed(list, "Loose", -1, -1);
    OrvikStyle* c = placed(list, "C", -2, -2);

    list.moveToFront(c);

    EXPECT_EQ(order(list), (std::vector<std::string>{"C", "A", "B", "Loose"}));
    EXPECT_EQ(cellOf(c), Cell(0, 0));
    EXPECT_EQ(cellOf(list.at(1)), Cell(0, 1));
    EXPECT_EQ(cellOf(list.at(2)), Cell(0, 2));
    EXPECT_EQ(cellOf(loose), Cell(-1, -1));
}

TEST_F(SwatchListTest, LookupsMissAndRemovalsOfStrangersDoNothing) {
    SwatchList list(5);
    OrvikStyle* gold = placed(list, "Gold", -2, -2);
    int index = -7;
    EXPECT_EQ(list.find("gold", &index), nullptr);
    EXPECT_EQ(index, -7);
    EXPECT_EQ(list.find("Gold", &index), gold);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(list.find(NameRef()), nullptr);
    EXPECT_EQ(list.swatchAt(0, 1), nullptr);

    OrvikStyle* stranger = swatch("Stranger");
    list.remove(stranger);
    EXPECT_EQ(list.count(), 1);
    delete stranger;
}

}  // namespace swatch_list_test
