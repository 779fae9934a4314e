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

// The document layer's swatch services bound as the application binds them, and the three-button
// question answered from a script (every question asked is kept).
class StyleSceneServices : public manager_fixture::FixtureSceneManagerServices {
  public:
    SwatchLibraryList* swatchLibraryList(SwatchKind kind) override {
        return swatchListOfManager(kind);
    }
    bool addSwatch(SwatchKind kind, OrvikStyle* swatch, int row, int column) override {
        return addSwatchToManager(kind, swatch, row, column);
    }
    OrvikStyle* findSwatch(SwatchKind kind, const char* name) override {
        return findSwatchOfManager(kind, name);
    }
    void removeSwatch(SwatchKind kind, OrvikStyle* swatch) override {
        removeSwatchOfManager(kind, swatch);
    }
    void emptySwatchList(SwatchKind kind) override { emptySwatchListOfManager(kind); }
    int askThreeButtonQuestion(const char* text, const char*, const char*, const char*,
                               const char*) override {
        questions.emplace_back(text);
        return answer;
    }

    int answer = 3;
    std::vector<std::string> questions;
};

class StyleManagerServices : public manager_fixture::RecordingManagerServices {
  public:
    OrvikObjectStyleManager* objectStyleManager() override { return styles; }
    SwatchLibraryManager* swatchManager(SwatchKind kind) override {
        return kind == SwatchKind::objectStyle ? styles : nullptr;
    }
    OrvikObjectStyleManager* styles = nullptr;
};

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
        styleManagers.objects = &objectManager;
        styleManagers.cameras = &cameraManager;
        styleManagers.styles = &styles;
        styleManagers.panels = {PanelId::objectStyleSwatches, PanelId::preview3D};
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

}  // namespace object_style_manager_test
