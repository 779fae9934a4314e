// The material manager on a real document: library files written and merged back through real
// files (clashes answered each way, rows of a bin in use), removal that keeps what the editor and
// the docks show and what objects use, and the questions about the editor's material and copies
// in the bin.
#include "managers/orvik_material_manager.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/a_file.h"
#include "core/scene_x.h"
#include "document/swatch_library.h"
#include "document/swatch_style.h"
#include "materials/material_x.h"
#include "tests/managers/material_manager_fixture.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/test_folders.h"

namespace material_manager_test {

using manager_fixture::sceneText;
using material_fixture::Cell;
using material_fixture::MaterialManagerTest;

// ================================================================================ library files

TEST_F(MaterialManagerTest, ExportThenLoadIntoAnEmptyLibraryGivesTheSameSwatchesAndMaterials) {
    const std::vector<std::pair<const char*, float>> entries = {
        {"Gold", 0.9f}, {"Ruby", 0.7f}, {"Jade", 0.1f}, {"Onyx", 0.0f},
        {"Opal", 0.3f}, {"Teak", 0.6f}, {"Iron", 0.4f}};
    std::map<std::string, std::string> materialText;
    for (const auto& [name, red] : entries) {
        placed(name, red);
        materialText[name] = blockText(*documentMaterial(name));
    }
    // An unplaced swatch is no part of a library file.
    manager.addSwatchForMaterial(*material("Aside", 0.2f));
    exportTo(libraryPath());
    const std::vector<std::string> names = {"Gold", "Ruby", "Jade", "Onyx", "Opal", "Teak", "Iron"};

    openOnly({EditingPanel::materialDocks});
    manager.removeSwatches(false, false);
    ASSERT_EQ(swatches().count(), 0);
    ASSERT_EQ(documentMaterial("Gold"), nullptr);
    ASSERT_EQ(documentMaterial("Aside"), nullptr);

    loadFrom(libraryPath());
    EXPECT_EQ(listedNames(), names);
    for (int i = 0; i < int(names.size()); ++i) {
        const char* name = names[size_t(i)].c_str();
        EXPECT_EQ(cellOf(name), (Cell{i / 5, i % 5})) << name;
        ASSERT_NE(documentMaterial(name), nullptr) << name;
        EXPECT_EQ(blockText(*documentMaterial(name)), materialText[name]) << name;
        // Placed swatches keep their materials when the document is purged.
        EXPECT_TRUE(documentMaterial(name)->isPermanent()) << name;
    }
    EXPECT_EQ(documentMaterial("Aside"), nullptr);
    EXPECT_EQ(library.questions.size(), 0u);
    EXPECT_EQ(swatches().rowCount(), 2);
}

TEST_F(MaterialManagerTest, IgnoringNewForEveryClashAddsNoSwatchAndKeepsTheOldMaterials) {
    writeLibraryOf({{"Gold", 0.9f}, {"Ruby", 0.7f}});
    placed("Ruby", 0.2f);
    placed("Gold", 0.1f);
    library.answer = 3;
    loadFrom(libraryPath());
    EXPECT_EQ(library.questions.size(), 1u);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Ruby", "Gold"}));
    EXPECT_FLOAT_EQ(redOf("Gold"), 0.1f);
    EXPECT_FLOAT_EQ(redOf("Ruby"), 0.2f);
    EXPECT_EQ(documentMaterial("Gold.1"), nullptr);
}

TEST_F(MaterialManagerTest, RenamingNewGivesUniqueNamesThatTheSwatchesFollow) {
    writeLibraryOf({{"Gold", 0.9f}, {"Ruby", 0.7f}, {"Jade", 0.1f}});
    placed("Gold", 0.2f);
    placed("Ruby", 0.3f);
    library.answer = 2;
    loadFrom(libraryPath());
    // Asked once for both clashes.
    EXPECT_EQ(library.questions.size(), 1u);
    ASSERT_EQ(swatches().count(), 5);
    EXPECT_FLOAT_EQ(redOf("Gold"), 0.2f);
    EXPECT_FLOAT_EQ(redOf("Ruby"), 0.3f);
    EXPECT_FLOAT_EQ(redOf("Jade"), 0.1f);
    // The two incoming ones under new names of their own, each swatch naming its own material.
    std::vector<std::string> renamed;
    for (int i = 0; i < swatches().count(); ++i) {
        auto* listed = static_cast<OrvikMaterialStyle*>(swatches().at(i));
        ASSERT_NE(listed->getMaterial(), nullptr) << listed->getName();
        EXPECT_EQ(listed->getMaterial()->getScene(), &scene());
        EXPECT_STREQ(listed->getMaterial()->getName(), listed->getName());
        const std::string name = listed->getName();
        if (name != "Gold" && name != "Ruby" && name != "Jade") renamed.push_back(name);
    }
    ASSERT_EQ(renamed.size(), 2u);
    EXPECT_NE(renamed[0], renamed[1]);
    const float reds[] = {redOf(renamed[0].c_str()), redOf(renamed[1].c_str())};
    EXPECT_TRUE((reds[0] == 0.9f && reds[1] == 0.7f) || (reds[0] == 0.7f && reds[1] == 0.9f));
}

TEST_F(MaterialManagerTest, ReplacingOldTakesTheOldCellAndTheIncomingSettings) {
    writeLibraryOf({{"Gold", 0.9f}, {"Ruby", 0.7f}});
    placed("Teak", 0.4f);
    placed("Ruby", 0.2f);
    OrvikStyle* oldRuby = swatch("Ruby");
    openOnly({EditingPanel::materialEditor});
    editing().setEditedMaterial(static_cast<OrvikMaterialStyle*>(oldRuby));
    library.answer = 1;
    loadFrom(libraryPath());
    EXPECT_EQ(library.questions.size(), 1u);
    EXPECT_FLOAT_EQ(redOf("Ruby"), 0.7f);
    EXPECT_EQ(cellOf("Ruby"), (Cell{0, 1}));
    EXPECT_EQ(cellOf("Gold"), (Cell{1, 0}));
    // The editor's swatch was replaced: the editor follows, and its material stays permanent.
    EXPECT_EQ(editing().editedMaterial(), swatch("Ruby"));
    EXPECT_TRUE(documentMaterial("Ruby")->isPermanent());
    EXPECT_EQ(swatches().count(), 3);
}

TEST_F(MaterialManagerTest, ALoadedLibraryGoesBelowTheRowsInUse) {
    // Nine library swatches: the last one lies at row 1, column 3.
    std::vector<std::pair<const char*, float>> entries;
    const char* names[] = {"L0", "L1", "L2", "L3", "L4", "L5", "L6", "L7", "L8"};
    for (const char* name : names)
        entries.emplace_back(name, 0.5f);
    writeLibraryOf(entries);
    for (const char* name : {"B0", "B1", "B2", "B3", "B4", "B5", "B6"})
        placed(name);
    ASSERT_EQ(swatches().rowCount(), 2);
    loadFrom(libraryPath());
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(cellOf(names[i]), (Cell{2 + i / 5, i % 5})) << names[i];
    EXPECT_EQ(cellOf("L8"), (Cell{3, 3}));
    EXPECT_EQ(cellOf("B6"), (Cell{1, 1}));
}

TEST_F(MaterialManagerTest, ReplaceAllEmptiesTheLibraryAndItsFilesFirst) {
    writeLibraryOf({{"Gold", 0.9f}});
    placed("Teak", 0.4f);
    saveSwatchLibrary(SwatchKind::material, nullptr, false);
    const std::string teakFile = swatchFile("Teak");
    ASSERT_TRUE(TestFolders::exists(teakFile));
    openOnly({EditingPanel::materialDocks});
    loadFrom(libraryPath(), true);
    EXPECT_EQ(listedNames(), std::vector<std::string>{"Gold"});
    EXPECT_EQ(documentMaterial("Teak"), nullptr);
    EXPECT_FALSE(TestFolders::exists(teakFile));
}

// ================================================================================ removal

TEST_F(MaterialManagerTest, RemovingKeepsTheEditorsSwatchUnplacedAndMaterialsObjectsUse) {
    OrvikMaterialStyle* edited = placed("Edited");
    placed("Used");
    placed("Unused");
    ObjectP* ball = addPrimitive("Ball");
    ball->setPartMaterial(0, "Used", 1);
    openOnly({EditingPanel::materialDocks, EditingPanel::materialEditor});
    editing().setEditedMaterial(edited);

    manager.removeSwatches(false, false);
    EXPECT_EQ(listedNames(), std::vector<std::string>{"Edited"});
    EXPECT_EQ(cellOf("Edited"), (Cell{-1, -1}));
    EXPECT_NE(documentMaterial("Edited"), nullptr);
    EXPECT_TRUE(documentMaterial("Edited")->isPermanent());
    EXPECT_NE(documentMaterial("Used"), nullptr);
    EXPECT_EQ(documentMaterial("Unused"), nullptr);
    EXPECT_EQ(swatches().rowCount(), 0);
    // The panels learn that the library changed.
    EXPECT_TRUE(has(announced(), ChangeKind::swatches));
}

TEST_F(MaterialManagerTest, WithoutTheDocksPanelEverySwatchIsKeptUnplaced) {
    placed("Gold");
    placed("Ruby");
    swatches().selectSwatch(swatch("Ruby"), false);
    manager.removeSwatches(false, false);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"Gold", "Ruby"}));
    for (const char* name : {"Gold", "Ruby"}) {
        EXPECT_EQ(cellOf(name), (Cell{-1, -1})) << name;
        EXPECT_NE(documentMaterial(name), nullptr) << name;
        EXPECT_EQ(swatch(name)->getMark(), 0) << name;
    }
}

TEST_F(MaterialManagerTest, RemovingOnlyMarkedSwatchesDeletesTheirFilesAndPacksTheBin) {
    for (const char* name : {"A", "B", "C", "D"})
        placed(name);
    saveSwatchLibrary(SwatchKind::material, nullptr, false);
    auto fileOf = [&](const char* name) { return swatchFile(name); };
    ASSERT_TRUE(TestFolders::exists(fileOf("B")));
    swatches().selectSwatch(swatch("A"), true);
    swatches().selectSwatch(swatch("C"), true);
    openOnly({EditingPanel::materialDocks});
    manager.removeSwatches(true, true);
    EXPECT_EQ(listedNames(), (std::vector<std::string>{"B", "D"}));
    EXPECT_EQ(cellOf("B"), (Cell{0, 0}));
    EXPECT_EQ(cellOf("D"), (Cell{0, 1}));
    EXPECT_FALSE(TestFolders::exists(fileOf("A")));
    EXPECT_FALSE(TestFolders::exists(fileOf("C")));
    EXPECT_TRUE(TestFolders::exists(fileOf("D")));
}

// ================================================================================ questions

TEST_F(MaterialManagerTest, TheEditorsUnusedMaterialIsKeptInTheBinOnlyWhenTheUserSaysYes) {
    for (const int answer : {1, 2}) {
        SCOPED_TRACE(answer);
        questions.answer = answer;
        questions.asked.clear();
        const std::string name = "Loose" + std::to_string(answer);
        OrvikMaterialStyle* loose = manager.addSwatchForMaterial(*material(name.c_str(), 0.5f));
        EXPECT_EQ(manager.offerToKeepEditedMaterial(*loose), answer == 1);
        ASSERT_EQ(questions.asked.size(), 1u);
        EXPECT_NE(questions.asked[0].find("(" + name + ")"), std::string::npos);
        EXPECT_EQ(loose->getBinRow() >= 0, answer == 1);
        EXPECT_EQ(documentMaterial(name.c_str())->isPermanent(), answer == 1);
    }
    // A material an object uses, or a swatch already placed, is not asked about.
    questions.asked.clear();
    OrvikMaterialStyle* used = manager.addSwatchForMaterial(*material("Used", 0.5f));
    addPrimitive("Ball")->setPartMaterial(1, "Used", 1);
    EXPECT_FALSE(manager.offerToKeepEditedMaterial(*used));
    EXPECT_FALSE(manager.offerToKeepEditedMaterial(*placed("Placed")));
    EXPECT_TRUE(questions.asked.empty());
}

TEST_F(MaterialManagerTest, SelectingUnusedSwatchesSkipsUsedEditedAndDockMaterials) {
    OrvikMaterialStyle* edited = placed("Edited");
    placed("Used");
    placed("Unused");
    manager.addSwatchForMaterial(*material("Aside", 0.5f));
    addPrimitive("Ball")->setPartMaterial(2, "Used", 1);
    openOnly({EditingPanel::materialEditor});
    editing().setEditedMaterial(edited);
    swatches().selectSwatch(swatch("Used"), false);

    manager.selectUnusedSwatches();
    EXPECT_EQ(swatch("Unused")->getMark(), 1);
    EXPECT_EQ(swatch("Aside")->getMark(), 2);
    EXPECT_EQ(swatch("Used")->getMark(), 0);
    EXPECT_EQ(swatch("Edited")->getMark(), 0);
    EXPECT_EQ(swatches().markedCount(), 2);
    // The permanent marks are as they were.
    EXPECT_TRUE(documentMaterial("Unused")->isPermanent());
    EXPECT_FALSE(documentMaterial("Aside")->isPermanent());
}

// A copy meant for the bin whose name a swatch outside the bin still bears (its material purged
// as unused): that swatch stands for the copy, and in the bin, at the first free cell, so that
// a save's purge keeps the copy's material.
TEST_F(MaterialManagerTest, ACopyForTheBinBesideANamesakeOutsideItTakesTheFirstFreeCell) {
    OrvikMaterialStyle* gold = placed("Gold", 0.9f);
    OrvikMaterialStyle* stale = manager.addSwatchForMaterial(*material("Gold.1", 0.1f));
    scene().purgeUnusedMembers(1, true);
    ASSERT_EQ(stale->getMember(), nullptr);

    EXPECT_EQ(manager.createSwatchFrom(*gold, true), stale);
    EXPECT_EQ(cellOf("Gold.1"), (Cell{0, 1}));
    EXPECT_EQ(cellOf("Gold"), (Cell{0, 0}));
    scene().purgeUnusedMembers(1, true);
    EXPECT_FLOAT_EQ(redOf("Gold.1"), 0.9f);
}

TEST_F(MaterialManagerTest, FindingTheSwatchOfAMaterialGoesByItsNameEntry) {
    placed("Gold");
    OrvikStyle* ruby = placed("Ruby");
    EXPECT_EQ(manager.findSwatchForMember(*documentMaterial("Ruby")), ruby);
    documentMaterial("Ruby")->setName("Garnet");
    EXPECT_EQ(manager.findSwatchForMember(*documentMaterial("Garnet")), ruby);
    SceneX other("Other");
    auto* stranger = new MaterialX(&other, "Gold");
    EXPECT_EQ(manager.findSwatchForMember(*stranger), nullptr);
}

}  // namespace material_manager_test
