// The Output panel's controls written back into the model, as its commands
// (orvik_output_panel_commands.cpp) call for them: each value is read from its control and goes
// into the scene renderer, the scene's animation globals or the scene manager; a refused value
// changes nothing. Motion-blur edits are undoable (they live in the
// scene); the renderer's settings are not members of the scene and have no undo states.

#include <algorithm>
#include <string>

#include "animation/anim_globals.h"
#include "app/panels/orvik_output_panel.h"
#include "app/panels/output_settings.h"
#include "core/alert_beep.h"
#include "core/file_kind.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "core/user_messages.h"
#include "document/document_dialogs.h"
#include "document/scene_manager.h"
#include "document/undo_snapshots.h"
#include "render/scene_renderer.h"
#include "toolkit/controls/vq_cap_ed.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_edit_field.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"

namespace {
using namespace outputsettings;
}  // namespace

bool OrvikOutputPanel::takeSize(bool width, bool tabbed) {
    vqEditField& field = width ? *widthField_ : *heightField_;
    char text[vqEditField::kReadLimit] = {};
    field.getText(text);
    const std::optional<double> typed = parseTypedNumber(text);
    // The range applies to the number as typed, in the unit shown.
    if (!typed || *typed < kMinRenderSize || *typed > kMaxRenderSize) {
        refusedSizeField_ = width ? kWidthId : kHeightId;
        userMessages().showMessage(renderSizeMessage(width).c_str(), this);
        showSize();
        field.setFocus(1);
        return false;
    }
    refusedSizeField_ = 0;
    OrvikSceneRenderer& settings = renderer();
    const double pixels =
        convertRenderSize(*typed, settings.resolutionPreset, kUnitPixels, settings.renderDPI);
    ViewRenderParams& params = settings.params;
    // The frame size goes with the output size, as a project's size line sets both.
    if (width) params.outputWidth = params.frameWidth = pixels;
    else params.outputHeight = params.frameHeight = pixels;
    selectMatchingPreset();
    if (tabbed) (width ? heightField_ : widthField_)->setFocus(1);
    return true;
}

void OrvikOutputPanel::takeRenderRange() {
    int fields = 0;
    const int range = rangeMenu_->getSelectedValue(&fields);
    ViewRenderParams& params = renderer().params;
    if (range > 0) params.renderWhat = range;
    if (fields > 0) params.fieldMode = fields;
}

void OrvikOutputPanel::chooseTextFile() {
    std::string prompt = "Choose a Tab-Delimited Text File: ";
    if (!scenes_.textVariableFile.isEmpty())
        prompt += textFileButtonLabel(scenes_.textVariableFile.c_str());
    std::string path;
    const APath before = scenes_.textVariableFile;
    if (documentDialogs().chooseFileOfKind(kFileKindText, prompt.c_str(), path))
        scenes_.textVariableFile = path.c_str();
    if (scenes_.readTextVariableFile() != 0) {
        const std::string unreadable = scenes_.textVariableFile.c_str();
        userMessages().showMessage(
            ("\rThe text substitution file could not be read:\r" + unreadable).c_str(), this);
        // The file that was in use stays in use.
        scenes_.textVariableFile = before;
        scenes_.readTextVariableFile();
    }
    // A newly read file starts again at its first batch.
    scenes_.textVariableBatchNumber = 1;
    sceneManagerServices().applyTextVariables();
    updateTextSubstitutionControls();
    layOut();
}

void OrvikOutputPanel::takeBatchNumber() {
    const int typed = int(batchField_->getValue());
    if (typed >= 1 && typed <= scenes_.getTextVariableBatchCount()) {
        scenes_.textVariableBatchNumber = typed;
        sceneManagerServices().applyTextVariables();
    } else {
        alertBeep();
    }
    updateTextSubstitutionControls();
}

void OrvikOutputPanel::takeMotionBlurChoice(int chosen) {
    AnimGlobals* globals = animGlobals();
    if (!globals) return;
    int passes = chosen;
    if (chosen == kCustomMotionBlur) {
        passes = globals->getMotionBlurPasses();
        if (!askMotionBlurPasses(passes)) {
            showMotionBlur();
            return;
        }
        if (passes < 1 || passes > kMaxCustomPasses) {
            alertBeep();
            showMotionBlur();
            return;
        }
    }
    if (passes != globals->getMotionBlurPasses()) {
        recordMotionBlurUndo();
        globals->setMotionBlurPasses(passes);
    }
    showMotionBlur();
    announceAnimationSettings();
}

void OrvikOutputPanel::takeShutter(double degrees) {
    AnimGlobals* globals = animGlobals();
    if (!globals) return;
    globals->setMotionBlurShutter(std::clamp(degrees, 0.0, 360.0));
    renderer().params.motionBlurShutter = globals->getMotionBlurShutter() / 360.0;
}

void OrvikOutputPanel::recordMotionBlurUndo() {
    if (AnimGlobals* globals = animGlobals())
        recordUndoForMember(globals, false, undoactions::kMotionBlur);
}

void OrvikOutputPanel::announceRenderSettings() {
    if (SceneX* scene = scenes_.getDocumentScene()) scene->announce(ChangeKind::renderSettings);
}

void OrvikOutputPanel::announceAnimationSettings() {
    if (SceneX* scene = scenes_.getDocumentScene())
        scene->announce(ChangeKind::animationSettings);
}
