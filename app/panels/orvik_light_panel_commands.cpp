// The Light Editor's commands: the one place where its controls' changes are carried out.
//
// onControlChange hands a control's typed change to the edit of its id: the edited light (one undo
// step per gesture: a slider's whole drag is the step its press takes, a typed value a step of
// its own) or the renderer's shadow and occlusion settings, and shows the model again. onCommand
// takes the light list's and the commands menu's choices, also when they are sent.

#include <algorithm>
#include <cmath>
#include <string>

#include "core/change_notices.h"
#include "app/panels/orvik_light_panel.h"
#include "core/scene_x.h"
#include "core/undo_actions.h"
#include "document/swatch_style.h"
#include "document/undo_snapshots.h"
#include "managers/document_changes.h"
#include "managers/orvik_light_manager.h"
#include "managers/swatch_list.h"
#include "objects/cameras/light.h"
#include "render/scene_renderer.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_color_control.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/window/vq_event.h"

namespace {

constexpr int kLightOcclusionOffSetting = 1;

bool isLightSliderId(int id) {
    return id == OrvikLightPanel::kIntensityId || id == OrvikLightPanel::kDarknessId || id == OrvikLightPanel::kSoftnessId ||
           id == OrvikLightPanel::kOcclusionDistanceId || id == OrvikLightPanel::kOcclusionDarknessId;
}

bool isPerLightCommand(int id) {
    switch (id) {
        case OrvikLightPanel::kOnId:
        case OrvikLightPanel::kColorId:
        case OrvikLightPanel::kDropperId:
        case OrvikLightPanel::kIntensityId:
        case OrvikLightPanel::kShadowsId:
        case OrvikLightPanel::kDarknessId:
        case OrvikLightPanel::kSoftnessId:
            return true;
        default:
            return false;
    }
}

bool isLightShadowId(int id) {
    return id == OrvikLightPanel::kShadowsId || id == OrvikLightPanel::kDarknessId || id == OrvikLightPanel::kSoftnessId;
}

// A slider's value held to its range: a typed number outside it would put the handle off the
// track and the light outside what the slider offers. Not a number: none.
bool lightSliderValue(const vqSlider& slider, double& value) {
    value = slider.getValue();
    if (!std::isfinite(value)) return false;
    value = std::clamp(value, std::min(slider.getMinimum(), slider.getMaximum()),
                       std::max(slider.getMinimum(), slider.getMaximum()));
    return true;
}

float lightColorFraction(uint16_t channel) {
    return float(channel) / 65535.0f;
}

}  // namespace

bool OrvikLightPanel::onControlChange(vqControl& control, const vqControlChange& change) {
    const int id = change.id;
    if (id == kSwatchId) return true;
    if (isLightSliderId(id)) {
        const double* value = change.get<double>();
        if (!value) return true;
        // A field's text read as no number: the slider shows the setting again, nothing is
        // recorded or changed.
        if (!std::isfinite(*value)) {
            refresh(0);
            return true;
        }
    } else if (const vqMenuChoice* choice = change.get<vqMenuChoice>()) {
        if (id == kLightListId || id == kCommandsId) {
            takeMenuChoice(id, choice->value);
            return true;
        }
    } else if (!change.holds<bool>() && !change.holds<vqColor>()) {
        return vqPanelChild::onControlChange(control, change);
    }
    if (isPerLightCommand(id)) editLight(change);
    else editRenderSetting(change);
    return true;
}

bool OrvikLightPanel::onCommand(vqEvent& event) {
    if (event.type != kEventCommand) return vqPanelChild::onCommand(event);
    const int value = event.commandValue() == kEventNoValue ? 0 : event.commandValue();
    takeMenuChoice(event.id, value);
    return false;
}

void OrvikLightPanel::takeMenuChoice(int id, int value) {
    switch (id) {
        case kLightListId:
            if (value < 0) return;
            selectLight(value - kLightEntryBase);
            // The 3D views' light tools turn the light chosen here too.
            announceToPanels(UiNotice{.kind = UiNotice::Kind::lightChosen, .value = currentIndex_});
            return;
        case kCommandsId:
            if (value == kSaveToBinItem) saveLightToBin();
            commandsMenu_->selectIndex(0);
            return;
        default:
            return;
    }
}

// ---------------------------------------------------------------------------- the edited light

void OrvikLightPanel::recordLightUndo(LightX& light) {
    recordUndoForMember(&light, false, undoactions::kLightSettings);
}

void OrvikLightPanel::editLight(const vqControlChange& change) {
    const int id = change.id;
    LightX* light = getCurrentLight();
    if (!light) return;
    // The ambient light casts no shadow: its shadow controls are disabled, and a change sent
    // to them all the same changes nothing.
    if (isLightShadowId(id) && std::string(light->getName()) == kAmbientName) return;
    // A slider's press takes the undo step of its whole drag; a typed value takes its own.
    if (isLightSliderId(id) &&
        (change.phase == vqChangePhase::begins || change.phase == vqChangePhase::single))
        recordLightUndo(*light);
    double amount = 0;
    switch (id) {
        case kOnId:
            recordUndoForMember(light, false, undoactions::kLightOnOff);
            light->setVisible(onBox_->isChecked());
            afterLightEdit();
            return;
        case kColorId:
        case kDropperId:
            recordLightUndo(*light);
            takeLightColor(*light);
            break;
        case kIntensityId:
            if (lightSliderValue(*intensitySlider_, amount)) light->setIntensity(amount / 100.0);
            break;
        case kShadowsId:
            recordLightUndo(*light);
            light->setCastsShadows(shadowsBox_->isChecked());
            break;
        case kDarknessId:
            if (lightSliderValue(*darknessSlider_, amount)) light->setShadowDarkness(amount / 100.0);
            break;
        case kSoftnessId:
            if (lightSliderValue(*softnessSlider_, amount)) light->setShadowSoftness(int(amount));
            break;
        default:
            return;
    }
    afterLightEdit();
}

// The colour the control holds (the dropper writes its pick there first), opaque.
void OrvikLightPanel::takeLightColor(LightX& light) {
    const vqColor& color = *colorControl_->getColor();
    const float rgba[4] = {lightColorFraction(color.getRed()), lightColorFraction(color.getGreen()),
                           lightColorFraction(color.getBlue()), 1.0f};
    light.setColor(rgba);
}

void OrvikLightPanel::afterLightEdit() {
    // The light's setters announced its settings, and on and off its visibility.
    refresh(0);
    if (previewSwatch_) previewSwatch_->setThumbnailStale(true);
}

void OrvikLightPanel::saveLightToBin() {
    LightX* light = getCurrentLight();
    if (!light || !lights_) return;
    if (!lights_->createSwatchForLight(*light, SwatchList::kFirstFree, SwatchList::kFirstFree))
        return;
    announceLibraryChange(ChangeKind::swatches);
    lights_->saveLibraryFolder(nullptr);
}

// ---------------------------------------------------------------------------- all lights

void OrvikLightPanel::editRenderSetting(const vqControlChange& change) {
    const int id = change.id;
    const vqMenuChoice* choice = change.get<vqMenuChoice>();
    const int value = choice ? choice->value : 0;
    ViewRenderParams& params = renderer().params;
    double amount = 0;
    switch (id) {
        case kDisableShadowsId:
            params.castShadows = disableShadowsBox_->isChecked() ? 0 : 1;
            break;
        case kTransparentShadowsId:
            params.transparentShadows = transparentBox_->isChecked() ? 1 : 0;
            break;
        case kRayTraceId:
            params.rayTraceShadows = rayTraceBox_->isChecked() ? 1 : 0;
            break;
        case kShadowRaysId:
            params.shadowRays = rayCountOfItem(value);
            break;
        case kOcclusionId:
        case kOcclusionQualityId:
            params.ambientOcclusion = occlusionBox_->isChecked()
                                          ? occlusionQualityMenu_->getSelectedValue()
                                          : kLightOcclusionOffSetting;
            break;
        case kOcclusionRaysId:
            params.ambientRays = rayCountOfItem(value);
            break;
        case kOcclusionDistanceId:
            if (lightSliderValue(*occlusionDistanceSlider_, amount)) params.ambientDistance = amount;
            break;
        case kOcclusionDarknessId:
            if (lightSliderValue(*occlusionDarknessSlider_, amount))
                params.ambientDarkness = amount * 0.01;
            break;
        default:
            return;
    }
    announceRenderSettings();
    refresh(0);
}

void OrvikLightPanel::announceRenderSettings() {
    if (SceneX* scene = documentScene()) scene->announce(ChangeKind::renderSettings);
}
