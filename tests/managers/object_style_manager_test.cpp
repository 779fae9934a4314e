// The object-style library: library files written and merged back (placement below the rows in
// use, the name-conflict answers, damaged files), removing swatches with their files, drops and
// double clicks in the one-column bin, and the swatches marked after an object's edit.
#include "managers/orvik_object_style_manager.h"

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/a_file.h"
#include "document/member_copier.h"
#include "document/swatch_library.h"
#include "document/swatch_style.h"
#include "materials/material_stack.h"
#include "materials/material_x.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"

namespace object_style_manager_test {

using manager_fixture::ManagerTest;

using StyleSceneServices = manager_fixture::SwatchSceneServices;

using StyleManagerServices = manager_fixture::RecordingManagerServices;

// An object-style swatch control of the bin (a cell, with the swatch it shows) or of a palette
// that copies its swatch on a drop.
class TestControl : public SwatchControlView {
  public:
    TestControl(OrvikStyle* swatch, int row, int kind = kObjectStyleKind, bool copies = false)
        : swatch_(swatch), row_(row), kind_(kind), copies_(copies) {}
    int controlKind() const override { return kind_; }
    OrvikStyle* shownSwatch() const override { return swatch_; }
    int cellRow() const override { return row_; }
    int cellColumn() const override { return 0; }
    bool copiesOnDrop() const override { return copies_; }

  private:
    OrvikStyle* swatch_;
    int row_;
    int kind_;
    bool copies_;
};

// The dragged swatch published for the time of one drop.
struct Dragging {
    explicit Dragging(OrvikStyle* swatch) { SwatchControlView::setDraggedSwatch(swatch); }
    ~Dragging() { SwatchControlView::setDraggedSwatch(nullptr); }
};

class ObjectStyleManagerTest : public ManagerTest {
  protected:
    ObjectStyleManagerTest() {
        styleServices.manager = &sceneManager;
        styleServices.tracks = &trackManager;
        peers.objectStyleManager = &styles;
        styles.connectManagers(peers);
        styleServices.libraries.peers = &peers;
    }
    ~ObjectStyleManagerTest() override { styles.swatches().deleteAll(); }

    // A document style of that name and depth with a swatch of it, placed at the next free row.
    OrvikObjectStyle* addStyleSwatch(const char* name, double depth) {
        auto* style = new ObjectXStyle(&scene(), name);
        style->setDepth(depth);
        auto* swatch = new OrvikObjectStyle(&scene(), *style, false, kCopyShare);
        EXPECT_TRUE(styles.swatches().add(swatch, -2, -2));
        return swatch;
    }
    ObjectXStyle* documentStyle(const char* name) {
        return findObjectXStyle(scene(), name);
    }
    // The library as (name, row) in list order.
    std::vector<std::pair<std::string, int>> bin() const {
        std::vector<std::pair<std::string, int>> rows;
        for (int i = 0; i < styles.swatches().count(); ++i) {
            OrvikStyle* swatch = styles.swatches().at(i);
            rows.emplace_back(swatch->getName(), swatch->getBinRow());
        }
        return rows;
    }

    std::string libraryPath(const char* name) { return folders.path(name); }
    void exportTo(const std::string& path) {
        AFile file(path.c_str());
        ASSERT_EQ(file.create(), 0);
        ASSERT_EQ(styles.exportLibrary(file), 0);
        file.close();
    }
    void loadFrom(const std::string& path, bool replaceAll) {
        AFile file(path.c_str());
        ASSERT_EQ(file.openRead(), 0);
        styles.loadLibrary(file, replaceAll);
        file.close();
    }
    // Removes the named swatches (their styles go with them when nothing uses them).
    void removeNamed(std::initializer_list<const char*> names) {
        styles.swatches().selectSwatch(nullptr, false);
        for (const char* name : names)
            styles.swatches().selectSwatch(styles.swatches().find(name), true);
        styles.removeSwatches(true, false);
    }

    std::string folderOfStyles() {
        return folders.path("home/Documents/Tolbrent/Dravolenter 6/Tolbrent Swatches/") +
               swatchLibraryKind(SwatchKind::objectStyle).subfolder;
    }
    std::string swatchFile(const char* name) {
        return folderOfStyles() + "/" + name + swatchLibraryKind(SwatchKind::objectStyle).extension;
    }
    std::string indexText() {
        return TestFolders::readFile(folderOfStyles() + "/" +
                                     swatchLibraryKind(SwatchKind::objectStyle).indexName);
    }
    static int occurrences(const std::string& text, const std::string& part) {
        int n = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    }

    TestFolders folders;
    UserMessagesRecorder messages;
    StyleSceneServices styleServices;
    StyleManagerServices styleManagers;
    ScopedService<SceneManagerServices> installedStyleScene{styleServices};
    ScopedService<ManagerServices> installedStyleManagers{styleManagers};
    OrvikObjectStyleManager styles;
};

// ---------------------------------------------------------------- library files

TEST_F(ObjectStyleManagerTest, ALibraryReadsBackAsWrittenWithoutItsUnplacedSwatches) {
    addStyleSwatch("Chrome", 12);
    addStyleSwatch("Gold", 30);
    OrvikObjectStyle* hidden = addStyleSwatch("Hidden", 5);
    hidden->setBinPosition(-1, -1);
    const std::string first = libraryPath("first.lib");
    exportTo(first);
    const std::string written = TestFolders::readFile(first);
    // Every swatch's style travels in the library's scene block, only the placed swatches as
    // blocks of their own (each carrying its style).
    EXPECT_EQ(occurrences(written, "begin OrvikObjectStyle"), 2);
    EXPECT_EQ(occurrences(written, "name \"Hidden\""), 1);
    EXPECT_EQ(occurrences(written, "name \"Chrome\""), 2);

    loadFrom(first, true);

    EXPECT_EQ(bin(), (std::vector<std::pair<std::string, int>>{{"Chrome", 0}, {"Gold", 1}}));
    ASSERT_NE(documentStyle("Gold"), nullptr);
    EXPECT_EQ(documentStyle("Gold")->getDepth(), 30);
    EXPECT_TRUE(styleServices.questions.empty());
    EXPECT_TRUE(messages.messages.empty());
    // The unplaced swatch's style came back with the scene block, without a swatch; given its
    // unplaced swatch again, the library writes byte for byte the file it was read from.
    ASSERT_NE(documentStyle("Hidden"), nullptr);
    hidden = new OrvikObjectStyle(&scene(), *documentStyle("Hidden"), false, kCopyShare);
    ASSERT_TRUE(styles.swatches().add(hidden, -1, -1));
    const std::string second = libraryPath("second.lib");
    exportTo(second);
    EXPECT_EQ(TestFolders::readFile(second), written);
}

// A style named as the program's own helpers ("__...") is a swatch like any other: the library
// file holds it (in the scene block and as its swatch) and gives it back.
TEST_F(ObjectStyleManagerTest, AStyleNamedAsTheProgramsOwnGoesOutWithTheLibrary) {
    addStyleSwatch("Chrome", 12);
    addStyleSwatch("__Inner", 21);
    const std::string path = libraryPath("own.lib");
    exportTo(path);
    const std::string written = TestFolders::readFile(path);
    EXPECT_EQ(occurrences(written, "name \"__Inner\""), 2);
    removeNamed({"Chrome", "__Inner"});
    ASSERT_EQ(documentStyle("__Inner"), nullptr);

    loadFrom(path, true);

    EXPECT_EQ(bin(), (std::vector<std::pair<std::string, int>>{{"Chrome", 0}, {"__Inner", 1}}));
    ASSERT_NE(documentStyle("__Inner"), nullptr);
    EXPECT_EQ(documentStyle("__Inner")->getDepth(), 21);
    EXPECT_EQ(styles.findSwatchByName("__Inner")->getStyleMember(), documentStyle("__Inner"));
    EXPECT_TRUE(messages.messages.empty());
    const std::string again = libraryPath("again.lib");
    exportTo(again);
    EXPECT_EQ(TestFolders::readFile(again), written);
}

TEST_F(ObjectStyleManagerTest, ALoadedLibraryShowsBelowTheRowsInUse) {
    addStyleSwatch("Xenon", 8);
    addStyleSwatch("Yellow", 9);
    const std::string path = libraryPath("xy.lib");
    exportTo(path);
    removeNamed({"Xenon", "Yellow"});
    ASSERT_EQ(documentStyle("Xenon"), nullptr);
    for (const char* name : {"A", "B", "C"})
        addStyleSwatch(name, 1);
    ASSERT_EQ(styles.swatches().rowCount(), 3);

    loadFrom(path, false);

    EXPECT_EQ(bin(), (std::vector<std::pair<std::string, int>>{
                         {"A", 0}, {"B", 1}, {"C", 2}, {"Xenon", 3}, {"Yellow", 4}}));
    EXPECT_EQ(styles.swatches().rowCount(), 5);
    ASSERT_NE(documentStyle("Yellow"), nullptr);
    EXPECT_EQ(documentStyle("Yellow")->getDepth(), 9);
    // The new swatches name the document's styles, which they keep from being purged.
    EXPECT_EQ(styles.findSwatchByName("Yellow")->getStyleMember(), documentStyle("Yellow"));
    EXPECT_TRUE(documentStyle("Yellow")->isPermanent());
    EXPECT_TRUE(has(announced(), ChangeKind::swatches));
}

// A library of Chrome and Gold loaded over a document whose Chrome and Gold were changed since.
TEST_F(ObjectStyleManagerTest, NameConflictsAreAskedOnceAndAnsweredForEveryClash) {
    struct Case {
        int button;
        std::vector<std::pair<std::string, int>> bin;
        double chromeDepth;     // the document's "Chrome" after the load
        bool renamedCopyExists;  // a renamed copy of the incoming Chrome
    };
    const Case cases[] = {
        // Replace old: the incoming styles overwrite the document's; swatches keep their cells.
        {1, {{"Chrome", 0}, {"Gold", 1}, {"Plain", 2}}, 12, false},
        // Rename new: both are kept, the incoming ones below the rows in use.
        {2, {{"Chrome", 0}, {"Gold", 1}, {"Plain", 2}, {"", 3}, {"", 4}}, 99, true},
        // Ignore new: the library and the document stay as they were.
        {3, {{"Chrome", 0}, {"Gold", 1}, {"Plain", 2}}, 99, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        OrvikObjectStyle* chrome = addStyleSwatch("Chrome", 12);
        OrvikObjectStyle* gold = addStyleSwatch("Gold", 30);
        addStyleSwatch("Plain", 1)->setBinPosition(-1, -1);
        const std::string path = libraryPath("clash.lib");
        exportTo(path);
        styles.swatches().find("Plain")->setBinPosition(2, 0);
        chrome->getStyleMember()->setDepth(99);
        gold->getStyleMember()->setDepth(99);
        styleServices.questions.clear();
        styleServices.answer = c.button;

        loadFrom(path, false);

        std::vector<std::pair<std::string, int>> shown = bin();
        for (auto& row : shown)
            if (row.second >= 3) row.first.clear();  // renamed: the name is the copy's choice
        EXPECT_EQ(shown, c.bin);
        ASSERT_EQ(styleServices.questions.size(), 1u);
        EXPECT_NE(styleServices.questions[0].find("incoming (new) object styles"),
                  std::string::npos);
        EXPECT_EQ(documentStyle("Chrome")->getDepth(), c.chromeDepth);
        if (c.renamedCopyExists) {
            OrvikStyle* renamed = styles.swatches().swatchAt(3, 0);
            ASSERT_NE(renamed, nullptr);
            EXPECT_STRNE(renamed->getName(), "Chrome");
            auto* style = static_cast<OrvikObjectStyle*>(renamed)->getStyleMember();
            ASSERT_NE(style, nullptr);
            EXPECT_EQ(style->getDepth(), 12);
        }
        EXPECT_EQ(styles.findSwatchByName("Chrome")->getStyleMember(), documentStyle("Chrome"));
        styles.removeSwatches(false, false);
    }
}

TEST_F(ObjectStyleManagerTest, StylesAndTheirMaterialsAreAskedAboutSeparately) {
    auto* shiny = new MaterialX(&scene(), "Shiny");
    OrvikObjectStyle* chrome = addStyleSwatch("Chrome", 12);
    OrvikObjectStyle* steel = addStyleSwatch("Steel", 14);
    for (OrvikObjectStyle* swatch : {chrome, steel})
        swatch->getStyleMember()->getMaterialStack(0, 1)->getItem(0)->setMaterialName(
            scene().getNameTable(), "Shiny");
    const std::string path = libraryPath("shiny.lib");
    exportTo(path);
    ASSERT_NE(TestFolders::readFile(path).find("\"Shiny\""), std::string::npos);
    const float red[4] = {1, 0, 0, 1};
    shiny->setColor(red);
    styleServices.answer = 1;

    loadFrom(path, false);

    // One question per topic however many members clash.
    ASSERT_EQ(styleServices.questions.size(), 2u);
    int styleQuestions = 0, materialQuestions = 0;
    for (const std::string& text : styleServices.questions) {
        styleQuestions += text.find("incoming (new) object styles") != std::string::npos;
        materialQuestions += text.find("materials in the incoming object style") != std::string::npos;
    }
    EXPECT_EQ(styleQuestions, 1);
    EXPECT_EQ(materialQuestions, 1);
    // Replaced: the document's material has the library's colour again.
    float color[4] = {};
    static_cast<MaterialX*>(scene().findMember(kMemberTypeMaterial, "Shiny"))->getColor(color);
    EXPECT_NE(color[1] + color[2], 0.0f);
}

TEST_F(ObjectStyleManagerTest, DamagedLibraryEntriesArePassedOverAndTheRestLoads) {
    addStyleSwatch("Chrome", 12);
    addStyleSwatch("Gold", 30);
    const std::string path = libraryPath("good.lib");
    exportTo(path);
    const std::string good = TestFolders::readFile(path);
    const size_t firstRecord = good.find("begin OrvikObjectStyle");
    const size_t secondRecord = good.find("begin OrvikObjectStyle", firstRecord + 1);
    ASSERT_NE(secondRecord, std::string::npos);
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> loaded;
    };
    const Case cases[] = {
        {"a block of another kind before the records",
         good.substr(0, firstRecord) + "begin OrvikLightStyle\n Junk 1\nend OrvikLightStyle\n" +
             good.substr(firstRecord),
         {"Chrome", "Gold"}},
        {"an unknown line inside the first record",
         good.substr(0, firstRecord + 23) + " Wobble 1 2 3\n" + good.substr(firstRecord + 23),
         {"Chrome", "Gold"}},
        {"the first record's class misspelt",
         good.substr(0, firstRecord) + "begin OrvikObjectStile" +
             good.substr(firstRecord + 22),
         {"Gold"}},
        {"the file cut inside the last record", good.substr(0, secondRecord + 40), {"Chrome"}},
        {"no scene block", good.substr(firstRecord), {"Chrome", "Gold"}},
        {"nothing but noise", std::string("\x01\x02 begin\nend end end\n"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        styles.removeSwatches(false, false);
        ASSERT_EQ(documentStyle("Chrome"), nullptr);
        TestFolders::writeFile(path, c.text);
        messages.messages.clear();

        loadFrom(path, false);

        std::vector<std::string> names;
        for (const auto& row : bin())
            names.push_back(row.first);
        EXPECT_EQ(names, c.loaded) << (messages.messages.empty() ? "" : messages.messages[0]);
        for (const std::string& name : c.loaded) {
            ASSERT_NE(styles.findSwatchByName(name.c_str()), nullptr);
            EXPECT_NE(styles.findSwatchByName(name.c_str())->getStyleMember(), nullptr);
        }
        EXPECT_TRUE(styleServices.questions.empty());
    }
}

// ---------------------------------------------------------------- removing

TEST_F(ObjectStyleManagerTest, RemovingWithTheFilesRepacksAndRewritesTheFolder) {
    addStyleSwatch("A", 1);
    addStyleSwatch("B", 2);
    addStyleSwatch("C", 3);
    addExtruded("Logo")->setStyle("B");
    styles.saveLibraryFolder(nullptr);
    ASSERT_TRUE(TestFolders::exists(swatchFile("A")));
    ASSERT_EQ(indexText(), "A\nB\nC\n");

    removeNamed({});  // nothing marked: nothing goes
    EXPECT_EQ(styles.swatches().count(), 3);
    styles.swatches().selectSwatch(styles.swatches().find("A"), false);
    styles.swatches().selectSwatch(styles.swatches().find("B"), true);
    styles.removeSwatches(true, true);

    EXPECT_EQ(bin(), (std::vector<std::pair<std::string, int>>{{"C", 0}}));
    EXPECT_EQ(styles.swatches().markedCount(), 0);
    EXPECT_FALSE(TestFolders::exists(swatchFile("A")));
    EXPECT_FALSE(TestFolders::exists(swatchFile("B")));
    EXPECT_EQ(indexText(), "C\n");
    // A's style went with its swatch; B's stays, as an object uses it.
    EXPECT_EQ(documentStyle("A"), nullptr);
    EXPECT_NE(documentStyle("B"), nullptr);
    EXPECT_TRUE(has(announced(), ChangeKind::swatches));
}

// ---------------------------------------------------------------- drops and double clicks

TEST_F(ObjectStyleManagerTest, DroppingOnASwatchMovesTheDraggedOneInFrontOfIt) {
    struct Case {
        const char* dragged;
        const char* target;
        std::vector<std::string> order;
    };
    const Case cases[] = {
        {"D", "B", {"A", "D", "B", "C"}},
        {"B", "A", {"B", "A", "C", "D"}},  // onto the swatch above: the two swap
        {"A", "B", {"A", "B", "C", "D"}},  // in front of the one below: where it was
        {"A", "D", {"B", "C", "A", "D"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dragged) + " onto " + c.target);
        styles.removeSwatches(false, false);
        for (const char* name : {"A", "B", "C", "D"})
            addStyleSwatch(name, 1);
        OrvikStyle* dragged = styles.swatches().find(c.dragged);
        OrvikStyle* target = styles.swatches().find(c.target);
        TestControl source(dragged, dragged->getBinRow());
        TestControl onto(target, target->getBinRow());
        Dragging drag(dragged);

        EXPECT_EQ(styles.handleSwatchDrop(source, &onto, 0), 1);

        std::vector<std::string> order;
        for (int i = 0; i < styles.swatches().count(); ++i) {
            order.emplace_back(styles.swatches().at(i)->getName());
            EXPECT_EQ(styles.swatches().at(i)->getBinRow(), i);
        }
        EXPECT_EQ(order, c.order);
    }
    // The bin's folder follows the new order.
    EXPECT_EQ(indexText(), "B\nC\nA\nD\n");
}

TEST_F(ObjectStyleManagerTest, DropsOfOtherKindsAreRefusedAndOwnCellDropsChangeNothing) {
    OrvikObjectStyle* a = addStyleSwatch("A", 1);
    OrvikObjectStyle* b = addStyleSwatch("B", 2);
    Dragging drag(a);
    TestControl material(a, 0, SwatchControlView::kMaterialKind);
    TestControl onB(b, 1);
    TestControl onA(a, 0);
    TestControl lightCell(nullptr, 4, SwatchControlView::kLightKind);

    EXPECT_EQ(styles.handleSwatchDrop(material, &onB, 0), 0);
    EXPECT_EQ(styles.handleSwatchDrop(onA, &lightCell, 0), 0);
    EXPECT_EQ(styles.handleSwatchDrop(onA, &onA, 0), 1);
    EXPECT_EQ(bin(), (std::vector<std::pair<std::string, int>>{{"A", 0}, {"B", 1}}));
}

TEST_F(ObjectStyleManagerTest, ACopyingDropMakesANewSwatchAtTheEmptyCell) {
    OrvikObjectStyle* a = addStyleSwatch("A", 7);
    addStyleSwatch("B", 2);
    styles.saveLibraryFolder(nullptr);
    TestControl palette(a, 0, SwatchControlView::kObjectStyleKind, true);
    TestControl emptyCell(nullptr, 5);
    Dragging drag(a);

    EXPECT_EQ(styles.handleSwatchDrop(palette, &emptyCell, 0), 1);

    ASSERT_EQ(styles.swatches().count(), 3);
    OrvikStyle* copy = styles.swatches().at(2);
    EXPECT_STRNE(copy->getName(), "A");
    EXPECT_EQ(copy->getBinRow(), 2);  // packed up from row 5
    auto* copiedStyle = static_cast<OrvikObjectStyle*>(copy)->getStyleMember();
    ASSERT_NE(copiedStyle, nullptr);
    EXPECT_NE(copiedStyle, a->getStyleMember());
    EXPECT_EQ(copiedStyle->getDepth(), 7);
    // Only the new swatch is marked, and only its file is added to the folder.
    EXPECT_EQ(copy->getMark(), 1);
    EXPECT_EQ(styles.swatches().markedCount(), 1);
    EXPECT_EQ(indexText(), std::string("A\nB\n") + copy->getName() + "\n");
    EXPECT_TRUE(TestFolders::exists(swatchFile(copy->getName())));
    EXPECT_TRUE(has(announced(), ChangeKind::swatches));
}

TEST_F(ObjectStyleManagerTest, ADoubleClickAppliesTheStyleToTheSelectionAndClearsTheMarks) {
    ObjectX* logo = addExtruded("Logo");
    OrvikObjectStyle* chrome = addStyleSwatch("Chrome", 42);
    OrvikObjectStyle* gold = addStyleSwatch("Gold", 3);
    styles.swatches().selectSwatch(gold, false);
    select({logo});
    objectManager.updateSelection(true);
    TestControl source(chrome, 0);
    Dragging drag(chrome);

    EXPECT_EQ(styles.handleSwatchDrop(source, nullptr, 1), 1);

    // With the drop's flag set the object takes the document's style itself.
    EXPECT_EQ(logo->getStyle(), chrome->getStyleMember());
    EXPECT_EQ(styles.swatches().markedCount(), 0);
    EXPECT_EQ(gold->getMark(), 0);
    EXPECT_EQ(bin(), (std::vector<std::pair<std::string, int>>{{"Chrome", 0}, {"Gold", 1}}));
}

// ---------------------------------------------------------------- the object manager's edits

TEST_F(ObjectStyleManagerTest, AnEditedObjectMarksTheSwatchOfItsStyle) {
    ObjectX* logo = addExtruded("Logo");
    ObjectX* plain = addExtruded("Plain");
    auto* swatch = new OrvikObjectStyle(&scene(), *logo->getStyle(), false, kCopyShare);
    ASSERT_TRUE(styles.swatches().add(swatch, -2, -2));
    OrvikObjectStyle* other = addStyleSwatch("Other", 1);
    (void)plain;

    for (const char* name : {"Plain", "Nobody", "Logo-style", ""})
        styles.markNeedsUpdate(name);
    styles.markNeedsUpdate(nullptr);
    EXPECT_FALSE(swatch->getNeedsUpdate());

    styles.markNeedsUpdate("Logo");
    EXPECT_TRUE(swatch->getNeedsUpdate());
    EXPECT_FALSE(other->getNeedsUpdate());
}

}  // namespace object_style_manager_test
