#pragma once
// The material manager on a real document, as its tests and those of the material panels' drop
// rules use it: placed swatches of new document materials, the library's cells and names, the
// editing panels open, the Yes/No questions answered, and a swatch control as the drop rules see
// it.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/a_file.h"
#include "core/scene_x.h"
#include "document/swatch_library.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_material_manager.h"
#include "materials/material_x.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"

namespace material_fixture {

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

}  // namespace material_fixture
