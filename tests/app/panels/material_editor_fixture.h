#pragma once
// The Material Editor in the initialised application on the headless window layer, over the real
// material library and a fresh document: the panel made and adopted by the frame manager as the
// program does, its first material started; the library's questions answered by a recorder;
// helpers that act on the panel's controls as a user would.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/materials_ui/orvik_material_channel.h"
#include "app/panels/orvik_material_panel.h"
#include "app/panels/vq_panel.h"
#include "app/shell/frame_manager.h"
#include "core/scene_x.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "managers/orvik_material_manager.h"
#include "materials/material_x.h"
#include "objects/primitives/object_p.h"
#include "tests/app/app_test_fixture.h"
#include "tests/support/user_messages_recorder.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/dialogs/vq_input_dialog.h"
#include "toolkit/graphics/vq_picture.h"
#include "toolkit/window/vq_event.h"

namespace material_editor_test {

namespace T = platform::test;
using Panel = OrvikMaterialPanel;

// The questions the library asks (keeping the editor's material): each kept, answered with the
// chosen button.
class MaterialQuestions : public UserMessagesRecorder {
  public:
    int askQuestion(const char* text, const char*, const char*, vqWindow*) override {
        asked.emplace_back(text);
        return answer;
    }
    std::vector<std::string> asked;
    int answer = 2;  // "No"
};

// Public: the tests' tables of cases reach the fixture through lambdas.
class MaterialEditorTest : public apptest::AppTest {
  public:
    void SetUp() override {
        AppTest::SetUp();
        // Over the application's own messages, which its start-up installed.
        questions.emplace();
        windows.emplace();
        newDocument();
        setSceneUndoDepth(document(), 20);
        // In the holder of the frame manager's workspace, as the program adopts it: the frame
        // manager tells the panel when the document is about to go.
        app->frameManager()->createFrameWindow(false, false);
        vqPanel* holder = app->frameManager()->getPanelHolder(Panel::kPanelId, true);
        ASSERT_NE(holder, nullptr);
        auto made = std::make_unique<Panel>(
            vqRect(0, 0, Panel::kDefaultWidth, Panel::kDefaultHeight), holder,
            Panel::Managers{sceneManager(), &materials(), app->scrap()});
        panel = made.get();
        app->frameManager()->adoptPanel(Panel::kPanelId, std::move(made));
        panel->resetForNewScene();
        deliver();
    }
    void TearDown() override {
        questions.reset();
        app.reset();
        windows.reset();
        // The buttons' stock pictures, freed by the program at exit.
        freePictureCache();
        AppTest::TearDown();
    }

    SceneX& document() { return *sceneManager().getDocumentScene(); }
    OrvikMaterialManager& materials() { return *app->materialManager(); }
    SwatchList& swatches() { return materials().swatches(); }
    void deliver() { sceneManager().changes().deliver(); }

    // A document material of that red, its swatch placed in the bin.
    OrvikMaterialStyle* placed(const char* name, float red) {
        auto* material = new MaterialX(&document(), name);
        const float color[4] = {red, 0.5f, 0.25f, 1.0f};
        material->setColor(color);
        OrvikMaterialStyle* swatch = materials().addSwatchForMaterial(*material);
        swatches().add(swatch, SwatchList::kFirstFree, SwatchList::kFirstFree);
        return swatch;
    }
    bool listed(const OrvikStyle* swatch) { return swatches().indexOf(swatch) >= 0; }
    MaterialX* documentMaterial(const std::string& name) {
        return dynamic_cast<MaterialX*>(document().findMember(kMemberTypeMaterial, name.c_str()));
    }
    // The edited material changed as an edit would (the editor no longer holds it untouched).
    void touchEditedMaterial() {
        float color[4] = {0.1f, 0.9f, 0.3f, 1.0f};
        panel->editedMaterial()->setColor(color);
        panel->publishMaterialChange();
    }
    // A cube whose front faces wear the material.
    ObjectP* cubeWearing(const MaterialX& material) {
        ObjectP* cube = ObjectP::createCubeObject(&document(), "Cube", 2, 2, 2);
        cube->setPartMaterial(0, material.getName(), 1);
        return cube;
    }

    // A command as a control sends it.
    bool command(int id, int value, bool shift = false) {
        vqEvent event;
        event.window = panel;
        event.type = kEventCommand;
        event.id = id;
        event.shiftDown = shift;
        event.data = vqCommandData{value};
        return panel->onCommand(event);
    }
    // A style box clicked: it toggles, then reports its state.
    void clickStyleBox(int index) {
        vqCheckbox& box = *panel->getStyleBox(index);
        if (box.isChecked()) box.uncheck();
        else box.check();
        vqControlChange change;
        change.value = box.isChecked();
        box.notifyParent(change);
    }
    // Text typed into the name field and committed.
    void typeName(const char* text) {
        vqEditField& field = *panel->getNameField();
        field.setText(text);
        field.commit();
    }
    // The next name dialog: the text typed over its field and OK, or (none) Cancel.
    void answerNameDialog(std::optional<std::string> typed) {
        T::respond([typed](const T::ModalRequest& r) {
            if (typed) {
                platform::setDialogItemText(r.dialog, vqInputDialog::kEditItem, *typed);
                T::key(platform::Key::Return);
            } else {
                T::key(platform::Key::Escape);
            }
        });
    }
    std::vector<int> checkedStyleBoxes() {
        std::vector<int> checked;
        for (int i = 0; i < Panel::kStyleBoxCount; ++i)
            if (panel->getStyleBox(i)->isChecked()) checked.push_back(i);
        return checked;
    }

    std::optional<apptest::FrameAndClient> windows;
    std::optional<MaterialQuestions> questions;
    Panel* panel = nullptr;
};

}  // namespace material_editor_test
