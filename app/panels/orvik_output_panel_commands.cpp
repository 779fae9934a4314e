// The Output panel's commands: the one place where its controls' changes and the commands sent
// to it (the File menu's Render Frame and Render Movie among them) are carried out.
//
// onControlChange only turns a control's change into the command of its id with the value the
// command expects (0 for a committed field, kTabCommit after Tab, the chosen item's value,
// kBeforeChange when a drag of the shutter begins); onCommand writes the setting, shows the model
// again and tells the views and panels that show render settings, or starts and stops a render.

#include <optional>

#include "animation/anim_globals.h"
#include "app/panels/orvik_output_panel.h"
#include "app/panels/output_settings.h"
#include "core/timeline_playback.h"
#include "document/scene_manager.h"
#include "platform/clock.h"
#include "render/scene_renderer.h"
#include "toolkit/controls/vq_button.h"
#include "toolkit/controls/vq_checkbox.h"
#include "toolkit/controls/vq_menu.h"
#include "toolkit/controls/vq_slider.h"
#include "toolkit/window/vq_event.h"

namespace {

using outputsettings::kBeforeChange;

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
        case kPresetId:
        case kAlphaId:
        case kPixelAspectId:
        case kAntiAliasId:
        case kRendererId:
        case kRenderRangeId:
        case kRenderMovieId:
        case kRenderFrameId:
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
        case kRenderMovieId:
        case kRenderFrameId:
            requestRender(event.id, event.controlDown, event.shiftDown);
            return false;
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

void OrvikOutputPanel::requestRender(int id, bool controlDown, bool shiftDown) {
    // The offline camera holds the views and keeps the main camera where it is; a render is of
    // the scene's own camera, so the mode is off while it runs.
    const bool offline = scenes_.viewOffline;
    scenes_.viewOffline = false;
    timelinePlayback().stop();

    if (rendering_) {
        // A press while a render runs (its messages are handled between frames) is its Stop:
        // the render ends after the frame in progress and gives the buttons their labels back.
        rendering_ = false;
        labelRenderButtons(nullptr);
        if (id == kRenderMovieId) lastMovieStopTick_ = platform::tickCount();
    } else if (id == kRenderFrameId) {
        rendering_ = true;
        labelRenderButtons(renderFrameButton_.get());
        renderToFile(1, true, nullptr);
    } else {
        const bool justStopped = lastMovieStopTick_ &&
                                 platform::tickCount() - *lastMovieStopTick_ <= kRestartDelayMs;
        // Ctrl+Shift asks for a test render into a view; the views have no Render Test yet, so
        // the combination renders nothing rather than a movie the user did not ask for.
        if (!justStopped && !(controlDown && shiftDown)) {
            rendering_ = true;
            labelRenderButtons(renderMovieButton_.get());
            renderToFile(1, false, nullptr);
        }
    }

    if (offline) scenes_.viewOffline = true;
}
