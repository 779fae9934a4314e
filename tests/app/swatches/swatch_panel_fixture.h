#pragma once
// The swatch panels' test program: the headless window layer, a document with its managers (the
// four swatch managers among them, their lists bound to the swatch folders of a private folder
// tree), a parent window the panels are put in, and the answers a user gives the questions the
// panels ask. Helpers make swatches of each kind, press, drag and drop with the pointer, and read
// the swatch folders back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/app_document_dialogs.h"
#include "app/services/app_managers.h"
#include "app/swatches/orvik_swatch_control.h"
#include "core/scene_x.h"
#include "document/swatch_library.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_light_manager.h"
#include "managers/orvik_lighting_style_manager.h"
#include "managers/orvik_material_manager.h"
#include "managers/orvik_object_style_manager.h"
#include "materials/material_x.h"
#include "objects/cameras/light.h"
#include "objects/extrusion/object_x_style.h"
#include "platform/ui/test_input.h"
#include "platform/ui/window_geometry.h"
#include "tests/managers/manager_fixture.h"
#include "tests/support/test_folders.h"
#include "tests/support/user_messages_recorder.h"
#include "tests/toolkit/toolkit_fixture.h"
#include "toolkit/controls/vq_picture_button.h"

namespace swatchpanels {

// The user's answers: every question asked is kept and answered with `answer` (1 the first
// button, "Yes").
class Answers : public UserMessagesRecorder {
  public:
    int askQuestion(const char* text, const char*, const char*, vqWindow*) override {
        asked.emplace_back(text ? text : "");
        return answer;
    }
    std::vector<std::string> asked;
    int answer = 1;
};

// The panels as the managers see them: the docks and the editors exist when the test says so;
// the Material Editor's swatch and the Light Editor's holder when the test gives them.
class PanelServices : public manager_fixture::RecordingManagerServices {
  public:
    OrvikMaterialStyle* editedMaterialSwatch() override { return editedMaterial; }
    OrvikLightStyle* editedLightSwatch() override { return editedLight; }
    SwatchControlView* materialEditorControl() override { return editorControl; }
    void setEditedMaterialSwatch(OrvikMaterialStyle* swatch) override {
        editedMaterial = swatch;
        log.push_back("edit");
    }
    void setDockPartMaterial(int part, OrvikMaterialStyle* swatch) override {
        log.push_back("dock " + std::to_string(part));
        if (docks) docks(part, swatch);
    }
    void showPanel(PanelId panel) override { log.push_back("show " + std::to_string(int(panel))); }
    // The Material Splits panel's editing state, as the application keeps it.
    ObjectXStyle* shownPanelStyle(PanelId panel) override {
        return panel == PanelId::materialSplits ? splitsStyle : nullptr;
    }
    void showPanelStyle(PanelId panel, ObjectXStyle* style) override {
        if (panel == PanelId::materialSplits) splitsStyle = style;
    }
    bool hasProfileEditState() override { return true; }
    int applyEditStatePartMaterial(int part, const NameRef& material) override {
        if (!splitsStyle) return -1;
        splitsStyle->setPartMaterial(part, material.getName(), Object::kFront);
        return 0;
    }

    OrvikMaterialStyle* editedMaterial = nullptr;
    OrvikLightStyle* editedLight = nullptr;
    SwatchControlView* editorControl = nullptr;
    ObjectXStyle* splitsStyle = nullptr;
    std::function<void(int, OrvikMaterialStyle*)> docks;
};

// The document and its managers, the swatch managers bound to the folders of a private tree.
struct SwatchDocument : manager_fixture::ManagerTest {
    SwatchDocument() {
        sceneManager.prepareReservedScenes();
        library.manager = &sceneManager;
        library.tracks = &trackManager;
        library.libraries.peers = &peers;
        peers.materialManager = &materials;
        peers.objectStyleManager = &styles;
        peers.lightManager = &lights;
        peers.lightingStyleManager = &lightingStyles;
        for (SwatchLibraryManager* manager : std::initializer_list<SwatchLibraryManager*>{
                 &materials, &styles, &lights, &lightingStyles})
            manager->connectManagers(peers);
        panels.panels = {PanelId::materialDocks, PanelId::preview3D};
        setSceneUndoDepth(scene(), 20);
    }
    ~SwatchDocument() override {
        SwatchControlView::setDraggedSwatch(nullptr);
        // The swatches hold handles into the document: they go before it.
        for (SwatchLibraryManager* manager : std::initializer_list<SwatchLibraryManager*>{
                 &materials, &styles, &lights, &lightingStyles})
            manager->removeSwatches(false, false);
    }
    void TestBody() override {}
    using ManagerTest::addExtruded;
    using ManagerTest::addPrimitive;
    using ManagerTest::addText;
    using ManagerTest::objectManager;
    using ManagerTest::peers;
    using ManagerTest::scene;
    using ManagerTest::sceneManager;
    using ManagerTest::select;
    using ManagerTest::trackManager;

    // A placed material swatch of a new document material of the red.
    OrvikMaterialStyle* material(const char* name, float red = 0.5f) {
        auto* made = new MaterialX(&scene(), name);
        const float color[4] = {red, 0.5f, 0.25f, 1.0f};
        made->setColor(color);
        OrvikMaterialStyle* swatch = materials.addSwatchForMaterial(*made);
        materials.swatches().add(swatch, SwatchList::kFirstFree, SwatchList::kFirstFree);
        return swatch;
    }
    // A placed object-style swatch of a new document extrusion style.
    OrvikObjectStyle* objectStyle(const char* name) {
        auto* base = static_cast<ObjectXStyle*>(
            scene().findMember(kMemberTypeObjectXStyle, kDefaultStyleName));
        auto* style = new ObjectXStyle(&scene(), name, *base);
        auto* swatch = new OrvikObjectStyle(&scene(), *style, true, kCopyShare);
        styles.swatches().add(swatch, SwatchList::kFirstFree, SwatchList::kFirstFree);
        return swatch;
    }
    // A placed light swatch (its light in the light bin).
    OrvikLightStyle* light(const char* name, float red = 0.5f) {
        SceneX& scratch = *scratchScenes.emplace_back(std::make_unique<SceneX>("Lights"));
        auto* made = new LightX(&scratch, name);
        const float colour[4] = {red, 0.5f, 0.25f, 1.0f};
        made->setColor(colour);
        return lights.createSwatchForLight(*made, SwatchList::kFirstFree, SwatchList::kFirstFree);
    }
    // A placed lighting style of the document's lights, under the name.
    OrvikLightingStyle* lightingStyle(const char* name) {
        auto* style = new OrvikLightingStyle(&scene(), &scene());
        char wanted[256];
        std::snprintf(wanted, sizeof wanted, "%s", name);
        style->setName(wanted, sizeof wanted);
        lightingStyles.swatches().add(style, SwatchList::kFirstFree, SwatchList::kFirstFree);
        return style;
    }

    static std::vector<std::string> names(const SwatchList& list) {
        std::vector<std::string> out;
        for (int i = 0; i < list.count(); ++i)
            out.emplace_back(list.at(i)->getName());
        return out;
    }

    TestFolders folders;
    manager_fixture::SwatchSceneServices library;
    ScopedService<SceneManagerServices> installedLibrary{library};
    PanelServices panels;
    ScopedService<ManagerServices> installedPanels{panels};
    // The name prompt of the rename check as the program asks it, with the toolkit's dialog.
    AppManagers noManagers;
    AppDocumentDialogs dialogs{noManagers};
    ScopedService<DocumentDialogs> installedDialogs{dialogs};
    std::vector<std::unique_ptr<SceneX>> scratchScenes;
    OrvikMaterialManager materials;
    OrvikObjectStyleManager styles;
    OrvikLightManager lights;
    OrvikLightingStyleManager lightingStyles;
};

// A kind's swatch folder: the names of its swatch files (less their extension), and its index's
// lines.
inline std::string swatchFolder(SwatchKind kind) {
    const char* home = std::getenv("HOME");
    return std::string(home ? home : "") + "/Documents/Tolbrent/Dravolenter 6/" +
           kSwatchLibraryFolder + "/" + swatchLibraryKind(kind).subfolder;
}
inline std::vector<std::string> swatchFiles(SwatchKind kind) {
    std::vector<std::string> out;
    std::error_code error;
    const std::string extension = swatchLibraryKind(kind).extension;
    for (const auto& entry : std::filesystem::directory_iterator(swatchFolder(kind), error)) {
        if (entry.path().extension() == extension) out.push_back(entry.path().stem().string());
    }
    std::sort(out.begin(), out.end());
    return out;
}
inline std::vector<std::string> indexLines(SwatchKind kind) {
    std::vector<std::string> out;
    std::ifstream index(swatchFolder(kind) + "/" + swatchLibraryKind(kind).indexName);
    for (std::string line; std::getline(index, line);)
        if (!line.empty()) out.push_back(line);
    return out;
}

// The red of a material swatch's material; -1 when it has none.
inline float redOf(const OrvikStyle* swatch) {
    auto* material = swatch ? dynamic_cast<MaterialX*>(swatch->getMember()) : nullptr;
    float rgba[4] = {-1, -1, -1, -1};
    if (material) material->getColor(rgba);
    return rgba[0];
}

// The panels' tests: the window layer, a parent window, the document and the user's answers.
class SwatchPanelTest : public tktest::ControlHostTest {
  protected:
    void SetUp() override {
        ControlHostTest::SetUp();
        document.emplace();
    }
    void TearDown() override {
        releaseWindows();
        document.reset();
        ControlHostTest::TearDown();
    }
    // The test's own windows go before the document and the layer.
    virtual void releaseWindows() {}

    // Pointer input on a window, at a point of its client area, pumped until idle.
    static void mouse(vqWindow& window, platform::test::MouseAction action, platform::Point at,
                      uint32_t mods = 0) {
        platform::test::mouse(window.getNativeHandle(), action, at, mods);
        platform::test::pumpUntilIdle();
    }
    // A press on one window, moves across, and the release over another, at the centres.
    static void dragOnto(vqWindow& from, vqWindow& to, uint32_t mods = 0) {
        using platform::test::MouseAction;
        vqRect source, target;
        from.getClientRect(source);
        to.getClientRect(target);
        const platform::Point start{source.width() / 2, source.height() / 2};
        const platform::Point end = platform::mapPoint(to.getNativeHandle(), from.getNativeHandle(),
                                                       {target.width() / 2, target.height() / 2});
        mouse(from, MouseAction::LeftDown, start, mods);
        mouse(from, MouseAction::Move, {start.x + 8, start.y + 8}, mods);
        mouse(from, MouseAction::Move, end, mods);
        mouse(from, MouseAction::LeftUp, end, mods);
    }

    std::optional<SwatchDocument> document;
    Answers answers;
};

}  // namespace swatchpanels
