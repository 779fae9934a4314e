// The Output panel's commands: the one place where its controls' changes are carried out.
//
// onControlChange hands a control's typed change to takeChange, which writes the setting of the
// control's id (a committed or tabbed field's text, the chosen item's value, a box's state, the
// shutter's angle; a drag of the shutter records its one undo state at its press), shows the
// model again and tells the views and panels that show render settings. The two render buttons
// run the File menu's Render Frame and Render Movie by id, in the panel's command context.

#include <string>

#include "animation/anim_globals.h"
#include "app/commands/ui_context.h"
#include "app/panels/orvik_output_panel.h"
#include "app/panels/output_settings.h"
#include "app/ui_strings.h"
#include "document/scene_manager.h"
#include "render/scene_renderer.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"

namespace {

// The interface texts of the two buttons and of a pressed one while it renders.
constexpr int kRenderFrameText = 3, kRenderMovieText = 4, kStopText = 310;

const char* outputPanelText(int id, const char* fallback) {
    const char* text = GetUIString(id);
    return text && *text ? text : fallback;
}

bool isSettingId(int id) {
    switch (id) {
        case OrvikOutputPanel::kWidthId:
        case OrvikOutputPanel::kHeightId:
        case OrvikOutputPanel::kPresetId:
        case OrvikOutputPanel::kAlphaId:
        case OrvikOutputPanel::kPixelAspectId:
        case OrvikOutputPanel::kAntiAliasId:
        case OrvikOutputPanel::kRendererId:
        case OrvikOutputPanel::kRenderRangeId:
        case OrvikOutputPanel::kTextFileId:
        case OrvikOutputPanel::kBatchId:
        case OrvikOutputPanel::kMotionBlurId:
        case OrvikOutputPanel::kShutterId:
            return true;
        default:
            return false;
    }
}

}  // namespace

bool OrvikOutputPanel::onControlChange(vqControl& control, const vqControlChange& change) {
    switch (change.id) {
        case kWidthId:
        case kHeightId:
            // The field commits its text before it reports Tab: a refused commit has put the
            // focus back into the field, where the Tab must leave it.
            if (change.holds<vqTabOut>() && refusedSizeField_ == change.id) {
                refusedSizeField_ = 0;
                return true;
            }
            break;
        case kRenderMovieId:
        case kRenderFrameId: {
            // The buttons are the File menu's commands of their names.
            const vqClick* click = change.get<vqClick>();
            if (click && click->count == 1)
                runCommand(change.id == kRenderFrameId ? "file.renderFrame" : "file.renderMovie");
            return true;
        }
        default:
            if (!isSettingId(change.id)) return vqPanelChild::onControlChange(control, change);
    }
    takeChange(change);
    return true;
}

bool OrvikOutputPanel::takeChange(const vqControlChange& change) {
    switch (change.id) {
        case kWidthId:
        case kHeightId:
            // A commit takes the text; Tab takes it and moves on to the other field.
            if (!change.holds<std::string>() && !change.holds<vqTabOut>()) return false;
            if (!takeSize(change.id == kWidthId, change.holds<vqTabOut>())) return false;
            break;
        case kAlphaId:
            if (!change.holds<bool>()) return false;
            renderer().params.flattenOnBackground = alphaBox_->isChecked() ? 0 : 1;
            break;
        case kPresetId:
        case kPixelAspectId:
        case kAntiAliasId:
        case kRendererId:
        case kRenderRangeId: {
            const vqMenuChoice* choice = change.get<vqMenuChoice>();
            if (!choice) return false;
            takeMenuChoice(change.id, choice->value);
            break;
        }
        case kTextFileId: {
            const vqClick* click = change.get<vqClick>();
            if (click && click->count == 1) chooseTextFile();
            return false;
        }
        case kBatchId:
            if (change.holds<std::string>()) takeBatchNumber();
            return false;
        case kMotionBlurId:
            // A choice that changes the count records its own undo state (a choice of the same
            // count is no edit).
            if (change.holds<vqMenuChoice>())
                takeMotionBlurChoice(motionBlurMenu_->getSelectedValue());
            return false;
        case kShutterId:
            editShutter(change);
            return false;
        default:
            return false;
    }
    // The refresh shows the preset the new size and pixel aspect match.
    refreshFromDocument();
    announceRenderSettings();
    return true;
}

void OrvikOutputPanel::takeMenuChoice(int id, int value) {
    switch (id) {
        case kPresetId:
            applyResolutionPreset(value);
            return;
        case kPixelAspectId:
            if (value >= 0) renderer().setPixelAspectPreset(value);
            return;
        case kAntiAliasId:
            if (value >= 0) renderer().setAntiAliasPreset(value);
            return;
        case kRendererId:
            if (value >= 0) renderer().params.renderMethod = value;
            return;
        case kRenderRangeId:
            takeRenderRange();
            return;
        default:
            return;
    }
}

void OrvikOutputPanel::editShutter(const vqControlChange& change) {
    const double* degrees = change.get<double>();
    if (!degrees) return;
    // One undo state for a whole drag, taken at its press.
    if (change.phase == vqChangePhase::begins || change.phase == vqChangePhase::single)
        recordMotionBlurUndo();
    takeShutter(*degrees);
    // The other panels are told once the value has settled, not at every step.
    if (change.phase == vqChangePhase::single || change.phase == vqChangePhase::ends)
        announceAnimationSettings();
}

void OrvikOutputPanel::setCommandContext(UiContext* context) {
    if (renders_ && renders_->watcher() == this) renders_->watch(nullptr);
    vqPanelChild::setCommandContext(context);
    renders_ = context ? context->outputRenders() : nullptr;
    if (renders_) renders_->watch(this);
}

void OrvikOutputPanel::labelRenderButtons(vqButton* stopButton) {
    renderMovieButton_->setLabel(outputPanelText(kRenderMovieText, "Render Movie"));
    renderFrameButton_->setLabel(outputPanelText(kRenderFrameText, "Render Frame"));
    if (stopButton) stopButton->setLabel(outputPanelText(kStopText, "Stop"));
}

void OrvikOutputPanel::renderStarted(OutputRenders::Kind kind) {
    labelRenderButtons(kind == OutputRenders::Kind::frame ? renderFrameButton_.get()
                                                          : renderMovieButton_.get());
}

void OrvikOutputPanel::renderEnded() {
    labelRenderButtons(nullptr);
    refreshFromDocument();
    requestRedraw();
}
