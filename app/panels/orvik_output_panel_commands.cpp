// The Output panel's commands: the one place where its controls' changes are carried out.
//
// onControlChange turns a setting control's change into the command of its id with the value the
// command expects (0 for a committed field, kTabCommit after Tab, the chosen item's value,
// kBeforeChange when a drag of the shutter begins); onCommand writes the setting, shows the model
// again and tells the views and panels that show render settings. The two render buttons run the
// File menu's Render Frame and Render Movie by id, in the panel's command context.

#include <optional>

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
#include "toolkit/window/vq_event.h"

namespace {

using outputsettings::kBeforeChange;

// The interface texts of the two buttons and of a pressed one while it renders.
constexpr int kRenderFrameText = 3, kRenderMovieText = 4, kStopText = 310;

const char* outputPanelText(int id, const char* fallback) {
    const char* text = GetUIString(id);
    return text && *text ? text : fallback;
}

// The value of a change as its command carries it; none for a change that is no command (a
// hover, a double click).
std::optional<int> outputCommandValue(const vqControlChange& change) {
    if (const vqClick* click = change.get<vqClick>())
        return click->count == 1 ? std::optional<int>(0) : std::nullopt;
    if (change.holds<std::string>()) return 0;
    if (change.holds<vqTabOut>()) return OrvikOutputPanel::kTabCommit;
    if (const vqMenuChoice* choice = change.get<vqMenuChoice>()) return choice->value;
    if (change.holds<bool>()) return 0;
    return std::nullopt;
}

}  // namespace

bool OrvikOutputPanel::onControlChange(vqControl& control, const vqControlChange& change) {
    switch (change.id) {
        case kShutterId: {
            const double* degrees = change.get<double>();
            if (!degrees) return true;
            // One undo state for a whole drag, taken at its press.
            if (change.phase == vqChangePhase::begins || change.phase == vqChangePhase::single)
                sendCommand(kShutterId, kBeforeChange);
            sendCommand(kShutterId, 0);
            // The other panels are told once the value has settled, not at every step.
            if (change.phase == vqChangePhase::single || change.phase == vqChangePhase::ends)
                announceAnimationSettings();
            return true;
        }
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
        case kPresetId:
        case kAlphaId:
        case kPixelAspectId:
        case kAntiAliasId:
        case kRendererId:
        case kRenderRangeId:
        case kTextFileId:
        case kBatchId:
        case kMotionBlurId:
            break;
        default:
            return vqPanelChild::onControlChange(control, change);
    }
    if (const std::optional<int> value = outputCommandValue(change)) sendCommand(change.id, *value);
    return true;
}

bool OrvikOutputPanel::onCommand(vqEvent& event) {
    if (event.type != kEventCommand) return vqPanelChild::onCommand(event);
    const int value = event.commandValue() == kEventNoValue ? 0 : event.commandValue();
    switch (event.id) {
        case kWidthId:
        case kHeightId:
        case kPresetId:
        case kAlphaId:
        case kPixelAspectId:
        case kAntiAliasId:
        case kRendererId:
        case kRenderRangeId:
            return runSettingCommand(event.id, value);
        case kTextFileId:
            chooseTextFile();
            return false;
        case kBatchId:
            if (value == 0) takeBatchNumber();
            return false;
        case kMotionBlurId:
            // A choice that changes the count records its own undo state (the menu reports no
            // change before a choice, and a choice of the same count is no edit).
            if (value == kBeforeChange) recordMotionBlurUndo();
            else takeMotionBlurChoice(motionBlurMenu_->getSelectedValue());
            return false;
        case kShutterId:
            if (value == kBeforeChange) recordMotionBlurUndo();
            else takeShutter(shutterSlider_->getValue());
            return false;
        default:
            return false;
    }
}

bool OrvikOutputPanel::runSettingCommand(int id, int value) {
    ViewRenderParams& params = renderer().params;
    switch (id) {
        case kWidthId:
        case kHeightId:
            if ((value == 0 || value == kTabCommit) && !takeSize(id == kWidthId, value != 0))
                return false;
            break;
        case kPresetId:
            applyResolutionPreset(value);
            break;
        case kAlphaId:
            params.flattenOnBackground = alphaBox_->isChecked() ? 0 : 1;
            break;
        case kPixelAspectId:
            if (value >= 0) renderer().setPixelAspectPreset(value);
            break;
        case kAntiAliasId:
            if (value >= 0) renderer().setAntiAliasPreset(value);
            break;
        case kRendererId:
            if (value >= 0) params.renderMethod = value;
            break;
        case kRenderRangeId:
            takeRenderRange();
            break;
        default:
            return false;
    }
    // The refresh shows the preset the new size and pixel aspect match.
    refreshFromDocument();
    announceRenderSettings();
    return true;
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
