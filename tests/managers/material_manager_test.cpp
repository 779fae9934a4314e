// The material manager on a real document: library files written and merged back through real
// files (clashes answered each way, rows of a bin in use), removal that keeps what the editor and
// the docks show and what objects use, the questions about the editor's material and copies in
// the bin, drops among the bin, the docks and the editor, and materials dropped on objects in a
// view, with their undo.
#include "managers/orvik_material_manager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/a_file.h"
#include "core/name_ref.h"
#include "core/scene_x.h"
#include "core/vq_rect.h"
#include "document/swatch_library.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "document/view_point_picking.h"
#include "materials/material_x.h"
#include "objects/cameras/camera.h"
#include "materials/material_stack.h"
#include "objects/primitives/primitive_meshes.h"
#include "render/view_render_params.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/keyword_blocks.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"

namespace material_manager_test {

using manager_fixture::sceneText;

using LibraryServices = manager_fixture::SwatchSceneServices;

// The Yes/No questions: each asked one is kept, and answered with the chosen button.
class Questions : public UserMessagesRecorder {
  public:
    int askQuestion(const char* text, const char*, const char*, vqWindow*) override {
        asked.emplace_back(text);
        return answer;
    }
    std::vector<std::string> asked;
    int answer = 2;
};

// A swatch control of a panel as the drop handling sees it.
class Control : public SwatchControlView {
  public:
    Control(int id, int row, int column, bool copies, OrvikStyle* shown = nullptr,
            bool editor = false)
        : id_(id), row_(row), column_(column), copies_(copies), shown_(shown), editor_(editor) {}
    int controlKind() const override { return kMaterialKind; }
    int controlId() const override { return id_; }
    OrvikStyle* shownSwatch() const override { return shown_; }
    int cellRow() const override { return row_; }
    int cellColumn() const override { return column_; }
    bool copiesOnDrop() const override { return copies_; }
    bool isEditorControl() const override { return editor_; }
    void show(OrvikStyle* swatch) { shown_ = swatch; }

  private:
    int id_, row_, column_;
    bool copies_;
    OrvikStyle* shown_;
    bool editor_;
};

struct Cell {
    int row, column;
    bool operator==(const Cell&) const = default;
};

class MaterialManagerTest : public manager_fixture::ManagerTest {
  protected:
    MaterialManagerTest() {
        peers.materialManager = &manager;
        manager.connectManagers(peers);
        library.libraries.peers = &peers;
        library.manager = &sceneManager;
        library.tracks = &trackManager;
        setSceneUndoDepth(scene(), 20);
    }
    ~MaterialManagerTest() override { SwatchControlView::setDraggedSwatch(nullptr); }

    MaterialX* material(const char* name, float red) {
        auto* made = new MaterialX(&scene(), name);
        const float color[4] = {red, 0.5f, 0.25f, 1.0f};
        made->setColor(color);
        return made;
    }
    // A swatch of a new document material, at the first free cell of the bin.
    OrvikMaterialStyle* placed(const char* name, float red = 0.5f) {
        OrvikMaterialStyle* swatch = manager.addSwatchForMaterial(*material(name, red));
        swatches().add(swatch, SwatchList::kFirstFree, SwatchList::kFirstFree);
        return swatch;
    }
    SwatchList& swatches() { return manager.swatches(); }
    OrvikStyle* swatch(const char* name) { return swatches().find(name); }
    MaterialX* documentMaterial(const char* name) {
        return dynamic_cast<MaterialX*>(scene().findMember(kMemberTypeMaterial, name));
    }
    Cell cellOf(const char* name) {
        OrvikStyle* found = swatch(name);
        return found ? Cell{found->getBinRow(), found->getBinColumn()} : Cell{-9, -9};
    }
    float redOf(const char* name) {
        float color[4] = {};
        if (MaterialX* found = documentMaterial(name)) found->getColor(color);
        return color[0];
    }
    std::vector<std::string> listedNames() {
        std::vector<std::string> names;
        for (int i = 0; i < swatches().count(); ++i)
            names.emplace_back(swatches().at(i)->getName());
        return names;
    }

    std::string libraryPath() { return folders.path("library.vqml"); }
    std::string swatchFile(const char* name) {
        const SwatchLibraryKind& kind = swatchLibraryKind(SwatchKind::material);
        return folders.path("home/Documents/Tolbrent/Dravolenter 6/Tolbrent Swatches/") +
               kind.subfolder + "/" + name + kind.extension;
    }
    void exportTo(const std::string& path) {
        AFile file(path.c_str());
        ASSERT_EQ(file.create(), 0);
        manager.exportLibrary(file);
    }
    void loadFrom(const std::string& path, bool replaceAll = false) {
        AFile file(path.c_str());
        ASSERT_EQ(file.openRead(), 0);
        manager.loadLibrary(file, replaceAll);
    }
    // A library file of the materials (name, red), written from a library of its own, then
    // everything of it taken out of the document again.
    void writeLibraryOf(const std::vector<std::pair<const char*, float>>& entries) {
        for (const auto& [name, red] : entries)
            placed(name, red);
        exportTo(libraryPath());
        openOnly({EditingPanel::materialDocks});
        manager.removeSwatches(false, false);
        openAllEditingPanels(false);
    }

    // Exactly these editing panels open.
    void openOnly(std::initializer_list<EditingPanel> panels) {
        openAllEditingPanels(false);
        openEditingPanels(panels);
    }

    TestFolders folders;
    Questions questions;
    LibraryServices library;
    ScopedService<SceneManagerServices> installedLibrary{library};
    OrvikMaterialManager manager;
};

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


// ================================================================================ drops on views

// Cubes under the document's main camera: "Hit" at the origin, in the middle of the view, and
// "Far" well outside the view.
class MaterialViewDropTest : public MaterialManagerTest {
  protected:
    MaterialViewDropTest() {
        params.outputWidth = params.frameWidth = 512;
        params.outputHeight = params.frameHeight = 512;
        hit = cube("Hit", {0, 0, 0});
        far = cube("Far", {20000, 0, 0});
        other = cube("Other", {-20000, 0, 0});
        Object* picked = nullptr;
        auto* camera = dynamic_cast<Camera*>(scene().findMember(kMemberTypeCamera, "dflt_cam"));
        part = pickPartOfObjectAt(params, *camera, kViewSize, kViewSize, kCentre.x, kCentre.y,
                                  picked, nullptr);
        EXPECT_EQ(picked, hit);
        dropped = placed("Lacquer", 0.8f);
    }

    ObjectP* cube(const char* name, const Vector3& at) {
        ObjectP* made = addPrimitive(name, nullptr, kPrimitiveCube);
        made->setPrimVal1(10);
        made->setPrimVal2(10);
        made->setPrimVal3(10);
        made->getTransform().setTranslate(at);
        return made;
    }
    std::string partMaterial(Object* object) {
        MaterialStack* stack = object->getMaterialStack(part, 1);
        SceneMember* first = stack ? stack->getFirstMaterial() : nullptr;
        return first ? first->getName() : "";
    }
    void drop(const vqPoint& at, bool keep) {
        manager.applyDroppedMaterial(params, *dropped, vqRect(0, 0, kViewSize, kViewSize), at,
                                     keep, nullptr, nullptr);
    }

    static constexpr int kViewSize = 101;
    const vqPoint kCentre{50, 50};
    const vqPoint kCorner{0, 100};
    ViewRenderParams params;
    ObjectP* hit = nullptr;
    ObjectP* far = nullptr;
    ObjectP* other = nullptr;
    int part = -1;
    OrvikMaterialStyle* dropped = nullptr;
};

TEST_F(MaterialViewDropTest, ADroppedMaterialReachesTheSelectionOrOnlyTheObjectHit) {
    ASSERT_GE(part, 0);
    struct Case {
        const char* name;
        std::vector<SceneMember*> selection;
        vqPoint at;
        std::vector<Object*> changed;
    };
    const Case cases[] = {
        {"selected object hit", {far, hit}, kCentre, {hit, far}},
        {"unselected object hit", {far}, kCentre, {hit}},
        {"nothing hit", {far, hit}, kCorner, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (Object* object : {static_cast<Object*>(hit), static_cast<Object*>(far),
                               static_cast<Object*>(other)})
            object->setPartMaterial(part, Object::kDefaultMaterialName, 1);
        scene().clearSelection(true);
        for (SceneMember* member : c.selection)
            scene().addToSelection(member, 1, false);
        announced();
        const std::string before = sceneText(scene());

        drop(c.at, true);
        for (Object* object : {static_cast<Object*>(hit), static_cast<Object*>(far),
                               static_cast<Object*>(other)}) {
            const bool changed = std::count(c.changed.begin(), c.changed.end(), object) > 0;
            EXPECT_EQ(partMaterial(object), changed ? "Lacquer" : Object::kDefaultMaterialName)
                << object->getName();
        }
        if (c.changed.empty()) {
            EXPECT_EQ(sceneText(scene()), before);
        } else {
            // Each changed object is announced, whichever panels exist.
            const std::vector<ChangeNotice> notices = announced();
            for (Object* object : c.changed)
                EXPECT_TRUE(has(notices, ChangeKind::appearance, object)) << object->getName();
            // Undo brings the objects back byte for byte.
            EXPECT_TRUE(applyUndoSnapshot(scene()));
            EXPECT_EQ(sceneText(scene()), before);
        }
    }
}

TEST_F(MaterialViewDropTest, WithoutKeepTheMaterialComesInUnderANameOfItsOwn) {
    ASSERT_GE(part, 0);
    openOnly({EditingPanel::materialDocks});
    drop(kCentre, false);
    const std::string given = partMaterial(hit);
    EXPECT_NE(given, "Lacquer");
    MaterialX* copy = documentMaterial(given.c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_FLOAT_EQ(redOf(given.c_str()), 0.8f);
    // The copy stays in the document; the dropped swatch and its material are untouched, and no
    // swatch is left behind for the copy.
    EXPECT_TRUE(copy->isPermanent());
    EXPECT_EQ(swatch(given.c_str()), nullptr);
    EXPECT_EQ(swatch("Lacquer"), dropped);
    EXPECT_TRUE(has(announced(), ChangeKind::appearance, hit));
}

// ================================================================================ drops on swatches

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
        return Control(OrvikMaterialManager::kFirstBinCellId + row * 5 + column, row, column,
                       false, swatches().swatchAt(row, column));
    }
    static Control dock(int part, OrvikStyle* shown, bool copies = false) {
        return Control(OrvikMaterialManager::kFirstDockId + part, -1, -1, copies, shown);
    }
    int dropDragging(OrvikStyle* dragged, Control& source, Control* target) {
        SwatchControlView::setDraggedSwatch(dragged);
        return manager.handleSwatchDrop(source, target, 0);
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

}  // namespace material_manager_test
